// The service panel of the 3-D skin and the pages opened from it: the app-download and QR-code
// pages and the advanced page. The sub-pages replace only the input handler, so every way out
// of them closes the whole panel. Main thread only.
#pragma once
#include <atomic>

#include "vexo_vga/frame/vga_surface.h"

// ---- the panel ----
extern Rect g_fuwu_base_rect;
// Rows 0..9 the ten icons, 10..12 the advanced page's icons, 13 the close button.
extern const Rect g_fuwu_d_5[14];
// Working copy: each opening clears it and copies the 14 rows of g_fuwu_d_5.
extern Rect g_fuwu_d[28];
// The panel's base picture (695 x 324) and its icons: buffer r normal, 14 + r pressed (r 0..12).
extern Surface g_fuwu_base;
extern Surface g_fuwu_buf[28];
// Set by the deletion tip when it was drawn while the panel was open.
extern char fuwu_flag;
// Names of the service functions: simplified, traditional, English (nothing draws them).
extern const char* const VGA_3th_Sever_string[9][3];

void VGA_3th_FUWU_init(int entry);
void VGA_3th_FUWU_esc(int entry);
void VGA_3th_FUWU_proc(void);
// xmode 0 opens (with the snapshot of the page below), 1 closes, others open without the
// snapshot; state 1 closes without animation. 1, or -1 when the pack is missing at opening.
int VGA_3th_FUWU_surface(int xmode, int state);
void VGA_3th_FUWU_return(void);
// The way back of every sub-page: the pass's event is spent and the whole panel closes.
void VGA_3th_FUWU_adv_back(void);

void VGA_3th_FUWU_myfavor(void);
void VGA_3th_FUWU_ChangeBG(void);
void VGA_3th_FUWU_skin(void);
void VGA_3th_FUWU_vga_setup(void);
void vga_3th_information(void);
void vga_3th_info_feedback(void);
void VGA_3th_FUWU_mycd(void);
void VGA_3th_FUWU_mymtv(void);
void VGA_3th_FUWU_dating(void);
void VGA_3th_FUWU_network(void);

// The three status lines (IP, Wi-Fi, WeChat binding) into the panel's picture g_fuwu_base, in
// the room its face leaves beside the title and under the icons.
void fuwu_status_lines(void);
// The Wi-Fi status text for the current settings (GBK), written into out.
void fuwu_wifi_line(char* out, int size);
// Restores rectangle r of the back buffer from the panel's base picture.
void fuwu_base_under(const Rect& r);
// Blends a picture of the panel's size range (w x h) scaled into r of the back buffer.
void fuwu_picture(const Surface& s, int w, int h, const Rect& r);
// The pack paths by UI language: the traditional folder, the English one when english_folder
// (the panel's own pack falls back to the shared one when the skin has no English panel).
void fuwu_pack_path(char* out, int size, const char* name, bool english_folder);
// Zoom of the back buffer's rectangle to onto the screen in 20 steps from from; sleep(i) ms after
// step i.
void fuwu_zoom(Rect from, Rect to, int (*sleep_ms)(int step));

// ---- download and QR-code pages ----
struct FUWU_DOWN {
    Rect base;
    NEXUS_SurfaceHandle buf_base;
    Rect del;
    Rect link;
    NEXUS_SurfaceHandle buf_link;
    Rect qr_rect[3];
    NEXUS_SurfaceHandle buf_qr[3];
    Rect icon[3];
    NEXUS_SurfaceHandle buf_icon[3];
};
extern FUWU_DOWN fuwu_dw;
// 0 loads the pack and draws the pairing code into the QR-code page; 1 frees every picture.
void VGA_3th_FUWU_QR_surface(int xmode);
void VGA_3th_FUWU_Download(void);
void VGA_3th_FUWU_QRCode(void);
// Download code 0..2 (others do nothing).
void VGA_3th_FUWU_QR_pic(int index);
void VGA_3th_FUWU_download_proc(void);
void VGA_3th_FUWU_QR_pic_proc(void);
void VGA_3th_FUWU_QR_Code_proc(void);

// ---- advanced page ----
void VGA_3th_FUWU_advance(void);
void VGA_3th_FUWU_advance_proc(void);
void VGA_3th_FUWU_adv_exitroute(void);
void VGA_3th_FUWU_adv_touch_(void);
void VGA_3th_FUWU_adv_tip(void);

// ---- what the panel needs of pages built elsewhere (compared or called) ----
void VGA_3th_ChangJing_hangwrite(void);
void VGA_3th_CHANGJING_HW_proc(void);
// The blessing page: its rectangles (row 0 the page) and its picture, freed by the panel.
extern short hw_msg_pos[10][4];
extern Surface hand_write_surface;
void VGA_3th_Init_Favor(int entry);
void VGA_3th_FavorLogin_Proc(void);
void Fancy_Surface_release(int entry);
void save_search_terms(void);
// The picture worker's request word, defined with the list engine (browse/song_pages.h); the
// panel's close sets 3.
extern std::atomic<int> g_songlist_pic_flag;
