// The download-queue panel opens by sliding down over the page below and closes by sliding back
// up; while the cloud refuses the machine's region it stays closed and a notice says why. Main
// thread.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/vexo_uart.h"
#include "gl/render_mode.h"
#include "net/ftp_server.h"
#include "platform/host/bkni.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/3d_ui/queue/cloud_parts.h"
#include "vexo_vga/3d_ui/queue/cloud_queue.h"
#include "vexo_vga/3d_ui/queue/order_parts.h"
#include "vexo_vga/3d_ui/queue/server_song.h"
#include "vexo_vga/3d_ui/shell/popup_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_text.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr int kFrameMs = 8;

// The view's background squeezed to rows h of the panel from its top; its alpha joins the page's
// (over a see-through page, as over the main page's turning pictures, the panel still shows).
void squeezed(int view, const Rect& p, int h) {
    if (h > 0) vga_blend(cloud_background(view), 0, 0, p.w, p.h, &g_surface_tbuf, p.x, p.y, p.w, h, true);
}

// What the panel shows under its tip, by the view on show.
void tip_backdrop(const Rect& r) { cloud_restore(r, order_cloud.state == 1 ? 1 : 0); }

void open_page() {
    ORDER_CLOUD_S& o = order_cloud;
    popup_hand_over(VGA_3th_Cloud_Iint_order, VGA_3th_Cloud_Order_Proc, VGA_3th_Cloud_Iint_order);
    vga_3th_read_cloud_downlist_order_icon(0);
    const Rect p = o.icon_d[0];
    overlay_keep_page_below(p);
    // The page's tip place lies under the panel's head: a tip shows in the head, right of the tabs.
    const int x = std::max(o.icon_d[1].x + o.icon_d[1].w, o.icon_d[2].x + o.icon_d[2].w) + 20;
    vga_3th_tip_over_panel(p, {x, o.icon_d[2].y + (o.icon_d[2].h - 24) / 2, p.x + p.w - 30 - x, 24}, tip_backdrop);
    for (int i = 2; i <= 20; i++) {
        const Rect r = {p.x, p.y, p.w, p.h * i / 20};
        squeezed(0, p, r.h);
        cloud_show(r);
        if (i < 20) vga_copy(&g_tmp_tbuf.surface[0], r.x, r.y, &g_surface_tbuf, r.x, r.y, r.w, r.h);
        BKNI_Sleep(kFrameMs);
    }
    cloud_picture(&o.buf_icon_c[1], o.icon_c[1]);
    for (int s = 2; s <= 5; s++) cloud_picture(&o.buf_icon_d[s], o.icon_d[s]);
    cloud_show(p);
    if (FtpDownSongCount > 0) frame_count = -3;
    o.state = 0;
    VGA_Make_CloudList_3th();
    o.current_page = 0;
    Show_CloudOrder_list_3th(0);
    Cloud_Speed_Flag = true;
}

void close_page() {
    ORDER_CLOUD_S& o = order_cloud;
    popup_give_page_back();
    vga_3th_reset_pip(1);
    const int view = o.state == 1 ? 1 : 0;
    const Rect r = cloud_panel(view);
    for (int i = 1; i <= 9; i++) {
        vga_copy(&g_tmp_tbuf.surface[0], r.x, r.y, &g_surface_tbuf, r.x, r.y, r.w, r.h);
        if (i < 9) squeezed(view, r, r.h * (10 - i) / 10);
        cloud_show(r);
        BKNI_Sleep(kFrameMs);
    }
    overlay_repair_page_below(r);
    overlay_closed(15);
    vga_3th_read_cloud_downlist_order_icon(1);
    o.state = 0;
}
}  // namespace

// The notice box: below the bar's cloud-queue button, or above it when the bar lies at the foot
// of the screen (the box would fall off it there). One line of 16 pixels a byte when that fits
// the screen, else squeezed to the screen's width.
Rect cloud_region_notice_box(int text_bytes) {
    const Rect& icon = comm.pos_d[14];
    const int n = text_bytes > 0 ? text_bytes : 1;
    Rect box;
    if (n * 16 <= 1280) {
        box.w = n * 16;
        box.h = 32;
    } else {
        box.h = 2560 / n;
        box.w = n * box.h / 2;
    }
    box.x = (1280 - box.w) / 2;
    box.y = icon.y + icon.h + 10;
    if (box.y + box.h > 720) box.y = icon.y - box.h - 10;
    if (box.y < 0) box.y = 0;
    return box;
}

namespace {
// Shown for at most 3 s, or until a touch or a mouse report comes; then the screen under it
// comes back.
void region_notice() {
    const char* text = msg[43] != nullptr ? msg[43] : "";
    const int n = (int)strlen(text);
    const Rect box = cloud_region_notice_box(n);
    NEXUS_SurfaceHandle* saved = &g_tmp_tbuf.surface[0];
    vga_copy(&g_surface_tbuf, box.x, box.y, saved, 0, box.y, box.w, box.h);
    Surface& strip = g_songname_surface;
    if (strip.surface != nullptr && strip.mem.buffer != nullptr) {
        const int piece_w = box.h * 20;
        int x = box.x;
        for (int at = 0; at < n && x < box.x + box.w; at += 40, x += piece_w) {
            char piece[41];
            snprintf(piece, sizeof piece, "%.40s", text + at);
            vga_fill(strip.surface, 0, 0, 640, 32, 0, NEXUS_FillOp_eCopy);
            show_str32v_string(0xFFFFFFFF, 0xFF0000FF, piece, static_cast<uint32_t*>(strip.mem.buffer), nullptr, 640);
            NEXUS_Surface_Flush(strip.surface);
            // The last piece may reach past the box: only its part inside is drawn.
            const int out_w = std::min(piece_w, box.x + box.w - x);
            vga_blend(&strip.surface, 0, 0, 640 * out_w / piece_w, 32, &g_surface_tbuf, x, box.y, out_w, box.h, false);
        }
    }
    cloud_show(box);
    for (int i = 0; i < 30; i++) {
        BKNI_Sleep(100);
        Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 1);
        if (Box_Mouse[0] != 0 || DataX != 0xFFFF || DataY != 0xFFFF) break;
    }
    vga_copy(saved, 0, box.y, &g_surface_tbuf, box.x, box.y, box.w, box.h);
    cloud_show(box);
    vga_copy(&g_tmp_tbuf.surface[2], 0, box.y, saved, 0, box.y, box.w, box.h);
}
}  // namespace

void VGA_3th_Cloud_Iint_order(int) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    fflush(stdout);  // seen at once, also when standard output is a file
    if (VEXO_CUR_INIT_PROC == VGA_3th_Cloud_Iint_order)
        close_page();
    else if (Cloud_Server_Link_Flag.load() == AREA_ABNORMAL)
        region_notice();
    else
        open_page();
}
