// The sound panel's input handler and the karaoke screen's actions, its message line, and the
// value texts and level bars it shows, drawn only on the thread that opened the panel.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <pthread.h>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/vexo_uart.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/3d_ui/shell/popup_page.h"
#include "vexo_vga/3d_ui/shell/sound_panel.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"

namespace {
constexpr int NO_PICTURE = 127;
constexpr uint32_t TEXT_WHITE = 0xFFFFFFFFu, TEXT_EDGE = 0xFF0000FFu;
constexpr char TEXT_LANGUAGE = 49;

// Written by any thread (a request), taken by the drawing thread.
std::atomic<unsigned> g_refresh_codes{0};
// Written by the thread that opens the panel; read by every caller of the karaoke values.
std::atomic<pthread_t> g_drawing_thread{};

// Highlight state of each control; survives closing (main thread).
char icon_state[24];

// On screen 0 the pointer never hits controls 9 to 20, though update_highlights() still walks
// them; on the other screen no control is skipped.
bool tested(int j) { return !(cur_vol_cntl_scr == 0 && j >= 9 && j <= 20); }
// Must match the number of controls read_rects() loads with a picture number, and must not pass
// the 24 entries of icon_state.
int control_count() { return cur_vol_cntl_scr == 0 ? 24 : 18; }

int control_under_pointer() {
    for (int j = 0; j < control_count(); j++)
        if (tested(j) && valid_range(g_sound_d[j])) return j;
    return -1;
}

// Copies a rectangle of the panel picture (screen coordinates) into the back buffer.
void panel_pixels(const Rect& r) {
    // The panel picture starts at its own (0, 0), so with the panel at (298, 120) a control at
    // (400, 300) is read from (102, 180).
    const Rect& p = g_sound_base_rect;
    vga_copy(&g_sound_base.surface, r.x - p.x, r.y - p.y, &g_surface_tbuf, r.x, r.y, r.w, r.h);
}

// Restoring the panel's pixels first removes an old highlight, so the same path both lights and
// unlights a control.
void redraw_control(int j, bool lit) {
    const Rect& r = g_sound_d[j];
    panel_pixels(r);
    const int k = g_vol_icon_index[j];
    if (lit && k != NO_PICTURE && g_sound_buf[k].surface != nullptr)
        popup_blend_scaled(&g_sound_buf[k].surface, g_vol_icon_r[k].w, g_vol_icon_r[k].h, r);
    update_disp(r.x, r.y, r.w, r.h);
}

// Redraws only the controls whose state differs from icon_state; -1 matches no index and so turns
// off whatever was lit.
void update_highlights(int current) {
    for (int j = 0; j < control_count(); j++) {
        const char want = j == current ? 1 : 0;
        if (icon_state[j] == want) continue;
        icon_state[j] = want;
        redraw_control(j, want == 1);
    }
}

// Text of the shared text surface blended over the panel picture into rectangle r, centred at
// its top and squeezed to its width.
void text_over(const char* text, const Rect& r, bool centred, NEXUS_SurfaceHandle* under, int ux, int uy) {
    char buffer[128];
    snprintf(buffer, sizeof buffer, "%s", text);
    int tw = str_to_buf(24, buffer, TEXT_WHITE, TEXT_EDGE, TEXT_LANGUAGE);
    const TextCanvas c = vga_3th_text_canvas();
    if (c.handle == nullptr || tw <= 0) return;
    tw = std::min(tw, c.width);
    // Text 200 pixels wide is squeezed to 100 in a rectangle of that width; text 60 wide keeps its
    // size and, when centred, starts 20 pixels in.
    const int dw = std::min(tw, r.w), dh = std::min(24, r.h);
    const int x = centred ? r.x + (r.w - dw) / 2 : r.x;
    // The background is read with the same shift as the text, ux + x - r.x, so that centred text
    // lies on the pixels that belong under it.
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, c.handle, 0, 0, tw, dh, under, ux + x - r.x, uy, dw, dh, &g_surface_tbuf,
                     x, r.y, dw, dh, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
}
void text_over_panel(const char* text, const Rect& r, bool centred) {
    const Rect& p = g_sound_base_rect;
    text_over(text, r, centred, &g_sound_base.surface, r.x - p.x, r.y - p.y);
}

void show_code(int code) { VGA_proc_KARAOKE_Audio((char)code, 3); }
}  // namespace

void sound_panel_claim_thread(void) { g_drawing_thread = pthread_self(); }
bool sound_panel_on_drawing_thread(void) { return pthread_equal(g_drawing_thread.load(), pthread_self()) != 0; }
// Each code has one bit, so repeated requests before the next pass merge into one; code must be 0
// to 20, the bits sound_panel_take_refresh() looks at.
void sound_panel_post_refresh(int code) { g_refresh_codes |= 1u << code; }

void sound_panel_take_refresh(void) {
    // Takes and clears the bits in one atomic step, so a request posted while values are being
    // drawn waits for the next pass instead of being lost.
    const unsigned codes = g_refresh_codes.exchange(0);
    for (int code = 0; code <= 20; code++)
        if (codes & (1u << code)) karaoke_panel_refresh(code);
}

void sound_panel_message(const char* text, int x, int y, int w, int h) {
    if (g_sound_base.surface == nullptr) return;
    const Rect& p = g_sound_base_rect;
    const Rect r{p.x + x, p.y + y, w, h};
    // Removes the previous message from this rectangle, since the new one may be shorter.
    panel_pixels(r);
    text_over_panel(text, r, false);
    update_disp(r.x, r.y, r.w, r.h);
}

void sound_panel_overlay(const char* text, int x, int y, int w, int h) {
    if (g_sound_base.surface == nullptr) return;
    const Rect& p = g_sound_base_rect;
    const Rect r{p.x + x, p.y + y, w, h};
    text_over(text, r, false, &g_surface_tbuf, r.x, r.y);
}

void sound_panel_draw_value(int slot, const char* text, int value, int min, int max) {
    // Only screen 0 loads rectangles 24 to 41, so on the other screen they would be stale; slots 0
    // to 8 use bars 24 to 32 and values 33 to 41.
    if (g_sound_base.surface == nullptr || cur_vol_cntl_scr != 0 || slot < 0 || slot > 8) return;
    const Rect& t = g_sound_d[33 + slot];
    panel_pixels(t);
    text_over_panel(text, t, true);
    update_disp(t.x, t.y, t.w, t.h);
    const Rect& b = g_sound_d[24 + slot];
    panel_pixels(b);
    // With a bar 100 high and a range of 0 to 10, value 5 fills 50 rows; an empty or reversed
    // range gives 0 instead of dividing by zero.
    const int filled = max > min ? std::clamp(b.h * (value - min) / (max - min), 0, b.h) : 0;
    const Rect& fill = g_vol_icon_r[9];
    // Never above the fill picture's first row.
    const int rows = std::min(filled, fill.h);
    if (rows > 0 && g_sound_buf[9].surface != nullptr) {
        const Rect& p = g_sound_base_rect;
        // The bar grows from its bottom: with b.y 300, height 100 and 50 rows it starts at 350,
        // and the source is the last 50 rows of the fill picture.
        const int y = b.y + b.h - rows;
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_sound_buf[9].surface, fill.x, fill.h - rows, b.w, rows,
                         &g_sound_base.surface, b.x - p.x, y - p.y, b.w, rows, &g_surface_tbuf, b.x, y, b.w, rows,
                         NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    }
    update_disp(b.x, b.y, b.w, b.h);
}

void VGA_3th_SoundCTL_proc(void) {
    // Runs before the event test, so posted values are drawn even in a pass without a pointer
    // event.
    sound_panel_take_refresh();
    const int e = g_msflag & 0xF;
    // A press outside closes the panel, except on bar entry 9, the button that opens it.
    if (e == 9 && !press_flag && !valid_range(g_sound_base_rect) && !valid_range(comm.pos_d[9])) {
        press_flag = true;
        VGA_3th_SoundCTL_esc(0);
        main_3th.click_state = -1;
        return;
    }
    int current = -1;
    if (e == 9) {
        // While press_flag is set a repeated press code hits nothing, so a finger held on a value
        // button does not repeat its action.
        const int j = press_flag ? -1 : control_under_pointer();
        if (j >= 0) {
            press_flag = true;
            if (cur_vol_cntl_scr == 0)
                VGA_3th_vol_cntl_karaoke_proc(j);
            else
                VGA_3th_vol_cntl_amp_proc(j);
            // The action may have closed the panel or switched its screen, so j must not be used
            // for highlighting afterwards.
            return;
        }
    } else if (e == 8) {
        press_flag = false;
        current = control_under_pointer();
    } else if (e != 10) {
        return;  // no event this pass
    }
    if (g_sound_base.surface != nullptr) update_highlights(current);
}

void VGA_3th_vol_cntl_karaoke_proc(int index) {
    Stop_Marquee();
    if (Show_AudioEffect_SetupMenu_Flag == 1) {
        Show_AudioEffect_SetupMenu_Flag = 0;
        TV_FillSurface(130, 35, 380, 60, 0);
    }
    DPRINTF(3, "index = %d ======================= ", index);
    if (index < 0 || index > 23) return;
    switch (index) {
    case 0: Box_IR = 2; show_code(0); break;
    case 1: Box_IR = 3; show_code(1); break;
    case 6: Box_IR = 67; break;
    case 7: Box_IR = 69; break;
    case 8: Box_IR = 112; break;
    case 21: VGA_3th_SoundCTL_esc(0); break;
    case 22: VGA_3th_vol_cntl_switch(); break;
    case 23:
        Box_IR = 112;
        for (char code : {0, 2, 4, 9, 11, 13, 15, 17, 19}) VGA_proc_KARAOKE_Audio(code, 2);
        break;
    default:  // 2..5 and the microphone pairs 9..20: up on the first of a pair
        // Index 2 gives 1 and 3 gives 0, but 9 gives 1 and 10 gives 0: the second group starts on
        // an odd number, so its parity test is reversed.
        VGA_proc_KARAOKE_Audio((char)index, (char)((index <= 5 ? index % 2 == 0 : index % 2 == 1) ? 1 : 0));
        break;
    }
}

void VGA_3th_vol_cntl_amp_proc(int index) {
    DPRINTF(3, "index = %d ======================= ", index);
    switch (index) {
    case 0: VGA_3th_SoundCTL_AMP_up(); break;
    case 1: VGA_3th_SoundCTL_AMP_dn(); break;
    case 2: VGA_3th_SoundCTL_MIC_up(); break;
    case 3: VGA_3th_SoundCTL_MIC_dn(); break;
    case 12: VGA_3th_SoundCTL_KEY_up(); break;
    case 13: VGA_3th_SoundCTL_KEY_dn(); break;
    case 14: VGA_3th_SoundCTL_KEY_org(); break;
    case 15: VGA_3th_SoundCTL_esc(0); break;
    case 16: VGA_3th_vol_cntl_switch(); break;
    default:
        // Eight controls share one handler, which is not told which of them was pressed; 17 does
        // nothing.
        if (index >= 4 && index <= 11) VGA_3th_SoundCTL_ECHO_up();
        break;
    }
}
