// Ordering a song from any page of the 3-D skin: the record of the tapped row or tile goes into
// the play-list ring (appended, or behind the playing song), the counters and the TV marquee
// follow, a filler video stops so that the song starts, and the tile flies to the ordered-songs
// button. Cloud-only songs go to the download queue instead. Main thread.
#include <cstdio>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "net/ftp_server.h"
#include "platform/host/plat_clock.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "strings/song_missing_strings.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/tv_menu.h"
#include "vexo_vga/3d_ui/browse/order_song.h"
#include "vexo_vga/3d_ui/browse/chart_page.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/queue/favourites.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/search/super_search.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/shell/service_panel.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/vga_pages.h"

namespace {
bool cloud_only(const SONGDATA& r) { return r.MP3Background[2] == 'S'; }

bool on_played_view() { return VEXO_CUR_INIT_PROC == VGA_3th_Iint_order; }
bool on_download_queue() { return VEXO_CUR_INIT_PROC == VGA_3th_Cloud_Iint_order; }

// The list song at position index, or null when the list does not reach it.
const SONGDATA* list_song(int index) {
    if (g_SongBuffer == nullptr || index < 0 || index >= VGA_SongListCount) return nullptr;
    return &g_SongBuffer[search_song_result[index]];
}

bool on_combined_search() { return VEXO_CUR_PROC_MOUSE == VGA_3th_Super_Search_proc; }

// The combined search page's song rows name songs of its own slots (g_SearchSong_index 3).
const SONGDATA* combined_search_song(int index) {
    if (g_SearchSong_index != 3) return list_song(index);
    if (g_SongBuffer == nullptr || index < 0 || index >= g_Ssong_CURlimit || index >= Super_page_song) return nullptr;
    return &g_SongBuffer[g_Search_result[0][index]];
}

// The record the page's row or tile index names; null for an index the page does not show.
const SONGDATA* ordered_record(int index) {
    if (on_combined_search()) return combined_search_song(index);
    if (on_played_view()) {
        DPRINTF(1, "VGA_3th_Iint_order");
        if (index < 0 || index >= (int)(sizeof vga_3th_played_list / sizeof vga_3th_played_list[0])) return nullptr;
        const int played = vga_3th_played_list[index];
        return played < PLAYED_LIST_MAX ? &PlayedList[played] : nullptr;
    }
    if (on_download_queue()) {
        DPRINTF(1, "VGA_3th_Cloud_Iint_order");
        const int n = FtpDownCompleteCount - 1 - index;
        return index >= 0 && n >= 0 && n < FTP_DOWN_LIST_MAX ? &c_DownCom_List[n] : nullptr;
    }
    DPRINTF(1, "ELSE");
    return list_song(index);
}

// A tip under the song list, unless one is still shown.
void tip(const char* said) {
    if (g_time_out_3th >= 0) return;
    char text[64];
    snprintf(text, sizeof text, "%s", said);
    const int w = str_to_buf(24, text, 0xFFFFFFFF, 0xFF0000FF, '1');
    const Rect r = vga_3th_tip_rect(w);
    g_tip_rect_3th = r;
    if (w > 0) {
        vga_blend(vga_3th_song_text_surface(), 0, 0, w, 24, &g_surface_tbuf, r.x, r.y, w, 24, true);
        update_disp(r.x, r.y, w, 24);
    }
    g_time_out_3th = vga_now_ms();
}

// "songs full" in the UI language.
void full_tip() {
    const int row = g_Language_Index >= 0 && g_Language_Index < 3 ? g_Language_Index : 0;
    tip(VGA_3th_other_string[11][row]);
}

// The song cannot play now: said here and on the TV.
void song_cannot_play_tip(const SONGDATA& rec) {
    tip(song_missing_msg[0]);
    song_missing_notice_post(rec);
}

bool song_list_page() {
    void (*const mouse)(void) = VEXO_CUR_PROC_MOUSE;
    return mouse == VGA_3th_Song_Proc || mouse == VGA_3th_NewSong_Proc || mouse == VGA_3th_Movie_Proc ||
           mouse == VGA_3th_WUQU_Proc || mouse == VGA_3th_TeseSong_Proc || mouse == VGA_3th_XiQu_Proc ||
           mouse == VGA_3th_Singer_Song_Proc || mouse == VGA_3th_special_song_proc;
}

int ordered_button_centre() { return comm.pos_s[13].x + comm.pos_s[13].w / 2; }

Rect target_of(const Rect& s) { return {ordered_button_centre(), 690 - s.w / 10, s.w / 10, s.h / 10}; }
}  // namespace

int order_fly_steps(const Rect& s, const Rect& t, int divisor, int cap) {
    const int dx = s.x - t.x, dy = s.y - t.y;
    int steps = (int)(__builtin_sqrt((double)dx * dx + (double)dy * dy)) / divisor;
    return steps > cap ? cap : steps;
}

void order_fly(NEXUS_SurfaceHandle* picture, const Rect& from, Rect r, const Rect& t, int steps, unsigned later_ms,
               bool combine) {
    for (int k = 0; k < steps; k++) {
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, picture, from.x, from.y, from.w, from.h, &g_surface_VGA, r.x, r.y,
                         r.w, r.h, &g_surface_VGA, r.x, r.y, r.w, r.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                         combine ? NEXUS_BlitAlphaOp_eCombine : NEXUS_BlitAlphaOp_eCopyDest);
        plat_sleep_us((k == 0 ? 50u : later_ms) * 1000u);
        update_disp(r.x, r.y, r.w, r.h);
        move_to_target(&r, t, steps - k);
    }
}

namespace {
// The tile of a song list page flies from its place to the ordered-songs button.
void fly_song_tile(int index) {
    const int t = index % 9;
    const Rect& c = song.sl_c[t];
    const Rect s{c.x - 10, c.y - 5, c.w + 20, c.h + 10};
    const Rect target = target_of(s);
    const int steps = order_fly_steps(s, target, 40, 25);
    DPRINTF(1, "step = %d", steps);
    DPRINTF(3, " i = %d ===================== ", t);
    if (g_Song_Page_Current == nullptr || steps <= 0) return;
    vga_copy(&g_Song_Page_Current->surface, c.x - song.sl_c[0].x, c.y - song.sl_c[0].y, &song.sl_base[0].surface, 0,
             0, c.w, c.h);
    order_fly(&song.sl_base[0].surface, Rect{0, 0, c.w, c.h}, s, target, steps, 5, false);
}

// A row of the download-queue page flies from its place in the panel to the button.
void fly_download_row(int index) {
    const Rect s = order_cloud.list_c[index % 6];
    const Rect target = target_of(s);
    const int steps = order_fly_steps(s, target, 40, 20);
    if (steps <= 0 || order_cloud.buf_icon_c[0] == nullptr) return;
    vga_copy(&order_cloud.buf_icon_c[0], s.x - order_cloud.icon_c[0].x, s.y - order_cloud.icon_c[0].y,
             &song.sl_base[0].surface, 0, 0, s.w, s.h);
    order_fly(&song.sl_base[0].surface, Rect{0, 0, s.w, s.h}, s, target, steps, 10, true);
}

bool on_chart() { return VEXO_CUR_PROC_MOUSE == VGA_3th_Top_Proc; }
bool on_favourites() { return VEXO_CUR_PROC_MOUSE == VGA_3th_Favor_Proc; }

// A row of the chart list flies to the bar's right end, each frame taken from its row of the
// page surface.
void fly_chart_row(int index) {
    DPRINTF(1, "song select2");
    const int t = index % 8, card = top_song.cur_top_index;
    if (t < 0 || card < 0 || card >= 20) return;
    const Rect& row = top_song.icon_d[12 + t];
    const int w = top_song.icon_d[card].w;
    const Rect s{top_song.disp_x + 4 * top_song.disp_w - 5, row.y - 4, w + 10, row.h + 8};
    const Rect target{1270 - s.w / 10, 690 - s.w / 10, s.w / 10, s.h / 10};
    const int steps = order_fly_steps(s, target, 60, 20);
    DPRINTF(1, "step = %d", steps);
    DPRINTF(3, " i = %d ===================== ", t);
    if (g_Song_Page_Current == nullptr || steps <= 0) return;
    order_fly(&g_Song_Page_Current->surface, Rect{0, 24 * t, w, 24}, s, target, steps, 5, false);
}

// A song row of the combined search page: ten frames of the row over a green strip, each
// narrower, further right and lower, down towards the bar.
void fly_combined_search_row(int index) {
    DPRINTF(1, "song select3");
    const int t = index % 10;
    if (t < 0) return;
    const Rect& row = Super_song_list[t];
    const Rect s{row.x + search.icon_d[3].x, row.y + search.icon_d[3].y, row.w, 24};
    DPRINTF(1, "step = %d %d %d %d %d", 10, s.x, s.y, s.w, s.h);
    if (s.w <= 0) return;
    Surface& strip = song.sl_base[0];
    vga_3th_surface_fill(&strip.surface, Rect{0, 0, s.w, 24}, 0xFF00FE00);
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_surface_tbuf, s.x, s.y, s.w, s.h, &strip.surface, 0, 0, s.w, 24,
                     &strip.surface, 0, 0, s.w, 24, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    Rect r = s;
    for (int k = 0; k < 10; k++) {
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &strip.surface, 0, 0, s.w, 24, &g_surface_VGA, r.x, r.y, r.w, r.h,
                         &g_surface_VGA, r.x, r.y, r.w, r.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                         NEXUS_BlitAlphaOp_eCombine);
        plat_sleep_us((k == 0 ? 50u : 5u) * 1000u);
        update_disp(r.x, r.y, r.w, r.h);
        r.w = s.w * (10 - k) / 10;
        r.x += 20;
        r.y = s.y + (700 - s.y) * k / 10;
        if (r.x + r.w > 1280) r.x = 1280 - r.w;
    }
}

// A tile of the favourites page, over the page's tile picture, flies to the ordered-songs button.
void fly_favourite_tile(int index) {
    const int t = index % 6;
    if (t < 0 || g_Slide_Current == nullptr) return;
    const Rect s = collection.favor_c[9 + t];
    const Rect target = target_of(s);
    const int steps = order_fly_steps(s, target, 40, 25);
    if (steps <= 0) return;
    const int w = song.sl_c[t].w, h = song.sl_c[t].h;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_Slide_Current->surface, w * (t % 3), h * (t / 3), w, h,
                     &collection.favor_buf[1].surface, 0, 0, s.w, s.h, &song.sl_base[0].surface, 0, 0, s.w, s.h,
                     NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    order_fly(&song.sl_base[0].surface, Rect{0, 0, s.w, s.h}, s, target, steps, 5, true);
}

void fly(int index) {
    if (song_list_page())
        fly_song_tile(index);
    else if (on_chart())
        fly_chart_row(index);
    else if (on_combined_search())
        fly_combined_search_row(index);
    else if (on_favourites())
        fly_favourite_tile(index);
    else if (on_download_queue())
        fly_download_row(index);
}
}  // namespace

void Vexo_VGA_Select_Song_3th(int index, int xmode) {
    if (!on_played_view() && !on_download_queue()) {
        // On the combined search page the cloud test looks at the song the row names.
        const SONGDATA* listed = on_combined_search() ? combined_search_song(index) : list_song(index);
        if (listed != nullptr && cloud_only(*listed)) {
            DPRINTF(2, "Song in Cloud");
            Vexo_VGA_Server_Select_Song_3th(index, xmode);
            return;
        }
    }
    const SONGDATA* picked = ordered_record(index);
    if (picked == nullptr) return;
    if (play_list_full()) {  // a first look without the lock spares the copy
        full_tip();
        return;
    }
    const SONGDATA rec = *picked;
    const uint32_t running = stop_key_item();  // before the ring changes
    const PlayListOrder s = play_list_order(rec, xmode != 0);
    if (!s.stored) {
        if (s.refused) return;
        if (s.verdict == SongPlay::ListFull)
            full_tip();
        else
            song_cannot_play_tip(rec);
        return;
    }
    if (s.renew) {
        UpdateNextSongContent();
        if (MainMenu_Flag == 0 && Show_BBE_SetupMenu_Flag == 0 && MT_Info_Flag == 0) Start_Marquee();
    }
    DPRINTF(1, "==========");
    VGA_3th_Add_PlayList_BackupData(s.index);
    if (s.count == 1 || F9_Flag == 1) {
        if (F9_Flag == 1) F9_Flag = 0;
        if (F8_Flag == 1) F8_Flag = 0;
        SendIR_Stop(running);
    }
    fly(index);
}
