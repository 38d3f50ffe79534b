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

void Check_DVDROM(void) { UNBUILT(); }
void CDROM_Stop(void) { UNBUILT(); }
void eject_cdrom(void) { UNBUILT(); }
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
void MTCopy_Show_Cursor(int, int) { UNBUILT(); }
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
void MTDelete_Record_SongTxt(void) { UNBUILT(); }
void MTDelete_Calculate_Total_Space(void) { UNBUILT(); }
void MTShow_DeleteHistory_List(void) {
    UNBUILT();
    delete_historylist_count = 0;
    new_delete_flag = 5;
}
void Record_Review_Org_Restore_OSD(int, int, int, int) { UNBUILT(); }
// The setup's recording and batch tools: nothing is recorded, added or deleted.
int MTShow_Record_Disc_Main(int) { UNBUILT(); return 0; }
void MTCopy_Exit_Process(void) { UNBUILT(); }
void MTUSB_Record_Main(int) { UNBUILT(); }
void Proc_USBAddSong(void) { UNBUILT(); }
void Proc_USBDelSong(void) { UNBUILT(); }
void Proc_DVDAddSong(void) { UNBUILT(); }
void Proc_DVDDelSong(void) { UNBUILT(); }
void Show_NoUSB_Msg(void) { UNBUILT(); }
// No drive answers on the host: a disc counts as ready while the mount table lists it.
int GetCdromDevice_Status(void) {
    UNBUILT();
    return be_mounted_dir(" /mnt/cdrom ") == 1 ? 2 : 1;
}

// Delete by number, until the deletion core is built: its two pages with their texts, and the
// removals only logged with the number (nothing leaves the drives).
namespace {
void number_page_frame(void) {
    setup_hint(nullptr);  // the add and delete page's hint is not these pages'
    setup_panel();
    setup_title(Add_Del_SongMenu[2]);
}
}  // namespace

// The deletion menu: its page with the five methods the digits choose; no marks are kept yet.
void MTDelete_Show_Menu(void) {
    UNBUILT();
    SetupPageFlag = 35;
    new_delete_flag = 0;
    delete_list_select = 0;
    number_page_frame();
    show_str32(140, 140, SETUP_WHITE, SETUP_BLACK, SMARTDELETESONG_MSG[0]);
    const int rows[] = {3, 4, 1, 2, 67};
    for (int r = 0; r < 5; r++) show_str32(160, (uint16_t)(180 + 40 * r), SETUP_WHITE, SETUP_BLACK, SMARTDELETESONG_MSG[rows[r]]);
    Shwo_TVContentOnHDSurface();
}

void Show_NumDelSong(void) {
    UNBUILT();
    SetupPageFlag = 565;
    number_page_frame();
    show_str48(140, 175, SETUP_BLUE, SETUP_WHITE, DELSONGString[2]);
    MTBox(315, 170, 515, 225, SETUP_YELLOW);
    show_str48(160, 325, SETUP_BLUE, SETUP_WHITE, Input_SongNOMsg[0]);
    number_entry_clear();
    Shwo_TVContentOnHDSurface();
}

void Show_SureDelSong(int index) {
    UNBUILT();
    SetupPageFlag = 560;
    number_page_frame();
    const SONGDATA& song = g_SongData[index];
    char fields[3][24];
    snprintf(fields[0], sizeof fields[0], "%.10s", song.Singer);
    snprintf(fields[1], sizeof fields[1], "%.20s", song.SongName);
    snprintf(fields[2], sizeof fields[2], "%.8s", song.SongNo);
    for (int r = 0; r < 3; r++) {
        show_str32(100, (uint16_t)(135 + 60 * r), SETUP_BLUE, SETUP_WHITE, DelSongSureMsg[r]);
        show_str32(240, (uint16_t)(135 + 60 * r), SETUP_BLUE, SETUP_WHITE, fields[r]);
    }
    show_str32((uint16_t)(330 - 8 * (int)strlen(DelSongSureMsg[3])), 315, SETUP_BLUE, SETUP_WHITE, DelSongSureMsg[3]);
    show_str32(85, 375, SETUP_BLUE, SETUP_WHITE, DelSongSureMsg[4]);
    Shwo_TVContentOnHDSurface();
}

void Delete_HDD_Songtxt(char* sno) { DPRINTF(1, "unbuilt: Delete_HDD_Songtxt %.8s", sno); }
void Proc_NumberDeleteSong(char* sno) { DPRINTF(1, "unbuilt: Proc_NumberDeleteSong %.8s", sno); }
void MTClean_DeleteHistory_List(void) { UNBUILT(); }
