// The pinyin letter bar of the singer pages: one picture loaded on first use and kept for the
// life of the process, and the big letter shown under it. Main thread only.
#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "gl/pictures/picture_loader.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"

namespace {
char kBarPath[] = "/mnt/vod_tolm/vexo/img3/search_letter.bmp";
NEXUS_SurfaceHandle bar_surface;  // kept once loaded

void blend_onto_back(NEXUS_SurfaceHandle* pic, int sw, int sh, const Rect& r) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, pic, 0, 0, sw, sh, &g_surface_tbuf, r.x, r.y, r.w, r.h, &g_surface_tbuf,
                     r.x, r.y, r.w, r.h, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
}
}  // namespace

NEXUS_SurfaceHandle get_pinyin_bar_surface(void) {
    // A failed load is not remembered: the next call reads the file again.
    if (bar_surface == nullptr) bar_surface = bmp_to_surface(kBarPath);
    return bar_surface;
}

// The place comes from the singer page's record, moved 60 left and 15 down. The size is the
// picture's own, or the record's when there is no picture. The result is 0 in both cases.
int get_pinyin_bar_rect(Rect* rect) {
    *rect = singer.pingyin_d[1];
    rect->x -= 60;
    rect->y += 15;
    NEXUS_SurfaceHandle s = get_pinyin_bar_surface();
    if (s != nullptr) {
        NEXUS_SurfaceCreateSettings cs;
        NEXUS_Surface_GetCreateSettings(s, &cs);
        rect->w = cs.width;
        rect->h = cs.height;
    }
    return 0;
}

void show_pinyin_bar(void) {
    Rect r;
    get_pinyin_bar_rect(&r);
    NEXUS_SurfaceHandle s = get_pinyin_bar_surface();
    if (s == nullptr) {
        DPRINTF(1, "surface == 0\n");
        return;
    }
    // Goes to the back buffer only, without publishing it; r has the picture's size, so nothing is
    // scaled.
    blend_onto_back(&s, r.w, r.h, r);
}

// The letter does not matter: the place is a square as wide as the bar, 10 pixels below its top. A
// bar 60 wide gives 60 x 60.
void get_letter_show_rect(char, Rect* rect) {
    get_pinyin_bar_rect(rect);
    rect->y += 10;
    rect->h = rect->w;
}

int VGA_3th_Show_letter(char letter, Rect* rect) {
    char text[2] = {letter, 0};
    // The text comes out w pixels wide and 32 high and is stretched to the whole rect, so narrow
    // and wide letters fill the same square. With no text or canvas nothing is drawn, but the rect
    // is still published.
    const int w = str_to_buf(32, text, 0xFFFFFFFF, 0xFF0000FF, '1');
    NEXUS_SurfaceHandle* canvas = vga_3th_song_text_surface();
    if (canvas != nullptr && w > 0) blend_onto_back(canvas, w, 32, *rect);
    update_disp(rect->x, rect->y, rect->w, rect->h);
    return rect->w;
}

void show_letter(char letter) {
    Rect r;
    get_letter_show_rect(letter, &r);
    VGA_3th_Show_letter(letter, &r);
}

void vga_3th_pinyin_bar_forget(void) {
    // The handle must be cleared after this, or the next call would return a destroyed surface.
    if (bar_surface != nullptr) NEXUS_Surface_Destroy(bar_surface);
    bar_surface = nullptr;
}
