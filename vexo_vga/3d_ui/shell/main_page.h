// The main page of the 3-D skin: its carousel, the four category tabs, the tip timer and the
// sort of the special page's icons. Main thread only.
#pragma once

// Opens the page of carousel icon index (nothing when xmode is non-zero).
void vga_3th_proc_main(int xmode, int index);
// The category tabs: 1 when the pointer is over a tab during a press or release report.
int vga_3th_proc_main_cate(void);
// Taps and drags on the carousel.
void Main_slide_proc(void);
// Sorts the keys pd[0..n-1] ascending (stable bubble sort) with the same swaps on pi.
void dis_sort(int* pi, int* pd, int n);
// Tests: the press state of the tabs and of the carousel back to none.
void vga_3th_main_reset_press(void);

// Pages the main page opens (browsing pages).
void VGA_3th_Init_WUQU(int entry);
void VGA_3th_Init_Song(int entry);
void VGA_3th_Init_Singer(int entry);
void VGA_3th_Init_NewSong(int entry);
void VGA_3th_Init_special_song(int entry);
void VGA_3th_Init_ServerSong(int entry);
// The search panel over the song page, opened by tab 0.
void vga_3th_main_search_panel(void);
