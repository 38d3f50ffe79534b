// Touch-screen services that are not built yet: each logs once and returns a neutral result.
#include "core/unbuilt.h"
#include "vexo_vga/vexo_vga.h"

void Open_VGA_FNT(void) { UNBUILT(); }
void VGA_OpenGBKToBIG5Index(void) { UNBUILT(); }
void VGA_bak_OpenGBKToBIG5Index(void) { UNBUILT(); }
void VGA_msg_OpenGBKToBIG5Index(void) { UNBUILT(); }
int ReadVGACoordinate(void) { UNBUILT(); return -1; }
void Vexo_Create_Mouse_Surface(int) { UNBUILT(); }
void Vexo_Create_Tmp_Vga_Surface(int) { UNBUILT(); }
void Vexo_Create_Vga_Rotation_Surface(int) { UNBUILT(); }
void Vexo_Create_Vga_Common_Ico_Surface(int) { UNBUILT(); }
void Vexo_1st_ui_furface(int) { UNBUILT(); }
void Vexo_Create_Song_List_Surface(int) { UNBUILT(); }
void Vexo_Create_Singer_List_Surface(int) { UNBUILT(); }
void Vexo_Create_Show_Strings_Surface(int) { UNBUILT(); }
void Vexo_Create_Show_Page_Surface(int) { UNBUILT(); }
void Vexo_Create_Vga_Handwrite_Surface(int) { UNBUILT(); }
void Vexo_Create_First(int) { UNBUILT(); }
void Vexo_Create_Second(int) { UNBUILT(); }
void Vexo_VGA_Init_Main(int) { UNBUILT(); }
void VGA_Make_SongList(int, int) {
    UNBUILT();
    g_SongBuffer = g_SongData_For_Top_Or_Other;
    VGA_SongListCount = 0;
}
void Vexo_Set_Pip_Position(int, int, int, int, int) { UNBUILT(); }
void Vexo_Read_Touch_Data(void) { UNBUILT(); }
void* vexo_vga_scolling(void*) { UNBUILT(); return nullptr; }
int Disp_tv_vga(void) { UNBUILT(); return 0; }
void vexo_proc_mouse(int) { UNBUILT(); }
void Vexo_Modifytouchsreen(void) { UNBUILT(); }
void Vexo_ReShow_Vga_Status(void) { UNBUILT(); }
int cloud_update_program(void) { UNBUILT(); return -1; }
int unpack_cloud_ad(void) { UNBUILT(); return 0; }
int vexo_create_thread_check_link_status(void) { UNBUILT(); return 0; }
void Inquery_Slid(int, int) { UNBUILT(); }
void Vexo_VGA_Update_Inquery(void) { UNBUILT(); }
void proc_qifen(int) { UNBUILT(); }
