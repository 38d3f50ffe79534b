// The favourite-categories page and the dance, movie and opera lists on the generated skin: the
// featured-category rig (common bar, back button, scripted pointer) with the dance bar, forty
// songs of known dances and song modes, hand-made packs of the page, and a look at what the
// 2-D engine published.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "core/setup.h"
#include "vexo_vga/3d_ui/browse/featured_rig.h"
#include "vexo_vga/3d_ui/browse/song_name_roll.h"
#include "vexo_vga/3d_ui/queue/favourites.h"
#include "vexo_vga/3d_ui/shell/comm_bar.h"
#include "vexo_vga/3d_ui/shell/service_panel.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"

class FancyRig : public SpecialRig {
protected:
    // Hand-made pack: picture k is 100 x 200 of colour kColour[k], the four at x0 + 150 i, y 200.
    static constexpr int kW = 100, kH = 200, kY = 200;
    static constexpr uint32_t kColour[8] = {0xFF201008, 0xFF402010, 0xFF603018, 0xFF804020,
                                            0xFFA05028, 0xFFC06030, 0xFFE07038, 0xFF10E0F0};

    void SetUp() override {
        SpecialRig::SetUp();
        vga_3th_read_dance_opticon(0);
        // Songs 0 to 15 dance '3', the others dance '1' + i % 8 (so 23, 31 and 39 are dance '8');
        // songs 0 to 19 movie songs ('3'), the others opera ('8').
        for (int i = 0; i < (int)g_local_song_cnt; i++) {
            SONGDATA& s = g_SongData[i];
            s.Dance = i < 16 ? '3' : (char)('1' + i % 8);
            s.SongMode = i < 20 ? '3' : '8';
        }
        fancy_icon_click = -1;
        wuqu_cur_index = -1;
        wuqu_esc_func = nullptr;
        g_current_search_type = 0;
        g_VGA_Current_Dance = 0;
    }
    void TearDown() override {
        Fancy_Surface_release(0);
        favor_login_free();
        vga_3th_read_dance_opticon(1);
        g_SetupData.Language = '0';
        g_Language_Index = 0;
        fancy_icon_click = -1;
        wuqu_cur_index = -1;
        wuqu_esc_func = nullptr;
        g_VGA_Current_Songtype = 0;
        g_VGA_Current_Dance = 0;
        g_registration_flag_prev = 0;
        SpecialRig::TearDown();
    }

    static void set_language(char ui) {
        g_SetupData.Language = ui;
        g_Language_Index = ui == '1' ? 1 : (ui == '2' || ui == '3') ? 2 : 0;
    }
    // Where the page reads its pack in UI language ui (the generated skin is skin 3).
    static std::string pack_path(char ui) {
        switch (ui) {
        case '1': return "/mnt/vod_tolm/vexo/img3/cht/fancier_icon.pcx";
        case '2': return "/mnt/vod_tolm/vexo/img3/english/fancier_icon.pcx";
        case '3': return "/mnt/vod_tolm/vexo/img_new/german/fancier_icon.pcx";
        default: return "/mnt/vod_tolm/vexo/img_new/fancier_icon.pcx";
        }
    }
    static Rect picture_rect(int k, int x0 = 150) { return Rect{x0 + 150 * (k % 4), kY, kW, kH}; }
    // The pack's bytes: lines rectangle lines, then the eight pictures, cut to cut bytes when
    // cut is 0 or more.
    static std::string hand_made_pack(int x0 = 150, int lines = 8, long cut = -1) {
        std::string bytes;
        for (int k = 0; k < lines; k++) {
            const Rect r = picture_rect(k, x0);
            bytes += std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
                     std::to_string(r.h) + ",\n";
        }
        if (lines == 8)
            for (uint32_t c : kColour) bytes += solid_picture(kW, kH, c);
        if (cut >= 0 && (size_t)cut < bytes.size()) bytes.resize((size_t)cut);
        return bytes;
    }
    void use_pack(const std::string& bytes, char ui = '0') { root.write(pack_path(ui), bytes); }
    // Bytes of the text part of the hand-made pack.
    static long text_bytes(int x0 = 150) { return (long)hand_made_pack(x0, 8).size() - 8L * kW * kH * 4; }

    // The page opened from the main page.
    static void open_fancy() {
        VEXO_CUR_INIT_PROC = vga_3th_init_main;
        VEXO_CUR_PROC_MOUSE = nullptr;
        VGA_3th_Init_Fancy(0);
    }
    static void fancy_pass(int event, int x, int y) {
        g_cur_mousex = x;
        g_cur_mousey = y;
        g_msflag = event;
        VGA_3th_Fancy_Proc();
        g_msflag = 0;
    }
    static void fancy_touch(const Rect& from, const Rect& to) {
        fancy_pass(PRESS, from.x + from.w / 2, from.y + from.h / 2);
        fancy_pass(RELEASE, to.x + to.w / 2, to.y + to.h / 2);
    }
    static bool on_fancy() { return VEXO_CUR_PROC_MOUSE == VGA_3th_Fancy_Proc; }

    // The rectangles the engine published to the screen while recording.
    static std::vector<Rect> published() {
        std::vector<Rect> out;
        for (const PlatG2dRecord& op : plat_graphics2d_records())
            if (op.kind == PlatG2dRecord::blit && op.output == g_surface_VGA)
                out.push_back(Rect{op.output_rect.x, op.output_rect.y, op.output_rect.width, op.output_rect.height});
        return out;
    }
    static bool was_published(const Rect& r) {
        for (const Rect& p : published())
            if (p.x == r.x && p.y == r.y && p.w == r.w && p.h == r.h) return true;
        return false;
    }
    static uint32_t at_page(int x, int y) { return word(g_tmp_tbuf.surface[0], x, y); }
};
