// A touch screen on the 3-D skin (img3) with hand-made icon packs; every pack is released and
// every record cleared afterwards.
#pragma once
#include <cstring>

#include "tools/pack_writer.h"
#include "vexo_vga/3d_ui/shell/icon_pack.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/touch_fixture.h"

// Puts the touch screen into the 3-D skin's settings before each test and takes the skin's state
// down after it. A test writes its icon packs under the test root with pack(), has the skin load
// them, then checks the global records with the size and pixel helpers. Those records outlive a
// test, so TearDown resets them.
class IconPacks : public TouchScreen {
protected:
    void SetUp() override {
        TouchScreen::SetUp();
        g_SetupData.VGA_BG = 2;
        TeseTypeFlag = 0;
    }
    void TearDown() override {
        vga_3th_skin_packs(1);
        free_switch_surface();  // made by the main page's entry
        // Called with 1, these readers release their packs. This runs before clear_records(),
        // while the records still hold the surface handles.
        for (void (*release)(int) : {vga_3th_read_order_icon, vga_3th_read_cloud_downlist_order_icon,
                                     vga_3th_read_song_del_icon, vga_3th_read_top_song_base, vga_3th_read_tese_icon,
                                     vga_3th_read_preview_icon})
            release(1);
        clear_records();
        TouchScreen::TearDown();
    }
    // Overwrites each record with a zeroed one and frees nothing itself, so a surface still held
    // here would lose its handle.
    static void clear_records() {
        main_3th = {};
        comm = {};
        mode_select = {};
        mtv = {};
        song = {};
        h_bar = {};
        singer = {};
        pingyin = {};
        top_song = {};
        up_down = {};
        top_base = {};
        tese = {};
        search = {};
        order_song = {};
        order_del = {};
        cloud_down = {};
        order_cloud = {};
    }
    void pack(const std::string& machine_path, const skin::PackWriter& w) { root.write(machine_path, w.bytes()); }
    static uint32_t pixel(const Surface& s, int x, int y) { return word(s.mem, x, y); }
    // Reads the size from the settings the surface was created with, not from its pixels.
    static int width(NEXUS_SurfaceHandle h) {
        NEXUS_SurfaceCreateSettings cs;
        NEXUS_Surface_GetCreateSettings(h, &cs);
        return cs.width;
    }
    static int height(NEXUS_SurfaceHandle h) {
        NEXUS_SurfaceCreateSettings cs;
        NEXUS_Surface_GetCreateSettings(h, &cs);
        return cs.height;
    }
};

inline bool same(const Rect& r, int x, int y, int w, int h) { return r.x == x && r.y == y && r.w == w && r.h == h; }
// Expands r five times, so pass an expression without side effects; a failure prints its text and
// the actual x, y, w and h.
#define EXPECT_RECT(r, X, Y, W, H) \
    EXPECT_TRUE(same((r), X, Y, W, H)) << #r << " = " << (r).x << "," << (r).y << "," << (r).w << "," << (r).h
