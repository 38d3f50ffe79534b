// The touch screen's surfaces in a fresh machine root for the GFX3D page objects, with the 2-D
// engine recording, and real GFX3D records a test can hand in where the layer gives only nulls.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/boot/platform_init.h"
#include "gl/lib_3d/gfx3d_private.h"
#include "gl/objects/page_objects.h"
#include "gl/render_handles.h"
#include "gl/render_mode.h"
#include "support/bringup.h"
#include "support/test_root.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"

// Gives the page object tests a fresh set of screen surfaces, resets the globals that the handlers
// share, and turns the 2-D engine's record into lists of rectangles to compare. SetUp creates the
// surfaces, clears the hover memories and only then starts recording, so its own blits are not
// counted. Tests run their calls through quietly(), which restarts the record, and then ask
// published() or restored() what reached the screen or the back buffer. TearDown detaches the
// globals from the test's objects before it destroys the surfaces.
inline bool operator==(const NEXUS_Rect& a, const NEXUS_Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

inline NEXUS_SurfaceHandle argb_surface(int w, int h, uint32_t fill) {
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetDefaultCreateSettings(&cs);
    cs.width = (uint16_t)w;
    cs.height = (uint16_t)h;
    NEXUS_SurfaceHandle s = NEXUS_Surface_Create(&cs);
    NEXUS_SurfaceMemory m;
    NEXUS_Surface_GetMemory(s, &m);
    for (int i = 0; i < w * h; i++) static_cast<uint32_t*>(m.buffer)[i] = fill;
    return s;
}

inline uint32_t pixel_at(NEXUS_SurfaceHandle s, int x, int y) {
    NEXUS_SurfaceMemory m;
    NEXUS_Surface_GetMemory(s, &m);
    // Rows are pitch bytes apart, which may be more than the width; dividing by 4 turns that into
    // pixels.
    return static_cast<const uint32_t*>(m.buffer)[(size_t)y * (m.pitch / 4) + x];
}

class PageObjects : public ::testing::Test {
protected:
    TestRoot root;
    // Surfaces handed out by surface(); TearDown destroys them, so a test must not do so itself.
    std::vector<NEXUS_SurfaceHandle> made;

    void SetUp() override {
        render_mode = -1;
        render_3d_on = 0;
        // The value an animation leaves behind when it has ended.
        frame_count = -3;
        direction = 0;
        iBackIndex = 0;
        singer_position = 0;
        g_page_bar_flag = 0;
        g_pip_status = 0;
        g_cur_mousex = g_cur_mousey = 0;
        main_3th = vga_3th_main{};
        // Each object shows its own pair, so object 1 has icons 2 and 3.
        for (int i = 0; i < 3; i++) main_icon_index[i] = i;
        Create_Surface();
        Vexo_Create_Tmp_Vga_Surface(0);
        // Needs the surfaces made above, since dropping a remembered hover redraws part of the
        // page.
        forget_hover();
        plat_graphics2d_record(true);
    }
    void TearDown() override {
        plat_graphics2d_record(false);
        forget_hover();
        // The records belong to the tests, so no global may keep pointing at them.
        for (GFX3D_Image& i : g_Image_Singer) i = nullptr;
        for (GFX3D_Object& o : g_Object_Icon) o = nullptr;
        VEXO_CUR_INIT_PROC = nullptr;
        for (NEXUS_SurfaceHandle s : made) NEXUS_Surface_Destroy(s);
        Vexo_Create_Tmp_Vga_Surface(1);
        close_bringup();
        render_mode = 1;
    }
    // The hover memories of both pages back to none.
    static void forget_hover() {
        // Each handler works only while its own page is current, so both pages are set in turn and
        // the caller's page is put back at the end.
        void (*page)(int) = VEXO_CUR_INIT_PROC;
        testing::internal::CaptureStdout();
        VEXO_CUR_INIT_PROC = vga_3th_init_main;
        // (-1, -1) lies on no icon, which makes the handler drop the one it remembers.
        Update_MainPage_Icon(-1, -1);
        VEXO_CUR_INIT_PROC = VGA_3th_Init_Singer;
        Update_SingerPage_NameColor(-1, -1);
        testing::internal::GetCapturedStdout();
        VEXO_CUR_INIT_PROC = page;
    }
    // Runs f with the engine recording from now on; returns what it logged (its marks dropped).
    template <typename F>
    static std::string quietly(F f) {
        plat_graphics2d_record(true);
        testing::internal::CaptureStderr();
        // Both streams are captured here, so f must not start a capture of its own: gtest allows
        // one at a time per stream.
        testing::internal::CaptureStdout();
        f();
        testing::internal::GetCapturedStdout();
        return testing::internal::GetCapturedStderr();
    }
    NEXUS_SurfaceHandle surface(int w, int h, uint32_t fill) {
        // Recorded before it is returned, so the surface is freed even if the test stops early.
        made.push_back(argb_surface(w, h, fill));
        return made.back();
    }
    // Rectangles published to the screen since recording started.
    static std::vector<NEXUS_Rect> published() {
        std::vector<NEXUS_Rect> out;
        // Only blits from the back buffer to the screen count; drawing into the back buffer alone
        // is not publishing.
        for (const PlatG2dRecord& r : plat_graphics2d_records())
            if (r.kind == PlatG2dRecord::blit && r.source == g_surface_tbuf && r.output == g_surface_VGA)
                out.push_back(r.output_rect);
        return out;
    }
    // Copies from the saved page into the back buffer.
    static std::vector<NEXUS_Rect> restored() {
        std::vector<NEXUS_Rect> out;
        for (const PlatG2dRecord& r : plat_graphics2d_records())
            if (r.kind == PlatG2dRecord::blit && r.source == g_tmp_tbuf.surface[0] && r.output == g_surface_tbuf)
                out.push_back(r.output_rect);
        return out;
    }
};
