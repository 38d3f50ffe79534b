// Optical disc and USB media modes, as the core calls them.
#pragma once

extern int g_USB_Mode;  // 0 off, 1 video, 2 pictures, 3 music, 4 all files, 255 TV browser
extern char g_DVD_Mode; // 1 in disc playback mode
// Files of the TV USB media mode, ten a page, and the one chosen (main thread; the next-song
// thread reads them when it picks).
constexpr int USB_FILE_ROWS = 1000;
extern char g_USB_file_list[USB_FILE_ROWS][256];
extern int file_index;
extern int file_page;
// Set by the next-song thread when it picks a file of USB media modes 1 to 3.
extern char clean_screen;

void Check_DVDROM(void);
void CDROM_Stop(void);
