// The main page (mode 10): the seven-icon carousel's entrance, drag and bounce, the exchange of
// one icon's picture, and the three hot-category cards.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gl/effects/carousel.h"
#include "gl/effects/effects.h"
#include "gl/render_mode.h"
#include "vexo_vga/3d_ui/vga_3th.h"

namespace {
// One entry for each slot position -1 to 7.
struct SlotTable {
    // Position p is entry p + 1: entries 1 to 7 are the resting places, 0 and 8 the outer ones
    // where icons come and go.
    int x[9];
    float scale[9];
    float rot[9];
};
constexpr SlotTable kEntrance = {{-710, -585, -430, -228, 0, 228, 430, 585, 710},
                                 {0.6f, 0.68f, 0.78f, 0.85f, 0.88f, 0.85f, 0.78f, 0.68f, 0.6f},
                                 {-19, -15, -11, -4, 0, 4, 11, 15, 19}};
// Differs from kEntrance only in the two outer entries, so icons rest at the same places in both
// tables. Keep entries 1 to 7 equal, or icons jump between entrance, drag and exchange.
constexpr SlotTable kDrag = {{-681, -585, -430, -228, 0, 228, 430, 585, 681},
                             {0.53f, 0.68f, 0.78f, 0.85f, 0.88f, 0.85f, 0.78f, 0.68f, 0.53f},
                             {-23, -15, -11, -4, 0, 4, 11, 15, 23}};
// Slot edges in pointer x for drags to the right; kLeftBounds serves drags to the left. Widths
// differ, from 125 at the left end to 219 in the middle.
constexpr int kRightBounds[8] = {32, 157, 326, 536, 755, 952, 1134, 1260};
constexpr int kLeftBounds[8] = {21, 146, 314, 525, 744, 954, 1123, 1248};

void draw_icon(ThreedWindowThread* w, int icon, int x, float scale, float rot) {
    GLAPP_Object* o = icon >= 0 && icon < 7 ? GL_Object[icon] : nullptr;
    if (o == nullptr) return;
    o->Mat = w->modelview_matrix;
    esScale(&o->Mat, 0.95f, scale, 1);
    esTranslate(&o->Mat, (float)x, 30, 0);
    esRotate(&o->Mat, rot, 0, 1, 0);
    DrawObject(w, o, 3, GL_LINEAR);
}

// The middle icon in the bounce.
void draw_bouncing(ThreedWindowThread* w, int icon, int step) {
    GLAPP_Object* o = icon >= 0 && icon < 7 ? GL_Object[icon] : nullptr;
    if (o == nullptr) return;
    o->Mat = w->modelview_matrix;
    // As step falls from 9 to -5, the height scale goes 0.91, 1, 0.95 and y goes 34, 43, 38; the
    // values at -5 remain on screen.
    esScale(&o->Mat, 0.95f, 1 - abs(step) * 0.01f, 1);
    esTranslate(&o->Mat, 0, (float)(43 - abs(step)), 0);
    DrawObject(w, o, 3, GL_LINEAR);
}

// Icon between table entries k - 1 and k at num / den of the way (x in integers).
void draw_between(ThreedWindowThread* w, const SlotTable& t, int icon, int k, int num, int den) {
    // k must be 1 to 8. Multiplying before dividing keeps the integer fraction: halfway from -228
    // to 0 gives -114. The scale is not blended but stays that of entry k - 1.
    int x = t.x[k - 1] + (t.x[k] - t.x[k - 1]) * num / den;
    float rot = t.rot[k - 1] + (t.rot[k] - t.rot[k - 1]) * num / den;
    draw_icon(w, icon, x, t.scale[k - 1], rot);
}

void draw_at_rest(ThreedWindowThread* w, const SlotTable& t, int step) {
    for (int p = 0; p < 7; p++) {
        int icon = (iocn_pos_index + p) % 7;
        if (p == 3) {
            draw_bouncing(w, icon, step);
        } else {
            draw_icon(w, icon, t.x[p + 1], t.scale[p + 1], t.rot[p + 1]);
        }
    }
}

// Setting step_index to 7 starts the entrance. Phases 6 to 0 bring in one icon each from the left
// while the earlier ones move a place right, -1 and -2 overshoot and return, and -3 is the bounce:
// 44 frames in all.
void main_entrance(ThreedWindowThread* w) {
    int& step = g_es2.step;
    if (step_index == 7) {
        step = 0;
        step_index = 6;
    }
    int si = step_index;
    if (si >= 0) {
        for (int i = si; i <= 6; i++) draw_between(w, kEntrance, i, i - si + 1, step, 3);
    } else if (si > -3) {
        // The divisor grows with step, so the overshoot slows down: the middle icon stands at 22,
        // 30 and 34, then goes back the same way to 0.
        for (int i = 0; i <= 6; i++) draw_between(w, kEntrance, i, i + 2, step, (step + 1) * 5);
    } else {
        draw_at_rest(w, kEntrance, step);
    }
    if (si >= -1) {
        if (++step > 3) {
            step = si == -1 ? 3 : 1;
            step_index = si - 1;
        }
    } else if (si == -2) {
        if (--step < 0) {
            step_index = -3;
            step = 9;
        }
    } else {
        if (--step < -5) {
            render_3d_on = 0;
            step_index = 0;
        }
    }
}

void main_drag(EffectFrame& f) {
    ThreedWindowThread* w = f.window;
    int& step = g_es2.step;
    int d = main_drag_amount(g_es2.bak_savex, g_es2.bak_mousex);
    if (f.released) {
        // Each drag frame leaves step at 9, so the rotation changes once, in the first frame after
        // the release; the later frames only bounce.
        if (step == 9) iocn_pos_index = main_turn(iocn_pos_index, d);
        draw_at_rest(w, kDrag, step);
        if (--step < -5) render_3d_on = 0;
        return;
    }
    // Stays 0 to 1279 for left drags too: d = -320 gives 960, and main_drag_icon moves on one
    // icon, which then stands a quarter slot left of its place. Positions -1 and 6 show the same
    // icon, leaving on one side and entering on the other.
    int fraction = pos_mod(d, 1280);
    for (int p = -1; p <= 6; p++)
        draw_between(w, kDrag, main_drag_icon(iocn_pos_index, p, d), p + 2, fraction, 1280);
    step = 9;
}

// The exchanged icon drawn once more with its other picture; the compositor keeps the result.
void main_icon_switch(ThreedWindowThread* w) {
    int k = main_3th.req_icon_switch_index;
    if (k >= 0 && k < 7) {
        gl_free_object(GL_Object[k]);
        GL_rect rect = kMainIconRect, source = kMainIconSource;
        GL_Object[k] = CreatOject(w, nullptr, &rect, &source, k + 1);
        // The slot where icon k now stands: with rotation 5, icon 1 gives 3, the middle.
        int p = pos_mod(k + 7 - iocn_pos_index, 7);
        GLAPP_Object* o = GL_Object[k];
        if (o != nullptr && p == 3) {
            // The same scale and height as draw_bouncing at step -5, so the new picture covers the
            // resting one exactly.
            o->Mat = w->modelview_matrix;
            esScale(&o->Mat, 0.95f, 0.95f, 1);
            esTranslate(&o->Mat, 0, 38, 0);
            DrawObject(w, o, 3, GL_LINEAR);
        } else {
            draw_icon(w, k, kEntrance.x[p + 1], kEntrance.scale[p + 1], kEntrance.rot[p + 1]);
        }
    }
    render_3d_on = 0;
}

void hot_cards(ThreedWindowThread* w) {
    static const float kX[3] = {-300, 0, 300}, kY[3] = {36, 50, 36}, kScale[3] = {0.9f, 1.0f, 0.9f};
    static const float kRotY[3] = {-15, 0, 15}, kRotX[3] = {10, 0, 10};
    for (int i = 0; i < 3; i++) {
        GLAPP_Object* o = GL_Object[i];
        if (o == nullptr) continue;
        place_object(w, o, kX[i], kY[i], 1);
        esScale(&o->Mat, 1, kScale[i], 1);
        esRotate(&o->Mat, kRotY[i], 0, 1, 0);
        esRotate(&o->Mat, kRotX[i], 1, 0, 0);
        DrawObject(w, o, 3, GL_LINEAR);
    }
    render_3d_on = 0;
}
}  // namespace

int main_drag_amount(int savex, int mousex) {
    int d = 0;
    if (savex < mousex) {
        for (int i = 0; i < 7; i++) {
            const int* b = kRightBounds;
            if (b[i + 1] <= savex) continue;
            if (b[i] > mousex) break;
            // Each slot counts 1280 whatever its width. From 600 to 800, 155 of 219 pixels give
            // 905 and 45 of 197 give 292, together 1197. Travel outside the edges adds nothing.
            d += (std::min(mousex, b[i + 1]) - std::max(savex, b[i])) * 1280 / (b[i + 1] - b[i]);
        }
    } else if (mousex < savex) {
        for (int i = 0; i < 7; i++) {
            const int* b = kLeftBounds;
            if (b[i + 1] <= mousex) continue;
            if (b[i] > savex) break;
            d -= (std::min(savex, b[i + 1]) - std::max(mousex, b[i])) * 1280 / (b[i + 1] - b[i]);
        }
    }
    return d;
}

int main_turn(int iocn, int d) {
    // A partial slot counts as a whole one.
    if (d % 1280 == 0) {
        iocn -= d / 1280;
    } else if (d < 1) {
        // The division drops the fraction, so 1 is added for the partial slot: -1500 gives 1 + 1,
        // two icons on. To the right, 1500 goes two back.
        iocn += 1 - d / 1280;
    } else {
        iocn -= d / 1280 + 1;
    }
    return pos_mod(iocn, 7);
}

int main_drag_icon(int iocn, int p, int d) { return pos_mod(iocn + p + 7 - d / 1280 + (d < 0 ? 1 : 0), 7); }

void effect_main(EffectFrame& f) {
    ThreedWindowThread* w = f.window;
    w->draw_side = 0;
    // Category 1 draws its cards only with direction 0, and categories other than 0 and 1 draw
    // nothing.
    if (main_3th.cur_cate == 1) {
        if (direction == 0) hot_cards(w);
        return;
    }
    if (main_3th.cur_cate != 0) return;
    switch (direction) {
    case 0: main_entrance(w); break;
    case 1: main_drag(f); break;
    case 2: main_icon_switch(w); break;
    default: break;
    }
}
