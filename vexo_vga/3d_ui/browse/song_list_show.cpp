// The page drawing of every 3-D song list: a rebuild of the current page and both neighbours,
// or a turn that shows the neighbour and rebuilds only the page beyond it; the pictures come
// from the picture worker through the hand-over words. Main thread.
#include "core/log/vexo_debug.h"
#include "gl/render_requests.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/browse/song_name_roll.h"
#include "core/boot/platform_init.h"
#include "vexo_vga/3d_ui/browse/page_rotate.h"
#include "vexo_vga/3d_ui/browse/picture_worker.h"
#include "vexo_vga/3d_ui/browse/song_list_page.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_text.h"
#include "vexo_vga/vexo_vga.h"

// Main thread and picture worker: the request code is stored last (release) and loaded first
// (acquire); the parameters travel with it.
std::atomic<int> g_songlist_pic_flag{PIC_SONGS_DONE};
// The three request parameters carry no synchronisation of their own; they are consistent only for
// a reader that has first seen the request code in g_songlist_pic_flag.
std::atomic<int> g_singer_song_mode;
std::atomic<int> g_singer_song_page;
std::atomic<int> g_singer_song_limit;

namespace {
// The limit holds for each wait, not for a whole build: a rebuild can wait up to four times, so
// about four seconds of main thread time.
constexpr unsigned kWaitLimitMs = 1000;

// Either final code counts as idle. PIC_SONGS_CURRENT_DONE (4) does not, because the neighbour
// pages are still to come.
bool worker_idle() {
    const int flag = g_songlist_pic_flag.load(std::memory_order_acquire);
    return flag == PIC_SONGS_DONE || flag == PIC_SINGERS_DONE;
}

// Waits in step_ms steps until done() or the limit; false when the limit came first.
template <typename Done>
bool wait_worker(unsigned step_ms, Done done) {
    // done() is tested before the clock, so finished work returns without sleeping, and work that
    // ends during the last sleep still counts as done.
    const uint64_t end = plat_clock_ms() + kWaitLimitMs;
    while (!done()) {
        if (plat_clock_ms() >= end) return false;
        BKNI_Sleep(step_ms);
    }
    return true;
}

bool cloud_page() { return VEXO_CUR_INIT_PROC == VGA_3th_Init_ServerSong; }
bool search_open() { return VEXO_CUR_PROC_MOUSE == VGA_3th_Search_proc; }

// The worker fills the slides itself on every page but the cloud song page.
void wait_pictures() {
    // The result is dropped on purpose of progress: after a timeout the page is composed with
    // whatever the slide holds by then.
    if (!cloud_page()) song_pic_wait_done();
}

// The page says that it has no song, as the TV's lists do; the search panel says so itself.
void empty_list() {
    // With no tiles and no pages set, code that loops up to VGA_SongCLimit finds nothing to draw.
    VGA_SongCLimit = 0;
    g_show_bar_page_all = g_show_bar_page_each = 0;
    g_Song_Page_Current = &singer.buf[0];
    const Rect& a = song.area;
    if (!search_open()) {
        // The clean background goes over the tile area first, or the tiles of the previous list
        // would stay behind the notice.
        vga_copy(&g_tmp_tbuf.surface[2], a.x, a.y, &g_surface_tbuf, a.x, a.y, a.w, a.h);
        vga_3th_notice_text(msg[14], a.x, a.y + (a.h - 32) / 2, a.w);
        show_page_bar(1);
    }
    update_disp(a.x, a.y, a.w, a.h);
}

// Turns rotate the six pointers, so after some turns any buffer may be the current one. A rebuild
// returns them to the fixed order and clears the 3 x 3 grid of each slide, which removes the old
// texts and pictures together.
void fresh_pointers() {
    const int w = 3 * song.sl_c[0].w, h = 3 * song.sl_c[0].h;
    for (Singer_Slide& s : Slide_buf) vga_3th_surface_fill(&s.surface, Rect{0, 0, w, h}, 0);
    g_Song_Page_Current = &singer.buf[0];
    g_Song_Page_Dn = &singer.buf[1];
    g_Song_Page_Up = &singer.buf[2];
    g_Slide_Current = &Slide_buf[0];
    g_Slide_Dn = &Slide_buf[1];
    g_Slide_Up = &Slide_buf[2];
}

}  // namespace

void song_page_show_current(void) {
    if (g_Song_Page_Current == nullptr) return;  // a turn before any build
    const Rect& a = song.area;
    // The page surface starts at (0, 0) while the screen area starts at (a.x, a.y); background and
    // target therefore share coordinates and the source does not.
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_Song_Page_Current->surface, 0, 0, a.w, a.h, &g_tmp_tbuf.surface[0],
                     a.x, a.y, a.w, a.h, &g_surface_tbuf, a.x, a.y, a.w, a.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
    update_disp(a.x, a.y, a.w, a.h);
}
void song_pic_request(int mode, int page, int limit, bool start) {
    // Relaxed stores are enough here because the release store of the code below publishes them.
    // Moving that store up would let the worker read the parameters of an earlier request.
    g_singer_song_mode.store(mode, std::memory_order_relaxed);
    g_singer_song_page.store(page, std::memory_order_relaxed);
    g_singer_song_limit.store(limit, std::memory_order_relaxed);
    if (start) {
        g_songlist_pic_flag.store(PIC_SONGS_REQUEST, std::memory_order_release);
        song_pic_wake();
    }
}

// Only PIC_SONGS_DONE ends this wait, not the singer code. A posted request has already replaced
// an older done code with PIC_SONGS_REQUEST, so a stale answer cannot end the wait early.
bool song_pic_wait_done(void) {
    if (wait_worker(10, [] { return g_songlist_pic_flag.load(std::memory_order_acquire) == PIC_SONGS_DONE; }))
        return true;
    DPRINTF(1, "the picture worker did not finish the song pictures within %u ms", kWaitLimitMs);
    return false;
}

bool singer_pic_wait_done(void) {
    if (wait_worker(10, [] { return g_songlist_pic_flag.load(std::memory_order_acquire) == PIC_SINGERS_DONE; }))
        return true;
    DPRINTF(1, "the picture worker did not finish the singer pictures within %u ms", kWaitLimitMs);
    return false;
}

bool song_pic_wait_idle(void) {
    if (wait_worker(2, worker_idle)) return true;
    DPRINTF(1, "the picture worker stayed busy (%d) for %u ms", g_songlist_pic_flag.load(), kWaitLimitMs);
    return false;
}

// Mode 0 builds three pages; modes 1 and 2 rotate the built ones, show the new current page at
// once and then build only the neighbour beyond it. On the cloud page requests are recorded but
// never posted, and no wait takes place.
void Show_SongList_3th(int xmode) {
    RestartSongNameThread();
    const bool cloud = cloud_page();
    // A request still running writes into slides that are about to be cleared or rotated, so it
    // has to end first. The tile limit is 0 meanwhile and is set again once the page is known.
    if (!cloud && !worker_idle()) {
        VGA_SongCLimit = 0;
        song_pic_wait_idle();
    }
    if (xmode == -1) xmode = 0;
    if (xmode < 0 || xmode > 2) return;
    if (xmode == 0) song_swipes_forget();
    // This comes before the page arithmetic, since with no pages song_page_prev(0) would give -1.
    if (VGA_SongListCount <= 0) return empty_list();

    int current = VGA_Current_Page, prev = 0, next = 0;
    // A turn works out only the far neighbour. With 20 songs on 3 pages, going back from page 0
    // makes page 2 current and page 1 previous; next stays 0, and its count only reaches
    // song_list_prog, which ignores it.
    if (xmode == 1) {
        current = VGA_Current_Page = song_page_prev(current);
        prev = song_page_prev(current);
    } else if (xmode == 2) {
        current = VGA_Current_Page = song_page_next(current);
        next = song_page_next(current);
    }
    VGA_SongCLimit = song_page_tiles(current);
    DPRINTF(1, "song page %d/%d", current + 1, VGA_SongTPage);

    int language[9];
    if (xmode == 0) {
        fresh_pointers();
        prev = song_page_prev(current);
        next = song_page_next(current);
        // Page count and page share one value: 3 pages with page 1 current give 3 * 65536 + 1 =
        // 196609.
        song_pic_request(0, VGA_SongTPage * 65536 + current, VGA_SongListCount, !cloud);
        // The texts are drawn while the worker loads the pictures into other rectangles of the
        // same cells; composing has to wait for both.
        song_page_cells(current, g_Slide_Current, language);
        wait_pictures();
        song_page_compose(current, g_Slide_Current, g_Song_Page_Current, language);
    } else {
        // Pages and slides rotate with the same mode so that each slide stays paired with the page
        // surface composed from it.
        page_rotate(xmode, g_Song_Page_Current, g_Song_Page_Up, g_Song_Page_Dn);
        page_rotate(xmode, g_Slide_Current, g_Slide_Up, g_Slide_Dn);
    }
    const int prev_count = song_page_tiles(prev), next_count = song_page_tiles(next);
    // The page is shown before the neighbours are built, so their waits do not delay it. Under the
    // search panel it is left to the late repaint registered at the end.
    if (!search_open()) song_page_show_current();

    // Posted after the rotation, because that decides which slide is now the previous or next one.
    if (xmode == 1) song_pic_request(1, prev, prev_count, !cloud);
    if (xmode == 2) song_pic_request(2, next, next_count, !cloud);
    // Each array is filled only when its neighbour is built; the composing calls below repeat the
    // same conditions so that neither is read unfilled.
    int prev_language[9], next_language[9];
    if (xmode != 2) song_page_cells(prev, g_Slide_Up, prev_language);
    if (xmode != 1) song_page_cells(next, g_Slide_Dn, next_language);
    if (!search_open()) show_page_bar(1);

    if (cloud && xmode == 0) {
        song_pic_request(2, next, next_count, false);
    } else if (!cloud) {
        // In a turn this waits for the request posted above. In a rebuild nothing new was posted,
        // so it returns at once unless the earlier wait timed out.
        song_pic_wait_done();
        if (xmode == 0) {
            song_pic_request(2, next, next_count, true);
            song_pic_wait_done();
        }
    }
    // Composing copies the slide into the page surface, so a picture that arrives later would not
    // appear there.
    if (xmode != 2) song_page_compose(prev, g_Slide_Up, g_Song_Page_Up, prev_language);
    if (xmode != 1) song_page_compose(next, g_Slide_Dn, g_Song_Page_Dn, next_language);

    for (int i = 0; i < song.total && i < 9; i++) song.list_state[i] = 0;
    Set_3D_Mode((char)xmode);
    // A late repaint is needed when the search panel is open, as the page was not shown above, or
    // when the cloud page's picture code is not yet PIC_SONGS_DONE.
    if ((cloud && (g_songlist_pic_flag.load() != PIC_SONGS_DONE || search_open())) || (!cloud && search_open()))
        song_list_prog(xmode, prev, prev_count, next, next_count);
}
