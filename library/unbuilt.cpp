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

void Proc_DVDModeIR(unsigned char) { UNBUILT(); }
void Change_PreviewSong(void) { UNBUILT(); }
int DVD_Mode_Entry(void) { UNBUILT(); return 0; }
void Get_PreviewData(void) { UNBUILT(); }
// The setup's recording tools: nothing is recorded.
int MTShow_Record_Disc_Main(int) { UNBUILT(); return 0; }


// The USB media pages: until they exist a touched file leads back to the browser.
#include "library/usb/vga_usb.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/frame/vga_pointer.h"
namespace {
void back_to_usb_browser() {
    VEXO_CUR_INIT_PROC = nullptr;  // the browser has left; it opens again with its listing
    vga_usb_init(2);
    if (VEXO_CUR_INIT_PROC != vga_usb_init) vga_3th_init_main(0);
}
}  // namespace
void vga_usb_video_init(int) { UNBUILT(); back_to_usb_browser(); }
void vga_usb_audio_init(int) { UNBUILT(); back_to_usb_browser(); }
void vga_usb_pic_init(int) { UNBUILT(); back_to_usb_browser(); }
