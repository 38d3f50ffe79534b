// The late repaint of a list page: a page build registers it, and the frame's composite step
// draws the page again on the first quiet pass after the picture worker is idle. Main thread.
#include "core/log/vexo_debug.h"
#include "gl/render_mode.h"
#include "gl/render_requests.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"

// Main thread: a repaint was registered, and the page that registered it.
int g_reset_data;
void (*Songlist_CUR_INIT_PROC_bak)(int);

namespace {
bool g_update_pending;  // main thread: the repaint is due on the next quiet pass

bool search_open() { return VEXO_CUR_PROC_MOUSE == VGA_3th_Search_proc; }

void blend_over_clean(NEXUS_SurfaceHandle page, const Rect& a, const Rect& src) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &page, src.x, src.y, src.w, src.h, &g_tmp_tbuf.surface[2], a.x, a.y,
                     a.w, a.h, &g_surface_tbuf, a.x, a.y, a.w, a.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}

// The first tile under the pointer drawn pressed: its cell of the work slide blended over the
// clean background at the tile (the cell goes unchanged through the text strip).
void pressed_tile() {
    if (g_Slide_Current == nullptr || song.sl_base[0].surface == nullptr) return;
    const int w = song.sl_c[0].w, h = song.sl_c[0].h;
    for (int i = 0; i < song.total && i < 9 && i < VGA_SongCLimit; i++) {
        if (!valid_range(song.sl_c[i])) continue;
        song.list_state[i] = 2;
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_Slide_Current->surface, w * (i % 3), h * (i / 3), w, h, nullptr,
                         0, 0, 0, 0, &song.sl_base[0].surface, 0, 0, w, h, NEXUS_BlitColorOp_eCopySource,
                         NEXUS_BlitAlphaOp_eCopySource);
        blend_over_clean(song.sl_base[0].surface, song.sl_c[i], Rect{0, 0, w, h});
        return;
    }
}

void repaint() {
    const bool singer_page = VEXO_CUR_INIT_PROC == VGA_3th_Init_Singer;
    if (singer_page)
        Slide_buf_update(g_Singer_VGA_Page_Current, g_Slide_Current, 0);
    else
        song_page_compose_current();
    if (search_open()) show_search_icon_impl(-1);
    if (singer_page && g_SingerPicture_Surface[1] != nullptr) {
        const Rect& a = singer.area;
        blend_over_clean(g_SingerPicture_Surface[1], a, Rect{0, 0, a.w, a.h});
    } else if (!singer_page && g_Song_Page_Current != nullptr) {
        const Rect& a = song.area;
        blend_over_clean(g_Song_Page_Current->surface, a, Rect{0, 0, a.w, a.h});
    }
    if (!search_open() && !singer_page) pressed_tile();
    if (search_open()) {
        show_search_icon_impl(3);
        show_mask_search_icon();
        VGA_3th_Search_input_disp(0);
        if (search.cur_index == 2) VGA_3th_Search_shouxie_disp(0);
        const Rect& r = search.icon_d[0];
        update_disp(r.x, r.y, r.w, r.h);
    }
    if (singer_page) update_disp(singer.area.x, singer.area.y, singer.area.w, singer.area.h);
    update_disp(song.area.x, song.area.y, song.area.w, song.area.h);
}
}  // namespace

void list_repaint_request(int mode) {
    g_reset_data = 1;
    g_songlist_mode = mode;
    Songlist_CUR_INIT_PROC_bak = VEXO_CUR_INIT_PROC;
}

void song_list_prog(int mode, int, int, int, int) {
    if (VGA_SongListCount >= 1) list_repaint_request(mode);
}

void vexo_songlist_proc(void) {
    if (g_reset_data == 1) {
        g_update_pending = true;
        g_reset_data = 0;
    }
    const bool same_page = VEXO_CUR_INIT_PROC == Songlist_CUR_INIT_PROC_bak;
    const int flag = g_songlist_pic_flag.load(std::memory_order_acquire);
    const bool idle = flag == PIC_SONGS_DONE || flag == PIC_SINGERS_DONE;
    if (g_msflag == 0 && same_page && frame_count == -3 && idle) {
        if (!g_update_pending) {
            if (g_songlist_mode != -10) {
                g_songlist_mode = -10;
                Set_3D_Mode(-10);
            }
            return;
        }
        g_update_pending = false;
        repaint();
    } else if (!same_page && g_songlist_mode != -10) {
        g_songlist_mode = -10;
    }
}
