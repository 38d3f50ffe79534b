// The TV clock page (setup page 84), its field editor, the periodic refresh and the boot-time
// clock-setting mode.
#include <cstdio>
#include <cstring>

#include "core/boot/main_loop_wait.h"
#include "core/serial/vexo_rtc.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

// It is 1 while the field editor is open: RTC_Modify_Time sets it on key 85 and save_time clears
// it. Meanwhile RTC_Upadate_Display returns before its clock command and redraw, so the refresh
// does not paint over the field being edited.
char RTCModify;               // main thread only
// At 1 the page runs in the boot-time mode: the editor shows another help line, and saving ends in
// wait_for_restart instead of going back to the page.
unsigned char Boot_RTC_Set;   // main thread only
const char* const boot_set_clock_file[3] = {"server.met", "rtc_set.met", "rtc_time.met"};

namespace {
constexpr uint32_t kPage = 0xFF0080C0, kYellow = 0xFFFFFF00, kRed = 0xFFFF0000, kBlue = 0xFF0000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;
constexpr uint64_t kRefreshMs = 250 * MAIN_LOOP_IDLE_MS;

const char* rtc_msg(int row) { return RTC_MSG[row] != nullptr ? RTC_MSG[row] : ""; }
int len(const char* text) { return (int)strlen(text); }

// Field boxes: year, month, date, hour, minute, and the clock byte each edits.
struct Field {
    int x1, y1, x2, y2, byte;
};
// The boxes must match the text positions in draw_clock, where a character is 24 pixels wide: the
// date starts at x 240, so the month, its sixth character, is at 240 + 5 * 24 = 360.
constexpr Field kFields[5] = {{288, 163, 336, 215, 6},
                              {360, 163, 408, 215, 5},
                              {432, 163, 480, 215, 3},
                              {300, 253, 348, 305, 2},
                              {372, 253, 420, 305, 1}};

// Up (+1) or down (-1) with wrapping inside the field's range.
void step_field(int field, int delta) {
    unsigned char* t = RTC_TIME;
    const Field& f = kFields[field];
    int lo = 0, hi = 0;
    switch (field) {
        case 0: hi = 99; break;
        case 1: lo = 1; hi = 12; break;
        // The limit follows the month and year as edited so far, so changing either can leave the
        // date too high until it is stepped or clamp_date runs.
        case 2: lo = 1; hi = rtc_month_days(rtc_from_bcd(t[5]), rtc_from_bcd(t[6])); break;
        case 3: hi = 23; break;
        default: hi = 59; break;
    }
    int v = rtc_from_bcd(t[f.byte]) + delta;
    // A date kept above a shorter month's length: up starts again at 1, down counts down.
    if (v > hi && delta > 0) v = lo;
    if (v < lo) v = hi;
    t[f.byte] = rtc_to_bcd(v);
}

void show_edit_help() {
    MTBox(80, 345, 640, 415, kYellow);
    show_str32((uint16_t)(360 - 8 * len(rtc_msg(3))), 347, kBlue, kWhite, rtc_msg(3));
    if (Boot_RTC_Set == 1)
        show_str32(248, 380, kBlue, kWhite, rtc_msg(10));
    else
        show_str32((uint16_t)(360 - 8 * len(rtc_msg(4))), 380, kBlue, kWhite, rtc_msg(4));
}

// The date kept while the month changed may not exist in the month saved.
void clamp_date() {
    const int days = rtc_month_days(rtc_from_bcd(RTC_TIME[5]), rtc_from_bcd(RTC_TIME[6]));
    if (rtc_from_bcd(RTC_TIME[3]) > days) RTC_TIME[3] = rtc_to_bcd(days);
}

[[noreturn]] void wait_for_restart() {
    for (;;) BKNI_Sleep(1000);
}

// Sends the edited bytes, each under a command number one above its index in RTC_TIME. In the
// boot-time mode it does not return.
void save_time() {
    RTC_Display_Modify_Position(1);
    MTBox(80, 345, 640, 415, kRed);
    show_str32((uint16_t)(360 - 8 * len(rtc_msg(5))), 367, kWhite, kBlack, rtc_msg(5));
    // This has to come before the first command, or a date such as 31 in a 30-day month would be
    // sent.
    clamp_date();
    RTC_Process_Command(7, RTC_TIME[6]);
    RTC_Process_Command(6, RTC_TIME[5]);
    RTC_Process_Command(4, RTC_TIME[3]);
    RTC_Process_Command(3, RTC_TIME[2]);
    RTC_Process_Command(2, RTC_TIME[1]);
    // The seconds go last and as zero, so a time saved as 14:05 is set as 14:05:00.
    RTC_TIME[0] = 0;
    RTC_Process_Command(1, RTC_TIME[0]);
    g_need_synchronous_rtc = 0;
    RTC_Process_Command(0, 0);
    BKNI_Sleep(1000);
    // Cleared before the page is redrawn, because RTC_Upadate_Display(0) draws no digits while the
    // editor is open.
    RTCModify = 0;
    if (Boot_RTC_Set == 1) {
        MTBox(80, 345, 640, 415, kYellow);
        show_str32(120, 367, kWhite, kBlack, rtc_msg(11));
        wait_for_restart();
    }
    TVSetup_ShowRTCTime();
}

void draw_clock() {
    const unsigned char* t = RTC_TIME;
    char text[24];
    // Each BCD half is printed as one digit behind a fixed "20": 0x25, 0x03 and 0x09 give
    // 2025/03/09.
    snprintf(text, sizeof text, "20%d%d/%d%d/%d%d", t[6] >> 4, t[6] & 0x0F, t[5] >> 4, t[5] & 0x0F, t[3] >> 4,
             t[3] & 0x0F);
    MTBox(230, 163, 490, 215, kPage);
    show_str48(240, 165, kYellow, kBlack, text);
    snprintf(text, sizeof text, "%d%d:%d%d", t[2] >> 4, t[2] & 0x0F, t[1] >> 4, t[1] & 0x0F);
    MTBox(290, 253, 290 + 212, 253 + 52, kPage);
    show_str48(300, 255, kYellow, kBlack, text);
}
}  // namespace

void rtc_show_restart_notice(void) {
    MTBox(80, 345, 640, 415, kYellow);
    show_str32(144, 367, kWhite, kBlack, rtc_msg(9));
}

void rtc_show_setting_hint(void) {
    show_str32((uint16_t)(360 - 8 * len(rtc_msg(2))), 375, kBlue, kWhite, rtc_msg(2));
}

// Mode 1 is the paced refresh; mode 0 skips the pacing and redraws even when the time has not
// changed.
void RTC_Upadate_Display(int mode) {
    // The main loop's refresh comes every 250 passes, or after the time 250 passes of its idle
    // pace take (5 s) when it waits longer at rest.
    static int update_count;
    static uint64_t last_ms = plat_clock_ms();
    update_count++;
    const uint64_t now = plat_clock_ms();
    const uint64_t since = now - last_ms;
    if (mode == 1 && update_count <= 250 && since < kRefreshMs) {
        // Tells the main loop the time left, so that a long rest does not delay the refresh: 1200
        // ms into the 5 s, it is due in 3800 ms.
        vexo_main_loop_due_in((unsigned)(kRefreshMs - since));
        return;
    }
    // The counter and the time are left alone here, so an overdue refresh runs on the first call
    // after the editor closes or song_restart changes.
    if (RTCModify == 1 || song_restart == 1) return;
    update_count = 0;
    last_ms = now;
    // Despite its name this is the minute byte, the one draw_clock prints after the colon, so mode
    // 1 redraws only when the minute differs.
    const unsigned char now_sec = RTC_TIME[1];
    RTC_Process_Command(0, 0);
    if ((SetupPageFlag == 84 && RTC_TIME[1] != now_sec) || mode == 0) {
        rtc_print_clock(__FILE_NAME__, __LINE__);
        draw_clock();
    }
}

void TVSetup_ShowRTCTime(void) {
    SetupPageFlag = 84;
    MTBox(80, 75, 640, 415, kPage);
    const char* title = rtc_msg(7);
    if (g_basic_setting.system_language == '3')
        Show_System_Message((uint16_t)((720 - Get_String_Length(1, title)) / 2), 85, kRed, kWhite, title, 1,
                            __FILE_NAME__, __LINE__, __func__);
    else
        show_str48((uint16_t)(384 - 12 * len(title)), 85, kRed, kWhite, title);
    RTC_Upadate_Display(0);
    show_str32((uint16_t)(630 - 16 * len(rtc_msg(0))), 215, kWhite, kBlack, rtc_msg(0));
    show_str32((uint16_t)(630 - 16 * len(rtc_msg(1))), 305, kWhite, kBlack, rtc_msg(1));
    rtc_show_setting_hint();
}

// Mode 0 highlights the chosen field, any other mode paints it back in page colours. An index
// outside the five fields draws nothing, which keeps kFields from being read past its ends.
void RTC_Display_Modify_Position(int mode) {
    if (SetupIChoiceCount < 0 || SetupIChoiceCount > 4) return;
    const Field& f = kFields[SetupIChoiceCount];
    const unsigned char b = RTC_TIME[f.byte];
    char text[8];
    snprintf(text, sizeof text, "%d%d", b >> 4, b & 0x0F);
    MTBox(f.x1, f.y1, f.x2, f.y2, mode == 0 ? kBlack : kPage);
    if (mode == 0)
        show_str48((uint16_t)f.x1, (uint16_t)(f.y1 + 2), kRed, kWhite, text);
    else
        show_str48((uint16_t)f.x1, (uint16_t)(f.y1 + 2), kYellow, kBlack, text);
}

// With the editor closed only key 85 acts, opening it at the year. Once open, 28 and 72 move
// between fields, 29 and 68 step the value down and up, and 81 saves.
void RTC_Modify_Time(char IR_KEY) {
    if (RTCModify != 1) {
        if (IR_KEY != 85) return;
        SetupIChoiceCount = 0;
        RTCModify = 1;
        show_edit_help();
        RTC_Display_Modify_Position(0);
        return;
    }
    switch (IR_KEY) {
        case 28:
        case 72:
            // The choice stops at the year and at the minute; it does not wrap as the values do.
            if ((IR_KEY == 28 && SetupIChoiceCount == 0) || (IR_KEY == 72 && SetupIChoiceCount == 4)) return;
            // The old field is painted back before the index moves, since the drawing goes by
            // SetupIChoiceCount; otherwise its highlight would stay.
            RTC_Display_Modify_Position(1);
            SetupIChoiceCount += IR_KEY == 28 ? -1 : 1;
            RTC_Display_Modify_Position(0);
            return;
        case 29:
        case 68:
            if (SetupIChoiceCount < 0 || SetupIChoiceCount > 4) return;
            step_field(SetupIChoiceCount, IR_KEY == 68 ? 1 : -1);
            RTC_Display_Modify_Position(0);
            return;
        case 81:
            save_time();
            return;
        default:
            return;
    }
}

// Returns at once unless all three files are in /mnt/net2; with them present it keeps the machine
// on the clock page and never returns.
void RTC_Boot_Setting_Check(void) {
    Boot_RTC_Set = 0;
    for (const char* name : boot_set_clock_file) {
        char path[64];
        snprintf(path, sizeof path, "/mnt/net2/%s", name);
        if (!plat_exists(path)) return;
    }
    TV_FillSurface(0, 0, 720, 480, kBlack);
    Boot_RTC_Set = 1;
    TVSetup_ShowRTCTime();
    // Keys queued before the page was up are thrown away, so they cannot act on it.
    vexo_uart_drop_keys();
    for (;;) {
        Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 0);
        // The dispatcher's digit translation is left out: no digit key acts on this page.
        const char key = (char)Box_IR;
        // Vexo_Uart_Read_Datax takes the next queued key only when Box_IR is 0, so without this
        // the same key would repeat on each pass.
        Box_IR = 0;
        // Outside the editor, any key but 85 shows the restart notice for a second, then the hint
        // again.
        if (key != 0 && key != 85 && RTCModify != 1) {
            rtc_show_restart_notice();
            BKNI_Sleep(1000);
            MTBox(80, 345, 640, 415, kPage);
            rtc_show_setting_hint();
        }
        Proc_SetupMenu(key);
        RTC_Upadate_Display(1);
        BKNI_Sleep(1);
    }
}
