// Song and singer lists of both touch skins: what a page sets before a build and what a build
// leaves. Everything here belongs to the main thread; the catalogue is read without its lock
// because only the main thread changes it.
#pragma once
#include <cstdint>

#include "core/setup.h"

constexpr int SONG_RESULT_MAX = 200000;
constexpr int SINGER_RESULT_MAX = 25000;
constexpr int SONG_PAGE_ROWS = 9;      // rows of a song page
constexpr int SINGER_PAGE_CELLS = 8;   // singer cells of a classic page
constexpr int WORK_TABLE_ROWS = 1000;  // charts and new songs (g_SongData_For_Top_Or_Other)

// ---- Song lists ----
// Indices into g_SongBuffer of the songs listed, in table order; VGA_SongListCount are valid.
extern uint32_t search_song_result[SONG_RESULT_MAX];
extern int VGA_Current_Page;  // page shown, 0 after every build
extern int VGA_SongTPage;     // pages of SONG_PAGE_ROWS
// Input method of the page: 0 handwriting, 1 strokes, 2 letters, 3 word count, 4 song number.
extern int g_vga_navigation_flag;
// Typed strokes as class codes '1'..'5' (g_VGA_Spare_Input then holds one glyph per stroke).
extern char g_VGA_Bihua_Input[11];
extern char g_VGA_NSinger[11];  // singer of type 1: 10 bytes, space-padded as in the records
extern char g_VGA_Current_Language;
extern char g_VGA_Current_Songtype;
extern char g_VGA_Current_Dance;
// 1 while the 3-D cloud song page searches by singer: letters, and in types 17, 19 and 21 strokes
// and handwriting, look at the singer instead of the song name.
extern char Ftp_Search_Type;

// Favourites of the member number entered, filled by the favourites store.
constexpr int COLLECTION_MAX = 210;
extern SONGDATA VGA_Collection_Song_List[COLLECTION_MAX];
extern int g_collection_song_count;

// Categories of the 3-D skin that no search type expresses: songs of female or male singers
// (groups in both), all dance songs ('1' to '8'), and songs of other languages that are not
// dance songs.
enum class SongGroup { None, Female, Male, AllDance, AllOther };
// Builds the list of a category narrowed by the typed input as VGA_Make_SongList does, over the
// whole catalogue or (cloud_part) its cloud songs only; leaves the page and the masks alone.
void song_list_build_group(SongGroup group, bool cloud_part, int words_count);

// ---- Singer lists ----
extern uint32_t search_singer_result[SINGER_RESULT_MAX];  // indices into g_SingerData
extern int VGA_SingerListCount;
extern int VGA_SingerCurrent_Page;
extern int VGA_SingerTPage;
extern char g_VGA_Current_Singer_Type;  // category code, '8' all singers

// First-stroke class '1'..'5' of a GBK character at lead + 256 x trail; '0' where none is known.
// Generated at build time from the rime stroke dictionary.
extern const unsigned char g_stroke[65536];

// 1 when the initials of record index of g_SongBuffer match the length typed letters.
int Search_Song_Bypingyin(unsigned index, int length);
// A song of dance code type belongs to the dance list chosen by g_VGA_Current_Dance.
bool Is_dance(char type);
// Builds the singer list of g_VGA_Current_Singer_Type and the letter and stroke key masks;
// mode plays no part.
void VGA_Make_SingerList(int mode);
