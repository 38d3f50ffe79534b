// The item run: the front-panel bytes of a start and an end, the song's own volume, the play
// log rule; the callbacks and feeders the song loop relies on.
#include <sys/stat.h>

#include "core/log/play_log.h"
#include "playback/player.h"
#include "tv_ui/osd/banners.h"
#include "playback/player_rig.h"
#include "tv_ui/tv_menu.h"

namespace {
struct PlayerRun : PlayerRig {
    std::string play_log() {
        char path[128];
        play_log_path(path, sizeof path);
        return root.read(path);
    }
};

// The filler at a system volume of 80: the vocal channel of a one-track item (0x9D with an
// empty list), a fade from 0 to 80 and its closing pair, the song start's volume pair; at the
// end a fade to 0 and its closing pair. Nothing is counted for the filler.
TEST_F(PlayerRun, StartAndEndSendTheExactFadeBytes) {
    g_BBEVolume = g_org_volume = 80;
    start_player();
    play_item("song_2s.mpg", "/mnt/vod_tolm/conti0.mpg");
    ASSERT_TRUE(wait_status(1));
    const Bytes start_and_end =
        cat({{0x9D}, fade_bytes(0, 80), volume_pair(80), volume_pair(80), fade_bytes(80, 0), volume_pair(0)});
    EXPECT_EQ(panel_for(start_and_end), start_and_end);
    EXPECT_EQ(g_BBEVolume, 80u);
    EXPECT_EQ(play_log(), "");
    NEXUS_AudioOutputSettings hdmi;
    NEXUS_AudioOutput_GetSettings(NEXUS_HdmiOutput_GetAudioConnector(platformConfig.outputs.hdmi[0]), &hdmi);
    EXPECT_EQ(hdmi.leftVolume, g_digital_volume_table[16]);
}

// A song's own volume byte lowers its fade-in and its start; the fade-in of the next song keeps
// the lowered level, and its start brings back the saved volume.
TEST_F(PlayerRun, OwnVolumeOfASongLowersItAndTheNextStartBringsTheSavedVolumeBack) {
    struct Case {
        const char* no;
        char own;
        unsigned faded;   // level of the fade-in
        unsigned volume;  // g_BBEVolume after the song start
    };
    const Case cases[] = {{"00011111", ' ', 80, 80}, {"00022222", 60, 60, 60}, {"00033333", ' ', 60, 80}};
    g_BBEVolume = g_org_volume = 80;
    F9_Flag = 0;
    g_audio_flag = 1;
    start_player();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.no);
        order(c.no, c.own);
        {
            PlayListLock lock(0);
            g_cur_point = (g_save_point + SONG_LIMIT - 1) % SONG_LIMIT;
        }
        links.peer.clear_received();
        CaptureFd err(2);
        play_item("song_2s.mpg", std::string("/mnt/net1/") + c.no + ".mpg");
        EXPECT_EQ(g_BBEVolume, c.volume);
        // The start's log line gives the level the song plays at.
        const std::string log = err.finish();
        EXPECT_NE(log.find("g_BBEVolume = " + std::to_string(c.volume) + "\x1b"), std::string::npos) << log;
        ASSERT_TRUE(wait_status(1));
        // Vocal on with a one-track song: 0x9D; the fade-in, the song start's pair, the fade-out.
        const Bytes start_and_end = cat({{0x9D}, fade_bytes(0, (int)c.faded), volume_pair((int)c.faded),
                                         volume_pair((int)c.volume), fade_bytes((int)c.volume, 0), volume_pair(0)});
        EXPECT_EQ(panel_for(start_and_end), start_and_end);
    }
}

// Muted: no fade; the song start sends the silent level.
TEST_F(PlayerRun, MuteSendsNoFadeAndKeepsTheVolume) {
    g_BBEVolume = g_org_volume = 80;
    MuteFlag = 1;
    start_player();
    play_item("song_2s.mpg", "/mnt/vod_tolm/conti0.mpg");
    ASSERT_TRUE(wait_status(1));
    const Bytes vocal_only = cat({{0x9D}, volume_pair(0)});
    EXPECT_EQ(panel_for(vocal_only), vocal_only);
    EXPECT_EQ(g_BBEVolume, 80u);
}

TEST_F(PlayerRun, BootVideoIsSilentAndTheNextItemFadesInToTheStartUpVolume) {
    g_BBEVolume = g_org_volume = 70;
    F9_Flag = 0;  // at switch-on
    start_player();
    first_play = 2;
    play_item("song_2s.mpg", "/mnt/vod_tolm/boot.mpg", 2, '9');
    ASSERT_TRUE(wait_status(1));
    const Bytes silent = cat({{0x9D}, volume_pair(0), volume_pair(0)});
    EXPECT_EQ(panel_for(silent), silent);
    EXPECT_EQ(g_BBEVolume, 70u);  // restored by the boot video's end
    links.peer.clear_received();
    F9_Flag = 1;
    play_item("song_2s.mpg", "/mnt/vod_tolm/conti0.mpg");
    ASSERT_TRUE(wait_status(1));
    const Bytes faded =
        cat({{0x9D}, fade_bytes(0, 70), volume_pair(70), volume_pair(70), fade_bytes(70, 0), volume_pair(0)});
    EXPECT_EQ(panel_for(faded), faded);
}

TEST_F(PlayerRun, PlayLogCountsSongsPlayedPastHalfTheirLength) {
    struct Case {
        uint32_t played, total;
        uint8_t f9;
        int stop;
        bool logged;
    };
    const Case cases[] = {
        {91, 181, 0, 1, true},  {90, 181, 0, 1, false}, {2, 1, 0, 1, true},  // no length: 1 s
        {91, 181, 1, 1, false},                                              // filler, public play
        {180, 181, 0, 2, false},                                             // replayed
    };
    order("00012345");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.played) + "/" + std::to_string(c.total));
        root.write("/mnt/vod_tolm/song000000000_8.txt", "");
        g_SongPlaySec = c.played;
        g_SongTotalSec = c.total;
        F9_Flag = c.f9;
        stop_flag = c.stop;
        CaptureFd err(2);
        player_log_play();
        EXPECT_EQ(play_log(), c.logged ? "00012345" : "");
        // The debug line names the whole number.
        EXPECT_EQ(err.finish().find("00012345 is recorded in ") != std::string::npos, c.logged);
    }
    stop_flag = 0;
}

TEST_F(PlayerRun, EndOfStreamEndsTheItemOrReplaysIt) {
    struct Case {
        uint8_t key;
        signed char scene;
        int stop;
    };
    for (const Case& c : {Case{27, 0, 2}, Case{25, 0, 1}, Case{0, 0, 1}, Case{0, 2, 2}}) {
        SCOPED_TRACE(std::to_string(c.key) + "/" + std::to_string(c.scene));
        g_ir_key_received = c.key;
        g_SceneMode = c.scene;
        stop_flag = 0;
        playend_callback(nullptr, 0);
        EXPECT_EQ(stop_flag, c.stop);
        EXPECT_EQ(g_ir_key_received, 0);
    }
    g_SceneMode = 0;
    stop_flag = 0;
}

TEST_F(PlayerRun, ScoreIsDueOnlyForAListSongOfKnownLength) {
    struct Case {
        uint8_t score_on, f9;
        uint32_t total;
        unsigned char first;
        uint32_t due;
    };
    const Case cases[] = {{1, 0, 100, 0, 1}, {0, 0, 100, 0, 0}, {1, 1, 100, 0, 0}, {1, 0, 0, 0, 0}, {1, 0, 100, 2, 0}};
    for (const Case& c : cases) {
        g_basic_setting.ScoreOn = c.score_on;
        F9_Flag = c.f9;
        g_SongTotalSec = c.total;
        first_play = c.first;
        g_show_score = 0;
        g_window_VGA_Preview = nullptr;
        playend_callback(nullptr, 0);
        EXPECT_EQ(g_show_score, c.due);
    }
    stop_flag = 0;
    first_play = 1;
}

// Raw PCM: the item ends only once the channel has played out what was queued; a file that
// vanished pauses the item instead.
TEST_F(PlayerRun, PcmItemEndsWhenItsQueueIsEmpty) {
    std::string pcm(4000, '\x01');
    root.write("/mnt/net1/a.wav", pcm);
    snprintf(g_play_path, sizeof g_play_path, "/mnt/net1/a.wav");
    audio_sample_rate = 44100;
    audio_channel_count = 2;
    g_SongTotalSec = 100;
    audioPlayback = NEXUS_AudioPlayback_Open(0, nullptr);
    NEXUS_AudioPlaybackStartSettings s;
    NEXUS_AudioPlayback_GetDefaultStartSettings(&s);
    ASSERT_EQ(NEXUS_AudioPlayback_Start(audioPlayback, &s), NEXUS_SUCCESS);
    BKNI_CreateEvent(&event);
    file_wav = fopen(root.host("/mnt/net1/a.wav").c_str(), "rb");
    stop_flag = 0;

    FillDataForAudioPlayback();  // all 4000 bytes go into the queue
    EXPECT_EQ(WAV_total_read_size, 4000u);
    FillDataForAudioPlayback();  // the source is dry, the queue is not
    EXPECT_EQ(stop_flag, 0);
    plat_clock_advance_us(5000);  // 4000 bytes play in about 23 ms
    FillDataForAudioPlayback();
    EXPECT_EQ(stop_flag, 0);
    plat_clock_advance_us(50000);
    FillDataForAudioPlayback();
    EXPECT_EQ(stop_flag, 1);

    stop_flag = 0;
    rewind(file_wav);
    unlink(root.host("/mnt/net1/a.wav").c_str());
    fseek(file_wav, 0, SEEK_END);
    FillDataForAudioPlayback();
    EXPECT_TRUE(g_paused_flag);
    EXPECT_EQ(g_SongPlaySec, 864000u);
    g_paused_flag = false;

    fclose(file_wav);
    file_wav = nullptr;
    NEXUS_AudioPlayback_Close(audioPlayback);
    audioPlayback = nullptr;
    BKNI_DestroyEvent(event);
    event = nullptr;
}

TEST_F(PlayerRun, HdmiUnplugDetachesTheOutputOnceAndPlugReattaches) {
    hdmi_in_use = 1;
    Set_HDMI_Hotplug();
    NEXUS_VideoOutput hdmi = NEXUS_HdmiOutput_GetVideoConnector(platformConfig.outputs.hdmi[0]);
    PlatHdmiMonitor m = plat_hdmi_default_monitor();
    m.connected = false;
    plat_hdmi_set_monitor(m, true);
    EXPECT_EQ(hdmi_in_use, 0);
    EXPECT_EQ(plat_output_display(hdmi), nullptr);
    m.connected = true;
    for (bool& s : m.supported) s = false;
    m.supported[NEXUS_VideoFormat_e1080p] = true;
    m.preferred = NEXUS_VideoFormat_e1080p;
    plat_hdmi_set_monitor(m, true);
    EXPECT_EQ(hdmi_in_use, 1);
    EXPECT_EQ(plat_output_display(hdmi), g_display_TV);
    NEXUS_DisplaySettings ds;
    NEXUS_Display_GetSettings(g_display_TV, &ds);
    EXPECT_EQ(ds.format, NEXUS_VideoFormat_e1080p);  // 720p is not supported by this monitor
    plat_hdmi_set_monitor(plat_hdmi_default_monitor(), false);
}

TEST_F(PlayerRun, DiscBannerIsClearedAfterItsTime) {
    JOBFlag1 = 1;
    JOBStep1 = 0;
    Clean_Sec = 3000;
    DVDCheck_Job();  // starts timing
    EXPECT_EQ(JOBStep1, 1);
    plat_clock_advance_us(2999000);
    DVDCheck_Job();
    EXPECT_EQ(JOBFlag1, 1);
    plat_clock_advance_us(1000);
    DVDCheck_Job();
    EXPECT_EQ(JOBFlag1, 0);
    EXPECT_EQ(JOBStep1, 0);
}
}  // namespace
