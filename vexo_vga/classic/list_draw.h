// Drawing and paging of the classic skin's song, queue and singer lists, and the throw that
// ends a swipe on them. Everything here runs on the main thread; the queue painter also holds
// g_inquery_mutex for the whole paint.
#pragma once
#include <initializer_list>

#include "core/boot/platform_init.h"
#include "vexo_vga/vexo_vga.h"

// ---- song lists ----
extern int VGA_SongCLimit;  // rows on the shown page (0 for an empty list)
// Row sets of the shown, next and previous page (g_song_list 0..2 in turn).
extern Song_List* g_VGA_Page_Current;
extern Song_List* g_VGA_Page_Dn;
extern Song_List* g_VGA_Page_Up;
// 1: the next paint of the shown page plays the entry effect (set by the page painter).
extern int g_first_show_song_list_effect_flag;
// Set by the pages: 1 while the list holds one singer's songs (rows without the singer), and
// 1 while the digit method is chosen (rows begin with the song number).
extern int g_show_song_list_type, g_show_song_list_num_flag;
// Row marks of the ordering code, bit r for row r; every paint clears them.
extern int g_select_song_bit_nomal, g_select_song_bit_insert;
// Button rectangles of the nine rows: x, y, width, height.
extern short VGA_SongInsertP[9][4], VGA_SongCollectP[9][4], VGA_SongPreviewP[9][4], VGA_SongLyricP[9][4];

// 0 paints the shown page and rebuilds both neighbours, 1 turns to the previous page, 2 to the
// next; pages wrap around.
void Show_SongList(int xmode);
// The throw and bounce that end a swipe on a song list or the singer list; sets
// g_begin_slide_flag to the page turn (1 previous, 2 next).
void vexo_vga_slide_singer_song(void);
// One frame (1..195) of the fly-in that the first paint of a list page plays.
void song_list_effect_frame(int frame);

// ---- the queue page ----
extern int VGA_Inquery_SongListCount, VGA_Inquery_SongTPage;

// ---- singer lists ----
extern int VGA_SingerCLimit;  // tiles on the shown page
extern Singer_Slide* g_Singer_VGA_Page_Current;
extern Singer_Slide* g_Singer_VGA_Page_Dn;
extern Singer_Slide* g_Singer_VGA_Page_Up;
void Show_SingerList(int xmode);

// ---- what the three painters share ----
namespace list_draw {
constexpr int kRowW = 512, kRowH = 32, kButton = 40;
// The page a row or tile is prepared for, and the one of its three pointers that serves it.
enum class Target { shown, next, previous };
template <class T>
T* pick(Target target, T* shown, T* next, T* previous) {
    return target == Target::shown ? shown : target == Target::next ? next : previous;
}
// Entries on page of a list of count entries, per_page a page; 0 beyond the list.
int entries_on_page(int count, int page, int per_page);
// page moved by step (-1 or +1), wrapping within pages.
int wrap_page(int page, int step, int pages);
// Turns *page for xmode (1 back, 2 forward, 0 stays), wrapping within pages, and gives the
// pages before and after the page then shown.
void turn_page(int xmode, int pages, int* page, int* previous, int* next);
// The three pointers rotated for a page turn: xmode 1 backwards, 2 forwards.
template <typename T>
void rotate(int xmode, T** shown, T** next, T** previous) {
    T* const s = *shown;
    if (xmode == 1) {
        *shown = *previous;
        *previous = *next;
        *next = s;
    } else if (xmode == 2) {
        *shown = *next;
        *next = *previous;
        *previous = s;
    }
}
// Blits named as the page painter names them: copy replaces, blend lays the source over under
// by its alpha (the output keeps under's alpha). Source size differing from w x h scales.
void copy(NEXUS_SurfaceHandle* from, int fx, int fy, int w, int h, NEXUS_SurfaceHandle* to, int tx, int ty);
void blend(NEXUS_SurfaceHandle* from, int fx, int fy, int fw, int fh, NEXUS_SurfaceHandle* under, int ux, int uy,
           NEXUS_SurfaceHandle* to, int tx, int ty, int w, int h);
// A row button: icon (scaled from the size of size_entry) blended over the list-page
// background into the back buffer at rect, or with drawn false the background copied there.
void show_button(const short* rect, int icon, int size_entry, bool drawn);
// While a stage lives (main thread, one at a time), the icons it names are scaled once into the
// slots of g_song_list_buttons and every button of them is a 40x40 copy or blend from there
// instead of a scaled blit of the 70x70 icon: a page build draws 108 buttons of 4 icons. The
// pixels are the same (the engine samples the nearest source pixel either way).
class ButtonStage {
public:
    struct Icon {
        int icon, size_entry;
    };
    ButtonStage(std::initializer_list<Icon> icons);
    ~ButtonStage();
    ButtonStage(const ButtonStage&) = delete;
    ButtonStage& operator=(const ButtonStage&) = delete;

private:
    bool owner_ = false;
};
// Where a button of icon is taken from: its staged slot, or the icon at the size of
// size_entry.
struct ButtonSource {
    NEXUS_SurfaceHandle* surface;
    int x, w, h;
};
ButtonSource button_source(int icon, int size_entry);
// Clears a rectangle (nothing when empty), or a surface's w x h pixels from its corner, to
// transparent black through the 2-D engine.
void clear_rect(NEXUS_SurfaceHandle* surface, Rect r);
void clear_area(NEXUS_SurfaceHandle* surface, int w, int h);
// Clears a row surface of a row set in memory and flushes it.
void clear_row(Song_List* set, int row);
// The text of a song row as the list shows it (short_name: the name cut for the number column
// of the next page's picture); at most 39 characters.
void song_row_text(const SONGDATA& s, bool short_name, char* text, size_t size);
// Bytes of a name field (size bytes, space-padded) shown in a column width bytes wide before
// the singer's: the name without its trailing spaces, cut at a character's start so that its
// column ends in a space. With the space after the column, two spaces always part a name from
// its singer: in the fixed-width font a single one reads as a gap between words.
int name_column_bytes(const char* name, int size, int width);
// Writes text into row surface row of set over row background row (cleared first): Korean
// songs with the Korean renderer.
void write_row_text(Song_List* set, int row, const char* text, bool korean);
// Publishes rectangles of the back buffer with the cursor drawn in once for all of them;
// nothing reaches the screen when screen is false.
void publish(const Rect* rects, int count, bool screen = true);
// The page label at its place over the page bar.
void page_label(int page, int pages);
}  // namespace list_draw
