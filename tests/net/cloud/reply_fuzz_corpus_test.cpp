// The reply fuzz target's seed and saved inputs run through its own entry point: none may crash,
// and each leaves a reply text the buffer can hold.
#include <filesystem>
#include <gtest/gtest.h>

#include "support/test_root.h"
#include "tools/cloud_reply_fuzz.h"

TEST(CloudReplyFuzzCorpus, SeedAndSavedInputsRunCleanly) {
    const std::string seed = cloud_reply_fuzz_seed();
    EXPECT_GT(cloud_reply_fuzz_one((const uint8_t*)seed.data(), seed.size()), 300u);
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(KVOD_SOURCE_DIR) + "/tests/net/cloud/reply_corpus")) {
        const std::string bytes = read_host_file(entry.path());
        EXPECT_LT(cloud_reply_fuzz_one((const uint8_t*)bytes.data(), bytes.size()), 1024u) << entry.path();
        inputs++;
    }
    EXPECT_GE(inputs, 5);
}
