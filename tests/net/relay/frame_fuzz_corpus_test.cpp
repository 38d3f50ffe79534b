// The saved inputs of the relay client's fuzz target (frames at the edges of the heads, the
// payloads and one whole read), replayed through the target's own run: none may break the
// lists or crash.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/boot/platform_init.h"
#include "net/ftp_server.h"
#include "net/relay/wechat.h"
#include "support/bringup.h"
#include "support/manual_clock.h"
#include "support/test_root.h"
#include "tools/relay_frame_fuzz.h"
#include "tv_ui/play_list.h"
#include "tv_ui/tv_osd.h"

namespace {
TEST(RelayFuzzCorpus, FrameInputs) {
    TestRoot root;
    ManualClock clock;
    ASSERT_EQ(relay_frame_fuzz_prepare(), 0);
    const std::string seed = relay_frame_fuzz_seed();
    relay_frame_fuzz_one(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
    EXPECT_EQ(OrderSongCount, 3);
    EXPECT_EQ(std::string(g_Play_List[(g_cur_point + 1) % SONG_LIMIT].SongNo, 8), "00000004")
        << "the seed puts the third ordered song next";
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::string(KVOD_SOURCE_DIR) + "/tests/net/relay/frame_corpus")) {
        SCOPED_TRACE(e.path().filename().string());
        std::ifstream f(e.path(), std::ios::binary);
        const std::string in((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        relay_frame_fuzz_one(reinterpret_cast<const uint8_t*>(in.data()), in.size());
        n++;
    }
    EXPECT_GE(n, 10);
    EXPECT_EQ(wechat_main_pending(), 0u);
    relay_frame_fuzz_finish();
    g_SongData = nullptr;
    g_local_song_cnt = g_CloudCount = 0;
    OrderSongCount = 0;
    g_cur_point = g_save_point = 0;
    FtpDownSongCount = 0;
    NEXUS_Surface_Destroy(TV_original_OSD);
    TV_original_OSD = nullptr;
    close_bringup();
}
}  // namespace
