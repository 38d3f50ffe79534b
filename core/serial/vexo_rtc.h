// Real-time clock of the front panel and the sound processor's EQ preset.
#pragma once

// Clock bytes in BCD: second, minute, hour, date, weekday, month, year - 2000. Month 0: no
// date. Filled from the front panel's clock frame by Vexo_Uart_Read_Datax or from the system
// time; main thread only.
extern unsigned char RTC_TIME[7];

void RTC_Startup_Read(void);
void RTC_Boot_Setting_Check(void);
void RTC_Upadate_Display(int mode);
void show_system_time(int mode);
void Set_YSS952_EQ(void);
