// The player thread's keys on a running item: vocal and track switch, digital volume, mute,
// the keys dropped during a scene sound or a due score, pause, and the stop key of a tool's hold.
#include "playback/keys/player_keys.h"
#include "playback/player.h"
#include "playback/player_rig.h"
#include "tv_ui/osd/banners.h"

namespace {
constexpr unsigned char KEY_VOL_UP = 2, KEY_VOL_DOWN = 3, KEY_VOCAL = 24, KEY_STOP = 25, KEY_REPLAY = 27,
                        KEY_PAUSE = 89, KEY_MUTE = 98;

struct PlayerKeys : PlayerRig {
    void SetUp() override {
        PlayerRig::SetUp();
        g_muted_flag = false;
        g_dance_flag = 0;
    }
    void TearDown() override {
        g_SceneMode = 0;
        g_show_score = 0;
        PlayerRig::TearDown();
    }
    // Posts a key as the dispatcher does and waits (real time) until the player has taken it.
    static void press(unsigned char key) {
        g_ir_key_received = key;
        ASSERT_TRUE(wait_real([] { return g_ir_key_received == 0; }, 5000)) << "key " << (int)key;
    }
    // Plays a clip held at once as it runs: the sleep hook pauses its playback at the player's
    // first pause after the item's start, before the manual clock has moved. The player's own
    // passes move that clock, so a short clip left playing until this thread gets its turn can
    // reach its end on a loaded host, and the player then waits for the next item and takes no key.
    void play_held_from_start(const std::string& clip, const std::string& path) {
        static std::atomic<bool> held;
        held = false;
        plat_clock_set_sleep_hook([](uint64_t) {
            if (g_song_play_status.load() == 0 && !held.exchange(true)) NEXUS_Playback_Pause(playback);
        });
        play_item(clip, path, 0);
        EXPECT_TRUE(wait_real([] { return held.load(); }, 20000));
        plat_clock_set_sleep_hook(nullptr);
    }
    // Plays a one-minute clip and holds its playback, so that a loaded machine cannot see it end
    // between the start and the hold or between the keys.
    void play_held() {
        play_item("song_60s.mpg", "/mnt/net1/one.mpg", 0);
        NEXUS_Playback_Pause(playback);
    }
    static NEXUS_AudioOutputSettings output(NEXUS_AudioOutput o) {
        NEXUS_AudioOutputSettings s;
        NEXUS_AudioOutput_GetSettings(o, &s);
        return s;
    }
    // Which of the three track decoders is heard: 0 audioDecoder, 1 and 2 audioDecoder_multi.
    static int heard_decoder() {
        NEXUS_AudioDecoderHandle all[3] = {audioDecoder, audioDecoder_multi[0], audioDecoder_multi[1]};
        int heard = -1;
        for (int i = 0; i < 3; i++) {
            NEXUS_AudioDecoderSettings s;
            NEXUS_AudioDecoder_GetSettings(all[i], &s);
            if (!s.muted) {
                if (heard != -1) return -2;  // two heard at once
                heard = i;
            }
        }
        return heard;
    }
};

TEST_F(PlayerKeys, VocalKeyCyclesTheThreeTracksAndSetsTheVocalModeFromTheTrack) {
    g_audio_flag = 2;  // accompaniment: the item starts on track 0
    start_player();
    play_held_from_start("three_tracks.ts", "/mnt/net1/three.ts");  // the clip must not end between the keys
    ASSERT_EQ(audio_track_count, 3);
    ASSERT_EQ(current_track_no, 0);
    EXPECT_EQ(heard_decoder(), 0);
    struct Step {
        int track, audio_flag;
    };
    // Standard layout: track 0 is the accompaniment.
    for (const Step& s : {Step{1, 1}, Step{2, 1}, Step{0, 2}, Step{1, 1}}) {
        press(KEY_VOCAL);
        EXPECT_EQ(current_track_no, s.track);
        EXPECT_EQ(g_audio_flag, s.audio_flag);
        // Decoder 0 started on track 0, so track and decoder coincide here.
        EXPECT_EQ(heard_decoder(), s.track);
    }
    // Guide vocal: the track stays, only the vocal mode follows it.
    g_audio_flag = 4;
    press(KEY_VOCAL);
    EXPECT_EQ(current_track_no, 1);
    EXPECT_EQ(heard_decoder(), 1);
    EXPECT_EQ(g_audio_flag, 1);
}

TEST_F(PlayerKeys, VocalKeyOnAOneTrackItemSetsTheChannelOfTheDigitalOutputs) {
    struct Case {
        char song_type;
        int dance, vocal_type, flag_before, flag_after;
        NEXUS_AudioChannelMode mode;
    };
    const Case cases[] = {
        {'1', 0, 0, 1, 2, NEXUS_AudioChannelMode_eLeft},   {'1', 0, 0, 2, 1, NEXUS_AudioChannelMode_eRight},
        {'1', 0, 1, 1, 2, NEXUS_AudioChannelMode_eRight},  {'1', 0, 1, 2, 1, NEXUS_AudioChannelMode_eLeft},
        {'1', 0, 0, 4, 1, NEXUS_AudioChannelMode_eRight},  {'1', 1, 0, 1, 2, NEXUS_AudioChannelMode_eStereo},
        {'J', 0, 0, 1, 1, NEXUS_AudioChannelMode_eStereo}, {'J', 0, 1, 2, 1, NEXUS_AudioChannelMode_eStereo},
    };
    start_player();
    play_held();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.song_type << " dance " << c.dance << " layout " << c.vocal_type
                                        << " flag " << c.flag_before);
        g_song_type = c.song_type;
        g_dance_flag = c.dance;
        g_current_vocal_type = (char)c.vocal_type;
        g_audio_flag = c.flag_before;
        press(KEY_VOCAL);
        EXPECT_EQ(g_audio_flag, c.flag_after);
        EXPECT_EQ(output(player_spdif_output()).channelMode, c.mode);
        EXPECT_EQ(output(player_hdmi_output()).channelMode, c.mode);
    }
}

TEST_F(PlayerKeys, VolumeKeysSetTheDigitalOutputsFromTheTable) {
    start_player();
    play_held();
    struct Case {
        unsigned char key;
        uint32_t volume;
        int32_t digital;
    };
    for (const Case& c : {Case{KEY_VOL_DOWN, 0, -32767}, Case{KEY_VOL_UP, 100, 0}, Case{KEY_VOL_DOWN, 45, -2200}}) {
        g_BBEVolume = c.volume;
        g_muted_flag = true;
        press(c.key);
        for (NEXUS_AudioOutput o : {player_hdmi_output(), player_spdif_output()}) {
            EXPECT_EQ(output(o).leftVolume, c.digital) << c.volume;
            EXPECT_EQ(output(o).rightVolume, c.digital) << c.volume;
            EXPECT_FALSE(output(o).muted);
        }
        EXPECT_FALSE(g_muted_flag);
    }
}

// The second press restores the level of the volume at that time, not the one of the first.
TEST_F(PlayerKeys, MutingTwiceRestoresTheCurrentVolume) {
    start_player();
    play_held();
    panel_for({0x9D});  // the item's vocal channel
    g_BBEVolume = 50;
    links.peer.clear_received();
    press(KEY_MUTE);
    EXPECT_TRUE(g_muted_flag);
    EXPECT_TRUE(output(player_hdmi_output()).muted);
    EXPECT_TRUE(output(player_spdif_output()).muted);
    g_BBEVolume = 80;
    press(KEY_MUTE);
    EXPECT_FALSE(g_muted_flag);
    EXPECT_FALSE(output(player_hdmi_output()).muted);
    EXPECT_EQ(output(player_hdmi_output()).leftVolume, g_digital_volume_table[16]);
    const Bytes expected = cat({volume_pair(0), volume_pair(80)});
    EXPECT_EQ(panel_for(expected), expected);
}

// A key posted while the player still handles the one before (another thread's post) is not
// lost with it: the player takes it on its next pass. The post comes during the mute key's
// command to the front panel.
TEST_F(PlayerKeys, AKeyPostedWhileTheLastIsHandledActsNext) {
    static pthread_t player_thread;
    static std::atomic<bool> posted;
    start_player();
    play_held();
    player_thread = player;
    posted = false;
    g_BBEVolume = 50;
    plat_clock_set_sleep_hook([](uint64_t) {
        if (pthread_equal(pthread_self(), player_thread) && g_muted_flag && !posted.exchange(true))
            g_ir_key_received = KEY_VOL_UP;
    });
    press(KEY_MUTE);
    plat_clock_set_sleep_hook(nullptr);
    ASSERT_TRUE(posted.load());
    // The volume key clears the mute.
    EXPECT_TRUE(wait_real([] { return g_ir_key_received == 0 && !g_muted_flag; }, 5000));
    EXPECT_FALSE(output(player_hdmi_output()).muted);
}

TEST_F(PlayerKeys, DuringASceneSoundOnlyVolumeAndMuteActAndWhileTheScoreIsDueNothing) {
    start_player();
    play_held();
    struct Case {
        unsigned char key;
        bool acts_in_scene;
    };
    const Case cases[] = {{KEY_VOL_UP, true},  {KEY_VOL_DOWN, true}, {KEY_MUTE, true},
                          {KEY_VOCAL, false},  {KEY_STOP, false},    {KEY_REPLAY, false},
                          {KEY_PAUSE, false}};
    for (int score = 0; score <= 1; score++) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "key " << (int)c.key << " score " << score);
            g_SceneMode = score == 0 ? 1 : 0;
            g_show_score = (uint32_t)score;
            g_BBEVolume = 30;
            g_muted_flag = true;
            g_audio_flag = 1;
            press(c.key);
            const bool mute_changed = !g_muted_flag;  // volume keys and the mute key clear it
            const bool acted = mute_changed || g_audio_flag != 1 || stop_flag != 0 || g_paused_flag;
            EXPECT_EQ(acted, score == 0 && c.acts_in_scene);
        }
    }
    g_SceneMode = 0;
    g_show_score = 0;
}

// A tool holding the player stops the running item at once.
TEST_F(PlayerKeys, AHoldEndsTheRunningItemAtOnce) {
    start_player();
    play_item("mpeg2_ps.mpg", "/mnt/net1/one.mpg", 0);
    handover_hold_player();
    EXPECT_EQ(g_song_play_status.load(), 4);
    EXPECT_TRUE(wait_real([] { return song_restart == 1; }, 1000));  // the clip lasts 3 s
    EXPECT_EQ(g_ir_key_received, 0);
    handover_release_player();
    EXPECT_TRUE(wait_status(1));
}

// In disc mode every key goes to the disc's handler; eject and leave end the item, and the
// eject key stays posted for the tear-down.
TEST_F(PlayerKeys, DiscModeKeysEndTheItemAndEjectStaysPosted) {
    struct Case {
        unsigned char key;
        int stop;
        unsigned char left;
    };
    g_DVD_Mode = 1;
    // The leave keys (76, 215) end the item; the eject keys (88, 210) also stay posted as 88.
    for (const Case& c : {Case{88, 1, 88}, Case{210, 1, 88}, Case{76, 1, 0}, Case{215, 1, 0}, Case{127, 1, 0},
                          Case{KEY_STOP, 0, 0}, Case{KEY_MUTE, 0, 0}}) {
        g_DVD_Mode = 1;
        stop_flag = 0;
        g_ir_key_received = c.key;
        Proc_PlayerIR();
        EXPECT_EQ(stop_flag, c.stop) << (int)c.key;
        EXPECT_EQ(g_ir_key_received, c.left) << (int)c.key;
    }
    g_DVD_Mode = 0;
    stop_flag = 0;
    g_ir_key_received = 0;
}

// A key acts only on the item it was posted for. One posted for an item that has ended is
// dropped by the next item; one posted between items is the next item's (a guest's key is
// kept); the volume keys act on whatever plays. Keys are taken here as the player's pass takes
// them, without a chain (the manual clock makes SendIR's wait end at once, the key left posted).
TEST_F(PlayerKeys, AKeyActsOnlyOnTheItemItWasPostedFor) {
    struct Case {
        const char* what;
        unsigned char key;
        uint32_t running_at_post, taking_item;
        bool acts;
    };
    const Case cases[] = {
        {"pause for the item that takes it", KEY_PAUSE, 7, 7, true},
        {"pause for an item that has ended", KEY_PAUSE, 7, 8, false},
        {"pause posted between two items", KEY_PAUSE, 0, 8, true},
        {"replay for an item that has ended", KEY_REPLAY, 7, 8, false},
        {"volume posted while an earlier item ran", KEY_VOL_UP, 7, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_paused_flag = false;
        g_muted_flag = true;  // a volume key that acts clears it
        stop_flag = 0;
        g_player_running_item = c.running_at_post;
        EXPECT_FALSE(SendIR_Taken(c.key));
        g_player_item.no = c.taking_item;
        Proc_PlayerIR();
        EXPECT_EQ(g_ir_key_received, 0);
        const bool acted = c.key == KEY_PAUSE ? g_paused_flag.load() : c.key == KEY_REPLAY ? stop_flag == 2 : !g_muted_flag;
        EXPECT_EQ(acted, c.acts);
    }
    g_paused_flag = false;
    g_muted_flag = false;
    stop_flag = 0;
    g_player_running_item = 0;
    g_player_item.no = 0;
}

// A key for an item the caller saw running is not posted once that item no longer runs, and an
// item's end withdraws what was left for it, but not the volume keys nor a key posted between
// items.
TEST_F(PlayerKeys, KeysForAnItemThatEndsAreWithdrawn) {
    g_player_running_item = 7;
    EXPECT_FALSE(SendIR_For(KEY_PAUSE, 6));
    EXPECT_FALSE(SendIR_For(KEY_PAUSE, 0));
    EXPECT_EQ(g_ir_key_received, 0);
    struct Case {
        unsigned char key;
        uint32_t running_at_post;
        unsigned char left;
    };
    for (const Case& c : {Case{KEY_PAUSE, 7, 0}, Case{KEY_REPLAY, 7, 0}, Case{KEY_VOL_DOWN, 7, KEY_VOL_DOWN},
                          Case{KEY_MUTE, 7, KEY_MUTE}, Case{KEY_PAUSE, 0, KEY_PAUSE}}) {
        g_player_running_item = c.running_at_post;
        EXPECT_FALSE(c.running_at_post != 0 ? SendIR_For(c.key, 7) : SendIR_Taken(c.key));
        g_player_running_item = 0;
        ir_key_withdraw_for(7);
        EXPECT_EQ(g_ir_key_received, c.left) << "key " << (int)c.key;
        ir_key_clear();
    }
}

// A one-track disc swaps the analog channel and shows which; the notice is cleared 3 s later.
TEST_F(PlayerKeys, DiscAudioKeyOfAOneTrackDiscSwapsTheChannel) {
    audio_track_count = 1;
    g_video_type = 0;
    JOBFlag1 = 0;
    struct Case {
        int before, after;
        uint8_t sent;
    };
    for (const Case& c : {Case{1, 2, 0x9D}, Case{2, 1, 0x9C}}) {
        g_audio_flag = c.before;
        links.peer.clear_received();
        DVDSwitch_Audio();
        EXPECT_EQ(g_audio_flag, c.after);
        EXPECT_EQ(panel_for({c.sent}), Bytes{c.sent});
        EXPECT_EQ(static_cast<uint32_t*>(g_TV_surface_addr)[200 * 720 + 100], 0xFF0000FFu);
        EXPECT_EQ(JOBFlag1, 1);
        EXPECT_EQ(Clean_Sec, 3000u);
    }
    JOBFlag1 = 0;
}

// Pause holds the picture clock (the play time stands); resume lets it run on.
struct PlayerPause : PlayerKeys {
    PlayerPause() { manual_clock = false; }
};

TEST_F(PlayerPause, PauseHoldsThePictureClockAndResumeContinuesIt) {
    start_player();
    play_item("mpeg2_ps.mpg", "/mnt/net1/one.mpg", 0);
    auto stc = [] {
        uint32_t v = 0;
        NEXUS_StcChannel_GetStc(stcChannel, &v);
        return v;
    };
    ASSERT_TRUE(wait_real([] { return g_first_pts != -1; }, 5000));
    press(KEY_PAUSE);
    EXPECT_TRUE(g_paused_flag);
    const uint32_t held = stc(), seconds = g_SongPlaySec;
    usleep(400000);
    EXPECT_EQ(stc(), held);
    EXPECT_EQ(g_SongPlaySec.load(), seconds);
    press(KEY_PAUSE);
    EXPECT_FALSE(g_paused_flag);
    EXPECT_TRUE(wait_real([&] { return stc() > held + 4500; }, 2000));  // 0.1 s of 45 kHz ticks
}
}  // namespace
