// The commands of the common bar's buttons. The play controls post remote keys in Box_IR, which
// the remote-key dispatcher handles on its next pass as keys of the remote control; the page
// buttons first close what stands over the page (a panel, the login dialog, the search panel,
// another queue page) and then open their own.
#include "core/log/vexo_debug.h"
#include "core/vexo_uart.h"
#include "gl/render_mode.h"
#include "playback/vexo_player_tv.h"
#include "vexo_vga/3d_ui/shell/adv_page.h"
#include "vexo_vga/3d_ui/shell/comm_bar.h"
#include "vexo_vga/3d_ui/shell/preview_window.h"
#include "vexo_vga/3d_ui/shell/scene_panel.h"
#include "vexo_vga/3d_ui/shell/service_panel.h"
#include "vexo_vga/3d_ui/shell/sound_panel.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

namespace {
// Remote keys of buttons 1 to 5: pause, mute, replay, vocal channel, next song.
constexpr unsigned char BUTTON_KEY[6] = {0, 89, 98, 27, 24, 25};
constexpr int SOUND = 9, SCENE = 10, SERVICE = 11;

bool command_blocked() { return (render_3d_on == 1 && render_mode != 4) || g_stroke_flag != 0; }

// A song preview closes before any command: the background video comes back.
void close_preview() {
    if (g_vga_preview_flag != 3 || g_BG_play_flag != 0) return;
    vga_3th_close_preview();
}

bool handler_is(void (*mouse)(void)) { return VEXO_CUR_PROC_MOUSE == mouse; }
bool favourites_page() { return handler_is(VGA_3th_Favor_Proc); }
bool sound_open() { return handler_is(VGA_3th_SoundCTL_proc); }
bool scene_open() { return handler_is(VGA_3th_CHANGJING_proc); }
bool service_open() {
    return handler_is(VGA_3th_FUWU_proc) || handler_is(VGA_3th_FUWU_advance_proc) ||
           handler_is(VGA_3th_CHANGJING_HW_proc);
}

// An open login dialog closes; entry 1 goes back to the page that asked for it.
void close_login(int entry) {
    if (handler_is(VGA_3th_FavorLogin_Proc)) VGA_3th_FavorLogin_esc(entry);
}

// The open panel (sound, scene or service with its pages) closes, except the one of button keep.
void close_panels(int keep = -1) {
    if (keep != SOUND && sound_open())
        VGA_3th_SoundCTL_esc(0);
    else if (keep != SCENE && scene_open())
        VGA_3th_CHANGJING_esc(0);
    else if (keep != SERVICE && service_open())
        VGA_3th_FUWU_esc(0);
}

void close_search() {
    if (handler_is(VGA_3th_Search_proc)) VGA_3th_Search_esc(0);
}

// The advertisement gallery's view goes back to its categories, and the categories to the home.
void leave_gallery() {
    if (VEXO_ESC_PROC == VGA_3th_Init_Advertisement) VGA_3th_Init_Advertisement(1);
    if (VEXO_CUR_INIT_PROC == VGA_3th_Init_Advertisement) VEXO_ESC_PROC(1);
}

// Each named queue page that is current closes: its entry closes it.
enum QueuePage { ORDERED = 1, CLOUD = 2, DELETION = 4, ALL_QUEUES = 7 };
void close_queue_pages(int pages, bool logged = false) {
    struct Page {
        int bit;
        void (*entry)(int);
    } const kPages[] = {{ORDERED, VGA_3th_Iint_order}, {CLOUD, VGA_3th_Cloud_Iint_order}, {DELETION, VGA_3th_Del_Init_order}};
    for (const Page& p : kPages) {
        if ((pages & p.bit) == 0 || VEXO_CUR_INIT_PROC != p.entry) continue;
        if (logged) DPRINTF(1, "===");
        p.entry(0);
    }
}

// Button 0: the ordered-songs page in its video view.
void video_view() {
    DPRINTF(1, "MTV ====================================\n");
    close_login(0);
    close_panels();
    close_queue_pages(CLOUD | DELETION, true);
    if (handler_is(VGA_3th_Order_Proc)) {
        DPRINTF(1, "----------------------------------------");
        return;
    }
    if (!favourites_page()) order_open_video_view();
}

// Button 8: every panel and queue page closes, the favourites page frees its pictures.
void go_home() {
    if (sound_open()) VGA_3th_SoundCTL_esc(0);
    if (scene_open()) VGA_3th_CHANGJING_esc(0);
    if (service_open()) VGA_3th_FUWU_esc(0);
    if (handler_is(VGA_3th_Fancy_Proc)) Fancy_Surface_release(1);
    close_login(0);
    if (favourites_page()) {
        DPRINTF(4, "====================");
        VGA_3th_Favor_buf_read(1);
        VGA_3th_Favor_order_read(1);
        DPRINTF(4, "====================");
    }
    close_queue_pages(ALL_QUEUES);
    main_3th.cur_cate = 0;
    VEXO_CUR_INIT_PROC = nullptr;
    vga_3th_init_main(1);
}

// Buttons 9 to 11: the sound, scene and service panels. Over the favourites page a tap only
// leaves that page; a tap on the button of the open panel leaves it open (over one of the
// service panel's pages, the service button closes it).
void open_panel(int index) {
    close_login(1);
    if (favourites_page()) {
        VGA_3th_MyFavor_esc(0);
        return;
    }
    close_panels(index);
    leave_gallery();
    close_queue_pages(ALL_QUEUES, index == SCENE);
    if (index == SOUND && !sound_open()) VGA_3th_SoundCTL_init(0);
    if (index == SCENE && !scene_open()) VGA_3th_CHANGJING_init(0);
    if (index == SERVICE && !handler_is(VGA_3th_FUWU_proc)) VGA_3th_FUWU_init(0);
}

// Buttons 12 to 14: the deletion list (toggles), the ordered songs (stays open) and the
// download queue (toggles); not over the favourites page.
void open_queue_page(int index) {
    close_panels();
    close_search();
    if (index == 12) {
        close_queue_pages(ORDERED | CLOUD);
        if (!favourites_page()) VGA_3th_Del_Init_order(0);
    } else if (index == 13) {
        close_queue_pages(CLOUD | DELETION);
        if (handler_is(VGA_3th_Order_Proc))
            DPRINTF(1, "----------------------------------------");
        else if (!favourites_page())
            VGA_3th_Iint_order(0);
    } else {
        close_queue_pages(ORDERED | DELETION);
        if (!favourites_page()) VGA_3th_Cloud_Iint_order(0);
    }
}
}  // namespace

void vga_3th_comm_cmd(int index) {
    if (command_blocked()) return;
    // An advert video stops before the home, panel and queue commands.
    if (VEXO_ESC_PROC == VGA_3th_Init_Advertisement && g_vga_preview_flag == 3 && g_proc_preview_flag == -1 &&
        index >= 8 && index <= 13)
        VGA_3th_Init_Advertisement(0);
    close_preview();
    if (index == 0)
        video_view();
    else if (index >= 1 && index <= 5)
        Box_IR = BUTTON_KEY[index];
    else if (index == 6 || index == 7)
        vga_3th_comm_vol(index - 5);
    else if (index == 8)
        go_home();
    else if (index >= SOUND && index <= SERVICE)
        open_panel(index);
    else if (index >= 12 && index <= 14)
        open_queue_page(index);
}

