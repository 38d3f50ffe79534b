// The 3-D skin's drawing surfaces on a fresh touch screen: the back buffer, the saved screens,
// the cursors and the shared text surface (2 x 256 x 32), with sparse fonts whose letters have
// known pixels; every surface and record is released afterwards.
#pragma once
#include <cstring>
#include <vector>

#include "core/setup.h"
#include "platform/display/nexus_graphics2d.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/text_fixture.h"
#include "vexo_vga/frame/touch_fixture.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"

class Draw3th : public TouchScreen {
protected:
    static constexpr int TEXT_W = 256;

    void SetUp() override {
        TouchScreen::SetUp();
        Vexo_Create_Mouse_Surface(0);
        Vexo_Create_Tmp_Vga_Surface(0);
        song = {};
        song.sl_b[0] = Rect{0, 0, TEXT_W, 32};
        song.sl_base[0].surface = make(2 * TEXT_W, 32);
        NEXUS_Surface_GetMemory(song.sl_base[0].surface, &song.sl_base[0].mem);
        g_Language_Index = 0;
        g_cur_mousex = g_cur_mousey = 1200;  // away from what the tests look at
    }
    void TearDown() override {
        plat_graphics2d_record(false);
        NEXUS_Surface_Destroy(song.sl_base[0].surface);
        song = {};
        touch_fonts::unload();
        TouchScreen::TearDown();
    }
    // Sparse 32- and 24-pixel GBK fonts: 'a' to 'c' body, 'E' and '>' all edge.
    void sparse_fonts() {
        using namespace touch_fonts;
        const Cells cells = {{'a', 0x7F}, {'b', 0x7F}, {'c', 0x7F}, {'E', 0xFF}, {'>', 0xFF}};
        fixed(root, "fnt32chs.txt", 32, osd_font::GBK_LAYOUT, cells);
        fixed(root, "fnt24chs.txt", 24, osd_font::GBK_LAYOUT, cells);
        load();
    }
    // The sparse fonts with the Chinese UI's active tables.
    void sparse_chinese_ui() {
        sparse_fonts();
        g_SetupData.Language = '0';
        Change_Message();
    }
    static NEXUS_SurfaceHandle make(int w, int h) {
        NEXUS_SurfaceCreateSettings cs;
        NEXUS_Surface_GetDefaultCreateSettings(&cs);
        cs.width = (uint16_t)w;
        cs.height = (uint16_t)h;
        return NEXUS_Surface_Create(&cs);
    }
    static uint32_t text_pixel(int x, int y) { return word(song.sl_base[0].surface, x, y); }
    static std::vector<PlatG2dRecord> blits_from(NEXUS_SurfaceHandle source) {
        std::vector<PlatG2dRecord> out;
        for (const PlatG2dRecord& r : plat_graphics2d_records())
            if (r.kind == PlatG2dRecord::blit && r.source == source) out.push_back(r);
        return out;
    }
    // The rectangles published to the screen (copies from the back buffer to the screen).
    static std::vector<NEXUS_Rect> published() {
        std::vector<NEXUS_Rect> out;
        for (const PlatG2dRecord& r : blits_from(g_surface_tbuf))
            if (r.output == g_surface_VGA) out.push_back(r.output_rect);
        return out;
    }
};

inline bool operator==(const NEXUS_Rect& a, const NEXUS_Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline std::ostream& operator<<(std::ostream& os, const NEXUS_Rect& r) {
    return os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
