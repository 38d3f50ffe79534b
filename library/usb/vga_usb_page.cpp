// The USB browser page: its pack, opening and leaving, settings and icons, and the pointer.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "library/usb/usb_page_icons.h"
#include "library/usb/usb_page_pack.h"
#include "library/usb/vga_usb.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"

// Main thread only, as everything of the USB pages.
STRUCT_VGA_USB* stu_vga_usb;
// Allocated at the first opening and passed on between the USB pages: leaving with entry 2 keeps
// it, leaving with another entry frees it through vga_usb_data_free.
STU_USB_DATA* usb_data;

namespace {
// Compared with the low four bits of g_msflag. While a press is held, a repeated EV_PRESS counts
// as movement, like any other value that is not EV_RELEASE.
constexpr int EV_PRESS = 9, EV_RELEASE = 8;

// Whether icon i shows its second picture by the settings (icons 3 to 10).
bool setting_holds(const STRUCT_VGA_USB* p, int i) {
    const USB_SETTING& s = p->setting;
    // A play mode other than 1 or 2 is compared as 0, so a stored 7 lights the same icon as 0
    // does.
    const int play = s.playmode == 1 || s.playmode == 2 ? s.playmode : 0;
    switch (i) {
    case VGA_USB_ICON_VIDEO: return s.video != 0;
    case VGA_USB_ICON_AUDIO: return s.audio != 0;
    case VGA_USB_ICON_PIC: return s.pic != 0;
    case VGA_USB_ICON_DIR_CUR: return s.dir == USB_DIR_SEARCH_MODE_LOCAL;
    case VGA_USB_ICON_DIR_ALL: return s.dir == USB_DIR_SEARCH_MODE_ALL;
    case VGA_USB_ICON_PLAY_SEQ: return play == USB_DIR_PLAYMODE_SEQ;
    case VGA_USB_ICON_PLAY_RAMDOM: return play == USB_DIR_PLAYMODE_RAMDOM;
    case VGA_USB_ICON_PLAY_ONE: return play == USB_DIR_PLAYMODE_ONE;
    default: return false;
    }
}

// Also takes a record that read_pack gave up on: calloc zeroed it, so surfaces it never reached
// are still null handles. The caller clears stu_vga_usb.
void free_record(STRUCT_VGA_USB* p) {
    usb_page_free(&p->bg_buf);
    usb_page_free(&p->recover_buf);
    for (auto& row : p->icon_buf)
        for (NEXUS_SurfaceHandle& h : row) usb_page_free(&h);
    usb_page_free(&p->sel_buf);
    free(p);
}

// No call names a place in the pack, so the order of the calls ties each value to its field and
// must stay as it is. Single reads are not tested; pack.good() answers for them at the end. On
// false the caller frees p with whatever it holds.
bool read_pack(STRUCT_VGA_USB* p) {
    UsbPagePack pack("vga_usb_main.pcx");
    if (!pack.opened()) return false;
    pack.rect(&p->bg_pos);
    // The background's corner is passed along, so bg_pos has to be read before the icon and row
    // rects.
    for (Rect& r : p->icon_pos) pack.rect(&r, p->bg_pos.x, p->bg_pos.y);
    pack.rect(&p->sel_pos, 0, 0, false);
    for (Rect& r : p->list_pos) pack.rect(&r, p->bg_pos.x, p->bg_pos.y);
    pack.picture(&p->bg_buf, p->bg_pos.w, p->bg_pos.h);
    // Both pictures of one icon come before those of the next, although icon_buf is indexed by
    // picture first and icon second.
    for (int i = 0; i < VGA_USB_ICON_MAX; i++)
        for (int k = 0; k < 2; k++) pack.picture(&p->icon_buf[k][i], p->icon_pos[i].w, p->icon_pos[i].h);
    pack.picture(&p->sel_buf, p->sel_pos.w, p->sel_pos.h);
    // This surface is not in the pack. It gets the background's size, and vga_usb_init fills it
    // with the screen below the page.
    if (pack.good()) p->recover_buf = usb_page_surface(p->bg_pos.w, p->bg_pos.h);
    if (pack.good() && p->recover_buf != nullptr) return true;
    DPRINTF(1, "Reading Picture:%s ", pack.path());
    DPRINTF(1, "Open file ERR:%s", "bad pack");
    return false;
}

// The row under the pointer on the current page, or -1.
int row_at_pointer() {
    // Stopping at cur_cnt keeps a touch below a short list from hitting anything: with three
    // entries shown, rows 0 to 2 are tested.
    for (int r = 0; r < stu_vga_usb->cur_cnt && r < VGA_USB_LIST_ROWS; r++)
        if (valid_range(stu_vga_usb->list_pos[r])) return r;
    return -1;
}

// Where a setting changes what is listed, vga_usb_io runs before vga_usb_list_show, so the rows
// drawn belong to the new setting. The play modes change the record alone; vga_usb_esc saves it.
// The icons are redrawn afterwards by release().
void icon_action(int i) {
    STRUCT_VGA_USB* p = stu_vga_usb;
    USB_SETTING& s = p->setting;
    switch (i) {
    case VGA_USB_ICON_LEVEL_UP: vga_usb_io(1, 0); vga_usb_list_show(0); break;
    case VGA_USB_ICON_PAGE_UP: vga_usb_list_show(1); break;
    case VGA_USB_ICON_PAGE_DN: vga_usb_list_show(2); break;
    case VGA_USB_ICON_VIDEO: s.video = s.video ? 0 : 1; vga_usb_io(0, 0); vga_usb_list_show(0); break;
    case VGA_USB_ICON_AUDIO: s.audio = s.audio ? 0 : 1; vga_usb_io(0, 0); vga_usb_list_show(0); break;
    case VGA_USB_ICON_PIC: s.pic = s.pic ? 0 : 1; vga_usb_io(0, 0); vga_usb_list_show(0); break;
    case VGA_USB_ICON_DIR_CUR:
        if (s.dir == USB_DIR_SEARCH_MODE_ALL) {
            s.dir = USB_DIR_SEARCH_MODE_LOCAL;
            vga_usb_io(0, 0);
            vga_usb_list_show(0);
        }
        break;
    case VGA_USB_ICON_DIR_ALL:
        if (s.dir == USB_DIR_SEARCH_MODE_LOCAL) {
            s.dir = USB_DIR_SEARCH_MODE_ALL;
            // From a deeper directory, say level 4, the level goes back to 2 before the list is
            // read again. Below 2 the change stays in the setting and the list is left alone.
            if (usb_data->level >= 2) {
                usb_data->level = 2;
                vga_usb_io(0, 0);
                vga_usb_list_show(0);
            }
        }
        break;
    case VGA_USB_ICON_PLAY_SEQ: s.playmode = USB_DIR_PLAYMODE_SEQ; break;
    case VGA_USB_ICON_PLAY_RAMDOM: s.playmode = USB_DIR_PLAYMODE_RAMDOM; break;
    case VGA_USB_ICON_PLAY_ONE: s.playmode = USB_DIR_PLAYMODE_ONE; break;
    default: break;
    }
}

// Opens the page of a touched row: a directory is entered, a file goes to its media page.
void row_action(int row) {
    // Turns the row into an index of the whole listing: if a page held 8 rows, row 1 of page 2
    // would be entry 17. vga_usb_io below takes the row itself, not this index.
    const int e = stu_vga_usb->page_cur * VGA_USB_LIST_ROWS + row;
    if (e < 0 || e >= usb_data->total) return;
    const int flag = usb_data->list[e].flag;
    if (flag == USB_DIR_TYPE_DOC) {
        vga_usb_io(2, row);
        vga_usb_list_show(0);
        return;
    }
    if (flag != USB_DIR_TYPE_VIDEO && flag != USB_DIR_TYPE_AUDIO && flag != USB_DIR_TYPE_PIC) return;
    // The media page starts from current, so it must be set before that page opens.
    usb_data->current = e;
    // Copied now because the next call frees the record that holds the setting.
    if (flag != USB_DIR_TYPE_PIC) usb_data->playmode = stu_vga_usb->setting.playmode;
    // Entry 2 keeps usb_data for the media page but frees stu_vga_usb, so nothing after this may
    // use the record.
    VEXO_ESC_PROC(2);
    if (flag == USB_DIR_TYPE_VIDEO)
        vga_usb_video_init(0);
    else if (flag == USB_DIR_TYPE_AUDIO)
        vga_usb_audio_init(0);
    else
        vga_usb_pic_init(0);
}

// A finished touch clears the row highlights, runs the first icon hit, redraws the icons and
// handles the row last, because row_action may free the record.
void release() {
    STRUCT_VGA_USB* p = stu_vga_usb;
    if (!valid_range(p->bg_pos)) {
        usb_page_leave_to_main();
        return;
    }
    p->press = false;
    for (int r = 0; r < VGA_USB_LIST_ROWS; r++)
        if (p->list_state[r]) vga_usb_high_light(-1, r);
    for (int i = 0; i < VGA_USB_ICON_MAX; i++) {
        if (!valid_range(p->icon_pos[i])) continue;
        DPRINTF(3, "i=%d", i);
        if (i == VGA_USB_ICON_RETURN) {
            // The record is gone after this call, hence the return before the icons are redrawn.
            usb_page_leave_to_main();
            return;
        }
        icon_action(i);
        break;
    }
    // Runs after icon_action so that the new settings show: touching a lit video icon sets video
    // to 0 and leaves its first picture. An icon lit by move() alone goes back too.
    for (int i = 0; i < VGA_USB_ICON_MAX; i++) usb_page_set_icon(stu_vga_usb, i, setting_holds(p, i));
    const int row = row_at_pointer();
    if (row >= 0) row_action(row);
}

void move() {
    STRUCT_VGA_USB* p = stu_vga_usb;
    // The icon under the pointer gets its second picture. One the pointer has left goes back to
    // the first, unless its setting keeps it lit.
    for (int i = 0; i < VGA_USB_ICON_MAX; i++) {
        if (valid_range(p->icon_pos[i])) {
            usb_page_set_icon(stu_vga_usb, i, true);
        } else if (p->state[i] && !setting_holds(p, i)) {
            DPRINTF(4, "out");
            usb_page_set_icon(stu_vga_usb, i, false);
        }
    }
    const int row = row_at_pointer();
    // The old highlight is cleared before the new one is drawn, and the list_state tests spare a
    // row that is already right from being redrawn on each move.
    for (int r = 0; r < VGA_USB_LIST_ROWS; r++)
        if (r != row && p->list_state[r]) vga_usb_high_light(-1, r);
    if (row >= 0 && !p->list_state[row]) vga_usb_high_light(row, -1);
}
}  // namespace

// Flag 1 frees the record; another value loads a fresh one and returns 1, or -1 with stu_vga_usb
// left null. The pointer is set after the whole pack was read, so no half-filled record is ever
// visible through it.
int vga_usb_main_read_icon(int flag) {
    if (flag == 1) {
        if (stu_vga_usb != nullptr) free_record(stu_vga_usb);
        stu_vga_usb = nullptr;
        return 1;
    }
    if (stu_vga_usb != nullptr) vga_usb_main_read_icon(1);
    auto* p = static_cast<STRUCT_VGA_USB*>(calloc(1, sizeof(STRUCT_VGA_USB)));
    if (p == nullptr) {
        printf("malloc stu_vga_usb fail\n");
        return -1;
    }
    if (!read_pack(p)) {
        free_record(p);
        return -1;
    }
    stu_vga_usb = p;
    return 1;
}

// Needs a loaded record. It fills state without drawing, so vga_usb_init calls it before it draws
// the icons.
void vga_usb_setting_get(void) {
    STRUCT_VGA_USB* p = stu_vga_usb;
    if (!usb_dir_setting_get(&p->setting)) usb_dir_setting_get_default(&p->setting);
    for (int i = VGA_USB_ICON_VIDEO; i <= VGA_USB_ICON_PLAY_ONE; i++) p->state[i] = setting_holds(p, i);
}

void vga_usb_setting_set(void) {
    // vga_usb_esc calls this before it has tested the record, so the null test belongs here.
    if (stu_vga_usb != nullptr) usb_dir_setting_set(&stu_vga_usb->setting);
}

void vga_usb_init(int entry) {
    // A second opening would free the live record and save the page's own picture as the screen
    // below it.
    if (VEXO_CUR_INIT_PROC == vga_usb_init) return;
    if (usb_data == nullptr) {
        usb_data = static_cast<STU_USB_DATA*>(calloc(1, sizeof(STU_USB_DATA)));
        if (usb_data == nullptr) {
            printf("malloc usb_data fail\n");
            return;
        }
    }
    if (vga_usb_main_read_icon(0) < 0) {
        vga_usb_data_free();
        return;
    }
    STRUCT_VGA_USB* p = stu_vga_usb;
    // Set after the last step that can fail, so a failed opening leaves the earlier page current.
    // vga_usb_main_watch relies on this to see whether the browser opened.
    VEXO_CUR_INIT_PROC = vga_usb_init;
    VEXO_CUR_PROC_MOUSE = vga_usb_proc;
    VEXO_ESC_PROC = vga_usb_esc;
    const Rect& b = p->bg_pos;
    // Must come before the blit, which covers this part of the screen.
    VGA_3th_Save_BG(b, p->recover_buf);
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &p->bg_buf, 0, 0, b.w, b.h, &p->recover_buf, 0, 0, b.w, b.h,
                     &g_surface_tbuf, b.x, b.y, b.w, b.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
    vga_usb_setting_get();
    for (int i = 0; i < VGA_USB_ICON_MAX; i++) usb_page_draw_icon(stu_vga_usb, i, false);
    update_disp(b.x, b.y, b.w, b.h);
    // Back from a media page: the list opens at the page holding current, so with 8 rows entry 17
    // would give page 2. An index outside the listing falls back to 0.
    if (entry == 2 && usb_data->total > 0) {
        if (vga_usb_io(0, 0) > 0) {
            if (usb_data->current < 0 || usb_data->current >= usb_data->total) usb_data->current = 0;
            p->page_cur = usb_data->current / VGA_USB_LIST_ROWS;
            vga_usb_list_show(0);
        }
    }
    if (usb_data->total == 0) {
        if (usb_dir_search_local_file(usb_data)) {
            DPRINTF(3, "total = %d", usb_data->total);
            vga_usb_list_show(0);
        } else {
            DPRINTF(3, "未检测到U盘");
        }
    }
    p->press = false;
}

// The order matters: settings are saved and the screen is restored from recover_buf while the
// record still exists, and it is freed last.
void vga_usb_esc(int entry) {
    vga_usb_setting_set();
    if (entry != 2) vga_usb_data_free();
    if (stu_vga_usb != nullptr) VGA_3th_Recover_BG(stu_vga_usb->bg_pos, stu_vga_usb->recover_buf, entry == 2 ? 1 : 0);
    vga_usb_main_read_icon(1);
}

void vga_usb_proc(void) {
    if (stu_vga_usb == nullptr || usb_data == nullptr) return;
    if (g_keyflag == 178) vga_usb_list_show(1);
    if (g_keyflag == 181) vga_usb_list_show(2);
    // The test answers 0 between its timed runs, so only -1 means that no USB disk was found. The
    // return is needed because leaving has freed the record and usb_data.
    if (vga_usb_local_dir_detect() == -1) {
        VEXO_ESC_PROC(1);
        vga_usb_found_init(0);
        return;
    }
    vga_usb_keys();
}

void vga_usb_keys(void) {
    STRUCT_VGA_USB* p = stu_vga_usb;
    if (p == nullptr) return;
    const int event = g_msflag & 0xF;
    if (event == EV_PRESS && !p->press) {
        p->press = true;
        return;
    }
    // The record starts with press false, so the release of the touch that opened the page does
    // nothing here.
    if (!p->press) return;
    if (event == EV_RELEASE)
        release();
    else
        move();
}

// Entry 1 frees the page's record and usb_data, so callers must return at once.
void usb_page_leave_to_main(void) {
    VEXO_ESC_PROC(1);
    vga_3th_init_main(0);
}
