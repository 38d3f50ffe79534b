// Packs of the song and singer list pages: the tile grid with its pictures, the category
// options, the singer cells, the letter bar with its input box, the back button and the page bar.
#include <algorithm>

#include "core/log/vexo_debug.h"
#include "vexo_vga/3d_ui/browse/picture_worker.h"
#include "vexo_vga/3d_ui/shell/icon_pack.h"
#include "vexo_vga/3d_ui/vga_3th.h"

namespace {

// Nine tiles of w x h in three rows over W x H, the spare room shared out as two gaps each way.
void song_grid(int x0, int y0, int w, int h, int W, int H) {
    // Integer division drops an odd spare pixel: W = 1123 with w = 360 leaves 43, so each gap is
    // 21 and the grid ends one pixel short of W. A W below 3 * w gives a negative gap, and the
    // tiles overlap.
    int gap_x = (W - 3 * w) / 2;
    int gap_y = (H - 3 * h) / 2;
    for (int i = 0; i < 9; i++) {
        song.sl_b[i] = Rect{(w + gap_x) * (i % 3) + x0, (h + gap_y) * (i / 3) + y0, w, h};
        song.sl_c[i] = song.sl_b[i];
    }
    // Tiles 0, 2 and 6 are the corners that bound the grid, so the area is the span really
    // covered, without the pixel lost to rounding.
    const Rect* b = song.sl_b;
    song.area = Rect{b[0].x, b[0].y, b[2].x + b[0].w - b[0].x, b[6].y + b[0].h - b[0].y};
}

void song_base_pictures(IconPack& p, int w, int h) {
    // The picture calls name no index, so their order decides which picture lands where: for each
    // button its four language classes, and for each class the resting picture before the lit one.
    for (int l = 0; l < 2; l++)
        for (int j = 0; j < 4; j++) {
            p.picture(&song.op_sur[0][j][l], song.op_s[l]);
            p.picture(&song.op_sur[1][j][l], song.op_s[l]);
        }
    for (int c = 0; c < 4; c++)
        for (int j = 0; j < 2; j++) p.picture(&song.priev_sur[j][c], song.priev_s);
    song.sl_base[0] = pack_surface(2 * w, h);  // the text strip, drawn into by every page
    // The second index is the language class from get_song_bg_index; the first is 1 for a lit
    // tile.
    for (int c = 0; c < 4; c++)
        for (int j = 0; j < 2; j++) p.picture(&song.base_surface[j][c], Rect{0, 0, w, h});
}

}  // namespace

// A flag of 1 frees the surfaces; other values load them. The load assigns new slides without
// freeing old ones, so a free belongs between two loads.
void vga_3th_read_song_baseicon(int flag) {
    if (flag == 1) {
        for (Surface& s : song.sl_base) pack_free(&s);
        for (Singer_Slide& s : Slide_buf) pack_free(&s);
        for (auto& state : song.op_sur)
            for (auto& lang : state)
                for (auto& h : lang) pack_free(&h);
        for (int j = 0; j < 2; j++)
            for (int c = 0; c < 4; c++) {
                pack_free(&song.base_surface[j][c]);
                pack_free(&song.priev_sur[j][c]);
            }
        pack_log_end();
        return;
    }
    char path[256];
    pack_path(path, sizeof path, "new_song_base.pcx", true);
    int w = 0, h = 0;
    {
        IconPack p(path);
        // Returning here leaves song.total, the rectangles and the slides as they were.
        if (!p.ok()) {
            pack_log_missing(path, false);
            pack_log_end();
            return;
        }
        song.total = 9;
        int x0 = 0, y0 = 0, W = 0, H = 0;
        p.line("%d,%d,%d,%d,%d,%d", &x0, &y0, &w, &h, &W, &H);
        p.line("%d,%d", &song.pic_offset_x, &song.pic_offset_y);
        song_grid(x0, y0, w, h, W, H);
        Rect &a = song.song_s, &b = song.singer_s, &c = song.singer_c;
        p.line("%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", &a.x, &a.y, &a.w, &a.h, &b.x, &b.y, &b.w, &b.h, &c.x, &c.y, &c.w,
               &c.h);
        // text_part squeezes a name to this width, so long names now end 30 pixels before the
        // right edge given by the pack.
        song.song_s.w -= 30;
        // Both rectangles are relative to the tile: op_s is where the button is drawn, op_c where
        // a touch counts. on_part adds the tile's origin.
        for (int i = 0; i < 2; i++) p.rects(&song.op_s[i], &song.op_c[i]);
        p.rect(&song.priev_s);
        song_base_pictures(p, w, h);
    }
    // Slides hold the tiles without gaps, hence 3 * w by 3 * h: with w = 360, cell 5 starts at x =
    // 720, y = h. composite_song_list puts the gaps back.
    for (Singer_Slide& s : Slide_buf) {
        Surface made = pack_surface(3 * w, 3 * h);
        s = Singer_Slide{made.surface, made.mem};
    }
    pack_log_end();
}

void vga_3gh_read_song_opticon(int flag) {
    if (flag == 1) {
        for (int i = 0; i < 11; i++) pack_free(&song.opt_bufs[i]);
        for (Surface& s : song.opt_buf) pack_free(&s);
        return;
    }
    char path[256];
    pack_path(path, sizeof path, "song_class.pcx", true);
    IconPack p(path);
    if (!p.ok()) {
        pack_log_missing(path, false);
        return;
    }
    song.opt_total = 10;
    // The rectangles come before the pictures because each picture is sized by its opt_s.
    for (int i = 0; i < 11; i++) p.rects(&song.opt_s[i], &song.opt_c[i]);
    for (int i = 0; i < 11; i++) {
        // Element 10 has no opt_buf picture, so asking for one would take the picture meant for
        // its opt_bufs.
        if (i < 10) p.picture(&song.opt_buf[i], song.opt_s[i]);
        p.picture(&song.opt_bufs[i], song.opt_s[i]);
    }
}

void vga_3th_songdisp_surface(int flag) {
    if (flag == 1) {
        pack_free(&g_songname_surface);
        pack_free(&g_songpic_surface);
        return;
    }
    // The size must match kStripW and kStripH in the tile code, which passes 640 as the row width
    // when it writes text straight into this memory: 40 glyphs of 16 pixels.
    g_songname_surface = pack_surface(640, 32);
    g_songpic_surface = pack_surface(84, 86);
}

void vga_3th_read_singer_baseicon(int flag) {
    if (flag == 1) {
        for (Singer_Slide& s : singer.buf) pack_free(&s);
        // Held until the return, so code that takes this mutex never meets the singer pictures
        // half freed.
        const std::lock_guard<std::mutex> surfaces(g_singer_surfaces_mutex);
        for (int i = 0; i < singer.total && i < 12; i++) pack_free(&g_Singer_Surface[i]);
        pack_log_end();
        return;
    }
    char path[256];
    vga_path_s(path, sizeof path, "singerbase.pcx");
    DPRINTF(1, "%s", path);
    {
        IconPack p(path);
        if (p.ok()) {
            p.rect(&singer.base_d);
            p.rect(&singer.area);
            // This fixed area replaces the one just read from the pack.
            singer.area = Rect{79, 188, 1122, 394};
        } else {
            // No return here: the cells and slides below are still made, from whatever base_d and
            // area already hold.
            pack_log_missing(path, false);
        }
    }
    singer.total = 12;
    const int W = singer.base_d.w, H = singer.base_d.h;
    for (int i = 0; i < 16; i++) {
        // Two rows of eight, relative to the first cell: with W = 120, cell 9 is at x = 140, y = H
        // + 30. The picture takes the top 107 rows and the name the rest, so H must exceed 107.
        singer.pic_c[i] = Rect{(i % 8) * (W + 20), (i / 8) * (H + 30), W, 107};
        singer.name[i] = Rect{singer.pic_c[i].x, singer.pic_c[i].y + 107, W, H - 107};
    }
    // The slides serve both the song and the singer pages, so they fit the larger area.
    int sw = std::max(song.area.w, singer.area.w), sh = std::max(song.area.h, singer.area.h);
    // song.area is set by vga_3th_read_song_baseicon, so that load must run first for these slides
    // to fit the song grid too.
    for (Singer_Slide& s : singer.buf) {
        Surface made = pack_surface(sw, sh);
        s = Singer_Slide{made.surface, made.mem};
    }
    pack_log_end();
}

void vga_3th_read_singer_opticon(int flag) {
    if (flag == 1) {
        for (Surface& s : singer.opt_bufs) pack_free(&s);
        pack_log_end();
        return;
    }
    char path[256];
    pack_path(path, sizeof path, "singer_class.pcx", true);
    IconPack p(path);
    if (p.ok()) {
        singer.opt_total = 9;
        for (int i = 0; i < 11; i++) p.rects(&singer.opt_s[i], &singer.opt_c[i]);
        for (int i = 0; i < 11; i++) p.picture(&singer.opt_bufs[i], singer.opt_s[i]);
    } else {
        pack_log_missing(path, false);
    }
    pack_log_end();
}

void vga_3th_read_backicon(int flag) {
    if (flag == 1) {
        pack_free(&singer.other_buf[3]);
        pack_free(&singer.other_bufs[3]);
        return;
    }
    IconPack p("/mnt/vod_tolm/vexo/img_new/singer_other.pcx");
    if (!p.ok()) {
        pack_log_missing(nullptr, false);
        return;
    }
    // The second rectangle of the pair, other_d, sizes both pictures.
    p.rects(&singer.other_c[3], &singer.other_d[3]);
    p.picture(&singer.other_buf[3], singer.other_d[3]);
    p.picture(&singer.other_bufs[3], singer.other_d[3]);
}

void vga_3th_read_scrollbar(int flag) {
    if (flag == 1) {
        // Walks all five elements, including those whose pictures the load leaves out.
        for (int i = 0; i < h_bar.total && i < 5; i++) {
            pack_free(&h_bar.buf[i]);
            pack_free(&h_bar.bufs[i]);
        }
        return;
    }
    IconPack p("/mnt/vod_tolm/vexo/img_new/page_hscroll.pcx");
    if (!p.ok()) {
        pack_log_missing(nullptr, false);
        return;
    }
    h_bar.total = 5;
    for (int i = 0; i < 5; i++) p.rects(&h_bar.bar_c[i], &h_bar.bar_s[i]);
    for (int i = 0; i < 4; i++) {  // element 4 has rectangles only
        p.picture(&h_bar.buf[i], h_bar.bar_s[i]);
        // Only elements 1 and 2 have a second picture; reading one for 0 or 3 would shift all the
        // later ones.
        if (i == 1 || i == 2) p.picture(&h_bar.bufs[i], h_bar.bar_s[i]);
    }
}
