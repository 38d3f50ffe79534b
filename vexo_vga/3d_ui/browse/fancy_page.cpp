// The favourite-categories page: its pictures come from its own pack, read each time the page
// opens and destroyed before any page it leads to. Main thread only.
#include "vexo_vga/3d_ui/browse/fancy_page.h"

#include <cstdio>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "gl/render_requests.h"
#include "playback/vexo_player_tv.h"
#include "vexo_vga/3d_ui/browse/song_list_page.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/queue/favourites.h"
#include "vexo_vga/3d_ui/shell/comm_bar.h"
#include "vexo_vga/3d_ui/shell/icon_pack.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/shell/service_panel.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

Rect g_fancier_d[8] = {{}, {410, 184, 193, 303}};
int fancy_icon_click = -1;

const char* const VGA_3th_Facier_string[4][3] = {
    {"舞曲精华", "舞曲精华", "Dance"},
    {"我的最爱", "我的最爱", "My Favorite"},
    {"电影精选", "电影精选", "Movie"},
    {"戏曲欣赏", "戏曲欣赏", "Opera"},
};

namespace {
constexpr int EV_DOWN = 9, EV_UP = 8;
constexpr int kPictures = 4, kNone = 4, kNoHighlight = 5;
constexpr int kTaken = 255;  // the touch going on began before the page had it
constexpr int kCaptionRows = 60;            // the pack's own caption under each picture
constexpr int kCaptionW = 140, kCaptionY = 170;

// Statics of the per-pass handler: some event of the touch lay on a picture, and which
// pictures are shown highlighted (main thread).
bool press = false;
char icon_state[kPictures];

void install_page() {
    VEXO_ESC_PROC_bak = vga_3th_init_main;
    VEXO_CUR_PROC_MOUSE_bak = VEXO_CUR_PROC_MOUSE;
    VEXO_CUR_INIT_PROC_bak = VEXO_CUR_INIT_PROC;
    VEXO_ESC_PROC_bak_favor = VGA_3th_Init_Fancy;
    VEXO_CUR_INIT_PROC = VGA_3th_Init_Fancy;
    VEXO_CUR_PROC_MOUSE = VGA_3th_Fancy_Proc;
    VEXO_ESC_PROC = Fancy_Surface_release;
}

bool is_list_page(void (*page)(int)) {
    return page == VGA_3th_Init_WUQU || page == VGA_3th_Init_FavorMovie || page == VGA_3th_Init_Favorxiqu;
}

void fancy_pack_path(char* out, size_t size) {
    // The Latin-script UI keeps this pack in the German folder.
    pack_path(out, size, "fancier_icon.pcx", true);
}

// A rectangle line "x,y,w,h,"; a line the pack does not have leaves the rectangle empty.
Rect read_rect(IconPack& pack) {
    char text[256];
    Rect r{};
    if (pack.file() == nullptr || fgets(text, sizeof text, pack.file()) == nullptr) return r;
    if (sscanf(text, "%d,%d,%d,%d", &r.x, &r.y, &r.w, &r.h) != 4) return Rect{};
    return r;
}

// Picture i as the page opens: whole, or in the Latin-script UI cut above its caption rows with
// the English caption drawn in their place.
void draw_opening_picture(int i) {
    const Rect& r = g_fancier_d[i];
    NEXUS_SurfaceHandle* picture = &g_fancier_buf[i].surface;
    const char ui = g_SetupData.Language;
    if (ui == '0' || ui == '1' || ui == '2') {
        list_page_blend(picture, 0, 0, r.w, r.h, r.x, r.y, true);
        return;
    }
    if (r.h > kCaptionRows) list_page_blend(picture, 0, 0, r.w, r.h - kCaptionRows, r.x, r.y, true);
    const int column = g_Language_Index >= 0 && g_Language_Index <= 2 ? g_Language_Index : 2;
    char caption[32];
    snprintf(caption, sizeof caption, "%s", VGA_3th_Facier_string[i][column]);
    const int w = str_to_buf(24, caption, 0xFFFFFFFF, 0xFF0000FF, '1');
    NEXUS_SurfaceHandle* text = vga_3th_song_text_surface();
    if (text != nullptr && w > 0)
        vga_blend(text, 0, 0, w, 24, &g_surface_tbuf, r.x + (kCaptionW - w) / 2, r.y + kCaptionY, w, 24, true);
}

// Picture i normal (lit false) or highlighted, whole, over the page background.
void redraw_picture(int i, bool lit) {
    const Rect& area = g_fancier_d[i + kPictures];
    const int k = lit ? i + kPictures : i;
    const Rect& r = g_fancier_d[k];
    vga_copy(&g_tmp_tbuf.surface[0], area.x, area.y, &g_surface_tbuf, area.x, area.y, area.w, area.h);
    list_page_blend(&g_fancier_buf[k].surface, 0, 0, r.w, r.h, r.x, r.y, true);
    update_disp(area.x, area.y, area.w, area.h);
}

// The first picture with the pointer strictly inside, kNone when none.
int picture_under_pointer() {
    for (int i = 0; i < kPictures; i++)
        if (valid_range(g_fancier_d[i])) return i;
    return kNone;
}

void open_picture_page(int i) {
    switch (i) {
    case 0:
        wuqu_esc_func = VGA_3th_Init_Fancy;
        VGA_3th_Init_WUQU(1);
        break;
    case 1: VGA_3th_Init_FavorLogin(1); break;
    case 2: VGA_3th_Init_FavorMovie(1); break;
    case 3: VGA_3th_Init_Favorxiqu(1); break;
    }
}
}  // namespace

void VGA_3th_Init_Fancy(int entry) {
    DPRINTF(4, "=======================");
    if (entry == 1 && is_list_page(VEXO_CUR_INIT_PROC)) display_exit_song_action();
    if (VEXO_CUR_INIT_PROC == VGA_3th_Init_Fancy) return;
    Change_Render_Mode((char)255);
    install_page();
    // What a touch began elsewhere, or on an earlier showing of the page, opens nothing here.
    fancy_touch_taken();
    vga_copy(&g_tmp_tbuf.surface[2], 0, 0, &g_tmp_tbuf.surface[0], 0, 0, 1280, 720);
    Show_Logo();
    vga_copy(&g_tmp_tbuf.surface[0], 0, 0, &g_surface_tbuf, 0, 0, 1280, 720);
    page_arc_proc(0);

    char path[256];
    fancy_pack_path(path, sizeof path);
    IconPack pack(path);
    if (!pack.ok()) {
        pack_log_missing(path, true);
        return;
    }
    for (Rect& r : g_fancier_d) r = read_rect(pack);
    for (int i = 0; i < 8; i++) {
        pack_free(&g_fancier_buf[i]);
        pack.picture(&g_fancier_buf[i], g_fancier_d[i]);
        if (i < kPictures) draw_opening_picture(i);
    }
    for (char& lit : icon_state) lit = 0;

    vga_3th_paint_comm_bar();
    const Rect& back = singer.other_d[3];
    list_page_blend(&singer.other_buf[3].surface, 0, 0, back.w, back.h, back.x, back.y);
    VGA_3th_show_tip(4);
    vga_3th_reset_pip(0);
    update_disp(0, 0, 1280, 720);
    g_update_playsong_flag = 1;
    Draw_Song_Progress();
    press_flag = false;
}

void VGA_3th_Fancy_Proc(void) {
    if (Cloud_Show_Refresh_Flag != 0) Cloud_Show_Refresh_Flag = 0;  // no list to rebuild here
    const int event = g_msflag & 0x0F;
    int h = kNoHighlight;
    if (event == EV_UP && fancy_icon_click >= 0) {
        const int at = picture_under_pointer();
        if (at < kNone) h = at;
        if (at < kNone && press && at == fancy_icon_click) {
            Fancy_Surface_release(0);
            open_picture_page(at);
            fancy_icon_click = -1;
            press = false;
            return;
        }
        press = false;
        fancy_icon_click = -1;
    } else if (event == EV_DOWN || event == EV_UP) {
        const int at = picture_under_pointer();
        // A finger's release whose press this page never saw (the page opened under the finger)
        // lights no picture: lit, it would say a tap was taken that opens nothing. A mouse
        // pointer's release-or-hover lights what it is over.
        if (at < kNone && (event == EV_DOWN || vga_3th_pointer_hovers())) {
            h = at;
            press = true;
        }
        if (event == EV_UP)
            fancy_icon_click = -1;
        else if (fancy_icon_click < 0)
            fancy_icon_click = at;  // the first event of the touch decides where it began
    }
    if (g_msflag != 0) {
        for (int i = 0; i < kPictures; i++) {
            if (i == h && icon_state[i] != 1) {
                icon_state[i] = 1;
                redraw_picture(i, true);
            } else if (i != h && icon_state[i] != 0) {
                icon_state[i] = 0;
                redraw_picture(i, false);
            }
        }
    }
    Singer_other_proc();
}

void fancy_touch_taken(void) {
    fancy_icon_click = (g_msflag & 0x0F) == EV_DOWN ? kTaken : -1;
    press = false;
}

void Fancy_Surface_release(int entry) {
    DPRINTF(4, "==================");
    for (Surface& s : g_fancier_buf) pack_free(&s);
    DPRINTF(4, "==================");
    if (entry != 1) return;
    // A pop-up panel opened over the page may have saved this very handler there.
    VEXO_ESC_PROC = VEXO_ESC_PROC_bak == Fancy_Surface_release ? vga_3th_init_main : VEXO_ESC_PROC_bak;
    VEXO_ESC_PROC(1);
    DPRINTF(1, "Fancy_esc");
}
