// A chart's list page: nine rows a page over the chart's background, paged by slides, arrows
// and the page keys with a sliding animation; a tapped row is ordered and flies to the
// ordered-songs button. Main thread only.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/vexo_uart.h"
#include "gl/render_mode.h"
#include "net/ftp_server.h"
#include "platform/host/plat_clock.h"
#include "vexo_vga/3d_ui/browse/chart_page.h"
#include "vexo_vga/3d_ui/browse/order_song.h"
#include "vexo_vga/3d_ui/browse/song_list_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/vga_pages.h"

namespace {
constexpr int EV_DOWN = 9, EV_UP = 8;
constexpr int kKeyPrev = 178, kKeyNext = 181;
constexpr int kNumberY = kTopListNumberY;
constexpr int kSlideSteps = 20;

// Both at -1 mean that no press is pending; a release counts as a tap or slide only after a press
// was stored here.
int g_press_x = -1, g_press_y = -1;  // the list's press point (main thread)

// Returns a reference, so a page turn can swap the handles and change the roles of the surfaces
// without copying pixels.
NEXUS_SurfaceHandle& page_surface(int which) { return g_SingerPicture_Surface[which]; }  // 0 cur, 1 prev, 2 next

void clear_surface(NEXUS_SurfaceHandle s) {
    if (s != nullptr) vga_fill(s, 0, 0, kTopListW, kTopListH, 0, NEXUS_FillOp_eCopy);
}

// The text surface (w x 32) scaled to height h, copied into s at (x, y).
void put_text(NEXUS_SurfaceHandle s, int w, int h, int x, int y) {
    // The width is scaled with the height to keep the proportions: text 320 wide at height 28
    // becomes 280 wide. Nothing is drawn for a width of 0.
    if (s == nullptr || w <= 0) return;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, vga_3th_song_text_surface(), 0, 0, w, 32, nullptr, 0, 0, 0, 0, &s, x, y,
                     w * h / 32, h, NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
}

// Rows on page p of the list.
int rows_of(int page) {
    // Pages before the last are full and the last holds the remainder: 20 songs make 3 pages, and
    // page 2 has 20 - 18 = 2 rows.
    if (page < VGA_SongTPage - 1) return kTopRows;
    return VGA_SongListCount - kTopRows * page;
}

// Row r of page p into surface s, the name in colour.
void draw_row(NEXUS_SurfaceHandle s, int page, int r, unsigned colour) {
    // search_song_result maps the position in the list to an index in g_SongBuffer; row 2 of page
    // 1 is position 11. The caller must keep r below rows_of(page).
    const SONGDATA& song_rec = g_SongBuffer[search_song_result[page * kTopRows + r]];
    char text[32];
    snprintf(text, sizeof text, "%.20s", song_rec.SongName);
    put_text(s, str_to_buf(32, text, colour, 0xFF000060, song_rec.Language), 28, 0, top_row_top[r]);
    snprintf(text, sizeof text, "%.10s", song_rec.Singer);
    const int w = str_to_buf(32, text, colour, 0xFF000060, song_rec.Language);
    // The singer is right-aligned so that it ends at x = 397: text 160 wide shrinks to 120 and
    // starts at 277.
    put_text(s, w, 24, 397 - w * 24 / 32, top_row_top[r] + 3);
}

// Redrawing the background wipes the rows and arrow highlights painted over it, so the list has to
// be blended again afterwards.
void draw_base() {
    const Rect& b = top_base.icon_s;
    list_page_blend(&top_base.buf.surface, 0, 0, b.w, b.h, b.x, b.y);
}

// Only composes into g_surface_tbuf; callers follow it with update_disp.
void show_current() {
    vga_blend(&page_surface(0), 0, 0, kTopListW, kTopListH, &g_surface_tbuf, kTopListX, kTopListY, kTopListW,
              kTopListH, false);
}

// Runs the whole animation before returning, 20 frames with a 5 ms sleep after each, so input
// waits for at least 100 ms.
void slide_in(int xmode) {
    for (int t = 0; t < kSlideSteps; t++) {
        top_list_slide_frame(xmode, t);
        plat_sleep_us(5000);
    }
}

// The arrow under the pointer: 0 previous, 1 next, -1 none (none with a single page).
int arrow_under_pointer() {
    if (VGA_SongTPage < 2) return -1;
    if (pointer_in(up_down.icon_l)) return 0;
    if (pointer_in(up_down.icon_r)) return 1;
    return -1;
}

// The row of the current page under the pointer, -1 none.
int row_under_pointer() {
    const int x = g_cur_mousex, y = g_cur_mousey;
    if (x <= kTopListX || x >= kTopListX + kTopListW) return -1;
    // VGA_SongCLimit keeps the empty rows of a short last page from being hit.
    for (int r = 0; r < VGA_SongCLimit && r < kTopRows; r++) {
        const int top = kTopListY + top_row_top[r];
        // The band runs from 5 pixels above the row's top to 25 below it. Row 1 (offset 50) takes
        // offsets 45 to 75 and row 2 starts at 89, so a tap in the gap between them hits no row.
        if (y > top - 6 && y < top + 26) return r;
    }
    return -1;
}

// Shows the chosen row in red, flies a copy of it to the button, then orders the song by its
// position in the whole list: row 2 of page 1 is 11.
void order_row(int row) {
    g_chang_mouse_flag = 1;
    NEXUS_SurfaceHandle cur = page_surface(0);
    clear_surface(cur);
    for (int r = 0; r < VGA_SongCLimit; r++) draw_row(cur, VGA_Current_Page, r, r == row ? 0xFFFF0000 : 0xFFFFFFFF);
    show_current();
    update_disp(kTopListX, kTopListY, kTopListW, kTopListH);
    // The row strip goes into the text surface, where top_row_flight expects it. Drawing rows uses
    // that same surface as scratch, so this copy must come after the last draw_row.
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &cur, 0, top_row_top[row], kTopListW, 28, nullptr, 0, 0, 0, 0,
                     vga_3th_song_text_surface(), 0, 0, 430, 48, NEXUS_BlitColorOp_eCopySource,
                     NEXUS_BlitAlphaOp_eCopySource);
    DPRINTF(1, "====");
    top_row_flight(row);
    Vexo_VGA_Select_Song_3th(VGA_Current_Page * kTopRows + row, 0);
}

// The arrow highlight made to match the pointer; redrawn only when it changed.
void arrow_hover(int lit) {
    const bool want0 = lit == 0, want1 = lit == 1;
    if (up_down.icon_state[0] == want0 && up_down.icon_state[1] == want1) return;
    up_down.icon_state[0] = want0;
    up_down.icon_state[1] = want1;
    if (lit >= 0) {
        const Rect& r = lit == 0 ? up_down.icon_l : up_down.icon_r;
        vga_blend(&up_down.bufs[lit].surface, 0, 0, r.w, r.h, &g_surface_tbuf, r.x, r.y, r.w, r.h, false);
    } else {
        // With no arrow lit, the highlight is erased by painting the background and the current
        // page over it.
        draw_base();
        show_current();
    }
    const Rect& b = top_base.icon_s;
    update_disp(b.x, b.y, b.w, b.h);
}

void back_hover() {
    const Rect& r = singer.other_d[3];
    const bool on = pointer_in(r);
    if (on) g_chang_mouse_flag = 1;
    // Called for each pointer event, so the button is redrawn only when the pointer enters or
    // leaves it.
    if (on == singer.back_hili) return;
    singer.back_hili = on;
    Surface& pic = on ? singer.other_bufs[3] : singer.other_buf[3];
    list_page_blend(&pic.surface, 0, 0, r.w, r.h, r.x, r.y);
    update_disp(r.x, r.y, r.w, r.h);
}

// Starts at page 0; the refresh in VGA_3th_Top_Proc_SL rebuilds the list itself because it wants
// to keep the page.
void build_list() {
    VGA_Make_SongList(10, 0);
    VGA_Current_Page = 0;
    VGA_SongTPage = top_page_count(VGA_SongListCount);
}

// A release after a press on the list: a slide, the back button, an arrow or a row.
void release(int x, int y) {
    const int dx = x - g_press_x, dy = y - g_press_y;
    // A move of 60 pixels or more on either axis is never a tap. Down or right is tested first and
    // goes to the previous page, up or left to the next.
    if (abs(dx) > 59 || abs(dy) > 59) {
        if (dy > 60 || dx > 60)
            Show_TopSong_list_3th(1);
        else if (dy < -60 || dx < -60)
            Show_TopSong_list_3th(2);
        return;
    }
    if (pointer_in(singer.other_d[3])) {
        vga_3th_read_top_song_base(1);
        DPRINTF(4, "=======================");
        singer.back_hili = false;
        // init_top_song_list set this to VGA_3th_Init_Top. The caller checks afterwards whether
        // the mouse handler has changed.
        VEXO_ESC_PROC(1);
        return;
    }
    const int arrow = arrow_under_pointer();
    if (arrow >= 0) {
        Show_TopSong_list_3th(arrow == 0 ? 1 : 2);
        return;
    }
    if (VGA_SongListCount <= 0) return;
    const int row = row_under_pointer();
    if (row >= 0) order_row(row);
}
}  // namespace

const int top_row_top[9] = {6, 50, 94, 138, 183, 227, 271, 315, 359};

// Rounds up: 9 songs give 1 page, 10 give 2, and an empty list gives 0.
int top_page_count(int count) { return count <= 0 ? 0 : (count + kTopRows - 1) / kTopRows; }

// Moves and shrinks the 430x48 strip in the text surface from the row to the button
// comm.pos_s[13]. The caller must have filled that strip first.
void top_row_flight(int row) {
    // Lower rows take fewer steps: row 0 takes 13 and row 8 takes 5. For rows 0 to 8 the divisor n
    // is therefore never zero.
    const int n = 13 - row;
    const Rect s{kTopListX, kTopListY + top_row_top[row] + 20, 430, 48};
    const Rect t{comm.pos_s[13].x + comm.pos_s[13].w / 2, comm.pos_s[13].y - 32, 32, 32};
    for (int w = 0; w <= n; w++) {
        const Rect r{s.x + (t.x - s.x) * w / n, s.y + (t.y - s.y) * w / n, s.w + (t.w - s.w) * w / n,
                     s.h + (t.h - s.h) * w / n};
        // The strip is blended over g_surface_tbuf into g_surface_VGA, so the composed page itself
        // is not marked by the flight.
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, vga_3th_song_text_surface(), 0, 0, 430, 48, &g_surface_tbuf, r.x,
                         r.y, r.w, r.h, &g_surface_VGA, r.x, r.y, r.w, r.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                         NEXUS_BlitAlphaOp_eCopyDest);
        plat_sleep_us(w == 0 ? 100'000 : 10'000);
        update_disp(r.x, r.y, r.w, r.h);
    }
}

// Draws frame t (0 to 19) of a page turn. The new page must already be in surface 0: with xmode 2
// its left part grows in from the right edge, otherwise its right part from the left edge.
void top_list_slide_frame(int xmode, int t) {
    const Rect& b = top_base.icon_s;
    // The visible width grows by a twentieth per frame; t = 0 shows one twentieth and t = 19 the
    // full width.
    const int f = (t + 1) * kTopListW / kSlideSteps;
    draw_base();
    if (xmode == 2)
        vga_blend(&page_surface(0), 0, 0, f, kTopListH, &g_surface_tbuf, kTopListX + kTopListW - f, kTopListY, f,
                  kTopListH, false);
    else
        vga_blend(&page_surface(0), kTopListW - f, 0, f, kTopListH, &g_surface_tbuf, kTopListX, kTopListY, f,
                  kTopListH, false);
    update_disp(b.x, b.y, b.w, b.h - 80);
}

void init_top_song_list(int) {
    // The stroke input is 11 bytes: clearing more would overwrite what follows it.
    memset(g_VGA_Spare_Input, 0, 20);
    memset(g_VGA_Bihua_Input, 0, sizeof g_VGA_Bihua_Input);
    g_vga_navigation_flag = 2;
    VEXO_ESC_PROC = VGA_3th_Init_Top;
    VEXO_CUR_INIT_PROC = init_top_song_list;
    VEXO_CUR_PROC_MOUSE = VGA_3th_Top_Proc_SL;
    vga_3th_read_top_song_base(0);
    build_list();
    DPRINTF(1, "===VGA_SongTPage=%d", VGA_SongTPage);
    for (int i = 0; i < 3; i++) {
        // The handles are global and outlive a visit to the page, so the old surfaces are
        // destroyed before new ones are created; otherwise each entry would leak three.
        if (page_surface(i) != nullptr) NEXUS_Surface_Destroy(page_surface(i));
        page_surface(i) = nullptr;
    }
    if (g_SingerBase_Surface != nullptr) NEXUS_Surface_Destroy(g_SingerBase_Surface);
    g_SingerBase_Surface = nullptr;
    for (int i = 0; i < 3; i++) page_surface(i) = vexo_surface_create(kTopListW, kTopListH);
    vga_copy(&g_tmp_tbuf.surface[2], 0, 0, &g_tmp_tbuf.surface[0], 0, 0, 1280, 720);
    Show_Logo();
    vga_copy(&g_tmp_tbuf.surface[0], 0, 0, &g_surface_tbuf, 0, 0, 1280, 720);
    for (int i = 0; i < comm.total && i < 15; i++) show_comm_icon(i);
    vga_3th_comm_vol(0);
    const Rect& back = singer.other_d[3];
    singer.back_hili = false;
    list_page_blend(&singer.other_buf[3].surface, 0, 0, back.w, back.h, back.x, back.y);
    update_disp(0, 0, 1280, 720);
    // Forgets an earlier press, so a release that arrives after the page opens is not taken for a
    // tap on a row.
    g_press_x = g_press_y = -1;
    Show_TopSong_list_3th(0);
    up_down.icon_state[0] = up_down.icon_state[1] = false;
}

// Draws the list: xmode 0 redraws all three page surfaces, 1 goes to the previous page and 2 to
// the next. A turn reuses two surfaces and draws only the new neighbour, then slides the page in.
void Show_TopSong_list_3th(int xmode) {
    draw_base();
    const Rect& b = top_base.icon_s;
    if (VGA_SongListCount <= 0 || g_SongBuffer == nullptr) {
        // With no rows on the page, row_under_pointer finds nothing to hit.
        VGA_SongCLimit = 0;
        update_disp(b.x, b.y, b.w, b.h);
        return;
    }
    if (xmode == 0) {
        for (int i = 0; i < 3; i++) clear_surface(page_surface(i));
    } else if (xmode == 1) {
        VGA_Current_Page = VGA_Current_Page == 0 ? VGA_SongTPage - 1 : VGA_Current_Page - 1;
        std::swap(page_surface(0), page_surface(2));  // old current becomes next
        std::swap(page_surface(0), page_surface(1));  // old previous becomes current, old next previous
        clear_surface(page_surface(1));
    } else if (xmode == 2) {
        VGA_Current_Page++;
        std::swap(page_surface(0), page_surface(1));  // old current becomes previous
        std::swap(page_surface(0), page_surface(2));  // old next becomes current, old previous next
        clear_surface(page_surface(2));
    }
    // Completes the wrap of the forward turn: from page 2 of 3 the increment gives 3, which
    // becomes 0.
    if (VGA_Current_Page >= VGA_SongTPage || VGA_Current_Page < 0) VGA_Current_Page = 0;
    const int page = VGA_Current_Page;
    // Neighbours wrap round the ends. With two pages both are the same page, yet each has its own
    // surface, so a turn either way finds its rows ready.
    const int up = page == 0 ? VGA_SongTPage - 1 : page - 1;
    const int dn = page + 1 >= VGA_SongTPage ? 0 : page + 1;
    VGA_SongCLimit = rows_of(page);
    DPRINTF(1, "up:%d cur:%d  dn:%d [%d,%d], VGA_SongListCount = %d(%d), xmode = %d", up, page, dn, rows_of(up),
            rows_of(dn), VGA_SongListCount, VGA_SongCLimit, xmode);
    const struct {
        int which, page;
        bool drawn;
    } kPages[3] = {{0, page, xmode == 0}, {1, up, xmode == 0 || xmode == 1}, {2, dn, xmode == 0 || xmode == 2}};
    for (int r = 0; r < kTopRows; r++)
        for (const auto& p : kPages)
            if (p.drawn && r < rows_of(p.page)) draw_row(page_surface(p.which), p.page, r, 0xFFFFFFFF);
    if (xmode == 1 || xmode == 2) slide_in(xmode);
    char text[16];
    snprintf(text, sizeof text, "%d/%d", page + 1, VGA_SongTPage);
    // The page number is drawn with the language of the page's last song. The list is not empty
    // here, so the limit is at least 1: page 2 of 20 songs gives position 18 + 2 - 1 = 19.
    const SONGDATA& last = g_SongBuffer[search_song_result[page * kTopRows + VGA_SongCLimit - 1]];
    const int w = str_to_buf(32, text, 0xFFFFFFFF, 0xFF000060, last.Language);
    // Written after the slide and centred by its scaled width, so text 64 wide takes 56 pixels.
    put_text(page_surface(0), w, 28, (kTopListW - w * 28 / 32) / 2, kNumberY);
    show_current();
    update_disp(b.x, b.y, b.w, b.h);
}

void VGA_3th_Top_Proc_SL(void) {
    const int event = g_msflag & 0x0F;
    if (frame_count == totalDrawCount) {
        // A release during this state still clears the press, so it cannot be paired with a later
        // release.
        if (event == EV_UP) g_press_x = g_press_y = -1;
        return;
    }
    if (Cloud_Show_Refresh_Flag != 0) {
        const int page = VGA_Current_Page;
        VGA_Make_SongList(10, 0);
        VGA_SongTPage = top_page_count(VGA_SongListCount);
        // The list may have lost several pages.
        VGA_Current_Page = song_page_within_list(page);
        // Mode 0 is needed because the neighbour surfaces still hold rows of the old list.
        Show_TopSong_list_3th(0);
        Cloud_Show_Refresh_Flag = 0;
    }
    if (g_keyflag == kKeyPrev || g_keyflag == kKeyNext) {
        Show_TopSong_list_3th(g_keyflag == kKeyPrev ? 1 : 2);
        Box_Key_Borad = 0;
        return;
    }
    const int x = g_cur_mousex, y = g_cur_mousey;
    // Only the first down event is stored; later ones while the finger moves keep the starting
    // point, from which release measures the slide.
    if (event == EV_DOWN && g_press_x == -1 && g_press_y == -1) {
        g_press_x = x;
        g_press_y = y;
    } else if (event == EV_UP && (g_press_x != -1 || g_press_y != -1)) {
        press_flag = false;
        release(x, y);
        g_press_x = g_press_y = -1;
        // The release may have left this page; going on would paint the list's highlights over the
        // new one.
        if (VEXO_CUR_PROC_MOUSE != VGA_3th_Top_Proc_SL) return;
    } else if (event == EV_UP) {
        if (row_under_pointer() >= 0 || arrow_under_pointer() >= 0 || pointer_in(singer.other_d[3]))
            g_chang_mouse_flag = 1;
    }
    if (event != 0) {
        arrow_hover(arrow_under_pointer());
        back_hover();
    }
}

// Lets code outside this file drop a pending press, since the press point is private here.
void top_list_reset_press(void) { g_press_x = g_press_y = -1; }
