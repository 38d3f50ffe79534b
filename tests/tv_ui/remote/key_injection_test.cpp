// Keys handed to the player: the wait, an untaken key left posted, a newer key kept;
// the vocal-channel command of an item; the service banner.
#include <thread>

#include "playback/media_probe.h"
#include "playback/next_song.h"
#include "support/sound_rig.h"
#include "support/wait_real.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/key_injection.h"

namespace {
struct KeyInjection : SoundRig {
    void SetUp() override {
        SoundRig::SetUp();
        g_ir_key_received = 0;
        audio_track_count = 1;
        g_song_type = '1';
        g_SceneMode = 0;
        OrderSongCount = 1;
        g_MIC_ON = 0;
    }
    // What the cases set goes back to a new machine's values: later tests of the process read it.
    void TearDown() override {
        g_ir_key_received = 0;
        OrderSongCount = 0;
        audio_track_count = 0;
        g_song_type = 0;
        g_SceneMode = 0;
        g_audio_flag = 0;
        g_current_vocal_type = 0;
        g_MIC_ON = 0;
        SoundRig::TearDown();
    }
};

// Nobody polls: about one second (500 waits of 2 ms), reported not taken, and the key stays
// posted for the player's next pass.
TEST_F(KeyInjection, AKeyNobodyTakesStaysPostedAfterAboutOneSecond) {
    const uint64_t start = plat_clock_ms();
    EXPECT_FALSE(SendIR_Taken(89));
    EXPECT_EQ(plat_clock_ms() - start, 1000u);
    EXPECT_EQ(g_ir_key_received, 89);
}

// The line of a key left posted is an error line, but for a stop key while no item plays (a
// setup page left with nothing playing): there is nothing to stop yet.
TEST_F(KeyInjection, AStopLeftPostedWhileNoItemPlaysIsNoFailure) {
    struct Case {
        unsigned char key;
        uint32_t running;
        bool error;
    };
    for (const Case& c : {Case{25, 0, false}, Case{25, 7, true}, Case{89, 0, true}, Case{89, 7, true}}) {
        SCOPED_TRACE(testing::Message() << "key " << (int)c.key << ", item " << c.running);
        g_player_running_item = c.running;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(SendIR_Taken(c.key));
        const std::string said = testing::internal::GetCapturedStderr();
        const size_t at = said.find("left posted");
        ASSERT_NE(at, std::string::npos) << said;
        const size_t start = said.rfind('\n', at) == std::string::npos ? 0 : said.rfind('\n', at) + 1;
        EXPECT_EQ(said.compare(start, 7, "\33[0;31m") == 0, c.error) << said.substr(start, at - start);
        EXPECT_EQ(g_ir_key_received, c.key);
        g_ir_key_received = 0;
    }
    g_player_running_item = 0;
}

// A player that takes the key: reported as taken.
TEST_F(KeyInjection, AKeyThePlayerTakesIsReportedTaken) {
    plat_clock_set_manual(false);
    std::thread player([] {
        wait_real([] { return g_ir_key_received == 89; }, 2000);
        g_ir_key_received = 0;
    });
    EXPECT_TRUE(SendIR_Taken(89));
    player.join();
}

// A second SendIR replaces a code still posted; a newer code posted during the wait is kept.
TEST_F(KeyInjection, ANewerKeyReplacesAndIsKept) {
    plat_clock_set_manual(false);
    g_ir_key_received = 27;  // an earlier key nobody took yet
    std::thread sender([] { EXPECT_FALSE(SendIR_Taken(25)); });
    ASSERT_TRUE(wait_real([] { return g_ir_key_received == 25; }, 2000));
    g_ir_key_received = 98;  // another thread posts meanwhile
    sender.join();
    EXPECT_EQ(g_ir_key_received, 98);
}

TEST_F(KeyInjection, VocalChannelCommandOfAnItem) {
    struct Case {
        int tracks;
        char song_type;
        int scene, ordered, audio_flag, layout, mic;
        Bytes sent;
    };
    const Case cases[] = {
        {1, '1', 0, 1, 1, 1, 0, {0x9C}},        {1, '1', 0, 1, 1, 0, 0, {0x9D}},
        {1, '1', 0, 0, 2, 1, 0, {0x9C}},        {1, '1', 0, 1, 2, 0, 0, {0x9C}},
        {1, '1', 0, 1, 2, 1, 0, {0x9D}},        {1, '1', 0, 1, 4, 0, 1, {0x9E}},
        {1, '1', 0, 1, 4, 1, 1, {0x9F}},        {1, '1', 0, 1, 4, 1, 0, {0x9C}},
        {1, 'J', 0, 1, 2, 0, 0, {0x9C, 0x9A}},  {1, '1', 2, 1, 2, 0, 0, {0x9C, 0x9A}},
        {2, '1', 0, 1, 1, 0, 0, {}},            {3, 'J', 0, 1, 1, 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tracks << " tracks " << c.song_type << " flag " << c.audio_flag
                                        << " layout " << c.layout);
        audio_track_count = (char)c.tracks;
        g_song_type = c.song_type;
        g_SceneMode = (signed char)c.scene;
        OrderSongCount = c.ordered;
        g_audio_flag = c.audio_flag;
        g_current_vocal_type = (char)c.layout;
        g_MIC_ON = (uint8_t)c.mic;
        links.peer.clear_received();
        MTSwitch_Audio(1);
        // A marker byte shows that nothing came before it.
        UART_to_PIC(0x55);
        Bytes expected = c.sent;
        expected.push_back(0x55);
        EXPECT_EQ(panel_for(expected), expected);
    }
    g_SceneMode = 0;
}

TEST_F(KeyInjection, ServiceBannerIsGreenAtTheRight) {
    TVShow_Service_Message();
    EXPECT_EQ(tv(470, 110), 0xFF00FE00u);
    EXPECT_EQ(tv(593, 147), 0xFF00FE00u);
    EXPECT_EQ(tv(594, 110), 0u);
}
}  // namespace
