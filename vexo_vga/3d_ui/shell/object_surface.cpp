// Where each object of the current effect lies and which surface holds its picture: the
// renderer asks on the render thread, the compositor on the main thread. Reads only; the pages
// fill the records before they start an effect and keep them until it ended.
#include "gl/render_mode.h"
#include "vexo_vga/3d_ui/vga_3th.h"

namespace {
void set(GL_rect* r, int x, int y, int w, int h) {
    r->x = (uint16_t)x;
    r->y = (uint16_t)y;
    r->w = (uint16_t)w;
    r->h = (uint16_t)h;
}
void set(GL_rect* r, const Rect& s) { set(r, s.x, s.y, s.w, s.h); }

NEXUS_SurfaceHandle* page_surface(Singer_Slide* page) { return page != nullptr ? &page->surface : nullptr; }

NEXUS_SurfaceHandle* song_tile(int index, GL_rect* rect, GL_rect* sur_rect) {
    if (index % 9 < 0) {
        set(rect, song.area);
        return nullptr;
    }
    if (index < 0 || index > 26) return nullptr;  // -9, -18: no page before the first
    const Rect& t = song.sl_c[index % 9];
    const Rect& first = song.sl_c[0];
    set(rect, t);
    set(sur_rect, t.x - first.x, t.y - first.y, t.w, t.h);
    Singer_Slide* pages[3] = {g_Song_Page_Current, g_Song_Page_Up, g_Song_Page_Dn};
    return page_surface(pages[index / 9]);
}

NEXUS_SurfaceHandle* singer_page(int index, GL_rect* rect, GL_rect* sur_rect) {
    const int last = singer.total - 1;
    const int w = last >= 0 && last < 16 ? singer.pic_c[last].x + singer.pic_c[last].w - singer.pic_c[0].x : 0;
    const int h = last >= 0 && last < 16 ? singer.pic_c[last].y + singer.pic_c[last].h - singer.pic_c[0].y : 0;
    set(rect, singer.area.x, singer.area.y, w, h);
    if (index < 0) return nullptr;
    set(sur_rect, 0, 0, w, h);
    static constexpr int kPicture[3] = {1, 0, 2};
    return &g_SingerPicture_Surface[kPicture[index]];
}

NEXUS_SurfaceHandle* area_only(GL_rect* rect, GL_rect* sur_rect, int x, int y, int w, int h) {
    set(rect, x, y, w, h);
    set(sur_rect, x, y, w, h);
    return nullptr;
}

// Other modes and indices: the main page's icon pictures, seven of them.
NEXUS_SurfaceHandle* main_icon(int index, GL_rect* rect, GL_rect* sur_rect) {
    if (index < 0 || index > 6) return nullptr;
    set(rect, 100, 100, 100, 100);
    set(sur_rect, 100, 100, 100, 100);
    return &main_3th.icon_sel[index].surface;
}
}  // namespace

NEXUS_SurfaceHandle* get_object_surface(int index, GL_rect* rect, GL_rect* sur_rect) {
    switch (render_mode.load()) {
        case 0:
            return song_tile(index, rect, sur_rect);
        case 1:
            if (index <= 2) return singer_page(index, rect, sur_rect);
            break;
        case 4:
            return area_only(rect, sur_rect, 0, 100, 1280, 520);
        case 8:
            if (index < 0) return area_only(rect, sur_rect, 0, 60, 1280, 580);
            if (index < 1 || index > 9) return nullptr;
            set(rect, 461, 244, 357, 232);
            set(sur_rect, 0, 0, 357, 232);
            return &g_TopPicture_Surface[index - 1].surface;
        case 10:
            if (index < 0) return area_only(rect, sur_rect, 30, 60, 1220, 410);
            break;
        default:
            break;
    }
    return main_icon(index, rect, sur_rect);
}
