// The service panel's opening, closing and input: the reveal from the centre that reads one
// picture a step, the drop-in of the ten icons, the shrink at closing, and icons that act on
// the release over the icon that was pressed.
#include "vexo_vga/3d_ui/shell/service_panel.h"

#include <cstdio>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "platform/display/nexus_surface.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "vexo_vga/3d_ui/browse/song_name_roll.h"
#include "vexo_vga/3d_ui/shell/icon_pack.h"
#include "vexo_vga/3d_ui/shell/popup_page.h"
#include "vexo_vga/3d_ui/shell/preview_window.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/vga_pages.h"

// Main thread only.
Rect g_fuwu_base_rect = {292, 160, 695, 324};
// Screen coordinates. Rows 0..9 are the panel's icons, five to a line, rows 10..12 the icons of
// the advanced page, and row 13 the close box of both.
const Rect g_fuwu_d_5[14] = {
    {332, 224, 117, 107}, {455, 224, 117, 107}, {579, 224, 117, 107}, {701, 224, 117, 107}, {824, 224, 117, 107},
    {332, 348, 117, 107}, {455, 348, 117, 107}, {579, 348, 117, 107}, {701, 348, 117, 107}, {824, 348, 117, 107},
    {342, 225, 169, 225}, {551, 225, 169, 225}, {756, 225, 169, 225}, {941, 169, 37, 34},
};
Rect g_fuwu_d[28];
Surface g_fuwu_base;
// Buffer r is the normal picture of row r and r + 14 its pressed one; 13 and 27 stay empty because
// no picture is read for the close box. Filled by reveal_and_load, freed by close_panel.
Surface g_fuwu_buf[28];
char fuwu_flag;

namespace {
constexpr int PANEL_W = 695, PANEL_H = 324;
constexpr int EV_DOWN = 9, EV_UP = 8;
constexpr int CLOSE_SLOT = 10, CLOSE_ROW = 13;
constexpr int QR_ICON = 8;
constexpr Rect QR_IN_ICON = {21, 7, 76, 76};

void (*const kAction[11])(void) = {
    VGA_3th_FUWU_myfavor,  VGA_3th_FUWU_advance,   VGA_3th_ChangJing_hangwrite, VGA_3th_FUWU_ChangeBG,
    vga_3th_info_feedback, VGA_3th_FUWU_skin,      VGA_3th_FUWU_vga_setup,      VGA_3th_FUWU_Download,
    VGA_3th_FUWU_QRCode,   vga_3th_information,    VGA_3th_FUWU_return,
};

// Kept between passes of the input handler: the slot the press went down on, and icons 0..9
// drawn with their pressed picture.
int press_index;
char icon_state[14];

// Slots 0..9 equal their rows; the close box is slot 10 but row 13, as rows 10..12 belong to the
// advanced page.
const Rect& slot_rect(int slot) { return g_fuwu_d[slot == CLOSE_SLOT ? CLOSE_ROW : slot]; }

// The automatic deletion's tip goes from both saved pictures and the back buffer.
void wipe_deletion_tip() {
    const Rect& t = g_tip_rect_3th;
    vga_3th_surface_fill(&g_tmp_tbuf.surface[2], t, 0);
    vga_copy(&g_tmp_tbuf.surface[2], t.x, t.y, &g_tmp_tbuf.surface[0], t.x, t.y, t.w, t.h);
    vga_copy(&g_tmp_tbuf.surface[0], t.x, t.y, &g_surface_tbuf, t.x, t.y, t.w, t.h);
}

// The English UI takes the skin's English panel where it has one, else the shared pictures.
void pack_path(char* out, int size) {
    fuwu_pack_path(out, size, "newfuwu_icon_1.pcx", true);
    if (!plat_exists(out)) fuwu_pack_path(out, size, "newfuwu_icon_1.pcx", false);
}

// Step i of the reveal reads buffer i: normal pictures of rows 0..12, then the pressed ones.
void read_step_picture(IconPack& pack, int i, NEXUS_SurfaceHandle qr, int qr_w, int qr_h) {
    // pack.picture is given no picture number, so the calls must keep the order of the file: the
    // base picture in open_panel, then these steps. Step 22 reads the pressed picture of row 8,
    // 117 x 107, which gets the QR code like step 8.
    if (i == 13 || i == 27) return;
    const Rect& size = g_fuwu_d_5[i < 13 ? i : i - 14];
    pack.picture(&g_fuwu_buf[i], size);
    if ((i == QR_ICON || i == QR_ICON + 14) && qr != nullptr && g_fuwu_buf[i].surface != nullptr) {
        const Rect q = QR_IN_ICON;
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &qr, 0, 0, qr_w, qr_h, &g_fuwu_buf[i].surface, q.x, q.y, q.w, q.h,
                         &g_fuwu_buf[i].surface, q.x, q.y, q.w, q.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                         NEXUS_BlitAlphaOp_eCombine);
    }
}

void reveal_and_load(IconPack& pack) {
    int qr_w = 0, qr_h = 0;
    NEXUS_SurfaceHandle qr = get_qr_surface(&qr_w, &qr_h);
    const Rect& p = g_fuwu_base_rect;
    // Each step covers the remaining distance divided by the remaining steps. x starts at 292 +
    // 347 - 10 = 629 and first moves by -337 / 28 = -12 to 617; the last step divides by 1 and
    // lands exactly on the panel, whatever the earlier divisions cut off.
    Rect r = {p.x + p.w / 2 - 10, p.y + p.h / 2 - 10, 20, 20};
    for (int i = 0; i < 28; i++) {
        r.x += (p.x - r.x) / (28 - i);
        r.y += (p.y - r.y) / (28 - i);
        r.w += (p.w - r.w) / (28 - i);
        r.h += (p.h - r.h) / (28 - i);
        update_disp(r.x, r.y, r.w, r.h);
        read_step_picture(pack, i, qr, qr_w, qr_h);
    }
    if (qr != nullptr) NEXUS_Surface_Destroy(qr);
}

void panel_picture() {
    const Rect& p = g_fuwu_base_rect;
    popup_blend(&g_fuwu_base.surface, 0, 0, &g_surface_tbuf, p.x, p.y, p.w, p.h);
}

// Icons 0..9 fall in from the top one after the other: each starts when the one before is half
// way down, and overshoots by a few pixels before it settles on its row.
void drop_in() {
    int n[10], c[10] = {}, y[10];
    for (int r = 0; r < 10; r++) {
        // Number of steps to the row: a top icon at y 224 gets 74 / 10 = 7. From 170, six steps of
        // 10 reach 230 and the seventh sets 224. A bottom icon at 348 gets 19 and passes 350
        // before it settles.
        n[r] = (g_fuwu_d[r].y - 160 + 10) / 10;
        y[r] = 170;
    }
    const Rect& p = g_fuwu_base_rect;
    for (;;) {
        for (int r = 0; r < 10; r++) {
            if (c[r] >= n[r] || (c[r] == 0 && r != 0)) continue;
            c[r]++;
            // With 7 steps, icon 0 starts icon 1 on its step 3. The break keeps the new icon at
            // its first step in this pass; the icons after it have not started, so none misses a
            // step.
            if (c[r] >= n[r] / 2 && r < 9 && c[r + 1] == 0) {
                c[r + 1] = 1;
                break;
            }
        }
        panel_picture();
        for (int r = 0; r < 10; r++) {
            if (c[r] == 0) continue;
            y[r] = c[r] == n[r] ? g_fuwu_d[r].y : y[r] + 10;
            fuwu_picture(g_fuwu_buf[r], g_fuwu_d[r].w, g_fuwu_d[r].h, Rect{g_fuwu_d[r].x, y[r], g_fuwu_d[r].w, g_fuwu_d[r].h});
        }
        update_disp(p.x, p.y, p.w, p.h);
        // Icon 9 starts last and no other has a longer way, so once it is down the rest are too.
        if (c[9] == n[9]) return;
        BKNI_Sleep(8);
    }
}

int open_panel(int xmode) {
    memset(g_fuwu_d, 0, sizeof g_fuwu_d);
    memcpy(g_fuwu_d, g_fuwu_d_5, sizeof g_fuwu_d_5);
    if (xmode == 0) popup_keep_page_below();
    char path[128];
    pack_path(path, sizeof path);
    IconPack pack(path);
    if (!pack.ok()) {
        pack_log_missing(path, true);
        return -1;
    }
    pack.picture(&g_fuwu_base, PANEL_W, PANEL_H);
    fuwu_status_lines();
    Show_Logo();
    popup_band_over_background();
    const Rect b = POPUP_BAND;
    update_disp(b.x, b.y, b.w, b.h);
    // The whole panel goes into the back buffer unpublished; the reveal then shows a growing part
    // of it while the icon pictures are read.
    panel_picture();
    reveal_and_load(pack);
    drop_in();
    memset(icon_state, 0, sizeof icon_state);  // every icon shows its normal look now
    VGA_3th_FUWU_QR_surface(0);
    const Rect& p = g_fuwu_base_rect;
    update_disp(p.x, p.y, p.w, p.h);
    return 1;
}

bool on_sub_page(void (*mouse)(void)) {
    return mouse == VGA_3th_FUWU_download_proc || mouse == VGA_3th_FUWU_QR_pic_proc ||
           mouse == VGA_3th_FUWU_QR_Code_proc;
}

// The blessing page rolls up from the bottom.
void roll_up_blessing() {
    const Rect r = {hw_msg_pos[0][0], hw_msg_pos[0][1], hw_msg_pos[0][2], hw_msg_pos[0][3]};
    const Rect b = POPUP_BAND;
    vga_copy(&g_surface_tbuf, r.x, r.y, &hand_write_surface.surface, 0, 0, r.w, r.h);
    // The page is squeezed towards its top edge, each time over a fresh copy of the page below. If
    // 300 high, it is drawn 280, 260 and so on down to 40, and the last two steps show the bare
    // page.
    for (int s = 20; s <= r.h; s += 20) {
        vga_copy(&g_tmp_tbuf.surface[0], b.x, b.y, &g_surface_tbuf, b.x, b.y, b.w, b.h);
        if (s < r.h - 20) popup_blend_scaled(&hand_write_surface.surface, r.w, r.h, {r.x, r.y, r.w, r.h - s});
        BKNI_Sleep(2);
        update_disp(b.x, b.y, b.w, b.h);
    }
    popup_restore_page_below(r);
}

void shrink(const Rect& r) {
    const Rect b = POPUP_BAND;
    // What the back buffer shows now, a sub-page included, replaces the base picture and is what
    // shrinks. The base is lost by this, so it suits only a closing that frees it afterwards.
    vga_copy(&g_surface_tbuf, r.x, r.y, &g_fuwu_base.surface, 0, 0, r.w, r.h);
    for (int i = 1; i <= 9; i++) {
        // From 695 x 324 the first step gives 625 x 291 at 327, 176, centred on the panel; the
        // ninth shows only the page below.
        const int w = r.w * (10 - i) / 10, h = r.h * (10 - i) / 10;
        vga_copy(&g_tmp_tbuf.surface[0], b.x, b.y, &g_surface_tbuf, b.x, b.y, b.w, b.h);
        if (i < 9) popup_blend_scaled(&g_fuwu_base.surface, r.w, r.h, {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h});
        update_disp(b.x, b.y, b.w, b.h);
        BKNI_Sleep(10);
    }
    popup_restore_page_below(r);
}

// The animation is chosen by the mouse handler still in place, so this must run before the
// handlers are given back. The blessing page rolls up for any state; the shrink needs state 0 and
// a base picture. Pictures are freed only after the animation that draws from them.
void close_panel(int state) {
    if (VEXO_CUR_PROC_MOUSE == VGA_3th_CHANGJING_HW_proc) {
        roll_up_blessing();
    } else if (state == 0 && g_fuwu_base.surface != nullptr) {
        shrink(on_sub_page(VEXO_CUR_PROC_MOUSE) ? fuwu_dw.base : g_fuwu_base_rect);
    }
    pack_free(&g_fuwu_base);
    for (Surface& s : g_fuwu_buf) pack_free(&s);
    VGA_3th_FUWU_QR_surface(1);
}

// Restores icon r's place from the base picture and draws picture (normal or pressed) there.
void draw_icon(int r, const Surface& picture) {
    const Rect& d = g_fuwu_d[r];
    fuwu_base_under(d);
    fuwu_picture(picture, d.w, d.h, d);
    update_disp(d.x, d.y, d.w, d.h);
}

void show_press(int slot) {
    const Rect& d = g_fuwu_d[slot];
    fuwu_base_under(d);
    const int w = d.w * 80 / 100, h = d.h * 80 / 100;
    fuwu_picture(g_fuwu_buf[slot], d.w, d.h, {d.x + (d.w - w) / 2, d.y + (d.h - h) / 2, w, h});
    update_disp(d.x, d.y, d.w, d.h);
    // State 0 makes the next pass that still sees the press draw the full-size pressed picture.
    icon_state[slot] = 0;
    BKNI_Sleep(100);
}

void hover(int under) {
    for (int r = 0; r < 10; r++) {
        if (r == under && icon_state[r] != 1) {
            icon_state[r] = 1;
            draw_icon(r, g_fuwu_buf[r + 14]);
        } else if (r != under && icon_state[r] != 0) {
            icon_state[r] = 0;
            draw_icon(r, g_fuwu_buf[r]);
        }
    }
}
}  // namespace

// The base picture is both inputs of the blit, so old pixels of the back buffer do not show
// through. r is in screen coordinates and must lie inside the panel: row 0 at 332, 224 reads from
// 40, 64.
void fuwu_base_under(const Rect& r) {
    const Rect& p = g_fuwu_base_rect;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_fuwu_base.surface, r.x - p.x, r.y - p.y, r.w, r.h, &g_fuwu_base.surface,
                     r.x - p.x, r.y - p.y, r.w, r.h, &g_surface_tbuf, r.x, r.y, r.w, r.h,
                     NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
}

// w and h are the picture's own size, r its place on the screen. A picture that was not read draws
// nothing and leaves the base visible.
void fuwu_picture(const Surface& s, int w, int h, const Rect& r) {
    if (s.surface == nullptr) return;
    NEXUS_SurfaceHandle picture = s.surface;
    popup_blend_scaled(&picture, w, h, r);
}

int VGA_3th_FUWU_surface(int xmode, int state) {
    if (xmode != 1) return open_panel(xmode);
    close_panel(state);
    return 1;
}

void VGA_3th_FUWU_init(int) {
    StopSongNameThread();
    if (VEXO_CUR_INIT_PROC == VGA_3th_FUWU_init) {
        VGA_3th_FUWU_esc(0);
        return;
    }
    // The tip has to go before open_panel keeps the page below, or it would return with that page
    // on closing.
    if (Del_Start_Flag) wipe_deletion_tip();
    if (VGA_3th_FUWU_surface(0, 0) < 1) return;
    void (*const below)(int) = VEXO_CUR_INIT_PROC;
    popup_take_page(VGA_3th_FUWU_esc, VGA_3th_FUWU_proc, VGA_3th_FUWU_init);
    if (below != VGA_3th_Init_Favor) {
        VEXO_ESC_PROC_bak_favor = below;
        save_search_terms();
    }
}

// The order matters: the tip leaves the saved pictures before the animation copies from them, the
// panel closes while its mouse handler is still current, and hand_write_surface is freed only
// after the roll-up has used it.
void VGA_3th_FUWU_esc(int) {
    if (Del_Start_Flag || fuwu_flag) wipe_deletion_tip();
    fuwu_flag = 0;
    DPRINTF(4, "================");
    VGA_3th_FUWU_surface(1, 0);
    DPRINTF(4, "================");
    g_WaitForTouchScreenData = 0;
    for (unsigned short& c : g_wResult) c = 32;
    g_stroke_flag = g_save_back = g_DataIndex = 0;
    g_songlist_pic_flag = 3;
    popup_give_page_back();
    pack_free(&hand_write_surface);
    g_DataIndex = g_stroke_flag = g_save_back = 0;
    RestartSongNameThread();
}

void VGA_3th_FUWU_proc(void) {
    const int e = g_msflag & 0xF;
    if (e == EV_DOWN && !valid_range(g_fuwu_base_rect) && !valid_range(comm.pos_d[11]) && !press_flag) {
        press_flag = true;
        VGA_3th_FUWU_esc(0);
        main_3th.click_state = -1;
        return;
    }
    int under = -1;
    if (e == EV_DOWN) {
        for (int slot = 0; slot <= CLOSE_SLOT; slot++) {
            if (!valid_range(slot_rect(slot))) continue;
            under = slot;
            // A press already taken only updates the look; press_index is not set again, so
            // sliding onto another icon does not change which one may act.
            if (press_flag) break;
            press_flag = true;
            press_index = slot;
            if (slot == CLOSE_SLOT) break;
            show_press(slot);
            // With the favourites or their login already below, slot 0 just closes the panel, at
            // the press instead of the release.
            if (slot == 0 && (VEXO_CUR_PROC_MOUSE_bak == VGA_3th_Favor_Proc ||
                              VEXO_CUR_PROC_MOUSE_bak == VGA_3th_FavorLogin_Proc))
                VGA_3th_FUWU_adv_back();
            return;
        }
    } else if (e == EV_UP) {
        for (int slot = 0; slot <= CLOSE_SLOT; slot++) {
            press_flag = false;
            if (!valid_range(slot_rect(slot))) continue;
            under = slot;
            // Pressing slot 3 and releasing on slot 4 ends here without an action.
            if (slot != press_index) {
                press_index = -1;
                break;
            }
            press_index = -1;
            g_item_range = 0;
            g_item_index = -1;
            if (!(slot == 5 && Del_Start_Flag)) kAction[slot]();
            // The action may have closed the panel and freed its pictures, so hover must not run
            // after it.
            return;
        }
    }
    if (g_msflag != 0) hover(under);
}
