// The Others pop-up of the classic skin: a strip over the page with five choices (service,
// atmosphere, scene, tuning, lighting), each a level of its own icons. Main thread only: every
// global here is written and read by the pointer dispatcher and the pop-up's handlers.
#pragma once

// Level shown: 0 closed, 1 the first level, 2 service, 3 atmosphere, 4 scene, 5 tuning,
// 6 lighting (g_other_pop_flag, vexo_vga/vga_pages.h).
void Vexo_VGA_Init_Other(int entry);   // opens, steps back to the first level, or closes
void Vexo_VGA_Esc_Other(int entry);    // closes from any level; the pop-up's back handler
void Vexo_Show_Others(int mode);       // 0 slide the first level in, 1 show it at once, 2 slide out
void Vexo_VGA_Proc_Other_Mouse(void);  // hit test while the pop-up is open
// Lights icon index of the level (-2: only puts the lit icon back).
void Vexo_Show_Light_Other_Ico(int other_pop_flag, int index);

// Icon rectangles of each level (left, top, right, bottom; hit strictly inside).
extern const short VGA_Pop_Main[5][4];
extern const short VGA_Pop_Fuwu[5][4];
extern const short VGA_Pop_Qifen[3][4];
extern const short VGA_Pop_Changjing[5][4];
extern const short VGA_Pop_Tiaoyin[7][4];
extern const short VGA_Pop_Dengguang[5][4];
extern const short VGA_Pop_Esc[1][4];
extern const short (*g_other_point_ico)[4];  // the table of the level shown
extern int g_other_pop_count;                // its icons
extern int g_element_flag_bak;               // the page's g_element_flag while the pop-up is open
extern int g_tip_other_x, g_tip_other_y;     // the pop-up's tip line
extern int g_save_back;  // the handwriting pad's saved-background mark; the skin switch clears it

// Time limits of the pop-up's waits on the player (ms): the atmosphere sound's hand-over when
// the pop-up closes, and a preview's stop before the skin changes.
extern unsigned g_other_effect_wait_ms, g_other_preview_wait_ms;

// ---- shared by the pop-up's drawing and its actions ----
// Reads level's icon file into g_malloc_point1 with its table and count; nothing is lit.
void others_load_level(int level);
// Draws the icons of the loaded level into the strip (g_others 0) over its empty background;
// combine: the alpha channels are combined (levels 2..6), else the background's kept.
void others_draw_icons(int level, bool combine);
// The pop-up's tip line; an empty text erases it.
void others_tip(const char* text);
// Ends a scene sound: the player restarts the item with the song's own sound.
void others_end_scene(void);
// Steps 2 to 5 of closing: the atmosphere hand-over, the background video and the slide out.
void others_close_strip(void);
// The page under the pop-up takes its handlers back (the pop-up's strip is already gone).
void others_restore_page_handlers(void);
