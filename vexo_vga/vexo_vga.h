// Touch-screen framework and classic skin, as the core calls them.
#pragma once

#include "core/setup.h"

extern short VGA_Pip_Position[4][4];  // x, y, w, h of the video window per layout
extern long long g_time_mouse;
extern int g_vga_msg_start_flag;
extern unsigned int g_WaitForTouchScreenData;
extern int g_needed_show_flag;
extern int g_pip_status;
// State of the current touch-screen song list (main thread): its rows and count, the search
// type, the chart code ('1'..'9' charts, ';' new songs) and the typed letters.
extern SONGDATA* g_SongBuffer;
extern int VGA_SongListCount;
extern int g_current_search_type;
extern char g_VGA_Current_Top;
extern char g_VGA_Spare_Input[21];

void Open_VGA_FNT(void);
void VGA_OpenGBKToBIG5Index(void);
void VGA_bak_OpenGBKToBIG5Index(void);
void VGA_msg_OpenGBKToBIG5Index(void);
int ReadVGACoordinate(void);
void Vexo_Create_Mouse_Surface(int destroy);
void Vexo_Create_Tmp_Vga_Surface(int destroy);
void Vexo_Create_Vga_Rotation_Surface(int destroy);
void Vexo_Create_Vga_Common_Ico_Surface(int destroy);
void Vexo_1st_ui_furface(int destroy);
void Vexo_Create_Song_List_Surface(int destroy);
void Vexo_Create_Singer_List_Surface(int destroy);
void Vexo_Create_Show_Strings_Surface(int destroy);
void Vexo_Create_Show_Page_Surface(int destroy);
void Vexo_Create_Vga_Handwrite_Surface(int destroy);
void Vexo_Create_First(int destroy);
void Vexo_Create_Second(int destroy);
void Vexo_VGA_Init_Main(int mode);
// Builds the current song list for a search type (10: the new songs of the drives).
void VGA_Make_SongList(int searchtype, int words_count);
void Vexo_Set_Pip_Position(int x, int y, int width, int height, int mode);
void Vexo_Read_Touch_Data(void);
void* vexo_vga_scolling(void* arg);
int Disp_tv_vga(void);
void vexo_proc_mouse(int mode);
void Vexo_Modifytouchsreen(void);
void Vexo_ReShow_Vga_Status(void);
int cloud_update_program(void);
int unpack_cloud_ad(void);
// Starts the Wi-Fi link job thread on thread_flag; 0, or -1 after "Can't create thread".
int vexo_create_thread_check_link_status(void);
