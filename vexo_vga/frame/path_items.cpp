// The path mode of the main page drawn into the carousel frame: five items spaced one fifth of
// the path apart, drawn from the highest on the screen down so lower items cover higher ones.
#include <algorithm>
#include <cstring>

#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/vga_pages.h"

namespace {
constexpr int kItems = 5, kSurfacesPerItem = 26;

// Surface of item j's frame f (0 its caption), or null past the set.
NEXUS_SurfaceHandle* item_surface(int item, int frame) {
    const int i = kSurfacesPerItem * item + frame;
    if (frame < 0 || frame >= kSurfacesPerItem || i >= (int)(sizeof g_First_Surface / sizeof g_First_Surface[0]))
        return nullptr;
    return &g_First_Surface[i].surface;
}

int clamp_into(int v, int room) { return std::max(0, std::min(v, room)); }
}  // namespace

bool vga_path_item_point(int item, int* x, int* y) {
    const int n = First_path_size / 4;
    if (First_Path == nullptr || n <= 0) return false;
    // The index is moved by drags without wrapping: take it into the path either way.
    long p = ((long)(First_path_size / 20) * item + First_Pos_index) % n;
    if (p < 0) p += n;
    *x = First_Path[2 * p];
    *y = First_Path[2 * p + 1];
    return true;
}

void set_rotation_tbuf23(void) {
    if (First_self_index == 0) First_self_index = 1;
    const int rx = g_rotation_range[0], ry = g_rotation_range[1], rw = g_rotation_range[2], rh = g_rotation_range[3];
    NEXUS_SurfaceHandle& frame = g_rotation_tbuf.surface[0];
    const NEXUS_SurfaceMemory& m = g_rotation_tbuf.mem[0];
    if (frame == nullptr || m.buffer == nullptr) return;
    memset(m.buffer, 0, std::min<size_t>((size_t)rw * rh * 4, m.bufferSize));
    NEXUS_Surface_Flush(frame);
    int order[kItems], px[kItems], py[kItems];
    for (int i = 0; i < kItems; i++) {
        if (!vga_path_item_point(i, &px[i], &py[i])) return;  // no path: an empty frame
        order[i] = i;
    }
    // Stable: items of equal height keep their order.
    std::stable_sort(order, order + kItems, [&](int a, int b) { return py[a] < py[b]; });
    for (int k = 0; k < kItems; k++) {
        const int item = order[k], x = px[item], y = py[item];
        NEXUS_SurfaceHandle* picture = item_surface(item, First_self_index);
        NEXUS_SurfaceHandle* caption = item_surface(item, 0);
        if (picture != nullptr)
            vga_blend(picture, 0, 0, 150, 170, &frame, clamp_into(x - 50 - rx, rw - 100), clamp_into(y - 60 - ry, rh - 120),
                      100, 120, true);
        if (caption != nullptr)
            vga_blend(caption, 0, 0, 172, 110, &frame, clamp_into(x - 61 - rx, rw - 102), clamp_into(y + 50 - ry, rh - 40),
                      102, 40, true);
    }
}
