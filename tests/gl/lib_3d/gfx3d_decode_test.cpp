// The GFX3D native video decode over the platform's playback and decoders: one program with its
// audio, or a mosaic of one decoder per program captured side by side.
#include <gtest/gtest.h>

#include "core/boot/platform_init.h"
#include "gl/lib_3d/gfx3d_native.h"
#include "platform/display/nexus_display.h"
#include "platform/display/nexus_display_impl.h"
#include "platform/display/nexus_video_window.h"
#include "support/bringup.h"
#include "support/test_media.h"
#include "support/test_root.h"
#include "support/wait_real.h"

namespace {
// Plays a media file through the native decode level and checks what reaches the capture surface
// and the video window. SetUp opens the VGA display, the surfaces and the 3-D display and puts the
// stream into the test root; each test opens its own decode, and TearDown closes it. Pictures
// arrive as playback runs, so the tests poll in real time through capture_with and judge by single
// pixels, taking 0 as not yet painted.
class NativeDecode : public ::testing::Test {
protected:
    TestRoot root;
    GFX3D_NATIVE_Display display = nullptr;
    GFX3D_NATIVE_Decode decode = nullptr;

    void SetUp() override {
        NEXUS_DisplaySettings ds;
        NEXUS_Display_GetDefaultSettings(&ds);
        g_display_VGA = NEXUS_Display_Open(1, &ds);
        Create_Surface();
        // What the open prints is caught and dropped. The capture ends before the assertion, so a
        // failure message still reaches the real output.
        testing::internal::CaptureStdout();
        display = GFX3D_NATIVE_Display_Open(1280, 720);
        testing::internal::GetCapturedStdout();
        ASSERT_NE(display, nullptr);
        put_media(root, "four_tracks.ts", "/mnt/net1/mosaic.ts");
    }
    void TearDown() override {
        // Closing the decode takes the display handle, so the decode has to go first.
        GFX3D_NATIVE_Decode_Close(display, decode);
        GFX3D_NATIVE_Display_Close(display);
        close_bringup();
    }
    // Only the audio PID differs between callers: 0x101 where the program plays with sound, 0 in
    // the mosaic.
    static GFX3D_NATIVE_Channel program(uint16_t audio) {
        GFX3D_NATIVE_Channel ch{0x100, 0x100, audio, "MPEG2", "MPEG"};
        return ch;
    }
    // Waits for a capture whose pixel at (x, y) has been painted.
    NEXUS_SurfaceHandle capture_with(int x, int y, GFX3D_Rect* rect) {
        NEXUS_SurfaceHandle capture = nullptr;
        wait_real(
            [&] {
                // Asked for anew on each poll; the null check must stay ahead of the pixel read,
                // which dereferences the surface.
                capture = GFX3D_NATIVE_Decode_AcquireCapture(display, decode, rect);
                return capture != nullptr && pixel(capture, x, y) != 0;
            },
            15000);
        return capture;
    }
    static uint32_t pixel(NEXUS_SurfaceHandle s, int x, int y) {
        NEXUS_SurfaceMemory m;
        NEXUS_Surface_GetMemory(s, &m);
        // The pitch is in bytes, so a quarter of it is the row length in 32-bit pixels, which may
        // exceed the width.
        return static_cast<const uint32_t*>(m.buffer)[(size_t)y * (m.pitch / 4) + x];
    }
};

TEST_F(NativeDecode, OneProgramPlaysIntoItsChannelRectangleAndWindow) {
    decode = GFX3D_NATIVE_Decode_Open(display, 0, 352, 240, 1);
    ASSERT_NE(decode, nullptr);
    const GFX3D_NATIVE_Channel ch = program(0x101);
    const GFX3D_Rect rect{0, 0, 352, 240};
    ASSERT_EQ(GFX3D_NATIVE_Decode_Start(display, decode, &ch, &rect, 1, 1, "/mnt/net1/mosaic.ts"), 1);
    GFX3D_Rect captured{};
    NEXUS_SurfaceHandle capture = capture_with(10, 10, &captured);
    ASSERT_NE(capture, nullptr);
    // 1408 is four times the channel width of 352, so the capture reaches past the channel's
    // rectangle and x 400 can show that nothing was painted beside it.
    EXPECT_EQ(captured.iWidth, 1408);
    EXPECT_EQ(captured.iHeight, 720);
    EXPECT_EQ(pixel(capture, 400, 10), 0u);  // outside the channel's rectangle
    EXPECT_EQ(GFX3D_NATIVE_Decode_GetWidth(display, decode), 1408);

    // Taken from the platform's own display record, so the settings read below are what the
    // platform holds and not an answer of the level under test.
    NEXUS_VideoWindowHandle window = g_display_VGA->windows[0];
    ASSERT_NE(window, nullptr);
    const GFX3D_Rect place{100, 50, 352, 240};
    GFX3D_NATIVE_Decode_Display(display, decode, &place);
    NEXUS_VideoWindowSettings ws;
    NEXUS_VideoWindow_GetSettings(window, &ws);
    EXPECT_TRUE(ws.visible);
    EXPECT_EQ(ws.position.x, 100);
    // A null rectangle hides the window.
    GFX3D_NATIVE_Decode_Display(display, decode, nullptr);
    NEXUS_VideoWindow_GetSettings(window, &ws);
    EXPECT_FALSE(ws.visible);
}

TEST_F(NativeDecode, MosaicCapturesEachProgramIntoItsOwnRectangle) {
    decode = GFX3D_NATIVE_Decode_Open(display, 0, 352, 240, 2);
    ASSERT_NE(decode, nullptr);
    // Both channels carry the same PIDs, so only the rectangles tell the two pictures apart.
    const GFX3D_NATIVE_Channel ch[2] = {program(0), program(0)};
    const GFX3D_Rect rects[2] = {{0, 0, 352, 240}, {352, 0, 352, 240}};
    ASSERT_EQ(GFX3D_NATIVE_Decode_Start(display, decode, ch, rects, 2, 1, "/mnt/net1/mosaic.ts"), 1);
    GFX3D_Rect captured{};
    // The second rectangle covers x 352 to 703, so x 360 proves the second decoder painted. The
    // first is waited for separately because the two need not paint at the same time.
    ASSERT_NE(capture_with(360, 10, &captured), nullptr);
    EXPECT_TRUE(wait_real([&] { return capture_with(10, 10, &captured) != nullptr; }, 15000));
    // Into separate surfaces, one program a surface.
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetDefaultCreateSettings(&cs);
    cs.width = 352;
    cs.height = 240;
    NEXUS_SurfaceHandle surfaces[2] = {NEXUS_Surface_Create(&cs), NEXUS_Surface_Create(&cs)};
    // Both start at 0, 0 because each program now has a surface to itself.
    const GFX3D_Rect texture[2] = {{0, 0, 352, 240}, {0, 0, 352, 240}};
    EXPECT_EQ(GFX3D_NATIVE_Decode_Capture(display, decode, surfaces, 2, texture, 1), 2);
    EXPECT_NE(pixel(surfaces[1], 10, 10), 0u);
    for (NEXUS_SurfaceHandle s : surfaces) NEXUS_Surface_Destroy(s);
}

TEST_F(NativeDecode, WhatTheHostCannotOpenIsRefused) {
    EXPECT_EQ(GFX3D_NATIVE_Decode_Open(display, 2, 352, 240, 1), nullptr);   // decoders 0 and 1 only
    EXPECT_EQ(GFX3D_NATIVE_Decode_Open(display, 0, 352, 240, 3), nullptr);   // the host has two video decoders
    EXPECT_EQ(GFX3D_NATIVE_Decode_Open(display, 0, 352, 240, 17), nullptr);  // beyond the channel table
    decode = GFX3D_NATIVE_Decode_Open(display, 1, 352, 240, 1);
    ASSERT_NE(decode, nullptr);  // everything of the refused opens was given back
    const GFX3D_NATIVE_Channel ch = program(0x101);
    // A stream that is not in the root makes the start return 0; the decode stays open for
    // TearDown to close.
    EXPECT_EQ(GFX3D_NATIVE_Decode_Start(display, decode, &ch, nullptr, 1, 1, "/mnt/net1/none.ts"), 0);
}
}  // namespace
