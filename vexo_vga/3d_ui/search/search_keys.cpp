// The keys of the pinyin, word-count and stroke panels and the panel's input line: each accepted
// key edits the typed text, the page's list is rebuilt for it and the panel drawn again.
#include <cstdio>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/3d_ui/browse/picture_worker.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/queue/server_song.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/search/list_queries.h"
#include "vexo_vga/3d_ui/search/search_keys.h"
#include "vexo_vga/3d_ui/search/search_panel.h"
#include "vexo_vga/3d_ui/search/song_masks.h"
#include "vexo_vga/3d_ui/search/super_search.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/shell/service_panel.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/classic/list_family.h"
#include "vexo_vga/classic/list_keypad.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"
#include "vexo_vga/vexo_vga.h"

namespace {
// Turns a press on a panel key into an edit of the shared text g_VGA_Spare_Input, then into a
// rebuilt list and a redrawn panel. Each handler asks key_pressed for the key, checks it against a
// mask of the keys still offered and changes the text. Pinyin and stroke keys then go through
// after_change, while a word-count key rebuilds the song list itself. On the combined search page
// pinyin and stroke edits stop after the input line is redrawn, with no list built.
constexpr int EV_DOWN = 9, EV_UP = 8;
// The text holds ten letters or ten strokes; a stroke symbol takes two bytes, hence 20.
constexpr int kLetters = 10, kStrokeBytes = 20, kLineH = 32;

int text_len() { return (int)strnlen(g_VGA_Spare_Input, sizeof g_VGA_Spare_Input - 1); }

void clear_text() { memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input); }

// The first key of the panel whose touch rectangle takes a press, or -1 (a release ends the
// press in progress).
int key_pressed() {
    const int event = g_msflag & 0xF;
    if (event == EV_UP) press_flag = false;
    // press_flag makes one press count once: until a release clears it, repeated press events find
    // no key.
    if (event != EV_DOWN || press_flag) return -1;
    // Entry 0 is the panel itself, so the search starts at 1. A press that hits no key leaves
    // press_flag clear for VGA_3th_Search_method to use.
    for (int k = 1; k < search.cur_total; k++) {
        if (valid_range(search_key_rect(k))) {
            press_flag = true;
            return k;
        }
    }
    return -1;
}

// After a change on the combined search page: only its input line.
bool combined_page_line() {
    // True tells the caller that the change is fully handled and no list needs building.
    if (!search_on_combined_page()) return false;
    VGA_3th_Search_input_disp(0);
    const Rect& p = search.icon_d[0];
    update_disp(p.x + 50, p.y + 50, 300, kLineH);
    return true;
}

// The list of the page rebuilt for the new text of a pinyin or stroke key, and shown.
void after_change(bool pinyin) {
    const bool singer = search_on_singer_page();
    bool refused = false;
    if (singer) {
        VGA_Make_SingerList(0);
        refused = VGA_SingerListCount == 0;
        // A text that matches no singer is undone: with "ab" accepted and "abz" finding nobody,
        // "ab" comes back and the list is built again for it.
        if (refused) {
            clear_text();
            memcpy(g_VGA_Spare_Input, g_VGA_Spare_Input_Bak, sizeof g_VGA_Spare_Input_Bak);
            memset(g_VGA_Bihua_Input_Bak, 0, sizeof g_VGA_Bihua_Input_Bak);
            VGA_Make_SingerList(0);
        } else {
            // The accepted text becomes the one a later refusal returns to. Opening a method
            // empties this copy, so a refused first key gives an empty line.
            memcpy(g_VGA_Spare_Input_Bak, g_VGA_Spare_Input, sizeof g_VGA_Spare_Input_Bak);
            memcpy(g_VGA_Bihua_Input_Bak, g_VGA_Bihua_Input, sizeof g_VGA_Bihua_Input_Bak);
        }
        // The order matters: -1 puts back the page under the panel, the list is drawn on it, and 3
        // saves that new page before blending the panel over it. Drawing the list with the panel
        // still up would save panel pixels as page.
        show_search_icon_impl(-1);
        show_search_singer_page();
        show_search_icon_impl(3);
        show_mask_search_icon();
        show_page_count(0);
    } else {
        // Publishes the typed line before the list is built, so the letter shows first.
        if (pinyin) VGA_3th_Search_input_disp(1);
        VGA_Make_SongList_3th_proc(0);
        show_search_song_page();
        show_page_count(1);
    }
    VGA_3th_Search_input_disp(0);
    if (singer) update_disp(0, 0, 1280, 720);
    // Said once the page is drawn again, where it stays as long as any tip.
    if (refused) search_refusal(msg[13]);
}
}  // namespace

bool search_on_singer_page() { return VEXO_CUR_INIT_PROC == VGA_3th_Init_Singer; }
// Told by the pointer handler, so it is false while VGA_3th_Search_proc is installed.
bool search_on_combined_page() { return VEXO_CUR_PROC_MOUSE == VGA_3th_Super_Search_input_proc; }

// In the word-count layout the panel is at 240,503 and key 1 at 13,10, so key 1 is touched at
// 253,513, 125 by 58.
Rect search_key_rect(int k) {
    const Rect& c = search.icon_c[k];
    return Rect{search.icon_c[0].x + c.x, search.icon_c[0].y + c.y, c.w, c.h};
}

// Closing comes first because it puts the page's own handlers back and frees the panel's pictures
// before the neighbouring pages are built.
void search_close_rebuilding() {
    VGA_3th_Search_esc(0);
    if (search_on_singer_page())
        get_up_down_singer_page();
    else
        get_up_down_song_page();
}

void search_close_by_key() {
    // The combined search's panel lies over the main page, not over a list.
    if (search_on_combined_page()) {
        VGA_3th_Super_Search_input_esc(0);
        return;
    }
    search_close_rebuilding();
    song.list_click = -1;
}

void search_refusal(const char* text) { vga_3th_tip_text(text, 0xFFFFFF00, 0xFF000000); }

void VGA_3th_Search_Pingyin(void) {
    if (g_msflag == 0) return;
    const int k = key_pressed();
    if (k < 0) return;
    const int len = text_len();
    if (k == 3) {
        search_close_by_key();
        return;
    }
    if (k == 1 || k == 2) {
        if (len == 0) return;
        if (k == 1)
            g_VGA_Spare_Input[len - 1] = '\0';
        else
            clear_text();
    } else {
        // Keys 4 to 29 are a to z: key 6 is bit 2, the letter c.
        const int bit = k - 4;
        const bool offered = (g_spare_mask_bit >> bit) & 1;
        // A letter needs room and its mask bit. With an empty text and an empty mask any letter is
        // taken, otherwise the panel could not be started.
        if (!(len < kLetters && (offered || (len == 0 && g_spare_mask_bit == 0)))) return;
        g_VGA_Spare_Input[len] = (char)('a' + bit);
        g_VGA_Spare_Input[len + 1] = '\0';
    }
    if (combined_page_line()) return;
    after_change(true);
}

void VGA_3th_Search_zibu(void) {
    if (g_msflag == 0) return;
    const int k = key_pressed();
    if (k < 0) return;
    // The close key is the last picture, key 11 of the 12 in the built-in layout.
    if (k == search.cur_total - 1) {
        search_close_by_key();
        return;
    }
    // Key k is bit k - 1, and keys without songs are ignored.
    if (k > 10 || ((g_words_mask_bit >> (k - 1)) & 1) == 0) return;
    // The label of the chosen count replaces the text; counts do not add up like letters.
    clear_text();
    snprintf(g_VGA_Spare_Input, sizeof g_VGA_Spare_Input, "%s", VGA_3th_ChineseMenu[k - 1][g_Language_Index % 3]);
    DPRINTF(1, "i = %d, g_VGA_Spare_Input = [%s] =============== ", k, g_VGA_Spare_Input);
    // Key 3 passes '3' and key 10 passes ':', the character after '9'. Being nonzero, it keeps the
    // category builders from changing the key masks.
    VGA_Make_SongList_3th_proc('0' + k);
    g_words_count = '0' + k;
    Show_SongList_3th(0);
    VGA_3th_Search_input_disp(1);
}

void VGA_3th_Search_bihua(void) {
    if (g_msflag == 0) return;
    const int k = key_pressed();
    if (k < 0) return;
    const int len = text_len();
    if (k == search.cur_total - 1) {
        search_close_by_key();
        g_mouse_release_flag = 0;
        press_flag = true;
        return;
    }
    if (k >= 1 && k <= 5) {
        // The combined page builds no list to derive a mask from, so all five strokes are open
        // there.
        const bool offered = search_on_combined_page() || ((g_bihua_mask_bit >> (k - 1)) & 1);
        if (len >= kStrokeBytes || !offered) return;
        // The symbol goes to the shown text and the digit to the stroke code. With 4 bytes typed,
        // key 5 writes its symbol at byte 4 and '5' at position 2.
        memcpy(g_VGA_Spare_Input + len, bihua_table[k - 1], 2);
        g_VGA_Spare_Input[len + 2] = '\0';
        g_VGA_Bihua_Input[len / 2] = (char)('0' + k);
        VGA_3th_Search_input_disp(1);
    } else if (k == 6 || k == 7) {
        if (len == 0) return;
        // Steps back two bytes, as cutting one would leave half a symbol.
        if (k == 6)
            g_VGA_Spare_Input[len >= 2 ? len - 2 : 0] = '\0';
        else
            clear_text();
    } else {
        return;
    }
    if (combined_page_line()) return;
    after_change(false);
}

// Redraws the line in the drawing surface; xmode 1 also publishes it, and with other values the
// caller does so.
void VGA_3th_Search_input_disp(int xmode) {
    if (VEXO_CUR_PROC_MOUSE == VGA_3th_CHANGJING_HW_proc) {
        VGA_3th_Search_shouxie_disp(xmode == 1 ? 0 : 3);
        return;
    }
    const bool combined = search_on_combined_page();
    const bool words = search.cur_index == 1 && !combined;
    const int line_w = words ? 250 : 300;
    const Rect& s = search.select_c;
    if (!words) {
        const Rect& p = search.icon_d[0];
        // Copies the line's own piece of the panel picture back, which erases the old text. For
        // pinyin that piece starts at 440 - 180, 438 - 428, so 260,10.
        vga_blend(&search.icon_buf[0].surface, s.x - p.x, s.y - p.y, line_w, kLineH, &g_surface_tbuf, s.x, s.y, line_w,
                  kLineH, false);
        if (g_VGA_Spare_Input[0] != '\0') {
            char text[32];
            snprintf(text, sizeof text, "%s", g_VGA_Spare_Input);
            // Capitals exist in this drawn copy alone; the text that is searched stays lower case.
            if (search.cur_index == 0)
                for (char& c : text)
                    if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
            const int len = (int)strlen(text);
            str_to_buf(32, text, 0xFFFFFFFF, 0xFF0000FF, '1');
            TextCanvas canvas = vga_3th_text_canvas();
            if (canvas.pixels != nullptr) {
                // Draws a caret three pixels wide behind the text at 16 pixels a byte: three
                // letters put it at x 50 to 52.
                for (int y = 20; y < kLineH && y < canvas.height; y++)
                    for (int x = 16 * len + 2; x <= 16 * len + 4 && x < canvas.width; x++)
                        canvas.pixels[(size_t)y * canvas.width + x] = 0xFF000000;
                // The pixels were written by the CPU, so they are flushed before the blend reads
                // the surface.
                NEXUS_Surface_Flush(*canvas.handle);
                // Ten strokes would need 16 * 20 + 3 = 323 pixels and are held to the line's 300.
                const int w = 16 * len + 3 < line_w ? 16 * len + 3 : line_w;
                vga_blend(canvas.handle, 0, 0, w + 5, kLineH, &g_surface_tbuf, s.x, s.y, w, kLineH, false);
            }
        }
    }
    if (xmode == 1) update_disp(s.x, s.y, line_w, kLineH);
}
