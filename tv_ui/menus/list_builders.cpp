// The builders of the TV singer and song lists: one pass over the catalogue in table order,
// every match counted, only the current window's 96 kept.
#include <cctype>
#include <cstring>
#include <iterator>

#include "core/catalogue/catalogue.h"
#include "core/log/vexo_debug.h"
#include "library/delete_tool.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/tv_lists.h"
#include "tv_ui/tv_menu.h"

// Main thread only.
unsigned char ChineseMenu_Type = '0';
char NSongTypeMenu, NDanceMenu;
char NSinger[11];
int QSpare;
char TV_SpellInput[21];
int EPos;
SONGDATA g_SongList[TV_LIST_WINDOW];
uint32_t del_song_index[TV_LIST_WINDOW];
int SongListCount, SongTPage, SongNPage, SongAPage;
std::atomic<int> SongCLimit{0};  // main thread, and the player's refresh of the ordered-songs page
char SingerList[TV_LIST_WINDOW][11];
int SingerListCount, SingerTPage, SingerNPage, SingerAPage, SingerCLimit;

namespace {
constexpr int DELETE_PAGE = 35;

int page_count(int count) { return (count + TV_LIST_PAGE - 1) / TV_LIST_PAGE; }

// Row of match ordinal n in the window that starts at page window a, or -1 outside it.
int window_row(int n, int a) {
    const int row = n - TV_LIST_WINDOW * a;
    return row >= 0 && row < TV_LIST_WINDOW ? row : -1;
}

// Scans the singer table: every accepted singer is counted and windowed.
template <class Accept>
void scan_singers(Accept accept) {
    SingerListCount = 0;
    for (uint32_t i = 0; g_SingerData && i < g_TotalSinger; i++) {
        if (!accept(i)) continue;
        const int row = window_row(SingerListCount++, SingerAPage);
        if (row < 0) continue;
        memcpy(SingerList[row], g_SingerData[i].sname, 10);
        SingerList[row][10] = 0;
    }
}

void set_singer_paging(void) {
    SingerTPage = page_count(SingerListCount);
    SingerNPage = 0;
}

// Catalogue categories of a menu category: the first byte of sno.
bool in_category(int s1, char c) {
    switch (s1) {
    case 1: return c == '1' || c == 'r';
    case 2: return c == '2' || c == 's';
    case 3: return c == '3' || c == '5' || c == 't' || c == 'v';
    case 4: return c == '4' || c == '6' || c == 'u' || c == 'w';
    case 5: return c == '7' || c == 'x';
    case 6: return c == '8' || c == 'y';
    case 7: return c == '9' || c == 'z';
    case 8: return true;
    default: return false;
    }
}

// Scans the song table; counted(i) says whether a match takes a place of its own (the
// deletion page's rule), an uncounted one is overwritten by the next.
template <class Match, class Counted>
void scan_songs(Match match, Counted counted) {
    for (uint32_t i = 0; g_SongData && i < g_local_song_cnt; i++) {
        if (!match(i)) continue;
        const int row = window_row(SongListCount, SongAPage);
        if (row >= 0) {
            g_SongList[row] = g_SongData[i];
            del_song_index[row] = i;
        }
        if (counted(i)) SongListCount++;
    }
}

bool counted_always(uint32_t) { return true; }

// The deletion page counts a match only for method 1, or for method 2 when the song's
// deletion-state nibble is 0.
bool counted_by_delete_method(uint32_t i) {
    if (SetupPageFlag != DELETE_PAGE) return true;
    if (new_delete_method == 1) return true;
    return new_delete_method == 2 && ((unsigned char)g_SongData[i].Reserved[1] & 0x0F) == 0;
}

// Initials: SongWord upper-cased, cut before its first space, over n bytes equals the input.
bool initials_match(const SONGDATA& s, const char* input, int n) {
    for (int k = 0; k < n; k++) {
        const char c = k < (int)sizeof s.SongWord ? s.SongWord[k] : 0;
        if (c == ' ' || c == 0) return false;
        if (toupper((unsigned char)c) != (unsigned char)input[k]) return false;
    }
    return true;
}

bool word_count_match(char cnt, unsigned char type) {
    if (type == '0') return true;
    if (type >= '1' && type <= '9' && (unsigned char)cnt == type) return true;
    return type == '9' && (unsigned char)cnt > '9';
}

bool language_match(const SONGDATA& s, unsigned char type) {
    const char lang = NLanguage;
    if (s.Language != lang) return false;
    switch (lang) {
    case '6':
        if (type == '0') return true;
        return type < std::size(korea_word) && memcmp(s.SongName, korea_word[type], 2) == 0;
    case '4': case 'A': case 'B':
        if (type == '0' || type == '[') return true;
        return type >= 'A' && type <= 'Z' && toupper((unsigned char)s.SongName[0]) == type;
    case '1': case '2': case '3': case '5': case 'E': case '8': case '9':
        return word_count_match(s.SongCnt, type);
    default: return false;
    }
}

void build_strokes(void) {
    char digits[11];
    const int n = tv_stroke_digits(TV_SpellInput, digits, STROKE_SONG_KEY);
    const char* keys = g_StrokeSong;
    if (keys == nullptr) return;
    // The key first: most songs fail on its first byte without their record being read.
    scan_songs(
        [&](uint32_t i) {
            const char* key = keys + (size_t)i * STROKE_SONG_KEY;
            return (n == 0 || key[0] == digits[0]) && memcmp(key, digits, n) == 0 && g_SongData[i].Language != '6';
        },
        counted_always);
    if (TVMenu == 23) DPRINTF_TRACE(2, "SongListCount = %d SongTPage = %d \n", SongListCount, page_count(SongListCount));
}

void build_initials(unsigned char type) {
    for (int k = 0; k < 10 && TV_SpellInput[k]; k++) TV_SpellInput[k] = (char)toupper((unsigned char)TV_SpellInput[k]);
    const int n = (int)strnlen(TV_SpellInput, 10);
    scan_songs(
        [&](uint32_t i) {
            const SONGDATA& s = g_SongData[i];
            return initials_match(s, TV_SpellInput, n) && (type == '0' || (unsigned char)s.SongCnt == type);
        },
        counted_by_delete_method);
}

void build_quick_spell(void) {
    if (QSpare < 0 || QSpare >= (int)std::size(QKeyTable)) return;
    const char* group = QKeyTable[QSpare] + 2;
    const size_t letters = strnlen(group, 3);
    scan_songs(
        [&](uint32_t i) {
            const int c = toupper((unsigned char)g_SongData[i].SongWord[0]);
            return c != 0 && memchr(group, c, letters) != nullptr;
        },
        counted_by_delete_method);
}

void build_spell(unsigned char type) {
    if (TVMenu == 23 || (TVMenu >= 230 && TVMenu <= 239)) {
        build_strokes();
    } else if (TVMenu == 21 || (TVMenu >= 210 && TVMenu <= 219)) {
        build_initials(type);
    } else if (TVMenu == 22 || (TVMenu >= 220 && TVMenu <= 229)) {
        build_quick_spell();
    }
}

// Song type or dance: the record's field equals the chosen kind, and the word count the type.
void build_kind(char SONGDATA::*field, char kind, unsigned char type) {
    scan_songs(
        [=](uint32_t i) {
            const SONGDATA& s = g_SongData[i];
            return s.*field == kind && (type == '0' || (unsigned char)s.SongCnt == type);
        },
        counted_by_delete_method);
}

// Marked for deletion in a list (bit 4) or by the page's other mark (bit 5).
void build_marked(void) {
    scan_songs([](uint32_t i) { return ((unsigned char)g_SongData[i].Reserved[1] & 0x30) != 0; }, counted_always);
}
}  // namespace

void tv_delete_history_window(void);

int tv_stroke_digits(const char* text, char* digits, int max) {
    int n = 0;
    for (int p = 0; text[p] && text[p + 1] && n < max; p += 2) {
        for (int k = 0; k < (int)std::size(StrokeTable); k++) {
            if (text[p] == StrokeTable[k][0] && text[p + 1] == StrokeTable[k][1]) {
                digits[n++] = (char)('1' + k);
                break;
            }
        }
    }
    digits[n] = 0;
    return n;
}

int tv_list_page_rows(int count, int page, int pages) {
    const int rest = count % TV_LIST_PAGE;
    if (page < pages - 1 || rest == 0) return TV_LIST_PAGE;
    return rest;
}

bool tv_list_turn_page(int& npage, int& apage, int pages, int xmode, void (*rebuild)(void)) {
    if (xmode == 1) {
        npage++;
        if (npage > pages - 1) {
            npage = 0;
            apage = 0;
            rebuild();
        } else if (npage > 0 && npage % TV_LIST_WINDOW_PAGES == 0) {
            apage = npage / TV_LIST_WINDOW_PAGES;
            rebuild();
        }
    } else if (xmode == 2) {
        npage--;
        if (npage < 0) {
            npage = pages - 1;
            apage = npage / TV_LIST_WINDOW_PAGES;
            rebuild();
            return true;
        }
        if (npage > 0 && (npage + 1) % TV_LIST_WINDOW_PAGES == 0) {
            apage = npage / TV_LIST_WINDOW_PAGES;
            rebuild();
        }
    }
    return false;
}

void Make_SingerList(int s1) {
    scan_singers([s1](uint32_t i) { return in_category(s1, g_SingerData[i].sno[0]); });
    if (TVMenu < 10) set_singer_paging();
}

void Make_SingerListSpare(void) {
    if (TVMenu == 23 || TVMenu == 25) {
        char digits[11];
        const int n = tv_stroke_digits(TV_SpellInput, digits, 10);
        const char* keys = g_StrokeSinger;
        scan_singers([&](uint32_t i) {
            return keys && n <= STROKE_SINGER_KEY && memcmp(keys + (size_t)i * STROKE_SINGER_KEY, digits, n) == 0;
        });
        if (TVMenu == 23) set_singer_paging();
        return;
    }
    for (char& c : TV_SpellInput) c = (char)tolower((unsigned char)c);
    const int n = (int)strnlen(TV_SpellInput, sizeof TV_SpellInput);
    scan_singers([n](uint32_t i) {
        const SINGERDATA& s = g_SingerData[i];
        if (s.sno[0] == '0') return true;
        if (n > (int)sizeof s.spare) return false;
        // Initials are stored in either case; the typed letters are lower case here.
        for (int k = 0; k < n; k++)
            if (tolower((unsigned char)s.spare[k]) != TV_SpellInput[k]) return false;
        return true;
    });
    for (char& c : TV_SpellInput) c = (char)toupper((unsigned char)c);
    if (TVMenu == 21) set_singer_paging();
}

void Make_SongList(char xmode, unsigned char type) {
    DPRINTF_TRACE(2, "xmode=%d type=%x TVMenu = %d \n", xmode, type, (int)TVMenu);
    SongListCount = 0;
    switch (xmode) {
    case 1:
        scan_songs([](uint32_t i) { return memcmp(g_SongData[i].Singer, NSinger, 10) == 0; },
                   counted_by_delete_method);
        break;
    case 2: build_spell(type); break;
    case 3:
        scan_songs([type](uint32_t i) { return language_match(g_SongData[i], type); }, counted_by_delete_method);
        break;
    case 4: build_kind(&SONGDATA::SongMode, NSongTypeMenu, type); break;
    case 5: build_kind(&SONGDATA::Dance, NDanceMenu, type); break;
    case 8: build_marked(); return;
    case 9: tv_delete_history_window(); return;
    default: break;
    }
    if (TVMenu < 100) {
        SongTPage = page_count(SongListCount);
        SongNPage = 0;
    }
}
