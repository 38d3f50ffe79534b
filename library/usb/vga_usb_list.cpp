// The USB browser's listing: changing directory, the six rows of a page and the page label.
#include <cstdio>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "library/usb/vga_usb.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_text.h"

namespace {
constexpr int MAX_LEVEL = 19;   // deepest level a directory is entered at
constexpr int ROW_CHARS = 36;   // a row shows at most this many characters
constexpr uint32_t WHITE = 0xFFFFFFFF, GREEN = 0xFF00FE00;

// r is in screen coordinates, while bg_buf and recover_buf start at the page's own corner, so
// bg_pos is subtracted for the two sources only. With the page at x 100, a rectangle at x 130 is
// read from column 30.
void restore_from_background(const Rect& r) {
    STRUCT_VGA_USB* p = stu_vga_usb;
    const int x = r.x - p->bg_pos.x, y = r.y - p->bg_pos.y;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &p->bg_buf, x, y, r.w, r.h, &p->recover_buf, x, y, r.w, r.h,
                     &g_surface_tbuf, r.x, r.y, r.w, r.h, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
}

// r has to be below cur_cnt, because vga_usb_row_text reads the entry without a range check. With
// publish false the row only reaches the back buffer.
void draw_row(int r, bool publish) {
    STRUCT_VGA_USB* p = stu_vga_usb;
    char text[USB_DIR_PATH_BYTES + 2];
    vga_usb_row_text(r, text, sizeof text);
    vga_usb_show_list_one(text, p->list_state[r] ? 1 : 0, p->list_pos[r], p->bg_pos, p->bg_buf, p->recover_buf,
                          publish ? 1 : 0);
}

}  // namespace

// The entry index is page_cur times the rows of a page plus r: with six rows, row 3 of page_cur 2
// is entry 15. Up to level 1 that index alone names the row; deeper down it is the path after its
// last slash, with a plus before a directory.
void vga_usb_row_text(int r, char* out, size_t size) {
    const int e = stu_vga_usb->page_cur * VGA_USB_LIST_ROWS + r;
    if (usb_data->level <= 1) {
        snprintf(out, size, "+USB%d", e);
        return;
    }
    const USB_DIR_LIST& entry = usb_data->list[e];
    const char* slash = strrchr(entry.path, '/');
    const char* name = slash != nullptr ? slash + 1 : entry.path;
    snprintf(out, size, entry.flag == USB_DIR_TYPE_DOC ? "+%s" : "%s", name);
}

// Joins dir[0] to dir[level - 1], so level 3 holding a, b and c gives a/b/c. snprintf returns the
// length it wanted, so used reaches size as soon as a part is cut, and out is then emptied.
bool vga_usb_dir_path(const STU_USB_DATA* d, char* out, int size) {
    int used = snprintf(out, (size_t)size, "%s", d->dir[0]);
    // The used < size test must come before the cast to size_t: a negative difference would turn
    // into a huge buffer size.
    for (int i = 1; i < d->level && i < USB_DIR_LEVELS && used < size; i++)
        used += snprintf(out + used, (size_t)(size - used), "/%s", d->dir[i]);
    if (used < size) return true;
    out[0] = '\0';
    return false;
}

// Mode 1 goes up a level, mode 2 enters the directory in row index, and other modes read the
// current directory again. The result is the new total; a row that is no directory gives 0 and
// leaves the old listing as it was.
int vga_usb_io(int mode, int index) {
    STU_USB_DATA* d = usb_data;
    if (d == nullptr || stu_vga_usb == nullptr) return 0;
    if (mode == 1) {
        if (d->level > 1) d->level--;
    } else if (mode == 2) {
        const int e = stu_vga_usb->page_cur * VGA_USB_LIST_ROWS + index;
        if (index < 0 || e >= d->total || d->list[e].flag != USB_DIR_TYPE_DOC) {
            DPRINTF(3, "cur select not dir");
            return 0;
        }
        if (d->level < MAX_LEVEL) {
            // A name that does not fit its slot is not entered: a cut name is another directory.
            const size_t length = strlen(d->list[e].path);
            if (length >= USB_DIR_NAME_BYTES) {
                DPRINTF(2, "directory name too long, not entered: %s", d->list[e].path);
            } else {
                // The entry is copied before the list is cleared below, and length + 1 takes the
                // terminator along.
                memcpy(d->dir[d->level], d->list[e].path, length + 1);
                d->level++;
            }
        }
    }
    char path[USB_DIR_PATH_BYTES];
    vga_usb_dir_path(d, path, sizeof path);
    DPRINTF(3, "PATH[%s]", path);
    d->total = 0;
    stu_vga_usb->page_cur = 0;
    memset(d->list, 0, sizeof d->list);
    if (d->level <= 1) {
        usb_dir_search_local_file(d);
        return d->total;
    }
    const USB_SETTING& s = stu_vga_usb->setting;
    const int mask = (s.video ? USB_DIR_MASK_VIDEO : 0) | (s.audio ? USB_DIR_MASK_AUDIO : 0) | (s.pic ? USB_DIR_MASK_PIC : 0);
    if (s.dir == USB_DIR_SEARCH_MODE_LOCAL) {
        d->mode = USB_DIR_SEARCH_MODE_LOCAL;
        usb_dir_search_file_type(d, path, mask);
        usb_dir_directories_first(d);
    } else {
        DPRINTF(3, "path=[%s]", path);
        d->mode = USB_DIR_SEARCH_MODE_ALL;
        usb_dir_search_file_type(d, path, mask);
        usb_dir_search_all_file(d, path, mask);
    }
    DPRINTF(3, "usb_data->total = %d", d->total);
    return d->total;
}

void vga_usb_list_show(int mode) {
    STRUCT_VGA_USB* p = stu_vga_usb;
    if (p == nullptr || usb_data == nullptr) return;
    const int total = usb_data->total;
    if (total > 0) {
        p->page_total = (total - 1) / VGA_USB_LIST_ROWS + 1;
        if (p->page_total == 1 && (mode == 1 || mode == 2)) {
            DPRINTF(3, "Can't Page up/down:total page = [%d]", p->page_total);
        } else if (mode == 1) {
            p->page_cur = p->page_cur <= 0 ? p->page_total - 1 : p->page_cur - 1;
        } else if (mode == 2) {
            p->page_cur = p->page_cur >= p->page_total - 1 ? 0 : p->page_cur + 1;
        }
        // Pages before the last are full, and a page_cur out of range lands on the last one. With
        // 14 entries that page has 13 % 6 + 1 = 2 rows; with 12 it has 6, where 12 % 6 would give
        // 0.
        if (p->page_cur >= 0 && p->page_cur < p->page_total - 1) {
            p->cur_cnt = VGA_USB_LIST_ROWS;
        } else {
            p->page_cur = p->page_total - 1;
            p->cur_cnt = (total - 1) % VGA_USB_LIST_ROWS + 1;
        }
    } else {
        p->page_total = p->page_cur = p->cur_cnt = 0;
    }
    const Rect& first = p->list_pos[0];
    const Rect& last = p->list_pos[VGA_USB_LIST_ROWS - 1];
    // Clears from the top of the first row to the bottom of the last, gaps included, so a short
    // last page keeps nothing of a fuller one.
    restore_from_background(Rect{first.x, first.y, first.w, last.y + last.h - first.y});
    for (int r = 0; r < p->cur_cnt; r++) draw_row(r, false);
    vga_usb_page(false);
    update_disp(p->bg_pos.x, p->bg_pos.y, p->bg_pos.w, p->bg_pos.h);
}

void vga_usb_page(bool showflag) {
    STRUCT_VGA_USB* p = stu_vga_usb;
    if (p == nullptr) return;
    const Rect& up = p->icon_pos[VGA_USB_ICON_PAGE_UP];
    const Rect& dn = p->icon_pos[VGA_USB_ICON_PAGE_DN];
    // The strip lies between the two page icons, 32 high and centred on the page-up icon. It is
    // cleared before total is checked, so an empty listing keeps no old label.
    const Rect area{up.x + up.w, up.y + up.h / 2 - 16, dn.x - (up.x + up.w), 32};
    if (area.w <= 0) return;
    restore_from_background(area);
    if (usb_data != nullptr && usb_data->total > 0) {
        char label[32];
        snprintf(label, sizeof label, "%d/%d", p->page_cur + 1, p->page_total);
        int w = str_to_buf(32, label, WHITE, 0x50000000, '0');
        NEXUS_SurfaceHandle* text = vga_3th_song_text_surface();
        if (text != nullptr && *text != nullptr && w > 0) {
            // A label wider than the strip is squeezed into it; a narrower one keeps its width and
            // is centred.
            const int shown = w > area.w ? area.w : w;
            Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, text, 0, 0, w, 32, &g_surface_tbuf, area.x + (area.w - shown) / 2,
                             area.y, shown, 32, &g_surface_tbuf, area.x + (area.w - shown) / 2, area.y, shown, 32,
                             NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
        }
    }
    if (showflag) update_disp(area.x, area.y, area.w, area.h);
}

void vga_usb_show_list_one(char* string, int mode, Rect rects, Rect bg, NEXUS_SurfaceHandle bg_buf,
                           NEXUS_SurfaceHandle rec_buf, int showflag) {
    const int x = rects.x - bg.x, y = rects.y - bg.y;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &bg_buf, x, y, rects.w, rects.h, &rec_buf, x, y, rects.w, rects.h,
                     &g_surface_tbuf, rects.x, rects.y, rects.w, rects.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
    char shortened[USB_DIR_PATH_BYTES + 8];
    file_get_path_shot_name(shortened, string, ROW_CHARS);
    char shown[sizeof shortened];
    usb_get_play_path(shortened, shown);
    // The selection picture goes over the background and under the text, stretched from the size
    // in sel_pos to the row.
    if (mode == 1 && stu_vga_usb != nullptr && stu_vga_usb->sel_buf != nullptr) {
        const Rect& s = stu_vga_usb->sel_pos;
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &stu_vga_usb->sel_buf, 0, 0, s.w, s.h, &g_surface_tbuf, rects.x,
                         rects.y, rects.w, rects.h, &g_surface_tbuf, rects.x, rects.y, rects.w, rects.h,
                         NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    }
    vga_word_to_surface(shown, mode == 1 ? GREEN : WHITE, Rect{rects.x + 10, rects.y, rects.w - 20, rects.h}, 28, 2);
    if (showflag) update_disp(rects.x, rects.y, rects.w, rects.h);
}

// A negative row means none. The old row is handled first, so a row passed as both ends up
// highlighted. Rows past cur_cnt have their state stored but are not drawn, as they hold no entry.
void vga_usb_high_light(int new_row, int old_row) {
    STRUCT_VGA_USB* p = stu_vga_usb;
    if (p == nullptr || usb_data == nullptr || new_row > 5 || old_row > 5) return;
    if (old_row >= 0) {
        p->list_state[old_row] = false;
        if (old_row < p->cur_cnt) draw_row(old_row, true);
    }
    if (new_row >= 0) {
        p->list_state[new_row] = true;
        if (new_row < p->cur_cnt) draw_row(new_row, true);
    }
}
