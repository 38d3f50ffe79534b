// 3-D effects that are not built yet: each logs once and returns a neutral result.
#include "core/unbuilt.h"
#include "gl/gl_3d.h"

int init_OpenGL_ES20(int) { UNBUILT(); return 0; }
void Render_3D_ES20(void) { UNBUILT(); }
void Quit_3D_API(void) { UNBUILT(); }
