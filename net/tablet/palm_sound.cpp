// The tablet's sound commands: the microphone effect steps through the front-panel controller,
// the amplifier, pitch and microphone commands through the control box, and the scene sounds.
// Each reports itself in the TV's timed banner at (470, 110).
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "core/serial/key_box.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "net/tablet/palm_parts.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "playback/effects/sound_effects.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/3d_ui/shell/scene_panel.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/classic/others_popup.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/vga_pages.h"

namespace {
constexpr uint32_t WHITE = 0xFFFFFFFFu, BLACK = 0xFF000000u;
constexpr uint32_t YELLOW = 0xFFFFFF00u, GREEN = 0xFF00FE00u, RED = 0xFFFF0000u;

const char* const LEVEL_TEXT[9] = {"-4", "-3", "-2", "-1", " 0 ", "+１", "+２", "+３", "+４"};

struct Effect {
    int* level;
    unsigned char command;
    unsigned char (*value)(int level);
    const char* english;
    const char* other;
};

unsigned char mic_value(int l) { return (unsigned char)(232 - l); }
unsigned char treble_value(int l) { return mic_TREBLE_table[l]; }
unsigned char bass_value(int l) { return mic_BASS_table[l]; }
unsigned char echo_value(int l) { return mic_vol_table[l]; }
unsigned char delay_value(int l) { return mic_DELAY_table[l]; }

// Commands 106..115 in pairs (up, down).
const Effect EFFECTS[5] = {
    {&Mic1_Value, 0xAE, mic_value, "Mic", "Mic"},
    {&Treble_Effect_Value, 0xAF, treble_value, "Treble", "高音"},
    {&Bass_Effect_Value, 0xAE, bass_value, "Bass", "低音"},
    {&Surroud_Effect_Value, 0xAC, echo_value, "Echo", "混响"},
    {&Delay_Effect_Value, 0xB0, delay_value, "Delay", "延时"},
};

void effect_banner(const Effect& e, int level) {
    const bool english = g_SetupData.Language == '2';
    {
        OsdDrawTurn turn(g_osd_draw_mutex);
        MTClean_tv_screen_job_ec(JOBFlagEC);
        TV_FillSurface(470, 110, 138, 38, level <= 3 ? YELLOW : level == 4 ? GREEN : RED);
        const char* label = english ? e.english : e.other;
        show_str32(english && e.value == treble_value ? 470 : 475, 113, WHITE, BLACK, label);
        show_str32(english ? 565 : 539, 113, WHITE, BLACK, LEVEL_TEXT[level]);
    }
    Clean_SecEC = 5000;
    JOBStepEC = 0;
    JOBFlagEC = 1;
}

// The controller takes a command byte, 10 ms later its value, and the next pair 100 ms after
// that. A step changes its level at once and leaves the pair due: the pair goes out when the
// controller is free, carrying the level as it is by then, so steps that come faster than the
// controller takes them cost the main loop no waiting and end at the last level asked.
// Main thread only.
bool g_effect_due[5] = {};
int g_effect_next = 0;
bool g_controller_took = false;     // a pair went out since the start
uint64_t g_controller_took_ms = 0;  // when the last pair's value went out

bool box_configured() { return g_basic_setting.peripheral_device == '3'; }

// Row of the tip table in the UI language.
const char* tip(int row) { return g_VGA_String_Tip1[row][g_Language_Index]; }
}  // namespace

void palm_effect_step(int cmd) {
    const int which = (cmd - 106) / 2;
    const Effect& e = EFFECTS[which];
    const bool up = (cmd - 106) % 2 == 0;
    int& level = *e.level;
    if (level < 0 || level > 8) return;
    if (up ? level < 8 : level > 0) {
        level += up ? 1 : -1;
        g_effect_due[which] = true;
        palm_effect_send_due();
    }
    effect_banner(e, level);
}

void palm_effect_send_due(void) {
    // A clock that went back (a test's clock set anew) frees the controller too.
    if (g_controller_took && plat_clock_ms() - g_controller_took_ms < 100) return;
    for (int k = 0; k < 5; k++) {
        const int which = (g_effect_next + k) % 5;
        if (!g_effect_due[which]) continue;
        const Effect& e = EFFECTS[which];
        g_effect_due[which] = false;
        g_effect_next = (which + 1) % 5;
        vexo_uart_command(UART_PORT_FRONT_PANEL, {{e.command, 10000}, {e.value(*e.level), 0}});
        g_controller_took = true;
        g_controller_took_ms = plat_clock_ms();
        return;
    }
}

void palm_effect_reset(void) {
    std::fill(std::begin(g_effect_due), std::end(g_effect_due), false);
    g_effect_next = 0;
    g_controller_took = false;
}

void palm_box_command(int cmd) {
    const bool box = box_configured();
    if (!box) {
        // Without the box the pitch commands act as the remote's keys; the others do nothing.
        if (cmd == 134) Box_IR = 67;
        if (cmd == 135) Box_IR = 69;
        if (cmd == 136) Box_IR = 112;
        return;
    }
    const bool answered = key_box_probe();
    switch (cmd) {
    case 128:
    case 129: {
        const bool off = g_basic_setting.Internal_Vol == '0';
        if (!off) key_box_send_code(BoxT26_KeyValue[cmd - 128]);
        MTShow_Effect_Banner(off ? 170 : 154, 475, tip(off ? 9 : 7 + (cmd - 128)));
        break;
    }
    case 134:
    case 135:
    case 136: {
        static const unsigned char KEYS[3] = {67, 69, 112};
        static const int CODES[3] = {4, 6, 5};
        static const int ROWS[3] = {12, 14, 13};
        const int k = cmd - 134;
        if (!answered) {
            Box_IR = KEYS[k];
            break;
        }
        key_box_send_code(BoxT26_KeyValue[CODES[k]]);
        MTShow_Effect_Banner(138, 507, tip(ROWS[k]));
        break;
    }
    case 138:
    case 139:
        key_box_send_code(BoxT26_KeyValue[cmd - 136]);
        MTShow_Effect_Banner(138, 507, tip(cmd - 128));
        break;
    default: break;
    }
}

void palm_scene(int cmd) {
    if (g_pip_status == 2) return;  // the video fills the screen
    static const int SCENES[5] = {1, 5, 4, 3, 2};
    const int s = SCENES[cmd - 48];
    if (g_SetupData.VGA_BG == 2) {
        VGA_3th_CHANGJING_init(0);
        VGA_3th_ChangJing_deal(s);
        return;
    }
    Vexo_VGA_Init_Other(0);
    g_other_pop_flag = 4;
    g_item_range = 1;
    g_item_index = 12 + s;
    Vexo_Show_Light_Other_Ico(4, s - 1);
    Vexo_VGA_Proc_Other();
}

void palm_scene_leave(void) {
    if (VEXO_CUR_INIT_PROC == VGA_3th_CHANGJING_init)
        VGA_3th_CHANGJING_esc(0);
    else if (VEXO_CUR_PROC == Vexo_VGA_Proc_Other)  // the pop-up keeps the init handler of the page below
        Vexo_VGA_Esc_Other(1);
}
