// The saved inputs of the pad service's fuzz target replayed through the target's own run (which
// aborts when a file outside the pads' folder changes or a secret is sent), with what a client
// receives for the reads among them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "support/test_root.h"
#include "tools/pad_header_fuzz.h"

namespace {
TEST(PadFuzzCorpus, RequestInputs) {
    TestRoot root;
    ASSERT_EQ(pad_header_fuzz_prepare(), 0);
    const std::string seed = pad_header_fuzz_seed();
    EXPECT_EQ(pad_header_fuzz_one(reinterpret_cast<const uint8_t*>(seed.data()), seed.size()), 43 - 4);
    // Bytes received by name; the others send nothing back or are writes.
    const std::map<std::string, int> received = {
        {"read_whole", 43},         {"read_middle", 10},          {"read_past_end", 0},
        {"read_negative", 0},       {"read_absolute_inside", 43}, {"read_up_and_out", 0},
        {"read_absolute_outside", 0}, {"read_password", 0},       {"read_dot_inside", 43},
        {"read_header_in_two", 0},  {"read_wifi", 0},             {"read_pad_folder", 43},
    };
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::string(KVOD_SOURCE_DIR) + "/tests/net/pad/request_corpus")) {
        const std::string name = e.path().filename().string();
        SCOPED_TRACE(name);
        std::ifstream f(e.path(), std::ios::binary);
        const std::string in((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        const int got = pad_header_fuzz_one(reinterpret_cast<const uint8_t*>(in.data()), in.size());
        if (received.count(name) != 0) { EXPECT_EQ(got, received.at(name)); }
        n++;
    }
    EXPECT_GE(n, 15);
}
}  // namespace
