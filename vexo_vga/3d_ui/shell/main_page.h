// The main page of the 3-D skin: its carousel, the four category tabs, the idle icon switch,
// the tip timer, the sort of the special page's icons, and the controls it shares with the list
// pages (page bar, arc buttons, mode icons, pinyin letter bar). Main thread only.
#pragma once
#include "net/ftp_server.h"
#include "platform/display/nexus_display.h"
#include "vexo_vga/frame/vga_surface.h"

// What every page the main page opens does first: the carousel stops rendering and its switch
// picture goes. The render mode is the new page's: 0 (the song list's, whose finished page turn
// draws the song list and its page bar) for a list page, -1 for a page without a 3-D list, as
// the fancy and special pages set themselves.
void vga_3th_main_leave_carousel(char mode = 0);
// Opens the page of carousel icon index (nothing when xmode is non-zero).
void vga_3th_proc_main(int xmode, int index);
// The category tabs: 1 when the pointer is over a tab during a press or release report.
int vga_3th_proc_main_cate(void);
// Taps and drags on the carousel.
void Main_slide_proc(void);
// Sorts the keys pd[0..n-1] ascending (stable bubble sort) with the same swaps on pi.
void dis_sort(int* pi, int* pd, int n);
// The press state of the tabs and of the carousel back to none (the page's entry; tests).
void vga_3th_main_reset_press(void);

// ---- idle icon switch ----
// One step s (switch_step - 2) of the cross-fade of a w x h icon with effect type (0..4): whether
// it draws, the wipe in fortieths, the alphas taken off the old and the new picture, and the
// part of the new picture (source) with where it lands in the icon.
struct MainFadeStep {
    bool draw;
    int wipe;
    int alpha_old, alpha_new;
    Rect source;
    int dest_x, dest_y;
};
MainFadeStep main_fade_step(int s, int type, int w, int h);
// A press on the carousel: the old picture back at once, the switch idle.
void vga_3th_main_cancel_switch(void);
// Per pass after the tabs and the carousel (event: g_msflag & 0xF). It asks the main loop back
// (vexo_main_loop_due_in) for the switch's start and for the fade's next drawn step.
void vga_3th_main_idle_switch(int event);
// The switch needs no pass before the time it asked for: no button held, no settling frame to
// ask for, no capture of the compositor under way.
bool vga_3th_main_switch_at_rest(void);
// Tests: the effect type of the switch that runs, and the held button and type back to none.
void vga_3th_main_switch_type(int type);
void vga_3th_main_reset_switch(void);

// ---- two-dimensional form (never entered: the page always opens as the carousel) ----
// The six icon pictures "img_new/main0.pcx".."main5.pcx" into main_3th.vga_3th_surface[0..5] at
// their places (main_3th.pos_c); a missing picture is logged and left out.
void Load_MainPage_Icon(void);

// ---- shared controls ----
// 0: the logo into the saved screen, then the saved screen to the back buffer; other modes
// drive the eight arc buttons of comm.
void page_arc_proc(int mode);
// The page bar of a list page: mode 1 song lists, other values singer lists.
void page_scroll_proc(int mode);
// Tests: the page bar's drag and button state back to none.
void page_scroll_reset(void);
// Mode icon index (0..3) of the special page, or its pressed form (10..13).
void mode_select_proc(int index);

// ---- pinyin letter bar of the singer pages ----
// The bar picture, loaded on the first call that finds none (null when it cannot be read).
NEXUS_SurfaceHandle get_pinyin_bar_surface(void);
void show_pinyin_bar(void);
void get_letter_show_rect(char letter, Rect* rect);
// Draws letter scaled into rect on the back buffer and publishes it; returns rect->w.
int VGA_3th_Show_letter(char letter, Rect* rect);
void show_letter(char letter);
// Tests: the kept bar picture destroyed, so that the next call loads again.
void vga_3th_pinyin_bar_forget(void);

// Pages the main page opens (browsing pages).
void VGA_3th_Init_WUQU(int entry);
void VGA_3th_Init_Song(int entry);
void VGA_3th_Init_Singer(int entry);
void VGA_3th_Init_NewSong(int entry);
void VGA_3th_Init_special_song(int entry);
void VGA_3th_Init_ServerSong(int entry);
// The search panel over the song page, opened by tab 0.
void vga_3th_main_search_panel(void);

// ---- what the main page needs of the list pages and the search panel ----
// Input handlers of the list pages, compared by identity.
void VGA_3th_Singer_Proc(void);
void VGA_3th_Song_Proc(void);
void VGA_3th_NewSong_Proc(void);
void VGA_3th_special_song_proc(void);
void VGA_3th_ServerSong_Proc(void);
// Leaving the song or singer page (its exit animation and surfaces); the song-name scroller stops.
void display_exit_singer_action(void);
void display_exit_song_action(void);
void StopSongNameThread(void);
// The search side button of the main page and the list pages (mode 0).
void vga_3th_super_search_method(int mode);
// The page bar of a list page (Part of the list drawing) and the singer list's redraw.
void show_page_bar(int mode);
// Only the "page/pages" label of the song (1) or singer (0) bar, which a search panel over the
// bar leaves in sight: the bar itself is drawn again when the panel closes.
void show_page_count(int mode);
void Show_SingerList_3th(int xmode);
// Cloud_Show_Refresh_Flag (the cloud marks changed) is a shared word of net/ftp_server.h.
// Kind of list last shown (-10 the main page; main thread).
extern int g_songlist_mode;
// The special page's second bubble picture, freed by the main page.
extern NEXUS_SurfaceHandle g_CHARACTERISTIC_surface2;
