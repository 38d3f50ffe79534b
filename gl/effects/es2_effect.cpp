// One frame of the running effect: the common part and the special page's drift (mode 4).
#include <cstdio>
#include <cstdlib>

#include "gl/effects/effects.h"
#include "gl/render_mode.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"

// Es2_Effect prepares each frame and hands it to the effect of the current render_mode; it returns
// 0 only when the pointer is up and render_3d_on is still set. effect_drift moves object 0 alone
// and keeps its motion in the object's fields: the sign of fPositionY0 tells falling (negative)
// from rising, and a fresh object's 0 turns to -1 on its first frame, so it starts by falling.
void effect_drift(EffectFrame& f) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    GLAPP_Object* o = GL_Object[0];
    if (o == nullptr) return;
    float limit = 260.0f - o->fPositionZ;
    float xmax = limit * 16.0f / 9.0f;
    if (o->fPositionX > xmax) o->fPositionX = xmax;
    if (o->fPositionX < -xmax) o->fPositionX = -xmax;
    place_object(f.window, o, o->fPositionX, o->fPositionY, o->fPositionZ);
    o->fPositionY += o->fVelocityY;
    o->fVelocityY -= 1.0f;
    if (o->fPositionY0 < 0) {
        printf("Object[i]->fPositionY=%f zzz=%f\n", o->fPositionY, limit);
        if (o->fPositionY < 100.0f - limit) {
            o->fPositionY0 = 1.0f;  // bounce
            o->fVelocityY = -o->fVelocityY;
        }
    } else if (o->fPositionY >= limit - 100.0f || o->fVelocityY < 1.0f) {
        o->fPositionY0 = -1.0f;
        o->fVelocityY = 0;
    }
    if (o->fPositionZ >= 0) iBackIndex = 0;
    DrawObject(f.window, o, 3, GL_LINEAR);
    o->fPositionZ += 1.0f;
    if (o->fPositionZ >= 300.0f) {
        o->fPositionZ = -800.0f;
        o->fPositionX = (float)(rand() % 1080);
        o->fPositionY = 800.0f;
        o->fVelocityY = 0;
    }
}

int Es2_Effect(ThreedWindowThread* window) {
    int savex = g_save_mousex, savey = g_save_mousey;
    // init_Object_Es2 leaves frame_count one below totalDrawCount, so the objects are not built
    // again on the next frame.
    if (frame_count == totalDrawCount) init_Object_Es2(window);
    EffectFrame f{window, {}, savex == -1 || savey == -1};
    get_object_surface(-1, &f.area, &f.area);
    // The effects divide by the area's width and height, so neither may be 0.
    if (f.area.w == 0 || f.area.h == 0) f.area = {0, 0, 1280, 720};
    // After release the last drag stays in g_es2, where the effects carry it on.
    if (!f.released) {
        g_es2.bak_mousex = g_cur_mousex;
        g_es2.bak_mousey = g_cur_mousey;
        g_es2.bak_savex = savex;
        g_es2.bak_savey = savey;
    }
    switch (render_mode) {
    case 0: effect_fold(f); break;
    case 1: effect_slide(f); break;
    // Returns before the reset below, so blending stays on after this mode.
    case 4: effect_drift(f); return 1;
    case 8: effect_chart_disks(f); break;
    case 9: effect_chart_flip(f); break;
    case 10: effect_main(f); break;
    default: break;
    }
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    return f.released && render_3d_on != 0 ? 0 : 1;
}
