// The chart page: nine disks flying onto an elliptical carousel and turning with a drag
// (mode 8), and the chart list flip (mode 9).
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "gl/effects/carousel.h"
#include "gl/effects/effects.h"
#include "gl/render_mode.h"
#include "platform/host/plat_fs.h"

namespace {
constexpr double kPi = 3.141592653589793;
// The tangent of 62 degrees: the disks lie on a plane tilted this far, so each unit of depth lifts
// a disk by about 1.88 units of y.
constexpr double kTan62 = 1.8807264653463318;

void draw_tilted(ThreedWindowThread* w, GLAPP_Object* o) {
    place_object(w, o, o->fPositionX, o->fPositionY, o->fPositionZ);
    esRotate(&o->Mat, o->fRotationX, 1, 0, 0);
    w->draw_side = 0;
    DrawObject(w, o, 5, GL_LINEAR);
}

// One step of 5 along the way from start to target; exactly the target at 100.
void advance_disk(int i) {
    GLAPP_Object* o = GL_Object[i];
    // A counter of 0 means the disk has not started and stays at its start place. Counters 5 to 95
    // make 19 moves, and 100 sets the target itself, so rounding in the sums does not last.
    if (o == nullptr || top_step[i] == 0) return;
    if (top_step[i] >= 100) {
        o->fPositionX = o->fPositionX1;
        o->fPositionY = o->fPositionY1;
        o->fPositionZ = o->fPositionZ1;
        o->fRotationX = o->fRotationX1;
        return;
    }
    o->fPositionX += 5 * o->fPositionX0;
    o->fPositionY += 5 * o->fPositionY0;
    o->fPositionZ += 5 * o->fPositionZ0;
    o->fRotationX += 5 * o->fRotationX0;
}

// Disks start in mirrored pairs from the back (0 and 8) to the single front disk 4. A counter
// gains 5 a frame and passing 50 starts the next disk, so disk 1 starts in frame 11, disk 4 in
// frame 41, and frame 60 ends the entrance. It relies on the counters and targets that
// chart_entrance_places sets.
void chart_entrance(EffectFrame& f, const int* order) {
    for (int i = 0; i < 9; i++) {
        if (top_step[i] >= 100 || (top_step[i] == 0 && i != 0)) continue;
        top_step[i] += 5;
        if (top_step[i] > 50 && i != 8 && top_step[i + 1] == 0) {
            top_step[i + 1] += 5;  // the next pair starts
            break;
        }
    }
    // Disks 5 to 8 copy their mirror disks 3 to 0; whatever the loop above added to them is
    // overwritten here.
    for (int i = 0; i < 4; i++) top_step[8 - i] = top_step[i];
    // Disk 4 starts last, so its 100 means that the others have arrived. The next call then goes
    // to chart_browse.
    if (top_step[4] > 99) {
        step_index = 1;
        for (int i = 0; i < 9; i++) {
            GLAPP_Object* o = GL_Object[i];
            if (o == nullptr) continue;
            fPositionX[i] = o->fPositionX1;
            fPositionY[i] = o->fPositionY1;
            fPositionZ[i] = o->fPositionZ1;
            fRotationX[i] = o->fRotationX1;
            printf(" %f %f  %f\n", o->fPositionX1, o->fPositionY1, o->fPositionZ1);
        }
        render_3d_on = 0;
        frame_count = -3;
    }
    for (int i = 0; i < 9; i++) advance_disk(i);
    for (int i = 0; i < 9; i++)
        if (GL_Object[order[i]] != nullptr) draw_tilted(f.window, GL_Object[order[i]]);
}

// Starts one turn of one place in the direction of the recorded drag.
void start_turn() {
    Es2Drag& d = g_es2;
    // Each disk takes over the target of its neighbour at i + s; a drag without movement counts as
    // one to the left.
    int s = d.bak_savex < d.bak_mousex ? 1 : -1;
    iocn_pos_index = pos_mod(iocn_pos_index + s, 9);
    for (int i = 0; i < 9; i++) top_index[i] = (i + iocn_pos_index) % 9;
    // Marks the drag as used: chart_browse starts a turn only while this is not -1, so the
    // following frames just continue it.
    d.bak_savex = -1;
    // The new targets are gathered first; written straight into the objects, they would replace
    // targets that a later disk still has to read.
    float x1[9] = {}, y1[9] = {}, z1[9] = {};
    for (int i = 0; i < 9; i++) {
        GLAPP_Object* o = GL_Object[pos_mod(i + s, 9)];
        if (o == nullptr) continue;
        x1[i] = o->fPositionX1;
        y1[i] = o->fPositionY1;
        z1[i] = o->fPositionZ1;
    }
    for (int i = 0; i < 9; i++) {
        top_step[i] = 0;
        GLAPP_Object* o = GL_Object[i];
        if (o == nullptr) continue;
        o->fPositionX1 = x1[i];
        o->fPositionY1 = y1[i];
        o->fPositionZ1 = z1[i];
        o->fRotationY1 = s == 1 ? 180.0f : -180.0f;
        // Tenths of the way, matching the ten counts of step_turn; the half turn gives 18 degrees
        // a step.
        o->fPositionX0 = (o->fPositionX1 - o->fPositionX) / 10;
        o->fPositionY0 = (o->fPositionY1 - o->fPositionY) / 10;
        o->fPositionZ0 = (o->fPositionZ1 - o->fPositionZ) / 10;
        o->fRotationY0 = (o->fRotationY1 - o->fRotationY) / 10;
    }
}

// Nine moves of a tenth, then the target itself. The angle runs 18, 36 and on to 162 degrees, then
// drops to 0 instead of 180, so the next turn starts from 0 again.
void step_turn() {
    for (int i = 0; i < 9; i++) top_step[i]++;
    if (top_step[0] == 10) {
        render_3d_on = 0;
        frame_count = -3;
    }
    for (int i = 0; i < 9; i++) {
        GLAPP_Object* o = GL_Object[i];
        if (o == nullptr) continue;
        if (top_step[i] >= 10) {
            o->fPositionX = fPositionX[i] = o->fPositionX1;
            o->fPositionY = fPositionY[i] = o->fPositionY1;
            o->fPositionZ = fPositionZ[i] = o->fPositionZ1;
            o->fRotationY = 0;
        } else {
            o->fPositionX += o->fPositionX0;
            o->fPositionY += o->fPositionY0;
            o->fPositionZ += o->fPositionZ0;
            o->fRotationY += o->fRotationY0;
        }
    }
}

// Disks turned about the vertical axis, each lifted by its depth behind the front disk.
void draw_turning(ThreedWindowThread* w, const int* order, const float* x, const float* z, const float* rot,
                  bool by_angle) {
    GLAPP_Object* front = GL_Object[order[8]];
    float front_z = front != nullptr ? z[order[8]] : 0;
    for (int n = 0; n < 9; n++) {
        int i = order[n];
        GLAPP_Object* o = GL_Object[i];
        if (o == nullptr) continue;
        // The height follows from the z passed in, not from fPositionY, so a disk stays on the
        // tilted plane during a drag too. With the default ellipse the rearmost disks rest 300
        // behind the front one and rise by about 564.
        float y = (float)fabs((z[i] - front_z) * kTan62) + o->fOffsety;
        place_object(w, o, x[i], y, z[i]);
        esRotate(&o->Mat, rot[i], 0, 1, 0);
        // In a turn the fifth step, at 90 degrees, still shows side 0 and the sixth, at 108, shows
        // side 1. A drag passes false and keeps side 0.
        w->draw_side = by_angle && fabsf(rot[i]) > 90 ? 1 : 0;
        DrawObject(w, o, 3, GL_LINEAR);
    }
}

// During a drag the places are worked out in local arrays and the objects keep their resting
// values. After the release, the first frame changes the recorded drag into a turn and later
// frames step it.
void chart_browse(EffectFrame& f, const int* order) {
    Es2Drag& d = g_es2;
    float x[9] = {}, z[9] = {}, rot[9] = {};
    if (f.released) {
        bool recorded = d.bak_savex != -1;
        if (recorded) {
            start_turn();
        } else if (top_step[0] == 10) {
            // A tap between two frames: no drag to follow, so no turn.
            render_3d_on = 0;
            frame_count = -3;
        }
        // The frame that starts a turn also takes its first step. After a tap nothing may be
        // stepped: step_turn would count from 10 to 11 and miss the exact 10 that ends it.
        if (render_3d_on != 0) step_turn();
        for (int i = 0; i < 9; i++) {
            if (GL_Object[i] == nullptr) continue;
            x[i] = GL_Object[i]->fPositionX;
            z[i] = GL_Object[i]->fPositionZ;
            rot[i] = GL_Object[i]->fRotationY;
        }
        draw_turning(f.window, order, x, z, rot, true);
        return;
    }
    float dist = 0, angle = 0;
    int k_step = 1;
    if (d.bak_savex > 0 && d.bak_savey > 0) {
        dist = (float)abs(d.bak_mousex - d.bak_savex);
        // The drag is taken as an arc on a circle with half the area's width as radius: in an area
        // 1280 wide, 320 pixels give 0.5 radians, about 28.6 degrees.
        angle = (float)(dist / (f.area.w / 2.0) * 180 / kPi);
        if (d.bak_mousex < d.bak_savex) {
            angle = -angle;
            // Eight places on is one place back modulo 9, the same neighbour start_turn picks for
            // a drag to the left.
            k_step = 8;
        }
    }
    for (int j = 0; j < 9; j++) {
        GLAPP_Object* o = GL_Object[j];
        GLAPP_Object* k = GL_Object[(j + k_step) % 9];
        if (o == nullptr || k == nullptr) continue;
        // A drag over the full width is worth one place, so half the width puts a disk midway
        // between its own target and its neighbour's.
        x[j] = o->fPositionX1 + (k->fPositionX1 - o->fPositionX1) * dist / f.area.w;
        z[j] = o->fPositionZ1 + (k->fPositionZ1 - o->fPositionZ1) * dist / f.area.w;
        rot[j] = angle;
    }
    draw_turning(f.window, order, x, z, rot, false);
}

// The disks leave to the sides, started by z-order pairs.
void chart_exit(EffectFrame& f, const int* order) {
    // Pairs go by drawing order, order[0] with order[1] and so on, and the front disk leaves last
    // and alone. The counters must be 0 when the exit begins; left at 100 they would end it in the
    // first frame.
    for (int p = 0; p < 9; p += 2) {
        int i = order[p];
        if (top_step[i] >= 100 || (top_step[i] == 0 && p != 0)) continue;
        top_step[i] += 5;
        if (top_step[i] > 50 && p != 8 && top_step[order[p + 2]] == 0) {
            top_step[order[p + 2]] += 5;
            break;
        }
    }
    for (int p = 1; p < 9; p += 2) top_step[order[p]] = top_step[order[p - 1]];
    if (top_step[order[8]] > 99) {
        render_3d_on = 0;
        frame_count = -3;
    }
    for (int n = 0; n < 9; n++) {
        GLAPP_Object* o = GL_Object[order[n]];
        if (o == nullptr) continue;
        if (top_step[order[n]] != 0) {
            // The sign of x picks the side and the move never changes it; a disk at 0 goes right.
            // Each frame covers 5% of the remaining way, so the front disk's 20 moves from 0 bring
            // it to about 1026.
            float target = o->fPositionX < 0 ? -1600.0f : 1600.0f;
            o->fPositionX += (target - o->fPositionX) * 0.05f;
        }
        draw_tilted(f.window, o);
    }
}
}  // namespace

void chart_read_ellipse(float* a, float* b) {
    *a = 600;
    *b = 150;
    FILE* file = plat_fopen("/tmp/top_xxx", "r");
    if (file == nullptr) return;
    // Read into locals, so a file with only one number cannot pair its a with the default b.
    float x = 0, y = 0;
    int got = fscanf(file, "%f,%f", &x, &y);
    fclose(file);
    // Places 1 and 7 lie at x 465: a narrower ellipse has none there.
    if (got != 2 || !std::isfinite(x) || !std::isfinite(y) || x < 465) return;
    *a = x;
    *b = y;
}

void chart_entrance_places(void) {
    float a, b;
    chart_read_ellipse(&a, &b);
    static const float kX[9] = {-180, -465, -630, -300, 0, 300, 630, 465, 180};
    float z[9];
    z[0] = -b;
    // The x places are fixed and the ellipse only supplies their depth: with 600 x 150, place 1
    // gets about -94.8 and place 3 gets 129.9 - 40 = 89.9.
    z[1] = -sqrtf((1 - 465.0f * 465.0f / a / a) * b * b);
    z[2] = 0;
    z[3] = sqrtf((1 - 300.0f * 300.0f / a / a) * b * b) - 40;
    z[4] = b;
    for (int i = 0; i < 4; i++) z[8 - i] = z[i];
    for (int i = 0; i < 9; i++) {
        top_xx_a[i] = kX[i];
        top_zz_a[i] = z[i];
        top_step[i] = 0;
        GLAPP_Object* o = GL_Object[i];
        if (o == nullptr) continue;
        o->fPositionX1 = kX[i];
        // Shifted by b, so the front disk rests at z 0 and the rearmost at -2b, which is -300 by
        // default.
        o->fPositionZ1 = z[i] - b;
        o->fPositionY1 = (float)fabs(o->fPositionZ1 * kTan62) + o->fOffsety;
        o->fRotationX1 = 0;
        o->fPositionX = o->fOffsetx - 800;
        o->fPositionY = -100;
        o->fPositionZ = 500;
        o->fRotationX = -45;
        // Hundredths of the way, because the counters run to 100: the front disk goes from z 500
        // to 0, so -5 a count and -25 a frame.
        o->fPositionX0 = (o->fPositionX1 - o->fPositionX) / 100;
        o->fPositionY0 = (o->fPositionY1 - o->fPositionY) / 100;
        o->fPositionZ0 = (o->fPositionZ1 - o->fPositionZ) / 100;
        o->fRotationX0 = (o->fRotationX1 - o->fRotationX) / 100;
    }
    step_index = 0;
    iocn_pos_index = 0;
    for (int i = 0; i < 9; i++) top_index[i] = i;
}

// step_index picks the phase, and values other than 0, 1 and 3 draw nothing. The order is taken
// before the phase moves the disks and ends with the front one, since blending needs what lies
// behind to be drawn already.
void effect_chart_disks(EffectFrame& f) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    int saved_side = f.window->draw_side;
    int order[9];
    z_sort(order);
    switch (step_index) {
    case 0: chart_entrance(f, order); break;
    case 1: chart_browse(f, order); break;
    case 3: chart_exit(f, order); break;
    default: break;
    }
    f.window->draw_side = saved_side;
}

void effect_chart_flip(EffectFrame& f) {
    ThreedWindowThread* w = f.window;
    Es2Drag& d = g_es2;
    glDisable(GL_DEPTH_TEST);
    if (f.released) {
        d.bak_mousex += direction == 1 ? 40 : -40;
        if (abs(d.bak_mousex - d.bak_savex) > f.area.w) {
            // Held at exactly one width, so the last frame shows 180 degrees and no more. In an
            // area 1280 wide, a release 200 to the right ends in the 28th frame.
            d.bak_mousex = d.bak_mousex > d.bak_savex ? d.bak_savex + f.area.w : d.bak_savex - f.area.w;
            render_3d_on = 0;
            frame_count = -3;
        }
    }
    double r = fabs((double)(d.bak_mousex - d.bak_savex)) / f.area.w;
    double a = r * kPi;
    float angle = (float)(r * 180);
    if (d.bak_mousex < d.bak_savex) {
        direction = 0;
        angle = -angle;
    } else {
        direction = 1;
    }
    // Shows the finished flip whatever the drag says; a is set as well, so the depth below comes
    // out at about 0.
    if (topsong_flag == 1) {
        a = kPi;
        angle = direction == 0 ? -180.0f : 180.0f;
    }
    // The sheet moves back by up to a quarter of the width at 90 degrees and returns to 0 at both
    // ends.
    float depth = -(float)(sin(a) * f.area.w / 4);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    int saved_side = w->draw_side;
    for (int i = 0; i < 4; i++) {
        GLAPP_Object* o = GL_Object[i];
        if (o == nullptr) continue;
        // Object 0 is drawn at every angle. Object 1 shows up to 90 degrees either way; beyond
        // that, object 2 replaces it to the right and object 3 to the left.
        bool shown = i == 0 || (i == 1 && angle >= -90 && angle <= 90) || (i == 2 && angle > 90) ||
                     (i == 3 && angle < -90);
        o->fRotationY = angle;
        if (!shown) continue;
        place_object(w, o, o->fOffsetx, o->fOffsety, depth);
        esRotate(&o->Mat, angle, 0, 1, 0);
        w->draw_side = fabsf(angle) >= 90 ? 1 : 0;
        DrawObject(w, o, 3, GL_LINEAR);
    }
    w->draw_side = saved_side;
    // Only on the frame that ends a flip: -1 becomes 1 for left or 2 for right, and another value
    // goes back to -1.
    if (f.released && frame_count == -3) slide_direction = slide_direction == -1 ? (signed char)(direction + 1) : -1;
}
