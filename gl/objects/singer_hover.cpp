// Mode 2 of the singer page: the hover redraw that colours the hovered singer's name, and with
// (-3, -3) the full redraw that also publishes the page number alone.
#include <cstdio>

#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "core/log/vexo_debug.h"
#include "gl/objects/object_blit.h"
#include "gl/objects/object_layout.h"
#include "gl/objects/page_objects.h"
#include "gl/render_handles.h"
#include "gl/render_mode.h"
#include "gl/render_requests.h"
#include "platform/host/plat_clock.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"

namespace {
// shift_row in object_update.cpp ends its animation on an equal table, kRowAngle. Change both
// together, or the row will jump when place_row poses it after a shift.
constexpr int kAngle[8] = {0, 25, 30, 35, 40, 45, 50, 55};

// Writes the name of the singer o places after the row's first into image o's picture. With an
// empty list there is no singer to name (the position would divide by zero).
void draw_name(int o, unsigned word, unsigned edge) {
    if (VGA_SingerListCount <= 0 || g_SingerData == nullptr) return;
    NEXUS_SurfaceHandle picture = qob::image_surface(g_Image_Singer[o]);
    if (picture == nullptr) return;
    int position = singer_position + o;
    // The row wraps round the list: position 18 plus offset 5 in a list of 20 gives 23, which
    // becomes 3. A list shorter than eight therefore shows some singers more than once.
    if (position >= VGA_SingerListCount) position %= VGA_SingerListCount;
    char name[16];
    // The precision stops reading at 10 bytes, the most Show_Str_On_Surface draws, so the name
    // always fits the buffer with its terminator.
    snprintf(name, sizeof name, "%.10s", g_SingerData[search_singer_result[position]].sname);
    Show_Str_On_Surface(0, 360, word, edge, name, 32, picture);
}

// Poses the row with x falling by 200 per singer while depth grows by a third. Singer 7 gets x =
// -680 at depth 7/3, which the projection used in Render_Adv brings to about x = 31. The reflected
// names stand 0.1 nearer than their pictures.
void place_row(void) {
    for (int i = 0; i < 8; i++) {
        GFX3D_Object_Move(g_Object_Singer[i], 0, (float)(720 - 200 * i), 200, (float)i / 3);
        GFX3D_Object_Rotate(g_Object_Singer[i], 0, 0, (float)kAngle[i], 0, 0, 0);
        GFX3D_Object_Scale(g_Object_Singer[i], 0, 1, 1, 1);
        GFX3D_Object_Move(g_Object_SingerName_1[i], 0, (float)(750 - 200 * i), 525, (float)i / 3 - 0.1f);
        GFX3D_Object_Rotate(g_Object_SingerName_1[i], 0, 0, (float)kAngle[i], 0, 0, 0);
        GFX3D_Object_Rotate(g_Object_SingerName[i], 0, 0, 0, 0, 0, 0);
        GFX3D_Object_Scale(g_Object_SingerName[i], 0, 1, 1, 1);
        GFX3D_Object_Move(g_Object_SingerName[i], 0, 1020, (float)(235 + 35 * i), 0);
    }
}

void show_row(void) {
    for (int pass = 0; pass < 2; pass++) {
        GFX3D_Display_ClearAlpha3D(g_hDisplay, nullptr, nullptr, 0, 0, 0, 0);
        GFX3D_Object_Draw3D(g_Object_Frame);
        for (int i = 7; i >= 0; i--) {
            GFX3D_Object_Draw3D(g_Object_Singer[i]);
            GFX3D_Object_Draw3D(g_Object_SingerName[i]);
            GFX3D_Object_Draw3D(g_Object_SingerName_1[i]);
        }
        GFX3D_Display_Show(g_hDisplay);
    }
    // Must come after the last show and before the blends, which take their alpha from the frame
    // buffer. The page bar is drawn last so that the blends cannot cover it.
    CleanScreen_After_Show();
    qob::blend_frame(qob::kSingerRowArea, g_surface_tbuf);
    qob::blend_frame(qob::kSingerFrameArea, g_surface_tbuf);
    ShowPageBarOn3DSurface();
}

// The page-number field beside the page bar, alone.
void publish_page_number(void) {
    const Rect& bar = h_bar.bar_s[4];
    const int x = bar.x + bar.w, y = bar.y + 12;
    // Wipes a fixed 132 pixels, not just the new text's width, so that going from "10/120" to
    // "9/120" leaves no old digits in the back buffer.
    qob::restore(Rect{x, y, 132, 24});
    char text[32];
    snprintf(text, sizeof text, "%d/%d", singer_position + 1, VGA_SingerListCount);
    const int width = str_to_buf(24, text, 0xFFFFFFFF, 0xFF0000FF, '1');
    qob::blend(song.sl_base[0].surface, Rect{0, 0, width, 24}, g_surface_tbuf, g_surface_tbuf, x, y);
    update_disp(x, y, width, 24);
}
}  // namespace

// old_index keeps the singer whose name is highlighted, or -1 for none, and is what lets an
// unchanged hover return without drawing.
void Update_SingerPage_NameColor(int mouse_x, int mouse_y) {
    static int old_index = -1;
    if (g_page_bar_flag == 1) return;
    const uint64_t start = plat_clock_us();
    if (VEXO_CUR_INIT_PROC != VGA_3th_Init_Singer) {
        QOB_LOG(2, "VEXO_CUR_INIT_PROC != VGA_3th_Init_Singer");
        return;
    }
    const bool forced = mouse_x < -1 && mouse_y < -1;
    const int hovered = forced ? 8 : Get_Singer_IconIndex(mouse_x, mouse_y);
    // Hit test result 8 and stored -1 both mean no singer, hence the second comparison. A forced
    // call skips this test.
    if (!forced && (hovered == old_index || (hovered == 8 && old_index == -1))) return;
    qob::restore(qob::kSingerRowArea);
    qob::restore(qob::kSingerFrameArea);
    if (g_surface_tbuf != nullptr) NEXUS_Surface_Flush(g_surface_tbuf);
    // Gives the previously hovered name its normal colours back before another is highlighted.
    if (old_index >= 0) draw_name(old_index, 0xFF0000FF, 0xFFFFFFFF);
    // Clearing the highlight ends here: the two areas hold the saved page again, and the row is
    // neither redrawn nor published by this call.
    if (mouse_x == -1 && mouse_y == -1) {
        old_index = -1;
        return;
    }
    if (hovered < 8) draw_name(hovered, 0xFFFFFF00, 0xFF000000);
    // The objects are made on first need and must exist before place_row. init_Object_x builds for
    // render_mode, so that has to be 2 by now.
    if (g_Object_Singer[0] == nullptr) init_Object_x((char*)__FILE_NAME__, __LINE__);
    place_row();
    old_index = hovered < 8 ? hovered : -1;
    show_row();
    if (forced) {
        publish_page_number();
    } else {
        update_disp(0, 0, 1280, 720);
    }
    const uint64_t spent = plat_clock_us() - start;
    QOB_LOG(3, "%d.%06d seconds =============================", (int)(spent / 1000000), (int)(spent % 1000000));
}
