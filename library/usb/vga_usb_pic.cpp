// The USB picture page: one picture of the shown directory at a time, in the page or full
// screen, and the same picture on the TV while the player is held.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "gl/pictures/picture_loader.h"
#include "library/disc.h"
#include "library/usb/usb_media_view.h"
#include "library/usb/usb_page_icons.h"
#include "playback/next_song.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_strip.h"

// Finds a picture entry in usb_data, loads its file and draws it in the page's preview or over the
// whole screen, and also on the TV. vga_usb_pic_init builds the record and installs the page's
// procedures; vga_usb_pic_proc then turns keys and touches into calls of vga_usb_pic_show, which
// does the finding and drawing. The record lives until vga_usb_pic_esc, which restores the screen
// before freeing it. A song playing at the first picture is held through g_song_play_status and
// given back on leaving.
STRUCT_USB_PIC* stu_usb_pic;  // main thread
// Chooses the drawing area in vga_usb_pic_show and the touch handler in vga_usb_pic_proc. While it
// is true, backup_buf holds the screen to go back to.
bool vga_operate_full;        // main thread

namespace {
constexpr int EV_PRESS = 9, EV_RELEASE = 8;
constexpr int SCREEN_W = 1280, SCREEN_H = 720, TV_W = 720, TV_H = 480;
constexpr uint32_t WHITE = 0xFFFFFFFF, BLUE = 0xFF0000FF, BLACK = 0xFF000000;
// Touch areas of the full screen, x 0 to 299 and 980 to 1279. The 680 columns between them lead
// back to the page.
constexpr Rect LEFT_STRIP{0, 0, 300, 720}, RIGHT_STRIP{980, 0, 300, 720};

void free_record(STRUCT_USB_PIC* p) {
    usb_page_free(&p->bg_buf);
    usb_page_free(&p->recover_buf);
    usb_page_free(&p->backup_buf);
    for (auto& row : p->icon_buf)
        for (NEXUS_SurfaceHandle& h : row) usb_page_free(&h);
    free(p);
}

// The page's background parts as the shared title drawing takes them.
UsbMediaView title_view(STRUCT_USB_PIC* p) {
    // The other members stay zero. The pointers lead into the record, so the view must not outlive
    // it.
    UsbMediaView v{};
    v.bg_pos = &p->bg_pos;
    v.bg_buf = &p->bg_buf;
    v.recover_buf = &p->recover_buf;
    return v;
}

// Only the name is lowered, so the ending must be given in lower case: "A.JPG" matches ".jpg". The
// length test keeps n - e from wrapping round for a short name.
bool ends_with(const char* name, const char* ending) {
    const size_t n = strlen(name), e = strlen(ending);
    if (n < e) return false;
    for (size_t i = 0; i < e; i++)
        if (tolower((unsigned char)name[n - e + i]) != ending[i]) return false;
    return true;
}

// The type is chosen by the file's ending alone; ".jpeg" gives null. The caller owns the surface
// and destroys it.
NEXUS_SurfaceHandle load(char* path) {
    if (ends_with(path, ".jpg")) return jpg_to_surface(path);
    if (ends_with(path, ".bmp")) return bmp_to_surface(path);
    if (ends_with(path, ".png")) return png_to_surface(path);
    return nullptr;
}

// The first picture entry from from to to (inclusive), stepping by step (1 or -1); -1 when none.
int find_picture(int from, int to, int step) {
    // Indexes outside the listing are skipped, so callers may start at -1 or at total.
    for (int e = from; step > 0 ? e <= to : e >= to; e += step)
        if (e >= 0 && e < usb_data->total && usb_data->list[e].flag == USB_DIR_TYPE_PIC) return e;
    return -1;
}

// The picture entry of mode from current; current itself when it is the only one.
int next_picture(int mode) {
    const int total = usb_data->total;
    int cur = usb_data->current;
    if (cur > total) cur = total;
    if (cur < 0) cur = 0;
    if (total == 0) return cur;
    int found;
    // Backward, then round from the end. With five entries, pictures at 1 and 4 and current 1,
    // entry 0 is no picture, so the second search runs from 4 and finds it.
    if (mode == 1) {
        found = find_picture(cur - 1, 0, -1);
        if (found < 0) found = find_picture(total - 1, cur, -1);
    } else {
        // Mode 2 starts behind the current entry, while mode 0 starts on it and so keeps a current
        // picture. The second search includes cur, so a sole picture finds itself again.
        found = find_picture(mode == 2 ? cur + 1 : cur, total - 1, 1);
        if (found < 0) found = find_picture(0, cur, 1);
    }
    return found >= 0 ? found : cur;
}

// Stops a playing song for the pictures: the player is held until the page is left.
void hold_player() {
    Stop_Marquee();
    char playing = 0;
    // The exchange works only from 0 to 4, so later pictures find 4 and send no second key. The 4
    // also tells vga_usb_pic_esc that this page holds the player.
    if (g_song_play_status.compare_exchange_strong(playing, 4)) SendIR(25);
}

void picture_on_tv(NEXUS_SurfaceHandle* pic, int w, int h) {
    // Held to the end of the function, so no other drawing under this mutex falls between the
    // black fill and the picture.
    OsdDrawTurn pixels(g_osd_draw_mutex);
    TV_FillSurface(0, 0, TV_W, TV_H, BLACK);
    // The picture is stretched over the full TV area; vga_usb_pic_fit serves the page and its full
    // screen alone.
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, pic, 0, 0, w, h, nullptr, 0, 0, 0, 0, &g_surface_TV, 0, 0, TV_W, TV_H,
                     NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
}

// Stands in for the picture on both screens whenever vga_usb_pic_show got no surface.
void show_message() {
    char text[32];
    snprintf(text, sizeof text, "%s", g_SetupData.Language == '2' ? "Image Too Big" : "图片太大");
    const int w = str_to_buf(32, text, WHITE, BLUE, '0');
    DPRINTF(3, "len = %d\n", w);
    NEXUS_SurfaceHandle* surface = vga_3th_song_text_surface();
    // The same text goes to both screens, so the narrower TV sets the limit. A width of 200 is
    // drawn from x 540 on the page's screen and from 260 on the TV.
    const bool drawable = surface != nullptr && *surface != nullptr && w > 0 && w <= TV_W;
    if (drawable)
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, surface, 0, 0, w, 32, &g_surface_tbuf, (SCREEN_W - w) / 2, 344, w, 32,
                         &g_surface_tbuf, (SCREEN_W - w) / 2, 344, w, 32, NEXUS_BlitColorOp_eUseSourceAlpha,
                         NEXUS_BlitAlphaOp_eCombine);
    hold_player();
    OsdDrawTurn pixels(g_osd_draw_mutex);
    TV_FillSurface(0, 0, TV_W, TV_H, BLACK);
    if (drawable)
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, surface, 0, 0, w, 32, &g_surface_TV, (TV_W - w) / 2, 224, w, 32,
                         &g_surface_TV, (TV_W - w) / 2, 224, w, 32, NEXUS_BlitColorOp_eUseSourceAlpha,
                         NEXUS_BlitAlphaOp_eCombine);
}

void enter_full_screen() {
    STRUCT_USB_PIC* p = stu_usb_pic;
    vga_strip_pause();
    vga_operate_full = true;
    // The copy must be taken before vga_usb_pic_show, which fills the screen with black once the
    // flag is set.
    vga_copy(&g_surface_tbuf, 0, 0, &p->backup_buf, 0, 0, SCREEN_W, SCREEN_H);
    vga_usb_pic_show(0);
}

// Back to the page as it was; show false only restores it (the page is being left).
void leave_full_screen(bool show) {
    STRUCT_USB_PIC* p = stu_usb_pic;
    // Cleared first, so the vga_usb_pic_show below draws into the preview and not over the whole
    // screen.
    vga_operate_full = false;
    vga_strip_resume();
    vga_copy(&p->backup_buf, 0, 0, &g_surface_tbuf, 0, 0, SCREEN_W, SCREEN_H);
    // The copy still shows the picture from before the full screen; this draws the one reached
    // since, with its title.
    if (show) vga_usb_pic_show(0);
    // vga_usb_pic_show updates the preview area alone, but the copy changed the whole screen.
    update_disp(0, 0, SCREEN_W, SCREEN_H);
}
}  // namespace

// Shrinks to fit and centres, but never enlarges. For 4000x1000 in 1280x720 the height is below
// 4000 * 720 / 1280 = 2250, so the width decides: 1280x320 at y 200. For 1000x2000 the height
// decides: 360x720 at x 460. The area's sides must be above zero.
Rect vga_usb_pic_fit(int w, int h, Rect area) {
    // The products of two sides are formed in 64 bits, so large pictures do not overflow an int.
    long long fw = w, fh = h;
    if (w > area.w || h > area.h) {
        if ((long long)h < (long long)w * area.h / area.w) {
            fw = area.w;
            fh = (long long)h * area.w / w;
        } else {
            fh = area.h;
            fw = (long long)w * area.h / h;
        }
    }
    // A very flat or narrow picture can round to nothing: 10000x1 in 1280x720 gives height 0,
    // which becomes 1.
    if (fw < 1) fw = 1;
    if (fh < 1) fh = 1;
    return Rect{area.x + (area.w - (int)fw) / 2, area.y + (area.h - (int)fh) / 2, (int)fw, (int)fh};
}

// Flag 1 frees, another value loads, with 1 for success and -1 for failure. As in the browser
// page, the old record goes first and stu_usb_pic is set after everything has succeeded.
int vga_usb_pic_read_icon(int flag) {
    if (flag == 1) {
        if (stu_usb_pic != nullptr) free_record(stu_usb_pic);
        stu_usb_pic = nullptr;
        return 1;
    }
    if (stu_usb_pic != nullptr) vga_usb_pic_read_icon(1);
    UsbPagePack pack("vga_usb_pic.pcx");
    if (!pack.opened()) return -1;
    auto* p = static_cast<STRUCT_USB_PIC*>(calloc(1, sizeof(STRUCT_USB_PIC)));
    if (p == nullptr) {
        printf("malloc stu_usb_pic fail\n");
        return -1;
    }
    // The reads must keep this order, with bg_pos first because the later rects take its corner
    // and the pictures take the sizes read here.
    pack.rect(&p->bg_pos);
    for (Rect& r : p->icon_pos) pack.rect(&r, p->bg_pos.x, p->bg_pos.y);
    pack.rect(&p->preview_pos, p->bg_pos.x, p->bg_pos.y);
    pack.rect(&p->title_pos, p->bg_pos.x, p->bg_pos.y);
    pack.picture(&p->bg_buf, p->bg_pos.w, p->bg_pos.h);
    for (int i = 0; i < VGA_USB_PIC_ICON_MAX; i++)
        for (int k = 0; k < 2; k++) pack.picture(&p->icon_buf[k][i], p->icon_pos[i].w, p->icon_pos[i].h);
    if (pack.good()) {
        p->recover_buf = usb_page_surface(p->bg_pos.w, p->bg_pos.h);
        // Made at opening, so going full screen later needs no allocation that could fail.
        p->backup_buf = usb_page_surface(SCREEN_W, SCREEN_H);
    }
    if (!pack.good() || p->recover_buf == nullptr || p->backup_buf == nullptr) {
        DPRINTF(1, "Reading Picture:%s ", pack.path());
        DPRINTF(1, "Open file ERR:%s", "bad pack");
        free_record(p);
        return -1;
    }
    stu_usb_pic = p;
    return 1;
}

void vga_usb_pic_init(int) {
    if (VEXO_CUR_INIT_PROC == vga_usb_pic_init) return;
    // The listing and the current entry come from the browser page; this page makes neither.
    if (usb_data == nullptr) {
        printf("usb_data NUll \n");
        return;
    }
    if (vga_usb_pic_read_icon(0) < 0) return;
    // From here on nothing returns early, so the page is current only with a complete record.
    VEXO_CUR_INIT_PROC = vga_usb_pic_init;
    VEXO_CUR_PROC_MOUSE = vga_usb_pic_proc;
    VEXO_ESC_PROC = vga_usb_pic_esc;
    STRUCT_USB_PIC* p = stu_usb_pic;
    const Rect& b = p->bg_pos;
    // Saves the screen below the page before the background is blended over it.
    VGA_3th_Save_BG(b, p->recover_buf);
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &p->bg_buf, 0, 0, b.w, b.h, &p->recover_buf, 0, 0, b.w, b.h,
                     &g_surface_tbuf, b.x, b.y, b.w, b.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
    for (int i = 0; i < VGA_USB_PIC_ICON_MAX; i++) {
        p->state[i] = false;
        usb_page_draw_icon(stu_usb_pic, i, false);
    }
    // An empty view_pos stops vga_usb_pic_keys from going full screen before a picture has been
    // drawn.
    p->view_pos = Rect{};
    vga_operate_full = false;
    g_usb_page_on_tv = USB_DIR_TYPE_PIC;
    DPRINTF(3, "usb_data->total = %d", usb_data->total);
    vga_usb_pic_show(0);
    update_disp(b.x, b.y, b.w, b.h);
    p->press = false;
}

// Mode 1 shows the previous picture, 2 the next and 0 the current one. The area is cleared first,
// then the picture or a message is drawn on both screens.
void vga_usb_pic_show(int mode) {
    STRUCT_USB_PIC* p = stu_usb_pic;
    if (p == nullptr || usb_data == nullptr) return;
    // Stored back, so the next step starts here and the browser reopens at the page holding this
    // entry.
    usb_data->current = next_picture(mode);
    const int cur = usb_data->current;
    char path[USB_DIR_PATH_BYTES];
    vga_usb_dir_path(usb_data, path, sizeof path);
    const size_t used = strlen(path);
    // With an empty listing the name is empty, so the path ends in a slash, load() finds no known
    // ending and the message is shown.
    const char* name = cur < usb_data->total ? usb_data->list[cur].path : "";
    // A path that does not fit is emptied, so a cut name is never opened.
    if (snprintf(path + used, sizeof path - used, "/%s", name) >= (int)(sizeof path - used)) path[0] = '\0';
    DPRINTF(3, "path[%s]", path);
    Rect area = p->preview_pos;
    if (vga_operate_full) {
        area = Rect{0, 0, SCREEN_W, SCREEN_H};
        vga_3th_surface_fill(&g_surface_tbuf, area, BLACK);
    } else {
        // The background surfaces start at the page's corner, so screen positions are shifted: a
        // preview at x 140 in a page at x 100 is taken from x 40.
        const int x = area.x - p->bg_pos.x, y = area.y - p->bg_pos.y;
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &p->bg_buf, x, y, area.w, area.h, &p->recover_buf, x, y, area.w,
                         area.h, &g_surface_tbuf, area.x, area.y, area.w, area.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                         NEXUS_BlitAlphaOp_eCombine);
    }
    NEXUS_SurfaceHandle pic = path[0] != '\0' ? load(path) : nullptr;
    if (pic != nullptr) {
        NEXUS_SurfaceCreateSettings cs;
        NEXUS_Surface_GetCreateSettings(pic, &cs);
        DPRINTF(3, "create.w = %d, create_h=%d", cs.width, cs.height);
        // Kept in the record because vga_usb_pic_keys tests touches against the picture as drawn,
        // not against the whole preview.
        p->view_pos = vga_usb_pic_fit(cs.width, cs.height, area);
        const Rect& v = p->view_pos;
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &pic, 0, 0, cs.width, cs.height, nullptr, 0, 0, 0, 0, &g_surface_tbuf,
                         v.x, v.y, v.w, v.h, NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
        hold_player();
        picture_on_tv(&pic, cs.width, cs.height);
        // Both blits read this surface, so it can go only after the TV has its picture.
        NEXUS_Surface_Destroy(pic);
    } else {
        show_message();
    }
    update_disp(area.x, area.y, area.w, area.h);
    // The full screen has no title; leave_full_screen draws it by showing the picture again.
    if (!vga_operate_full) vga_usb_pic_title(const_cast<char*>(name), p->title_pos);
}

void vga_usb_pic_title(char* string, Rect rects) {
    if (stu_usb_pic != nullptr) usb_media_title(title_view(stu_usb_pic), string, rects);
}

void vga_usb_pic_proc(void) {
    if (stu_usb_pic == nullptr) return;
    // Opened between two items, the page finds the next one running once the player starts it:
    // it is held as a song playing at the first picture, and the picture goes back over what the
    // item's start drew on the TV.
    if (g_song_play_status.load() == 0) vga_usb_pic_show(0);
    if (g_keyflag == 178) vga_usb_pic_show(1);
    if (g_keyflag == 181) vga_usb_pic_show(2);
    // Entry 1 restores the screen, from the full screen too, and frees the record, so the touch
    // handlers below must not run.
    if (vga_usb_local_dir_detect() == -1) {
        VEXO_ESC_PROC(1);
        vga_usb_found_init(0);
        return;
    }
    if (vga_operate_full)
        vga_usb_pic_full_Keys();
    else
        vga_usb_pic_keys();
}

// Acts on release. While a press is held, an icon is lit just when the pointer is on it, as no
// setting keeps one lit here.
void vga_usb_pic_keys(void) {
    STRUCT_USB_PIC* p = stu_usb_pic;
    if (p == nullptr) return;
    const int event = g_msflag & 0xF;
    if (event == EV_PRESS && !p->press) {
        p->press = true;
        return;
    }
    if (!p->press) return;
    if (event != EV_RELEASE) {
        for (int i = 0; i < VGA_USB_PIC_ICON_MAX; i++) usb_page_set_icon(stu_usb_pic, i, valid_range(p->icon_pos[i]));
        return;
    }
    p->press = false;
    if (!valid_range(p->bg_pos)) {
        usb_page_leave_to_main();
        return;
    }
    DPRINTF(4, "in bg range..\n");
    // The icons go back to their first pictures before the action, because leaving the page frees
    // the record.
    for (int i = 0; i < VGA_USB_PIC_ICON_MAX; i++) usb_page_set_icon(stu_usb_pic, i, false);
    for (int i = 0; i < VGA_USB_PIC_ICON_MAX; i++) {
        if (!valid_range(p->icon_pos[i])) continue;
        switch (i) {
        case VGA_USB_PIC_ICON_PAGE_UP: vga_usb_pic_show(1); DPRINTF(3, "i=%d", i); break;
        case VGA_USB_PIC_ICON_PAGE_DN: vga_usb_pic_show(2); DPRINTF(3, "i=%d", i); break;
        case VGA_USB_PIC_ICON_RETURN:
            // Entry 2 keeps usb_data, and the same value tells vga_usb_init to show the listing at
            // the current entry. p is no longer valid here.
            VEXO_ESC_PROC(2);
            vga_usb_init(2);
            break;
        default: usb_page_leave_to_main(); break;
        }
        return;
    }
    // Reached when no icon was hit: a touch on the drawn picture itself opens the full screen.
    if (p->view_pos.w > 0 && valid_range(p->view_pos)) enter_full_screen();
}

// Movement is ignored here. A release turns the picture in the side strips and stays in full
// screen, while one elsewhere returns to the page.
void vga_usb_pic_full_Keys(void) {
    STRUCT_USB_PIC* p = stu_usb_pic;
    if (p == nullptr) return;
    const int event = g_msflag & 0xF;
    if (event == EV_PRESS) {
        p->press = true;
        return;
    }
    if (event != EV_RELEASE || !p->press) return;
    p->press = false;
    if (valid_range(LEFT_STRIP))
        vga_usb_pic_show(1);
    else if (valid_range(RIGHT_STRIP))
        vga_usb_pic_show(2);
    else
        leave_full_screen(true);
}

void vga_usb_pic_esc(int entry) {
    // Comes first because VGA_3th_Recover_BG below is given the page's rectangle alone. False
    // avoids loading a picture for a page that is closing.
    if (stu_usb_pic != nullptr && vga_operate_full) leave_full_screen(false);
    if (entry != 2) vga_usb_data_free();
    // Needs recover_buf, which the next call frees.
    if (stu_usb_pic != nullptr) VGA_3th_Recover_BG(stu_usb_pic->bg_pos, stu_usb_pic->recover_buf, entry == 2 ? 1 : 0);
    vga_usb_pic_read_icon(1);
    g_usb_page_on_tv = 0;
    char held = 4;
    // Sends the key only if the status is still the 4 set by hold_player; with another value
    // neither status nor player is touched.
    if (g_song_play_status.compare_exchange_strong(held, 1)) SendIR(25);
}
