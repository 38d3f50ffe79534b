// The TV USB browser on the generated skin: stand-in sticks as machine drives, remote keys one
// pass at a time, the manual clock, and a stand-in player that takes the posted keys, hands over
// the list's files through the next-song thread's own pick and serves seek requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/vexo_uart.h"
#include "library/usb/tv_usb.h"
#include "library/usb/usb_page_rig.h"
#include "playback/keys/player_keys.h"
#include "playback/keys/player_seek.h"
#include "playback/media_probe.h"
#include "playback/next_song.h"
#include "playback/next_song_picks.h"
#include "playback/player.h"
#include "playback/effects/sound_effects.h"
#include "tools/skin3d_usb_layout.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/osd/banner_draw.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"

namespace {
// Codes as tv_usb_proc takes them. Digit keys are sent as the characters '0' to '9' and the volume
// key as a plain 2, so neither has a name here.
constexpr uint8_t PAGE_DN = 20, PAGE_UP = 23, LEFT = 28, DOWN = 29, UP = 68, RIGHT = 72, OK = 81, PLAY = 89,
                  BACK = 64, DEL = 85, MIC = 92, AUDIO = 24;
constexpr const char* STICK = "/mnt/net2";

// The player's side: keys taken, files started, and what the next file reports.
struct StandInPlayer {
    std::vector<int> keys;
    std::vector<std::string> played;
    uint32_t total_sec = 183;  // 0: the player never reports the file
};
// Points into the running fixture, from SetUp to TearDown only. Null makes the hook do nothing, so
// it must be cleared before the fixture goes away.
StandInPlayer* g_player;

std::string base(const char* path) {
    const char* slash = strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

// The player's turn, run from the manual clock's sleep. It is what lets the browser post a key,
// wait for the player and see an answer within a single tv_usb_proc call.
void player_hook(uint64_t) {
    if (g_player == nullptr) return;
    // The exchange takes the key and empties the slot in one step, so each posted key is recorded
    // once.
    if (const uint8_t key = g_ir_key_received.exchange(0)) {
        g_player->keys.push_back(key);
        if (key == 89) g_paused_flag = !g_paused_flag;
        // Key 25 starts a file only in USB mode 255 with a filled file list. Otherwise it is
        // recorded in keys and nothing else changes.
        if (key == 25 && g_USB_Mode == 255 && g_USB_file_count > 0) {
            // The pick has to come first: it sets g_play_path, from which the played name is
            // taken. The total time set after it is the player's report of the file, and 0 means
            // no report.
            next_song_pick_usb_media();
            g_player->played.push_back(base(g_play_path));
            g_SongTotalSec = g_player->total_sec;
            g_SongPlaySec = 0;
            g_paused_flag = false;
        }
    }
    // Served on each sleep, key or no key, because a seek request does not come through
    // g_ir_key_received.
    player_serve_seek();
}

// Builds a one-colour 24-bit BMP in memory. The pixel rows are all alike, so the format's
// bottom-up row order does not matter here.
std::string bmp_bytes(int w, int h, uint32_t rgb) {
    // BMP rows are padded to a multiple of 4 bytes: a width of 30 gives 90 bytes of pixels and a
    // row of 92. The padding stays zero from the string's fill.
    const int row = (w * 3 + 3) / 4 * 4;
    std::string b(54 + (size_t)row * h, '\0');
    // Writes the value low byte first, as BMP headers need, whatever the byte order of the machine
    // running the test.
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; i++) b[at + i] = (char)(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, (uint32_t)b.size());
    // The pixels start at 54: the 14-byte file header plus the 40-byte info header whose size goes
    // in at offset 14.
    put32(10, 54);
    put32(14, 40);
    put32(18, (uint32_t)w);
    put32(22, (uint32_t)h);
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            char* p = &b[54 + (size_t)y * row + (size_t)x * 3];
            // Pixels are stored blue, green, red. An rgb of 0xFF0000 is written as 00 00 FF and is
            // expected on the TV as 0xFFFF0000, with the alpha on top.
            p[0] = (char)(rgb & 0xFF);
            p[1] = (char)(rgb >> 8 & 0xFF);
            p[2] = (char)(rgb >> 16 & 0xFF);
        }
    return b;
}
}  // namespace

class TvUsb : public UsbPages {
protected:
    StandInPlayer player;

    void SetUp() override {
        UsbPages::SetUp();
        // Language '2' gives the English tips that the tests compare; '0' gives the Chinese ones.
        g_SetupData.Language = '2';
        // drives(n) leaves n - 1 sticks for the browser: 2 shows USB0 alone, 3 shows USB0 and
        // USB1, and 1 shows none.
        drives(2);
        g_player = &player;
        plat_clock_set_sleep_hook(player_hook);
        g_USB_Mode = 0;
        g_paused_flag = false;
        g_muted_flag = false;
        // This and the next three lines are the state in which tv_usb_init lets the user in: no
        // coin mode, no queued song, no open setup. Changing one can make open() fail in every
        // test.
        g_basic_setting.Coin_InputerFlag = '0';
        F9_Flag = 1;
        OrderSongCount = 0;
        g_SetupFlag = 0;
        Show_Message = 0;
        Show_BBE_SetupMenu_Flag = 0;
        g_SongTotalSec = g_SongPlaySec = 0;
        g_video_type = 0;
        g_player_item = PlayerItem{};
        audio_track_count = 1;
        g_BBEVolume = 50;
        g_USB_file_count = 0;
        file_index = 0;
        // A fixed seed makes the random play mode give the same orders on each run.
        srand(1);
    }
    void TearDown() override {
        // Close the browser first, while the player hook, g_player and the rig are still in place.
        // A test that has already left the browser has a null stu_tv_usb and skips this.
        if (stu_tv_usb != nullptr) tv_usb_esc(0);
        plat_clock_set_sleep_hook(nullptr);
        g_player = nullptr;
        g_ir_key_received = 0;
        g_USB_Mode = 0;
        g_tv_usb_browser_keys = false;
        UsbPages::TearDown();
    }

    void stick_file(const std::string& path) const { file(std::string(STICK) + "/" + path); }
    // A failed ASSERT returns from this helper only; the test that called it carries on with its
    // next line.
    void open() {
        tv_usb_init(0);
        ASSERT_TRUE(tv_ir_ui.flag);
        ASSERT_NE(stu_tv_usb, nullptr);
    }
    static void key(uint8_t k) { tv_usb_proc((char)k); }
    static void keys(std::initializer_list<uint8_t> ks) {
        for (uint8_t k : ks) key(k);
    }
    // Passes without a key for ms of the clock.
    static void wait_ms(int ms) {
        // The clock moves before each pass, so the pass sees the new time. Steps are 100 ms and a
        // remainder rounds up: 2100 makes 21 passes, 1250 would make 13.
        for (int t = 0; t < ms; t += 100) {
            plat_clock_advance_us(100 * 1000);
            tv_usb_proc(0);
        }
    }
    static std::string row_text(int r) {
        char text[1100];
        tv_usb_row_text(r, text, sizeof text);
        return text;
    }
    // The focus onto row r of the page (from row 0).
    static void focus_row(int r) {
        ASSERT_EQ(stu_tv_usb->cur_mouse, 0);
        for (int i = 0; i < r; i++) key(DOWN);
    }
    // Opens the browser and goes into the stick.
    void open_stick() {
        open();
        // OK on row 0 enters the first stick. Level 1 is the disk list, 2 a stick's root and 3 a
        // folder in that root.
        key(OK);
        ASSERT_EQ(stu_tv_usb->usb_data.level, 2);
    }
    // Focus on icon position pos, reached from row 0 by the focus keys.
    static void focus_icon(int pos) {
        // Moves the focus directly with the new and the old position and sends no key, so it works
        // from any row or icon, not just row 0.
        tv_usb_high_light(pos, stu_tv_usb->cur_mouse);
        ASSERT_EQ(stu_tv_usb->cur_mouse, pos);
    }
    // The listing sorted by name (as the folder reader gives it) and redrawn.
    static void sort_listing() {
        STU_USB_DATA& d = stu_tv_usb->usb_data;
        // The order files come back from a directory is not fixed, so tests that address entries
        // by number sort first. The compare looks at names only and would mix folders with files.
        std::sort(d.list, d.list + d.total,
                  [](const USB_DIR_LIST& a, const USB_DIR_LIST& b) { return strcmp(a.path, b.path) < 0; });
        tv_usb_list_show(0);
    }
    // An unknown name marks the test as failed and returns 0, so the caller still has a number to
    // go on with.
    static int entry_of(const char* name) {
        const STU_USB_DATA& d = stu_tv_usb->usb_data;
        for (int e = 0; e < d.total; e++)
            if (strcmp(d.list[e].path, name) == 0) return e;
        ADD_FAILURE() << name;
        return 0;
    }
    static std::vector<std::string> file_list() {
        std::vector<std::string> out;
        for (int i = 0; i < g_USB_file_count; i++) out.push_back(g_USB_file_list[i]);
        return out;
    }
    // One 32-bit pixel of the TV, alpha in the top byte. The row stride is 720 and nothing checks
    // the range, so x must be 0 to 719 and y 0 to 479.
    static uint32_t tv(int x, int y) { return static_cast<uint32_t*>(g_TV_surface_addr)[y * 720 + x]; }
    std::string settings_bytes() const {
        std::ifstream f(root.host("/mnt/vod_tolm/vexo/tv/usbplay_setting.txt"), std::ios::binary);
        // Reads the file as raw bytes, zeros included. A file that does not open gives an empty
        // string.
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
};

TEST_F(TvUsb, PagesWrapAndShortListingsDoNotPage) {
    // A page holds six rows, so 13 files make pages of 6, 6 and 1. An empty stick has 0 pages, not
    // one empty page.
    struct Case {
        int files;
        std::vector<uint8_t> keys;
        int page, pages, rows;
    } cases[] = {
        {13, {}, 0, 3, 6},
        {13, {PAGE_DN, PAGE_DN}, 2, 3, 1},
        {13, {PAGE_DN, PAGE_DN, PAGE_DN}, 0, 3, 6},  // next from the third shows the first
        {13, {PAGE_UP}, 2, 3, 1},                    // previous from the first shows the third
        {6, {PAGE_DN}, 0, 1, 6},
        {2, {PAGE_UP}, 0, 1, 2},
        {0, {PAGE_DN}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Clears the files of the case before, which would otherwise add to this case's count.
        std::filesystem::remove_all(root.host(STICK));
        dir(STICK);
        for (int i = 0; i < c.files; i++) stick_file("v" + std::to_string(10 + i) + ".mpg");
        open_stick();
        for (uint8_t k : c.keys) key(k);
        EXPECT_EQ(stu_tv_usb->cur_page, c.page) << c.files;
        EXPECT_EQ(stu_tv_usb->tol_page, c.pages) << c.files;
        EXPECT_EQ(stu_tv_usb->cur_cnt, c.rows) << c.files;
        // The next case opens the browser afresh, so this one has to be closed.
        tv_usb_esc(0);
    }
}

TEST_F(TvUsb, EmptyDirectoryFocusGoesToTheIcons) {
    dir(std::string(STICK) + "/empty");
    open_stick();
    key(OK);  // into "empty"
    ASSERT_EQ(stu_tv_usb->usb_data.level, 3);
    EXPECT_EQ(stu_tv_usb->cur_mouse, 0);
    key(UP);
    EXPECT_EQ(stu_tv_usb->cur_mouse, TV_USB_ICON_HELP);
    // Puts the focus back on row 0, which has no entry behind it, so that DOWN is tried from the
    // same place as UP.
    tv_usb_high_light(0, stu_tv_usb->cur_mouse);
    key(DOWN);
    EXPECT_EQ(stu_tv_usb->cur_mouse, TV_USB_ICON_PREW);
    tv_usb_high_light(0, stu_tv_usb->cur_mouse);
    // Redrawing the icons moves the focus off the missing row too, without any key.
    tv_usb_show_bg_icon(0);
    EXPECT_EQ(stu_tv_usb->cur_mouse, TV_USB_ICON_PREW);
}

TEST_F(TvUsb, DiskListRowsAndBackLeaves) {
    drives(3);
    open();
    EXPECT_EQ(stu_tv_usb->cur_cnt, 2);
    EXPECT_EQ(row_text(0), "USB0");
    EXPECT_EQ(row_text(1), "USB1");
    key(BACK);
    EXPECT_FALSE(tv_ir_ui.flag);
    EXPECT_EQ(stu_tv_usb, nullptr);
    EXPECT_EQ(g_USB_Mode, 0);
}

TEST_F(TvUsb, FocusMoves) {
    for (int i = 0; i < 8; i++) stick_file("v" + std::to_string(i) + ".mpg");
    struct Case {
        int from;
        uint8_t key;
        // Positions 0 to 5 are the rows and those from 6 up are icons. UP from the first row goes
        // to 16, DOWN from the last row to 6, and UP on 16 stays there.
        int to;
    } full[] = {{0, UP, 16}, {5, DOWN, 6}, {0, RIGHT, 8}, {7, RIGHT, 17}, {17, LEFT, 8}, {16, DOWN, 0},
                {15, LEFT, 6}, {15, DOWN, 17}, {6, UP, 5}, {11, LEFT, 2}, {16, UP, 16}};
    open_stick();
    for (const Case& c : full) {
        // Each case starts from its own position, so none depends on where the one before ended.
        tv_usb_high_light(c.from, stu_tv_usb->cur_mouse);
        key(c.key);
        EXPECT_EQ(stu_tv_usb->cur_mouse, c.to) << c.from << " key " << (int)c.key;
    }
    // The second page holds two rows.
    key(PAGE_DN);
    ASSERT_EQ(stu_tv_usb->cur_cnt, 2);
    // LEFT from an icon may not land on a row that is not there: 12 and 14 both go to row 1, the
    // last of the two. DOWN from that row goes to icon 6, as it does from row 5 of a full page.
    Case short_page[] = {{12, LEFT, 1}, {1, DOWN, 6}, {14, LEFT, 1}, {6, UP, 1}};
    for (const Case& c : short_page) {
        tv_usb_high_light(c.from, stu_tv_usb->cur_mouse);
        key(c.key);
        EXPECT_EQ(stu_tv_usb->cur_mouse, c.to) << c.from << " key " << (int)c.key;
    }
}

TEST_F(TvUsb, PageOfThreeRows) {
    for (int i = 0; i < 3; i++) stick_file("v" + std::to_string(i) + ".mpg");
    open_stick();
    focus_icon(TV_USB_ICON_DIR_ALL);
    key(LEFT);
    EXPECT_EQ(stu_tv_usb->cur_mouse, 2);
    key(DOWN);
    EXPECT_EQ(stu_tv_usb->cur_mouse, TV_USB_ICON_PREW);
}

TEST_F(TvUsb, ListingChoiceAndKinds) {
    stick_file("a.mpg");
    stick_file("sub/b.mp3");
    stick_file("sub/deeper/c.jpg");
    open_stick();
    key(OK);  // into "sub" (directories first)
    ASSERT_EQ(stu_tv_usb->usb_data.level, 3);
    focus_icon(TV_USB_ICON_DIR_ALL);
    // Choosing the all-folders listing leaves "sub" and lists again from the stick's root.
    key(OK);
    EXPECT_EQ(stu_tv_usb->usb_data.level, 2);  // back at the disk's root
    EXPECT_TRUE(stu_tv_usb->state[TV_USB_ICON_DIR_ALL]);
    EXPECT_FALSE(stu_tv_usb->state[TV_USB_ICON_DIR_LOCAL]);
    EXPECT_EQ(stu_tv_usb->usb_data.total, 1);  // videos only by default: a.mpg

    struct Case {
        bool all;
        std::vector<std::string> rows;
    } kinds_off[] = {{false, {"+sub"}}, {true, {}}};
    // With all kinds off, the folder listing still shows its folders, marked with a plus, while
    // the all-folders listing has no folder rows and comes out empty.
    for (const Case& c : kinds_off) {
        // Setting the states by hand changes no rows yet; the OK on the listing icon below builds
        // the list from them.
        stu_tv_usb->state[TV_USB_ICON_VIDEO] = stu_tv_usb->state[TV_USB_ICON_AUDIO] = false;
        stu_tv_usb->state[TV_USB_ICON_PIC] = false;
        focus_icon(c.all ? TV_USB_ICON_DIR_ALL : TV_USB_ICON_DIR_LOCAL);
        key(OK);
        std::vector<std::string> rows;
        for (int r = 0; r < stu_tv_usb->cur_cnt; r++) rows.push_back(row_text(r));
        EXPECT_EQ(rows, c.rows) << c.all;
    }
    // At the disk list the choice only changes the icons.
    key(BACK);
    ASSERT_EQ(stu_tv_usb->usb_data.level, 1);
    focus_icon(TV_USB_ICON_DIR_ALL);
    key(OK);
    EXPECT_EQ(stu_tv_usb->usb_data.level, 1);
    EXPECT_EQ(row_text(0), "USB0");
}

TEST_F(TvUsb, PlayFromAnIcon) {
    stick_file("a.mpg");
    stick_file("b.mpg");
    open_stick();
    sort_listing();
    focus_icon(TV_USB_ICON_HELP);
    // With the focus on an icon no row is chosen, and play then starts at the first entry.
    key(PLAY);
    EXPECT_EQ(player.played, (std::vector<std::string>{"a.mpg"}));
    EXPECT_EQ(stu_tv_usb->mode, TV_USB_VIEW_PLAY);
    EXPECT_EQ(stu_tv_usb->tip_pos.y, 0);

    key(BACK);
    focus_icon(TV_USB_ICON_PLAY_ONE);
    key(OK);
    player.played.clear();
    // The play-one mode needs a chosen row. The focus is still on the icon, so no file starts and
    // a tip says why.
    key(PLAY);
    EXPECT_TRUE(player.played.empty());
    EXPECT_STREQ(tv_usb_tip_text(), "Not Select Song");
    EXPECT_EQ(stu_tv_usb->tip_pos.y, 224);  // a tip of the list view
    wait_ms(1300);
    EXPECT_STREQ(tv_usb_tip_text(), "");
}

TEST_F(TvUsb, TipWhilePlayingSitsAtTheTop) {
    stick_file("a.mpg");
    open_stick();
    key(PLAY);
    ASSERT_EQ(stu_tv_usb->mode, TV_USB_VIEW_PLAY);
    key(OK);  // the name tip
    EXPECT_STREQ(tv_usb_tip_text(), "a.mpg");
    EXPECT_EQ(stu_tv_usb->tip_pos.y, 32);
}

TEST_F(TvUsb, LeavingKeepsKindsListingAndPlayMode) {
    open();
    // The kind icons toggle: music and pictures go on and video, on by default, goes off. The
    // listing and play mode icons are choices, where picking one clears the others.
    for (int pos : {TV_USB_ICON_AUDIO, TV_USB_ICON_PIC, TV_USB_ICON_VIDEO, TV_USB_ICON_DIR_ALL,
                    TV_USB_ICON_PLAY_RAMDOM}) {
        focus_icon(pos);
        key(OK);
    }
    focus_icon(TV_USB_ICON_CLOSE);
    key(OK);
    ASSERT_FALSE(tv_ir_ui.flag);
    // video, audio, dir, playmode, pic
    EXPECT_EQ(settings_bytes(), std::string("\x00\x01\x01\x01\x01", 5));
    open();
    const bool* s = stu_tv_usb->state;
    EXPECT_FALSE(s[TV_USB_ICON_VIDEO]);
    EXPECT_TRUE(s[TV_USB_ICON_AUDIO] && s[TV_USB_ICON_PIC] && s[TV_USB_ICON_DIR_ALL] && s[TV_USB_ICON_PLAY_RAMDOM]);
    EXPECT_FALSE(s[TV_USB_ICON_DIR_LOCAL] || s[TV_USB_ICON_PLAY_SEQ] || s[TV_USB_ICON_PLAY_ONE]);
}

TEST_F(TvUsb, EntryRefusedWhileSongsQueuedOrSetupOpen) {
    struct Case {
        char coin;
        uint8_t f9;
        uint16_t queued;
        signed char setup;
        bool notice;
    } cases[] = {
        {'0', 0, 1, 0, true},   // one song queued
        {'1', 1, 2, 0, true},   // coin mode, two queued
        {'0', 1, 0, 2, false},  // setup open: no notice
    };
    for (const Case& c : cases) {
        // The first case is refused with coin mode off, F9_Flag 0 and one song queued; the second
        // with coin mode on and two. The third has no song queued, so the open setup alone refuses
        // it.
        g_basic_setting.Coin_InputerFlag = c.coin;
        F9_Flag = c.f9;
        OrderSongCount = c.queued;
        g_SetupFlag = c.setup;
        tv_usb_init(0);
        EXPECT_FALSE(tv_ir_ui.flag) << c.coin << c.queued;
        EXPECT_EQ(stu_tv_usb, nullptr);
        EXPECT_EQ(playing_notice_up(), c.notice) << c.coin << c.queued;
        // Takes the notice down so that the next case's check sees only its own.
        playing_notice_end();
    }
    OrderSongCount = 0;
    g_SetupFlag = 0;
}

TEST_F(TvUsb, NoStickAtEntryThenPluggedIn) {
    g_SetupData.Language = '0';
    drives(1);
    open();
    EXPECT_STREQ(tv_usb_tip_text(), "\xCE\xB4\xBC\xEC\xB2\xE2\xB5\xBD\x55\xC5\xCC");  // 未检测到U盘
    EXPECT_EQ(stu_tv_usb->tip_time, 5000u);
    EXPECT_EQ(stu_tv_usb->usb_data.total, 0);
    drives(2);
    // Passes without a key are enough: the browser looks for drives by itself and has found the
    // stick within 2.1 seconds.
    wait_ms(2100);
    EXPECT_EQ(stu_tv_usb->usb_data.total, 1);
    EXPECT_EQ(row_text(0), "USB0");
}

TEST_F(TvUsb, StickPulledWhilePlaying) {
    stick_file("a.mpg");
    open_stick();
    key(PLAY);
    ASSERT_EQ(stu_tv_usb->mode, TV_USB_VIEW_PLAY);
    g_SongPlaySec = 3;
    // Forgets the key that started the file, leaving only what is posted after the stick goes.
    player.keys.clear();
    // Both have to go: the folder with the files, and the drive that the machine reports.
    std::filesystem::remove_all(root.host(STICK));
    drives(1);
    wait_ms(2100);
    EXPECT_EQ(stu_tv_usb->mode, TV_USB_VIEW_LIST);
    EXPECT_EQ(stu_tv_usb->usb_data.level, 1);
    EXPECT_EQ(player.keys, (std::vector<int>{25, 89}));  // stopped, then paused
    EXPECT_EQ(g_USB_Mode, 255);
}

TEST_F(TvUsb, PlayListByPlayMode) {
    for (int i = 0; i < 6; i++) stick_file("v" + std::to_string(i) + ".mpg");
    stick_file("z.mp3");
    const std::string d = std::string(STICK) + "/";
    open();
    // Music is on only while the stick is read, so z.mp3 is in the listing as entry 6 but its kind
    // is off when the play list is built.
    stu_tv_usb->state[TV_USB_ICON_AUDIO] = true;
    key(OK);
    sort_listing();
    stu_tv_usb->state[TV_USB_ICON_AUDIO] = false;  // music off after the listing

    // The play list starts at the chosen entry and wraps round: from 3 it runs v3, v4, v5, v0, v1,
    // v2. The return value is the number of files, and z.mp3 is left out by its kind.
    EXPECT_EQ(tv_usb_play(3), 6);
    EXPECT_EQ(file_list(), (std::vector<std::string>{d + "v3.mpg", d + "v4.mpg", d + "v5.mpg", d + "v0.mpg",
                                                     d + "v1.mpg", d + "v2.mpg"}));
    EXPECT_EQ(player.played, (std::vector<std::string>{"v3.mpg"}));
    EXPECT_EQ(file_index, 1);  // the player steps on

    stu_tv_usb->state[TV_USB_ICON_PLAY_SEQ] = false;
    stu_tv_usb->state[TV_USB_ICON_PLAY_RAMDOM] = true;
    bool zero_moved = false;
    // In random mode a chosen entry 2 keeps the first place, while starting from entry 0 lets
    // another file come first. One run could leave v0 in front by chance, so the test asks only
    // that it moved in some of 40 runs.
    for (int run = 0; run < 40; run++) {
        tv_usb_play(2);
        EXPECT_EQ(file_list()[0], d + "v2.mpg");
        tv_usb_play(0);
        zero_moved = zero_moved || file_list()[0] != d + "v0.mpg";
    }
    EXPECT_TRUE(zero_moved);

    stu_tv_usb->state[TV_USB_ICON_PLAY_RAMDOM] = false;
    stu_tv_usb->state[TV_USB_ICON_PLAY_ONE] = true;
    EXPECT_EQ(tv_usb_play(6), 1);  // z.mp3, though music is not listed by kind
    EXPECT_EQ(file_list(), (std::vector<std::string>{d + "z.mp3"}));
}

TEST_F(TvUsb, LongPathsLeftOutOfTheFileList) {
    // With ".mpg" the name has 254 characters and, with "/mnt/net2/" before it, the path has 264.
    // That is too long for the file list, so play returns 1 and holds a.mpg alone.
    const std::string name(250, 'n');
    stick_file(name + ".mpg");
    stick_file("a.mpg");
    open_stick();
    EXPECT_EQ(tv_usb_play(0), 1);
    EXPECT_EQ(base(g_USB_file_list[0]), "a.mpg");
}

TEST_F(TvUsb, TimeSelection) {
    stick_file("a.mpg");
    // 7510 seconds, shown as 125 whole minutes. That is also the upper limit of the entry: typing
    // 130 gives 125.
    player.total_sec = 125 * 60 + 10;
    open_stick();
    key(PLAY);
    ASSERT_EQ(stu_tv_usb->mode, TV_USB_VIEW_PLAY);
    struct Case {
        std::vector<uint8_t> keys;
        unsigned typed;
        const char* text;
    } cases[] = {
        {{MIC}, 0, "Time selection:___/All 125 min"},
        {{MIC, '1', '2'}, 12, "Time selection:_12/All 125 min"},
        {{MIC, '1', '3', '0'}, 125, "Time selection:125/All 125 min"},
        {{MIC, '1', '0', DEL}, 1, "Time selection:__1/All 125 min"},
    };
    // Each case opens the entry with its own MIC, so the MIC at the end of the loop has to close
    // it, or the next case's would close it instead.
    for (const Case& c : cases) {
        for (uint8_t k : c.keys) key(k);
        EXPECT_TRUE(stu_tv_usb->seek_flag);
        EXPECT_EQ(stu_tv_usb->seek_time, c.typed);
        EXPECT_STREQ(tv_usb_tip_text(), c.text);
        key(MIC);  // closed without a seek
        EXPECT_FALSE(stu_tv_usb->seek_flag);
        EXPECT_STREQ(tv_usb_tip_text(), "");
    }
    keys({MIC, OK});  // nothing typed: no seek, the entry closed
    EXPECT_FALSE(stu_tv_usb->seek_flag);
    EXPECT_STREQ(tv_usb_tip_text(), "");
}

TEST_F(TvUsb, SeekResults) {
    stick_file("a.wav");
    stick_file("b.mpg");
    open();
    stu_tv_usb->state[TV_USB_ICON_AUDIO] = true;
    key(OK);
    stu_tv_usb->state[TV_USB_ICON_PLAY_SEQ] = false;
    stu_tv_usb->state[TV_USB_ICON_PLAY_ONE] = true;
    tv_usb_play(entry_of("a.wav"));
    ASSERT_EQ(stu_tv_usb->mode, TV_USB_VIEW_PLAY);
    g_player_item.pcm_item = true;
    key(RIGHT);
    EXPECT_STREQ(tv_usb_tip_text(), "Not Support Format");
    EXPECT_EQ(stu_tv_usb->tip_time, 2000u);
    g_player_item.pcm_item = false;
    g_video_type = 0;
    // With the PCM mark gone the seek gets past the format check and fails on the play status
    // instead, which gives the other tip.
    key(LEFT);  // no playback in this rig: nothing plays
    EXPECT_STREQ(tv_usb_tip_text(), "Please Check Play Status");
}

TEST_F(TvUsb, KeysWhilePlaying) {
    stick_file("a.mpg");
    stick_file("b.mpg");
    open_stick();
    sort_listing();
    key(DOWN);  // focus on row 1
    key(PLAY);
    ASSERT_EQ(player.played, (std::vector<std::string>{"b.mpg"}));
    // The list was built from row 1 as b, a. Previous from b wraps to a, and next from a comes
    // back to b.
    key(UP);    // previous with two files
    key(DOWN);  // next
    EXPECT_EQ(player.played, (std::vector<std::string>{"b.mpg", "a.mpg", "b.mpg"}));

    // Volume does nothing while muted or paused.
    for (bool muted : {true, false}) {
        g_muted_flag = muted;
        g_paused_flag = !muted;
        key(2);
        EXPECT_EQ(g_BBEVolume, 50u);
        EXPECT_EQ(g_ir_key_received, 0);
    }
    g_muted_flag = g_paused_flag = false;
    key(2);
    EXPECT_EQ(g_BBEVolume, 55u);
    // Empties the key slot so that nothing left by the volume key reaches the player in the steps
    // below.
    g_ir_key_received = 0;

    key(AUDIO);
    EXPECT_STREQ(tv_usb_tip_text(), "No More Tracks");

    player.keys.clear();
    key(BACK);
    // BACK pauses the file and does not stop it. The focus returns to the row of the playing file,
    // b.mpg on row 1.
    EXPECT_EQ(player.keys, (std::vector<int>{89}));
    EXPECT_TRUE(g_paused_flag);
    EXPECT_EQ(stu_tv_usb->mode, TV_USB_VIEW_LIST);
    EXPECT_EQ(stu_tv_usb->cur_mouse, 1);
}

TEST_F(TvUsb, PlayerNeverReportsTheFile) {
    stick_file("a.mpg");
    // With 0 the total time never becomes non-zero, so the browser gives up waiting, returns to
    // the list and shows the tip.
    player.total_sec = 0;
    open_stick();
    key(PLAY);
    EXPECT_EQ(stu_tv_usb->mode, TV_USB_VIEW_LIST);
    EXPECT_STREQ(tv_usb_tip_text(), "Please Check Play Status");
}

TEST_F(TvUsb, PlayBarOfVideoAndMusic) {
    stick_file("a.mpg");
    stick_file("b.mp3");
    open();
    stu_tv_usb->state[TV_USB_ICON_AUDIO] = true;
    key(OK);
    // A point half way along the play bar and 4 pixels below its top edge. Its alpha tells whether
    // the bar is up, since 0 there lets the video through.
    const int bx = skin::usb_tv::BAR[0] + skin::usb_tv::BAR[2] / 2, by = skin::usb_tv::BAR[1] + 4;
    struct Case {
        const char* name;
        char type;
        bool up_after_8s;
    } cases[] = {{"a.mpg", 0, false}, {"b.mp3", 4, true}};
    for (const Case& c : cases) {
        const int e = entry_of(c.name);
        stu_tv_usb->state[TV_USB_ICON_PLAY_ONE] = true;
        stu_tv_usb->state[TV_USB_ICON_PLAY_SEQ] = false;
        tv_usb_play(e);
        ASSERT_EQ(stu_tv_usb->mode, TV_USB_VIEW_PLAY);
        // Set after tv_usb_play so that starting the file cannot replace it.
        g_video_type = c.type;
        // Holds each play second for one second of the clock, ten passes. By second 8 the bar of a
        // video has gone, while that of music, type 4, stays up.
        for (int s = 0; s <= 8; s++) {
            g_SongPlaySec = s;
            wait_ms(1000);
            if (s == 2) {
                EXPECT_NE(tv(bx, by) >> 24, 0u) << c.name << " at 2 s";
            }
        }
        EXPECT_EQ(tv(bx, by) >> 24 != 0, c.up_after_8s) << c.name;
        key(BACK);
    }
}

// Adds picture files and a way to open one by name without keys. The tests built on it compare TV
// pixels against the picture's colour.
class TvUsbPictures : public TvUsb {
protected:
    void picture(const std::string& name, int w, int h, uint32_t rgb) const {
        root.write(std::string(STICK) + "/" + name, bmp_bytes(w, h, rgb));
    }
    void open_pictures() {
        open();
        // The kinds must be set before OK enters the stick, because the listing is built then.
        stu_tv_usb->state[TV_USB_ICON_VIDEO] = false;
        stu_tv_usb->state[TV_USB_ICON_PIC] = true;
        key(OK);
    }
    // Row of the entry named name on page 0, opened.
    void show(const char* name) {
        STU_USB_DATA& d = stu_tv_usb->usb_data;
        for (int e = 0; e < d.total; e++)
            if (strcmp(d.list[e].path, name) == 0) {
                // The entry and the view mode are set before the draw, as a key press in the list
                // would otherwise have done. The whole listing is searched, so the name need not
                // be on the first page.
                d.current = e;
                stu_tv_usb->mode = TV_USB_VIEW_PIC;
                tv_usb_pic_show(&d, 0);
                return;
            }
        ADD_FAILURE() << name;
    }
};

TEST_F(TvUsbPictures, PicturesFitTheTv) {
    picture("big.bmp", 1440, 960, 0xFF0000);
    picture("wide.bmp", 800, 300, 0x00FF00);
    picture("small.bmp", 400, 300, 0x0000FF);
    open_pictures();
    // Large pictures shrink to fit and keep their shape: 800x300 becomes 720x270, with (480 - 270)
    // / 2 = 105 black lines above. Small ones are centred but not enlarged: 400x300 starts at x
    // 160 and y 90.
    struct Case {
        const char* name;
        Rect at;
        uint32_t colour;
    } cases[] = {{"big.bmp", {0, 0, 720, 480}, 0xFFFF0000},
                 {"wide.bmp", {0, 105, 720, 270}, 0xFF00FF00},
                 {"small.bmp", {160, 90, 400, 300}, 0xFF0000FF}};
    for (const Case& c : cases) {
        show(c.name);
        const Rect& r = c.at;
        // The corners of the picture on the TV, outside the skin too, and black beside it.
        EXPECT_EQ(tv(r.x + 1, r.y + 1), c.colour) << c.name;
        EXPECT_EQ(tv(r.x + r.w - 2, r.y + r.h - 2), c.colour) << c.name;
        // Only pictures with a border are checked beside it; for one at 0 the pixel before it
        // would lie outside the surface.
        if (r.y > 0) {
            EXPECT_EQ(tv(r.x + 1, r.y - 1), 0xFF000000u) << c.name;
        }
        if (r.x > 0) {
            EXPECT_EQ(tv(r.x - 1, r.y + 1), 0xFF000000u) << c.name;
        }
    }
}

TEST_F(TvUsbPictures, OnePictureStaysAndBackFindsItsRow) {
    picture("only.bmp", 40, 30, 0xFF0000);
    open_pictures();
    show("only.bmp");
    const int shown = stu_tv_usb->usb_data.current;
    keys({RIGHT, LEFT, PAGE_DN, UP});
    EXPECT_EQ(stu_tv_usb->usb_data.current, shown);

    // Makes the listing look like 14 pictures without any files behind the new entries. BACK must
    // then find entry 13 on page 13 / 6 = 2, row 13 - 12 = 1.
    stu_tv_usb->usb_data.current = 13;
    stu_tv_usb->usb_data.total = 14;
    for (int e = 1; e < 14; e++) {
        stu_tv_usb->usb_data.list[e].flag = USB_DIR_TYPE_PIC;
        snprintf(stu_tv_usb->usb_data.list[e].path, 32, "p%02d.bmp", e);
    }
    ASSERT_EQ(tv(5, 5), 0xFF000000u);  // the picture view's black, outside the skin
    key(BACK);
    EXPECT_EQ(tv(5, 5), 0u);  // the video shows there again
    EXPECT_EQ(stu_tv_usb->mode, TV_USB_VIEW_LIST);
    EXPECT_EQ(stu_tv_usb->cur_page, 2);
    EXPECT_EQ(stu_tv_usb->cur_mouse, 1);
}

// A picture over the whole TV, then back: nothing of it stays, outside the skin (clear, the
// video shows there) nor inside it (the list, as the work surface holds it).
TEST_F(TvUsbPictures, BackLeavesNothingOfAFullScreenPicture) {
    picture("big.bmp", 1440, 960, 0xFF0000);
    open_pictures();
    show("big.bmp");
    // A point outside the skin, checked first so that the test cannot pass just because the
    // picture was never drawn.
    ASSERT_EQ(tv(360, 5), 0xFFFF0000u);
    key(BACK);
    const Rect b = stu_tv_usb->bg_pos;
    // left counts pixels still in the picture's red and wrong counts each mismatch, so a failure
    // tells a remnant of the picture from a bad redraw.
    int left = 0, wrong = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 720; x++) {
            const bool skin = x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
            const uint32_t p = tv(x, y);
            if (p == 0xFFFF0000u) left++;
            if (skin ? p != word(tv_surface_tbuf, x, y) : p != 0) wrong++;
        }
    EXPECT_EQ(left, 0);
    EXPECT_EQ(wrong, 0);
}

// The song-start banner's time-out comes due while a picture is up: it neither clears its strip
// out of the picture nor draws the pause banner over it.
TEST_F(TvUsbPictures, BannerTimeOutLeavesThePictureAlone) {
    picture("big.bmp", 1440, 960, 0xFF0000);
    open_pictures();
    show("big.bmp");
    // Paused, so that the banner's time-out would have a reason to draw the pause banner.
    g_paused_flag = true;
    banner_arm_job(1);
    MTCheck_Job();  // the job's time starts
    // Six seconds on, the second MTCheck_Job call finds the time run out. Without the first call
    // there would be no start to count from.
    plat_clock_advance_us(6000 * 1000);
    MTCheck_Job();
    EXPECT_EQ(tv(360, 40), 0xFFFF0000u);   // in the banner's strip
    EXPECT_EQ(tv(170, 270), 0xFFFF0000u);  // where the pause banner goes
    // The job's state is global and would carry over into later tests.
    JOBFlag1 = 0;
    JOBStep1 = 0;
}

TEST_F(TvUsb, HelpPictureOpensAndCloses) {
    open();
    focus_icon(TV_USB_ICON_HELP);
    key(OK);
    ASSERT_EQ(stu_tv_usb->mode, TV_USB_VIEW_HELP);
    const Rect help = stu_tv_usb->pic_pos;
    const int x = help.x + help.w / 2, y = help.y + 4;
    // The work surface still holds the list under the help picture. That is why the two differ
    // here, and why they match again after BACK.
    EXPECT_NE(tv(x, y), word(tv_surface_tbuf, x, y));  // straight onto the TV
    key(BACK);
    EXPECT_EQ(stu_tv_usb->mode, TV_USB_VIEW_LIST);
    EXPECT_EQ(tv(x, y), word(tv_surface_tbuf, x, y));
}

TEST_F(TvUsb, DispatcherHandsEveryKeyToTheBrowser) {
    struct Case {
        bool browser_keys;
        bool opened;
    } cases[] = {{false, false}, {true, true}};
    render_3d_on = 0;
    main_3th.req_icon_switch_index = -1;
    g_N_Cdrom = -1;  // no optical drive
    for (const Case& c : cases) {
        g_tv_usb_browser_keys = c.browser_keys;
        // Key 76 opens the browser only when g_tv_usb_browser_keys is set; otherwise the
        // dispatcher leaves the browser closed.
        drives(1);  // no stick: the media mode's search finds nothing
        Box_IR = 76;
        vexo_proc_ir();
        EXPECT_EQ(tv_ir_ui.flag, c.opened);
        Box_IR = 0;
        if (!c.opened) continue;
        drives(2);
        wait_ms(2100);
        for (uint8_t k : {UP, OK}) {  // from the page key (the empty list's focus) into the stick
            Box_IR = k;
            vexo_proc_ir();
        }
        EXPECT_EQ(stu_tv_usb->usb_data.level, 2);
        // Two BACKs are needed: the first goes from the stick to the disk list, the second closes
        // the browser.
        Box_IR = BACK;
        vexo_proc_ir();
        Box_IR = BACK;
        vexo_proc_ir();
        EXPECT_FALSE(tv_ir_ui.flag);
    }
}

// Pictures of the TV for a person to look at: the list view, the play bar with its text, the
// time-selection tip, a picture and the help picture, over a grey stand-in for the video.
TEST_F(TvUsbPictures, Snapshots) {
    stick_file("Holiday clips/a.mpg");
    stick_file("Karaoke night.mpg");
    stick_file("Concert 2026.mpg");
    picture("Beach.bmp", 640, 400, 0x3080C0);
    // Opaque grey, so the snapshots show which parts the browser leaves clear.
    TV_FillSurface(0, 0, 720, 480, 0xFF606060);
    auto snap = [](const char* name) {
        plat_png_write(test_picture_path(name).c_str(), static_cast<uint32_t*>(g_TV_surface_addr), 720, 480);
    };
    // Paired with Close_FNT at the end of the test.
    Open_FNT();  // the tips' font
    open();
    key(OK);
    // Pictures are off by default. Switching them on puts Beach.bmp into the listing, where show()
    // looks for it later.
    focus_icon(TV_USB_ICON_PIC);
    key(OK);
    tv_usb_high_light(2, stu_tv_usb->cur_mouse);
    snap("tv_usb_list.png");

    stu_tv_usb->state[TV_USB_ICON_PLAY_SEQ] = false;
    stu_tv_usb->state[TV_USB_ICON_PLAY_ONE] = true;
    player.total_sec = 125 * 60 + 10;
    tv_usb_play(entry_of("Karaoke night.mpg"));
    g_SongPlaySec = 2;
    tv_usb_proc(0);
    snap("tv_usb_play_bar.png");
    keys({MIC, '1', '2'});
    snap("tv_usb_time_selection.png");
    // MIC closes the time entry first, and BACK then leaves the playing file for the list.
    key(MIC);
    key(BACK);

    show("Beach.bmp");
    snap("tv_usb_picture.png");
    key(BACK);
    focus_icon(TV_USB_ICON_HELP);
    key(OK);
    snap("tv_usb_help.png");
    Close_FNT();
}
