// The TV menus' list windows and the builders that fill them from the catalogue. A builder
// scans the whole table in catalogue order, counts every match and keeps only the 96 matches of
// the current window (16 pages of 6 rows). Main thread only: the catalogue is read without its
// lock, as every main-thread reader does.
#pragma once
#include <atomic>
#include <cstdint>

#include "core/setup.h"

constexpr int TV_LIST_WINDOW = 96;  // rows a window holds
constexpr int TV_LIST_PAGE = 6;     // rows a page shows
constexpr int TV_LIST_WINDOW_PAGES = TV_LIST_WINDOW / TV_LIST_PAGE;

// Filters of the open list (main thread only).
extern unsigned char ChineseMenu_Type;  // second filter: word count, letter, syllable, '0' all
extern char NSongTypeMenu, NDanceMenu;  // chosen song type '1'..'9', dance kind '1'..'8'
extern char NSinger[11];                // chosen singer: 10 bytes space-padded and a NUL
extern int QSpare;                      // chosen quick-spell row 0..8
// Confirmed initials (upper case, at most 10) or GBK strokes (at most 10, two bytes each).
extern char TV_SpellInput[21];
extern int EPos;                        // cursor cell of the letter and syllable grids

// The song list's window (main thread only).
extern SONGDATA g_SongList[TV_LIST_WINDOW];
extern uint32_t del_song_index[TV_LIST_WINDOW];  // catalogue row of each window row
extern int SongListCount;                        // every match, not only the window's
extern int SongTPage, SongNPage, SongAPage;      // pages, current page, current window
// Rows on the current page; the player's song-start refresh of the ordered-songs page writes
// it too: atomic.
extern std::atomic<int> SongCLimit;

// The singer list's window: 10-byte names, the 11th byte always 0 (main thread only).
extern char SingerList[TV_LIST_WINDOW][11];
extern int SingerListCount, SingerTPage, SingerNPage, SingerAPage, SingerCLimit;

// Singers of menu category s1 (1..8) into the window of SingerAPage.
void Make_SingerList(int s1);
// Singers of TV_SpellInput: strokes on the stroke screens (23, 25), else initial letters.
void Make_SingerListSpare(void);
// Songs of mode xmode (1 singer, 2 spell search, 3 language, 4 song type, 5 dance, 8 marked
// for deletion, 9 deletion history) with the second filter type ('0' none).
void Make_SongList(char xmode, unsigned char type);

// The stroke digits '1'..'5' of GBK stroke characters (pairs of bytes of StrokeTable) in
// text; at most max digits into digits (NUL-ended). Returns the number of digits.
int tv_stroke_digits(const char* text, char* digits, int max);
// Rows of the page shown: count mod 6, or 6 on a page that is full or not the last.
int tv_list_page_rows(int count, int page, int pages);
// Turns page npage of pages (xmode 1 next, 2 previous, 0 none), wrapping at both ends, and
// calls rebuild to load window apage when the move enters another window. True when the move
// wrapped from the first page to the last.
bool tv_list_turn_page(int& npage, int& apage, int pages, int xmode, void (*rebuild)(void));
