// The download-queue panel's pass of the frame dispatcher: the download thread's refresh
// request, the wheel's page keys, the view's touch, the once-a-second progress line, and a press
// outside the panel that closes it. Main thread.
#include <cstdint>

#include "core/log/vexo_debug.h"
#include "core/vexo_uart.h"
#include "net/ftp_server.h"
#include "platform/host/plat_clock.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/queue/cloud_queue.h"
#include "vexo_vga/3d_ui/queue/order_page.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/3d_ui/vga_3th.h"

namespace {
constexpr unsigned kWheelBack = 178, kWheelOn = 181;
}  // namespace

void VGA_3th_Cloud_Order_Proc(void) {
    static uint64_t PressTime;
    static char time_step;
    // Consumed on every pass: the automatic song deletion waits for it while the panel shows.
    if (cloud_download_list_fresh_flag.exchange(0) != 0) {
        VGA_Make_CloudList_3th();
        Show_CloudOrder_list_3th(0);
    }
    if (g_keyflag != 0) {
        if (g_keyflag == kWheelBack) {
            DPRINTF(1, "cloud order page up");
            Show_CloudOrder_list_3th(1);
        } else if (g_keyflag == kWheelOn) {
            DPRINTF(1, "cloud order page down");
            Show_CloudOrder_list_3th(2);
        }
        Box_Key_Borad = 0;
        return;
    }
    if (order_cloud.state != 0) {
        VGA_3th_Cloud_Down_Complete_Key();
    } else {
        VGA_3th_Cloud_Downloading_Key();
        const uint64_t now = plat_clock_ms();
        if (time_step == 0) {
            PressTime = now;
            time_step = 1;
        } else if (now - PressTime > 999) {
            time_step = 0;
            VGA_3th_Cloud_Mesg_Update((unsigned)(now - PressTime));
        }
    }
    // A press the view's buttons did not take: outside the panel it closes the page (the bar's
    // cloud-queue button closes it by its own command); the common bar keeps presses at its
    // height.
    if ((g_msflag & 0x0F) != 9 || press_flag || order_slide_flag) return;
    if (g_cur_mousey < 620) press_flag = true;
    comm.icon_click = -1;
    if (!pointer_in(order_cloud.icon_d[0]) && !pointer_in(comm.pos_d[14])) {
        VGA_3th_Cloud_Iint_order(0);
        main_3th.icon_click = -1;
    }
}
