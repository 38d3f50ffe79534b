// Platform start and the video formats of the two displays: the TV on HDMI (probing the
// monitor) or composite, the touch monitor on the component output as RGB at 720p.
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "playback/vexo_player_tv.h"

namespace {
// The TV format index in use, -1 while the displays are closed. Main thread only.
int video_flag = -1;

// Indexed by the TV format index 0 to 5. Index 0, the automatic setting, starts from 1080p just as
// 1 does and may be lowered by the probe; 4 and 5 both give NTSC, which is the value that selects
// the composite path everywhere below.
constexpr NEXUS_VideoFormat kTvFormats[6] = {
    NEXUS_VideoFormat_e1080p, NEXUS_VideoFormat_e1080p, NEXUS_VideoFormat_e1080i,
    NEXUS_VideoFormat_e720p,  NEXUS_VideoFormat_eNtsc,  NEXUS_VideoFormat_eNtsc,
};

// Both the automatic fall-back to composite and the return to HDMI restart the program once.
void ask_for_restart() { exec_command("echo restart > /tmp/restart0"); }

// Each window loses its inputs and is closed before the display it was opened on. The handles are
// cleared so that nothing keeps using them until video_format_switch has opened new ones; the two
// framebuffer surfaces are left alone, because they are attached again afterwards.
void close_displays() {
    NEXUS_VideoWindow_RemoveAllInputs(g_window_TV);
    NEXUS_VideoWindow_Close(g_window_TV);
    NEXUS_VideoWindow_RemoveAllInputs(g_window_VGA);
    NEXUS_VideoWindow_Close(g_window_VGA);
    NEXUS_Display_Close(g_display_TV);
    NEXUS_Display_Close(g_display_VGA);
    g_window_TV = g_window_VGA = nullptr;
    g_display_TV = g_display_VGA = nullptr;
}

NEXUS_DisplayHandle open_display(unsigned index, NEXUS_VideoFormat format) {
    NEXUS_DisplaySettings ds;
    NEXUS_Display_GetDefaultSettings(&ds);
    ds.displayType = NEXUS_DisplayType_eAuto;
    ds.vecIndex = (int)index;
    ds.format = format;
    return NEXUS_Display_Open(index, &ds);
}

// Opens the TV on display 0 at 1080p with HDMI and asks the monitor. Returns the format the
// TV keeps (with *index updated), or NTSC after closing it again when no monitor answers
// with the automatic setting.
NEXUS_VideoFormat probe_hdmi(int* index, NEXUS_VideoFormat format) {
    NEXUS_VideoOutput hdmi = NEXUS_HdmiOutput_GetVideoConnector(platformConfig.outputs.hdmi[0]);
    // The display opens at 1080p whatever format was passed in; the format to keep is set only
    // once the monitor's status is known.
    g_display_TV = open_display(0, NEXUS_VideoFormat_e1080p);
    printf("Set Output Hdmi\n");
    BKNI_Sleep(200);
    NEXUS_Display_AddOutput(g_display_TV, hdmi);
    NEXUS_HdmiOutputStatus status;
    NEXUS_Error rc = NEXUS_HdmiOutput_GetStatus(platformConfig.outputs.hdmi[0], &status);
    DPRINTF(1, "hdmiStatus.preferredVideoFormat=%d", (int)status.preferredVideoFormat);

    const unsigned char setting = g_basic_setting.TV_format;
    // Without a monitor, only settings 0 and 4 give up HDMI. With setting 3 and an index of 3, for
    // example, an unplugged monitor still leaves the TV display open at 720p.
    if (rc == NEXUS_SUCCESS && (status.connected || (setting != 0 && setting != 4))) {
        NEXUS_DisplaySettings ds;
        NEXUS_Display_GetSettings(g_display_TV, &ds);
        if (status.connected) {
            // The marker file shows that an earlier start fell back to composite. Removing it
            // before asking keeps the restart to a single one. The request only writes a file, so
            // the set-up carries on to its end.
            if (setting == 0 && plat_exists("/tmp/format_480i")) {
                plat_remove("/tmp/format_480i");
                ask_for_restart();
            }
            if (status.videoFormatSupported[ds.format]) {
                *index = setting > 5 ? 0 : setting;
                format = kTvFormats[*index];
            } else if (*index == 0) {
                // An automatic index becomes 3 here, so the caller stores and returns the 720p
                // index instead of 0.
                format = NEXUS_VideoFormat_e720p;
                *index = 3;
                DPRINTF(1, "VideoFormat = %d, NEXUS_VideoFormat_e720p", (int)format);
            }
        }
        ds.format = format;
        NEXUS_Display_SetSettings(g_display_TV, &ds);
        // The connector is only lent to the probe: video_format_switch adds it again once the
        // touch monitor is set up.
        NEXUS_Display_RemoveOutput(g_display_TV, hdmi);
        return format;
    }
    // An existing marker means the restart was already asked for, so further probes without a
    // monitor do not ask again.
    if (!plat_exists("/tmp/format_480i")) {
        int fd = plat_open("/tmp/format_480i", O_WRONLY | O_CREAT | O_TRUNC);
        if (fd >= 0) close(fd);
        ask_for_restart();
    }
    *index = 4;
    NEXUS_Display_RemoveOutput(g_display_TV, hdmi);
    // Display 0 has to be free again, since on the composite path the touch monitor opens it and
    // the TV moves to display 1.
    NEXUS_Display_Close(g_display_TV);
    g_display_TV = nullptr;
    return NEXUS_VideoFormat_eNtsc;
}

void open_windows(bool composite) {
    NEXUS_VideoWindowSettings ws;
    g_window_TV = NEXUS_VideoWindow_Open(g_display_TV, 0);
    NEXUS_VideoWindow_GetSettings(g_window_TV, &ws);
    ws.forceCapture = composite;
    ws.autoMaster = false;
    NEXUS_VideoWindow_SetSettings(g_window_TV, &ws);
    NEXUS_VideoWindowMadSettings mad;
    NEXUS_VideoWindow_GetMadSettings(g_window_TV, &mad);
    mad.deinterlace = false;
    NEXUS_VideoWindow_SetMadSettings(g_window_TV, &mad);
    // The second call decides the final state: deinterlacing is switched off and then on, so it
    // ends on.
    mad.deinterlace = true;
    NEXUS_VideoWindow_SetMadSettings(g_window_TV, &mad);

    g_window_VGA = NEXUS_VideoWindow_Open(g_display_VGA, 1);
    // Reading the settings again refills ws, so the TV window's values are not carried over to
    // this one.
    NEXUS_VideoWindow_GetSettings(g_window_VGA, &ws);
    ws.forceCapture = composite;
    ws.autoMaster = false;
    ws.zorder = 1;
    NEXUS_VideoWindow_SetSettings(g_window_VGA, &ws);
}

// A clip_width of 0 keeps the display's own clip rectangle, and clip_height is then ignored.
NEXUS_Error enable_graphics(NEXUS_DisplayHandle display, uint16_t clip_width, uint16_t clip_height) {
    NEXUS_GraphicsSettings gs;
    NEXUS_Display_GetGraphicsSettings(display, &gs);
    gs.enabled = true;
    if (clip_width != 0) {
        gs.clip.width = clip_width;
        gs.clip.height = clip_height;
    }
    return NEXUS_Display_SetGraphicsSettings(display, &gs);
}
}  // namespace

// Has to run before video_format_switch, which reads the platform configuration and opens
// displays.
void Platform_Initial(void) {
    NEXUS_PlatformSettings settings;
    NEXUS_Platform_GetDefaultSettings(&settings);
    settings.openFrontend = false;
    NEXUS_Platform_Init_tagged(&settings);
    DPRINTF(1, "=================");
}

int video_format_switch(int format_index) {
    printf("g_basic_setting.TV_format=%d \n", g_basic_setting.TV_format);
    NEXUS_Platform_GetConfiguration(&platformConfig);
    // A negative index is a query once the displays are open: it returns the current index and
    // touches no display.
    if (format_index < 0 && video_flag >= 0) return video_flag;
    const bool reopened = video_flag >= 0;
    if (reopened) close_displays();

    // Out-of-range indices (also a negative one before the displays exist) mean automatic.
    int index = (format_index < 0 || format_index > 5) ? 0 : format_index;
    NEXUS_VideoFormat format = kTvFormats[index];
    // Indices 4 and 5 skip the probe. For the others the probe may change both index and format,
    // so everything below relies on its results and not on the argument.
    if (format != NEXUS_VideoFormat_eNtsc) format = probe_hdmi(&index, format);

    const bool composite = format == NEXUS_VideoFormat_eNtsc;
    if (composite) g_display_TV = open_display(1, NEXUS_VideoFormat_eNtsc);
    // The two displays swap roles: with HDMI the TV is 0 and the touch monitor 1, with composite
    // the TV is 1 and the touch monitor 0.
    const unsigned vga_index = composite ? 0 : 1;
    DPRINTF(1, "video_out_format = %d vga_dispindex=%d tv_dispindex=%d", (int)format, (int)vga_index,
            plat_display_index(g_display_TV));

    g_display_VGA = open_display(vga_index, NEXUS_VideoFormat_e720p);
    NEXUS_ComponentOutputSettings cs;
    NEXUS_ComponentOutput_GetSettings(platformConfig.outputs.component[0], &cs);
    cs.type = NEXUS_ComponentOutputType_eRGB;
    NEXUS_ComponentOutput_SetSettings(platformConfig.outputs.component[0], &cs);
    printf("Set Output VGA");
    NEXUS_Display_AddOutput(g_display_VGA, NEXUS_ComponentOutput_GetConnector(platformConfig.outputs.component[0]));
    vga_init();
    NEXUS_GraphicsSettings gs;
    NEXUS_Display_GetGraphicsSettings(g_display_VGA, &gs);
    DPRINTF(1, "graphicsSettings.clip.width = %d\n", (int)gs.clip.width);
    NEXUS_Error rc = enable_graphics(g_display_VGA, 0, 0);
    // A newly opened display has no framebuffer, so after a switch the existing surface is
    // attached again; the first opening attaches none here.
    if (reopened) NEXUS_Display_SetGraphicsFramebuffer(g_display_VGA, g_surface_VGA);

    printf("Set Output CVBS, rc = %d\n", (int)rc);
    if (composite) {
        rc = NEXUS_Display_AddOutput(g_display_TV,
                                     NEXUS_CompositeOutput_GetConnector(platformConfig.outputs.composite[0]));
    }
    printf("Set Output Hdmi, rc = %d\n", (int)rc);
    BKNI_Sleep(200);
    // HDMI is added on the composite path too, so the TV display then feeds both connectors.
    NEXUS_Display_AddOutput(g_display_TV, NEXUS_HdmiOutput_GetVideoConnector(platformConfig.outputs.hdmi[0]));
    Set_HDMI_Hotplug();
    printf("Set Output Hdmi\n");

    enable_graphics(g_display_TV, 720, 480);
    if (reopened) NEXUS_Display_SetGraphicsFramebuffer(g_display_TV, g_surface_TV);

    // Both displays must be open by now, as each window is opened on its own display.
    open_windows(composite);
    // Stored last, so a value of 0 or more means that displays and windows exist and the next
    // switch must close them.
    video_flag = index;
    return index;
}

void vga_init(void) {
    // The first four writes keep the bits outside their masks. Here only the low four bits become
    // 5.
    Write_REG(0x408504, (Read_REG(0x408504) & ~0xFu) | 5u);
    Write_REG(0x408500, Read_REG(0x408500) & 0xFF0FFFFFu);
    Write_REG(0x408C08, Read_REG(0x408C08) | 0x8u);
    // Replaces bits 4 to 19 and keeps the rest: 0xABC12345 becomes 0xABC22225.
    Write_REG(0x40413C, (Read_REG(0x40413C) & ~0xFFFF0u) | 0x22220u);
    static const struct {
        unsigned offset;
        uint32_t value;
    } kFixed[] = {
        {0x3B1024, 0x87024040}, {0x3B106C, 0x8087C03F}, {0x3B1078, 0x0299E041}, {0x3B107C, 0x0299E042},
        {0x3B1140, 0x00212018}, {0x3B11E8, 0x80000043}, {0x404128, 0x11133311}, {0x404134, 0x51111000},
        {0x40412C, 0x11112222}, {0x683208, 0x00B6C090},
    };
    // These registers are overwritten whole, in table order, without reading them first.
    for (const auto& r : kFixed) Write_REG(r.offset, r.value);
}
