// The preview window's button bar: its pack, the screen saved under it, and the highlight of
// the button under the cursor. A pack that could not be read leaves every surface null and
// every rectangle empty, so nothing is hit and nothing is drawn. Main thread only.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "vexo_vga/3d_ui/shell/icon_pack.h"
#include "vexo_vga/3d_ui/shell/preview_window.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/vga_pages.h"

// Composes a row of four buttons that can light up over a saved piece of the screen. Creating
// reads the rectangles and pictures and makes the saving surface; the screen must be captured into
// it before drawing, because drawing and un-highlighting blend the bar over that copy, not over
// the live back buffer. Rectangles stay relative to the window and are shifted by its current
// position on use, so a moved window takes its buttons along. The state flags tell which
// highlights are on screen, so a hit-test pass redraws only what changed.
Rect prev_button_base_rect, prev_button_rect[4];
NEXUS_SurfaceHandle prev_button_base_sur, prev_button_hili_sur[4], prev_button_saving_sur;
int prev_button_hili_state[4];

namespace {
void pack_file(char* out, size_t size) {
    const char* dir = g_SetupData.Language == '1'   ? "img3/cht"
                      : g_SetupData.Language == '2' ? "img3/english"
                                                    : "img_new";
    snprintf(out, size, "%s/vexo/%s/preview_button.pcx", "/mnt/vod_tolm", dir);
}

Rect on_screen(const Rect& r) { return Rect{r.x + g_preview_x, r.y + g_preview_y, r.w, r.h}; }

// Button i's part of the bar (base picture and saved screen).
int part_x(int i) { return prev_button_rect[i].x - prev_button_base_rect.x; }
int part_y(int i) { return prev_button_rect[i].y - prev_button_base_rect.y; }

// Half-open: a rectangle at x 10 with width 5 holds 10 to 14, so adjoining buttons share no pixel
// and an empty rectangle holds nothing.
bool holds(const Rect& r, int x, int y) { return r.x <= x && x < r.x + r.w && r.y <= y && y < r.y + r.h; }

// Blends over what the back buffer already shows. A second call would blend the highlight onto
// itself, so prev_button_proc checks the state first.
void light(int i) {
    const Rect r = on_screen(prev_button_rect[i]);
    if (prev_button_hili_sur[i] != nullptr)
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &prev_button_hili_sur[i], 0, 0, r.w, r.h, &g_surface_tbuf, r.x, r.y,
                         r.w, r.h, &g_surface_tbuf, r.x, r.y, r.w, r.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                         NEXUS_BlitAlphaOp_eCombine);
    update_disp(r.x, r.y, r.w, r.h);
}

// Rebuilds the plain button from its two sources, since blending over lit pixels would not remove
// them. Both are addressed from the bar's corner: a button at x 120 in a bar at x 20 starts at
// column 100.
void unlight(int i) {
    const Rect r = on_screen(prev_button_rect[i]);
    if (prev_button_base_sur != nullptr && prev_button_saving_sur != nullptr)
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &prev_button_base_sur, part_x(i), part_y(i), r.w, r.h,
                         &prev_button_saving_sur, part_x(i), part_y(i), r.w, r.h, &g_surface_tbuf, r.x, r.y, r.w,
                         r.h, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    update_disp(r.x, r.y, r.w, r.h);
}
}  // namespace

void prev_button_sur_create(void) {
    prev_button_sur_free();  // a second preview before the first one's close must not leak
    // Emptied before the early return below, so that a failed load cannot leave the previous
    // preview's buttons open to hits.
    prev_button_base_rect = Rect{};
    for (Rect& r : prev_button_rect) r = Rect{};
    for (int& s : prev_button_hili_state) s = 0;
    char path[128];
    pack_file(path, sizeof path);
    IconPack pack(path);
    if (!pack.ok()) {
        printf("%s: %s\n", path, strerror(errno));
        return;
    }
    // The reads take no position, so their order matters: bar before buttons, and all rectangles
    // before the pictures whose sizes they give.
    pack.rect(&prev_button_base_rect);
    for (Rect& r : prev_button_rect) pack.rect(&r);
    pack.picture(&prev_button_base_sur, prev_button_base_rect);
    for (int i = 0; i < 4; i++) pack.picture(&prev_button_hili_sur[i], prev_button_rect[i]);
    prev_button_saving_sur = pack_surface(prev_button_base_rect.w, prev_button_base_rect.h).surface;
}

// Rectangles and highlight flags keep their values until the next create; only the surfaces go.
void prev_button_sur_free(void) {
    pack_free(&prev_button_base_sur);
    for (NEXUS_SurfaceHandle& h : prev_button_hili_sur) pack_free(&h);
    pack_free(&prev_button_saving_sur);
}

// Run this while the bar is not in the back buffer at this position; otherwise its own pixels
// enter the copy and show under each later blend.
void save_prev_button_bg(void) {
    if (prev_button_saving_sur == nullptr) return;
    const Rect r = on_screen(prev_button_base_rect);
    vga_copy(&g_surface_tbuf, r.x, r.y, &prev_button_saving_sur, 0, 0, r.w, r.h);
}

// x and y are the bar's screen corner, its offset in the window included. As parameters they can
// name a place the window has already left.
void restore_prev_button_bg(int x, int y) {
    if (prev_button_saving_sur == nullptr) return;
    const Rect& b = prev_button_base_rect;
    vga_copy(&prev_button_saving_sur, 0, 0, &g_surface_tbuf, x, y, b.w, b.h);
    update_disp(x, y, b.w, b.h);
}

void draw_prev_button(void) {
    if (prev_button_base_sur == nullptr || prev_button_saving_sur == nullptr) return;
    const Rect r = on_screen(prev_button_base_rect);
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &prev_button_base_sur, 0, 0, r.w, r.h, &prev_button_saving_sur, 0, 0,
                     r.w, r.h, &g_surface_tbuf, r.x, r.y, r.w, r.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
    for (int i = 0; i < 4; i++) {
        if (prev_button_hili_state[i] == 0 || prev_button_hili_sur[i] == nullptr) continue;
        const Rect b = on_screen(prev_button_rect[i]);
        // The background is the saved screen again, so the plain button drawn just above does not
        // show through the highlight.
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &prev_button_hili_sur[i], 0, 0, b.w, b.h, &prev_button_saving_sur,
                         part_x(i), part_y(i), b.w, b.h, &g_surface_tbuf, b.x, b.y, b.w, b.h,
                         NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    }
    update_disp(r.x, r.y, r.w, r.h);
}

// Goes through all four buttons even after a hit, so a cursor moving from button 1 to 3 unlights 1
// and lights 3 in the same call. If rectangles overlapped, the higher index would be returned.
int prev_button_proc(void) {
    int under = -1;
    for (int i = 0; i < 4; i++) {
        if (holds(on_screen(prev_button_rect[i]), g_cur_mousex, g_cur_mousey)) {
            if (prev_button_hili_state[i] == 0) {
                light(i);
                prev_button_hili_state[i] = 1;
            }
            under = i;
        } else if (prev_button_hili_state[i] != 0) {
            unlight(i);
            prev_button_hili_state[i] = 0;
        }
    }
    return under;
}
