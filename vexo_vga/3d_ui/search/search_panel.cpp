// The search panel: its tabs, its opening, swapping and closing, the loading of its pictures and
// the per-pass handler that hands the pointer to the open method.
#include "vexo_vga/3d_ui/search/search_panel.h"

#include <cstdio>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "vexo_vga/3d_ui/browse/picture_worker.h"
#include "vexo_vga/3d_ui/browse/song_name_roll.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/search/list_queries.h"
#include "vexo_vga/3d_ui/search/search_keys.h"
#include "vexo_vga/3d_ui/search/search_layouts.h"
#include "vexo_vga/3d_ui/search/song_masks.h"
#include "vexo_vga/3d_ui/shell/icon_pack.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/classic/list_family.h"
#include "vexo_vga/classic/list_keypad.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"
#include "vexo_vga/vexo_vga.h"

// Opens, swaps, draws and closes the search panel that lies over a song or singer page. On each
// pass VGA_3th_Search_proc gives the pointer to the open method's keys and then to
// VGA_3th_Search_method, which handles the tabs and presses beside the panel. Opening saves the
// page's escape and pointer handlers and installs the panel's; VGA_3th_Search_esc puts them back.
// While the panel is up, g_tmp_tbuf.surface[0] holds the page beneath it. search.cur_index is the
// open method, and a negative value switches drawing and tabs off. This table gives each method's
// navigation flag.
const int g_search_method_flag[5] = {2, 3, 0, 1, 4};

namespace {
constexpr int EV_DOWN = 9, EV_UP = 8;
// kNoTab lies one past the last tab, so it matches none and makes tab_looks put out every
// highlight.
constexpr int kTabs = 4, kNoTab = 4, kModeButton = 6;
constexpr int kMaxRows = 30;  // icon_d and icon_c; icon_buf holds 2 x 30

int press_index = -1;  // the tab pressed and not yet released; 6 the cloud page's mode button
// Remembers what is on the screen, so tab_looks can redraw just the tabs that change.
char icon_state[5];    // 1 while tab i shows its highlighted picture

// The row is chosen by the index argument of VGA_3th_Search_surface, the column by
// search.cur_index. Methods 0 to 3 with index 0 use the built-in layouts and do not come here.
const char* const kLayoutFiles[2][5] = {
    {"pingyin_icon.pcx", "zibu_icon.pcx", "shouxie_icon.pcx", "bihua_icon.pcx", "bianhao_icon.pcx"},
    {"pingyin_icon.pcx", "shouxie_icon.pcx", "bihua_icon.pcx", "super_search_icon.pcx", "pingyin_icon.pcx"},
};

Rect as_rect(const LayoutRect& r) { return Rect{r.x, r.y, r.w, r.h}; }

bool cloud_page() { return VEXO_CUR_INIT_PROC == VGA_3th_Init_ServerSong; }

void blend_at(Surface& s, const Rect& r) {
    vga_blend(&s.surface, 0, 0, r.w, r.h, &g_surface_tbuf, r.x, r.y, r.w, r.h, true);
}
void blend_at(NEXUS_SurfaceHandle* s, const Rect& r) {
    vga_blend(s, 0, 0, r.w, r.h, &g_surface_tbuf, r.x, r.y, r.w, r.h, true);
}

// The cloud page has its own tab bar, so its touch rectangles replace the usual ones.
const Rect& tab_touch(int i) { return cloud_page() ? cloud_down.search[i] : search.search_c[i]; }

// Tab 1 (word count) takes no touch on the singer page, nor on the cloud page while it searches
// by singer (releases only).
bool tab_ignored(int i, bool release) {
    if (i != 1) return false;
    return search_on_singer_page() || (release && cloud_page() && Ftp_Search_Type == 1);
}

// Ignored tabs are skipped, not treated as a hit, so a pointer on one gives kNoTab.
int tab_under_pointer(bool release) {
    for (int i = 0; i < kTabs; i++) {
        if (tab_ignored(i, release)) continue;
        if (valid_range(tab_touch(i))) return i;
    }
    return kNoTab;
}

// One tab in its normal or highlighted look over the page background.
void draw_tab(int i, bool lit) {
    if (cloud_page()) {
        // While the cloud page searches by singer, word count has no tab to draw.
        if (i == 1 && Ftp_Search_Type == 1) return;
        const Rect& r = cloud_down.search[i];
        const Rect& b = cloud_down.base[1];
        // Lays the bar's picture over the tab's place first, which wipes the previous look; the
        // tab picture alone would blend with what was there.
        vga_blend(&cloud_down.base_sur[1], r.x - b.x, r.y - b.y, r.w, r.h, &g_tmp_tbuf.surface[0], r.x, r.y, r.w, r.h,
                  true);
        vga_copy(&g_tmp_tbuf.surface[0], r.x, r.y, &g_surface_tbuf, r.x, r.y, r.w, r.h);
        blend_at(lit ? &cloud_down.search_buf_c[i] : &cloud_down.search_buf_d[i], r);
        update_disp(r.x, r.y, r.w, r.h);
        return;
    }
    const Rect& r = search.search_d[i];
    const Rect& b = search.base_s;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &search.base_sur.surface, r.x - b.x, r.y - b.y, r.w, r.h,
                     &g_tmp_tbuf.surface[0], r.x, r.y, r.w, r.h, &g_surface_tbuf, r.x, r.y, r.w, r.h,
                     NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    // Normal looks are entries 0 to 3 and highlighted ones 5 to 8, so tab 2 lit is entry 7. Entry
    // 4 is not loaded.
    blend_at(search.search_buf[lit ? i + 5 : i], r);
    update_disp(r.x, r.y, r.w, r.h);
}

// Runs after each pointer event but draws on a change only, so holding a tab causes no redraw.
void tab_looks(int hit) {
    for (int i = 0; i < kTabs; i++) {
        if (i == hit && icon_state[i] != 1) {
            icon_state[i] = 1;
            draw_tab(i, true);
        } else if (i != hit && icon_state[i] != 0) {
            icon_state[i] = 0;
            draw_tab(i, false);
        }
    }
}

// The list area under the panel and the panel rectangle back to the page without the panel.
void uncover_page() {
    // Goes first, because the next copy overwrites surface[0], where the page under the panel is
    // kept. It works on the rectangle in icon_d[0], so the old layout must still be loaded.
    show_search_icon_impl(-1);
    const Rect& p = search.icon_d[0];
    vga_copy(&g_tmp_tbuf.surface[2], p.x, p.y, &g_tmp_tbuf.surface[0], p.x, p.y, p.w, p.h);
    // The panel's handler is the current one here, so the page is recognised by the saved handler.
    const Rect& a = VEXO_CUR_PROC_MOUSE_bak == VGA_3th_Singer_Proc ? singer.area : song.area;
    update_disp(a.x, a.y, a.w, a.h);
    update_disp(p.x, p.y, p.w, p.h);
    show_page_bar(search_on_singer_page() ? 0 : 1);
}

// Mode 0 opens the panel over a page; mode 1 swaps the method of an open one.
void open_method(int i, int mode) {
    // The old panel goes before search.cur_index and the layout change: uncovering needs its
    // rectangle, and freeing needs its picture count.
    if (mode == 1) {
        uncover_page();
        VGA_3th_Search_surface(1, 0);
    }
    search.cur_index = i;
    if (VGA_3th_Search_surface(0, 0) < 0) {
        // In a swap the panel's handlers are already installed, so a failed load has to close the
        // panel. In mode 0 nothing has been replaced yet.
        if (mode == 1) VGA_3th_Search_esc(0);
        return;
    }
    // Saved on opening only. In a swap the current handlers are the panel's own, and saving them
    // would make closing return to the panel.
    if (mode == 0) {
        VEXO_ESC_PROC_bak = VEXO_ESC_PROC;
        VEXO_CUR_PROC_MOUSE_bak = VEXO_CUR_PROC_MOUSE;
        VEXO_ESC_PROC = VGA_3th_Search_esc;
        VEXO_CUR_PROC_MOUSE = VGA_3th_Search_proc;
    }
    memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
    // Set before the list is built, because the category builders look at the flag to decide about
    // the key masks.
    g_vga_navigation_flag = g_search_method_flag[i];
    memset(g_VGA_Spare_Input_Bak, 0, sizeof g_VGA_Spare_Input_Bak);
    memset(g_VGA_Bihua_Input_Bak, 0, sizeof g_VGA_Bihua_Input_Bak);
    if (search_on_singer_page()) {
        // The text is empty by now, so each method starts from the unfiltered list. The page is
        // drawn before the panel, so that the panel saves the new list as its background.
        VGA_Make_SingerList(0);
        show_search_singer_page();
    } else {
        VGA_3th_Search_input_disp(1);
        VGA_Make_SongList_3th_proc(0);
        show_search_song_page();
    }
    g_DataIndex = g_stroke_flag = g_save_back = g_handwrite_words_count = 0;
    // Mode 2 saves the page, blends the panel and reveals it.
    show_search_icon_impl(2);
}

// The reveal: a growing centred part of the finished panel published in ten steps of 5 ms.
void reveal(const Rect& p) {
    // The pinyin panel of 919 x 226 grows by 91 x 22 a step and starts at 594,530. Ten such steps
    // reach just 910 x 220, so the last one publishes the exact rectangle.
    const int sw = p.w / 10, sh = p.h / 10;
    for (int k = 1; k <= 10; k++) {
        if (k < 10)
            update_disp(p.x + p.w / 2 - k * sw / 2, p.y + p.h / 2 - k * sh / 2, k * sw, k * sh);
        else
            update_disp(p.x, p.y, p.w, p.h);
        BKNI_Sleep(5);
    }
}

// Reads one picture of w x h pixels into a new surface; a short picture is logged and keeps
// what was read.
void read_row_picture(FILE* f, Surface* s, int row, int w, int h) {
    *s = pack_surface(w, h);
    const size_t row_bytes = (size_t)w * 4, want = row_bytes * (size_t)h;
    size_t got = 0;
    auto* bytes = static_cast<unsigned char*>(s->mem.buffer);
    for (int y = 0; bytes != nullptr && y < h; y++) {
        // Each row is placed by the surface's pitch, which may be wider than the four bytes a
        // pixel that the file stores.
        const size_t n = fread(bytes + (size_t)y * s->mem.pitch, 1, row_bytes, f);
        got += n;
        if (n < row_bytes) break;
    }
    // With no memory to read into, the picture is stepped over; the next one would otherwise be
    // read from the wrong place in the pack.
    if (bytes == nullptr) fseeko(f, (off_t)want, SEEK_CUR);
    if (bytes != nullptr && got < want) DPRINTF(2, "read_byte = %zu, size[%d] = %d x %d => %zu", got, row, w, h, want);
    // The rows were written by the CPU, so they are flushed before the blitter uses them.
    if (s->surface != nullptr) NEXUS_Surface_Flush(s->surface);
}

// A list panel: the built-in layout, the pictures from the method's pack (absent ones logged;
// the panel works without them).
int load_list_panel() {
    const SearchLayout& l = search_layout(search.cur_index);
    search.cur_total = l.rows;
    // Just the corner counts; VGA_3th_Search_input_disp sets the width and height itself.
    search.select_c = Rect{l.line_x, l.line_y, 0, 0};
    char path[256];
    const int n = vga_skin_number();
    // The English and traditional Chinese packs depend on the skin number, while the default pack
    // is shared by all skins.
    switch (g_SetupData.Language) {
    case '2': snprintf(path, sizeof path, "/mnt/vod_tolm/vexo/img%d/english/%s/%s.pcx", n, l.pack, l.pack); break;
    case '1': snprintf(path, sizeof path, "/mnt/vod_tolm/vexo/img%d/cht/%s/%s.pcx", n, l.pack, l.pack); break;
    default: snprintf(path, sizeof path, "/mnt/vod_tolm/vexo/img_new/%s/%s.pcx", l.pack, l.pack); break;
    }
    FILE* f = plat_fopen(path, "rb");
    for (int k = 0; k < l.rows; k++) {
        // Set before the file is looked at, so the keys take touches even when their pictures are
        // absent.
        search.icon_c[k] = search.icon_d[k] = as_rect(l.rect[k]);
        if (f == nullptr) {
            DPRINTF(2, "xmode = %d, index = %d, Reading Picture = %s ", 0, 0, path);
            continue;
        }
        read_row_picture(f, &search.icon_buf[k], k, l.rect[k].w, l.rect[k].h);
    }
    if (f != nullptr) fclose(f);
    if (search.cur_index == 2) {
        // The eight candidate cells have rectangles but no pictures in the pack, so the loop above
        // stops short of them.
        for (int k = 5; k <= 12; k++) search.icon_c[k] = search.icon_d[k] = as_rect(l.rect[k]);
        const LayoutRect& pad = l.rect[13];
        // The pad is kept as two corners in screen coordinates: 381,410 and 901,652.
        hand_x1 = pad.x;
        hand_y1 = pad.y;
        hand_x2 = pad.x + pad.w;
        hand_y2 = pad.y + pad.h;
        // Made once and kept, as closing the panel does not free it.
        if (g_handwrite_buf.surface == nullptr) Vexo_Create_Vga_Handwrite_Surface(0);
    }
    return 1;
}

// A layout file: the count, the rectangle pairs, then the pictures and the pressed pictures.
int load_pack_panel(int index) {
    const char* name = kLayoutFiles[index == 1 ? 1 : 0][search.cur_index];
    char path[256];
    const int n = vga_skin_number();
    const char* sub = g_SetupData.Language == '2' ? "_english/" : g_SetupData.Language == '3' ? "_german/" : "/";
    snprintf(path, sizeof path, "/mnt/vod_tolm/vexo/img%d%s%s", n, sub, name);
    IconPack p(path);
    if (!p.ok()) {
        pack_log_missing(path, true);
        search.cur_index = -1;
        return -1;
    }
    int count = 0;
    if (p.line("%d", &count) != 1 || count < 1 || count > kMaxRows) {
        // The rectangles and pictures that follow would run past the panel's tables.
        DPRINTF(1, "Open file ERR:%s (%d pictures)", path, count);
        search.cur_index = -1;
        return -1;
    }
    search.cur_total = count;
    for (int k = 0; k < count; k++) {
        Rect& d = search.icon_d[k];
        Rect& c = search.icon_c[k];
        p.rects(&d, &c);
        if (d.x != c.x || d.y != c.y || d.w != c.w || d.h != c.h) {
            DPRINTF(1, "%d / %d : search.icon_d = %d, %d => %d X %d, search.icon_c = %d, %d => %d X %d ", k, count,
                    d.x, d.y, d.w, d.h, c.x, c.y, c.w, c.h);
            BKNI_Sleep(1000);
        }
    }
    // The file is read strictly forward, so all normal pictures come before the pressed ones. Key
    // k's pressed picture lands at count + k: with 12 entries, key 3 uses 15. At 30 entries the
    // last is 59, the end of the table.
    for (int k = 0; k < count; k++) p.picture(&search.icon_buf[k], search.icon_d[k]);
    // Entry 0 is the panel, which has no pressed look; emptying its slot keeps the later freeing
    // from meeting an old surface.
    search.icon_buf[count] = Surface{};
    for (int k = 1; k < count; k++) p.picture(&search.icon_buf[count + k], search.icon_d[k]);
    return 1;
}
}  // namespace

// The brackets round the name keep a macro of the same name from expanding here; callers pass
// xmode alone and the macro adds the place of the call. Mode -1 takes the panel off, 0 draws the
// tab bar, 2 and 3 put the panel on with or without the reveal, and 4 draws the cloud page's bar.
void (show_search_icon_impl)(const char* filename, size_t linenum, const char* funcname, int xmode) {
    printf("%s %s %zu", filename, funcname, linenum);
    if (search.cur_index < 0) return;
    const Rect& p = search.icon_d[0];
    switch (xmode) {
    case -1: vga_copy(&g_tmp_tbuf.surface[0], p.x, p.y, &g_surface_tbuf, p.x, p.y, p.w, p.h); break;
    case 0: {
        const Rect& b = search.base_s;
        blend_at(search.base_sur, b);
        update_disp(b.x, b.y, b.w, b.h);
        for (int i = 0; i < kTabs; i++) {
            const Rect& r = search.search_d[i];
            blend_at(search.search_buf[i], r);
            update_disp(r.x, r.y, r.w, r.h);
        }
        break;
    }
    case 2:
    case 3:
        // The page is saved before the panel is blended over it, since this copy is what mode -1
        // restores. Calling 2 or 3 twice without -1 between them would save the panel as page.
        vga_copy(&g_surface_tbuf, p.x, p.y, &g_tmp_tbuf.surface[0], p.x, p.y, p.w, p.h);
        blend_at(search.icon_buf[0], p);
        if (xmode == 2) {
            // The reveal shows the plain panel; the key looks are blended afterwards and published
            // together.
            reveal(p);
            show_mask_search_icon();
            update_disp(p.x, p.y, p.w, p.h);
        }
        break;
    case 4: {
        blend_at(&cloud_down.base_sur[1], cloud_down.base[1]);
        blend_at(&cloud_down.search_mode_sur[0], cloud_down.search_mode[0]);
        for (int i = 0; i < kTabs; i++) blend_at(&cloud_down.search_buf_d[i], cloud_down.search[i]);
        const Rect& b = cloud_down.base[1];
        update_disp(b.x, b.y, b.w, b.h);
        break;
    }
    default: break;
    }
}

// A tab is highlighted on the press and opened on the release. Mode 0 is for a page without the
// panel, mode 1 for an open panel.
void VGA_3th_Search_method(int mode) {
    if (search.cur_index < 0 || g_msflag == 0) return;
    const int event = g_msflag & 0xF;
    int hit = kNoTab;
    if (event == EV_DOWN) {
        hit = tab_under_pointer(false);
        if (hit != kNoTab && !press_flag) {
            press_flag = true;
            press_index = hit;
            // The press is used up, so code that looks at g_msflag later in this pass finds no
            // event.
            g_msflag = 0;
        }
        if (cloud_page() && valid_range(cloud_down.search_mode[0])) press_index = kModeButton;
        // A press beside both tabs and panel closes it. A key just pressed has set press_flag, and
        // a nonzero g_stroke_flag also holds the panel open.
        if (mode == 1 && hit == kNoTab && !press_flag && !pointer_in(search.icon_d[0]) && g_stroke_flag == 0) {
            search_close_rebuilding();
            return;
        }
    } else if (event == EV_UP) {
        if (cloud_page() && press_index == kModeButton && valid_range(cloud_down.search_mode[0])) {
            VGA_3th_Cloud_Search_Change();
            press_index = -1;
            return;
        }
        hit = tab_under_pointer(true);
        // Sliding off a tab before letting go cancels it, as does arriving on one pressed
        // elsewhere.
        const bool acts = hit != kNoTab && hit == press_index;
        if (acts) {
            press_index = -1;
            // Tapping the tab of the open method does nothing, so the typed text is kept.
            if (!(mode == 1 && hit == search.cur_index)) {
                press_flag = false;
                open_method(hit, mode);
            }
        }
        press_flag = false;
        // When this returns false the highlight is dropped; otherwise the tab under the release
        // stays lit.
        if (!vga_3th_release_lights(acts)) hit = kNoTab;
    }
    tab_looks(hit);
}

// Leaves search.cur_index as it is, so the tabs go on working on the page and can open the panel
// again.
void VGA_3th_Search_esc(int) {
    g_stroke_flag = g_save_back = g_DataIndex = 0;
    // Release order makes the writes before it visible to a thread that loads the flag with
    // acquire.
    if (!cloud_page()) g_songlist_pic_flag.store(PIC_SONGS_DONE, std::memory_order_release);
    // Has to precede the restoring of the handlers, as it picks the area to refresh by the saved
    // one.
    uncover_page();
    VGA_3th_Search_surface(1, 0);
    // Blanks the results with 32, the code of a space.
    for (uint16_t& w : g_wResult) w = 32;
    VEXO_ESC_PROC = VEXO_ESC_PROC_bak;
    VEXO_CUR_PROC_MOUSE = VEXO_CUR_PROC_MOUSE_bak;
    // VGA_3th_Search_proc stops this thread on each pass, so it resumes once the panel is gone.
    RestartSongNameThread();
}

// xmode 1 frees the pictures, other values load them. Freeing goes by search.cur_total, so it must
// come before a load changes that count.
int VGA_3th_Search_surface(int xmode, int index) {
    if (xmode == 1) {
        // Covers both halves of the table, normal and pressed pictures, and stops at its 60
        // entries.
        for (int k = 0; k < 2 * search.cur_total && k < 60; k++) pack_free(&search.icon_buf[k]);
        return 1;
    }
    if (search.cur_index < 0 || search.cur_index > 4) return -1;
    if (index == 0 && search.cur_index < 4) return load_list_panel();
    return load_pack_panel(index);
}

void VGA_3th_Search_proc(void) {
    StopSongNameThread();
    switch (search.cur_index) {
    case 0: VGA_3th_Search_Pingyin(); break;
    case 1: VGA_3th_Search_zibu(); break;
    case 2: VGA_3th_Search_shouxie(); break;
    case 3: VGA_3th_Search_bihua(); break;
    default: break;
    }
    // Runs after the keys, so a press that a key has taken is not also read as a tab or as a press
    // beside the panel.
    VGA_3th_Search_method(1);
}

// Opens the pinyin method without a tab press. It needs the tab bar loaded, because a failed load
// leaves search.cur_index at -1 and nothing opens.
void vga_3th_main_search_panel(void) {
    if (search.cur_index < 0) return;
    search.cur_index = 0;
    VGA_3th_Search_surface(0, 0);
    // The page's handlers are saved before they are replaced, so this must not run while the panel
    // is already open.
    VEXO_ESC_PROC_bak = VEXO_ESC_PROC;
    VEXO_CUR_PROC_MOUSE_bak = VEXO_CUR_PROC_MOUSE;
    VEXO_ESC_PROC = VGA_3th_Search_esc;
    VEXO_CUR_PROC_MOUSE = VGA_3th_Search_proc;
    memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
    memset(g_VGA_Spare_Input_Bak, 0, sizeof g_VGA_Spare_Input_Bak);
    g_vga_navigation_flag = g_search_method_flag[0];
    VGA_Make_SongList_3th_proc(0);
    // Worked out for the new list before the panel is drawn, since the key looks come from these
    // masks.
    Proc_Song_mask_bit();
    show_search_song_page();
    show_search_icon_impl(2);
    show_mask_search_icon();
}

// Blends a key's picture over each key whose mask bit is clear; keys on offer keep the look of the
// panel picture. Handwriting has no mask and returns.
void show_mask_search_icon(void) {
    int first = 0, last = -1, mask = 0, bit0 = 0;
    switch (search.cur_index) {
    // The letters start at key 4, so a mask of 5 (bits 0 and 2) leaves a and c alone and draws
    // over b, key 5.
    case 0: first = 4, last = search.cur_total - 1, mask = g_spare_mask_bit, bit0 = 4; break;
    case 1: first = 1, last = 10, mask = g_words_mask_bit, bit0 = 1; break;
    case 3: first = 1, last = 5, mask = g_bihua_mask_bit, bit0 = 1; break;
    case 4: first = 1, last = 10, mask = g_number_mask_bit, bit0 = 1; break;
    default: return;
    }
    if (search.cur_index != 0) DPRINTF(1, "%x", mask);
    const Rect& p = search.icon_d[0];
    for (int k = first; k <= last && k < kMaxRows; k++) {
        if ((mask >> (k - bit0)) & 1) continue;
        const Rect& r = search.icon_d[k];
        // Key rectangles are relative to the panel, so its corner is added.
        blend_at(search.icon_buf[k], Rect{p.x + r.x, p.y + r.y, r.w, r.h});
    }
}
