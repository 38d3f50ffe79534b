// Mode 3 of the main page: the three icon objects' entry animation and the hover redraw that
// swaps an icon's picture for its selected one.
#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "gl/objects/object_blit.h"
#include "gl/objects/object_layout.h"
#include "gl/objects/page_objects.h"
#include "gl/render_handles.h"
#include "gl/render_mode.h"
#include "gl/render_requests.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"

namespace {
// Plays the entry animation of the three icon objects and then follows the pointer. Each object
// shows a pair of icons, and main_icon_index says which pair. The animation ends by merging its
// last frame into g_surface_tbuf; a later hover change restores the page's band there, repaints
// the old and new icon in the objects' pictures, renders the three objects and blends them in
// again.
constexpr Rect kWholeScreen{0, 0, 1280, 720};
constexpr int kAngleY[3] = {-35, 0, 35};

// Draws icon o's picture (normal or selected) with its overlay into the picture of the object
// that shows its pair.
void draw_icon(int o, const Surface* pictures) {
    // Icons 2 * p and 2 * p + 1 form pair p, so icon 5 looks for the object whose entry is 2.
    // Get_MainPage_IconIndex numbers its results the same way.
    int k = 0;
    while (k < 3 && main_icon_index[k] != o / 2) k++;
    if (k == 3) return;
    NEXUS_SurfaceHandle target = qob::image_surface(g_Image_Singer[k]);
    if (target == nullptr) return;  // no image here: nothing to draw into
    const Rect& pos = main_3th.pos_c[o];
    const int x = o % 2 == 0 ? 0 : main_3th.pos_c[o - 1].w + qob::icon_gap();
    qob::copy(pictures[o].surface, Rect{0, 0, pos.w, pos.h}, target, x, 0);
    const Rect& d = main_3th.icon_d[o];
    const int x0 = o % 2 == 0 ? 0 : pos.w;
    qob::overlay(main_3th.icon_onsurface[o].surface, Rect{0, 0, d.w, d.h}, target, x0 + d.x, d.y);
}

void show_three(void) {
    GFX3D_Display_ClearAlpha3D(g_hDisplay, nullptr, nullptr, 0, 0, 0, 0);
    for (int i = 0; i < 3; i++) GFX3D_Object_Draw3D(g_Object_Singer[i]);
    GFX3D_Display_Show(g_hDisplay);
}
}  // namespace

void Update_MainPage_Icon(int mouse_x, int mouse_y) {
    // Keeps its value between visits to the page; -1 means no icon is highlighted.
    static int old_index = -1;
    if (VEXO_CUR_INIT_PROC != vga_3th_init_main) {
        QOB_TRACE(2, "VEXO_CUR_INIT_PROC != vga_3th_init_main");
        return;
    }
    const int hovered = Get_MainPage_IconIndex(mouse_x, mouse_y);
    if (hovered == old_index || (hovered == 6 && old_index == -1)) return;
    // Without this the new frame would be blended over the previous one already in g_surface_tbuf.
    qob::restore(qob::main_band());
    if (old_index >= 0) draw_icon(old_index, main_3th.vga_3th_surface);
    if (hovered < 6) draw_icon(hovered, main_3th.icon_sel);
    old_index = hovered < 6 ? hovered : -1;
    show_three();
    show_three();
    qob::blend_frame(kWholeScreen, g_surface_tbuf);
    update_disp(0, 0, 1280, 720);
}

void render_mode3_object_animation(void) {
    Reload_Icon_Image();
    init_Object_x((char*)__FILE_NAME__, __LINE__);
    for (int k = 0; k < 3; k++) {
        GFX3D_Object o = g_Object_Singer[k];
        GFX3D_Object_Fade(o, 0, 0);
        GFX3D_Object_Fade(o, 50, 1.0f);
        GFX3D_Object_Rotate(o, 0, -90, (float)kAngleY[k], 0, 0, 0);
        const float pivot = (float)main_3th.pos_c[k].h * (k == 1 ? 0.75f : 0.6f);
        GFX3D_Object_Rotate(o, 50, 0, (float)kAngleY[k], 0, 0, (int)pivot);
        GFX3D_Object_Reflect(o, 0, 0, 60, 0, 0);
    }
    for (int i = 0; i < 53; i++) {
        GFX3D_Display_ClearAlpha3D(g_hDisplay, nullptr, nullptr, 0, 0, 0, 0);
        Draw_3DObject();
        GFX3D_Display_Show(g_hDisplay);
        // g_surface_tbuf is only read here, so each frame is blended over the same background and
        // leaves no trail.
        if (i >= 1) qob::blend_frame(kWholeScreen, g_surface_VGA);
        if (i >= 42)
            for (int k = 0; k < 3; k++) GFX3D_Object_Reflect(g_Object_Singer[k], 5, 0.8f, 60, 0, 0);
    }
    if (g_surface_VGA != nullptr) NEXUS_Surface_Flush(g_surface_VGA);
    qob::blend_frame(kWholeScreen, g_surface_tbuf);
    if (Get_MainPage_IconIndex(g_cur_mousex, g_cur_mousey) < 6) {
        // A point outside every icon resets an old_index left by an earlier visit. Otherwise the
        // same icon under the pointer would count as unchanged and stay unselected.
        Update_MainPage_Icon(-1, -1);
        Update_MainPage_Icon(g_cur_mousex, g_cur_mousey);
    }
    update_disp(0, 0, 1280, 720);
}
