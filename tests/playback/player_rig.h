// The player thread in the test process: displays brought up, the front panel played by a peer
// on its pseudo-terminal, the manual clock, and the hand-over played by the test (or by the
// real next-song thread).
#pragma once
#include <cstring>
#include <gtest/gtest.h>
#include <pthread.h>
#include <string>
#include <unistd.h>

#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "core/settings/side_settings.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "platform/media/media_trace.h"
#include "platform/host/plat_clock.h"
#include "playback/media_probe.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "support/bringup.h"
#include "support/serial_links.h"
#include "support/test_media.h"
#include "support/volume_bytes.h"
#include "support/wait_real.h"
#include "tv_ui/play_list.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/vexo_proc_ir.h"
#include "tv_ui/text_convert.h"

// The end of every tear-down of a decoder chain: the outputs, the mixer, audio decoder 0 and
// the effect channel, in the player's order.
inline const std::vector<std::string> audio_tear_down = {
    "AudioOutput_RemoveAllInputs spdif", "AudioOutput_RemoveAllInputs hdmi", "AudioOutput_RemoveAllInputs i2s",
    "AudioInput_Shutdown mixer",         "AudioInput_Shutdown audio0",       "AudioDecoder_Close audio0",
    "AudioInput_Shutdown pcm1",          "AudioPlayback_Close pcm1",         "AudioMixer_RemoveAllInputs mixer",
    "AudioMixer_Close mixer",
};
inline std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}


struct PlayerRig : ::testing::Test {
    SerialLinks links{false};
    TestRoot& root = links.root;
    pthread_t player{};
    bool running = false;
    // The manual clock makes the fades and the song loop cost nothing; the decoders still work
    // in real time, so tests that need the pictures or the play time run on the real clock.
    bool manual_clock = true;

    void SetUp() override {
        plat_clock_set_manual(manual_clock);
        plat_hdmi_set_monitor(plat_hdmi_default_monitor(), false);
        memset(&g_basic_setting, 0, sizeof g_basic_setting);
        Platform_Initial();
        video_format_switch(3);
        Create_Surface();
        reset_player_state();
        memset(g_Play_List, 0, sizeof g_Play_List);
        SONG_LIMIT = PLAY_LIST_ROWS;
        g_cur_point = g_save_point = 0;
        OrderSongCount = 0;
        snprintf(SN, sizeof SN, "000000000");
    }
    void TearDown() override {
        stop_player();
        plat_media_trace_record(false);
        close_bringup();
        plat_clock_set_manual(false);
    }

    static void reset_player_state() {
        g_song_play_status = 1;
        first_play = 1;
        stop_flag = 0;
        F9_Flag = 1;
        g_BBEVolume = 0;
        g_org_volume = 0;
        MuteFlag = 0;
        g_SceneMode = 0;
        g_USB_Mode = 0;
        g_usb_page_on_tv = 0;
        g_DVD_Mode = 0;
        copy_disc_flag = 0;
        CD_Flag = 0;
        g_wav_flag = 0;
        ir_key_clear();
        g_player_running_item = 0;
        g_YSS915_Key = 0;
        g_vga_preview_flag = 0;
        g_BG_save_flag = 0;
        g_show_score = 0;
        current_track_no = 0;
        g_audio_flag = 1;
        g_current_vocal_type = 0;
        g_paused_flag = false;
        g_SetupFlag = 0;
        g_Preview_Flag = 0;
        g_mp3bg_count = 0;
        g_mp3bg_path[0] = '\0';
        player_reset_for_test();
    }

    void start_player() {
        ASSERT_EQ(pthread_create(&player, nullptr, vexo_player_tv, nullptr), 0);
        running = true;
    }
    // Ends the player thread and closes what it keeps for the program's life.
    void stop_player() {
        if (!running) return;
        EXPECT_TRUE(player_quiesce(20000));
        pthread_join(player, nullptr);
        running = false;
        NEXUS_VideoDecoder_Close(videoDecoder);
        NEXUS_StcChannel_Close(stcChannel);
        BKNI_DestroyEvent(event);
        BKNI_DestroyEvent(event_effect);
        videoDecoder = nullptr;
        stcChannel = nullptr;
        event = event_effect = nullptr;
    }

    // The next-song thread's side: an item is ready.
    static void hand_over(const std::string& path, char video_type, char song_type = '1') {
        snprintf(g_play_path, sizeof g_play_path, "%s", path.c_str());
        g_video_type = video_type;
        g_song_type = song_type;
        g_song_play_status.store(3, std::memory_order_release);
    }
    static bool wait_status(char value, int timeout_ms = 20000) {
        return wait_real([value] { return g_song_play_status.load() == value; }, timeout_ms);
    }
    // Hands an item over and waits until the player has taken it: status 0 while it runs. On
    // the manual clock a short item can play to its end, and the player ask for the next one
    // (status 1), before this thread gets its turn: that counts as taken too. A test that looks
    // at the chain while the item plays runs on the real clock.
    void play_item(const std::string& clip, const std::string& path, char video_type = 1, char song_type = '1') {
        if (!clip.empty()) put_media(root, clip, path);
        hand_over(path, video_type, song_type);
        ASSERT_TRUE(wait_real([] { return g_song_play_status.load() <= 1; }, 20000)) << path;
    }
    // A ring entry for a song number, with its own volume byte.
    static void order(const char* no, char own_volume = ' ') {
        SONGDATA s;
        memset(&s, ' ', sizeof s);
        memcpy(s.SongNo, no, 8);
        s.SongType = '1';
        s.Reserved[0] = own_volume;
        PlayListLock lock(0);
        play_list_append_locked(&s);
    }
    Bytes panel() { return links.peer.received(PeerPanel::FrontPanel); }
    // What the front panel received up to now. The peer reads on its own thread, so the test
    // sends a marker byte down the same link after the player's bytes: once the marker is in,
    // everything the player sent before it is too, and nothing else can still be on the way.
    Bytes panel_for(const Bytes& expected) {
        constexpr unsigned char kMarker = 0xEE;
        UART_to_PIC(kMarker);
        links.peer.wait_for_received(PeerPanel::FrontPanel, expected.size() + 1, 5000);
        wait_real([&] { Bytes b = panel(); return !b.empty() && b.back() == kMarker; }, 5000);
        Bytes got = panel();
        if (!got.empty() && got.back() == kMarker) got.pop_back();
        return got;
    }
};
