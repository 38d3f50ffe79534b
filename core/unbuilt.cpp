// Services of the system core that are not built yet: each logs once and returns the
// neutral result its callers expect.
#include "core/platform_init.h"
#include "core/setup.h"
#include "core/unbuilt.h"
#include "core/vexo_flash.h"
#include "core/vexo_rtc.h"
#include "core/vexo_uart.h"

void Read_BasicSetting(void) { UNBUILT(); }
void Open_Setup(void) { UNBUILT(); }
void Read_SystemVolume(void) { UNBUILT(); }
void Update_SongFile(void) { UNBUILT(); }
int Open_Song(void) { UNBUILT(); return 0; }
unsigned read_cloud_song_list(void) { UNBUILT(); return 0; }
void mark_server_new_song(void) { UNBUILT(); }
void write_pad_cloud_new_song_file_from_mem(void) { UNBUILT(); }
void Get_MountCount(int) { UNBUILT(); }
void make_pad_NewAddSong_file(void) { UNBUILT(); }
void Read_TopData(int) { UNBUILT(); }

void Platform_Initial(void) { UNBUILT(); }
int video_format_switch(int) { UNBUILT(); return -1; }
void Create_Surface(void) { UNBUILT(); }
void Show_BootLogo(int) { UNBUILT(); }

void RTC_Startup_Read(void) { UNBUILT(); }
void RTC_Boot_Setting_Check(void) { UNBUILT(); }
void RTC_Upadate_Display(int) { UNBUILT(); }
void show_system_time(int) { UNBUILT(); }
// The clock's record; defined here until the clock is built.
unsigned char RTC_TIME[7];

void Flash_MAC_set(void) { UNBUILT(); }
void Get_BCM_Driver_VER(void) { UNBUILT(); }
