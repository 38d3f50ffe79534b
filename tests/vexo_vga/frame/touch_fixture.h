// The touch screen's engine and screen surfaces in a fresh machine root, with the skin setting,
// language and cursor state of a classic machine; every surface set is destroyed afterwards.
#pragma once
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/boot/platform_init.h"
#include "core/settings/side_settings.h"
#include "support/bringup.h"
#include "support/test_root.h"
#include "vexo_vga/vexo_vga.h"

class TouchScreen : public ::testing::Test {
protected:
    TestRoot root;

    void SetUp() override {
        Create_Surface();
        for (int i = 0; i < 4; i++) VGA_BG[i] = (unsigned char)(i + 1);
        g_VGA_BG_Count = 4;  // the generated skins img1 to img4
        g_SetupData.VGA_BG = 0;
        g_SetupData.Language = '0';
        g_pip_status = 0;
        g_cur_mousex = g_cur_mousey = g_old_cur_mousex = g_old_cur_mousey = 0;
        g_chang_mouse_flag = 0;
    }
    void TearDown() override {
        for (void (*destroy)(int) :
             {Vexo_Create_Mouse_Surface, Vexo_Create_Tmp_Vga_Surface, Vexo_Create_Vga_Rotation_Surface,
              Vexo_Create_Vga_Common_Ico_Surface, Vexo_1st_ui_furface, Vexo_Create_Song_List_Surface,
              Vexo_Create_Singer_List_Surface, Vexo_Create_Show_Strings_Surface, Vexo_Create_Show_Page_Surface,
              Vexo_Create_Vga_Handwrite_Surface})
            destroy(1);
        NEXUS_Surface_Destroy(g_page_range.surface);  // kept by the singer set's destroy
        g_page_range = Surface{};
        close_bringup();
        g_SetupData.Language = 0;
    }

    // The surface sets the classic page painter draws with (TearDown destroys them).
    static void make_page_surfaces() {
        for (void (*make)(int) :
             {Vexo_Create_Mouse_Surface, Vexo_Create_Tmp_Vga_Surface, Vexo_Create_Vga_Rotation_Surface,
              Vexo_Create_Vga_Common_Ico_Surface, Vexo_1st_ui_furface, Vexo_Create_Song_List_Surface,
              Vexo_Create_Show_Strings_Surface})
            make(0);
    }
    // Every pixel of the surface's memory (or of a mapped memory) one colour.
    static void fill(const NEXUS_SurfaceMemory& m, uint32_t argb) {
        for (size_t i = 0; i < m.bufferSize / 4; i++) static_cast<uint32_t*>(m.buffer)[i] = argb;
    }
    static void fill(NEXUS_SurfaceHandle s, uint32_t argb) {
        NEXUS_SurfaceMemory m;
        if (NEXUS_Surface_GetMemory(s, &m) == NEXUS_SUCCESS) fill(m, argb);
    }
    // The machine's "vexo" directory becomes the generated skins of the build.
    void use_generated_skin() { place_build_tree(KVOD_TEST_SKIN, root.host("/mnt/vod_tolm/vexo")); }

    static uint32_t* screen() { return static_cast<uint32_t*>(g_VGA_surface_addr); }
    static uint32_t* back() { return static_cast<uint32_t*>(g_tbuf); }
    static uint32_t word(const NEXUS_SurfaceMemory& m, int x, int y) {
        return static_cast<const uint32_t*>(m.buffer)[(size_t)y * (m.pitch / 4) + x];
    }
    static uint32_t word(NEXUS_SurfaceHandle s, int x, int y) {
        NEXUS_SurfaceMemory m;
        NEXUS_Surface_GetMemory(s, &m);
        return word(m, x, y);
    }
};

// The touch screen's display (720p) with its song window, opened once for the tests that place
// video windows on it.
inline void open_touch_display() {
    if (g_display_VGA != nullptr) return;
    NEXUS_DisplaySettings ds;
    NEXUS_Display_GetDefaultSettings(&ds);
    ds.format = NEXUS_VideoFormat_e720p;
    g_display_VGA = NEXUS_Display_Open(1, &ds);
    g_window_VGA = NEXUS_VideoWindow_Open(g_display_VGA, 1);
}

// Raw pictures and cursor files for hand-made skins.
inline std::string solid_picture(int w, int h, uint32_t argb) {
    std::string bytes((size_t)w * h * 4, '\0');
    for (size_t i = 0; i < bytes.size(); i += 4)
        for (int b = 0; b < 4; b++) bytes[i + b] = (char)(argb >> (8 * b) & 0xFF);
    return bytes;
}
// 32x32 cursor: bytes alpha (counting transparency), red, green, blue; columns below split take
// the left pixel, the others the right one.
inline std::string cursor_file(int split, const uint8_t left[4], const uint8_t right[4]) {
    std::string bytes;
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) bytes.append(reinterpret_cast<const char*>(x < split ? left : right), 4);
    return bytes;
}
