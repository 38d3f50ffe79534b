// The per-frame step of the GFX3D page objects (no caller in this machine): the tile flips of
// mode 0, the picture slide of mode 1, the singer row shift of mode 2, the icon turn of mode 3
// and the drift of the special-page icons and the advertisement (mode 4).
#include <cstdlib>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "gl/objects/object_blit.h"
#include "gl/objects/object_layout.h"
#include "gl/objects/page_objects.h"
#include "gl/render_handles.h"
#include "gl/render_mode.h"
#include "gl/render_requests.h"
#include "vexo_vga/3d_ui/vga_3th.h"

namespace {
constexpr int kRowAngle[8] = {0, 25, 30, 35, 40, 45, 50, 55};

// Mode 0: line n of the 3 x 3 tiles starts its flip.
void flip_line(int n, int dir, int frames) {
    const bool columns = dir == 0 || dir == 1, from_end = dir == 1 || dir == 3;
    const int line = from_end ? 2 - n : n;
    GFX3D_Image image = g_Image_Singer[dir == 0 || dir == 2 ? 0 : 2];
    const float turn = from_end ? -180.0f : 180.0f;
    for (int j = 0; j < 3; j++) {
        const int t = columns ? line + 3 * j : 3 * line + j;
        GFX3D_Object o = qob::tile_object(t);
        GFX3D_Rect rect{0, 0, song.sl_c[t].w, song.sl_c[t].h};
        GFX3D_Object_Swap(o, frames, image, &rect);
        GFX3D_Object_Rotate(o, frames, columns ? 0 : turn, columns ? turn : 0, 0, 0, 0);
    }
}

// Mode 1: the outgoing picture leaves toward the side of the turn, the incoming one slides in.
void slide_pictures(int dir, int total) {
    const Rect& a = singer.area;
    const float mx[4] = {(float)a.x, (float)(a.x + a.w), (float)(a.x + a.w / 2), (float)(a.x + a.w / 2)};
    const float my[4] = {(float)(a.y + a.h / 2), (float)(a.y + a.h / 2), (float)a.y, (float)(a.y + a.h)};
    const int d = dir & 3, frames = total * 2 / 3;
    GFX3D_Object out = g_Object_Singer[0], in = g_Object_Singer[1];
    GFX3D_Object_Rotate(out, frames, d >= 2 ? 45.0f : 0, d < 2 ? 45.0f : 0, 0, 0, 0);
    GFX3D_Object_Move(out, frames, mx[d], my[d], 0);
    GFX3D_Object_Scale(out, frames, 0, 0, 0);
    GFX3D_Object_Fade(out, frames, 0.5f);
    const float sx = d == 0 ? a.x + a.w : (d == 1 ? a.x - a.w : a.x);
    const float sy = d == 2 ? a.y + a.h : (d == 3 ? a.y - a.h : a.y);
    GFX3D_Object_Fade(in, 0, 0.7f);
    GFX3D_Object_Move(in, 0, sx, sy, 0);
    GFX3D_Object_Move(in, total, (float)a.x, (float)a.y, 0);
    GFX3D_Object_Fade(in, total, 1.0f);
}

// Mode 2: the row moves one place; the leaving singer goes, the entering one comes in.
void shift_row(int dir, int total) {
    const int step = dir == 1 ? 1 : -1;
    for (int i = 0; i < 8; i++) {
        const int to = i + step;
        if (to < 0 || to > 7) {
            GFX3D_Object_Fade(g_Object_Singer[i], total, 0);
            continue;
        }
        GFX3D_Object_Move(g_Object_Singer[i], total, (float)(720 - 200 * to), 200, (float)to / 3);
        GFX3D_Object_Rotate(g_Object_Singer[i], total, 0, (float)kRowAngle[to], 0, 0, 0);
    }
    GFX3D_Object entering = dir == 1 ? g_Object_Singer_Prev : g_Object_Singer_Next;
    const int slot = dir == 1 ? 0 : 7;
    GFX3D_Object_Move(entering, total, (float)(720 - 200 * slot), 200, (float)slot / 3);
}

// Mode 3: the three icon objects turn so the neighbouring pair comes to the front.
void turn_icons(int dir, int frames) {
    const int shift = dir == 0 || dir == 2 ? 1 : -1;
    const int angle[3] = {-35, 0, 35};
    for (int k = 0; k < 3; k++) {
        const int to = (k + shift + 3) % 3;
        GFX3D_Object_Rotate(g_Object_Singer[k], frames, 0, (float)angle[to], 0, 0, 0);
        GFX3D_Object_Scale(g_Object_Singer[k], frames, to == 1 ? 1.5f : 1.2f, to == 1 ? 1.5f : 1.2f, 1);
    }
}

// Mode 4: icon i falls and bounces while it comes toward the viewer, and restarts far away.
void drift_icon(int i) {
    afPositionY[i] += afVelocityY[i];
    if (afPositionY[i] < 0) {
        afVelocityY[i] += 0.05f;
    } else {
        afPositionY[i] = 0;
        afVelocityY[i] = -afVelocityY[i];
    }
    afPositionZ[i] -= fVeloctityZ;
    if (afPositionZ[i] <= -1) {
        afPositionZ[i] = 8;
        afPositionX[i] = (float)(rand() % 1080);
        afPositionY[i] = (float)(-50 - rand() % 400);
        afVelocityY[i] = 0;
    }
    const float z = afPositionZ[i], y = afPositionY[i];
    GFX3D_Object_Move(g_Object_Icon[i], 0, afPositionX[i], y + 360, z);
    const float limit = -2.0f / 3.0f;
    if (z > limit && z <= 8) {
        GFX3D_Object_Fade(g_Object_Icon[i], 0, 1.0f);
    } else {
        GFX3D_Object_Fade(g_Object_Icon[i], 0, 1 - (limit - z) / (1.0f / 3.0f));
        iFadeIndex = i;
    }
    if (z == 8) iBackIndex = i;
    if (y + 184 > 0) {
        GFX3D_Object_Reflect(g_Object_Icon[i], 0, (y + 184) / 200 * 0.7f, 2 * (y + 184), -2 * y, 1);
    } else {
        GFX3D_Object_Reflect(g_Object_Icon[i], 0, 0, 0, 0, 0);
    }
}
}  // namespace

void UpdateObject(void) {
    const int total = totalDrawCount, frame = frame_count, dir = direction;
    const signed char mode = render_mode;
    const bool first = frame == total;
    if (first) init_Object_x((char*)__FILE_NAME__, __LINE__);
    if (mode == 0) {
        const int starts[3] = {total, total - 10, total - 15};
        for (int n = 0; n < 3; n++)
            if (frame == starts[n]) flip_line(n, dir, total - 15);
    } else if (mode == 1 && first) {
        slide_pictures(dir, total);
    } else if (mode == 2 && first) {
        shift_row(dir, total);
    } else if (mode == 3 && (first || frame == total / 2)) {
        turn_icons(dir, total / 2);
    } else if (mode == 4) {
        for (int i = 0; i < 20; i++) drift_icon(i);
    }
    QOB_LOG(3, "image_index = %d, direction = %d, render_mode = %d", iBackIndex.load(), dir, (int)mode);
    QOB_LOG(3, "frame_count = %d, direction = %d, render_mode = %d", frame, dir, (int)mode);
}

void Render_Adv(void) {
    static Rect previous{0, 0, 0, 0};
    static float x, y, z = 8;
    if (g_hDisplay == nullptr || g_Object_Adv == nullptr) return;
    z -= 0.05f;
    if (z <= 0) {
        z = 8;
        x = (float)(rand() % 1080);
        y = (float)(-50 - rand() % 400);
    }
    GFX3D_Object_Move(g_Object_Adv, 0, x, y + 360, z);
    GFX3D_Object_Draw3D(g_Object_Adv);
    // The projected square, clipped to the screen; empty when it starts outside.
    int left = (int)(x + (640 - x) * z / (z + 2)), top = (int)(y + 360 + (360 - (y + 360)) * z / (z + 2));
    const int s = (int)(200 - (200 / (z + 2)) * z);
    Rect now{left, top, s, s};
    if (left < 0 || top < 0 || left >= 1280 || top >= 720) {
        now = Rect{0, 0, 0, 0};
    } else {
        if (left + s > 1280) now.w = 1280 - left;
        if (top + s > 720) now.h = 720 - top;
    }
    if (previous.w > 0 && previous.h > 0) qob::restore(previous);
    if (now.w > 0 && now.h > 0) qob::blend_frame(now, g_surface_tbuf);
    previous = now;
}
