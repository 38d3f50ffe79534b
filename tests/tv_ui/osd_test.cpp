/*
 * Tests the drawing calls of the 720 x 480 TV OSD: fills, boxes, cursor, save and restore, the
 * copy onto the 1280 x 720 touch screen and the logo animation. A test draws, then checks the
 * pixels in surface memory, the operations the graphics engine recorded, or both. Global mode
 * flags decide whether a drawing is also copied to the touch screen, so the fixture resets them
 * before a test runs. Recording has to be switched on before the drawing whose operations are to
 * be checked.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/boot/platform_init.h"
#include "library/disc.h"
#include "platform/host/plat_clock.h"
#include "support/bringup.h"
#include "support/test_root.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/osd/marquee.h"
#include "vexo_vga/vexo_vga.h"

namespace {
// The engine and the three surfaces of the machine, without displays; the touch screen's
// work surfaces only when asked for.
class Osd : public ::testing::Test {
protected:
    void SetUp() override {
        Create_Surface();
        g_SetupFlag = 0;
        g_USB_Mode = 0;
        g_DVD_Mode = 0;
        g_pip_status = 0;
        // -1 stands for no layout kept; the first mirrored drawing replaces it with the current
        // g_pip_status.
        g_pip_mode_back = -1;
    }
    void TearDown() override {
        plat_graphics2d_record(false);
        NEXUS_Surface_Destroy(g_tmp_tbuf.surface[0]);
        // The pointer must go back to null, because an empty slot is how the drawing code knows
        // that there is no touch screen to copy to.
        g_tmp_tbuf.surface[0] = nullptr;
        NEXUS_Surface_Destroy(TV_original_OSD);
        TV_original_OSD = nullptr;
        close_bringup();
    }
    void build_touch_screen() {
        NEXUS_SurfaceCreateSettings cs;
        NEXUS_Surface_GetDefaultCreateSettings(&cs);
        cs.width = 1280;
        cs.height = 720;
        g_tmp_tbuf.surface[0] = NEXUS_Surface_Create(&cs);
    }
    static uint32_t tv(int x, int y) { return static_cast<uint32_t*>(g_TV_surface_addr)[y * 720 + x]; }
    static uint32_t vga(int x, int y) { return static_cast<uint32_t*>(g_VGA_surface_addr)[y * 1280 + x]; }
    // Fills recorded since the last call, as x, y, w, h, colour.
    static std::vector<std::vector<long>> fills() {
        // Operations other than fills are skipped without a check. Recording is started again
        // before returning, which empties the list, so consecutive calls in a test do not see each
        // other's fills.
        std::vector<std::vector<long>> out;
        for (const PlatG2dRecord& r : plat_graphics2d_records()) {
            if (r.kind != PlatG2dRecord::fill) continue;
            EXPECT_EQ(r.output, g_surface_TV);
            out.push_back({r.output_rect.x, r.output_rect.y, r.output_rect.width, r.output_rect.height,
                           (long)r.color});
        }
        plat_graphics2d_record(true);
        return out;
    }
};
}  // namespace

// A rectangle may touch the border but not pass it: 700 + 21 = 721 is over 720, and 470 + 11 = 481
// is over 480. Empty sizes are refused too. The box calls take two corners, so their log line
// shows the difference, as in 721 - 100 = 621.
TEST_F(Osd, RectanglesOutsideTheOsdAreRefusedWithTheirLogLine) {
    struct Case {
        void (*draw)();
        const char* log;
    } cases[] = {
        {[] { TV_FillSurface(700, 0, 21, 10, 0); }, "FILL ERROR!!! 700, 0 => 21 X 10"},
        {[] { TV_FillSurface(-1, 0, 5, 5, 0); }, "FILL ERROR!!! -1, 0 => 5 X 5"},
        {[] { TV_FillSurface(0, 470, 5, 11, 0); }, "FILL ERROR!!! 0, 470 => 5 X 11"},
        {[] { TV_FillSurface(10, 10, 0, 5, 0); }, "FILL ERROR!!! 10, 10 => 0 X 5"},
        {[] { MTBox(100, 100, 100, 120, 0); }, "FILL ERROR!!! 100, 100 => 0 X 20"},
        {[] { MTBox(100, 100, 721, 120, 0); }, "FILL ERROR!!! 100, 100 => 621 X 20"},
        {[] { MTBox_vol(0, 480, 10, 490, 0); }, "FILL ERROR!!! 0, 480 => 10 X 10"},
        {[] { TV_restore_OSD(0, 0, 721, 1); }, "FILL ERROR!!! 0, 0 => 721 X 1"},
        {[] { TV_save_OSD(0, 0, 1, 481); }, "SURFACE RANGE ERROR!!! 0, 0 => 1 X 481"},
    };
    plat_graphics2d_record(true);
    for (const Case& c : cases) {
        // A new capture of stderr for each case keeps a line logged by an earlier one from
        // satisfying this check.
        CaptureFd err(2);
        c.draw();
        EXPECT_NE(err.finish().find(c.log), std::string::npos) << c.log;
    }
    // Recording ran across all the cases, so an empty list shows that no refused call reached the
    // engine.
    EXPECT_TRUE(plat_graphics2d_records().empty());
    TV_FillSurface(0, 0, 720, 480, 0xFF123456);  // the whole OSD is fine
    EXPECT_EQ(tv(719, 479), 0xFF123456u);
}

TEST_F(Osd, BoxesFramesAndCursorAreTheirExactFills) {
    const long c = 0xFFFF0000;
    plat_graphics2d_record(true);
    MTBox(160, 367, 550, 431, 0);
    EXPECT_EQ(fills(), (std::vector<std::vector<long>>{{160, 367, 390, 64, 0}}));
    // The side bars run from y 100 to 146, where the bottom bar begins, and the right one ends at
    // 145 + 3 = 148, level with the horizontal bars.
    TV_DrawRectangle(100, 100, 2, 1, 0xFFFF0000);
    EXPECT_EQ(fills(), (std::vector<std::vector<long>>{
                           {100, 100, 48, 3, c}, {100, 146, 48, 3, c}, {100, 100, 3, 46, c}, {145, 100, 3, 46, c}}));
    // The last argument picks the cursor size: 0 gives a bar 16 wide, 31 rows below the given y
    // (90 + 31 = 121), and 1 a bar 24 wide, 46 rows below (136).
    MTCursor(136, 90, 0xFFFF0000, 0);
    EXPECT_EQ(fills(), (std::vector<std::vector<long>>{{136, 121, 16, 4, c}}));
    MTCursor(136, 90, 0xFFFFFF00, 1);
    EXPECT_EQ(fills(), (std::vector<std::vector<long>>{{136, 136, 24, 4, 0xFFFFFF00}}));
    EXPECT_EQ(tv(136, 136), 0xFFFFFF00u);
    EXPECT_EQ(tv(136, 135), 0u);
}

TEST_F(Osd, FillWaitsForTheEngine) {
    plat_graphics2d_set_busy_polls(5);
    unsigned before = plat_graphics2d_checkpoints();
    TV_FillSurface(0, 0, 10, 10, 0x50000000);
    // Five polls find the engine busy and the sixth finds it done. The counter is compared with
    // its earlier value because it may not start at zero.
    EXPECT_EQ(plat_graphics2d_checkpoints() - before, 6u);
}

TEST_F(Osd, RestoreGivesBackTheSavedPixels) {
    auto* px = static_cast<uint32_t*>(g_TV_surface_addr);
    // The shift leaves 24 bits, so the alpha stays 0xFF and no pattern pixel can equal the
    // 0x50000000 fill that follows.
    for (int i = 0; i < 720 * 480; i++) px[i] = 0xFF000000u | (uint32_t)(i * 2654435761u >> 8);
    std::vector<uint32_t> before(px, px + 720 * 480);
    TV_save_OSD(200, 100, 320, 240);
    TV_save_OSD(0, 0, 50, 50);  // saves of different rectangles coexist
    TV_FillSurface(0, 0, 720, 480, 0x50000000);
    TV_restore_OSD(200, 100, 320, 240);
    TV_restore_OSD(0, 0, 50, 50);
    for (int y = 0; y < 480; y++) {
        for (int x = 0; x < 720; x++) {
            bool saved = (x >= 200 && x < 520 && y >= 100 && y < 340) || (x < 50 && y < 50);
            // The saved areas end before 200 + 320 = 520 and 100 + 240 = 340. ASSERT stops at the
            // first wrong pixel instead of reporting up to 345600 of them.
            ASSERT_EQ(px[y * 720 + x], saved ? before[y * 720 + x] : 0x50000000u) << x << "," << y;
        }
    }
    TV_restore_OSD(600, 400, 10, 10);  // never saved: the backup's zero
    EXPECT_EQ(tv(605, 405), 0u);
}

TEST_F(Osd, InTheSetupTheOsdIsScaledOntoTheTouchScreen) {
    build_touch_screen();
    g_SetupFlag = 1;
    g_pip_status = 1;
    TV_FillSurface(0, 0, 360, 240, 0xFFFF0000);
    EXPECT_EQ(g_pip_mode_back, 1);
    EXPECT_EQ(g_pip_status, 2);
    // The copy was made during the fill itself, so nothing is left marked for later.
    EXPECT_EQ(g_TVtoVGA_Fresh, 0);
    // OSD column 359 reaches touch column 639 ((2*639+1)*720/2560 = 359), 640 takes 360.
    EXPECT_EQ(vga(639, 359), 0xFFFF0000u);
    EXPECT_EQ(vga(640, 359), 0u);
    // Rows scale the same way: touch row 359 reads OSD row 719 * 480 / 1440 = 239, the last one
    // filled, and row 360 reads 240.
    EXPECT_EQ(vga(639, 360), 0u);
    EXPECT_EQ(vga(0, 0), 0xFFFF0000u);

    // USB media and disc modes mirror as well; the layout to go back to is kept once.
    g_SetupFlag = 0;
    g_USB_Mode = 1;
    TV_FillSurface(0, 0, 720, 480, 0xFF00FF00);
    // g_pip_status is 2 by now, so keeping it a second time would lose the 1 to go back to.
    EXPECT_EQ(g_pip_mode_back, 1);
    EXPECT_EQ(vga(1279, 719), 0xFF00FF00u);
}

TEST_F(Osd, OutsideTheMirroringModesDrawingOnlyMarksThePicture) {
    build_touch_screen();
    TV_FillSurface(0, 0, 10, 10, 0xFFFF0000);
    EXPECT_EQ(g_TVtoVGA_Fresh, 1);
    EXPECT_EQ(vga(0, 0), 0u);
    EXPECT_EQ(g_pip_status, 0);

    // The song video fills the touch screen: the TV's drawing stays off it, marked for the
    // video window's return.
    g_pip_status = 2;
    g_pip_mode_back = 0;
    TV_FillSurface(0, 0, 720, 480, 0xFF00FF00);
    EXPECT_EQ(g_TVtoVGA_Fresh, 1);
    EXPECT_EQ(vga(0, 0), 0u);
    EXPECT_EQ(vga(640, 360), 0u);
    EXPECT_EQ(g_pip_status, 2);
    EXPECT_EQ(g_pip_mode_back, 0);
    g_pip_status = 0;

    // Before the touch screen is built nothing is copied or marked.
    NEXUS_Surface_Destroy(g_tmp_tbuf.surface[0]);
    g_tmp_tbuf.surface[0] = nullptr;
    g_SetupFlag = 2;
    TV_FillSurface(0, 0, 10, 10, 0xFF00FF00);
    // The mark was still 1 after the fill before, and the test does not reset it, so the 0 comes
    // from this call.
    EXPECT_EQ(g_TVtoVGA_Fresh, 0);
    EXPECT_EQ(g_pip_status, 0);
    EXPECT_EQ(vga(0, 0), 0u);
}

namespace {
// Frame k of the logo file is one colour: 0xFF0000kk.
std::string logo_file(int frames) {
    // A frame is 256 x 50 pixels of four bytes, 51200 bytes, and the frames follow one another
    // without a header. The frame number sits in the lowest byte, so counts up to 256 stay
    // distinct.
    std::string data;
    for (int k = 0; k < frames; k++) {
        std::vector<uint32_t> f(256 * 50, 0xFF000000u | (uint32_t)k);
        data.append(reinterpret_cast<const char*>(f.data()), f.size() * 4);
    }
    return data;
}
}  // namespace

TEST_F(Osd, LogoPlaysSeventyFramesThenRestsOnFrame29) {
    TestRoot root;
    root.write("/mnt/vod_tolm/vexo/LOGO.pcx", logo_file(70));
    // From here time moves only through plat_clock_advance_us, which makes the frame shown at each
    // step predictable.
    plat_clock_set_manual(true);
    g_Marquee_Flag = 0;
    TV_DrawLogoAnimation();
    EXPECT_EQ(tv(30, 30), 0u);  // marquee stopped: nothing drawn

    g_Marquee_Flag = 1;
    std::vector<uint32_t> shown;
    // One step more than there are frames: the steps 0 to 69 show the frames in order, and the
    // last shows the resting picture.
    for (int i = 0; i < 71; i++) {
        plat_clock_advance_us(34000);
        TV_DrawLogoAnimation();
        shown.push_back(tv(30, 30) & 0xFF);
    }
    for (int k = 0; k < 70; k++) ASSERT_EQ(shown[k], (uint32_t)k) << k;
    EXPECT_EQ(shown[70], 29u);
    // The picture lands scaled at (25, 25), 144 x 34.
    EXPECT_EQ(tv(25, 25) >> 24, 0xFFu);
    // The last covered pixel is 25 + 144 - 1 = 168 across and 25 + 34 - 1 = 58 down; one further
    // either way is untouched.
    EXPECT_EQ(tv(168, 58) >> 24, 0xFFu);
    EXPECT_EQ(tv(169, 58), 0u);
    EXPECT_EQ(tv(25, 59), 0u);

    // It rests about ten seconds before frame 0 comes again.
    TV_FillSurface(25, 25, 144, 34, 0);
    plat_clock_advance_us(9000000);
    TV_DrawLogoAnimation();
    EXPECT_EQ(tv(30, 30), 0u);
    plat_clock_advance_us(1100000);
    TV_DrawLogoAnimation();
    EXPECT_EQ(tv(30, 30), 0xFF000000u);
    // Clock mode and marquee flag are global and not reset by the fixture, so the test puts them
    // back itself.
    plat_clock_set_manual(false);
    g_Marquee_Flag = 0;
}
