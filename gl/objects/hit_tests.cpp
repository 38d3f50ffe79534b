// Hit tests of the 3-D pages: the main page's icon halves, the singer row with its name column and
// the drifting special-page icons.
#include <cmath>

#include "gl/objects/object_blit.h"
#include "gl/objects/page_objects.h"
#include "gl/render_handles.h"
#include "gl/render_mode.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_pointer.h"

const int main_coordinates[6][4] = {
    {75, 247, 156, 389}, {170, 219, 305, 396}, {332, 216, 628, 395},
    {653, 216, 949, 395}, {974, 219, 1109, 396}, {1115, 247, 1206, 389},
};

namespace {
// Mode-2 singer row, front singer first: {left, top, right, bottom}, bounds included.
constexpr int kSingerRow[8][4] = {
    {722, 202, 988, 570}, {543, 215, 721, 544}, {398, 233, 542, 522}, {285, 247, 397, 503},
    {196, 258, 284, 489}, {124, 267, 195, 477}, {65, 274, 123, 466},  {14, 281, 63, 458},
};

bool inside(int x, int y, int left, int top, int right, int bottom) {
    return left <= x && x <= right && top <= y && y <= bottom;
}
}  // namespace

int Get_MainPage_IconIndex(int x, int y) {
    for (int i = 0; i < 6; i++) {
        const int* r = main_coordinates[i];
        if (inside(x, y, r[0], r[1], r[2], r[3])) return 2 * main_icon_index[i / 2] + i % 2;
    }
    return 6;
}

int Get_Singer_IconIndex(int x, int y) {
    for (int i = 0; i < 8; i++) {
        const int* r = kSingerRow[i];
        if (inside(x, y, r[0], r[1], r[2], r[3]) || inside(x, y, 1020, 235 + 35 * i, 1180, 235 + 35 * (i + 1)))
            return i;
    }
    return 8;
}

int Get_Special_IconIndex(int x, int y) {
    if (VEXO_CUR_INIT_PROC == VGA_3th_Iint_order) return 21;
    for (int i = 0; i < 20; i++) {
        const int k = (iBackIndex + 19 - i) % 20;
        float px, py, pz, fade;
        // A missing icon object (always, here) is never hit.
        if (k < 0 || !qob::object_place(g_Object_Icon[k], px, py, pz, fade) || pz <= -2.0f) continue;
        const int left = (int)(px + (640 - px) * pz / (pz + 2));
        const int top = (int)(py + (360 - py) * pz / (pz + 2));
        const int s = (int)(200 - (200 / (pz + 2)) * pz);
        if (!inside(x, y, left, top, left + s, top + s) || fade < 0.2f) continue;
        const float dx = (float)(left + s / 2 - x), dy = (float)(top + s / 2 - y);
        if ((int)sqrtf(dx * dx + dy * dy) <= 0.82 * (s / 2)) return k;
    }
    return 20;
}
