// 3-D effects that are not built yet: each logs once and returns a neutral result.
#include "core/unbuilt.h"
#include "gl/gl_3d.h"
#include "gl/render_requests.h"

// Until the GFX3D page objects exist the mode-3 animation has nothing to draw.
void render_mode3_object_animation(void) { UNBUILT(); }
