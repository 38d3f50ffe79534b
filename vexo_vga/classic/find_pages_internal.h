// What the finding pages share: installing a page, its title, and the hit test and action of a
// song list page. Main thread.
#pragma once
#include <cstdio>

// The trace a page prints on entry, and with the item it acts on.
#define FIND_PAGE_TRACE() printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__)
#define FIND_PAGE_ITEM_TRACE(item) \
    printf("[%s] __FILE__=%s,__LINE__=%d ITEM %d\n", __func__, __FILE_NAME__, __LINE__, (item))

namespace find_pages {
using Init = void (*)(int);
using Proc = void (*)(void);

// Installs the four handlers of a page.
void install(Init init, Proc proc, Proc mouse, Init back);
// The page title: row of the title table in the current language's column.
void title(int row);

// Item index of range 1 found, with the hand cursor.
void hit(int index);
// Category pages: element i (below count) is hit within 49 pixels of its centre on both axes,
// the first in index order; the back button (item count) when the pointer is strictly inside it
// and no element was hit, or whatever was hit when back_wins.
void element_hit(short (*centres)[4], int count, bool back_wins);

// Song list pages: a press in the row area (or a slide already under way) starts a slide.
void mark_slide_area(void);
// The slide area marked, then the list engine hit-tests the rest.
void song_list_hit(void);
// When the catalogue changed: clears the flag, logs log at level 1, rebuilds the current list
// with the typed word count and shows its first page; true then, and nothing else is done.
bool song_list_changed(const char* log);
// A wheel step in Box_Key_Borad turns the page (178 back, 181 on) and is cleared.
void song_list_wheel(void);
// What item code k of range 1 asks of a song list showing n rows: a row's song ordered (k below
// n, or from 100 for the singer part), the page turned (9 back, 10 on), the song to play next
// (from 11); with all_bands also favourites (from 20), lyric (from 29) and preview (from 38).
// The value is the mode of Vexo_VGA_Select_Song, or a page turn, or none.
enum RowAction { kOrder = 0, kPlayNext = 1, kCollect = 2, kLyric = 3, kPreview = 4, kPageBack, kPageOn, kNoRow };
RowAction row_action(int k, int n, bool all_bands);
// Acts on the row item of range 1 as row_action says; any other code is ignored.
void song_list_rows(bool all_bands);
// The whole action of a song list page: a catalogue change (logged change_log), the wheel
// (logging "test mouse" first when wheel_log), the row items, and range 2 to the search keypad
// with the list's search type.
void song_list_action(const char* change_log, int search_type, bool wheel_log = false);

// The search of a list page kept while a singer's songs are shown.
void save_search(void);
void restore_search(void);
// Back from the songs of a row's singer: the search restored, the list rebuilt and shown at the
// page it was on; the key mask too when with_mask.
void restore_reverse_search(bool with_mask);
}  // namespace find_pages
