// Globals of the disc, USB media and recording tools read by the core.
#include "library/add_song.h"
#include "library/disc.h"

int g_USB_Mode;
char g_DVD_Mode;
void* Preview_original_OSD;
char g_USB_file_list[USB_FILE_ROWS][256];
int file_index;
int file_page;
char clean_screen;
int copy_disc_flag;
int usb_copy_flag;
signed char g_Preview_Flag;
USB_SONG_LIST USB_LIST[USB_LIST_ROWS];
int usb_list_total_count;
int preview_npage;
int OSDSongCursorIndex;
