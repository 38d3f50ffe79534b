// A guest orders by number while the filler plays: the real player and the number entry on the
// manual clock, the test handing the items over as the next-song thread does. Ordered in the
// middle, the stop key ends the filler at once. Ordered as the filler runs out, at its end or
// while the next item is handed over, the order's report is held back by another drawer of text
// on the TV, so its stop key comes only once the ordered song has started: it must not end that
// song, which plays to its end every time.
#include <thread>

#include "core/catalogue/song_data.h"
#include "playback/next_song_picks.h"
#include "playback/player_rig.h"
#include "support/song_records.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/tv_osd.h"

namespace {
constexpr const char* kSongNo = "00012001";
constexpr uint64_t kItemMs = 60000;  // the filler's and the song's length (song_60s.mpg)

std::string song_file() {
    char path[SONG_PATH_MAX];
    get_song_path_by_no(1, kSongNo, path);
    return std::string(path) + ".mpg";
}

bool playing(const std::string& path) { return g_song_play_status == 0 && path == g_play_path; }

// Holds the TV's font, as a drawer of text on another thread may, until the ordered song runs.
// The order's report waits for it once the order is placed (its clearing of the box before the
// order draws no text, so it passes).
class OtherDrawer {
public:
    OtherDrawer() {
        thread_ = std::thread([this] {
            std::lock_guard<std::mutex> hold(g_font_mutex);
            held_ = true;
            while (!release_) usleep(100);
        });
        while (!held_) usleep(100);
    }
    ~OtherDrawer() {
        release_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> held_{false}, release_{false};
    std::thread thread_;
};

struct OrderOverFiller : PlayerRig {
    std::vector<SONGDATA> catalogue{test_song_record(12001)};

    void SetUp() override {
        PlayerRig::SetUp();
        Change_Message();
        put_media(root, "song_60s.mpg", FILLER_VIDEO);
        put_media(root, "song_60s.mpg", song_file());
        if (g_MountCount < 1) g_MountCount = 1;  // the drive the song's file is on is counted
        g_SongData = catalogue.data();
        g_local_song_cnt = 1;
        memset(&g_SetupData, 0, sizeof g_SetupData);
        g_SetupData.Language = '1';
        g_basic_setting.Coin_InputerFlag = '0';
        Multi_PublicPlayFlag = 0;
        F8_Flag = 0;
        number_entry_clear();
    }
    void TearDown() override {
        g_SongData = nullptr;
        g_local_song_cnt = 0;
        PlayerRig::TearDown();
    }
    // The next-song thread's side: the filler while nothing is ordered, the ordered song after.
    static void hand_over_filler() {
        first_play = 1;
        F9_Flag = 1;
        next_song_hand_over_filler(FILLER_VIDEO);
    }
    static void hand_over_song() {
        first_play = 0;
        next_song_hand_over(song_file().c_str(), 0, '1', 0);
    }
    // Watches without sleeping: the manual clock moves on with every pass of the player, so the
    // time read right after the condition is the time it came true. The real-time limit only
    // ends a test that has failed: a loaded host can hold the player's thread for many seconds.
    template <typename Pred>
    static uint64_t clock_when(Pred pred) {
        const uint64_t until = plat_real_ms() + 60000;
        while (!pred())
            if (plat_real_ms() > until) return 0;
        return plat_clock_ms();
    }
};

TEST_F(OrderOverFiller, TheOrderedSongPlaysToItsEndWheneverItIsOrdered) {
    enum When { Middle, Last100Ms, AtTheEnd, DuringTheHandOver };
    const struct {
        const char* name;
        When when;
    } cases[] = {
        {"in the middle", Middle},
        {"in the filler's last 100 ms", Last100Ms},
        {"at the filler's end", AtTheEnd},
        {"during the hand-over", DuringTheHandOver},
    };
    start_player();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            PlayListLock lock(0);
            OrderSongCount = 0;
            g_cur_point = g_save_point = 0;
        }
        for (char d : std::string("12001")) Proc_NOInput((unsigned char)d);
        hand_over_filler();
        const uint64_t filler_start = clock_when([] { return playing(FILLER_VIDEO) && song_restart == 0; });
        ASSERT_NE(filler_start, 0u);

        std::unique_ptr<OtherDrawer> drawer;
        if (c.when != Middle) drawer = std::make_unique<OtherDrawer>();
        // Held in the middle, the filler cannot run out on its own while a loaded machine is slow
        // to take the order: only the key ends it.
        if (c.when == Middle) NEXUS_Playback_Pause(playback);
        uint64_t ordered = 0;
        switch (c.when) {
        case Middle: ordered = clock_when([&] { return plat_clock_ms() >= filler_start + kItemMs / 2; }); break;
        case Last100Ms: ordered = clock_when([&] { return plat_clock_ms() >= filler_start + kItemMs - 100; }); break;
        case AtTheEnd: ordered = clock_when([] { return song_restart == 1; }); break;
        case DuringTheHandOver: ordered = clock_when([] { return g_song_play_status == 1; }); break;
        }
        ASSERT_NE(ordered, 0u);
        std::thread main_thread([] { Proc_NOInput(81); });

        // The filler ends (by the key, or on its own while the report waits); the song follows.
        const uint64_t filler_end = clock_when([] { return g_song_play_status == 1 && OrderSongCount == 1; });
        ASSERT_NE(filler_end, 0u);
        hand_over_song();
        const uint64_t song_start = clock_when([] { return playing(song_file()); });
        ASSERT_NE(song_start, 0u);
        drawer.reset();
        main_thread.join();
        const uint64_t song_end = clock_when([] { return g_song_play_status == 1; });
        ASSERT_NE(song_end, 0u);
        // Watched from outside, a start is seen a little late; a song cut by the key ends at once.
        EXPECT_GT(song_end - song_start, kItemMs / 2);
        number_entry_clear();
    }
}
}  // namespace
