// The classic skin's main page (carousel and path modes) and the circling elements of its
// category pages: their pictures, geometry and animation state. Main thread only: every global
// here is written and read by the main loop's pointer dispatcher, the page painter and the
// pages, never by another thread.
#pragma once
#include <cstdint>

#include "vexo_vga/frame/vga_surface.h"

// ---- main page (handlers of the page contract) ----
void Vexo_VGA_Init_Main(int entry);  // the argument is not used
void Vexo_VGA_Proc_Main(void);
void Vexo_VGA_Proc_Main_Mouse(void);
// Mode button: x strictly inside 1170..1270 and y inside 0..90 (first two rows); third row unused.
extern const short g_First_Bottom[3][4];

// ---- what a category page sets before its elements run ----
extern int g_Rotation_Element_Index;   // page number 1..7
extern short (*g_VGA_Rang_Point)[4];   // the page's element table; centres rewritten each step
extern int g_Rotation_Element_Flag;    // the painter runs the entry animation
extern int g_element_flag;             // 1 painting, 2 the elements circle, 0 stopped
// The return button of the category pages: left, top, right, bottom.
extern const short VGA_ESC_Position[4];

// ---- pictures ----
extern Surface g_Element_Surface[8][26];          // element groups of the page, 80x80 frames
extern Surface* g_Element_Surface_Point[9][26];   // frames of element i (null: no group)
extern Surface g_Element_Surface_Fanhui[50];      // return button, 60x60
extern Surface g_First_Surface[131];              // path items: 26k caption, 26k+1.. frames; 130 mode
extern Surface g_preview_tip_surface;             // 256x64 caption of a preview button

// ---- geometry: signed 16-bit x, y pairs in platform memory (null when not loaded) ----
extern short* g_Track1;                 // fly-in track
extern int g_Total_Coordinate0;         // its points
extern short* g_Coordinate;             // orbit
extern int g_Total_Coordinate;          // its points
extern int g_Top_Coordinate_Index, g_Buttom_Coordinate_Index;
extern short* First_Path;               // path of modes 1 and 2
extern int First_path_size;             // its size in bytes (4 a point)

// ---- per-element state, elements 0..8 ----
extern int g_Coordinate_Index[10];   // orbit index in 16-bit values (twice the point)
extern int g_Coordinate_Index1[10];  // track point in the fly-in; entry 0 counts glide frames
extern int g_Interface_Startxy[20];  // x, y of each element during the glide
extern int g_Scale[10];              // size offset: drawn (80 + scale) square
extern int g_Step[10];               // moves in one vertical sense since the last size change
extern int g_Y_Old[10];              // drawn top y at the previous step
extern int g_Create_Rotate[10];      // animation frame 0..24
extern int g_Create_Index, g_fanhui_index, g_read_fanhui_flag;
extern long long g_time;  // ms of the last element step
extern int First_self_index, First_self_delay;

// ---- animation ----
// One tick: the main page's carousel or path frame, else an element step when due (50 ms).
void Vexo_Rotation_Main(void);
// 0: the whole entry animation of a category page (blocks the main loop); else one step.
void Vexo_Element_Move(int mode);
// One frame of the path modes.
void Vexo_VGA_Main_Mode23(void);

// ---- pictures and data: 1 frees, any other value creates and loads ----
void Vexo_Create_Second(int create_flag);
void Vexo_Create_First(int create_flag);
void Vexo_Read_Second(void);                 // tip labels of the current page
void Vexo_Read_Second_Element(int index);    // "ball<index>.dat" and the frame table
void Vexo_Read_Second1(int element, int element_index);  // return-button frames; the count
void preview_tip_surface(int create_flag);
