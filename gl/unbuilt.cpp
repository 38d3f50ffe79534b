// 3-D effects that are not built yet: each logs once and returns a neutral result.
#include "core/unbuilt.h"
#include "gl/gl_3d.h"

void Quit_3D_API(void) { UNBUILT(); }
