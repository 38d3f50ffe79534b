// The list fuzz target's seed and saved inputs run through its own entry point: none may break
// the readers' promises, and each reads no more records than its bytes hold.
#include <filesystem>
#include <gtest/gtest.h>

#include "library/record/batch_song.h"
#include "support/test_root.h"
#include "tools/batch_list_fuzz.h"

TEST(BatchListFuzzCorpus, SeedAndSavedInputsRunCleanly) {
    TestRoot root;
    ASSERT_EQ(batch_list_fuzz_prepare(), 0);
    const std::string seed = batch_list_fuzz_seed();
    EXPECT_EQ(batch_list_fuzz_one((const uint8_t*)seed.data(), seed.size()), 3);
    int inputs = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(KVOD_SOURCE_DIR) + "/tests/library/record/batch_list_corpus")) {
        const std::string bytes = read_host_file(entry.path());
        const int most = bytes.empty() ? 0 : (int)(bytes.size() - 1) / BATCH_DEL_RECORD_5;
        EXPECT_LE(batch_list_fuzz_one((const uint8_t*)bytes.data(), bytes.size()), most) << entry.path();
        inputs++;
    }
    EXPECT_GE(inputs, 3);
}
