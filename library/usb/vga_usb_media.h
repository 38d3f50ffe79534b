// The touch-screen USB media pages opened by the browser on a touched file: the video page (the
// running video in a window, its name, a progress bar and seven icons), its twin the audio page
// (no window; a WAV file shows a picture on the TV) and the picture page (one picture at a time,
// a full-screen mode, the same picture on the TV while the player is held). All on the main
// thread, driven by the 3-D skin's dispatcher like the browser (vga_usb.h).
#pragma once
#include "library/usb/vga_usb.h"

// The video page's icons by index.
enum {
    VGA_USB_VIDEO_ICON_LAST = 0,
    VGA_USB_VIDEO_ICON_REWIND,
    VGA_USB_VIDEO_ICON_PLAY,
    VGA_USB_VIDEO_ICON_FAST,
    VGA_USB_VIDEO_ICON_NEXT,
    VGA_USB_VIDEO_ICON_RETURN,
    VGA_USB_VIDEO_ICON_CLOSE,
    VGA_USB_VIDEO_ICON_MAX
};
// The audio page's icons: the video page's, index for index.
enum {
    VGA_USB_AUDIO_ICON_LAST = 0,
    VGA_USB_AUDIO_ICON_REWIND,
    VGA_USB_AUDIO_ICON_PLAY,
    VGA_USB_AUDIO_ICON_FAST,
    VGA_USB_AUDIO_ICON_NEXT,
    VGA_USB_AUDIO_ICON_RETURN,
    VGA_USB_AUDIO_ICON_CLOSE,
    VGA_USB_AUDIO_ICON_MAX
};
// The picture page's icons.
enum {
    VGA_USB_PIC_ICON_PAGE_UP = 0,
    VGA_USB_PIC_ICON_PAGE_DN,
    VGA_USB_PIC_ICON_RETURN,
    VGA_USB_PIC_ICON_CLOSE,
    VGA_USB_PIC_ICON_MAX
};
// The progress bar's rectangles: the track, the filled part, the knob.
enum { VGA_USB_BAR_TRACK = 0, VGA_USB_BAR_FILL, VGA_USB_BAR_KNOB, VGA_USB_BAR_MAX };

// The video page's record: exists while the page shows (stu_usb_video, null otherwise).
typedef struct _STRUCT_USB_VIDEO {
    bool press;                                      // a press not yet released
    bool state[VGA_USB_VIDEO_ICON_MAX];              // icon i shows its second picture
    Rect preview_pos;                                // the video window
    Rect title_pos;                                  // the file name
    Rect bg_pos;                                     // the page on the screen
    NEXUS_SurfaceHandle bg_buf;                      // the page background
    NEXUS_SurfaceHandle recover_buf;                 // the screen under the page
    Rect icon_pos[VGA_USB_VIDEO_ICON_MAX];           // absolute
    NEXUS_SurfaceHandle icon_buf[2][VGA_USB_VIDEO_ICON_MAX];  // [0] normal, [1] second picture
    // The play/pause icon's pictures: [normal or second][0 paused, 1 playing].
    NEXUS_SurfaceHandle play_buf[2][2];
    Rect bar_pos[VGA_USB_BAR_MAX];                   // absolute
    NEXUS_SurfaceHandle bar_buf[VGA_USB_BAR_MAX];
} STRUCT_USB_VIDEO;

// The audio page's record (stu_usb_audio while the page shows).
typedef struct _STRUCT_USB_AUDIO {
    bool press;
    bool state[VGA_USB_AUDIO_ICON_MAX];
    Rect title_pos;
    Rect bg_pos;
    NEXUS_SurfaceHandle bg_buf;
    NEXUS_SurfaceHandle recover_buf;
    Rect bg_tv_pos;                  // on the 720x480 TV display
    NEXUS_SurfaceHandle bg_tv_buf;   // the TV picture while a WAV file plays
    Rect icon_pos[VGA_USB_AUDIO_ICON_MAX];
    NEXUS_SurfaceHandle icon_buf[2][VGA_USB_AUDIO_ICON_MAX];
    NEXUS_SurfaceHandle play_buf[2][2];
    Rect bar_pos[VGA_USB_BAR_MAX];
    NEXUS_SurfaceHandle bar_buf[VGA_USB_BAR_MAX];
} STRUCT_USB_AUDIO;

// The picture page's record (stu_usb_pic while the page shows).
typedef struct _STRUCT_USB_PIC {
    bool press;
    bool state[VGA_USB_PIC_ICON_MAX];
    Rect bg_pos;
    Rect view_pos;     // where the current picture was drawn (empty until one is); a touch there goes full screen
    Rect preview_pos;  // the picture area of the page
    Rect title_pos;
    NEXUS_SurfaceHandle bg_buf;
    NEXUS_SurfaceHandle recover_buf;
    NEXUS_SurfaceHandle backup_buf;  // 1280x720: the back buffer saved while in full screen
    Rect icon_pos[VGA_USB_PIC_ICON_MAX];
    NEXUS_SurfaceHandle icon_buf[2][VGA_USB_PIC_ICON_MAX];
} STRUCT_USB_PIC;

extern STRUCT_USB_VIDEO* stu_usb_video;  // main thread
extern STRUCT_USB_AUDIO* stu_usb_audio;  // main thread
extern STRUCT_USB_PIC* stu_usb_pic;      // main thread
// The picture page is in full-screen mode (main thread); the strip is paused for exactly as long.
extern bool vga_operate_full;
// Longest wait for the strip to answer a pause (ms); the expiry is logged and the page draws.
constexpr unsigned VGA_USB_STRIP_WAIT_MS = 1000;

// ---- the video page ----
void vga_usb_video_proc(void);
// entry 2 back to the browser with the listing kept; anything else frees it.
void vga_usb_video_esc(int entry);
void vga_usb_video_keys(void);
void vga_usb_video_title(char* string, Rect rects);
// Icon 2's pictures follow the player (playing or paused); flag 1 also draws and publishes it.
void vga_usb_video_icon_replace(int flag);
void vga_usb_video_pregress(void);
// flag 0 reads "vga_usb_video.pcx" into a new record (1, or -1); 1 releases it (1).
int vga_usb_video_read_icon(int flag);

// ---- the audio page (each the counterpart of the video page's operation) ----
void vga_usb_audio_proc(void);
void vga_usb_audio_esc(int entry);
void vga_usb_audio_keys(void);
void vga_usb_audio_title(char* string, Rect rects);
void vga_usb_audio_icon_replace(int flag);
void vga_usb_audio_pregress(void);
// flag 0 reads "vga_usb_audio.pcx" and "vga_usb_audio_tv_bg.pcx" (1, or -1 unless both read).
int vga_usb_audio_read_icon(int flag);

// ---- the picture page ----
void vga_usb_pic_proc(void);
void vga_usb_pic_esc(int entry);
// mode 0 the first picture at or after current, 1 the previous, 2 the next.
void vga_usb_pic_show(int mode);
void vga_usb_pic_keys(void);
void vga_usb_pic_full_Keys(void);
void vga_usb_pic_title(char* string, Rect rects);
int vga_usb_pic_read_icon(int flag);

// ---- parts the pages share, for their tests ----
// The play order of the media pages: 0..999, shuffled over total when playmode is 1, with the
// position of current kept.
void vga_usb_media_order(STU_USB_DATA* d);
// A w x h picture fitted into area keeping its proportions (a smaller one keeps its size) and
// centred there.
Rect vga_usb_pic_fit(int w, int h, Rect area);
// The percent of the progress bar: played x 100 / total, 0 for a total of 0, at most 100.
int vga_usb_media_percent(unsigned played, unsigned total);
// The player's item kind of a file by its ending (any case): ".wmv" 3, ".avi" 2, ".mp3" and
// ".wma" 4, ".wav" 5, else 0.
char vga_usb_media_video_type(const char* path);
