// The letter bar of the singer and song pages: its pictures, the pop-up of each letter, the key
// layout in two columns and the input box with its delete keys.
#include <algorithm>

#include "core/log/vexo_debug.h"
#include "vexo_vga/3d_ui/shell/icon_pack.h"
#include "vexo_vga/3d_ui/vga_3th.h"

namespace {

void read_letter_pack(IconPack& p) {
    p.rects(&singer.pingyin_d[0], &singer.pingyin_d[1]);
    for (int i = 0; i < 26; i++) {
        p.rects(&singer.pingyin_c[i], &singer.pingyin_s[i]);
        // Entry 0 saves the screen under a pop-up, so it is as large as the largest one.
        singer.pingyin_d[0].w = std::max(singer.pingyin_d[0].w, singer.pingyin_s[i].w);
        singer.pingyin_d[0].h = std::max(singer.pingyin_d[0].h, singer.pingyin_s[i].h);
    }
    singer.pingyin_buf[0] = pack_surface(singer.pingyin_d[0].w, singer.pingyin_d[0].h);
    singer.pingyin_buf[1] = Surface{};
    p.skip(singer.pingyin_d[1].w, singer.pingyin_d[1].h);
    for (int e = 2; e < 6; e++) p.picture(&singer.pingyin_buf[e], singer.pingyin_d[1]);
    for (int i = 0; i < 26; i++) p.picture(&singer.pingyin_bufs[i], singer.pingyin_s[i]);
}

// Two columns of thirteen letters down the bar; each pop-up stands to the key's upper left.
void letter_layout() {
    Rect R{};
    get_pinyin_bar_rect(&R);
    for (int j = 0; j < 26; j++) {
        Rect& c = singer.pingyin_c[j];
        Rect& s = singer.pingyin_s[j];
        if (j < 13) {
            c.x = R.x;
            c.y = R.y + ((R.h - 20) * j) / 13 + 10;
        } else {
            c.x = R.x + R.w / 2;
            c.y = R.y + ((j - 13) * (R.h - 20)) / 13 + 10;
        }
        s.x = c.x - s.w + 6;
        s.y = c.y - s.h + 20;
    }
}

void read_delete_keys() {
    char path[256];
    vga_path_s(path, sizeof path, "pingyin_del.pcx");
    IconPack p(path);
    if (!p.ok()) {
        pack_log_missing(path, false);
        return;
    }
    for (int i = 0; i < 6; i++) p.rects(&pingyin.del_icon_c[i], &pingyin.del_icon_d[i]);
    for (int i = 0; i < 6; i++)
        for (Rect* r : {&pingyin.del_icon_c[i], &pingyin.del_icon_d[i]}) {
            r->x += 40;
            r->y -= 60;
        }
    for (int i = 0; i < 6; i++) p.picture(&pingyin.del_buf[i], pingyin.del_icon_d[i]);
}
}  // namespace

void vga_3th_read_pybar(int flag) {
    if (flag == 1) {
        for (Surface& s : singer.pingyin_buf) pack_free(&s);
        for (Surface& s : singer.pingyin_bufs) pack_free(&s);
        for (Surface& s : pingyin.del_buf) pack_free(&s);
        pack_log_end();
        return;
    }
    char path[256];
    vga_path_s(path, sizeof path, "singer_pingyin.pcx");
    {
        IconPack p(path);
        if (p.ok())
            read_letter_pack(p);
        else
            pack_log_missing(path, false);
    }
    letter_layout();
    read_delete_keys();
    pack_log_end();
}
