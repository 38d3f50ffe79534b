// Drawing and file helpers of the main page's animation and the category pages' elements.
#include "vexo_vga/classic/rotation_draw.h"

#include <cerrno>
#include <cstring>

#include "core/boot/platform_init.h"
#include "platform/nexus_platform.h"
#include "vexo_vga/vexo_vga.h"

namespace rotation {

// Wraps the surface, blit and memory calls that the animation code shares. A Surface must be
// zeroed or hold a live handle before it comes here, because making one first destroys what the
// slot held. Pictures are read from a file straight into surface memory, then blended or restored
// into the back buffer; putting that on the screen is left to the caller.
void make(Surface* s, int w, int h) {
    drop(s);
    s->surface = vexo_surface_create(w, h);
    if (s->surface != nullptr) NEXUS_Surface_GetMemory(s->surface, &s->mem);
}

void drop(Surface* s) {
    if (s->surface != nullptr) NEXUS_Surface_Destroy(s->surface);
    *s = Surface{};
}

size_t read_into(FILE* f, Surface* s, size_t bytes) {
    if (s->surface == nullptr || s->mem.buffer == nullptr) return 0;
    // Capped by the real buffer, so a smaller surface shows up as a short count.
    size_t room = s->mem.bufferSize;
    size_t got = fread(s->mem.buffer, 1, bytes < room ? bytes : room, f);
    // Pushes the pixels written by the CPU out of its cache, so the blitter reads them and not
    // stale memory.
    NEXUS_Surface_Flush(s->surface);
    return got;
}

void blend(NEXUS_SurfaceHandle source, int w, int h, NEXUS_SurfaceHandle* dest, int x, int y, int ow, int oh) {
    if (source == nullptr || ow <= 0 || oh <= 0) return;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &source, 0, 0, w, h, dest, x, y, ow, oh, &g_surface_tbuf, x, y, ow, oh,
                     NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
}

void restore(int x, int y, int w, int h) { vga_copy(&g_tmp_tbuf.surface[0], x, y, &g_surface_tbuf, x, y, w, h); }

void* alloc(size_t bytes) {
    NEXUS_MemoryAllocationSettings settings;
    NEXUS_Memory_GetDefaultAllocationSettings(&settings);
    void* p = nullptr;
    if (NEXUS_Memory_Allocate(bytes == 0 ? 4 : bytes, &settings, &p) != NEXUS_SUCCESS) return nullptr;
    return p;
}

void release(void** p) {
    if (*p != nullptr) NEXUS_Memory_Free(*p);
    *p = nullptr;
}

void report(const char* file, int line, const char* path) {
    fprintf(stderr, "[%s,%d] %s", file, line, path);
    fprintf(stderr, "%s\n", strerror(errno));
}

}  // namespace rotation
