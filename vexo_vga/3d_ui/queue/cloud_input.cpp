// Touch on the download-queue panel: the view tabs, the page buttons (reaching a little past
// their pictures), the rows' delete and download-next buttons, the pause button of the running
// download, swipes over the list that turn the page, and taps on a downloaded song that order
// it. Main thread.
#include <cstdlib>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "net/cloud/vexo_http_cloud_socket.h"
#include "net/ftp_server.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/queue/cloud_parts.h"
#include "vexo_vga/3d_ui/queue/cloud_queue.h"
#include "vexo_vga/3d_ui/shell/preview_window.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"

namespace {
constexpr int EV_PRESS = 9, EV_RELEASE = 8;
constexpr int kQueue = 0, kDone = 1;

int event() { return g_msflag & 0x0F; }

// A press in the list area that may become a swipe, and a press on a shown row of the completed
// view that may become a tap (main thread).
struct Gesture {
    bool move_step = false;
    bool order_song = false;
    int x = 0, y = 0;
};
Gesture gestures[2];
// Buttons drawn highlighted, by button number, per view (main thread).
char icon_flag[2][20];

Rect list_area() {
    const ORDER_CLOUD_S& o = order_cloud;
    return {o.list_d[0].x, o.list_d[0].y, o.list_d[0].w, o.list_d[5].y + o.list_d[5].h - o.list_d[0].y};
}

// Button n of a view: its hit rectangle (empty when it is not there). Queue view: 2 to 4, then
// 5 + k the delete and 5 + rows + k the download-next button of row k. Completed view: 1, 3, 4.
Rect button_rect(int view, int n) {
    const ORDER_CLOUD_S& o = order_cloud;
    if (n == 3) return {o.icon_d[3].x - 80, o.icon_d[3].y - 20, o.icon_d[3].w + 80, o.icon_d[3].h + 40};
    if (n == 4) return {o.icon_d[4].x, o.icon_d[4].y - 20, o.icon_d[4].w + 80, o.icon_d[4].h + 40};
    if (view == kDone) return n == 1 ? o.icon_d[1] : Rect{};
    if (n == 2) return o.icon_d[2];
    const int rows = cloud_rows_shown();
    if (n < 5 || n >= 5 + 2 * rows) return {};
    const bool del = n < 5 + rows;
    const int k = del ? n - 5 : n - 5 - rows;
    if (!del && o.current_page == 0 && k <= 1) return {};
    const Rect& b = del ? o.icon_d[6] : o.icon_d[7];
    return {b.x, o.list_d[k].y + 7, b.w, b.h};
}

int buttons(int view) { return view == kDone ? 5 : 5 + 2 * cloud_rows_shown(); }

// The first button under the pointer, 0 for none.
int find_button(int view) {
    for (int n = 1; n < buttons(view); n++) {
        const Rect r = button_rect(view, n);
        if (r.w > 0 && valid_range(r)) return n;
    }
    return 0;
}

// Where button n is drawn and its two pictures.
void draw_button(int view, int n, bool lit) {
    ORDER_CLOUD_S& o = order_cloud;
    Rect at;
    NEXUS_SurfaceHandle* pic;
    if (n <= 4) {
        at = view == kDone && lit ? o.icon_c[n] : o.icon_d[n];
        pic = lit ? &o.buf_icon_c[n] : &o.buf_icon_d[n];
    } else {
        const int rows = cloud_rows_shown();
        const int slot = n < 5 + rows ? 6 : 7;
        const int k = slot == 6 ? n - 5 : n - 5 - rows;
        at = {o.icon_c[slot].x, o.list_d[k].y + 7, o.icon_c[slot].w, o.icon_c[slot].h};
        pic = lit ? &o.buf_icon_c[slot] : &o.buf_icon_d[slot];
    }
    cloud_restore(at, view);
    cloud_picture(pic, at);
    cloud_show(at);
}

// Highlights follow the pointer: a release lights the button it lies on; any event puts out
// the ones the pointer left.
void highlight(int view, int found, bool light) {
    for (int n = 1; n < 20; n++) {
        const bool on = icon_flag[view][n] != 0;
        const bool want = n == found && n < buttons(view) && (light || on);
        if (on == want) continue;
        icon_flag[view][n] = want ? 1 : 0;
        if (n < buttons(view)) draw_button(view, n, want);
    }
}

// A horizontal swipe over the list: 1 back a page (to the right), 2 on a page, 0 none.
int swipe(const Gesture& g) {
    const Rect area = list_area();
    if (!g.move_step || !pointer_in(area)) return 0;
    const int dx = g_cur_mousex - g.x, dy = g_cur_mousey - g.y;
    if (std::abs(dy) >= area.h / 3) return 0;
    if (dx > 100 || -dx > 100) {
        DPRINTF(3, "g_cur_mousex = %d,cloud_mouse_x = %d", g_cur_mousex.load(), g.x);
        return dx > 100 ? 1 : 2;
    }
    return 0;
}

void run_queue_button(int n) {
    const int rows = cloud_rows_shown();
    if (n == 2) VGA_3th_Cloud_Down_Complete_fun1();
    else if (n == 3) VGA_3th_Cloud_Downloading_PageUP();
    else if (n == 4) VGA_3th_Cloud_Downloading_PageDN();
    else if (n < 5 + rows) VGA_3th_Cloud_Downdel_fun1(n - 5);
    else VGA_3th_Cloud_Downpre_fun1(n - 5 - rows);
}

bool on_pause_button() {
    return order_cloud.current_page == 0 && Ftp_Download_Type_Flag.load() == CLOUD_DOWN_SONG &&
           valid_range(order_cloud.icon_d[8]);
}
}  // namespace

bool cloud_pause_toggle(void) {
    if (Cloud_Server_Link_Flag.load() == DISK_NO_SPACE || FtpDownSongCount == 0 ||
        Ftp_Downloading_Mesg.AllSize.load() == 0)
        return false;
    const int flag = Ftp_Pause_Start_Flag.load() != 0 ? 0 : 1;
    Ftp_Pause_Start_Flag = (char)flag;
    curl_file_download_state(current_download_curl.load(), flag);
    VGA_3th_Cloud_Down_Pause_fun(0);
    return true;
}

void VGA_3th_Cloud_Downloading_Key(void) {
    if (g_msflag == 0) return;
    Gesture& g = gestures[kQueue];
    const int ev = event();
    int found = 0, turn = 0;
    if (ev == EV_PRESS && !press_flag) {
        g.move_step = false;
        const int hit = find_button(kQueue);
        if (hit != 0) {
            press_flag = true;
            icon_flag[kQueue][hit] = 0;
            run_queue_button(hit);
            return;
        }
        if (on_pause_button()) {
            cloud_pause_toggle();
            return;
        }
        if (pointer_in(list_area())) g = {true, false, g_cur_mousex, g_cur_mousey};
    } else if (ev == EV_RELEASE) {
        press_flag = false;
        found = find_button(kQueue);
        turn = swipe(g);
        g = {};
    } else {
        found = find_button(kQueue);
    }
    highlight(kQueue, found, ev == EV_RELEASE);
    if (turn != 0) VGA_3th_CloudDownloading_played(turn);
}

void VGA_3th_Cloud_Down_Complete_Key(void) {
    if (g_msflag == 0) return;
    ORDER_CLOUD_S& o = order_cloud;
    Gesture& g = gestures[kDone];
    const int ev = event();
    int found = 0, turn = 0;
    if (ev == EV_PRESS && !press_flag) {
        const int hit = find_button(kDone);
        if (hit == 1 || hit == 3 || hit == 4) {
            DPRINTF(1, "i = %d", hit);
            press_flag = true;
            if (hit == 1) VGA_3th_Cloud_Downloading_fun1();
            else if (hit == 3) VGA_3th_Cloud_Down_Complete_PageUP();
            else VGA_3th_Cloud_Down_Complete_PageDN();
            return;
        }
        for (int k = 0; k < o.cur_limit && k < 6; k++)
            if (pointer_in(o.list_d[k])) g = {g.move_step, true, g_cur_mousex, g_cur_mousey};
        if (!g.move_step && pointer_in(list_area())) g = {true, g.order_song, g_cur_mousex, g_cur_mousey};
    } else if (ev == EV_RELEASE) {
        press_flag = false;
        found = find_button(kDone);
        turn = swipe(g);
        if (g.order_song && std::abs(g_cur_mousex - g.x) < 10 && std::abs(g_cur_mousey - g.y) < 10) {
            const int p = o.current_page;
            for (int k = 0; k < o.cur_limit && k < 6; k++) {
                if (!pointer_in(o.list_d[k])) continue;
                DPRINTF(1, "Select Song : %d", p * 6 + k);
                Vexo_VGA_Select_Song_3th(p * 6 + k, 0);
            }
        }
        g = {};
    } else {
        found = find_button(kDone);
    }
    highlight(kDone, found, ev == EV_RELEASE);
    if (turn != 0) VGA_3th_CloudDown_Complete_played(turn);
}
