// The list query behind each song page, tab, featured category and cloud option of the 3-D skin.
#include "vexo_vga/3d_ui/search/list_queries.h"

#include "core/log/vexo_debug.h"
#include "vexo_vga/3d_ui/search/song_masks.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"

namespace {
// After one of the category builders: page 0 of the new list, and the key masks unless a word
// count was just chosen (its keys stay as they were).
void close_group_build(int words_count) {
    // Both paging fields come from the list that song_list_build_group has just left, so this has
    // to run after it.
    VGA_Current_Page = 0;
    // Rounds up, so a partly filled last page counts: one song more than SONG_PAGE_ROWS gives 2
    // pages, and an empty list gives 0.
    VGA_SongTPage = (VGA_SongListCount + SONG_PAGE_ROWS - 1) / SONG_PAGE_ROWS;
    // Navigation flag 3 is the word-count method. Opening that panel builds with words_count 0 and
    // so still works the masks out; a chosen key passes a nonzero count and skips this.
    if (!(g_vga_navigation_flag == 3 && words_count != 0)) Proc_Song_mask_bit();
}

// Language tabs 0 to 6 in order.
constexpr char kTabLanguages[7] = {'1', '2', '3', '4', '5', '6', '8'};

// A language tab; false when the tab names no query.
bool tab_query(int tab, int words_count) {
    // Stored before the tab is checked, so a tab that names no query still leaves 3 here for the
    // fallback in VGA_Make_SongList_3th_proc.
    g_current_search_type = 3;
    if (tab >= 0 && tab < 7) {
        // The tab number is an index, not the code: tab 0 gives '1', but tab 6 gives '8'.
        g_VGA_Current_Language = kTabLanguages[tab];
        VGA_Make_SongList(3, words_count);
    } else if (tab == 7) {
        VGA_Make_SongList_3th_Special_all_dance(words_count, 0);
    } else if (tab == 8) {
        VGA_Make_SongList_3th_Special_all_other(words_count, 0);
    } else if (tab == 9) {
        VGA_Make_SongList(2, words_count);
    } else {
        return false;
    }
    return true;
}

// What each featured category lists: a dance kind (type 9), a song type (type 7), the new songs,
// every song, or the songs of women or men.
struct Special {
    // The kind picks the query. The code is used by Dance, SongType and NewSongs, while All, Women
    // and Men carry 0.
    enum Kind { Dance, SongType, NewSongs, All, Women, Men } kind;
    char code;
};
// Indexed by g_VGA_Current_Special_index, so the order is fixed: index 10 is dance kind '2', index
// 18 every song. Entries 11 and 14 run the same query.
constexpr Special kSpecials[20] = {
    {Special::Dance, '4'},    {Special::Dance, '3'},    {Special::SongType, '6'}, {Special::Dance, '7'},
    {Special::SongType, '9'}, {Special::SongType, '4'}, {Special::Dance, '8'},    {Special::Dance, '5'},
    {Special::Women, 0},      {Special::SongType, '2'}, {Special::Dance, '2'},    {Special::NewSongs, ';'},
    {Special::Dance, '6'},    {Special::SongType, '8'}, {Special::NewSongs, ';'}, {Special::SongType, '1'},
    {Special::SongType, '5'}, {Special::Dance, '1'},    {Special::All, 0},        {Special::Men, 0},
};

// Stores the entry's code in the global for its kind, then runs the matching query. Search type 0
// stays set except for the new songs, which replace it with 10.
void special_query(int index, int words_count) {
    g_current_search_type = 0;
    if (index < 0 || index >= 20) return;
    const Special& sp = kSpecials[index];
    switch (sp.kind) {
    case Special::Dance:
        g_VGA_Current_Dance = sp.code;
        VGA_Make_SongList(9, words_count);
        break;
    case Special::SongType:
        g_VGA_Current_Songtype = sp.code;
        VGA_Make_SongList(7, words_count);
        break;
    case Special::NewSongs:
        g_current_search_type = 10;
        g_VGA_Current_Top = sp.code;
        VGA_Make_SongList(10, words_count);
        break;
    case Special::All: VGA_Make_SongList(2, words_count); break;
    case Special::Women: VGA_Make_SongList_3th_Special_wm(0, words_count); break;
    case Special::Men: VGA_Make_SongList_3th_Special_wm(1, words_count); break;
    }
}

// Works like tab_query for the cloud page. Options 1 to 6 turn straight into language digits, so
// option 3 stores '3'; the search type stays 19 whichever query runs.
void cloud_query(int option, int words_count) {
    g_current_search_type = 19;
    DPRINTF_TRACE(2, "Search Cloud: Select = %d", option);
    if (option == 0) {
        VGA_Make_SongList(21, words_count);
    } else if (option >= 1 && option <= 6) {
        g_VGA_Current_Language = (char)('0' + option);
        VGA_Make_SongList(19, words_count);
    } else if (option == 7) {
        VGA_Make_SongList_3th_Special_all_dance(words_count, 1);
    } else if (option == 8) {
        g_VGA_Current_Songtype = '3';
        VGA_Make_SongList(20, words_count);
    } else if (option == 9) {
        VGA_Make_SongList_3th_Special_all_other(words_count, 1);
    } else if (option == 10) {
        VGA_Make_SongList(17, words_count);
    }
}
}  // namespace

// Any sex other than 0 selects the male group.
void VGA_Make_SongList_3th_Special_wm(int sex, int words_count) {
    song_list_build_group(sex == 0 ? SongGroup::Female : SongGroup::Male, false, words_count);
    close_group_build(words_count);
}

// The test is for exactly 1, so any other cloud value lists from the whole catalogue.
void VGA_Make_SongList_3th_Special_all_dance(int words_count, int cloud) {
    song_list_build_group(SongGroup::AllDance, cloud == 1, words_count);
    close_group_build(words_count);
}

void VGA_Make_SongList_3th_Special_all_other(int words_count, int cloud) {
    song_list_build_group(SongGroup::AllOther, cloud == 1, words_count);
    close_group_build(words_count);
}

// These search types are routing numbers of this function. The helpers store different ones (3, 0
// or 10, and 19) in g_current_search_type.
void VGA_Make_SongList_3th_Special(int searchtype, int words_count) {
    if (searchtype == 5) {
        tab_query(song.opt_select, words_count);
    } else if (searchtype == 14) {
        special_query(g_VGA_Current_Special_index, words_count);
    } else if (searchtype == 18) {
        cloud_query(cloud_down.opt_select, words_count);
    }
}

// The page is recognised by the address of its init procedure. Pages with a fixed query store
// their code first and then build, so nothing the user chose earlier on another page shows
// through.
void VGA_Make_SongList_3th_proc(int words_count) {
    void (*const page)(int) = VEXO_CUR_INIT_PROC;
    if (page == VGA_3th_return_song) {
        VGA_Make_SongList_3th_Special(5, words_count);
    } else if (page == vga_3th_tese_cmd) {
        VGA_Make_SongList_3th_Special(14, words_count);
    } else if (page == VGA_3th_Init_FavorMovie) {
        g_VGA_Current_Songtype = '3';
        VGA_Make_SongList(7, words_count);
    } else if (page == VGA_3th_Init_Favorxiqu) {
        g_VGA_Current_Songtype = '8';
        VGA_Make_SongList(7, words_count);
    } else if (page == VGA_3th_Init_NewSong) {
        g_VGA_Current_Top = ';';
        VGA_Make_SongList(10, words_count);
    } else if (page == VGA_3th_Init_special_song) {
        // A negative code (set by the page's opener) lists by song type, any other by mode.
        VGA_Make_SongList((signed char)g_VGA_Current_Songtype < 0 ? 15 : 7, words_count);
    } else if (page == VGA_3th_Init_ServerSong) {
        VGA_Make_SongList_3th_Special(18, words_count);
    } else {
        // Any other page repeats the last search type stored, so its opener must have set
        // g_current_search_type before this runs.
        VGA_Make_SongList(g_current_search_type, words_count);
    }
}
