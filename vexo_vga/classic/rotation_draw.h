// Drawing and file helpers shared by the main page's animation and the category pages'
// elements. Main thread.
#pragma once
#include <cstddef>
#include <cstdio>

#include "vexo_vga/frame/vga_surface.h"

namespace rotation {
// A new zero-filled surface with its memory; null handle when none can be made.
void make(Surface* s, int w, int h);
void drop(Surface* s);
// Reads up to bytes from f into the surface's memory (never past it) and flushes it: the bytes
// read.
size_t read_into(FILE* f, Surface* s, size_t bytes);
// Blends the whole w x h source, scaled to the output rectangle, over dest at that rectangle
// into the back buffer (colour by source alpha, alpha combined). A null source draws nothing.
void blend(NEXUS_SurfaceHandle source, int w, int h, NEXUS_SurfaceHandle* dest, int x, int y, int ow, int oh);
// Copies a rectangle of the clean page (work surface) into the back buffer.
void restore(int x, int y, int w, int h);
// Platform memory for the geometry files; free takes null.
void* alloc(size_t bytes);
void release(void** p);
// The fly-in of e elements along the track (which must hold points): the frames it drew.
int fly_in(int e);
// "[file,line]" and the system error text on the error output.
void report(const char* file, int line, const char* path);
}  // namespace rotation
