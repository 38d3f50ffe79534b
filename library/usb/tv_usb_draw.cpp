// Copies and blends of the TV USB browser between its work surface, its skin and the TV.
#include "library/usb/tv_usb_draw.h"

#include <cstdio>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "library/usb/usb_page_pack.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_text.h"

namespace {
constexpr int OWN_TEXT_W = 1024;
// The surface the last text was rendered into, and the browser's own text surface (made on the
// first text without the 3-D skin's, freed with the skin). Main thread only.
NEXUS_SurfaceHandle g_text;
NEXUS_SurfaceHandle g_own_text;

// The part of r on the screen; w or h 0 when none.
Rect clip(Rect r) {
    if (r.x < 0) r.w += r.x, r.x = 0;
    if (r.y < 0) r.h += r.y, r.y = 0;
    if (r.x + r.w > TV_W) r.w = TV_W - r.x;
    if (r.y + r.h > TV_H) r.h = TV_H - r.y;
    if (r.w < 0 || r.h < 0) r.w = r.h = 0;
    return r;
}
}  // namespace

bool tv_usb_on_screen(const Rect& r) {
    return r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= TV_W && r.y + r.h <= TV_H;
}

void tv_usb_copy_to_tv(Rect r) {
    r = clip(r);
    if (r.w <= 0 || r.h <= 0 || tv_surface_tbuf == nullptr) return;
    OsdDrawTurn turn(g_osd_draw_mutex);
    vga_copy(&tv_surface_tbuf, r.x, r.y, &g_surface_TV, r.x, r.y, r.w, r.h);
    g_TVtoVGA_Fresh = 1;
}

void tv_usb_copy_from_tv(Rect r) {
    r = clip(r);
    if (r.w <= 0 || r.h <= 0 || tv_surface_tbuf == nullptr) return;
    OsdDrawTurn turn(g_osd_draw_mutex);
    vga_copy(&g_surface_TV, r.x, r.y, &tv_surface_tbuf, r.x, r.y, r.w, r.h);
}

void tv_usb_restore(Rect r) {
    const STU_USB_DIR* p = stu_tv_usb;
    if (p == nullptr || p->bg_buf == nullptr) return;
    const Rect& b = p->bg_pos;
    if (r.x < b.x) r.w -= b.x - r.x, r.x = b.x;
    if (r.y < b.y) r.h -= b.y - r.y, r.y = b.y;
    if (r.x + r.w > b.x + b.w) r.w = b.x + b.w - r.x;
    if (r.y + r.h > b.y + b.h) r.h = b.y + b.h - r.y;
    if (r.w <= 0 || r.h <= 0) return;
    NEXUS_SurfaceHandle bg = p->bg_buf;
    vga_copy(&bg, r.x - b.x, r.y - b.y, &tv_surface_tbuf, r.x, r.y, r.w, r.h);
}

void tv_usb_blend(NEXUS_SurfaceHandle src, int w, int h, Rect to) {
    if (src == nullptr || w <= 0 || h <= 0 || !tv_usb_on_screen(to)) return;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &src, 0, 0, w, h, &tv_surface_tbuf, to.x, to.y, to.w, to.h,
                     &tv_surface_tbuf, to.x, to.y, to.w, to.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}

int tv_usb_render_text(const char* text, uint32_t color, uint32_t edge) {
    char buf[160];
    snprintf(buf, sizeof buf, "%s", text);
    NEXUS_SurfaceHandle* shared = vga_3th_song_text_surface();
    if (shared != nullptr && *shared != nullptr) {
        g_text = *shared;
        const int w = str_to_buf(32, buf, color, edge, '1');
        const int room = vga_3th_text_canvas().width;
        return w < room ? w : room;
    }
    // The classic skin has no shared text surface: the same renderer into the browser's own.
    if (g_own_text == nullptr) g_own_text = usb_page_surface(OWN_TEXT_W, 32);
    NEXUS_SurfaceMemory mem{};
    if (g_own_text == nullptr || NEXUS_Surface_GetMemory(g_own_text, &mem) != NEXUS_SUCCESS) return 0;
    g_text = g_own_text;
    remove_str_space(buf);
    vga_3th_surface_fill(&g_own_text, Rect{0, 0, OWN_TEXT_W, 32}, 0);
    show_str32v_string(color, edge, buf, static_cast<uint32_t*>(mem.buffer), nullptr, (int)(mem.pitch / 4));
    NEXUS_Surface_Flush(g_own_text);
    const int w = 16 * (int)strlen(buf);
    return w < OWN_TEXT_W ? w : OWN_TEXT_W;
}

void tv_usb_blend_text(int w, Rect to) {
    if (w <= 0 || g_text == nullptr) return;
    tv_usb_blend(g_text, w, 32, to);
}

void tv_usb_text_free(void) {
    usb_page_free(&g_own_text);
    g_text = nullptr;
}

const char* tv_usb_words(const char* english, const char* chinese) {
    return g_SetupData.Language < '2' ? chinese : english;
}
