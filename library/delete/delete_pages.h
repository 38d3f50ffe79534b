// What the pages of the deletion from the TV song lists and of the deletion history share: the
// red count line and the yellow hint line under the song list, centring, the modal key waits
// and the drawing of texts. Main thread only.
#pragma once
#include <cstdint>
#include <initializer_list>

// The count line (80,335)-(640,374) in red with text at (x, 339); x < 0 centres it.
void delete_count_line(int x, const char* text);
// The hint line (80,375)-(640,415) in yellow with text at (x, 379).
void delete_hint_line(int x, const char* text);
// x of a formatted text centred on the 720-pixel display: 360 - 8 x its length.
int delete_centre_x(const char* text);
// A text of the UI tables at (x, y), white with a black edge unless colours are given.
void delete_text(int x, int y, const char* text, uint32_t color = 0xFFFFFFFF);
// Waits for one of keys (polling the serial input in 1 ms steps). A wait that reaches the
// question limit without an answer gives the first key, the cancelling one by convention.
uint8_t delete_wait_key(std::initializer_list<uint8_t> keys);
// A red notice box (x1,y1)-(x2,y2) with text at (tx, ty) for one second, the screen under
// it restored afterwards.
void delete_notice(int x1, int y1, int x2, int y2, int tx, int ty, const char* text);
