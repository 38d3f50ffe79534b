// The common function bar of the classic skin: its ten buttons, the video window and the
// floating preview window of the list pages (hit test, preview drag and actions). Main thread.
#include <cstdio>
#include <cstdlib>

#include "core/vexo_uart.h"
#include "playback/vexo_player_tv.h"
#include "platform/display/nexus_video_window.h"
#include "vexo_vga/classic/others_popup.h"
#include "vexo_vga/frame/vga_coordinate.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"
#include "vexo_vga/vexo_vga.h"

namespace {
// Turns a pointer position into a claimed item and, in a separate call, carries that item out.
// Vexo_Proc_Common_Mouse leaves its result in g_item_range and g_item_index, which
// Vexo_Proc_Common reads, so the hit test has to run first. Buttons with a remote key only post
// its code in Box_IR; the others act on the pages or windows directly. The preview is dragged
// during the hit test itself, not by the action.
constexpr int PREVIEW_W = 400, PREVIEW_H = 225;
constexpr int PREVIEW_MIN = 4, PREVIEW_MAX_X = 876, PREVIEW_MAX_Y = 491;
constexpr int DRAG_START = 17;  // pixels from the press before the window follows
constexpr int VIDEO_ITEM = 10, PREVIEW_ITEM = 11;
// Remote keys of the player buttons (items 0..4, 8, 9); 0: not a key.
constexpr uint8_t BUTTON_KEY[10] = {27, 89, 25, 98, 24, 0, 0, 0, 3, 2};

bool inside(int x, int y, int left, int top, int right, int bottom) {
    return left < x && x < right && top < y && y < bottom;
}

// Range 3 marks the index as this bar's; Vexo_Proc_Common ignores an index stored under another
// range.
void claim(int index) {
    g_chang_mouse_flag = 1;
    g_item_range = 3;
    g_item_index = index;
}

bool preview_on_list_page() { return g_vga_preview_flag == 3 && g_vga_picture_index == 3; }

// The pointing hand over the preview's three buttons; the dispatcher acts on them.
void preview_buttons(int x, int y) {
    const int ty = g_preview_tipy < g_preview_y ? g_preview_tipy - 40 : g_preview_tipy;
    if (!(ty < y && y < ty + 52)) return;
    // The strip is split into parts of 80, 96 and 80 pixels. The Inquery page offers only the
    // first, the favourites list the first two.
    const int tx = g_preview_tipx;
    const bool queue = VEXO_CUR_PROC == Vexo_VGA_Proc_Inquery;
    if (tx < x && x < tx + 80) g_chang_mouse_flag = 1;
    if (tx + 80 < x && x < tx + 176 && !queue) g_chang_mouse_flag = 1;
    if (tx + 176 < x && x < tx + 256 && !queue && VEXO_CUR_PROC != Vexo_VGA_Proc_Collection_Slist)
        g_chang_mouse_flag = 1;
}

void drag_preview(int x, int y) {
    if (g_save_mousex == -1 || g_save_mousey == -1) return;
    // The window stays put only while both distances are below 17: a move of (16, 16) is ignored,
    // (17, 0) drags.
    if (std::abs(x - g_save_mousex) < DRAG_START && std::abs(y - g_save_mousey) < DRAG_START) return;
    g_preview_x = x - g_preview_offsetx;
    g_preview_y = y - g_preview_offsety;
    if (g_preview_x < PREVIEW_MIN) g_preview_x = PREVIEW_MIN;
    if (g_preview_y < PREVIEW_MIN) g_preview_y = PREVIEW_MIN;
    g_preview_slide_flag = 1;
    // Keeps 4 pixels free at the right and bottom of the 1280x720 screen: x = 900 would end at
    // 1300, past 1276, so it becomes 1276 - 400 = 876.
    if (g_preview_x + PREVIEW_W > 1276) g_preview_x = PREVIEW_MAX_X;
    if (g_preview_y + PREVIEW_H > 716) g_preview_y = PREVIEW_MAX_Y;
    // preview_window shifts its hit area up by 45 while this is 1; clearing it makes the area
    // match the position just set.
    g_align = 0;
    if (g_window_VGA_Preview != nullptr) {
        NEXUS_VideoWindowSettings ws;
        NEXUS_VideoWindow_GetSettings(g_window_VGA_Preview, &ws);
        ws.position = NEXUS_Rect{(int16_t)g_preview_x, (int16_t)g_preview_y, PREVIEW_W, PREVIEW_H};
        NEXUS_VideoWindow_SetSettings(g_window_VGA_Preview, &ws);
    }
    g_preview_needed_auto_slide = 0;
    Disp_preview_tip(2);
}

void preview_window(int x, int y) {
    if (!preview_on_list_page() || g_proc_preview_flag != 0) return;
    // Runs before the window test because the button strip can lie outside the window's rectangle.
    preview_buttons(x, y);
    const int wy = g_align == 1 ? g_preview_y - 45 : g_preview_y;
    if (!inside(x, y, g_preview_x, wy, g_preview_x + PREVIEW_W, wy + PREVIEW_H)) return;
    claim(PREVIEW_ITEM);
    g_slide_area_flag = 1;
    drag_preview(x, y);
}

// Items 5, 6, 7 and 10 wait while a preview plays over a list, a character is being written or
// the member-number pop-up is open.
bool page_items_free() { return !preview_on_list_page() && g_DataIndex == 0 && g_registration_mode == 0; }

void page_item(int item) {
    const bool others_open = VEXO_CUR_PROC == Vexo_VGA_Proc_Other;
    switch (item) {
    case 5:
        if (others_open) {
            Vexo_VGA_Esc_Other(1);
        } else if (VEXO_CUR_PROC != Vexo_VGA_Proc_Inquery) {
            Vexo_VGA_Init_Inquery(0);
            g_singer_reverse_search_flag = 0;
        }
        break;
    case 6: Vexo_VGA_Init_Other(0); break;
    case 7:
        if (others_open) {
            Vexo_VGA_Esc_Other(1);
        } else if (VEXO_ESC_PROC != nullptr) {
            Vexo_VGA_Init_Main(0);
            g_singer_reverse_search_flag = 0;
        }
        break;
    case VIDEO_ITEM:
        if (g_pip_status == 2) break;
        Vexo_Set_Pip_Position(0, 0, 1280, 720, 1);
        // Kept before the status is overwritten with 2, the full-screen state; afterwards the
        // former state would be lost.
        g_pip_mode_back = g_pip_status.load();
        g_pip_status = 2;
        break;
    default: break;
    }
}
}  // namespace

void Vexo_Proc_Common_Mouse(void) {
    const int x = g_cur_mousex, y = g_cur_mousey;
    for (int i = 0; i < 10; i++) {
        const short* r = VGA_FunctionButtons1[i];
        if (!inside(x, y, r[0], r[1], r[2], r[3])) continue;
        claim(i);
        if (g_mouse_effect[i] < 5) g_mouse_effect[i] = 11;  // restarts the press animation
        return;
    }
    if (g_pip_status != 2) {
        const short* v = VGA_Pip_Position[g_pip_status & 3];
        if (inside(x, y, v[0], v[1], v[0] + v[2], v[1] + v[3])) claim(VIDEO_ITEM);
    }
    // Tested last, so where the preview covers the video window its item 11 replaces the 10 just
    // claimed.
    preview_window(x, y);
}

void Vexo_Proc_Common(void) {
    printf("[%s] __FILE__=%s,__LINE__=%d ITEM %d\n", __func__, __FILE_NAME__, __LINE__, g_item_index);
    if (g_item_range != 3) return;
    const int item = g_item_index;
    if (item >= 0 && item < 10 && BUTTON_KEY[item] != 0) {
        Box_IR = BUTTON_KEY[item];
    } else if (item == PREVIEW_ITEM) {
        // Has to come before page_items_free(), which is false while the preview is over a list;
        // the exit would never be reached after it.
        Preview_Exit();
    } else if (page_items_free()) {
        page_item(item);
    }
}
