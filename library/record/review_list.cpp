// The recording wizard's source list (review page): the disc grid of 18 entries a page, the USB
// column of six with its directories, choosing, paging, the preview under the cursor, and the way
// on to the choice page.
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "library/disc/disc_preview.h"
#include "library/record/record_list.h"
#include "library/record/record_run.h"
#include "library/record/record_wizard.h"
#include "library/record_page.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "strings/record_failure_strings.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/tv_osd.h"

namespace {
constexpr uint32_t WHITE = 0xFFFFFFFF, BLACK = 0xFF000000, RED = 0xFFFF0000, BLUE = 0xFF0000FF,
                   YELLOW = 0xFFFFFF00;
constexpr unsigned char PLAYER_END_ITEM = 25, PLAYER_PAUSE = 89, PANEL_VOLUME = 0x81;
// One column of the disc grid and one whole page of the USB list are both six rows, so the cell
// arithmetic and the USB paging share this constant.
constexpr int COLUMN_ROWS = 6;
constexpr int REVIEW_STATE = 5;  // COPY_DISC_STATUS of the source list
// The box of the reason a preview ended, across the preview's hole (435,123) 216 wide: as wide
// as its text and centred on the hole; a text wider than the hole spreads onto the preview's
// panel on both sides, never past the panel's frame.
constexpr int HOLE_X = 435, HOLE_W = 216, LOST_PANEL_X1 = 401, LOST_PANEL_X2 = 655, LOST_Y1 = 183, LOST_Y2 = 225,
              LOST_PAD = 10;
const char CHOSEN_MARK[] = "\xA1\xCC", FREE_MARK[] = "\xA1\xF5";

// ---- The disc grid ----
int disc_x(int e) { return 70 + 95 * ((e % DISC_LIST_PAGE) / COLUMN_ROWS); }
// The page size is a multiple of six, so the row needs no page reduction: entry 31 gives column
// (31 % 18) / 6 = 2, x 260, and row 31 % 6 = 1, y 163.
int disc_y(int e) { return 118 + 45 * (e % COLUMN_ROWS); }
// The choice is kept in the first byte of the entry's LF, 'A' for chosen; the wizard's later pages
// start from this mark.
bool disc_chosen(int e) { return COPYDATA[e].LF[0] == 'A'; }
int last_page(void) { return preview_tpage - 1; }

void disc_mark(int e) {
    if (disc_chosen(e))
        tv_menu_literal(disc_x(e) + 48, disc_y(e), BLUE, WHITE, CHOSEN_MARK);
    else
        tv_menu_literal(disc_x(e) + 48, disc_y(e), WHITE, BLACK, FREE_MARK);
}

// The entry's cell: number red on white under the cursor, white otherwise, and its mark.
void disc_cell(int e, bool cursor) {
    // The background goes back over number and mark together (the mark starts 48 to the right),
    // since the new colours are drawn over whatever stands there.
    Record_Review_Org_Restore_OSD((short)disc_x(e), (short)(disc_y(e) - 2), 80, 35);
    char number[12];
    snprintf(number, sizeof number, "%.3d", e + 1);
    tv_menu_literal(disc_x(e), disc_y(e), cursor ? RED : WHITE, cursor ? WHITE : BLACK, number);
    disc_mark(e);
}

// The amplifier is turned down while the preview jumps to the entry under the cursor.
void disc_preview_jump(void) {
    vexo_pic_pair(PANEL_VOLUME, BBEVolumeTable[0]);
    DPRINTF(1, "COPY_DISC_STATUS = %d, record_disc_first_mode = %d, OSDSongCursorIndex = %d", COPY_DISC_STATUS,
            record_disc_first_mode, OSDSongCursorIndex);
    disc_preview_move();
    vexo_pic_pair(PANEL_VOLUME, BBEVolumeTable[g_BBEVolume / 5]);
}

// For a target on the page shown only: two cells are repainted, and an entry of another page would
// land on this page's cells. The index changes before the preview jumps, because the jump goes to
// OSDSongCursorIndex.
void disc_cursor_to(int target) {
    const int old = OSDSongCursorIndex;
    disc_cell(old, false);
    OSDSongCursorIndex = target;
    disc_cell(target, true);
    Shwo_TVContentOnHDSurface();
    disc_preview_jump();
}

// Steps one page with wrap at both ends. Going forward puts the cursor on the new page's first
// entry and going back on its last, so the cursor runs on through the list in reading order.
void disc_page_step(int step) {
    preview_npage += step;
    if (preview_npage < 0) preview_npage = last_page();
    if (preview_npage > last_page()) preview_npage = 0;
    MTCopy_Preview_Page(step > 0 ? 1 : 0);
}

// Here OSDSongCursorIndex counts through the whole disc list, and copy_icount is the index of the
// last entry, not a count; hence the loops run to it inclusively.
void disc_key(unsigned char key) {
    const int c = OSDSongCursorIndex;
    const bool single = preview_tpage <= 1, on_last = preview_npage == last_page();
    switch (key) {
        case RECORD_KEY_PAGE_UP:
        case RECORD_KEY_PAGE_DOWN:
            if (!single) disc_page_step(key == RECORD_KEY_PAGE_UP ? -1 : 1);
            break;
        case RECORD_KEY_PRIORITY:
            for (int i = 0; i <= copy_icount && i < COPYDATA_ROWS; i++) COPYDATA[i].LF[0] = 'A';
            // After choosing all, the cursor goes to the very last entry of the list; clearing all
            // takes it back to the first.
            preview_npage = last_page();
            MTCopy_Preview_Page(0);
            break;
        case RECORD_KEY_REPEAT:
            for (int i = 0; i <= copy_icount && i < COPYDATA_ROWS; i++) COPYDATA[i].LF[0] = 0;
            preview_npage = 0;
            MTCopy_Preview_Page(1);
            break;
        case RECORD_KEY_UP:
            if (c % DISC_LIST_PAGE != 0)
                disc_cursor_to(c - 1);
            else if (!single)
                disc_page_step(-1);
            break;
        case RECORD_KEY_DOWN:
            // The end of the list is tested before the end of a page, so a last page that is full
            // wraps to the first entry too. With one page this simply redraws it with the cursor
            // at the top.
            if (on_last && c >= copy_icount) {
                preview_npage = 0;
                MTCopy_Preview_Page(1);
            } else if (!on_last && c % DISC_LIST_PAGE == DISC_LIST_PAGE - 1) {
                if (!single) disc_page_step(1);
            } else {
                disc_cursor_to(c + 1);
            }
            break;
        case RECORD_KEY_RIGHT:
            if (c % DISC_LIST_PAGE >= 2 * COLUMN_ROWS) {
                // There is no test for a single page here: the step wraps to the same page and the
                // cursor goes to its first entry.
                disc_page_step(1);
            } else if (c + COLUMN_ROWS > copy_icount) {
                // No entry stands to the right, as with copy_icount 19 and the cursor on 18 (24 >
                // 19). Several pages wrap to the first one; on a single page the key does nothing.
                if (on_last && !single) {
                    preview_npage = 0;
                    MTCopy_Preview_Page(1);
                }
            } else {
                disc_cursor_to(c + COLUMN_ROWS);
            }
            break;
        case RECORD_KEY_LEFT:
            // From the first column the cursor goes to the last entry of the page before; on a
            // single page that is the last entry of the same page.
            if (c % DISC_LIST_PAGE < COLUMN_ROWS)
                disc_page_step(-1);
            else
                disc_cursor_to(c - COLUMN_ROWS);
            break;
        case RECORD_KEY_ENTER:
            if (c < 0 || c > copy_icount || c >= COPYDATA_ROWS) break;
            COPYDATA[c].LF[0] = disc_chosen(c) ? 0 : 'A';
            // Only the strip under the mark is restored, so the number keeps its cursor colours
            // and the preview plays on.
            Record_Review_Org_Restore_OSD((short)(disc_x(c) + 48), (short)(disc_y(c) - 2), 32, 35);
            disc_mark(c);
            Shwo_TVContentOnHDSurface();
            break;
        case RECORD_KEY_BACK: MTCopy_Exit_Process(); break;
        default: break;
    }
}

// ---- The USB column ----
int usb_count(void) { return usb_list_total_count < USB_LIST_ROWS ? usb_list_total_count : USB_LIST_ROWS; }
// The cursor row of the list's last entry: 14 entries leave a rest of 2, so row 1; 12 leave none,
// so row 5. An empty list also gives 5, which is why Up and Down test the count first.
int usb_last_row(void) {
    const int rest = usb_count() % COLUMN_ROWS;
    return rest == 0 ? COLUMN_ROWS - 1 : rest - 1;
}
// For the USB source OSDSongCursorIndex is the row on the page, 0 to 5, unlike the disc list's
// running index: page 2, row 1 is entry 13.
int usb_index(void) { return preview_npage * COLUMN_ROWS + OSDSongCursorIndex; }

void usb_show(int page, int row) {
    preview_npage = page;
    OSDSongCursorIndex = row;
    MTUSB_Show_List(preview_npage);
    MTUSB_Preview_Song();
}

// Only the last page can be short, so any other page ends on row 5.
void usb_show_last_row(int page) { usb_show(page, page == last_page() ? usb_last_row() : COLUMN_ROWS - 1); }

void usb_row_repaint(int row, bool cursor) {
    Record_Review_Org_Restore_OSD(60, (short)(116 + 45 * row), 315, 35);
    usb_list_row(preview_npage * COLUMN_ROWS + row, row, cursor);
}

// Moves within the page shown; usb_show is the way to another page, since it draws the list anew.
void usb_cursor_to(int row) {
    usb_row_repaint(OSDSongCursorIndex, false);
    OSDSongCursorIndex = row;
    usb_row_repaint(row, true);
    Shwo_TVContentOnHDSurface();
    MTUSB_Preview_Song();
}

// The list emptied and dir_path read into it.
void usb_rescan(char* dir_path) {
    // Must run while the old count still stands, as it bounds the loop. Marks left behind would
    // make files of the next directory count as chosen, because the marks go by row number.
    for (int i = 0; i < usb_count(); i++) memset(COPYDATA[i].LF, 0, sizeof COPYDATA[i].LF);
    memset(USB_LIST, 0, sizeof USB_LIST);
    usb_list_total_count = 0;
    MTUSB_Get_List(0, dir_path);
    preview_npage = 0;
    OSDSongCursorIndex = 0;
    // Rounded up: 14 files give (14 + 5) / 6 = 3 pages. An empty directory still gets one page, so
    // that last_page() is 0 and not -1.
    preview_tpage = (usb_count() + COLUMN_ROWS - 1) / COLUMN_ROWS;
    if (preview_tpage < 1) preview_tpage = 1;
    // The index of the last entry, as for the disc list; -1 when the directory is empty.
    copy_icount = usb_count() - 1;
}

void usb_enter(void) {
    const int i = usb_index();
    if (usb_count() == 0 || i >= usb_count()) return;
    USB_SONG_LIST& e = USB_LIST[i];
    if (e.dir_flag == 0) {
        e.record_select = e.record_select != 0 ? 0 : 1;
        usb_row_repaint(OSDSongCursorIndex, true);
        Shwo_TVContentOnHDSurface();
        return;
    }
    const size_t n = strnlen(e.file_path, sizeof e.file_path);
    // The path may fill file_path without a terminator, so its length is bounded, and it must
    // leave room in pre_path for the one added below.
    if (n >= sizeof pre_path) {
        DPRINTF(2, "%.*s: path too long, not opened", (int)sizeof e.file_path, e.file_path);
        return;
    }
    // The path is copied out before the rescan, which clears USB_LIST and with it the entry e
    // refers to.
    memcpy(pre_path, e.file_path, n);
    pre_path[n] = '\0';
    usb_rescan(pre_path);
    usb_show(0, 0);
}

void usb_back(void) {
    SendIR(PLAYER_END_ITEM);
    char left[sizeof pre_path];
    // The directory being left is remembered so that the cursor can be put back on it in its
    // parent's list.
    memcpy(left, pre_path, sizeof left);
    left[sizeof left - 1] = '\0';
    // The parent: everything from the last '/' on goes (index 0 is never looked at).
    for (int k = (int)sizeof pre_path - 1; k > 0; k--) {
        const char c = pre_path[k];
        pre_path[k] = '\0';
        if (c == '/') break;
    }
    printf("%s,%d\n", pre_path, (int)strlen(pre_path));
    // Fewer than four characters left means there is no parent to list: "/ab/cd" is cut to "/ab"
    // and the source list is left.
    if (strlen(pre_path) < 4) {
        MTUSB_Exit_Process();
        return;
    }
    usb_rescan(pre_path);
    for (int i = 0; i < usb_count(); i++) {
        if (strncmp(USB_LIST[i].file_path, left, sizeof USB_LIST[i].file_path) == 0) {
            // Entry 14 is page 2, row 2. When the directory is not found, the page and row stay at
            // 0 from the rescan.
            preview_npage = i / COLUMN_ROWS;
            OSDSongCursorIndex = i % COLUMN_ROWS;
            break;
        }
    }
    g_song_play_status = 1;
    usb_show(preview_npage, OSDSongCursorIndex);
}

void usb_key(unsigned char key) {
    const bool single = preview_tpage <= 1;
    switch (key) {
        case RECORD_KEY_PAGE_UP:
            if (!single) usb_show_last_row(preview_npage == 0 ? last_page() : preview_npage - 1);
            break;
        case RECORD_KEY_PAGE_DOWN:
            if (!single) usb_show(preview_npage >= last_page() ? 0 : preview_npage + 1, 0);
            break;
        case RECORD_KEY_PRIORITY:
        case RECORD_KEY_REPEAT:
            // Directories get the flag as well; something_chosen and start_key pass over them by
            // dir_flag.
            for (int i = 0; i < usb_count(); i++) USB_LIST[i].record_select = key == RECORD_KEY_PRIORITY ? 1 : 0;
            if (key == RECORD_KEY_PRIORITY)
                usb_show_last_row(last_page());
            else
                usb_show(0, 0);
            break;
        case RECORD_KEY_UP:
            if (usb_count() == 0) break;
            if (OSDSongCursorIndex != 0)
                usb_cursor_to(OSDSongCursorIndex - 1);
            else if (preview_npage == 0)
                usb_show_last_row(last_page());
            else
                usb_show(preview_npage - 1, COLUMN_ROWS - 1);
            break;
        // The list has one column, so Left and Right both act as Down; past the last entry the
        // cursor returns to the first.
        case RECORD_KEY_DOWN:
        case RECORD_KEY_LEFT:
        case RECORD_KEY_RIGHT:
            if (usb_count() == 0) break;
            if (preview_npage >= last_page() ? OSDSongCursorIndex >= usb_last_row()
                                             : OSDSongCursorIndex >= COLUMN_ROWS - 1)
                usb_show(preview_npage >= last_page() ? 0 : preview_npage + 1, 0);
            else
                usb_cursor_to(OSDSongCursorIndex + 1);
            break;
        case RECORD_KEY_ENTER: usb_enter(); break;
        case RECORD_KEY_BACK: usb_back(); break;
        default: break;
    }
}

// ---- [Start] ----
bool something_chosen(void) {
    if (usb_copy_flag != 0) {
        for (int i = 0; i < usb_count(); i++)
            if (USB_LIST[i].record_select == 1 && USB_LIST[i].dir_flag == 0) return true;
        // Chosen directories alone do not count as a choice.
        return false;
    }
    for (int i = 0; i <= copy_icount && i < COPYDATA_ROWS; i++)
        if (disc_chosen(i)) return true;
    return false;
}

// Failures are only logged, and the mount is tried even when the directory could not be made;
// start_key goes on to the choice page either way.
void mount_disc(void) {
    struct stat st;
    if (plat_stat(CDROM_MOUNT_POINT, &st) != 0) {
        DPRINTF(2, "%s not found!!!", CDROM_MOUNT_POINT);
        if (plat_mkdir(CDROM_MOUNT_POINT, 0777) != 0)
            DPRINTF(2, "%s NG", CDROM_MOUNT_POINT);
        else
            DPRINTF(1, "%s OK", CDROM_MOUNT_POINT);
    }
    if (mount_cdrom() != 0) {
        perror("mount");
        DPRINTF(2, "mount %s on %s failed", cdrom_device_path, CDROM_MOUNT_POINT);
    }
}

void start_key(void) {
    if (!something_chosen()) {
        record_notice(188, 214, 430, 254, 242, 229, 219, Add_Song[24]);
        return;
    }
    DPRINTF(1, "g_paused_flag = %d", (int)g_paused_flag.load());
    if (!g_paused_flag) SendIR(PLAYER_PAUSE);
    if (usb_copy_flag != 0) {
        // The USB choice is carried over to the same mark the disc list uses, row for row.
        for (int i = 0; i < usb_count(); i++)
            if (USB_LIST[i].record_select == 1 && USB_LIST[i].dir_flag == 0) COPYDATA[i].LF[0] = 'A';
    } else {
        mount_disc();
    }
    // Leaving state 5 also keeps record_preview_say_lost from drawing over the choice page.
    COPY_DISC_STATUS = 0;
    record_choice_page(false);
}
}  // namespace

void record_notice(int x1, int y1, int x2, int y2, int save_w, int tx, int ty, const char* text, unsigned ms) {
    // Saved before the box is drawn, or the restore would bring the box back. The caller is held
    // for the whole of ms, so no key is handled meanwhile.
    TV_save_OSD(x1, y1, save_w, y2 - y1);
    MTBox(x1, y1, x2, y2, RED);
    tv_menu_text(tx, ty, WHITE, BLACK, text);
    Shwo_TVContentOnHDSurface();
    BKNI_Sleep(ms);
    TV_restore_OSD(x1, y1, save_w, y2 - y1);
    Shwo_TVContentOnHDSurface();
}

void record_disc_page(int move) {
    Record_Review_Org_Restore_OSD(70, 81, 315, 300);
    tv_menu_literal(188, 55, WHITE, BLACK, record_source_name());
    DPRINTF(1, "preview_npage = %d, preview_tpage = %d, copy_icount = %d", preview_npage, preview_tpage, copy_icount);
    char text[24];
    if (preview_tpage > 1) {
        snprintf(text, sizeof text, "%.2d/%.2d", preview_npage + 1, preview_tpage);
        tv_menu_literal(70, 83, YELLOW, BLACK, text);
    }
    const int first = preview_npage * DISC_LIST_PAGE;
    const int last = copy_icount < COPYDATA_ROWS ? copy_icount : COPYDATA_ROWS - 1;
    int k = 0;
    // With copy_icount 40 the last page starts at 36 and k is 40 % 18 = 4, the last entry; earlier
    // pages are full and use 17.
    if (move == 0) k = preview_npage < last_page() ? DISC_LIST_PAGE - 1 : copy_icount % DISC_LIST_PAGE;
    for (int e = first; e <= last && e < first + DISC_LIST_PAGE; e++) {
        snprintf(text, sizeof text, "%.3d", e + 1);
        const bool cursor = e == first + k;
        if (cursor) {
            tv_menu_literal(disc_x(e), disc_y(e), RED, WHITE, text);
            disc_mark(e);
        } else if (disc_chosen(e)) {
            tv_menu_literal(disc_x(e), disc_y(e), WHITE, BLACK, text);
            disc_mark(e);
        } else {
            snprintf(text, sizeof text, "%.3d%s", e + 1, FREE_MARK);
            tv_menu_literal(disc_x(e), disc_y(e), WHITE, BLACK, text);
        }
    }
    OSDSongCursorIndex = first + k;
    Shwo_TVContentOnHDSurface();
}

void record_preview_say_lost(void) {
    const int why = disc_preview_take_lost();
    // The page may have left since the player gave up: nothing is drawn over another page.
    if (why == 0 || copy_disc_flag == 0 || usb_copy_flag != 0 || COPY_DISC_STATUS != REVIEW_STATE) return;
    // Over the preview's hole, which shows no picture any more.
    const char* text = record_failure_msg[why];
    const int w = Get_String_Length(0, text) + 2 * LOST_PAD;
    // A box 116 wide starts at 435 + 50 = 485. One 230 wide would start at 428 and end at 658, so
    // it is moved left to 425 to end at 655. The left limit is applied last, and a box wider than
    // the panel is cut at the right.
    int x1 = HOLE_X + (HOLE_W - w) / 2;
    if (x1 + w > LOST_PANEL_X2) x1 = LOST_PANEL_X2 - w;
    if (x1 < LOST_PANEL_X1) x1 = LOST_PANEL_X1;
    const int x2 = x1 + w < LOST_PANEL_X2 ? x1 + w : LOST_PANEL_X2;
    MTBox(x1, LOST_Y1, x2, LOST_Y2, RED);
    tv_menu_text(x1 + LOST_PAD, LOST_Y1 + 5, WHITE, BLACK, text);
    Shwo_TVContentOnHDSurface();
}

// The page is drawn first because that sets OSDSongCursorIndex, where the preview then goes.
// Unlike disc_cursor_to, this leaves the amplifier's volume alone.
void MTCopy_Preview_Page(int move) {
    record_disc_page(move);
    disc_preview_move();
}

void Proc_Preview_Input(unsigned char key) {
    DPRINTF(1, "COPY_DISC_STATUS = %d, record_disc_first_mode = %d", COPY_DISC_STATUS, record_disc_first_mode);
    // While this mode is 1, every key but Back is dropped, [Start] included.
    if (record_disc_first_mode == 1 && key != RECORD_KEY_BACK) return;
    if (key == RECORD_KEY_START) {
        start_key();
        return;
    }
    if (usb_copy_flag != 0)
        usb_key(key);
    else
        disc_key(key);
}
