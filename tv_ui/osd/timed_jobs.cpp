// The main loop's timed jobs: the banner job (clear the strip, or the page with the TV menus)
// and the effect-banner job, each counted from the first pass that sees it armed.
#include <cstring>

#include "core/setup.h"
#include "library/disc.h"
#include "library/usb/usb_dir.h"
#include "platform/host/plat_clock.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd/banner_draw.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"

// Armed by the main thread (banners, menus) and the player thread (song-start hook, disc
// keys); each field is one atomic store, the job check runs on the main thread.
std::atomic<char> JOBFlag1{0}, JOBStep1{0};
std::atomic<uint32_t> Clean_Start{0}, Clean_Sec{0};
std::atomic<char> JOBFlagEC{0}, JOBStepEC{0};
std::atomic<uint32_t> Clean_StartEC{0}, Clean_SecEC{0};
std::atomic<uint32_t> g_ECMessage_Width{0};
std::atomic<uint32_t> MT_Info_Flag{0};

uint64_t tv_clock_ms(void) { return plat_clock_ms(); }

namespace {
bool usb_music(void) { return g_USB_Mode != 0 && (g_video_type == 4 || g_video_type == 5); }

// Step 0 starts the count; true once the job's time is up.
bool job_due(std::atomic<char>& step, std::atomic<uint32_t>& start, uint32_t length, uint32_t now) {
    if (step == 0) {
        start = now;
        step = 1;
    }
    return step == 1 && now - start >= length;
}

// Closes every TV menu as the page job ends.
void close_menus(void) {
    banner_close_menus();
    MT_Info_Flag = 0;
    if (Show_Message == 2) Show_Message = 3;
}

// The banner job; true when it ended in this pass. false also when the BBE page holds it.
bool banner_job(uint32_t now, bool* hold) {
    const char kind = JOBFlag1;
    if (kind != 1 && kind != 3) return false;
    if (!job_due(JOBStep1, Clean_Start, Clean_Sec, now)) {
        *hold = kind == 3 && JOBStep1 == 1 && Show_BBE_SetupMenu_Flag != 0;
        return false;
    }
    if (Show_BBE_SetupMenu_Flag != 0) {
        *hold = true;  // due, retried once the page closes
        return false;
    }
    OsdDrawTurn turn(g_osd_draw_mutex);
    if (kind == 1) {
        tv_word_end(TV_WORD_STRIP);
        if (TVMenu == 0) TV_FillSurface(60, 30, 560, 35, 0);
        MT_Info_Flag = 0;
        JOBStep1 = 0;
        JOBFlag1 = 0;
        return true;
    }
    if (usb_music())
        MTBox(160, 367, 550, 431, 0);
    else
        banner_clear_osd();
    close_menus();
    MTShow_Scene(g_SceneMode);
    return true;
}

void effect_job(uint32_t now) {
    const char kind = JOBFlagEC;
    if (kind < 1 || kind > 4 || !job_due(JOBStepEC, Clean_StartEC, Clean_SecEC, now)) return;
    if (kind == 1 || kind == 3) {
        if (TVMenu == 0) MTClean_tv_screen_job_ec(kind);
        ForService_Flag = 0;
        JOBStepEC = 0;
        JOBFlagEC = 0;
        if (banner_public_play()) MTShow_Public();
        MTShow_Wechat();
        Start_Marquee();
        return;
    }
    MTClean_tv_screen_job_ec(kind);
    if (kind == 2) Start_Marquee();
    JOBStepEC = 0;
    JOBFlagEC = 0;
    ForService_Flag = 0;
}
}  // namespace

void MTCheck_Job(void) {
    if (JOBFlag1 == 0 && JOBFlagEC == 0) return;
    if (g_SetupFlag != 0 || (g_DVD_Mode == 1 && g_USB_Mode == 0)) return;
    // A full-screen mode, a touch USB page with its picture on the TV, or the TV USB mode's
    // slide show owns the whole TV: its banners' time-outs wait until it leaves (its exit clears
    // the TV), or they would clear and redraw banner strips over its pictures.
    if (tv_ir_ui.flag || g_usb_page_on_tv == USB_DIR_TYPE_PIC || g_usb_page_on_tv == USB_DIR_TYPE_AUDIO ||
        g_USB_Mode == 2)
        return;
    const uint32_t now = tv_clock_ms32();
    bool hold = false;
    if (banner_job(now, &hold)) {
        const bool usb = g_USB_Mode != 0 || g_usb_page_on_tv != 0;
        banner_redraw_marks(usb);
        if (!usb) Start_Marquee();
    }
    if (hold) return;  // the BBE page is up: this pass ends here
    // The TV USB media mode arms no effect banner and draws over the one before it: that
    // banner's time-out waits until the mode leaves, or it would cut a strip out of the mode's
    // lines and start the marquee over them.
    if (g_USB_Mode >= 1 && g_USB_Mode <= 4) return;
    effect_job(now);
}
