// The singing score: a number drawn above the operator's base score, rolled on the TV for
// 1.35 s and held up to 2 s or until a key comes.
#include "playback/score.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/setup.h"
#include "platform/host/bkni.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/tv_osd.h"

namespace {
// Draws one random score, then shows 50 frames of label and number, each erased and redrawn at the
// same height. Early frames show random digits, the last five stay at or above the score, and the
// final one remains during the hold. CalculateScore blocks its caller throughout.
constexpr int FRAMES = 50, ROLLING_FRAMES = 45, HOLD_STEPS = 2000;
constexpr uint32_t YELLOW = 0xFFFFFF00u, BLACK = 0xFF000000u;

// Slows the roll down: 35 x 10 + 10 x 50 + 5 x 100 = 1350 ms.
int frame_pause_ms(int frame) { return frame < 35 ? 10 : frame < 45 ? 50 : 100; }

void draw_frame(const char* text) {
    OsdDrawTurn turn(g_osd_draw_mutex);
    // Languages below '3' use a fixed 24-pixel cell, so ten characters are 240 wide and start at x
    // = 240; others are measured.
    if (g_SetupData.Language < '3') {
        const int w = 24 * (int)strlen(text);
        const int x = (720 - w) / 2;
        TV_FillSurface(x, 310, w, 48, 0);
        show_str48((uint16_t)x, 310, YELLOW, BLACK, text);
        return;
    }
    const int w = Get_String_Length(1, text);
    const int x = (720 - w) / 2;
    TV_FillSurface(x, 310, w, 48, 0);
    Show_System_Message((uint16_t)x, 310, YELLOW, BLACK, text, 1, __FILE_NAME__, __LINE__, __func__);
}
}  // namespace

ScoreDraw score_draw(int base_score) {
    const int base = std::clamp(base_score, 0, 75);  // keeps the modulus positive
    ScoreDraw d;
    // Base 60 gives percent 1 to 35, hence a score of 61 to 95.
    d.percent = rand() % (95 - base) + 1;
    d.score = std::clamp(base + d.percent, 0, 95);
    return d;
}

// Needs score below 100 to keep the modulus positive; 95 yields 95 to 99.
int score_frame_number(int frame, int score) {
    return frame < ROLLING_FRAMES ? rand() % 100 : rand() % (100 - score) + score;
}

void CalculateScore(void) {
    const ScoreDraw d = score_draw(g_basic_setting.BaseScore);
    printf("percent = %d, score = %d\n", d.percent, d.score);
    const char* label = msg[38] != nullptr ? msg[38] : "";
    for (int frame = 0; frame < FRAMES; frame++) {
        char text[32];
        snprintf(text, sizeof text, "%s%02d", label, score_frame_number(frame, d.score));
        draw_frame(text);
        BKNI_Sleep(frame_pause_ms(frame));
    }
    for (int i = 0; i < HOLD_STEPS && g_ir_key_received == 0; i++) BKNI_Sleep(1);
}
