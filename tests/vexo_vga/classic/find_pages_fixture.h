// The finding pages on the generated classic skin: a list page's surfaces and fonts, a small
// catalogue in platform memory (songs by singers of several categories) and the page contract
// cleared. The list engine's keypad and the ordering of a song stay least versions here.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/vexo_uart.h"
#include "strings/vexo_all_strings.h"
#include "tests/vexo_vga/classic/list_fixture.h"
#include "tests/vexo_vga/classic/list_page_fixture.h"
#include "vexo_vga/classic/find_pages.h"
#include "vexo_vga/classic/find_pages_internal.h"
#include "vexo_vga/classic/rotation_main.h"
#include "vexo_vga/frame/vga_coordinate.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/frame/vga_pointer.h"

class FindPages : public ListPage {
protected:
    void SetUp() override {
        ListPage::SetUp();
        Vexo_Create_Vga_Rotation_Surface(0);
        Vexo_Create_Vga_Common_Ico_Surface(0);
        g_Language_Index = 0;
        Box_Key_Borad = 0;
        g_item_range = 0;
        g_item_index = -1;
        g_begin_slide_flag = 0;
        g_slide_area_flag_bak = -1;
        g_slide_area_flag = 0;
        g_singer_reverse_search_flag = 0;
        g_song_change = 0;
        g_singer_change = 0;
        g_vga_navigation_flag = 2;
        g_words_count = 0;
        memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
        memset(g_VGA_Bihua_Input, 0, sizeof g_VGA_Bihua_Input);
        g_basic_setting.SearchSong = 0;
        g_basic_setting.CloudAddLocalFlag = 0;
        Ftp_Search_Type = 0;
        g_old_light_index = -1;
        VEXO_ESC_PROC = VEXO_CUR_INIT_PROC = nullptr;
        VEXO_CUR_PROC_MOUSE = nullptr;
        load_catalogue();
    }
    void TearDown() override {
        for (void** p : {(void**)&g_SongData, (void**)&g_SingerData, (void**)&g_StrokeSong, (void**)&g_StrokeSinger,
                         (void**)&g_SongData_For_Top_Or_Other}) {
            NEXUS_Memory_Free(*p);
            *p = nullptr;
        }
        g_local_song_cnt = g_CloudCount = 0;
        g_TotalSinger = 0;
        VEXO_ESC_PROC = VEXO_CUR_INIT_PROC = nullptr;
        VEXO_CUR_PROC_MOUSE = nullptr;
        g_VGA_Rang_Point = nullptr;
        g_element_flag = g_Element = g_Rotation_Element_Flag = 0;
        Vexo_Create_Second(1);
        Vexo_Create_First(1);
        g_VGA_Current_tips = nullptr;
        ListPage::TearDown();
    }

    // Twenty singers of category '1' ("ZA00".."ZA19", initials "ZA"), three of category '3',
    // and three songs of each singer, named "<singer> <k>" with initials "ZS<k>"; song 0 of
    // every singer is Malaysian ('A'), the others Chinese.
    void load_catalogue() {
        std::vector<SINGERDATA> singers;
        std::vector<SongSpec> songs;
        static std::vector<std::string> names;  // the specs point into them
        names.clear();
        for (int i = 0; i < 20; i++) names.push_back("ZA" + std::string(i < 10 ? "0" : "") + std::to_string(i));
        for (const char* n : {"HK1", "HK2", "HK3"}) names.push_back(n);
        for (size_t i = 0; i < 23; i++) {
            const std::string no = std::string(i < 20 ? "1" : "3") + (i < 10 ? "00" : "0") + std::to_string(i);
            singers.push_back(list_singer(no.c_str(), names[i].c_str(), i < 20 ? "ZA" : "HK"));
        }
        for (size_t i = 0; i < 23; i++)
            for (int k = 0; k < 3; k++) {
                names.push_back(names[i] + " " + std::to_string(k));
                names.push_back("ZS" + std::to_string(k));
                names.push_back(std::to_string(10000000 + (int)i * 3 + k));
            }
        size_t at = 23;
        for (size_t i = 0; i < 23; i++)
            for (int k = 0; k < 3; k++, at += 3) {
                SongSpec s{names[at + 2].c_str()};
                s.name = names[at].c_str();
                s.word = names[at + 1].c_str();
                s.singer = names[i].c_str();
                s.language = k == 0 ? 'A' : '1';
                songs.push_back(s);
            }
        std::string bytes;
        for (unsigned code = 0x8140; code <= 0xFFFF; code++) bytes += (char)(g_stroke[(code >> 8) | (code & 0xFF) << 8] - '0');
        root.write("/mnt/vod_tolm/font/sdic.dat", bytes);
        g_SongData_For_Top_Or_Other = (SONGDATA*)ListMachine::allocate(TOP_TABLE_ROWS * sizeof(SONGDATA));
        g_SongData = (SONGDATA*)ListMachine::allocate(songs.size() * sizeof(SONGDATA));
        for (size_t i = 0; i < songs.size(); i++) g_SongData[i] = list_song(songs[i]);
        g_local_song_cnt = (uint32_t)songs.size();
        g_CloudCount = 0;
        g_SingerData = (SINGERDATA*)ListMachine::allocate(singers.size() * sizeof(SINGERDATA));
        for (size_t i = 0; i < singers.size(); i++) g_SingerData[i] = singers[i];
        g_TotalSinger = (uint16_t)singers.size();
        Get_SongStrokeData();
    }

    // A tap as the dispatcher runs it: the hit test with nothing found yet, then the action.
    static void tap(int x, int y) {
        point(x, y);
        if (VEXO_CUR_PROC != nullptr) VEXO_CUR_PROC();
    }
    static void point(int x, int y) {
        g_cur_mousex = x;
        g_cur_mousey = y;
        g_item_range = g_chang_mouse_flag = 0;
        g_item_index = -1;
        if (VEXO_CUR_PROC_MOUSE != nullptr) VEXO_CUR_PROC_MOUSE();
    }
    // An item chosen without a hit test, then the page's action.
    static void act(int range, int index) {
        g_item_range = range;
        g_item_index = index;
        VEXO_CUR_PROC();
    }
    static std::string title() { return g_VGA_Current_tips ? g_VGA_Current_tips : ""; }
    static std::string tip(int row, int column = 0) { return g_VGA_String_Tip[row][column]; }
    static std::string typed() { return std::string(g_VGA_Spare_Input, strnlen(g_VGA_Spare_Input, 21)); }
    static void type(const char* text) {
        memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
        strncpy(g_VGA_Spare_Input, text, 20);
    }
};

// The page that opened a child: a stand-in for the queue page, whose entry makes it current.
inline int g_stand_in_entries;
inline void stand_in_page_init(int) {
    g_stand_in_entries++;
    VEXO_CUR_INIT_PROC = stand_in_page_init;
}
