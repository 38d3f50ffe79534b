// The sound panel of the 3-D skin: the karaoke screen (music and microphone values on the sound
// processor) and the amplifier screen (learned amplifier codes through the key box), one panel
// rectangle and one input handler. Main thread only, except where noted.
#pragma once
#include "vexo_vga/3d_ui/shell/karaoke_audio.h"
#include "vexo_vga/frame/vga_surface.h"

extern Rect g_sound_base_rect;
extern const Rect g_sound_base_rect_5;
// The panel picture of the current screen; exists only while the panel is open.
extern Surface g_sound_base;
// Control, level-bar and value rectangles of the current screen (screen coordinates).
extern Rect g_sound_d[42];
// Per control, its highlight picture in g_sound_buf; 127 none.
extern int g_vol_icon_index[24];
extern Rect g_vol_icon_r[10];
// Pictures 0..8 highlights, 9 the level fill of the bars.
extern Surface g_sound_buf[10];
// The operator password was given in this visit (cleared when the panel closes).
extern bool vol_passwd_flag;

void VGA_3th_SoundCTL_init(int entry);
void VGA_3th_SoundCTL_esc(int entry);
void VGA_3th_SoundCTL_proc(void);
// 0 opens with its animation (1, or -1 without "sound_icon.pcx"); 1 closes (1).
int VGA_3th_SoundCTL_surface(int xmode);
void VGA_3th_read_vol_cntl_base(int scr_index);
void VGA_3th_vol_cntl_switch(void);
void VGA_3th_vol_cntl_karaoke_proc(int index);
void VGA_3th_vol_cntl_amp_proc(int index);
// Amplifier key operation 0..6: 1 done, -1 no key box configured or answering (0..3).
int VGA_3th_Sound_proc(int index);
// The level sweep of bar rectangle i.
void VGA_3th_Sound_Level(int i, int mode, int level);
void VGA_3th_SoundCTL_AMP_up(void);
void VGA_3th_SoundCTL_AMP_dn(void);
void VGA_3th_SoundCTL_MIC_up(void);
void VGA_3th_SoundCTL_MIC_dn(void);
void VGA_3th_SoundCTL_KEY_up(void);
void VGA_3th_SoundCTL_KEY_dn(void);
void VGA_3th_SoundCTL_KEY_org(void);
void VGA_3th_SoundCTL_ECHO_up(void);
// Handlers no page invokes.
void VGA_3th_SoundCTL_MUSIC_up(void);
void VGA_3th_SoundCTL_MUSIC_dn(void);
void VGA_3th_SoundCTL_ECHO_dn(void);
void VGA_3th_SoundCTL_MUTE(void);
void VGA_3th_SoundCTL_STOP(void);
void VGA_3th_SoundCTL_Exit(void);
void VGA_3th_SoundCTL_ECHO(void);
void VGA_3th_SoundCTL_RECORD(void);
void VGA_3th_SoundCTL_REPLAY(void);
void VGA_3th_SoundCTL_zhenggu(void);
void VGA_3th_SoundCTL_hesheng(void);
void VGA_3th_SoundCTL_LIST(void);
void VGA_3th_SoundCTL_changjiang(void);
void VGA_3th_SoundCTL_gaoguai(void);
// Probes the key box: 1 it answered, else -1 with the tip of row 16 or 17 on the panel.
int VGA_3th_vol_device_check(void);

// ---- between the panel and the karaoke values ----
// The panel's message line: text blended over the panel picture's own pixels at panel offset
// (x, y), w x h, and published.
void sound_panel_message(const char* text, int x = 350, int y = 60, int w = 300, int h = 24);
// The same over what the back buffer shows there, not published.
void sound_panel_overlay(const char* text, int x, int y, int w, int h);
// Value text and level bar of karaoke slot 0..8 on the open karaoke screen (main thread).
void sound_panel_draw_value(int slot, const char* text, int value, int min, int max);
// The thread that opens the panel is the one that draws in it (the main thread).
void sound_panel_claim_thread(void);
bool sound_panel_on_drawing_thread(void);
// Any thread: asks the drawing thread to redraw code's value at its next pass of the panel.
void sound_panel_post_refresh(int code);
// The main thread draws what was asked for (the panel's handler calls it every pass).
void sound_panel_take_refresh(void);
