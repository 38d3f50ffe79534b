// Hooks of the render-mode module: the effects draw in the render thread, so these only mark in
// the log where a page asked for one.
#include "core/log/vexo_debug.h"
#include "gl/render_mode.h"
#include "gl/render_requests.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_pointer.h"

#define QOB_MARK() QOB_TRACE(2, "=== 3D ===")

void MainPage_TransitionEffect(int) { QOB_MARK(); }
void ListPage_TransitionEffect(char) { QOB_MARK(); }
void SingerPage_TransitionEffect(char, char) { QOB_MARK(); }
void release_resource(char) {}
void Reload_Page_Image(char) {}
void Reload_Singer_Image(char) { QOB_MARK(); }
void Reload_Icon_Image(void) { QOB_MARK(); }
void Reload_SpecialIcon_Image(void) { QOB_MARK(); }
void init_3D_API(void) { QOB_MARK(); }
void Quit_3D_API(void) { QOB_MARK(); }

void Render_3D(void) {
    QOB_MARK();
    frame_count = -3;
    g_mouse_release_flag = 0;
    render_3d_on = 0;
    g_save_mousex = g_save_mousey = -1;
    singer.py_click_state = -1;
    song.list_click = -1;
    g_msflag = 1;
    if (VEXO_CUR_PROC_MOUSE != nullptr) VEXO_CUR_PROC_MOUSE();
}
