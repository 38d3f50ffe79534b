/*
 * Checks how finished pixels get from the back buffer to the screen with the mouse cursor laid
 * over them. The fixture fills the back buffer with a pattern and the screen with one plain
 * colour, so a pixel tells whether it was published, drawn over by the cursor or left alone. Tests
 * set the global cursor position and video state, call a publishing function and compare the
 * screen with a copy of the back buffer taken beforehand. The later tests cover the reading of
 * cursor files and the blit function underneath, including its lock.
 */
#include <cstring>
#include <thread>

#include "platform/host/bkni.h"
#include "support/test_root.h"
#include "vexo_vga/frame/touch_fixture.h"

namespace {
constexpr int kW = 1280, kH = 720;
const uint8_t kOpaqueRed[4] = {0, 0xFF, 0, 0};      // alpha byte 0: drawn at alpha 254
const uint8_t kClear[4] = {127, 0x12, 0x34, 0x56};  // alpha byte 127: nothing
const uint8_t kOpaqueBlue[4] = {0, 0, 0, 0xFF};

// A back buffer of distinct opaque pixels, a screen of one colour, and a cursor whose left half
// is opaque red (file mouse) or blue (mouse1, over an active item) and whose right half is clear.
class ScreenUpdate : public TouchScreen {
protected:
    std::vector<uint32_t> before;
    void SetUp() override {
        TouchScreen::SetUp();
        // Both cursor files must exist before Vexo_Create_Mouse_Surface, which loads them.
        root.write("/mnt/vod_tolm/vexo/data/mouse", cursor_file(16, kOpaqueRed, kClear));
        root.write("/mnt/vod_tolm/vexo/data/mouse1", cursor_file(16, kOpaqueBlue, kClear));
        Vexo_Create_Mouse_Surface(0);
        // The product wraps at 32 bits and the shift leaves 24, so the pattern fills the colour
        // bytes and never reaches the alpha byte. Pixel 1, for example, is 0xFF9E3779. Neighbours
        // differ widely, so a copy shifted by one pixel would be noticed.
        for (int i = 0; i < kW * kH; i++) back()[i] = 0xFF000000u | (uint32_t)(i * 2654435761u >> 8);
        for (int i = 0; i < kW * kH; i++) screen()[i] = 0xFF101010u;
        before.assign(back(), back() + kW * kH);
        g_cur_mousex = g_old_cur_mousex = 600;
        g_cur_mousey = g_old_cur_mousey = 300;
    }
    bool screen_untouched() const {
        for (int i = 0; i < kW * kH; i++)
            if (screen()[i] != 0xFF101010u) return false;
        return true;
    }
    // Compares the three colour bytes and skips alpha. The cursor is blended at 254 of 255, so a
    // trace of the pixel below shows through: pure red can come out as 254 instead of 255. A
    // difference of 2 leaves room for that and for rounding.
    static bool near(uint32_t got, uint32_t want) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs((int)(got >> shift & 0xFF) - (int)(want >> shift & 0xFF)) > 2) return false;
        return true;
    }
    // The screen shows the back buffer everywhere but the cursor's opaque half at (cx, cy).
    ::testing::AssertionResult shows_back_buffer_with_cursor(int cx, int cy, uint32_t colour) const {
        for (int y = 0; y < kH; y++)
            for (int x = 0; x < kW; x++) {
                uint32_t got = screen()[y * kW + x], under = before[(size_t)y * kW + x];
                bool cursor = x >= cx && x < cx + 16 && y >= cy && y < cy + 32;
                if (cursor ? !near(got, colour) : got != under)
                    return ::testing::AssertionFailure() << std::hex << "at " << std::dec << x << "," << y << ": "
                                                         << std::hex << got;
            }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(ScreenUpdate, PublishesOnlyWholeRectanglesOnTheScreen) {
    struct Case {
        const char* what;
        void (*publish)(int, int, int, int);
        int x, y, w, h, pip_status;
        bool publishes;
    };
    // A rectangle that does not fit is dropped whole, not clipped: x 1 plus width 1280 ends at
    // 1281, one past the edge. update_mouse_disp first grows its rectangle by 32 on all sides, so
    // 32, 32, 1216, 656 becomes 0, 0, 1280, 720, while x 31 becomes -1 and is refused. The
    // full-screen video (status 2) holds back update_disp but not the cursor's own update.
    const Case cases[] = {
        {"the whole screen", update_disp, 0, 0, 1280, 720, 0, true},
        {"one pixel too far right", update_disp, 1, 0, 1280, 720, 0, false},
        {"no width", update_disp, 0, 0, 0, 10, 0, false},
        {"video fills the screen", update_disp, 0, 0, 1280, 720, 2, false},
        {"grown rectangle, the whole screen", update_mouse_disp, 32, 32, 1216, 656, 0, true},
        {"grown rectangle one pixel off", update_mouse_disp, 31, 32, 1216, 656, 0, false},
        {"grown rectangle while the video fills the screen", update_mouse_disp, 32, 32, 1216, 656, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < kW * kH; i++) screen()[i] = 0xFF101010u;
        g_pip_status = c.pip_status;
        c.publish(c.x, c.y, c.w, c.h);
        if (c.publishes)
            EXPECT_TRUE(shows_back_buffer_with_cursor(600, 300, 0xFFFF0000u));
        else
            EXPECT_TRUE(screen_untouched());
        EXPECT_EQ(memcmp(back(), before.data(), before.size() * 4), 0) << "the back buffer keeps no cursor";
    }
}

TEST_F(ScreenUpdate, APartialRectangleGetsOnlyItsShareOfTheCursor) {
    update_disp(0, 0, 608, 720);  // the cursor at 600 lies half inside
    // The red half covers columns 600 to 615 and the rectangle ends before 608. Column 607 is
    // therefore red, and 608 keeps the fill colour although the cursor's red half reaches over it.
    for (int y = 300; y < 332; y++) {
        EXPECT_TRUE(near(screen()[y * kW + 607], 0xFFFF0000u));
        EXPECT_EQ(screen()[y * kW + 608], 0xFF101010u);
    }
}

TEST_F(ScreenUpdate, MovingTheCursorRestoresWhereItWasAndDrawsItAtTheNewPlace) {
    update_disp(0, 0, 1280, 720);
    // The old position stays at 600, 300, which is how Vexo_show_mouse knows what to restore. The
    // new one is the last that fits a 32 x 32 picture: 1248 + 32 = 1280 and 688 + 32 = 720.
    g_cur_mousex = 1248;
    g_cur_mousey = 688;
    g_pip_status = 2;  // the cursor still moves over a full-screen video
    Vexo_show_mouse();
    EXPECT_TRUE(shows_back_buffer_with_cursor(1248, 688, 0xFFFF0000u));
    EXPECT_EQ(memcmp(back(), before.data(), before.size() * 4), 0);

    // Over an active item the cursor is redrawn in place with the other picture.
    g_old_cur_mousex = g_cur_mousex;
    g_old_cur_mousey = g_cur_mousey;
    // With old and new position equal there is no move, so the change to the blue picture comes
    // from this flag.
    g_chang_mouse_flag = 1;
    Vexo_show_mouse();
    EXPECT_TRUE(shows_back_buffer_with_cursor(1248, 688, 0xFF0000FFu));
}

TEST_F(ScreenUpdate, CursorAlphaCountsTransparency) {
    EXPECT_EQ(word(g_mouse_mem, 0, 0), 0xFEFF0000u);   // alpha byte 0: opaque red at 254
    EXPECT_EQ(word(g_mouse_mem, 31, 31), 0x00123456u);  // alpha byte 127: clear
    uint8_t half[4] = {64, 1, 2, 3};
    root.write("/mnt/vod_tolm/vexo/data/mouse", cursor_file(32, half, half));
    vga_read_cursors(false);
    EXPECT_EQ(word(g_mouse_mem, 5, 5), 0x7E010203u);  // 254 - 2 x 64
}

TEST_F(ScreenUpdate, AShortCursorFileLeavesTheRestOfThePicture) {
    // 259 bytes are two full rows of 128 and three bytes of the next pixel. Pixel 31 of row 1 is
    // the last complete one and turns blue; the incomplete pixel at the start of row 2 must not be
    // half replaced.
    root.write("/mnt/vod_tolm/vexo/data/mouse", cursor_file(32, kOpaqueBlue, kOpaqueBlue).substr(0, 4 * 32 * 2 + 3));
    vga_read_cursors(false);
    EXPECT_EQ(word(g_mouse_mem, 31, 1), 0xFE0000FFu);
    EXPECT_EQ(word(g_mouse_mem, 0, 2), 0xFEFF0000u);  // still the red of the first file
}

TEST_F(ScreenUpdate, ABlitWithoutASourceDrawsNothingAndSaysWhere) {
    NEXUS_SurfaceHandle none = nullptr;
    CaptureFd out(1);
    Vexo_Graphics2Dx("page.cpp", 42, &none, 0, 0, 32, 32, nullptr, 0, 0, 0, 0, &g_surface_VGA, 0, 0, 32, 32,
                     NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
    // The capture works on the file descriptor, so text still waiting in the stdio buffer would be
    // missed without the flush.
    fflush(stdout);
    EXPECT_NE(out.finish().find("***!!!page.cpp>42 source surface null!!!***"), std::string::npos);
    EXPECT_TRUE(screen_untouched());
}

TEST_F(ScreenUpdate, TheFirstBlitsMakeOneLockBetweenThem) {
    // Without a mutex, the eight threads below compete to be the first blit, the one that has to
    // create it. Their strips are 100 pixels wide and do not overlap, so the result does not
    // depend on their order.
    BKNI_DestroyMutex(g_graphics2d_mutex);
    g_graphics2d_mutex = nullptr;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; t++)
        threads.emplace_back([t] {
            Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_surface_tbuf, t * 100, 0, 100, 100, nullptr, 0, 0, 0, 0,
                             &g_surface_VGA, t * 100, 0, 100, 100, NEXUS_BlitColorOp_eCopySource,
                             NEXUS_BlitAlphaOp_eCopySource);
        });
    for (std::thread& t : threads) t.join();
    ASSERT_NE(g_graphics2d_mutex, nullptr);
    // Steps of 37 put at least two samples into each 100-pixel strip.
    for (int x = 0; x < 800; x += 37) EXPECT_EQ(screen()[50 * kW + x], before[50 * kW + x]);
}
}  // namespace
