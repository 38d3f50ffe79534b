// What the shell of the 3-D skin calls of its pages, panels and shared drawing, and the page
// state it reads or resets. Main thread only; handlers are compared by identity.
#pragma once
#include <atomic>
#include <cstddef>

#include "vexo_vga/frame/vga_surface.h"

// ---- shared drawing and the logo, progress and preview steps ----
void Draw_Song_Progress(void);
void Draw_Mtv_Song_Progress(void);
void VGA_DrawLogoAnimation(void);
void vga_3th_preview_proc(void);

// ---- main page, common bar, scene panel ----
void vga_3th_init_main(int entry);
void vga_3th_proc_main_mouse(void);
void vga_3th_timer_main(void);
void vga_3th_common(void);
void show_comm_icon(int index);
void vga_3th_digital_vol(void);
void VGA_3th_CHANGJING_init(int entry);
// The service panel: its closing (restores the page below; also the way out of its sub-pages),
// its drawing (xmode 0 opening, 1 closing; state 1 without animation) and its rectangle.
void VGA_3th_FUWU_esc(int entry);
int VGA_3th_FUWU_surface(int xmode, int state);
extern Rect g_fuwu_base_rect;
// 1 while the advanced service page's notes picture covers the touch screen.
extern int g_fuwu_adv_disp;
// The advertisement gallery's button pictures, freed when the skin reloads.
extern NEXUS_SurfaceHandle ADV_Surface[9];

// ---- browsing pages ----
// The list pages' back button at singer.other_d[3]: its highlight, and VEXO_ESC_PROC(1) on a
// release over it after a press on it.
void Singer_other_proc(void);
void VGA_3th_Init_Singer_Song_List(int entry);
// The song list page coming back to its list (its handler while it is the current page), the
// songs of a featured category, the movie songs and the opera songs.
void VGA_3th_return_song(int entry);
// Back from a singer's songs to the page they were opened over: the new songs, the special
// song list, the dance, movie and opera songs, a featured category's songs and the singer list.
void VGA_3th_return_newsong(int entry);
void VGA_3th_return_special_song(int entry);
void VGA_3th_Return_WUQU(int entry);
void VGA_3th_Return_FavorMovie(int entry);
void VGA_3th_Return_Favorxiqu(int entry);
void VGA_3th_return_tese_song_list(int entry);
void VGA_3th_return_singer(int entry);
// The combined search page's input handler, compared by identity.
void VGA_3th_Super_Search_proc(void);
// The song tiles' touch handler and the search panel's buttons over a list page (mode 0).
void Song_select_proc(void);
// The body of song tile i: orders the tile's song, appended to the play list.
void vga_3th_song_sel_cmd(int i);
void VGA_3th_Search_method(int mode);
void vga_3th_tese_cmd(int entry);
void VGA_3th_Init_FavorMovie(int entry);
void VGA_3th_Init_Favorxiqu(int entry);
void VGA_3th_Init_Tese(int entry);
void VGA_3th_Tese_Proc(void);
void VGA_3th_Init_Top(int entry);
void VGA_3th_TOP_effect(void);
// Per pass: composes list pages whose pictures are ready.
void vexo_songlist_proc(void);
// The picture worker's body (started once by the shell); it ends soon after the stop request.
void* vexo_songlist_proc_pic(void* arg);
extern std::atomic<bool> g_songlist_pic_stop;  // set by Cleanup (vexo_songlist_pic_stop)
// The singer pages' full-page pictures, frame and cells.
extern NEXUS_SurfaceHandle g_SingerPicture_Surface[3];
extern NEXUS_SurfaceHandle g_SingerBase_Surface;
// The three song pages (current, previous, next): pointers into singer.buf, null before a list.
extern Singer_Slide* g_Song_Page_Current;
extern Singer_Slide* g_Song_Page_Up;
extern Singer_Slide* g_Song_Page_Dn;
// Pictures of the favourite-categories page, and their rectangles: the four normal pictures (0
// to 3), then their highlighted ones; entry 1, the favourites picture, is where the login
// dialog's reveal starts. The picture the present touch began on (4: none), -1 between touches
// (main thread).
extern Surface g_fancier_buf[8];
extern Rect g_fancier_d[8];
extern int fancy_icon_click;

// ---- the search panel ----
// Its per-pass input handler: while it is VEXO_CUR_PROC_MOUSE the panel is open over a list.
void VGA_3th_Search_proc(void);
// Pages of the combined search page's song area and the one shown (main thread).
extern int g_Ssong_TTpage, g_Ssong_CURpage;
// The panel's drawing (xmode -1 wipes it from the page background, 0 the tab bar, 2 the panel
// with its reveal and greyed keys, 3 the panel alone, 4 the cloud page's tab bar), its key masks
// and its input line, as the list's late repaint redraws them over a freshly shown page. Callers
// go through the macro, which logs their place.
void(show_search_icon_impl)(const char* filename, size_t linenum, const char* funcname, int xmode);
#define show_search_icon_impl(xmode) show_search_icon_impl(__FILE_NAME__, __LINE__, __func__, xmode)
void show_mask_search_icon(void);
void VGA_3th_Search_input_disp(int xmode);

// ---- the search module's handwriting input ----
// Recognises the written character once the pen rested more than 1 s (or the point list is
// full), shows the candidates and appends the first one to the text.
void VGA_3th_Check_HandWrite_Time(void);
// Edits the open handwriting text (g_HWMsg_Input on the blessing page): 0 space, 1 delete the
// last character, 2 clear, 3 the first candidate, 5..9 candidate xmode - 5 of the page shown;
// nothing while no character was recognised (g_handwrite_words_count 0).
void VGA_3th_Search_shouxie_input(int xmode);
// 1 or 2: shows the other five candidates.
void VGA_3th_Search_shouxie_disp(int xmode);

// ---- queue, favourites, members ----
// The favourites page and its login dialog.
struct COLLECTION_S {
    bool key_state[32];
    bool inputflag;
    int state;
    int order_state;
    Surface login_buf[14];
    Rect login_c[14], login_d[14];
    Surface favor_buf[9];
    Rect favor_c[15], favor_d[15];
    Surface favor_order[7];
    Rect favor_order_c[18], favor_order_d[18];
    Rect favor_py_c[52], favor_py_d[52];
};
extern COLLECTION_S collection;
void VGA_3th_Favor_buf_read(int xmode);
void VGA_3th_Favor_order_read(int xmode);
// 1 while a member login opened by a collect action is pending.
extern int g_registration_flag_prev;
// The ordered-songs page's video view: its second window and the picture under it.
extern int g_mtv_pip_flag;
// Non-zero while the ordered-songs page shows its video view.
int VGA_3th_MTV_Flag(void);
extern Rect g_second_pip[3];
extern Surface g_second_pip_base;
// The download-queue page's entry (0 loads its pack, 1 releases it); it names that page.
void VGA_3th_Cloud_Iint_order(int entry);
// The ordered-songs page's parts: the playing song, the ordered rows, the time line and the
// played rows (xmode as the redraw was asked).
void VGA_3th_Order_Show_playing(void);
void VGA_3th_Order_SL_order(int xmode);
void VGA_3th_Order_Show_time_state(void);
void VGA_3th_Order_SL_played(int xmode);
extern int g_second_pip_x, g_second_pip_y, g_second_pip_w, g_second_pip_h;

// What the common bar opens and closes: the login dialog (entry 1 goes back to the page that
// asked for it), the favourites page, the deletion list (its entry toggles it), the search
// panel, and the ordered-songs page straight in its video view.
void VGA_3th_FavorLogin_Proc(void);
void VGA_3th_FavorLogin_esc(int entry);
void VGA_3th_MyFavor_esc(int entry);
void VGA_3th_Del_Init_order(int entry);
void VGA_3th_Search_esc(int entry);
void order_open_video_view(void);

// ---- automatic song deletion ----
extern std::atomic<bool> Del_Start_Flag, Del_End_Tip_Flag;
void Auto_Del_Vga_Tip(int mode);

// ---- what the GFX3D page objects (gl/objects) call of the browsing and queue pages ----
// The ordered-songs page's entry (opens it, or closes it when it is the current page).
void VGA_3th_Iint_order(int entry);
// The singer list's page indicator on h_bar (g_page_bar_flag 2: restores the bar area first).
void ShowPageBarOn3DSurface(void);
