// Packs of the featured-category page (one pack, or twenty bubble pictures) and of the dance page.
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "vexo_vga/3d_ui/shell/icon_pack.h"
#include "vexo_vga/3d_ui/vga_3th.h"

namespace {
// Languages '1' and '2' follow the current skin number, while any other language reads from img3
// whatever the skin is. The number is padded to two digits, so picture 1 is 01.raw.
void bubble_path(char* out, size_t size, int number) {
    int n = vga_skin_number();
    if (g_SetupData.Language == '1')
        snprintf(out, size, "/mnt/vod_tolm/vexo/img%d/cht/special/%02d.raw", n, number);
    else if (g_SetupData.Language == '2')
        snprintf(out, size, "/mnt/vod_tolm/vexo/img%d/english/special/%02d.raw", n, number);
    else
        snprintf(out, size, "/mnt/vod_tolm/vexo/img3/special/%02d.raw", number);
}

// Twenty single pictures laid out five to a row; each keeps its old state when its file is
// missing.
void read_bubbles() {
    // Set before any file is read, so the page counts twenty entries even when some pictures are
    // missing.
    tese.total = 20;
    const bool english = g_SetupData.Language == '2';
    const int W = english ? 168 : 200, H = english ? 182 : 200;
    for (int i = 0; i < 20; i++) {
        char path[256];
        bubble_path(path, sizeof path, i + 1);
        IconPack p(path);
        if (!p.ok()) {
            DPRINTF(2, "Open [%s] error", path);
            perror("");
            continue;
        }
        // Column is i % 5 and row is i / 5: picture 7 lands in column 2, row 1, at x = 540, y =
        // 180.
        tese.pos_c[i] = Rect{(i % 5) * 200 + 140, (i / 5) * 180, W, H};
        tese.pos_b[i].w = tese.pos_t[i].w = W;
        tese.pos_b[i].h = tese.pos_t[i].h = H;
        tese.idx[i] = 0;
        p.picture(&tese.buf[i], W, H);
    }
}

}  // namespace

// Flag 1 releases the pictures; any other value loads them, from single files when TeseTypeFlag is
// 1, else from one pack.
void vga_3th_read_tese_icon(int flag) {
    if (flag == 1) {
        for (int i = 0; i < tese.total && i < 20; i++) {
            pack_free(&tese.buf[i]);
            pack_free(&tese.bufs[i]);
        }
        return;
    }
    if (TeseTypeFlag == 1) {
        read_bubbles();
        return;
    }
    char path[256];
    pack_path_skin(path, sizeof path, "tese.pcx", "/english/", "_german/");
    IconPack p(path);
    if (!p.ok()) {
        pack_log_missing(nullptr, false);
        return;
    }
    tese.total = 20;
    // Neither rects nor picture is given an index, so the call order decides which data each entry
    // gets: all twenty rectangle pairs first, then for each entry bufs before buf.
    for (int i = 0; i < 20; i++) p.rects(&tese.pos_c[i], &tese.pos_b[i]);
    for (int i = 0; i < 20; i++) {
        p.picture(&tese.bufs[i], tese.pos_c[i]);
        p.picture(&tese.buf[i], tese.pos_c[i]);
    }
}

// Flag 1 releases the pictures, else they are loaded. A missing pack leaves rectangles and
// pictures as they were.
void vga_3th_read_dance_opticon(int flag) {
    if (flag == 1) {
        for (Surface& s : wuqu_surface) pack_free(&s);
        return;
    }
    char path[256];
    pack_path(path, sizeof path, "wuqu_icon.pcx", false);
    IconPack p(path);
    if (!p.ok()) {
        pack_log_missing(path, true);
        return;
    }
    // All eleven rectangle pairs are taken before the first picture, whose size comes from
    // wuqu_rect.
    for (int i = 0; i < 11; i++) p.rects(&wuqu_rect[i], &wuqu_rect_c[i]);
    for (int i = 0; i < 11; i++) p.picture(&wuqu_surface[i], wuqu_rect[i]);
}
