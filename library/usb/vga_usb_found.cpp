// The USB disk found panel: shown while no USB disk is mounted, it opens the USB browser as soon
// as one is, or gives up for the main page on its icon or a tap beside it.
#include <cstdio>
#include <cstdlib>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "library/usb/usb_page_pack.h"
#include "library/usb/usb_page_icons.h"
#include "library/usb/vga_usb.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"

// Opens by saving the screen under the panel, blending the panel over it and taking the three VEXO
// handlers. From then on each pass looks for a disk first and handles the touch only when none was
// reported. The exit handler puts the saved screen back and frees the record, so no code may use
// the record once the panel has been left.
STRUCT_USB_FOUND* stu_usb_found;  // main thread

namespace {
constexpr int EV_PRESS = 9, EV_RELEASE = 8;

void free_record(STRUCT_USB_FOUND* p) {
    usb_page_free(&p->bg_buf);
    usb_page_free(&p->recover_buf);
    for (auto& row : p->icon_buf)
        for (NEXUS_SurfaceHandle& h : row) usb_page_free(&h);
    free(p);
}

// publish is false while the panel opens, as vga_usb_found_init publishes the whole panel
// afterwards.
void draw_icon(bool publish) {
    STRUCT_USB_FOUND* p = stu_usb_found;
    const Rect& r = p->icon_pos[VGA_USB_FOUND_ICON_RETURN];
    VGA_3th_AlphaBG_Icon_Show(p->bg_pos, r, p->icon_buf[p->state[0] ? 1 : 0][VGA_USB_FOUND_ICON_RETURN], p->bg_buf,
                              p->recover_buf);
    if (publish) update_disp(r.x, r.y, r.w, r.h);
}

void show_held(bool held) {
    if (stu_usb_found->state[0] == held) return;
    stu_usb_found->state[0] = held;
    draw_icon(true);
}

}  // namespace

int vga_usb_found_read_icon(int flag) {
    if (flag == 1) {
        if (stu_usb_found != nullptr) free_record(stu_usb_found);
        stu_usb_found = nullptr;
        DPRINTF(4, "VEXO_SURFACE_RELEASE ");
        return 1;
    }
    // Opened before the old record is released, so a missing file leaves that record in place.
    UsbPagePack pack("vga_usb_found.pcx");
    if (!pack.opened()) return -1;
    if (stu_usb_found != nullptr) vga_usb_found_read_icon(1);
    auto* p = static_cast<STRUCT_USB_FOUND*>(calloc(1, sizeof(STRUCT_USB_FOUND)));
    if (p == nullptr) {
        printf("malloc stu_usb_found fail\n");
        return -1;
    }
    // These reads must follow the file's order. One good() test below catches all faults: after
    // the first, rectangles come back empty and pictures null.
    pack.rect(&p->bg_pos);
    pack.rect(&p->icon_pos[0], p->bg_pos.x, p->bg_pos.y);
    pack.picture(&p->bg_buf, p->bg_pos.w, p->bg_pos.h);
    for (int k = 0; k < 2; k++) pack.picture(&p->icon_buf[k][0], p->icon_pos[0].w, p->icon_pos[0].h);
    if (pack.good()) p->recover_buf = usb_page_surface(p->bg_pos.w, p->bg_pos.h);
    if (!pack.good() || p->recover_buf == nullptr) {
        DPRINTF(1, "Reading Picture:%s ", pack.path());
        DPRINTF(1, "Open file ERR:%s", "bad pack");
        free_record(p);
        return -1;
    }
    stu_usb_found = p;
    return 1;
}

void vga_usb_found_init(int) {
    // The handler test comes first, so an open panel does not load a new record over its own.
    if (VEXO_CUR_INIT_PROC == vga_usb_found_init || vga_usb_found_read_icon(0) < 0) return;
    VEXO_ESC_PROC = vga_usb_found_esc;
    VEXO_CUR_INIT_PROC = vga_usb_found_init;
    VEXO_CUR_PROC_MOUSE = vga_usb_found_proc;
    STRUCT_USB_FOUND* p = stu_usb_found;
    const Rect& b = p->bg_pos;
    // Saved before anything is drawn: the blend below and vga_usb_found_esc both need the
    // untouched screen.
    VGA_3th_Save_BG(b, p->recover_buf);
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &p->bg_buf, 0, 0, b.w, b.h, &p->recover_buf, 0, 0, b.w, b.h,
                     &g_surface_tbuf, b.x, b.y, b.w, b.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
    p->state[0] = false;
    draw_icon(false);
    update_disp(b.x, b.y, b.w, b.h);
    // With press clear, the release of a touch begun on another page is ignored by
    // vga_usb_found_keys.
    p->press = false;
}

void vga_usb_found_proc(void) {
    if (stu_usb_found == nullptr) return;
    if (vga_usb_local_dir_detect() == 1) {
        DPRINTF(3, "Found USB");
        VEXO_ESC_PROC(1);
        vga_usb_init(0);
        return;
    }
    vga_usb_found_keys();
}

// A press is only noted, wherever it lands; the place of the release decides. For 9, a move and 8,
// the 9 sets press, the move shows the icon held while the pointer is on it, and the 8 leaves for
// the main page if it comes on the icon or outside the panel. Elsewhere on the panel it only ends
// the touch. A second 9 before the release counts as a move.
void vga_usb_found_keys(void) {
    STRUCT_USB_FOUND* p = stu_usb_found;
    if (p == nullptr) return;
    const int event = g_msflag & 0xF;
    if (event == EV_PRESS && !p->press) {
        p->press = true;
        return;
    }
    if (!p->press) return;
    if (event != EV_RELEASE) {
        show_held(valid_range(p->icon_pos[0]));
        return;
    }
    p->press = false;
    if (!valid_range(p->bg_pos)) {
        usb_page_leave_to_main();
        return;
    }
    // Has to come before leaving, which frees the record that show_held reads.
    show_held(false);
    if (valid_range(p->icon_pos[0])) usb_page_leave_to_main();
}

void vga_usb_found_esc(int entry) {
    // The saved screen belongs to the record, so it is put back before the release.
    if (stu_usb_found != nullptr)
        VGA_3th_Recover_BG(stu_usb_found->bg_pos, stu_usb_found->recover_buf, entry == 2 ? 1 : 0);
    vga_usb_found_read_icon(1);
}
