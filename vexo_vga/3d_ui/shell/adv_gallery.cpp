// The advertisement gallery: four category icons, then a category's pictures one after another
// in a frame (every 5 s, or on previous and next), and in the goods category videos in the
// preview window over a frozen picture of the background video.
#include <algorithm>
#include <cstdio>
#include <mutex>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "library/usb/tv_jpeg.h"
#include "platform/display/nexus_destripe.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "playback/preview_player.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/shell/adv_page.h"
#include "vexo_vga/3d_ui/shell/adv_text.h"
#include "vexo_vga/3d_ui/shell/comm_bar.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/frame/player_wait.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_strip.h"
#include "vexo_vga/vga_pages.h"

// Main thread only.
char adv_page_num;
// Place of the shown item among those found, from 0; -1 means a category was just chosen, so the
// first step forward gives 0. It differs from adv_index, which is the file number less 1 and jumps
// over gaps.
char adv_page_index = -1;
unsigned g_adv_video_wait_ms = 3000;

namespace {
constexpr int EV_DOWN = 9, EV_UP = 8;
constexpr int ICON_W = 122, ICON_TOP = 250, ICON_BOTTOM = 435;
// Tried in this order, so an item with several files plays the first match.
constexpr const char* kVideoExt[9] = {"mpg", "vob", "dat", "avi", "wmv", "mp4", "mkv", "ts", "mov"};

// The handler's state, kept when the page is left.
long long time_now;       // when the item was shown (ms); -1 after previous, -2 after next
char adv_dir;             // the category shown, 1..4
char adv_index;           // item number - 1
char old_adv_index;       // item number - 1 shown last, -1 none
char adv_mode = 1;        // 1 automatic advance, 0 paused
char old_select_index = -1;  // control drawn highlighted (1..4), 0 or -1 none

// The escape handler doubles as the view's state; Draw_ADV_Icon reads it the same way.
bool gallery_view() { return VEXO_ESC_PROC == VGA_3th_Init_Advertisement; }
bool video_shown() { return g_proc_preview_flag == -1; }
bool within(int v, int lo, int hi) { return v >= lo && v <= hi; }

void item_path(char* out, size_t size, int n, const char* ext) {
    char dir[96];
    adv_dir_path(dir, sizeof dir);
    snprintf(out, size, "%s/%d/%d.%s", dir, adv_dir, n, ext);
}

// The first video file of item n of the goods category, or false.
bool video_file(char* out, size_t size, int category, int n) {
    // Category 4 alone can have videos. On false, out may hold the last name tried and must not be
    // used.
    if (category != 4) return false;
    char dir[96];
    adv_dir_path(dir, sizeof dir);
    for (const char* ext : kVideoExt) {
        snprintf(out, size, "%s/%d/%d.%s", dir, category, n, ext);
        if (plat_exists(out)) return true;
    }
    return false;
}

// Counts which of the numbers 1 to 10 have a picture or a video. Gaps are allowed, and an item
// with both counts once: files 1, 2 and 5 give 3.
int count_items(int category) {
    char dir[96], path[160];
    adv_dir_path(dir, sizeof dir);
    int found = 0;
    for (int n = 1; n <= 10; n++) {
        snprintf(path, sizeof path, "%s/%d/%d.jpg", dir, category, n);
        if (plat_exists(path) || video_file(path, sizeof path, category, n)) found++;
    }
    return found;
}

// Asks the preview chain to stop and waits (bounded) until it did.
void stop_preview_chain() {
    // 2 is the stop request. The wait lasts while it still stands and gives up after
    // g_adv_video_wait_ms, which is why time_to_move compares the flag with 3 before it restarts
    // the background video.
    g_vga_preview_flag = 2;
    vga_wait_player([] { return g_vga_preview_flag == 2; }, 1, g_adv_video_wait_ms, "the advert video's stop");
}

void stop_video() {
    g_proc_preview_flag = 0;
    stop_preview_chain();
}

// ---- the gallery's controls ----
int gallery_control_at(int x, int y, bool only_arrows) {
    // Results are one above the index Draw_ADV_Icon takes: 1 and 2 the arrows, 3 pause, 4
    // automatic. The rectangles repeat those of gallery_rect, and on the shared row 353 pause
    // wins.
    const int bx = singer.other_d[3].x;
    if (within(x, bx + 25, bx + 71) && within(y, 150, 190)) return 1;
    if (within(x, bx + 25, bx + 71) && within(y, 214, 254)) return 2;
    if (only_arrows) return 0;
    if (within(x, bx, bx + 88) && within(y, 300, 353)) return 3;
    if (within(x, bx, bx + 88) && within(y, 353, 406)) return 4;
    return 0;
}

int category_at(int x, int y) {
    if (!within(y, ICON_TOP, ICON_BOTTOM)) return 0;
    // Gaps belong to no icon: the first spans x 261 to 383 and the second starts at 453, so x 400
    // gives 0.
    for (int i = 0; i < 4; i++)
        if (within(x, adv_icon_x_start[i], adv_icon_x_start[i] + ICON_W)) return i + 1;
    return 0;
}

// Moves the highlight: the old control is drawn plain, then the new one lit. Staying on the same
// control makes candidate 0 and redraws nothing. Leaving the controls does not clear the highlight
// by itself; that takes g_chang_mouse_flag back at 0.
void hover() {
    const int x = g_cur_mousex, y = g_cur_mousey;
    int hit = 0;
    if (!gallery_view()) {
        hit = category_at(x, y);
    } else {
        hit = gallery_control_at(x, y, true);
        if (hit == 0 && g_chang_mouse_flag == 0) hit = gallery_control_at(x, y, false);
    }
    if (hit != 0) g_chang_mouse_flag = 1;
    const int candidate = hit != old_select_index ? hit : 0;
    if (!((g_chang_mouse_flag != 0 && candidate != 0) || (g_chang_mouse_flag == 0 && old_select_index > 0))) return;
    const int old = old_select_index;
    if (!gallery_view()) {
        if (old >= 1 && old <= 6) Draw_ADV_Icon((char)(old - 1), 0);
    } else if (old == 1 || old == 2 || (old == 3 && adv_mode != 0) || (old == 4 && adv_mode != 1)) {
        Draw_ADV_Icon((char)(old - 1), 0);  // the active mode's button keeps its highlight
    }
    if (candidate != 0) Draw_ADV_Icon((char)(candidate - 1), 1);
    old_select_index = (char)candidate;
}

void no_file_tip() {
    adv_timed_tip(USBMODE_MSG[1], 32, 640, 344, 0xFFFF0000, 0xFF000000);
}

// A release: the gallery's buttons, or a category (its number, 0 none).
int release() {
    const int x = g_cur_mousex, y = g_cur_mousey;
    if (gallery_view()) {
        switch (gallery_control_at(x, y, false)) {
        case 1: time_now = -1; break;
        case 2: time_now = -2; break;
        case 3:
            adv_mode = 0;
            // The other mode's button is drawn plain, so the highlight stays with the mode just
            // chosen.
            Draw_ADV_Icon(3, 0);
            break;
        case 4:
            adv_mode = 1;
            Draw_ADV_Icon(2, 0);
            break;
        }
        return 0;
    }
    const int c = category_at(x, y);
    if (c == 0) return 0;
    g_chang_mouse_flag = 1;
    DPRINTF(1, "g_cur_mouse = (%d, %d), show = %d", x, y, c);
    // Counted before display runs, which does nothing for an empty category; the tip is then the
    // whole reaction.
    adv_page_num = (char)count_items(c);
    adv_page_index = -1;
    adv_mode = 1;
    DPRINTF(3, "show = %d, adv_page_num = %d", c, adv_page_num);
    if (adv_page_num == 0) no_file_tip();
    return c;
}

// ---- the display ----
void step_index(bool back) { adv_index = back ? (adv_index == 0 ? 9 : adv_index - 1) : (adv_index == 9 ? 0 : adv_index + 1); }

// The background video's picture under the page while an advert video plays over it.
void freeze_background() {
    NEXUS_StripedSurfaceHandle striped;
    {
        // The chain's mutex is held just while the decoder's picture is taken, not through the
        // drawing below.
        std::lock_guard<std::mutex> chain(g_second_chain_mutex);
        striped = NEXUS_VideoDecoder_CreateStripedSurface(videoDecoder1);
    }
    if (striped == nullptr) {
        DPRINTF(2, "*************************");
        return;
    }
    NEXUS_StripedSurfaceStatus status{};
    NEXUS_StripedSurface_GetStatus(striped, &status);
    NEXUS_SurfaceHandle picture = vexo_surface_create((int)status.width, (int)status.height);
    if (picture != nullptr) {
        BKNI_AcquireMutex(g_graphics2d_mutex);
        NEXUS_Graphics2D_DestripeToSurface(g_graphics2d, striped, picture, nullptr);
        BKNI_ReleaseMutex(g_graphics2d_mutex);
        DPRINTF(3, "striped_status ==> %d x %d", (int)status.width, (int)status.height);
        NEXUS_SurfaceHandle* frame = &g_tmp_tbuf.surface[3];
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &picture, 0, 0, 0, 0, nullptr, 0, 0, 0, 0, frame, 0, 0, 1280, 720,
                         NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
        // The bottom bar and the strip at (432, 20) are laid over the frozen picture into saved
        // screen 0. Leaving the gallery has to copy both back from saved screen 2.
        for (Rect r : {Rect{0, 720 - offset_h, 1280, offset_h}, Rect{432, 20, 468, 32}})
            Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_tmp_tbuf.surface[2], r.x, r.y, r.w, r.h, frame, r.x, r.y, r.w,
                             r.h, &g_tmp_tbuf.surface[0], r.x, r.y, r.w, r.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                             NEXUS_BlitAlphaOp_eCopyDest);
        g_need_chang_msg = 1;
        // The page as drawn so far is combined over the frozen picture, so the advert frame must
        // be in the back buffer already; start_video draws it first.
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_surface_tbuf, 0, 0, 1280, 720, frame, 0, 0, 1280, 720,
                         &g_surface_tbuf, 0, 0, 1280, 720, NEXUS_BlitColorOp_eUseSourceAlpha,
                         NEXUS_BlitAlphaOp_eCombine);
        NEXUS_Surface_Destroy(picture);
    }
    // The striped surface goes back to the decoder even when no picture could be created.
    NEXUS_VideoDecoder_DestroyStripedSurface(videoDecoder1, striped);
    vga_3th_reset_pip(0);
    update_disp(0, 0, 1280, 720);
}

void start_video(const char* path) {
    snprintf(g_play_preview_path, sizeof g_play_preview_path, "%s", path);
    DPRINTF(3, "adv_index = %d, old_adv_index = %d, find = %d, g_play_preview_path = %s", adv_index, old_adv_index, 1,
            g_play_preview_path);
    Fill_ADV_BG();
    g_preview_x = 250;
    g_preview_y = 105;
    if (g_BG_play_flag != 0) freeze_background();
    BKNI_Sleep(1);
    if (g_vga_preview_flag == 3) stop_preview_chain();
    g_proc_preview_flag = -1;
    g_preview_time_out = 0;
    g_preview_alpha = 127;
    g_preview_width_step = 0;
    g_align = 0;
    // The request is written last, after the path, position and other settings, so the player does
    // not start on half-set values.
    g_vga_preview_flag = 1;
    player_wake();
}

// same means the probes came to the item already on screen, none that ten probes found nothing to
// show.
enum class Found { none, same, picture, video };

// At most ten probes from adv_index on, in the direction of the last touch.
Found search(bool back) {
    // Ten steps visit the numbers 1 to 10 once and leave adv_index where it began when nothing is
    // found. With files 1, 2 and 5, a forward step from item 2 sets adv_index to 2; the probes for
    // 3 and 4 fail and item 5 is shown.
    for (int probe = 0; probe < 10; probe++) {
        char path[160];
        item_path(path, sizeof path, adv_index + 1, "jpg");
        if (plat_exists(path)) {
            if (adv_index == old_adv_index) return Found::same;
            if (TVShow_JPEG(path) != 0) return Found::picture;
            // A picture that does not decode counts as a failed probe, else it would be tried for ever.
        } else if (g_play_mp3_flag == 0 && video_file(path, sizeof path, adv_dir, adv_index + 1)) {
            start_video(path);
            return Found::video;
        }
        step_index(back);
    }
    return Found::none;
}

void enter_gallery_view() {
    // Set before the drawing, since Draw_ADV_Icon chooses the gallery's pictures by this handler.
    VEXO_ESC_PROC = VGA_3th_Init_Advertisement;
    old_select_index = -1;
    DPRINTF(3, "show = %d, adv_dir = %d", adv_dir, adv_dir);
    // Wipes the four category icons from the back buffer; the width is 840 + 122 - 261 = 701.
    vga_copy(&g_tmp_tbuf.surface[2], 261, 250, &g_surface_tbuf, 261, 250, 701, 185);
    Draw_ADV_Icon(0, 0);
    Draw_ADV_Icon(1, 0);
    Draw_ADV_Icon(2, 0);
    Draw_ADV_Icon(3, 1);
    Draw_ADV_Icon(4, 0);
    update_disp(0, 0, 1280, 720);
}

// True when the gallery moves on in this pass (stepping adv_index).
bool time_to_move() {
    const bool video = video_shown();
    // An untouched video stays until g_preview_playing is 2, however long; the 5 seconds below are
    // for pictures.
    if (time_now > 0 && video && g_preview_playing != 2) return false;
    if (video && (g_preview_playing == 2 || time_now < 0)) {
        stop_video();
        // Between two items the background video is restarted and the page rebuilt from saved
        // screen 0, unless there is just one item or the preview did not stop.
        if (adv_page_num > 1 && g_BG_play_flag != 0 && g_vga_preview_flag != 3) {
            g_BG_save_flag = 2;
            vga_3th_play_BG_video();
            BKNI_Sleep(200);
            vga_copy(&g_tmp_tbuf.surface[0], 0, 0, &g_surface_tbuf, 0, 0, 1280, 720 - offset_h);
            show_page_bar(3);
            VEXO_ESC_PROC = vga_3th_init_main;  // the view is built again below
        }
    }
    // A touch moves at once; a video is followed by the next item even when paused.
    if (!video && time_now > 0 && ((long long)plat_clock_ms() < time_now + 5000 || adv_mode == 0)) return false;
    // Reached by a touch, by a finished video or by 5 seconds gone in automatic mode; -1 steps
    // back, other values forward.
    step_index(time_now == -1);
    return true;
}

// Runs in each pass of the mouse handler, with or without a touch. A chosen category starts
// probing at item 1 at once; otherwise time_to_move decides. The gallery view is then set up if it
// is not current, search finds what to show, and the counter and the time are updated.
void display(int chosen) {
    if (adv_page_num == 0 || (!gallery_view() && chosen == 0)) return;
    if (chosen != 0) {
        adv_dir = (char)chosen;
        adv_index = 0;
        old_adv_index = -1;
    } else if (!time_to_move()) {
        return;
    }
    if (!gallery_view()) enter_gallery_view();
    const bool back = time_now == -1;
    const Found found = search(back);
    // The category has files but none could be shown, such as pictures that fail to decode.
    if (old_adv_index == -1 && found == Found::none) {
        DPRINTF(3, "adv_index = %d, old_adv_index = %d, find = %d", adv_index, old_adv_index, 0);
        VEXO_ESC_PROC = vga_3th_init_main;  // back to the categories, the screen as it is
    } else if (found == Found::picture || found == Found::same) {
        DPRINTF(3, "adv_index = %d, old_adv_index = %d, find = %d", adv_index, old_adv_index, 1);
        if (found == Found::picture) {
            vga_3th_reset_pip(0);
            update_disp(0, 0, 1280, 720);
        }
    }
    if (!gallery_view()) return;
    // Wraps at both ends: of 5 items, previous from 0 gives 4 and next from 4 gives 0.
    if (back)
        adv_page_index = (char)(adv_page_index <= 0 ? adv_page_num - 1 : adv_page_index - 1);
    else
        adv_page_index = (char)(adv_page_index >= adv_page_num - 1 ? 0 : adv_page_index + 1);
    DPRINTF(3, "ADV ==> %d / %d", adv_page_index + 1, adv_page_num);
    show_page_bar(3);
    time_now = std::max<long long>(1, (long long)plat_clock_ms());  // 0 and below are no time
    old_adv_index = adv_index;
    // 1 is the start request; the pass waits while it stands, within the same time limit.
    if (found == Found::video)
        vga_wait_player([] { return g_vga_preview_flag == 1; }, 1, g_adv_video_wait_ms, "the advert video's start");
}

void paint_category_icons() {
    for (int i = 0; i < 4; i++) Draw_ADV_Icon((char)i, 0);
}
}  // namespace

// Serves two calls. As the gallery's escape handler it stops a playing video, restores the page
// and returns to the category icons. Otherwise it opens the page: it installs the handlers, builds
// the screen in the back buffer, publishes it and saves it without the bottom bar to saved screen
// 0, from which the way back restores it.
void VGA_3th_Init_Advertisement(int) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    if (VEXO_ESC_PROC == VGA_3th_Init_Advertisement) {
        if (g_vga_preview_flag == 3 && video_shown()) {
            stop_video();
            if (g_BG_play_flag != 0 && g_vga_preview_flag != 3) {
                vga_3th_play_BG_video();
                BKNI_Sleep(200);
            }
        }
        vga_copy(&g_tmp_tbuf.surface[0], 0, 0, &g_surface_tbuf, 0, 0, 1280, 720 - offset_h);
        Show_Logo();
        page_arc_proc(0);
        // Changed ahead of the icons, because Draw_ADV_Icon would still paint gallery pictures.
        VEXO_ESC_PROC = vga_3th_init_main;
        paint_category_icons();
        const Rect band{0, 720 - offset_h, 1280, offset_h};
        // freeze_background may have mixed the frozen picture into these parts of saved screen 0,
        // so they are refreshed from saved screen 2.
        vga_copy(&g_tmp_tbuf.surface[2], band.x, band.y, &g_tmp_tbuf.surface[0], band.x, band.y, band.w, band.h);
        vga_copy(&g_tmp_tbuf.surface[2], band.x, band.y, &g_surface_tbuf, band.x, band.y, band.w, band.h);
        vga_copy(&g_tmp_tbuf.surface[2], 432, 20, &g_tmp_tbuf.surface[0], 432, 20, 468, 32);
        g_need_chang_msg = 1;
        vga_3th_paint_comm_bar();
        g_update_playsong_flag = 1;
        Draw_Song_Progress();
        vga_3th_reset_pip(0);
        update_disp(0, 0, 1280, 720);
        return;
    }
    if (VEXO_CUR_INIT_PROC != VGA_3th_Init_Advertisement) {
        VEXO_ESC_PROC = vga_3th_init_main;
        VEXO_CUR_INIT_PROC = VGA_3th_Init_Advertisement;
        VEXO_CUR_PROC_MOUSE = VGA_3th_Advertisement_Proc;
    }
    vga_copy(&g_tmp_tbuf.surface[2], 0, 0, &g_tmp_tbuf.surface[0], 0, 0, 1280, 720);
    Show_Logo();
    vga_copy(&g_tmp_tbuf.surface[0], 0, 0, &g_surface_tbuf, 0, 0, 1280, 720);
    page_arc_proc(0);
    vga_3th_paint_comm_bar();
    const Rect& b = singer.other_d[3];
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &singer.other_buf[3].surface, 0, 0, b.w, b.h, &g_tmp_tbuf.surface[0], b.x,
                     b.y, b.w, b.h, &g_surface_tbuf, b.x, b.y, b.w, b.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
    g_update_playsong_flag = 1;
    Draw_Song_Progress();
    paint_category_icons();
    vga_3th_reset_pip(0);
    update_disp(0, 0, 1280, 720);
    vga_copy(&g_surface_tbuf, 0, 0, &g_tmp_tbuf.surface[0], 0, 0, 1280, 720 - offset_h);
}

void VGA_3th_Advertisement_Proc(void) {
    const int event = g_msflag & 0xF;
    if (g_msflag != 0) hover();
    if (event == EV_DOWN) {
        // Notes the press, so that the release is acted on once and the flag cleared with it.
        g_mouse_release_flag = 1;
        DPRINTF(1, "g_cur_mouse = (%d, %d)", g_cur_mousex.load(), g_cur_mousey.load());
    }
    int chosen = 0;
    if (event == EV_UP && g_mouse_release_flag != 0) {
        chosen = release();
        g_mouse_release_flag = 0;
    }
    Singer_other_proc();
    // Called without a touch as well, as the timed advance and the end of a video are noticed
    // here.
    display(chosen);
}
