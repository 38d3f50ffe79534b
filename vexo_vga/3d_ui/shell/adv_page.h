// The advertisement gallery and the handwritten blessing page of the 3-D skin, with the one
// painter of their pictures. Main thread only.
#pragma once
#include "vexo_vga/frame/vga_surface.h"

// ---- advertisement gallery ----
extern char adv_page_num;    // items found in the chosen category (0..10)
extern char adv_page_index;  // position of the item shown, 0-based; -1 before the first
extern const short adv_icon_x_start[4];
extern const short adv_icon_y_start;
extern const int offset_h;                  // the common bar's band at the bottom (82)
extern const short expand_button_pos[4];    // the ordered-songs mode's expand button
// Limit (ms of the platform clock) of each wait on the preview chain; a test may lower it.
extern unsigned g_adv_video_wait_ms;

// Opens or redraws the category view; as the gallery view's back action it stops an advert
// video and returns to the category view. entry is not used.
void VGA_3th_Init_Advertisement(int entry);
// The page's per-pass handler (hover, touches, back button, the gallery's advance).
void VGA_3th_Advertisement_Proc(void);
// The gallery's frame (the JPEG viewer draws it before a picture).
void Fill_ADV_BG(void);
// Draws picture index of the current page in state select (0 normal, 1 highlighted): the
// gallery's buttons and frame, a category icon, the ordered-songs page's buttons or a row of
// the blessing page, chosen by the current handlers; publishes what it drew.
void Draw_ADV_Icon(char index, char select);
// The page counter "n/m" beside the gallery's buttons (the page bar's mode 3).
void adv_show_counter(void);

// ---- handwritten blessing page ----
// Rows x, y, w, h: 0 the page, 1..9 its buttons (space, delete, clear, send, two candidate
// pages, count down, count up, close); copied from hw_msg_pos_5 at every opening.
extern short hw_msg_pos[10][4];
extern const short hw_msg_pos_5[10][4];
// The five candidate boxes (32 x 32) at (x0 + hw_msg_word_pos_x[k], y0 + hw_msg_word_pos_y).
extern short hw_msg_word_pos_x[5];
extern const short hw_msg_word_pos_x_5[5];
extern const short hw_msg_word_pos_y;
// The page picture (658 x 521) while the page is up: background patches and the closing
// animation; the service panel's closing frees it.
extern Surface hand_write_surface;

// Opens the page over the service panel (its icon 2).
void VGA_3th_ChangJing_hangwrite(void);
// The page's per-pass handler; other parts compare VEXO_CUR_PROC_MOUSE with it.
void VGA_3th_CHANGJING_HW_proc(void);
// 0 resets the message count to 5, 1 lowers it (not below 1), 2 raises it (not above 10);
// then redraws it.
void Show_HWMsg_count(char mode);
