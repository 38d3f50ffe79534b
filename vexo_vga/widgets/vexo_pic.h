// Pictures: a rectangle of pixels from the stream drawn at a fixed place. A screen's page
// background is a picture; its surface and screen area are what the other widgets cut their
// normal images from. Main thread only.
#pragma once
#include <cstdio>

#include "vexo_vga/widgets/vexo_control_common.h"

struct pic_stru {
    NEXUS_SurfaceHandle sur;      // the picture, owned
    struct Rect src_area;         // region of sur that is drawn
    struct Rect scr_area;         // where it is drawn
    NEXUS_SurfaceHandle dst_sur;  // backdrop or null; borrowed
    struct Rect dst_area;
};

// Reads the picture record (image block, screen area); -1 when it ends early, the image is
// outside 1..1280 x 1..720, or the surface cannot be made.
int create_pic_surface_fs(pic_stru* pic_ptr, FILE* fp);
void set_pic_dst(pic_stru* pic_ptr, NEXUS_SurfaceHandle dst_sur, struct Rect* dst_area);
// Blends over the backdrop when there is one, else copies; then publishes scr_area.
void draw_pic(pic_stru* pic_ptr);
int destroy_pic_surface(pic_stru* pic_ptr);
// Reads src_area.w * src_area.h pixels into the existing surface; -1 on a short read.
int read_pic_data(pic_stru* pic_ptr, FILE* fp);
