// The GFX3D objects of each render mode: made from the page's layout, drawn back to front, and
// the frame buffer cleared around the animated area.
#include <sys/time.h>

#include "core/log/vexo_debug.h"
#include "gl/objects/object_blit.h"
#include "gl/objects/object_layout.h"
#include "gl/objects/page_objects.h"
#include "gl/render_handles.h"
#include "gl/render_mode.h"
#include "gl/render_requests.h"
#include "platform/host/plat_clock.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_pointer.h"

// The ninth song tile of mode 0 (the shared object table holds eight).
static GFX3D_Object g_Object_Tile8;  // main thread

// Returns a reference so that make_tiles can store a new handle through it. Indexes 0 to 7 are the
// same slots that modes 1, 2 and 3 fill with their own objects, so the handles found there belong
// to whichever mode was built last.
GFX3D_Object& qob::tile_object(int i) { return i < 8 ? g_Object_Singer[i] : g_Object_Tile8; }

namespace {
GFX3D_Object& tile(int i) { return qob::tile_object(i); }

GFX3D_Object make(GFX3D_Image image, GFX3D_Rect rect) {
    return GFX3D_Object_Create(g_hDisplay, image, &rect, GFX3D_ObjectType_Rectangle, nullptr, 0);
}

// The second argument of these calls is the frame count that object_update.cpp passes for its
// animations. With 0 the object takes the pose at once, unrotated and at full size, which is the
// state a later animation starts from.
void place(GFX3D_Object o, float x, float y, float z) {
    GFX3D_Object_Move(o, 0, x, y, z);
    GFX3D_Object_Rotate(o, 0, 0, 0, 0, 0, 0);
    GFX3D_Object_Scale(o, 0, 1, 1, 1);
}

// Puts the saved page back where the new objects will be drawn. In mode 2 the page bar is redrawn
// after both restores, with g_page_bar_flag at 2 just for that call; the flag is left at 0
// whatever it held before.
void restore_area(signed char mode) {
    switch (mode) {
        case 0: qob::restore(song.area); break;
        case 1: qob::restore(singer.area); break;
        case 2:
            qob::restore(qob::kSingerRowArea);
            qob::restore(qob::kSingerFrameArea);
            g_page_bar_flag = 2;
            ShowPageBarOn3DSurface();
            g_page_bar_flag = 0;
            break;
        case 3: qob::restore(qob::main_band()); break;
        default: break;
    }
}

// All nine tiles are cut from one image. Each rectangle is measured from tile 0, so together the
// tiles show the whole picture: with tile 0 at x = 100 and tile 1 at x = 310, tile 1 is cut from x
// = 210 but placed at 310.
void make_tiles(void) {
    for (int i = 0; i < 9; i++) {
        const Rect& t = song.sl_c[i];
        tile(i) = make(g_Image_Singer[1], GFX3D_Rect{t.x - song.sl_c[0].x, t.y - song.sl_c[0].y, t.w, t.h});
        place(tile(i), (float)t.x, (float)t.y, 0);
    }
}

void make_pictures(void) {
    for (int i = 0; i < 3; i++) {
        // Objects 0 and 2 show image 1, the outgoing picture. Object 1 is the incoming one that
        // slide_pictures moves in: image 0 for directions 0 and 2, image 2 otherwise.
        const int image = i != 1 ? 1 : (direction == 0 || direction == 2 ? 0 : 2);
        g_Object_Singer[i] = make(g_Image_Singer[image], GFX3D_Rect{0, 0, singer.area.w, singer.area.h});
        place(g_Object_Singer[i], (float)singer.area.x, (float)singer.area.y, 0);
    }
}

// Takes the handle variable by reference, so the old object is released and the same variable then
// holds its replacement. A copy of the handle taken earlier must not be used afterwards.
void remake(GFX3D_Object& o, GFX3D_Image image, GFX3D_Rect rect) {
    GFX3D_Object_Destroy(o);
    o = make(image, rect);
}

// A singer picture, or a name's reflection: reflected and anti-aliased.
void singer_like(GFX3D_Object& o, GFX3D_Image image, GFX3D_Rect rect, float reflect_height) {
    remake(o, image, rect);
    // The reflection height passed in equals the height of the rectangle, 360 for a picture and 32
    // for a name.
    GFX3D_Object_Reflect(o, 0, 0.75f, reflect_height, 0, 1);
    GFX3D_Object_AntiAlias(o, 0, 2.0f);
}

// The name is the 160 x 32 strip at y = 360 of the singer's image, just below the 270 x 360
// picture, where draw_name writes it. Rows are 35 pixels apart: row 0 lands at y = 235 and row 7
// at 480, while the neighbours use rows -1 and 8, at 200 and 515.
void name_objects(GFX3D_Object& name, GFX3D_Object& reflection, GFX3D_Image image, int row) {
    const GFX3D_Rect rect{0, 360, 160, 32};
    remake(name, image, rect);
    GFX3D_Object_Move(name, 0, 1020, (float)(235 + 35 * row), 0);
    GFX3D_Object_Fade(name, 0, 0.85f);
    singer_like(reflection, image, rect, 32);
}

// The pictures and the name reflections get no position here. place_row sets it for the eight
// visible singers before the hover redraw draws them.
void make_singers(void) {
    const GFX3D_Rect picture{0, 0, 270, 360};
    for (int i = 0; i < 8; i++) {
        singer_like(g_Object_Singer[i], g_Image_Singer[i], picture, 360);
        if (i == 7) {
            singer_like(g_Object_Singer_Next, g_Image_Singer_Next, picture, 360);
            singer_like(g_Object_Singer_Prev, g_Image_Singer_Prev, picture, 360);
            remake(g_Object_Frame, g_Image_Frame, GFX3D_Rect{0, 0, 210, 320});
            GFX3D_Object_Move(g_Object_Frame, 0, 990, 210, 0);
            GFX3D_Object_Scale(g_Object_Frame, 0, 1, 1, 1);
            GFX3D_Object_Fade(g_Object_Frame, 0, 1.0f);
        }
        name_objects(g_Object_SingerName[i], g_Object_SingerName_1[i], g_Image_Singer[i], i);
        if (i == 7) {
            name_objects(g_Object_SingerName_Next, g_Object_SingerName_Next_1, g_Image_Singer_Next, 8);
            name_objects(g_Object_SingerName_Prev, g_Object_SingerName_Prev_1, g_Image_Singer_Prev, -1);
        }
    }
}

void make_icons(void) {
    const int angle_Y[3] = {-35, 0, 35};
    for (int k = 0; k < 3; k++) {
        remake(g_Object_Singer[k], g_Image_Singer[k], GFX3D_Rect{0, 0, qob::icon_w(k), qob::icon_h(k)});
        GFX3D_Object_AntiAlias(g_Object_Singer[k], 0, 5.0f);
        QOB_LOG(1, "angle_Y[0] = %d\n", angle_Y[0]);
        GFX3D_Object_Rotate(g_Object_Singer[k], 0, 0, (float)angle_Y[k], 0, 0, 0);
        GFX3D_Object_Reflect(g_Object_Singer[k], 0, 0.8f, 60, 0, 0);
    }
    const int w0 = qob::icon_w(0), w1 = qob::icon_w(1), w2 = qob::icon_w(2);
    GFX3D_Object_Scale(g_Object_Singer[1], 0, 1.5f, 1.5f, 1.5f);
    // The middle icon is centred, then moved left by half a slot. With an object width of 300 and
    // a slot width of 120, x is 190 + 300 - 60 = 430; a height of 200 gives y = 260 - 80 = 180.
    GFX3D_Object_Move(g_Object_Singer[1], 0, (float)((1280 - 3 * w1) / 2 + w1 - main_3th.pos_c[1].w / 2),
                      (float)((720 - qob::icon_h(1)) / 2 - 80), 0);
    GFX3D_Object_Scale(g_Object_Singer[0], 0, 1.2f, 1.2f, 1.2f);
    // The side icons reach past the screen edges: with a width of 300 the left one starts at 20 -
    // 75 = -55, and the right one at 985, ending at 1285 before scaling.
    GFX3D_Object_Move(g_Object_Singer[0], 0, (float)(20 - w0 / 4), (float)((720 - qob::icon_h(0)) / 2 - 50), 0);
    GFX3D_Object_Scale(g_Object_Singer[2], 0, 1.2f, 1.2f, 1.2f);
    GFX3D_Object_Move(g_Object_Singer[2], 0, (float)(1285 - w2), (float)((720 - qob::icon_h(2)) / 2 - 50), 0);
}
}  // namespace

void init_Object_x(char*, int) {
    // The mode is read once, so the restored area and the objects built belong to the same mode.
    // Mode 4 falls through to the default in both switches, so nothing is restored or made for it.
    const signed char mode = render_mode;
    restore_area(mode);
    const uint64_t start = plat_clock_us();
    switch (mode) {
        case 0: make_tiles(); break;
        case 1: make_pictures(); break;
        case 2: make_singers(); break;
        case 3: make_icons(); break;
        default: break;
    }
    // Covers the making of the objects but not the restore before it. Microseconds are split for
    // printing, so 1234567 shows as 1.234567.
    const uint64_t spent = plat_clock_us() - start;
    QOB_LOG(3, "%d.%06d seconds =============================", (int)(spent / 1000000), (int)(spent % 1000000));
}

void Draw_3DObject(void) {
    const signed char mode = render_mode;
    const int dir = direction;
    if (mode == 0) {
        for (int i = 0; i < 9; i++) GFX3D_Object_Draw3D(tile(i));
    } else if (mode == 1) {
        GFX3D_Object_Draw3D(g_Object_Singer[0]);
        GFX3D_Object_Draw3D(g_Object_Singer[1]);
    } else if (mode == 2) {
        GFX3D_Object_Draw3D(g_Object_Frame);
        if (dir == 1) {
            GFX3D_Object_Draw3D(g_Object_Singer_Next);
            GFX3D_Object_Draw3D(g_Object_SingerName_Next);
            GFX3D_Object_Draw3D(g_Object_SingerName_Next_1);
        }
        // Singer i stands at depth i / 3, so counting down draws the farthest first and leaves
        // singer 0 on top. Next comes before the row and Prev after it for the same reason.
        for (int i = 7; i >= 0; i--) {
            GFX3D_Object_Draw3D(g_Object_Singer[i]);
            GFX3D_Object_Draw3D(g_Object_SingerName[i]);
            GFX3D_Object_Draw3D(g_Object_SingerName_1[i]);
        }
        if (dir == 0) {
            GFX3D_Object_Draw3D(g_Object_Singer_Prev);
            GFX3D_Object_Draw3D(g_Object_SingerName_Prev);
            GFX3D_Object_Draw3D(g_Object_SingerName_Prev_1);
        }
    } else if (mode == 3) {
        // The object drawn last lies on top: object 0 for directions 0 and 2, object 2 for the
        // others.
        const bool right_first = dir == 0 || dir == 2;
        for (int i = 0; i < 3; i++) GFX3D_Object_Draw3D(g_Object_Singer[right_first ? 2 - i : i]);
    } else if (mode == 4) {
        // iBackIndex is the icon that drift_icon last sent back to depth 8, the farthest. Drawing
        // starts there and wraps, so 18 gives 18, 19, 0, 1 and so on.
        for (int i = 0; i < 20; i++) GFX3D_Object_Draw3D(g_Object_Icon[(iBackIndex + i) % 20]);
    }
}

void CleanScreen_After_Show(void) {
    const signed char mode = render_mode;
    if (mode == 1) {
        const Rect& a = singer.area;
        // Clears the full strip on the side toward which the outgoing picture leaves. With an area
        // at x = 200 and 600 wide, direction 1 clears from x = 800 for 480 pixels.
        switch (direction) {
            case 0: qob::clear_alpha(Rect{0, 0, a.x, 720}); break;
            case 1: qob::clear_alpha(Rect{a.x + a.w, 0, 1280 - (a.x + a.w), 720}); break;
            case 2: qob::clear_alpha(Rect{0, 0, 1280, a.y}); break;
            case 3: qob::clear_alpha(Rect{0, a.y + a.h, 1280, 720 - (a.y + a.h)}); break;
            default: break;
        }
    } else if (mode == 2) {
        // These are the 80 rows below kSingerRowArea, which ends at 190 + 450 = 640.
        qob::clear_alpha(Rect{0, 640, 1280, 80});
    }
    Rect panel;
    if (effect_panel_rect(&panel)) qob::clear_alpha(panel);
}

// *out is written only when the result is true, so the caller must test the result before using
// the rectangle.
bool effect_panel_rect(Rect* out) {
    if (VEXO_CUR_INIT_PROC != VGA_3th_Iint_order) return false;
    *out = order_song.icon_d[0];
    return true;
}
