// The favourites page: opening (which completes a member login), leaving, its three rotating
// pages of six rows, the shrinking delete and the additions from the song tiles and the preview.
// Main thread only; the picture worker is asked through its request word.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/settings/settings_store.h"
#include "core/setup.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/3d_ui/browse/fancy_page.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/queue/favourites.h"
#include "vexo_vga/3d_ui/queue/server_song.h"
#include "vexo_vga/3d_ui/shell/icon_pack.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/classic/favourites_pages.h"
#include "vexo_vga/classic/favourites_store.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_text.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/vga_pages.h"

int g_favor_save_flag;       // main thread
int g_collection_save_flag;  // main thread

namespace {
constexpr int kRows = 6;

COLLECTION_S& C() { return collection; }
const Rect* D() { return collection.favor_d; }

Rect list_area() {
    const Rect* d = D();
    return Rect{d[9].x, d[9].y, d[10].x + d[10].w - d[9].x, d[13].y + d[13].h - d[9].y};
}
// What a page redraw presents: the list area and the button column at its right.
Rect list_shown() {
    Rect r = list_area();
    r.w += D()[7].w;
    return r;
}

int pages_of(int count) { return (count + kRows - 1) / kRows; }
int rows_on(int page) {
    const int count = VGA_SongListCount;
    if (count <= 0 || page < 0 || page >= VGA_SongTPage) return 0;
    if (page < VGA_SongTPage - 1) return kRows;
    const int rest = count % kRows;
    return rest == 0 ? kRows : rest;
}
int prev_page(int p) { return p <= 0 ? std::max(VGA_SongTPage - 1, 0) : p - 1; }
int next_page(int p) { return p + 1 >= VGA_SongTPage ? 0 : p + 1; }

void trimmed(char* out, size_t size, const char* field, int n) {
    snprintf(out, size, "%.*s", n, field);
    remove_str_space(out);
}

void fill_slide(Singer_Slide* slide, int page) {
    const int rows = rows_on(page);
    for (int r = 0; r < kRows; r++) {
        if (r >= rows) {
            Show_song_list_set(slide, 20 + r, nullptr, nullptr, nullptr, 0, 0, false);
            continue;
        }
        const SONGDATA& s = g_SongBuffer[search_song_result[page * kRows + r]];
        char name[24], who[12], number[9];
        trimmed(name, sizeof name, s.SongName, 20);
        trimmed(who, sizeof who, s.Singer, 10);
        snprintf(number, sizeof number, "%.8s", s.SongNo);
        Show_song_list_set(slide, 20 + r, name, who, number, s.Language, 0, s.MP3Background[2] == 'S');
    }
}

void ask_pictures(int mode, int page) {
    if (mode == 0)
        song_pic_request(0, VGA_SongTPage * 65536 + VGA_Current_Page, VGA_SongListCount, true);
    else
        song_pic_request(mode, page, rows_on(page), true);
}

// Picture 0's part under rectangle r back on the screen layer.
void restore(const Rect& r) {
    if (C().favor_buf[0].surface == nullptr) return;
    vga_copy(&C().favor_buf[0].surface, r.x - D()[0].x, r.y - D()[0].y, &g_surface_tbuf, r.x, r.y, r.w, r.h);
}

void show(const Rect& r) { update_disp(r.x, r.y, r.w, r.h); }

void load_pack() {
    char path[256];
    pack_path(path, sizeof path, "new_favor.pcx", false);
    IconPack p(path);
    if (!p.ok()) {
        DPRINTF(1, "Open file ERR:%s", path);
        perror(path);
        return;
    }
    for (int i = 0; i < 15; i++) p.rects(&C().favor_c[i], &C().favor_d[i]);
    for (int i = 0; i < 9; i++) p.picture(&C().favor_buf[i], C().favor_d[i]);
}

void zoom_in() {
    const Rect d = D()[0];
    // Blended with the alphas combined: over the 3-D skin's transparent background (where the
    // background video shows) the page keeps its own opacity.
    vga_blend(&C().favor_buf[0].surface, 0, 0, d.w, d.h, &g_surface_tbuf, d.x, d.y, d.w, d.h, true);
    const int cx = d.x + d.w / 2, cy = d.y + d.h / 2;
    for (int s = 5; s <= 19; s++) {
        const int w = d.w * s / 20, h = d.h * s / 20;
        if (w > 0 && h > 0)
            Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_surface_tbuf, d.x, d.y, d.w, d.h, nullptr, 0, 0, 0, 0,
                             &g_surface_VGA, cx - w / 2, cy - h / 2, w, h, NEXUS_BlitColorOp_eCopySource,
                             NEXUS_BlitAlphaOp_eCopySource);
        BKNI_Sleep(10);
    }
    show(d);
}

void clear_pages() {
    const Rect* d = D();
    const Rect r = {0, 0, d[10].x - d[9].x + d[9].w, d[13].y - d[9].y + d[9].h};
    for (Singer_Slide& s : singer.buf) vga_3th_surface_fill(&s.surface, r, 0);
}

// With no song the list area says so, in the middle, between the two columns of rows, as the
// deletion panel says that it has nothing to delete.
void empty_words(const Rect& area) {
    char text[64];
    const int lang = g_Language_Index >= 0 && g_Language_Index <= 2 ? g_Language_Index : 0;
    snprintf(text, sizeof text, "%s", favor_empty_string[lang]);
    const int w = str_to_buf(24, text, 0xFFFFFFFF, 0xFF0000FF, '1');
    NEXUS_SurfaceHandle* canvas = vga_3th_song_text_surface();
    if (canvas == nullptr || w <= 0) return;
    const int x = area.x + (area.w - w) / 2, y = area.y + (area.h - 24) / 2;
    vga_blend(canvas, 0, 0, w, 24, &g_surface_tbuf, x, y, w, 24, true);
}

void empty_page() {
    const Rect r = list_shown();
    restore(r);
    empty_words(list_area());
    show(r);
    show_page_bar(2);
    VGA_SongCLimit = 0;
    favor_rows_drawn();
}

void rotate_back() {
    std::swap(g_Song_Page_Current, g_Song_Page_Up);  // current <- previous, previous <- current
    std::swap(g_Song_Page_Up, g_Song_Page_Dn);       // previous <- next, next <- current
    std::swap(g_Slide_Current, g_Slide_Up);
    std::swap(g_Slide_Up, g_Slide_Dn);
}
void rotate_forward() {
    std::swap(g_Song_Page_Current, g_Song_Page_Dn);  // current <- next, next <- current
    std::swap(g_Song_Page_Dn, g_Song_Page_Up);       // next <- previous, previous <- current
    std::swap(g_Slide_Current, g_Slide_Dn);
    std::swap(g_Slide_Dn, g_Slide_Up);
}

void list_request() {
    memset(g_VGA_Spare_Input, 0, 11);
    g_vga_navigation_flag = 2;
    VGA_Make_SongList(12, 0);
    VGA_SongTPage = pages_of(VGA_SongListCount);
}

void draw_tip(const char* text) {
    if (g_time_out_3th > 0) vga_3th_tip_erase();
    char buf[64];
    snprintf(buf, sizeof buf, "%s", text);
    const int w = str_to_buf(24, buf, 0xFFFFFFFF, 0xFF0000FF, '1');
    const Rect r = vga_3th_tip_rect(w, 141);
    NEXUS_SurfaceHandle* canvas = vga_3th_song_text_surface();
    if (canvas != nullptr && w > 0) vga_blend(canvas, 0, 0, w, 24, &g_surface_tbuf, r.x, r.y, w, 24, true);
    show(r);
    g_tip_rect_3th = r;
    g_time_out_3th = (long long)plat_clock_ms();
}

// The list could not be saved: the change was taken back. The 3-D pages' word for an edit not
// saved, as the download queue says it (unbracketed: the tip's canvas holds 20 bytes of it).
void unsaved_tip(void) { vga_3th_tip_text(setting_unsaved_text(), 0xFFFFFFFF, 0); }
}  // namespace

void VGA_3th_Init_Favor(int) {
    // A member number typed logs that member in; with none, the member logged in before stays.
    if (favourites_member_accepted(g_VGA_Input1, sizeof g_VGA_Input1))
        snprintf(g_Register_Number, sizeof g_Register_Number, "%.*s", (int)kMemberDigitsMax, g_VGA_Input1);
    g_registration_flag = 1;
    if (g_registration_flag_prev == 1) {
        const int hearted = favor_login_take_song();
        favor_login_popup_restore();
        Vexo_VGA_Make_Collection_List(g_Register_Number);
        if (hearted >= 0 && hearted < VGA_SongListCount) VGA_3th_Collection_Add(hearted);
        return;
    }
    if (VEXO_CUR_INIT_PROC != VGA_3th_Init_Favor) {
        VEXO_ESC_PROC = VGA_3th_MyFavor_esc;
        VEXO_CUR_INIT_PROC = VGA_3th_Init_Favor;
        VEXO_CUR_PROC_MOUSE = VGA_3th_Favor_Proc;
    }
    vga_copy(&g_tmp_tbuf.surface[2], 0, 60, &g_tmp_tbuf.surface[0], 0, 60, 1280, 588);
    vga_copy(&g_tmp_tbuf.surface[0], 0, 60, &g_surface_tbuf, 0, 60, 1280, 588);
    update_disp(0, 60, 1280, 588);
    VGA_3th_Favor_buf_read(0);
    clear_pages();
    Vexo_VGA_Make_Collection_List(g_Register_Number);
    list_request();
    VGA_Current_Page = 0;
    VGA_3th_SongList_favor(0);
    for (bool& k : C().key_state) k = false;
}

void VGA_3th_MyFavor_esc(int) {
    VGA_3th_Favor_buf_read(1);
    vga_3th_surface_fill(vga_3th_song_text_surface(), Rect{0, 0, D()[9].w, D()[9].h}, 0);
    if (g_favor_save_flag == 1) {
        g_favor_save_flag = 0;
        // Each removal was saved as it was made, or taken back and said: this writes the same again.
        if (!Vexo_VGA_Collection_Save(g_Register_Number))
            DPRINTF(1, "favourites of %s not written again: each removal was saved or taken back", g_Register_Number);
    }
    VEXO_ESC_PROC = VEXO_ESC_PROC_bak_favor;
    if (VEXO_ESC_PROC != nullptr) VEXO_ESC_PROC(1);
    fancy_touch_taken();  // the back key's release ended its touch: nothing is left to drop
}

void VGA_3th_Favor_buf_read(int xmode) {
    if (xmode == 1) {
        for (Surface& s : C().favor_buf) pack_free(&s);
        return;
    }
    if (xmode == 2) {
        char path[256];
        pack_path(path, sizeof path, "new_favor.pcx", false);
        IconPack p(path);
        if (!p.ok()) return;
        for (int i = 0; i < 15; i++) p.line("%*d,%*d,%*d,%*d,%*d,%*d,%*d,%*d");
        for (int i = 0; i < 9; i++) p.fill(C().favor_buf[i], D()[i].w, D()[i].h);
        return;
    }
    // Opening the open page again loads the pictures anew: the old ones go first.
    VGA_3th_Favor_buf_read(1);
    load_pack();
    if (C().favor_buf[0].surface != nullptr) zoom_in();
}

void VGA_3th_Favor_order_read(int xmode) {
    if (xmode == 1)
        for (Surface& s : C().favor_order) pack_free(&s);
}

void VGA_3th_SongList_favor(int xmode) {
    if (VGA_SongListCount <= 0) {
        empty_page();
        return;
    }
    if (xmode == 1 || xmode == 3) VGA_Current_Page = prev_page(VGA_Current_Page);
    if (xmode == 2 || xmode == 4) VGA_Current_Page = next_page(VGA_Current_Page);
    const int cur = VGA_Current_Page, prev = prev_page(cur), next = next_page(cur);
    VGA_SongCLimit = rows_on(cur);
    if (xmode == 0) {
        g_Song_Page_Current = &singer.buf[0];
        g_Song_Page_Dn = &singer.buf[1];
        g_Song_Page_Up = &singer.buf[2];
        g_Slide_Current = &Slide_buf[0];
        g_Slide_Dn = &Slide_buf[1];
        g_Slide_Up = &Slide_buf[2];
        fill_slide(g_Slide_Current, cur);
        ask_pictures(0, cur);
        song_pic_wait_done();
        Slide_buf_update(g_Song_Page_Current, g_Slide_Current, 2);
    } else if (xmode == 1 || xmode == 3) {
        rotate_back();
    } else {
        rotate_forward();
    }
    if (xmode < 3) {
        const Rect a = list_area();
        vga_blend(&g_Song_Page_Current->surface, 0, 0, a.w, a.h, &g_surface_tbuf, a.x, a.y, a.w, a.h, false);
        VGA_3th_SongList_favor_pri_del();
        favor_rows_drawn();
        show(list_shown());
    }
    g_show_bar_page_all = VGA_SongTPage;
    g_show_bar_page_each = VGA_Current_Page;
    const bool build_prev = xmode == 0 || xmode == 1 || xmode == 3;
    const bool build_next = xmode == 0 || xmode == 2 || xmode == 4;
    if (build_prev) fill_slide(g_Slide_Up, prev);
    if (build_next) fill_slide(g_Slide_Dn, next);
    if (xmode == 0 || xmode == 1) ask_pictures(1, prev);
    if (xmode == 2) ask_pictures(2, next);
    show_page_bar(2);
    song_pic_wait_done();
    if (xmode == 0) {
        ask_pictures(2, next);
        song_pic_wait_done();
    }
    if (build_prev) Slide_buf_update(g_Song_Page_Up, g_Slide_Up, 2);
    if (build_next) Slide_buf_update(g_Song_Page_Dn, g_Slide_Dn, 2);
    for (int i = 0; i < song.total && i < 9; i++) song.list_state[i] = 0;
}

void VGA_3th_Favor_up_key(void) {
    VGA_3th_SongList_favor(1);
    Flush_uart_data();
}

void VGA_3th_Favor_dn_key(void) {
    VGA_3th_SongList_favor(2);
    Flush_uart_data();
}

void VGA_3th_SongList_favor_pri_del(void) {
    const Rect* d = D();
    for (int r = 0; r < kRows; r++) {
        const int x = d[8].x + d[9 + r].x - d[9].x, y = d[8].y + d[9 + r].y - d[9].y;
        restore(Rect{x, y, d[7].w, d[7].h + d[8].h + 2});
        if (r >= VGA_SongCLimit) continue;
        vga_blend(&C().favor_buf[7].surface, 0, 0, d[7].w, d[7].h, &g_surface_tbuf, x, y + d[8].h + 2, d[7].w,
                  d[7].h, false);
        vga_blend(&C().favor_buf[8].surface, 0, 0, d[8].w, d[8].h, &g_surface_tbuf, x, y, d[8].w, d[8].h, false);
    }
}

// The page's list built anew from the favourites and drawn on its page (or the last there is).
void favor_rebuild(void) {
    const int page = VGA_Current_Page;
    list_request();
    VGA_Current_Page = page;
    if (VGA_Current_Page > 0 && VGA_Current_Page >= VGA_SongTPage) VGA_Current_Page = VGA_SongTPage - 1;
    VGA_3th_SongList_favor(0);
}

void favor_page_follow(void) {
    if (VEXO_CUR_PROC_MOUSE != VGA_3th_Favor_Proc || !favourites_rows_stale()) return;
    FavouritesFollow follow;
    const int page = VGA_Current_Page;
    favor_rebuild();
    if (VGA_Current_Page != page) favourites_rows_all_moved();
}

int favor_page_tap(int pos) {
    const int now = favourites_tap_position(pos, favor_rebuild);
    // The song moved to another page: that page is shown, so the tap's row is on the screen.
    if (now >= 0 && now / kRows != VGA_Current_Page) {
        VGA_Current_Page = now / kRows;
        VGA_3th_SongList_favor(0);
    }
    return now;
}

void Vexo_VGA_Favor_del_3th(int index) {
    if (g_collection_song_count <= 0) return;
    // The row that shows the entry shrinks (the list may skip entries the library lacks).
    int shown = -1;
    for (int r = 0; r < VGA_SongCLimit && shown < 0; r++)
        if ((int)search_song_result[VGA_Current_Page * kRows + r] == index) shown = r;
    switch (favourites_remove(index)) {
    case FavouriteRemove::NotListed: return;
    case FavouriteRemove::Unsaved: unsaved_tip(); return;
    case FavouriteRemove::Removed: break;
    }
    const Rect* d = D();
    const Rect row = d[9 + (shown >= 0 ? shown : 0)];
    const int cx = row.x + row.w / 2, cy = row.y + row.h / 2;
    int w = shown >= 0 ? d[9].w : 0, h = d[9].h;
    for (int k = 0; k <= 10; k++) {
        // Rows under 210 x 70 would reach empty or negative sizes: nothing is drawn below 1.
        if (w < 1 || h < 1) break;
        const Rect r = {cx - w / 2, cy - h / 2, w, h};
        restore(r);
        const int sw = w - 21, sh = h - 7;
        if (k < 10 && sw >= 1 && sh >= 1)
            vga_blend(&g_Song_Page_Current->surface, row.x - d[9].x, row.y - d[9].y, d[9].w, d[9].h, &g_surface_tbuf,
                      cx - sw / 2, cy - sh / 2, sw, sh, false);
        show(r);
        BKNI_Sleep(10);
        w -= 21;
        h -= 7;
    }
    favor_rebuild();
    DPRINTF(1, "VGA_Current_Page = %d VGA_SongTPage=%d", VGA_Current_Page, VGA_SongTPage);
    g_favor_save_flag = 1;
    Flush_uart_data();
}

void VGA_3th_Collection_Add(int index) {
    const SONGDATA rec = g_SongBuffer[search_song_result[index]];
    char tip[64];
    const int lang = g_Language_Index % 3;
    if (g_collection_save_flag != 2) g_collection_save_flag = 0;
    switch (favourites_add(rec)) {
    case FavouriteAdd::Present:
        snprintf(tip, sizeof tip, "[%.*s%s]", 8, rec.SongNo, VGA_3th_other_string[8][lang]);
        break;
    case FavouriteAdd::Added:
        snprintf(tip, sizeof tip, "[%.*s%s]", 8, rec.SongNo, VGA_3th_other_string[9][lang]);
        break;
    case FavouriteAdd::Full: snprintf(tip, sizeof tip, "%s", VGA_3th_other_string[10][lang]); break;
    case FavouriteAdd::Unsaved: unsaved_tip(); return;
    }
    draw_tip(tip);
}
