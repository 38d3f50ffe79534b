// 3-D skin shell, as the core calls it.
#pragma once
#include <atomic>

// 1 while a touch-screen setup screen stack is open: the main thread writes it, the next-song
// thread reads it (a mode that holds playback).
extern std::atomic<int> vga_setup_flag;

void vga_3th_init(int mode);
void vga_3th_read_preview_icon(int mode);
void VGA_3th_Update_Cloud_Downlist_Count(int animate);
// Random-order copy of the 3-D queue page. Reload: No is the record of the song that starts
// (next-song thread, g_inquery_mutex held by the caller). Reset: ends the random order after a
// reordering edit. Add: the entry at ring index index was appended.
void VGA_3th_Reload_PlayList_BackupData(char* No);
void VGA_3th_Reset_PlayList_BackupData(void);
void VGA_3th_Add_PlayList_BackupData(int index);
// The new-song list: g_SongBuffer holds its rows and VGA_SongListCount their number (main
// thread).
void VGA_3th_NewSong_Top(void);

#include <cstdint>

#include "platform/display/nexus_display.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/frame/vga_surface.h"

// The render-mode state shared with the render thread.
#include "gl/gl_3d.h"
#include "gl/render_mode.h"

// ---- page-state records of the 3-D skin (main thread only; the icon packs fill them) ----
// State of the 3-D main page; req_icon_switch_index is 0 or more while it switches an icon.
struct vga_3th_main {
    int total;
    long long time;
    int click_state;
    int icon_click;
    int icon_release;
    int mouse_on_icon;
    char state[13];
    int clickx, clicky;
    int slide;
    int idx[7];
    Rect pos_c[7], pos_t[7], pos_b[7], icon_d[7];
    Surface vga_3th_surface[7], icon_sel[7], icon_onsurface[7];
    int cur_cate;
    int cate_selected;
    NEXUS_SurfaceHandle cate_sur[4], cate_hili_sur[4];
    Rect cate_pos[4];
    int switch_step;
    uint32_t last_action_time;
    char main_req_icon[7];
    int req_icon_switch_index;
    NEXUS_SurfaceHandle switch_surface[3];
};
extern vga_3th_main main_3th;

// The common icon bar of every page.
struct vga_3th_comm {
    bool paused_flag;
    unsigned char MuteFlag;
    int audio_flag;
    int total;
    unsigned int vol;
    int click_state;
    int icon_click, icon_release, mouse_flag, mouse_on_icon, pop_index, pop_delay;
    char state[15];
    Rect pos_c[19], pos_d[19], pos_s[19];
    Surface icon_d[19], icon_s[19];
    bool arc_state[8];
    Rect arc_c[9], arc_d[9];
    Surface arc[9];
    int vol_icon_flag, vol_disp_step, vol_disp_delay;
    Rect vol_d;
    Surface vol_s[21];
};
extern vga_3th_comm comm;

// The 2-D/3-D mode selector.
struct MODE_SELECT_S {
    int total;
    Rect pos_c[4], pos_d[4];
    Surface buf[4], bufs[4];
};
extern MODE_SELECT_S mode_select;

// Icons of the MTV view and of the song progress bar.
struct MTV_S {
    Rect icon_d[6];
    Surface buf[6];
};
extern MTV_S mtv;

// The song list pages: tile grid, tab strip and tile pictures.
struct vga_3th_song {
    int total;
    int opt_total;
    int opt_disp_update;
    int opt_disp_i;
    int opt_click_state;
    int opt_select;
    int opt_flag;
    int pic_click;
    Rect opt_s[13], opt_c[13];
    Surface opt_bufs[13];
    Surface opt_buf[10];
    int list_click;  // the tile pressed, -1 none, LIST_CLICK_TAKEN
    int list_state[9];
    int pic_offset_x, pic_offset_y;
    Rect sl_c[9], sl_s[9], sl_b[9];
    Rect area;
    Surface sl_base[4];
    NEXUS_SurfaceHandle base_surface[2][4];  // [state][language class]
    NEXUS_SurfaceHandle op_sur[2][4][2];     // [state][language class][button]
    Rect op_s[2], op_c[2];
    NEXUS_SurfaceHandle priev_sur[2][4];     // [state][language class]
    Rect priev_s, song_s, singer_s, singer_c;
    int op;
};
extern vga_3th_song song;
// song.list_click when a dialog over the page took the touch that closed it: the rest of that
// touch, its release included, acts on no tile.
constexpr int LIST_CLICK_TAKEN = 255;
// Previous, current and next slide of the song list; the song name strip and song picture.
extern Singer_Slide Slide_buf[3];
extern Surface g_songname_surface, g_songpic_surface;

// The page indicator bar.
struct horizon_bar_s {
    int total;
    bool drag_flag;
    bool icon_state[5];
    Rect bar_c[5], bar_s[5];
    Surface buf[5], bufs[5];
};
extern horizon_bar_s h_bar;

// The singer pages, their letter bar and the back button of every list page.
struct vga_3th_singer {
    int total;
    Rect area;
    Rect pic_c[16];
    Rect name[16];
    Singer_Slide buf[3];
    int pic_click;
    int list_state[16];
    Rect base_d;
    Surface base[7];
    int opt_total;
    int opt_click;
    int opt_disp_update;
    int opt_click_state;
    int opt_select;
    int opt_flag;
    char opt_state[9];
    Rect opt_s[11], opt_c[11];
    Surface opt_bufs[11];
    int py_flag;
    int py_click;
    int opt_disp_i;
    int py_click_state;
    Rect pingyin_c[26], pingyin_s[26];
    Rect pingyin_d[2];
    Surface pingyin_buf[6];
    Surface pingyin_bufs[26];
    int other_total;
    Rect other_c[5], other_d[5];
    Surface other_buf[5], other_bufs[5];
    bool back_hili;
};
extern vga_3th_singer singer;
// Singer pictures the singer pages and the picture worker make; released with the singer pack.
extern NEXUS_SurfaceHandle g_Singer_Surface[12];

// Input box of the letter bar.
struct PINGYIN_S {
    bool del_state;
    bool display;
    Rect del_icon_c[6], del_icon_d[6];
    Surface del_buf[6];
};
extern PINGYIN_S pingyin;

// The chart page's cards and the first eight song names of every chart.
struct TOP_SONG_S {
    int total;
    bool drag_flag;
    int drag_page;
    int disp_x;
    int disp_w;
    int cur_top_index;
    int file_size[8];
    char songname[8][8][21];
    char songlanguage[8][8];
    Rect icon_c[20], icon_d[20];
    Surface buf[12];
    unsigned char* pcx_data[8];  // platform memory
};
extern TOP_SONG_S top_song;
struct top_up_down_s {
    bool icon_state[2];
    Rect icon_l, icon_r;
    Surface bufs[2];
};
extern top_up_down_s up_down;
struct top_base_s {
    Rect icon_s;
    Surface buf;
};
extern top_base_s top_base;
extern Surface top_singer[18];
extern Surface g_TopPicture_Surface[9];

// The featured-category page.
struct TESE_S {
    int total;
    int total_bak;
    int click_state;
    int icon_click;
    long long time;
    int idx[20];
    Rect pos_c[20], pos_b[20], pos_t[20];
    Surface buf[20], bufs[20];
};
extern TESE_S tese;
extern int TeseTypeFlag;  // picture mode of the featured-category page: 1 bubbles, else the pack

// The dance page's category options.
extern Rect wuqu_rect[11], wuqu_rect_c[11];
extern Surface wuqu_surface[11];

// The search panel.
struct SEARCH_S_ {
    int32_t file_size[7];
    Rect select_c;
    Rect zibu_c[11], zibu_d[11];
    Rect shouxie_c[11], shouxie_d[11];
    Rect bihua_c[7], bihua_d[7];
    Rect bianhao_c[12], bianhao_d[12];
    Rect pingyin_c[29], pingyin_d[29];
    Surface zibu[22], shouxie[12], bihua[14], pingyin[58];
    unsigned char* pcx_data[7];
    int32_t cur_index;
    int32_t cur_total;
    Surface search_buf[10];
    Rect search_d[5], search_c[5];
    Rect base_s;
    Surface base_sur;
    Surface icon_buf[60];
    Rect icon_d[30], icon_c[30];
};
extern SEARCH_S_ search;

// The ordered-songs page.
struct ORDER_SONG_S {
    int state;
    bool one_page;
    char random;
    char py_input[2];  // initial-letter filter of the view; first char 0 when off
    int cur_limit;
    int current_page;
    int total_page;
    int total_song_cnt;
    Rect list_d[8], list_c[8];
    Rect icon_c[14], icon_d[14];
    Surface buf[5];
    Surface buf_icon[12];
    Surface expand_icon;
    Surface buf_py[3];
    Surface buf_key[9];
    Rect rect_key_d[9], rect_key_c[9];
};
extern ORDER_SONG_S order_song;

// The song-deletion page and the delete mark of the song tiles.
struct ORDER_Del {
    bool one_page;
    int cur_limit;
    int current_page;
    int total_page;
    int total_song_cnt;
    Rect vga_icon;
    NEXUS_SurfaceHandle sur_vga_icon;
    Rect list_d[6], list_c[6];
    Rect icon_c[4], icon_d[4];
    NEXUS_SurfaceHandle sur_d[4], sur_c[4];
    Rect icon_bg;
    NEXUS_SurfaceHandle sur_bg;
};
extern ORDER_Del order_del;

// The cloud song page.
struct CLOUD_DOWN_ {
    int cur_index;
    int cur_total;
    int opt_click_state;
    int opt_select;
    int opt_disp_update;
    Rect search_mode[2];
    NEXUS_SurfaceHandle search_mode_sur[2];
    NEXUS_SurfaceHandle search_buf_d[4], search_buf_c[4];
    NEXUS_SurfaceHandle search_buf_n;
    Rect search[4];
    Rect langtype[2][4];
    NEXUS_SurfaceHandle langtype_sur[2][4];
    Rect nosong;
    NEXUS_SurfaceHandle nosong_sur;
    Rect base[4];
    NEXUS_SurfaceHandle base_sur[4];
    Rect song_s, singer_s;
    Rect lang[11];
    Rect langsel;
    NEXUS_SurfaceHandle langsel_sur;
    bool opt_sel[11];
};
extern CLOUD_DOWN_ cloud_down;

// The download-queue page.
struct ORDER_CLOUD_S {
    int state;
    bool one_page;
    int cur_limit;
    int current_page;
    int total_page;
    int total_song_cnt;
    Rect message[4];
    Rect list_d[6], list_c[6];
    Rect icon_c[9], icon_d[9];
    NEXUS_SurfaceHandle buf_icon_d[9], buf_icon_c[9];
    Rect cloudcnt;
    NEXUS_SurfaceHandle cloudcnt_sur;
};
extern ORDER_CLOUD_S order_cloud;

// Shell pictures: the preview tip (saved area in entry 1) and the full-screen background.
extern Surface preview_surface[2];
extern Surface background_surface;
// Redraws the 3-D common bar's volume: 0 only redraw, 1 lower, 2 raise by 5.
void vga_3th_comm_vol(int type);
// Per-pass dispatcher of the 3-D skin: the pointer source (0 none, 1 serial touch, 2 mouse),
// the event code (9 press, 8 release, 10 right button) and the key-board key of this pass.
void Proc_VGA_3th(int touch_screen_flag, unsigned msflag, unsigned keyflag);
// The video back from full screen into the page's window (or the ordered-songs page's video
// view), the page shown again and the idle time restarted: what the waking touch does.
void vga_3th_full_screen_back(void);
extern int g_msflag, g_tpflag, g_keyflag;  // main thread
// The source of the last pointer report (1 serial touch, 2 mouse; 0 none yet). The dispatcher
// hands the last report's code on to every pass until the next report, so after a finger is
// lifted its release code keeps coming with the pointer where the finger was: only a mouse
// hovers there. Main thread.
extern int g_pointer_source;
// Whether a report with no button down may light what lies under the pointer: not for a
// finger that has left the screen.
bool vga_3th_pointer_hovers(void);
// Whether a release lights the control under the pointer: a control is lit only when it acts
// (its press was on it too), or under a mouse, which lights what it hovers over. A finger's
// release whose press went elsewhere (it closed a panel or a keypad) leaves it unlit.
bool vga_3th_release_lights(bool acts);
// The dispatcher's record of a touch: touch_screen_flag 1 for a pass with a touch report, 0 for
// one without. A touch ends 21 passes after its last report (press_flag is forgotten then); a
// report after that begins a new touch. Main thread.
void vga_3th_touch_hold(int touch_screen_flag);
// Whether this pass's report began a new touch (the finger was off the screen before).
bool vga_3th_touch_began(void);
// Takes touch reports until none is pending (main thread).
void Flush_uart_data(void);
// Queue and favourites pages of the 3-D skin and their refresh after a play-list change.
void VGA_3th_Order_Proc(void);
void VGA_3th_Favor_Proc(void);
void VGA_3th_Init_Favor(int entry);
void VGA_3th_Update_PlayList(void);
void VGA_3th_Update_SongCount(void);
// Per pass of the main loop: redraws the ordered-songs badge when the play list's count is not the
// one it shows, and the download-queue badge when the download thread asked for it.
void vga_3th_badges_follow(void);

// ---- icon packs: flag 1 releases (destroys what the load made, zeroes the handles), any other
// value loads. Main thread only. ----
void vga_3th_read_main_icon(int flag);
// True when the skin directory img<n> has the main page's tab packs for the UI language, which
// the 3-D skin cannot start without; a missing one is logged.
bool vga_3th_packs_present(int n);
void create_background_icon_surface(int flag);
void vga_3th_read_background_icon(void);
void vga_3th_read_comm_icon(int flag);
void disp_icon_only(void);
void vga_3th_read_mode_icon(int flag);
void vga_3th_read_mtv_icon(int flag);
void vga_3th_read_vga_del_icon(int flag);
void vga_3th_read_cloud_down_icon(int flag);
void vga_3th_read_order_icon(int flag);
void vga_3th_read_cloud_downlist_order_icon(int flag);
void vga_3th_read_song_del_icon(int flag);
void vga_3th_read_song_baseicon(int flag);
void vga_3gh_read_song_opticon(int flag);
void vga_3th_songdisp_surface(int flag);
void vga_3th_read_singer_baseicon(int flag);
void vga_3th_read_singer_opticon(int flag);
void vga_3th_read_pybar(int flag);
void vga_3th_read_backicon(int flag);
void vga_3th_read_scrollbar(int flag);
void vga_3th_read_top_singer(int flag);
void vga_3th_read_top_up_down(int flag);
void vga_3gh_read_top_icon(int flag);
void vga_3th_read_top_song_base(int flag);
void vga_3th_read_tese_icon(int flag);
void vga_3th_read_dance_opticon(int flag);
void vga_3th_read_search_icon(int flag);
// Every skin-wide pack in the skin's loading order (the background picture only when loading).
void vga_3th_skin_packs(int flag);
// The letter bar's rectangle (x, y, w, h); returns 0.
int get_pinyin_bar_rect(Rect* rect);
// Chart codes of the eight chart cards, in card order.
extern const char top_3th_index[8];
// After a chart's list was built: caps VGA_SongListCount at 8 and takes those songs' names (at
// most 20 bytes) and language bytes into the chart's row of top_song.
void vga_3th_top_song_names(int chart);

// A new surface with the pairing QR picture, its size in width and height; null when the
// picture cannot be made. The caller destroys the surface.
NEXUS_SurfaceHandle get_qr_surface(int* width, int* height);

// The message written on the 3-D handwriting pad (at most 40 GBK bytes) and how many times the
// touch screen's strip scrolls it. Main thread writes them before flagging the strip's rebuild.
extern char g_HWMsg_Input[41];
extern char g_hw_msg_show_count;
// Left x of icon 12 of the 3-D common icon bar (comm.pos_s[12].x as its pack placed it; 0 before
// the pack is read): the strip ends 10 pixels before it. Any thread; the bar's pack reader
// publishes it (main thread).
int vga_3th_strip_icon_x(void);
void vga_3th_publish_strip_icon_x(int x);

// ---- what the shared drawing recognises of the browsing pages (main thread) ----
// The dance page's back handler (VGA_3th_Init_Fancy when opened from the fan page), its dance
// (row of dace_string), the featured category shown (-1 none) and the special page's bubble
// picture.
extern void (*wuqu_esc_func)(int entry);
extern int wuqu_cur_index;
extern int g_VGA_Current_Special_index;
extern NEXUS_SurfaceHandle g_CHARACTERISTIC_surface;
// Page handlers compared with VEXO_CUR_PROC_MOUSE and VEXO_CUR_INIT_PROC.
void VGA_3th_Init_Fancy(int entry);
void VGA_3th_Fancy_Proc(void);
void VGA_3th_WUQU_Proc(void);
void VGA_3th_Movie_Proc(void);
void VGA_3th_XiQu_Proc(void);
// The dance page's closer: the song-name scroller stops (nothing calls it).
void VGA_3th_WUQU_esc(void);
void VGA_3th_Singer_Song_Proc(void);
void VGA_3th_TeseSong_Proc(void);

// A finished page turn: 1 the previous page, 2 the next (main thread, from the compositor).
void Show_SongList_3th(int xmode);
void update_display_and_wait_next_page(int mode);
void Show_TopSong_list_3th(int xmode);

#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
