// The code the video and the audio page share: their packs, the play order, the icons, the
// title, the progress bar, the pointer and leaving. Main thread; the play-list state it changes
// while a page is current is taken under g_usb_play_mutex (the next-song thread selects).
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "library/disc.h"
#include "library/usb/usb_media_view.h"
#include "library/usb/usb_page_icons.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_text.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr int EV_PRESS = 9, EV_RELEASE = 8;
constexpr int KEY_NEXT = 25, KEY_PAUSE = 89;
constexpr uint32_t WHITE = 0xFFFFFFFF, YELLOW = 0xFFFFFF00, BLACK = 0xFF000000;
constexpr int SCREEN_W = 1280;

uint32_t g_drawn_sec = 0xFFFFFFFFu;  // the played second the bar shows (main thread)
bool g_back_from_full;               // the video went full screen from the window (main thread)
char g_playing_type;                 // kind of the file selected last (main thread)

// r must lie inside the page, because both source surfaces have the page's size. draw_time cuts
// its area with within first for that reason.
void blend_background(const UsbMediaView& v, const Rect& r) {
    const Rect& b = *v.bg_pos;
    const int x = r.x - b.x, y = r.y - b.y;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, v.bg_buf, x, y, r.w, r.h, v.recover_buf, x, y, r.w, r.h, &g_surface_tbuf,
                     r.x, r.y, r.w, r.h, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
}

void draw_icon(const UsbMediaView& v, int i, bool publish) {
    VGA_3th_AlphaBG_Icon_Show(*v.bg_pos, v.icon_pos[i], v.icon_buf[v.state[i] ? 1 : 0][i], *v.bg_buf, *v.recover_buf);
    if (publish) update_disp(v.icon_pos[i].x, v.icon_pos[i].y, v.icon_pos[i].w, v.icon_pos[i].h);
}

// Draws only on a change, so a pointer moving inside one icon does not redraw it with each event.
void set_icon(const UsbMediaView& v, int i, bool second) {
    if (v.state[i] == second) return;
    v.state[i] = second;
    draw_icon(v, i, true);
}

// A picture of the pack drawn at r of the back buffer, width w of it (unscaled).
void draw_part(NEXUS_SurfaceHandle* pic, const Rect& r, int w) {
    if (*pic == nullptr || w <= 0) return;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, pic, 0, 0, w, r.h, &g_surface_tbuf, r.x, r.y, w, r.h, &g_surface_tbuf,
                     r.x, r.y, w, r.h, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
}

// Cuts r to the page (the areas the pack leaves to the code may reach past it).
Rect within(const Rect& r, const Rect& page) {
    // A page from x 0 to 800 and an r at 750, 100 wide, leave a width of 50. Without an overlap
    // the width or height is 0, which draw_time tests before drawing.
    const int x0 = r.x > page.x ? r.x : page.x, y0 = r.y > page.y ? r.y : page.y;
    const int x1 = r.x + r.w < page.x + page.w ? r.x + r.w : page.x + page.w;
    const int y1 = r.y + r.h < page.y + page.h ? r.y + r.h : page.y + page.h;
    return Rect{x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
}

// KEY_NEXT is sent for both directions and vga_usb_play_mode tells them apart, 1 for the previous
// file and 2 for the next. So the mode is stored, and the lock released, before the key goes out.
void ask_player(int mode) {
    {
        UsbPlayLock lock(g_usb_play_mutex);
        vga_usb_play_mode = mode;
    }
    SendIR(KEY_NEXT);
}

// An icon's action; true when the page was left.
bool icon_action(const UsbMediaView& v, int i) {
    if (i <= VGA_USB_VIDEO_ICON_NEXT) DPRINTF(3, "i=%d", i);
    switch (i) {
    case VGA_USB_VIDEO_ICON_LAST: ask_player(1); usb_media_icon_replace(v, 1); return false;
    case VGA_USB_VIDEO_ICON_PLAY: SendIR(KEY_PAUSE); usb_media_icon_replace(v, 1); return false;
    case VGA_USB_VIDEO_ICON_NEXT: ask_player(2); usb_media_icon_replace(v, 1); return false;
    case VGA_USB_VIDEO_ICON_RETURN:
        VEXO_ESC_PROC(2);
        vga_usb_init(2);
        return true;
    case VGA_USB_VIDEO_ICON_CLOSE: usb_page_leave_to_main(); return true;
    default: return false;  // rewind and fast: the player offers no seeking
    }
}

// A release on the track or in the video window (no icon hit).
void release_elsewhere(const UsbMediaView& v) {
    // The track is a copy: the video page's touch area grows 10 pixels upward while the drawn bar
    // and the lower edge stay put.
    Rect track = v.bar_pos[VGA_USB_BAR_TRACK];
    if (!v.audio) {
        track.y -= 10;
        track.h += 10;
    }
    const unsigned total = g_SongTotalSec;
    if (valid_range(track)) {
        // Only logged: the player offers the pages no seek.
        if (total != 0 && track.w > 0)
            DPRINTF(3, "Seek = %d", (int)((long long)(g_cur_mousex - track.x) * total / track.w));
        return;
    }
    if (v.preview_pos != nullptr && valid_range(*v.preview_pos)) {
        // Status 2 stands for full screen, during which usb_media_progress and refresh_window draw
        // nothing. The flag is set on the way in, so that refresh_window acts once the status has
        // changed.
        Vexo_Set_Pip_Position(0, 0, 1280, 720, 1);
        g_pip_status = 2;
        g_back_from_full = true;
    }
}

// After full screen: the TV picture scaled into the window's area once the page draws again.
void refresh_window(const UsbMediaView& v) {
    if (!g_back_from_full || v.preview_pos == nullptr || g_pip_status == 2) return;
    const Rect& r = *v.preview_pos;
    {
        OsdDrawTurn pixels(g_osd_draw_mutex);
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_surface_TV, 0, 0, 720, 480, nullptr, 0, 0, 0, 0, &g_surface_tbuf,
                         r.x, r.y, r.w, r.h, NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
    }
    update_disp(r.x, r.y, r.w, r.h);
    g_back_from_full = false;
}

// The time text drawn right of the filled part; returns the width the publish covers past the
// track.
int draw_time(const UsbMediaView& v, unsigned played, unsigned total) {
    char text[80];
    snprintf(text, sizeof text, "%d:%02d:%02d/%d:%02d:%02d", (int)(played / 3600), (int)(played / 60 % 60),
             (int)(played % 60), (int)(total / 3600), (int)(total / 60 % 60), (int)(total % 60));
    text[20] = '\0';
    const int w = str_to_buf(32, text, YELLOW, BLACK, '0');
    const Rect& fill = v.bar_pos[VGA_USB_BAR_FILL];
    const Rect& page = *v.bg_pos;
    const int gap = v.audio ? 2 : 5;
    // The text starts past the full width of the fill rectangle, so it does not move with the
    // progress. It is rendered 32 high and scaled down: a width of 320 becomes 160 on the audio
    // page and 140 on the video page.
    const int x = fill.x + fill.w + gap;
    const int tw = v.audio ? w * 16 / 32 : w * 14 / 32;
    const int th = v.audio ? 16 : fill.h;
    const int ty = v.audio ? fill.y + fill.h / 2 - 8 : fill.y;
    // The cleared area spans both the text and the bar in height and runs to the page's right
    // edge, so a shorter time leaves no old digits behind.
    const int ay = ty < fill.y ? ty : fill.y, ah = (ty + th > fill.y + fill.h ? ty + th : fill.y + fill.h) - ay;
    const Rect area = within(Rect{x, ay, page.x + page.w - x, ah}, page);
    if (area.w > 0 && area.h > 0) blend_background(v, area);
    NEXUS_SurfaceHandle* surface = vga_3th_song_text_surface();
    const Rect dest = within(Rect{x, ty, tw, th}, page);
    if (surface != nullptr && *surface != nullptr && w > 0 && dest.w > 0 && dest.h > 0)
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, surface, 0, 0, w, 32, &g_surface_tbuf, x, ty, tw, th,
                         &g_surface_tbuf, x, ty, tw, th, NEXUS_BlitColorOp_eUseSourceAlpha,
                         NEXUS_BlitAlphaOp_eCombine);
    return v.audio ? w : tw + 5;
}
}  // namespace

// The reading order is the order of the pack's contents. Rectangles come before the pictures whose
// sizes they give; bg_pos and icon_pos are only read here, so the caller must have filled them. On
// false nothing is freed here; usb_media_free does that.
bool usb_media_read_pack(UsbPagePack& pack, const UsbMediaView& v) {
    const Rect& b = *v.bg_pos;
    if (v.preview_pos != nullptr) pack.rect(v.preview_pos, b.x, b.y);
    pack.rect(v.title_pos, b.x, b.y);
    for (int i = 0; i < VGA_USB_BAR_MAX; i++) pack.rect(&v.bar_pos[i], b.x, b.y);
    pack.picture(v.bg_buf, b.w, b.h);
    for (int i = 0; i < VGA_USB_VIDEO_ICON_MAX; i++) {
        // The play icon has four pictures, read into play_buf after the others. Its icon_buf
        // entries only borrow them, through usb_media_icon_replace.
        if (i == VGA_USB_VIDEO_ICON_PLAY) continue;
        for (int k = 0; k < 2; k++) pack.picture(&v.icon_buf[k][i], v.icon_pos[i].w, v.icon_pos[i].h);
    }
    const Rect& play = v.icon_pos[VGA_USB_VIDEO_ICON_PLAY];
    for (int playing = 0; playing < 2; playing++)
        for (int k = 0; k < 2; k++) pack.picture(&v.play_buf[k][playing], play.w, play.h);
    for (int i = 0; i < VGA_USB_BAR_MAX; i++) pack.picture(&v.bar_buf[i], v.bar_pos[i].w, v.bar_pos[i].h);
    if (pack.good()) *v.recover_buf = usb_page_surface(b.w, b.h);
    return pack.good() && *v.recover_buf != nullptr;
}

void usb_media_free(const UsbMediaView& v) {
    usb_page_free(v.bg_buf);
    usb_page_free(v.recover_buf);
    for (int k = 0; k < 2; k++)
        for (int i = 0; i < VGA_USB_VIDEO_ICON_MAX; i++) {
            // These entries point at surfaces that play_buf owns and that are freed below; freeing
            // them here too would release the same surface twice.
            if (i == VGA_USB_VIDEO_ICON_PLAY)
                v.icon_buf[k][i] = nullptr;
            else
                usb_page_free(&v.icon_buf[k][i]);
        }
    for (int k = 0; k < 2; k++)
        for (int playing = 0; playing < 2; playing++) usb_page_free(&v.play_buf[k][playing]);
    for (int i = 0; i < VGA_USB_BAR_MAX; i++) usb_page_free(&v.bar_buf[i]);
}

void usb_media_open(const UsbMediaView& v) {
    const Rect& b = *v.bg_pos;
    // The screen must be saved before anything is drawn over it: the blends read recover_buf, and
    // usb_media_leave restores the screen from it.
    VGA_3th_Save_BG(b, *v.recover_buf);
    blend_background(v, b);
    // Has to run before the loop, since draw_icon takes the play picture from the entries set
    // here.
    usb_media_icon_replace(v, 0);
    for (int i = 0; i < VGA_USB_VIDEO_ICON_MAX; i++) {
        v.state[i] = false;
        draw_icon(v, i, false);
    }
    usb_media_progress_reset();
    g_back_from_full = false;
    g_playing_type = 0;
}

char usb_media_playing_type(void) { return g_playing_type; }

// Starts in list order and only swaps, so no entry is lost or doubled. Swaps that touch current
// are skipped, which keeps seq[current] equal to current: total 5 with current 2 may give 3 0 2 4
// 1.
void vga_usb_media_order(STU_USB_DATA* d) {
    for (int i = 0; i < USB_DIR_ENTRIES; i++) d->seq[i] = i;
    const int total = d->total;
    if (d->playmode != USB_DIR_PLAYMODE_RAMDOM || total <= 1) return;
    for (int i = 0; i < total; i++) {
        const int r = rand() % total;
        if (i == r || d->seq[i] == d->current || d->seq[r] == d->current) continue;
        const int keep = d->seq[i];
        d->seq[i] = d->seq[r];
        d->seq[r] = keep;
    }
}

void usb_media_start(int kind) {
    {
        // Order, mode and kind change under one lock, so the next-song thread cannot select from a
        // half-built order. The key is sent after its release.
        UsbPlayLock lock(g_usb_play_mutex);
        vga_usb_media_order(usb_data);
        if (kind == USB_DIR_TYPE_VIDEO)
            for (int i = 0; i < usb_data->total; i++) DPRINTF(4, "seq[%d] = %d", i, usb_data->seq[i]);
        vga_usb_play_mode = 0;
        vga_usb_play_init_flag = true;
        vga_usb_play_kind = kind;
    }
    g_usb_page_on_tv = kind;
    SendIR(KEY_NEXT);
}

void usb_media_icon_replace(const UsbMediaView& v, int flag) {
    const int playing = g_paused_flag ? 0 : 1;
    v.icon_buf[0][VGA_USB_VIDEO_ICON_PLAY] = v.play_buf[0][playing];
    v.icon_buf[1][VGA_USB_VIDEO_ICON_PLAY] = v.play_buf[1][playing];
    if (flag != 1) return;
    const Rect& r = v.icon_pos[VGA_USB_VIDEO_ICON_PLAY];
    VGA_3th_AlphaBG_Icon_Show(*v.bg_pos, r, v.icon_buf[0][VGA_USB_VIDEO_ICON_PLAY], *v.bg_buf, *v.recover_buf);
    update_disp(r.x, r.y, r.w, r.h);
}

void usb_media_title(const UsbMediaView& v, const char* string, Rect rects) {
    blend_background(v, rects);
    // A character is taken as half as wide as the title is high, so 600 by 30 pixels has room for
    // 40. The canvas sets a second limit at 16 pixels each: 512 wide lowers that to 32. Without
    // height there is no room, and just the background is published.
    const int room = rects.h > 0 ? rects.w * 2 / rects.h : 0;
    if (room != 0) {
        const char* slash = strrchr(string, '/');
        char name[USB_DIR_PATH_BYTES];
        snprintf(name, sizeof name, "%s", slash != nullptr ? slash + 1 : string);
        const TextCanvas canvas = vga_3th_text_canvas();
        int most = room;
        if (canvas.width / 16 < most) most = canvas.width / 16;
        char shortened[USB_DIR_PATH_BYTES + 8];
        if ((int)strlen(name) > most && most > 0)
            file_get_path_shot_name(shortened, name, most);
        else
            snprintf(shortened, sizeof shortened, "%s", name);
        char shown[USB_DIR_PATH_BYTES + 8];
        usb_get_play_path(shortened, shown);
        vga_word_to_surface(shown, WHITE, rects, rects.h, 0);
    }
    update_disp(rects.x, rects.y, rects.w, rects.h);
}

void usb_media_title_if_new(const UsbMediaView& v) {
    char path[USB_DIR_PATH_BYTES];
    {
        UsbPlayLock lock(g_usb_play_mutex);
        if (!vga_usb_title_flag || usb_data == nullptr) return;
        // The flag is consumed and the path copied under the lock; the drawing below uses the copy
        // and does not hold up the selecting thread.
        vga_usb_title_flag = false;
        const STU_USB_DATA* d = usb_data;
        // current is a position in the play order, not a list index: current 1 with seq 2 0 1
        // shows entry 0. A position out of range falls back to 0, a bad seq value to the position
        // itself.
        const int p = d->current >= 0 && d->current < d->total ? d->current : 0;
        const int e = d->seq[p] >= 0 && d->seq[p] < d->total ? d->seq[p] : p;
        snprintf(path, sizeof path, "%s", d->total > 0 ? d->list[e].path : "");
    }
    g_playing_type = vga_usb_media_video_type(path);
    usb_media_title(v, path, *v.title_pos);
}

int vga_usb_media_percent(unsigned played, unsigned total) {
    if (total == 0) return 0;
    // The product needs 64 bits, as played * 100 overflows 32 bits above 42949672 seconds. 50 of
    // 200 gives 25, and a played time past the total is held at 100.
    const unsigned long long percent = (unsigned long long)played * 100u / total;
    return percent > 100 ? 100 : (int)percent;
}

// No playback reaches this second, so the next usb_media_progress sees a change; a paused player
// still waits for g_update_playsong_flag.
void usb_media_progress_reset(void) { g_drawn_sec = 0xFFFFFFFFu; }

// Draws when the played second has changed and the player is not paused, or when
// g_update_playsong_flag forces it. Full screen returns before that flag is cleared, so the
// request stays pending until the page is back.
void usb_media_progress(const UsbMediaView& v) {
    if (g_pip_status == 2) return;
    const bool forced = g_update_playsong_flag != 0;
    const unsigned played = g_SongPlaySec;
    if (!forced && (g_paused_flag || played == g_drawn_sec)) return;
    if (forced) DPRINTF(4, "g_update_playsong_flag = %d", (int)g_update_playsong_flag);
    g_drawn_sec = played;
    const unsigned total = g_SongTotalSec;
    const int percent = vga_usb_media_percent(played, total);
    const Rect& track = v.bar_pos[VGA_USB_BAR_TRACK];
    const Rect& fill = v.bar_pos[VGA_USB_BAR_FILL];
    const Rect& knob = v.bar_pos[VGA_USB_BAR_KNOB];
    blend_background(v, track);
    draw_part(&v.bar_buf[VGA_USB_BAR_TRACK], track, track.w);
    // The knob travels the fill width less its own, and the fill ends under its middle. A fill of
    // 400 and a knob of 20 at 50 percent put the knob at 190 and fill 200 pixels.
    const int f = fill.w > knob.w ? (fill.w - knob.w) * percent / 100 : 0;
    const int shown = f + knob.w / 2 < fill.w ? f + knob.w / 2 : fill.w;
    draw_part(&v.bar_buf[VGA_USB_BAR_FILL], fill, shown);
    draw_part(&v.bar_buf[VGA_USB_BAR_KNOB], Rect{fill.x + f, track.y, knob.w, knob.h}, knob.w);
    const int extra = draw_time(v, played, total);
    int w = track.w + extra;
    if (track.x + w > SCREEN_W) w = SCREEN_W - track.x;
    update_disp(track.x, track.y, w, track.h);
    g_update_playsong_flag = 0;
}

// Nothing happens until a press has been seen. While it is held, the icon under the pointer shows
// its second picture; where the release falls, not the press, picks the action. After true the
// page is gone and v must not be used.
bool usb_media_pointer(const UsbMediaView& v) {
    refresh_window(v);
    const int event = g_msflag & 0xF;
    if (event == EV_PRESS && !*v.press) {
        *v.press = true;
        return false;
    }
    if (!*v.press) return false;
    if (event != EV_RELEASE) {
        for (int i = 0; i < VGA_USB_VIDEO_ICON_MAX; i++) set_icon(v, i, valid_range(v.icon_pos[i]));
        return false;
    }
    *v.press = false;
    if (!valid_range(*v.bg_pos)) {
        usb_page_leave_to_main();
        return true;
    }
    // The icons go back to normal before the action, because the action may leave the page and
    // nothing of it may be drawn after that.
    for (int i = 0; i < VGA_USB_VIDEO_ICON_MAX; i++) set_icon(v, i, false);
    for (int i = 0; i < VGA_USB_VIDEO_ICON_MAX; i++)
        if (valid_range(v.icon_pos[i])) return icon_action(v, i);
    release_elsewhere(v);
    return false;
}

void usb_media_leave(const UsbMediaView& v, int entry) {
    {
        UsbPlayLock lock(g_usb_play_mutex);
        vga_usb_play_kind = 0;
        vga_usb_play_mode = 0;
        g_usb_page_on_tv = 0;
        if (entry == 2 && usb_data != nullptr) {
            STU_USB_DATA* d = usb_data;
            // While the page shows, current is a position in seq; the browser gets a list index
            // back. With seq[1] at 4, current 1 becomes 4, and a value outside the listing becomes
            // 0.
            const int p = d->current >= 0 && d->current < USB_DIR_ENTRIES ? d->current : 0;
            const int e = d->seq[p];
            d->current = e >= 0 && e < d->total ? e : 0;
        }
    }
    if (entry != 2) vga_usb_data_free();
    VGA_3th_Recover_BG(*v.bg_pos, *v.recover_buf, entry == 2 ? 1 : 0);
    g_back_from_full = false;
}

char vga_usb_media_video_type(const char* path) {
    const size_t n = strlen(path);
    char end[5] = {};
    // A path shorter than four characters is taken whole, and the zeroed fifth byte ends the
    // string. SONG.MP3 is compared as .mp3 and gives 4. The cast to unsigned char is needed
    // because tolower is undefined for other negative values than EOF.
    const size_t from = n < 4 ? 0 : n - 4;
    for (size_t i = from; i < n; i++) end[i - from] = (char)tolower((unsigned char)path[i]);
    if (strcmp(end, ".wmv") == 0) return 3;
    if (strcmp(end, ".avi") == 0) return 2;
    if (strcmp(end, ".mp3") == 0 || strcmp(end, ".wma") == 0) return 4;
    if (strcmp(end, ".wav") == 0) return 5;
    return 0;
}
