// The platform's callbacks of the player: they run on the platform's callback thread and only
// set events and flags (and close the boot window).
#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "core/log/vexo_debug.h"
#include "core/vexo_uart.h"
#include "library/disc.h"
#include "playback/next_song.h"
#include "playback/player_pace.h"
#include "playback/vexo_player_tv.h"
#include "platform/host/plat_wake.h"
#include "tv_ui/remote/key_injection.h"

namespace {
constexpr uint8_t KEY_STOP = 25, KEY_REPLAY = 27;

// The context is the event handle put in the callback descriptor; null is accepted and sets
// nothing.
void set_event(void* context) {
    if (context != nullptr) BKNI_SetEvent(static_cast<BKNI_EventHandle>(context));
}
}  // namespace

// The USB media mode needs a second drive to go on with its file list.
void usb_stop_when_no_disk(void) {
    Get_MountCount(0);
    if (g_MountCount < 2) {
        // The stop is not carried out here: the key goes into the mailbox first and the wake
        // follows, so the woken main loop finds it.
        Box_IR = KEY_STOP;
        plat_main_wake();  // a key for the main loop
        DPRINTF(1, "g_USB_Mode = %d ==> Key_Stop", g_USB_Mode.load());
    }
}

// The PTS counts at 45 kHz: 112500 logs as 2.500 sec (112500 / 45000 = 2, remainder 22500 / 45 =
// 500). The event is set last, so a thread it wakes finds g_first_pts settled.
void first_pts(void* context, int) {
    NEXUS_VideoDecoderStatus status{};
    NEXUS_VideoDecoder_GetStatus(videoDecoder, &status);
    int32_t pts = (int32_t)status.pts;
    g_first_pts = pts;
    DPRINTF_EACH(3, "display  => %d x %d, pts %#x ===> %d.%03d sec, g_SongTotalSec = %d\n",
                 (int)status.displayHorizontalSize, (int)status.displayVerticalSize, (unsigned)status.pts,
                 (int)(status.pts / 45000), (int)(status.pts % 45000 / 45), (int)g_SongTotalSec);
    // A PTS of 0x80000000 or more turns negative in the signed cast and becomes 0 before the event
    // is set; g_first_pts itself starts at -1.
    if (pts < 0) {
        DPRINTF_EACH(1, "pts %#x ===> %d.%03d sec, g_SongTotalSec = %d\n", (unsigned)status.pts, pts / 45000,
                     pts % 45000 / 45, (int)g_SongTotalSec);
        g_first_pts = 0;
    }
    set_event(context);
}

void play_callback(void* context, int) { set_event(context); }

// The context is the event to set (the channel index rides in the parameter).
void data_callback(void* context, int) { set_event(context); }

// Turns the end of the stream into a stop_flag for the player: 1 at a plain end, 2 after the
// replay key or in a scene. The USB handling runs before that, and the player is woken once the
// flag stands.
void playend_callback(void* context, int) {
    set_event(context);
    DPRINTF_EACH(1, "end of file, stop_flag = %d \n", (int)stop_flag);
    const bool disc_mode = g_DVD_Mode == 1;
    if (g_USB_Mode >= 1 && g_USB_Mode <= 3) {
        if (disc_mode) {
            SearchAvailableFile();
        } else {
            Get_MountCount(0);
            if (g_MountCount >= 2)
                SearchAvailableFile();
            else
                usb_stop_when_no_disk();
        }
    }
    if (g_USB_Mode > 0 && !disc_mode) usb_stop_when_no_disk();
    if (g_SceneMode < 1) {
        // A score is asked for only with scoring on, F9_Flag clear, a known song length and no
        // boot video (first_play 2) ending.
        if (g_basic_setting.ScoreOn == 1 && F9_Flag == 0 && g_SongTotalSec != 0 && first_play != 2) g_show_score = 1;
        stop_flag = g_ir_key_received == KEY_REPLAY ? 2 : 1;
    } else {
        stop_flag = 2;
    }
    ir_key_clear();
    player_wake();  // the item ends: the player's pass comes at once
    // The boot video's window, opened by open_boot_window, goes with its item: input off, window
    // closed, handle nulled. first_play then leaves 2, so later ends do not close it again.
    if (first_play == 2) {
        NEXUS_VideoWindow_RemoveAllInputs(g_window_VGA_Preview);
        NEXUS_VideoWindow_Close(g_window_VGA_Preview);
        g_window_VGA_Preview = nullptr;
        DPRINTF(1, "boot video window closed");
        first_play = 1;
    }
    DPRINTF_EACH(1, "end of file, stop_flag = %d \n", (int)stop_flag);
}

void playend_callback3(void* context, int) {
    set_event(context);
    DPRINTF_EACH(1, " ************************* ");
    g_preview_playing = 2;
}

void hotplug_callback(void* context, int) {
    auto output = static_cast<NEXUS_HdmiOutputHandle>(context);
    // The TV display travels in the player's own global: a callback parameter is only an int.
    NEXUS_DisplayHandle display = g_display_TV;
    NEXUS_HdmiOutputStatus status{};
    NEXUS_Error rc = NEXUS_HdmiOutput_GetStatus(output, &status);
    printf("hotplug_callback ===> HDMI hotplug event: %s, rc = %d\n", status.connected ? "connected" : "not connected",
           (int)rc);
    printf("hotplug_callback ===> HDMI hotplug event: %s, rc = %d\n", status.hdmiDevice ? "HDMI" : "DVI", (int)rc);
    NEXUS_VideoOutput video = NEXUS_HdmiOutput_GetVideoConnector(output);
    if (rc == NEXUS_SUCCESS && status.connected) {
        NEXUS_DisplaySettings ds;
        NEXUS_Display_GetSettings(display, &ds);
        if (!status.videoFormatSupported[ds.format]) {
            printf("\nCurrent format not supported by attached monitor. Switching to preferred format %d\n",
                   (int)status.preferredVideoFormat);
            ds.format = status.preferredVideoFormat;
            NEXUS_Display_SetSettings(display, &ds);
        }
        // The output is detached before it is attached again, so one still on the display is not
        // added twice; hdmi_in_use reads 0 in between.
        rc = NEXUS_Display_RemoveOutput(display, video);
        DPRINTF(1, "NEXUS_Display_RemoveOutput =================> %d", (int)rc);
        hdmi_in_use = 0;
        rc = NEXUS_Display_AddOutput(display, video);
        DPRINTF(1, "NEXUS_Display_AddOutput =================> %d", (int)rc);
        hdmi_in_use = 1;
    } else if (hdmi_in_use) {
        // Reached on an unplug or a failed status read; a repeated unplug finds hdmi_in_use 0 and
        // detaches nothing.
        rc = NEXUS_Display_RemoveOutput(display, video);
        DPRINTF(1, "111 NEXUS_Display_RemoveOutput =================> %d", (int)rc);
        hdmi_in_use = 0;
    }
    BKNI_Sleep(50);
}

void Set_HDMI_Hotplug(void) {
    NEXUS_HdmiOutputSettings settings;
    NEXUS_HdmiOutput_GetSettings(platformConfig.outputs.hdmi[0], &settings);
    // The output handle is its own callback context, which tells hotplug_callback which output to
    // query; the other settings keep the values just read.
    settings.hotplugCallback = NEXUS_CallbackDesc{hotplug_callback, platformConfig.outputs.hdmi[0], 0};
    NEXUS_HdmiOutput_SetSettings(platformConfig.outputs.hdmi[0], &settings);
}
