// The classic main page and the category pages' elements on the touch screen's surfaces, under
// the manual clock, with hand-made pictures and geometry files of known colours and points.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/boot/platform_init.h"
#include "support/manual_clock.h"
#include "vexo_vga/classic/rotation_main.h"
#include "vexo_vga/frame/touch_fixture.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

using Points = std::vector<std::pair<int, int>>;

class Rotation : public TouchScreen {
protected:
    static constexpr uint32_t kPage = 0xFF204060;  // the clean page
    static constexpr const char* kSkin = "/mnt/vod_tolm/vexo/img1/";
    ManualClock clock;

    void SetUp() override {
        TouchScreen::SetUp();
        for (void (*make)(int) : {Vexo_Create_Mouse_Surface, Vexo_Create_Tmp_Vga_Surface, Vexo_Create_Vga_Rotation_Surface})
            make(0);
        paint(g_tmp_tbuf.surface[0], kPage);
        paint(g_surface_tbuf, kPage);
        paint(g_surface_VGA, 0);
        g_cur_mousex = g_cur_mousey = 1240;  // the cursor out of the way
        g_First_mode_index = 0;
        g_pic_name_index = 0;
        g_First_direction = 1;
        First_Pos_index = First_self_index = First_self_delay = 0;
        g_element_flag = g_Element = g_Rotation_Element_Index = g_Rotation_Element_Flag = 0;
        g_VGA_Rang_Point = nullptr;
        g_read_fanhui_flag = g_fanhui_index = 0;
        for (int& r : g_Create_Rotate) r = 0;
        g_time = 0;
        VEXO_CUR_PROC = Vexo_VGA_Proc_Main;
        VEXO_ESC_PROC = nullptr;
    }
    void TearDown() override {
        Vexo_Create_Second(1);
        Vexo_Create_First(1);
        VEXO_CUR_PROC = nullptr;
        VEXO_CUR_PROC_MOUSE = nullptr;
        VEXO_CUR_INIT_PROC = nullptr;
        TouchScreen::TearDown();
    }

    static void paint(NEXUS_SurfaceHandle s, uint32_t argb) {
        NEXUS_SurfaceMemory m;
        if (s == nullptr || NEXUS_Surface_GetMemory(s, &m) != NEXUS_SUCCESS) return;
        auto* px = static_cast<uint32_t*>(m.buffer);
        for (size_t i = 0; i < m.bufferSize / 4; i++) px[i] = argb;
        NEXUS_Surface_Flush(s);
    }
    static uint32_t on_screen(int x, int y) { return screen()[(size_t)y * 1280 + x]; }
    static uint32_t in_back(int x, int y) { return back()[(size_t)y * 1280 + x]; }

    static std::string points(const Points& pts, bool with_count) {
        std::string out;
        auto put = [&out](int v) {
            out += (char)(v & 0xFF);
            out += (char)(v >> 8 & 0xFF);
        };
        if (with_count) put((int)pts.size());
        for (auto [x, y] : pts) {
            put(x);
            put(y);
        }
        return out;
    }
    // An oval of n points starting at its right end (point 0 lies before the top point).
    static Points oval(int cx, int cy, int rx, int ry, int n);
    // A straight track of n points from (x0, y) to the right.
    static Points line(int x0, int y, int n) {
        Points p;
        for (int i = 0; i < n; i++) p.emplace_back(x0 + i / 4, y);
        return p;
    }
    void write(const std::string& name, const std::string& bytes) const { root.write(kSkin + name, bytes); }
    // Frames of groups in the colours 0xFF0000g0 + frame: a ball file of a page.
    std::string balls(int groups) const {
        std::string out;
        for (int g = 0; g < groups; g++)
            for (int f = 0; f < 26; f++) out += solid_picture(80, 80, 0xFF000000u | (uint32_t)(g + 1) << 8 | (uint32_t)f);
        return out;
    }
};

inline Points Rotation::oval(int cx, int cy, int rx, int ry, int n) {
    Points p;
    for (int i = 0; i < n; i++) {
        double a = 2 * 3.14159265358979 * i / n;
        p.emplace_back(cx + (int)(rx * std::cos(a)), cy + (int)(ry * std::sin(a)));
    }
    return p;
}
