// One pass of the song preview window: it grows and fades in, follows a drag, closes on a tap
// or a touch elsewhere, carries out the button released on, and docks in the top-right corner
// to order the song to play next. Main thread; g_vga_preview_flag is the player's hand-over.
#include <cstdlib>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "playback/vexo_player_tv.h"
#include "vexo_vga/3d_ui/queue/favourites.h"
#include "vexo_vga/3d_ui/shell/preview_window.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/player_wait.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/vga_pages.h"

// Runs a floating video window as a small state machine, one step per call, on the pointer event
// in g_msflag. Presses and releases count only once the window has reached full width: the first
// press pass notes where the window was grabbed, later ones drag it, and the release picks between
// a button, closing and staying put. The press flag, the saved point and the slide flag carry that
// gesture from pass to pass. A window left near the top-right corner is moved on by a few pixels
// per idle pass until it docks.
bool preview_press_flag;

namespace {
constexpr int EV_DOWN = 9, EV_UP = 8, EV_RIGHT = 10;
constexpr int VIDEO_W = 400, VIDEO_H = 225, WITH_BAR_H = 315;
// The limits come to 874 and 345. The lower one counts the height with the button bar, so a drag
// cannot push the bar off the bottom.
constexpr int MIN_X = 5, MIN_Y = 8, MAX_X = 1274 - VIDEO_W, MAX_Y = 660 - WITH_BAR_H;
constexpr int DOCK_X = 880, DOCK_Y = 20;
constexpr int SLIDE_PX = 32;

bool grown() { return g_preview_width_step + 320 >= 400; }
bool in_video(int x, int y) {
    return g_preview_x < x && x < g_preview_x + VIDEO_W && g_preview_y < y && y < g_preview_y + VIDEO_H;
}
bool on_bar(int x, int y) {
    const Rect& b = prev_button_base_rect;
    const int bx = b.x + g_preview_x, by = b.y + g_preview_y;
    return bx <= x && x < bx + b.w && by <= y && y < by + b.h;
}

void place_window(int w, int h) {
    if (g_window_VGA_Preview == nullptr) return;
    NEXUS_VideoWindowSettings s;
    NEXUS_VideoWindow_GetSettings(g_window_VGA_Preview, &s);
    s.position = NEXUS_Rect{(int16_t)g_preview_x, (int16_t)g_preview_y, (uint16_t)w, (uint16_t)h};
    s.alpha = (uint8_t)g_preview_alpha;
    s.visible = true;
    NEXUS_VideoWindow_SetSettings(g_window_VGA_Preview, &s);
}

// Takes a step at most every 6 ms. From step 0 the widths run 327, 334 and so on to 397, then 400;
// after twelve steps the counter is 84 and grown() holds. The height keeps 16:9, 225 at full
// width.
void grow() {
    const long long now = vga_now_ms();
    if (now - g_preview_time_out <= 5) return;
    g_preview_time_out = now;
    const int w = g_preview_width_step + 327 > VIDEO_W ? VIDEO_W : g_preview_width_step + 327;
    g_preview_alpha = g_preview_alpha + 20 > 255 ? 255 : g_preview_alpha + 20;
    g_preview_width_step += 7;
    place_window(w, w * 90 / 160);
}

void move_to(int x, int y) {
    g_preview_x = x;
    g_preview_y = y;
    place_window(VIDEO_W, VIDEO_H);
    Disp_preview_tip(2);
}

void run_button(int b) {
    // Read after on_release has closed the preview, so this index has to outlive the close.
    const int index = g_preview_sindex_bak;
    switch (b) {
    case 0: Vexo_VGA_Select_Song_3th(index, 0); break;
    case 1: Vexo_VGA_Select_Song_3th(index, 1); break;
    case 2:
        if (g_registration_flag == 1) {
            VGA_3th_Collection_Add(index);
        } else {
            favor_login_for_song(index);
        }
        break;
    default: Vexo_VGA_Del_Song_3th(index); break;
    }
}

void on_press() {
    const int x = g_cur_mousex, y = g_cur_mousey;
    if (!preview_press_flag) {
        preview_press_flag = true;
        if (in_video(x, y)) {
            g_preview_slide_flag = 0;
            g_save_mousex = x;
            g_save_mousey = y;
            // Pressed at (500, 300) with the window at (400, 200), the offset is (100, 100); a
            // move to (560, 310) then puts the window at (460, 210).
            g_preview_offsetx = x - g_preview_x;
            g_preview_offsety = y - g_preview_y;
        } else if (!on_bar(x, y)) {
            vga_3th_close_preview();
            preview_press_flag = false;
        } else {
            prev_button_proc();
        }
        return;
    }
    if (!in_video(x, y)) return;
    int nx = x - g_preview_offsetx, ny = y - g_preview_offsety;
    nx = nx < MIN_X ? MIN_X : nx > MAX_X ? MAX_X : nx;
    ny = ny < MIN_Y ? MIN_Y : ny > MAX_Y ? MAX_Y : ny;
    // Stays set for the rest of the gesture, so a drag that returns to its starting point is still
    // not taken for a tap.
    if (std::abs(x - g_save_mousex) > SLIDE_PX || std::abs(y - g_save_mousey) > SLIDE_PX) g_preview_slide_flag = 1;
    move_to(nx, ny);
}

// True when the pass ends here.
bool on_release() {
    const int b = prev_button_proc();
    // The place of the release decides: a press that began in the video and ends on a button runs
    // that button.
    if (b >= 0 && preview_press_flag) {
        vga_3th_close_preview();
        run_button(b);
        preview_press_flag = false;
        return true;
    }
    if (g_preview_slide_flag == 0 && in_video(g_save_mousex, g_save_mousey) && in_video(g_cur_mousex, g_cur_mousey)) {
        vga_3th_close_preview();
        comm.click_state = -1;
    }
    // With -1 the saved point fails in_video for a window on the screen, so a later release needs
    // a new press in the video to count as a tap.
    g_save_mousex = g_save_mousey = -1;
    preview_press_flag = false;
    return false;
}

// The right button stops the preview at once and goes back to the page's parent.
void right_button() {
    g_vga_preview_flag = 2;
    vga_wait_player([] { return g_vga_preview_flag == 2; }, 1, g_preview_wait_ms, "the preview's stop");
    prev_button_sur_free();
    preview_press_flag = false;
    g_msflag = 0;
    vga_3th_play_BG_video();
    if (VEXO_ESC_PROC != nullptr) VEXO_ESC_PROC(1);
}

// Moves 1 pixel right and 3 up per pass. From (872, 119) x arrives after 8 passes and y after 33;
// only then is the song ordered, in the same mode as button 1.
void dock() {
    const int x = g_preview_x + 1 > DOCK_X ? DOCK_X : g_preview_x + 1;
    const int y = g_preview_y - 3 < DOCK_Y ? DOCK_Y : g_preview_y - 3;
    move_to(x, y);
    if (x != DOCK_X || y != DOCK_Y) return;
    vga_3th_close_preview();
    Vexo_VGA_Select_Song_3th(g_preview_sindex_bak, 1);
}
}  // namespace

void vga_3th_close_preview(void) {
    Preview_Exit();
    Disp_preview_tip(0);
    prev_button_sur_free();
    vga_3th_play_BG_video();
}

void vga_3th_preview_proc(void) {
    const int event = g_msflag & 15;
    // Presses and releases that arrive during growth are dropped, but the right button below works
    // in both states.
    if (!grown()) {
        grow();
    } else if (event == EV_DOWN) {
        on_press();
    } else if (event == EV_UP) {
        if (on_release()) return;
    }
    if (g_tpflag != 0 && g_msflag == EV_RIGHT) {
        right_button();
        return;
    }
    // A drag stops at x 874, so a dragged window docks only when dropped at 871 to 874 and above y
    // 120. The steps of dock() keep this condition true until it finishes.
    if (g_msflag == 0 && g_preview_x > 870 && g_preview_y < 120) dock();
}
