// The singer page's three page pictures (previous, current, next): names drawn here, frames and
// pictures composed by the picture worker on request; the page shown, turned and repainted.
// Main thread.
#include <algorithm>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "gl/render_requests.h"
#include "vexo_vga/3d_ui/browse/picture_worker.h"
#include "vexo_vga/3d_ui/browse/page_rotate.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_text.h"
#include "vexo_vga/frame/vga_surface.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr char kFramePath[] = "/mnt/vod_tolm/vexo/img_new/frame.pcx";
// The scratch strip takes the last 24 rows of the 394-row picture, from 370 on; the lower tiles
// stop at 197 + 172 = 369.
constexpr int kTileW = 132, kTileH = 172, kStripY = 137, kStripH = 35, kNameY = 143, kScratchY = 370, kCharW = 12;

// While the search handler is installed, Show_SingerList_3th fills the back buffer without
// publishing it.
bool search_open() { return VEXO_CUR_PROC_MOUSE == VGA_3th_Search_proc; }
int total() { return std::clamp(singer.total, 0, 12); }
// Wraps to the last page, and gives 0 when there are no pages; next_page likewise returns 0 for a
// single page.
int prev_page(int p) { return p <= 0 ? std::max(VGA_SingerTPage - 1, 0) : p - 1; }
int next_page(int p) { return p + 1 >= VGA_SingerTPage ? 0 : p + 1; }

void blend_over_clean(NEXUS_SurfaceHandle page) {
    const Rect& a = singer.area;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &page, 0, 0, a.w, a.h, &g_tmp_tbuf.surface[2], a.x, a.y, a.w, a.h,
                     &g_surface_tbuf, a.x, a.y, a.w, a.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}

void page_bar_numbers() {
    g_show_bar_page_all = VGA_SingerTPage;
    g_show_bar_page_each = VGA_SingerCurrent_Page;
}

void clear_states() {
    for (int& s : singer.list_state) s = 0;
}

void request_page(int mode, int page, int limit) { singer_pic_request(PIC_SINGER_PAGE_REQUEST, mode, page, limit); }

// Half of a page's names (tiles first .. first + 5) through the scratch strip of dst.
void names_of_half(int page, int limit, int first, NEXUS_SurfaceHandle dst, const NEXUS_SurfaceMemory& m) {
    char text[6 * 10 + 1] = {};
    int start[6] = {}, bytes[6] = {}, used = 0;
    for (int i = first; i < first + 6 && i < total(); i++) {
        const int p = total() * page + i;
        // A skipped tile keeps a byte count of 0, so its strip is still painted below but without
        // a name.
        if (i >= limit || p >= VGA_SingerListCount || g_SingerData == nullptr) continue;
        const SINGERDATA& s = g_SingerData[search_singer_result[p]];
        int n = (int)sizeof s.sname;
        while (n > 0 && s.sname[n - 1] == ' ') n--;
        start[i - first] = used;
        bytes[i - first] = n;
        memcpy(text + used, s.sname, (size_t)n);
        used += n;
    }
    const int width = singer.area.w;
    const int rows = (int)(m.bufferSize / m.pitch);
    // The CPU writes straight into the picture, so the text must fit its width, its rows and its
    // pitch at 4 bytes a pixel. If it does not, the page gets empty name strips.
    const bool strip_fits = used * kCharW <= width && kScratchY + 24 <= rows && width * 4 <= (int)m.pitch;
    auto* scratch = reinterpret_cast<uint32_t*>(static_cast<char*>(m.buffer) + (size_t)kScratchY * m.pitch);
    // The text is right-aligned: 20 bytes take 240 pixels and start at 1032 - 240 = 792.
    const int x0 = width - used * kCharW;
    if (used > 0 && strip_fits) {
        text[used] = '\0';
        show_str24v_string(0xFFFFFFFFu, 0xFF000000u, text, scratch + x0, nullptr, (int)(m.pitch / 4));
        NEXUS_Surface_Flush(dst);
    }
    for (int i = first; i < first + 6 && i < total(); i++) {
        const Rect& c = singer.pic_c[i];
        if (g_SingerBase_Surface != nullptr)
            Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_SingerBase_Surface, 0, kStripY, kTileW, kStripH, nullptr, 0,
                             0, 0, 0, &dst, c.x, c.y + kStripY, kTileW, kStripH, NEXUS_BlitColorOp_eCopySource,
                             NEXUS_BlitAlphaOp_eCopySource);
        const int w = bytes[i - first] * kCharW;
        if (w == 0 || used == 0 || !strip_fits) continue;
        const int sx = x0 + start[i - first] * kCharW, dx = c.x + (c.w - w) / 2, dy = c.y + kNameY;
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &dst, sx, kScratchY, w, 24, &dst, dx, dy, w, 24, &dst, dx, dy, w,
                         24, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
        // The strip is part of the page picture, so text left in it would show below the tiles and
        // under the other half's names.
        for (int y = 0; y < 24; y++) memset(scratch + (size_t)y * (m.pitch / 4) + sx, 0, (size_t)w * 4);
    }
    if (used > 0 && strip_fits) NEXUS_Surface_Flush(dst);
}

// The worker's mode numbers differ from the picture indices: the current picture 1 is mode 0, the
// previous picture 0 is mode 1, the next picture 2 is mode 2. Null or another surface gives -1.
int picture_mode(NEXUS_SurfaceHandle dst) {
    for (int k = 0; k < 3; k++)
        if (dst != nullptr && dst == g_SingerPicture_Surface[k]) return k == 1 ? 0 : k == 0 ? 1 : 2;
    return -1;
}

void ensure(NEXUS_SurfaceHandle& h, int w, int height) {
    if (h == nullptr) h = vexo_surface_create(w, height);
}
}  // namespace

int singer_page_tiles(int page) {
    const int t = total();
    if (t == 0) return 0;
    // With 30 singers and 12 tiles, pages 0 and 1 hold 12 and page 2 holds 30 % 12 = 6. With 24
    // the remainder is 0, so the last page is set to a full 12.
    int n = VGA_SingerListCount % t;
    if (page < VGA_SingerTPage - 1 || (n == 0 && page == VGA_SingerTPage - 1)) n = t;
    return n;
}

void singer_pic_request(int code, int mode, int page, int limit) {
    // There is one set of request values, so waiting first keeps them from changing under a
    // request still being worked on.
    song_pic_wait_idle();
    g_singer_song_mode.store(mode, std::memory_order_relaxed);
    g_singer_song_page.store(page, std::memory_order_relaxed);
    g_singer_song_limit.store(limit, std::memory_order_relaxed);
    // Stored last with release order, so a reader that loads the code with acquire order also sees
    // the mode, page and limit stored before it.
    g_songlist_pic_flag.store(code, std::memory_order_release);
    song_pic_wake();
}

void singer_page_surfaces_free(void) {
    auto destroy = [](NEXUS_SurfaceHandle& h) {
        if (h != nullptr) NEXUS_Surface_Destroy(h);
        h = nullptr;
    };
    const std::lock_guard<std::mutex> surfaces(g_singer_surfaces_mutex);
    for (NEXUS_SurfaceHandle& h : g_SingerPicture_Surface) destroy(h);
    destroy(g_SingerBase_Surface);
    for (NEXUS_SurfaceHandle& h : g_Singer_Surface) destroy(h);
}

long singer_page_surfaces(void) {
    singer.area = Rect{81, 188, 1032, 394};
    for (int i = 0; i < 12; i++) singer.pic_c[i] = Rect{172 * (i % 6), 197 * (i / 6), kTileW, kTileH};
    const std::lock_guard<std::mutex> surfaces(g_singer_surfaces_mutex);
    for (NEXUS_SurfaceHandle& h : g_SingerPicture_Surface) ensure(h, singer.area.w, singer.area.h);
    ensure(g_SingerBase_Surface, kTileW, kTileH);
    long frame_bytes = -1;
    if (FILE* f = plat_fopen(kFramePath, "rb")) {
        NEXUS_SurfaceMemory m;
        NEXUS_Surface_GetMemory(g_SingerBase_Surface, &m);
        // The file is read straight in as pixels, at most 132 * 172 * 4 = 90816 bytes and no more
        // than the surface holds. A short file gives a smaller result; -1 means it could not be
        // opened.
        const size_t want = std::min((size_t)kTileW * kTileH * 4, m.buffer != nullptr ? (size_t)m.bufferSize : 0);
        frame_bytes = (long)fread(m.buffer, 1, want, f);
        fclose(f);
    }
    NEXUS_Surface_Flush(g_SingerBase_Surface);
    for (int i = 0; i < total(); i++) ensure(g_Singer_Surface[i], kTileW, 140);
    // ensure keeps a surface that already exists, so a picture may still hold an old page and is
    // zeroed here.
    for (NEXUS_SurfaceHandle h : g_SingerPicture_Surface) {
        NEXUS_SurfaceHandle s = h;
        vga_3th_surface_fill(&s, Rect{0, 0, singer.area.w, singer.area.h}, 0);
    }
    return frame_bytes;
}

void singer_list_get_new(int page, int limit, NEXUS_SurfaceHandle dst_surface) {
    if (dst_surface == nullptr) return;
    NEXUS_SurfaceMemory m;
    NEXUS_Surface_GetMemory(dst_surface, &m);
    if (m.buffer == nullptr || m.pitch == 0) return;
    // Six names of 10 bytes take up to 720 pixels of the 1032 available; all twelve could need
    // 1440, hence the two passes.
    names_of_half(page, limit, 0, dst_surface, m);
    names_of_half(page, limit, 6, dst_surface, m);
}

void get_singer_page(int page, NEXUS_SurfaceHandle dst_surface) {
    const int mode = picture_mode(dst_surface);
    if (mode < 0) return;
    const int limit = singer_page_tiles(page);
    // Posting first lets the worker compose frames and pictures while the names are drawn here;
    // the wait at the end means the caller gets a complete page.
    request_page(mode, page, limit);
    singer_list_get_new(page, limit, dst_surface);
    singer_pic_wait_done();
}

void Show_SingerList_3th(int xmode) {
    const Rect& a = singer.area;
    if (VGA_SingerListCount <= 0) {
        VGA_SingerCLimit = 0;
        g_show_bar_page_all = g_show_bar_page_each = 0;
        vga_copy(&g_tmp_tbuf.surface[2], a.x, a.y, &g_surface_tbuf, a.x, a.y, a.w, a.h);
        if (!search_open()) {
            vga_3th_notice_text(msg[13], a.x, a.y + (a.h - 32) / 2, a.w);
            update_disp(a.x, a.y, a.w, a.h);
        }
        return;
    }
    // Mode -1 is a first showing, 0 a repaint, 1 the previous page and 2 the next.
    if (xmode < -1 || xmode > 2 || g_SingerPicture_Surface[1] == nullptr) return;
    int current = VGA_SingerCurrent_Page, prev = prev_page(current), next = next_page(current);
    if (xmode == 1) {
        current = VGA_SingerCurrent_Page = prev_page(current);
        prev = prev_page(current);
    } else if (xmode == 2) {
        current = VGA_SingerCurrent_Page = next_page(current);
        next = next_page(current);
    }
    VGA_SingerCLimit = singer_page_tiles(current);
    NEXUS_SurfaceHandle* pic = g_SingerPicture_Surface;
    if (xmode <= 0) {
        g_Singer_VGA_Page_Current = &singer.buf[0];
        g_Singer_VGA_Page_Dn = &singer.buf[1];
        g_Singer_VGA_Page_Up = &singer.buf[2];
        g_Slide_Current = &Slide_buf[0];
        g_Slide_Dn = &Slide_buf[1];
        g_Slide_Up = &Slide_buf[2];
        request_page(0, current, VGA_SingerCLimit);
        singer_list_get_new(current, VGA_SingerCLimit, pic[1]);
        singer_pic_wait_done();
        if (xmode == -1 && !search_open()) Set_3D_Mode(-1);
    } else {
        // The neighbour was composed by an earlier call, so a turn only exchanges handles and
        // needs no request for the page shown.
        page_rotate(xmode, pic[1], pic[0], pic[2]);
        page_rotate(xmode, g_Singer_VGA_Page_Current, g_Singer_VGA_Page_Up, g_Singer_VGA_Page_Dn);
    }
    const int prev_limit = singer_page_tiles(prev), next_limit = singer_page_tiles(next);
    blend_over_clean(pic[1]);
    if (!search_open()) update_disp(a.x, a.y, a.w, a.h);
    page_bar_numbers();
    // After a step forward the old current page already serves as the previous picture, and after
    // a step back as the next one, so only the missing neighbour is composed.
    if (xmode != 2) {
        request_page(1, prev, prev_limit);
        singer_list_get_new(prev, prev_limit, pic[0]);
    }
    // This uses the time the worker spends on the previous page. The request for the next page has
    // to wait until that one is done.
    if (xmode != 1) singer_list_get_new(next, next_limit, pic[2]);
    if (!search_open()) show_page_bar(0);
    singer_pic_wait_done();
    if (xmode != 1) {
        request_page(2, next, next_limit);
        singer_pic_wait_done();
    }
    clear_states();
    Set_3D_Mode((char)std::max(xmode, 0));
    // The late repaint, also when the song list is empty.
    list_repaint_request(0);
}

// Composes just the current page and leaves it unpublished in the back buffer;
// get_up_down_singer_page composes the two neighbours.
void show_search_singer_page(void) {
    VGA_SingerCLimit = singer_page_tiles(VGA_SingerCurrent_Page);
    get_singer_page(VGA_SingerCurrent_Page, g_SingerPicture_Surface[1]);
    if (g_SingerPicture_Surface[1] != nullptr) blend_over_clean(g_SingerPicture_Surface[1]);
    page_bar_numbers();
    clear_states();
    Set_3D_Mode(0);
    list_repaint_request(0);
}

void get_up_down_singer_page(void) {
    get_singer_page(prev_page(VGA_SingerCurrent_Page), g_SingerPicture_Surface[0]);
    get_singer_page(next_page(VGA_SingerCurrent_Page), g_SingerPicture_Surface[2]);
    DPRINTF(1, "SHOW UP PAGE AND DOWN PAGE SINGER");
}

void update_display_and_wait_next_page(int mode) {
    DPRINTF(1, "mode=%d", mode);
    const Rect& a = singer.area;
    // The visible page goes out before the wait, so a neighbour still being composed does not
    // delay it.
    if (g_SingerPicture_Surface[1] != nullptr) blend_over_clean(g_SingerPicture_Surface[1]);
    update_disp(a.x, a.y, a.w, a.h);
    page_bar_numbers();
    show_page_bar(0);
    singer_pic_wait_done();
    Set_3D_Mode((char)mode);
}
