/*
 * Brings the TV and touch displays up on the host platform and checks what the start leaves
 * behind: display handles, formats, connected outputs, marker files, register writes and pixels.
 * Results land in globals such as g_display_TV and g_TV_surface_addr, so the fixture resets the
 * shared state around each test. The picture tests depend on order: start opens the displays,
 * Create_Surface makes the surfaces, and Show_BootLogo then fills them. Pixels are checked twice,
 * in the surface memory and in the picture each screen puts out.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "core/log/vexo_debug.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_cmdserver.h"
#include "platform/host/plat_fs.h"
#include "platform/display/plat_screen.h"
#include "support/bringup.h"
#include "support/test_root.h"

namespace {
// A fresh machine root with the command server, a manual clock and closed displays.
class Bringup : public ::testing::Test {
protected:
    void SetUp() override {
        plat_clock_set_manual(true);
        // A failed ASSERT returns from SetUp at once; GoogleTest then skips the test body but
        // still runs TearDown.
        ASSERT_EQ(plat_cmdserver_start(), 0);
        init_command_msg();
        plat_hdmi_set_monitor(plat_hdmi_default_monitor(), false);
        memset(&g_basic_setting, 0, sizeof g_basic_setting);
    }
    void TearDown() override {
        // The displays close first, while the command server still runs and the clock is still
        // manual.
        close_bringup();
        plat_cmdserver_stop();
        // The id is a global, so it is cleared here to keep a stopped server's id out of the next
        // test.
        command_msg_id = -1;
        plat_clock_set_manual(false);
    }
    // Puts the format in the global setting as well as in the argument, so both agree during the
    // switch. Returns the index that video_format_switch settled on, which can differ from the
    // request: 0 without a monitor gives 4.
    int start(int tv_format) {
        g_basic_setting.TV_format = (unsigned char)tv_format;
        return video_format_switch(tv_format);
    }
    // As a fixture member it is built before SetUp and destroyed after TearDown, so the root
    // outlasts the closing of the displays.
    TestRoot root;
};

NEXUS_VideoFormat format_of(NEXUS_DisplayHandle d) {
    NEXUS_DisplaySettings ds;
    NEXUS_Display_GetSettings(d, &ds);
    return ds.format;
}

// Takes a function instead of a connector because the connector handles must first be read from
// the platform configuration. The result is null for an output that feeds no display, which the
// composite check relies on.
NEXUS_DisplayHandle display_of(NEXUS_VideoOutput (*connector)(NEXUS_PlatformConfiguration&)) {
    NEXUS_PlatformConfiguration c;
    NEXUS_Platform_GetConfiguration(&c);
    return plat_output_display(connector(c));
}
NEXUS_VideoOutput hdmi(NEXUS_PlatformConfiguration& c) { return NEXUS_HdmiOutput_GetVideoConnector(c.outputs.hdmi[0]); }
NEXUS_VideoOutput composite(NEXUS_PlatformConfiguration& c) {
    return NEXUS_CompositeOutput_GetConnector(c.outputs.composite[0]);
}
NEXUS_VideoOutput component(NEXUS_PlatformConfiguration& c) {
    return NEXUS_ComponentOutput_GetConnector(c.outputs.component[0]);
}

// Overrides three properties of the default monitor; has_1080p changes just the 1080p entry, so
// the other formats keep their default support.
PlatHdmiMonitor monitor(bool readable, bool connected, bool has_1080p) {
    PlatHdmiMonitor m = plat_hdmi_default_monitor();
    m.readable = readable;
    m.connected = connected;
    m.supported[NEXUS_VideoFormat_e1080p] = has_1080p;
    return m;
}
}  // namespace

// A restart is expected exactly in the rows where the marker file changes. Automatic without a
// monitor creates the marker and asks for a restart; the second such start finds it and asks for
// none; a returning monitor removes it and asks again.
TEST_F(Bringup, TvFormatPicksDisplaysOutputsAndTheCompositeFallback) {
    struct Case {
        const char* name;
        int tv_format;
        PlatHdmiMonitor monitor;
        bool marker_before;
        int index;
        NEXUS_VideoFormat tv;
        int tv_display;
        bool marker_after, restart;
    } cases[] = {
        {"composite never probes", 4, monitor(false, false, false), false, 4, NEXUS_VideoFormat_eNtsc, 1, false, false},
        {"720p+480i", 5, monitor(true, true, true), false, 5, NEXUS_VideoFormat_eNtsc, 1, false, false},
        {"automatic, no monitor", 0, monitor(true, false, true), false, 4, NEXUS_VideoFormat_eNtsc, 1, true, true},
        {"automatic, status unreadable", 0, monitor(false, true, true), false, 4, NEXUS_VideoFormat_eNtsc, 1, true,
         true},
        {"second start without a monitor", 0, monitor(true, false, true), true, 4, NEXUS_VideoFormat_eNtsc, 1, true,
         false},
        {"automatic, monitor without 1080p", 0, monitor(true, true, false), false, 3, NEXUS_VideoFormat_e720p, 0,
         false, false},
        {"automatic, 1080p monitor", 0, monitor(true, true, true), false, 0, NEXUS_VideoFormat_e1080p, 0, false,
         false},
        {"monitor back after composite", 0, monitor(true, true, true), true, 0, NEXUS_VideoFormat_e1080p, 0, false,
         true},
        {"1080i without a monitor", 2, monitor(true, false, false), false, 2, NEXUS_VideoFormat_e1080i, 0, false,
         false},
        {"720p setting keeps 720p", 3, monitor(true, true, false), false, 3, NEXUS_VideoFormat_e720p, 0, false, false},
    };
    // All rows share one fixture with no TearDown between them, so each start switches over from
    // the displays of the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files left by the previous row would falsify the next: the unreadable-status row leaves
        // a restart request, while the row after it expects none.
        plat_remove("/tmp/format_480i");
        plat_remove("/tmp/restart0");
        if (c.marker_before) root.write("/tmp/format_480i", "");
        plat_hdmi_set_monitor(c.monitor, false);
        EXPECT_EQ(start(c.tv_format), c.index);
        EXPECT_EQ(plat_display_index(g_display_TV), c.tv_display);
        EXPECT_EQ(format_of(g_display_TV), c.tv);
        // The two displays have indexes 0 and 1, so the touch screen gets whichever the TV did not
        // take.
        EXPECT_EQ(plat_display_index(g_display_VGA), 1 - c.tv_display);
        EXPECT_EQ(format_of(g_display_VGA), NEXUS_VideoFormat_e720p);
        EXPECT_EQ(display_of(hdmi), g_display_TV);
        EXPECT_EQ(display_of(component), g_display_VGA);
        EXPECT_EQ(display_of(composite), c.tv == NEXUS_VideoFormat_eNtsc ? g_display_TV : nullptr);
        EXPECT_EQ(root.exists("/tmp/format_480i"), c.marker_after);
        EXPECT_EQ(root.read("/tmp/restart0"), c.restart ? "restart\n" : "");
        EXPECT_NE(g_window_TV, nullptr);
        EXPECT_NE(g_window_VGA, nullptr);
    }
}

// Format 9 is out of range and yields index 0, as automatic does with the default monitor. The
// following -1 must return that same index and leave the TV handle unchanged.
TEST_F(Bringup, NegativeIndexKeepsTheOpenDisplaysAndOutOfRangeMeansAutomatic) {
    EXPECT_EQ(start(9), 0);
    NEXUS_DisplayHandle tv = g_display_TV;
    EXPECT_EQ(video_format_switch(-1), 0);
    EXPECT_EQ(g_display_TV, tv);
    NEXUS_VideoWindowSettings ws;
    NEXUS_VideoWindow_GetSettings(g_window_VGA, &ws);
    EXPECT_EQ(ws.zorder, 1u);
    EXPECT_FALSE(ws.autoMaster);
}

TEST_F(Bringup, VgaInitWritesItsFourteenRegistersInOrder) {
    plat_registers_reset();  // every register reads 0
    vga_init();
    std::vector<PlatRegisterWrite> w = plat_registers_writes();
    const PlatRegisterWrite expected[] = {
        {0x408504, 0x00000005}, {0x408500, 0x00000000}, {0x408C08, 0x00000008}, {0x40413C, 0x00022220},
        {0x3B1024, 0x87024040}, {0x3B106C, 0x8087C03F}, {0x3B1078, 0x0299E041}, {0x3B107C, 0x0299E042},
        {0x3B1140, 0x00212018}, {0x3B11E8, 0x80000043}, {0x404128, 0x11133311}, {0x404134, 0x51111000},
        {0x40412C, 0x11112222}, {0x683208, 0x00B6C090},
    };
    // Must be fatal, because the loop below indexes w up to 13.
    ASSERT_EQ(w.size(), 14u);
    for (size_t i = 0; i < 14; i++) {
        EXPECT_EQ(w[i].offset, expected[i].offset) << i;
        EXPECT_EQ(w[i].value, expected[i].value) << i;
    }
    // The read-modify-write rows keep the other bits.
    plat_registers_reset();
    // Starting from all ones shows which bits are cleared, as starting from zero showed which are
    // set. For 0x40413C, bits 4 to 19 become 2222 while the low four and top twelve bits survive.
    Write_REG(0x408504, 0xFFFFFFFF);
    Write_REG(0x408500, 0xFFFFFFFF);
    Write_REG(0x40413C, 0xFFFFFFFF);
    vga_init();
    EXPECT_EQ(Read_REG(0x408504), 0xFFFFFFF5u);
    EXPECT_EQ(Read_REG(0x408500), 0xFF0FFFFFu);
    EXPECT_EQ(Read_REG(0x40413C), 0xFFF2222Fu);
}

namespace {
// A boot picture: left half red, right half blue.
std::string boot_picture(uint32_t left, uint32_t right) {
    std::vector<uint32_t> px(1280 * 720);
    for (int y = 0; y < 720; y++)
        for (int x = 0; x < 1280; x++) px[y * 1280 + x] = x < 640 ? left : right;
    // The length is passed explicitly because the pixels contain zero bytes, at which a plain
    // C-string conversion would stop.
    return std::string(reinterpret_cast<const char*>(px.data()), px.size() * 4);
}
// The width doubles as the row stride, so it must match the surface: 720 for the TV, 1280 for the
// touch screen.
uint32_t pixel(void* mem, int width, int x, int y) { return static_cast<uint32_t*>(mem)[y * width + x]; }
}  // namespace

TEST_F(Bringup, BootPictureShowsOnBothScreens) {
    root.write("/mnt/vod_tolm/vexo/data/logo_karpo.raw", boot_picture(0xFFFF0000, 0xFF0000FF));
    start(0);
    Create_Surface();
    EXPECT_EQ(pixel(g_VGA_surface_addr, 1280, 0, 0), 0u);
    Show_BootLogo(0);
    EXPECT_EQ(pixel(g_TV_surface_addr, 720, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(pixel(g_TV_surface_addr, 720, 719, 479), 0xFF0000FFu);
    EXPECT_EQ(pixel(g_VGA_surface_addr, 1280, 100, 700), 0xFFFF0000u);
    EXPECT_EQ(pixel(g_VGA_surface_addr, 1280, 1279, 0), 0xFF0000FFu);

    PlatPicture tv, touch;
    ASSERT_TRUE(plat_screen_picture(PlatScreen::tv, &tv));
    ASSERT_TRUE(plat_screen_picture(PlatScreen::touch, &touch));
    EXPECT_EQ(tv.width, 1920);
    // Row 540, column 100 lies in the red left half; column 1900 on the next line lies in the blue
    // right half.
    EXPECT_EQ(tv.pixels[1080 * 1920 / 2 + 100], 0xFFFF0000u);
    EXPECT_EQ(tv.pixels[1080 * 1920 / 2 + 1900], 0xFF0000FFu);
    EXPECT_EQ(touch.width, 1280);
    EXPECT_EQ(touch.pixels[360 * 1280 + 1000], 0xFF0000FFu);

    // A later switch of the TV format keeps both pictures on screen.
    g_basic_setting.TV_format = 4;
    // Show_BootLogo is not called again, so the 720-wide TV picture has to come from what was
    // already shown.
    video_format_switch(4);
    ASSERT_TRUE(plat_screen_picture(PlatScreen::tv, &tv));
    EXPECT_EQ(tv.width, 720);
    EXPECT_EQ(tv.pixels[240 * 720 + 10], 0xFFFF0000u);
    ASSERT_TRUE(plat_screen_picture(PlatScreen::touch, &touch));
    EXPECT_EQ(touch.pixels[360 * 1280 + 1000], 0xFF0000FFu);
}

TEST_F(Bringup, AnUnpackedAdvertisementReplacesTheLogoAndAMissingPictureIsLogged) {
    root.write("/mnt/vod_tolm/vexo/data/logo_karpo.raw", boot_picture(0xFFFF0000, 0xFFFF0000));
    root.write("/mnt/vod_tolm/cloud_ad_krpo/adv_pic0", boot_picture(0xFF00FF00, 0xFF00FF00));
    start(4);
    Create_Surface();
    Show_BootLogo(0);
    EXPECT_EQ(pixel(g_TV_surface_addr, 720, 10, 10), 0xFF00FF00u);

    plat_remove("/mnt/vod_tolm/cloud_ad_krpo/adv_pic0");
    plat_remove("/mnt/vod_tolm/vexo/data/logo_karpo.raw");
    // Fills the buffer with a value neither picture contains, so pixels left untouched by the
    // failed load can be recognised.
    memset(g_tbuf, 0x11, 1280 * 720 * 4);
    // Capturing stderr has to begin before the call that logs the failure.
    CaptureFd err(2);
    Show_BootLogo(0);
    EXPECT_NE(err.finish().find("open /mnt/vod_tolm/vexo/data/logo_karpo.raw fail!!!"), std::string::npos);
    EXPECT_EQ(pixel(g_TV_surface_addr, 720, 10, 10), 0x11111111u);  // the back buffer as it was
}
