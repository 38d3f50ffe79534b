// The touch-screen USB pages of the 3-D skin: the browser (disks, directories and media files
// six rows a page, kind filters, one directory or the whole tree, play order), the play-list
// selection its media pages share, and the USB disk found panel. All on the main thread, driven
// by the skin's dispatcher once a pass (g_msflag low four bits: 9 press, 8 release, else a move;
// g_keyflag 178 wheel up, 181 wheel down). The pages set only VEXO_CUR_INIT_PROC,
// VEXO_CUR_PROC_MOUSE and VEXO_ESC_PROC.
#pragma once
#include <cstddef>
#include <mutex>

#include "library/usb/usb_dir.h"
#include "vexo_vga/frame/vga_surface.h"

// The browser's icons by index.
enum {
    VGA_USB_ICON_LEVEL_UP = 0,
    VGA_USB_ICON_PAGE_UP,
    VGA_USB_ICON_PAGE_DN,
    VGA_USB_ICON_VIDEO,
    VGA_USB_ICON_AUDIO,
    VGA_USB_ICON_PIC,
    VGA_USB_ICON_DIR_CUR,
    VGA_USB_ICON_DIR_ALL,
    VGA_USB_ICON_PLAY_SEQ,
    VGA_USB_ICON_PLAY_RAMDOM,
    VGA_USB_ICON_PLAY_ONE,
    VGA_USB_ICON_RETURN,
    VGA_USB_ICON_MAX
};
constexpr int VGA_USB_LIST_ROWS = 6;

// The browser's record: exists while the browser shows (stu_vga_usb, null otherwise).
typedef struct _STRUCT_VGA_USB {
    bool press;                            // a press not yet released
    bool state[VGA_USB_ICON_MAX];          // icon i shows its second picture
    bool list_state[VGA_USB_LIST_ROWS];    // row r drawn highlighted
    int page_total, page_cur, cur_cnt;     // pages, current page (from 0), rows on it
    Rect bg_pos;                           // the page on the screen
    NEXUS_SurfaceHandle bg_buf;            // the page background
    NEXUS_SurfaceHandle recover_buf;       // the screen under the page when it opened
    Rect icon_pos[VGA_USB_ICON_MAX];       // absolute
    NEXUS_SurfaceHandle icon_buf[2][VGA_USB_ICON_MAX];  // [0] normal, [1] second picture
    Rect sel_pos;                          // only w and h: the highlight bar's size
    NEXUS_SurfaceHandle sel_buf;
    Rect list_pos[VGA_USB_LIST_ROWS];      // absolute
    USB_SETTING setting;
} STRUCT_VGA_USB;

extern STRUCT_VGA_USB* stu_vga_usb;
// The listing: from the first entry of the browser until the USB pages are left with an entry
// other than 2 (kept while the browser hands over to a media page and back).
extern STU_USB_DATA* usb_data;
// Shared with the video and audio pages: 0 none, 1 previous, 2 next.
extern int vga_usb_play_mode;
// The next selection is the first one after a media page opened.
extern bool vga_usb_play_init_flag;
// A new file was selected: the media page redraws its title.
extern bool vga_usb_title_flag;
// The kind the play-list selection picks: USB_DIR_TYPE_VIDEO while the video page is current,
// USB_DIR_TYPE_AUDIO while the audio page is, else 0 (no selection). Set when a page installs its
// handlers, cleared when it leaves.
extern int vga_usb_play_kind;
// The play-list guard. The next-song thread selects through vga_usb_video_play_get while the
// main thread's pages read, change and free the listing, so it guards the usb_data pointer and
// the listing, vga_usb_play_mode, vga_usb_play_init_flag, vga_usb_title_flag and
// vga_usb_play_kind whenever a media page may be current. The browser changes the listing
// without it (vga_usb_play_kind is 0 then and nobody else reads it). A leaf: nothing but the log
// is taken while it is held.
extern std::mutex g_usb_play_mutex;
using UsbPlayLock = std::lock_guard<std::mutex>;
// Frees the listing under the guard (usb_data null after).
void vga_usb_data_free(void);

// entry 2: back from a media page with the listing kept; else afresh. Nothing when current.
void vga_usb_init(int entry);
void vga_usb_proc(void);
// entry 2 keeps the listing for a media page; anything else frees it.
void vga_usb_esc(int entry);
void vga_usb_keys(void);
// mode 1 one level up, 2 into the directory of row index on the current page, 0 re-read.
// Returns total.
int vga_usb_io(int mode, int index);
// mode 0 the current page, 1 the previous, 2 the next (both wrapping).
void vga_usb_list_show(int mode);
void vga_usb_page(bool showflag);
void vga_usb_show_list_one(char* string, int mode, Rect rects, Rect bg, NEXUS_SurfaceHandle bg_buf,
                           NEXUS_SurfaceHandle rec_buf, int showflag);
// Row new highlighted, row old normal; outside 0..5 means none, above 5 in either does nothing.
void vga_usb_high_light(int new_row, int old_row);
void vga_usb_setting_get(void);
void vga_usb_setting_set(void);
// flag 0 reads "vga_usb_main.pcx" into a new record (1, or -1); 1 releases it (1).
int vga_usb_main_read_icon(int flag);
// At most one real test a second: 0 not tested, 1 a USB disk is mounted, -1 none.
int vga_usb_local_dir_detect(void);
// Every two seconds: whether the shown directory is still there (true between the tests).
bool vga_usb_time_fun(void);
// The same test; the list follows it, falling back to the disk list when it fails.
void vga_usb_video_time_fun(void);
// The next file of the video or audio page by play mode into file_path (1000 bytes): 1, or 0
// when neither page is current.
int vga_usb_video_play_get(char* file_path);
// The TV USB media mode's file list from the shown directory: the videos (posting key 25 and
// waiting up to USB_PLAY_WAIT_MS for the player) or the pictures, from current on.
void vga_usb_video_play(int current);
void vga_usb_show_pic(int current);
// True while the video, audio or picture page is current.
bool vga_is_usb_playing(void);
constexpr unsigned USB_PLAY_WAIT_MS = 10000;

// The media pages' entries (opened by the browser on a touched file).
void vga_usb_video_init(int entry);
void vga_usb_audio_init(int entry);
void vga_usb_pic_init(int entry);

// The text of row r on the current page: "+USB%d" at the disk list, else the name after the
// last "/", "+" before a directory.
void vga_usb_row_text(int r, char* out, size_t size);
// The path of the shown directory ("/mnt", then "/%s" per name up to level) into out.
// False (out empty) when it does not fit.
bool vga_usb_dir_path(const STU_USB_DATA* d, char* out, int size);
// The 3-D main page's per-pass watch: a USB disk appearing opens the browser. The first test
// after the page opened (or after a pass it could not act in) only records the state.
void vga_usb_main_watch(void);
void vga_usb_main_watch_reset(void);
// The disk and the directory tests as at power-on: the next of each looks at once.
void vga_usb_disk_tests_reset(void);

// ---- the USB disk found panel ----
enum { VGA_USB_FOUND_ICON_RETURN = 0, VGA_USB_FOUND_ICON_MAX };

typedef struct _STRUCT_USB_FOUND {
    bool press;
    bool state[VGA_USB_FOUND_ICON_MAX];  // the icon shows its held picture
    Rect bg_pos;
    NEXUS_SurfaceHandle bg_buf;
    NEXUS_SurfaceHandle recover_buf;
    Rect icon_pos[VGA_USB_FOUND_ICON_MAX];  // absolute
    NEXUS_SurfaceHandle icon_buf[2][VGA_USB_FOUND_ICON_MAX];
} STRUCT_USB_FOUND;

extern STRUCT_USB_FOUND* stu_usb_found;  // exists while the panel shows

void vga_usb_found_init(int entry);
void vga_usb_found_proc(void);
// entry 2 restores the screen under the panel without publishing it.
void vga_usb_found_esc(int entry);
void vga_usb_found_keys(void);
// flag 0 reads "vga_usb_found.pcx" (1, or -1); 1 releases the record (1).
int vga_usb_found_read_icon(int flag);
