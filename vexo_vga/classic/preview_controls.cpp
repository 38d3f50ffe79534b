// The frame around a song preview's window with its row of buttons (play next, order, collect),
// and the close that shrinks and fades the window before the player stops it. Main thread.
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "platform/display/nexus_video_window.h"
#include "platform/host/bkni.h"
#include "playback/vexo_player_tv.h"
#include "vexo_vga/3d_ui/shell/preview_window.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_surface.h"
#include "vexo_vga/vga_pages.h"

namespace {
constexpr int kFrameW = 411, kFrameH = 241, kFrameDx = 5, kFrameDy = 8;
constexpr int kScreenW = 1280, kScreenH = 720;
// The button row: 80, 96 and 80 pixels wide, under the frame unless it would reach the bar.
constexpr int kRowW = 256, kRowH = 52, kRowBottomLimit = 600, kTipRowBelowDy = 40;
constexpr int kFullW = 400, kStartW = 320, kEndW = 312, kRestAlpha = 127;

struct Shown {
    int x = 0, y = 0;  // the frame's corner
    int row_x = 0, row_y = 0;
    bool on = false;
    bool row = false;  // the classic skin's button row was drawn with it
};
Shown frame;

// The button row picture of the skin and language, read once per path.
Surface row_picture, row_saved;
char row_path[256];

bool three_d() { return g_SetupData.VGA_BG == 2; }

bool row_ready() {
    char path[sizeof row_path];
    vga_path_l(path, sizeof path, nullptr, "preview_button.pcx");
    if (row_picture.surface != nullptr && strcmp(path, row_path) == 0) return true;
    if (row_picture.surface == nullptr) row_picture.surface = vexo_surface_create(kRowW, kRowH);
    if (row_saved.surface == nullptr) row_saved.surface = vexo_surface_create(kRowW, kRowH);
    if (row_picture.surface == nullptr || row_saved.surface == nullptr) return false;
    if (vga_read_picture(row_picture.surface, path, kRowW, kRowH) < 0) return false;
    strcpy(row_path, path);
    return true;
}

void remove_frame() {
    frame.on = false;
    vga_copy(&preview_surface[1].surface, 0, 0, &g_surface_tbuf, frame.x, frame.y, kFrameW, kFrameH);
    if (three_d())
        restore_prev_button_bg(frame.x + kFrameDx + prev_button_base_rect.x, frame.y + kFrameDy + prev_button_base_rect.y);
    if (frame.row) {
        vga_copy(&row_saved.surface, 0, 0, &g_surface_tbuf, frame.row_x, frame.row_y, kRowW, kRowH);
        update_disp(frame.row_x, frame.row_y, kRowW, kRowH);
        frame.row = false;
    }
    update_disp(frame.x, frame.y, kFrameW, kFrameH);
}

// The row lies centred under the frame, or above it when it would reach the common bar; the
// dispatcher's hit test reads its top as g_preview_tipy, less 40 when that lies below the window's
// top edge.
void place_row() {
    frame.row_x = frame.x + (kFrameW - kRowW) / 2;
    frame.row_y = frame.y + kFrameH;
    if (frame.row_y + kRowH > kRowBottomLimit) frame.row_y = frame.y - kRowH;
    g_preview_tipx = frame.row_x;
    g_preview_tipy = frame.row_y > g_preview_y ? frame.row_y + kTipRowBelowDy : frame.row_y;
}

void draw_row() {
    if (three_d() || frame.row_y < 0 || !row_ready()) return;
    vga_copy(&g_surface_tbuf, frame.row_x, frame.row_y, &row_saved.surface, 0, 0, kRowW, kRowH);
    vga_blend(&row_picture.surface, 0, 0, kRowW, kRowH, &g_surface_tbuf, frame.row_x, frame.row_y, kRowW, kRowH, true);
    update_disp(frame.row_x, frame.row_y, kRowW, kRowH);
    frame.row = true;
}

int clamp(int v, int low, int high) { return v < low ? low : v > high ? high : v; }

void draw_frame() {
    frame.on = true;
    // Kept on the screen: a window dragged to the right or bottom edge leaves too little room.
    frame.x = clamp(g_preview_x - kFrameDx, 0, kScreenW - kFrameW);
    frame.y = clamp(g_preview_y - kFrameDy, 0, kScreenH - kFrameH);
    vga_copy(&g_surface_tbuf, frame.x, frame.y, &preview_surface[1].surface, 0, 0, kFrameW, kFrameH);
    if (three_d()) {
        save_prev_button_bg();
        draw_prev_button();
    }
    vga_blend(&preview_surface[0].surface, 0, 0, kFrameW, kFrameH, &g_surface_tbuf, frame.x, frame.y, kFrameW, kFrameH,
              true);
    place_row();
    draw_row();
    update_disp(frame.x, frame.y, kFrameW, kFrameH);
}

void set_window(int x, int y, int w, int h, int alpha) {
    if (g_window_VGA_Preview == nullptr) return;
    NEXUS_VideoWindowSettings s;
    NEXUS_VideoWindow_GetSettings(g_window_VGA_Preview, &s);
    s.position = NEXUS_Rect{(int16_t)x, (int16_t)y, (uint16_t)w, (uint16_t)h};
    s.alpha = (uint8_t)alpha;
    NEXUS_VideoWindow_SetSettings(g_window_VGA_Preview, &s);
}
}  // namespace

void Disp_preview_tip(int xmode) {
    if (frame.x < 0 || frame.y < 0 || preview_surface[0].surface == nullptr || preview_surface[1].surface == nullptr)
        return;
    // Also before a draw: a frame still shown would be saved as the page under the new one.
    if (frame.on) remove_frame();
    if (xmode == 1 || xmode == 2) draw_frame();
}

void vga_preview_shrink(void) {
    int w = g_preview_width_step + kStartW > kFullW ? kFullW : g_preview_width_step + kStartW;
    int h = w * 90 / 160;
    const int cx = g_preview_x + w / 2;
    const int cy = g_align == 1 ? g_preview_y + 180 - h / 2 : g_preview_y + h / 2;
    if (g_preview_alpha == kRestAlpha) g_preview_alpha = 192;
    for (;;) {
        g_preview_alpha -= 8;
        if (g_preview_alpha < kRestAlpha) g_preview_alpha = 79;
        set_window(cx - w / 2, cy - h / 2, w, h, g_preview_alpha);
        w -= 10;
        h = w * 90 / 160;
        if (w < kEndW) break;
        BKNI_Delay(1);
    }
}

void Preview_Exit(void) {
    Disp_preview_tip(0);
    vga_preview_shrink();
    vga_preview_stop();  // the wait on the player's answer is bounded; its expiry is logged
}

void vga_preview_tip_free(void) {
    for (Surface* s : {&row_picture, &row_saved}) {
        if (s->surface != nullptr) NEXUS_Surface_Destroy(s->surface);
        *s = Surface{};
    }
    row_path[0] = 0;
    frame = Shown{};
}
