// What the download-queue panel shows: the queue view (the song being downloaded first, with its
// state, speed and per cent, and the pause button), the completed view (newest first), the
// information strip, the disk bar, the page indicator, and the count badge of the common bar's
// cloud-queue button. Everything is drawn into the back buffer on the main thread; nothing is
// drawn while the panel is closed.
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unistd.h>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_main.h"
#include "net/ftp_server.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/queue/cloud_parts.h"
#include "vexo_vga/3d_ui/queue/cloud_queue.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_strip.h"
#include "vexo_vga/vexo_vga.h"

uint16_t vga_3th_cloud_downlist[999];  // main thread
bool Cloud_Speed_Flag;                 // main thread
std::atomic<int> cloud_badge_redraw_request;

// ---- drawing steps the panel's files share ----
// The view's panel rectangle and background picture (0 queue, 1 completed).
const Rect& cloud_panel(int view) { return view == 1 ? order_cloud.icon_c[0] : order_cloud.icon_d[0]; }
NEXUS_SurfaceHandle* cloud_background(int view) {
    return view == 1 ? &order_cloud.buf_icon_c[0] : &order_cloud.buf_icon_d[0];
}

// Rectangle r of the back buffer from the view's background picture, the alphas combined (the
// panel shows over a see-through page too).
void cloud_restore(const Rect& r, int view) {
    const Rect& p = cloud_panel(view);
    if (r.w <= 0 || r.h <= 0) return;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, cloud_background(view), r.x - p.x, r.y - p.y, r.w, r.h, &g_surface_tbuf, r.x,
                     r.y, r.w, r.h, &g_surface_tbuf, r.x, r.y, r.w, r.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}

// A slot picture of at's size blended into the back buffer at at.
void cloud_picture(NEXUS_SurfaceHandle* pic, const Rect& at) {
    if (at.w <= 0 || at.h <= 0) return;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, pic, 0, 0, at.w, at.h, &g_surface_tbuf, at.x, at.y, at.w, at.h,
                     &g_surface_tbuf, at.x, at.y, at.w, at.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}

void cloud_show(const Rect& r) {
    if (r.w > 0 && r.h > 0) update_disp(r.x, r.y, r.w, r.h);
}

namespace {
constexpr unsigned kWhite = 0xFFFFFFFF;
constexpr unsigned kYellow = 0xFFFFFF00;
constexpr unsigned kDown = 0xFFDDA0DD;
constexpr unsigned kWait = 0xFFE0EEEE;
constexpr unsigned kFailed = 0xFFFF7070;
constexpr unsigned kStalled = 0xFFFFC060;

bool english() { return g_SetupData.Language == '2'; }

// No song can be downloaded: no disk has room for one, or the disk failed its writes. The
// download thread then fetches no list file either.
bool downloads_held() {
    const char state = Cloud_Server_Link_Flag.load();
    return state == DISK_NO_SPACE || state == DISK_ERROR;
}

// The song step's transfer runs and has had no byte for a while.
bool transfer_stalled() {
    const uint64_t last = cloud_last_byte_ms.load(), now = plat_clock_ms();
    return last != 0 && now > last && now - last >= CLOUD_STALL_SHOWN_MS;
}

// A list file is being fetched: the queue view says so instead of its rows.
bool list_file_fetched() { return Ftp_Download_Type_Flag.load() != CLOUD_DOWN_SONG && !downloads_held(); }

bool page_open() { return g_SetupData.VGA_BG == 2 && VEXO_CUR_PROC_MOUSE == VGA_3th_Cloud_Order_Proc; }

// Width the renderer gives a text: 16 pixels a byte.
int text_width(const char* text) { return text == nullptr ? 0 : 16 * (int)strlen(text); }

// text rendered 32 high in color and blended at (x, y) scaled to w x h.
void text_at(const char* text, char language, unsigned color, int x, int y, int w, int h) {
    if (text == nullptr) return;
    char buf[128];
    snprintf(buf, sizeof buf, "%s", text);
    const int rendered = str_to_buf(32, buf, color, 0, language);
    NEXUS_SurfaceHandle* canvas = vga_3th_song_text_surface();
    if (canvas == nullptr || rendered <= 0 || w <= 0 || h <= 0) return;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, canvas, 0, 0, rendered, 32, &g_surface_tbuf, x, y, w, h,
                     &g_surface_tbuf, x, y, w, h, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCopyDest);
}

int capped(int w, int most) { return w > most ? most : w; }

// A fixed-size record field as text, trailing blanks dropped.
void field(char* out, size_t size, const char* from, size_t n) {
    snprintf(out, size, "%.*s", (int)n, from);
    size_t len = strnlen(out, size);
    while (len > 0 && out[len - 1] == ' ') out[--len] = 0;
}

// The label "Speed:", ending 5 pixels left of row 0's middle.
Rect speed_label_area() {
    const Rect& r = order_cloud.list_d[0];
    const int w = text_width(Program_update[22]) * 3 / 8;
    return {r.x + r.w / 2 - w - 5, r.y + 34, w, 12};
}
void speed_label() {
    const Rect a = speed_label_area();
    text_at(Program_update[22], '1', kWhite, a.x, a.y, a.w, a.h);
}
// The progress line right of row 0's middle: speed and per cent.
Rect progress_area() {
    const Rect& r = order_cloud.list_d[0];
    return {r.x + r.w / 2, r.y + 28, r.w / 2, 20};
}

// The first row's second line right of the singer, where a notice takes the place of the
// speed and per cent.
Rect head_notice_area() {
    const Rect& r = order_cloud.list_d[0];
    return {r.x + 120, r.y + 28, r.w - 135, 20};
}

bool queue_view_on_first_page() {
    return page_open() && order_cloud.state == 0 && order_cloud.current_page == 0;
}

void info_strip(int view) {
    const Rect* m = order_cloud.message;
    char text[32];
    for (int f = 0; f < 4; f++) cloud_restore(m[f], view);
    snprintf(text, sizeof text, "%u", (unsigned)Cloud_Song_Library_Version.load());
    text_at(text, '1', kWhite, m[0].x, m[0].y, text_width(text) * 4 / 8, 16);
    snprintf(text, sizeof text, "%d", hard_msg.SongAll.load());
    text_at(text, '1', kWhite, m[1].x, m[1].y, text_width(text) * 4 / 8, 16);
    snprintf(text, sizeof text, "%d", hard_msg.all.load());
    text_at(text, '1', kWhite, m[2].x, m[2].y, text_width(text) * 4 / 8, 16);
    cloud_unused_text(text, sizeof text, hard_msg.unused.load());
    text_at(text, '1', kWhite, m[3].x - 10, m[3].y, text_width(text) * 5 / 8, 20);
}

void disk_bar(int view) {
    const Rect& c = order_cloud.icon_c[5];
    const int percent = hard_msg.percent.load();
    const int b = cloud_bar_width(percent, c.w);
    if (view == 1) DPRINTF(1, "pre_w = %d,hard_msg.percent = %d icon_w = %d", b, percent, c.w);
    if (b <= 0 || c.h <= 0) return;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &order_cloud.buf_icon_c[5], 0, 0, b, c.h, &g_surface_tbuf, c.x, c.y,
                     b, c.h, &g_surface_tbuf, c.x, c.y, b, c.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}

// Steps the page by xmode (1, 3 back; 2, 4 on; wrapping) and sets the rows of the page.
void step_page(int xmode) {
    ORDER_CLOUD_S& o = order_cloud;
    if (o.total_page <= 0) {
        o.current_page = 0;
        o.cur_limit = 0;
        return;
    }
    if (xmode == 1 || xmode == 3) o.current_page = o.current_page > 0 ? o.current_page - 1 : o.total_page - 1;
    if (xmode == 2 || xmode == 4) o.current_page = o.current_page < o.total_page - 1 ? o.current_page + 1 : 0;
    if (o.current_page > o.total_page - 1) o.current_page = o.total_page - 1;
    o.cur_limit = o.current_page == o.total_page - 1 ? o.total_song_cnt - o.current_page * 6 : 6;
}

void pause_button() {
    const ORDER_CLOUD_S& o = order_cloud;
    if (Ftp_Pause_Start_Flag.load() != 0) {
        cloud_restore(o.icon_c[8], 0);
        cloud_picture(const_cast<NEXUS_SurfaceHandle*>(&o.buf_icon_c[8]), o.icon_c[8]);
    } else {
        cloud_restore(o.icon_d[8], 0);
        cloud_picture(const_cast<NEXUS_SurfaceHandle*>(&o.buf_icon_d[8]), o.icon_d[8]);
    }
}

// A row's state word: the first row's song is downloading, stalled (no byte for a while),
// paused, or its last try failed (it is tried again), or it waits for room on a disk; every other
// song waits, or failed at its last try. controls: the first row shows its pause button, speed
// and per cent.
struct StateWord {
    const char* text;
    unsigned color;
    bool controls;
};

StateWord state_word(const char* songno, bool first) {
    const bool en = english();
    if (first && Ftp_Pause_Start_Flag.load() != 0) return {en ? "Pause" : "暂停", kWait, true};
    if (first && downloads_held()) return {en ? "Wait" : "等待", kWait, false};
    if (first && transfer_stalled()) return {en ? "Stall" : "停滞", kStalled, true};
    // A try that receives bytes again is downloading, whatever the last one did.
    const bool receiving = first && Ftp_Downloading_Mesg.CurSize.load() != 0;
    if (!receiving && cloud_song_failing(songno)) return {en ? "Fail" : "失败", kFailed, false};
    if (first) return {en ? "Down" : "下载", kDown, true};
    return {en ? "Wait" : "等待", kWait, false};
}

// The word's place at the row's right end, wide enough for the longest word.
Rect state_word_area(const Rect& r) {
    const int w = text_width("Pause") * 4 / 8;
    return {r.x + r.w - w - 15, r.y, w, 16};
}

void draw_state_word(const Rect& r, const StateWord& word) {
    const int w = text_width(word.text) * 4 / 8;
    text_at(word.text, '1', word.color, r.x + r.w - w - 15, r.y, w, 16);
}

// The first row's word as last drawn: redrawn only when it changes. Main thread only.
const char* g_head_word;
// The first row shows no pause button, speed or per cent: its song failed at its last try and
// is not being received, or no song can be downloaded. Main thread only.
bool g_head_quiet;

// The first row's pause button, speed label and progress line, shown or taken away; the
// caller publishes.
void head_controls(bool shown) {
    const ORDER_CLOUD_S& o = order_cloud;
    if (shown) {
        pause_button();
        speed_label();
        return;
    }
    cloud_restore(o.icon_d[8], 0);
    cloud_restore(o.icon_c[8], 0);
    cloud_restore(speed_label_area(), 0);
    cloud_restore(progress_area(), 0);
}

// Which song each row of the queue view showed when last drawn (main thread).
PlayListMark g_rows[6];

void queue_row(int i, int count) {
    ORDER_CLOUD_S& o = order_cloud;
    const int n = o.current_page * 6 + i;
    if (n >= count || n >= FTP_DOWN_LIST_MAX) return;
    const int at = vga_3th_cloud_downlist[n];
    if (at >= count || at >= FTP_DOWN_LIST_MAX) return;
    const SONGDATA& e = g_Down_List[at];
    g_rows[i] = PlayListMark{n, at, e};
    const Rect& r = o.list_d[i];
    char text[48];
    snprintf(text, sizeof text, "%d.", n + 1);
    int w = text_width(text) * 5 / 8;
    text_at(text, '1', kWhite, r.x + 25 - w, r.y, w, 20);
    field(text, sizeof text, e.SongName, sizeof e.SongName);
    text_at(text, e.Language, kWhite, r.x + 30, r.y, capped(text_width(text) * 5 / 8, 240), 20);
    field(text, sizeof text, e.Singer, sizeof e.Singer);
    text_at(text, e.Language, kWhite, r.x + 30, r.y + 28, capped(text_width(text) * 4 / 8, 80), 16);
    cloud_picture(&o.buf_icon_d[6], {r.x + r.w, r.y + 7, o.icon_d[6].w, o.icon_d[6].h});
    if (i > 1 || o.current_page > 0) cloud_picture(&o.buf_icon_d[7], {o.icon_d[0].x + 15, r.y + 7, o.icon_d[7].w, o.icon_d[7].h});
    const bool first = n == 0;
    const StateWord word = state_word(e.SongNo, first);
    if (first) {
        g_head_word = word.text;
        g_head_quiet = !word.controls;
        if (!g_head_quiet) head_controls(true);
    }
    draw_state_word(r, word);
    if (first) VGA_3th_Cloud_List_Mesg();
}

void done_row(int i, int count) {
    ORDER_CLOUD_S& o = order_cloud;
    const int n = o.current_page * 6 + i;
    if (n >= count || n >= FTP_DOWN_LIST_MAX) return;
    const int at = count - 1 - vga_3th_cloud_downlist[n];
    if (at < 0 || at >= FTP_DOWN_LIST_MAX) return;
    const SONGDATA& e = c_DownCom_List[at];
    const Rect& r = o.list_d[i];
    char text[48];
    snprintf(text, sizeof text, "%d.", n + 1);
    const int nw = text_width(text) * 6 / 8;
    text_at(text, '1', kWhite, r.x, r.y, nw, 20);
    field(text, sizeof text, e.SongName, sizeof e.SongName);
    text_at(text, e.Language, kWhite, r.x + nw + 5, r.y, capped(text_width(text) * 6 / 8, 240), 20);
    field(text, sizeof text, e.Singer, sizeof e.Singer);
    text_at(text, e.Language, kWhite, r.x + r.w - 80, r.y + 30, text_width(text) * 4 / 8, 16);
}

// Steps 1, 3 and 4 of both views; rows by row(i, count).
void draw_view(int view, int xmode, void (*row)(int, int)) {
    ORDER_CLOUD_S& o = order_cloud;
    const Rect band = {o.icon_d[0].x, o.list_d[0].y, o.icon_d[0].w, o.icon_d[3].y - o.list_d[0].y};
    cloud_restore(band, view);
    const bool list_file = view == 0 && list_file_fetched();
    if (list_file) {
        const char* text = english() ? "Update Song list..." : "歌单更新中...";
        const Rect& r = o.list_d[0];
        text_at(text, '1', kWhite, r.x, r.y, capped(text_width(text) * 5 / 8, 240), 20);
        speed_label();
    } else {
        // The count is read once: the download thread may shrink the queue meanwhile.
        const int count = o.total_song_cnt;
        step_page(xmode);
        if (view == 0)
            for (PlayListMark& m : g_rows) m = PlayListMark{0, -1, {}};  // rows drawn with no song
        for (int i = 0; i < o.cur_limit && i < 6; i++) row(i, count);
    }
    info_strip(view);
    disk_bar(view);
    VGA_3th_show_cloud_page(o.current_page + 1, o.total_page);
    cloud_show(cloud_panel(view));
    if (view == 0) sync();
    else VGA_3th_Update_Cloud_Downlist_Count(0);
}
}  // namespace

// ---- texts and measures ----
// The speed is in bytes a second: "B" and "KB", not the bits that "b" and "Kb" would say.
void cloud_speed_text(char* out, size_t size, uint32_t speed) {
    if (speed < 1024) snprintf(out, size, "%u B/s", speed);
    else snprintf(out, size, "%u.%u KB/s", speed / 1024, (speed % 1024) * 10 / 1024);
}

uint32_t cloud_speed(uint32_t bytes, unsigned ms) {
    if (ms == 0) return 0;
    return (uint32_t)((uint64_t)bytes * 1000 / ms);
}

uint32_t cloud_percent(uint32_t cur, uint32_t all) {
    if (all <= 100) return 0;
    const uint32_t p = cur / (all / 100);
    return p > 100 ? 100 : p;
}

int cloud_bar_width(int free_percent, int bar_w) {
    if (free_percent == 0) return bar_w;
    if (free_percent < 1 || free_percent > 99) return 0;
    return (100 - free_percent) * (bar_w - 10) / 100 + 4;
}

void cloud_unused_text(char* out, size_t size, int unused_mb) {
    if (unused_mb < 1024) snprintf(out, size, "%d M", unused_mb);
    else snprintf(out, size, "%d G", unused_mb / 1024);
}

int cloud_rows_shown(void) {
    const ORDER_CLOUD_S& o = order_cloud;
    if (o.state == 0 && list_file_fetched()) return 0;
    return o.cur_limit < 0 ? 0 : (o.cur_limit > 6 ? 6 : o.cur_limit);
}

// ---- views ----
PlayListMark cloud_row_mark(int index, bool* queue_view) {
    *queue_view = page_open() && order_cloud.state == 0;
    return index >= 0 && index < 6 ? g_rows[index] : PlayListMark{};
}

void VGA_Make_CloudList_3th(void) {
    if (!page_open()) return;
    ORDER_CLOUD_S& o = order_cloud;
    memset(vga_3th_cloud_downlist, 0, sizeof vga_3th_cloud_downlist);
    int n = o.state == 1 ? FtpDownCompleteCount : FtpDownSongCount;
    if (n > FTP_DOWN_LIST_MAX) n = FTP_DOWN_LIST_MAX;
    for (int i = 0; i < n; i++) vga_3th_cloud_downlist[i] = (uint16_t)i;
    o.total_song_cnt = n;
    o.total_page = (n + 5) / 6;
    if (o.current_page > 0 && o.current_page > o.total_page - 1) o.current_page--;
}

void Show_CloudOrder_list_3th(int xmode) {
    if (!page_open()) return;
    if (order_cloud.state == 1) VGA_3th_CloudDown_Complete_played(xmode);
    else VGA_3th_CloudDownloading_played(xmode);
}

void VGA_3th_CloudDownloading_played(int xmode) {
    if (!page_open() || order_cloud.state != 0) return;
    draw_view(0, xmode, queue_row);
}

void VGA_3th_CloudDown_Complete_played(int xmode) {
    if (!page_open() || order_cloud.state != 1) return;
    draw_view(1, xmode, done_row);
}

void VGA_3th_show_cloud_page(int cur_page, int total_page) {
    const ORDER_CLOUD_S& o = order_cloud;
    const Rect a = {o.icon_d[3].x + o.icon_d[3].w, o.icon_d[3].y, o.icon_d[4].x - (o.icon_d[3].x + o.icon_d[3].w),
                    o.icon_d[3].h};
    if (a.w <= 0 || a.h <= 0) return;
    cloud_restore(a, o.state == 1 ? 1 : 0);
    if (total_page <= 0) return;
    char text[24];
    snprintf(text, sizeof text, "%d/%d", cur_page, total_page);
    const int w = capped(24 * text_width(text) / 32, 64);
    text_at(text, '1', kWhite, a.x + a.w / 2 - w / 2, a.y + a.h / 2 - 12, w, 24);
}

namespace {
// The first row's second line, right of the singer, ending under the state word: a notice in
// color as high as the song names (the area is cleared and published).
void head_notice(const char* text, unsigned color) {
    const Rect line = head_notice_area();
    cloud_restore(line, 0);
    // As high as the song names, rendered in pieces as wide as the text surface takes.
    const TextCanvas canvas = vga_3th_text_canvas();
    const size_t most = canvas.width > 0 ? (size_t)canvas.width / 16 : 0;
    const size_t len = strlen(text);
    int x = line.x + line.w - capped(text_width(text) * 5 / 8, line.w);
    for (size_t at = 0; most >= 2 && at < len;) {
        size_t n = 0;
        while (at + n < len) {
            const size_t step = (unsigned char)text[at + n] >= 0x80 && at + n + 1 < len ? 2 : 1;
            if (n + step > most) break;
            n += step;
        }
        char piece[128];
        snprintf(piece, sizeof piece, "%.*s", (int)n, text + at);
        const int w = capped(text_width(piece) * 5 / 8, line.x + line.w - x);
        text_at(piece, '1', color, x, line.y, w, 20);
        x += w;
        at += n;
    }
    cloud_show(line);
}

// Why no song is downloaded, in the page's words: the disk has no room (and how much it needs),
// or it failed its writes.
void held_notice() {
    char text[96];
    if (Cloud_Server_Link_Flag.load() == DISK_NO_SPACE)
        snprintf(text, sizeof text,
                 english() ? "Disk full: downloads need %d MB free on a disk" : "硬盘空间不足，下载需一个硬盘有 %d MB 可用",
                 CLOUD_DISK_ROOM_MB);
    else
        snprintf(text, sizeof text, "%s", msg[43 + DISK_ERROR]);
    head_notice(text, kYellow);
}

// The first row's song failed at its last try: when it is tried again.
void retry_notice() {
    const uint64_t at = cloud_retry_at_ms.load(), now = plat_clock_ms();
    if (at <= now) {
        head_notice("", kWhite);
        return;
    }
    char text[48];
    const unsigned s = (unsigned)((at - now + 999) / 1000);
    snprintf(text, sizeof text, english() ? "Retry in %u s" : "%u 秒后重试", s);
    head_notice(text, kFailed);
}
}  // namespace

void VGA_3th_Cloud_List_Mesg(void) {
    if (!queue_view_on_first_page()) return;
    const Rect& r = order_cloud.list_d[0];
    const int state = Cloud_Server_Link_Flag.load();
    char text[48];
    if (downloads_held()) {
        if (order_cloud.cur_limit > 0) held_notice();
        return;
    }
    if (state != CONNECT_SERVER_SUCCESS) {
        cloud_restore({r.x + r.w / 2, r.y + 34, r.w / 2, 12}, 0);
        const char* t = state >= AREA_ABNORMAL && state <= DISK_ERROR ? msg[43 + state] : "";
        const int w = text_width(t) * 3 / 8;
        text_at(t, '1', kYellow, r.x + r.w / 2, r.y + 34, w, 12);
        cloud_show({r.x + r.w / 2, r.y + 34, w > r.w / 2 ? w : r.w / 2, 12});
        return;
    }
    cloud_restore(progress_area(), 0);
    if (g_head_quiet && Ftp_Download_Type_Flag.load() == CLOUD_DOWN_SONG) {
        cloud_show(progress_area());
        if (order_cloud.cur_limit > 0) retry_notice();
        return;
    }
    cloud_speed_text(text, sizeof text, Ftp_Downloading_Mesg.Speed.load());
    text_at(text, '1', kWhite, r.x + r.w / 2, r.y + 34, text_width(text) * 3 / 8, 12);
    uint32_t present = Ftp_Downloading_Mesg.Present.load();
    if (present > 100) Ftp_Downloading_Mesg.Present = present = 100;
    snprintf(text, sizeof text, "%u %%", present);
    const int w = text_width(text) * 3 / 8;
    text_at(text, '1', kWhite, r.x + r.w - w - 40, r.y + 34, w, 12);
    cloud_show(r);
}

namespace {
// The first row's word follows the download (paused, stalled, failed and tried again,
// receiving, held for want of disk room).
void refresh_head_word() {
    if (!queue_view_on_first_page() || order_cloud.cur_limit <= 0) return;
    if (Ftp_Download_Type_Flag.load() != CLOUD_DOWN_SONG && !downloads_held()) return;
    char songno[8];
    {
        std::lock_guard<std::mutex> lock(f_inquery_mutex);
        if (FtpDownSongCount == 0) return;
        memcpy(songno, g_Down_List[0].SongNo, sizeof songno);
    }
    const StateWord word = state_word(songno, true);
    if (word.text == g_head_word) return;
    const Rect& r = order_cloud.list_d[0];
    const Rect area = state_word_area(r);
    cloud_restore(area, 0);
    draw_state_word(r, word);
    g_head_word = word.text;
    cloud_show(area);
    if (word.controls == g_head_quiet) {
        g_head_quiet = !word.controls;
        // The notice of the second line gives way to the controls, or they to it.
        cloud_restore(head_notice_area(), 0);
        head_controls(word.controls);
        for (const Rect& shown : {r, order_cloud.icon_d[8], order_cloud.icon_c[8]}) cloud_show(shown);
    }
}
}  // namespace

void VGA_3th_Cloud_Mesg_Update(unsigned Time) {
    static uint32_t CurSize_Last;
    if (!page_open()) return;
    refresh_head_word();
    if (Cloud_Server_Link_Flag.load() != CONNECT_SERVER_SUCCESS) {
        VGA_3th_Cloud_List_Mesg();
        return;
    }
    // A failed song's wait for its next try counts down once a second.
    if (g_head_quiet && Ftp_Download_Type_Flag.load() == CLOUD_DOWN_SONG) {
        VGA_3th_Cloud_List_Mesg();
        return;
    }
    const uint32_t all = Ftp_Downloading_Mesg.AllSize.load();
    if (!(FtpDownSongCount > 0 || Ftp_Download_Type_Flag.load() != CLOUD_DOWN_SONG) || all == 0) return;
    const uint32_t cur = Ftp_Downloading_Mesg.CurSize.load();
    if (cur < CurSize_Last) CurSize_Last = 0;
    if (Cloud_Speed_Flag) Cloud_Speed_Flag = false;
    else Ftp_Downloading_Mesg.Speed = cloud_speed(cur - CurSize_Last, Time);
    CurSize_Last = cur;
    Ftp_Downloading_Mesg.Present = cloud_percent(cur, all);
    VGA_3th_Cloud_List_Mesg();
}

void VGA_3th_Cloud_Downloading_PageUP(void) {
    DPRINTF(1, "Cloud download page up");
    VGA_3th_CloudDownloading_played(1);
}
void VGA_3th_Cloud_Downloading_PageDN(void) {
    DPRINTF(1, "Cloud download page down");
    VGA_3th_CloudDownloading_played(2);
}
void VGA_3th_Cloud_Down_Complete_PageUP(void) {
    DPRINTF(1, "Cloud download page up");
    VGA_3th_CloudDown_Complete_played(1);
}
void VGA_3th_Cloud_Down_Complete_PageDN(void) {
    DPRINTF(1, "Cloud download page down");
    VGA_3th_CloudDown_Complete_played(2);
}

namespace {
void switch_view(int view) {
    ORDER_CLOUD_S& o = order_cloud;
    if (o.state == view) return;
    o.state = view;
    vga_3th_reset_pip(1);
    if (g_mtv_pip_flag == 1) {
        g_mtv_pip_flag = 0;
        vga_3th_play_BG_video();
        g_need_chang_msg = 1;
    }
    const Rect& p = cloud_panel(view);
    vga_copy(&g_tmp_tbuf.surface[0], p.x, p.y, &g_surface_tbuf, p.x, p.y, p.w, p.h);
    cloud_picture(cloud_background(view), p);
    for (int s = 1; s <= 5; s++) {
        if (s == view + 1) cloud_picture(&o.buf_icon_c[s], o.icon_c[s]);
        else cloud_picture(&o.buf_icon_d[s], o.icon_d[s]);
    }
    cloud_show(p);
    VGA_Make_CloudList_3th();
    o.current_page = 0;
    Show_CloudOrder_list_3th(0);
    if (view == 0) Cloud_Speed_Flag = true;
}
}  // namespace

void VGA_3th_Cloud_Downloading_fun1(void) { switch_view(0); }
void VGA_3th_Cloud_Down_Complete_fun1(void) { switch_view(1); }

void VGA_3th_Cloud_Down_Pause_fun(char) {
    if (!queue_view_on_first_page() || Ftp_Download_Type_Flag.load() != CLOUD_DOWN_SONG) return;
    pause_button();
    const bool paused = Ftp_Pause_Start_Flag.load() != 0;
    cloud_show(paused ? order_cloud.icon_c[8] : order_cloud.icon_d[8]);
    refresh_head_word();
}

// ---- the badge of the common bar's cloud-queue button ----
void VGA_3th_Update_Cloud_Downlist_Count(int mode) {
    // Only the main thread draws: the download thread leaves a request for the main loop.
    if (gettid() != getpid()) {
        cloud_badge_redraw_request = 1;
        return;
    }
    if (g_SetupData.VGA_BG != 2) return;
    Surface& normal = comm.icon_d[14];
    Surface& pressed = comm.icon_s[14];
    NEXUS_SurfaceHandle* text = vga_3th_song_text_surface();
    if (normal.surface == nullptr || pressed.surface == nullptr || text == nullptr) return;
    const Rect& c = order_cloud.cloudcnt;
    const Rect& d = comm.pos_d[14];
    const Rect& s = comm.pos_s[14];
    char number[8];
    snprintf(number, sizeof number, "%d", FtpDownSongCount % 1000);
    const int rendered = str_to_buf(24, number, 0xFFFFFFFF, 0xFF000060, '1');
    auto frame = [&](int w) {
        if (order_cloud.cloudcnt_sur != nullptr)
            vga_copy(&order_cloud.cloudcnt_sur, 0, 0, &normal.surface, c.x, c.y, c.w, c.h);
        vga_copy(&g_tmp_tbuf.surface[0], s.x, s.y, &g_surface_tbuf, s.x, s.y, s.w, s.h);
        if (rendered > 0 && w > 0) vga_blend(text, 0, 0, rendered, 24, &normal.surface, c.x, c.y, w, c.h, true);
        // The alphas combined: where the bar lets the background video through, the button
        // stays as opaque as it is drawn.
        vga_blend(&normal.surface, 0, 0, d.w, d.h, &g_surface_tbuf, d.x, d.y, d.w, d.h, true);
    };
    if (mode == 1) {
        for (int w = 4; w <= c.w; w += 3) {
            frame(w);
            BKNI_Sleep(5);
            if (g_pip_status != 2) update_disp(d.x, d.y, d.w, d.h);
        }
    } else {
        frame(c.w);
    }
    vga_copy(&normal.surface, c.x, c.y, &pressed.surface, c.x, c.y, c.w, c.h);
    if (g_pip_status != 2) update_disp(d.x, d.y, d.w, d.h);
}
