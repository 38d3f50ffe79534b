// The song search of the touch screen: a search type chooses the table and the candidates, the
// page's input method narrows them, and the closing steps reset the page and the key masks.
#include <cstddef>
#include <cstring>

#include "core/catalogue/catalogue.h"
#include "playback/next_song.h"
#include "vexo_vga/3d_ui/search/song_masks.h"
#include "vexo_vga/classic/favourites_store.h"
#include "vexo_vga/classic/key_light.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/classic/song_list_internal.h"
#include "vexo_vga/vexo_vga.h"

uint32_t search_song_result[SONG_RESULT_MAX];
int VGA_Current_Page;
int VGA_SongTPage;
int g_vga_navigation_flag;
char g_VGA_Bihua_Input[11];
char g_VGA_NSinger[11];
char g_VGA_Current_Language;
char g_VGA_Current_Songtype;
char g_VGA_Current_Dance;
char Ftp_Search_Type;

namespace {
constexpr char KOREAN = '6';

// What one build looks at: the table and range, and how the typed input is read.
struct Search {
    int type;
    const SONGDATA* table;
    uint32_t count;
    uint32_t stroke_row0;  // row of g_StrokeSong of table entry 0, for the types that use the rows
    bool stroke_rows;      // strokes compared with the catalogue's rows
    bool korean_never;     // Korean songs never pass the stroke and handwriting filters
    bool singer_field;     // strokes and handwriting look at Singer (Ftp_Search_Type 1)
    int method;
    int len;
    int words_count;
    InitialsQuery initials;
    SongGroup group;  // the 3-D skin's own categories, in place of the type's candidates
    const bool* offered = nullptr;  // favourites: the entries whose song the catalogue holds
};

bool is_dance_kind(char dance) { return dance >= '1' && dance <= '8'; }

bool in_group(SongGroup group, const SONGDATA& r) {
    switch (group) {
    // The singer's class digit: odd for men, even for women, '9' for groups (in both).
    case SongGroup::Female: return r.Country == '9' || (r.Country >= '2' && r.Country <= '8' && (r.Country - '0') % 2 == 0);
    case SongGroup::Male: return r.Country >= '1' && r.Country <= '9' && (r.Country - '0') % 2 == 1;
    case SongGroup::AllDance: return is_dance_kind(r.Dance);
    case SongGroup::AllOther:
        return !is_dance_kind(r.Dance) && !(r.Language >= '1' && r.Language <= '6') && r.Language != '8';
    default: return true;
    }
}

bool is_candidate(const Search& s, const SONGDATA& r) {
    if (s.group != SongGroup::None) return in_group(s.group, r);
    switch (s.type) {
    case 1: return memcmp(r.Singer, g_VGA_NSinger, sizeof r.Singer) == 0;
    case 3:
    case 19: return r.Language == g_VGA_Current_Language;
    // The code is signed and the field is read unsigned: a code of 128 or more matches nothing.
    case 7:
    case 20: return (unsigned char)r.SongMode == (int)g_VGA_Current_Songtype;
    case 8: return r.SongMode == '3';
    case 9: return Is_dance(r.Dance);
    case 15: return (unsigned char)r.SongType == 256 - (unsigned char)g_VGA_Current_Songtype;
    default: return true;
    }
}

// Strokes computed from the name: character k must be double-byte and of class code k. Every
// typed stroke is looked up without an early exit: the loop length stays the same for every
// song, so the pass runs without mispredicted branches.
bool strokes_of_name(const char* name, int name_bytes, int n) {
    if (n > name_bytes / 2) return false;
    unsigned miss = 0;
    for (int k = 0; k < n; k++) {
        // Two name bytes read as a little-endian number are the character's index in g_stroke.
        uint16_t ch;
        memcpy(&ch, name + 2 * k, 2);
        miss |= ((ch & 0x80u) ^ 0x80u) | (unsigned)(g_stroke[ch] ^ (unsigned char)g_VGA_Bihua_Input[k]);
    }
    return miss == 0;
}

bool passes_strokes(const Search& s, const SONGDATA& r, uint32_t i) {
    const int n = s.len / 2;
    if (s.stroke_rows) {
        // A row holds the classes of ten characters: more typed strokes match nothing.
        if (g_StrokeSong == nullptr || n > STROKE_SONG_KEY) return false;
        return memcmp(g_StrokeSong + (size_t)(s.stroke_row0 + i) * STROKE_SONG_KEY, g_VGA_Bihua_Input, (size_t)n) == 0;
    }
    if (s.korean_never && r.Language == KOREAN) return false;
    if (s.singer_field) return strokes_of_name(r.Singer, sizeof r.Singer, n);
    return strokes_of_name(r.SongName, sizeof r.SongName, n);
}

bool passes_handwriting(const Search& s, const SONGDATA& r) {
    if (s.korean_never && r.Language == KOREAN) return false;
    const char* field = s.singer_field ? r.Singer : r.SongName;
    const int size = s.singer_field ? (int)sizeof r.Singer : (int)sizeof r.SongName;
    return s.len <= size && memcmp(field, g_VGA_Spare_Input, (size_t)s.len) == 0;
}

bool passes_input(const Search& s, const SONGDATA& r, uint32_t i) {
    switch (s.method) {
    case 0: return s.len == 0 || passes_handwriting(s, r);
    case 1: return s.len == 0 || passes_strokes(s, r, i);
    case 2: return s.len == 0 || initials_match(r, s.initials);
    case 3: {
        // ':' is the key of ten words or more.
        if (s.words_count == 0) return true;
        const int cnt = (unsigned char)r.SongCnt;
        return s.words_count < ':' ? cnt == s.words_count : cnt >= s.words_count;
    }
    // The stored number is eight bytes; a longer text matches nothing.
    case 4: return s.len == 0 || (s.len <= (int)sizeof r.SongNo && memcmp(r.SongNo, g_VGA_Spare_Input, (size_t)s.len) == 0);
    default: return false;
    }
}

void collect(const Search& s) {
    uint32_t n = 0;
    for (uint32_t i = 0; i < s.count; i++) {
        const SONGDATA& r = s.table[i];
        if (s.offered != nullptr && !s.offered[i]) continue;
        if (is_candidate(s, r) && passes_input(s, r, i)) search_song_result[n++] = i;
    }
    VGA_SongListCount = (int)n;
}

// The cloud songs that the server's new-song list names carry 0xFF in their first LF byte.
void keep_new_cloud_songs() {
    int kept = 0;
    for (int k = 0; k < VGA_SongListCount; k++)
        if ((unsigned char)g_SongBuffer[search_song_result[k]].LF[0] == 0xFF) search_song_result[kept++] = search_song_result[k];
    VGA_SongListCount = kept;
}

bool known_type(int type) {
    switch (type) {
    case 1: case 2: case 3: case 7: case 8: case 9: case 10: case 11: case 12:
    case 15: case 17: case 19: case 20: case 21: return true;
    default: return false;
    }
}

// The table and range of a type; false when the type's table is missing.
bool choose_table(Search& s) {
    uint32_t source = g_local_song_cnt;
    if (g_basic_setting.CloudAddLocalFlag != 0 && g_SetupData.VGA_BG == 2) source += g_CloudCount;
    const bool cloud_part = s.type == 17 || s.type == 19 || s.type == 20 || s.type == 21;
    if (s.type == 10) {
        s.table = g_SongData_For_Top_Or_Other;
        s.count = s.table ? (uint32_t)song_list_load_work_table(g_VGA_Current_Top) : 0;
    } else if (s.type == 11) {
        s.table = PlayedList;
        s.count = PlayedSong_Count.load(std::memory_order_acquire);  // read once: the thread appends
    } else if (s.type == 12) {
        s.table = VGA_Collection_Song_List;
        s.count = g_collection_song_count > 0 ? (uint32_t)g_collection_song_count : 0;
    } else if (cloud_part) {
        s.table = g_SongData ? g_SongData + g_local_song_cnt : nullptr;
        s.count = g_CloudCount;
        s.stroke_row0 = g_local_song_cnt;
    } else {
        s.table = g_SongData;
        s.count = source;
    }
    if (s.count > SONG_RESULT_MAX) s.count = SONG_RESULT_MAX;
    return s.table != nullptr || s.count == 0;
}

void close_build(int words_count) {
    VGA_Current_Page = 0;
    VGA_SongTPage = (VGA_SongListCount + SONG_PAGE_ROWS - 1) / SONG_PAGE_ROWS;
    if (!(g_vga_navigation_flag == 3 && words_count != 0)) Proc_Song_mask_bit();
    if (g_old_light_index != -1) Vexo_Show_Light_Ico(g_vga_navigation_flag, -2);
    g_old_other_light_index = -1;
}
}  // namespace

bool Is_dance(char type) {
    if (g_VGA_Current_Dance == 0) return type >= '1' && type <= '7';
    return type == g_VGA_Current_Dance && g_VGA_Current_Dance > '0';
}

int Search_Song_Bypingyin(unsigned index, int length) {
    return initials_match(g_SongBuffer[index], initials_query(length)) ? 1 : 0;
}

void VGA_Make_SongList(int searchtype, int words_count) {
    if (known_type(searchtype)) {
        Search s{};
        s.type = searchtype;
        s.method = g_vga_navigation_flag;
        s.words_count = words_count;
        VGA_SongListCount = 0;
        memset(search_song_result, 0, sizeof search_song_result);
        if (choose_table(s)) {
            g_SongBuffer = const_cast<SONGDATA*>(s.table);
            s.len = (int)strnlen(g_VGA_Spare_Input, sizeof g_VGA_Spare_Input);
            s.initials = initials_query(s.len);
            s.stroke_rows = searchtype == 1 || searchtype == 3 || searchtype == 7 || searchtype == 8 ||
                            searchtype == 9 || searchtype == 15 || searchtype == 20;
            s.korean_never = searchtype == 2 || searchtype == 10 || searchtype == 11 || searchtype == 12 ||
                             searchtype == 17 || searchtype == 21;
            s.singer_field = Ftp_Search_Type == 1 && (searchtype == 17 || searchtype == 19 || searchtype == 21);
            // A Korean language list shows every Korean song whatever was typed.
            if ((searchtype == 3 || searchtype == 19) && g_VGA_Current_Language == KOREAN) {
                s.method = 0;
                s.len = 0;
                g_words_mask_bit = 0;
            }
            // A favourite whose song was deleted from the library is not offered.
            bool offered[COLLECTION_MAX];
            if (searchtype == 12) {
                favourites_offered(offered);
                s.offered = offered;
            }
            collect(s);
            if (searchtype == 21) keep_new_cloud_songs();
        }
    }
    if (searchtype == 12) favourites_rows_built();
    close_build(words_count);
}

void song_list_build_group(SongGroup group, bool cloud_part, int words_count) {
    Search s{};
    s.type = cloud_part ? 17 : 2;  // the range of the cloud songs, or of the whole catalogue
    s.group = group;
    s.method = g_vga_navigation_flag;
    s.words_count = words_count;
    VGA_SongListCount = 0;
    memset(search_song_result, 0, sizeof search_song_result);
    if (!choose_table(s)) return;
    g_SongBuffer = const_cast<SONGDATA*>(s.table);
    s.len = (int)strnlen(g_VGA_Spare_Input, sizeof g_VGA_Spare_Input);
    s.initials = initials_query(s.len);
    // The singer lists check strokes character by character and never match a Korean name by
    // strokes or handwriting; the dance and other lists use the catalogue's stroke rows.
    const bool by_singer = group == SongGroup::Female || group == SongGroup::Male;
    s.stroke_rows = !by_singer;
    s.korean_never = by_singer;
    collect(s);
}
