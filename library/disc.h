// Optical disc and USB media modes, as the core calls them.
#pragma once

extern int g_USB_Mode;  // 0 off, 1 video, 2 pictures, 3 music, 4 all files, 255 TV browser
extern char g_DVD_Mode; // 1 in disc playback mode

void Check_DVDROM(void);
void CDROM_Stop(void);
