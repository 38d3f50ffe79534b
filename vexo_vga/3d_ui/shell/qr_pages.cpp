// The app-download page with its three download codes, and the QR-code page with the pairing
// code: picture pages in the service panel's place that zoom up from their centre. A release
// (download pages) or a press (QR-code page) outside the page closes the whole panel.
#include <cstdio>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "vexo_vga/3d_ui/shell/icon_pack.h"
#include "vexo_vga/3d_ui/shell/popup_page.h"
#include "vexo_vga/3d_ui/shell/service_panel.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"

// Shows one picture page at a time from a set loaded beforehand, each with its own mouse handler.
// Loading reads rectangles and pictures from one pack and draws the pairing code into the link
// picture; the same entry point with mode 1 frees them. Every page opens through one routine that
// repaints the band, zooms the picture up and then installs the handler. A tap on a download icon
// swaps in that code's page, and closing leaves through VGA_3th_FUWU_adv_back.
FUWU_DOWN fuwu_dw;  // main thread; pictures live while the panel is open

namespace {
constexpr int EV_DOWN = 9, EV_UP = 8;
// Counted from the corner of the link picture, not of the screen.
constexpr Rect CODE_IN_PAGE = {181, 49, 124, 124};

// The pack's rectangles are relative to the panel's corner.
void read_rect(IconPack& pack, Rect* r) {
    pack.rect(r);
    r->x += 292;
    r->y += 160;
}

void load_pages() {
    char path[128];
    fuwu_pack_path(path, sizeof path, "newfuwu_download_QR.pcx", true);
    DPRINTF(1, "%s", path);
    IconPack pack(path);
    if (!pack.ok()) {
        pack_log_missing(path, true);
        return;
    }
    FUWU_DOWN& d = fuwu_dw;
    // The order of this list is the order in which the rectangles are read from the pack, so it
    // must not be rearranged.
    Rect* const rects[9] = {&d.base, &d.icon[0], &d.icon[1], &d.icon[2], &d.qr_rect[0],
                            &d.qr_rect[1], &d.qr_rect[2], &d.del, &d.link};
    for (Rect* r : rects) read_rect(pack, r);
    pack.picture(&d.buf_base, d.base);
    for (int i = 0; i < 3; i++) pack.picture(&d.buf_icon[i], d.icon[i]);
    for (int i = 0; i < 3; i++) pack.picture(&d.buf_qr[i], d.qr_rect[i]);
    pack.picture(&d.buf_link, d.link);
    int w = 0, h = 0;
    NEXUS_SurfaceHandle qr = get_qr_surface(&w, &h);
    // Without the code the link page still opens with its plain picture.
    if (qr == nullptr) return;
    const Rect q = CODE_IN_PAGE;
    // Scales the code to fit: a symbol of 25 modules is 75 pixels wide and is stretched to 124. It
    // becomes part of the link picture, so its own surface can go right after.
    if (d.buf_link != nullptr)
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &qr, 0, 0, w, h, &d.buf_link, q.x, q.y, q.w, q.h, &d.buf_link, q.x,
                         q.y, q.w, q.h, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    NEXUS_Surface_Destroy(qr);
}

void free_pages() {
    FUWU_DOWN& d = fuwu_dw;
    pack_free(&d.buf_base);
    pack_free(&d.buf_link);
    for (int i = 0; i < 3; i++) {
        pack_free(&d.buf_qr[i]);
        pack_free(&d.buf_icon[i]);
    }
}

// Whole-number division: steps 0 to 3 give 5, step 8 gives 7.
int page_zoom_sleep(int step) { return step / 4 + 5; }

// The band goes to the display before the page is painted into the back buffer, so the zoom starts
// over the bare background. A 400 x 300 page starts as 20 x 15 with its corner at the page's
// centre. A null picture still gets its handler, so that page can be closed too.
void open_page(const Rect& r, NEXUS_SurfaceHandle picture, void (*handler)(void)) {
    const Rect b = POPUP_BAND;
    popup_band_over_background();
    update_disp(b.x, b.y, b.w, b.h);
    if (picture != nullptr) popup_blend(&picture, 0, 0, &g_surface_tbuf, r.x, r.y, r.w, r.h);
    fuwu_zoom(Rect{r.x + r.w / 2, r.y + r.h / 2, r.w / 20, r.h / 20}, r, page_zoom_sleep);
    VEXO_CUR_PROC_MOUSE = handler;
}

void close_all() {
    press_flag = false;
    VGA_3th_FUWU_adv_back();
}
}  // namespace

void VGA_3th_FUWU_QR_surface(int xmode) {
    if (xmode == 0)
        load_pages();
    else if (xmode == 1)
        free_pages();
}

void VGA_3th_FUWU_Download(void) { open_page(fuwu_dw.base, fuwu_dw.buf_base, VGA_3th_FUWU_download_proc); }

void VGA_3th_FUWU_QRCode(void) { open_page(fuwu_dw.link, fuwu_dw.buf_link, VGA_3th_FUWU_QR_Code_proc); }

void VGA_3th_FUWU_QR_pic(int index) {
    if (index < 0 || index > 2) return;
    DPRINTF(1, "QR Ipad");
    open_page(fuwu_dw.qr_rect[index], fuwu_dw.buf_qr[index], VGA_3th_FUWU_QR_pic_proc);
}

void VGA_3th_FUWU_download_proc(void) {
    const int e = g_msflag & 0xF;
    if (e == EV_DOWN) {
        for (const Rect& r : fuwu_dw.icon) valid_range(r);
        valid_range(fuwu_dw.del);
        press_flag = true;
        return;
    }
    if (e != EV_UP || !press_flag) return;
    if (!valid_range(fuwu_dw.base)) {
        close_all();
        return;
    }
    for (int i = 0; i < 3; i++)
        if (valid_range(fuwu_dw.icon[i])) {
            // Cleared before the handler changes, so the code's page needs a press of its own
            // before a release can close it.
            press_flag = false;
            VGA_3th_FUWU_QR_pic(i);
            return;
        }
    // Reached only when no icon was hit; a release elsewhere on the page leaves press_flag set and
    // the page open.
    if (valid_range(fuwu_dw.del)) close_all();
}

void VGA_3th_FUWU_QR_pic_proc(void) {
    const int e = g_msflag & 0xF;
    if (e == EV_DOWN) {
        press_flag = true;
    } else if (e == EV_UP && press_flag && (valid_range(fuwu_dw.del) || !valid_range(fuwu_dw.qr_rect[0]))) {
        close_all();
    }
}

void VGA_3th_FUWU_QR_Code_proc(void) {
    const int e = g_msflag & 0xF;
    // Acts on the press, and the flag then stays set until the release, so the repeated passes of
    // a held touch do not close twice.
    if (e == EV_DOWN && !press_flag && (!valid_range(fuwu_dw.link) || valid_range(fuwu_dw.del))) {
        press_flag = true;
        VGA_3th_FUWU_adv_back();
    } else if (e == EV_UP) {
        press_flag = false;
    }
}
