// The classic skin's common bar and Others pop-up over a plain page of the test's own: the
// generated skin, the touch and TV fonts, the front panel and key box played by a peer, the TV
// surface and the manual clock.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "core/vexo_uart.h"
#include "list_page_fixture.h"
#include "playback/media_probe.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "support/manual_clock.h"
#include "support/serial_links.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/classic/key_light.h"
#include "vexo_vga/classic/others_popup.h"
#include "vexo_vga/classic/rotation_main.h"
#include "vexo_vga/frame/vga_coordinate.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

namespace others {
inline int g_page_actions;
inline void page_action(void) { g_page_actions++; }
inline void page_hit(void) {}
inline void page_back(int) {}
}  // namespace others

// The coordinate tables and the video window rows as a test found them, put back when it ends
// (reading the skin's coordinate file changes them for every later test of the process).
struct CoordinateTablesKept {
    struct Kept {
        void* table;
        std::string copy;
        template <typename T>
        explicit Kept(T& t) : table(&t), copy(reinterpret_cast<const char*>(&t), sizeof t) {}
        ~Kept() { memcpy(table, copy.data(), copy.size()); }
    };
    Kept kept[13] = {Kept(VGA_Pip_Position), Kept(VGA_FunctionButtons), Kept(VGA_FunctionButtons1),
                     Kept(VGA_Main),         Kept(VGA_Singer),          Kept(VGA_Songtype),
                     Kept(VGA_Dance),        Kept(VGA_Spare),           Kept(VGA_Language),
                     Kept(VGA_Lang1),        Kept(VGA_Advance),         Kept(VGA_Number),
                     Kept(VGA_Top)};
};

class OthersRig : public TouchScreen {
protected:
    CoordinateTablesKept kept_tables;
    static constexpr uint32_t PAGE = 0xFF3060A0;
    SerialLinks links{false};
    TestRoot& mroot = links.root;  // the machine root of this test (the peer's)

    void SetUp() override {
        TouchScreen::SetUp();
        plat_clock_set_manual(true);
        ASSERT_FALSE(list_page::generated_fonts().empty());
        place_build_tree(list_page::generated_fonts(), mroot.host("/mnt/vod_tolm/font"));
        place_build_tree(KVOD_TEST_SKIN, mroot.host("/mnt/vod_tolm/vexo"));
        Open_FNT();
        g_Language_Index = 0;
        Change_Message();
        make_page_surfaces();
        ASSERT_EQ(ReadVGACoordinate(), 0);
        for (NEXUS_SurfaceHandle s : {g_surface_tbuf, g_tmp_tbuf.surface[0], g_surface_VGA}) fill(s, PAGE);
        VEXO_CUR_INIT_PROC = nullptr;
        VEXO_CUR_PROC = others::page_action;
        VEXO_CUR_PROC_MOUSE = others::page_hit;
        VEXO_ESC_PROC = others::page_back;
        others::g_page_actions = 0;
        g_other_pop_flag = 0;
        g_old_other_light_index = -1;
        g_save_background_flag2 = g_save_background_flag3 = 0;
        g_cur_mousex = g_old_cur_mousex = 1240;
        g_cur_mousey = g_old_cur_mousey = 20;
        g_vga_picture_index = 3;  // no background video is restarted on closing
        g_BG_play_flag = 0;
        g_vga_preview_flag = 0;
        g_DataIndex = 0;
        g_registration_mode = 0;
        g_SceneMode = 0;
        Device_Effect_Flag = 0;
        g_second_decoder_start = 0;
        song_restart = 0;
        g_basic_setting.peripheral_device = '1';
        g_basic_setting.Internal_Vol = '1';
        JOBFlagEC = JOBStepEC = 0;
        Clean_SecEC = 0;
        Box_IR = 0;
        memset(g_mouse_effect, 0, sizeof g_mouse_effect);
        for (int r = 0; r < 8; r++)
            for (int i = 0; i < 4; i++) BoxT26_KeyValue[r][i] = (unsigned char)(0x10 * (r + 1) + i);
    }
    void TearDown() override {
        if (g_other_pop_flag != 0) Vexo_VGA_Esc_Other(0);
        g_SceneMode = 0;
        memset(BoxT26_KeyValue, 0, sizeof BoxT26_KeyValue);
        VEXO_CUR_PROC = nullptr;
        VEXO_CUR_PROC_MOUSE = nullptr;
        VEXO_ESC_PROC = nullptr;
        g_vga_picture_index = 0;
        Close_FNT();
        plat_clock_set_manual(false);
        TouchScreen::TearDown();
    }

    // The bar's action on item i, as the dispatcher runs it after a tap.
    static void bar(int item) {
        g_item_range = 3;
        g_item_index = item;
        Vexo_Proc_Common();
    }
    // The pointer at the middle of icon i of a table, served by the pop-up's hit test.
    static void point_at(const short* r) {
        g_old_cur_mousex = g_cur_mousex;
        g_old_cur_mousey = g_cur_mousey;
        g_cur_mousex = (r[0] + r[2]) / 2;
        g_cur_mousey = (r[1] + r[3]) / 2;
        g_item_range = g_chang_mouse_flag = 0;
        g_item_index = -1;
        VEXO_CUR_PROC_MOUSE();
        Vexo_show_mouse();  // as the dispatcher moves the cursor after the hit test
    }
    // A tap on a pop-up icon: hit test, then the action.
    static void tap(const short* r) {
        point_at(r);
        VEXO_CUR_PROC();
    }
    // The pop-up opened and stepped to a level (2..6) by its first-level icon.
    static void open_level(int level) {
        bar(6);
        if (level > 1) tap(VGA_Pop_Main[level - 2]);
    }

    // Pixels of a rectangle of a surface.
    static std::vector<uint32_t> block(NEXUS_SurfaceHandle s, int x, int y, int w, int h) {
        std::vector<uint32_t> out;
        for (int j = y; j < y + h; j++)
            for (int i = x; i < x + w; i++) out.push_back(word(s, i, j));
        return out;
    }
    static std::vector<uint32_t> whole(NEXUS_SurfaceHandle s) { return block(s, 0, 0, 1280, 720); }

    // The text the pop-up's tip line shows: the line's rectangle compared with each candidate
    // written over the background the line keeps (the renderer's outlines may differ by a step
    // or two of a channel from one writing to the next).
    static std::string tip_shown(const std::vector<std::string>& candidates) {
        const std::vector<uint32_t> now = block(g_surface_tbuf, g_tip_other_x, g_tip_other_y, 320, 32);
        auto close = [](uint32_t a, uint32_t b) {
            for (int shift = 0; shift < 32; shift += 8)
                if (std::abs((int)(a >> shift & 0xFF) - (int)(b >> shift & 0xFF)) > 4) return false;
            return true;
        };
        for (const std::string& text : candidates) {
            Vexo_show32font_strings(g_tip_other_x, g_tip_other_y, text.c_str(), 3, 0);
            const std::vector<uint32_t> written = block(g_surface_tbuf, g_tip_other_x, g_tip_other_y, 320, 32);
            if (std::equal(now.begin(), now.end(), written.begin(), close)) return text;
        }
        return "?";
    }
    static std::string tip1(int row) { return g_VGA_String_Tip1[row][0]; }

    static uint32_t tv(int x, int y) { return static_cast<uint32_t*>(g_TV_surface_addr)[y * 720 + x]; }
    // Width of the green banner at (470, 110) and the first column of its text.
    static int banner_width() {
        int w = 0;
        while (470 + w < 720 && tv(470 + w, 111) == 0xFF00FE00u) w++;
        return w;
    }
    static int banner_text_x() {
        for (int x = 470; x < 720; x++)
            for (int y = 113; y < 145; y++)
                if (tv(x, y) != 0xFF00FE00u) return x;
        return -1;
    }

    Bytes box() { return links.peer.received(PeerPanel::KeyBox); }
    // What the key box received since the last call: a marker byte closes it, so that nothing
    // is still on its way.
    Bytes box_bytes() {
        Write_COM3(0x55);
        for (int i = 0; i < 2000; i++) {
            Bytes b = box();
            if (!b.empty() && b.back() == 0x55) {
                b.pop_back();
                links.peer.clear_received();
                return b;
            }
            usleep(1000);
        }
        return {0xEE, 0xEE};  // the marker never came
    }
};
