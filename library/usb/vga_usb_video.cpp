// The USB video page: the running video in a window of the page, full screen on a touch.
#include <cstdio>
#include <cstdlib>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "library/usb/usb_media_view.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"

// Runs the page from one heap record that holds its rectangles and pictures. The init handler
// loads the record, installs the page's handlers and starts playback; the frame handler then
// checks the USB directory and passes keys and touches on; the escape handler leaves the media
// view and frees the record. The drawing itself is done by the shared usb_media functions, which
// reach the record through a UsbMediaView.
STRUCT_USB_VIDEO* stu_usb_video;  // main thread

namespace {
// Needs a loaded record, so callers test the pointer first or have just loaded it.
UsbMediaView view() { return usb_media_view(stu_usb_video, false, &stu_usb_video->preview_pos); }

// The view points into the record, so the pictures go before the record itself.
void free_record(STRUCT_USB_VIDEO* p) {
    usb_media_free(usb_media_view(p, false, &p->preview_pos));
    free(p);
}
}  // namespace

// Flag 1 frees the record; any other value loads it anew, dropping an old one first. After -1 the
// pointer is null.
int vga_usb_video_read_icon(int flag) {
    if (flag == 1) {
        if (stu_usb_video != nullptr) free_record(stu_usb_video);
        stu_usb_video = nullptr;
        return 1;
    }
    if (stu_usb_video != nullptr) vga_usb_video_read_icon(1);
    UsbPagePack pack("vga_usb_video.pcx");
    if (!pack.opened()) return -1;
    auto* p = static_cast<STRUCT_USB_VIDEO*>(calloc(1, sizeof(STRUCT_USB_VIDEO)));
    if (p == nullptr) {
        printf("malloc stu_usb_video fail\n");
        return -1;
    }
    pack.rect(&p->bg_pos);
    for (Rect& r : p->icon_pos) pack.rect(&r, p->bg_pos.x, p->bg_pos.y);
    if (!usb_media_read_pack(pack, usb_media_view(p, false, &p->preview_pos))) {
        DPRINTF(1, "Reading Picture:%s ", pack.path());
        DPRINTF(1, "Open file ERR:%s", "bad pack");
        free_record(p);
        return -1;
    }
    // Set only after the whole pack was read: a non-null pointer means a complete record.
    stu_usb_video = p;
    return 1;
}

void vga_usb_video_init(int) {
    // A second call on the open page would free and reload the record in use.
    if (VEXO_CUR_INIT_PROC == vga_usb_video_init) return;
    if (usb_data == nullptr) {
        printf("usb_data NUll \n");
        return;
    }
    // A failed load returns before the handlers change.
    if (vga_usb_video_read_icon(0) < 0) return;
    VEXO_CUR_INIT_PROC = vga_usb_video_init;
    VEXO_CUR_PROC_MOUSE = vga_usb_video_proc;
    VEXO_ESC_PROC = vga_usb_video_esc;
    STRUCT_USB_VIDEO* p = stu_usb_video;
    usb_media_open(view());
    const Rect& v = p->preview_pos;
    vga_3th_surface_fill(&g_surface_tbuf, v, 0);
    VGA_Pip_Position[3][0] = (short)v.x;
    VGA_Pip_Position[3][1] = (short)v.y;
    VGA_Pip_Position[3][2] = (short)v.w;
    VGA_Pip_Position[3][3] = (short)v.h;
    Vexo_Set_Pip_Position(v.x, v.y, v.w, v.h, 0);
    update_disp(p->bg_pos.x, p->bg_pos.y, p->bg_pos.w, p->bg_pos.h);
    p->press = false;
    usb_media_start(USB_DIR_TYPE_VIDEO);
    TV_FillSurface(0, 0, 720, 480, 0);
}

void vga_usb_video_proc(void) {
    if (stu_usb_video == nullptr) return;
    if (vga_usb_local_dir_detect() == -1) {
        VEXO_ESC_PROC(1);
        vga_usb_found_init(0);
        // The escape handler has freed the record, so no key handling may follow.
        return;
    }
    vga_usb_video_keys();
}

void vga_usb_video_keys(void) {
    if (stu_usb_video == nullptr) return;
    const UsbMediaView v = view();
    usb_media_title_if_new(v);
    vga_usb_video_pregress();
    usb_media_pointer(v);
}

void vga_usb_video_esc(int entry) {
    vga_3th_reset_pip(1);
    // Must come before the record is freed, as the view reads from it.
    if (stu_usb_video != nullptr) usb_media_leave(view(), entry);
    vga_usb_video_read_icon(1);
    SendIR(25);
}

void vga_usb_video_title(char* string, Rect rects) {
    if (stu_usb_video != nullptr) usb_media_title(view(), string, rects);
}

void vga_usb_video_icon_replace(int flag) {
    if (stu_usb_video != nullptr) usb_media_icon_replace(view(), flag);
}

void vga_usb_video_pregress(void) {
    if (stu_usb_video != nullptr) usb_media_progress(view());
}
