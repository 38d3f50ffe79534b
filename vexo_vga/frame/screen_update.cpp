// Publication of the back buffer to the touch screen with the cursor drawn in, and the cursor's
// moves. Each step is one locked blit; the sequences are meant for the main thread.
#include "core/boot/platform_init.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_surface.h"
#include "vexo_vga/vexo_vga.h"

// Main thread writes, the strip thread reads.
std::atomic<int> g_cur_mousex{623}, g_cur_mousey{343};
int g_old_cur_mousex = 623, g_old_cur_mousey = 343;
std::atomic<int> g_chang_mouse_flag{0};  // main thread writes, the strip thread reads

namespace {
constexpr int kScreenW = 1280, kScreenH = 720, kCursor = 32;
std::atomic<bool> g_screen_lent{false};  // main thread writes, the strip thread reads

NEXUS_SurfaceHandle* cursor_picture() { return g_chang_mouse_flag != 0 ? &g_mouse_surface1 : &g_mouse_surface; }


// The cursor blended over the back-buffer block at the pointer, written to output.
void blend_cursor(NEXUS_SurfaceHandle* output) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, cursor_picture(), 0, 0, kCursor, kCursor, &g_surface_tbuf,
                     g_cur_mousex, g_cur_mousey, kCursor, kCursor, output, g_cur_mousex, g_cur_mousey, kCursor,
                     kCursor, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
}

}  // namespace

// The cursor goes into the back buffer only for the copy to the screen; the block under it is
// saved first and put back after.
void vga_publish_with_cursor(int x, int y, int w, int h) {
    if (g_screen_lent) return;
    vga_copy(&g_surface_tbuf, g_cur_mousex, g_cur_mousey, &g_mouse_surface_bak, 0, 0, kCursor, kCursor);
    blend_cursor(&g_surface_tbuf);
    vga_copy(&g_surface_tbuf, x, y, &g_surface_VGA, x, y, w, h);
    vga_copy(&g_mouse_surface_bak, 0, 0, &g_surface_tbuf, g_cur_mousex, g_cur_mousey, kCursor, kCursor);
}

void update_disp(int x, int y, int w, int h) {
    if (x < 0 || y < 0 || x + w > kScreenW || y + h > kScreenH || w <= 0 || h <= 0 || g_pip_status == 2) return;
    vga_publish_with_cursor(x, y, w, h);
}

void update_mouse_disp(int x, int y, int w, int h) {
    if (x - kCursor < 0 || y - kCursor < 0 || x + w + kCursor > kScreenW || y + h + kCursor > kScreenH) return;
    vga_publish_with_cursor(x - kCursor, y - kCursor, w + 2 * kCursor, h + 2 * kCursor);
}

void vga_lend_screen(bool lent) { g_screen_lent = lent; }
bool vga_screen_lent(void) { return g_screen_lent; }

void Vexo_show_mouse(void) {
    if (g_screen_lent) return;
    vga_copy(&g_surface_tbuf, g_old_cur_mousex, g_old_cur_mousey, &g_surface_VGA, g_old_cur_mousex, g_old_cur_mousey,
         kCursor, kCursor);
    blend_cursor(&g_surface_VGA);
}
