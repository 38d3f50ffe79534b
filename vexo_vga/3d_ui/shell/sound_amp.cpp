// The sound panel's amplifier screen: learned amplifier codes sent through the key box after a
// probe, the key through the sound processor when no key box answers, the level sweep of its
// bars, and the thin handlers around them.
#include <cstdio>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/serial/key_box.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "platform/host/bkni.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/3d_ui/shell/popup_page.h"
#include "vexo_vga/3d_ui/shell/sound_panel.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"

namespace {
// Turns buttons of the sound panel into a learned code sent through the key box, a code left in
// Box_IR, or just a message. The amplifier, microphone and key buttons go through
// VGA_3th_Sound_proc, which probes the key box before it sends. Ops 0 to 3 need an answer from the
// box, while the key ops 4 to 6 fall back to the sound processor. Amplifier and microphone buttons
// then animate their bar with VGA_3th_Sound_Level, but only after a result of 1. That sweep sleeps
// between frames, so the caller waits until it ends.
constexpr int KEY_UP_LIMIT = 6, KEY_DOWN_LIMIT = 26, KEY_STEPS = 32;

const char* tip(int row) { return g_VGA_String_Tip1[row][g_Language_Index]; }

// The setting is stored as a character, so it is compared with '3' and not with the number 3.
bool key_box_configured() { return g_basic_setting.peripheral_device == '3'; }

// Without a key box the sound processor changes the key; this only predicts the step for the
// message line (the remote-key dispatcher does the change).
void key_by_sound_processor(int op) {
    // The key is a ring of 32 steps: 0 is the original key, 1 to 6 are raised, and 31 down to 26
    // are lowered by 1 to 6. k is a local copy; g_YSS915_Key is not written here.
    int k = g_YSS915_Key;
    if (op == 5) {
        k = 0;
        Box_IR = 112;
    } else if (op == 6) {
        // Up from 31 wraps to 0, and 6 stays 6. Lowering mirrors this: 0 wraps to 31, and 26 stays
        // 26. Box_IR is set even at a limit.
        k = k == KEY_UP_LIMIT ? KEY_UP_LIMIT : k == KEY_STEPS - 1 ? 0 : k + 1;
        Box_IR = 67;
    } else {
        k = k == KEY_DOWN_LIMIT ? KEY_DOWN_LIMIT : k == 0 ? KEY_STEPS - 1 : k - 1;
        Box_IR = 69;
    }
    const int row = k == 0 ? 6 : k <= KEY_UP_LIMIT ? 7 : 8;
    sound_panel_message(ExternalCommandMsg[row] != nullptr ? ExternalCommandMsg[row] : "");
    if (k != 0) {
        char number[8];
        // Lowered keys are shown as their distance from 0: 31 gives 32 - 31 = 1, and 26 gives 6.
        // The message row tells the direction, so the number carries no sign.
        snprintf(number, sizeof number, "%d", k > KEY_UP_LIMIT ? KEY_STEPS - k : k);
        sound_panel_overlay(number, 380, 60, 12, 24);
    }
    const Rect& p = g_sound_base_rect;
    update_disp(p.x + 350, p.y + 60, 300, 72);
}

void sweep_up(int bar) {
    // Bar 18 uses ops 0 and 1, the other bar ops 2 and 3. For these ops a result of 1 means the
    // code was sent, so a refused press shows its message without a sweep. Rising runs through
    // levels 10 to 100, falling through 100 to 10.
    if (VGA_3th_Sound_proc(bar == 18 ? 0 : 2) == 1) VGA_3th_Sound_Level(bar, 10, 10);
}
void sweep_down(int bar) {
    if (VGA_3th_Sound_proc(bar == 18 ? 1 : 3) == 1) VGA_3th_Sound_Level(bar, -10, 100);
}
}  // namespace

// Returns -1 when ops 0 to 3 find no key box configured or answering, otherwise 1. An op outside 0
// to 6 also gives 1, though nothing is done.
int VGA_3th_Sound_proc(int op) {
    if (op < 0 || op > 6) return 1;
    const bool configured = key_box_configured();
    if (!configured && op <= 3) {
        sound_panel_message(tip(16));
        return -1;
    }
    // The probe runs only when a key box is configured; without one the key ops go straight to the
    // fallback.
    const bool answered = configured && key_box_probe();
    if (!answered && op <= 3) {
        sound_panel_message(tip(17));
        return -1;
    }
    if (!answered) {
        key_by_sound_processor(op);
        return 1;
    }
    char line[64];
    if (op <= 1) {
        key_box_send_code(BoxT26_KeyValue[op]);
        MTShow_Effect_Banner(154, 475, tip(7 + op));
        sound_panel_message(tip(7 + op));
    } else {
        // The code table orders the key ops the other way round: op 4 takes row 6, op 5 row 5 and
        // op 6 row 4. The text is found at 8 + row, so op 6 shows tip 12.
        const int row = op <= 3 ? op : op == 4 ? 6 : op == 5 ? 5 : 4;
        key_box_send_code(BoxT26_KeyValue[row]);
        MTShow_Effect_Banner(138, 507, tip(8 + row));
        snprintf(line, sizeof line, "%s%s", tip(15), tip(8 + row));
        sound_panel_message(line);
    }
    return 1;
}

// level is a percentage and mode its change per frame. Mode 0 draws the level once and leaves it
// standing; any other mode plays ten frames and then restores the panel's base picture, so the bar
// disappears.
void VGA_3th_Sound_Level(int i, int mode, int level) {
    if (i < 0 || i > 41 || g_sound_base.surface == nullptr) return;
    const Rect& r = g_sound_d[i];
    const Rect& p = g_sound_base_rect;
    const Rect& fill = g_vol_icon_r[9];
    for (int frame = 0; frame < 10; frame++) {
        // A falling bar needs its old top wiped before each frame; a rising one simply covers the
        // previous frame. The base picture is in panel coordinates, hence the subtraction of the
        // panel's origin.
        if (mode <= 0) vga_copy(&g_sound_base.surface, r.x - p.x, r.y - p.y, &g_surface_tbuf, r.x, r.y, r.w, r.h);
        if (level > 0 && g_sound_buf[9].surface != nullptr) {
            // g is the empty part above the bar: with height 200 and level 30 it is 140, leaving
            // 60 rows. These are capped at the fill picture's height and taken from its bottom, so
            // the bar grows upwards from the lower edge.
            const int g = r.h * (100 - (level > 100 ? 100 : level)) / 100;
            const int rows = r.h - g < fill.h ? r.h - g : fill.h;
            if (rows > 0)
                Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_sound_buf[9].surface, 0, fill.h - rows, r.w, rows,
                                 &g_surface_tbuf, r.x, r.y + r.h - rows, r.w, rows, &g_surface_tbuf, r.x,
                                 r.y + r.h - rows, r.w, rows, NEXUS_BlitColorOp_eUseSourceAlpha,
                                 NEXUS_BlitAlphaOp_eCombine);
        }
        if (mode == 0) break;
        update_disp(r.x, r.y, r.w, r.h);
        BKNI_Sleep(20);
        level += mode;
    }
    if (mode != 0) vga_copy(&g_sound_base.surface, r.x - p.x, r.y - p.y, &g_surface_tbuf, r.x, r.y, r.w, r.h);
    update_disp(r.x, r.y, r.w, r.h);
    Flush_uart_data();
}

void VGA_3th_SoundCTL_AMP_up(void) { sweep_up(18); }
void VGA_3th_SoundCTL_AMP_dn(void) { sweep_down(18); }
void VGA_3th_SoundCTL_MIC_up(void) { sweep_up(19); }
void VGA_3th_SoundCTL_MIC_dn(void) { sweep_down(19); }
// The key handlers ignore the result, because VGA_3th_Sound_proc shows the messages itself and no
// bar follows.
void VGA_3th_SoundCTL_KEY_up(void) { VGA_3th_Sound_proc(6); }
void VGA_3th_SoundCTL_KEY_dn(void) { VGA_3th_Sound_proc(4); }
void VGA_3th_SoundCTL_KEY_org(void) { VGA_3th_Sound_proc(5); }
void VGA_3th_SoundCTL_ECHO_up(void) { sound_panel_message(tip(1)); }

void VGA_3th_SoundCTL_MUSIC_up(void) {
    sound_panel_message("", 100, 10, 320, 24);
    // Music volume bypasses VGA_3th_Sound_proc, so it needs no key box: the request is just left
    // in Box_IR.
    Box_IR = 2;
}
void VGA_3th_SoundCTL_MUSIC_dn(void) {
    sound_panel_message("", 100, 10, 320, 24);
    Box_IR = 3;
}
void VGA_3th_SoundCTL_ECHO_dn(void) { sound_panel_message(tip(1), 300, 90); }
void VGA_3th_SoundCTL_MUTE(void) { Box_IR = 98; }
void VGA_3th_SoundCTL_STOP(void) { Box_IR = 89; }
void VGA_3th_SoundCTL_Exit(void) { VGA_3th_SoundCTL_esc(0); }
void VGA_3th_SoundCTL_ECHO(void) {}
void VGA_3th_SoundCTL_RECORD(void) {}
void VGA_3th_SoundCTL_REPLAY(void) {}
void VGA_3th_SoundCTL_zhenggu(void) {}
void VGA_3th_SoundCTL_hesheng(void) {}
void VGA_3th_SoundCTL_LIST(void) {}
void VGA_3th_SoundCTL_changjiang(void) {}
void VGA_3th_SoundCTL_gaoguai(void) {}

// Makes the same two checks as VGA_3th_Sound_proc, with the same messages, but sends no code. 1
// means that the key box has just answered a probe.
int VGA_3th_vol_device_check(void) {
    if (!key_box_configured()) {
        sound_panel_message(tip(16), 300, 10);
        return -1;
    }
    if (key_box_probe()) return 1;
    sound_panel_message(tip(17), 300, 10);
    return -1;
}
