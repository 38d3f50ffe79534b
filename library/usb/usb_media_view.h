// What the video and the audio page have in common, over either page's record: one code reads
// their packs, draws their icons, title and progress bar and handles their pointer. Main thread.
#pragma once
#include "library/usb/usb_page_pack.h"
#include "library/usb/vga_usb_media.h"

struct UsbMediaView {
    bool audio;  // the audio page: no video window, its own progress text
    bool* press;
    bool* state;
    Rect* title_pos;
    Rect* bg_pos;
    NEXUS_SurfaceHandle* bg_buf;
    NEXUS_SurfaceHandle* recover_buf;
    Rect* icon_pos;
    NEXUS_SurfaceHandle (*icon_buf)[VGA_USB_VIDEO_ICON_MAX];
    NEXUS_SurfaceHandle (*play_buf)[2];
    Rect* bar_pos;
    NEXUS_SurfaceHandle* bar_buf;
    Rect* preview_pos;  // null on the audio page
};

template <class Record>
UsbMediaView usb_media_view(Record* p, bool audio, Rect* preview) {
    return UsbMediaView{audio, &p->press, p->state, &p->title_pos, &p->bg_pos, &p->bg_buf, &p->recover_buf,
                        p->icon_pos, p->icon_buf, p->play_buf, p->bar_pos, p->bar_buf, preview};
}

// The pack after bg_pos and the icon rectangles: [the video window,] the title, the bars, then
// every picture. True when all of it was there.
bool usb_media_read_pack(UsbPagePack& pack, const UsbMediaView& v);
// Destroys the surfaces of the view (icon 2's pictures belong to play_buf).
void usb_media_free(const UsbMediaView& v);
// Opening: the area saved, the background blended over it, the icons in their normal pictures.
void usb_media_open(const UsbMediaView& v);
// The play order, the first selection pending for kind, key 25; the page is then current for
// the next-song thread.
void usb_media_start(int kind);
// Icon 2 follows the player; flag 1 draws and publishes it.
void usb_media_icon_replace(const UsbMediaView& v, int flag);
// The name after the last "/" in the title rectangle.
void usb_media_title(const UsbMediaView& v, const char* string, Rect rects);
// The title of the file at the play position when a new one was selected.
void usb_media_title_if_new(const UsbMediaView& v);
// The player's kind of the file selected last (vga_usb_media_video_type), 0 before one is.
char usb_media_playing_type(void);
void usb_media_progress(const UsbMediaView& v);
// The pointer: press, release (icons, track, video window), move. True when the page was left.
bool usb_media_pointer(const UsbMediaView& v);
// Leaving: play kind off, current back to the list index (entry 2) or the listing freed, the
// area restored, key 25. The caller releases the pack after.
void usb_media_leave(const UsbMediaView& v, int entry);
// Forgets the second last drawn, so that the next progress pass draws.
void usb_media_progress_reset(void);
