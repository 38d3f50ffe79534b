// The shared layouts, texts and notice of the TV menu screens.
#include "tv_ui/menus/menu_screen.h"

#include <cstdio>
#include <cstring>

#include "core/setup.h"
#include "core/vexo_uart.h"
#include "library/delete_tool.h"
#include "platform/host/bkni.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

using namespace tv_menu;

namespace {
constexpr int NOTICE_X = 130, NOTICE_Y = 150, NOTICE_W = 170, NOTICE_H = 32;
constexpr int NOTICE_POLLS = 300;
}  // namespace

bool tv_menu_deleting(void) { return SetupPageFlag == 35; }
bool tv_menu_latin(void) { return g_SetupData.Language >= '3'; }

void tv_menu_frame(bool clear_osd) {
    if (tv_menu_deleting()) {
        MTBox(80, 123, 640, 335, DELETE_PANEL);
        MTBox(330, 75, 640, 118, DELETE_PANEL);
        return;
    }
    if (clear_osd) TV_FillSurface(0, 0, 720, 480, TRANSPARENT);
    TV_FillSurface(60, 30, 400, 270, PANEL);
}

void tv_menu_title(const char* text, bool literal) {
    auto draw = literal ? tv_menu_literal : tv_menu_text;
    if (tv_menu_deleting())
        draw(330, 83, YELLOW, BLACK, text);
    else
        draw(160, 40, RED, WHITE, text);
}

void tv_menu_text(int x, int y, uint32_t color, uint32_t edge, const char* text) {
    if (tv_menu_latin())
        Show_System_Message((uint16_t)x, (uint16_t)y, color, edge, text, 0, __FILE_NAME__, __LINE__, __func__);
    else
        show_str32((uint16_t)x, (uint16_t)y, color, edge, text);
}

void tv_menu_item(int x, int y, const char* text) { tv_menu_text(x, y, BLUE, WHITE, text); }

void tv_menu_literal(int x, int y, uint32_t color, uint32_t edge, const char* text) {
    show_str32((uint16_t)x, (uint16_t)y, color, edge, text);
}

const char* tv_menu_untagged(const char* row) { return strlen(row) >= 2 ? row + 2 : ""; }

void tv_menu_cut(char (&out)[16], int precision, const char* text) {
    snprintf(out, sizeof out, "%.*s\n", precision, text);
    if (char* nl = strchr(out, '\n')) *nl = 0;
}

void tv_menu_no_data(const char* text, bool measure) {
    const int width = measure && tv_menu_latin() ? Get_String_Length(0, text) + 10 : NOTICE_W;
    // A measured notice wider than the usual box saves and restores all of what it covers.
    TV_save_OSD(NOTICE_X, NOTICE_Y, width, NOTICE_H);
    TV_FillSurface(NOTICE_X, NOTICE_Y, width, NOTICE_H, RED);
    tv_menu_text(NOTICE_X + 5, NOTICE_Y, WHITE, BLACK, text);
    Box_IR = 0;
    for (int i = 0; i < NOTICE_POLLS; i++) {
        Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 0);
        BKNI_Sleep(1);
        if (Box_IR != 0) break;
    }
    Box_IR = 0;
    TV_restore_OSD(NOTICE_X, NOTICE_Y, width, NOTICE_H);
}

void tv_menu_nothing_found(bool singers, bool measure) {
    if (tv_menu_deleting())
        MTDelete_Show_NoListMsg(singers ? 1 : 0);
    else
        tv_menu_no_data(msg[singers ? 13 : 14], measure);
}
