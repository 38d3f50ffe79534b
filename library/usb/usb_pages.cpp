// The TV pages of the media mode's file list, ten names a page, and their names in GBK.
#include <cstdio>
#include <cstring>

#include "library/disc.h"
#include "library/usb/usb_file_list.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/text_convert.h"
#include "tv_ui/tv_osd.h"

namespace {
// Draws the current page of g_USB_file_list on the TV surface and moves the highlighted row.
// file_page and file_index are the shared position, both from 0, and together they give the
// selected entry. Show_FileList repaints a whole page, Show_FileSelected only the two rows a step
// touches; both hold the drawing lock until the result has been handed on.
constexpr uint32_t WHITE = 0xFFFFFFFF, BLACK = 0xFF000000, YELLOW = 0xFFFFFF00, SELECTED = 0xFF0080C0;
constexpr size_t NAME_BYTES = 38;

// The shown name of a list entry: converted, after its last "/", its first characters dropped
// (a double-byte character whole) until at most max_bytes remain.
const char* shown_name(const char* entry, char (&converted)[ZAV_CONVERT_BUFFER], size_t max_bytes) {
    zav_get_usb_play_path(const_cast<char*>(entry), converted);
    const char* slash = strrchr(converted, '/');
    const char* name = slash != nullptr ? slash + 1 : converted;
    while (strlen(name) > max_bytes) name += (unsigned char)name[0] >= 0x80 && name[1] != '\0' ? 2 : 1;
    return name;
}

void draw_row(int r, bool selected) {
    char converted[ZAV_CONVERT_BUFFER];
    const char* name = shown_name(g_USB_file_list[file_page * USB_FILE_PAGE_ROWS + r], converted, NAME_BYTES);
    // Text lies at y 65 for row 0 and 380 for row 9. The bar is 16 pixels a byte plus 20: 38 bytes
    // give 628, which ends at x 698 of 720.
    const int y = 65 + 35 * r;
    if (selected) {
        TV_FillSurface(70, y - 2, 16 * (int)strlen(name) + 20, 35, SELECTED);
        show_str32(80, (uint16_t)y, WHITE, BLACK, name);
    } else {
        show_str32(80, (uint16_t)y, BLACK, WHITE, name);
    }
}
}  // namespace

// Converts only when the last scan found its disk on a FUSE file system, else copies the bytes as
// they are. out_path must hold ZAV_CONVERT_BUFFER bytes, the size both branches write by.
int zav_get_usb_play_path(char* path, char* out_path) {
    if (zav_usb_b_ntfs_disk == 1) {
        memset(out_path, 0, ZAV_CONVERT_BUFFER);
        zav_utf8_to_gbk(path, out_path);
    } else {
        snprintf(out_path, ZAV_CONVERT_BUFFER, "%s", path);
    }
    return 0;
}

const char* usb_shown_name(const char* entry, char (&converted)[ZAV_CONVERT_BUFFER], size_t max_bytes) {
    return shown_name(entry, converted, max_bytes);
}

void Show_FileList(int mode) {
    if ((mode == 1 || mode == 2) && g_USB_file_page <= 1) return;
    if (mode == 1) {
        file_page = file_page + 1 >= g_USB_file_page ? 0 : file_page + 1;
        file_index = 0;
    } else if (mode == 2) {
        file_page = file_page == 0 ? g_USB_file_page - 1 : file_page - 1;
        file_index = USB_FILE_PAGE_ROWS - 1;
    }
    // Going back a page picks row 9, which a short last page lacks: with 23 files, page 2 row 9
    // would be entry 29, so the index becomes 23 % 10 - 1 = 2.
    if (g_USB_file_count != 0 && file_page * USB_FILE_PAGE_ROWS + file_index >= g_USB_file_count)
        file_index = g_USB_file_count % USB_FILE_PAGE_ROWS - 1;
    OsdDrawTurn turn(g_osd_draw_mutex);
    TV_FillSurface(0, 0, 720, 480, WHITE);
    char label[24];
    snprintf(label, sizeof label, "%d/%d", file_page + 1, g_USB_file_page);
    show_str32((uint16_t)(690 - 16 * (int)strlen(label)), 30, YELLOW, BLACK, label);
    for (int r = 0; r < USB_FILE_PAGE_ROWS; r++) {
        const int i = file_page * USB_FILE_PAGE_ROWS + r;
        if (i >= USB_FILE_ROWS || g_USB_file_list[i][0] == '\0') break;
        draw_row(r, r == file_index);
    }
    Shwo_TVContentOnHDSurface();
}

// Mode 1 steps down, any other mode up, without wrapping: the caller must turn the page itself at
// the first and last row.
void Show_FileSelected(int mode) {
    OsdDrawTurn turn(g_osd_draw_mutex);
    char converted[ZAV_CONVERT_BUFFER];
    const char* name = shown_name(g_USB_file_list[file_page * USB_FILE_PAGE_ROWS + file_index], converted, NAME_BYTES);
    // Must cover the same rectangle as draw_row's bar, because an unselected row is drawn without
    // clearing it.
    TV_FillSurface(70, 63 + 35 * file_index, 16 * (int)strlen(name) + 20, 35, WHITE);
    draw_row(file_index, false);
    file_index += mode == 1 ? 1 : -1;
    draw_row(file_index, true);
    Shwo_TVContentOnHDSurface();
}
