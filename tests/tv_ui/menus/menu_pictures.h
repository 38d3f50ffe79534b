// The TV menus drawn as a person sees them: the menu rig with the 32-pixel Chinese and Korean
// fonts generated into its root, OSD pixels to look at, and pictures of the OSD written to
// KVOD_SNAPSHOT_DIR (or the build's picture folder).
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/boot/platform_init.h"
#include "platform/display/plat_png.h"
#include "support/test_pictures.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/menu_rig.h"
#include "tv_ui/osd_font.h"

class MenuPictures : public MenuRig {
protected:
    void SetUp() override {
        MenuRig::SetUp();
        ASSERT_TRUE(place_test_fonts(links.root.host("/mnt/vod_tolm/font"), "fnt32chs.txt fnt32kor.txt"));
        Open_FNT();
    }
    void TearDown() override {
        Close_FNT();
        ui_language('1');  // the next test's rig switches its tables before it sets the language
        MenuRig::TearDown();
    }
    static uint32_t px(int x, int y) { return static_cast<uint32_t*>(g_TV_surface_addr)[y * 720 + x]; }
    // Pixels of the rectangle [x0, x1) x [y0, y1) that text left: neither clear nor a panel's
    // or box's colour.
    static int inked(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) {
                const uint32_t p = px(x, y);
                n += p != 0 && p != 0x50000000u && p != 0xFF0080C0u && p != 0xFFFFFF00u;
            }
        return n;
    }
    static void snapshot(const char* name) {
        const std::string png = test_picture_path(name);
        EXPECT_EQ(plat_png_write(png.c_str(), static_cast<uint32_t*>(g_TV_surface_addr), 720, 480), 0);
    }
    // The UI language '0' Chinese, '2' English, with its tables.
    static void ui_language(char language) {
        g_SetupData.Language = language;
        Change_Message();
    }
};
