// The list pages' turns: the song page fold (mode 0) and the singer page slide (mode 1).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gl/effects/effects.h"
#include "gl/render_mode.h"

namespace {
// Turns a drag, the distance in g_es2 from its start to the last pointer position, into the pose
// of the page objects for one frame. While the pointer is down the pose follows it; after release
// complete_released moves the stored pointer on, frame by frame, until the turn is full. It then
// clears render_3d_on and sets frame_count to -3, on which both effects copy direction to
// slide_direction. Directions are 0 right, 1 left, 2 down and 3 up, so 1 or less means a
// horizontal turn.
constexpr double kPi = 3.141592653589793;

// Moves the released pointer on by step along the turn's axis until it lies size from the
// start; there the effect ends.
void complete_released(int dir, int step_x, int step_y, int width, int height) {
    Es2Drag& d = g_es2;
    bool horizontal = dir <= 1;
    int* p = horizontal ? &d.bak_mousex : &d.bak_mousey;
    int s = horizontal ? d.bak_savex : d.bak_savey;
    int size = horizontal ? width : height;
    int step = horizontal ? step_x : step_y;
    *p += (dir == 0 || dir == 2) ? step : -step;
    // The overshoot is cut back to exactly size: from a start of 100 with width 1280 and step 50,
    // 1350 goes to 1400 and is set to 1380.
    if (abs(*p - s) > size) {
        *p = *p > s ? s + size : s - size;
        render_3d_on = 0;
    }
    if (render_3d_on == 0) frame_count = -3;
}

void draw_turned(ThreedWindowThread* w, GLAPP_Object* o, float z, float angle, bool horizontal, int side) {
    if (o == nullptr) return;
    place_object(w, o, o->fOffsetx, o->fOffsety, z);
    esRotate(&o->Mat, angle, horizontal ? 0.0f : 1.0f, horizontal ? 1.0f : 0.0f, 0.0f);
    w->draw_side = side;
    DrawObject(w, o, horizontal ? 3 : 5, GL_LINEAR);
}
}  // namespace

void effect_fold(EffectFrame& f) {
    ThreedWindowThread* w = f.window;
    Es2Drag& d = g_es2;
    if (f.released) complete_released(direction, 50, 20, f.area.w, f.area.h);
    bool horizontal = direction <= 1;
    float r = horizontal ? fabsf((float)(d.bak_mousex - d.bak_savex)) / f.area.w
                         : fabsf((float)(d.bak_mousey - d.bak_savey)) / f.area.h;
    if (r > 1.0f) r = 1.0f;
    float theta = r * 3.14f;
    // Only the sign is taken afresh from the drag; the axis found above is kept.
    if (horizontal) {
        direction = d.bak_savex < d.bak_mousex ? 0 : 1;
    } else {
        direction = d.bak_savey < d.bak_mousey ? 2 : 3;
    }
    float angle = (float)(theta * 180.0 / kPi);
    if (direction == 1 || direction == 3) angle = -angle;
    int back = direction % 2 == 0 ? 9 : 18;  // previous page behind a right or down turn
    int saved_side = w->draw_side;
    for (int i = 0; i < 9; i++) {
        GLAPP_Object* tile = GL_Object[i];
        float z = 0;
        // Sinking by half the width times the sine keeps the nearer edge at depth 0: a tile 400
        // wide lies about 200 back at half way.
        if (horizontal && tile != nullptr) z = -fabsf(truncf(sinf(theta) * tile->Vga_PositionW / 2));
        draw_turned(w, tile, z, angle, horizontal, 0);
        draw_turned(w, GL_Object[back + i], z, angle, horizontal, 1);
    }
    w->draw_side = saved_side;
    if (f.released && frame_count == -3) slide_direction = direction.load();
}

void effect_slide(EffectFrame& f) {
    ThreedWindowThread* w = f.window;
    Es2Drag& d = g_es2;
    GLAPP_Object* a = GL_Object[0];
    if (a == nullptr) return;
    if (f.released) {
        // Uses d.dir as the previous frame left it, and the page object's own size, not the
        // area's, as the distance to cover.
        complete_released(d.dir, 80, 40, a->Vga_PositionW, a->Vga_PositionH);
    } else {
        // The pointer is held inside the area: a drag past its edge stops there.
        d.bak_mousex = std::clamp<int>(d.bak_mousex, f.area.x, f.area.x + f.area.w);
        d.bak_mousey = std::clamp<int>(d.bak_mousey, f.area.y, f.area.y + f.area.h);
    }
    bool horizontal = direction <= 1;
    int dist = horizontal ? abs(d.bak_mousex - d.bak_savex) : abs(d.bak_mousey - d.bak_savey);
    int size = horizontal ? f.area.w : f.area.h;
    // r is a cosine: at 640 of 1280 it is 0.5, acos gives 60 degrees and half is 30. At full
    // distance r is 1 and the angle 0.
    double r = dist >= size ? 1.0 : (double)(size - dist) / size;
    double half = acos(r) / 2;
    float turn = (float)(half * 180 / kPi);
    float ax = a->fOffsetx, ay = a->fOffsety, az, angle, bx, by;
    GLAPP_Object* b;
    if (horizontal) {
        az = -(float)(sin(half) * a->Vga_PositionW / 2);
        bool right = d.bak_savex < d.bak_mousex;
        d.dir = right ? 0 : 1;
        b = GL_Object[right ? 1 : 2];
        angle = right ? turn : 360 - turn;
        ax = right ? a->fOffsetx + dist : a->fOffsetx - dist;
        by = a->fOffsety;
        // b starts one width to the side and reaches its own offset when dist equals that width.
        bx = b == nullptr ? 0 : right ? dist - b->Vga_PositionW + b->fOffsetx : b->fOffsetx - dist + b->Vga_PositionW;
    } else {
        az = -(float)(sin(half) * a->Vga_PositionH / 2);
        bool down = d.bak_savey < d.bak_mousey;
        d.dir = down ? 2 : 3;
        b = GL_Object[down ? 1 : 2];
        angle = down ? turn : 360 - turn;
        // Screen y grows downwards but GL y upwards, so a downward drag is subtracted.
        ay = down ? a->fOffsety - dist : a->fOffsety + dist;
        bx = a->fOffsetx;
        by = b == nullptr ? 0 : down ? b->fOffsety - dist + b->Vga_PositionH : b->fOffsety - b->Vga_PositionH + dist;
    }
    // Once the turn has ended, the outgoing page is left out and only b is drawn.
    if (render_3d_on != 0) {
        place_object(w, a, ax, ay, az);
        esRotate(&a->Mat, angle, horizontal ? 0.0f : 1.0f, horizontal ? 1.0f : 0.0f, 0.0f);
        DrawObject(w, a, horizontal ? 3 : 5, GL_LINEAR);
    }
    if (b != nullptr) {
        place_object(w, b, bx, by, 0);
        DrawObject(w, b, horizontal ? 3 : 5, GL_LINEAR);
    }
    if (f.released && frame_count == -3) slide_direction = direction.load();
}
