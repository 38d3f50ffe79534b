// The delete list and its pop-up panel: songs marked on the tiles or in the preview are listed
// six a page; single entries can be dropped again and the delete button asks for the operator
// password. Main thread only; the list is kept in memory until it is deleted or the machine
// restarts.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "core/vexo_uart.h"
#include "gl/render_mode.h"
#include "library/delete/whole_delete.h"
#include "platform/host/bkni.h"
#include "strings/vexo_all_strings.h"
#include "core/boot/platform_init.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/queue/favourites.h"
#include "vexo_vga/3d_ui/queue/order_parts.h"
#include "vexo_vga/3d_ui/queue/server_song.h"
#include "vexo_vga/3d_ui/queue/song_delete.h"
#include "vexo_vga/3d_ui/shell/popup_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"

SONGDATA g_Del_List[DEL_LIST_MAX];  // main thread
uint16_t VgaSongDelCount;           // main thread
bool Delete_Refresh_Flag;           // main thread

namespace {
constexpr int EV_DOWN = 9, EV_UP = 8, kRows = 6, kFrameMs = 8;
constexpr int TIP_DELETE_FULL = 25, TIP_DELETE_LISTED = 26, TIP_DELETE_NOTHING = 27;
constexpr int kDeleteBar = 12;

ORDER_Del& O() { return order_del; }
// The list changed: what the last deletion did is no longer the panel's word.
void outcome_forget() { g_del_outcome = DeleteOutcome{}; }
bool panel_open() { return VEXO_CUR_PROC_MOUSE == VGA_3th_Del_Order_Proc; }
// The page the guest marks songs on: the current one, or the one under the panel.
void (*page_below())(int) { return panel_open() ? VEXO_CUR_INIT_PROC_bak : VEXO_CUR_INIT_PROC; }
// The tiles under the open panel were composed again: the page is shown anew when it closes.
bool tiles_redrawn;
void tiles_follow_list() {
    if (song_tiles_follow_delete_list(page_below()) && panel_open()) tiles_redrawn = true;
}

// The swipe over the list: running from its press to the next release.
bool swiping;
int swipe_x, swipe_y;
// Items drawn pressed: 0 delete, 1 page up, 2 page down, 3 + r the remove mark of row r.
bool item_on[3 + kRows];

Rect list_rect() {
    const Rect* l = O().list_d;
    return Rect{l[0].x, l[0].y, l[0].w, l[5].y + l[5].h - l[0].y};
}
Rect mark_rect(int r, bool pressed) {
    const Rect& m = pressed ? O().icon_c[3] : O().icon_d[3];
    const int y = pressed ? O().list_c[r].y : O().list_d[r].y;
    return Rect{m.x + O().icon_bg.x, m.y + y, m.w, m.h};
}
Rect item_rect(int i) { return i < 3 ? O().icon_d[i] : mark_rect(i - 3, false); }
// The panel's close mark, at the right of its title (the skin draws it there).
Rect close_mark() {
    const Rect& bg = O().icon_bg;
    return Rect{bg.x + bg.w - 60, bg.y + 5, 36, 30};
}

// Part of the panel picture under r blended back into the back buffer.
void panel_under(const Rect& r) {
    const Rect& bg = O().icon_bg;
    vga_blend(&O().sur_bg, r.x - bg.x, r.y - bg.y, r.w, r.h, &g_surface_tbuf, r.x, r.y, r.w, r.h, false);
}

void draw_item(int i, bool pressed) {
    const int k = i < 3 ? i : 3;
    const Rect at = i < 3 ? (pressed ? O().icon_c[i] : O().icon_d[i]) : mark_rect(i - 3, pressed);
    const Rect clear = item_rect(i);
    panel_under(clear);
    NEXUS_SurfaceHandle* pic = pressed ? &O().sur_c[k] : &O().sur_d[k];
    vga_blend(pic, 0, 0, at.w, at.h, &g_surface_tbuf, at.x, at.y, at.w, at.h, false);
    update_disp(clear.x, clear.y, clear.w, clear.h);
}

void grow() {
    const Rect p = O().icon_bg;
    for (int i = 1; i <= 20; i++) {
        const int w = p.w * i / 20, h = p.h * i / 20;
        const Rect r = {p.x + p.w - w, p.y + (p.h - h) / 2, w, h};
        if (w > 0 && h > 0) vga_blend(&O().sur_bg, 0, 0, p.w, p.h, &g_surface_tbuf, r.x, r.y, r.w, r.h, true);
        update_disp(r.x, r.y, r.w, r.h);
        if (i < 20) vga_copy(&g_tmp_tbuf.surface[0], r.x, r.y, &g_surface_tbuf, r.x, r.y, r.w, r.h);
        BKNI_Sleep(kFrameMs);
    }
}

void shrink() {
    const Rect p = O().icon_bg;
    for (int i = 1; i <= 9; i++) {
        vga_copy(&g_tmp_tbuf.surface[0], p.x, p.y, &g_surface_tbuf, p.x, p.y, p.w, p.h);
        const int w = p.w * (10 - i) / 10, h = p.h * (10 - i) / 10;
        if (i < 9 && w > 0 && h > 0)
            vga_blend(&O().sur_bg, 0, 0, p.w, p.h, &g_surface_tbuf, p.x + p.w - w, p.y + (p.h - h) / 2, w, h, true);
        update_disp(p.x, p.y, p.w, p.h);
        BKNI_Sleep(kFrameMs);
    }
}

void open_panel() {
    popup_hand_over(VGA_3th_Del_Init_order, VGA_3th_Del_Order_Proc, VGA_3th_Del_Init_order);
    vga_3th_read_song_del_icon(1);
    vga_3th_read_song_del_icon(0);
    overlay_keep_page_below(O().icon_bg);
    grow();
    for (int j = 0; j < 3; j++) {
        const Rect& d = O().icon_d[j];
        vga_blend(&O().sur_d[j], 0, 0, d.w, d.h, &g_surface_tbuf, d.x, d.y, d.w, d.h, false);
    }
    update_disp(O().icon_bg.x, O().icon_bg.y, O().icon_bg.w, O().icon_bg.h);
    Delete_Refresh_Flag = false;
    if (VgaSongDelCount > 0) frame_count = -3;
    swiping = false;
    for (bool& on : item_on) on = false;
    VGA_Make_DelList_3th();
    O().current_page = 0;
    VGA_3th_Del_List_Show(0);
}

void close_panel() {
    // A password dialog still open over the panel goes first, as its cancel key closes it.
    if (VEXO_CUR_PROC_MOUSE == VGA_3th_FavorLogin_Proc) VGA_3th_FavorLogin_esc(0);
    popup_give_page_back();
    vol_passwd_flag = false;
    vga_3th_reset_pip(1);
    shrink();
    vga_3th_read_song_del_icon(1);
    overlay_repair_page_below(O().icon_bg);
    if (tiles_redrawn) song_page_show_current();
    tiles_redrawn = false;
    overlay_closed(15);
    Delete_Refresh_Flag = false;
    outcome_forget();
}

// One row: number, name and singer rendered at 32 pixels and drawn 24 high, as the other lists
// of the skin draw their songs, on the line of the row's remove mark; the singer from the row's
// middle up to the mark.
void draw_row(int r, int e) {
    constexpr int kTextH = 24, kGap = 5;
    const SONGDATA& s = g_Del_List[e];
    const Rect m = mark_rect(r, false);
    const int x = O().list_d[r].x, y = m.y + (m.h - kTextH) / 2, middle = x + O().list_d[r].w / 2;
    const auto scaled = [](const char* text, char language, int cap) {
        return std::min(order_text(text, language, 0, 0, 0, 0, 0, false) * kTextH / 32, cap);
    };
    char text[32];
    snprintf(text, sizeof text, "%d.", e + 1);
    const int nw = scaled(text, '1', 1 << 20);
    order_text(text, '1', 0, x, y, nw, kTextH, false);
    snprintf(text, sizeof text, "%.20s", s.SongName);
    int w = scaled(text, s.Language, middle - kGap - (x + nw));
    if (w > 0) order_text(text, s.Language, 0, x + nw, y, w, kTextH, false);
    snprintf(text, sizeof text, "%.10s", s.Singer);
    w = scaled(text, s.Language, m.x - kGap - middle);
    if (w > 0) order_text(text, s.Language, 0, middle, y, w, kTextH, false);
    vga_blend(&O().sur_d[3], 0, 0, m.w, m.h, &g_surface_tbuf, m.x, m.y, m.w, m.h, false);
}

// With nothing listed the list area says so; warn draws the line in yellow, the delete button's
// answer when there is nothing to delete.
void empty_note(bool warn) {
    const Rect l = list_rect();
    const char* text = VGA_3th_other_string[TIP_DELETE_NOTHING][g_Language_Index];
    const int w = order_text(text, '1', 0, 0, 0, 0, 0, false) * 3 / 4;
    const int y = l.y + 2 * (O().list_d[1].y - O().list_d[0].y);
    panel_under(Rect{l.x, y, l.w, 24});
    if (w <= 0) return;
    const int x = l.x + (l.w - w) / 2;
    order_text(text, '1', warn ? 0xFFFFFF00 : 0, x, y, w, 24, false);
    update_disp(l.x, y, l.w, 24);
}

// What the last deletion did, a line each (DeleteOutcome): the number of lines, at most three;
// warn marks a line of songs still listed.
int outcome_lines(char (*lines)[80], bool* warn) {
    const DeleteOutcome& o = g_del_outcome;
    const int lang = g_Language_Index % 3;
    int n = 0;
    const auto say = [&](int row, int count, bool warning) {
        if (count <= 0) return;
        snprintf(lines[n], 80, del_outcome_string[row][lang], count);
        warn[n++] = warning;
    };
    say(0, o.deleted, false);
    say(o.kept_result == SONGS_KEPT_NO_ROOM ? 1 : o.kept_result == SONGS_DELETE_UNFINISHED ? 3 : 2, o.kept, true);
    say(4, o.playing, true);
    return n;
}

// Rows of songs a page: the last rows of the list say what the last deletion did.
int page_rows() {
    char lines[3][80];
    bool warn[3];
    return kRows - outcome_lines(lines, warn);
}

// The lines of the last deletion in the list's last rows, each centred.
void outcome_note() {
    char lines[3][80];
    bool warn[3];
    const int n = outcome_lines(lines, warn);
    const Rect l = list_rect();
    const int pitch = O().list_d[1].y - O().list_d[0].y;
    for (int i = 0; i < n; i++) {
        const int y = l.y + (kRows - n + i) * pitch + (pitch - 24) / 2;
        const int w = std::min(order_text(lines[i], '1', 0, 0, 0, 0, 0, false) * 3 / 4, l.w);
        if (w <= 0) continue;
        order_text(lines[i], '1', warn[i] ? 0xFFFFFF00 : 0, l.x + (l.w - w) / 2, y, w, 24, false);
    }
    if (n > 0) update_disp(l.x, l.y, l.w, l.h);
}

bool drift_turn(int x, int y, int* xmode) {
    const Rect l = list_rect();
    const int dx = x - swipe_x, dy = y > swipe_y ? y - swipe_y : swipe_y - y;
    if (dy * 3 >= l.h) return false;
    if (dx > 100) *xmode = 1;
    else if (dx < -100) *xmode = 2;
    else return false;
    return true;
}
}  // namespace

int del_page_text_width(int rendered) { return 24 * rendered > 2079 ? 64 : 24 * rendered / 32; }

bool song_delete_listed(const char* number) {
    for (int i = 0; i < VgaSongDelCount; i++)
        if (memcmp(g_Del_List[i].SongNo, number, sizeof g_Del_List[i].SongNo) == 0) return true;
    return false;
}

void Vexo_VGA_Del_Song_3th(int index) {
    if (VgaSongDelCount >= DEL_LIST_MAX) {
        vga_3th_tip_row(TIP_DELETE_FULL, 0xFF0000FF);
        return;
    }
    const SONGDATA rec = g_SongBuffer[search_song_result[index]];
    if (!song_no_legal(rec.SongNo, 8)) return;
    if (song_delete_listed(rec.SongNo)) {
        vga_3th_tip_row(TIP_DELETE_LISTED, 0xFF0000FF);
        return;
    }
    g_Del_List[VgaSongDelCount++] = rec;
    outcome_forget();
    tiles_follow_list();
    vga_3th_fly_tile(index, kDeleteBar);
    vga_3th_tip_done(TIP_DELETE_ADDED, 0xFF0000FF);
}

void VGA_3th_Del_Init_order(int) {
    if (VEXO_CUR_INIT_PROC == VGA_3th_Del_Init_order)
        close_panel();
    else
        open_panel();
}

void VGA_3th_Del_Order_Proc(void) {
    if (Delete_Refresh_Flag) {
        VGA_Make_DelList_3th();
        VGA_3th_Del_List_Show(0);
        Delete_Refresh_Flag = false;
    }
    if (g_keyflag != 0) {
        if (g_keyflag == 178) VGA_3th_Del_List_Show(1);
        if (g_keyflag == 181) VGA_3th_Del_List_Show(2);
        Box_Key_Borad = 0;
        return;
    }
    VGA_3th_Del_List_Key();
    const bool away = !pointer_in(O().icon_bg) && !pointer_in(comm.pos_d[kDeleteBar]);
    if ((g_msflag & 0xF) == EV_DOWN && !press_flag && panel_open() && (away || pointer_in(close_mark()))) {
        VGA_3th_Del_Init_order(0);
        main_3th.click_state = -1;
    }
}

void VGA_3th_Del_List_Key(void) {
    if (g_msflag == 0) return;
    const int e = g_msflag & 0xF;
    const int items = 3 + O().cur_limit;
    auto under = [&]() {
        for (int i = 0; i < items; i++)
            if (valid_range(item_rect(i))) return i;
        return -1;
    };
    int current = -1, turn = 0;
    if (e == EV_DOWN && !press_flag) {
        const int hit = under();
        if (hit >= 0) {
            press_flag = true;
            if (hit == 0) VGA_3th_Delete_Fun();
            if (hit == 1) VGA_3th_Delete_PageUP();
            if (hit == 2) VGA_3th_Delete_PageDN();
            if (hit >= 3) VGA_3th_Del_Order_fun(hit - 3);
            return;
        }
        if (!swiping && pointer_in(list_rect())) {
            swiping = true;
            swipe_x = g_cur_mousex;
            swipe_y = g_cur_mousey;
        }
    } else if (e == EV_UP) {
        press_flag = false;
        current = under();
        if (swiping && pointer_in(list_rect())) drift_turn(g_cur_mousex, g_cur_mousey, &turn);
        swiping = false;
    }
    if (!panel_open()) return;
    for (int i = 0; i < 3 + kRows; i++) {
        if (i == current && !item_on[i]) {
            draw_item(i, true);
            item_on[i] = true;
        } else if (i != current && item_on[i]) {
            if (i < items) draw_item(i, false);
            item_on[i] = false;
        }
    }
    if (turn != 0) VGA_3th_Del_List_Show(turn);
}

void VGA_Make_DelList_3th(void) {
    if (g_SetupData.VGA_BG != 2 || !panel_open()) return;
    O().total_song_cnt = VgaSongDelCount;
    O().total_page = (O().total_song_cnt + page_rows() - 1) / page_rows();
    if (O().current_page > 0 && O().current_page >= O().total_page) O().current_page--;
}

void VGA_3th_Del_List_Show(int xmode) {
    if (g_SetupData.VGA_BG != 2) return;
    ORDER_Del& o = O();
    panel_under(Rect{o.icon_bg.x, o.list_d[0].y, o.icon_bg.w, kRows * (o.list_d[1].y - o.list_d[0].y)});
    o.cur_limit = 0;
    const int rows = page_rows();
    if (o.total_song_cnt >= 1) {
        const int last = o.total_page - 1;
        if (xmode == 1 || xmode == 3) o.current_page = o.current_page <= 0 ? last : o.current_page - 1;
        if (xmode == 2 || xmode == 4) o.current_page = o.current_page >= last ? 0 : o.current_page + 1;
        o.cur_limit = o.current_page == last ? o.total_song_cnt - o.current_page * rows : rows;
        for (int r = 0; r < o.cur_limit; r++) draw_row(r, o.current_page * rows + r);
    } else if (rows == kRows) {
        empty_note(false);
    }
    outcome_note();
    VGA_3th_show_del_page(o.current_page + 1, o.total_page);
    update_disp(o.icon_bg.x, o.icon_bg.y, o.icon_bg.w, o.icon_bg.h);
}

void VGA_3th_show_del_page(int cur, int total) {
    if (!panel_open()) return;
    const ORDER_Del& o = O();
    const int x = o.icon_d[1].x + o.icon_d[1].w;
    const Rect area = {x, o.icon_d[1].y, o.icon_d[2].x - x, o.icon_d[2].h};
    panel_under(area);
    if (total < 1) return;
    char text[24];
    snprintf(text, sizeof text, "%d/%d", cur, total);
    const int w = str_to_buf(32, text, 0xFFFFFFFF, 0, '1');
    const int sw = del_page_text_width(w);
    NEXUS_SurfaceHandle* canvas = vga_3th_song_text_surface();
    if (canvas == nullptr || w <= 0) return;
    const int tx = area.x + (area.w - sw) / 2, ty = area.y + (area.h - 24) / 2;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, canvas, 0, 0, w, 32, &O().sur_bg, tx - o.icon_bg.x, ty - o.icon_bg.y, sw,
                     24, &g_surface_tbuf, tx, ty, sw, 24, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCopyDest);
}

void VGA_3th_Delete_PageUP(void) { VGA_3th_Del_List_Show(1); }
void VGA_3th_Delete_PageDN(void) { VGA_3th_Del_List_Show(2); }

void VGA_3th_Del_Order_fun(int index) {
    const int i = O().current_page * page_rows() + index;
    if (i < 0 || i >= VgaSongDelCount) return;
    outcome_forget();
    for (int k = i; k + 1 < VgaSongDelCount; k++) g_Del_List[k] = g_Del_List[k + 1];
    VgaSongDelCount--;
    memset(&g_Del_List[VgaSongDelCount], 0, sizeof(SONGDATA));
    tiles_follow_list();
    VGA_Make_DelList_3th();
    VGA_3th_Del_List_Show(0);
}

void VGA_3th_Delete_Fun(void) {
    if (VgaSongDelCount == 0 || O().total_song_cnt == 0) {
        empty_note(true);
        return;
    }
    if (!vol_passwd_flag) VGA_3th_Init_BbeLogin(1);
}
