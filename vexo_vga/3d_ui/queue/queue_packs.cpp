// Packs of the queue pages: the ordered songs, the download queue, the cloud songs with the
// patch under the download count, the song deletion and the delete mark of the song tiles.
#include "core/log/vexo_debug.h"
#include "tv_ui/play_list.h"
#include "vexo_vga/3d_ui/shell/icon_pack.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"

// Fills the shared page structs of the queue pages (order_song, order_cloud, cloud_down,
// order_del) from picture packs, and empties them again. Passing 1 to a reader frees the surfaces
// and leaves the rectangles; other values load. Loading takes the rectangles first, because each
// picture is then read at the size of a rectangle already in the struct. The calls on a pack name
// no position, so their order alone ties an entry to its field and must change together with the
// pack. When a pack cannot be opened, its struct keeps the rectangles and surfaces it had.
void vga_3th_read_order_icon(int flag) {
    if (flag == 1) {
        DPRINTF_TRACE(2, "Release order icon");
        for (Surface& s : order_song.buf) pack_free(&s);
        for (Surface& s : order_song.buf_icon) pack_free(&s);
        pack_free(&order_song.expand_icon);
        return;
    }
    // A short queue alternates between the summary and the full view on each opening.
    order_song.one_page = !(OrderSongCount < 9 && order_song.one_page);
    // With four songs, one_page goes true, false, true on successive loads; with nine or more it
    // is true after each load.
    char path[256];
    pack_path(path, sizeof path, "new_order_icon.pcx", false);
    IconPack p(path);
    if (!p.ok()) {
        pack_log_missing(path, false);
        pack_log_end();
        return;
    }
    DPRINTF(1, "Reading Picture:%s \n", path);
    ORDER_SONG_S& o = order_song;
    for (int i = 0; i <= 10; i++) p.rects(&o.icon_d[i], &o.icon_c[i]);
    for (int i = 0; i < 8; i++) p.rects(&o.list_d[i], &o.list_c[i]);
    // Surfaces 0 and 1 share the size of icon 0, and 2 and 3 that of icon 1, so changing one of
    // these rectangles resizes two pictures.
    p.picture(&o.buf[0], o.icon_d[0]);
    p.picture(&o.buf[1], o.icon_d[0]);
    p.picture(&o.buf[2], o.icon_d[1]);
    p.picture(&o.buf[3], o.icon_d[1]);
    p.picture(&o.buf[4], o.icon_d[9]);
    // Twelve icon pictures come from five sizes: 0 to 3 use icons 3 to 6 (picture 2 takes
    // icon_d[5]), 4 to 7 all use icon 7, and 8 to 11 all use icon 3.
    for (int i = 0; i < 4; i++) p.picture(&o.buf_icon[i], o.icon_d[3 + i]);
    for (int i = 4; i < 8; i++) p.picture(&o.buf_icon[i], o.icon_d[7]);
    for (int i = 8; i < 12; i++) p.picture(&o.buf_icon[i], o.icon_d[3]);
    p.picture(&o.expand_icon, o.icon_d[10]);
    pack_log_end();
}

void vga_3th_read_cloud_downlist_order_icon(int flag) {
    ORDER_CLOUD_S& o = order_cloud;
    if (flag == 1) {
        for (int i = 0; i < 9; i++) {
            pack_free(&o.buf_icon_d[i]);
            pack_free(&o.buf_icon_c[i]);
        }
        return;
    }
    char path[256];
    pack_path(path, sizeof path, "cloud_downlist_icon.pcx", false);
    IconPack p(path);
    if (!p.ok()) {
        DPRINTF(1, "Reading Picture:%s \n", path);
        perror("");
        return;
    }
    for (int i = 0; i < 9; i++) p.rects(&o.icon_d[i], &o.icon_c[i]);
    for (int i = 0; i < 6; i++) p.rects(&o.list_d[i], &o.list_c[i]);
    for (Rect& r : o.message) p.rect(&r);
    // The two pictures of an icon lie next to each other in the pack, and each has its own
    // rectangle, so they may differ in size.
    for (int i = 0; i < 9; i++) {
        p.picture(&o.buf_icon_d[i], o.icon_d[i]);
        p.picture(&o.buf_icon_c[i], o.icon_c[i]);
    }
}

namespace {
// Runs with the pack already open. The rectangles kept here are partly relative: lang counts from
// base[0], and base[3] from the corner of a song tile.
void read_cloud_down_pack(IconPack& p) {
    CLOUD_DOWN_& c = cloud_down;
    for (Rect& r : c.base) p.rect(&r);
    for (Rect& r : c.search_mode) p.rect(&r);
    for (Rect& r : c.search) p.line("%d,%d,%d,%d ", &r.x, &r.y, &r.w, &r.h);
    // The first index is the tile's look (0 normal, 1 lit), the second its background class;
    // redraw_tile picks by both.
    for (int i = 0; i < 4; i++) p.rects(&c.langtype[0][i], &c.langtype[1][i]);
    p.rect(&c.nosong);
    p.rects(&c.song_s, &c.singer_s);
    for (Rect& r : c.lang) p.rect(&r);
    p.rect(&c.langsel);
    for (int i = 0; i < 4; i++) p.picture(&c.base_sur[i], c.base[i]);
    for (int i = 0; i < 2; i++) p.picture(&c.search_mode_sur[i], c.search_mode[i]);
    for (int i = 0; i < 4; i++) {
        p.picture(&c.search_buf_d[i], c.search[i]);
        p.picture(&c.search_buf_c[i], c.search[i]);
        // The third picture of search button 1 sits between its pair and button 2's. It shares
        // that button's rectangle because it replaces the first one when the search toggle
        // changes.
        if (i == 1) p.picture(&c.search_buf_n, c.search[1]);
    }
    for (int i = 0; i < 4; i++)
        for (int k = 0; k < 2; k++) p.picture(&c.langtype_sur[k][i], c.langtype[k][i]);
    p.picture(&c.nosong_sur, c.nosong);
    p.picture(&c.langsel_sur, c.langsel);
}
}  // namespace

void vga_3th_read_cloud_down_icon(int flag) {
    CLOUD_DOWN_& c = cloud_down;
    if (flag == 1) {
        // The count patch belongs to order_cloud but is made by this loader, so it is released
        // here too.
        for (auto* h : {&c.search_mode_sur[0], &c.search_mode_sur[1], &c.search_buf_n, &c.nosong_sur, &c.langsel_sur,
                        &order_cloud.cloudcnt_sur})
            pack_free(h);
        for (int i = 0; i < 4; i++) {
            pack_free(&c.base_sur[i]);
            pack_free(&c.search_buf_d[i]);
            pack_free(&c.search_buf_c[i]);
            pack_free(&c.langtype_sur[0][i]);
            pack_free(&c.langtype_sur[1][i]);
        }
        return;
    }
    char path[256];
    pack_path(path, sizeof path, "cloud_down_icon.pcx", false);
    {
        IconPack p(path);
        if (p.ok()) {
            // cur_index tells whether the pack was read: 0 when it was, -1 when it was missing.
            // The patch below is made in both cases.
            c.cur_index = 0;
            read_cloud_down_pack(p);
        } else {
            c.cur_index = -1;
            pack_log_missing(path, true);
        }
    }
    // The download count is drawn over the cloud-queue button; this patch restores it first.
    order_cloud.cloudcnt = Rect{29, 3, 22, 16};
    Surface patch = pack_surface(22, 16);
    order_cloud.cloudcnt_sur = patch.surface;
    // The source is the bar's own button picture, so the common bar's icons must be loaded before
    // this runs. Copying colour and alpha unchanged lets the patch replace the old digits exactly.
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &comm.icon_d[14].surface, 29, 3, 22, 16, nullptr, 0, 0, 0, 0,
                     &order_cloud.cloudcnt_sur, 0, 0, 22, 16, NEXUS_BlitColorOp_eCopySource,
                     NEXUS_BlitAlphaOp_eCopySource);
}

void vga_3th_read_vga_del_icon(int flag) {
    if (flag == 1) {
        pack_free(&order_del.sur_vga_icon);
        return;
    }
    char path[256];
    pack_path(path, sizeof path, "song_vga_del_icon.pcx", true);
    IconPack p(path);
    if (!p.ok()) {
        pack_log_missing(path, false);
        return;
    }
    p.rect(&order_del.vga_icon);
    p.picture(&order_del.sur_vga_icon, order_del.vga_icon);
}

void vga_3th_read_song_del_icon(int flag) {
    ORDER_Del& d = order_del;
    if (flag == 1) {
        pack_free(&d.sur_bg);
        for (int i = 0; i < 4; i++) {
            pack_free(&d.sur_d[i]);
            pack_free(&d.sur_c[i]);
        }
        pack_log_end();
        return;
    }
    char path[256];
    pack_path(path, sizeof path, "song_vga_del.pcx", true);
    IconPack p(path);
    if (!p.ok()) {
        pack_log_missing(path, false);
        pack_log_end();
        return;
    }
    p.rect(&d.icon_bg);
    for (int i = 0; i < 4; i++) p.rects(&d.icon_d[i], &d.icon_c[i]);
    for (int i = 0; i < 6; i++) p.rects(&d.list_d[i], &d.list_c[i]);
    // The pack places them on the panel; the row's remove mark (icon 3) stays row-relative.
    auto shift = [&](Rect& r) {
        r.x += d.icon_bg.x;
        r.y += d.icon_bg.y;
    };
    // A panel at x 300 with an icon at x 20 gives 320 on the screen. Each load reads the
    // rectangles afresh before shifting, so the offset is added once and does not build up.
    for (int i = 0; i < 3; i++) {
        shift(d.icon_d[i]);
        shift(d.icon_c[i]);
    }
    for (int i = 0; i < 6; i++) {
        shift(d.list_d[i]);
        shift(d.list_c[i]);
    }
    // Shifting changed only x and y, so the widths and heights still fit the pictures.
    p.picture(&d.sur_bg, d.icon_bg);
    for (int i = 0; i < 4; i++) {
        p.picture(&d.sur_d[i], d.icon_d[i]);
        p.picture(&d.sur_c[i], d.icon_c[i]);
    }
    pack_log_end();
}
