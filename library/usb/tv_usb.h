// The TV USB browser: a full-screen remote-driven mode of the TV display that lists the USB
// disks, their directories and media files six rows a page, plays videos and music through the
// USB file list of the media mode, and shows pictures full screen. Everything runs on the main
// thread; the dispatcher calls tv_usb_proc once a pass while tv_ir_ui.flag is set.
#pragma once
#include <cstddef>

#include "library/usb/usb_dir.h"
#include "vexo_vga/frame/vga_surface.h"

// Focus positions: 0 to 5 the rows of the page, then the twelve icons.
enum {
    TV_USB_ICON_PREW = 6,
    TV_USB_ICON_NEXT,
    TV_USB_ICON_VIDEO,
    TV_USB_ICON_AUDIO,
    TV_USB_ICON_PIC,
    TV_USB_ICON_DIR_LOCAL,
    TV_USB_ICON_DIR_ALL,
    TV_USB_ICON_PLAY_SEQ,
    TV_USB_ICON_PLAY_RAMDOM,
    TV_USB_ICON_PLAY_ONE,
    TV_USB_ICON_HELP,
    TV_USB_ICON_CLOSE,
    TV_USB_FOCUS_MAX
};
constexpr int TV_USB_ROWS = 6;
constexpr int TV_USB_ICONS = 12;

// Views of the browser (STU_USB_DIR::mode).
constexpr char TV_USB_VIEW_LIST = 0, TV_USB_VIEW_PLAY = 1, TV_USB_VIEW_HELP = 2, TV_USB_VIEW_PIC = 3;

typedef struct _STU_USB_DIR {
    bool tip_show;                 // the name (or start-of-file) tip keeps the play bar up
    bool seek_flag;                // time-selection entry is open
    unsigned int seek_time;        // minutes typed
    char tip_flag;                 // 0 no timer, 1 tip just shown, 2 timer running
    unsigned long tip_time;        // the tip's lifetime, ms
    Rect tip_pos;                  // the tip on the TV; all zero when none
    char mode;                     // TV_USB_VIEW_*
    bool state[TV_USB_FOCUS_MAX];  // icons 8 to 15: their setting is on
    int cur_mouse;                 // focus position
    int cur_cnt, cur_page, tol_page;
    STU_USB_DATA usb_data;
    Rect pic_pos;  // the help picture on the TV
    Rect bg_pos;   // the skin on the TV
    NEXUS_SurfaceHandle bg_buf;
    Rect icon_pos[TV_USB_ICONS];  // TV coordinates
    NEXUS_SurfaceHandle icon_buf[2][TV_USB_ICONS];
    Rect list_pos[TV_USB_ROWS];  // TV coordinates
    Rect sel_pos;                // only w and h count
    NEXUS_SurfaceHandle sel_buf;
    Rect played_pos[3];  // bar (TV), filled part (relative to the bar), knob (size only)
    NEXUS_SurfaceHandle played_buf[3];
    NEXUS_SurfaceHandle played_rec;  // not used
} STU_USB_DIR;

// The record while the browser is open (null otherwise); main thread only.
extern STU_USB_DIR* stu_tv_usb;
// The work surface, 720 x 480, made with the skin; main thread only.
extern NEXUS_SurfaceHandle tv_surface_tbuf;

// Longest wait of the hand-over for the player's total time.
constexpr unsigned TV_USB_PLAY_WAIT_MS = 10000;

// ---- the mode (list view, drawing, tips, the disk check) ----
void tv_usb_init(int entry);
int tv_usb_proc(char IR_KEY);
void tv_usb_esc(int entry);
bool get_current_usbplay_mode(void);
int tv_usb_operate_keys(char IR_KEY);
// 0 re-read, 1 one level up, 2 into the focused directory; returns total.
int tv_usb_io(int mode);
// 0 the current page, 1 the previous, 2 the next (both wrapping).
void tv_usb_list_show(int mode);
void tv_usb_show_bg_icon(int mode);
void tv_usb_show_icon(Rect rect, int mode, Rect bg, NEXUS_SurfaceHandle src, NEXUS_SurfaceHandle dst,
                      NEXUS_SurfaceHandle out, int showflag);
void tv_usb_show_list(char* string, int mode, Rect rects, Rect bg, NEXUS_SurfaceHandle bg_buf,
                      NEXUS_SurfaceHandle out, int showflag);
void tv_usb_high_light(int new_pos, int old_pos);
// Copies the rectangle from the work surface to the TV when it ends within the skin.
void tv_show_updisp(int x, int y, int w, int h);
// 0 loads the skin into a new record (1, or 0); 1 releases everything (1).
int tv_usb_read_surface(int flag);
void tv_usb_setting_get(void);
void tv_usb_setting_set(void);
// The help picture straight onto the TV: 1 drawn, 0 not.
int tv_usb_show_picture(char* path);
void tv_usb_time_fun(void);
// mode 1 shows str for times ms; 0 hides the tip.
void tv_usb_played_tip(int mode, char* str, int times);
void tv_usb_status_tip_show(void);
// The text of row r of the current page: "USB%d" at the disk list, else the name after the last
// "/", "+" before a directory.
void tv_usb_row_text(int r, char* out, size_t size);
// The text of the tip up now, "" when none.
const char* tv_usb_tip_text(void);

// ---- playing and pictures ----
// Fills the USB file list from entry current on by play mode and hands it to the player.
int tv_usb_play(int current);
int tv_usb_played_keys(char IR_KEY);
// 1 rewind, 2 fast forward, 3 to times seconds; the result as a tip.
void tv_usb_play_seek_mode(int mode, int times);
void tv_usb_rewind_down(void);
void tv_usb_fast_forward(void);
// times in minutes.
void tv_usb_play_seek_times(int times);
void tv_usb_played_seek_show(void);
// 0 while a file plays, 1 after a tip was hidden, 2 hide before a file change.
void tv_usb_play_bar(int mode);
// 0 the entry current (or the next picture), 1 the previous picture, 2 the next.
void tv_usb_pic_show(STU_USB_DATA* usb_data, int mode);

// The play bar's remembered state back to down (entry).
void tv_usb_play_bar_reset(void);
// The text of the time-selection entry for the typed minutes and total minutes (30 bytes).
void tv_usb_seek_text(unsigned typed, unsigned total_min, char* out, int size);
