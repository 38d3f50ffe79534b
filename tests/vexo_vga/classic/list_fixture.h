// A small catalogue in memory for the list builders: songs, cloud songs and singers, with the
// stroke rows built by the catalogue from a dictionary that holds the first-stroke classes.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "platform/nexus_platform.h"
#include "support/test_root.h"
#include "vexo_vga/3d_ui/search/song_masks.h"
#include "vexo_vga/classic/key_light.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/vexo_vga.h"

// Describes one song for list_song, which turns it into a fixed-width SONGDATA row. Only no lacks
// a default, and it must not be null because strnlen reads through it. For example {"00001000",
// "S0", "ab"} gives language '1', cnt '2' and blank class fields.
struct SongSpec {
    const char* no;
    const char* name = "";
    const char* word = "";  // initials
    char language = '1';
    char cnt = '2';
    const char* singer = "";
    const char* singer_word = "";
    char type = ' ', mode = ' ', dance = ' ';
    bool marked_new = false;  // a cloud song of the server's new-song list
    char country = ' ';       // the singer's class: odd men, even women, '9' groups
};

// Fills the whole record with spaces first, so short text is padded and carries no terminating
// NUL; readers must go by the field width. Longer text is cut at the byte limit, which may split a
// two-byte character.
inline SONGDATA list_song(const SongSpec& s) {
    SONGDATA r;
    memset(&r, ' ', sizeof r);
    memcpy(r.SongNo, s.no, strnlen(s.no, 8));
    memcpy(r.SongName, s.name, strnlen(s.name, 20));
    memcpy(r.SongWord, s.word, strnlen(s.word, 10));
    memcpy(r.Singer, s.singer, strnlen(s.singer, 10));
    memcpy(r.SingerWord, s.singer_word, strnlen(s.singer_word, 5));
    r.Language = s.language;
    r.SongCnt = s.cnt;
    r.SongType = s.type;
    r.SongMode = s.mode;
    r.Dance = s.dance;
    r.Country = s.country;
    memcpy(r.LF, "\r\n", 2);
    // Has to come after the line end is copied, because the mark replaces its first byte.
    if (s.marked_new) r.LF[0] = (char)0xFF;
    return r;
}

// Pads and cuts as list_song does, at 4, 10 and 5 bytes; the initials go into spare.
inline SINGERDATA list_singer(const char* no, const char* name, const char* initials) {
    SINGERDATA r;
    memset(&r, ' ', sizeof r);
    memcpy(r.sno, no, strnlen(no, 4));
    memcpy(r.sname, name, strnlen(name, 10));
    memcpy(r.spare, initials, strnlen(initials, 5));
    return r;
}

// Sets up and releases the global tables the list builders read. Because these and the settings
// are globals, only one instance may live at a time.
struct ListMachine {
    TestRoot root;

    ListMachine() {
        g_vga_navigation_flag = 2;
        memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
        memset(g_VGA_Bihua_Input, 0, sizeof g_VGA_Bihua_Input);
        g_basic_setting.SearchSong = 0;
        g_basic_setting.CloudAddLocalFlag = 0;
        g_SetupData.VGA_BG = 0;
        Ftp_Search_Type = 0;
        g_current_search_type = 2;
        g_VGA_Current_Language = g_VGA_Current_Songtype = g_VGA_Current_Dance = 0;
        g_old_light_index = -1;
        g_collection_song_count = 0;
        // Reserves room only; unlike the tables load fills, these rows stay uninitialised.
        g_SongData_For_Top_Or_Other = (SONGDATA*)allocate(TOP_TABLE_ROWS * sizeof(SONGDATA));
        write_class_dictionary();
    }
    ~ListMachine() {
        // Each pointer is nulled as soon as it is freed, since load frees g_SongData and
        // g_SingerData before allocating and would otherwise release a stale block twice.
        for (void** p : {(void**)&g_SongData, (void**)&g_SingerData, (void**)&g_SongData_For_Top_Or_Other, (void**)&g_StrokeSong, (void**)&g_StrokeSinger}) {
            NEXUS_Memory_Free(*p);
            *p = nullptr;
        }
        g_local_song_cnt = g_CloudCount = 0;
        g_TotalSinger = 0;
        // No list is left pointing into the tables just freed.
        g_SongBuffer = nullptr;
        VGA_SongListCount = VGA_SongTPage = VGA_Current_Page = 0;
    }

    // The dictionary byte of each GBK code is its first-stroke class, as g_stroke holds it.
    void write_class_dictionary() const {
        std::string bytes;
        // The file has one byte per code with no gaps, so a code's offset is code - 0x8140.
        // g_stroke is indexed with the lead byte low: 0xD2BB reads g_stroke[0xBBD2] and lands at
        // offset 0x517B.
        for (unsigned code = 0x8140; code <= 0xFFFF; code++)
            bytes += (char)(g_stroke[(code >> 8) | (code & 0xFF) << 8] - '0');
        root.write("/mnt/vod_tolm/font/sdic.dat", bytes);
    }

    static void* allocate(size_t bytes) {
        NEXUS_MemoryAllocationSettings settings;
        NEXUS_Memory_GetDefaultAllocationSettings(&settings);
        void* p = nullptr;
        // An empty table still requests one byte, and p stays null if the call does not set it.
        NEXUS_Memory_Allocate(bytes ? bytes : 1, &settings, &p);
        return p;
    }

    void load(const std::vector<SongSpec>& local, const std::vector<SongSpec>& cloud = {},
              const std::vector<SINGERDATA>& singers = {}) {
        NEXUS_Memory_Free(g_SongData);
        NEXUS_Memory_Free(g_SingerData);
        // Local and cloud songs share one table, local first: with 3 local and 2 cloud songs, rows
        // 3 and 4 are the cloud ones.
        g_SongData = (SONGDATA*)allocate((local.size() + cloud.size()) * sizeof(SONGDATA));
        size_t i = 0;
        for (const SongSpec& s : local) g_SongData[i++] = list_song(s);
        for (const SongSpec& s : cloud) g_SongData[i++] = list_song(s);
        g_local_song_cnt = (uint32_t)local.size();
        g_CloudCount = (uint32_t)cloud.size();
        g_SingerData = (SINGERDATA*)allocate(singers.size() * sizeof(SINGERDATA));
        for (size_t k = 0; k < singers.size(); k++) g_SingerData[k] = singers[k];
        g_TotalSinger = (uint16_t)singers.size();
        // Runs last, once the tables and their counts agree.
        Get_SongStrokeData();
    }

    static void type(const char* text) {
        memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
        // Copies at most size - 1 bytes, so the zeroed last byte still ends the string.
        strncpy(g_VGA_Spare_Input, text, sizeof g_VGA_Spare_Input - 1);
    }
    // Strokes as typed: the class codes, and one two-byte glyph per stroke as the text.
    static void type_strokes(const char* codes) {
        memset(g_VGA_Bihua_Input, 0, sizeof g_VGA_Bihua_Input);
        strncpy(g_VGA_Bihua_Input, codes, sizeof g_VGA_Bihua_Input - 1);
        std::string glyphs;
        // The glyph is the same whatever the class, so the text carries only the number of
        // strokes; "135" gives three glyphs and the classes stay in g_VGA_Bihua_Input.
        for (const char* c = codes; *c; c++) glyphs += "一";
        type(glyphs.c_str());
    }

    // Song numbers of the list built, in order.
    static std::vector<std::string> listed() {
        std::vector<std::string> out;
        // SongNo has no terminator, so its length is given; a shorter number comes back padded to
        // 8 characters.
        for (int k = 0; k < VGA_SongListCount; k++) out.emplace_back(g_SongBuffer[search_song_result[k]].SongNo, 8);
        return out;
    }
    static std::vector<std::string> singers_listed() {
        std::vector<std::string> out;
        for (int k = 0; k < VGA_SingerListCount; k++) out.emplace_back(g_SingerData[search_singer_result[k]].sno, 4);
        return out;
    }
};

using Names = std::vector<std::string>;
