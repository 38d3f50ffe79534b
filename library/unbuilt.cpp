// Disc and USB media services that are not built yet: each logs once and returns a neutral result.
#include <cstdio>
#include <cstring>

#include "core/catalogue/song_data.h"
#include "core/drives/drives.h"
#include "core/setup.h"
#include "core/unbuilt.h"
#include "library/add_song.h"
#include "library/delete_tool.h"
#include "library/disc.h"
#include "library/record/roman_word.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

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
// The setup's recording and batch tools: nothing is recorded, added or deleted.
int MTShow_Record_Disc_Main(int) { UNBUILT(); return 0; }
void MTCopy_Exit_Process(void) { UNBUILT(); }
void MTUSB_Record_Main(int) { UNBUILT(); }
void Proc_USBAddSong(void) { UNBUILT(); }
void Proc_USBDelSong(void) { UNBUILT(); }
void Proc_DVDAddSong(void) { UNBUILT(); }
void Proc_DVDDelSong(void) { UNBUILT(); }
void Show_NoUSB_Msg(void) { UNBUILT(); }
// The recorded song's entry and the target drive: the disc copies need the song's directory;
// no status page is drawn and nothing is entered in the catalogue yet.
int now_copy_to_up_hdd, now_get_up_hdd_no = 1;
int MTCopy_Check_Dir(unsigned char* this_no) {
    UNBUILT();
    char path[SONG_PATH_MAX];
    const int drive = now_copy_to_up_hdd == 1 ? now_get_up_hdd_no : 1;
    if (get_song_path_by_no(drive, reinterpret_cast<const char*>(this_no), path) != 0) return -2;
    char* slash = strrchr(path, '/');
    if (slash != nullptr) *slash = '\0';
    return make_dirent(path, 0777) == 0 ? 1 : -2;
}
void MTCopy_Process_View(unsigned char*) { UNBUILT(); }
int MTCopy_Add_Songtxt(int) {
    UNBUILT();
    return 0;
}

