// The hit test of the classic list pages and the typed text above the list. Main thread, inside
// the pointer dispatcher.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/3d_ui/search/song_masks.h"
#include "vexo_vga/classic/key_light.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/list_keypad.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/vga_pages.h"

// Turns the pointer position into an item, a range and an index, for the classic list pages, and
// draws the typed text above the list. The hit test copies the pointer once, then tries the page
// bar, the song rows, the back button, the keys of the input method and the tabs in a fixed order.
// A match ends the test, sometimes without an item, so that a dead control does not pass the touch
// on. Another function carries out the range-2 items, so the codes given here must agree with the
// ones it decodes.
const short VGA_SongStroke_P[5][4] = {
    {896, 284, 1006, 384}, {1006, 284, 1114, 384}, {1114, 284, 1236, 384}, {940, 420, 1072, 482}, {1072, 420, 1204, 482}};
const short VGA_ESC1_Position[4] = {776, 15, 843, 64};
// The order follows item codes 50 to 52, since edit_keys adds the index to LIST_KEY_CLEAR; a
// keypad with fewer edit keys uses the first ones.
const short VGA_Blank_Del_Clear[3][4] = {{706, 15, 772, 64}, {639, 15, 706, 64}, {565, 15, 639, 64}};
const short VGA_Navigation[5][4] = {{876, 222, 951, 281},   {951, 222, 1021, 281}, {1021, 222, 1102, 281},
                                    {1102, 222, 1182, 281}, {1182, 222, 1257, 281}};

namespace {
constexpr int kTitleWidth = 320, kRowWidth = 496, kTextX = 244, kTextY = 28;
int px, py;  // the pointer of this hit test

// Points on an edge are outside.
bool in_ltrb(const short* r) { return r[0] < px && px < r[2] && r[1] < py && py < r[3]; }
// These tables hold width and height in the last two places, so they must not be mixed up with
// those for in_ltrb.
bool in_xywh(const short* r) { return r[0] < px && px < r[0] + r[2] && r[1] < py && py < r[1] + r[3]; }

void item(int range, int index) {
    g_item_range = range;
    g_item_index = index;
    g_chang_mouse_flag = 1;
}

bool korean_keypad() { return g_current_search_type == 3 && g_VGA_Current_Language == '6'; }
bool held() { return (mdata[0] & 9) == 9; }

// The bar follows a held pointer; true when the drag took this event.
bool page_bar() {
    const short* b = g_page_bar_range;
    // A drag can start only inside the bar, 15 pixels from its ends, and with no earlier item
    // held; after that g_page_bar_flag keeps it going even when the pointer leaves the bar.
    const bool on_bar = b[0] < px && px < b[2] && b[1] + 15 < py && py < b[3] - 15 && g_item_index_bak == -1 &&
                        g_item_range_bak == -1;
    if (!(on_bar || g_page_bar_flag != 0) || g_show_bar_page_all <= 1) return false;
    g_item_range = 2;
    g_item_index = LIST_KEY_PAGE_BAR;
    // With the button up the bar item stays recorded but the test goes on, so a later match may
    // replace it.
    if (!held()) return false;
    const int page = list_page_bar_page(py, g_show_bar_page_all);
    // During the drag only the page number changes; the list turns when the item is carried out.
    g_show_bar_page_each = page;
    list_draw::page_label(page, g_show_bar_page_all);
    g_page_bar_flag = 1;
    return true;
}

// Rows, page buttons and row buttons of a song list; true when the test ends here.
bool song_rows() {
    for (int k = 0; k < VGA_SongCLimit; k++) {
        const short* r = VGA_SongList_P[k];
        if (r[1] < py && py < r[3]) {
            if (r[0] < px && px < r[0] + kTitleWidth) return item(1, k), true;
            if (r[0] + kTitleWidth < px && px < r[0] + kRowWidth) return item(1, 100 + k), true;
        }
    }
    // Entries 9 and 10 are the page buttons. With a single page they still end the test, but give
    // no item.
    for (int k = 0; k < 2; k++)
        if (in_ltrb(VGA_SongList_P[9 + k])) {
            if (VGA_SongTPage >= 2) item(1, 9 + k);
            return true;
        }
    // Each kind of button has a block of nine codes, so row 2 gives 13, 22 or 31. More than nine
    // rows would make the codes collide.
    for (int k = 0; k < VGA_SongCLimit; k++) {
        if (in_xywh(VGA_SongInsertP[k])) return item(1, 11 + k), true;
        if (in_xywh(VGA_SongCollectP[k])) return item(1, 20 + k), true;
        if (korean_keypad() && in_xywh(VGA_SongLyricP[k])) return item(1, 29 + k), true;
    }
    return false;
}

void put_out(int mode) {
    if (g_old_light_index != -1) Vexo_Show_Light_Ico(mode, -2);
}

// The keys of a keypad (rectangles l, t, r, b): an enabled key is its item; any key under the
// pointer is lit (a grey one only puts out the lit key). True when a key was under the pointer.
bool keys(int keypad, const short (*rects)[4], int count, int first_item) {
    for (int k = 0; k < count; k++) {
        if (!in_ltrb(rects[k])) continue;
        if (vga_key_enabled(keypad, k)) item(2, first_item + k);
        Vexo_Show_Light_Ico(g_vga_navigation_flag, k);
        return true;
    }
    put_out(g_vga_navigation_flag);
    return false;
}

// Edit keys clear, delete and space, as many as the keypad has.
bool edit_keys(int count) {
    for (int k = 0; k < count; k++)
        if (in_ltrb(VGA_Blank_Del_Clear[k])) return item(2, LIST_KEY_CLEAR + k), true;
    return false;
}

bool handwriting_keys() {
    const bool paged = g_handwrite_words_count > 5;
    if (paged)
        for (int k = 0; k < 5; k++)
            if (in_ltrb(VGA_Handwrite_Words[k])) return item(2, LIST_KEY_CANDIDATE + k), true;
    // The arrows end the test even when there is nothing to page, which keeps the touch away from
    // the stroke recorder.
    for (int k = 0; k < 2; k++)
        if (in_ltrb(VGA_Handwrite_Words[5 + k])) {
            if (paged) item(2, LIST_KEY_LEFT + k);
            return true;
        }
    if (edit_keys(3)) return true;
    // What hit no key goes to the recorder as pen input; false lets the tabs still be tested.
    Vexo_VGA_Proc_Handwrite_Mouse();
    return false;
}

bool method_keys() {
    // The first codes must match the decoder: the third letter key gives 9 + 2 = 11, which is
    // typed as 'a' + 2.
    switch (g_vga_navigation_flag) {
    case 0: return handwriting_keys();
    case 3: return keys(3, VGA_SongWordCountP, 8, 0) || edit_keys(1);
    case 2: return keys(2, VGA_Spare, 26, 9) || edit_keys(2);
    case 1: return keys(1, VGA_SongStroke_P, 5, LIST_KEY_STROKE) || edit_keys(2);
    case 4: return keys(4, VGA_Number, 10, 35) || edit_keys(2);
    default: return false;
    }
}

void tabs() {
    const bool singers = g_search_singer_flag != 0;
    for (int k = 0; k < 5; k++) {
        if (!in_ltrb(VGA_Navigation[k])) continue;
        // Singer search has no tabs 3 and 4. The current tab gives no item, because a switch would
        // clear the typed text.
        if ((singers && k >= 3) || (!singers && korean_keypad()) || k == g_vga_navigation_flag) return;
        item(2, 45 + k);
        return;
    }
}
}  // namespace

int list_page_bar_page(int y, int pages) {
    const int top = g_page_bar_range[1], height = g_page_bar_range[3] - g_page_bar_range[1];
    int d = y - top;
    // A drag may run past either end, so the distance is clamped. With 8 pages on a bar 400 high,
    // 250 gives page 5, while 400 gives 8, cut to 7 below.
    d = d < 0 ? 0 : (d > height ? height : d);
    const int page = pages * d / height;
    return page < pages - 1 ? page : pages - 1;
}

void Vexo_VGA_Song_List_Page_Operation(void) {
    px = g_cur_mousex;
    py = g_cur_mousey;
    const bool preview = g_vga_preview_flag == 3;
    const bool singers = g_search_singer_flag != 0;
    if (!preview) {
        if (page_bar()) return;
        if (!singers && song_rows()) return;
    }
    if (preview || !singers) {
        for (int k = 0; k < VGA_SongCLimit; k++)
            if (in_xywh(VGA_SongPreviewP[k])) return item(1, 38 + k);
        // In preview state 3 only the preview areas react; back, keys and tabs do not.
        if (preview) return;
        if (korean_keypad()) {
            if (keys(VGA_KEYPAD_KOREAN, VGA_Korea_word, 14, LIST_KEY_CANDIDATE) || edit_keys(1)) return;
            if (in_ltrb(VGA_ESC1_Position)) item(2, LIST_KEY_BACK);
            return;
        }
    }
    // Back is tested before the keys, since handwriting passes leftover points to the recorder.
    if (in_ltrb(VGA_ESC1_Position)) return item(2, LIST_KEY_BACK);
    if (method_keys()) return;
    tabs();
}

void Vexo_Show_Input_Strings(void) {
    if (korean_keypad()) {
        Vexo_show32font_strings(kTextX, kTextY, g_VGA_Spare_Input, 1, 1);
        return;
    }
    char text[24] = {};
    if (g_vga_navigation_flag == 2) {
        // Only the copy is put in upper case; the search text keeps its lower-case letters.
        for (int k = 0; k < 10 && g_VGA_Spare_Input[k] != '\0'; k++)
            text[k] = (char)toupper((unsigned char)g_VGA_Spare_Input[k]);
    } else if (g_vga_navigation_flag == 3) {
        // The count is a character: '3' gives row 2, thus tip 58. An unknown language falls back
        // to column 0.
        const int row = g_words_count - '1';
        const int column = g_Language_Index >= 0 && g_Language_Index <= 2 ? g_Language_Index : 0;
        if (g_words_count != 0 && row >= 0 && row < 8) snprintf(text, sizeof text, "%s", g_VGA_String_Tip[56 + row][column]);
    } else {
        snprintf(text, sizeof text, "%s", g_VGA_Spare_Input);
    }
    Vexo_show32font_strings(kTextX, kTextY, text, 1, 0);
}
