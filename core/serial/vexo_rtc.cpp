// The front panel's clock: the start-up read, the system time kept from it, and the commands
// that read and write its registers.
#include "core/serial/vexo_rtc.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/time.h>

#include "core/log/vexo_debug.h"
#include "core/vexo_uart.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "playback/vexo_player_tv.h"

// All of these: main thread only.
unsigned char RTC_TIME[7];
// The third byte of rows 1 to 7 is only a slot: RTC_Startup_Read and RTC_Process_Command fill it
// just before the row is sent, and it keeps the last value written. Row 0 goes out as it stands
// here.
unsigned char RTC_Command[8][3] = {{0xC3, 0x01, 0x22}, {0xC3, 0x02, 0}, {0xC3, 0x03, 0}, {0xC3, 0x04, 0},
                                   {0xC3, 0x05, 0},    {0xC3, 0x06, 0}, {0xC3, 0x07, 0}, {0xC3, 0x08, 0}};
// Same byte order as RTC_TIME, in BCD: 12:00:00 on 1 July 2010, weekday 4.
const unsigned char RTC_Default[7] = {0x00, 0x00, 0x12, 0x01, 0x04, 0x07, 0x10};
const char Month_MaxDay[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
char g_need_synchronous_rtc = 1;

namespace {
// Sends one command row, byte by byte, with the pause after each byte that the caller's step
// asks for; the port is held so that no other thread's byte falls between them.
void send_row(int row, const unsigned (&pause_ms)[3]) {
    UartByte command[3];
    // The pause is in microseconds and has a fixed 5 ms on top: a step of 10 gives (5 + 10) * 1000
    // = 15000.
    for (int i = 0; i < 3; i++) command[i] = {RTC_Command[row][i], (5 + pause_ms[i]) * 1000};
    vexo_uart_command(UART_PORT_FRONT_PANEL, command);
}

// Each BCD half-byte prints as one digit, so 0x07 comes out as 07 with no conversion.
void print_clock(const char* file, int line) {
    const unsigned char* t = RTC_TIME;
    printf("%s %d: RTC-> 20%d%d/%d%d/%d%d , %d%d:%d%d:%d%d \n", file, line, t[6] >> 4, t[6] & 0x0F, t[5] >> 4,
           t[5] & 0x0F, t[3] >> 4, t[3] & 0x0F, t[2] >> 4, t[2] & 0x0F, t[1] >> 4, t[1] & 0x0F, t[0] >> 4,
           t[0] & 0x0F);
}

// The range test is on the plain number, before it becomes BCD, and the fallback is a plain number
// too.
unsigned char bcd_in_range(int v, int lo, int hi, int fallback) {
    return rtc_to_bcd(v >= lo && v <= hi ? v : fallback);
}
}  // namespace

// 0x59 is 89: 89 / 16 gives 5 tens and the low half 9, so 59.
int rtc_from_bcd(unsigned char b) { return (b / 16) * 10 + (b & 0x0F); }
// Holds for 0 to 99 only, as the tens must fit in one half-byte: 59 becomes 5 * 16 + 9 = 0x59.
unsigned char rtc_to_bcd(int v) { return (unsigned char)((v / 10) * 16 + v % 10); }

int rtc_month_days(int month, int year) {
    // Keeps the table index within 0 to 11 for a month byte that holds no valid month.
    if (month < 1 || month > 12) return 31;
    return month == 2 && year % 4 == 0 ? 29 : Month_MaxDay[month - 1];
}

int check_rtc_date_invalid(void) { return 1; }

void show_system_time(int) {}

void RTC_Startup_Read(void) {
    BKNI_Sleep(10);
    for (int i = 0; i < 2; i++) send_row(0, {10, 10, 200});
    // The month doubles as the arrival mark: cleared here, it is non-zero after the read only if a
    // date came in.
    RTC_TIME[5] = 0;
    Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 0);
    print_clock(__FILE_NAME__, __LINE__);
    if (RTC_TIME[5] == 0 || check_rtc_date_invalid() == -1) {
        for (int row = 1; row <= 7; row++) {
            // Row 1 takes the seconds at index 0, row 7 the year at index 6.
            RTC_Command[row][2] = RTC_Default[row - 1];
            send_row(row, {10, 10, 10});
        }
        // The registers are read back, so RTC_TIME shows what the panel answers and not a copy of
        // the defaults.
        send_row(0, {1, 1, 100});
        Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 0);
    }
    set_system_time();
    g_need_synchronous_rtc = 1;
}

void set_system_time(void) {
    const unsigned char* t = RTC_TIME;
    struct tm tm = {};
    // tm_year counts from 1900: a year byte of 0x24 gives 24 + 100 = 124, which is 2024.
    tm.tm_year = rtc_from_bcd(t[6]) + 100;
    tm.tm_mon = rtc_from_bcd(t[5]) - 1;
    tm.tm_mday = rtc_from_bcd(t[3]);
    tm.tm_hour = rtc_from_bcd(t[2]);
    tm.tm_min = rtc_from_bcd(t[1]);
    tm.tm_sec = rtc_from_bcd(t[0]);
    DPRINTF(1, "RTC-> 20%d %d/%d %d/%d %d, %d %d:%d %d => (%d, %d, %d, %d, %d) (time => %d, %d, %d, %d, %d, %d)\n",
            t[6] >> 4, t[6] & 0x0F, t[5] >> 4, t[5] & 0x0F, t[3] >> 4, t[3] & 0x0F, t[2] >> 4, t[2] & 0x0F,
            t[1] >> 4, t[1] & 0x0F, tm.tm_year, tm.tm_mon, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_year + 1900,
            tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    // The clock holds UTC, as get_system_time reads it back, whatever the host's zone.
    struct timeval tv = {timegm(&tm), 0};
    if (plat_settimeofday(&tv) != 0) printf("set system time error: %s\n", strerror(errno != 0 ? errno : EINVAL));
}

void get_system_time(void) {
    struct timeval tv = {};
    if (plat_gettimeofday(&tv) != 0) printf("get system time error: %s\n", strerror(errno));
    time_t secs = tv.tv_sec;
    struct tm tm = {};
    gmtime_r(&secs, &tm);
    // A system clock still in 1970 gives -30 here, so the year falls back to 12 (2012).
    RTC_TIME[6] = bcd_in_range(tm.tm_year + 1900 - 2000, 0, 99, 12);
    RTC_TIME[5] = bcd_in_range(tm.tm_mon + 1, 1, 12, 1);
    RTC_TIME[3] = bcd_in_range(tm.tm_mday, 1, 31, 1);
    RTC_TIME[2] = bcd_in_range(tm.tm_hour, 0, 23, 0);
    RTC_TIME[1] = bcd_in_range(tm.tm_min, 0, 59, 0);
    RTC_TIME[0] = bcd_in_range(tm.tm_sec, 0, 59, 0);
}

// A write changes the row and the panel's register but not RTC_TIME; commands outside 0 to 7 are
// ignored.
void RTC_Process_Command(int RTC_CMD, unsigned char DataValue) {
    if (RTC_CMD >= 1 && RTC_CMD <= 7) {
        RTC_Command[RTC_CMD][2] = DataValue;
        send_row(RTC_CMD, {10, 10, 10});
        return;
    }
    if (RTC_CMD != 0) return;
    // While the system time is the source, a refresh sends nothing to the panel.
    if (g_need_synchronous_rtc == 1) {
        get_system_time();
        return;
    }
    send_row(0, {10, 10, 10});
    // Leaves before the clear, so RTC_TIME keeps its old bytes and the flag stays as it was.
    if (song_restart == 1) return;
    memset(RTC_TIME, 0, sizeof RTC_TIME);
    BKNI_Sleep(20);
    if (RTC_TIME[5] == 0) {
        Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 0);
        BKNI_Sleep(1);
    }
    // Without a date the system time is left alone and the flag is not raised, so the next refresh
    // asks the panel again.
    if (RTC_TIME[5] == 0) return;
    set_system_time();
    g_need_synchronous_rtc = 1;
    const unsigned char* t = RTC_TIME;
    DPRINTF(1, "%s %d: RTC-> 20%d %d/%d %d/%d %d, %d %d:%d %d => (%d, %d, %d, %d, %d) \n", __FILE_NAME__, __LINE__,
            t[6] >> 4, t[6] & 0x0F, t[5] >> 4, t[5] & 0x0F, t[3] >> 4, t[3] & 0x0F, t[2] >> 4, t[2] & 0x0F,
            t[1] >> 4, t[1] & 0x0F, rtc_from_bcd(t[6]), rtc_from_bcd(t[5]), rtc_from_bcd(t[3]),
            rtc_from_bcd(t[2]), rtc_from_bcd(t[1]));
}

void rtc_print_clock(const char* file, int line) { print_clock(file, line); }
