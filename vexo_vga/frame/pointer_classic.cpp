// Classic skin: hit test, press, slide, right button and release of one pointer event, and the
// preview window's button bar. Main thread.
#include <cstdio>
#include <cstdlib>

#include "core/log/vexo_debug.h"
#include "core/vexo_uart.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "playback/vexo_player_tv.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

namespace {
// In pixels: a press that moved exactly 40 is still a tap, 41 makes it a slide.
constexpr int kTapLimit = 40;

bool on_page(void (*proc)(void)) { return VEXO_CUR_PROC == proc; }

// dx and dy run from the point where the slide began, not from the last event. On the main page a
// pointer held 90 pixels away therefore moves the index by 3 with each event.
void follow_slide(int dx, int dy) {
    if (on_page(Vexo_VGA_Proc_Main)) {
        if (g_First_mode_index == 0) {
            // The second remainder keeps the index in 0 to 249 when it goes below zero: index 2
            // with dx 95 gives -1, which becomes 249.
            g_pic_name_index = ((g_pic_name_index - dx / 30) % 250 + 250) % 250;
            Vexo_Rotation_Main();
        } else {
            First_Pos_index += dx / 30;
        }
        // While this stays 0, end_slide skips the page turn, as the main page has already followed
        // the drag.
        g_slide_area_flag = 0;
        g_First_direction = dx < -30 ? -1 : 1;
    } else if (on_page(Vexo_VGA_Proc_Singer1)) {
        Singer_Song_slide(0, dx, dy, 0, 0);
    } else if (on_page(Vexo_VGA_Proc_Inquery)) {
        Inquery_Slid(2, 0);
    } else {
        Singer_Song_slide(1, dx, dy, 0, 0);
    }
}

// The first call in a slide area notes the start point and time; later calls measure from there.
// It relies on release() putting g_slide_area_flag_bak back to -1.
void track_slide(void) {
    if (g_slide_area_flag_bak == -1 && g_slide_area_flag != 0) {
        g_slide_area_flag_bak = g_slide_area_flag;
        g_save_mousex = g_cur_mousex.load();
        g_save_mousey = g_cur_mousey.load();
        plat_gettimeofday(&g_Slid_time_start);
        return;
    }
    if (g_slide_area_flag_bak <= 0 || g_slide_area_flag_bak != g_slide_area_flag || g_page_bar_flag != 0 ||
        g_vga_preview_flag == 3)
        return;
    const int dx = g_cur_mousex - g_save_mousex, dy = g_cur_mousey - g_save_mousey;
    const int dist = std::abs(dx) > std::abs(dy) ? std::abs(dx) : std::abs(dy);
    // The greatest distance is kept, so a slide that returns to its start does not become a tap
    // again.
    if (dist > g_mouse_move_dist) g_mouse_move_dist = dist;
    if (g_mouse_move_dist <= kTapLimit) return;
    g_slide_flag = 1;
    g_begin_slide_start_x = std::abs(dx);
    follow_slide(dx, dy);
}

void press(void) {
    g_mouse_release_flag = 1;
    g_preview_offsetx = g_cur_mousex - g_preview_x;
    g_preview_offsety = g_cur_mousey - g_preview_y;
    // Only the first event of a press finds -1 here. The item it notes is what tap() compares with
    // the item under the pointer at release.
    if (g_item_index_bak == -1) {
        if (g_item_range != 0) {
            g_item_index_bak = g_item_index;
            g_item_range_bak = g_item_range;
            if (on_page(Vexo_VGA_Proc_Inquery)) inquery_row_pressed(g_item_range == 1 ? g_item_index : -1);
            if (on_page(Vexo_VGA_Proc_Inquery) && g_item_index < 9) Inquery_Slid(1, 0);
            DPRINTF(1, "========== index");
        } else {
            // -2 marks a press that began on no item. Being different from -1, it stops later
            // events of the same press from adopting an item the pointer moves onto.
            g_item_index_bak = g_item_range_bak = -2;
            DPRINTF(1, "========== -2");
        }
    }
    track_slide();
}

// The escape procedure runs only with no page turn under way and g_DataIndex at 0. The log line
// below appears for any of the three refusals.
void right_button(void) {
    if (VEXO_ESC_PROC != nullptr && g_begin_slide_flag == 0 && g_DataIndex == 0) {
        Song_Select_Move_Proc(1);
        VEXO_ESC_PROC(1);
    } else {
        DPRINTF(1, "VEXO_ESC_PROC IS NULL,DO NOTHING");
    }
}

// Ends a slide in the slide area with the page turn, then drops the touches that queued
// meanwhile.
void end_slide(void) {
    // Marks a preview dropped with its left edge beyond 400; vga_anim_preview_fly clears the mark
    // when the flight ends.
    if (g_preview_slide_flag != 0 && g_preview_x > 400) g_preview_needed_auto_slide = 1;
    if (g_slide_flag != 1 || g_slide_area_flag_bak == 0 || g_slide_area_flag == 0 || g_vga_preview_flag == 3)
        return;
    DPRINTF(1, "g_begin_slide_flag=%d\n", g_begin_slide_flag);
    g_begin_slide_flag = g_cur_mousex < g_save_mousex ? 2 : 1;
    if (g_begin_slide_start_x < 16) g_begin_slide_start_x = 16;
    if (g_begin_slide_start_x > 16) {
        // Puts the start on a grid of 12 from 40 up: 100 gives 84 / 12 * 12 + 40 = 124. The cap of
        // 484 lies on the grid too, and distances up to 16 stay at 16.
        g_begin_slide_start_x = (g_begin_slide_start_x - 16) / 12 * 12 + 40;
        if (g_begin_slide_start_x > 484) g_begin_slide_start_x = 484;
    }
    vexo_vga_slide();
    g_begin_slide_flag = g_begin_slide_start_x = 0;
    BKNI_Delay(10);
    // Both coordinates at 0xFFFF mean that no touch is waiting. Touches left in the queue would
    // act on the newly shown page.
    do {
        Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 1);
    } while (DataX != 0xFFFF || DataY != 0xFFFF);
}

// Play next, order or collect the previewed song; a tap elsewhere above the bar closes it.
void preview_bar(void) {
    if (g_vga_picture_index != 3 || g_proc_preview_flag != 0 || g_vga_preview_flag != 3) return;
    const int x = g_cur_mousex, y = g_cur_mousey, tipx = g_preview_tipx;
    // When the bar lies lower than the window's top edge, the strip starts 40 higher: a bar at 500
    // takes taps between 460 and 512.
    const int ty = g_preview_tipy > g_preview_y ? g_preview_tipy - 40 : g_preview_tipy;
    const bool queue = on_page(Vexo_VGA_Proc_Inquery);
    int button = 0;
    if (ty < y && y < ty + 52) {
        if (tipx < x && x < tipx + 80) button = 1;
        if (tipx + 80 < x && x < tipx + 176) button = 2;
        if (tipx + 176 < x && x < tipx + 256) button = 3;
    }
    if (button == 0) {
        if (y < 600) Preview_Exit();
        return;
    }
    if (button == 3 && (queue || on_page(Vexo_VGA_Proc_Collection_Slist))) return;
    if (button == 2 && queue) return;
    if (button == 3 && g_registration_flag == 0) {
        g_registration_mode = 1;
        // Preview indexes start at 11 for the first row of a page of nine: page 2 with index 14 is
        // list entry 18 + 3 = 21. It is saved before the preview closes.
        g_collection_tmp_index = VGA_Current_Page * 9 + g_preview_song_index - 11;
        Preview_Exit();
        Vexo_VGA_Init_Collection(0);
        return;
    }
    Disp_preview_tip(0);
    if (button == 1 && queue) {
        if (g_preview_sindex_bak == g_preview_song_index) {
            // The mark is used up here, so a second tap does not play the same song again until
            // the mark is set anew.
            g_preview_sindex_bak = 0xFFFF;
            inquery_play_previewed();
        }
    } else if (button == 3) {
        Vexo_VGA_Collection_Add(search_song_result[VGA_Current_Page * 9 + g_preview_song_index - 11]);
    } else {
        const int held = g_vga_preview_flag;
        // With the flag at 3 the order would also skip the playing song, as fly_play uses it. It
        // is put back afterwards because the preview stays open.
        g_vga_preview_flag = 0;
        Vexo_VGA_Select_Song(button == 1 ? g_preview_song_index : g_preview_song_index - 11, button == 1 ? 1 : 0);
        g_vga_preview_flag = held;
        Song_Select_Move_Proc(1);
    }
    Disp_preview_tip(1);
}

void tap(void) {
    DPRINTF(1, "dian ji %d\n", std::abs(g_cur_mousex - g_save_mousex));
    const bool same = g_item_index_bak == g_item_index && g_item_range_bak == g_item_range && g_begin_slide_flag == 0;
    if (same || g_page_bar_flag != 0) {
        if (g_item_range == 3 && g_page_bar_flag == 0) Vexo_Proc_Common();
        if (g_page_bar_flag != 0) {
            g_page_bar_flag = 0;
            const bool queue = on_page(Vexo_VGA_Proc_Inquery);
            // A released page bar is passed to the page's procedure as a hit on a fixed item, 49
            // of range 1 in the queue or 75 of range 2 elsewhere.
            g_item_range = queue ? 1 : 2;
            g_item_index = queue ? 49 : 75;
        }
        if (VEXO_CUR_PROC != nullptr) VEXO_CUR_PROC();
    }
    // Runs even when the items did not match, since the preview's buttons have their own hit test.
    preview_bar();
}

void release(void) {
    DPRINTF(1, "release mouse");
    if (g_slide_flag == 1 || g_preview_slide_flag != 0) {
        end_slide();
    } else {
        tap();
    }
    if (g_stroke_flag == 1) g_stroke_flag = 2;
    // Reset only after end_slide() or tap() has read them. The -1 values let the next press record
    // its item and start point, and g_slide_flag at -1 turns the common hit test on again.
    g_save_mousex = g_save_mousey = g_slide_area_flag_bak = -1;
    g_item_index_bak = g_item_range_bak = g_slide_flag = -1;
    inquery_row_pressed(-1);
    g_mouse_release_flag = g_preview_slide_flag = g_mouse_move_dist = 0;
}
}  // namespace

// The common bar is tested first and the page only if no range was hit, so press() and release()
// see the item under this event's pointer.
void vga_pointer_classic_event(void) {
    if (g_page_bar_flag == 0 && g_slide_flag == -1) Vexo_Proc_Common_Mouse();
    if (VEXO_CUR_PROC_MOUSE != nullptr && g_item_range == 0) VEXO_CUR_PROC_MOUSE();
    Vexo_show_mouse();
    // Bits 0 and 3 must both be set: 9 and 11 count as a press, so it wins over the right button,
    // which needs exactly 10. Other values end a press if one was held.
    if ((mdata[0] & 9) == 9) {
        press();
    } else if (mdata[0] == 10) {
        right_button();
    } else if (g_mouse_release_flag != 0) {
        release();
    }
}
