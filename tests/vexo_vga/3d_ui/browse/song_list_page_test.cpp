// The song list page of the 3-D skin: its opening and return, the tiles' entry and exit
// animations, and the dance page's option bar.
#include <map>

#include "gl/gl_3d.h"
#include "gl/render/gl_window.h"
#include "gl/render_mode.h"

#include "vexo_vga/3d_ui/browse/song_list_page.h"
#include "vexo_vga/3d_ui/browse/song_list_rig.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/search/list_queries.h"
#include "vexo_vga/classic/list_keypad.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/vga_pages.h"

namespace {
// Where the recorded operations stood at each sleep of the platform clock (the picture
// worker's double still answers there).
std::vector<size_t> g_sleeps;
// A picture of the screen taken at that sleep, for a person to look at.
size_t g_look_at_sleep = 0;
const char* g_look_name = nullptr;
void mark_sleep(uint64_t us) {
    g_sleeps.push_back(plat_graphics2d_records().size());
    if (g_look_name != nullptr && g_sleeps.size() == g_look_at_sleep)
        plat_png_write(test_picture_path(g_look_name).c_str(), static_cast<uint32_t*>(g_VGA_surface_addr), 1280, 720);
    PictureWorkerDouble::answer(us);
}

class SongListPage : public SongListRig {
protected:
    void SetUp() override {
        SongListRig::SetUp();
        vga_3th_read_dance_opticon(0);
        g_sleeps.clear();
    }
    void TearDown() override {
        vga_3th_read_dance_opticon(1);
        plat_graphics2d_record(false);
        VEXO_CUR_INIT_PROC = nullptr;
        VEXO_ESC_PROC = nullptr;
        VEXO_CUR_PROC_MOUSE = nullptr;
        g_msflag = 0;
        memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
        memset(g_VGA_Bihua_Input, 0, sizeof g_VGA_Bihua_Input);
        g_words_count = 0;
        wuqu_cur_index = -1;
        SongListRig::TearDown();
    }
    // Records the engine's operations and the sleeps between them.
    static void record() {
        plat_graphics2d_record(true);
        g_sleeps.clear();
        plat_clock_set_sleep_hook(mark_sleep);
    }
    // The frame (sleeps before it, counted from the first sleep after base) of operation i.
    static int frame_of(size_t i, size_t base) {
        int n = 0;
        for (size_t s : g_sleeps)
            if (s > base && s <= i) n++;
        return n;
    }
    static NEXUS_SurfaceHandle page_image() { return singer.buf[0].surface; }
};

// The rows drop in with their bottom edges at 5 .. 35 thirty-fifths of their place, the bottom
// row first and the others six frames apart; then their texts swing through the offsets below.
TEST_F(SongListPage, EntryDropsRowsThenSwingsTheirTexts) {
    use_numbered(20);
    VGA_Current_Page = 1;  // a full page
    record();
    display_entry_song_action();
    EXPECT_EQ(VGA_SongCLimit, 9);
    EXPECT_EQ(g_Song_Page_Current, &singer.buf[0]);

    const std::vector<PlatG2dRecord> ops = plat_graphics2d_records();
    const Rect& area = song.area;
    const int H = song.sl_c[0].h;
    size_t first = ops.size();
    std::map<int, std::vector<int>> bottoms, drop_frames, offsets, swing_frames;
    int saved_row = -1;
    for (size_t i = 0; i < ops.size(); i++) {
        const PlatG2dRecord& op = ops[i];
        if (op.kind != PlatG2dRecord::blit) continue;
        if (op.output == singer.buf[1].surface && op.source == g_surface_tbuf) saved_row = op.output_rect.y / H;
        if (op.output == g_surface_tbuf && op.source == page_image() && op.output_rect.width == area.w) {
            first = std::min(first, i);
            bottoms[saved_row].push_back(op.output_rect.y + op.output_rect.height);
            drop_frames[saved_row].push_back(frame_of(i, first));
        }
        if (op.output == g_surface_tbuf && op.source == Slide_buf[0].surface) {
            // The name texts of the first tile of each row.
            for (int r = 0; r < 3; r++) {
                const Rect& t = song.sl_c[3 * r];
                if (op.output_rect.x == t.x + song.song_s.x && op.source_rect.y == H * r + song.song_s.y) {
                    offsets[r].push_back(op.output_rect.y - t.y - song.song_s.y);
                    swing_frames[r].push_back(frame_of(i, first));
                }
            }
        }
    }
    const std::vector<int> swing = {4, 7, 9, 10, 10, 9, 7, 4, 0, -4, -7, -9, -10, -10, -9, -7, -4, 0};
    for (int r = 0; r < 3; r++) {
        const int end = song.sl_c[3 * r].y + song.sl_c[3 * r].h;
        std::vector<int> want;
        for (int a : {5, 15, 23, 29, 33, 35}) want.push_back(a * end / 35);
        EXPECT_EQ(bottoms[r], want) << "row " << r;
        const int start = 6 * (2 - r);
        EXPECT_EQ(drop_frames[r].front(), start) << "row " << r;
        EXPECT_EQ(drop_frames[r].back(), start + 5) << "row " << r;
        EXPECT_EQ(offsets[r], swing) << "row " << r;
        ASSERT_FALSE(swing_frames[r].empty());
        EXPECT_EQ(swing_frames[r].front(), start + 6) << "row " << r;
        EXPECT_EQ(swing_frames[r].back(), start + 23) << "row " << r;
    }
    // The animation ends with the top row's last step: 36 frames.
    EXPECT_EQ(frame_of(ops.size(), first), 36);
}

// An empty list moves empty rows only and leaves no tiles.
TEST_F(SongListPage, EntryOfAnEmptyList) {
    use_songs({});
    display_entry_song_action();
    EXPECT_EQ(VGA_SongCLimit, 0);
}

// The exit: the right column steps out by 15, 25, 30, 30; columns 2 and 1 slide in ten steps
// onto their left neighbour, which is drawn again over them; column 0 leaves in six steps.
TEST_F(SongListPage, ExitSlidesTheColumnsOut) {
    use_numbered(9);
    display_entry_song_action();
    Show_SongList_3th(-1);
    record();
    display_exit_song_action();
    const Rect& area = song.area;
    struct Drawn {
        int image_x, x, w;
    };
    std::vector<Drawn> drawn;
    for (const PlatG2dRecord& op : plat_graphics2d_records())
        if (op.kind == PlatG2dRecord::blit && op.output == g_surface_tbuf && op.source == page_image())
            drawn.push_back({op.source_rect.x, op.output_rect.x, op.output_rect.width});
    auto image_x = [&](int c) { return song.sl_c[c].x - area.x; };
    std::vector<Drawn> want;
    const int x2 = song.sl_c[2].x, w = song.sl_c[0].w;
    for (int shift : {15, 25, 30, 30}) want.push_back({image_x(2), x2 + shift, w});
    for (int c = 2; c >= 1; c--) {
        const int x0 = c == 2 ? x2 + 30 : song.sl_c[1].x, target = song.sl_c[c - 1].x;
        for (int k = 1; k <= 10; k++) {
            want.push_back({image_x(c), x0 - (x0 - target) * k / 10, w});
            want.push_back({image_x(c - 1), song.sl_c[c - 1].x, w});
        }
    }
    const int reach = song.sl_c[0].x + w;
    for (int n = 5; n >= 1; n--) {
        const int g = n * reach / 6;
        want.push_back(g > w ? Drawn{image_x(0), g - w, w} : Drawn{image_x(0) + w - g, 0, g});
    }
    ASSERT_EQ(drawn.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_EQ(drawn[i].image_x, want[i].image_x) << "step " << i;
        EXPECT_EQ(drawn[i].x, want[i].x) << "step " << i;
        EXPECT_EQ(drawn[i].w, want[i].w) << "step " << i;
    }
    EXPECT_EQ(g_sleeps.size(), 4u + 2 * 11 + 6);  // a pause after each step, 20 ms after each slide
    // The tiles are gone: the area shows the page background again.
    NEXUS_SurfaceMemory m;
    NEXUS_Surface_GetMemory(g_tmp_tbuf.surface[0], &m);
    const int x = song.sl_c[4].x + 5, y = song.sl_c[4].y + 5;
    EXPECT_EQ(at_back(x, y), static_cast<const uint32_t*>(m.buffer)[y * (m.pitch / 4) + x]);
}

// Opening the page shows all songs on page 0 with letters as the method; coming back from a
// singer's songs restores the tab, text, strokes, method, count and page, on the last page when
// the list shrank meanwhile.
TEST_F(SongListPage, OpenAndReturn) {
    use_catalogue(60, 0);
    strcpy(g_VGA_Spare_Input, "zz");
    g_vga_navigation_flag = 4;
    VEXO_CUR_INIT_PROC = vga_3th_init_main;
    VGA_3th_Init_Song(0);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, VGA_3th_return_song);
    EXPECT_EQ(VEXO_ESC_PROC, vga_3th_init_main);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_Song_Proc);
    EXPECT_EQ(song.opt_select, 9);
    EXPECT_EQ(song.opt_click_state, -1);
    EXPECT_STREQ(g_VGA_Spare_Input, "");
    EXPECT_EQ(g_vga_navigation_flag, 2);
    EXPECT_EQ(VGA_SongListCount, 60);
    EXPECT_EQ(VGA_Current_Page, 0);
    EXPECT_EQ(song.list_click, -1);

    struct Case {
        int songs;  // in the catalogue when the page comes back
        int page;   // when the child page was opened
        int shown;
    } cases[] = {{60, 4, 4}, {20, 5, 2}, {0, 3, 0}};
    for (const Case& c : cases) {
        g_local_song_cnt = 60;
        song.opt_select = 9;
        memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
        g_vga_navigation_flag = 2;
        VGA_Make_SongList_3th_Special(5, 0);
        VGA_Current_Page = c.page;
        strcpy(g_VGA_Bihua_Input, "12");
        g_words_count = 0;
        save_search_terms();
        // The child page changes the search state.
        strcpy(g_VGA_Spare_Input, "q");
        strcpy(g_VGA_Bihua_Input, "3");
        g_vga_navigation_flag = 0;
        g_local_song_cnt = (uint32_t)c.songs;
        VEXO_CUR_INIT_PROC = VGA_3th_Init_Singer_Song_List;
        VEXO_ESC_PROC = VGA_3th_return_song;
        VGA_3th_return_song(1);
        EXPECT_EQ(VEXO_CUR_INIT_PROC, VGA_3th_return_song);
        EXPECT_EQ(VEXO_ESC_PROC, vga_3th_init_main);
        EXPECT_STREQ(g_VGA_Spare_Input, "");
        EXPECT_STREQ(g_VGA_Bihua_Input, "12");
        EXPECT_EQ(g_vga_navigation_flag, 2);
        EXPECT_EQ(song.opt_select, 9);
        EXPECT_EQ(VGA_SongListCount, c.songs);
        EXPECT_EQ(VGA_Current_Page, c.shown) << c.songs << " songs, page " << c.page;
    }
    g_local_song_cnt = 60;
}

// From the singer page the handlers stay as they are.
TEST_F(SongListPage, OpenedOverTheSingerPageKeepsItsHandlers) {
    use_catalogue(12, 0);
    VEXO_CUR_INIT_PROC = VGA_3th_Init_Singer;
    VEXO_CUR_PROC_MOUSE = VGA_3th_Singer_Proc;
    VGA_3th_Init_Song(0);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, VGA_3th_Init_Singer);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_Singer_Proc);
    EXPECT_EQ(VGA_SongListCount, 12);
}

// The dance bar: a release on the dance pressed lists that dance; the ninth button and a
// release elsewhere change only pictures.
TEST_F(SongListPage, DanceBarChoosesItsDance) {
    use_catalogue(60, 0);
    ASSERT_GT(wuqu_rect_c[8].w, 0) << "the skin has the dance bar";
    auto touch = [](int press, int release) {
        for (auto [button, event] : {std::pair{press, 9}, {release, 8}}) {
            g_cur_mousex = wuqu_rect_c[button].x + wuqu_rect_c[button].w / 2;
            g_cur_mousey = wuqu_rect_c[button].y + wuqu_rect_c[button].h / 2;
            g_msflag = event;
            Song_wuqu_opt_proc();
        }
    };
    struct Case {
        int press, release;
        int index;  // wuqu_cur_index after
        char dance;
    } cases[] = {{2, 2, 2, '3'}, {4, 5, 2, '3'}, {8, 8, 2, '3'}, {7, 7, 7, '8'}};
    wuqu_cur_index = -1;
    g_VGA_Current_Dance = '0';
    for (const Case& c : cases) {
        g_current_search_type = 0;
        touch(c.press, c.release);
        EXPECT_EQ(wuqu_cur_index, c.index) << c.press << " to " << c.release;
        EXPECT_EQ(g_VGA_Current_Dance, c.dance);
        EXPECT_EQ(g_current_search_type, c.press == c.release && c.press < 8 ? 9 : 0);
    }
    // The ninth button shows its pressed picture while the pointer is on it.
    plat_graphics2d_record(true);
    g_cur_mousex = wuqu_rect_c[8].x + 2;
    g_cur_mousey = wuqu_rect_c[8].y + 2;
    g_msflag = 9;
    Song_wuqu_opt_proc();
    bool pressed = false;
    for (const PlatG2dRecord& op : plat_graphics2d_records())
        pressed |= op.kind == PlatG2dRecord::blit && op.source == wuqu_surface[9].surface;
    EXPECT_TRUE(pressed);
    g_msflag = 8;
    Song_wuqu_opt_proc();
}

// The page as a guest sees it: the skin's tab strip, back button and common bar, real fonts.
class SongListLook : public SongListPage {
protected:
    void SetUp() override {
        SongListPage::SetUp();
        for (void (*load)(int) : kLookPacks) load(0);
        real_fonts();
    }
    void TearDown() override {
        g_look_name = nullptr;
        for (void (*load)(int) : kLookPacks) load(1);
        SongListPage::TearDown();
    }
    static constexpr void (*kLookPacks[])(int) = {vga_3gh_read_song_opticon, vga_3th_read_backicon,
                                                  vga_3th_read_comm_icon};
};

// While the page is busy (its pictures still composed, or a page turn) a tap on a tab is not lost:
// the tab opens on the first idle pass, whichever half of the tap came while busy.
TEST_F(SongListLook, ATabTappedWhileThePageIsBusyOpensOnceItIsIdle) {
    use_catalogue(300, 0);
    plat_clock_set_sleep_hook(PictureWorkerDouble::answer);
    VGA_3th_Init_Song(0);
    const auto touch = [](int tab, int event, bool busy) {
        g_cur_mousex = song.opt_c[tab].x + song.opt_c[tab].w / 2;
        g_cur_mousey = song.opt_c[tab].y + song.opt_c[tab].h / 2;
        g_songlist_mode = busy ? 0 : -10;
        g_msflag = event;
        VGA_3th_Song_Proc();
    };
    struct Case {
        const char* what;
        bool press_busy, release_busy;
        int tab;
    } const cases[] = {
        {"the whole tap while busy", true, true, 3},
        {"pressed while busy, released when idle", true, false, 4},
        {"pressed when idle, released while busy", false, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        touch(c.tab, 9, c.press_busy);
        touch(c.tab, 8, c.release_busy);
        g_songlist_mode = -10;
        g_msflag = 0;
        VGA_3th_Song_Proc();
        EXPECT_EQ(song.opt_select, c.tab);
    }
    // A release on another tab than the press opens nothing.
    touch(6, 9, true);
    touch(7, 8, true);
    g_songlist_mode = -10;
    g_msflag = 0;
    VGA_3th_Song_Proc();
    EXPECT_EQ(song.opt_select, 5);
    plat_clock_set_sleep_hook(nullptr);
}

// Pictures to look at: a frame of the entry while the rows drop, the page with tab 3 chosen,
// and a frame of the fold a drag starts. The fold shows another picture than the page.
TEST_F(SongListLook, EntryTabAndFoldPictures) {
    use_catalogue(300, 0);
    record();
    g_look_at_sleep = 1 + 9;  // the pictures' wait, then the middle row's fourth step
    g_look_name = "song_entry_mid_drop.png";
    VGA_3th_Init_Song(0);
    g_look_name = nullptr;
    plat_clock_set_sleep_hook(PictureWorkerDouble::answer);
    plat_graphics2d_record(false);

    auto tab = [](int k, int event) {
        g_cur_mousex = song.opt_c[k].x + song.opt_c[k].w / 2;
        g_cur_mousey = song.opt_c[k].y + song.opt_c[k].h / 2;
        g_msflag = event;
        Song_opt_proc();
    };
    // A press on a tab redraws the strip: the tenth tab, "All", is drawn again with the others.
    const Rect all = song.opt_s[song.opt_total - 1];
    const auto all_pixels = [&] {
        NEXUS_SurfaceMemory m;
        NEXUS_Surface_GetMemory(g_surface_tbuf, &m);
        std::vector<uint32_t> px;
        for (int y = all.y; y < all.y + all.h; y++)
            for (int x = all.x; x < all.x + all.w; x++) px.push_back(static_cast<const uint32_t*>(m.buffer)[(size_t)y * m.pitch / 4 + x]);
        return px;
    };
    const std::vector<uint32_t> framed = all_pixels();
    tab(3, 9);
    EXPECT_TRUE(all_pixels() == framed) << "\"All\" is gone after the strip's redraw";
    tab(3, 8);
    g_msflag = 0;
    EXPECT_EQ(song.opt_select, 3);
    snapshot("song_page_tab3.png");
    ASSERT_GE(VGA_SongTPage, 2) << "a list to turn";

    gl_platform_begin();
    ASSERT_TRUE(gl_window_begin(&windowThread[0]));
    render_mode = 0;
    frame_count = -3;
    render_3d_on = 0;
    g_mouse_release_flag = 0;
    g_save_mousex = g_save_mousey = -1;
    const Rect& t = song.sl_c[3];
    auto drag = [](int event, int x, int y) {
        g_cur_mousex = x;
        g_cur_mousey = y;
        g_msflag = event;
        Song_slide_proc();
    };
    drag(9, t.x + 20, t.y + 20);
    drag(9, t.x + 20 + song.area.w / 2, t.y + 20);
    EXPECT_EQ(direction, 0);
    EXPECT_EQ(render_3d_on, 1);
    const uint32_t before = at_screen(song.sl_c[4].x + 10, song.sl_c[4].y + 10);
    gl_draw_frame(&windowThread[0]);
    Render_3D_ES20();
    snapshot("song_page_fold.png");
    EXPECT_NE(at_screen(song.sl_c[4].x + 10, song.sl_c[4].y + 10), before);
    render_3d_on = 0;
    frame_count = -3;
    render_mode = -1;
    g_msflag = 0;
    gl_window_end(&windowThread[0]);
    gl_platform_end();
}
}  // namespace
