// Globals of the disc, USB media and recording tools read by the core.
#include "library/add_song.h"
#include "library/disc.h"

int g_USB_Mode;
char g_DVD_Mode;
void* Preview_original_OSD;
