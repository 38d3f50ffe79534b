// The saved inputs of the disc readers' fuzz targets (crashes found once, and inputs at the
// edges), replayed through the targets' own runs: none may break a promise or crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/manual_clock.h"
#include "support/test_root.h"
#include "playback/vexo_player_tv.h"
#include "tools/disc_fuzz.h"
#include "tools/dvd_spu_fuzz.h"

namespace {
// Reads each file of the directory as one input, in binary mode so that no byte is altered. A
// missing directory throws, which fails the test.
std::vector<std::string> corpus(const char* name) {
    std::vector<std::string> inputs;
    for (const auto& e : std::filesystem::directory_iterator(std::string(KVOD_SOURCE_DIR) + "/tests/library/disc/" + name)) {
        std::ifstream f(e.path(), std::ios::binary);
        inputs.emplace_back((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    }
    return inputs;
}

TEST(DiscFuzzCorpus, IfoInputs) {
    TestRoot root;
    ManualClock clock;
    ASSERT_EQ(dvd_ifo_fuzz_prepare(), 0);
    const std::string seed = dvd_ifo_fuzz_seed();
    // The seed is the one input whose result is compared. The saved inputs that follow have no
    // expected value here, so a changed result among them goes unnoticed as long as the run comes
    // back.
    EXPECT_EQ(dvd_ifo_fuzz_one(reinterpret_cast<const uint8_t*>(seed.data()), seed.size()), 2);
    const std::vector<std::string> inputs = corpus("dvd_ifo_corpus");
    // An empty directory would give the loop nothing to run and the test would pass without proof,
    // so at least one input is demanded.
    EXPECT_FALSE(inputs.empty());
    for (const std::string& in : inputs) dvd_ifo_fuzz_one(reinterpret_cast<const uint8_t*>(in.data()), in.size());
}

TEST(DiscFuzzCorpus, TocInputs) {
    TestRoot root;
    ManualClock clock;
    ASSERT_EQ(disc_toc_fuzz_prepare(), 0);
    const std::string seed = disc_toc_fuzz_seed();
    // The expected number belongs to the target and its seed: 3 here, 2 for the other targets. A
    // changed seed may need a new number.
    EXPECT_EQ(disc_toc_fuzz_one(reinterpret_cast<const uint8_t*>(seed.data()), seed.size()), 3);
    const std::vector<std::string> inputs = corpus("disc_toc_corpus");
    EXPECT_FALSE(inputs.empty());
    for (const std::string& in : inputs) disc_toc_fuzz_one(reinterpret_cast<const uint8_t*>(in.data()), in.size());
}
}  // namespace

namespace {
TEST(DiscFuzzCorpus, SubtitlePackInputs) {
    TestRoot root;
    ManualClock clock;
    ASSERT_EQ(dvd_spu_fuzz_prepare(), 0);
    const std::string seed = dvd_spu_fuzz_seed();
    EXPECT_EQ(dvd_spu_fuzz_one(reinterpret_cast<const uint8_t*>(seed.data()), seed.size()), 2);
    const std::vector<std::string> inputs = corpus("dvd_spu_corpus");
    EXPECT_FALSE(inputs.empty());
    for (const std::string& in : inputs) dvd_spu_fuzz_one(reinterpret_cast<const uint8_t*>(in.data()), in.size());
}

TEST(DiscFuzzCorpus, SeekIfoInputs) {
    TestRoot root;
    ManualClock clock;
    ASSERT_EQ(dvd_seek_fuzz_prepare(), 0);
    const std::string seed = dvd_seek_fuzz_seed();
    EXPECT_EQ(dvd_seek_fuzz_one(reinterpret_cast<const uint8_t*>(seed.data()), seed.size()), 2);
    const std::vector<std::string> inputs = corpus("dvd_seek_corpus");
    EXPECT_FALSE(inputs.empty());
    for (const std::string& in : inputs) dvd_seek_fuzz_one(reinterpret_cast<const uint8_t*>(in.data()), in.size());
    // file_vob is a global that can still be open after the last run. It is closed and set to null
    // so that no later test meets a stale handle.
    if (file_vob != nullptr) fclose(file_vob);
    file_vob = nullptr;
}
}  // namespace
