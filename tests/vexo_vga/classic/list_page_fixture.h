// A classic list page on the touch screen, painted as the page painter leaves it: the list-page
// background on the back buffer, the row backgrounds saved, the generated skin's row icons and
// the generated fonts; a song table in memory that the list shows.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/plat_png.h"
#include "platform/host/plat_clock.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/touch_fixture.h"
#include "vexo_vga/vga_pages.h"

namespace list_page {
// A list page of no particular kind: neither the main, queue, singer nor favourites page.
inline void song_page_proc(void) {}

// The fonts the rows and labels are written with, made once for the build's tests (beside the
// generated skins) and shared by every test process; a new set replaces none being used.
inline const std::string& generated_fonts() {
    static const std::string dir = [] {
        const std::string d = std::string(KVOD_TEST_SKIN) + "-list-fonts";
        if (std::filesystem::exists(d + "/fnt24chs.txt")) return d;
        const std::string part = d + ".part" + std::to_string(getpid());
        std::filesystem::create_directories(part);
        if (!place_test_fonts(part, "fnt32chs.txt fnt32kor.txt fnt24chs.txt")) return std::string();
        std::error_code ec;
        std::filesystem::rename(part, d, ec);  // another process may have been first
        if (ec) std::filesystem::remove_all(part, ec);
        return d;
    }();
    return dir;
}

inline SONGDATA song(const std::string& no, const std::string& name, const std::string& singer, char language = '1') {
    SONGDATA s;
    memset(&s, ' ', sizeof s);
    memcpy(s.SongNo, no.data(), std::min<size_t>(no.size(), 8));
    memcpy(s.SongName, name.data(), std::min<size_t>(name.size(), 20));
    memcpy(s.Singer, singer.data(), std::min<size_t>(singer.size(), 10));
    s.Language = language;
    return s;
}
}  // namespace list_page

class ListPage : public TouchScreen {
protected:
    std::vector<SONGDATA> songs;

    void SetUp() override {
        TouchScreen::SetUp();
        plat_clock_set_manual(true);
        ASSERT_FALSE(list_page::generated_fonts().empty());
        place_build_tree(list_page::generated_fonts(), root.host("/mnt/vod_tolm/font"));
        use_generated_skin();
        for (void (*create)(int) : {Vexo_Create_Mouse_Surface, Vexo_Create_Tmp_Vga_Surface, Vexo_1st_ui_furface,
                                    Vexo_Create_Song_List_Surface, Vexo_Create_Singer_List_Surface,
                                    Vexo_Create_Show_Strings_Surface, Vexo_Create_Show_Page_Surface})
            create(0);
        VEXO_CUR_PROC = list_page::song_page_proc;
        g_cur_mousex = g_old_cur_mousex = 1200;
        g_cur_mousey = g_old_cur_mousey = 40;
        g_show_song_list_type = g_show_song_list_num_flag = 0;
        g_first_show_song_list_effect_flag = 0;
        g_show_page_save_background_flag = 0;
        save_bar_rang_flag = 0;
        paint_page();
    }
    void TearDown() override {
        VEXO_CUR_PROC = nullptr;
        g_SongBuffer = nullptr;
        VGA_SongListCount = VGA_SongTPage = VGA_Current_Page = 0;
        g_VGA_Page_Current = g_VGA_Page_Dn = g_VGA_Page_Up = nullptr;
        g_slide_Page_Current = g_slide_Page_DN = g_slide_Page_UP = nullptr;
        g_pip_status = 0;
        plat_clock_set_manual(false);
        TouchScreen::TearDown();
    }

    // What the page painter leaves: the list background on the page, the back buffer and the
    // screen, and the part under each row saved.
    static void paint_page() {
        list_draw::copy(&g_tmp_tbuf.surface[4], 0, 0, 1280, 720, &g_surface_tbuf, 0, 0);
        list_draw::copy(&g_tmp_tbuf.surface[4], 0, 0, 1280, 720, &g_tmp_tbuf.surface[0], 0, 0);
        for (int i = 0; i < 9; i++)
            list_draw::copy(&g_surface_tbuf, VGA_SongListP[i][0], VGA_SongListP[i][1], 512, 32, &g_song_list[3].surface[i], 0, 0);
        update_disp(0, 0, 1280, 720);
    }

    // Songs named "S<k>" (with the number 000000<k>) by singer "R<k>", listed in table order.
    void list_of(int count) {
        songs.clear();
        for (int k = 0; k < count; k++)
            songs.push_back(list_page::song("0000" + std::to_string(1000 + k), "S" + std::to_string(k), "R" + std::to_string(k)));
        use_songs();
    }
    void use_songs() {
        g_SongBuffer = songs.data();
        for (size_t k = 0; k < songs.size(); k++) search_song_result[k] = (uint32_t)k;
        VGA_SongListCount = (int)songs.size();
        VGA_SongTPage = (VGA_SongListCount + 8) / 9;
        VGA_Current_Page = 0;
    }

    // The row as the renderer writes text over row background i into a cleared row.
    static std::vector<uint32_t> rendered(int i, const std::string& text, bool korean = false) {
        std::vector<uint32_t> row(512 * 32, 0);
        if (korean) show_str32v_korea_back(i, 0, 0xFFFFFFFF, 0xFF0000FF, text.c_str(), row.data());
        else show_str32v_back(i, 0, 0xFFFFFFFF, 0xFF0000FF, text.c_str(), row.data());
        return row;
    }
    static std::vector<uint32_t> row_of(const Song_List* set, int i) {
        const auto* p = static_cast<const uint32_t*>(set->mem[i].buffer);
        return std::vector<uint32_t>(p, p + 512 * 32);
    }
    static bool blank(const Song_List* set, int i) {
        for (uint32_t v : row_of(set, i))
            if (v != 0) return false;
        return true;
    }
    // A rectangle of a surface as pixels.
    static std::vector<uint32_t> block(NEXUS_SurfaceHandle s, int x, int y, int w, int h) {
        NEXUS_SurfaceMemory m;
        NEXUS_Surface_GetMemory(s, &m);
        std::vector<uint32_t> out;
        for (int j = y; j < y + h; j++)
            for (int i = x; i < x + w; i++) out.push_back(word(m, i, j));
        return out;
    }
    static bool same_as_background(NEXUS_SurfaceHandle s, const short* r) {
        return block(s, r[0], r[1], r[2], r[3]) == block(g_tmp_tbuf.surface[4], r[0], r[1], r[2], r[3]);
    }
    // The page label as the label renderer draws text.
    static std::vector<uint32_t> label_of(const std::string& text) {
        std::vector<uint32_t> out(132 * 24);
        show_str24v_page(0, 0, 0xFFFFFFFF, 0xFFFFFFFF, text.c_str(), out.data());
        return out;
    }
    static std::vector<uint32_t> label_shown() {
        const auto* p = static_cast<const uint32_t*>(g_show_page.mem[0].buffer);
        return std::vector<uint32_t>(p, p + 132 * 24);
    }
    // What an action leaves on the tip line; the line is put back as it was afterwards.
    static std::vector<uint32_t> tip_after(const std::function<void()>& act) {
        const std::vector<uint32_t> base = block(g_surface_tbuf, g_tip_x, g_tip_y, 340, 32);
        g_save_background_flag2 = 0;
        // The renderer's work surface keeps pixels of the text before: start both from clear.
        memset(g_show_strings.mem[0].buffer, 0, g_show_strings.mem[0].bufferSize);
        act();
        const std::vector<uint32_t> shown = block(g_surface_tbuf, g_tip_x, g_tip_y, 340, 32);
        for (int j = 0; j < 32; j++)
            for (int i = 0; i < 340; i++) back()[(g_tip_y + j) * 1280 + g_tip_x + i] = base[(size_t)j * 340 + i];
        return shown;
    }
    static std::vector<uint32_t> tip_of(const char* text) {
        return tip_after([text] { Vexo_show32font_strings(g_tip_x, g_tip_y, text, 2, 0); });
    }
    static void picture(const char* name) {
        if (const char* dir = getenv("KVOD_PICTURE_DIR"))
            plat_png_write((std::string(dir) + "/" + name).c_str(), screen(), 1280, 720);
    }
};
