// Sparkles over the classic pages: paced on the clock, kept inside their two areas, resting on
// list pages, under the full-screen video and the Others pop-up.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/display/nexus_graphics2d.h"
#include "support/manual_clock.h"
#include "vexo_vga/frame/touch_fixture.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

namespace {
// Fixture that judges sparkles by the recorded blits of the graphics engine instead of by pixels.
// Time comes from the manual clock, so a step happens at an exact millisecond and nothing waits in
// real time.
class Sparkles : public TouchScreen {
protected:
    ManualClock clock;
    void SetUp() override {
        TouchScreen::SetUp();
        Vexo_Create_Tmp_Vga_Surface(0);
        std::string frames;
        // The picture file is five 200x200 frames end to end, in greys from 0xFF101010 for the
        // first to 0xFF505050 for the last.
        for (uint32_t k = 0; k < 5; k++) frames += solid_picture(200, 200, 0xFF000000u | (k + 1) * 0x101010u);
        root.write("/mnt/vod_tolm/vexo/img1/xingxing.pcx", frames);
        g_vga_picture_index = 1;
        VEXO_CUR_PROC = nullptr;
        vga_sparkles_reset();
        // A fixed seed gives the same random sequence on every run with the same C library.
        srand(7);
        // Recording starts last, so the blits made while the surfaces were set up are not counted
        // as sparkle work.
        plat_graphics2d_record(true);
    }
    void TearDown() override {
        plat_graphics2d_record(false);
        vga_sparkles_reset();
        VEXO_CUR_PROC = nullptr;
        TouchScreen::TearDown();
    }
    // The engine's work since the last call.
    static std::vector<PlatG2dRecord> work() {
        // The records are copied out before recording starts anew. Reading them therefore uses
        // them up: a second call sees only what was drawn in between.
        std::vector<PlatG2dRecord> out = plat_graphics2d_records();
        plat_graphics2d_record(true);
        return out;
    }
    // The sparkle frames drawn into the back buffer.
    static std::vector<NEXUS_Rect> sparkles(const std::vector<PlatG2dRecord>& records = work()) {
        // A sparkle is recognised by its blending blit into the back buffer from a source 200
        // wide, the full frame width; the output rectangle holds the scaled size.
        std::vector<NEXUS_Rect> out;
        for (const PlatG2dRecord& r : records)
            if (r.kind == PlatG2dRecord::blit && r.output == g_surface_tbuf && r.alphaOp == NEXUS_BlitAlphaOp_eCombine &&
                r.source_rect.width == 200)
                out.push_back(r.output_rect);
        return out;
    }
    static void step_after(unsigned ms) {
        plat_clock_advance_us(ms * 1000ull);
        XingXing_disp();
    }
};

TEST_F(Sparkles, TheyStayInsideTheirAreasAndComeAndGo) {
    int left = 0, right = 0, erased = 0;
    // 300 steps of 100 ms make 30 seconds of clock time, enough for sequences to end and leave
    // their slots.
    for (int i = 0; i < 300; i++) {
        step_after(100);
        // Taken once and handed to sparkles(): its default argument would use up the records, and
        // the search for erasing blits below would find none.
        const std::vector<PlatG2dRecord> records = work();
        for (const NEXUS_Rect& r : sparkles(records)) {
            SCOPED_TRACE(testing::Message() << "step " << i << " at " << r.x << "," << r.y << " size " << r.width);
            EXPECT_EQ(r.width, r.height);
            EXPECT_GE(r.width, 50);
            EXPECT_LE(r.width, 200);
            // x = 1000 lies between the two areas. On the left a sparkle must end by x = 260, so
            // one of size 200 can start no further right than 60.
            if (r.x < 1000) {
                left++;
                EXPECT_GE(r.x, 0);
                EXPECT_LE(r.x + r.width, 260);
                EXPECT_GE(r.y, 0);
            } else {
                right++;
                EXPECT_LE(r.x + r.width, 1247);
                EXPECT_GE(r.y, 130);
            }
            EXPECT_LE(r.y + r.height, 500);
        }
        // An ended sequence puts the page back: the slot's rectangle copied from the saved page.
        for (const PlatG2dRecord& r : records)
            if (r.kind == PlatG2dRecord::blit && r.output == g_surface_tbuf && r.source == g_tmp_tbuf.surface[0] &&
                r.alphaOp != NEXUS_BlitAlphaOp_eCombine)
                erased++;
    }
    EXPECT_GT(left, 20);
    EXPECT_GT(right, 20);
    EXPECT_GT(erased, 2);
}

TEST_F(Sparkles, NoStepWithinAHundredMillisecondsNorWhereTheyRest) {
    step_after(100);
    ASSERT_EQ(sparkles().size(), 1u) << "slot 0 starts at once";
    struct Case {
        const char* name;
        unsigned after_ms;
        int picture, pip;
        bool others;
    };
    const Case rests[] = {
        {"99 ms after the last step", 99, 1, 0, false},
        {"a list page", 100, 3, 0, false},
        {"the song video fills the screen", 100, 1, 2, false},
        {"the Others pop-up", 100, 1, 0, true},
    };
    // The first case stops at 99 ms. The second adds 100 ms, 199 since the last drawing, so there
    // the pace no longer holds sparkles back and only the page state can.
    for (const Case& c : rests) {
        SCOPED_TRACE(c.name);
        g_vga_picture_index = c.picture;
        g_pip_status = c.pip;
        VEXO_CUR_PROC = c.others ? Vexo_VGA_Proc_Other : nullptr;
        step_after(c.after_ms);
        EXPECT_TRUE(sparkles().empty());
        g_vga_picture_index = 1;
        g_pip_status = 0;
        VEXO_CUR_PROC = nullptr;
    }
    // Shows that the sparkles were resting and not ended: with the page state restored, one more
    // step draws again.
    step_after(100);
    EXPECT_FALSE(sparkles().empty());
}

TEST_F(Sparkles, AMissingPictureDrawsNothing) {
    std::filesystem::remove(root.host("/mnt/vod_tolm/vexo/img1/xingxing.pcx"));
    for (int i = 0; i < 20; i++) step_after(100);
    // The whole record must be empty, so a missing picture may not cause erasing or other blits
    // either.
    EXPECT_TRUE(plat_graphics2d_records().empty());
}
}  // namespace
