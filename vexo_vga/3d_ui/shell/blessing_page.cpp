// The handwritten blessing page over the service panel: a guest writes a message a character
// at a time on the pad and sends it to the TV's marquee and the touch screen's strip, shown a
// chosen number of times.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/osd/play_strings.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/shell/adv_page.h"
#include "vexo_vga/3d_ui/shell/adv_text.h"
#include "vexo_vga/3d_ui/shell/icon_pack.h"
#include "vexo_vga/3d_ui/shell/popup_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

// Main thread only.
short hw_msg_pos[10][4];
// Screen coordinates. Row 0 also serves as the origin for the candidate boxes, the writing area
// and the close spot, while rows 1 to 8 are hit-tested directly by button_at.
const short hw_msg_pos_5[10][4] = {
    {311, 100, 658, 521},                                             // the page
    {369, 262, 105, 43}, {501, 262, 105, 43}, {641, 262, 105, 43},    // space, delete, clear
    {807, 348, 97, 45},                                               // send
    {363, 310, 57, 43},  {715, 310, 57, 43},                          // candidate pages
    {774, 417, 44, 40},  {887, 417, 44, 40},                          // count down, up
    {905, 101, 56, 58},                                               // close
};
short hw_msg_word_pos_x[5];
// Offsets from the page's left edge: with the page at x 311 the first box starts at 432 and the
// last at 669, between the two candidate page buttons.
const short hw_msg_word_pos_x_5[5] = {121, 179, 240, 299, 358};
const short hw_msg_word_pos_y = 216;
Surface hand_write_surface;

namespace {
constexpr int EV_DOWN = 9, EV_UP = 8;
constexpr int PAGE_W = 658, PAGE_H = 521;
constexpr const char* kPagePicture = "/mnt/vod_tolm/vexo/img_new/hw_msg/bg.raw";

// The button drawn highlighted; kept from one opening to the next.
char old_select_index = -1;

int x0() { return hw_msg_pos[0][0]; }
int y0() { return hw_msg_pos[0][1]; }
bool within(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Returns the row number 1 to 8, or 0 for no hit, which is free because row 0 is the page itself.
// Both edges count as inside. Row 9 is left out because the page handler tests the close spot
// itself, on press.
int button_at(int x, int y) {
    for (int r = 1; r <= 8; r++) {
        const short* p = hw_msg_pos[r];
        if (within(x, p[0], p[0] + p[2]) && within(y, p[1], p[1] + p[3])) return r;
    }
    return 0;
}

// Returns -1 for no hit, since 0 is a valid box. The 33-pixel reach stays below the smallest
// spacing of 58, so two boxes can't both match.
int candidate_at(int x, int y) {
    for (int k = 0; k < 5; k++) {
        const int bx = x0() + hw_msg_word_pos_x[k], by = y0() + hw_msg_word_pos_y;
        if (within(x, bx, bx + 33) && within(y, by, by + 33)) return k;
    }
    return -1;
}

// Redraws only on a change. Going from button 2 to 3 draws 2 normal and 3 highlighted, then stores
// 3, so further passes over 3 return early. Leaving the buttons while g_chang_mouse_flag is set
// restores the old one and stores 0.
void hover(int x, int y) {
    const int found = button_at(x, y);
    if (found != 0) g_chang_mouse_flag = 1;
    if (!((g_chang_mouse_flag != 0 && found != old_select_index) || (g_chang_mouse_flag == 0 && old_select_index > 0)))
        return;
    if (old_select_index > 0) Draw_ADV_Icon(old_select_index, 0);
    if (g_chang_mouse_flag != 0 && found != 0) {
        Draw_ADV_Icon((char)found, 1);
        old_select_index = (char)found;
    } else {
        old_select_index = 0;
    }
}

void send() {
    if (g_HWMsg_Input[0] == '\0') {
        adv_timed_tip(VGA_3th_other_string[1][g_Language_Index % 3], 19, x0() + 325, y0() + 125, 0xFFFFFFFF,
                      0xFF0000FF);
        return;
    }
    {
        // The inner block releases the mutex before UpdateHandWriteContent runs, so the lock
        // covers just this one write.
        std::lock_guard<std::mutex> lock(g_play_string_mutex);
        g_current_play_string[0] = 3;
    }
    UpdateHandWriteContent();
}

void act(int button) {
    switch (button) {
    case 1: VGA_3th_Search_shouxie_input(0); break;
    case 2: VGA_3th_Search_shouxie_input(1); break;
    case 3: VGA_3th_Search_shouxie_input(2); break;
    case 4: send(); break;
    case 5:
    case 6: VGA_3th_Search_shouxie_disp(1); break;
    case 7: Show_HWMsg_count(1); break;
    case 8: Show_HWMsg_count(2); break;
    }
}

// The old picture is freed only once the file has opened, so a failed open leaves
// hand_write_surface as it was.
bool read_page_picture() {
    IconPack file(kPagePicture);
    if (!file.ok()) {
        DPRINTF(1, "Open file ERR:%s", kPagePicture);
        perror("");
        return false;
    }
    pack_free(&hand_write_surface);
    file.picture(&hand_write_surface, PAGE_W, PAGE_H);
    return true;
}
}  // namespace

void VGA_3th_ChangJing_hangwrite(void) {
    const Rect band = POPUP_BAND;
    if (VEXO_CUR_INIT_PROC_bak != VGA_3th_Init_Tese) {
        vga_copy(&g_tmp_tbuf.surface[0], band.x, band.y, &g_surface_tbuf, band.x, band.y, band.w, band.h);
        update_disp(band.x, band.y, band.w, band.h);
        vga_copy(&g_surface_tbuf, band.x, band.y, &g_tmp_tbuf.surface[0], band.x, band.y, band.w, band.h);
    }
    // The working tables must be filled before anything calls x0 or y0 or hit-tests a row; the
    // close spot depends on them even when the picture can't be read.
    memcpy(hw_msg_pos, hw_msg_pos_5, sizeof hw_msg_pos);
    memcpy(hw_msg_word_pos_x, hw_msg_word_pos_x_5, sizeof hw_msg_word_pos_x);
    VGA_3th_FUWU_surface(1, 1);
    update_disp(g_fuwu_base_rect.x, g_fuwu_base_rect.y, g_fuwu_base_rect.w, g_fuwu_base_rect.h);
    // Both handlers are set before the drawing below because Draw_ADV_Icon picks what to paint
    // from the current handlers.
    VEXO_ESC_PROC = VGA_3th_FUWU_esc;
    VEXO_CUR_PROC_MOUSE = VGA_3th_CHANGJING_HW_proc;
    if (!read_page_picture()) return;  // the way out stays: the close spot and the common bar
    popup_band_over_background();
    update_disp(band.x, band.y, band.w, band.h);
    // Row 0, the page, goes first so that the buttons land on top of it; the count follows because
    // it is drawn over both.
    for (int i = 0; i < 10; i++) Draw_ADV_Icon((char)i, 0);
    Show_HWMsg_count(0);
    memset(g_HWMsg_Input, 0, sizeof g_HWMsg_Input);
    // With the page at (311, 100) this rectangle runs from (366, 360) to (766, 577), left of the
    // send and count buttons.
    hand_x1 = x0() + 55;
    hand_y1 = y0() + 260;
    hand_x2 = x0() + 455;
    hand_y2 = y0() + 477;
    g_save_back = 0;
    g_handwrite_words_count = 0;
    Vexo_Create_Vga_Handwrite_Surface(1);
    Vexo_Create_Vga_Handwrite_Surface(0);
}

void VGA_3th_CHANGJING_HW_proc(void) {
    // The handwriting time check runs only in passes without a pointer event.
    if (g_msflag == 0) {
        VGA_3th_Check_HandWrite_Time();
        return;
    }
    Vexo_VGA_Proc_Handwrite_Mouse();
    const int x = g_cur_mousex, y = g_cur_mousey;
    hover(x, y);
    const int event = g_msflag & 0xF;
    if (event == EV_DOWN) {
        // The spot covers x 914 to 941 and y 109 to 137, inside row 9's picture. It acts on press,
        // and the return matters because closing the panel frees the page picture.
        if (within(x, x0() + 603, x0() + 630) && within(y, y0() + 9, y0() + 37)) {
            VGA_3th_FUWU_esc(0);  // the page and the service panel close at once
            return;
        }
        // Arms the release: an up event without an earlier press is ignored. The button acted on
        // is the one under the release point, so pressing on 2 and letting go on 3 triggers 3.
        g_mouse_release_flag = 1;
    }
    if (event != EV_UP || g_mouse_release_flag == 0) return;
    if (g_stroke_flag == 1) g_stroke_flag = 2;
    const int button = button_at(x, y);
    if (button != 0) {
        act(button);
    } else if (const int k = candidate_at(x, y); k >= 0) {
        // Boxes 0 to 4 become input codes 5 to 9, apart from codes 0 to 2 that act passes for
        // space, delete and clear.
        VGA_3th_Search_shouxie_input(k + 5);
    }
    g_mouse_release_flag = 0;
}

// At the limits 1 and 10 the count stays put but is still redrawn.
void Show_HWMsg_count(char mode) {
    if (mode == 0) g_hw_msg_show_count = 5;
    if (mode == 1 && g_hw_msg_show_count > 1) g_hw_msg_show_count--;
    if (mode == 2 && g_hw_msg_show_count < 10) g_hw_msg_show_count++;
    char text[8];
    snprintf(text, sizeof text, "%d", (int)g_hw_msg_show_count);
    const int w = str_to_buf(32, text, 0xFFFFFFFF, 0xFF0000FF, '1');
    const short* r7 = hw_msg_pos[7];
    const short* r8 = hw_msg_pos[8];
    // Centres a 32 x 32 cell between the two count buttons: the gap from 818 to 887 is 69, so bx
    // is 818 + 37 / 2 = 836, and by is 417 + 4 = 421.
    const int bx = r7[0] + r7[2] + (r8[0] - r7[0] - r7[2] - 32) / 2, by = r7[1] + (r7[3] - 32) / 2;
    // A 16-pixel-wide patch of the page picture, stretched to 32, covers the previous number;
    // without it the new digits would blend over the old ones. It is skipped when no picture is
    // loaded.
    if (hand_write_surface.surface != nullptr)
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &hand_write_surface.surface, 75, 112, 16, 32, &g_surface_tbuf, bx,
                         by, 32, 32, &g_surface_tbuf, bx, by, 32, 32, NEXUS_BlitColorOp_eUseSourceAlpha,
                         NEXUS_BlitAlphaOp_eCopyDest);
    adv_blend_text(&g_surface_tbuf, bx + (32 - w) / 2, by, w, false);
    update_disp(bx, by, 32, 32);
}
