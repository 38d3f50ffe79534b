// The classic skin's page painter and the layer alpha of its background video. Main thread.
#pragma once
#include "vexo_vga/frame/vga_surface.h"

// ---- background video behind the main page and the category pages ----
// Draws the page for a video state: 0, 1 transparent over the video (1 with the base and the
// carousel again); 10 only saves the area under the base; 11 opaque with the video hole; 15 as
// 11 over the work surface as it is, which then gets the plain background back.
void set_bg_disp(int mode);
// 1 the main page's alpha mask, 2 the category pages' mask; other values nothing.
void set_bg_alpha_picture(int mode);
// Writes a mask file (one alpha byte a pixel, rows of width bytes; 0 keeps the alpha) into the
// work surface at (posx, posy); rows and columns off the screen are not written.
void set_alpha(const char* path, int posx, int posy, int width);
// The five path items of the main page into the carousel frame, lower items over higher ones.
void set_rotation_tbuf23(void);
// Time limit of each wait on the player's answer (ms).
extern unsigned g_bg_video_wait_ms;
// Point of path item `item` (one fifth of the path apart, from First_Pos_index), wrapped into
// the path whatever the index; false when no path is loaded.
bool vga_path_item_point(int item, int* x, int* y);

// ---- page painter ----
// Paints the classic page of picture set index (1 main, 2 category, 3 list) and shows it: 0, or
// -1 when a common-bar button or the base picture did not open (the page is painted anyway);
// any other index logs "show picture index error", lets the strip go on and returns -1.
int Show_VGA(int index);
// 1 while the main page is being entered, 2 once it is shown (the next paint flies it out).
extern int g_entry_or_leave_main_flag;
// Pause of each flight frame (ms); tests shorten them.
extern int g_flight_pause_ms[20];
// Layout of the list pages' keypad and marks, and the labels of the common bar.
extern const short VGA_SongStrokeP[5][2];
extern const short VGA_SongWordCountP[9][4];
extern const short VGA_Korea_word[14][4];
// Top-left of a list page's typed search text (x, y), then of the page title (x, y).
extern const short VGA_Input_Position[4];
extern const short VGA_Played[4], VGA_Cacell[4];
extern const short common_bar_tip[10][2];
// Draws the page title g_VGA_Current_tips (under 12 bytes, not empty) at (x, y) of the work
// surface, and of the back buffer too when also_back.
void vga_draw_page_title(int x, int y, bool also_back);
// The keypad of the list page's input method into the work surface, its pictures kept in
// g_malloc_point (null for handwriting), and the lit tab and marks.
void vga_paint_keypad(void);
// The search keys of the list pages, shared by the painter, the input-method switch, lighting and
// greying. A keypad is an input method (1 strokes, 2 letters, 3 word count, 4 digits) or the
// Korean keys; its pictures lie in g_malloc_point, picture size w x h, count of them, staged
// through g_surface_tmp[staging]; key k shows normal picture p, grey p + grey, lit p + lit.
struct vga_keypad_keys {
    int w, h, count, staging, keys, grey, lit;
};
constexpr int VGA_KEYPAD_KOREAN = 5;
// The keys of a keypad; null for handwriting (0) and any other value.
const vga_keypad_keys* vga_keypad_keys_of(int keypad);
// Normal picture of key k: k, or for the digits the digit of position k (9 shows the 0).
int vga_key_picture(int keypad, int k);
// Top-left of key k on the screen.
void vga_key_place(int keypad, int k, int* x, int* y);
// The key's mask bit is set: it still leads to a song.
bool vga_key_enabled(int keypad, int k);
// A w x h picture (rows of w pixels) copied into g_surface_tmp[staging] and flushed: the
// surface, or null without pixels or surface.
NEXUS_SurfaceHandle* vga_stage_picture(const void* pixels, int w, int h, int staging);
// Picture `picture` of g_malloc_point copied into the keypad's staging surface and flushed: the
// surface, or null without pictures or for a picture outside the buffer.
NEXUS_SurfaceHandle* vga_key_staged(const vga_keypad_keys& keys, int picture);
// Every key of the keypad, normal or grey by its mask bit, blended onto `to` at its place less
// (ox, oy); nothing without pictures.
void vga_draw_keys(int keypad, NEXUS_SurfaceHandle* to, int ox, int oy);
// Frees g_malloc_point, reads the keypad's file into a new one ("%s open", "%s open error" on
// standard output) and blends every key, normal or grey by its mask bit, onto `to` at its place
// less (ox, oy). Handwriting instead reads the pad picture into g_navagation (the buffer stays null).
void vga_load_keypad(int keypad, NEXUS_SurfaceHandle* to, int ox, int oy);
// The main page's base and carousel flying out (rows 0..19) and in (rows 19..0).
void vga_flight_out(void);
void vga_flight_in(void);

// ---- state of the pages that the painter reads and resets (their owners set it) ----
extern char* g_VGA_Current_tips;  // page title, or null
extern int g_needed_show_playered, g_need_show_cancell, g_search_singer_flag;
extern int g_Rotation_Element_Flag, g_element_flag, g_words_count, g_handwrite_words_count;
// The main page's path mode: points (x, y pairs), the path's size in bytes, the item pictures'
// frame, and 26 surfaces an item (its caption, then its pictures).
extern short* First_Path;
extern int First_path_size, First_self_index;
extern Surface g_First_Surface[131];
void Vexo_Element_Move(int mode);
void Vexo_VGA_Main_Mode23(void);
