// The favourites page's touch: a tap on a row orders the song, its buttons put it next or delete
// it, the key strip pages and leaves, and the wheel pages over the list. Main thread only.
#include "core/vexo_uart.h"
#include "vexo_vga/3d_ui/browse/order_song.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "core/boot/platform_init.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/queue/favourites.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr int EV_DOWN = 9, EV_UP = 8, kRows = 6;

COLLECTION_S& C() { return collection; }
const Rect* D() { return collection.favor_d; }
int event() { return g_msflag & 0xF; }

Rect row_offset(const Rect& r, int row) { return Rect{r.x + D()[9 + row].x - D()[9].x, r.y + D()[9 + row].y - D()[9].y, r.w, r.h}; }
Rect next_button(int row) {
    const Rect at = row_offset(D()[8], row);
    return Rect{at.x, at.y, C().favor_c[3].w, C().favor_c[3].h};
}
Rect delete_button(int row) {
    const Rect at = row_offset(D()[7], row);
    return Rect{at.x, at.y, C().favor_c[2].w, C().favor_c[2].h};
}
Rect select_area(int row, bool press) {
    Rect r = C().favor_c[9 + row];
    r.w -= D()[7].w + (press ? 18 : 0);
    return r;
}

void restore(const Rect& r) {
    if (C().favor_buf[0].surface == nullptr) return;
    vga_copy(&C().favor_buf[0].surface, r.x - D()[0].x, r.y - D()[0].y, &g_surface_tbuf, r.x, r.y, r.w, r.h);
}
void blend(Surface& picture, int w, int h, int x, int y) {
    vga_blend(&picture.surface, 0, 0, w, h, &g_surface_tbuf, x, y, w, h, false);
}

// What each row shows highlighted: the row itself, its play-next button, its delete button.
bool row_lit[kRows], next_lit[kRows], delete_lit[kRows];

// Row r composed from the current slide over picture 0's part (normal) or picture 1 (lit), then
// its buttons over it in their looks: the row's picture covers the buttons' places, and a row
// drawn without them would leave buttons that work where nothing shows.
void draw_row(int r) {
    TextCanvas t = vga_3th_text_canvas();
    const Rect row = D()[9 + r];
    if (t.handle == nullptr || g_Slide_Current == nullptr) return;
    const int tw = song.sl_c[r].w, th = song.sl_c[r].h;
    const bool lit = row_lit[r];
    NEXUS_SurfaceHandle* under = lit ? &C().favor_buf[1].surface : &C().favor_buf[0].surface;
    const int ux = lit ? 0 : row.x - D()[0].x, uy = lit ? 0 : row.y - D()[0].y;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_Slide_Current->surface, tw * (r % 3), th * (r / 3), tw, th, under, ux,
                     uy, row.w, row.h, t.handle, 0, 0, row.w, row.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCopyDest);
    vga_blend(t.handle, 0, 0, row.w, row.h, &g_surface_tbuf, row.x, row.y, row.w, row.h, false);
    if (r < VGA_SongCLimit) {
        const Rect n = row_offset(D()[8], r), d = row_offset(D()[7], r);
        if (next_lit[r])
            blend(C().favor_buf[3], D()[3].w, D()[8].h, n.x, n.y);
        else
            blend(C().favor_buf[8], D()[8].w, D()[8].h, n.x, n.y);
        blend(C().favor_buf[delete_lit[r] ? 2 : 7], D()[7].w, D()[7].h, d.x, d.y);
        update_disp(n.x, n.y, D()[8].w, D()[8].h);
        update_disp(d.x, d.y, D()[7].w, D()[7].h);
    }
    update_disp(row.x, row.y, row.w, row.h);
}

// The highlight of a row set: take the first lit row other than current and put it out, then
// light current; each change redraws its row.
void light(bool* on, int current) {
    for (int r = 0; r < kRows; r++)
        if (on[r] && r != current) {
            on[r] = false;
            draw_row(r);
            break;
        }
    if (current >= 0 && !on[current]) {
        on[current] = true;
        draw_row(current);
    }
}

int select_index = -1, press_index = -1;

// The key among page up, page down and back under the pointer, or -1.
int key_under() {
    for (int k = 4; k <= 6; k++)
        if (valid_range(C().favor_c[k])) return k;
    return -1;
}
void key_look(int k, bool on) {
    const Rect& d = D()[k];
    if (on)
        blend(C().favor_buf[k], d.w, d.h, d.x, d.y);
    else
        restore(d);
    update_disp(d.x, d.y, d.w, d.h);
}
// The pressed look follows found: another key drawn pressed goes back, found is drawn pressed.
void follow(int found) {
    if (select_index >= 0 && select_index != found) {
        key_look(select_index, false);
        select_index = -1;
    }
    if (found >= 0 && found != select_index) {
        key_look(found, true);
        select_index = found;
    }
}
}  // namespace

void favor_rows_drawn(void) {
    for (int r = 0; r < kRows; r++) row_lit[r] = next_lit[r] = delete_lit[r] = false;
}

void VGA_3th_Favor_Proc(void) {
    VGA_3th_Favor_Select_Song_new();
    VGA_3th_Favor_Song_prior();
    VGA_3th_Favor_del_Song();
    VGA_3th_Favor_Proc_all_key();
}

void VGA_3th_Favor_Select_Song_new(void) {
    int current = -1;
    if (event() == EV_DOWN) {
        for (int r = 0; r < VGA_SongCLimit; r++)
            if (valid_range(select_area(r, true)) && !press_flag) {
                press_flag = true;
                const int pos = favor_page_tap(VGA_Current_Page * kRows + r);
                if (pos >= 0) Vexo_VGA_Select_Song_3th(pos, 0);
            }
    } else if (event() == EV_UP) {
        press_flag = false;
        for (int r = 0; r < kRows && current < 0; r++)
            if (valid_range(select_area(r, false))) current = r;
    }
    if (g_msflag != 0) light(row_lit, current);
}

void VGA_3th_Favor_Song_prior(void) {
    int current = -1;
    if (event() == EV_DOWN) {
        for (int r = 0; r < VGA_SongCLimit; r++)
            if (valid_range(next_button(r)) && !press_flag) {
                press_flag = true;
                const int pos = favor_page_tap(VGA_Current_Page * kRows + r);
                if (pos >= 0) Vexo_VGA_Select_Song_3th(pos, 1);
            }
    } else if (event() == EV_UP) {
        press_flag = false;
        for (int r = 0; r < VGA_SongCLimit && current < 0; r++)
            if (valid_range(next_button(r))) current = r;
    }
    if (g_msflag != 0) light(next_lit, current);
}

void VGA_3th_Favor_del_Song(void) {
    int current = -1;
    if (event() == EV_DOWN) {
        for (int r = 0; r < VGA_SongCLimit; r++) {
            if (!valid_range(delete_button(r))) continue;
            if (!press_flag) {
                press_flag = true;
                const int pos = favor_page_tap(VGA_Current_Page * kRows + r);
                if (pos >= 0) Vexo_VGA_Favor_del_3th((int)search_song_result[pos]);
            }
            break;
        }
    } else if (event() == EV_UP) {
        press_flag = false;
        for (int r = 0; r < VGA_SongCLimit && current < 0; r++)
            if (valid_range(delete_button(r))) current = r;
    }
    if (g_msflag == 0) return;
    for (int r = 0; r < VGA_SongCLimit; r++) {
        if ((r == current) == delete_lit[r]) continue;
        delete_lit[r] = r == current;
        draw_row(r);
    }
}

void VGA_3th_Favor_Proc_all_key(void) {
    if (g_keyflag != 0) {
        if (pointer_in(C().favor_c[0])) {
            if (g_keyflag == 178) VGA_3th_SongList_favor(1);
            if (g_keyflag == 181) VGA_3th_SongList_favor(2);
        }
        Box_Key_Borad = 0;
        return;
    }
    if (event() == EV_DOWN) {
        const int found = key_under();
        follow(found);
        press_index = found;
    } else if (event() == EV_UP) {
        const int found = key_under();
        follow(found);
        const int pressed = press_index;
        press_index = -1;
        if (pressed < 0 || pressed != found) return;
        if (pressed == 4) VGA_3th_Favor_up_key();
        if (pressed == 5) VGA_3th_Favor_dn_key();
        if (pressed == 6) VGA_3th_MyFavor_esc(0);
    }
}
