// The page indicator of the 3-D list pages: the song and singer bar with its thumb, arrows and
// "page/pages" label, the favourites page's label, the advertisement counter and the combined
// search page's two fill bars. Main thread.
#include <cstdio>

#include "core/boot/platform_init.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/shell/adv_page.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFFFF, kBlueEdge = 0xFF0000FF;

// Blends part (sx, sy, sw, sh) of a picture over the back buffer at r (scaled to r's size).
void blend(NEXUS_SurfaceHandle* pic, int sx, int sy, int sw, int sh, const Rect& r, bool combine = true) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, pic, sx, sy, sw, sh, &g_surface_tbuf, r.x, r.y, r.w, r.h,
                     &g_surface_tbuf, r.x, r.y, r.w, r.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     combine ? NEXUS_BlitAlphaOp_eCombine : NEXUS_BlitAlphaOp_eCopyDest);
}
void blend(Surface& pic, const Rect& r) { blend(&pic.surface, 0, 0, r.w, r.h, r); }

// The page background back over a rectangle of the back buffer.
void restore(const Rect& r) { vga_copy(&g_tmp_tbuf.surface[0], r.x, r.y, &g_surface_tbuf, r.x, r.y, r.w, r.h); }

void publish(const Rect& r) { update_disp(r.x, r.y, r.w, r.h); }

// The "page/pages" label right of the bar: shown is the page shown, counted from 1.
void list_label(int total, int shown) {
    const Rect& a = h_bar.bar_s[4];
    restore(Rect{a.x + a.w, a.y + 6, a.w + 160, a.h});
    if (total > 0) {
        char text[24];
        snprintf(text, sizeof text, "%d/%d", shown, total);
        const int width = str_to_buf(24, text, kWhite, kBlueEdge, '1');
        blend(vga_3th_song_text_surface(), 0, 0, width, 24, Rect{a.x + a.w, a.y + 12, width, 24});
    }
    publish(Rect{a.x, a.y, a.w + 160, a.h});
}

// Song (mode 1) or singer (mode 0) bar: shown is the page shown, counted from 1.
void list_bar(int total, int shown) {
    Rect* s = h_bar.bar_s;
    const int yc = s[0].y + s[0].h / 2 - s[3].h / 2;
    const Rect row{s[0].x, yc, s[0].w, s[3].h};
    restore(row);
    blend(h_bar.buf[0], s[0]);
    // The first page at the track's left end, the last at its right end (a thumb placed by
    // shown / total would stand mid-track on page 1 of 2 and at the end on a list's only page).
    s[3].x = total <= 1 ? s[0].x : s[0].x + (s[0].w - s[3].w) * (shown - 1) / (total - 1);
    s[3].y = yc;
    blend(h_bar.buf[3], s[3]);
    publish(row);

    list_label(total, shown);

    for (int k = 1; k <= 2; k++) {
        restore(s[k]);
        const bool lit = valid_range(h_bar.bar_c[k]) || h_bar.drag_flag;
        blend(lit ? h_bar.bufs[k] : h_bar.buf[k], s[k]);
        publish(s[k]);
    }
    h_bar.drag_flag = false;
}

void favourites_label() {
    const Rect* d = collection.favor_d;
    const int x = d[4].x + d[4].w;
    const Rect box{x, d[4].y, d[5].x - x, d[4].h};
    blend(&collection.favor_buf[0].surface, box.x - d[0].x, box.y - d[0].y, box.w, box.h, box);
    if (VGA_SongListCount > 0) {
        char text[24];
        snprintf(text, sizeof text, "%d/%d", VGA_Current_Page + 1, VGA_SongTPage);
        const int b = str_to_buf(32, text, kWhite, kBlueEdge, '1');
        const int w = b * 28 / 32;
        blend(vga_3th_song_text_surface(), 0, 0, b, 32, Rect{box.x + box.w / 2 - w / 2, box.y + box.h / 2 - 14, w, 28});
    }
    publish(box);
}

// The combined search page: k 2 its singer area, 3 its song area.
void search_bar(int k, int total, int current, uint32_t colour) {
    const Rect& r = search.icon_d[k + 4];
    const Rect& frame = search.icon_d[k];
    const Rect area{r.x, r.y, r.w, r.h + 20};
    vga_copy(&search.icon_buf[k].surface, r.x - frame.x, r.y - frame.y, &g_surface_tbuf, r.x, r.y, area.w, area.h);
    if (total > 0) {
        int fill = r.w * (current + 1) / total;
        if (fill < 2) fill = 2;
        blend(&search.icon_buf[k + 4].surface, 0, 0, fill, r.h, Rect{r.x, r.y, fill, r.h}, false);
        char text[24];
        snprintf(text, sizeof text, "%d/%d", current + 1, total);
        const int b = str_to_buf(24, text, colour, colour, '1');
        const int w = b * 20 / 24;
        blend(vga_3th_song_text_surface(), 0, 0, b, 24, Rect{r.x + r.w / 2 - w / 2, r.y + r.h, w, 20});
    }
    publish(area);
}
}  // namespace

void show_page_bar(int mode) {
    if (VEXO_CUR_INIT_PROC == VGA_3th_Iint_order || VEXO_CUR_INIT_PROC == VGA_3th_Cloud_Iint_order) return;
    switch (mode) {
    case 0: return list_bar(VGA_SingerTPage, VGA_SingerCurrent_Page + 1);
    case 1: return list_bar(VGA_SongTPage, VGA_Current_Page + 1);
    case 2: return favourites_label();
    case 3: return adv_show_counter();
    case 7: return search_bar(2, VGA_SingerTPage, VGA_SingerCurrent_Page, 0xFF0000FF);
    case 8: return search_bar(3, g_Ssong_TTpage, g_Ssong_CURpage, 0xFF7F7F7F);
    default: return;  // 4: the chart's bar has no caller; 5 and 6 draw nothing
    }
}

void show_page_count(int mode) {
    if (VEXO_CUR_INIT_PROC == VGA_3th_Iint_order || VEXO_CUR_INIT_PROC == VGA_3th_Cloud_Iint_order) return;
    if (mode == 0) list_label(VGA_SingerTPage, VGA_SingerCurrent_Page + 1);
    if (mode == 1) list_label(VGA_SongTPage, VGA_Current_Page + 1);
}

// Render mode 2, the 3-D singer page that would call it, is never entered.
void ShowPageBarOn3DSurface(void) {}
