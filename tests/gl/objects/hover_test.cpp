// Hover redraws of the main page (mode 3) and the singer page (mode 2), and the main page's
// object animation.
#include "gl/objects/objects_fixture.h"
#include "gl/render_requests.h"

namespace {
// Moves the pointer over the main and singer pages and judges the result by the colour left in a
// picture and by the blits the 2-D engine recorded. Each hover() restarts the recording, so
// published() and restored() describe the latest call alone. The handlers remember what was last
// hovered, so the order of calls within a test matters; the base fixture clears that memory around
// each test. The two animation tests enter through Change_Render_Mode instead and follow the
// frames up to the final hover.
constexpr uint32_t kNormal = 0xFF00FF00, kSelected = 0xFFFF0000;

class MainHover : public PageObjects {
protected:
    GFX3D_P_Image pair1{};  // the picture of object 1 (icon pair 1: icons 2 and 3)

    void SetUp() override {
        PageObjects::SetUp();
        // These cells place the icons inside the picture; they do not decide the hit. The tests'
        // point (700, 300) selects icon 3, although x 700 lies in cell 2 (540 to 740).
        for (int i = 0; i < 7; i++) main_3th.pos_c[i] = Rect{100 + 220 * i, 200, 200, 150};  // gap 20
        for (int o : {2, 3}) {
            main_3th.vga_3th_surface[o].surface = surface(200, 150, kNormal);
            main_3th.icon_sel[o].surface = surface(200, 150, kSelected);
        }
        // Two icons of 200 with the gap of 20 between them make 440. It starts at 0, so an
        // untouched picture differs from both the normal and the selected colour.
        pair1.Surface = surface(440, 150, 0);
        g_Image_Singer[1] = &pair1;
        VEXO_CUR_INIT_PROC = vga_3th_init_main;
    }
    // What one call logs (stderr) and marks (stdout), the engine's records kept from it on.
    static std::string hover(int x, int y) {
        return quietly([=] { Update_MainPage_Icon(x, y); });
    }
    // Icon 3 is the right half of the pair's picture, from pos_c[2].w + gap.
    uint32_t icon3_pixel() const { return pixel_at(pair1.Surface, 220 + 10, 10); }
};

TEST_F(MainHover, HoverSelectsAndClearingRestoresTheNormalPicture) {
    hover(700, 300);
    EXPECT_EQ(icon3_pixel(), kSelected);
    ASSERT_EQ(published().size(), 1u);
    EXPECT_TRUE(published()[0] == (NEXUS_Rect{0, 0, 1280, 720}));

    hover(-1, -1);  // icon 3 remembered: band restored, normal picture, forgotten
    EXPECT_EQ(icon3_pixel(), kNormal);
    // The band starts at 285 - 100 = 185 and is 2 x 180 = 360 high.
    const int band_y = (720 - 150) / 2 - 100;
    ASSERT_EQ(restored().size(), 1u);
    EXPECT_TRUE(restored()[0] == (NEXUS_Rect{0, (int16_t)band_y, 1280, 2 * (150 + 30)}));

    hover(-1, -1);  // nothing remembered any more
    EXPECT_TRUE(plat_graphics2d_records().empty());
}

TEST_F(MainHover, SameIconOrNoIconWithoutMemoryDoesNothing) {
    hover(5, 5);
    EXPECT_TRUE(plat_graphics2d_records().empty());
    hover(700, 300);
    // Another point on the same icon: the record restarted with this call and stays empty.
    hover(701, 301);
    EXPECT_TRUE(plat_graphics2d_records().empty());
}

TEST_F(MainHover, OffTheMainPageOnlyLogs) {
    VEXO_CUR_INIT_PROC = VGA_3th_Init_Singer;
    const std::string log = hover(700, 300);
    EXPECT_NE(log.find("VEXO_CUR_INIT_PROC != vga_3th_init_main"), std::string::npos);
    EXPECT_TRUE(plat_graphics2d_records().empty());
    // Still the initial fill: neither the normal nor the selected picture was drawn.
    EXPECT_EQ(icon3_pixel(), 0u);
}

TEST_F(MainHover, ModeThreeAnimationRunsItsFramesAndPublishesTheScreen) {
    testing::internal::CaptureStdout();
    // One call made alone gives the text a single frame prints; counting that text in the
    // animation's output gives the number of frames. The first capture has to end before the next
    // begins, since gtest allows one per stream.
    GFX3D_Display_Show(nullptr);
    const std::string show = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Change_Render_Mode(3);
    testing::internal::GetCapturedStderr();
    const std::string marks = testing::internal::GetCapturedStdout();
    size_t shows = 0;
    for (size_t at = marks.find(show); at != std::string::npos; at = marks.find(show, at + 1)) shows++;
    EXPECT_EQ(shows, 53u);
    EXPECT_EQ(render_3d_on, 0);
    // -3 is the resting value, the same one the fixture's SetUp gives.
    EXPECT_EQ(frame_count, -3);
    // This test does not go through hover(), so the record reaches back to the end of the base
    // SetUp.
    ASSERT_FALSE(published().empty());
    EXPECT_TRUE(published().back() == (NEXUS_Rect{0, 0, 1280, 720}));
}

TEST_F(MainHover, ModeThreeAnimationEndsWithTheHoverAtThePointer) {
    // SetUp puts the pointer at (0, 0), where there is no icon; here it waits on icon 3 before the
    // animation starts.
    g_cur_mousex = 700;
    g_cur_mousey = 300;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Change_Render_Mode(3);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(icon3_pixel(), kSelected);
}

class SingerHover : public PageObjects {
protected:
    void SetUp() override {
        PageObjects::SetUp();
        VEXO_CUR_INIT_PROC = VGA_3th_Init_Singer;
        render_mode = 2;
        h_bar.bar_s[4] = Rect{100, 650, 40, 40};
        song.sl_base[0].surface = surface(512, 32, 0);
        // The total shown in the page number, the 5 of "1/5".
        VGA_SingerListCount = 5;
    }
    void TearDown() override {
        // The base TearDown destroys this surface, so the global lets go of it first.
        song.sl_base[0].surface = nullptr;
        h_bar = horizon_bar_s{};
        VGA_SingerListCount = 0;
        PageObjects::TearDown();
    }
    static std::string hover(int x, int y) {
        return quietly([=] { Update_SingerPage_NameColor(x, y); });
    }
};

TEST_F(SingerHover, ForcedRedrawPublishesOnlyThePageNumber) {
    hover(-3, -3);
    // "1/5" is three bytes of the 24-pixel font: 36 pixels wide.
    ASSERT_EQ(published().size(), 1u);
    EXPECT_TRUE(published()[0] == (NEXUS_Rect{140, 662, 36, 24}));
    bool field_restored = false;
    // The back buffer gets the whole 132-pixel field back from the saved page, while only the 36
    // pixels of text go to the screen.
    for (const NEXUS_Rect& r : restored()) field_restored |= r == (NEXUS_Rect{140, 662, 132, 24});
    EXPECT_TRUE(field_restored);
    hover(-3, -3);  // forced again although nothing moved
    EXPECT_EQ(published().size(), 1u);
}

TEST_F(SingerHover, PointerRedrawPublishesTheWholeScreenOncePerSinger) {
    hover(1100, 240);
    ASSERT_EQ(published().size(), 1u);
    EXPECT_TRUE(published()[0] == (NEXUS_Rect{0, 0, 1280, 720}));
    // Both points lie in name row 0, so the remembered singer is unchanged.
    hover(1100, 250);  // the same singer
    EXPECT_TRUE(published().empty());
}

TEST_F(SingerHover, NothingWhileThePageBarIsDraggedOrOffThePage) {
    g_page_bar_flag = 1;
    hover(1100, 240);
    EXPECT_TRUE(plat_graphics2d_records().empty());
    // Released again, so that the page alone is the reason for the second refusal.
    g_page_bar_flag = 0;
    VEXO_CUR_INIT_PROC = vga_3th_init_main;
    EXPECT_NE(hover(1100, 240).find("VEXO_CUR_INIT_PROC != VGA_3th_Init_Singer"), std::string::npos);
    EXPECT_TRUE(plat_graphics2d_records().empty());
}

TEST_F(SingerHover, EmptySingerListDrawsNoName) {
    GFX3D_P_Image picture{};
    picture.Surface = surface(512, 512, 0);
    g_Image_Singer[0] = &picture;
    VGA_SingerListCount = 0;
    // Every cell of the one-byte part is filled with a painting value. Without a font nothing
    // could be drawn, and the check for an empty picture would pass whatever the code did.
    root.write("/mnt/vod_tolm/font/fnt32chs.txt", std::string(0xC000, '\x40'));
    hover(1100, 240);  // singer 0 hovered: no singer to name
    EXPECT_EQ(pixel_at(picture.Surface, 4, 370), 0u);
    // The screen is still published, even with no name to draw.
    EXPECT_EQ(published().size(), 1u);
}
}  // namespace
