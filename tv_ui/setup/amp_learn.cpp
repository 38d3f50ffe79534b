// Amplifier key learning: the operator chooses one of eight functions and presses the
// amplifier remote's key twice; the key box reads the code (218 starts its learning mode, 219
// ends it) and both serial links report it in a 0xDA frame. Two equal codes within 20 s each
// are stored and written to the key file at once.
#include <cstdio>
#include <cstring>

#include "core/settings/settings_store.h"
#include "core/vexo_uart.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/setup/basic_subpages.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

namespace {
constexpr char KEY_LEFT = 28, KEY_DOWN = 29, KEY_UP = 68, KEY_RIGHT = 72, KEY_OK = 81;
constexpr unsigned LEARN_START = 218, LEARN_END = 219;
constexpr uint64_t WAIT_S = 20;
constexpr unsigned MESSAGE_MS = 1000;

struct Place {
    int x, y, mark_x, mark_y;
};
constexpr Place kPlaces[8] = {{103, 135, 80, 143},  {103, 185, 80, 198},  {243, 135, 217, 143}, {243, 185, 217, 198},
                              {363, 135, 337, 143}, {363, 185, 337, 198}, {483, 135, 457, 143}, {483, 185, 457, 198}};

int chosen(void) { return SetupIChoiceCount >= 0 && SetupIChoiceCount < 8 ? SetupIChoiceCount : 0; }

void draw_label(int i, bool highlighted) {
    setup_text48(kPlaces[i].x, kPlaces[i].y, highlighted ? SETUP_BLUE : SETUP_WHITE,
                 highlighted ? SETUP_WHITE : SETUP_BLACK, BoxT26Learn[i]);
}
void draw_mark(int i) { setup_text32(kPlaces[i].mark_x, kPlaces[i].mark_y, SETUP_YELLOW, SETUP_BLACK, "√"); }

// "【name】stored / not stored" at (80,240), the area up to x_end cleared first.
void draw_status(int x_end) {
    TV_FillSurface(80, 240, x_end - 80, 48, SETUP_PANEL);
    char line[128];
    snprintf(line, sizeof line, "【%s】%s", BoxT26Learn[chosen()], BoxT26LearnMsg[amp_code_stored(chosen()) ? 0 : 1]);
    setup_text48(80, 240, SETUP_WHITE, SETUP_BLACK, line);
}

// The blue band with a prompt in red on white.
void band_prompt(int prompt) {
    MTBox(80, 240, 640, 288, SETUP_BLUE);
    char line[128];
    snprintf(line, sizeof line, "%s【%s】", BoxT26LearnMsg[prompt], BoxT26Learn[chosen()]);
    setup_text32(100, 248, SETUP_RED, SETUP_WHITE, line);
}
void draw_seconds(uint64_t left, bool box) {
    if (box) MTBox(525, 240, 573, 288, SETUP_BLUE);
    char n[8];
    snprintf(n, sizeof n, "%d", (int)left);
    show_str48(525, 240, SETUP_YELLOW, SETUP_BLACK, n);
    Shwo_TVContentOnHDSurface();
}

uint64_t now_s(void) { return plat_clock_ms() / 1000; }

enum class Learn { WaitFirst, FirstIn, WaitSecond, Learned, Mismatch, TimeOut };

// The exchange with the key box and the front panel; the second code in code when it ends
// Learned. The key box is left in learning mode (the caller ends it).
Learn learn(uint8_t code[4]) {
    band_prompt(2);
    memset(Box_Study_Data, 0, sizeof Box_Study_Data);
    plat_sleep_us(2000);
    Write_COM3(LEARN_START);
    uint64_t start = now_s(), shown = start;
    draw_seconds(WAIT_S, false);
    Learn state = Learn::WaitFirst;
    uint8_t first[4] = {0, 0, 0, 0};
    for (;;) {
        Write_COM2(LEARN_START);
        plat_sleep_us(2000);
        const uint64_t t = now_s();
        if (t != shown) {
            shown = t;
            draw_seconds(t - start < WAIT_S ? WAIT_S - (t - start) : 0, true);
        }
        plat_sleep_us(100);
        Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 0);
        // The study bytes are all zero when no frame came since the last take; any non-zero
        // byte is a code (address 0 is common).
        if ((Box_Study_Data[0] | Box_Study_Data[1] | Box_Study_Data[2] | Box_Study_Data[3]) != 0) {
            Write_COM2(LEARN_END);
            if (state == Learn::WaitFirst) {
                memcpy(first, Box_Study_Data, 4);
                state = Learn::FirstIn;
            } else if (state == Learn::WaitSecond) {
                memcpy(code, Box_Study_Data, 4);
                state = memcmp(first, code, 4) == 0 ? Learn::Learned : Learn::Mismatch;
            }
        }
        if (state == Learn::FirstIn) {
            band_prompt(3);
            state = Learn::WaitSecond;
            start = shown = now_s();
            draw_seconds(WAIT_S, false);
        }
        if (state == Learn::Learned || state == Learn::Mismatch) return state;
        if (now_s() - start >= WAIT_S) return Learn::TimeOut;
    }
}

void result(int x, int message) {
    MTBox(80, 240, 640, 288, SETUP_BLUE);
    setup_text48(x, 240, SETUP_RED, SETUP_WHITE, setup_umsg[message]);
    Shwo_TVContentOnHDSurface();
    BKNI_Sleep(MESSAGE_MS);  // a notice: the main thread's waits take their turn meanwhile
}
// The code is learned but its file did not take it: in use until the restart.
void unsaved_result() {
    const char* text = setting_unsaved_in_use_text();
    MTBox(80, 240, 640, 288, SETUP_BLUE);
    setup_text48(360 - 12 * (int)strlen(text), 240, SETUP_RED, SETUP_WHITE, text);
    Shwo_TVContentOnHDSurface();
    BKNI_Sleep(MESSAGE_MS);  // a notice: the main thread's waits take their turn meanwhile
}
}  // namespace

bool amp_code_stored(int function) {
    const unsigned char* c = BoxT26_KeyValue[function];
    return (c[0] | c[1] | c[2] | c[3]) != 0;
}

void Show_BoxT26LearnPage(void) {
    setup_panel();
    setup_title(System_BasicSetingMenu[13]);
    for (int i = 0; i < 8; i++) {
        draw_label(i, i == chosen());
        if (amp_code_stored(i)) draw_mark(i);
    }
    draw_status(560);
    for (int i = 0; i < 3; i++) setup_text32(100, 305 + 35 * i, SETUP_YELLOW, SETUP_BLACK, setup_umsg[29 + i]);
    Shwo_TVContentOnHDSurface();
}

void Proc_BoxT26Learn(char IR_KEY) {
    int i = chosen();
    switch (IR_KEY) {
    case KEY_DOWN: i = (i + 1) % 8; break;
    case KEY_UP: i = (i + 7) % 8; break;
    case KEY_RIGHT: i = i >= 6 ? 7 - i : i + 2; break;
    case KEY_LEFT: i = i <= 1 ? 7 - i : i - 2; break;
    case KEY_OK: {
        uint8_t code[4];
        const Learn end = learn(code);
        Write_COM3(LEARN_END);
        plat_sleep_us(2000);
        if (end == Learn::Learned) {
            // Stored before it is said: a stop during the notice keeps what it says.
            memcpy(BoxT26_KeyValue[i], code, 4);
            if (Save_BoxT26KeyValue()) result(230, 32);
            else unsaved_result();
        } else {
            result(90, end == Learn::Mismatch ? 33 : 34);
        }
        if (amp_code_stored(i)) draw_mark(i);
        draw_status(640);
        Shwo_TVContentOnHDSurface();
        return;
    }
    default:
        printf("%s %d : %s, IR_KEY = 0x%02x\n", __FILE_NAME__, __LINE__, __func__, (unsigned char)IR_KEY);
        return;
    }
    draw_label(chosen(), false);
    SetupIChoiceCount = i;
    draw_label(i, true);
    draw_status(560);
    Shwo_TVContentOnHDSurface();
}
