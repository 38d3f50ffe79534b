// The two flights of the classic main page: its base and carousel pictures fly out to the top
// right when a page opens from it, and back in from the top left when it opens again. Each row
// is the centre and the half size of the rectangles the pictures are scaled into.
#include <algorithm>
#include <cstdio>

#include "core/boot/platform_init.h"
#include "platform/host/bkni.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/vga_pages.h"
#include "vexo_vga/vexo_vga.h"

// Plays twenty-step flights of the base and carousel pictures over the classic main page.
// vga_flight_out prepares the pictures, takes their still copies off the work surface and steps
// forward through kLeaving; vga_flight_in reads kEntering backwards, so the pictures arrive. Every
// step goes through frame, which recopies the page from the work surface to wipe the step before,
// so that surface must hold the page without the two pictures when the steps begin.
int g_flight_pause_ms[20] = {20, 30, 40, 50, 40, 30, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 30, 40, 50, 60};

namespace {
// The lowest edge in both tables is 440 + 116 = 556, so copying 560 rows covers the whole flight;
// a table row reaching lower would be shown only in part.
constexpr int kRows = 20, kW = 1280, kFlightH = 560;
struct Row {
    short base[4], carousel[4];
};
constexpr Row kLeaving[kRows] = {
    {{650, 440, 312, 104}, {644, 358, 234, 130}}, {{650, 440, 324, 108}, {644, 358, 243, 135}},
    {{650, 440, 336, 112}, {644, 358, 252, 140}}, {{650, 440, 348, 116}, {644, 358, 261, 145}},
    {{650, 440, 336, 112}, {644, 358, 252, 140}}, {{650, 440, 324, 108}, {644, 358, 243, 135}},
    {{650, 440, 312, 104}, {644, 358, 234, 130}}, {{650, 440, 303, 112}, {644, 358, 244, 128}},
    {{701, 376, 273, 104}, {701, 324, 221, 117}}, {{783, 374, 252, 96}, {783, 322, 204, 108}},
    {{881, 370, 231, 88}, {881, 318, 187, 99}},   {{947, 364, 210, 80}, {947, 312, 170, 90}},
    {{1017, 352, 189, 72}, {1017, 300, 153, 81}}, {{1073, 352, 168, 64}, {1073, 300, 136, 72}},
    {{1106, 309, 147, 56}, {1106, 257, 119, 63}}, {{1144, 267, 126, 48}, {1144, 225, 102, 54}},
    {{1147, 228, 105, 40}, {1133, 201, 85, 45}},  {{1110, 195, 63, 32}, {1110, 195, 51, 36}},
    {{1062, 177, 42, 16}, {1062, 177, 34, 18}},   {{1012, 177, 21, 16}, {1012, 177, 34, 18}},
};
constexpr Row kEntering[kRows] = {
    {{650, 440, 312, 104}, {644, 358, 234, 130}}, {{650, 440, 324, 108}, {644, 358, 243, 135}},
    {{650, 440, 336, 112}, {644, 358, 252, 140}}, {{650, 440, 348, 116}, {644, 358, 261, 145}},
    {{650, 440, 336, 112}, {644, 358, 252, 140}}, {{650, 440, 324, 108}, {644, 358, 243, 135}},
    {{650, 440, 312, 104}, {644, 358, 234, 130}}, {{650, 440, 303, 112}, {644, 358, 244, 128}},
    {{650, 440, 273, 104}, {644, 358, 221, 117}}, {{650, 440, 252, 96}, {644, 358, 204, 108}},
    {{650, 440, 231, 88}, {644, 358, 187, 99}},   {{650, 440, 210, 80}, {644, 358, 170, 90}},
    {{574, 382, 189, 72}, {574, 342, 153, 81}},   {{504, 380, 168, 64}, {504, 340, 136, 72}},
    {{311, 319, 147, 56}, {311, 279, 119, 63}},   {{277, 287, 126, 48}, {277, 247, 102, 54}},
    {{199, 234, 105, 40}, {199, 214, 85, 45}},    {{149, 182, 63, 32}, {149, 162, 51, 36}},
    {{98, 120, 42, 16}, {98, 100, 34, 18}},       {{56, 75, 42, 16}, {56, 65, 34, 18}},
};

NEXUS_SurfaceHandle* work() { return &g_tmp_tbuf.surface[0]; }

void scaled(NEXUS_SurfaceHandle* picture, int w, int h, const short* c) {
    // A centre of 650, 440 with halves 312, 104 gives a 624 by 208 rectangle at 338, 336.
    vga_blend(picture, 0, 0, w, h, &g_surface_tbuf, c[0] - c[2], c[1] - c[3], 2 * c[2], 2 * c[3], true);
}

// One frame: the page under the flight, both pictures scaled into the row, shown, paced.
void frame(const Row& row, int height) {
    vga_copy(work(), 0, 0, &g_surface_tbuf, 0, 0, kW, height);
    scaled(&g_base[0].surface, 606, 225, row.base);
    scaled(&g_rotation_tbuf.surface[0], g_rotation_range[2], g_rotation_range[3], row.carousel);
    vga_publish_with_cursor(0, 0, kW, height);
}

// The path items as they stand into the carousel picture that flies out.
void compose_path_items(void) {
    if (First_self_index == 0) First_self_index = 1;
    vga_fill_surface(g_rotation_tbuf.surface[0], 0);
    const int room_x = g_rotation_range[2] - 150, room_y = g_rotation_range[3] - 150;
    for (int j = 0; j < 5; j++) {
        int px, py;
        if (!vga_path_item_point(j, &px, &py)) return;
        // The 50 centres the 100 pixel picture on the item's point; with px 420 the result is -26,
        // which the clamp raises to 0.
        const int x = std::max(0, std::min(px - 396 - 50, room_x)), y = std::max(0, std::min(py - 212 - 50, room_y));
        // Each item owns 26 slots: item 2 at index 3 uses slot 55, and its slot 52 is drawn below
        // that picture.
        const int picture = 26 * j + First_self_index;
        if (First_self_index > 0 && First_self_index < 26)
            vga_blend(&g_First_Surface[picture].surface, 0, 0, 150, 150, &g_rotation_tbuf.surface[0], x, y, 100, 100,
                      true);
        vga_blend(&g_First_Surface[26 * j].surface, 0, 0, 172, 110, &g_rotation_tbuf.surface[0], x, y + 100, 102, 40,
                  true);
    }
}
}  // namespace

void vga_flight_out(void) {
    static bool base_read;  // the base picture is read here at most once a run
    if (!base_read) {
        // Set before the read, so a failed read is not tried again here.
        base_read = true;
        char path[256];
        snprintf(path, sizeof path, "%s/vexo/img%d/common/%s", "/mnt/vod_tolm", vga_skin_number(), "base.png");
        const long got = vga_read_reported(g_base[0].surface, path, 606u * 225u * 4u, true);
        if (got > 0) reset_base_alpha((int)got);
        NEXUS_Surface_Flush(g_base[0].surface);
    }
    const int* r = g_rotation_range;
    // Surface 1 holds the page saved from under the carousel; putting it back leaves only the
    // flying copy visible.
    if (g_First_mode_index == 0)
        vga_copy(&g_rotation_tbuf.surface[1], 0, 0, work(), r[0], r[1], r[2], r[3]);
    else
        compose_path_items();
    const short* b = common_bar[10];
    // The saved page under the base picture goes back too, or frame would show the base standing
    // still while its copy flies.
    vga_copy(&g_base[1].surface, 0, 0, work(), b[0], b[1], b[2], b[3]);
    for (int i = 0; i < kRows; i++) {
        frame(kLeaving[i], kFlightH);
        BKNI_Sleep(g_flight_pause_ms[i]);
    }
}

void vga_flight_in(void) {
    for (int i = 0; i < kRows; i++) {
        const int row = kRows - 1 - i;
        // The first step sends all 720 rows because the new page is not on screen yet; later steps
        // change only the upper 560.
        frame(kEntering[row], i == 0 ? 720 : kFlightH);
        if (i == 0) {
            const short* v = VGA_Pip_Position[0];
            // The window moves once the new page with its hole is shown; Show_VGA then skips its
            // own placing.
            Vexo_Set_Pip_Position(v[0], v[1], v[2], v[3], 0);
            g_pip_status = 0;
        }
        // Indexed by table row, so the pauses run backwards too: with the initial values the first
        // wait is 60 ms and the last 20.
        BKNI_Sleep(g_flight_pause_ms[row]);
    }
}
