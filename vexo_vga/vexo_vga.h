// Touch-screen framework and classic skin, as the core calls them.
#pragma once

extern short VGA_Pip_Position[4][4];  // x, y, w, h of the video window per layout
extern long long g_time_mouse;
extern int g_vga_msg_start_flag;
extern unsigned int g_WaitForTouchScreenData;
extern int g_needed_show_flag;
extern int g_pip_status;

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
void Vexo_Set_Pip_Position(int x, int y, int width, int height, int mode);
void Vexo_Read_Touch_Data(void);
void* vexo_vga_scolling(void* arg);
int Disp_tv_vga(void);
void vexo_proc_mouse(int mode);
void Vexo_Modifytouchsreen(void);
void Vexo_ReShow_Vga_Status(void);
int cloud_update_program(void);
int unpack_cloud_ad(void);
// Keeps a drag on the touch-screen queue consistent with a ring change (4: the next-song
// thread took the first waiting entry; 5: an entry went in before the dragged row; 6: the entry
// at queue position index was removed).
void Inquery_Slid(int xmode, int index);
// Called after every change of the play-list ring, outside its lock: flags the queue views.
void Vexo_VGA_Update_Inquery(void);
