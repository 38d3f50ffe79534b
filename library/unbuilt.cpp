// Disc and USB media services that are not built yet: each logs once and returns a neutral result.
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
