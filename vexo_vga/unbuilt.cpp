// Touch-screen services that are not built yet: each logs once and returns a neutral result.
#include "core/unbuilt.h"
#include "core/boot/platform_init.h"
#include "vexo_vga/classic/key_light.h"
#include "vexo_vga/vexo_vga.h"

void Open_VGA_FNT(void) { UNBUILT(); }
void VGA_OpenGBKToBIG5Index(void) { UNBUILT(); }
void VGA_bak_OpenGBKToBIG5Index(void) { UNBUILT(); }
void VGA_msg_OpenGBKToBIG5Index(void) { UNBUILT(); }
void Vexo_Read_Second1(int, int) { UNBUILT(); }
void Vexo_Create_First(int) { UNBUILT(); }
void Vexo_Create_Second(int) { UNBUILT(); }
// Until the main page is drawn, the touch screen shows the background of the first picture set.
void Vexo_VGA_Init_Main(int) {
    UNBUILT();
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_tmp_tbuf.surface[2], 0, 0, 1280, 720, nullptr, 0, 0, 0, 0,
                     &g_surface_tbuf, 0, 0, 1280, 720, NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
    update_disp(0, 0, 1280, 720);
}
void Vexo_Show_Light_Ico(int, int index) {
    UNBUILT();
    if (index == -2) g_old_light_index = -1;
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
