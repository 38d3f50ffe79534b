// What the ordered-songs panel shows: the header of each view (the song playing; the songs sung
// and the time used), the rows with their numbers and buttons, the summary's expand row, the
// page indicator and the on-state buttons. Everything is drawn into the back buffer; nothing is
// drawn while the panel is closed. Main thread.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>

#include "core/boot/platform_init.h"
#include "core/catalogue/catalogue.h"
#include "core/setup.h"
#include "core/vexo_main.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "playback/next_song.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/queue/order_page.h"
#include "vexo_vga/3d_ui/queue/order_parts.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"

namespace {
constexpr unsigned kWhite = 0xFFFFFFFF;
constexpr int kPhotoW = 132, kPhotoH = 154;
// Where the header shows the photo, scaled down.
constexpr int kPhotoX = 862, kPhotoY = 111, kPhotoShownW = 68, kPhotoShownH = 63;

// The panel counts as open only while its own handler is the pointer handler, so once another
// handler takes the pointer the drawing functions that test this return without drawing.
bool page_open() { return VEXO_CUR_PROC_MOUSE == VGA_3th_Order_Proc; }
const Rect& panel() { return order_song.icon_d[0]; }
const char* other(int row) { return VGA_3th_other_string[row][g_Language_Index]; }

// The singer's photo into g_singer_picture: the picture file when singer photos are on and the
// number is a plain file name, else cleared. False when there was no picture to read: the
// header then shows no photo rather than an empty black box.
bool singer_photo(const SINGERDATA& s) {
    // The file's bytes go straight into the surface memory, row after row, so the limit is the
    // surface's pitch times the photo height and not width times height.
    const NEXUS_SurfaceMemory& m = g_singer_picture.mem;
    if (m.buffer == nullptr) return false;
    const size_t room = (size_t)m.pitch * kPhotoH;
    size_t got = 0;
    bool plain = true;
    for (int i = 0; i < 4; i++) {
        const char c = s.sno[i];
        // All four characters must be ASCII letters or digits; a blank, dot or slash in the number
        // means that no path is built and no file is opened.
        plain = plain && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
    }
    if (g_basic_setting.SingerPixFlag == '1' && plain) {
        char path[64];
        snprintf(path, sizeof path, "/mnt/vod_tolm/vexo/singer/%.4s.pcx", s.sno);
        if (FILE* f = plat_fopen(path, "rb")) {
            got = fread(m.buffer, 1, room, f);
            fclose(f);
        }
    }
    // Whatever the file did not fill is zeroed, so a short file, or none, leaves no part of the
    // previous singer's photo in the shared surface.
    memset(static_cast<char*>(m.buffer) + got, 0, room - got);
    // The pixels were written by the processor; without the flush the blitter could still read old
    // memory.
    NEXUS_Surface_Flush(g_singer_picture.surface);
    return got > 0;
}

// Finds the singer by comparing all ten bytes of the name field, padding included, and stops at
// the first match. No match, or a match without a picture, leaves the header's background as it
// is.
void show_photo(const SONGDATA& playing) {
    if (g_SingerData == nullptr) return;
    for (int i = 0; i < g_TotalSinger; i++) {
        if (memcmp(g_SingerData[i].sname, playing.Singer, 10) != 0) continue;
        if (!singer_photo(g_SingerData[i])) return;
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_singer_picture.surface, 0, 0, kPhotoW, kPhotoH, nullptr, 0, 0, 0,
                         0, &g_surface_tbuf, kPhotoX, kPhotoY, kPhotoShownW, kPhotoShownH,
                         NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
        return;
    }
}

// The expand row's count sits 60 pixels further right in the English interface.
bool english() { return g_SetupData.Language == '2'; }
}  // namespace

// ---- shared with the page and the edits ----
void order_restore(const Rect& r, int view) {
    // Each view's background picture has its origin at the panel's corner, so the screen position
    // is reduced by it: a rectangle 80 right of the panel's left edge is read from column 80.
    // Rows, buttons and texts are blended, so their place must be restored before they are drawn
    // again or the old pixels show through.
    const Rect& p = panel();
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &order_song.buf[view].surface, r.x - p.x, r.y - p.y, r.w, r.h,
                     &g_surface_tbuf, r.x, r.y, r.w, r.h, &g_surface_tbuf, r.x, r.y, r.w, r.h,
                     NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCopyDest);
}

// Blends the picture at its own size: the width and height of the target also say how much is
// taken from the picture's top left corner, so nothing is scaled.
void order_picture(Surface& picture, const Rect& at) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &picture.surface, 0, 0, at.w, at.h, &g_surface_tbuf, at.x, at.y, at.w,
                     at.h, &g_surface_tbuf, at.x, at.y, at.w, at.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}

void order_show(const Rect& r) { update_disp(r.x, r.y, r.w, r.h); }

// Renders the text 32 high into the shared text surface, then scales that to w by h in the back
// buffer. The surface is used again by the next text, so rendering and copying must stay together.
// The rendered width is returned even when nothing is drawn, as with a w of 0. Text beyond 127
// bytes is cut.
int order_text(const char* text, char language, unsigned color2, int x, int y, int w, int h, bool combine) {
    char buf[128];
    snprintf(buf, sizeof buf, "%s", text);
    const int rendered = str_to_buf(32, buf, kWhite, color2, language);
    NEXUS_SurfaceHandle* canvas = vga_3th_song_text_surface();
    if (canvas == nullptr || rendered <= 0 || w <= 0) return rendered;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, canvas, 0, 0, rendered, 32, &g_surface_tbuf, x, y, w, h,
                     &g_surface_tbuf, x, y, w, h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     combine ? NEXUS_BlitAlphaOp_eCombine : NEXUS_BlitAlphaOp_eCopyDest);
    return rendered;
}

// Width a text takes when drawn at k/8 of its rendered width (the renderer gives 16 pixels a
// byte after trailing blanks are dropped).
static int rendered_width(const char* text) {
    // Song and singer fields can be padded with blanks; counting these would stretch the text and
    // put centred or right-aligned text in the wrong place. "AB" followed by three blanks gives
    // 32.
    size_t n = strlen(text);
    while (n > 0 && text[n - 1] == ' ') n--;
    return (int)(16 * n);
}

Rect order_list_area(void) {
    const ORDER_SONG_S& o = order_song;
    const Rect& p = panel();
    // The width runs to the panel's right edge rather than to the end of the first row's
    // rectangle, and the height from the top of row 0 to the bottom of row 7.
    return {o.list_c[0].x, o.list_c[0].y, p.x + p.w - o.list_c[0].x, o.list_c[7].y + o.list_c[7].h - o.list_c[0].y};
}

// ---- headers ----
void VGA_3th_Order_Show_playing(void) {
    if (!page_open()) return;
    const Rect& p = panel();
    const Rect band = {p.x, p.y, p.w, 90};
    order_restore(band, 0);
    // The count and the playing song are taken together in one call, so the header doesn't test
    // one state of the queue and show another.
    const PlayListHead head = play_list_head();
    if (head.count == 0) {
        char text[64];
        snprintf(text, sizeof text, "%s", msg[15]);
        const int w = rendered_width(text);
        order_text(text, '1', 0, p.x + 130, p.y + 40, w * 6 / 8, 24, false);
    } else {
        const SONGDATA& s = head.playing;
        show_photo(s);
        char text[32];
        snprintf(text, sizeof text, "%.20s", s.SongName);
        int w = rendered_width(text) * 7 / 8;
        // A full name of 20 bytes would take 320 * 7 / 8 = 280 pixels; it is squeezed to 250
        // instead of being cut.
        if (w > 250) w = 250;
        // Centred in the band, but a long name starts right of the singer's photo.
        const int left = std::max(p.x + 248 - w / 2, kPhotoX + kPhotoShownW + 8);
        if (w > 0) order_text(text, s.Language, 0, left, p.y + 32, w, 28, false);
        snprintf(text, sizeof text, "%.10s", s.Singer);
        w = rendered_width(text) * 4 / 8;
        // The singer's name ends at column 1190 whatever its length: ten bytes take 80 pixels and
        // start at 1110. A blank field has width 0 and is skipped.
        if (w > 0) order_text(text, s.Language, 0, 1190 - w, p.y + 65, w, 16, false);
    }
    order_show(band);
}

void order_time_text(char* out, size_t size, time_t start_s, time_t now_s) {
    struct tm now, start;
    gmtime_r(&now_s, &now);
    gmtime_r(&start_s, &start);
    // When both times fall on the same day the date is left out. Otherwise the start gets its full
    // date, while the current time still has only hours and minutes. Both are broken down by
    // gmtime_r, which applies no time zone.
    if (start.tm_year == now.tm_year && start.tm_mon == now.tm_mon && start.tm_mday == now.tm_mday) {
        snprintf(out, size, "%s %d:%02d %s %d:%02d", other(5), start.tm_hour, start.tm_min, other(18), now.tm_hour,
                 now.tm_min);
        return;
    }
    snprintf(out, size, "%s %d%s%02d%s%02d%s %d:%02d %s %d:%02d", other(5), start.tm_year + 1900, other(19),
             start.tm_mon + 1, other(20), start.tm_mday, other(21), start.tm_hour, start.tm_min, other(18),
             now.tm_hour, now.tm_min);
}

void order_used_text(char* out, size_t size, long minutes) {
    // Less than a minute, or a clock set back before the start, is shown as 1 minute. From 60 on
    // the text has hours and minutes: 125 gives 2 and 5.
    if (minutes <= 0) minutes = 1;
    if (minutes < 60)
        snprintf(out, size, "%s %ld %s", other(6), minutes, other(7));
    else
        snprintf(out, size, "%s %ld %s %ld %s", other(6), minutes / 60, other(17), minutes % 60, other(7));
}

namespace {
// One text, split after byte cut into two pieces at x1 and x2 when it is longer than limit.
void split_text(const char* text, size_t limit, size_t cut, int x1, int x2, int y, int k, int of, int h) {
    // Limit and cut count bytes, so a cut must not fall inside a multi-byte character. It must
    // also be no greater than limit, which keeps text + cut inside the string, and below 64 to fit
    // the first piece.
    const Rect& p = panel();
    if (strlen(text) <= limit) {
        order_text(text, '1', 0, p.x + x1, p.y + y, rendered_width(text) * k / of, h, false);
        return;
    }
    char first[64];
    snprintf(first, sizeof first, "%.*s", (int)cut, text);
    order_text(first, '1', 0, p.x + x1, p.y + y, rendered_width(first) * k / of, h, false);
    order_text(text + cut, '1', 0, p.x + x2, p.y + y, rendered_width(text + cut) * k / of, h, false);
}
}  // namespace

void VGA_3th_Order_Show_time_state(void) {
    if (!page_open()) return;
    const Rect& p = panel();
    // The line of times is 16 high at 80 down: the band reaches 96 down so that it shows whole.
    const Rect band = {p.x, p.y, p.w, 96};
    // The whole band is wiped first because the three lines below are blended onto it and their
    // lengths change from one call to the next.
    order_restore(band, 1);
    char text[64];
    const int sung = PlayedSong_Count.load(std::memory_order_acquire);
    if (sung == 0)
        snprintf(text, sizeof text, "%s", other(4));
    else
        snprintf(text, sizeof text, "%s%d%s", other(2), sung, other(3));
    order_text(text, '1', 0, p.x + 80, p.y + 30, rendered_width(text) * 24 / 32, 24, false);

    struct timeval tv;
    plat_gettimeofday(&tv);
    const time_t now_s = tv.tv_sec, start_s = system_start.tv_sec;
    order_time_text(text, sizeof text, start_s, now_s);
    // The second piece starts where the first ends: 20 bytes at 16 * 16 / 32 = 8 pixels each take
    // 160, and 80 + 160 = 240. A change of cut or scale needs a new x2.
    split_text(text, 20, 20, 80, 240, 80, 16, 32, 16);

    long minutes = (long)(now_s - start_s) / 60;
    // A span of more than 60000 minutes, over 41 days, restarts the count: the shared start time
    // itself is moved to now, so later calls count from here.
    if (minutes > 60000) {
        system_start.tv_sec = now_s;
        minutes = 1;
    }
    order_used_text(text, sizeof text, minutes);
    // Here a byte takes 16 * 20 / 32 = 10 pixels, so the 6 bytes before the cut end at 80 + 60 =
    // 140.
    split_text(text, 20, 6, 80, 140, 55, 20, 32, 20);
    order_show(band);
}

// ---- rows ----
namespace {
// Modes 1 and 3 go a page back, 2 and 4 a page forward, both wrapping; other values keep the page.
// The callers handle an empty list before they come here.
void turn_page(int xmode) {
    ORDER_SONG_S& o = order_song;
    if (xmode == 1 || xmode == 3) {
        if (--o.current_page < 0) o.current_page = o.total_page - 1;
    } else if (xmode == 2 || xmode == 4) {
        if (++o.current_page >= o.total_page) o.current_page = 0;
    }
    if (o.current_page < 0) o.current_page = 0;
    // The last page holds what is left: with 19 songs on 3 pages, page index 2 has 19 - 16 = 3
    // rows.
    o.cur_limit = o.current_page == o.total_page - 1 ? o.total_song_cnt - 8 * o.current_page : 8;
}

// The caller holds the play list lock. slot is the place in the ring, index the position in the
// queue; the row is marked with the same song it shows, so a later press can be matched to that
// song even after the queue has moved.
void ordered_row(int r, int slot, int index) {
    order_row_marked_locked(r, slot, index);
    const SONGDATA& s = g_Play_List[slot];
    char name[24];
    snprintf(name, sizeof name, "%.20s", s.SongName);
    VGA_3th_Show_order_one_list(r, index, name, nullptr, s.Language);
}
}  // namespace

void VGA_3th_Order_SL_order(int xmode) {
    if (!page_open()) return;
    ORDER_SONG_S& o = order_song;
    const Rect a = order_list_area();
    order_restore(a, 0);
    // The marks are emptied before any row is drawn and handed over by order_rows_drawn
    // afterwards. Rows that stay blank, or an empty list, so keep no mark of a song shown earlier.
    order_rows_cleared();
    if (o.total_song_cnt < 1) {
        o.cur_limit = 0;
        order_rows_drawn();
        order_show(a);
        return;
    }
    turn_page(xmode);
    {
        std::optional<PlayListLock> lock;
        // Some callers may already hold the play list lock, so it is taken only when it is not
        // held; the optional releases it at the end of the block only if it was taken here.
        if (!play_list_lock_held()) lock.emplace(__LINE__);
        const int count = OrderSongCount;
        if (count < 9 || !o.one_page) {
            for (int r = 0; r < o.cur_limit; r++) {
                const int at = 8 * o.current_page + r;
                // A page kept from a longer list could reach past its end; the row loop stops
                // there instead of reading a stale entry.
                if (at >= o.total_song_cnt) break;
                ordered_row(r, vga_3th_played_list[at], at);
            }
        } else {
            // The summary shows the first three songs, the expand row and the last four. With 20
            // songs rows 0 to 2 are positions 0 to 2, and rows 4 to 7 are 16 to 19.
            o.cur_limit = 8;
            const int limit = SONG_LIMIT;
            for (int r = 0; r < 8; r++) {
                if (r == 3) {
                    VGA_3th_Show_order_one_list(-1, 0, nullptr, nullptr, '1');
                    continue;
                }
                const int index = r < 3 ? r : count - 8 + r;
                int slot = g_cur_point + index;
                // The ring wraps: with a limit of 100 and the current point at 98, position 5 is
                // slot 103 - 100 = 3.
                if (slot > limit - 1) slot -= limit;
                ordered_row(r, slot, index);
            }
        }
    }
    order_rows_drawn();
    if (OrderSongCount < 9 || !o.one_page) {
        VGA_3th_show_order_page(o.current_page + 1, o.total_page);
    } else {
        Draw_Order_Icon(0, 0);
        // A page total of 0 only wipes the indicator, as the summary has no pages.
        VGA_3th_show_order_page(0, 0);
    }
    order_show(a);
}

void VGA_3th_Order_SL_played(int xmode) {
    if (!page_open()) return;
    ORDER_SONG_S& o = order_song;
    const Rect a = order_list_area();
    order_restore(a, 1);
    // The part sent to the screen is 8 pixels taller than the rows at top and bottom.
    const Rect shown = {a.x, a.y - 8, a.w, a.h + 16};
    if (o.total_song_cnt < 1) {
        o.cur_limit = 0;
        order_show(shown);
        VGA_3th_show_order_page(o.current_page + 1, 0);
        return;
    }
    turn_page(xmode);
    for (int r = 0; r < o.cur_limit; r++) {
        const int at = 8 * o.current_page + r;
        if (at >= o.total_song_cnt) break;
        // The remainder keeps the stored number inside the played list's array.
        const SONGDATA& s = PlayedList[vga_3th_played_list[at] % PLAYED_LIST_MAX];
        const Rect& d = o.list_d[r];
        char text[32];
        // The number restarts at 1 on each page, unlike the ordered view, which numbers by queue
        // position.
        snprintf(text, sizeof text, "%d.", r + 1);
        order_text(text, '1', 0, d.x, d.y + 15, rendered_width(text) * 6 / 8, 20, true);
        snprintf(text, sizeof text, "%.20s", s.SongName);
        int w = rendered_width(text) * 7 / 8;
        if (w > 220) w = 220;
        if (w > 0) order_text(text, s.Language, 0, d.x + 25, d.y + 11, w, 24, true);
        snprintf(text, sizeof text, "%.10s", s.Singer);
        w = rendered_width(text) * 4 / 8;
        // Right-aligned 340 pixels from the row's left edge, so singers' names of different
        // lengths end in one column.
        if (w > 0) order_text(text, s.Language, 0, d.x + 340 - w, d.y + 15, w, 16, true);
    }
    order_show(shown);
    VGA_3th_show_order_page(o.current_page + 1, o.total_page);
}

// A negative list_pos draws the summary's expand row instead of a song. Row texts are blended, so
// the caller must have restored the list's background first. The fourth argument is not used.
void VGA_3th_Show_order_one_list(int list_pos, int disp_index, char* song_name, char*, char Language) {
    ORDER_SONG_S& o = order_song;
    char text[32];
    if (list_pos < 0) {
        Draw_Order_Icon(2, 0);
        // The count on the expand row is that of the songs it hides: all but the three above and
        // four below, so 20 songs give 13.
        snprintf(text, sizeof text, "%d", (int)OrderSongCount - 7);
        const int rendered = str_to_buf(32, text, 0xFFFFFF00, 0xFF000000, '1');
        NEXUS_SurfaceHandle* canvas = vga_3th_song_text_surface();
        const int wd = rendered * 3 / 4;
        // Centred in a box 36 wide: two digits render 32 wide, shrink to 24 and start 6 pixels in.
        const int x = o.icon_d[10].x + 115 + (36 - wd) / 2 + (english() ? 60 : 0), y = o.icon_d[10].y + 12;
        if (canvas != nullptr && wd > 0)
            Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, canvas, 0, 0, rendered, 32, &g_surface_tbuf, x, y, wd, 24,
                             &g_surface_tbuf, x, y, wd, 24, NEXUS_BlitColorOp_eUseSourceAlpha,
                             NEXUS_BlitAlphaOp_eCombine);
        return;
    }
    if (list_pos >= 8) return;
    const Rect& d = o.list_d[list_pos];
    // The song that plays is marked as the TV's list marks it, ordered or put in by public play.
    if (disp_index == 0)
        snprintf(text, sizeof text, "P.");
    else
        snprintf(text, sizeof text, "%d.", disp_index + 1);
    const int nd = rendered_width(text) * 6 / 8;
    const int x0 = d.x, y0 = d.y + 11;
    order_text(text, '1', 0, x0, y0 + 4, nd, 20, true);
    if (song_name != nullptr) {
        int td = rendered_width(song_name) * 7 / 8;
        // Number and name share 245 pixels. "12." takes 48 * 6 / 8 = 36, so a name that needs 280
        // is squeezed into 209.
        if (nd + td > 245) td = 245 - nd;
        if (td > 0) order_text(song_name, Language, 0, x0 + nd, y0, td, 24, true);
    }
    // The playing song gets no button and the next one only this one. The second needs position 2
    // or more, since the next song can't be moved further forward. These bounds match the
    // positions that VGA_3th_Order_delsong and VGA_3th_Order_priority accept.
    if (disp_index != 0) order_picture(o.buf_icon[5], {o.icon_d[8].x, d.y, o.icon_d[8].w, o.icon_d[8].h});
    if (disp_index > 1) order_picture(o.buf_icon[4], {o.icon_d[7].x, d.y, o.icon_d[7].w, o.icon_d[7].h});
}

void VGA_3th_show_order_page(int cur_page, int total_page) {
    if (!page_open()) return;
    const ORDER_SONG_S& o = order_song;
    // The indicator fills the gap between the two page buttons, so its place follows theirs; when
    // they leave no gap nothing is drawn.
    const Rect g = {o.icon_d[5].x + o.icon_d[5].w, o.icon_d[5].y, o.icon_d[6].x - (o.icon_d[5].x + o.icon_d[5].w),
                    o.icon_d[5].h};
    if (g.w <= 0 || g.h <= 0) return;
    constexpr int F = 24;
    order_restore(g, o.state == 1 ? 1 : 0);
    if (total_page > 0) {
        char text[24];
        snprintf(text, sizeof text, "%d/%d", cur_page, total_page);
        int w = F * rendered_width(text) / 32;
        // A character takes 12 pixels at this size: "10/12" needs 60 and fits, while six
        // characters would need 72 and are squeezed to 64.
        if (w > 64) w = 64;
        order_text(text, '1', 0, g.x + g.w / 2 - w / 2, g.y + g.h / 2 - F / 2, w, F, false);
    }
    order_show(g);
}

void Draw_Order_Icon(char index, char select) {
    ORDER_SONG_S& o = order_song;
    const int view = o.state == 1 ? 1 : 0;
    Rect at;
    if (index == 0 || index == 1) {
        at = o.icon_d[3 + index];
        // Only the select 0 look wipes the place first; the other is blended over what is there.
        // For an index other than 0 or 1 the expand row's picture is drawn and select has no
        // effect.
        if (select == 0) order_restore(at, view);
        order_picture(o.buf_icon[(select ? 10 : 8) + index], at);
    } else {
        at = o.icon_d[10];
        order_picture(o.expand_icon, at);
    }
    order_show(at);
}
