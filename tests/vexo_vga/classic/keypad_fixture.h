// A classic song list page painted by the page painter with the generated skin: a catalogue of
// songs whose initials use only the letters a..d, the keypad of the chosen input method, and a
// handwriting recogniser of the test's own that returns the candidates the test gives it.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "platform/display/nexus_graphics2d.h"
#include "tools/skin_layout.h"
#include "playback/vexo_player_tv.h"
#include "vexo_vga/3d_ui/search/song_masks.h"
#include "vexo_vga/classic/key_light.h"
#include "vexo_vga/classic/list_fixture.h"
#include "vexo_vga/classic/list_keypad.h"
#include "vexo_vga/classic/list_page_fixture.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/widgets/vexo_handwrite_input.h"

namespace keypad {
inline int backs;
inline void back_entry(int) { backs++; }

// The recogniser: what it was handed and what it answers.
inline std::vector<uint16_t> answer;
inline std::vector<int16_t> points;
inline int recognitions;
inline int start(const void*, int) { return 1; }
inline int end() { return 1; }
inline int recognize(int16_t* data, uint16_t* codes, int32_t*, int) {
    recognitions++;
    points.clear();
    for (int i = 0; i + 1 < HAND_DATA_SLOTS; i += 2) {
        points.push_back(data[i]);
        points.push_back(data[i + 1]);
        if (data[i] == -1 && data[i + 1] == -1) break;
    }
    for (size_t k = 0; k < answer.size() && k < 10; k++) codes[k] = answer[k];
    return (int)answer.size();
}
// A GBK character as the recogniser gives it: lead byte low.
inline uint16_t code(const char* two) { return (uint16_t)((uint8_t)two[0] | (uint8_t)two[1] << 8); }
}  // namespace keypad

class Keypad : public ListPage {
protected:
    handwrite_recogniser saved_recogniser{};
    short saved_spare[26][4], saved_number[10][4];

    static void place(short* row, const skin::Box& b) {
        row[0] = (short)b.l;
        row[1] = (short)b.t;
        row[2] = (short)b.r;
        row[3] = (short)b.b;
    }

    void SetUp() override {
        ListPage::SetUp();
        for (void (*make)(int) : {Vexo_Create_Vga_Rotation_Surface, Vexo_Create_Vga_Common_Ico_Surface,
                                  Vexo_Create_Vga_Handwrite_Surface})
            make(0);
        // The letter and digit keys where the generated skin draws them (its coordinate file
        // says the same); other tests keep their own tables.
        memcpy(saved_spare, VGA_Spare, sizeof saved_spare);
        memcpy(saved_number, VGA_Number, sizeof saved_number);
        for (int k = 0; k < 26; k++) place(VGA_Spare[k], skin::spare_key(k));
        for (int k = 0; k < 10; k++) place(VGA_Number[k], skin::number_key(k));
        VEXO_ESC_PROC = keypad::back_entry;
        keypad::backs = keypad::recognitions = 0;
        keypad::answer.clear();
        g_vga_picture_index = 3;
        g_current_search_type = 2;
        g_VGA_Current_Language = 0;
        g_Language_Index = 0;
        g_basic_setting.VGA_BG_Video_flag = 0;
        g_basic_setting.SearchSong = 0;
        g_vga_preview_flag = 0;
        g_search_singer_flag = g_needed_show_playered = g_need_show_cancell = 0;
        g_VGA_Current_tips = nullptr;
        g_entry_or_leave_main_flag = 0;
        Ftp_Search_Type = 0;
        memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
        memset(g_VGA_Bihua_Input, 0, sizeof g_VGA_Bihua_Input);
        g_old_light_index = -1;
        g_item_range = g_item_index = 0;
        g_item_index_bak = g_item_range_bak = g_slide_flag = -1;
        g_page_bar_flag = 0;
        g_begin_slide_flag = 0;
        memset(mdata, 0, sizeof mdata);
        g_DataIndex = g_stroke_flag = g_save_back = oldx = oldy = 0;
        g_handwrite_words_count = g_handwrite_words_page_flag = 0;
        saved_recogniser = g_handwrite_recogniser;
        g_handwrite_recogniser = {keypad::start, keypad::recognize, keypad::end};
        catalogue(20);
    }
    void TearDown() override {
        g_handwrite_recogniser = saved_recogniser;
        memcpy(VGA_Spare, saved_spare, sizeof saved_spare);
        memcpy(VGA_Number, saved_number, sizeof saved_number);
        NEXUS_Memory_Free(g_SongData);
        g_SongData = nullptr;
        g_local_song_cnt = 0;
        if (g_malloc_point != nullptr) NEXUS_Memory_Free(g_malloc_point);
        g_malloc_point = nullptr;
        g_vga_preview_flag = 0;
        VEXO_ESC_PROC = nullptr;
        g_current_search_type = 0;
        ListPage::TearDown();
    }

    // n songs "0000<1000+k>" whose initials begin with a, b, c or d.
    static void catalogue(int n) {
        static const char* const kWords[4] = {"ab", "ba", "cd", "da"};
        NEXUS_Memory_Free(g_SongData);
        g_SongData = (SONGDATA*)ListMachine::allocate((size_t)n * sizeof(SONGDATA));
        for (int k = 0; k < n; k++) {
            const std::string no = "0000" + std::to_string(1000 + k);
            const std::string name = "S" + std::to_string(k);
            g_SongData[k] = list_song({no.c_str(), name.c_str(), kWords[k % 4]});
        }
        g_local_song_cnt = (uint32_t)n;
        g_CloudCount = 0;
    }
    // The list page of an input method as its entry handler shows it: built, painted, listed.
    static void open(int method) {
        g_vga_navigation_flag = method;
        VGA_Make_SongList(g_current_search_type, 0);
        Show_VGA(3);
        g_vga_picture_index = 3;
        Show_SongList(0);
    }
    // One hit test at a point, the button held or not.
    static std::pair<int, int> at(int x, int y, bool held = false) {
        g_cur_mousex = x;
        g_cur_mousey = y;
        mdata[0] = held ? 9 : 8;
        g_item_range = g_item_index = 0;
        Vexo_VGA_Song_List_Page_Operation();
        return {g_item_range, g_item_range == 0 ? 0 : g_item_index};
    }
    static std::string typed() { return g_VGA_Spare_Input; }
    static void type(const std::string& text) {
        memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
        memcpy(g_VGA_Spare_Input, text.data(), text.size());
    }
    static void korean_list() {
        g_current_search_type = 3;
        g_VGA_Current_Language = '6';
    }
    // Operations of the 2-D engine between start and the call.
    static std::vector<PlatG2dRecord> engine_work() { return plat_graphics2d_records(); }
};
