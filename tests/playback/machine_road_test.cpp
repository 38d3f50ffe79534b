// The road of ordered songs through the real next-song thread and the real player: songs
// placed in the ring are found on the drive, handed over and played one after another on
// both screens, the front panel hears each start and end, the play log counts the songs
// played past half their length, and the filler follows when the list is empty.
#include <cstdio>

#include "core/log/play_log.h"
#include "core/catalogue/song_data.h"
#include "playback/player_rig.h"
#include "support/media_chain.h"

namespace {
struct MachineRoad : PlayerRig {
    pthread_t next_song{};
    bool next_song_running = false;

    MachineRoad() { manual_clock = false; }

    void TearDown() override {
        if (next_song_running) {
            g_next_song_quit = true;
            pthread_join(next_song, nullptr);
            g_next_song_quit = false;
        }
        g_MountCount = 0;
        PlayerRig::TearDown();
    }
    std::string song_file(const char* no) {
        char path[SONG_PATH_MAX];
        get_song_path_by_no(1, no, path);
        return std::string(path) + ".mpg";
    }
};

TEST_F(MachineRoad, OrderedSongsPlayInOrderThenTheFiller) {
    struct Song {
        const char* no;
        const char* clip;
    };
    const Song songs[] = {{"00012001", "song_2s.mpg"}, {"00012002", "mpeg2_ps.mpg"}, {"00012003", "song_2s.mpg"}};
    put_media(root, "song_2s.mpg", "/mnt/vod_tolm/conti0.mpg");
    for (const Song& s : songs) put_media(root, s.clip, song_file(s.no));
    g_MountCount = 1;
    g_BBEVolume = g_org_volume = 50;
    F9_Flag = 0;  // as the producers do when a guest orders
    for (const Song& s : songs) order(s.no);
    next_song_reset();
    plat_media_trace_record(true);

    CaptureFd err(2);
    start_player();
    ASSERT_EQ(pthread_create(&next_song, nullptr, vexo_proc_next_song, nullptr), 0);
    next_song_running = true;

    // Each song shows its pictures on the TV and on the touch screen while it runs.
    int shown = 0;
    for (const Song& s : songs) {
        SCOPED_TRACE(s.no);
        ASSERT_TRUE(wait_real([&] { return g_song_play_status == 0 && song_file(s.no) == g_play_path; }, 20000));
        if (wait_real([] { return !TwoScreens::picture(g_window_TV).empty() && !TwoScreens::picture(g_window_VGA).empty(); },
                      5000))
            shown++;
    }
    EXPECT_EQ(shown, 3);
    ASSERT_TRUE(wait_real([] { return std::string(g_play_path) == FILLER_VIDEO && g_song_play_status == 0; }, 20000));
    EXPECT_EQ(F9_Flag, 1);
    EXPECT_EQ(OrderSongCount, 0);
    stop_player();
    std::string log = err.finish();

    // Played in order, each once.
    std::vector<std::string> opened, expected_files;
    for (const std::string& call : plat_media_trace())
        if (call.rfind("FilePlay_Open ", 0) == 0) opened.push_back(call.substr(14));
    for (const Song& s : songs) {
        std::string f = song_file(s.no);
        expected_files.push_back(f.substr(f.rfind('/') + 1));
    }
    expected_files.push_back("conti0.mpg");
    ASSERT_GE(opened.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(opened.begin(), opened.begin() + 4), expected_files);

    // The play log holds the songs whose play time passed half their length (whole seconds);
    // the 3-second song is one of them.
    std::string expected;
    int n = 0;
    for (size_t at = log.find("song time = "); at != std::string::npos && n < 3; at = log.find("song time = ", at + 1), n++) {
        int played = 0, total = 0;
        ASSERT_EQ(sscanf(log.c_str() + at, "song time = %d / %d", &played, &total), 2);
        if (played > total / 2) expected += songs[n].no;
    }
    EXPECT_EQ(n, 3);
    char path[128];
    play_log_path(path, sizeof path);
    EXPECT_EQ(root.read(path), expected);
    EXPECT_NE(expected.find("00012002"), std::string::npos);

    // Every start of a one-track song sends the vocal channel, a fade to 50 and the song start's
    // pair; every end a fade to 0.
    Bytes start = cat({{0x9D}, fade_bytes(0, 50), volume_pair(50), volume_pair(50)});
    Bytes end = cat({fade_bytes(50, 0), volume_pair(0)});
    Bytes want;
    for (int i = 0; i < 4; i++) want = cat({want, start, end});  // three songs and the filler
    EXPECT_EQ(panel_for(want), want);
}
}  // namespace
