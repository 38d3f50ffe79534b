// Built-in layout of the classic skin that sizes its surfaces (rows of four 16-bit numbers;
// what a column means is said per table in vga_surface.h's users).
#include "vexo_vga/frame/vga_surface.h"

short g_page_bar_range[4] = {804, 110, 862, 552};  // left, top, right, bottom
short VGA_SingerListP[10][4] = {{70, 130, 202, 280},  {258, 130, 390, 280}, {446, 130, 578, 280},
                                {634, 130, 766, 280}, {70, 340, 202, 490},  {258, 340, 390, 490},
                                {446, 340, 578, 490}, {634, 340, 766, 490}, {786, 60, 854, 96},
                                {786, 550, 854, 588}};  // rows 8, 9: previous and next page
short VGA_Others_Position[4] = {152, 418, 831, 120};  // x, y, width, height
short VGA_Other_Icon_Size[6][2] = {{121, 133}, {103, 133}, {103, 133}, {103, 133}, {103, 133}, {103, 133}};
short VGA_Collection_Position[4] = {328, 248, 617, 300};
// Top-left of the favourites pop-up's keys: digits 1..5, 6..9 and 0, then the two wide keys.
short VGA_Collection[13][2] = {{400, 310}, {480, 310}, {560, 310}, {640, 310}, {720, 310}, {400, 372}, {480, 372},
                               {560, 372}, {640, 372}, {720, 372}, {800, 316}, {800, 378}, {0, 0}};
short VGA_Navigation_Position[2][4] = {{876, 278, 382, 310}, {876, 230, 382, 50}};
short VGA_Navigation_Icon_Size[5][2] = {{53, 53}, {58, 58}, {108, 70}, {87, 56}, {58, 58}};
short VGA_Collection_Icon_Size[2][2] = {{60, 60}, {88, 45}};
short VGA_Song_List_Icon_Size[9][2] = {{70, 70}, {70, 70}, {70, 70}, {70, 70}, {70, 70},
                                       {70, 70}, {85, 32}, {70, 70}, {85, 32}};
short VGA_Navigation_Light[5][4] = {
    {874, 227, 80, 51}, {951, 227, 76, 51}, {1021, 227, 76, 51}, {1102, 227, 76, 51}, {1182, 227, 79, 51}};
// Candidate boxes 0 to 4, then the left and right arrows.
short VGA_Handwrite_Words[7][4] = {{930, 290, 976, 343},  {988, 290, 1032, 343}, {1046, 290, 1094, 343},
                                   {1106, 290, 1150, 343}, {1164, 290, 1210, 343}, {882, 290, 922, 343},
                                   {1222, 290, 1256, 343}};
int g_rotation_range[4] = {396, 212, 535, 300};  // x, y, width, height of the main-page carousel
