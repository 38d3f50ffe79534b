// The ordered songs on the classic queue page: the play-list ring from the playing entry on,
// nine rows a page with four buttons each, painted under the ring's lock so that no other
// thread changes the ring in between. Main thread.
#include <cstdio>
#include <optional>

#include "tv_ui/play_list.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/queue_pages.h"
#include "vexo_vga/vga_pages.h"

using namespace list_draw;

int VGA_Inquery_SongListCount, VGA_Inquery_SongTPage;

namespace {
constexpr int kQueueRowW = 496;

int row_x(int i) { return VGA_SongListP[i][0]; }
int row_y(int i) { return VGA_SongListP[i][1]; }

// The four buttons of a row: rectangle, icon and the size entry it is scaled from.
struct Button {
    const short* rect;
    int icon, size_entry;
};
void buttons_of(int i, Button out[4]) {
    out[0] = {VGA_SongInsertP[i], 5, 0};
    out[1] = {VGA_SongLyricP[i], 4, 2};
    out[2] = {VGA_SongCollectP[i], 7, 1};
    out[3] = {VGA_SongPreviewP[i], 3, 3};
}

// Ring index of queue position n, by the ring's own steps (they wrap at SONG_LIMIT, which is
// 24 with the coin inputter).
int ring_entry(int n) {
    int index = g_cur_point;
    for (int k = 0; k < n; k++) index = play_list_next(index);
    return index;
}

int rows_of(int page) { return entries_on_page(VGA_Inquery_SongListCount, page, 9); }

// The first row is the song that plays, ordered or not: it cannot be deleted.
bool playing_row(int page, int i) { return page == 0 && i == 0; }

void write_row(Song_List* set, int page, int i) {
    if (i >= rows_of(page)) {
        clear_row(set, i);
        return;
    }
    const SONGDATA& s = g_Play_List[ring_entry(page * 9 + i)];
    char text[40];
    constexpr int kName = (int)sizeof s.SongName;
    if (playing_row(page, i))  // marked as the TV's list marks the song that plays
        snprintf(text, sizeof text, "P.%-18.*s %.10s", name_column_bytes(s.SongName, kName, 18), s.SongName, s.Singer);
    else
        snprintf(text, sizeof text, "%-20.*s %.10s", name_column_bytes(s.SongName, kName, 20), s.SongName, s.Singer);
    write_row_text(set, i, text, s.Language == '6');
}

// The rows of the shown set and their buttons (drawn for the first rows of the page; the song
// that plays has no delete button, as the TV's list has none: it cannot be deleted).
void show_rows(int rows, int page) {
    for (int i = 0; i < 9; i++) {
        blend(&g_VGA_Page_Current->surface[i], 0, 0, kQueueRowW, kRowH, &g_song_list[3].surface[i], 0, 0, &g_surface_tbuf,
              row_x(i), row_y(i), kQueueRowW, kRowH);
        Button b[4];
        buttons_of(i, b);
        for (const Button& k : b)
            show_button(k.rect, k.icon, k.size_entry, i < rows && !(k.icon == 5 && playing_row(page, i)));
    }
    Rect r[45];
    int n = 0;
    for (int i = 0; i < 9; i++) r[n++] = Rect{row_x(i), row_y(i), kQueueRowW, kRowH};
    for (int i = 0; i < 9; i++)
        for (const short* b : {VGA_SongInsertP[i], VGA_SongLyricP[i], VGA_SongCollectP[i], VGA_SongPreviewP[i]})
            r[n++] = Rect{b[0], b[1], b[2], b[3]};
    publish(r, n, g_pip_status != 2);
}

void paint_locked(int xmode) {
    VGA_Inquery_SongListCount = OrderSongCount;
    const int pages = (VGA_Inquery_SongListCount + 8) / 9;
    VGA_Inquery_SongTPage = pages;
    if (VGA_Inquery_SongListCount == 0) {
        VGA_Inquery_SongCLimit = 0;
        g_VGA_Page_Current = &g_song_list[0];
        g_VGA_Page_Dn = &g_song_list[1];
        g_VGA_Page_Up = &g_song_list[2];
        for (int i = 0; i < 9; i++) clear_row(g_VGA_Page_Current, i);
        show_rows(0, 0);
        inquery_mark_rows_locked(0, 0);
        Vexo_show24font_page(432, 86, 0, "");
        return;
    }
    if (VGA_Inquery_Current_Page >= pages || VGA_Inquery_Current_Page < 0) VGA_Inquery_Current_Page = pages - 1;
    if (pages == 1 && xmode != 0) return;
    int previous = 0, next = 0;
    turn_page(xmode, pages, &VGA_Inquery_Current_Page, &previous, &next);
    const int page = VGA_Inquery_Current_Page;
    VGA_Inquery_SongCLimit = rows_of(page);
    // A turn before any paint has no rows to rotate: it builds all three pages.
    if (g_VGA_Page_Up == nullptr || g_VGA_Page_Dn == nullptr) xmode = 0;
    if (xmode == 0) {
        g_VGA_Page_Current = &g_song_list[0];
        g_VGA_Page_Dn = &g_song_list[1];
        g_VGA_Page_Up = &g_song_list[2];
        for (int i = 0; i < 9; i++) write_row(g_VGA_Page_Current, page, i);
    } else {
        rotate(xmode, &g_VGA_Page_Current, &g_VGA_Page_Dn, &g_VGA_Page_Up);
    }
    show_rows(VGA_Inquery_SongCLimit, page);
    inquery_mark_rows_locked(page, VGA_Inquery_SongCLimit);
    g_show_bar_page_all = pages;
    g_show_bar_page_each = page;
    page_label(page, pages);
    for (int i = 0; i < 9; i++) {
        if (xmode == 0 || xmode == 1) write_row(g_VGA_Page_Up, previous, i);
        if (xmode == 0 || xmode == 2) write_row(g_VGA_Page_Dn, next, i);
    }
}
}  // namespace

void Show_Inquery_SongList(int xmode) {
    // A caller inside a ring edit already holds the lock: taking it again would never end.
    std::optional<PlayListLock> lock;
    if (!play_list_lock_held()) lock.emplace(__LINE__);
    paint_locked(xmode);
}
