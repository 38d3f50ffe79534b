// The parts the finding pages share: page installation, titles, and the song list's hit test
// and action. Main thread.
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/3d_ui/search/song_masks.h"
#include "vexo_vga/classic/find_pages.h"
#include "vexo_vga/classic/find_pages_internal.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/rotation_main.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

namespace find_pages {
namespace {
// A code k names row k - first of the shown page when it lies in [first, first + rows).
bool in_band(int k, int first, int rows) { return first <= k && k < first + rows; }
}  // namespace

// Only stores the four pointers; no handler is called, so nothing is painted or reset here.
void install(Init init, Proc proc, Proc mouse, Init back) {
    VEXO_ESC_PROC = back;
    VEXO_CUR_INIT_PROC = init;
    VEXO_CUR_PROC = proc;
    VEXO_CUR_PROC_MOUSE = mouse;
}

void title(int row) {
    // A language index outside 0 to 2 reads column 0 rather than running off the row.
    const int column = g_Language_Index >= 0 && g_Language_Index < 3 ? g_Language_Index : 0;
    g_VGA_Current_tips = const_cast<char*>(g_VGA_String_Tip[row][column]);
}

void hit(int index) {
    g_item_range = 1;
    g_item_index = index;
    g_chang_mouse_flag = 1;
}

void element_hit(short (*centres)[4], int count, bool back_wins) {
    const int x = g_cur_mousex, y = g_cur_mousey;
    bool found = false;
    for (int i = 0; i < count && !found; i++) {
        const int dx = centres[i][0] - x, dy = centres[i][1] - y;
        if (-49 <= dx && dx <= 49 && -49 <= dy && dy <= 49) {
            hit(i);
            found = true;
        }
    }
    // With back_wins the test goes on, and a hit on the back button overwrites the element just
    // found. When nothing matches, the item range and index keep their earlier values.
    if (found && !back_wins) return;
    const short* b = VGA_ESC_Position;
    if (b[0] < x && x < b[2] && b[1] < y && y < b[3]) hit(count);
}

void mark_slide_area(void) {
    const int x = g_cur_mousex, y = g_cur_mousey;
    // The area reaches 32 pixels below the ninth row's position, however many rows are filled.
    const int left = VGA_SongListP[0][0], top = VGA_SongListP[0][1], bottom = VGA_SongListP[8][1] + 32;
    if ((left < x && x < left + 600 && top < y && y < bottom) || g_slide_area_flag_bak > 0) g_slide_area_flag = 1;
}

void song_list_hit(void) {
    mark_slide_area();
    Vexo_VGA_Song_List_Page_Operation();
}

bool song_list_changed(const char* log) {
    // Reading and clearing are one atomic step: a change flagged during the rebuild below stays
    // set for the next call.
    if (g_song_change.exchange(0) == 0) return false;
    DPRINTF(1, "%s", log);
    VGA_Make_SongList(g_current_search_type, g_words_count);
    Show_SongList(0);
    return true;
}

void song_list_wheel(void) {
    if (Box_Key_Borad == 178) Show_SongList(1);
    if (Box_Key_Borad == 181) Show_SongList(2);
    // Cleared whatever the code was; a step left standing would turn the page again on the next
    // call.
    Box_Key_Borad = 0;
}

// With n = 9 the bands are 0-8, 11-19, 20-28, 29-37 and 38-46, so k = 22 is the favourites button
// of row 2. With n = 5, k = 16 lies past the band 11-15 and gives kNoRow. n must not exceed 9: the
// order band is tested first and would swallow the page codes 9 and 10.
RowAction row_action(int k, int n, bool all_bands) {
    if (in_band(k, 0, n) || in_band(k, 100, n)) return kOrder;
    if (k == 9) return kPageBack;
    if (k == 10) return kPageOn;
    if (in_band(k, 11, n)) return kPlayNext;
    if (!all_bands) return kNoRow;
    if (in_band(k, 20, n)) return kCollect;
    if (in_band(k, 29, n)) return kLyric;
    if (in_band(k, 38, n)) return kPreview;
    return kNoRow;
}

void song_list_rows(bool all_bands) {
    const RowAction a = row_action(g_item_index, VGA_SongCLimit, all_bands);
    if (a == kPageBack || a == kPageOn)
        Show_SongList(a == kPageBack ? 1 : 2);
    else if (a != kNoRow)
        Vexo_VGA_Select_Song(g_item_index, a);
}

void song_list_action(const char* change_log, int search_type, bool wheel_log) {
    // The item was hit on rows that the rebuild has just replaced, so it is dropped rather than
    // applied to another song.
    if (song_list_changed(change_log)) return;
    if (Box_Key_Borad != 0) {
        if (wheel_log) DPRINTF(1, "test mouse  \n");
        song_list_wheel();
    }
    if (g_item_range == 1)
        song_list_rows(true);
    else if (g_item_range == 2)
        Vexo_VGA_Song_List_Page_Operation_Switch_Or_Search(g_item_index, search_type);
}

void save_search(void) {
    // The sizes are those of the backups, 21 and 11 bytes, so the live buffers must be at least
    // that long. There is one backup: a second save replaces the first.
    memcpy(g_VGA_Spare_Input_Bak, g_VGA_Spare_Input, sizeof g_VGA_Spare_Input_Bak);
    memcpy(g_VGA_Bihua_Input_Bak, g_VGA_Bihua_Input, sizeof g_VGA_Bihua_Input_Bak);
    g_vga_navigation_flag_bak = g_vga_navigation_flag;
}

void restore_search(void) {
    memcpy(g_VGA_Spare_Input, g_VGA_Spare_Input_Bak, sizeof g_VGA_Spare_Input_Bak);
    memcpy(g_VGA_Bihua_Input, g_VGA_Bihua_Input_Bak, sizeof g_VGA_Bihua_Input_Bak);
    g_vga_navigation_flag = g_vga_navigation_flag_bak;
}

void restore_reverse_search(bool with_mask) {
    restore_search();
    VGA_Make_SongList(g_current_search_type, 0);
    // Set after the rebuild, so that the saved page has the last word. save_search fills neither
    // this backup nor the mask's; both must have been stored when the singer was opened.
    VGA_Current_Page = VGA_Current_Page_Bak;
    if (with_mask) g_tmp_mask_bit = g_tmp_mask_bit_bak;
    g_singer_reverse_search_flag = 0;
}
}  // namespace find_pages
