// Hit test, rectangle comparison and the animation step of the 3-D skin.
#include <algorithm>

#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/frame/vga_frame.h"

bool pointer_in(const Rect& rect) {
    const int x = g_cur_mousex, y = g_cur_mousey;
    // A rectangle at x 10 with width 10 takes x from 11 to 19; one of width or height 1 or less
    // can never be hit.
    return rect.x < x && x < rect.x + rect.w && rect.y < y && y < rect.y + rect.h;
}

bool valid_range(Rect rect) {
    if (!pointer_in(rect)) return false;
    g_chang_mouse_flag = 1;
    return true;
}

bool rect_equ_cmp(Rect rect1, Rect rect2) {
    return rect1.x == rect2.x && rect1.y == rect2.y && rect1.w == rect2.w && rect1.h == rect2.h;
}

void rect_set(Rect* t, Rect s) { *t = s; }

void move_to_target_(int* b, int t, int step) {
    const int e = *b - t;
    // From 100 to 90 with step 4 the values run 98, 96, 95, 94 and so on. Below step the division
    // would give 0 and the motion would stall, hence the single pixels.
    if (e >= step || -e >= step)
        *b -= e / step;  // truncates towards zero
    else if (e > 0)
        (*b)--;
    else if (e < 0)
        (*b)++;
}

void move_to_target(Rect* b, Rect t, const int step) {
    move_to_target_(&b->x, t.x, step);
    move_to_target_(&b->y, t.y, step);
    move_to_target_(&b->w, t.w, step);
    move_to_target_(&b->h, t.h, step);
}

void update_windows(int* x1, int* y1, int* w1, int* h1, int x, int y, int w, int h) {
    // All four results are worked out before any is written, since the far edges need the old
    // origin. Spans 10 to 30 and 25 to 55 give x 10, width 45.
    const int nx = std::min(*x1, x), ny = std::min(*y1, y);
    const int nw = std::max(*x1 + *w1, x + w) - nx, nh = std::max(*y1 + *h1, y + h) - ny;
    *x1 = nx;
    *y1 = ny;
    *w1 = nw;
    *h1 = nh;
}
