// Touch-screen framework and classic skin, as the core calls them.
#pragma once
#include "core/setup.h"
#include "platform/display/nexus_display.h"

// The touch screen's five full-screen 1280x720 work surfaces and their pixels; surface 0 is
// null until the touch screen is built.
struct VGA_Tbuf {
    NEXUS_SurfaceHandle surface[5];
    void* mem[5];
};
extern VGA_Tbuf g_tmp_tbuf;

extern short VGA_Pip_Position[4][4];  // x, y, w, h of the video window per layout
extern long long g_time_mouse;
extern int g_vga_msg_start_flag;
extern unsigned int g_WaitForTouchScreenData;
extern int g_needed_show_flag;
// Layout of the touch screen's video window (2 = full screen) and the one to go back to when
// a mirroring mode ends; written by the key dispatcher and the TV-picture mirror.
extern int g_pip_status;
extern int g_pip_mode_back;

// One blit of the 2-D engine under the blit lock, waiting until it is done. Surfaces are
// passed by the address of their handle; dest (null: none) is the second input of a blend;
// a source width and height of 0 mean the whole source; file and line name the caller in the
// messages about a null source or output, when nothing is drawn.
void Vexo_Graphics2Dx(const char* file, int line, NEXUS_SurfaceHandle* source, int source_x, int source_y,
                      int source_width, int source_height, NEXUS_SurfaceHandle* dest, int dest_x, int dest_y,
                      int dest_width, int dest_height, NEXUS_SurfaceHandle* output, int output_x, int output_y,
                      int output_width, int output_height, NEXUS_BlitColorOp colorOp, NEXUS_BlitAlphaOp alphaOp);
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
// Keeps a drag on the touch-screen queue consistent with a ring change (4: the next-song
// thread took the first waiting entry; 5: an entry went in before the dragged row; 6: the entry
// at queue position index was removed).
void Inquery_Slid(int xmode, int index);
// Called after every change of the play-list ring, outside its lock: flags the queue views.
void Vexo_VGA_Update_Inquery(void);
// Plays atmosphere sound n (1 to 4) through the player's effect channel.
void proc_qifen(int n);
