// Services of the system core that are not built yet: each logs once and returns the
// neutral result its callers expect.
#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "core/unbuilt.h"
#include "core/boot/vexo_flash.h"
#include "core/serial/vexo_rtc.h"
#include "core/vexo_uart.h"

void Read_TopData(int) { UNBUILT(); }

void RTC_Startup_Read(void) { UNBUILT(); }
void RTC_Boot_Setting_Check(void) { UNBUILT(); }
void RTC_Upadate_Display(int) { UNBUILT(); }
void show_system_time(int) { UNBUILT(); }
// The clock's record; defined here until the clock is built.
unsigned char RTC_TIME[7];

void Flash_MAC_set(void) { UNBUILT(); }
char BCM_Driver_VER[64];
void Get_BCM_Driver_VER(void) { UNBUILT(); }
