// The commands of the common bar's buttons. The play controls post remote keys in Box_IR, which
// the remote-key dispatcher handles on its next pass as keys of the remote control.
#include "core/log/vexo_debug.h"
#include "core/vexo_uart.h"
#include "gl/render_mode.h"
#include "playback/vexo_player_tv.h"
#include "vexo_vga/3d_ui/shell/adv_page.h"
#include "vexo_vga/3d_ui/shell/comm_bar.h"
#include "vexo_vga/3d_ui/shell/preview_window.h"
#include "vexo_vga/3d_ui/shell/service_panel.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

namespace {
// Remote keys of buttons 1 to 5: pause, mute, replay, vocal channel, next song.
constexpr unsigned char BUTTON_KEY[6] = {0, 89, 98, 27, 24, 25};

bool command_blocked() { return (render_3d_on == 1 && render_mode != 4) || g_stroke_flag != 0; }

// A song preview closes before any command: the background video comes back.
void close_preview() {
    if (g_vga_preview_flag != 3 || g_BG_play_flag != 0) return;
    vga_3th_close_preview();
}

void go_home() {
    if (VEXO_CUR_INIT_PROC == VGA_3th_Cloud_Iint_order) VGA_3th_Cloud_Iint_order(0);  // the panel first
    if (VEXO_CUR_PROC_MOUSE == VGA_3th_Fancy_Proc) Fancy_Surface_release(1);  // its pictures go first
    main_3th.cur_cate = 0;
    VEXO_CUR_INIT_PROC = nullptr;
    vga_3th_init_main(1);
}
}  // namespace

void vga_3th_comm_cmd(int index) {
    if (command_blocked()) return;
    // An advert video stops before the home, panel and queue commands.
    if (VEXO_ESC_PROC == VGA_3th_Init_Advertisement && g_vga_preview_flag == 3 && g_proc_preview_flag == -1 &&
        index >= 8 && index <= 13)
        VGA_3th_Init_Advertisement(0);
    close_preview();
    if (index >= 1 && index <= 5) {
        Box_IR = BUTTON_KEY[index];
    } else if (index == 6 || index == 7) {
        vga_3th_comm_vol(index - 5);
    } else if (index == 8) {
        go_home();
    } else if (index == 0 || (index >= 9 && index <= 14)) {
        // The video view, the panels and the queue pages are not built yet.
        vga_3th_comm_page_cmd(index);
    }
}
