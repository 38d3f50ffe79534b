// The TV USB browser's list view: its keys and focus, directory changes, the rows, icons and
// page label, and the help picture.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "library/usb/tv_usb.h"
#include "library/usb/tv_usb_draw.h"
#include "library/usb/usb_page_pack.h"
#include "library/usb/vga_usb.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"
#include "tv_ui/text_convert.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/vexo_vga.h"

namespace {
// Runs the list view on a work surface: rows, icons and page label are rebuilt there over the skin
// picture, and tv_show_updisp then copies the changed rectangle to the TV. Keys enter through
// tv_usb_operate_keys, which moves the focus, turns pages or acts on the focused row or icon. A
// directory change takes two calls in order: tv_usb_io refills the entry list, then
// tv_usb_list_show works out the page, its row count and the focus before drawing. The record
// behind stu_tv_usb holds the shared state, and one number, cur_mouse, covers both rows and icons.
constexpr int MAX_LEVEL = 19;  // deepest level a directory is entered at
constexpr int ROW_CHARS = 26;
constexpr uint32_t ROW_FOCUSED = 0xFF00FE00, ROW_NORMAL = 0xFFFFFFFF, ROW_EDGE = 0x50000000;
constexpr uint32_t LABEL_COLOUR = 0xFFFFFFFF, LABEL_EDGE = 0xFF0000FF;

// The values are the column numbers of MOVES, so their order has to match the order inside its
// rows.
enum { UP, DOWN, LEFT, RIGHT };
// Where the focus goes from each position on a full page: up, down, left, right.
constexpr int MOVES[TV_USB_FOCUS_MAX][4] = {
    {16, 1, 0, 8},   {0, 2, 1, 10},   {1, 3, 2, 11},   {2, 4, 3, 12},   {3, 5, 4, 13},  {4, 6, 5, 14},
    {5, 17, 6, 7},   {5, 17, 6, 17},  {16, 9, 0, 8},   {8, 10, 0, 9},   {9, 11, 1, 10}, {10, 12, 2, 11},
    {11, 13, 3, 12}, {12, 14, 4, 13}, {13, 15, 5, 14}, {14, 17, 6, 15}, {16, 0, 16, 8}, {15, 17, 8, 17},
};

// Negative positions are not icons either, so callers that branch on this still need their own
// lower bound for rows.
bool is_icon(int pos) { return pos >= TV_USB_ICON_PREW && pos < TV_USB_FOCUS_MAX; }

// The second picture shows on the page keys, help and close while focused, on the others by
// their state.
int icon_look(const STU_USB_DIR* p, int pos, bool focused) {
    const bool plain = pos == TV_USB_ICON_PREW || pos == TV_USB_ICON_NEXT || pos == TV_USB_ICON_HELP ||
                       pos == TV_USB_ICON_CLOSE;
    return (plain ? focused : p->state[pos]) ? 1 : 0;
}

void draw_icon(int pos, bool focused, bool show) {
    STU_USB_DIR* p = stu_tv_usb;
    // Pictures and rectangles are indexed from the first icon, while p->state is indexed by the
    // focus position itself. A row position here would give a negative index.
    const int i = pos - TV_USB_ICON_PREW;
    tv_usb_show_icon(p->icon_pos[i], focused ? 1 : 0, p->bg_pos, p->icon_buf[icon_look(p, pos, focused)][i],
                     p->bg_buf, tv_surface_tbuf, show ? 1 : 0);
}

// r counts from the top of the current page. Callers keep it below cur_cnt, so the entry behind it
// exists.
void draw_row(int r, bool focused, bool show) {
    STU_USB_DIR* p = stu_tv_usb;
    char text[USB_DIR_PATH_BYTES + 2];
    tv_usb_row_text(r, text, sizeof text);
    tv_usb_show_list(text, focused ? 1 : 0, p->list_pos[r], p->bg_pos, p->bg_buf, tv_surface_tbuf, show ? 1 : 0);
}

void page_label(STU_USB_DIR* p) {
    const Rect& prev = p->icon_pos[0];
    const Rect& next = p->icon_pos[1];
    // The label area is the gap between the two page icons: with the left one at x 100, 40 wide,
    // and the right one at x 200, it starts at 140 and is 60 wide.
    const Rect area{prev.x + prev.w, prev.y, next.x - (prev.x + prev.w), prev.h};
    if (area.w <= 0 || area.h <= 0) return;
    tv_usb_restore(area);
    // The old label is already wiped at this point, so an empty directory ends up with none.
    if (p->usb_data.total <= 0) return;
    char label[32];
    snprintf(label, sizeof label, "%d/%d", p->cur_page + 1, p->tol_page);
    const int w = tv_usb_render_text(label, LABEL_COLOUR, LABEL_EDGE);
    if (w <= 0) return;
    // A label wider than the gap is squeezed, not cut. In a gap of 60, a width of 40 is drawn 10
    // in from the left, and a width of 90 is drawn as 60.
    const int shown = w < area.w ? w : area.w;
    const int h = area.h > 32 ? 32 : area.h;
    tv_usb_blend_text(w, Rect{area.x + (area.w - shown) / 2, area.y + (area.h - h) / 2, shown, h});
}

void move_focus(STU_USB_DIR* p, int dir) {
    const int old = p->cur_mouse;
    if (old < 0 || old >= TV_USB_FOCUS_MAX) return;
    int next = MOVES[old][dir];
    // MOVES assumes a full page, so a target row that this page lacks is replaced. With three
    // rows, going down from row 2 leads to the first icon, and other moves onto a missing row end
    // on row 2. Without rows they end on the help icon.
    if (next < TV_USB_ROWS && next >= p->cur_cnt) {
        if (dir == DOWN)
            next = TV_USB_ICON_PREW;
        else
            next = p->cur_cnt > 0 ? p->cur_cnt - 1 : TV_USB_ICON_HELP;
    }
    if (next != old) tv_usb_high_light(next, old);
}

// Makes pos the one set icon of its group. The states change before the drawing because icon_look
// picks the picture from them.
void choose_one(STU_USB_DIR* p, int pos, int first, int last) {
    for (int i = first; i <= last; i++) p->state[i] = i == pos;
    for (int i = first; i <= last; i++) draw_icon(i, i == p->cur_mouse, true);
}

void icon_ok(STU_USB_DIR* p, int pos) {
    switch (pos) {
    case TV_USB_ICON_PREW: tv_usb_list_show(1); break;
    case TV_USB_ICON_NEXT: tv_usb_list_show(2); break;
    case TV_USB_ICON_VIDEO: case TV_USB_ICON_AUDIO: case TV_USB_ICON_PIC:
        // The new filter only takes effect through the fresh search. The focus stays on the icon,
        // since tv_usb_io resets it only when it is on a row.
        p->state[pos] = !p->state[pos];
        draw_icon(pos, true, true);
        tv_usb_io(0);
        tv_usb_list_show(0);
        break;
    case TV_USB_ICON_DIR_LOCAL: case TV_USB_ICON_DIR_ALL:
        choose_one(p, pos, TV_USB_ICON_DIR_LOCAL, TV_USB_ICON_DIR_ALL);
        // Inside a disk, a changed search mode starts again from the disk's root at level 2. In
        // the disk list the choice is just kept for later searches.
        if (p->usb_data.level > 1) {
            p->usb_data.level = 2;
            tv_usb_io(0);
            tv_usb_list_show(0);
        }
        break;
    case TV_USB_ICON_PLAY_SEQ: case TV_USB_ICON_PLAY_RAMDOM: case TV_USB_ICON_PLAY_ONE:
        choose_one(p, pos, TV_USB_ICON_PLAY_SEQ, TV_USB_ICON_PLAY_ONE);
        break;
    case TV_USB_ICON_HELP: {
        char path[256];
        if (!usb_dir_get_file_path(TV_USB_FILE_MODE_HELP, path, sizeof path)) {
            DPRINTF(1, "get error path %s", strerror(errno));
            break;
        }
        // The view changes only once the picture is on the TV. After a failed load, keys still go
        // to the list.
        if (tv_usb_show_picture(path)) p->mode = TV_USB_VIEW_HELP;
        break;
    }
    // tv_usb_esc frees the record that p points to, so nothing after this call may use p.
    case TV_USB_ICON_CLOSE: tv_ir_ui.esc(0); break;
    default: break;
    }
}

void row_ok(STU_USB_DIR* p, int r) {
    if (r >= p->cur_cnt) return;
    STU_USB_DATA& d = p->usb_data;
    const int e = p->cur_page * TV_USB_ROWS + r;
    switch (d.list[e].flag) {
    case USB_DIR_TYPE_DOC:
        // tv_usb_io(2) finds the entry again from cur_page and cur_mouse, so both must be
        // unchanged here.
        tv_usb_io(2);
        tv_usb_list_show(0);
        break;
    case USB_DIR_TYPE_PIC:
        p->mode = TV_USB_VIEW_PIC;
        // Mode 0 of tv_usb_pic_show starts its search at d.current, so this has to be set first.
        d.current = e;
        tv_usb_pic_show(&d, 0);
        break;
    case USB_DIR_TYPE_VIDEO: case USB_DIR_TYPE_AUDIO: tv_usb_play(e); break;
    default: break;
    }
}
}  // namespace

// In the disk list a row reads "USB0", "USB1" and so on. Deeper down it is the last part of the
// path: "a/b.mp3" gives "b.mp3" and a directory "music" gives "+music". The record must exist, as
// it is not tested here.
void tv_usb_row_text(int r, char* out, size_t size) {
    const STU_USB_DIR* p = stu_tv_usb;
    const STU_USB_DATA& d = p->usb_data;
    const int e = p->cur_page * TV_USB_ROWS + r;
    if (d.level <= 1) {
        snprintf(out, size, "USB%d", e);
        return;
    }
    const USB_DIR_LIST& entry = d.list[e];
    const char* slash = strrchr(entry.path, '/');
    snprintf(out, size, entry.flag == USB_DIR_TYPE_DOC ? "+%s" : "%s", slash != nullptr ? slash + 1 : entry.path);
}

int tv_usb_operate_keys(char IR_KEY) {
    STU_USB_DIR* p = stu_tv_usb;
    if (p == nullptr) return 0;
    switch ((unsigned char)IR_KEY) {
    case 20: tv_usb_list_show(2); break;
    case 23: tv_usb_list_show(1); break;
    case 68: move_focus(p, UP); break;
    case 29: move_focus(p, DOWN); break;
    case 28: move_focus(p, LEFT); break;
    case 72: move_focus(p, RIGHT); break;
    case 81:
        if (is_icon(p->cur_mouse))
            icon_ok(p, p->cur_mouse);
        else
            row_ok(p, p->cur_mouse);
        break;
    case 89: {
        const bool on_row = p->cur_mouse >= 0 && p->cur_mouse < p->cur_cnt;
        // Single-file play needs a row to name the file. In the other play modes, a press on an
        // icon starts from entry 0.
        if (p->state[TV_USB_ICON_PLAY_ONE] && is_icon(p->cur_mouse)) {
            char tip[40];
            snprintf(tip, sizeof tip, "%s", tv_usb_words("Not Select Song", "没有选择歌曲"));
            tv_usb_played_tip(1, tip, 1000);
            break;
        }
        tv_usb_play(on_row ? p->cur_page * TV_USB_ROWS + p->cur_mouse : 0);
        break;
    }
    case 64:
        // Below level 2 there is no directory to go up from, so the key leaves the browser, which
        // frees the record. From level 2 it leads to the disk list.
        if (p->usb_data.level < 2) {
            if (g_WaitForTouchScreenData) g_WaitForTouchScreenData = 0;
            tv_ir_ui.esc(0);
        } else {
            tv_usb_io(1);
            tv_usb_list_show(0);
        }
        break;
    default: break;
    }
    return 0;
}

// Mode 1 goes one level up, mode 2 enters the focused directory, and other modes read the current
// one again. The level is the number of names in use in d.dir: entering "music" at level 2 writes
// slot 2 and makes the level 3. Going up only lowers the count. The result is the number of
// entries.
int tv_usb_io(int mode) {
    STU_USB_DIR* p = stu_tv_usb;
    if (p == nullptr) return 0;
    STU_USB_DATA& d = p->usb_data;
    if (mode == 1) {
        if (d.level > 1) d.level--;
    } else if (mode == 2) {
        const int e = p->cur_page * TV_USB_ROWS + p->cur_mouse;
        // The bounds come before the flag test so that d.list is not read past the total. A wrong
        // selection returns with the old list untouched.
        if (p->cur_mouse < 0 || p->cur_mouse >= TV_USB_ROWS || e >= d.total || d.list[e].flag != USB_DIR_TYPE_DOC) {
            DPRINTF(1, "cur select not dir");
            return 0;
        }
        if (d.level < MAX_LEVEL) {
            // A name that does not fit its slot is not entered: a cut name is another directory.
            const size_t length = strlen(d.list[e].path);
            if (length >= USB_DIR_NAME_BYTES) {
                DPRINTF(2, "directory name too long, not entered: %s", d.list[e].path);
            } else {
                memcpy(d.dir[d.level], d.list[e].path, length + 1);
                d.level++;
            }
        }
    }
    char path[USB_DIR_PATH_BYTES];
    vga_usb_dir_path(&d, path, sizeof path);
    DPRINTF(1, "PATH[%s]", path);
    // Zero stops the timer in tv_usb_time_fun, so a tip from before the change no longer times
    // out.
    p->tip_flag = 0;
    d.total = 0;
    p->cur_page = 0;
    memset(d.list, 0, sizeof d.list);
    // The disk list returns before the focus reset further down, so the focused row survives and
    // tv_usb_list_show clamps it.
    if (d.level <= 1) {
        usb_dir_search_local_file(&d);
        return d.total;
    }
    const int mask = (p->state[TV_USB_ICON_VIDEO] ? USB_DIR_MASK_VIDEO : 0) |
                     (p->state[TV_USB_ICON_AUDIO] ? USB_DIR_MASK_AUDIO : 0) |
                     (p->state[TV_USB_ICON_PIC] ? USB_DIR_MASK_PIC : 0);
    if (p->state[TV_USB_ICON_DIR_ALL]) {
        DPRINTF(1, "path=[%s]", path);
        d.mode = USB_DIR_SEARCH_MODE_ALL;
        usb_dir_search_file_type(&d, path, mask);
        usb_dir_search_all_file(&d, path, mask);
    } else {
        d.mode = USB_DIR_SEARCH_MODE_LOCAL;
        usb_dir_search_file_type(&d, path, mask);
        usb_dir_directories_first(&d);
    }
    if (p->cur_mouse >= 0 && p->cur_mouse < TV_USB_ROWS) p->cur_mouse = 0;
    return d.total;
}

void tv_usb_list_show(int mode) {
    STU_USB_DIR* p = stu_tv_usb;
    if (p == nullptr) return;
    const int total = p->usb_data.total;
    if (total > 0) {
        // Rounds up: TV_USB_ROWS entries make one page, one entry more makes two.
        p->tol_page = (total - 1) / TV_USB_ROWS + 1;
        if (p->tol_page == 1 && (mode == 1 || mode == 2)) {
            DPRINTF(1, "Can't Page up/down:total page = [%d]", p->tol_page);
            return;
        }
        if (mode == 1) p->cur_page = p->cur_page <= 0 ? p->tol_page - 1 : p->cur_page - 1;
        if (mode == 2) p->cur_page = p->cur_page >= p->tol_page - 1 ? 0 : p->cur_page + 1;
        // A page number past the end, for example after the list shrank, falls into the other
        // branch and becomes the last page.
        if (p->cur_page >= 0 && p->cur_page < p->tol_page - 1) {
            p->cur_cnt = TV_USB_ROWS;
        } else {
            p->cur_page = p->tol_page - 1;
            // The "- 1" and "+ 1" make a full last page count as TV_USB_ROWS rows and not as 0.
            p->cur_cnt = (total - 1) % TV_USB_ROWS + 1;
        }
    } else {
        p->tol_page = p->cur_page = p->cur_cnt = 0;
    }
    const Rect& first = p->list_pos[0];
    const Rect& last = p->list_pos[TV_USB_ROWS - 1];
    // Wipes the whole column, gaps included, so that a short page shows no rows of a longer one.
    tv_usb_restore(Rect{first.x, first.y, first.w, last.y + last.h - first.y});
    if (p->cur_cnt > 0) {
        if (p->cur_mouse >= p->cur_cnt && p->cur_mouse < TV_USB_ROWS) p->cur_mouse = p->cur_cnt - 1;
        // Rows are drawn without their own copy to the TV. The single copy at the end shows the
        // page in one go.
        for (int r = 0; r < p->cur_cnt; r++) draw_row(r, r == p->cur_mouse, false);
    }
    page_label(p);
    tv_show_updisp(p->bg_pos.x, p->bg_pos.y, p->bg_pos.w, p->bg_pos.h);
}

void tv_usb_show_list(char* string, int mode, Rect rects, Rect bg, NEXUS_SurfaceHandle bg_buf, NEXUS_SurfaceHandle out,
                      int showflag) {
    STU_USB_DIR* p = stu_tv_usb;
    // The surfaces passed in are only compared with the record's own, because the drawing helpers
    // work on those and take no others.
    if (p == nullptr || bg_buf != p->bg_buf || out != tv_surface_tbuf || bg.w != p->bg_pos.w) return;
    tv_usb_restore(rects);
    char shortened[USB_DIR_PATH_BYTES + 8];
    file_get_path_shot_name(shortened, string, ROW_CHARS);
    char shown[ZAV_CONVERT_BUFFER > sizeof shortened ? ZAV_CONVERT_BUFFER : sizeof shortened];
    usb_get_play_path(shortened, shown);
    const int w = tv_usb_render_text(shown, mode == 1 ? ROW_FOCUSED : ROW_NORMAL, ROW_EDGE);
    // The 10 pixels are a margin of 5 on each side. In a row 300 wide, a text of 400 is squeezed
    // to 290, while one of 100 gets a highlight 110 wide.
    const int text_w = w < rects.w - 10 ? w : rects.w - 10;
    const int h = rects.h > 32 ? 32 : rects.h;
    if (mode == 1) tv_usb_blend(p->sel_buf, p->sel_pos.w, p->sel_pos.h, Rect{rects.x, rects.y, text_w + 10, rects.h});
    if (text_w > 0) tv_usb_blend_text(w, Rect{rects.x + 5, rects.y + (rects.h - h) / 2, text_w, h});
    if (showflag) tv_show_updisp(rects.x, rects.y, rects.w, rects.h);
}

void tv_usb_show_icon(Rect rect, int mode, Rect bg, NEXUS_SurfaceHandle src, NEXUS_SurfaceHandle dst,
                      NEXUS_SurfaceHandle out, int showflag) {
    STU_USB_DIR* p = stu_tv_usb;
    if (p == nullptr || dst != p->bg_buf || out != tv_surface_tbuf || bg.w != p->bg_pos.w) return;
    // The skin goes back first, because blending over the previous drawing would leave the old
    // highlight visible beneath.
    tv_usb_restore(rect);
    if (mode == 1) tv_usb_blend(p->sel_buf, p->sel_pos.w, p->sel_pos.h, rect);
    tv_usb_blend(src, rect.w, rect.h, rect);
    if (showflag) tv_show_updisp(rect.x, rect.y, rect.w, rect.h);
}

// Repaints the entire skin on the work surface, which also removes the rows, so tv_usb_list_show
// has to follow when there are entries. Only mode 1 copies to the TV.
void tv_usb_show_bg_icon(int mode) {
    STU_USB_DIR* p = stu_tv_usb;
    if (p == nullptr) return;
    tv_usb_restore(p->bg_pos);
    if (p->usb_data.total == 0) p->cur_mouse = TV_USB_ICON_PREW;
    for (int pos = TV_USB_ICON_PREW; pos < TV_USB_FOCUS_MAX; pos++) draw_icon(pos, pos == p->cur_mouse, false);
    if (mode == 1) tv_show_updisp(p->bg_pos.x, p->bg_pos.y, p->bg_pos.w, p->bg_pos.h);
}

// Redraws the old position without focus and the new one with it. A row beyond cur_cnt is not
// drawn but still becomes the focus.
void tv_usb_high_light(int new_pos, int old_pos) {
    STU_USB_DIR* p = stu_tv_usb;
    if (p == nullptr || new_pos >= TV_USB_FOCUS_MAX || old_pos >= TV_USB_FOCUS_MAX) return;
    if (is_icon(old_pos))
        draw_icon(old_pos, false, true);
    else if (old_pos >= 0 && old_pos < p->cur_cnt)
        draw_row(old_pos, false, true);
    p->cur_mouse = new_pos;
    if (is_icon(new_pos))
        draw_icon(new_pos, true, true);
    else if (new_pos >= 0 && new_pos < p->cur_cnt)
        draw_row(new_pos, true, true);
}

void tv_show_updisp(int x, int y, int w, int h) {
    const STU_USB_DIR* p = stu_tv_usb;
    if (p == nullptr || x < 0 || y < 0 || w <= 0 || h <= 0) return;
    // A rectangle that passes the skin's right or bottom edge is dropped completely, not clipped.
    if (x + w > p->bg_pos.x + p->bg_pos.w || y + h > p->bg_pos.y + p->bg_pos.h) return;
    tv_usb_copy_to_tv(Rect{x, y, w, h});
}

int tv_usb_show_picture(char* path) {
    STU_USB_DIR* p = stu_tv_usb;
    DPRINTF(1, "Help");
    if (p == nullptr) return 0;
    UsbPagePack pack(path, TV_W, TV_H);
    if (!pack.opened()) return 0;
    Rect pos{};
    NEXUS_SurfaceHandle picture = nullptr;
    if (!pack.rect(&pos) || !pack.picture(&picture, pos.w, pos.h)) {
        DPRINTF(1, "Open file ERR:%s", "bad picture file");
        return 0;
    }
    // Kept for help_keys, which closes the picture by copying this rectangle from the work
    // surface. That works because the picture is drawn on the TV alone.
    p->pic_pos = pos;
    {
        OsdDrawTurn turn(g_osd_draw_mutex);
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &picture, 0, 0, pos.w, pos.h, &g_surface_TV, pos.x, pos.y, pos.w,
                         pos.h, &g_surface_TV, pos.x, pos.y, pos.w, pos.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                         NEXUS_BlitAlphaOp_eCombine);
        g_TVtoVGA_Fresh = 1;
    }
    usb_page_free(&picture);
    return 1;
}
