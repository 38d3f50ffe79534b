// Drawing steps the download-queue panel's files share (main thread).
#pragma once
#include "vexo_vga/frame/vga_surface.h"

// The view's panel rectangle and background picture (view 0 the queue, 1 the completed songs).
const Rect& cloud_panel(int view);
NEXUS_SurfaceHandle* cloud_background(int view);
// Rectangle r of the back buffer from the view's background picture (alphas combined).
void cloud_restore(const Rect& r, int view);
// A slot picture of at's size blended into the back buffer at at.
void cloud_picture(NEXUS_SurfaceHandle* picture, const Rect& at);
// Rectangle r of the back buffer to the screen (nothing for an empty one).
void cloud_show(const Rect& r);
