// The saved inputs of the tablet service's fuzz target (inputs at the edges of the frame and the
// payloads, passes of several senders), replayed through the target's own run: none may break
// the lists or crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/boot/platform_init.h"
#include "support/bringup.h"
#include "support/manual_clock.h"
#include "support/test_root.h"
#include "net/ftp_server.h"
#include "net/tablet/palm.h"
#include "tools/palm_request_fuzz.h"
#include "tv_ui/play_list.h"
#include "tv_ui/tv_osd.h"

namespace {
TEST(PalmFuzzCorpus, RequestInputs) {
    TestRoot root;
    ManualClock clock;
    ASSERT_EQ(palm_request_fuzz_prepare(), 0);
    const auto one = [](const std::string& in) {
        return palm_request_fuzz_one(reinterpret_cast<const uint8_t*>(in.data()), in.size());
    };
    EXPECT_EQ(one(palm_request_fuzz_seed()), 2);
    EXPECT_EQ(OrderSongCount, 5);  // the seed orders two songs
    int n = 0;
    const std::string corpus = std::string(KVOD_SOURCE_DIR) + "/tests/net/tablet/request_corpus/";
    for (const auto& e : std::filesystem::directory_iterator(corpus)) {
        SCOPED_TRACE(e.path().filename().string());
        std::ifstream f(e.path(), std::ios::binary);
        const std::string in((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        const int served = one(in);
        // Ten requests of one sender and one of another in a pass: all served, the first
        // sender's beyond its share in the passes after.
        if (e.path().filename() == "flood_one_pass") {
            EXPECT_EQ(served, 11);
        }
        n++;
    }
    EXPECT_GE(n, 16);
    g_SongData = nullptr;
    g_local_song_cnt = g_CloudCount = 0;
    OrderSongCount = 0;
    g_cur_point = g_save_point = 0;
    FtpDownSongCount = 0;
    palm_pairing_reset();
    NEXUS_Surface_Destroy(TV_original_OSD);
    TV_original_OSD = nullptr;
    close_bringup();
}
}  // namespace
