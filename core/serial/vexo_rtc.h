// Real-time clock of the front panel, its TV clock page, and the sound processor's EQ preset.
// Everything here runs on the main thread (start-up, main loop, TV setup menu).
#pragma once

// Clock bytes in BCD: second, minute, hour, date, weekday, month, year - 2000. Month 0: no
// date. Filled from the front panel's clock frame by Vexo_Uart_Read_Datax or from the system
// time; main thread only.
extern unsigned char RTC_TIME[7];
// Front-panel clock commands: row 0 reads, rows 1..7 write registers 0x02..0x08 (value last).
extern unsigned char RTC_Command[8][3];
extern const unsigned char RTC_Default[7];
extern const char Month_MaxDay[12];
// 1 while the system time is the clock's source; 0 sends the next refresh to the front panel.
extern char g_need_synchronous_rtc;
// 1 while the clock page edits a field; 1 in the boot-time clock-setting mode.
extern char RTCModify;
extern unsigned char Boot_RTC_Set;
// Marker files of the clock-setting mode, looked for as "/mnt/net2/%s".
extern const char* const boot_set_clock_file[3];

void RTC_Startup_Read(void);
void set_system_time(void);
void get_system_time(void);
// An empty hook of the main loop.
void show_system_time(int mode);
// Further date test of the start-up read: 1 (valid).
int check_rtc_date_invalid(void);
// 0 refreshes RTC_TIME; 1..7 write value into clock register cmd + 1.
void RTC_Process_Command(int RTC_CMD, unsigned char DataValue);
// mode 1: periodic refresh (acts on every 251st call); mode 0: refresh and redraw now.
void RTC_Upadate_Display(int mode);
// Draws the clock page and makes it the open setup page (84).
void TVSetup_ShowRTCTime(void);
// Keys of the clock page (left 28, down 29, up 68, right 72, OK 81, delete 85).
void RTC_Modify_Time(char IR_KEY);
// The field under edit: highlighted (mode 0) or plain (mode 1).
void RTC_Display_Modify_Position(int mode);
// Enters the boot-time clock-setting mode (never returns) when its markers are on drive 2.
void RTC_Boot_Setting_Check(void);

// Days of a month (1..12) in a two-digit year: February has 29 when the year divides by 4.
int rtc_month_days(int month, int year);
int rtc_from_bcd(unsigned char b);
unsigned char rtc_to_bcd(int v);

// Drawing steps of the clock page shared with the setup menu's back key: the restart notice on the
// yellow message box, and the hint "press [Del]" on the page's own colour.
void rtc_show_restart_notice(void);
void rtc_show_setting_hint(void);
// Prints the clock bytes as "20yy/mm/dd , hh:mm:ss" with the caller's place.
void rtc_print_clock(const char* file, int line);

void Set_YSS952_EQ(void);
