/*
 * Draws the texts, items, notices and hint bar of the TV setup pages into a shared layout. Text
 * goes through fitted(), which measures it with setup_text_width(), picks a font size that stays
 * left of the limit, and passes it to draw(), where the UI language selects the renderer.
 * Measuring and drawing test the same language setting, so widths match the font used. Only
 * setup_list_move() pushes the result to the HD surface itself; after the other functions here the
 * caller has to do it.
 */
#include "tv_ui/setup/page_look.h"

#include <algorithm>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/tv_osd.h"

namespace {
bool latin(void) { return g_SetupData.Language >= '3'; }

void draw(int x, int y, uint32_t word, uint32_t edge, const char* text, bool big) {
    if (latin())
        Show_System_Message((uint16_t)x, (uint16_t)y, word, edge, text, big ? 1 : 0, __FILE_NAME__, __LINE__, __func__);
    else if (big)
        show_str48((uint16_t)x, (uint16_t)y, word, edge, text);
    else
        show_str32((uint16_t)x, (uint16_t)y, word, edge, text);
}

// Every text of the setup pages stays inside the panel when it starts there (else inside the
// screen): what a page draws is then all put back by the panel drawn again, and nothing is cut
// at the panel's edge. A 48-pixel text too long for the room left of the edge takes the 32-pixel
// font at its place; one too long for that too is cut at a whole character, and logged.
void fitted(int x, int y, uint32_t word, uint32_t edge, const char* text, bool big) {
    // The limit depends on the start: x 80 to 639 gives 640, anything else 720.
    const int right = x >= SETUP_HINT_X1 && x < SETUP_HINT_X2 ? SETUP_HINT_X2 : 720;
    if (x + setup_text_width(text, big) <= right) return draw(x, y, word, edge, text, big);
    // Outside Latin, 20 bytes at x 222 need 480 pixels and would end at 702; in the small font
    // they end at 542 and fit. The 8 added to y centres 32-pixel text in a 48-pixel row.
    if (big && x + setup_text_width(text, false) <= right) return draw(x, y + 8, word, edge, text, false);
    char cut[256];
    size_t n = 0;
    const size_t len = strlen(text);
    // Stopping at 254 leaves room for a two-byte character and the terminator.
    while (n < len && n < sizeof cut - 2) {
        // A byte from 0x81 up is taken together with the one after it, so the cut never splits a
        // pair.
        const size_t step = (unsigned char)text[n] >= 0x81 && n + 1 < len ? 2 : 1;
        memcpy(cut, text, n + step);
        cut[n + step] = '\0';
        if (x + setup_text_width(cut, false) > right) break;
        n += step;
    }
    // After a break the buffer still holds the character that ran over; this drops it.
    cut[n] = '\0';
    DPRINTF(2, "a text from x %d does not fit before x %d: cut to %zu of %zu bytes", x, right, n, len);
    draw(x, big ? y + 8 : y, word, edge, cut, false);
}
}  // namespace

int setup_text_width(const char* text, bool big) {
    // Outside Latin the width counts bytes, so a two-byte character takes 48 or 32 pixels.
    return latin() ? Get_String_Length(big ? 1 : 0, text) : (big ? 24 : 16) * (int)strlen(text);
}

void setup_text48(int x, int y, uint32_t word, uint32_t edge, const char* text) { fitted(x, y, word, edge, text, true); }

SetupBox setup_notice_box(int y, uint32_t fill, uint32_t word, uint32_t edge, const char* text) {
    constexpr int PAD = 20;
    const int w = setup_text_width(text, true);
    // Ten non-Latin bytes are 240 wide: x is 210 and the box runs from 190 to 470. Long texts
    // start at 100, keeping the left padding inside the panel.
    const int x = std::max(SETUP_HINT_X1 + PAD, 330 - w / 2);
    const SetupBox box{x - PAD, std::min(SETUP_HINT_X2, x + w + PAD)};
    MTBox(box.x1, y, box.x2, y + 50, fill);
    setup_text48(x, y, word, edge, text);
    return box;
}

void setup_text32(int x, int y, uint32_t word, uint32_t edge, const char* text) { fitted(x, y, word, edge, text, false); }

// Ends at y 415, where the hint bar begins, so redrawing the panel leaves the hint standing.
void setup_panel(void) { TV_FillSurface(80, 75, 560, 340, SETUP_PANEL); }

void setup_title(const char* title) {
    if (strncmp(title, "*:", 2) == 0) title += 2;
    const int x = latin() ? (720 - Get_String_Length(1, title)) / 2 : 330 - 12 * (int)strlen(title);
    setup_text48(x, 85, SETUP_RED, SETUP_WHITE, title);
}

void setup_item(int n, int x, const char* text, ItemLook look) {
    const uint32_t word = look == ItemLook::Chosen ? SETUP_BLUE : look == ItemLook::Disabled ? SETUP_GREY : SETUP_WHITE;
    const uint32_t edge = look == ItemLook::Chosen ? SETUP_WHITE : SETUP_BLACK;
    setup_text48(x, 140 + 55 * (n - 1), word, edge, text);
}

void setup_hint(const char* text) {
    MTBox(SETUP_HINT_X1, SETUP_HINT_Y1, SETUP_HINT_X2, SETUP_HINT_Y2, text != nullptr ? SETUP_BLUE : SETUP_BLACK);
    if (text != nullptr) setup_text48(SETUP_HINT_X1, SETUP_HINT_Y1, SETUP_YELLOW, SETUP_BLACK, text);
}

void setup_list_draw(const SetupList& list, int chosen) {
    for (int n = 1; n <= list.count; n++) {
        // Disabled is tested first, so that item stays grey even if it is passed as chosen.
        const ItemLook look = n == list.disabled ? ItemLook::Disabled : n == chosen ? ItemLook::Chosen : ItemLook::Normal;
        setup_item(n, list.x, list.items[n - 1], look);
    }
}

int setup_list_move(const SetupList& list, int chosen, char key) {
    int next = key == 29 ? chosen + 1 : key == 68 ? chosen - 1 : chosen;
    // Steps over the disabled item: with item 3 disabled, Down from 2 gives 4. If that lands
    // outside 1 to count, the next test keeps the old choice and draws nothing.
    if (next == list.disabled) next += next > chosen ? 1 : -1;
    if (next < 1 || next > list.count || next == chosen) return chosen;
    setup_item(chosen, list.x, list.items[chosen - 1], ItemLook::Normal);
    setup_item(next, list.x, list.items[next - 1], ItemLook::Chosen);
    Shwo_TVContentOnHDSurface();
    return next;
}
