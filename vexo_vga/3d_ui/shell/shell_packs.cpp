// Packs of the shell: the main page's category tabs, the preview tip, the full-screen
// background, the common icon bar with its saved page backgrounds, the mode selector and the
// MTV icons.
#include <cerrno>

#include "core/log/vexo_debug.h"
#include "vexo_vga/3d_ui/shell/icon_pack.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/vga_pages.h"

namespace {
// Fills the global surface and rectangle tables that the 3-D pages draw from, reading each pack
// through IconPack. Reads follow one another through a pack, so the order of the rect and picture
// calls has to match the file. Where a pack holds rectangles, they come before the pictures they
// size. The functions that take a flag release on 1 and otherwise load or allocate. A pack that
// cannot be opened is logged and its pictures are skipped, so start-up goes on with the rest.
constexpr const char* kTabPacks[] = {"main_cate.pcx", "main_cate_cloud.pcx"};

// The tab packs carry the rectangles of tabs first..first+count-1. The skin switches and the
// start-up take the 3-D skin only with both present; one that went missing since leaves its
// tabs empty rather than ending the machine.
void read_tabs(const char* name, int first, int count) {
    char path[256];
    pack_path(path, sizeof path, name, false);
    IconPack p(path);
    if (!p.ok()) {
        DPRINTF(2, "Open [%s] ERROR", path);
        perror("");
        return;
    }
    // The pack holds the rectangles of all its tabs before the first picture, hence two loops.
    // Each tab then gives cate_sur followed by cate_hili_sur, both in the size of its rectangle.
    for (int i = first; i < first + count; i++) p.rect(&main_3th.cate_pos[i]);
    for (int i = first; i < first + count; i++) {
        p.picture(&main_3th.cate_sur[i], main_3th.cate_pos[i]);
        p.picture(&main_3th.cate_hili_sur[i], main_3th.cate_pos[i]);
    }
}

void report_open_error(const char* path) {
    DPRINTF(2, "Open [%s] ERROR", path);
    perror("");
}

// One button picture file into a surface made beforehand (a missing file leaves it unwritten).
void read_button(Surface* s, const Rect& size, int i, int state) {
    *s = pack_surface(size.w, size.h);
    char name[64], path[256];
    // The icon index and the state form the file name: icon 12 in state 1 is button1/12_1.pcx.
    snprintf(name, sizeof name, "button1/%d_%d.pcx", i, state);
    pack_path(path, sizeof path, name, false);
    IconPack p(path);
    if (p.ok())
        p.fill(*s, size.w, size.h);
    else
        report_open_error(path);
    // Pixels written by the CPU may still sit in its cache; the flush brings them to memory, where
    // the graphics hardware reads them.
    if (s->surface != nullptr) NEXUS_Surface_Flush(s->surface);
}
}  // namespace

bool vga_3th_packs_present(int n) {
    for (const char* name : kTabPacks) {
        char path[256];
        pack_path_of_skin(path, sizeof path, n, name, false);
        // Only the opening is tested, not the contents, and the first pack that fails settles the
        // answer.
        if (!IconPack(path).ok()) {
            DPRINTF(2, "the 3-D skin lacks %s", path);
            return false;
        }
    }
    return true;
}

void vga_3th_read_main_icon(int flag) {
    if (flag == 1) {
        for (int i = 0; i < 4; i++) {
            pack_free(&main_3th.cate_sur[i]);
            pack_free(&main_3th.cate_hili_sur[i]);
        }
        return;
    }
    // The first pack gives tabs 0 to 2 and the second tab 3, which together are the four that a
    // release frees.
    read_tabs(kTabPacks[0], 0, 3);
    read_tabs(kTabPacks[1], 3, 1);
    // Runs once, after both packs: a tab at x 300 in its pack ends up at 240. Only x changes, so
    // the picture sizes taken from these rectangles still hold.
    for (Rect& r : main_3th.cate_pos) r.x -= 60;
}

void vga_3th_read_preview_icon(int flag) {
    pack_free(&preview_surface[0]);  // a second load replaces the first
    pack_free(&preview_surface[1]);
    vga_preview_tip_free();
    if (flag == 1) return;
    const char* path = "/mnt/vod_tolm/vexo/img_new/preview_icon.pcx";
    IconPack p(path);
    if (!p.ok()) {
        DPRINTF(2, "Open [%s] ERROR", path);
        return;
    }
    p.picture(&preview_surface[0], 411, 241);
    preview_surface[1] = pack_surface(411, 241);  // the page area under the tip is saved here
}

// A load overwrites the handle without freeing it, so a release belongs between two loads.
void create_background_icon_surface(int flag) {
    if (flag == 1)
        pack_free(&background_surface);
    else
        background_surface = pack_surface(1280, 720);
}

// Writes into background_surface and does not create it, so create_background_icon_surface must
// have run with a load flag first, as vga_3th_skin_packs does.
void vga_3th_read_background_icon(void) {
    IconPack p("/mnt/vod_tolm/vexo/img_new/background_icon.pcx");
    if (!p.ok()) {
        DPRINTF(1, "Open file ERR:");
        return;
    }
    p.fill(background_surface, 1280, 720);
}

void vga_3th_read_comm_icon(int flag) {
    if (flag == 1) {
        // After a load total is 15, so the bound is 19, the number of icons loaded below; the
        // second test keeps the index inside that range whatever total holds.
        for (int i = 0; i < comm.total + 4 && i < 19; i++) {
            pack_free(&comm.icon_d[i]);
            pack_free(&comm.icon_s[i]);
        }
        for (int i = 0; i < 3; i++) pack_free(&comm.vol_s[i]);
        return;
    }
    // Set before any file is opened, so that a later release covers all 19 icons even when the
    // coordinates are missing.
    comm.total = 15;
    char path[256];
    pack_path(path, sizeof path, "button1/coordinate.txt", false);
    {
        IconPack p(path);
        if (p.ok()) {
            for (int i = 0; i < 19; i++) {
                Rect& r = comm.pos_c[i];
                // One text line per icon; the three position sets start out equal. The volume
                // picture's rectangle follows these 19 lines in the same file.
                p.line("%d,%d,%d,%d,", &r.x, &r.y, &r.w, &r.h);
                comm.pos_d[i] = comm.pos_s[i] = r;
            }
            p.rect(&comm.vol_d);
        } else {
            report_open_error(path);
        }
    }
    vga_3th_publish_strip_icon_x(comm.pos_s[12].x);
    // Each surface is made in the size of its rectangle, so the coordinates have to be read before
    // the button pictures.
    for (int i = 0; i < 19; i++) read_button(&comm.icon_d[i], comm.pos_d[i], i, 0);
    for (int i = 0; i < 19; i++) read_button(&comm.icon_s[i], comm.pos_s[i], i, 1);
    pack_path(path, sizeof path, "button1/vol.pcx", false);
    IconPack v(path);
    if (!v.ok()) {
        report_open_error(path);
        return;
    }
    v.picture(&comm.vol_s[0], comm.vol_d);
    v.picture(&comm.vol_s[1], comm.vol_d);
    // The third volume picture has a fixed size; the first two take theirs from the coordinate
    // file.
    v.picture(&comm.vol_s[2], 24, 59);
}

// Prepares two full-screen layers with the same content: both are zeroed, then icons 9 to 11 are
// blended in by their alpha at their own positions. The icons must be loaded by then.
void disp_icon_only(void) {
    const Rect whole{0, 0, 1280, 720};
    vga_3th_surface_fill(&g_tmp_tbuf.surface[2], whole, 0);
    vga_3th_surface_fill(&g_tmp_tbuf.surface[3], whole, 0);
    for (int i = 9; i <= 11; i++) {
        const Rect& d = comm.pos_d[i];
        for (int t = 2; t <= 3; t++)
            Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &comm.icon_d[i].surface, 0, 0, 0, 0, &g_tmp_tbuf.surface[t], d.x, d.y,
                             d.w, d.h, &g_tmp_tbuf.surface[t], d.x, d.y, d.w, d.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                             NEXUS_BlitAlphaOp_eCombine);
    }
}

void vga_3th_read_mode_icon(int flag) {
    if (flag == 1) {
        for (int i = 0; i < mode_select.total && i < 4; i++) {
            pack_free(&mode_select.buf[i]);
            pack_free(&mode_select.bufs[i]);
        }
        pack_log_end();
        return;
    }
    const char* path = "/mnt/vod_tolm/vexo/img_new/mode_select.pcx";
    // Set even if the pack turns out to be missing, so that a release visits all four entries.
    mode_select.total = 4;
    {
        IconPack p(path);
        if (p.ok()) {
            for (int i = 0; i < 4; i++) p.rects(&mode_select.pos_c[i], &mode_select.pos_d[i]);
            for (int i = 0; i < 4; i++) {
                p.picture(&mode_select.buf[i], mode_select.pos_d[i]);
                p.picture(&mode_select.bufs[i], mode_select.pos_d[i]);
            }
        } else {
            pack_log_missing(path, true);
        }
    }
    // A second pack overrides entry 1: it brings new rectangles and a new buf picture, while
    // bufs[1] stays as the first pack left it.
    IconPack one("/mnt/vod_tolm/vexo/img_new/mode_icon.pcx");
    if (one.ok()) {
        one.rects(&mode_select.pos_c[1], &mode_select.pos_d[1]);
        // The handle from the first pack is released before the next line overwrites it, otherwise
        // that surface would be lost.
        pack_free(&mode_select.buf[1]);
        one.picture(&mode_select.buf[1], mode_select.pos_d[1]);
    } else {
        pack_log_missing(nullptr, false);
    }
    pack_log_end();
}

void vga_3th_read_mtv_icon(int flag) {
    if (flag == 1) {
        for (Surface& s : mtv.buf) pack_free(&s);
        return;
    }
    IconPack p("/mnt/vod_tolm/vexo/img_new/mtv_icon.pcx");
    if (!p.ok()) {
        pack_log_missing(nullptr, false);
        return;
    }
    // All rectangles are read first, since each one sizes the picture of the same index.
    for (Rect& r : mtv.icon_d) p.rect(&r);
    for (int i = 0; i < 6; i++) p.picture(&mtv.buf[i], mtv.icon_d[i]);
}
