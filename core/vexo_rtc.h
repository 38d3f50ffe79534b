// Real-time clock of the front panel and the sound processor's EQ preset.
#pragma once

void RTC_Startup_Read(void);
void RTC_Boot_Setting_Check(void);
void RTC_Upadate_Display(int mode);
void show_system_time(int mode);
void Set_YSS952_EQ(void);
