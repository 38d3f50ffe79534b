// The progress bar of the ordered-songs page's video view: song name, bar with knob, played time.
#include <cstdio>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/play_list.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_text.h"
#include "vexo_vga/vexo_vga.h"

namespace {
// Both are screen widths in which the text is centred after scaling to three quarters. Six time
// characters just fill TIME_W: 6 x 16 x 3/4 = 72.
constexpr int NAME_W = 267, TIME_W = 72;

// What was drawn last (main thread).
unsigned tmp_sec;
char name[21];

// Restores a screen rectangle of the back buffer from the panel picture behind the video.
void erase(int x, int y, int w, int h) {
    // The source is the panel picture, whose top left lies at icon_d[0], so screen coordinates are
    // made relative to it. Plain copying replaces old pixels, where blending would leave them
    // showing through.
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &mtv.buf[0].surface, x - mtv.icon_d[0].x, y - mtv.icon_d[0].y, w, h,
                     nullptr, 0, 0, 0, 0, &g_surface_tbuf, x, y, w, h, NEXUS_BlitColorOp_eCopySource,
                     NEXUS_BlitAlphaOp_eCopySource);
}
void blend(NEXUS_SurfaceHandle* src, int sw, int sh, int x, int y, int w, int h,
           NEXUS_BlitAlphaOp alpha = NEXUS_BlitAlphaOp_eCombine) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, src, 0, 0, sw, sh, &g_surface_tbuf, x, y, w, h, &g_surface_tbuf, x, y, w,
                     h, NEXUS_BlitColorOp_eUseSourceAlpha, alpha);
}

void draw_bar(unsigned percent) {
    const Rect* d = mtv.icon_d;
    erase(d[1].x, d[1].y - 17, d[1].w, d[3].h);
    blend(&mtv.buf[1].surface, d[1].w, d[1].h, d[1].x, d[1].y, d[1].w, d[1].h);
    if (percent == 0) return;
    // With a bar 400 wide and a knob 30 wide, 50 percent gives fill 200 and the knob at 197 from
    // the bar's left. At 95 percent only 20 pixels remain, so the knob stops at 370 and the fill
    // at 373.
    const int fill = d[2].w * (int)percent / 100;
    int filled = fill, knob_x = d[2].x + fill - 3;
    if (!(d[3].w - 3 < d[2].w - fill)) {  // the knob stops flush with the bar's end
        filled = d[2].w - d[3].w + 3;
        knob_x = d[2].x + d[2].w - d[3].w;
    }
    if (filled > 0) blend(&mtv.buf[2].surface, filled, d[2].h, d[2].x, d[2].y, filled, d[2].h);
    blend(&mtv.buf[3].surface, d[3].w, d[3].h, knob_x, d[2].y - 17, d[3].w, d[3].h);
}

void draw_name(bool forced) {
    char text[64];
    const bool listed = OrderSongCount > 0;
    if (listed)
        snprintf(text, sizeof text, "%.20s", play_list_current().SongName);
    else
        snprintf(text, sizeof text, "%s", msg[15] ? msg[15] : "");
    const bool same = listed ? strncmp(text, name, 20) == 0 : strcmp(text, name) == 0;
    if (same && !forced) return;
    // Stored before str_to_buf, which trims trailing spaces from text in place. Storing the
    // trimmed form would make a name ending in spaces look changed on every call.
    snprintf(name, sizeof name, "%.20s", text);
    const int w = str_to_buf(32, text, 0xFFFFFFFF, 0xFF000000, '1');
    const int x0 = mtv.icon_d[2].x, y = mtv.icon_d[2].y - 40;
    erase(x0, y, NAME_W, 24);
    NEXUS_SurfaceHandle* surface = vga_3th_song_text_surface();
    // The 32-pixel text is drawn 24 high, so its width shrinks to three quarters too: 20 bytes are
    // 320 wide, drawn 240, and start 13 pixels into the field.
    if (surface != nullptr && w > 0)
        blend(surface, w, 32, x0 + (NAME_W - w * 3 / 4) / 2, y, w * 3 / 4, 24, NEXUS_BlitAlphaOp_eCopyDest);
    update_disp(x0, y, NAME_W, 24);
}

void draw_time() {
    char text[24];
    snprintf(text, sizeof text, "%u:%02u", tmp_sec / 60, tmp_sec % 60);
    const int x0 = mtv.icon_d[2].x + mtv.icon_d[2].w, y = mtv.icon_d[2].y - 10;
    erase(x0, y, TIME_W, 24);
    const TextCanvas c = vga_3th_text_canvas();
    if (c.handle == nullptr || c.height < 32) return;
    // The name used this same surface just before, so it is wiped whole. draw_name must have
    // blended its text by then.
    memset(c.pixels, 0, c.bytes);
    show_str32v_msg(0xFFFFFF00, 0xFF000000, text, c.pixels, c.width);
    NEXUS_Surface_Flush(*c.handle);
    const int w = 16 * (int)strlen(text);
    blend(c.handle, w, 32, x0 + (TIME_W - w * 3 / 4) / 2, y, w * 3 / 4, 24);
}
}  // namespace

void Draw_Mtv_Song_Progress(void) {
    if (VEXO_CUR_PROC_MOUSE != VGA_3th_Order_Proc || order_song.state != 2 || g_pip_status == 2) return;
    const bool forced = g_update_playsong_flag != 0;
    // A forced redraw passes both the pause and the same-second test, so a new song shows its name
    // even while paused.
    if ((g_paused_flag || g_SongPlaySec == tmp_sec) && !forced) return;
    if (forced) DPRINTF(3, "g_update_playsong_flag = %d", (int)g_update_playsong_flag);
    tmp_sec = g_SongPlaySec;
    const unsigned total = g_SongTotalSec;
    // An unknown length of 0 gives an empty bar instead of a division by zero; 75 of 240 seconds
    // give 31.
    unsigned percent = total == 0 ? 0 : tmp_sec * 100u / total;
    if (percent > 100) percent = 100;
    draw_bar(percent);
    draw_name(forced);
    draw_time();
    const Rect* d = mtv.icon_d;
    vga_publish_with_cursor(1091, 15, 165, 37);
    vga_publish_with_cursor(d[2].x, d[2].y - 17, d[2].w + TIME_W, 38);
    // Cleared only after drawing: a request that arrives while the first test above returns stays
    // pending until the view can be drawn.
    g_update_playsong_flag = 0;
}
