// The dictionary fuzz target's seed and saved inputs run through its own entry point: none may
// break the readers' promises (counts, table and page bounds, two-byte characters only).
#include <filesystem>
#include <gtest/gtest.h>

#include "support/test_root.h"
#include "tools/dictionary_fuzz.h"

TEST(DictionaryFuzzCorpus, SeedAndSavedInputsRunCleanly) {
    TestRoot root;
    ASSERT_EQ(dictionary_fuzz_prepare(), 0);
    // "a": three characters by both readers; "ge": two by both; the last syllable one (the rest
    // of its nine lie past the end), by both.
    const std::string seed = dictionary_fuzz_seed();
    EXPECT_EQ(dictionary_fuzz_one((const uint8_t*)seed.data(), seed.size()), 2 * (3 + 2 + 1));
    struct Case {
        const char* file;
        int read;
    } cases[] = {
        {"empty", 0},
        {"short_header", 0},
        // Every syllable asks 65535 characters from past the table's end: none.
        {"huge_counts", 0},
        // Six pairs, three of them characters: the table reader takes all six for both entries,
        // the keyboard only the three.
        {"single_bytes", 2 * 6 + 2 * 3},
    };
    for (const Case& c : cases) {
        const std::string bytes = read_host_file(std::string(KVOD_SOURCE_DIR) + "/tests/library/record/dictionary_corpus/" + std::string(c.file));
        EXPECT_EQ(dictionary_fuzz_one((const uint8_t*)bytes.data(), bytes.size()), c.read) << c.file;
    }
}
