// The look every TV setup page shares: the panel, the title, the items (chosen, normal,
// disabled) and the hint bar; Latin UI languages draw through the Latin text renderer.
// Main thread only.
#pragma once
#include <cstdint>

constexpr uint32_t SETUP_PANEL = 0xFF0080C0, SETUP_BLACK = 0xFF000000, SETUP_WHITE = 0xFFFFFFFF,
                   SETUP_RED = 0xFFFF0000, SETUP_BLUE = 0xFF0000FF, SETUP_YELLOW = 0xFFFFFF00,
                   SETUP_GREY = 0xFF7F7F7F;

enum class ItemLook { Normal, Chosen, Disabled };

// A 48-pixel text at (x, y); one too long for the panel from x takes the 32-pixel font (8 lower).
void setup_text48(int x, int y, uint32_t word, uint32_t edge, const char* text);
// A 32-pixel text at (x, y). A text that starts inside the panel (x 80 to 640) never runs past its
// right edge, nor one from elsewhere past the screen's: what does not fit is cut at a character.
void setup_text32(int x, int y, uint32_t word, uint32_t edge, const char* text);
// The width text takes in the 48-pixel (big) or 32-pixel font.
int setup_text_width(const char* text, bool big);
// A notice box 50 high at y round a 48-pixel text centred on x 330, inside the panel: filled with
// fill and the text drawn in it. The box is measured from the text as it is drawn, so filling
// the box returned with the panel colour takes all of the notice away.
struct SetupBox {
    int x1, x2;
};
SetupBox setup_notice_box(int y, uint32_t fill, uint32_t word, uint32_t edge, const char* text);
// The panel (80,75) 560x340.
void setup_panel(void);
// The title at y 85, centred on x 330 (Latin: on the screen); a leading "*:" is left out.
void setup_title(const char* title);
// Item n (from 1) at x, y 140 + 55 (n - 1).
void setup_item(int n, int x, const char* text, ItemLook look);
// The hint bar (80,415)-(640,463): blue with the hint in yellow, or black when text is null.
// A notice shown in its place covers exactly this box, so that no row of the hint shows beside it.
constexpr int SETUP_HINT_X1 = 80, SETUP_HINT_Y1 = 415, SETUP_HINT_X2 = 640, SETUP_HINT_Y2 = 463;
void setup_hint(const char* text);

// A list page: its items, where they stand and which one can never be chosen (0 none).
struct SetupList {
    const char* const* items;
    int count;
    int x;
    int disabled;
};
// Draws the list's items, the chosen one highlighted.
void setup_list_draw(const SetupList& list, int chosen);
// Down (29) or Up (68) on a list page: moves the chosen item one step, redrawing only the two
// items; no wrap, the disabled item is never chosen. Returns the new item.
int setup_list_move(const SetupList& list, int chosen, char key);
