// The TV ordered-song view (menu code 7): the playing song and the songs ordered after it, six
// rows a page, with a selected row that can be moved to the front or deleted.
//
// The next-song thread moves the ring while the view is open, so every read of the ring copies
// what it needs under g_inquery_mutex and draws from the copy after letting it go.
#include <cstdio>
#include <optional>

#include "core/setup.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/menus/tv_lists.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/proc_ir_keys.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"

using namespace tv_menu;

namespace {
constexpr uint8_t KEY_BACK = 64, KEY_NEXT_PAGE = 20, KEY_PREVIOUS_PAGE = 23, KEY_TO_FRONT = 21, KEY_DELETE = 85;
constexpr int ROWS = TV_LIST_PAGE;

// One page of the ring, copied under its lock.
struct InqueryPage {
    int count = 0, pages = 0, page = 0, rows = 0;
    SONGDATA rec[ROWS];
};

// The lock for one read of the ring; a thread that edits the ring already holds it.
class RingRead {
public:
    RingRead() {
        if (!play_list_lock_held()) lock_.emplace(__LINE__);
    }

private:
    std::optional<PlayListLock> lock_;
};

// The page after paging: 1 next (the last wraps to the first), 2 previous (the first wraps to
// the last), 0 the same one, pulled back to the last when the list has shrunk.
int turn_page(int page, int pages, unsigned char xmode) {
    if (xmode == 1) return page + 1 >= pages ? 0 : page + 1;
    if (xmode == 2) return page - 1 < 0 ? pages - 1 : page - 1;
    return page >= pages || page < 0 ? pages - 1 : page;
}

// Ring index of queue position from the playing entry; the caller holds the ring.
int ring_index(int position) { return (g_cur_point + position) % SONG_LIMIT; }

InqueryPage copy_page(unsigned char xmode) {
    InqueryPage p;
    RingRead ring;
    p.count = OrderSongCount;
    p.pages = (p.count + ROWS - 1) / ROWS;
    if (p.count == 0) return p;
    p.page = turn_page(IPage, p.pages, xmode);
    p.rows = p.page == p.pages - 1 && p.count % ROWS != 0 ? p.count % ROWS : ROWS;
    for (int r = 0; r < p.rows; r++) p.rec[r] = g_Play_List[ring_index(p.page * ROWS + r)];
    return p;
}

// Row r: "P." for the playing song on the first page, else its number; the name cut clean.
void draw_row(int r, bool playing, const SONGDATA& s, uint32_t color, uint32_t edge) {
    char text[32];
    if (playing)
        snprintf(text, sizeof text, "P.%.18s", s.SongName);
    else
        snprintf(text, sizeof text, "%d.%.18s", r + 1, s.SongName);
    check_string_length(reinterpret_cast<unsigned char*>(text), 2, 18);
    const int y = 75 + 35 * r;
    if (s.Language == '6')
        show32_korea(83, (uint16_t)y, color, edge, text);
    else
        tv_menu_literal(83, y, color, edge, text);
}

void draw_page(const InqueryPage& p) {
    OsdDrawTurn turn(g_osd_draw_mutex);
    TV_FillSurface(0, 0, 720, 480, TRANSPARENT);
    TV_FillSurface(60, 30, 400, 270, PANEL);
    tv_menu_text(160, 40, RED, WHITE, MainMenu1[10]);
    if (p.count == 0) {
        tv_menu_text(130, 160, RED, WHITE, msg[14]);
        return;
    }
    char number[24];
    snprintf(number, sizeof number, "%d/%d", p.page + 1, p.pages);
    tv_menu_literal(345, 43, BLUE, WHITE, number);
    for (int r = 0; r < p.rows; r++) draw_row(r, p.page == 0 && r == 0, p.rec[r], BLUE, WHITE);
}

// Selects row k of the page: the row selected before is drawn plain again, row k highlighted.
void select_row(int k) {
    int before = InqueryPointI;
    SONGDATA was{}, now;
    {
        RingRead ring;
        if (before >= 0 && InqueryPoint >= 0 && InqueryPoint < SONG_LIMIT)
            was = g_Play_List[InqueryPoint];
        else
            before = -1;
        InqueryPoint = ring_index(k + IPage * ROWS);
        now = g_Play_List[InqueryPoint];
    }
    OsdDrawTurn turn(g_osd_draw_mutex);
    if (before >= 0) draw_row(before, false, was, BLUE, WHITE);
    InqueryPointI = k;
    draw_row(k, false, now, YELLOW, BLACK);
}
}  // namespace

void TVShow_InqueryList(unsigned char xmode) {
    const InqueryPage p = copy_page(xmode);
    IPages = p.pages;
    InqueryPoint = InqueryPointI = -1;
    if (p.count != 0) IPage = p.page;
    SongCLimit = p.rows;
    Stop_Marquee();
    draw_page(p);
}

void Proc_TVInquery(unsigned char IR_KEY) {
    Stop_Marquee();
    const bool selected = InqueryPoint != -1;
    switch (IR_KEY) {
    case KEY_PREVIOUS_PAGE:
        if (OrderSongCount > ROWS) TVShow_InqueryList(2);
        return;
    case KEY_NEXT_PAGE:
        if (OrderSongCount > ROWS) TVShow_InqueryList(1);
        return;
    case KEY_TO_FRONT:
        if (selected) TV_ProcInqueryInsert();
        return;
    case KEY_DELETE:
        if (selected) TV_ProcInqueryDel(1);
        return;
    case KEY_BACK:
        IPages = 0;
        proc_ir_close_tv_display(true);
        return;
    default: break;
    }
    if (IR_KEY < '1' || IR_KEY > '0' + SongCLimit) return;
    if (IR_KEY == '1' && IPage == 0) return;  // the playing song stays where it is
    select_row(IR_KEY - '1');
}
