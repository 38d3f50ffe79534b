/*
 * Checks what the platform's displays show by composing them into a picture in memory and reading
 * single pixels back. Windows and a framebuffer are attached to an open display,
 * plat_display_picture or plat_screen_picture merges them by z-order and alpha, and the expected
 * colours are worked out by hand. Other tests cover which display counts as the touch screen or
 * the TV, the HDMI monitor's status with its hotplug callback, and the PNG writer and reader.
 * Displays, monitor and draw lock are state shared by the whole process, so the tests put back
 * what they open or set.
 */
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/display/nexus_display.h"
#include "platform/display/plat_png.h"
#include "platform/display/plat_screen.h"

namespace {
// Starts from the default settings and changes the format alone. The result is null when the index
// is already open, which one test relies on.
NEXUS_DisplayHandle open_display(unsigned index, NEXUS_VideoFormat format) {
    NEXUS_DisplaySettings ds;
    NEXUS_Display_GetDefaultSettings(&ds);
    ds.format = format;
    return NEXUS_Display_Open(index, &ds);
}

// The caller owns the surface and destroys it. Its pixels start at zero, which is fully
// transparent, so a test draws just the few pixels it needs.
NEXUS_SurfaceHandle surface(int w, int h) {
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetDefaultCreateSettings(&cs);
    cs.width = (uint16_t)w;
    cs.height = (uint16_t)h;
    return NEXUS_Surface_Create(&cs);
}

// The tests index this memory as y * width + x, which holds because a row has no padding after its
// pixels.
uint32_t* pixels(NEXUS_SurfaceHandle s) {
    NEXUS_SurfaceMemory m;
    NEXUS_Surface_GetMemory(s, &m);
    return static_cast<uint32_t*>(m.buffer);
}

uint32_t at(const PlatPicture& p, int x, int y) { return p.pixels[(size_t)y * p.width + x]; }
}  // namespace

// Video in a window under a graphics layer that is transparent except where drawn, and a
// half-transparent window above the graphics.
TEST(Screen, ComposesWindowsAndGraphicsByZOrderAndAlpha) {
    NEXUS_DisplayHandle d = open_display(0, NEXUS_VideoFormat_eNtsc);
    ASSERT_NE(d, nullptr);
    NEXUS_VideoWindowHandle video = NEXUS_VideoWindow_Open(d, 0);
    NEXUS_VideoWindowSettings ws;
    NEXUS_VideoWindow_GetSettings(video, &ws);
    // The window covers the upper left quarter of the 720x480 display, so (50, 50) and (100, 100)
    // lie in the video and (500, 300) lies outside it. The 2x2 frame is stretched to fill the
    // window.
    ws.position = NEXUS_Rect{0, 0, 360, 240};
    NEXUS_VideoWindow_SetSettings(video, &ws);
    const uint32_t red[4] = {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000};
    plat_window_show_frame(video, red, 2, 2);

    NEXUS_SurfaceHandle osd = surface(720, 480);
    pixels(osd)[5 * 720 + 5] = 0xFF0000FF;       // opaque blue
    pixels(osd)[100 * 720 + 100] = 0x80FFFFFF;   // half white
    NEXUS_GraphicsSettings gs;
    NEXUS_Display_GetGraphicsSettings(d, &gs);
    gs.enabled = true;
    gs.zorder = 1;
    NEXUS_Display_SetGraphicsSettings(d, &gs);
    NEXUS_Display_SetGraphicsFramebuffer(d, osd);

    NEXUS_VideoWindowHandle preview = NEXUS_VideoWindow_Open(d, 1);
    // The settings are read afresh for the second window, so the first one's position does not
    // carry over in the shared ws.
    NEXUS_VideoWindow_GetSettings(preview, &ws);
    ws.position = NEXUS_Rect{600, 400, 20, 20};
    // Above the graphics' z-order of 1, so this window is blended last.
    ws.zorder = 3;
    ws.alpha = 127;
    NEXUS_VideoWindow_SetSettings(preview, &ws);
    const uint32_t green = 0xFF00FF00;
    plat_window_show_frame(preview, &green, 1, 1);

    PlatPicture p;
    ASSERT_TRUE(plat_display_picture(d, &p));
    ASSERT_EQ(p.width, 720);
    ASSERT_EQ(p.height, 480);
    EXPECT_EQ(at(p, 5, 5), 0xFF0000FFu);      // graphics over video
    EXPECT_EQ(at(p, 50, 50), 0xFFFF0000u);    // video through the transparent OSD
    EXPECT_EQ(at(p, 100, 100), 0xFFFF8080u);  // 128/255 white over red: 255*128+0*127 -> 128
    EXPECT_EQ(at(p, 500, 300), 0xFF000000u);  // background
    EXPECT_EQ(at(p, 610, 410), 0xFF007F00u);  // green at alpha 127 over black, above the OSD

    // Taking the inputs away takes the picture away.
    NEXUS_VideoWindow_RemoveAllInputs(video);
    ASSERT_TRUE(plat_display_picture(d, &p));
    EXPECT_EQ(at(p, 50, 50), 0xFF000000u);

    // The windows go before the display they were opened on, and the framebuffer is destroyed once
    // no display uses it.
    NEXUS_VideoWindow_Close(preview);
    NEXUS_VideoWindow_Close(video);
    NEXUS_Display_Close(d);
    NEXUS_Surface_Destroy(osd);
}

// The clip names the part of the framebuffer that is stretched over the display. With 720x480 on
// 1920x1080 the last display column takes 1919 * 720 / 1920 = 719 and the last row 1079 * 480 /
// 1080 = 479, which is the one marked pixel.
TEST(Screen, GraphicsClipIsScaledToTheDisplayAndADestroyedFramebufferShowsNothing) {
    NEXUS_DisplayHandle d = open_display(1, NEXUS_VideoFormat_e1080p);
    NEXUS_SurfaceHandle osd = surface(720, 480);
    for (int i = 0; i < 720 * 480; i++) pixels(osd)[i] = 0xFF101010;
    pixels(osd)[479 * 720 + 719] = 0xFFABCDEF;
    NEXUS_GraphicsSettings gs;
    NEXUS_Display_GetGraphicsSettings(d, &gs);
    EXPECT_EQ(gs.clip.width, 1920);  // defaults to the display
    gs.enabled = true;
    gs.clip.width = 720;
    gs.clip.height = 480;
    NEXUS_Display_SetGraphicsSettings(d, &gs);
    NEXUS_Display_SetGraphicsFramebuffer(d, osd);
    PlatPicture p;
    ASSERT_TRUE(plat_display_picture(d, &p));
    ASSERT_EQ(p.width, 1920);
    EXPECT_EQ(at(p, 1919, 1079), 0xFFABCDEFu);
    EXPECT_EQ(at(p, 0, 0), 0xFF101010u);
    // The surface is destroyed while it is still set as the framebuffer. The next picture must
    // show the black background there and not read the freed pixels.
    NEXUS_Surface_Destroy(osd);
    ASSERT_TRUE(plat_display_picture(d, &p));
    EXPECT_EQ(at(p, 1919, 1079), 0xFF000000u);
    NEXUS_Display_Close(d);
}

// The touch screen is recognised by the component output attached to it, not by the order of
// opening: the TV's display is opened first here. An output belongs to one display at a time, and
// closing that display frees it.
TEST(Screen, TouchScreenIsTheComponentDisplayAndTheTvTheOther) {
    NEXUS_PlatformConfiguration config;
    NEXUS_Platform_GetConfiguration(&config);
    NEXUS_VideoOutput component = NEXUS_ComponentOutput_GetConnector(config.outputs.component[0]);
    NEXUS_VideoOutput composite = NEXUS_CompositeOutput_GetConnector(config.outputs.composite[0]);
    NEXUS_DisplayHandle tv = open_display(1, NEXUS_VideoFormat_eNtsc);
    NEXUS_DisplayHandle touch = open_display(0, NEXUS_VideoFormat_e720p);
    EXPECT_EQ(open_display(0, NEXUS_VideoFormat_e720p), nullptr);  // one open per index
    ASSERT_EQ(NEXUS_Display_AddOutput(touch, component), NEXUS_SUCCESS);
    ASSERT_EQ(NEXUS_Display_AddOutput(tv, composite), NEXUS_SUCCESS);
    EXPECT_NE(NEXUS_Display_AddOutput(tv, component), NEXUS_SUCCESS);  // already on the touch screen
    EXPECT_EQ(plat_output_display(component), touch);
    EXPECT_EQ(plat_screen_display(PlatScreen::touch), touch);
    EXPECT_EQ(plat_screen_display(PlatScreen::tv), tv);
    NEXUS_Display_Close(touch);
    EXPECT_EQ(plat_output_display(component), nullptr);
    EXPECT_EQ(plat_screen_display(PlatScreen::touch), nullptr);
    NEXUS_Display_Close(tv);
}

namespace {
// A drawer's lock around the TV's pictures: what the picture holds when the lock is let go, and
// at once a drawer that waited draws over the framebuffer.
struct DrawerWaiting {
    // The lock's callbacks take no arguments, so what they need and what they observe passes
    // through this global record.
    PlatPicture* picture = nullptr;
    uint32_t* framebuffer = nullptr;
    int locks = 0;
    size_t composed_while_held = 0;
};
DrawerWaiting g_drawer;
void drawer_lock() { g_drawer.locks++; }
// Runs at the moment the lock is let go. A picture size of 0 here shows that the full-size picture
// has not been built yet. Painting the whole framebuffer opaque green then makes any later read of
// it visible in the result.
void drawer_unlock() {
    g_drawer.composed_while_held = g_drawer.picture->pixels.size();
    for (int i = 0; i < 720 * 480; i++) g_drawer.framebuffer[i] = 0xFF00FF00;
}
constexpr PlatDrawLock kDrawerLock{drawer_lock, drawer_unlock};
}  // namespace

// The drawers wait on a TV picture only while it copies what the screen shows: the scaling to a
// full-HD picture (a good part of a second on a slow host) comes after, and the picture is the
// screen as it was under the lock, not what a drawer drew once it was let go.
TEST(Screen, APictureHoldsTheDrawersOnlyForItsCopyAndShowsTheScreenAsItWasThen) {
    NEXUS_DisplayHandle d = open_display(1, NEXUS_VideoFormat_e1080p);
    ASSERT_NE(d, nullptr);
    NEXUS_VideoWindowHandle video = NEXUS_VideoWindow_Open(d, 0);
    // One red pixel is enough, as the window left at its default position fills the display.
    const uint32_t red = 0xFFFF0000;
    plat_window_show_frame(video, &red, 1, 1);
    NEXUS_SurfaceHandle osd = surface(720, 480);
    pixels(osd)[10 * 720 + 700] = 0xFF0000FF;  // opaque blue on a transparent OSD
    NEXUS_GraphicsSettings gs;
    NEXUS_Display_GetGraphicsSettings(d, &gs);
    gs.enabled = true;
    gs.zorder = 1;
    gs.clip = NEXUS_Rect{0, 0, 720, 480};
    NEXUS_Display_SetGraphicsSettings(d, &gs);
    NEXUS_Display_SetGraphicsFramebuffer(d, osd);

    // It must start empty, since the size seen at the unlock is compared with 0.
    PlatPicture p;
    // Sets the two pointers and puts both counters back to 0.
    g_drawer = DrawerWaiting{&p, pixels(osd)};
    plat_screen_set_draw_lock(PlatScreen::tv, &kDrawerLock);
    // No output is attached, so the one open display counts as the TV.
    ASSERT_EQ(plat_screen_display(PlatScreen::tv), d);
    const bool made = plat_screen_picture(PlatScreen::tv, &p);
    // The lock is taken away before made is checked, because g_drawer points at this test's own
    // picture and surface.
    plat_screen_set_draw_lock(PlatScreen::tv, nullptr);
    ASSERT_TRUE(made);
    EXPECT_EQ(g_drawer.locks, 1);
    EXPECT_EQ(g_drawer.composed_while_held, 0u);
    ASSERT_EQ(p.width, 1920);
    // The added 1 steps inside the enlarged pixel. 700 * 1920 / 720 is cut to 1866, which maps
    // back to column 699.75, still the neighbour; 1867 maps back to 700.1.
    EXPECT_EQ(at(p, 700 * 1920 / 720 + 1, 10 * 1080 / 480 + 1), 0xFF0000FFu);
    EXPECT_EQ(at(p, 960, 540), 0xFFFF0000u);  // the video, not the drawer's later green
    NEXUS_VideoWindow_Close(video);
    NEXUS_Surface_Destroy(osd);
    NEXUS_Display_Close(d);
}

namespace {
struct HotplugSeen {
    int calls = 0;
    void* context = nullptr;
    int param = 0;
    bool other_thread = false;
};
HotplugSeen g_seen;
std::thread::id g_test_thread;
// Called on a platform thread. The test reads the record as soon as plat_hdmi_set_monitor returns,
// so the callback has to be finished by then.
void on_hotplug(void* context, int param) {
    g_seen.calls++;
    g_seen.context = context;
    g_seen.param = param;
    g_seen.other_thread = std::this_thread::get_id() != g_test_thread;
}
}  // namespace

// The second argument of plat_hdmi_set_monitor decides about the callback: true raises the
// hotplug, false changes the monitor quietly, which is why the count stays at 1 afterwards.
TEST(Hdmi, StatusFollowsTheMonitorAndHotplugCallsBackOnAPlatformThread) {
    NEXUS_PlatformConfiguration config;
    NEXUS_Platform_GetConfiguration(&config);
    NEXUS_HdmiOutputHandle hdmi = config.outputs.hdmi[0];
    NEXUS_HdmiOutputStatus st;
    ASSERT_EQ(NEXUS_HdmiOutput_GetStatus(hdmi, &st), NEXUS_SUCCESS);
    EXPECT_TRUE(st.connected);
    EXPECT_EQ(st.preferredVideoFormat, NEXUS_VideoFormat_e1080p);
    EXPECT_TRUE(st.videoFormatSupported[NEXUS_VideoFormat_e1080p]);

    NEXUS_HdmiOutputSettings hs;
    NEXUS_HdmiOutput_GetSettings(hdmi, &hs);
    int token = 0;
    hs.hotplugCallback = {on_hotplug, &token, 42};
    g_seen = {};
    NEXUS_HdmiOutput_SetSettings(hdmi, &hs);
    // Must be set before the monitor changes, as the callback compares its own thread with it.
    g_test_thread = std::this_thread::get_id();

    PlatHdmiMonitor m = plat_hdmi_default_monitor();
    m.supported[NEXUS_VideoFormat_e1080p] = false;
    m.preferred = NEXUS_VideoFormat_e720p;
    plat_hdmi_set_monitor(m, true);
    EXPECT_EQ(g_seen.calls, 1);
    EXPECT_EQ(g_seen.context, &token);
    EXPECT_EQ(g_seen.param, 42);
    EXPECT_TRUE(g_seen.other_thread);
    NEXUS_HdmiOutput_GetStatus(hdmi, &st);
    EXPECT_FALSE(st.videoFormatSupported[NEXUS_VideoFormat_e1080p]);
    EXPECT_EQ(st.preferredVideoFormat, NEXUS_VideoFormat_e720p);

    // A monitor that cannot be read makes the status call itself fail, so st is not looked at
    // after it.
    m.readable = false;
    plat_hdmi_set_monitor(m, false);
    EXPECT_EQ(g_seen.calls, 1);
    EXPECT_NE(NEXUS_HdmiOutput_GetStatus(hdmi, &st), NEXUS_SUCCESS);
    // Monitor and callback outlive the test, and the callback's context points at the local token,
    // so both are put back.
    plat_hdmi_set_monitor(plat_hdmi_default_monitor(), false);
    hs.hotplugCallback = {};
    NEXUS_HdmiOutput_SetSettings(hdmi, &hs);
}

// Width and height differ, so swapped dimensions would show, and the six pixels are all opaque.
// Writing into a directory that does not exist must return an error.
TEST(Png, WritesAndReadsBackTheSamePixels) {
    // mkdtemp writes the generated name over the X's, so this has to be a writable array.
    char dir[] = "/tmp/kvod-png-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string path = std::string(dir) + "/p.png";
    std::vector<uint32_t> in = {0xFF112233, 0xFF445566, 0xFFFFFFFF, 0xFF000000, 0xFF808080, 0xFFABCDEF};
    ASSERT_EQ(plat_png_write(path.c_str(), in.data(), 3, 2), 0);
    int w = 0, h = 0;
    std::vector<uint32_t> out;
    ASSERT_EQ(plat_png_read(path.c_str(), &w, &h, &out), 0);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(out, in);
    EXPECT_NE(plat_png_write((std::string(dir) + "/missing/x.png").c_str(), in.data(), 3, 2), 0);
    // rmdir removes an empty directory only, so the picture goes first.
    unlink(path.c_str());
    rmdir(dir);
}
