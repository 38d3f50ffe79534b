// The drawing and key helpers of the TV batch tools (see batch_tv_page.h).
#include "library/record/batch_tv_page.h"

#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"

namespace {
void draw_lines_page(const char* title_row, const char* const* lines, int count, const char* hint) {
    batch_panel_title(title_row);
    for (int i = 0; i < count && i < 3; i++) batch_text_centred(175 + 45 * i, SETUP_BLUE, SETUP_WHITE, lines[i], false);
    // The hint bar with its text in the 32-pixel font: the question's hint is long.
    MTBox(80, 415, 640, 463, SETUP_BLUE);
    batch_text_centred(423, SETUP_YELLOW, SETUP_BLACK, hint, false);
    Shwo_TVContentOnHDSurface();
}

// The operator's answer: [Enter] or [Back] (other keys are passed over), or 0 when none came
// within limit_ms: the page holds up the main loop, so it does not stand for ever.
uint8_t wait_enter_or_back(uint64_t limit_ms) {
    const uint64_t until = plat_clock_ms() + limit_ms;
    while (plat_clock_ms() < until) {
        const uint8_t key = batch_poll_key();
        if (key == BATCH_KEY_ENTER || key == BATCH_KEY_BACK) return key;
        if (key == 0) BKNI_Sleep(5);
    }
    DPRINTF(1, "no answer within %llu s: the page is left", (unsigned long long)(limit_ms / 1000));
    return 0;
}
}  // namespace

void batch_text(int x, int y, uint32_t word, uint32_t edge, const char* text, bool big) {
    if (text == nullptr) return;
    DPRINTF(1, "(%d,%d) %s", x, y, text);
    if (big)
        setup_text48(x, y, word, edge, text);
    else
        setup_text32(x, y, word, edge, text);
}

int batch_centre_x(const char* text, bool big) {
    const int width = setup_text_width(text, big);
    const int x = (720 - width) / 2;
    return x < 0 ? 0 : x;
}

void batch_text_centred(int y, uint32_t word, uint32_t edge, const char* text, bool big) {
    batch_text(batch_centre_x(text, big), y, word, edge, text, big);
}

void batch_notice(int x1, int y1, int x2, int y2, int ty, const char* text, unsigned ms) {
    // The 48-pixel text may reach below the box: what it covers is kept and put back too.
    const int bottom = ty + 48 > y2 ? ty + 48 : y2;
    TV_save_OSD(x1, y1, x2 - x1, bottom - y1);
    MTBox(x1, y1, x2, y2, SETUP_RED);
    batch_text_centred(ty, SETUP_WHITE, SETUP_BLACK, text);
    Shwo_TVContentOnHDSurface();
    BKNI_Sleep(ms);
    TV_restore_OSD(x1, y1, x2 - x1, bottom - y1);
    Shwo_TVContentOnHDSurface();
}

uint8_t batch_poll_key(void) {
    Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 0);
    const uint8_t key = (uint8_t)vexo_change_to_pc(Box_IR);
    Box_IR = 0;
    return key;
}

const char* batch_title_of(const char* row) { return row != nullptr && strlen(row) >= 2 ? row + 2 : row; }

void batch_panel_title(const char* row) {
    setup_panel();
    setup_title(row);
}

void batch_disc_without_list(const char* path) {
    DPRINTF(1, "txt_path = [%s] not found", path);
    // The box is as high as the 48-pixel text.
    MTBox(80, 225, 640, 275, SETUP_RED);
    batch_text_centred(226, SETUP_WHITE, SETUP_BLACK, Process_Msg[5]);
    Shwo_TVContentOnHDSurface();
    BKNI_Sleep(1000);
    Show_AddDelSong_Menu();
}

void batch_result_page(const char* title_row, const char* const* lines, int count) {
    draw_lines_page(title_row, lines, count, setup_umsg[14]);
    wait_enter_or_back(BATCH_RESULT_MS);
}

bool batch_question_page(const char* title_row, const char* const* lines, int count) {
    draw_lines_page(title_row, lines, count, DelSongSureMsg[4]);
    return wait_enter_or_back(BATCH_QUESTION_MS) == BATCH_KEY_ENTER;
}
