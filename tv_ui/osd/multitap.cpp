// Multi-tap commits of the recording tools and the TV setup's text pages.
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/osd/multitap.h"

#include <algorithm>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "library/add_song.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"

namespace {
constexpr uint32_t FIELD_YELLOW = 0xFFFFFF00u, CURSOR_RED = 0xFFFF0000u;

struct Point {
    int x, y;
};

// Where the cursor of character p stands on the open setup page (row c = SetupIChoiceCount).
Point cursor_point(int p) {
    // Positions are zero-based, and p is not range-checked here; last_point gives the limit that
    // the commit keeps to.
    const int c = SetupIChoiceCount;
    if (SetupPageFlag == 816) {
        // A full row holds the cursor on its last cell: p = 10 gives 165 + 16 * 9 = 309, the same
        // x as p = 9.
        if (c == 4) return {165 + 16 * (p >= 10 ? p - 1 : p), 225};
        return {165 + 16 * (p >= 20 ? p - 1 : p), 105 + 40 * (c - 1)};
    }
    if (c >= 1 && c <= 4) return {20 + 16 * (p >= 12 ? p + 4 : p + 5), 125 + 50 * (c - 1)};
    // Rows from 5 on start again at the top in a right-hand column: c = 5 gives y = 50 * 4 - 75 =
    // 125, level with row 1.
    return {345 + 16 * (p >= 12 ? p - 1 : p), 50 * (c - 1) - 75};
}

int last_point(void) {
    if (SetupPageFlag == 68) return 19;
    if (SetupPageFlag == 816) return SetupIChoiceCount == 4 ? 10 : 20;
    return 11;
}

// The personal-message page puts the cursor behind the row's text.
Point message_end_point(void) {
    const int c = SetupIChoiceCount;
    // A row outside 1 to 5 reads the first message, which keeps the index inside the array.
    const int row = c >= 1 && c <= 5 ? c - 1 : 0;
    const int len = (int)strnlen(Personalized_Msg[row], sizeof Personalized_Msg[row]);
    return {136 + 16 * (len >= 20 ? len - 1 : len), 125 + 35 * (c - 1)};
}
}  // namespace

void multitap_commit_recording(void) {
    MTCopy_Show_Cursor(0, 0);
    if (roman_sec < 1) {
        // Enter_Count therefore stops at 10 in status 3 and at 20 in status 2.
        const bool at_end = (USER_INPUT_STATUS == 3 && Enter_Count > 9) || (USER_INPUT_STATUS == 2 && Enter_Count > 19);
        if (!at_end) Enter_Count++;
        MTCopy_Show_Cursor(1, 0);
        if (INPUTMODE_SELECT_STATUS == 4) symbol_count = 16;
    } else {
        // While a pinyin syllable is being typed only its letter count moves, up to 6; Enter_Count
        // stays.
        if (eng_input_count < 6) eng_input_count++;
        MTCopy_Show_Cursor(1, 0);
        roman_sec = -1;
    }
    NStep = 0;
    InputTimer = 0;
    DPRINTF(1, "multi-tap commit: Enter_Count = %d, eng_input_count = %d", (int)Enter_Count, (int)eng_input_count);
}

bool multitap_setup_page(void) {
    const bool text_page = SetupPageFlag == 68 || SetupPageFlag == 816 || (SetupPageFlag >= 800 && SetupPageFlag <= 809);
    return text_page && TVSeup_SpareInputChange_Flag == 4;
}

void multitap_commit_setup(void) {
    symbol_count = 16;
    const int p = TVSetup_NInputPoint;
    // Taken before the position advances, so that yellow covers the cursor where it was last
    // drawn.
    const Point old = SetupPageFlag == 68 ? Point{136 + 16 * p, 125 + 35 * (SetupIChoiceCount - 1)} : cursor_point(p);
    OsdDrawTurn turn(g_osd_draw_mutex);
    MTCursor(old.x, old.y, FIELD_YELLOW, 0);
    NInput = OrgInput = NStep = 0;
    InputTimer = 0;
    // At the limit the cursor stays put: on page 800, p = 11 gives min(12, 11) = 11.
    TVSetup_NInputPoint = (uint16_t)std::min(p + 1, last_point());
    const Point now = SetupPageFlag == 68 ? message_end_point() : cursor_point(TVSetup_NInputPoint);
    MTCursor(now.x, now.y, CURSOR_RED, 0);
}
