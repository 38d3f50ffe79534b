// The main page's carousel taps and drags, its category tabs, the tip timer and dis_sort.
#include "vexo_vga/3d_ui/shell/main_page.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "core/boot/main_loop_wait.h"
#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "gl/gl_3d.h"
#include "gl/render_mode.h"
#include "gl/render_requests.h"
#include "platform/host/plat_clock.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/queue/server_song.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_strip.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr int EV_DOWN = 9, EV_UP = 8;
const Rect TAB1_BAND = {0, 175, 1280, 321};

bool tab_pressed;            // a press began on a tab
int first_press_region;      // 0 no press yet, 1 began outside a carousel icon, 2 over one
bool touch_turned;           // this touch's drag turns the carousel: its release opens nothing
// A tap released while the carousel moved on its own (its entrance, the frame of rest after an
// icon's picture changed, the end of a turn) opens its icon on the first pass the renderer is
// idle: the page is not left under a frame being drawn. One the page has not seen waiting for
// more than kPendingTapMs (a panel covered it) is dropped, as is one a new press overtakes.
constexpr uint64_t kPendingTapMs = 1000;
int pending_tap = -1;        // the icon, -1 none
uint64_t pending_seen_ms;

int event_code() { return g_msflag & 0xF; }
int icon_under_pointer() { return get_icon_index(main_3th.cur_cate == 0 ? 1 : 2); }

void special_songs(char type) {
    vga_3th_main_leave_carousel();
    g_VGA_Current_Songtype = type;
    VGA_3th_Init_special_song(0);
}

// Tab i over the saved screen into the back buffer, highlighted or not.
void draw_tab(int i, bool lit) {
    const Rect& r = main_3th.cate_pos[i];
    NEXUS_SurfaceHandle* pic = lit ? &main_3th.cate_hili_sur[i] : &main_3th.cate_sur[i];
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, pic, 0, 0, r.w, r.h, &g_tmp_tbuf.surface[0], r.x, r.y, r.w, r.h,
                     &g_surface_tbuf, r.x, r.y, r.w, r.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}

void open_tab(int i) {
    switch (i) {
    case 0:
        Change_Render_Mode(0);
        VGA_3th_Init_Song(0);
        vga_3th_main_search_panel();
        break;
    case 1: {
        DPRINTF(3, "===\n");
        const Rect& b = TAB1_BAND;
        vga_copy(&g_tmp_tbuf.surface[2], b.x, b.y, &g_tmp_tbuf.surface[0], b.x, b.y, b.w, b.h);
        vga_copy(&g_tmp_tbuf.surface[2], b.x, b.y, &g_surface_tbuf, b.x, b.y, b.w, b.h);
        update_disp(b.x, b.y, b.w, b.h);
        Change_Render_Mode(10);
        break;
    }
    case 2:
        Change_Render_Mode(0);
        g_VGA_Current_Songtype = (char)152;
        VGA_3th_Init_special_song(0);
        break;
    default:
        Change_Render_Mode(0);
        main_3th.req_icon_switch_index = -1;
        free_switch_surface();
        VGA_3th_Init_ServerSong(0);
        break;
    }
}
}  // namespace

void vga_3th_main_leave_carousel(char mode) {
    Change_Render_Mode(mode);
    main_3th.req_icon_switch_index = -1;
    free_switch_surface();
}

void vga_3th_main_reset_press(void) {
    tab_pressed = false;
    first_press_region = 0;
    touch_turned = false;
    pending_tap = -1;
}

void dis_sort(int* pi, int* pd, int n) {
    for (int pass = 0; pass < n; pass++) {
        bool swapped = false;
        for (int j = 0; j + 1 < n - pass; j++) {
            if (pd[j] <= pd[j + 1]) continue;
            std::swap(pd[j], pd[j + 1]);
            std::swap(pi[j], pi[j + 1]);
            swapped = true;
        }
        if (!swapped) break;
    }
}

void vga_3th_timer_main(void) {
    if (g_time_out_3th < 0) return;
    const long long now = (long long)plat_clock_ms();
    if (now - g_time_out_3th <= 3000) {  // also a clock before the stored time
        vexo_main_loop_due_in((unsigned)std::min(3001 - (now - g_time_out_3th), 3001LL));
        return;
    }
    vga_3th_tip_erase();
}

void vga_3th_proc_main(int xmode, int index) {
    if (xmode != 0) return;
    if (index >= 0 && index <= 6) Set_3D_Mode((char)(index + 10));
    DPRINTF(1, "index = %d =======================\n", index);
    g_vga_msg_start_flag = 0;
    if (main_3th.cur_cate == 0) {
        switch (index) {
        case 0: vga_3th_main_leave_carousel(); wuqu_esc_func = vga_3th_init_main; VGA_3th_Init_WUQU(0); break;
        case 1: vga_3th_main_leave_carousel(); VGA_3th_Init_Tese(0); break;
        case 2: vga_3th_main_leave_carousel(); VGA_3th_Init_Song(0); break;
        case 3: VGA_SingerCurrent_Page = 0; vga_3th_main_leave_carousel(); VGA_3th_Init_Singer(0); break;
        case 4: VGA_3th_Init_Fancy(0); break;
        case 5:
            main_3th.req_icon_switch_index = -1;
            free_switch_surface();
            VGA_3th_Init_Top(0);
            break;
        case 6: vga_3th_main_leave_carousel(); VGA_3th_Init_NewSong(0); break;
        default: break;
        }
    } else if (main_3th.cur_cate == 1) {
        static const char kCardType[3] = {67, 65, 68};  // the letters C, A, D
        if (index >= 0 && index <= 2) special_songs(kCardType[index]);
    }
    g_vga_msg_start_flag = 1;
    g_need_chang_msg = 1;
}

int vga_3th_proc_main_cate(void) {
    if (render_3d_on == 1) return 0;
    const int e = event_code();
    if (e != EV_DOWN && e != EV_UP) return 0;
    int over = -1;
    for (int i = 0; i < 4 && over < 0; i++)
        if (pointer_in(main_3th.cate_pos[i])) over = i;
    if (e == EV_DOWN) {
        main_3th.cate_selected = over;
        if (over >= 0) tab_pressed = true;
        return over >= 0;
    }
    if (over < 0) {
        main_3th.cate_selected = -1;
        return 0;
    }
    if (tab_pressed && over == main_3th.cate_selected) {
        draw_tab(main_3th.cur_cate, false);
        draw_tab(over, true);
        main_3th.cur_cate = over;
        DPRINTF(3, "i = %d  main_3th.cur_cate = %d\n", over, main_3th.cur_cate);
        open_tab(over);
    }
    tab_pressed = false;
    return 1;
}

void Main_slide_proc(void) {
    if (pending_tap >= 0) {
        const uint64_t now = plat_clock_ms();
        if (now - pending_seen_ms > kPendingTapMs) {
            DPRINTF(3, "carousel tap %d dropped: the page was away too long", pending_tap);
            pending_tap = -1;
        } else if (render_3d_on == 0) {
            const int tapped = pending_tap;
            pending_tap = -1;
            vga_3th_proc_main(0, tapped);
            return;
        }
        pending_seen_ms = now;
    }
    if (g_msflag == 0) return;
    const int icon = icon_under_pointer();
    if (icon >= 0) g_chang_mouse_flag = 1;
    const int e = event_code();
    if (e == EV_DOWN) {
        pending_tap = -1;  // the new touch decides
        if (first_press_region == 0) first_press_region = icon >= 0 ? 2 : 1;
        if (main_3th.click_state == -2) main_3th.click_state = icon;
        if (main_3th.cur_cate != 0) return;
        if (render_3d_on == 0 && g_save_mousex < 0 && g_save_mousey < 0) {
            g_save_mousex = g_cur_mousex.load();
            g_save_mousey = g_cur_mousey.load();
        } else if (std::abs(g_cur_mousex - g_save_mousex) > 30 && icon >= 0 && first_press_region == 2) {
            Set_Direction_Mode(1);
            render_3d_on = 1;
            // Pressed while the carousel moved on its own, no press point was taken: that only
            // brings the carousel to rest; the finger turns it once moved from a point taken.
            if (g_save_mousex >= 0) touch_turned = true;
        }
    } else if (e == EV_UP) {
        if (main_3th.click_state == icon && !touch_turned) {
            if (render_3d_on == 0) {
                vga_3th_proc_main(0, main_3th.click_state);
            } else {
                pending_tap = main_3th.click_state;
                pending_seen_ms = plat_clock_ms();
                DPRINTF(3, "carousel tap %d kept until the carousel rests", pending_tap);
            }
        }
        main_3th.click_state = -2;
        g_save_mousex = g_save_mousey = -1;
        first_press_region = 0;
        touch_turned = false;
    }
}
