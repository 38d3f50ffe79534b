// 3-D effects: render thread and compositor.
#pragma once

int init_OpenGL_ES20(int flag);
void Render_3D_ES20(void);
void Quit_3D_API(void);
