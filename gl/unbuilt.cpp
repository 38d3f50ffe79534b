// 3-D effects that are not built yet: each logs once and returns a neutral result.
#include "core/unbuilt.h"
#include "gl/gl_3d.h"
#include "gl/render_requests.h"

int init_OpenGL_ES20(int) { UNBUILT(); return 0; }
void Render_3D_ES20(void) { UNBUILT(); }
// Until the GFX3D page objects exist the mode-3 animation has nothing to draw.
void render_mode3_object_animation(void) { UNBUILT(); }
