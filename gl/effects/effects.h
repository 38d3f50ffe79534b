// Inside of the page-transition effects: the drag state one frame leaves to the next, the
// frame's common inputs and the effect of each render mode (render thread only).
#pragma once
#include "gl/render/gl_window.h"

// Drag state kept from frame to frame: the last pointer position, where the drag began (-1:
// none recorded), the main carousel's counter and the singer slide's direction.
struct Es2Drag {
    int bak_mousex = -1, bak_mousey = -1;
    int bak_savex = -1, bak_savey = -1;
    int step = 0;
    int dir = 0;
};
extern Es2Drag g_es2;

struct EffectFrame {
    ThreedWindowThread* window;
    GL_rect area;   // the effect's screen area, never empty
    bool released;  // the pointer is up: the effect completes on its own
};

void effect_fold(EffectFrame& f);         // mode 0
void effect_slide(EffectFrame& f);        // mode 1
void effect_drift(EffectFrame& f);        // mode 4
void effect_chart_disks(EffectFrame& f);  // mode 8
void effect_chart_flip(EffectFrame& f);   // mode 9
void effect_main(EffectFrame& f);         // mode 10

// Model matrix = the window's model view translated by (x, y, z).
void place_object(ThreedWindowThread* w, GLAPP_Object* o, float x, float y, float z);
// The object's picture rows and the number of pixels that a picture file of the current
// render mode holds (0: the mode reads no file).
int gl_picture_pixels(void);
// load_Image into a buffer of capacity pixels: never more than that is written.
void load_image_bounded(int index, char* p, int capacity);
// x mod m in 0..m-1 for negative x too.
inline int pos_mod(int x, int m) { return ((x % m) + m) % m; }
