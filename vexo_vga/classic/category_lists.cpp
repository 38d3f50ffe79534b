// The song lists the category pages open (language, song type, movies, dance, chart) and the
// number page. Each list keeps its category code, so entry 1 shows the same list again; back
// from the songs of a row's singer restores the search as it was. Main thread.
#include <cstring>

#include "core/vexo_uart.h"
#include "vexo_vga/classic/find_pages.h"
#include "vexo_vga/classic/find_pages_internal.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_coordinate.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

// Shows the song lists behind the category pages and finds songs by a typed number. One constant
// record per list feeds the shared open_list, which installs the handlers, sets title and search
// type, builds the list or keeps the present one, then draws. The category code has to be set
// before a list opens, because the title and the back target are worked out from it at that
// moment. The number page has its own input text and makes the list again after each key that
// edit_number accepts.
char g_VGA_Number_Input[6];

namespace {
constexpr const char* kChangeLog = "Song del!!! and remake songlist, disp first page \n";
constexpr const char* kChangeLogStars = "*****Song del!!! and remake songlist, disp first page***** \n";
// Five digits and the terminating zero just fill the six bytes of g_VGA_Number_Input; raising the
// limit needs a larger buffer.
constexpr int kNumberType = 4, kNumberDigits = 5;

// back and title are functions rather than values because some lists derive them from the category
// code that is current when the list opens.
struct CategoryList {
    find_pages::Init init;
    find_pages::Proc proc, mouse;
    int type;
    find_pages::Init (*back)();
    int (*title)();
    const char* change_log;
};

// Where Back leads from the language list: the other-languages page for its three languages.
find_pages::Init language_back() {
    // '5', '9' and 'B' end on the other-languages page, the same three codes its elements set. A
    // code moved between the two pages must also change sides in this test.
    const char c = g_VGA_Current_Language;
    return (c < '9' && c != '5') || c == 'A' || c == 'E' ? Vexo_VGA_Init_Language : Vexo_VGA_Init_Other_Language;
}
int language_title() {
    const char c = g_VGA_Current_Language;
    // '1' (49) gives title 11 and '9' gives 19; 'A' (65) and 'B' go on with 20 and 21. 'E' takes
    // 17, the number '7' would give, a code neither language page sets.
    return c == 'E' ? 17 : c <= '9' ? c - 38 : c - 45;
}

const CategoryList kLanguageList{Vexo_VGA_Init_Language_Song_List, Vexo_VGA_Proc_Language_Song_List,
                                 Vexo_VGA_Proc_Language_Song_List_Mouse, 3, language_back, language_title, kChangeLog};
// No element sets code '3', so the offset grows by one after it and the titles stay without a gap:
// '2' (50) gives 29, '4' (52) gives 30, '9' gives 35.
const CategoryList kSongtypeList{
    Vexo_VGA_Init_Songtype_Slist, Vexo_VGA_Proc_Songtype_Slist, Vexo_VGA_Proc_Songtype_Slist_Mouse, 7,
    [] { return find_pages::Init{Vexo_VGA_Init_Songtype}; },
    [] { return g_VGA_Current_Songtype < '3' ? g_VGA_Current_Songtype - 21 : g_VGA_Current_Songtype - 22; },
    kChangeLog};
const CategoryList kMovieList{Vexo_VGA_Init_Movie, Vexo_VGA_Proc_Movie, Vexo_VGA_Proc_Movie_Mouse, 8,
                              [] { return find_pages::Init{Vexo_VGA_Init_Advance}; }, [] { return 36; },
                              kChangeLogStars};
const CategoryList kDanceList{Vexo_VGA_Init_Dance_Slist, Vexo_VGA_Proc_Dance_Slist, Vexo_VGA_Proc_Dance_Slist_Mouse, 9,
                              [] { return find_pages::Init{Vexo_VGA_Init_Dance}; },
                              [] { return g_VGA_Current_Dance - 11; }, kChangeLogStars};
// '1' to '6' give titles 47 to 52. '9' would give 55 by the same sum, so it is set to 53, the next
// in the row.
const CategoryList kTopList{Vexo_VGA_Init_Top_Slist, Vexo_VGA_Proc_Top_Slist, Vexo_VGA_Proc_Top_Slist_Mouse, 10,
                            [] { return find_pages::Init{Vexo_VGA_Init_Top}; },
                            [] { return g_VGA_Current_Top == '9' ? 53 : g_VGA_Current_Top - 2; }, kChangeLog};

// Entry 0 starts a new search; any other entry draws the list as it stands, after entry 1 has
// first undone a pending reverse search.
void open_list(const CategoryList& l, int entry) {
    find_pages::install(l.init, l.proc, l.mouse, l.back());
    find_pages::title(l.title());
    g_current_search_type = l.type;
    // The language list is recognised by the address of its record, so the record must be passed
    // by reference; a copy would not compare equal.
    const bool language = &l == &kLanguageList;
    // This list drops the spare input on every entry, not only on 0. It happens before the restore
    // below, so the restore has the last word.
    if (language) memset(g_VGA_Spare_Input, 0, 11);
    if (entry == 0) {
        memset(g_VGA_Spare_Input, 0, 11);
        VGA_Make_SongList(l.type, 0);
    } else if (entry == 1 && g_singer_reverse_search_flag != 0) {
        find_pages::restore_reverse_search(false);
    }
    Show_VGA(3);
    if (language || entry == 1) Vexo_Show_Input_Strings();
    Show_SongList(0);
}

void act(const CategoryList& l) { find_pages::song_list_action(l.change_log, l.type); }

// The typed number at row 9 of the digit keypad.
void show_number() { Vexo_show32font_strings(VGA_Number[9][0], VGA_Number[9][1], g_VGA_Number_Input, 1, 0); }

// Items 0-8 type '1'-'9', 9 types '0' (up to five digits), 10 clears, 11 takes the last back;
// false when nothing changed.
bool edit_number(int item) {
    const size_t n = strlen(g_VGA_Number_Input);
    if (0 <= item && item <= 9) {
        // At most index 4 is written here and the terminator at 5, the last byte of the buffer. A
        // sixth digit is refused and leaves text and list alone.
        if (n >= kNumberDigits) return false;
        g_VGA_Number_Input[n] = item == 9 ? '0' : (char)('1' + item);
        g_VGA_Number_Input[n + 1] = '\0';
    } else if (item == 10) {
        // Clearing reports a change even if the text was already empty, so the caller makes the
        // list again.
        memset(g_VGA_Number_Input, 0, sizeof g_VGA_Number_Input);
    } else if (item == 11 && n > 0) {
        g_VGA_Number_Input[n - 1] = '\0';
    } else {
        return false;
    }
    return true;
}

void number_keypad(int item) {
    if (!edit_number(item)) return;
    // The count is kept because making the list overwrites it. If "12" found 7 songs and "123"
    // finds none, the count goes back to 7 and the 3 is removed, with nothing redrawn.
    const int before = VGA_SongListCount;
    VGA_Make_SongList(kNumberType, 0);
    if (VGA_SongListCount == 0) {
        VGA_SongListCount = before;
        // The length test matters after a clear: with empty text, n - 1 would wrap round and write
        // outside the buffer.
        if (const size_t n = strlen(g_VGA_Number_Input)) g_VGA_Number_Input[n - 1] = '\0';
        return;
    }
    show_number();
    Show_SongList(0);
}
}  // namespace

void Vexo_VGA_Init_Language_Song_List(int entry) {
    FIND_PAGE_TRACE();
    open_list(kLanguageList, entry);
}
void Vexo_VGA_Proc_Language_Song_List(void) { act(kLanguageList); }
void Vexo_VGA_Proc_Language_Song_List_Mouse(void) { find_pages::song_list_hit(); }
void Vexo_VGA_Init_Songtype_Slist(int entry) {
    FIND_PAGE_TRACE();
    open_list(kSongtypeList, entry);
}
void Vexo_VGA_Proc_Songtype_Slist(void) { act(kSongtypeList); }
void Vexo_VGA_Proc_Songtype_Slist_Mouse(void) { find_pages::song_list_hit(); }
void Vexo_VGA_Init_Movie(int entry) {
    FIND_PAGE_TRACE();
    open_list(kMovieList, entry);
}
void Vexo_VGA_Proc_Movie(void) { act(kMovieList); }
void Vexo_VGA_Proc_Movie_Mouse(void) { find_pages::song_list_hit(); }
void Vexo_VGA_Init_Dance_Slist(int entry) {
    FIND_PAGE_TRACE();
    open_list(kDanceList, entry);
}
void Vexo_VGA_Proc_Dance_Slist(void) { act(kDanceList); }
void Vexo_VGA_Proc_Dance_Slist_Mouse(void) { find_pages::song_list_hit(); }
void Vexo_VGA_Init_Top_Slist(int entry) {
    FIND_PAGE_TRACE();
    open_list(kTopList, entry);
}
void Vexo_VGA_Proc_Top_Slist(void) { act(kTopList); }
void Vexo_VGA_Proc_Top_Slist_Mouse(void) { find_pages::song_list_hit(); }

// ---- the number page ----
void Vexo_VGA_Init_Number(int entry) {
    FIND_PAGE_TRACE();
    find_pages::install(Vexo_VGA_Init_Number, Vexo_VGA_Proc_Number, Vexo_VGA_Proc_Number_Mouse, Vexo_VGA_Init_Advance);
    find_pages::title(24);
    g_current_search_type = kNumberType;
    // Other entries keep the typed number and the list, so coming back shows the same result.
    if (entry == 0) {
        memset(g_VGA_Number_Input, 0, sizeof g_VGA_Number_Input);
        VGA_Make_SongList(kNumberType, 0);
    }
    Show_VGA(3);
    show_number();
    Show_SongList(0);
}

void Vexo_VGA_Proc_Number_Mouse(void) { find_pages::song_list_hit(); }

void Vexo_VGA_Proc_Number(void) {
    // A changed list ends the pass here, before g_item_index is used on rows or keys.
    if (find_pages::song_list_changed(kChangeLogStars)) return;
    if (Box_Key_Borad != 0) find_pages::song_list_wheel();
    if (g_item_range == 1)
        find_pages::song_list_rows(false);
    else if (g_item_range == 2)
        number_keypad(g_item_index);
}
