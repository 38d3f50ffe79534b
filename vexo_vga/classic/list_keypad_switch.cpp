// The range-2 items of the classic list pages: the input-method switch with its keypad slide,
// back, the page bar, and the edits of the typed text by the keys of each input method. Main
// thread.
#include <cstdio>
#include <cstring>

#include "strings/vexo_all_strings.h"
#include "vexo_vga/classic/key_light.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/list_keypad.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/vga_pages.h"
#include "vexo_vga/widgets/vexo_handwrite_input.h"

int g_words_count;  // main thread
const char* const (&bihua_table)[5] = StrokeTable;

namespace {
constexpr int kPadX = 876, kPadY = 278, kPadW = 382, kPadH = 310;
constexpr int kHandwriteMax = 20, kLettersMax = 10, kDigitsMax = 8;
char* const text = g_VGA_Spare_Input;


bool korean_keypad() { return g_current_search_type == 3 && g_VGA_Current_Language == '6'; }
bool singers() { return g_search_singer_flag != 0; }
int length() { return (int)strnlen(text, sizeof g_VGA_Spare_Input); }
void clear_text() { memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input); }
void append(const char* bytes) { strncat(text, bytes, sizeof g_VGA_Spare_Input - 1 - (size_t)length()); }

void rebuild(int search_type, int words_count) {
    if (singers()) VGA_Make_SingerList(0);
    else VGA_Make_SongList(search_type, words_count);
}
void show_list() {
    if (singers()) Show_SingerList(0);
    else Show_SongList(0);
}

// The new keypad slides in from the right, 4 columns a frame, each frame published alone.
void slide_keypad_in() {
    for (int w = 12;; w = w + 4 < kPadW ? w + 4 : kPadW) {
        list_draw::copy(&g_navagation.surface, kPadW - w, 0, w, kPadH, &g_surface_tbuf, kPadX, kPadY);
        vga_publish_with_cursor(kPadX, kPadY, w, kPadH);
        if (w == kPadW) break;
    }
}

void light_tab(int old, int method) {
    const short* o = VGA_Navigation_Light[old];
    const short* n = VGA_Navigation_Light[method];
    list_draw::copy(&g_tmp_tbuf.surface[g_vga_picture_index + 1], o[0], o[1], o[2], o[3], &g_surface_tbuf, o[0], o[1]);
    list_draw::copy(&g_others_nav_light[method].surface, 0, 0, n[2], n[3], &g_surface_tbuf, n[0], n[1]);
    const Rect rects[2] = {{o[0], o[1], o[2], o[3]}, {n[0], n[1], n[2], n[3]}};
    list_draw::publish(rects, 2);
}

void switch_method(int method, int search_type) {
    const int old = g_vga_navigation_flag;
    g_vga_navigation_flag = method;
    clear_text();
    g_DataIndex = 0;
    Vexo_show32font_strings(244, 28, g_VGA_Spare_Input, 1, 0);
    g_handwrite_words_count = 0;
    g_old_light_index = -1;
    g_show_song_list_num_flag = method == 4 ? 1 : 0;
    if (method != 0) list_draw::copy(&g_tmp_tbuf.surface[4], kPadX, kPadY, kPadW, kPadH, &g_navagation.surface, 0, 0);
    // The list is rebuilt before the pictures are drawn so that the keys come out with its masks.
    rebuild(search_type, 0);
    Vexo_Show_Input_Strings();
    vga_load_keypad(method, &g_navagation.surface, kPadX, kPadY);
    slide_keypad_in();
    if (old >= 0 && old < 5) light_tab(old, method);
    show_list();
}

void page_bar(void) {
    const int page = list_page_bar_page(g_cur_mousey, g_show_bar_page_all);
    g_show_bar_page_each = page;
    if (singers()) {
        VGA_SingerCurrent_Page = page;
        Show_SingerList(0);
    } else {
        VGA_Current_Page = page;
        Show_SongList(0);
    }
}

// Bytes of the last character: 2 when a scan from the start, stepping over two bytes at a byte
// with the top bit set, lands exactly on the end.
int last_character(void) {
    const int n = length();
    int at = 0, last = 0;
    while (at < n) {
        last = (unsigned char)text[at] & 0x80 ? 2 : 1;
        at += last;
    }
    return at == n ? last : 1;
}

// A candidate as typed: full-width digits and letters become ASCII, other characters go
// through the BIG5 tables; empty for a candidate the recogniser did not return.
void candidate(int k, char out[3]) {
    out[0] = '\0';
    if (k < 0 || k >= g_handwrite_words_count) return;
    char word[3] = {(char)(g_wResult[k] & 0xFF), (char)(g_wResult[k] >> 8), '\0'};
    handwrite_word_to_GBK(word, out);
}

// A chosen candidate replaces the last character when the result keeps within 20 bytes.
bool replace_last(int k) {
    char c[3];
    candidate(k, c);
    if (c[0] == '\0') return false;
    const int n = length();
    if (n == 0) {
        append(c);
    } else if (n - 1 + (int)strlen(c) <= kHandwriteMax) {
        text[n - last_character()] = '\0';
        append(c);
    }
    return true;
}

bool handwriting(int item) {
    const int n = length();
    if (item >= LIST_KEY_CANDIDATE && item < LIST_KEY_CANDIDATE + 5)
        return replace_last(5 * g_handwrite_words_page_flag + item - LIST_KEY_CANDIDATE);
    switch (item) {
    case 0: {
        char c[3];
        candidate(0, c);
        if (c[0] == '\0') return false;
        if (n + (int)strlen(c) <= kHandwriteMax) append(c);
        return true;
    }
    case LIST_KEY_LEFT:
    case LIST_KEY_RIGHT:
        g_handwrite_words_page_flag = g_handwrite_words_page_flag == 0 ? 1 : 0;
        handwrite_show_candidates();
        return false;
    case LIST_KEY_CLEAR: clear_text(); return true;
    case LIST_KEY_DELETE:
        if (n > 0) text[n - last_character()] = '\0';
        return true;
    case LIST_KEY_SPACE:
        if (n > 0 && n < kHandwriteMax) append(" ");
        return true;
    default: return false;
    }
}

bool strokes(int item) {
    const int n = length();
    if (item >= LIST_KEY_STROKE && item < LIST_KEY_STROKE + 5) {
        const int k = item - LIST_KEY_STROKE;
        if (n < kHandwriteMax) {
            append(bihua_table[k]);
            g_VGA_Bihua_Input[n / 2] = (char)('1' + k);
        }
        return true;
    }
    if (item == LIST_KEY_CLEAR) clear_text();
    else if (item == LIST_KEY_DELETE && n >= 2) text[n - 2] = '\0';
    return item == LIST_KEY_CLEAR || item == LIST_KEY_DELETE;
}

// Letters and digits: one byte a key, at most max of them.
bool single_bytes(int item, int first, int keys, int max, bool digits) {
    const int n = length();
    if (item >= first && item < first + keys) {
        const int p = item - first;
        const char c[2] = {digits ? (char)(p < 9 ? '1' + p : '0') : (char)('a' + p), '\0'};
        if (n < max) append(c);
        return true;
    }
    if (item == LIST_KEY_CLEAR) clear_text();
    else if (item == LIST_KEY_DELETE && n > 0) text[n - 1] = '\0';
    return item == LIST_KEY_CLEAR || item == LIST_KEY_DELETE;
}

bool word_count(int item) {
    if (item >= 0 && item < 8) {
        g_words_count = '1' + item;
        return true;
    }
    if (item == LIST_KEY_CLEAR) clear_text();
    return item == LIST_KEY_CLEAR;
}

bool korean(int item) {
    if (item >= LIST_KEY_CANDIDATE && item < LIST_KEY_CANDIDATE + 14) {
        clear_text();
        memcpy(text, korea_word[item - LIST_KEY_CANDIDATE], 2);
        return true;
    }
    if (item == LIST_KEY_CLEAR) clear_text();
    return item == LIST_KEY_CLEAR;
}

bool edit(int item) {
    if (korean_keypad()) return korean(item);
    switch (g_vga_navigation_flag) {
    case 0: return handwriting(item);
    case 1: return strokes(item);
    case 2: return single_bytes(item, 9, 26, kLettersMax, false);
    case 3: return word_count(item);
    case 4: return single_bytes(item, 35, 10, kDigitsMax, true);
    default: return false;
    }
}
}  // namespace

void Vexo_VGA_Song_List_Page_Operation_Switch_Or_Search(int item_index, int search_type) {
    g_words_count = 0;
    if (item_index >= 45 && item_index <= 49) {
        switch_method(item_index - 45, search_type);
    } else if (item_index == LIST_KEY_BACK) {
        if (VEXO_ESC_PROC != nullptr && g_begin_slide_flag == 0) {
            Song_Select_Move_Proc(1);
            VEXO_ESC_PROC(1);
        }
    } else if (item_index == LIST_KEY_PAGE_BAR) {
        page_bar();
    } else if (edit(item_index)) {
        rebuild(search_type, g_words_count);
        Vexo_Show_Input_Strings();
        Vexo_Change_To_Gray(0);
        show_list();
        // A blank list alone does not tell the guest why; the delete key takes the character back,
        // and a list that has songs again ends the tip at once.
        const bool empty = singers() ? VGA_SingerListCount == 0 : VGA_SongListCount == 0;
        if (g_vga_navigation_flag == 0 && !korean_keypad() && length() > 0 && empty) {
            vga_page_tip(singers() ? hand_no_singer_string : hand_no_song_string);
        } else if (g_vga_navigation_flag == 0 && !empty && g_tip_time_out != 0) {
            Vexo_show32font_strings(g_tip_x, g_tip_y, "", 2, 0);
            g_tip_time_out = 0;
        }
    }
}
