// The hit rectangles of the classic skin, read from the skin's "coordinate.txt".
#pragma once

// Rows of four numbers: rectangle tables (left, top, right, bottom; hit strictly inside) and
// element tables (centre x, y first). Written by the reader on the main thread; the element
// animation rewrites the centres of the element tables.
extern short VGA_FunctionButtons[10][4];
extern short VGA_FunctionButtons1[10][4];
extern short VGA_Main[1250][4];  // 250 carousel frames of 5 items, relative to the carousel origin
extern short VGA_Singer[8][4];
extern short VGA_Spare[26][4];
extern short VGA_Language[9][4];
extern short VGA_Lang1[3][4];
extern short VGA_Advance[4][4];
extern short VGA_Number[10][4];  // digits 1 to 9, then 0
extern short VGA_Songtype[8][4];
extern short VGA_Dance[8][4];
extern short VGA_Top[7][4];

// Sets the main-page video window of the skin, then reads the file: 0, or -1 when it could not
// be read whole (every table then keeps its values).
int ReadVGACoordinate(void);
// Parses the text of a coordinate file into the tables (exposed for the reader's tests).
void vga_parse_coordinates(const char* text);
