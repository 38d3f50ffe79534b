#include <cstring>
#include <string>

#include "core/setup.h"
#include "playback/preview_player.h"
#include "vexo_vga/frame/preview_player_stub.h"
#include "vexo_vga/frame/touch_fixture.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/vga_pages.h"

namespace {
constexpr int kW = 1280;
constexpr uint32_t kPage = 0xFF405060u;  // the category page's background

// The classic surfaces with plain page backgrounds; main page shown, no video yet.
class ClassicBgVideo : public TouchScreen {
protected:
    void SetUp() override {
        TouchScreen::SetUp();
        make_page_surfaces();
        for (int s = 2; s <= 4; s++) fill(g_tmp_tbuf.mem[s], kPage + (uint32_t)s);
        fill(g_tmp_tbuf.mem[0], kPage + 3);
        g_vga_picture_index = 2;
        g_vga_preview_flag = 0;
        g_BG_play_flag = 0;
        g_BG_File_flag = 255;
        g_play_mp3_flag = 0;
        g_basic_setting.VGA_BG_Video_flag = 1;
        g_bg_video_wait_ms = 2000;
        g_VGA_Current_tips = nullptr;
    }
    void TearDown() override {
        g_vga_preview_flag = 0;
        g_BG_play_flag = 0;
        g_BG_File_flag = 255;
        g_basic_setting.VGA_BG_Video_flag = 0;
        TouchScreen::TearDown();
    }
    static int work_alpha(int x, int y) { return (int)(word(g_tmp_tbuf.mem[0], x, y) >> 24); }
    void video_file(int skin) { root.write("/mnt/net_bs/img" + std::to_string(skin + 1) + "/BG.mpg", "mpg"); }
};

TEST_F(ClassicBgVideo, AMissingFileIsTestedOnceUntilTheSkinSettingChanges) {
    PreviewPlayer player(3);
    VGA_BG_Video_set(2, 2, 1);
    EXPECT_EQ(g_BG_File_flag, 0);
    EXPECT_EQ(player.starts, 0);
    video_file(0);  // appears later: not looked for again under this skin
    VGA_BG_Video_set(2, 2, 1);
    EXPECT_EQ(player.starts, 0);
    EXPECT_EQ(g_BG_play_flag, 0);
    g_SetupData.VGA_BG = 1;
    video_file(1);
    VGA_BG_Video_set(2, 2, 1);
    EXPECT_EQ(player.starts, 1);
    EXPECT_EQ(g_BG_File_flag, 255);
    EXPECT_EQ(g_BG_play_flag, 3);
    EXPECT_STREQ(g_play_preview_path, "/mnt/net_bs/img2/BG.mpg");
}

TEST_F(ClassicBgVideo, APlayingVideoMakesTheTopOfThePageClearAndTheMaskOpaqueAgain) {
    PreviewPlayer player(3);
    video_file(0);
    // Category mask of skin 0 at (325, 301): a first row of 0, 255, 0x80 and 0, then zeros.
    std::string mask(617 * 2, '\0');
    mask[1] = (char)0xFF;
    mask[2] = (char)0x80;
    root.write("/mnt/vod_tolm/vexo/img1/two_.pcx", mask);
    VGA_BG_Video_set(2, 2, 1);
    ASSERT_EQ(g_BG_play_flag, 3);
    EXPECT_EQ(work_alpha(10, 10), 0);
    EXPECT_EQ(work_alpha(325, 301), 0);     // byte 0 keeps the cleared alpha
    EXPECT_EQ(work_alpha(326, 301), 255);   // 255: opaque
    EXPECT_EQ(work_alpha(327, 301), 0x80);
    EXPECT_EQ(work_alpha(10, 650), 255);    // the common bar stays opaque
    EXPECT_EQ(word(g_tmp_tbuf.mem[0], 10, 10) & 0xFFFFFFu, (kPage + 3) & 0xFFFFFFu);  // colour kept
}

TEST_F(ClassicBgVideo, SettingOffWithModeFiveLeavesThePlainBackgroundAndShowsTheHole) {
    g_basic_setting.VGA_BG_Video_flag = 0;
    VGA_BG_Video_set(2, 2, 5);
    EXPECT_EQ(word(g_tmp_tbuf.mem[0], 500, 100), kPage + 3);  // surface 3: the category background
    EXPECT_EQ(work_alpha(VGA_Pip_Position[0][0], VGA_Pip_Position[0][1]), 255);
    const short* v = VGA_Pip_Position[0];
    EXPECT_EQ(back()[v[1] * kW + v[0]] >> 24, 0u);  // the hole is in the page shown
    EXPECT_EQ(back()[(v[1] + v[3]) * kW + v[0]] >> 24, 255u);
    EXPECT_EQ(g_BG_play_flag, 0);
}

TEST_F(ClassicBgVideo, MaskRowsAndColumnsStayOnTheWorkSurface) {
    // 1300-byte rows, 100 of them, written near the bottom right corner.
    root.write("/mnt/vod_tolm/mask.bin", std::string(1300 * 100, (char)0x7F));
    fill(g_tmp_tbuf.mem[0], 0x00102030u);
    set_alpha("/mnt/vod_tolm/mask.bin", 1200, 680, 1300);
    EXPECT_EQ(work_alpha(1279, 719), 0x7F);
    EXPECT_EQ(work_alpha(1199, 719), 0);
    EXPECT_EQ(work_alpha(1279, 679), 0);
    set_alpha("/mnt/vod_tolm/none.bin", 0, 0, 1280);  // "No file": nothing changes
    EXPECT_EQ(work_alpha(0, 0), 0);
}

// The path items: each item's picture is one colour; where they overlap the last drawn shows.
class PathItems : public ClassicBgVideo {
protected:
    short path[40] = {};
    void SetUp() override {
        ClassicBgVideo::SetUp();
        for (int j = 0; j < 5; j++) {
            g_First_Surface[26 * j].surface = vexo_surface_create(172, 110);
            g_First_Surface[26 * j + 1].surface = vexo_surface_create(150, 170);
            NEXUS_Surface_GetMemory(g_First_Surface[26 * j + 1].surface, &g_First_Surface[26 * j + 1].mem);
            fill(g_First_Surface[26 * j + 1].mem, 0xFF000010u + (uint32_t)j);
        }
        First_Path = path;
        First_path_size = 10 * 4;  // ten points, items two points apart
        First_self_index = 0;
        First_Pos_index = 0;
    }
    void TearDown() override {
        for (Surface& s : g_First_Surface) {
            NEXUS_Surface_Destroy(s.surface);
            s = Surface{};
        }
        First_Path = nullptr;
        First_path_size = 0;
        ClassicBgVideo::TearDown();
    }
    static uint32_t frame_at(int x, int y) { return word(g_rotation_tbuf.mem[0], x, y); }
};

TEST_F(PathItems, ItemsAreDrawnFromTheTopDownAndInItemOrderWhenLevel) {
    for (int p = 0; p < 10; p++) path[2 * p] = 600, path[2 * p + 1] = 350;  // all on one point
    set_rotation_tbuf23();
    EXPECT_EQ(First_self_index, 1);
    EXPECT_EQ(frame_at(600 - 396, 350 - 212), 0xFF000014u);  // item 4 last
    path[2 * 4 + 1] = 360;  // item 2 lower on the screen: drawn last
    set_rotation_tbuf23();
    EXPECT_EQ(frame_at(600 - 396, 350 - 212), 0xFF000012u);
}

TEST_F(PathItems, AnyIndexWrapsIntoThePathAndAnEmptyPathDrawsNothing) {
    for (int p = 0; p < 10; p++) path[2 * p] = (short)(450 + 40 * p), path[2 * p + 1] = 350;
    for (int index : {-13, 7, 25}) {
        SCOPED_TRACE(index);
        First_Pos_index = index;
        int x = 0, y = 0;
        ASSERT_TRUE(vga_path_item_point(1, &x, &y));
        const int p = ((index + 2) % 10 + 10) % 10;
        EXPECT_EQ(x, 450 + 40 * p);
        set_rotation_tbuf23();
    }
    First_path_size = 2;  // less than a point
    EXPECT_FALSE(vga_path_item_point(0, nullptr, nullptr));
    set_rotation_tbuf23();
    EXPECT_EQ(frame_at(204, 138), 0u);
}
}  // namespace
