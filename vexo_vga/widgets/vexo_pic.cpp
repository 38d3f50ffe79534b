// Pictures.
#include "vexo_vga/widgets/vexo_pic.h"

#include "core/log/vexo_debug.h"

// Reads a picture from a stream and puts it on the screen. create_pic_surface_fs comes first,
// because it makes the surface and sets the two areas that draw_pic and read_pic_data work from.
// Whether set_pic_dst has supplied a backdrop decides if drawing blends or copies.
int create_pic_surface_fs(pic_stru* pic_ptr, FILE* fp) {
    Rect src, scr;
    NEXUS_SurfaceHandle s = widget_read_image(fp, &src);
    if (s == nullptr) return -1;
    // Stored before the screen area is read, so after a failure there the record still holds the
    // surface for destroy_pic_surface.
    pic_ptr->sur = s;
    pic_ptr->src_area = src;
    if (widget_read_area(fp, &scr) != 0) return -1;
    pic_ptr->scr_area = scr;
    return 0;
}

void set_pic_dst(pic_stru* pic_ptr, NEXUS_SurfaceHandle dst_sur, Rect* dst_area) {
    widget_set_image(&pic_ptr->dst_sur, &pic_ptr->dst_area, dst_sur, dst_area);
}

void draw_pic(pic_stru* pic_ptr) {
    if (pic_ptr->dst_sur != nullptr)
        widget_blend(pic_ptr->sur, pic_ptr->src_area, pic_ptr->dst_sur, pic_ptr->dst_area, pic_ptr->scr_area);
    else
        widget_copy(pic_ptr->sur, pic_ptr->src_area, pic_ptr->scr_area);
    widget_publish(pic_ptr->scr_area);
}

int destroy_pic_surface(pic_stru* pic_ptr) {
    widget_destroy_surface(&pic_ptr->sur);
    return 0;
}

int read_pic_data(pic_stru* pic_ptr, FILE* fp) {
    NEXUS_SurfaceMemory mem;
    const Rect& a = pic_ptr->src_area;
    if (pic_ptr->sur == nullptr || NEXUS_Surface_GetMemory(pic_ptr->sur, &mem) != 0 || !widget_size_ok(a.w, a.h))
        return -1;
    // Four bytes a pixel: a 100 x 50 region takes 20000 bytes.
    const size_t bytes = (size_t)a.w * a.h * 4;
    // The region's pixels must lie within the surface they are read into.
    if (bytes > mem.bufferSize || fp == nullptr || fread(mem.buffer, 1, bytes, fp) != bytes) {
        DPRINTF(1, "Read button data from file error\n");
        return -1;
    }
    // The pixels were written by the CPU, so its cache must be flushed before the graphics
    // hardware reads them.
    NEXUS_Surface_Flush(pic_ptr->sur);
    return 0;
}
