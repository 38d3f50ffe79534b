// 3-D effects: render thread and compositor.
#pragma once
#include <cstdint>

#include "gl/gl_rect.h"

// 0 starts the renderer (once); any other value stops it. Always 0.
int init_OpenGL_ES20(int flag);
// Stops and joins the render thread within limit_ms, then ends the EGL registration; false
// (logged) when the thread did not end in time, and then nothing is freed. Main thread.
bool gl_renderer_stop(unsigned limit_ms);
// The same for the process's exit: a thread still inside a Mesa call of its GL set-up at the
// limit (it reads nothing the exit frees) is left to end with the process, and true returned;
// the EGL registration then stays. Main thread.
bool gl_renderer_stop_at_exit(unsigned limit_ms);
// True once gl_renderer_stop_at_exit left the thread running: the process must end without
// running the libraries' exit handlers under it (quick_exit).
bool gl_renderer_left_running(void);
// The compositor: shows the newest finished frame and completes a list page turn (main thread).
void Render_3D_ES20(void);
void Quit_3D_API(void);
// Which GL-drawn item lies under the pointer: 0 chart disks ('1'..'9'), 1 main-page icons
// (0..6), 2 hot cards (0..2); -1 none. Main thread.
int get_icon_index(int mode);
