// Services of the system core that are not built yet: each logs once and returns the
// neutral result its callers expect.
#include "core/platform_init.h"
#include "core/setup.h"
#include "core/unbuilt.h"
#include "core/vexo_rtc.h"
#include "core/vexo_uart.h"

void Update_SongFile(void) { UNBUILT(); }
int Open_Song(void) { UNBUILT(); return 0; }
unsigned read_cloud_song_list(void) { UNBUILT(); return 0; }
void mark_server_new_song(void) { UNBUILT(); }
void write_pad_cloud_new_song_file_from_mem(void) { UNBUILT(); }
void Get_MountCount(int) { UNBUILT(); }
void make_pad_NewAddSong_file(void) { UNBUILT(); }
void Read_TopData(int) { UNBUILT(); }

void RTC_Startup_Read(void) { UNBUILT(); }
void RTC_Boot_Setting_Check(void) { UNBUILT(); }
void RTC_Upadate_Display(int) { UNBUILT(); }
void show_system_time(int) { UNBUILT(); }
void Set_YSS952_EQ(void) { UNBUILT(); }

void Vexo_SetBoud(int) { UNBUILT(); }
int Vexo_Uart_Init(void) { UNBUILT(); return 0; }
void Vexo_Uart_Cleanup(void) { UNBUILT(); }
void Vexo_Uart_Read_Datax(const char*, int, int) { UNBUILT(); }
void UART_to_PIC(int) { UNBUILT(); }
void* vexo_usbmouse_data(void*) { UNBUILT(); return nullptr; }
