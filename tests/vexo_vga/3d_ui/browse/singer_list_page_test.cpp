// The singer list page: its opening with the fly-in, the return from a singer's songs, page
// keys, the finger slide and a singer table rewritten under the page.
#include <gtest/gtest.h>

#include "vexo_vga/3d_ui/browse/singer_list_rig.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/vga_pages.h"

namespace {
constexpr const char* kFrame = "/mnt/vod_tolm/vexo/img_new/frame.pcx";

using SingerListPage = SingerListRig;

// Opened from another page, with and without the tile frame.
TEST_F(SingerListPage, OpenedFromAnotherPage) {
    struct Case {
        bool frame;
        const char* log;
    } cases[] = {{true, "open /mnt/vod_tolm/vexo/img_new/frame.pcx OK, i = 90816"},
                 {false, "open /mnt/vod_tolm/vexo/img_new/frame.pcx fail"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame ? "with the frame" : "without the frame");
        if (!c.frame) std::filesystem::remove(root.host(kFrame));
        singer.opt_select = 2;
        strcpy(g_VGA_Spare_Input, "zh");
        render_mode = 0;
        testing::internal::CaptureStderr();
        open_page();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.log), std::string::npos) << log;
        EXPECT_EQ(VEXO_CUR_INIT_PROC, VGA_3th_Init_Singer);
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_Singer_Proc);
        EXPECT_EQ(VEXO_ESC_PROC, vga_3th_init_main);
        EXPECT_EQ(render_mode, 1);
        EXPECT_EQ(singer.opt_select, 7);
        EXPECT_EQ(g_VGA_Current_Singer_Type, '8');
        EXPECT_STREQ(g_VGA_Spare_Input, "");
        EXPECT_EQ(VGA_SingerListCount, 36);
        EXPECT_EQ(VGA_SingerTPage, 3);
        EXPECT_EQ(VGA_SingerCurrent_Page, 0);
        EXPECT_EQ(VGA_SingerCLimit, 12);
        for (int i = 0; i < 12; i++) {
            const Rect& t = singer.pic_c[i];
            EXPECT_EQ(singer.area.x + t.x, 81 + 172 * (i % 6)) << i;
            EXPECT_EQ(singer.area.y + t.y, 188 + 197 * (i / 6)) << i;
            EXPECT_EQ(t.w, 132);
            EXPECT_EQ(t.h, 172);
        }
        // The frame's border shows in the tile, or the tile is empty there.
        const uint32_t border = word(g_SingerBase_Surface, 1, 60);
        EXPECT_EQ(border == 0, !c.frame);
        EXPECT_EQ(word(g_SingerPicture_Surface[1], 1, 60), border);
    }
}

TEST_F(SingerListPage, EdgePointsAndEasedSteps) {
    open_page();
    struct Case {
        int tile, x, y;
    } cases[] = {{0, 0, 188},  {1, 0, 0},      {2, 491, 0},    {3, 597, 0},     {4, 1214, 0},    {5, 1214, 188},
                 {6, 0, 385},  {7, 0, 634},    {8, 425, 634},  {9, 597, 634},   {10, 1214, 634}, {11, 1214, 385}};
    for (const Case& c : cases) {
        const Rect e = singer_edge_point(c.tile);
        EXPECT_EQ(e.x, c.x) << c.tile;
        EXPECT_EQ(e.y, c.y) << c.tile;
    }
    const int percent[] = {19, 36, 51, 64, 75, 84, 91, 96, 99, 100};
    for (int k = 0; k < 10; k++) EXPECT_EQ(singer_fly_percent(k), percent[k]) << k;
}

// The fly-in, the zoom and the name flip, as the engine was asked to draw them.
TEST_F(SingerListPage, FlyInZoomAndNameFlip) {
    open_page();
    plat_graphics2d_record(true);
    display_entry_singer_action();
    NEXUS_SurfaceHandle page = g_SingerPicture_Surface[1];
    const std::vector<PlatG2dRecord> tiles = blits(page, g_surface_tbuf);
    ASSERT_GE(tiles.size(), 240u);
    const int percent[] = {19, 36, 51, 64, 75, 84, 91, 96, 99, 100};
    for (int k = 0; k < 10; k++)
        for (int i = 0; i < 12; i++) {
            const PlatG2dRecord& r = tiles[(size_t)(12 * k + i)];
            const Rect e = singer_edge_point(i);
            const int tx = 81 + singer.pic_c[i].x + 33, ty = 188 + singer.pic_c[i].y + 43;
            EXPECT_EQ(r.output_rect.x, e.x + (tx - e.x) * percent[k] / 100) << "step " << k << " tile " << i;
            EXPECT_EQ(r.output_rect.y, e.y + (ty - e.y) * percent[k] / 100) << "step " << k << " tile " << i;
            EXPECT_EQ(r.output_rect.width, 66);
            EXPECT_EQ(r.output_rect.height, 86);
            EXPECT_EQ(r.source_rect.x, singer.pic_c[i].x);
            EXPECT_EQ(r.source_rect.width, 132);
        }
    for (int s = 11; s <= 20; s++)
        for (int i = 0; i < 12; i++) {
            const PlatG2dRecord& r = tiles[(size_t)(120 + 12 * (s - 11) + i)];
            EXPECT_EQ(r.output_rect.width, 132 * s / 20) << "zoom " << s;
            EXPECT_EQ(r.output_rect.height, 172 * s / 20) << "zoom " << s;
            EXPECT_EQ(r.output_rect.x, 81 + singer.pic_c[i].x + (132 - 132 * s / 20) / 2);
        }
    // Eleven named tiles (one name is all spaces) flip in twelve frames of these heights.
    const std::vector<PlatG2dRecord> names = blits(g_songname_surface.surface, page);
    ASSERT_EQ(names.size(), 12u * 11u);
    const int heights[] = {24, 20, 16, 12, 8, 4, 4, 8, 12, 16, 20, 24};
    for (int f = 0; f < 12; f++) {
        EXPECT_EQ(names[(size_t)(11 * f)].output_rect.height, heights[f]) << "frame " << f;
        EXPECT_EQ(names[(size_t)(11 * f)].output_rect.width, heights[f] * 48 / 24) << "frame " << f;
    }
}

// Back from a singer's songs: the category, letters and page of the moment the singer was
// opened, without the fly-in; a list that shrank meanwhile shows its last page.
TEST_F(SingerListPage, BackFromASingersSongs) {
    struct Case {
        int singers_after;  // singers in the table when the page comes back
        int page;
    } cases[] = {{36, 1}, {18, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.singers_after);
        use_singers(36);
        open_page();
        vga_3th_singer_py_cmd('z' - 'a');
        ASSERT_EQ(VGA_SingerTPage, 2) << VGA_SingerListCount;
        Show_SingerList_3th(2);
        tap(tile_centre(2));
        ASSERT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_Singer_Song_Proc);
        ASSERT_EQ(VEXO_ESC_PROC, VGA_3th_return_singer);
        use_singers(c.singers_after);
        memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
        plat_graphics2d_record(true);
        VEXO_ESC_PROC(0);
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_Singer_Proc);
        EXPECT_EQ(VEXO_CUR_INIT_PROC, VGA_3th_Init_Singer);
        EXPECT_EQ(singer.opt_select, 7);
        EXPECT_STREQ(g_VGA_Spare_Input, "z");
        EXPECT_EQ(VGA_SingerCurrent_Page, c.page);
        int half_size = 0;
        for (const PlatG2dRecord& r : blits(g_SingerPicture_Surface[1], g_surface_tbuf))
            half_size += r.output_rect.width == 66 && r.output_rect.height == 86;
        EXPECT_EQ(half_size, 0) << "no fly-in";
        plat_graphics2d_record(false);
    }
}

TEST_F(SingerListPage, PageKeysOnlyWhileNoEffectRuns) {
    struct Case {
        int key, frames, page;
    } cases[] = {{178, -3, 2}, {181, -3, 1}, {178, 4, 0}, {181, 4, 0}};
    open_page();
    for (const Case& c : cases) {
        Show_SingerList_3th(0);
        VGA_SingerCurrent_Page = 0;
        Show_SingerList_3th(0);
        frame_count = c.frames;
        g_keyflag = c.key;
        pass(0, 1240, 670);
        g_keyflag = 0;
        frame_count = -3;
        EXPECT_EQ(VGA_SingerCurrent_Page, c.page) << c.key << " frames " << c.frames;
    }
}

// The singer table was rewritten: the list is made again and shown from its first page, and a
// pending tile press is dropped.
TEST_F(SingerListPage, SingerTableRewritten) {
    open_page();
    Show_SingerList_3th(1);
    ASSERT_EQ(VGA_SingerCurrent_Page, 2);
    singer.pic_click = 3;
    use_singers(20);
    g_singer_change = 1;
    testing::internal::CaptureStderr();
    pass(0, 1240, 670);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Singer del!!! and remake singerlist, disp first page"), std::string::npos);
    EXPECT_EQ(g_singer_change, 0);
    EXPECT_EQ(VGA_SingerListCount, 20);
    EXPECT_EQ(VGA_SingerTPage, 2);
    EXPECT_EQ(VGA_SingerCurrent_Page, 0);
    EXPECT_EQ(singer.pic_click, -1);
    // A tap on the last tile of page 0 opens the singer the list now holds there.
    tap(tile_centre(11));
    EXPECT_EQ(std::string(g_VGA_NSinger, 4), "S111");
}

struct SlideCase {
    const char* what;
    int singers;         // in the list
    int start_page;
    int tile;            // pressed
    std::vector<int> dx; // pointer moves from the press, then the release at the last one
    int page;            // after the release
    bool opened;
};

class SingerSlide : public SingerListRig, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SingerSlide, ReleaseAfterTheMoves) {
    const SlideCase& c = GetParam();
    use_singers(c.singers);
    open_page();
    if (c.start_page == 2) Show_SingerList_3th(1);
    ASSERT_EQ(VGA_SingerCurrent_Page, c.start_page);
    const Point p = tile_centre(c.tile);
    pass(9, p.x, p.y);
    for (int dx : c.dx) pass(9, p.x + dx, p.y);
    NEXUS_SurfaceHandle current = g_SingerPicture_Surface[1];
    plat_graphics2d_record(true);
    pass(8, p.x + c.dx.back(), p.y);
    // Frames of the tile area (a name redrawn under the pointer is no frame).
    std::vector<PlatG2dRecord> shifted;
    for (const PlatG2dRecord& r : blits(current, g_surface_tbuf))
        if (r.output_rect.height == singer.area.h) shifted.push_back(r);
    plat_graphics2d_record(false);
    EXPECT_EQ(VGA_SingerCurrent_Page, c.page);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE == VGA_3th_Singer_Song_Proc, c.opened);
    if (c.opened) { EXPECT_EQ(std::string(g_VGA_NSinger, 4), "S1" + std::to_string(c.tile < 10 ? 0 : 1) +
                                                              std::to_string(c.tile % 10)); }
    EXPECT_EQ(g_save_mousex, -1);
    const int moved = std::abs(c.dx.back()) > 10 || c.dx.size() > 1;
    if (!c.opened) { EXPECT_EQ(singer.pic_click, -1); }
    if (c.page == c.start_page && moved && c.singers > 12) {
        // Snapped back: the page drawn in place.
        ASSERT_FALSE(shifted.empty());
        EXPECT_EQ(shifted.back().output_rect.x, 81);
        EXPECT_EQ(shifted.back().source_rect.x, 0);
        EXPECT_EQ(shifted.back().source_rect.width, 992);
    }
    if (c.singers <= 12) { EXPECT_TRUE(shifted.empty()) << "tiles never move"; }
}

INSTANTIATE_TEST_SUITE_P(
    Drags, SingerSlide,
    ::testing::Values(SlideCase{"tap moved 10", 36, 0, 3, {10}, 0, true},
                      SlideCase{"moved 11, snaps back", 36, 0, 3, {11}, 0, false},
                      SlideCase{"moved 30, snaps back", 36, 0, 3, {-30}, 0, false},
                      SlideCase{"31 right on page 0", 36, 0, 3, {31}, 2, false},
                      SlideCase{"31 left on page 2", 36, 2, 3, {-31}, 0, false},
                      SlideCase{"40 then back to 5 right", 36, 0, 3, {40, 5}, 2, false},
                      SlideCase{"40 then back to 5 left", 36, 0, 3, {-40, -5}, 1, false},
                      SlideCase{"one page, tap", 10, 0, 2, {0}, 0, true},
                      SlideCase{"one page, dragged", 10, 0, 2, {100}, 0, false}),
    [](const ::testing::TestParamInfo<SlideCase>& info) {
        std::string n = info.param.what;
        for (char& ch : n)
            if (!isalnum((unsigned char)ch)) ch = '_';
        return n;
    });

// A turn by a drag: the frames of the running tiles, the request for the pictures of the page
// beyond, and the page composed with its frames first.
TEST_F(SingerListPage, TurnOffsetsAndTheComposedNeighbour) {
    struct Case {
        int dx;
        int start_page, page, composed, mode;
    } cases[] = {{31, 0, 2, 1, 2}, {-31, 0, 1, 2, 1}};
    use_singers(25);  // the last page holds one singer
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        open_page();
        // The picture the turn composes into held another page's tiles.
        NEXUS_SurfaceHandle target = g_SingerPicture_Surface[c.dx > 0 ? 2 : 0];
        fill(target, 0xFF00FF00);
        const Point p = tile_centre(3);
        pass(9, p.x, p.y);
        pass(9, p.x + c.dx, p.y);
        NEXUS_SurfaceHandle current = g_SingerPicture_Surface[1];
        plat_graphics2d_record(true);
        pass(8, p.x + c.dx, p.y);
        const std::vector<PlatG2dRecord> frames = blits(current, g_surface_tbuf);
        plat_graphics2d_record(false);
        ASSERT_EQ(frames.size(), 11u);
        for (int k = 1; k <= 11; k++) {
            const int d = 31 + 86 * k;
            const PlatG2dRecord& r = frames[(size_t)(k - 1)];
            EXPECT_EQ(c.dx > 0 ? r.output_rect.x - 81 : r.source_rect.x, d) << "frame " << k;
            EXPECT_EQ(r.source_rect.width, 992 - d);
        }
        EXPECT_EQ(VGA_SingerCurrent_Page, c.page);
        EXPECT_EQ(g_singer_song_mode.load(), c.mode);
        EXPECT_EQ(g_singer_song_page.load(), c.composed);
        EXPECT_EQ(g_songlist_pic_flag.load(), PIC_SINGERS_DONE);
        // The composed page is the new neighbour on the side of the turn.
        NEXUS_SurfaceHandle composed = c.dx > 0 ? g_SingerPicture_Surface[0] : g_SingerPicture_Surface[2];
        EXPECT_EQ(composed, target);
        const int limit = get_singer_limit(c.composed);
        for (int i = 0; i < 12; i++) {
            const Rect& t = singer.pic_c[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(word(composed, t.x + 66, t.y + 70), word(g_SingerBase_Surface, 66, 70)) << "limit " << limit;
            EXPECT_EQ(word(composed, t.x + 1, t.y + 60), word(g_SingerBase_Surface, 1, 60));
        }
    }
}
int fly_sleeps;
// The rig's worker answers, and the screen taken at the fifth step of the fly-in.
void snapshot_fly_in(uint64_t us) {
    SingerListRig::compose_singers(us);
    if (us == 5000 && ++fly_sleeps == 5)
        plat_png_write(test_picture_path("singer_page_fly_in.png").c_str(), static_cast<uint32_t*>(g_VGA_surface_addr),
                       1280, 720);
}

// Pictures of the page for a person to look at: at rest, flying in, half turned, and the
// letter bar's pop-up with the box showing the typed letters.
TEST_F(SingerListPage, Snapshots) {
    fly_sleeps = 0;
    plat_clock_set_sleep_hook(snapshot_fly_in);
    open_page();
    plat_clock_set_sleep_hook(compose_singers);
    EXPECT_EQ(fly_sleeps, 10);
    snapshot("singer_page_at_rest.png");
    const Point p = tile_centre(3);
    pass(9, p.x, p.y);
    pass(9, p.x - 420, p.y);
    snapshot("singer_page_half_turned.png");
    pass(8, p.x - 420, p.y);
    EXPECT_EQ(VGA_SingerCurrent_Page, 1);
    pingyin.del_state = true;
    type_letter('z' - 'a');
    type_letter('h' - 'a');
    ASSERT_STREQ(g_VGA_Spare_Input, "zh");
    const Point k = key_centre('l' - 'a');
    pass(1, k.x, k.y);
    pass(1, k.x, k.y);
    EXPECT_EQ(singer.py_flag, 'l' - 'a');
    EXPECT_TRUE(pingyin.display);
    snapshot("singer_page_letters.png");
}
}  // namespace
