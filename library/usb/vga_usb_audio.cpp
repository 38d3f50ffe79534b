// The USB audio page: the video page without its window; while a WAV file plays the TV shows the
// pack's picture instead of the player's (blank) one.
#include <cstdio>
#include <cstdlib>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "library/usb/usb_media_view.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"

// Runs the audio page as a thin layer over the shared usb_media_ routines, which get the record
// through a view. vga_usb_audio_init loads two packs and then makes the page current by setting
// the three VEXO handlers. From then on vga_usb_audio_proc looks for the disk before it lets
// vga_usb_audio_keys do the pass's work, and vga_usb_audio_esc releases the record. stu_usb_audio
// is set only once both packs are complete; null means that the page is closed.
STRUCT_USB_AUDIO* stu_usb_audio;  // main thread

namespace {
constexpr char VIDEO_TYPE_WAV = 5;

UsbMediaView view() { return usb_media_view(stu_usb_audio, true, nullptr); }

void free_record(STRUCT_USB_AUDIO* p) {
    usb_media_free(usb_media_view(p, true, nullptr));
    usb_page_free(&p->bg_tv_buf);
    free(p);
}

bool read_tv_picture(STRUCT_USB_AUDIO* p) {
    UsbPagePack pack("vga_usb_audio_tv_bg.pcx");
    if (!pack.opened()) return false;
    // A reference, so the tests below see the rectangle that pack.rect stores.
    const Rect& r = p->bg_tv_pos;
    // The corner must lie on the 720x480 TV display: the picture is stretched from there.
    if (pack.rect(&p->bg_tv_pos) && r.x < 720 && r.y < 480) pack.picture(&p->bg_tv_buf, r.w, r.h);
    // A corner off the TV leaves the pack good but the picture unread, so the handle is tested
    // too.
    if (pack.good() && p->bg_tv_buf != nullptr) return true;
    DPRINTF(1, "Reading Picture:%s ", pack.path());
    DPRINTF(1, "Open file ERR:%s", "bad pack");
    return false;
}

// The pack's TV picture over the whole TV display, from its corner.
void show_tv_picture() {
    STRUCT_USB_AUDIO* p = stu_usb_audio;
    const Rect& r = p->bg_tv_pos;
    Stop_Marquee();
    OsdDrawTurn pixels(g_osd_draw_mutex);
    // The whole picture is scaled to the area right of and below its corner: from (40, 30) it
    // fills 680x450.
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &p->bg_tv_buf, 0, 0, r.w, r.h, nullptr, 0, 0, 0, 0, &g_surface_TV, r.x,
                     r.y, 720 - r.x, 480 - r.y, NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
}
}  // namespace

int vga_usb_audio_read_icon(int flag) {
    if (flag == 1) {
        if (stu_usb_audio != nullptr) free_record(stu_usb_audio);
        stu_usb_audio = nullptr;
        return 1;
    }
    // The old record goes before the new pack is opened, so a failed load leaves none.
    if (stu_usb_audio != nullptr) vga_usb_audio_read_icon(1);
    UsbPagePack pack("vga_usb_audio.pcx");
    if (!pack.opened()) return -1;
    // Zeroed, so that handles not yet read are null if free_record has to run on a partly filled
    // record.
    auto* p = static_cast<STRUCT_USB_AUDIO*>(calloc(1, sizeof(STRUCT_USB_AUDIO)));
    if (p == nullptr) {
        printf("malloc stu_usb_audio fail\n");
        return -1;
    }
    // The results are not tested here, because a fault stays with the pack and fails its later
    // reads. Icon positions in the file are relative to the page's corner.
    pack.rect(&p->bg_pos);
    for (Rect& r : p->icon_pos) pack.rect(&r, p->bg_pos.x, p->bg_pos.y);
    if (!usb_media_read_pack(pack, usb_media_view(p, true, nullptr))) {
        DPRINTF(1, "Reading Picture:%s ", pack.path());
        DPRINTF(1, "Open file ERR:%s", "bad pack");
        free_record(p);
        return -1;
    }
    if (!read_tv_picture(p)) {
        free_record(p);
        return -1;
    }
    stu_usb_audio = p;
    return 1;
}

void vga_usb_audio_init(int) {
    if (VEXO_CUR_INIT_PROC == vga_usb_audio_init) return;
    if (usb_data == nullptr) {
        printf("usb_data NUll \n");
        return;
    }
    if (vga_usb_audio_read_icon(0) < 0) return;
    // Set only after the packs were read: a failed load leaves the page before it in charge.
    VEXO_CUR_INIT_PROC = vga_usb_audio_init;
    VEXO_CUR_PROC_MOUSE = vga_usb_audio_proc;
    VEXO_ESC_PROC = vga_usb_audio_esc;
    STRUCT_USB_AUDIO* p = stu_usb_audio;
    usb_media_open(view());
    update_disp(p->bg_pos.x, p->bg_pos.y, p->bg_pos.w, p->bg_pos.h);
    p->press = false;
    usb_media_start(USB_DIR_TYPE_AUDIO);
}

void vga_usb_audio_proc(void) {
    if (stu_usb_audio == nullptr) return;
    if (vga_usb_local_dir_detect() == -1) {
        // The exit must come first: vga_usb_found_init puts its own handler in VEXO_ESC_PROC and
        // saves the screen beneath its panel.
        VEXO_ESC_PROC(1);
        vga_usb_found_init(0);
        return;
    }
    vga_usb_audio_keys();
}

void vga_usb_audio_keys(void) {
    if (stu_usb_audio == nullptr) return;
    const UsbMediaView v = view();
    usb_media_title_if_new(v);
    // The kind the selection handed the player (g_video_type, which the next-song thread writes
    // unguarded): 5 a WAV file.
    if (usb_media_playing_type() == VIDEO_TYPE_WAV) show_tv_picture();
    vga_usb_audio_pregress();
    // Last, so that nothing here uses the record after it; leaving the page frees that record.
    usb_media_pointer(v);
}

void vga_usb_audio_esc(int entry) {
    // Works on the record, so it has to run before the release below.
    if (stu_usb_audio != nullptr) usb_media_leave(view(), entry);
    vga_usb_audio_read_icon(1);
    SendIR(25);
}

void vga_usb_audio_title(char* string, Rect rects) {
    if (stu_usb_audio != nullptr) usb_media_title(view(), string, rects);
}

void vga_usb_audio_icon_replace(int flag) {
    if (stu_usb_audio != nullptr) usb_media_icon_replace(view(), flag);
}

void vga_usb_audio_pregress(void) {
    if (stu_usb_audio != nullptr) usb_media_progress(view());
}
