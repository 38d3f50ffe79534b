// The combined search page's swipe: a press on an area's list follows the finger with the
// previous, current and next pages laid side by side in a strip of saved screen 2; a release
// past 32 pixels runs on and turns the page, a shorter one snaps back. Main thread only.
#include <cstdio>
#include <cstdlib>

#include "core/catalogue/catalogue.h"
#include "core/vexo_uart.h"
#include "platform/host/bkni.h"
#include "vexo_vga/3d_ui/browse/picture_worker.h"
#include "vexo_vga/3d_ui/search/super_search.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr int EV_DOWN = 9, EV_UP = 8;
constexpr int kStripY = 70, kStripW = 756, kStripH = 500;
constexpr int kDragging = 32;
enum { LEFT, RIGHT, UP, DOWN };

// press_x and press_y are -1 while no finger is followed, and offset is -1 until follow has run.
// press_y alone goes back to -1 once the drag has covered the whole list; that ends the following
// but still lets the release turn the page.
struct Swipe {
    int press_x = -1, press_y = -1, offset = -1, max = 0, index = 0, direct = 0;
    bool drag = false;
    Rect rect{};
};
Swipe g_swipe;  // main thread only

NEXUS_SurfaceHandle* strip() { return &g_tmp_tbuf.surface[2]; }

// Touch rectangle of area a on the screen. The song areas reach 12 pixels further left than their
// rows, room for the tenth row's longer number, and run to the bottom of row 9.
Rect list_rect(int a) {
    const Rect& d = search.icon_d[a];
    if (a == 2) {
        const Rect& s0 = Super_singer_list[0];
        return {d.x + s0.x, d.y + s0.y, s0.w, 400};
    }
    const Rect& u0 = Super_song_list[0];
    const Rect& u9 = Super_song_list[9];
    return {d.x + u0.x - 12, d.y + u0.y, u0.w + 12, u9.y + u9.h - u0.y};
}

int entries(int a) { return a == 1 ? VGA_SongListCount : a == 2 ? VGA_SingerListCount : g_Ssong_TTotal; }

// C++ keeps the sign of the dividend, hence the second step: page -1 of 5 becomes 4, and page 5
// becomes 0. Without pages the result is 0.
int wrap(int page, int pages) { return pages <= 0 ? 0 : ((page % pages) + pages) % pages; }

// Text rendered into the strip at (x, y), squeezed into w.
void strip_text(const char* text, int x, int y, int w, unsigned colour, unsigned edge) {
    char buf[48];
    snprintf(buf, sizeof buf, "%s", text);
    const int tw = str_to_buf(24, buf, colour, edge, '1');
    if (tw > 0) vga_blend(vga_3th_song_text_surface(), 0, 0, tw, 24, strip(), x, y, tw > w ? w : tw, 24, false);
}

void strip_singers() {
    const int pages = VGA_SingerTPage, cur = VGA_SingerCurrent_Page;
    const int shown[3] = {wrap(cur - 1, pages), cur, wrap(cur + 1, pages)};
    for (int col = 0; col < 3; col++) {
        const int p = shown[col];
        // The last page may be short: 13 singers at 6 a page leave 1 for page 2.
        const int rest = VGA_SingerListCount - p * Super_page_singer;
        const int rows = rest < Super_page_singer ? rest : Super_page_singer;
        for (int t = 0; t < rows; t++) {
            const SINGERDATA& s = g_SingerData[search_singer_result[p * Super_page_singer + t]];
            const int x = 240 * col, y = kStripY + Super_singer_list[t].y - Super_singer_list[0].y;
            char path[64];
            singer_picture_path(path, s, true);
            Singer_list_disp_get(path, nullptr);
            vga_blend(&g_singer_picture.surface, 0, 0, 132, 154, strip(), x, y, 77, 90, false);
            char name[16];
            snprintf(name, sizeof name, "%.10s", s.sname);
            strip_text(name, x + 87, y + 20, 240 - 87, 0xFFFFFF00, 0xFF0080C0);
        }
    }
}

// Songs of area 1 (the shared list) or 3 (the slots): previous, current and next page.
void strip_songs(int a) {
    for (int col = 0; col < 3; col++) {
        int rows = 0;
        const SONGDATA* names[10] = {};
        if (a == 3) {
            // Slot 0 holds the current page, 1 the previous and 2 the next, while the columns run
            // previous, current, next.
            const int slot = col == 0 ? 1 : col == 1 ? 0 : 2;
            rows = col == 0 ? g_Ssong_UPlimit : col == 1 ? g_Ssong_CURlimit : g_Ssong_DNlimit;
            for (int v = 0; v < rows && v < 10; v++) names[v] = &g_SongData[g_Search_result[slot][v]];
        } else {
            const int p = wrap(VGA_Current_Page + col - 1, VGA_SongTPage);
            const int rest = VGA_SongListCount - p * Super_page_song;
            rows = rest < Super_page_song ? rest : Super_page_song;
            for (int v = 0; v < rows; v++) names[v] = &g_SongBuffer[search_song_result[p * Super_page_song + v]];
        }
        for (int v = 0; v < rows && v < 10; v++) {
            char text[40];
            snprintf(text, sizeof text, a == 1 && col != 1 ? "%d.%.20s" : "%d.%.18s", v + 1, names[v]->SongName);
            // Columns are 252 apart, which has to equal the width list_rect gives the song areas,
            // since Super_slide_proc finds a page at multiples of that width. The tenth row starts
            // 12 further left.
            const int x = (v == 9 ? 0 : 12) + 252 * col;
            strip_text(text, x, kStripY + Super_song_list[v].y - Super_song_list[0].y, 252,
                       super_song_colours[0][0], super_song_colours[0][1]);
        }
    }
}

void show_turned(int area, int direct) {
    vga_3th_show_supersearch(area, direct == RIGHT || direct == DOWN ? 1 : 2);
    Flush_uart_data();
}

void frame(int offset) {
    const Rect& r = g_swipe.rect;
    Super_slide_proc(g_swipe.index, g_swipe.direct, offset, r.x, r.y, r.w, r.h);
}

// Queued touch points while a swipe drags: only a release is kept.
void drain_touches() {
    for (;;) {
        Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 1);
        if (DataX == 0xFFFF && DataY == 0xFFFF) break;
        if (DataFlag2 != 0) {
            g_msflag = EV_UP;
            g_cur_mousex = DataX * 1280 / 4096;
            g_cur_mousey = DataY * 720 / 4096;
            DataFlag2 = 0;
        }
        // Both marks are set again so that a read bringing no point ends the loop.
        DataX = DataY = 0xFFFF;
    }
}

// Takes the larger of the two distances as the swipe, a tie going to vertical, and decides anew on
// each call. From (300, 200) to (260, 210) dx is 40 and dy 10: the direction is LEFT, the offset
// 40, and as that is past 32, drag is set.
void follow(int x, int y) {
    Swipe& s = g_swipe;
    const int dx = abs(x - s.press_x), dy = abs(y - s.press_y);
    if (dy < dx) {
        s.direct = x >= s.press_x ? RIGHT : LEFT;
        s.offset = dx;
        s.max = s.rect.w;
    } else {
        s.direct = y < s.press_y ? UP : DOWN;
        s.offset = dy;
        s.max = s.rect.h;
    }
    if (s.offset < s.max)
        frame(s.offset);
    else
        s.press_y = -1;
    if (s.offset > kDragging) s.drag = true;
}

void finish() {
    Swipe& s = g_swipe;
    if (s.offset >= kDragging) {
        // Runs on in steps of 5: from 100 with a width of 252 the frames go from 100 to 250, and
        // show_turned paints the final page.
        for (int o = s.offset; o < s.max; o += 5) {
            frame(o);
            BKNI_Sleep(5);
        }
        show_turned(s.index, s.direct);
    } else {
        for (int o = s.offset; o >= 0; o--) {
            frame(o);
            BKNI_Sleep(5);
        }
    }
    s = Swipe{};
}
}  // namespace

void super_search_slide_reset(void) { g_swipe = Swipe{}; }

// Mode 1 merely asks whether a drag is on. Otherwise one step is taken: a press inside a list
// builds the strip, further EV_DOWN calls move it, and the release finishes. The touch queue is
// drained first during a drag, so a release found there is handled in this same call.
int Super_Search_page_Slide(int mode) {
    Swipe& s = g_swipe;
    if (mode == 1) return s.drag ? 1 : 0;
    if (s.drag) drain_touches();
    const int event = g_msflag & 0x0F;
    const int x = g_cur_mousex, y = g_cur_mousey;
    if (event == EV_DOWN && s.press_y < 0 && s.press_x < 0) {
        for (int a = 1; a <= 3; a++) {
            const Rect r = list_rect(a);
            if (!pointer_in(r)) continue;
            if (entries(a) != 0) {
                s.press_x = x;
                s.press_y = y;
                s.index = a;
                s.rect = r;
                set_slide_page(a);
            }
            break;
        }
    } else if (event == EV_DOWN && s.press_y >= 0) {
        follow(x, y);
    } else if (event == EV_UP && s.press_x >= 0) {
        // A release before follow has run finds offset at -1 and turns nothing.
        if (s.offset >= 0) {
            finish();
        } else {
            s = Swipe{};
        }
    }
    return s.press_y > 0 ? 1 : 0;
}

void set_slide_page(int a) {
    // The strip is emptied first because pictures and text are blended onto it, and short pages
    // would keep rows of an earlier swipe.
    vga_fill(*strip(), 0, kStripY, kStripW, kStripH, 0, NEXUS_FillOp_eCopy);
    if (a == 2)
        strip_singers();
    else if (a == 1 || a == 3)
        strip_songs(a);
}

void Super_slide_proc(int a, int direct, int offset, int x, int y, int w, int h) {
    if (offset < kDragging) return;
    const Rect& first = a == 2 ? Super_singer_list[0] : Super_song_list[0];
    // The area's own background goes down first, as the strip's pieces are blended and are
    // transparent between the rows.
    vga_copy(&search.icon_buf[a].surface, first.x, first.y, &g_surface_tbuf, x, y, w, h);
    auto piece = [&](int sx, int sy, int pw, int ph, int dx, int dy) {
        if (pw > 0 && ph > 0) vga_blend(strip(), sx, sy, pw, ph, &g_surface_tbuf, dx, dy, pw, ph, false);
    };
    switch (direct) {
    // With w 252 and offset 100 the current page gives its right 152 columns, from strip x 352,
    // and the next page its left 100, from 504, placed at x + 152.
    case LEFT:
        piece(w + offset, kStripY, w - offset, h, x, y);
        piece(2 * w, kStripY, offset, h, x + w - offset, y);
        break;
    case RIGHT:
        piece(w - offset, kStripY, offset, h, x, y);
        piece(w, kStripY, w - offset, h, x + offset, y);
        break;
    case UP:
        piece(w, kStripY + offset, w, h - offset, x, y);
        piece(2 * w, kStripY, w, offset, x, y + h - offset);
        break;
    default:
        piece(0, kStripY + h - offset, w, offset, x, y);
        piece(w, kStripY, w, h - offset, x, y + offset);
        break;
    }
    update_disp(x, y, w, h);
}
