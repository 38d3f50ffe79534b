// The shared layouts, texts and notice of the TV menu screens.
#include "tv_ui/menus/menu_screen.h"

#include <cstdio>
#include <cstring>

#include "core/setup.h"
#include "core/vexo_uart.h"
#include "library/delete_tool.h"
#include "core/log/vexo_debug.h"
#include "core/settings/settings_store.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"

using namespace tv_menu;

namespace {
// Lies inside the normal panel, which spans x 60 to 460 and y 30 to 300.
constexpr int NOTICE_X = 130, NOTICE_Y = 150, NOTICE_W = 170, NOTICE_H = 32;
constexpr uint64_t NOTICE_MS = 300;
}  // namespace

// The same page number as DELETE_PAGE in the list builders; the two must agree, or layout and
// counting would follow different pages.
bool tv_menu_deleting(void) { return SetupPageFlag == 35; }
// Language is a character, not a number: '0' to '2' take the show_str32 path, '3' and up the Latin
// one.
bool tv_menu_latin(void) { return g_SetupData.Language >= '3'; }

void tv_menu_bottom_line(int x0, const char* text) {
    // Latin text is measured, other text taken as 16 pixels a byte: 10 bytes are 160 wide and
    // start at x0 + 120.
    const int width = tv_menu_latin() ? Get_String_Length(0, text) : 16 * (int)strlen(text);
    tv_menu_text(x0 + (400 - width) / 2, 300, tv_menu::YELLOW, tv_menu::BLACK, text);
}

void tv_menu_unsaved_line(int x0) {
    // Wipes the strip first, since a shorter text would leave the ends of a longer one showing.
    TV_FillSurface(x0, 300, 400, 32, tv_menu::PANEL);
    tv_menu_bottom_line(x0, setting_unsaved_text());
}

void tv_menu_frame(bool clear_osd) {
    if (tv_menu_deleting()) {
        // clear_osd has no effect on this page. The null name paints the head without a title;
        // tv_menu_title fills it in later.
        MTBox(80, 123, 640, 335, DELETE_PANEL);
        tv_menu_deletion_head(nullptr);
        return;
    }
    if (clear_osd) TV_FillSurface(0, 0, 720, 480, TRANSPARENT);
    TV_FillSurface(60, 30, 400, 270, PANEL);
}

void tv_menu_title(const char* text, bool literal) {
    if (tv_menu_deleting())
        tv_menu_deletion_head(text, literal);
    else
        (literal ? tv_menu_literal : tv_menu_text)(160, 40, RED, WHITE, text);
}

// Repaints the head's box each time, so a title must be set before the list rows, or it would cut
// off their tops.
void tv_menu_deletion_head(const char* name, bool literal) {
    // Down to the last row of the tool's 48-pixel title (drawn at y 85); the list rows that
    // share rows 123 to 133 are drawn after the head.
    MTBox(80, 75, 640, 133, DELETE_PANEL);
    if (name != nullptr) (literal ? tv_menu_literal : tv_menu_text)(330, 83, YELLOW, BLACK, name);
}

void tv_menu_text(int x, int y, uint32_t color, uint32_t edge, const char* text) {
    if (tv_menu_latin())
        Show_System_Message((uint16_t)x, (uint16_t)y, color, edge, text, 0, __FILE_NAME__, __LINE__, __func__);
    else
        show_str32((uint16_t)x, (uint16_t)y, color, edge, text);
}

void tv_menu_item(int x, int y, const char* text) { tv_menu_text(x, y, BLUE, WHITE, text); }

// Skips the Latin path whatever the UI language, as the letter grid needs for its single letters.
void tv_menu_literal(int x, int y, uint32_t color, uint32_t edge, const char* text) {
    show_str32((uint16_t)x, (uint16_t)y, color, edge, text);
}

// Returns a pointer into row, not a copy: "3.Pop" gives "Pop". A row under two bytes gives "", so
// the pointer never passes its end.
const char* tv_menu_untagged(const char* row) { return strlen(row) >= 2 ? row + 2 : ""; }

// Keeps at most precision bytes, never over 15, and ends at the first newline in text. The count
// is in bytes, so a cut can split a two-byte character.
void tv_menu_cut(char (&out)[16], int precision, const char* text) {
    snprintf(out, sizeof out, "%.*s\n", precision, text);
    if (char* nl = strchr(out, '\n')) *nl = 0;
}

// Blocks the caller, polling the UART itself, until a key comes or the time is up (0).
uint8_t tv_menu_wait_key(uint64_t limit_ms) {
    const uint64_t until = plat_clock_ms() + limit_ms;
    while (plat_clock_ms() < until) {
        Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 0);
        const uint8_t key = (uint8_t)vexo_change_to_pc(Box_IR);
        // Cleared once taken, so one press is not read twice; a code that translates to 0 is
        // dropped and the wait goes on.
        Box_IR = 0;
        if (key != 0) return key;
        BKNI_Sleep(1);
    }
    if (limit_ms >= TV_MENU_QUESTION_MS) DPRINTF(2, "no key in %llu ms", (unsigned long long)limit_ms);
    return 0;
}

void tv_menu_no_data(const char* text, bool measure) {
    // The extra 10 leaves 5 pixels on each side of the text, which starts 5 in: a text of 200 gets
    // a box of 210.
    const int width = measure && tv_menu_latin() ? Get_String_Length(0, text) + 10 : NOTICE_W;
    // A measured notice wider than the usual box saves and restores all of what it covers.
    TV_save_OSD(NOTICE_X, NOTICE_Y, width, NOTICE_H);
    TV_FillSurface(NOTICE_X, NOTICE_Y, width, NOTICE_H, RED);
    tv_menu_text(NOTICE_X + 5, NOTICE_Y, WHITE, BLACK, text);
    vexo_uart_drop_keys();  // only a key pressed once the notice shows closes it
    (void)tv_menu_wait_key(NOTICE_MS);
    // Needs the same rectangle as the save above. The key that closed the notice is not passed on.
    TV_restore_OSD(NOTICE_X, NOTICE_Y, width, NOTICE_H);
}

// The deletion page has its own notice, which takes 1 for singers and 0 for songs and ignores
// measure.
void tv_menu_nothing_found(bool singers, bool measure) {
    if (tv_menu_deleting())
        MTDelete_Show_NoListMsg(singers ? 1 : 0);
    else
        tv_menu_no_data(msg[singers ? 13 : 14], measure);
}
