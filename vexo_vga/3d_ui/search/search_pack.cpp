// The search panel's tab bar: its base picture, squeezed into its upper rows, and the four tabs
// in their normal and highlighted looks.
#include "core/log/vexo_debug.h"
#include "vexo_vga/3d_ui/shell/icon_pack.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"

namespace {
// The base picture is drawn 45 rows shorter than the pack holds it, lower by as much.
void squeeze_base() {
    const int w = search.base_s.w, h = search.base_s.h;
    if (search.base_sur.surface != nullptr && h > 45)
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &search.base_sur.surface, 0, 0, w, h, nullptr, 0, 0, 0, 0,
                         &search.base_sur.surface, 0, 0, w, h - 45, NEXUS_BlitColorOp_eCopySource,
                         NEXUS_BlitAlphaOp_eCopySource);
    search.base_s.y += 45;
    search.base_s.h -= 45;
}
}  // namespace

void vga_3th_read_search_icon(int flag) {
    if (flag == 1) {
        pack_free(&search.base_sur);
        for (Surface& s : search.search_buf) pack_free(&s);
        return;
    }
    char path[256];
    pack_path(path, sizeof path, "search_icon.pcx", true);
    IconPack p(path);
    if (!p.ok()) {
        search.cur_index = -1;
        pack_log_missing(path, true);
        return;
    }
    search.cur_index = 0;
    p.rect(&search.base_s);
    for (int i = 0; i < 4; i++) p.rects(&search.search_d[i], &search.search_c[i]);
    p.picture(&search.base_sur, search.base_s);
    squeeze_base();
    for (int n : {0, 1, 2, 3, 5, 6, 7, 8}) p.picture(&search.search_buf[n], search.search_d[n % 5]);
}
