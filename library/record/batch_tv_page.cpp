// The drawing and key helpers of the TV batch tools (see batch_tv_page.h).
#include "library/record/batch_tv_page.h"

#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"
#include "platform/host/bkni.h"

namespace {
bool latin(void) { return g_SetupData.Language >= '3'; }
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
    const int width = latin() ? Get_String_Length(big ? 1 : 0, text) : (big ? 24 : 16) * (int)strlen(text);
    const int x = (720 - width) / 2;
    return x < 0 ? 0 : x;
}

void batch_text_centred(int y, uint32_t word, uint32_t edge, const char* text, bool big) {
    batch_text(batch_centre_x(text, big), y, word, edge, text, big);
}

void batch_notice(int x1, int y1, int x2, int y2, int ty, const char* text, unsigned ms) {
    TV_save_OSD(x1, y1, x2 - x1, y2 - y1);
    MTBox(x1, y1, x2, y2, SETUP_RED);
    batch_text_centred(ty, SETUP_WHITE, SETUP_BLACK, text);
    Shwo_TVContentOnHDSurface();
    BKNI_Sleep(ms);
    TV_restore_OSD(x1, y1, x2 - x1, y2 - y1);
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
