// The calibration screen: four dots touched in turn, drawn straight onto the visible touch
// surface while the back buffer keeps the page. Main thread; blocks the loop until it ends.
#include <cstdio>
#include <cstring>

#include "core/settings/settings_store.h"
#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/frame/vga_text.h"
#include "vexo_vga/frame/touch_calibration.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"
#include "vexo_vga/frame/vga_surface.h"

namespace {
void read_serial(void) { Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 1); }
}  // namespace

// Each poll for a touch during calibration goes through this pointer, so it must never be null.
// The callers then look at DataX and DataY, where 0xFFFF on both axes means no finger.
void (*touch_calibration_input)(void) = read_serial;

namespace {
// The digit cell sits in the middle of the 1280 x 720 screen: 632 + 16 / 2 = 640 and 344 + 32 / 2
// = 360.
constexpr int kDot = 20, kDigitX = 632, kDigitY = 344, kDigitW = 16, kDigitH = 32, kStepSeconds = 6;
// Top-left corners, not centres: with a 20 pixel dot the first centre is (320, 240). The order
// matters to store_sample: 0 and 2 share the left column, 1 and 3 the right, 0 and 1 the upper
// row.
constexpr int kDots[4][2] = {{310, 230}, {950, 230}, {310, 470}, {950, 470}};
constexpr unsigned kYellow = 0xFFFFFF00u, kBlue = 0xFF0000FFu;
constexpr long long kStripWaitMs = 500;

// The surfaces of one run. dot_back is saved again for each place the dot takes, while digit_back
// is saved once, before anything is drawn over the picture.
struct Work {
    NEXUS_SurfaceHandle dot, dot_back, digit, digit_back;
};

void* pixels(NEXUS_SurfaceHandle s) {
    NEXUS_SurfaceMemory m;
    NEXUS_Surface_GetMemory(s, &m);
    return m.buffer;
}

// Writes w * h pixels in one run, so the surface's rows must follow each other without padding.
void fill(NEXUS_SurfaceHandle s, int w, int h, uint32_t argb) {
    auto* p = static_cast<uint32_t*>(pixels(s));
    for (int i = 0; i < w * h; i++) p[i] = argb;
}


// Pauses the strip thread; false when it did not answer in time (it may not run).
bool pause_strip(void) {
    // The request has to be in place before the wake, so that the woken thread finds it. Any value
    // other than 1 ends the wait below.
    g_control_msg = 1;
    vga_strip_wake();
    const uint64_t start = plat_clock_ms();
    while (g_control_msg == 1) {
        if (plat_clock_ms() - start > (uint64_t)kStripWaitMs) {
            DPRINTF(1, "the strip thread did not answer the pause within %lld ms", kStripWaitMs);
            return false;
        }
        // Polls almost without a pause for the first 2 ms to catch a quick answer, then once a
        // millisecond to spare the processor.
        plat_sleep_us(plat_clock_ms() - start < 2 ? 1 : 1000);
    }
    return true;
}

void show_picture(void) {
    char path[256];
    const char lang = g_SetupData.Language;
    const char* dir = lang == '2' ? "%s/vexo/data/english/%s" : (lang == '1' ? "%s/vexo/data/cht/%s" : "%s/vexo/data/%s");
    snprintf(path, sizeof path, dir, "/mnt/vod_tolm", "jiaoping.pcx");
    DPRINTF(1, "%s", path);
    const size_t bytes = 1280u * 720u * 4u;
    auto* screen = static_cast<unsigned char*>(g_VGA_surface_addr);
    size_t got = 0;
    if (FILE* f = plat_fopen(path, "rb")) {
        // The file is taken as raw 32-bit pixels and not decoded, whatever its extension: 1280 *
        // 720 * 4 = 3,686,400 bytes, with screen rows of exactly 5120 bytes.
        got = fread(screen, 1, bytes, f);
        fclose(f);
    } else {
        DPRINTF(1, "[%s,%d] %s", __FILE_NAME__, __LINE__, strerror(errno));
    }
    // A missing or short file gives a plain white screen, also over the part already read, and the
    // calibration still goes on.
    if (got != bytes) memset(screen, 0xFF, bytes);
    NEXUS_Surface_Flush(g_surface_VGA);
}

void draw_dot(Work& w, int x, int y) { vga_copy(&w.dot, 0, 0, &g_surface_VGA, x, y, kDot, kDot); }
void save_dot(Work& w, int x, int y) { vga_copy(&g_surface_VGA, x, y, &w.dot_back, 0, 0, kDot, kDot); }
void restore_dot(Work& w, int x, int y) { vga_copy(&w.dot_back, 0, 0, &g_surface_VGA, x, y, kDot, kDot); }
void erase_digit(Work& w) { vga_copy(&w.digit_back, 0, 0, &g_surface_VGA, kDigitX, kDigitY, kDigitW, kDigitH); }

void show_digit(Work& w, int digit) {
    const char text[2] = {(char)('0' + digit), 0};
    // Starts from the clean background each time, or the strokes of the previous digit would stay
    // under the new one.
    vga_copy(&w.digit_back, 0, 0, &w.digit, 0, 0, kDigitW, kDigitH);
    show_str32v_string(kYellow, kBlue, text, static_cast<uint32_t*>(pixels(w.digit)), static_cast<const uint32_t*>(pixels(w.digit_back)), kDigitW);
    NEXUS_Surface_Flush(w.digit);
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &w.digit, 0, 0, kDigitW, kDigitH, &g_surface_VGA, kDigitX, kDigitY,
                     kDigitW, kDigitH, &g_surface_VGA, kDigitX, kDigitY, kDigitW, kDigitH,
                     NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
}

// A message centred on the screen over what lies behind it, shown for two seconds.
void show_message(const char* text) {
    if (text == nullptr) text = "";  // the tables are filled at start-up
    // One 16 pixel cell per byte: a text of 8 bytes is 128 wide and starts at x = 576.
    const int len = (int)strlen(text), w = 16 * len, x = 640 - 8 * len;
    if (len == 0) return;
    NEXUS_SurfaceHandle back = vexo_surface_create(w, kDigitH), out = vexo_surface_create(w, kDigitH);
    vga_copy(&g_surface_VGA, x, kDigitY, &back, 0, 0, w, kDigitH);
    vga_copy(&back, 0, 0, &out, 0, 0, w, kDigitH);
    show_str32v_string(kYellow, kBlue, text, static_cast<uint32_t*>(pixels(out)), static_cast<const uint32_t*>(pixels(back)), w);
    NEXUS_Surface_Flush(out);
    // Nothing here takes the message off again; restore_screen later repaints the whole screen.
    vga_copy(&out, 0, 0, &g_surface_VGA, x, kDigitY, w, kDigitH);
    NEXUS_Surface_Destroy(back);
    NEXUS_Surface_Destroy(out);
    BKNI_Sleep(2000);
}

// Returns only when both axes read 0xFFFF, with no time limit. It overwrites DataX and DataY, so a
// sample must be stored before the call.
void wait_lift(void) {
    do {
        touch_calibration_input();
    } while (DataX != 0xFFFF || DataY != 0xFFFF);
}

void move_dot(Work& w, int step) {
    const int tx = kDots[step][0], ty = kDots[step][1];
    // One animation frame. The save must come before the draw and the restore before the next
    // save, because dot_back holds a single place.
    auto frame = [&](int x, int y) {
        save_dot(w, x, y);
        draw_dot(w, x, y);
        BKNI_Sleep(10);
        restore_dot(w, x, y);
    };
    if (step == 1 || step == 3) {
        for (int x = kDots[step - 1][0]; x < tx; x += 20) frame(x, ty);
    } else if (step == 2) {
        // The straight line from dot 1 to dot 2: x = 950 gives y = 230, x = 630 gives 350, and x =
        // 310 would give 470. It crosses the countdown digit, which the save and restore in each
        // frame keep whole until erase_digit.
        for (int x = 950; x > 310; x -= 20) frame(x, 470 - (3 * x - 930) / 8);
    }
    save_dot(w, tx, ty);
    erase_digit(w);
    draw_dot(w, tx, ty);
}

// Each edge is the mean of two touches: a left edge of 200 at step 0 and 210 at step 2 becomes
// 205. The steps must run in order, as later ones average with what earlier ones stored. The
// globals change at once, so a failed run has to reload them.
void store_sample(int step, int rx, int ry) {
    switch (step) {
    case 0: Rs232_touch_x = rx; Rs232_touch_y = ry; break;
    case 1: Rs232_touch_x_x = rx; Rs232_touch_y = (ry + Rs232_touch_y) / 2; break;
    case 2: Rs232_touch_x = (rx + Rs232_touch_x) / 2; Rs232_touch_y_y = ry; break;
    default: Rs232_touch_x_x = (rx + Rs232_touch_x_x) / 2; Rs232_touch_y_y = (ry + Rs232_touch_y_y) / 2; break;
    }
}

long now_seconds(void) {
    struct timeval tv;
    plat_gettimeofday(&tv);
    return (long)tv.tv_sec;
}

// One dot: true once it was touched, false after six seconds without a touch.
bool touch_step(Work& w, int step) {
    const int tx = kDots[step][0], ty = kDots[step][1];
    move_dot(w, step);
    BKNI_Sleep(1000);
    // A finger still down from the previous dot must not count for this one. The clock starts
    // after the lift, so holding on does not use up the time.
    wait_lift();
    // Whole seconds are compared, so the limit can come early: a start at 10.9 ends at 16.0, after
    // 5.1 seconds.
    const long s0 = now_seconds();
    long shown = 0;
    int level = 255, dir = -10;
    fill(w.dot, kDot, kDot, 0xFFFF0000u);
    for (;;) {
        draw_dot(w, tx, ty);
        touch_calibration_input();
        // A reading with only one axis at 0xFFFF is neither a touch here nor a lift in wait_lift.
        if (DataX != 0xFFFF && DataY != 0xFFFF) {
            store_sample(step, DataX, DataY);
            wait_lift();
            restore_dot(w, tx, ty);
            return true;
        }
        BKNI_Sleep(20);
        // The red pulses between 255 and 45 in steps of 10: 45 is the first level under 47 and
        // turns the direction, and 255 turns it back.
        level += dir;
        if (level < 47) dir = 10;
        if (level >= 255) level = 255, dir = -10;
        fill(w.dot, kDot, kDot, 0xFF000000u | (uint32_t)level << 16);
        // The countdown shows 6 after the first second and 1 as the step times out.
        const long e = now_seconds() - s0;
        if (e != shown && e >= 1) {
            shown = e;
            // The cap matters when a pass comes late: e = 8 would otherwise give -1, which is no
            // digit.
            show_digit(w, 7 - (int)(e > kStepSeconds ? kStepSeconds : e));
        }
        if (e >= kStepSeconds) break;
    }
    restore_dot(w, tx, ty);
    return false;
}

void restore_screen(void) {
    if (g_pip_status == 2) {
        OsdDrawTurn pixels(g_osd_draw_mutex);
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_surface_TV, 0, 0, 720, 480, nullptr, 0, 0, 0, 0, &g_surface_VGA,
                         0, 0, 1280, 720, NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
        return;
    }
    // The calibration drew only on the visible surface, so the back buffer still holds the page to
    // show.
    vga_copy(&g_surface_tbuf, 0, 0, &g_surface_VGA, 0, 0, 1280, 720);
    if (g_SetupData.VGA_BG != 2) {
        g_TVtoVGA_Fresh = 1;
        Disp_tv_vga();
    }
    Vexo_show_mouse();
}

void set_video_visible(bool visible) {
    if (g_window_VGA == nullptr) return;
    NEXUS_VideoWindowSettings s;
    // Reads the current settings first, so that only the visibility changes.
    NEXUS_VideoWindow_GetSettings(g_window_VGA, &s);
    s.visible = visible;
    NEXUS_VideoWindow_SetSettings(g_window_VGA, &s);
}

// The four dots and the result; the previous values come back from the file on failure.
void calibrate(Work& w) {
    for (int step = 0; step < 4; step++) {
        if (touch_step(w, step)) continue;
        // The message covers the same middle cell, so the digit has to go first.
        erase_digit(w);
        show_message(modify_string[0]);
        touch_calibration_input();
        Vexo_Read_Touch_Data();
        return;
    }
    erase_digit(w);
    const int left = Rs232_touch_x, right = Rs232_touch_x_x, top = Rs232_touch_y, bottom = Rs232_touch_y_y;
    if (!touch_calibration_compute(left, right, top, bottom)) {
        // Two taps with one raw value on an axis give no scale: nothing is kept.
        DPRINTF(1, "calibration refused: x %d..%d, y %d..%d", left, right, top, bottom);
        show_message(modify_string[0]);
        wait_lift();
        Vexo_Read_Touch_Data();
        return;
    }
    // Kept in memory either way: the words say whether the next start has it too.
    show_message(touch_calibration_save() ? modify_string[1] : setting_unsaved_in_use_text());
    wait_lift();
}
}  // namespace

void Vexo_Modifytouchsreen(void) {
    // Starts only while a finger is on the screen; the first touch_step waits for that finger to
    // lift.
    if (DataX == 0xFFFF && DataY == 0xFFFF) return;
    pause_strip();
    set_video_visible(false);
    show_picture();
    Work w{vexo_surface_create(kDot, kDot), vexo_surface_create(kDot, kDot), vexo_surface_create(kDigitW, kDigitH),
           vexo_surface_create(kDigitW, kDigitH)};
    // Must follow show_picture and precede the first dot, since each later erase of the digit
    // relies on this copy.
    vga_copy(&g_surface_VGA, kDigitX, kDigitY, &w.digit_back, 0, 0, kDigitW, kDigitH);
    calibrate(w);
    restore_screen();
    set_video_visible(true);
    // Replaces the pause request only once the screen is back, and not while g_pip_status is 2.
    if (g_pip_status != 2) g_control_msg = 2;
    for (NEXUS_SurfaceHandle s : {w.dot, w.dot_back, w.digit, w.digit_back}) NEXUS_Surface_Destroy(s);
    g_WaitForTouchScreenData_flag = 2;
}
