#include "tv_ui/setup/page_look.h"

#include <cstring>

#include "core/setup.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/tv_osd.h"

namespace {
bool latin(void) { return g_SetupData.Language >= '3'; }
}  // namespace

void setup_text48(int x, int y, uint32_t word, uint32_t edge, const char* text) {
    if (latin())
        Show_System_Message((uint16_t)x, (uint16_t)y, word, edge, text, 1, __FILE_NAME__, __LINE__, __func__);
    else
        show_str48((uint16_t)x, (uint16_t)y, word, edge, text);
}

void setup_text32(int x, int y, uint32_t word, uint32_t edge, const char* text) {
    if (latin())
        Show_System_Message((uint16_t)x, (uint16_t)y, word, edge, text, 0, __FILE_NAME__, __LINE__, __func__);
    else
        show_str32((uint16_t)x, (uint16_t)y, word, edge, text);
}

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
        const ItemLook look = n == list.disabled ? ItemLook::Disabled : n == chosen ? ItemLook::Chosen : ItemLook::Normal;
        setup_item(n, list.x, list.items[n - 1], look);
    }
}

int setup_list_move(const SetupList& list, int chosen, char key) {
    int next = key == 29 ? chosen + 1 : key == 68 ? chosen - 1 : chosen;
    if (next == list.disabled) next += next > chosen ? 1 : -1;
    if (next < 1 || next > list.count || next == chosen) return chosen;
    setup_item(chosen, list.x, list.items[chosen - 1], ItemLook::Normal);
    setup_item(next, list.x, list.items[next - 1], ItemLook::Chosen);
    Shwo_TVContentOnHDSurface();
    return next;
}
