// Disc and USB media services that are not built yet: each logs once and returns a neutral result.
#include "core/drives/drives.h"
#include "core/unbuilt.h"
#include "library/add_song.h"
#include "library/delete_tool.h"
#include "library/disc.h"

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
void MTDelete_Show_Menu(void) { UNBUILT(); }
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
void Show_NumDelSong(void) { UNBUILT(); }
// The deletion core: nothing is removed yet.
void Delete_HDD_Songtxt(char*) { UNBUILT(); }
void Proc_NumberDeleteSong(char*) { UNBUILT(); }
