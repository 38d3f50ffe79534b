// The song page of the 3-D skin on the generated skin with its search tabs, over a small
// catalogue of the test's own songs, and a handwriting recogniser that answers what the test
// gives it (or the real one).
#pragma once
#include <string>
#include <vector>

#include "tests/vexo_vga/3d_ui/browse/song_list_rig.h"
#include "core/setup.h"
#include "tests/vexo_vga/classic/list_fixture.h"
#include "vexo_vga/3d_ui/browse/song_list_page.h"
#include "vexo_vga/3d_ui/search/search_keys.h"
#include "vexo_vga/3d_ui/search/search_panel.h"
#include "vexo_vga/3d_ui/search/song_masks.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/classic/list_keypad.h"
#include "vexo_vga/vga_pages.h"
#include "vexo_vga/widgets/vexo_handwrite_input.h"

namespace search_rig {
// The scripted recogniser: its calls and its answer.
inline std::vector<uint16_t> answer;
inline std::vector<std::string> calls;
inline const void* dictionary;
inline int start(const void* dict, int type) {
    dictionary = dict;
    calls.push_back("start " + std::to_string(type));
    return 1;
}
inline int end() {
    calls.push_back("end");
    return 1;
}
inline int recognize(int16_t*, uint16_t* codes, int32_t*, int flags) {
    calls.push_back("recognize " + std::to_string(flags));
    for (size_t k = 0; k < answer.size() && k < 10; k++) codes[k] = answer[k];
    return (int)answer.size();
}
// A GBK character as the recogniser gives it: lead byte low.
inline uint16_t code(const char* two) { return (uint16_t)((uint8_t)two[0] | (uint8_t)two[1] << 8); }
// The search panel's pictures and the scripted recogniser in place of the real ones; what they
// replace (the recogniser, the pad the handwriting panel moves) is kept and put back by leave().
struct PanelPlace {
    handwrite_recogniser saved_recogniser{};
    int saved_pad[4] = {};  // the pad the handwriting panel moves, as the classic skin has it

    void enter() {
        vga_3th_read_search_icon(0);
        Vexo_Create_Vga_Handwrite_Surface(0);
        saved_recogniser = g_handwrite_recogniser;
        for (int i = 0; int* v : {&hand_x1, &hand_y1, &hand_x2, &hand_y2}) saved_pad[i++] = *v;
        g_handwrite_recogniser = {start, recognize, end};
        answer.clear();
        calls.clear();
    }
    void leave() {
        vga_3th_read_search_icon(1);
        Vexo_Create_Vga_Handwrite_Surface(1);
        g_handwrite_recogniser = saved_recogniser;
        for (int i = 0; int* v : {&hand_x1, &hand_y1, &hand_x2, &hand_y2}) *v = saved_pad[i++];
    }
};
}  // namespace search_rig

class SearchRig : public SongListRig {
protected:
    search_rig::PanelPlace panel;
    SONGDATA* table = nullptr;

    void SetUp() override {
        SongListRig::SetUp();
        real_fonts();
        Change_Message();
        panel.enter();
        g_basic_setting.SearchSong = 0;
        Ftp_Search_Type = 0;
        g_current_search_type = 2;
        g_VGA_Current_Language = 0;
        g_DataIndex = g_stroke_flag = g_save_back = oldx = oldy = 0;
        g_handwrite_words_count = 0;
        WordClearFlag = 0;
        mdata[0] = 8;
        std::string dictionary;  // each GBK code's first-stroke class, as g_stroke holds it
        for (unsigned code = 0x8140; code <= 0xFFFF; code++)
            dictionary += (char)(g_stroke[(code >> 8) | (code & 0xFF) << 8] - '0');
        root.write("/mnt/vod_tolm/font/sdic.dat", dictionary);
    }
    void TearDown() override {
        if (VEXO_CUR_PROC_MOUSE == VGA_3th_Search_proc) VGA_3th_Search_esc(0);
        panel.leave();
        plat_graphics2d_record(false);
        VEXO_CUR_INIT_PROC = nullptr;
        VEXO_ESC_PROC = VEXO_ESC_PROC_bak = nullptr;
        VEXO_CUR_PROC_MOUSE = VEXO_CUR_PROC_MOUSE_bak = nullptr;
        g_msflag = 0;
        press_flag = false;
        memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
        memset(g_VGA_Bihua_Input, 0, sizeof g_VGA_Bihua_Input);
        g_words_count = 0;
        g_vga_navigation_flag = 2;
        g_DataIndex = g_stroke_flag = g_save_back = g_handwrite_words_count = 0;
        search = {};
        g_SongBuffer = nullptr;
        VGA_SongListCount = 0;
        NEXUS_Memory_Free(table);
        g_SongData = nullptr;
        g_local_song_cnt = g_CloudCount = 0;
        Ftp_Search_Type = 0;
        SongListRig::TearDown();
    }

    // The catalogue and the song page over it, all songs listed.
    void open_page(const std::vector<SongSpec>& songs) {
        NEXUS_Memory_Free(table);
        table = static_cast<SONGDATA*>(ListMachine::allocate(songs.size() * sizeof(SONGDATA)));
        for (size_t i = 0; i < songs.size(); i++) table[i] = list_song(songs[i]);
        g_SongData = table;
        g_local_song_cnt = (uint32_t)songs.size();
        g_CloudCount = 0;
        Get_SongStrokeData();
        VEXO_CUR_INIT_PROC = vga_3th_init_main;
        VGA_3th_Init_Song(0);
    }

    // One pass of the page with a pointer report: the open panel's handler, or the tabs of the
    // closed page.
    static void frame(int code, int x, int y) {
        g_cur_mousex = x;
        g_cur_mousey = y;
        g_msflag = code;
        if (VEXO_CUR_PROC_MOUSE == VGA_3th_Search_proc)
            VGA_3th_Search_proc();
        else
            VGA_3th_Search_method(0);
        g_msflag = 0;
    }
    static void tap_at(const Rect& r) {
        frame(9, r.x + r.w / 2, r.y + r.h / 2);
        frame(8, r.x + r.w / 2, r.y + r.h / 2);
    }
    static void tab(int i) { tap_at(search.search_c[i]); }
    static void key(int k) { tap_at(search_key_rect(k)); }
    // Quiet passes of the frame's repaint step: a rebuilt page is drawn with the panel over it.
    static void repaint_passes() {
        for (int i = 0; i < 3; i++) vexo_songlist_proc();
    }
    // A pass without a pointer report.
    static void idle() { frame(0, g_cur_mousex, g_cur_mousey); }
    static bool open() { return VEXO_CUR_PROC_MOUSE == VGA_3th_Search_proc; }

    // The rectangles published to the screen, in order.
    static std::vector<Rect> published() {
        std::vector<Rect> out;
        for (const PlatG2dRecord& r : plat_graphics2d_records())
            if (r.kind == PlatG2dRecord::blit && r.output == g_surface_VGA)
                out.push_back(Rect{r.output_rect.x, r.output_rect.y, r.output_rect.width, r.output_rect.height});
        return out;
    }
    // Whether a blit into the back buffer covered exactly this rectangle.
    static bool drawn_at(const Rect& want) {
        for (const PlatG2dRecord& r : plat_graphics2d_records())
            if (r.kind == PlatG2dRecord::blit && r.output == g_surface_tbuf && r.output_rect.x == want.x &&
                r.output_rect.y == want.y && r.output_rect.width == want.w && r.output_rect.height == want.h)
                return true;
        return false;
    }
    static Rect key_draw_rect(int k) {
        const Rect& p = search.icon_d[0];
        const Rect& r = search.icon_d[k];
        return Rect{p.x + r.x, p.y + r.y, r.w, r.h};
    }
};
