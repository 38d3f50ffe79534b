// Handwriting on the 3-D skin: the pad of the search panel, the recognition after the pen has
// rested, the candidate cells and the edits of the typed text. The same text editing serves
// the combined search page (16 bytes) and the blessing page (its 40-byte message, five cells).
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/3d_ui/browse/picture_worker.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/search/list_queries.h"
#include "vexo_vga/3d_ui/search/search_keys.h"
#include "vexo_vga/3d_ui/search/search_panel.h"
#include "vexo_vga/3d_ui/shell/adv_page.h"
#include "vexo_vga/3d_ui/shell/adv_text.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/classic/list_family.h"
#include "vexo_vga/classic/list_keypad.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/widgets/vexo_handwrite_input.h"

int WordClearFlag;  // main thread

namespace {
constexpr int EV_DOWN = 9, EV_UP = 8;
constexpr int LINE_X = 75, LINE_Y = 112, LINE_W = 455, BOX = 32;
constexpr int kCells = 8, kMaxCandidates = 10, kPauseMs = 1000;

bool blessing_page() { return VEXO_CUR_PROC_MOUSE == VGA_3th_CHANGJING_HW_proc; }

// The text the handwriting edits and the length it may reach.
struct Target {
    char* text;
    int limit;
    size_t room;  // the buffer with its terminator
};
Target target() {
    if (blessing_page()) return {g_HWMsg_Input, 40, sizeof g_HWMsg_Input};
    return {g_VGA_Spare_Input, search_on_combined_page() ? 16 : 18, sizeof g_VGA_Spare_Input};
}

// Candidate i as text: full-width digits and letters as ASCII, other characters normalised
// through the BIG5 tables; its length (0 for an empty entry).
int candidate(int i, char out[3]) {
    char raw[2] = {(char)(g_wResult[i] & 0xFF), (char)(g_wResult[i] >> 8)};
    handwrite_word_to_GBK(raw, out);
    return (int)strlen(out);
}

// Where the last character begins: a byte of 0x80 or more starts a two-byte character.
int last_char_start(const char* t, int len) {
    int at = 0, last = 0;
    while (at < len) {
        last = at;
        at += (unsigned char)t[at] >= 0x80 && at + 1 < len ? 2 : 1;
    }
    return last;
}

// The page picture's own pixels under a rectangle of the page (page coordinates) into the back
// buffer, then the shared text surface's first w pixels over them.
void patch_and_text(int px, int py, int pw, int w) {
    const int x = hw_msg_pos[0][0] + px, y = hw_msg_pos[0][1] + py;
    if (hand_write_surface.surface != nullptr)
        vga_copy(&hand_write_surface.surface, px, py, &g_surface_tbuf, x, y, pw, BOX);
    adv_blend_text(&g_surface_tbuf, x, y, w < pw ? w : pw, false);
    update_disp(x, y, pw, BOX);
}

void blessing_text_line() {
    char text[sizeof g_HWMsg_Input];
    snprintf(text, sizeof text, "%s", g_HWMsg_Input);
    patch_and_text(LINE_X, LINE_Y, LINE_W, str_to_buf(32, text, 0xFFFFFFFF, 0xFF0000FF, '1'));
}

void blessing_cells() {
    for (int k = 0; k < 5; k++) {
        const int i = g_handwrite_words_page_flag * 5 + k;
        char glyph[3] = "";
        if (i < g_handwrite_words_count && i < kMaxCandidates) candidate(i, glyph);
        const int w = glyph[0] != '\0' ? str_to_buf(32, glyph, 0xFFFFFFFF, 0xFF0000FF, '1') : 0;
        patch_and_text(hw_msg_word_pos_x[k], hw_msg_word_pos_y, BOX, w);
    }
}

// The panel's eight cells: each repainted from the panel picture, the candidate's glyph centred.
void panel_cells(bool publish) {
    const Rect& p = search.icon_d[0];
    for (int i = 0; i < kCells; i++) {
        const Rect& r = search.icon_d[5 + i];
        const int x = p.x + r.x, y = p.y + r.y;
        vga_copy(&search.icon_buf[0].surface, r.x, r.y, &g_surface_tbuf, x, y, r.w, r.h);
        const int bx = x + r.w / 2 - 16, by = y + r.h / 2 - 16;
        if (i < g_handwrite_words_count) {
            char text[3] = {(char)(g_wResult[i] & 0xFF), (char)(g_wResult[i] >> 8), '\0'};
            DPRINTF(1, " str = %s ", text);
            const int w = str_to_buf(32, text, 0xFFFFFFFF, 0xFF0000FF, '1');
            vga_blend(vga_3th_song_text_surface(), 0, 0, w, BOX, &g_surface_tbuf, bx, by, w, BOX, false);
        }
        if (publish) update_disp(bx, by, BOX, BOX);
    }
}

// The list of a list page rebuilt for the changed text; a text that empties it is refused, and
// the words that say so are returned (null when the text is taken).
const char* rebuild_list(int xmode, int len) {
    WordClearFlag = len;
    const bool singer = search_on_singer_page();
    if (singer) {
        VGA_Make_SingerList(0);
        DPRINTF(1, "xmode = %d, VGA_SingerListCount = %d ======================", xmode, VGA_SingerListCount);
    } else {
        VGA_Make_SongList_3th_proc(0);
        DPRINTF(1, "xmode = %d, VGA_SongListCount = %d ======================", xmode, VGA_SongListCount);
    }
    const bool empty = singer ? VGA_SingerListCount == 0 : VGA_SongListCount == 0;
    if (!empty) {
        memcpy(g_VGA_Spare_Input_Bak, g_VGA_Spare_Input, sizeof g_VGA_Spare_Input_Bak);
        return nullptr;
    }
    memcpy(g_VGA_Spare_Input, g_VGA_Spare_Input_Bak, sizeof g_VGA_Spare_Input_Bak);
    g_VGA_Spare_Input[sizeof g_VGA_Spare_Input - 1] = '\0';
    if (singer)
        VGA_Make_SingerList(0);
    else
        VGA_Make_SongList_3th_proc(0);
    const int lang = g_Language_Index >= 0 && g_Language_Index <= 2 ? g_Language_Index : 0;
    return singer ? hand_no_singer_string[lang] : hand_no_song_string[lang];
}

void after_change(int xmode, int len) {
    VGA_3th_Search_input_disp(1);
    if (search_on_combined_page()) {
        VGA_3th_Search_input_disp(0);
        const Rect& p = search.icon_d[0];
        update_disp(p.x + 50, p.y + 50, 300, BOX);
        return;
    }
    if (blessing_page()) {
        blessing_text_line();
        return;
    }
    const char* refused = rebuild_list(xmode, len);
    const bool singer = search_on_singer_page();
    show_search_icon_impl(-1);
    if (VGA_SongListCount == 0) {
        const Rect& p = search.icon_d[0];
        vga_blend(&search.icon_buf[0].surface, 0, 0, p.w, p.h, &g_surface_tbuf, p.x, p.y, p.w, p.h, true);
    }
    if (singer)
        show_search_singer_page();
    else
        show_search_song_page();
    if (singer || VGA_SongListCount > 0) show_search_icon_impl(3);
    VGA_3th_Search_input_disp(0);
    VGA_3th_Search_shouxie_disp(3);
    update_disp(0, 0, 1280, 720);
    // Said once the page is drawn again, where it stays as long as any tip.
    if (refused != nullptr) search_refusal(refused);
}

// A candidate taken into the text: appended (3) or in place of the character the last
// recognition appended (5 to 12). False when the touch names no candidate of the last
// recognition.
bool take_candidate(const Target& t, int xmode, int len) {
    int i = 0;
    if (xmode != 3) i = (blessing_page() ? 5 * g_handwrite_words_page_flag : 0) + xmode - 5;
    if (i >= g_handwrite_words_count || i >= kMaxCandidates) return false;  // no such candidate shown
    char piece[3];
    const int n = candidate(i, piece);
    if (n == 0) return true;
    if (xmode == 3) {
        if ((n == 1 && len < t.limit) || (n == 2 && len <= t.limit - 2)) memcpy(t.text + len, piece, (size_t)n + 1);
        return true;
    }
    if (len == 0) {
        memcpy(t.text, piece, (size_t)n + 1);
        return true;
    }
    if (!((n == 1 && len <= t.limit) || (n == 2 && len < t.limit))) return true;
    // On a list page a refused character was already undone: the text is shorter than the
    // last accepted one and the candidate is appended. Elsewhere every candidate replaces.
    int keep = len;
    if (!(!blessing_page() && !search_on_combined_page() && len < WordClearFlag)) {
        const int last = last_char_start(t.text, len);
        if (t.text[last] != ' ') keep = last;
    }
    if ((size_t)(keep + n) >= t.room) return true;
    memcpy(t.text + keep, piece, (size_t)n + 1);
    return true;
}

// Pressed pictures of the keys of the combined search page's layouts.
void pressed_looks() {
    static char icon_state[30];
    const Rect& p = search.icon_d[0];
    for (int k = 1; k <= search.cur_total - 6 && search.cur_total + k < 60; k++) {
        const Rect r = search_key_rect(k);
        const bool on = pointer_in(r);
        if (on == (icon_state[k] == 1)) continue;
        icon_state[k] = on ? 1 : 0;
        const Rect& d = search.icon_d[k];
        Surface& pic = search.icon_buf[on ? search.cur_total + k : k];
        vga_blend(&pic.surface, 0, 0, d.w, d.h, &g_surface_tbuf, p.x + d.x, p.y + d.y, d.w, d.h, false);
        update_disp(p.x + d.x, p.y + d.y, d.w, d.h);
    }
}
}  // namespace

void VGA_3th_Search_shouxie(void) {
    if (g_songlist_mode != -10) return;
    if (g_msflag == 0) {
        VGA_3th_Check_HandWrite_Time();
        return;
    }
    Vexo_VGA_Proc_Handwrite_Mouse();
    const int active = g_handwrite_words_count < 1 ? 4 : 12;
    const int event = g_msflag & 0xF;
    if (event == EV_DOWN && !press_flag) {
        for (int k = 1; k <= active; k++) {
            if (!valid_range(search_key_rect(k))) continue;
            press_flag = true;
            if (k == 1) {
                if (search_on_combined_page()) {
                    g_vga_navigation_flag = 0;
                    VGA_3th_Super_Search_init();
                } else {
                    search_close_by_key();
                }
                return;
            }
            DPRINTF(1, "i = %d proc handwrite icon =============== ", k);
            VGA_3th_Search_shouxie_input(k <= 4 ? k - 2 : k);
            break;
        }
    } else if (event == EV_UP) {
        press_flag = false;
        if (g_stroke_flag == 1) g_stroke_flag = 2;
    }
    if (event == EV_DOWN || event == EV_UP) pressed_looks();
}

void VGA_3th_Check_HandWrite_Time(void) {
    if (g_DataIndex == 0) return;
    if (!(vga_now_ms() - g_handwrite_timeout > kPauseMs || g_DataIndex >= HAND_DATA_LIMIT)) return;
    const int pad_w = hand_x2 - hand_x1, pad_h = hand_y2 - hand_y1;
    vga_copy(&g_handwrite_buf.surface, 0, 0, &g_surface_tbuf, hand_x1, hand_y1, pad_w, pad_h);
    vga_publish_with_cursor(hand_x1, hand_y1, pad_w, pad_h);
    handwrite_recognise();
    VGA_3th_Search_shouxie_disp(0);
    VGA_3th_Search_shouxie_input(3);
}

void VGA_3th_Search_shouxie_input(int xmode) {
    if (g_handwrite_words_count == 0) return;
    const Target t = target();
    const int len = (int)strnlen(t.text, t.room - 1);
    switch (xmode) {
    case 0:
        if (len > 0 && len < t.limit) memcpy(t.text + len, " ", 2);
        break;
    case 1:
        if (len == 0) return;
        t.text[last_char_start(t.text, len)] = '\0';
        break;
    case 2:
        memset(g_VGA_Spare_Input_Bak, 0, sizeof g_VGA_Spare_Input_Bak);
        if (len == 0) return;
        memset(t.text, 0, t.room);
        break;
    case 3:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
        if (!take_candidate(t, xmode, len)) return;
        break;
    default: return;
    }
    after_change(xmode, (int)strlen(t.text));
}

void VGA_3th_Search_shouxie_disp(int xmode) {
    if (xmode == 1 || xmode == 2)
        g_handwrite_words_page_flag = g_handwrite_words_page_flag == 0 && g_handwrite_words_count > 5 ? 1 : 0;
    if (blessing_page()) {
        blessing_cells();
        return;
    }
    if (search.cur_index != 2 && !search_on_combined_page()) return;
    panel_cells(xmode != 3);
}
