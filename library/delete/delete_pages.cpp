// The shared pieces of the deletion pages on the TV (see delete_pages.h).
#include "library/delete/delete_pages.h"

#include <cstring>

#include "platform/host/bkni.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/tv_osd.h"

using namespace tv_menu;

// Counts bytes at 16 pixels each: a 10-byte text starts at 280 and ends at 440, and one over 45
// bytes gets a negative x.
int delete_centre_x(const char* text) { return 360 - 8 * (int)strlen(text); }

void delete_text(int x, int y, const char* text, uint32_t color) { tv_menu_text(x, y, color, BLACK, text); }

void delete_count_line(int x, const char* text) {
    // Refilling the whole band wipes the previous text, so a shorter line leaves no remains.
    MTBox(80, 335, 640, 374, RED);
    delete_text(x < 0 ? delete_centre_x(text) : x, 339, text);
}

void delete_hint_line(int x, const char* text) {
    MTBox(80, 375, 640, 415, YELLOW);
    delete_text(x, 379, text);
}

uint8_t delete_wait_key(std::initializer_list<uint8_t> keys) {
    for (;;) {
        const uint8_t key = tv_menu_wait_key(TV_MENU_QUESTION_MS);
        // 0 means the wait ran out; keys must not be empty, as its first entry is read here.
        if (key == 0) return *keys.begin();
        // A key outside the list is dropped and the wait starts again with the full limit.
        for (uint8_t k : keys)
            if (k == key) return key;
    }
}

void delete_notice(int x1, int y1, int x2, int y2, int tx, int ty, const char* text) {
    // Takes width and height where MTBox takes corners: 244,202 to 476,240 saves 232 x 38.
    TV_save_OSD(x1, y1, x2 - x1, y2 - y1);
    MTBox(x1, y1, x2, y2, RED);
    delete_text(tx, ty, text);
    Shwo_TVContentOnHDSurface();
    BKNI_Sleep(1000);
    TV_restore_OSD(x1, y1, x2 - x1, y2 - y1);
}
