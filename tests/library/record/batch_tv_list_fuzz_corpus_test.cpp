// The TV batch tools' list fuzz targets: their seeds and saved inputs run through their own
// entry points: none may break the readers' promises, and each gives the records read or the
// numbers deleted that its bytes hold. Every saved input (a crash copied in later, too) is run.
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

#include "support/test_root.h"
#include "tools/batch_tv_list_fuzz.h"

namespace {
using One = int (*)(const uint8_t*, size_t);

struct Corpus {
    const char* folder;
    One one;
    std::string (*seed)();
    int seed_count;
    // Saved inputs and what they give.
    std::map<std::string, int> expected;
};

TEST(BatchTvListFuzzCorpus, SeedsAndSavedInputsRunCleanly) {
    TestRoot root;
    ASSERT_EQ(batch_tv_list_fuzz_prepare(), 0);
    const Corpus corpora[] = {
        // Three records and a tail that is no record. A record anywhere without its line end,
        // or records of another size, refuse the whole list.
        {"batch_tv_add_corpus", batch_tv_add_fuzz_one, batch_tv_add_fuzz_seed, 3,
         {{"five_first_without_line_end", 0},
          {"eight_later_without_line_end", 0},
          {"five_67_byte_records", 0},
          {"five_short_tail_and_bad_number", 2}}},
        // Three of the stand-in catalogue's numbers: the one listed twice counts once, the
        // unknown one not, and after the LF-only line the list is out of step.
        {"batch_tv_del_corpus", batch_tv_del_fuzz_one, batch_tv_del_fuzz_seed, 3,
         {{"five_lf_only", 1},
          {"eight_twice_last_without_line_end", 3},
          {"five_non_digits_passed_over", 2}}},
    };
    for (const Corpus& c : corpora) {
        const std::string seed = c.seed();
        EXPECT_EQ(c.one((const uint8_t*)seed.data(), seed.size()), c.seed_count) << c.folder;
        size_t known = 0;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(KVOD_SOURCE_DIR) + "/tests/library/record/" + std::string(c.folder))) {
            const std::string bytes = read_host_file(entry.path());
            const int got = c.one((const uint8_t*)bytes.data(), bytes.size());
            const auto it = c.expected.find(entry.path().filename().string());
            if (it == c.expected.end()) continue;
            EXPECT_EQ(got, it->second) << entry.path();
            known++;
        }
        EXPECT_EQ(known, c.expected.size()) << c.folder;
    }
}
}  // namespace
