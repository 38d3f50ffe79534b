// The common bar's per-frame handler: presses, hovers and releases on its buttons and on the
// volume bar, the status pictures that follow the player, and the member's log-out spot.
#include <algorithm>
#include <cstdint>

#include "core/boot/main_loop_wait.h"
#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "gl/render/gl_window.h"
#include "gl/render_mode.h"
#include "platform/host/plat_clock.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/vexo_proc_ir.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/shell/comm_bar.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/vga_pages.h"

int comm_icon_picture(int i, bool remember);

namespace {
constexpr int SCREEN_W = 1280, SCREEN_H = 720;
constexpr int EV_DOWN = 9, EV_UP = 8;
const Rect LOGOUT_SPOT = {1000, MEMBER_ROW_Y, 240, 50};  // the member row and below it
// A button tapped while a 3-D transition was drawn: its command runs on the first frame after
// the transition, on the page it was tapped on. The bar is not run while a screen over it is
// open, which may last: a tap the bar has not seen waiting for the transition for more than
// DEFERRED_TAP_MS, or one whose page has changed, is dropped. Main thread only.
constexpr uint64_t DEFERRED_TAP_MS = 1000;
// The bar follows the player (volume, mute, pause) this often without input: the main loop is
// asked back for the next look when it would otherwise wait longer.
constexpr uint64_t FOLLOW_MS = 100;
struct DeferredTap {
    int button = -1;  // -1 none
    void (*page)(int) = nullptr;
    void (*handler)(void) = nullptr;
    uint64_t seen_ms = 0;  // when the bar last found it waiting
};
DeferredTap g_deferred_tap;

// A transition runs until its last frame is on the screen: a panel drawn before then would lie
// under that frame.
bool drawing_transition() { return !gl_frames_settled(); }
int button_under_pointer() {
    for (int i = 0; i < comm.total && i < 15; i++)
        if (pointer_in(comm.pos_c[i])) return i;
    return -1;
}

// The rectangle a button state is drawn in, moved onto the screen.
Rect target_of(int i, int state) {
    Rect r = state == 3 ? comm.pos_d[i] : comm.pos_s[i];
    if (state == 1) {
        const Rect& s = comm.pos_s[i];
        r.w = s.w * 60 / 100;
        r.h = s.h * 60 / 100;
        r.x = s.x + (s.w - r.w) / 2;
        r.y = s.y + (s.h - r.h) / 2;
    }
    r.x = std::clamp(r.x, 0, SCREEN_W - r.w);
    r.y = std::clamp(r.y, 0, SCREEN_H - r.h);
    return r;
}

void song_count_on(int on) {
    DPRINTF(1, "Update SongCount ==========================\n");
    VGA_3th_Update_SongCount();
    comm.mouse_on_icon = on;
}

void redraw_button(int i) {
    const int state = comm.state[i];
    const Rect t = target_of(i, state);
    const Rect& s = comm.pos_s[i];
    vga_copy(&g_tmp_tbuf.surface[0], s.x, s.y, &g_surface_tbuf, s.x, s.y, s.w, s.h);
    const int k = comm_icon_picture(i, false);
    const bool normal = state == 3;
    const Rect& src = normal ? comm.pos_d[i] : comm.pos_s[i];
    NEXUS_SurfaceHandle* pic = normal ? &comm.icon_d[k].surface : &comm.icon_s[k].surface;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, pic, 0, 0, src.w, src.h, &g_surface_tbuf, t.x, t.y, t.w, t.h,
                     &g_surface_tbuf, t.x, t.y, t.w, t.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
    if (normal) {
        comm.state[i] = 0;
        if (i == 13) song_count_on(0);
    } else if (i == 13 && comm.mouse_on_icon != 13) {
        song_count_on(13);
    }
    update_disp(s.x, s.y, s.w, s.h);
}

void on_press() {
    if (comm.click_state >= 0) return;
    const int b = button_under_pointer();
    if (b >= 0) {
        if (!drawing_transition()) {
            g_chang_mouse_flag = 1;
            comm.state[b] = 1;
        }
        // Tracked during a transition too, so that the tap acts once the transition ends.
        comm.icon_click = comm.click_state = b;
    } else if (pointer_in(comm.vol_d)) {
        comm.click_state = comm.icon_click = comm.total;
    }
}

// A press is taken once: the release ends it, so a later release can never run its button again.
void on_release() {
    const int pressed = comm.icon_click;
    comm.click_state = comm.icon_click = -1;
    for (int i = 0; i < comm.total && i < 15; i++) {
        if (!pointer_in(comm.pos_c[i])) continue;
        DPRINTF(1, "g_cur_mouse = %d, %d ..... g_save_mousex = %d, %d ....... release ==> distance = %d, %d\n",
                g_cur_mousex.load(), g_cur_mousey.load(), g_save_mousex.load(), g_save_mousey.load(), g_cur_mousex - g_save_mousex,
                g_cur_mousey - g_save_mousey);
        if (drawing_transition()) {
            if (pressed == i && g_deferred_tap.button < 0) {
                g_deferred_tap = {i, VEXO_CUR_INIT_PROC, VEXO_CUR_PROC_MOUSE, plat_clock_ms()};
                DPRINTF(3, "bar tap %d kept until the transition ends", i);
            }
            continue;
        }
        g_chang_mouse_flag = 1;
        // A button whose command runs goes back to its normal look at once, also on a page the
        // command draws: nothing after a finger's release would take a light off. A mouse that
        // stays on it lights it again as it hovers.
        const bool used = pressed == i;
        comm.state[i] = used ? 3 : 2;
        if (used) vga_3th_comm_cmd(i);
        break;
    }
    if (pressed == comm.total && pointer_in(comm.vol_d) && !g_paused_flag) vga_3th_slider_release(g_cur_mousex);
}

void run_deferred_tap() {
    if (g_deferred_tap.button < 0) return;
    const uint64_t now = plat_clock_ms();
    if (drawing_transition()) {
        g_deferred_tap.seen_ms = now;
        return;
    }
    const DeferredTap tap = g_deferred_tap;
    g_deferred_tap = DeferredTap{};
    const int i = tap.button;
    const bool same_page = tap.page == VEXO_CUR_INIT_PROC && tap.handler == VEXO_CUR_PROC_MOUSE;
    if (!same_page || now - tap.seen_ms > DEFERRED_TAP_MS) {
        DPRINTF(1, "bar tap %d dropped: %s", i, same_page ? "the bar was away too long" : "the page has changed");
        if (comm.state[i] != 0) {  // pressed before the transition: lit since
            comm.state[i] = 3;
            redraw_button(i);
        }
        return;
    }
    comm.state[i] = 3;
    vga_3th_comm_cmd(i);
    if (comm.state[i] != 0) redraw_button(i);
}

void on_move() {
    if (drawing_transition()) return;
    // With no press tracked the pointer only hovers: a lifted finger lights nothing.
    const bool lights = comm.click_state >= 0 || vga_3th_pointer_hovers();
    for (int i = 0; i < comm.total && i < 15; i++) {
        if (pointer_in(comm.pos_c[i]) && lights) {
            g_chang_mouse_flag = 1;
            comm.state[i] = i == comm.click_state ? 1 : 2;
        } else if (comm.state[i] != 0) {
            comm.state[i] = 3;
        }
    }
}

void follow_player() {
    const unsigned before = comm.vol;
    const unsigned level = MuteFlag == 1 || g_paused_flag ? 0 : std::min<uint32_t>(g_BBEVolume, 100);
    comm.vol = level;
    if (level != before) vga_3th_comm_vol(0);
    int changed = -1;
    if (comm.paused_flag != g_paused_flag)
        changed = 1;
    else if (comm.audio_flag != g_audio_flag)
        changed = 4;
    else if (comm.MuteFlag != MuteFlag)
        changed = 2;
    if (changed < 0) return;
    DPRINTF(1, "change icon \n");
    show_comm_icon(changed);
}

void logout_spot(int event) {
    if (g_registration_flag != 1) return;
    if (event == EV_DOWN && VEXO_CUR_INIT_PROC == vga_3th_init_main && valid_range(LOGOUT_SPOT)) {
        g_registration_flag = 0;
        const Rect& r = LOGOUT_SPOT;
        vga_copy(&g_tmp_tbuf.surface[2], r.x, r.y, &g_tmp_tbuf.surface[0], r.x, r.y, r.w, r.h);
        vga_copy(&g_tmp_tbuf.surface[0], r.x, r.y, &g_surface_tbuf, r.x, r.y, r.w, r.h);
        update_disp(r.x, r.y, r.w, r.h);
    }
    valid_range(LOGOUT_SPOT);  // the pointing hand over the spot
}
}  // namespace

void vga_3th_common(void) {
    static uint64_t last_run;
    if (g_SetupData.VGA_BG != 2) return;
    const uint64_t now = plat_clock_ms();
    if (g_msflag == 0 && now - last_run < FOLLOW_MS && g_needed_show_flag == 0) {
        vexo_main_loop_due_in((unsigned)(FOLLOW_MS - (now - last_run)));
        return;
    }
    last_run = now;
    vexo_main_loop_due_in((unsigned)FOLLOW_MS);
    run_deferred_tap();
    const int event = g_msflag & 0xF;
    // A finger that comes back to the screen begins a new touch: a press the bar still holds lost
    // its release (the finger lifted while another screen held the input) and must not swallow
    // this tap.
    if (event == EV_DOWN && vga_3th_touch_began() && comm.click_state >= 0) {
        DPRINTF(1, "bar press %d forgotten: its release never came", comm.click_state);
        comm.click_state = comm.icon_click = -1;
    }
    if (g_msflag != 0) {
        if (event == EV_DOWN && comm.click_state < 0)
            on_press();
        else if (event == EV_UP && comm.click_state >= 0)
            on_release();
        else
            on_move();
        for (int i = 0; i < comm.total && i < 15; i++)
            if (comm.state[i] != 0) redraw_button(i);
    }
    follow_player();
    vga_3th_vol_popup_frame();
    logout_spot(event);
}

bool vga_3th_common_at_rest(void) { return g_deferred_tap.button < 0 && comm.vol_disp_step == 0; }
