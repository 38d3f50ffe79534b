// Finding songs by singer: the category page of floating elements, the singer list of picture
// tiles narrowed by the search keypad, and the songs of one singer. Main thread.
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "vexo_vga/classic/find_pages.h"
#include "vexo_vga/classic/find_pages_internal.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/rotation_main.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_coordinate.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

// Both list pages set it before their own Show_VGA(3): 1 for the singer list, 0 for the songs of
// one singer.
int g_search_singer_flag;

namespace {
constexpr int kCategories = 8;
// Must equal the area constants of singer_list_draw.cpp, which blends the base made here with its
// page pictures pixel for pixel.
constexpr int kTileAreaX = 70, kTileAreaY = 130, kTileAreaW = 744, kTileAreaH = 388;
constexpr int kTileW = 132, kTileH = 178, kNameStrip = 24;

bool strictly_inside(const short* r, int x, int y) { return r[0] < x && x < r[2] && r[1] < y && y < r[3]; }

// The singer list's tile base: the page under the tiles with an empty frame at each tile.
void make_tile_base() {
    // Slot 3 holds the base; slots 0 to 2 are the page pictures that Show_SingerList rotates. The
    // back buffer must hold the page without singer tiles at this moment, or old tiles would show
    // through each later blend.
    NEXUS_SurfaceHandle* base = &g_singer_slide_area[3].surface;
    vga_copy(&g_surface_tbuf, kTileAreaX, kTileAreaY, base, 0, 0, kTileAreaW, kTileAreaH);
    for (int i = 0; i < SINGER_PAGE_CELLS; i++)
        vga_copy(&g_singer_picture_base.surface, 0, 0, base, VGA_SingerListP[i][0] - kTileAreaX,
                 VGA_SingerListP[i][1] - kTileAreaY, kTileW, kTileH);
}
}  // namespace

// ---- category page ----
void Vexo_VGA_Init_Singer(int) {
    FIND_PAGE_TRACE();
    find_pages::install(Vexo_VGA_Init_Singer, Vexo_VGA_Proc_Singer, Vexo_VGA_Proc_Singer_Mouse, Vexo_VGA_Init_Main);
    g_element_flag = 1;
    g_Element = kCategories;
    g_VGA_Rang_Point = VGA_Singer;
    g_Rotation_Element_Flag = 1;
    g_Rotation_Element_Index = 1;
    find_pages::title(0);
    Show_VGA(2);
    g_element_flag = 2;
}

// The back button wins over an element lying across it.
void Vexo_VGA_Proc_Singer_Mouse(void) { find_pages::element_hit(VGA_Singer, kCategories, true); }

void Vexo_VGA_Proc_Singer(void) {
    if (Box_Key_Borad != 0) {
        Box_Key_Borad = 0;
        return;
    }
    if (g_item_range != 1) return;
    FIND_PAGE_ITEM_TRACE(g_item_index);
    if (0 <= g_item_index && g_item_index < kCategories) {
        // Index 0 to 7 becomes '1' to '8', the code categories_of expands: index 2 gives '3',
        // which lists the stored categories 3, 5, t and v, and index 7 gives '8', which lists them
        // all.
        g_VGA_Current_Singer_Type = (char)('1' + g_item_index);
        Vexo_VGA_Init_Singer1(0);
    } else if (g_item_index >= kCategories && VEXO_ESC_PROC != nullptr && g_begin_slide_flag == 0) {
        VEXO_ESC_PROC(1);
    }
}

// ---- singer list ----
void Vexo_VGA_Init_Singer1(int entry) {
    FIND_PAGE_TRACE();
    find_pages::install(Vexo_VGA_Init_Singer1, Vexo_VGA_Proc_Singer1, Vexo_VGA_Proc_Singer1_Mouse, Vexo_VGA_Init_Singer);
    find_pages::title(g_VGA_Current_Singer_Type - '0');
    int page = 0;
    if (entry == 1) {
        find_pages::restore_search();
        g_show_song_list_num_flag = 0;
        // VGA_Make_SingerList sets the page to 0, so it is kept here and put back just before the
        // drawing.
        page = VGA_SingerCurrent_Page;
    } else {
        memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
        if (g_vga_navigation_flag > 2) g_vga_navigation_flag = 2;
    }
    g_current_search_type = 0;
    g_VGA_Current_Language = 0;
    VGA_Make_SingerList(0);
    g_search_singer_flag = 1;
    Show_VGA(3);
    g_search_singer_flag = 1;
    Vexo_Show_Input_Strings();
    make_tile_base();
    if (entry == 1) VGA_SingerCurrent_Page = page;
    Show_SingerList(0);
}

void Vexo_VGA_Proc_Singer1_Mouse(void) {
    const int x = g_cur_mousex, y = g_cur_mousey;
    const short* last = VGA_SingerListP[7];
    if ((kTileAreaX < x && x < VGA_SingerListP[3][0] + kTileW && kTileAreaY < y && y < last[1] + 164) ||
        g_slide_area_flag_bak > 0)
        g_slide_area_flag = 1;
    // Only filled tiles react: VGA_SingerCLimit is the number of singers on the page, 0 for an
    // empty list. The hit area reaches 24 px lower to take in the name.
    for (int i = 0; i < VGA_SingerCLimit && i < SINGER_PAGE_CELLS; i++) {
        const short* r = VGA_SingerListP[i];
        if (r[0] < x && x < r[2] && r[1] < y && y < r[3] + kNameStrip) {
            find_pages::hit(i);
            return;
        }
    }
    for (int i = 8; i < 10; i++) {
        if (!strictly_inside(VGA_SingerListP[i], x, y)) continue;
        // With a single page the tap is still used up here and does not reach the page operations
        // below.
        if (VGA_SingerTPage >= 2) find_pages::hit(i);
        return;
    }
    Vexo_VGA_Song_List_Page_Operation();
}

void Vexo_VGA_Proc_Singer1(void) {
    // The exchange reads and clears the flag in one go, so a change set meanwhile is kept for the
    // next pass. The list is rebuilt before a tap is looked up, because search_singer_result holds
    // indexes into g_SingerData.
    if (g_singer_change.exchange(0) != 0) {
        DPRINTF(1, "Singer del!!! and remake singerlist, disp first page \n");
        VGA_Make_SingerList(0);
        Show_SingerList(0);
        return;
    }
    if (Box_Key_Borad != 0) {
        // 178 turns to the previous page and 181 to the next, as items 8 and 9 do below.
        if (Box_Key_Borad == 178) Show_SingerList(1);
        if (Box_Key_Borad == 181) Show_SingerList(2);
        Box_Key_Borad = 0;
        return;
    }
    if (g_item_range == 1 && 0 <= g_item_index && g_item_index < SINGER_PAGE_CELLS) {
        // Must come first: Vexo_VGA_Init_Singer_Song_List clears the typed text.
        find_pages::save_search();
        // Tile 3 of page 2 is result 2 * 8 + 3 = 19.
        const SINGERDATA& singer = g_SingerData[search_singer_result[VGA_SingerCurrent_Page * 8 + g_item_index]];
        memcpy(g_VGA_NSinger, singer.sname, 10);
        g_VGA_NSinger[10] = '\0';
        Vexo_VGA_Init_Singer_Song_List(0);
    } else if (g_item_range == 1 && (g_item_index == 8 || g_item_index == 9)) {
        Show_SingerList(g_item_index - 7);
    } else if (g_item_range == 2) {
        Vexo_VGA_Song_List_Page_Operation_Switch_Or_Search(g_item_index, 2);
    }
}

// ---- one singer's songs ----
void Vexo_VGA_Init_Singer_Song_List(int) {
    FIND_PAGE_TRACE();
    // The way back is the page that was open, the singer list or a song list whose singer was
    // tapped, so it is read before install names this page. The caller has already put the name
    // into g_VGA_NSinger.
    VEXO_ESC_PROC = VEXO_CUR_INIT_PROC;
    memset(g_VGA_Spare_Input, 0, 11);
    find_pages::install(Vexo_VGA_Init_Singer_Song_List, Vexo_VGA_Proc_Singer_Song_List,
                        Vexo_VGA_Proc_Singer_Song_List_Mouse, VEXO_ESC_PROC);
    g_current_search_type = 1;
    g_VGA_Current_tips = g_VGA_NSinger;
    VGA_Make_SongList(1, 0);
    g_search_singer_flag = 0;
    Show_VGA(3);
    // With type 1 a tap on a row's singer orders the song instead of opening the same singer
    // again.
    g_show_song_list_type = 1;
    Show_SongList(0);
}

void Vexo_VGA_Proc_Singer_Song_List_Mouse(void) { find_pages::song_list_hit(); }

void Vexo_VGA_Proc_Singer_Song_List(void) {
    find_pages::song_list_action("*****Song del!!! and remake songlist, disp first page***** \n", 1);
}
