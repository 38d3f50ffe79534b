// Disc and USB media services that are not built yet: each logs once and returns a neutral result.
#include <cstdio>
#include <cstring>

#include "core/drives/drives.h"
#include "core/setup.h"
#include "core/unbuilt.h"
#include "library/add_song.h"
#include "library/delete_tool.h"
#include "library/disc.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

int copy_disc(unsigned char*, int, int* bytesread) {
    UNBUILT();
    *bytesread = 0;
    return 0;
}
void Parse_DVD_pack(unsigned char*, int) { UNBUILT(); }
void Get_SPUInfo(void) { UNBUILT(); }
int SearchAvailableFile(void) { UNBUILT(); return 0; }
void Show_DVD_Subtitle(void) { UNBUILT(); }
void Clear_DVD_Subtitle(void) { UNBUILT(); }
void DVD_CellChanged(void) { UNBUILT(); }
void DVD_SeekToSecond(uint32_t) { UNBUILT(); }
void Proc_DVDModeIR(unsigned char) { UNBUILT(); }
void Change_PreviewSong(void) { UNBUILT(); }
int DVD_Mode_Entry(void) { UNBUILT(); return 0; }
void Proc_USBMode(const char*) { UNBUILT(); }
void Proc_AddDelSong_IR(unsigned char) { UNBUILT(); }
void MTUSB_Preview_Song(void) { UNBUILT(); }
void MTDelete_Show_NoListMsg(int) { UNBUILT(); }
void MTDelete_Show_SelectCount(void) { UNBUILT(); }
// The deletion tool's pages: the states its callers rely on are set; nothing is drawn,
// deleted or written, so the flags that say "deleted" and "written" stay 0.
void MTDelete_Show_Double_Line(int) { UNBUILT(); }
void MTDelete_Show_Help(void) {
    UNBUILT();
    new_delete_flag = 2;
}
void MTDelete_Run_Process_Menu(int) {
    UNBUILT();
    new_delete_flag = 3;
}
void MTDelete_Execute_List(void) { UNBUILT(); }
void MTDelete_Output_List(int) { UNBUILT(); }
void MTDelete_Calculate_Total_Space(void) { UNBUILT(); }
void MTShow_DeleteHistory_List(void) {
    UNBUILT();
    delete_historylist_count = 0;
    new_delete_flag = 5;
}
// The setup's recording and batch tools: nothing is recorded, added or deleted.
int MTShow_Record_Disc_Main(int) { UNBUILT(); return 0; }
void MTCopy_Exit_Process(void) { UNBUILT(); }
void MTUSB_Record_Main(int) { UNBUILT(); }
void Proc_USBAddSong(void) { UNBUILT(); }
void Proc_USBDelSong(void) { UNBUILT(); }
void Proc_DVDAddSong(void) { UNBUILT(); }
void Proc_DVDDelSong(void) { UNBUILT(); }
void Show_NoUSB_Msg(void) { UNBUILT(); }

// The deletion menu: its page with the five methods the digits choose; no marks are kept yet.
void MTDelete_Show_Menu(void) {
    UNBUILT();
    SetupPageFlag = 35;
    new_delete_flag = 0;
    delete_list_select = 0;
    delete_page_frame();
    show_str32(140, 140, SETUP_WHITE, SETUP_BLACK, SMARTDELETESONG_MSG[0]);
    const int rows[] = {3, 4, 1, 2, 67};
    for (int r = 0; r < 5; r++) show_str32(160, (uint16_t)(180 + 40 * r), SETUP_WHITE, SETUP_BLACK, SMARTDELETESONG_MSG[rows[r]]);
    Shwo_TVContentOnHDSurface();
}

void MTClean_DeleteHistory_List(void) { UNBUILT(); }
