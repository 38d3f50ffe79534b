// The main page's idle icon switch: after two idle seconds one carousel icon gets its other
// picture, captured by the compositor, and the page cross-fades the old into the new one. Main
// thread; render_3d_on, direction and main_3d_switching_flag are shared with the render thread.
// The fade takes one step per pass at the idle pace, 20 ms, kept on the clock: the main loop may
// then wait from one drawn step (every tenth, or thirtieth) to the next instead of passing every
// 20 ms for nothing, and a pass that comes sooner (input) does not hurry the fade.
#include <cstdlib>

#include "core/boot/main_loop_wait.h"
#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "gl/render/gl_window.h"
#include "gl/render_mode.h"
#include "platform/host/bkni.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"

namespace {
// Screen rectangles of the seven carousel positions, left to right.
constexpr Rect CAROUSEL[7] = {{32, 229, 114, 216},  {157, 214, 158, 242}, {326, 205, 199, 256},
                              {536, 185, 208, 278}, {755, 205, 199, 256}, {965, 214, 158, 242},
                              {1134, 229, 114, 216}};
constexpr int IDLE_MS = 2000;
constexpr int SWITCH_OVER = 573;
constexpr uint32_t FADE_STEP_MS = MAIN_LOOP_IDLE_MS;  // one pass at the idle pace
constexpr unsigned MAX_SWITCH_WAIT_MS = 1000;  // the render thread ends a switch frame well within

int nType;          // effect of the current switch, 0..4
bool button_held;   // a press report came and its release not yet
// The cross-fade covers a rectangle per position, not the icon as the renderer draws it in
// perspective over its neighbours: once a switch is over or cancelled, the renderer draws the
// carousel whole again.
bool settle_pending;
// The clock of the fade's last step; false until the fade's first pass.
bool fade_running;
uint32_t fade_clock;

Rect icon_rect(int k) {
    const int p = ((k - (int)iocn_pos_index + 7) % 7 + 7) % 7;
    return CAROUSEL[p];
}

bool switch_surfaces_ready() {
    for (NEXUS_SurfaceHandle s : main_3th.switch_surface)
        if (s == nullptr) return false;
    return true;
}

// Blends a w x h picture over the saved screen into the back buffer at r.
void blend_over_saved(NEXUS_SurfaceHandle* pic, const Rect& r) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, pic, 0, 0, r.w, r.h, &g_tmp_tbuf.surface[0], r.x, r.y, r.w, r.h,
                     &g_surface_tbuf, r.x, r.y, r.w, r.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}

// Copies a part of a switch picture into the work surface with its alpha lowered by alpha.
void faded(int from, const Rect& src, int dst_x, int dst_y, int alpha) {
    Vexo_Graphics2Dx_constant(__FILE_NAME__, __LINE__, &main_3th.switch_surface[from], src.x, src.y, src.w, src.h,
                              nullptr, 0, 0, 0, 0, &main_3th.switch_surface[2], dst_x, dst_y, src.w, src.h,
                              NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eSubtractConstant,
                              (uint32_t)alpha << 24);
}

void fade_step(int s) {
    const int k = main_3th.req_icon_switch_index;
    const Rect r = icon_rect(k);
    const MainFadeStep f = main_fade_step(s, nType, r.w, r.h);
    if (!f.draw) return;
    faded(0, Rect{0, 0, r.w, r.h}, 0, 0, f.alpha_old);
    blend_over_saved(&main_3th.switch_surface[2], r);
    faded(1, f.source, f.dest_x, f.dest_y, f.alpha_new);
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &main_3th.switch_surface[2], 0, 0, r.w, r.h, &g_surface_tbuf, r.x, r.y,
                     r.w, r.h, &g_surface_tbuf, r.x, r.y, r.w, r.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
    update_disp(r.x, r.y, r.w, r.h);
}

void back_to_idle() {
    main_3th.req_icon_switch_index = -1;
    main_3th.last_action_time = 0;
    fade_running = false;
}

bool step_draws(int s) { return nType == 4 ? s % 30 == 0 : s % 10 == 0; }

// The steps of the fade that are due by the clock, at most one of them drawn: a late pass shows
// the frame it owes, later, and the rest of the fade follows it; none is left out. Then the main
// loop is asked back for the next drawn step, or for the end of the switch.
void fade_steps() {
    const uint32_t now = (uint32_t)vga_now_ms();
    if (!fade_running) {
        fade_running = true;
        fade_clock = now - FADE_STEP_MS;  // the first step at once
    }
    while (main_3th.switch_step < SWITCH_OVER && now - fade_clock >= FADE_STEP_MS) {
        fade_clock += FADE_STEP_MS;
        const int s = main_3th.switch_step - 2;
        main_3th.switch_step++;
        if (!step_draws(s)) continue;
        if (switch_surfaces_ready()) fade_step(s);
        if (now - fade_clock >= FADE_STEP_MS) fade_clock = now;  // late: the steps after it wait
        break;
    }
    uint32_t steps = 1;  // until the next drawn step, or the pass that ends the switch
    for (int s = main_3th.switch_step - 2; s + 2 < SWITCH_OVER && !step_draws(s); s++) steps++;
    const uint32_t due = fade_clock + steps * FADE_STEP_MS;
    vexo_main_loop_due_in((int32_t)(due - now) > 0 ? due - now : 1);
}

// One frame of the carousel at rest (the drag's frame with no finger on it: nothing turns).
void settle() {
    settle_pending = false;
    direction = 1;
    render_3d_on = 1;
}
}  // namespace

MainFadeStep main_fade_step(int s, int type, int w, int h) {
    MainFadeStep f{};
    f.wipe = s / 10 + 1 > 40 ? 40 : s / 10 + 1;
    const int level = s / 30;
    f.draw = type == 4 ? s % 30 == 0 : s % 10 == 0;
    f.alpha_old = (level + 1) * 255 / 20;
    f.alpha_new = (4845 - 255 * level) / 20;
    const int pw = w * f.wipe / 40, ph = h * f.wipe / 40;
    switch (type) {
    case 0: f.source = Rect{w - pw, 0, pw, h}; break;
    case 1: f.source = Rect{0, h - ph, w, ph}; break;
    case 2: f.source = Rect{0, 0, pw, h}, f.dest_x = w - pw; break;
    case 3: f.source = Rect{0, 0, w, ph}, f.dest_y = h - ph; break;
    default: f.source = Rect{0, 0, w, h}; break;
    }
    return f;
}

void vga_3th_main_switch_type(int type) { nType = type; }

void vga_3th_main_cancel_switch(void) {
    const int k = main_3th.req_icon_switch_index;
    if (k >= 0 && main_3th.switch_step > 1 && main_3th.switch_surface[0] != nullptr) {
        const Rect r = icon_rect(k);
        blend_over_saved(&main_3th.switch_surface[0], r);
        update_disp(r.x, r.y, r.w, r.h);
    }
    if (render_3d_on == 1 && direction == 2) {
        render_3d_on = 0;
        // The render thread finishes the frame it is in; a stuck one must not hold the page.
        unsigned waited = 0;
        while (main_3d_switching_flag == 1 && waited < MAX_SWITCH_WAIT_MS) {
            BKNI_Sleep(3);
            waited += 3;
        }
        if (main_3d_switching_flag == 1) DPRINTF(1, "icon switch frame still running after %u ms\n", waited);
    }
    if (k >= 0) settle_pending = true;
    main_3th.req_icon_switch_index = -1;
    main_3th.last_action_time = 0;
    main_3th.switch_step = -1;
    fade_running = false;
}

void vga_3th_main_idle_switch(int event) {
    if (event == 9) button_held = true;
    if (event == 8) button_held = false;
    if (button_held || main_3th.cur_cate != 0) return;
    if (VEXO_CUR_PROC_MOUSE != vga_3th_proc_main_mouse) {
        settle_pending = false;
        back_to_idle();
    } else if (render_3d_on == 1 && direction != 2) {
        back_to_idle();
    } else if (settle_pending && render_3d_on == 0) {
        settle();
    } else if (main_3th.req_icon_switch_index < 0) {
        const uint32_t now = (uint32_t)vga_now_ms();
        if (main_3th.last_action_time == 0) {
            main_3th.last_action_time = now;
            vexo_main_loop_due_in(IDLE_MS + 1);
        } else if (now - main_3th.last_action_time <= IDLE_MS) {
            vexo_main_loop_due_in(IDLE_MS + 1 - (now - main_3th.last_action_time));
        } else if (switch_surfaces_ready()) {
            main_3th.req_icon_switch_index = (int)(now % 7);
            DPRINTF_EACH(3, "icon switch: index %d", main_3th.req_icon_switch_index);
            main_3th.switch_step = 0;
            main_3th.last_action_time = 0;
            fade_running = false;
            direction = 2;
            render_3d_on = 1;
            nType = rand() % 5;
            DPRINTF_EACH(1, "icon switch: icon %d, effect %d", main_3th.req_icon_switch_index, nType);
        }
    } else if (main_3th.switch_step == SWITCH_OVER) {
        DPRINTF_EACH(1, "icon switch over");
        back_to_idle();
        settle_pending = true;
    } else if (main_3th.switch_step > 1) {
        fade_steps();
    }
}

bool vga_3th_main_switch_at_rest(void) {
    if (button_held || settle_pending) return false;
    return main_3th.req_icon_switch_index < 0 || main_3th.switch_step > 1;  // not while the compositor captures
}

void vga_3th_main_reset_switch(void) {
    button_held = false;
    settle_pending = false;
    fade_running = false;
    nType = 0;
}
