// The advertisement screen (1019): the operator's pictures from the cloud package as a slide
// show changing every 2 s, or its videos one after another in a window on the preview player.
// Opened by the service panel of the 3-D skin over its page; closed by its exit button, a tap
// outside its picture or the back action. Main thread only; the player thread answers the
// preview requests, each wait bounded by g_adv_wait_ms.
#pragma once
#include <cstdint>

#include "vexo_vga/frame/screen_stack.h"
#include "vexo_vga/widgets/vexo_widgets.h"

enum ADV_TYPE_ENUM { ADV_TYPE_PICTURE = 0, ADV_TYPE_VIDEO = 1, ADV_TYPE_COUNT = 2 };
enum ADV_VIDEO_STATE_ENUM {
    ADV_VIDEO_STATE_PLAY = 0,          // videos follow one another
    ADV_VIDEO_STATE_NO_FILE = 1,       // nothing to play (or the player did not answer)
    ADV_VIDEO_STATE_MP3_PLAYING = 2,   // an MP3 song holds the decoder
};

// How often the slide show changes its picture (ms).
constexpr uint32_t ADV_PICTURE_PERIOD_MS = 2000;
// The longest wait on an answer of the player (ms; tests shorten it).
extern unsigned g_adv_wait_ms;

struct adv_stru {
    pic_stru bg_pic;
    NEXUS_SurfaceHandle bg_bak;  // the picture as read, for composing it again
    tabbar_stru info_type;       // 0 pictures, 1 videos
    pic_button_stru exit;
    ADV_TYPE_ENUM cur_type;
    Rect window_pos;
    int pic_index;
    int pic_exist;  // 1 when the last picture read was whole
    uint32_t time;  // when the picture shown was due (platform clock, ms)
    int video_index;
    ADV_VIDEO_STATE_ENUM video_state;
    label_stru tip_label;
    int press_flag;
    NEXUS_SurfaceHandle picture;  // 1280 x 720: the picture read, apart from the skin's surfaces
    int bg_stopped;               // 1 while this screen holds the background video stopped
};

// Size of the video window (the preview player reads it): set by the entry from the skin.
extern int adv_window_w, adv_window_h;

void init_adv_screen_para(screen_stru* scr);
int vga_adv_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void* data);
int vga_adv_exit(SCR_EXIT_FLAG_ENUM flag, void* para);
int vga_adv_action(void* para, int event);
void vga_draw_adv(adv_stru* screen);
int vga_adv_video_exist(adv_stru* screen);
void set_next_video_index(adv_stru* screen);
void set_next_pic_index(adv_stru* screen);
int read_adv_pic(adv_stru* screen);
void display_adv_picture(adv_stru* screen);
int vga_adv_play_video(adv_stru* screen);
void start_bg_video(adv_stru* screen);
void stop_bg_video(adv_stru* screen);
