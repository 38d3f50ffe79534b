// The touch-screen USB media pages on the generated skin: the play order, the video page's icons,
// bar and window, the audio page's selection and TV picture, the picture page's choice, fit,
// full screen and player hold, the next-song thread's pick from the pages, and a pulled stick.
#include "library/usb/usb_page_rig.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/display/nexus_video_window.h"
#include "playback/next_song.h"
#include "playback/next_song_picks.h"
#include "support/test_root.h"
#include "tools/jpeg_encode.h"
#include "tools/skin3d_usb_media_layout.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/vexo_vga.h"

namespace {
using namespace skin::usb_media;

// Tests empty it just before the step they measure, so a comparison covers the keys of that step
// and not those posted while the page opened.
std::vector<uint8_t> g_keys;  // keys the player took, in order

// The player's side of SendIR: takes each key at once; 89 pauses and resumes.
void take_keys(uint64_t) {
    // The exchange reads the key and empties the mailbox in one step, so a posted key is counted
    // once. Zero means no key waits. As this runs from the manual clock's sleep hook, a key is
    // taken when the code under test sleeps.
    if (const uint8_t key = g_ir_key_received.exchange(0)) {
        g_keys.push_back(key);
        if (key == 89) g_paused_flag = !g_paused_flag;
    }
}

// The layout gives r relative to the page's corner, so only the corner is added; the size passes
// through unchanged.
Rect on_page(const int page[4], const int r[4]) { return Rect{page[0] + r[0], page[1] + r[1], r[2], r[3]}; }

void write_tv_png(const char* name) {
    NEXUS_SurfaceMemory mem{};
    NEXUS_Surface_GetMemory(g_surface_TV, &mem);
    plat_png_write(test_picture_path(name).c_str(), static_cast<uint32_t*>(mem.buffer), 720, 480);
}

// The pitch is in bytes and a pixel has four, so pitch / 4 is the step from one row to the next.
uint32_t tv_pixel(int x, int y) {
    NEXUS_SurfaceMemory mem{};
    NEXUS_Surface_GetMemory(g_surface_TV, &mem);
    return static_cast<uint32_t*>(mem.buffer)[(size_t)y * mem.pitch / 4 + x];
}

// Fixture for the touch media pages: drive 2 plays the stick and take_keys plays the player. Tests
// open a page by touching a file's row, then drive it with pass() and tap() and ask selected()
// what the player would get.
class UsbMedia : public UsbPages {
protected:
    void SetUp() override {
        UsbPages::SetUp();
        open_touch_display();
        g_keys.clear();
        g_paused_flag = false;
        // Status 1 stands for a player with nothing running, so opening a picture page posts no
        // hold key unless a test sets another status.
        g_song_play_status = 1;
        g_SongPlaySec = g_SongTotalSec = 0;
        g_update_playsong_flag = 0;
        plat_clock_set_sleep_hook(take_keys);
        // The base set-up mounts drive 1 alone. The second drive is the stick that the browser
        // lists as "+USB0", with its root at /mnt/net2.
        drives(2);
    }
    void TearDown() override {
        // The base tear-down goes first, while take_keys is still hooked in: closing an open page
        // can post key 25, and something has to take it. The player's globals are reset after
        // that, so the closing cannot leave its changes to the next test.
        UsbPages::TearDown();
        plat_clock_set_sleep_hook(nullptr);
        g_ir_key_received = 0;
        g_paused_flag = false;
        g_song_play_status = 0;
        g_pip_status = 0;
        g_SongPlaySec = g_SongTotalSec = 0;
    }
    // The stick's root with the files named, then the browser on it.
    void stick(const std::vector<std::string>& names) {
        // The files must exist before the browser opens the stick, because its listing is made
        // then.
        for (const std::string& n : names) file("/mnt/net2/" + n);
        open_stick();
    }
    // The browser on the stick's root, every kind listed, in name order.
    void open_stick() {
        open_browser();
        enter("+USB0");
        // A failed ASSERT in a helper leaves the helper but not the test. That is why the tests
        // check VEXO_CUR_INIT_PROC themselves after a touch, before they use a page's struct.
        ASSERT_EQ(usb_data->level, 2);
        USB_SETTING& s = stu_vga_usb->setting;
        s.video = s.audio = s.pic = 1;
        vga_usb_io(0, 0);
        // A directory is read in whatever order the file system gives, so the list is sorted to
        // make "next" and "previous" predictable. strcmp compares bytes: "A.AVI" comes before
        // "b.wmv", capitals first. The rows are drawn again afterwards, as they were laid out from
        // the old order.
        std::sort(usb_data->list, usb_data->list + usb_data->total,
                  [](const USB_DIR_LIST& a, const USB_DIR_LIST& b) { return strcmp(a.path, b.path) < 0; });
        vga_usb_list_show(0);
    }
    // The row of the file on the browser's current page touched.
    void touch(const std::string& name) {
        // Looks through the rows of the current page, so a test has to touch a file that is on it.
        // It returns right after the tap, since the tap may have opened another page and the
        // browser's rows should not be read any more.
        for (int r = 0; r < stu_vga_usb->cur_cnt; r++)
            if (row(r) == name) return tap_row(r);
        ADD_FAILURE() << "no row " << name;
    }
    // The file the next-song thread would take now.
    static std::string selected() {
        // Asking is not free of effect: it moves the selection on, as the next-song thread's own
        // request would. The first call after a touch gives the touched file, the second the one
        // after it. "none" means the pages have no file to offer.
        char path[1000] = "";
        return vga_usb_video_play_get(path) == 1 ? path : "none";
    }
    // The list holds names relative to the open directory, so this gives "v7.avi" where selected()
    // gives "/mnt/net2/v7.avi".
    static std::string entry(int e) { return usb_data->list[e].path; }
};

TEST(UsbMediaOrder, ShuffleKeepsTheChosenEntryInPlace) {
    struct Case {
        int playmode, total, current;
        bool shuffled;  // some other entry may move
    } const cases[] = {
        {USB_DIR_PLAYMODE_RAMDOM, 10, 3, true},   {USB_DIR_PLAYMODE_RAMDOM, 2, 0, false},
        {USB_DIR_PLAYMODE_RAMDOM, 1000, 999, true}, {USB_DIR_PLAYMODE_RAMDOM, 1, 0, false},
        {USB_DIR_PLAYMODE_SEQ, 10, 3, false},      {USB_DIR_PLAYMODE_ONE, 10, 3, false},
    };
    // One struct serves all cases without being cleared in between. The case of 1000 entries is
    // followed by one of a single entry, so a shuffle that left old numbers behind its total would
    // be caught by the check of the tail.
    auto* d = static_cast<STU_USB_DATA*>(calloc(1, sizeof(STU_USB_DATA)));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.playmode << " total " << c.total << " current " << c.current);
        bool moved = false;
        // One shuffle may by chance leave the order as it was, so movement is gathered over twenty
        // seeds. With two entries and entry 0 chosen, entry 1 has no other place to go, hence no
        // movement is expected there.
        for (unsigned seed = 1; seed <= 20; seed++) {
            srand(seed);
            d->playmode = c.playmode;
            d->total = c.total;
            d->current = c.current;
            vga_usb_media_order(d);
            // The chosen entry keeps its own position, so playing starts with the touched file and
            // the shuffle affects what follows.
            EXPECT_EQ(d->seq[c.current], c.current);
            std::vector<int> order(d->seq, d->seq + c.total);
            EXPECT_EQ(std::count(order.begin(), order.end(), c.current), 1);
            std::sort(order.begin(), order.end());
            // Sorted, the order must read 0, 1, 2 up to total - 1: no file is lost and none is
            // played twice in a round.
            for (int i = 0; i < c.total; i++) ASSERT_EQ(order[i], i) << "not a permutation";
            for (int i = c.total; i < USB_DIR_ENTRIES; i++) ASSERT_EQ(d->seq[i], i);
            for (int i = 0; i < c.total; i++) moved = moved || d->seq[i] != i;
        }
        EXPECT_EQ(moved, c.shuffled);
    }
    free(d);
}

TEST(UsbMediaParts, PercentKindAndFit) {
    // The result stays within 0 to 100 and rounds down: 59 of 60 is 98.3, so 98. A total of 0
    // gives 0 instead of a division. 4000000000 times 100 does not fit in 32 bits, so that row
    // fails if the product is formed in an unsigned int.
    const struct {
        unsigned played, total;
        int percent;
    } bars[] = {{30, 60, 50}, {90, 60, 100}, {0, 0, 0}, {5, 0, 0}, {4000000000u, 3, 100}, {59, 60, 98}};
    for (const auto& c : bars) EXPECT_EQ(vga_usb_media_percent(c.played, c.total), c.percent) << c.played << "/" << c.total;

    // The kind follows the ending in either case. "wav" without a dot is a name and not an ending,
    // so it gets 0, as do the empty path and endings with no kind of their own.
    const struct {
        const char* path;
        char type;
    } kinds[] = {{"/mnt/net2/a.WMV", 3}, {"b.avi", 2}, {"c.Mp3", 4}, {"d.wma", 4}, {"e.WAV", 5},
                 {"f.mpg", 0},           {"wav", 0},   {"", 0},      {"g.jpeg", 0}};
    for (const auto& c : kinds) EXPECT_EQ(vga_usb_media_video_type(c.path), c.type) << c.path;

    // A picture is shrunk to fit but not enlarged, and is centred in what remains. For 640x480 in
    // the first area, x = 20 + (960 - 640) / 2 = 180 and y = 64 + (516 - 480) / 2 = 82. For
    // 4000x1000 the width becomes 1000, the height 250, and y = (600 - 250) / 2 = 175.
    const struct {
        int w, h;
        Rect area, drawn;
    } fits[] = {
        {640, 480, {20, 64, 960, 516}, {180, 82, 640, 480}},   // smaller: its size, centred
        {4000, 1000, {0, 0, 1000, 600}, {0, 175, 1000, 250}},  // wide: the area's width
        {1000, 4000, {0, 0, 1000, 600}, {425, 0, 150, 600}},   // tall: the area's height
        {2000, 1200, {0, 0, 1000, 600}, {0, 0, 1000, 600}},    // same proportions
        {1280, 720, {0, 0, 1280, 720}, {0, 0, 1280, 720}},
    };
    for (const auto& c : fits) {
        const Rect r = vga_usb_pic_fit(c.w, c.h, c.area);
        EXPECT_TRUE(r.x == c.drawn.x && r.y == c.drawn.y && r.w == c.drawn.w && r.h == c.drawn.h)
            << c.w << "x" << c.h << " -> " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
}

TEST_F(UsbMedia, AVideoOpensItsPageWithTheWindowAndTheFileForThePlayer) {
    stick({"a.avi", "b.avi", "c.mp3"});
    touch("b.avi");
    ASSERT_EQ(VEXO_CUR_INIT_PROC, vga_usb_video_init);
    ASSERT_NE(stu_usb_video, nullptr);
    // Opening the page posts the next key, which gets the player to give up its item and come for
    // the page's file.
    EXPECT_EQ(g_keys, std::vector<uint8_t>{25});
    const Rect window = on_page(VIDEO_PAGE, VIDEO_WINDOW);
    EXPECT_EQ(VGA_Pip_Position[3][0], window.x);
    EXPECT_EQ(VGA_Pip_Position[3][3], window.h);
    NEXUS_VideoWindowSettings ws;
    NEXUS_VideoWindow_GetSettings(g_window_VGA, &ws);
    EXPECT_EQ(ws.position.x, window.x);
    EXPECT_EQ(ws.position.width, window.w);
    // The top byte is alpha: 0 inside the window leaves the page transparent there.
    EXPECT_EQ(back()[(window.y + 10) * 1280 + window.x + 10] >> 24, 0u);  // the video shows through
    EXPECT_EQ(tv_pixel(360, 240), 0u);
    // The first selection is the touched file, then the next ones in order.
    EXPECT_EQ(selected(), "/mnt/net2/b.avi");
    g_SongPlaySec = 75;
    g_SongTotalSec = 200;
    // Event 0 at a corner touches nothing; the pass just lets the page take up the new play time
    // before the picture is written.
    pass(0, 5, 5);
    write_png("usb_video_page.png");
    // From b.avi the video page steps over c.mp3, which is not a video, and wraps to the start of
    // the list.
    EXPECT_EQ(selected(), "/mnt/net2/a.avi");
}

TEST_F(UsbMedia, VideoIconsPostTheirKeysAndFollowThePlayer) {
    stick({"a.avi", "b.avi"});
    touch("a.avi");
    ASSERT_EQ(VEXO_CUR_INIT_PROC, vga_usb_video_init);
    STRUCT_USB_VIDEO* p = stu_usb_video;
    // The rows run in order on one page and the play state carries over: the first tap pauses, the
    // second resumes, and the later rows expect it still playing.
    struct Case {
        int icon;
        std::vector<uint8_t> keys;
        int play_mode;  // vga_usb_play_mode after
        bool playing;   // the play/pause icon's pictures
    } const cases[] = {
        {VGA_USB_VIDEO_ICON_PLAY, {89}, 0, false},    // a pause
        {VGA_USB_VIDEO_ICON_PLAY, {89}, 0, true},     // a resume
        {VGA_USB_VIDEO_ICON_REWIND, {}, 0, true},     // only a log line
        {VGA_USB_VIDEO_ICON_FAST, {}, 0, true},
        {VGA_USB_VIDEO_ICON_LAST, {25}, 1, true},
        {VGA_USB_VIDEO_ICON_NEXT, {25}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        g_keys.clear();
        // Previous leaves 1 here and next leaves 2, for the following selection to act on. It is
        // reset so that a row cannot pass on the value of the row before.
        vga_usb_play_mode = 0;
        tap(p->icon_pos[c.icon]);
        EXPECT_EQ(VEXO_CUR_INIT_PROC, vga_usb_video_init);
        EXPECT_EQ(g_keys, c.keys);
        EXPECT_EQ(vga_usb_play_mode, c.play_mode);
        // The buffers are compared by address, not by their pixels: the icon must point at the
        // play_buf picture of the present state, in both of its drawn forms.
        EXPECT_EQ(p->icon_buf[0][VGA_USB_VIDEO_ICON_PLAY], p->play_buf[0][c.playing ? 1 : 0]);
        EXPECT_EQ(p->icon_buf[1][VGA_USB_VIDEO_ICON_PLAY], p->play_buf[1][c.playing ? 1 : 0]);
    }
    // Previous from the first video: the last one.
    vga_usb_play_mode = 0;
    // Uses up the first selection, which is the touched file itself. Previous then starts from
    // entry 0 and has to wrap to entry 1.
    selected();
    tap(p->icon_pos[VGA_USB_VIDEO_ICON_LAST]);
    EXPECT_EQ(selected(), "/mnt/net2/b.avi");
}

TEST_F(UsbMedia, BackToTheBrowserShowsThePageOfTheFilePlaying) {
    std::vector<std::string> names;
    for (int i = 0; i < 9; i++) names.push_back("v" + std::to_string(i) + ".avi");
    stick(names);
    touch("v1.avi");
    ASSERT_EQ(VEXO_CUR_INIT_PROC, vga_usb_video_init);
    // The first call gives v1.avi, the touched file, and the six after it give v2 to v7.
    for (int i = 0; i < 7; i++) selected();  // the player went on to v7
    // On this page current is a position in the play order, so the file is found through seq. The
    // picture page's tests use current directly as an index into the list.
    EXPECT_EQ(entry(usb_data->seq[usb_data->current]), "v7.avi");
    g_keys.clear();
    tap(stu_usb_video->icon_pos[VGA_USB_VIDEO_ICON_RETURN]);
    ASSERT_EQ(VEXO_CUR_INIT_PROC, vga_usb_init);
    EXPECT_EQ(stu_vga_usb->page_cur, 1);
    // The browser takes over the entry the player had reached, not the one touched, and turns to
    // the page that holds it.
    EXPECT_EQ(usb_data->current, 7);
    EXPECT_EQ(g_keys, std::vector<uint8_t>{25});  // the player leaves the USB file
    EXPECT_EQ(selected(), "none");
    EXPECT_EQ(stu_usb_video, nullptr);
}

TEST_F(UsbMedia, TheBarNeverPassesTheTrackAndATouchOnItSeeksNothing) {
    stick({"a.avi"});
    touch("a.avi");
    ASSERT_EQ(VEXO_CUR_INIT_PROC, vga_usb_video_init);
    // The second bar rectangle is the stretch that fills up; the third gives the knob, of which
    // the width is needed here.
    const Rect fill = on_page(VIDEO_PAGE, VIDEO_BARS[1]);
    const int knob = VIDEO_BARS[2][2];
    const int y = fill.y + fill.h / 2;
    // The knob travels fill.w - knob pixels, so that at the end its right edge meets the end of
    // the bar. 30 of 60 puts it halfway along that travel, 90 of 60 is held at the end, and a
    // total of 0 leaves it at the start.
    struct Case {
        unsigned played, total;
        int knob_x;  // the knob's left edge
    } const cases[] = {
        {0, 0, fill.x}, {5, 0, fill.x}, {30, 60, fill.x + (fill.w - knob) / 2}, {90, 60, fill.x + fill.w - knob},
        {60, 60, fill.x + fill.w - knob},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.played << "/" << c.total);
        g_SongPlaySec = c.played;
        g_SongTotalSec = c.total;
        // The flag asks the page to draw the bar again and the pass clears it, so it has to be set
        // for each row.
        g_update_playsong_flag = 1;
        pass(0, 5, 5);
        EXPECT_EQ(g_update_playsong_flag, 0);
        EXPECT_EQ(back()[y * 1280 + c.knob_x + knob / 2], 0xFFFFFFFFu);  // the knob's middle
        // The start of the bar can be checked only once the knob has moved off it by more than its
        // own width; before that the knob's white still covers the pixel.
        if (c.knob_x > fill.x + knob) {
            EXPECT_NE(back()[y * 1280 + fill.x + knob / 2], 0xFFFFFFFFu);
        }
        // The seek shows as a log line on stderr, so the capture is opened before the tap and
        // closed right after it.
        CaptureFd err(2);
        g_keys.clear();
        // tap() presses the middle of the rectangle: x is halfway along the bar, y six pixels
        // above the fill. Half of a 60-second track must therefore log "Seek = 30", and with a
        // total of 0 there is nothing to log.
        tap(Rect{fill.x + fill.w / 2 - 1, fill.y - 8, 2, 4});  // on the track, in its raised edge
        const std::string log = err.finish();
        EXPECT_EQ(log.find("Seek = ") != std::string::npos, c.total != 0) << log;
        if (c.total != 0) {
            EXPECT_NE(log.find("Seek = " + std::to_string(c.total / 2)), std::string::npos);
        }
        // The touch has no effect on the player or the window: no key is posted, the video does
        // not go full screen and the page stays open.
        EXPECT_TRUE(g_keys.empty());
        EXPECT_EQ(g_pip_status, 0);
        EXPECT_EQ(VEXO_CUR_INIT_PROC, vga_usb_video_init);
    }
}

TEST_F(UsbMedia, AReleaseInTheWindowGoesFullScreenUntilTheNextTouch) {
    stick({"a.avi"});
    touch("a.avi");
    ASSERT_EQ(VEXO_CUR_INIT_PROC, vga_usb_video_init);
    g_pip_mode_back = 1;
    const Rect window = on_page(VIDEO_PAGE, VIDEO_WINDOW);
    tap(window);
    EXPECT_EQ(g_pip_status, 2);
    NEXUS_VideoWindowSettings ws;
    // Full screen uses the preview window, while the small picture on the page is g_window_VGA.
    // The second half of the test therefore looks at the other window.
    ASSERT_NE(g_window_VGA_Preview, nullptr);
    NEXUS_VideoWindow_GetSettings(g_window_VGA_Preview, &ws);
    EXPECT_TRUE(ws.position.x == 0 && ws.position.y == 0 && ws.position.width == 1280 && ws.position.height == 720);
    // The next touch: the skin's dispatcher brings the video back into the page's window.
    DataFlag = DataFlag1 = 1;
    DataX = DataY = 100;
    // Event 9 is a press, as in tap(), but it enters through the skin's dispatcher and not through
    // the page's own mouse procedure, because the return from full screen is handled there.
    Proc_VGA_3th(2, 9, 0);
    EXPECT_NE(g_pip_status, 2);
    NEXUS_VideoWindow_GetSettings(g_window_VGA, &ws);
    EXPECT_TRUE(ws.visible);
    EXPECT_TRUE(ws.position.x == window.x && ws.position.y == window.y && ws.position.width == window.w &&
                ws.position.height == window.h);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, vga_usb_video_init);
}

TEST_F(UsbMedia, AudioSkipsOtherKindsAndShowsTheTvPictureOnlyForWav) {
    stick({"a.mp3", "b.avi", "c.jpg", "d.wav", "e.avi"});
    touch("a.mp3");
    ASSERT_EQ(VEXO_CUR_INIT_PROC, vga_usb_audio_init);
    ASSERT_NE(stu_usb_audio, nullptr);
    EXPECT_EQ(g_keys, std::vector<uint8_t>{25});
    // The rows form one walk. From a.mp3 next passes over b.avi and c.jpg to d.wav; from there it
    // passes over e.avi and wraps to a.mp3; previous wraps backwards, again over e.avi, to d.wav.
    struct Case {
        int icon;  // -1: the player's own next item
        const char* file;
        bool tv_picture;
    } const cases[] = {
        {-1, "a.mp3", false},
        {VGA_USB_AUDIO_ICON_NEXT, "d.wav", true},
        {VGA_USB_AUDIO_ICON_NEXT, "a.mp3", false},
        {VGA_USB_AUDIO_ICON_LAST, "d.wav", true},
        {-1, "a.mp3", false},
    };
    // A colour put on the TV before the pass. Where it survives, the page drew nothing; where both
    // far corners have lost it, the picture covers the full 720x480.
    const uint32_t marker = 0xFF123456;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.icon >= 0) tap(stu_usb_audio->icon_pos[c.icon]);
        EXPECT_EQ(selected(), std::string("/mnt/net2/") + c.file);
        // The second round catches a picture that is drawn once when the file changes and then
        // left out.
        for (int twice = 0; twice < 2; twice++) {
            TV_FillSurface(0, 0, 720, 480, marker);
            pass(0, 5, 5);
            // The pack's picture is stretched over the whole display on every pass.
            if (c.tv_picture) {
                write_tv_png("usb_audio_tv_wav.png");
                write_png("usb_audio_page.png");
                EXPECT_NE(tv_pixel(0, 0), marker);
                EXPECT_NE(tv_pixel(719, 479), marker);
            } else {
                EXPECT_EQ(tv_pixel(0, 0), marker);
            }
        }
    }
    // Close goes to the main page and frees usb_data, whereas return goes to the browser and keeps
    // it. Asking for a file afterwards must cope with the null pointer.
    tap(stu_usb_audio->icon_pos[VGA_USB_AUDIO_ICON_CLOSE]);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, vga_3th_init_main);
    EXPECT_EQ(usb_data, nullptr);
    EXPECT_EQ(selected(), "none");
}

TEST_F(UsbMedia, APulledStickEndsAtTheFoundPanelWithinASecond) {
    // One round for the video page and one for the audio page, since both have to notice the
    // missing stick.
    for (const char* name : {"a.avi", "b.mp3"}) {
        SCOPED_TRACE(name);
        // The round before ended with one drive mounted, so the stick is put back first.
        drives(2);
        stick({"a.avi", "b.mp3"});
        touch(name);
        ASSERT_TRUE(vga_is_usb_playing());
        drives(1);
        // The disk test runs about once a second. With the clock moved on by 1.1 seconds, a single
        // pass is enough to notice the pull.
        later();
        pass(0, 5, 5);
        EXPECT_EQ(VEXO_CUR_INIT_PROC, vga_usb_found_init);
        EXPECT_EQ(usb_data, nullptr);
        EXPECT_EQ(selected(), "none");
        // Leaves the found panel and clears the current page, so the next round opens afresh and
        // the tear-down does not leave the panel a second time.
        VEXO_ESC_PROC(1);
        VEXO_CUR_INIT_PROC = nullptr;
    }
}

TEST_F(UsbMedia, TheNextSongThreadTakesThePagesFileWithItsKind) {
    stick({"A.AVI", "b.wmv", "c.mp3", "d.WAV", "e.mpg"});
    touch("A.AVI");
    ASSERT_EQ(VEXO_CUR_INIT_PROC, vga_usb_video_init);
    // The video page gives its videos and wraps, passing over c.mp3 and d.WAV. The kinds match
    // those of vga_usb_media_video_type: 2 for avi, 3 for wmv, 0 for mpg.
    const struct {
        const char* path;
        char type;
    } cases[] = {{"/mnt/net2/A.AVI", 2}, {"/mnt/net2/b.wmv", 3}, {"/mnt/net2/e.mpg", 0}, {"/mnt/net2/A.AVI", 2}};
    for (const auto& c : cases) {
        ASSERT_TRUE(next_song_pick_usb_page());
        EXPECT_STREQ(g_play_path, c.path);
        EXPECT_EQ(g_video_type, c.type) << c.path;
    }
    tap(stu_usb_video->icon_pos[VGA_USB_VIDEO_ICON_CLOSE]);
    // With the page closed the pick declines, which leaves the thread to its other sources.
    EXPECT_FALSE(next_song_pick_usb_page());
    // The audio page hands over music with its kinds.
    open_stick();
    touch("c.mp3");
    ASSERT_EQ(VEXO_CUR_INIT_PROC, vga_usb_audio_init);
    ASSERT_TRUE(next_song_pick_usb_page());
    EXPECT_STREQ(g_play_path, "/mnt/net2/c.mp3");
    EXPECT_EQ(g_video_type, 4);
    ASSERT_TRUE(next_song_pick_usb_page());
    EXPECT_STREQ(g_play_path, "/mnt/net2/d.WAV");
    EXPECT_EQ(g_video_type, 5);
}

// ---- the picture page ----
class UsbPictures : public UsbMedia {
protected:
    // A w x h JPEG of one colour.
    void jpeg(const std::string& name, int w, int h, uint8_t r, uint8_t g, uint8_t b) const {
        // The encoder asks for one row at a time, three bytes a pixel in the order red, green,
        // blue. JPEG is lossy, so tests on these pictures compare channels with wide limits and
        // not exact colours.
        root.write("/mnt/net2/" + name, jpeg_encode(w, h, 3, 90, [&](int, unsigned char* row) {
                       for (int x = 0; x < w; x++) {
                           row[3 * x] = r;
                           row[3 * x + 1] = g;
                           row[3 * x + 2] = b;
                       }
                   }));
    }
    // Colours survive a PNG exactly; argb carries the alpha in its top byte, so 0xFF00FF00 is
    // opaque green.
    void png(const std::string& name, int w, int h, uint32_t argb) const {
        std::vector<uint32_t> px((size_t)w * h, argb);
        plat_png_write(root.host("/mnt/net2/" + name).c_str(), px.data(), w, h);
    }
    // The browser on the stick, then the picture named.
    void open_pictures(const std::string& name) {
        // Makes no files: the pictures have to be on the stick already. Opening the stick again on
        // each call also restores usb_data after a page was closed.
        open_stick();
        touch(name);
        ASSERT_EQ(VEXO_CUR_INIT_PROC, vga_usb_pic_init);
        ASSERT_NE(stu_usb_pic, nullptr);
    }
    static std::string shown() { return usb_data->list[usb_data->current].path; }
    static bool same(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
};

TEST_F(UsbPictures, PreviousAndNextWalkThePicturesOnlyAndWrap) {
    jpeg("a.jpg", 64, 48, 200, 0, 0);
    file("/mnt/net2/b.avi");
    png("c.png", 40, 40, 0xFF00FF00);
    jpeg("d.JPG", 64, 48, 0, 0, 200);
    open_pictures("a.jpg");
    // From a.jpg next passes over b.avi to c.png, then d.JPG, then wraps; previous from a.jpg
    // wraps to d.JPG. The wheel value 178 steps back as the previous icon does, and 181 steps
    // forward.
    struct Case {
        int how;  // 1 previous icon, 2 next icon, 178 / 181 the wheel
        const char* file;
    } const cases[] = {{2, "c.png"}, {2, "d.JPG"}, {2, "a.jpg"}, {1, "d.JPG"}, {178, "c.png"}, {181, "d.JPG"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.how >= 178) {
            g_keyflag = c.how;
            pass(0, 5, 5);
            // pass() clears the mouse event but not the wheel value, so it is reset here, or the
            // next pass could turn another picture.
            g_keyflag = 0;
        } else {
            tap(stu_usb_pic->icon_pos[c.how == 1 ? VGA_USB_PIC_ICON_PAGE_UP : VGA_USB_PIC_ICON_PAGE_DN]);
        }
        EXPECT_EQ(shown(), c.file);
        // A width above 0 shows that the picture was loaded and placed, not merely selected.
        EXPECT_GT(stu_usb_pic->view_pos.w, 0);
    }
}

TEST_F(UsbPictures, OnePictureComesBackOnPreviousAndNext) {
    jpeg("only.jpg", 64, 48, 200, 0, 0);
    file("/mnt/net2/x.avi");
    open_pictures("only.jpg");
    const Rect first = stu_usb_pic->view_pos;
    // With no second picture the search goes past x.avi, wraps and has to stop at the entry it
    // began with, in both directions.
    for (int icon : {VGA_USB_PIC_ICON_PAGE_DN, VGA_USB_PIC_ICON_PAGE_UP, VGA_USB_PIC_ICON_PAGE_DN}) {
        tap(stu_usb_pic->icon_pos[icon]);
        EXPECT_EQ(shown(), "only.jpg");
        EXPECT_TRUE(same(stu_usb_pic->view_pos, first));
    }
}

TEST_F(UsbPictures, PicturesLoadByTheirEndingAndOthersShowTheMessageOnBothScreens) {
    const Rect view = on_page(PIC_PAGE, PIC_VIEW);
    // 1920x1080 is limited by the area's height of 424: the width is 424 * 1920 / 1080 = 753.8,
    // cut to 753, so it touches the top and is centred sideways. The smaller pictures keep their
    // size.
    struct Case {
        const char* name;
        char language;
        bool loads;
        Rect drawn;           // when it loads
        const char* message;  // when it does not, in the system's text (GBK)
    } const cases[] = {
        {"p.JPG", '0', true, {view.x + (view.w - 560) / 2, view.y + (view.h - 400) / 2, 560, 400}, nullptr},
        {"big.jpg", '0', true, {view.x + (view.w - 753) / 2, view.y, 753, 424}, nullptr},  // 1920x1080 fitted
        {"q.png", '0', true, {view.x + (view.w - 40) / 2, view.y + (view.h - 40) / 2, 40, 40}, nullptr},
        {"r.jpeg", '0', false, {}, "\xCD\xBC\xC6\xAC\xCC\xAB\xB4\xF3"},  // "图片太大"
        {"s.jpeg", '2', false, {}, "Image Too Big"},
    };
    jpeg("p.JPG", 560, 400, 200, 0, 0);
    jpeg("big.jpg", 1920, 1080, 200, 0, 0);
    png("q.png", 40, 40, 0xFF00FF00);
    open_pictures("p.JPG");
    // The listing never holds the five-letter ending; a picture of that name is put in by hand.
    for (const char* name : {"r.jpeg", "s.jpeg"}) {
        // These are sound JPEGs of 64x48, so what turns them away is the ending of the name and
        // not their content or size.
        jpeg(name, 64, 48, 0, 0, 200);
        USB_DIR_LIST& e = usb_data->list[usb_data->total++];
        e.flag = USB_DIR_TYPE_PIC;
        snprintf(e.path, sizeof e.path, "%s", name);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_SetupData.Language = c.language;
        const Rect before = stu_usb_pic->view_pos;
        for (int e = 0; e < usb_data->total; e++)
            if (entry(e) == c.name) usb_data->current = e;
        // Draws the entry set in current directly, so the order of the cases does not depend on
        // the icons' search.
        vga_usb_pic_show(0);
        ASSERT_EQ(shown(), c.name);
        if (c.loads) {
            EXPECT_TRUE(same(stu_usb_pic->view_pos, c.drawn));
            const uint32_t tv = tv_pixel(360, 240);
            // q.png is green and the other loading pictures are red, so the bright and the dark
            // channel change places: shift 16 is red, shift 8 green.
            const bool red = c.name[0] != 'q';
            EXPECT_GT((tv >> (red ? 16 : 8)) & 0xFF, 150u) << std::hex << tv;
            EXPECT_LT((tv >> (red ? 8 : 16)) & 0xFF, 60u) << std::hex << tv;
        } else {
            EXPECT_TRUE(same(stu_usb_pic->view_pos, before));  // the last picture's rectangle stays
            // The message centred on the TV at y 224 over black, and across the touch screen at y 344.
            // Lit: another colour than the ground (black on the TV, the picture area's on the page).
            const uint32_t ground = back()[360 * 1280 + view.x];
            auto lit = [ground](uint32_t px) { return px != ground; };
            int lit_tv = 0, lit_touch = 0;
            for (int x = 0; x < 720; x++) lit_tv += (tv_pixel(x, 240) & 0xFFFFFF) != 0;
            for (int x = view.x; x < view.x + view.w; x++) lit_touch += lit(back()[360 * 1280 + x]);
            write_tv_png(c.language == '2' ? "usb_pic_tv_message.png" : "usb_pic_tv_message_chinese.png");
            EXPECT_GT(lit_tv, 5);
            EXPECT_GT(lit_touch, 5);
            // The TV's lit pixels are the ink of the message's text rendered alone, centred at y 224.
            std::vector<uint32_t> tv_box;
            // Copies the 32 rows of the text line before the message is rendered again for
            // comparison; the copy is flat, 720 pixels a row.
            for (int y = 224; y < 256; y++)
                for (int x = 0; x < 720; x++) tv_box.push_back(tv_pixel(x, y));
            char text[32];
            snprintf(text, sizeof text, "%s", c.message);
            // Text of height 32 takes 16 pixels a byte: "Image Too Big" has 13 bytes and is 208
            // wide, while the four Chinese characters have two bytes each and are 128 wide.
            const int width = str_to_buf(32, text, 0xFFFFFFFF, 0xFF0000FF, '0');
            ASSERT_EQ(width, (int)strlen(c.message) * 16);
            const TextCanvas ink = vga_3th_text_canvas();
            int differ = 0;
            for (int y = 0; y < 32; y++)
                for (int x = 0; x < width; x++)
                    differ += ((ink.pixels[(size_t)y * ink.width + x] >> 24) != 0) !=
                              ((tv_box[(size_t)y * 720 + (720 - width) / 2 + x] & 0xFFFFFF) != 0);
            EXPECT_EQ(differ, 0);
            // Outside the text the TV must be opaque black, so nothing of the picture before shows
            // beside the message.
            for (int x : {10, (720 - width) / 2 - 2, (720 + width) / 2 + 2}) EXPECT_EQ(tv_pixel(x, 240), 0xFF000000u) << x;
            // The message is centred on the whole 1280-pixel screen and not on the picture area.
            // The part of the area to its left has to be plain ground, which shows the old picture
            // was wiped.
            for (int x = view.x; x < (1280 - width) / 2 - 2; x++) ASSERT_FALSE(lit(back()[360 * 1280 + x])) << x;
        }
    }
}

TEST_F(UsbPictures, FullScreenStripsAndBackRestoreThePageExactly) {
    jpeg("a.jpg", 64, 48, 200, 0, 0);
    jpeg("b.jpg", 320, 180, 0, 200, 0);
    jpeg("c.jpg", 64, 48, 0, 0, 200);
    open_pictures("b.jpg");
    write_png("usb_pic_page.png");
    write_tv_png("usb_pic_tv.png");
    // Kept before going full screen, to be compared pixel by pixel once the page is back.
    const std::vector<uint32_t> page(back(), back() + 1280 * 720);
    tap(stu_usb_pic->view_pos);
    ASSERT_TRUE(vga_operate_full);
    write_png("usb_pic_full.png");
    // 320x180 is not enlarged: x = (1280 - 320) / 2 = 480 and y = (720 - 180) / 2 = 270.
    EXPECT_TRUE(same(stu_usb_pic->view_pos, Rect{480, 270, 320, 180}));  // its own size, centred on the screen
    EXPECT_EQ(back()[0], 0xFF000000u);                                    // over opaque black
    // The taps land at x = 110, 1110, 1110, 1 and 650. The walk goes b, a, b, c and back to b, so
    // the picture at the end is the one on the saved page and the whole screen can be compared.
    struct Case {
        Rect at;
        const char* file;
        bool full;
    } const cases[] = {
        {{100, 300, 20, 20}, "a.jpg", true},   // the left strip: previous
        {{1100, 300, 20, 20}, "b.jpg", true},  // the right strip: next
        {{1100, 300, 20, 20}, "c.jpg", true},
        {{1, 300, 1, 20}, "b.jpg", true},       // the left strip again
        {{640, 300, 20, 20}, "b.jpg", false},  // anywhere else: back to the page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        tap(c.at);
        EXPECT_EQ(shown(), c.file);
        EXPECT_EQ(vga_operate_full, c.full);
    }
    int differ = 0, first = -1;
    // Counts the differing pixels and remembers the first, so a failure tells how much differs and
    // where to look.
    for (int i = 0; i < 1280 * 720; i++)
        if (page[i] != back()[i]) {
            differ++;
            if (first < 0) first = i;
        }
    EXPECT_EQ(differ, 0) << "the page, picture and title as before; first at " << first % 1280 << "," << first / 1280;
    EXPECT_EQ(g_control_msg, 2);  // the strip runs again
}

TEST_F(UsbPictures, ThePlayerIsHeldWhileASongPlaysAndLetGoOnLeaving) {
    jpeg("a.jpg", 64, 48, 200, 0, 0);
    // Status 0 is a running song and 4 the hold. Holding posts the next key, to end the song, and
    // leaving posts it again with status 1, so the player carries on. In statuses 1 and 3 there is
    // no song to hold, and leaving changes nothing.
    struct Case {
        char status;  // the player's status when the first picture shows
        char held;
        std::vector<uint8_t> keys_on_show, keys_on_leave;
        char after;
    } const cases[] = {
        {0, 4, {25}, {25}, 1},  // a song plays: held, then let go on with its list
        {1, 1, {}, {}, 1},      // nothing plays: no hold, nothing posted
        {3, 3, {}, {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((int)c.status);
        // The status must be set before the page opens, because the decision to hold is made as
        // the first picture shows.
        g_song_play_status = c.status;
        g_keys.clear();
        open_pictures("a.jpg");
        EXPECT_EQ(g_song_play_status, c.held);
        EXPECT_EQ(g_keys, c.keys_on_show);
        EXPECT_NE(tv_pixel(0, 0) & 0xFFFFFF, 0u);      // the picture stretched over the TV
        EXPECT_NE(tv_pixel(719, 479) & 0xFFFFFF, 0u);
        // Separates the keys of leaving from those posted on showing.
        g_keys.clear();
        tap(stu_usb_pic->icon_pos[VGA_USB_PIC_ICON_CLOSE]);
        EXPECT_EQ(VEXO_CUR_INIT_PROC, vga_3th_init_main);
        EXPECT_EQ(g_song_play_status, c.after);
        EXPECT_EQ(g_keys, c.keys_on_leave);
        EXPECT_EQ(usb_data, nullptr);
    }
}

// Opened while the player is between two items, the page holds the next one as soon as it runs
// and draws the picture again over what its start left on the TV (it clears the OSD).
TEST_F(UsbPictures, AnItemStartingWhileThePicturesShowIsHeldAndThePictureStays) {
    jpeg("a.jpg", 64, 48, 200, 0, 0);
    struct Case {
        char between;  // 1 the player asks for the next item, 3 it was handed over
        bool full;     // the picture full screen when the item starts
    } const cases[] = {{1, false}, {3, false}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (int)c.between << (c.full ? " full screen" : ""));
        g_song_play_status = c.between;
        g_keys.clear();
        open_pictures("a.jpg");
        if (c.full) tap(stu_usb_pic->view_pos);
        ASSERT_EQ(vga_operate_full, c.full);
        // While the player is still between two items, a pass must leave its status alone and post
        // nothing; the touch screen is saved after this quiet pass.
        pass(0, 5, 5);
        EXPECT_EQ(g_song_play_status, c.between);
        EXPECT_TRUE(g_keys.empty());
        const std::vector<uint32_t> page(back(), back() + 1280 * 720);

        // Clearing the TV first makes the later check of the red centre prove a fresh drawing and
        // not a leftover.
        TV_FillSurface(0, 0, 720, 480, 0);  // the player starts the item
        g_song_play_status = 0;
        // This pass sees the status change to 0 and does three things: sets the hold, posts the
        // next key and draws the TV picture again. The touch screen, full or not, must come out
        // the same.
        pass(0, 5, 5);
        EXPECT_EQ(g_song_play_status, 4);
        EXPECT_EQ(g_keys, std::vector<uint8_t>{25});
        EXPECT_GT((tv_pixel(360, 240) >> 16) & 0xFF, 150u) << std::hex << tv_pixel(360, 240);
        EXPECT_EQ(vga_operate_full, c.full);
        EXPECT_TRUE(std::equal(page.begin(), page.end(), back())) << "the touch screen as it was";
        pass(0, 5, 5);  // held: nothing more is posted
        EXPECT_EQ(g_keys, std::vector<uint8_t>{25});

        g_keys.clear();
        // In full screen a touch in the middle, here at 640,360, leads back to the page; the close
        // icon can be used after that.
        if (c.full) tap(Rect{630, 350, 20, 20});  // back to the page
        tap(stu_usb_pic->icon_pos[VGA_USB_PIC_ICON_CLOSE]);
        EXPECT_EQ(g_song_play_status, 1);
        EXPECT_EQ(g_keys, std::vector<uint8_t>{25});
    }
}

TEST_F(UsbPictures, BackToTheBrowserKeepsTheListingOnThePictureShown) {
    for (int i = 0; i < 8; i++) jpeg("p" + std::to_string(i) + ".jpg", 16, 16, 0, 0, 200);
    open_pictures("p0.jpg");
    // Seven steps from p0.jpg reach entry 7. The listing must then open on that entry's page,
    // although the browser was left on the page of p0.jpg.
    for (int i = 0; i < 7; i++) tap(stu_usb_pic->icon_pos[VGA_USB_PIC_ICON_PAGE_DN]);
    EXPECT_EQ(shown(), "p7.jpg");
    tap(stu_usb_pic->icon_pos[VGA_USB_PIC_ICON_RETURN]);
    ASSERT_EQ(VEXO_CUR_INIT_PROC, vga_usb_init);
    EXPECT_EQ(stu_vga_usb->page_cur, 1);
    // The page's struct is released on return as well as on close.
    EXPECT_EQ(stu_usb_pic, nullptr);
}
}  // namespace
