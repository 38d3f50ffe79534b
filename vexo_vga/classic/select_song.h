// Ordering from a classic song list: order, insert, collect or preview a row, or open the songs
// of the row's singer; and the labels that fly from an ordered row to the ordered-songs button.
// Everything here runs on the main thread; the play-list edit takes g_inquery_mutex.
#pragma once
#include "platform/display/nexus_display.h"

// One flying label: the row's picture scaled to 520x38, shrinking on its way to the button.
struct SELECT_SONG_MOVE {
    int move_step_cnt;    // steps left; 0: the slot is free
    int move_step_total;  // steps of the whole flight
    int scal_x, scal_y;   // how much the label has shrunk (px)
    int old_scal_x, old_scal_y;
    NEXUS_Rect rect;      // x, y: the label's centre
    NEXUS_Rect old_rect;  // where it was drawn last; (0, 0) before the first drawing
    NEXUS_SurfaceHandle surface;
    NEXUS_SurfaceMemory mem;
    NEXUS_SurfaceHandle tmpsurface;  // made and freed with the slot, never drawn
    NEXUS_SurfaceMemory tmpmem;
};
constexpr int SELECT_SONG_MOVE_SLOTS = 32;
constexpr int SELECT_LABEL_W = 520, SELECT_LABEL_H = 38;
extern SELECT_SONG_MOVE Select_Song_Move[SELECT_SONG_MOVE_SLOTS];
extern int Select_song_move_flag;      // at least one label flies
extern void (*MOVE_SELECT_TMP)(void);  // the page (VEXO_CUR_PROC) the last flight started on
extern const char move_step_tbl[9];    // steps of a flight from rows 0..8

// The search state saved when a row's singer opens that singer's songs; the singer page puts
// it back on the way out.
extern char g_VGA_Spare_Input_Bak[21];
extern char g_VGA_Bihua_Input_Bak[11];
extern int g_vga_navigation_flag_bak, VGA_Current_Page_Bak, g_tmp_mask_bit_bak;
extern int g_singer_reverse_search_flag;  // 1: the singer's songs were opened from a row

// Starts a flight of row r's 512x32 area of the back buffer; false when every slot is busy or
// its surfaces cannot be made (the order stands without a flight).
bool select_song_fly(int r);

// Pages the ordering calls (least versions until their pages are built).
void Vexo_Change_To_Gray(int mode);
void Vexo_VGA_Init_Singer_Song_List(int entry);
void Vexo_VGA_Del_Collection_List(int entry);
