// The TV USB media mode on a stand-in stick, driven by remote keys, with a stand-in player that
// takes the posted keys and hands over the list's files the way the next-song thread does. The
// clock is manual: keys, file ends and stick pulls are timed in milliseconds of it.
#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

#include "core/vexo_uart.h"
#include "library/usb/usb_rig.h"
#include "platform/host/plat_clock.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "support/test_media.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/vexo_proc_ir.h"
#include "support/typed_keys.h"

namespace {
constexpr uint8_t BACK = 64, OK = 81, NEXT = 25, UP = 2;
constexpr uint32_t RED = 0xFFFF0000, BLACK = 0xFF000000, WHITE = 0xFFFFFFFF;

// What happens at a time of the manual clock (ms after the mode started).
struct Event {
    uint64_t at_ms;
    std::function<void()> act;
};

struct Stage {
    std::deque<Event> events;
    uint64_t start_ms = 0;
    std::vector<std::string> played;  // files (or "song") the stand-in player ran
    std::vector<int> keys;            // keys the player took
    std::vector<std::function<void(uint64_t)>> watchers;  // looks at every sleep
};
Stage* g_stage;

std::string basename_of(const char* path) {
    const char* slash = strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

// The next-song thread's hand-over of a USB file (or of the next song outside the mode).
void hand_over(void) {
    if (g_USB_Mode == 0) {
        g_stage->played.push_back("song");
        g_video_type = 0;
    } else {
        const int index = g_USB_Mode == 4 ? file_page * 10 + file_index : file_index;
        if (g_USB_Mode != 4) clean_screen = 1;
        const std::string name = basename_of(g_USB_file_list[index]);
        g_stage->played.push_back(name);
        const std::string ext = name.substr(name.size() - 4);
        g_video_type = ext == ".mp3" || ext == ".wma" ? 4 : ext == ".wav" ? 5 : 0;
    }
    g_SongTotalSec = 183;
    g_SongPlaySec = 0;
    g_paused_flag = false;
    g_song_play_status = 0;
}

void stage_hook(uint64_t us) {
    Stage& s = *g_stage;
    if (const uint8_t key = g_ir_key_received.exchange(0)) {
        s.keys.push_back(key);
        if (key == 89) g_paused_flag = !g_paused_flag;
        if (key == 25 && g_song_play_status == 2) hand_over();
    }
    for (auto& w : s.watchers) w(us);
    while (!s.events.empty() && plat_clock_ms() >= s.start_ms + s.events.front().at_ms &&
           !remote_key_waiting()) {
        auto act = std::move(s.events.front().act);
        s.events.pop_front();
        act();
    }
}

class UsbMode : public UsbRig {
public:
    Stage stage;

    void SetUp() override {
        UsbRig::SetUp();
        g_stage = &stage;
        g_paused_flag = false;
        g_song_play_status = 0;
        g_video_type = 0;
        MuteFlag = 0;
        F9_Flag = 0;
        g_BBEVolume = 50;
        g_org_volume = 50;
        g_Marquee_Mode = 1;
        g_Marquee_Flag = MARQUEE_RUNNING;
        clean_screen = 0;
        memset(&g_Play_List[g_cur_point], ' ', sizeof g_Play_List[0]);
        plat_clock_set_sleep_hook(stage_hook);
    }
    void TearDown() override {
        plat_clock_set_sleep_hook(nullptr);
        vexo_uart_drop_keys();
        g_ir_key_received = 0;
        g_stage = nullptr;
        UsbRig::TearDown();
    }
    static std::function<void()> key(uint8_t k) {
        return [k] { type_remote_key(k); };
    }
    // The end of the playing file as the player meets it: the end-of-stream callback's search,
    // then the next-song thread's pick (or the stop key when the stick has gone).
    static std::function<void()> file_end() {
        return [] {
            Get_MountCount(0);
            if (g_MountCount < 2) {
                type_remote_key(NEXT);
                return;
            }
            SearchAvailableFile();
            hand_over();
        };
    }
    void run(std::deque<Event> events) {
        stage.events = std::move(events);
        stage.start_ms = plat_clock_ms();
        Proc_USBMode(STICK);
    }
    void media(const std::string& clip, const std::string& name) const {
        put_media(root, clip, std::string(STICK) + "/" + name);
    }
    // A BMP of one colour, 24 bits, bottom-up.
    void bmp(const std::string& name, int w, int h, uint32_t rgb) const {
        const int row = (w * 3 + 3) / 4 * 4;
        std::string b(54 + row * h, '\0');
        auto put32 = [&](int at, uint32_t v) { for (int i = 0; i < 4; i++) b[at + i] = (char)(v >> (8 * i)); };
        b[0] = 'B';
        b[1] = 'M';
        put32(2, (uint32_t)b.size());
        put32(10, 54);
        put32(14, 40);
        put32(18, (uint32_t)w);
        put32(22, (uint32_t)h);
        b[26] = 1;
        b[28] = 24;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                char* p = &b[54 + y * row + x * 3];
                p[0] = (char)(rgb & 0xFF);
                p[1] = (char)(rgb >> 8 & 0xFF);
                p[2] = (char)(rgb >> 16 & 0xFF);
            }
        file(std::string(STICK) + "/" + name, b);
    }
};

TEST_F(UsbMode, BackInTheMenuResumesTheSongWithoutAScan) {
    media("song.mp3", "a.mp3");
    g_USB_file_count = 7;
    run({{10, key(BACK)}});
    EXPECT_EQ(stage.keys, (std::vector<int>{89, 89}));  // paused, then resumed
    EXPECT_FALSE(g_paused_flag);
    EXPECT_EQ(g_USB_file_count, 7);
    EXPECT_EQ(g_USB_Mode, 0);
    EXPECT_EQ(g_Marquee_Flag, MARQUEE_RUNNING);
    EXPECT_EQ(osd(360, 240), 0u);
}

TEST_F(UsbMode, TheSlideShowShowsEachPictureFiveSecondsAndPassesOverABrokenOne) {
    bmp("a.bmp", 64, 48, 0xFF0000);
    file("/mnt/net3/b.jpg", "not a picture at all");
    bmp("c.bmp", 64, 48, 0x0000FF);
    // The centre of the TV each whole second.
    std::vector<std::pair<uint64_t, uint32_t>> seen;
    stage.watchers.push_back([&](uint64_t) {
        const uint64_t t = plat_clock_ms() - stage.start_ms;
        const uint32_t c = osd(360, 240);
        if (seen.empty() || seen.back().second != c) seen.emplace_back(t, c);
    });
    run({{5, key('2')}, {16000, key(BACK)}});
    std::vector<std::pair<uint64_t, uint32_t>> pictures;
    for (const auto& [t, c] : seen)
        if (c == 0xFFFF0000u || c == 0xFF0000FFu) pictures.emplace_back(t, c);
    ASSERT_EQ(pictures.size(), 4u);
    const uint32_t order[] = {0xFFFF0000u, 0xFF0000FFu, 0xFFFF0000u, 0xFF0000FFu};
    for (size_t i = 0; i < 4; i++) {
        EXPECT_EQ(pictures[i].second, order[i]) << i;
        if (i > 0) { EXPECT_NEAR((double)(pictures[i].first - pictures[i - 1].first), 5000, 20) << i; }
    }
    EXPECT_EQ(g_USB_Mode, 0);
}

TEST_F(UsbMode, MusicPlaysThroughTheListWithTheNowPlayingLines) {
    media("song.mp3", "a.mp3");
    media("song.wma", "b.wma");
    file("/mnt/net3/c.txt");
    // The width of the black box of the now-playing line at each hand-over.
    std::vector<int> widths;
    stage.watchers.push_back([&](uint64_t us) {
        if (us != 1000 || clean_screen != 0) return;
        int x = 0;
        while (x < 720 && osd(x, 120) != BLACK) x++;
        int w = 0;
        while (x + w < 720 && osd(x + w, 120) == BLACK) w++;
        if (w > 0 && (widths.empty() || widths.back() != w)) widths.push_back(w);
    });
    run({{5, key('3')}, {2000, file_end()}, {4000, file_end()}, {6000, key(BACK)}});
    EXPECT_EQ(g_USB_file_count, 2);
    EXPECT_EQ(stage.played, (std::vector<std::string>{"a.mp3", "b.wma", "a.mp3", "song"}));
    // "now playing: " and the name, 16 pixels a byte and 10 either side.
    const int line = 16 * (13 + 5) + 20;
    EXPECT_EQ(widths, std::vector<int>{line});
    EXPECT_EQ(osd(0, 0), 0u);  // left with a clear OSD
}

TEST_F(UsbMode, APickedFileTheProbeCannotReadShowsTheNoticeAndTheListAgain) {
    file("/mnt/net3/a.dat", std::string(4096, 'z'));
    media("song.mp3", "b.mp3");
    // The notice's second passes in steps of 10 ms (the mode answers tablets meanwhile).
    std::vector<uint32_t> during;
    stage.watchers.push_back([&](uint64_t us) {
        if (us == 10000) during.push_back(osd(360, 230));
    });
    run({{5, key('4')}, {10, key(OK)}, {2000, key(BACK)}});
    ASSERT_EQ(during.size(), 100u);
    EXPECT_EQ(std::count(during.begin(), during.end(), RED), 100);
    EXPECT_TRUE(stage.played.empty());
}

TEST_F(UsbMode, NothingPlayableShowsNoFileAndLeaves) {
    const struct {
        const char* what;
        std::function<void(UsbMode&)> make;
        uint8_t choice;
    } cases[] = {
        {"no file of the kind", [](UsbMode& t) { t.file("/mnt/net3/c.txt"); }, '1'},
        {"videos the probe cannot read", [](UsbMode& t) { t.file("/mnt/net3/v.mpg", "no video"); }, '1'},
        {"the stick pulled in the menu", [](UsbMode& t) { t.drives(1); }, '3'},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(root.host(STICK));
        std::filesystem::create_directories(root.host(STICK));
        drives(3);
        stage = Stage{};
        c.make(*this);
        // The notice's second passes in steps of 10 ms (the mode answers tablets meanwhile).
        std::vector<uint32_t> during;
        stage.watchers.push_back([&](uint64_t us) {
            if (us == 10000) during.push_back(osd(360, 240));
        });
        run({{5, key(c.choice)}});
        EXPECT_EQ(during, std::vector<uint32_t>(100, RED)) << c.what;
        EXPECT_EQ(g_USB_Mode, 0) << c.what;
        EXPECT_TRUE(stage.played.empty()) << c.what;
    }
}

TEST_F(UsbMode, AStickPulledDuringMusicEndsTheModeAtTheFileEndOrTheNextKey) {
    const struct {
        const char* what;
        std::function<void()> after_pull;
    } cases[] = {{"file end", file_end()}, {"a key", key('7')}};
    for (const auto& c : cases) {
        stage = Stage{};
        drives(3);
        media("song.mp3", "a.mp3");
        run({{5, key('3')}, {1000, [this] { drives(1); }}, {1500, c.after_pull}});
        EXPECT_EQ(g_USB_Mode, 0) << c.what;
        EXPECT_EQ(stage.played, (std::vector<std::string>{"a.mp3", "song"})) << c.what;
    }
}

TEST_F(UsbMode, LeavingWhileAVideoPlaysStopsItForTheNextSong) {
    media("mpeg2_ps.mpg", "v.mpg");
    run({{5, key('1')}, {2000, key(BACK)}});
    EXPECT_EQ(stage.played, (std::vector<std::string>{"v.mpg", "song"}));
    EXPECT_FALSE(g_paused_flag);
    EXPECT_EQ(g_USB_Mode, 0);
}

TEST_F(UsbMode, VolumeUpStopsAtThePlayingEntrysOwnVolumeUnlessPublicPlay) {
    const struct {
        int own;  // the entry's volume byte, ' ' for none
        uint8_t f9;
        int from, presses, after;
    } cases[] = {
        {60, 0, 50, 3, 60}, {60, 0, 60, 1, 60}, {60, 1, 50, 3, 65}, {' ', 0, 95, 3, 100}, {20, 0, 50, 1, 20},
    };
    for (const auto& c : cases) {
        stage = Stage{};
        media("mpeg2_ps.mpg", "v.mpg");
        g_Play_List[g_cur_point].Reserved[0] = (char)c.own;
        F9_Flag = c.f9;
        g_BBEVolume = (uint32_t)c.from;
        std::deque<Event> events{{5, key('1')}};
        for (int i = 0; i < c.presses; i++) events.push_back({(uint64_t)(1000 + 100 * i), key(UP)});
        events.push_back({3000, key(BACK)});
        run(std::move(events));
        EXPECT_EQ((int)g_BBEVolume, c.after) << c.own << " " << (int)c.f9 << " from " << c.from;
    }
    F9_Flag = 0;
}
}  // namespace
