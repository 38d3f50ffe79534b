// What a tap on a row of a classic song list does: order or insert the song (the row changes
// colour, a tip counts the song in the list, a label flies to the ordered-songs button),
// collect it, preview it, or open the songs of the row's singer. Main thread.
#include "vexo_vga/classic/select_song.h"

#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "strings/song_missing_strings.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/tv_menu.h"
#include "vexo_vga/3d_ui/search/song_masks.h"
#include "vexo_vga/classic/favourites_pages.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_surface.h"
#include "vexo_vga/frame/vga_text.h"
#include "vexo_vga/vga_pages.h"

char g_VGA_Spare_Input_Bak[21];
char g_VGA_Bihua_Input_Bak[11];
int g_vga_navigation_flag_bak, VGA_Current_Page_Bak, g_tmp_mask_bit_bak;
int g_singer_reverse_search_flag;

namespace {
constexpr uint32_t kLabelEdge = 0xFF0000FF;

bool english() { return g_SetupData.Language == '2'; }

void song_full_tip() {
    printf("song full !!!!!!!!!!!!!!!\n");
    vga_tip_line(english() ? "Song Full" : "歌曲已满");
}

// The song cannot play now: said here and on the TV.
void song_cannot_play_tip(const SONGDATA& rec) {
    vga_tip_line(song_missing_msg[0]);
    song_missing_notice_post(rec);
}

// The song of row r of the shown page, or null for a row the page does not show. On the
// favourites list the song the row showed, wherever the list now holds it: r becomes its row.
const SONGDATA* row_song(int& r, uint32_t* entry = nullptr) {
    if (r < 0 || r >= VGA_SongCLimit || g_SongBuffer == nullptr) {
        DPRINTF(2, "[%s] __FILE__=%s,__LINE__=%d OUT RANGE !!!", __func__, __FILE_NAME__, __LINE__);
        return nullptr;
    }
    int pos = VGA_Current_Page * SONG_PAGE_ROWS + r;
    if (VEXO_CUR_PROC == Vexo_VGA_Proc_Collection_Slist && (pos = favourites_list_tap(pos)) < 0) return nullptr;
    r = pos - VGA_Current_Page * SONG_PAGE_ROWS;
    const uint32_t e = search_song_result[pos];
    if (entry != nullptr) *entry = e;
    return &g_SongBuffer[e];
}

// The row's text in the colour of its mark into the label surface; the mark toggles.
void draw_label(int r, const SONGDATA& rec, bool insert) {
    const int bit = 1 << r;
    int& marks = insert ? g_select_song_bit_insert : g_select_song_bit_nomal;
    const bool marked = (marks & bit) != 0;
    const uint32_t colour = insert ? (marked ? 0xFF00FE00 : 0xFFFF0000) : (marked ? 0xFF7F7F7F : 0xFFFFFF00);
    marks ^= bit;
    char text[40];
    list_draw::song_row_text(rec, false, text, sizeof text);
    auto* mem = static_cast<uint32_t*>(g_mem_select_song.buffer);
    if (mem == nullptr) return;
    memset(mem, 0, (size_t)g_mem_select_song.pitch * list_draw::kRowH);
    if (rec.Language == '6')
        show_str32v_korea_back(r, 0, colour, kLabelEdge, text, mem);
    else
        show_str32v_back(r, 0, colour, kLabelEdge, text, mem);
    NEXUS_Surface_Flush(g_surface_select_song);
}

void repaint_row(int r) {
    const int x = VGA_SongListP[r][0], y = VGA_SongListP[r][1];
    using list_draw::kRowH, list_draw::kRowW;
    list_draw::blend(&g_surface_select_song, 0, 0, kRowW, kRowH, &g_song_list[3].surface[r], 0, 0, &g_surface_tbuf, x,
                     y, kRowW, kRowH);
    const Rect row{x, y, kRowW, kRowH};
    list_draw::publish(&row, 1);
}

void count_tip(const SONGDATA& rec, int copies) {
    char text[64];
    if (!english())
        snprintf(text, sizeof text, "[%.*s已点%d次]", 8, rec.SongNo, copies);
    else if (copies < 2)
        snprintf(text, sizeof text, "[%.*s] %d time", 8, rec.SongNo, copies);
    else
        snprintf(text, sizeof text, "[%.*s]%d times", 8, rec.SongNo, copies);
    vga_tip_line(text);
}

void refresh_next_song() {
    UpdateNextSongContent();
    if (MainMenu_Flag == 0 && Show_BBE_SetupMenu_Flag == 0 && MT_Info_Flag == 0) Start_Marquee();
}

// The first song of an empty list, or one ordered over a filler or a preview, starts at once:
// the key ends the item that ran before the order (running) and the next-song thread takes
// the list.
void start_list_if_idle(int count, uint32_t running) {
    if (count != 1 && F9_Flag != 1 && g_vga_preview_flag != 3) return;
    if (F9_Flag == 1) F9_Flag = 0;
    if (F8_Flag == 1) F8_Flag = 0;
    SendIR_Stop(running);
}

void order_row(int r, bool insert) {
    const SONGDATA* song = row_song(r);
    if (song == nullptr) return;
    if (play_list_full()) {  // a first look without the lock spares the drawing
        song_full_tip();
        return;
    }
    const SONGDATA rec = *song;
    const uint32_t running = stop_key_item();  // before the list changes
    const PlayListOrder s = play_list_order(rec, insert);
    if (!s.stored) {
        if (s.refused) return;
        if (s.verdict == SongPlay::ListFull)
            song_full_tip();
        else
            song_cannot_play_tip(rec);
        return;
    }
    // The typed text stays with the list it found: the box, the keys and the list agree, and
    // the next key narrows the same search.
    draw_label(r, rec, insert);
    repaint_row(r);
    if (s.renew) refresh_next_song();
    count_tip(rec, s.copies);
    if (TVMenu == 7) {
        InqueryPoint = -1;
        InqueryPointI = -1;
        TVShow_InqueryList(0);
    }
    start_list_if_idle(s.count, running);
    select_song_fly(r);
}

bool blank_singer(const SONGDATA& rec) {
    for (char c : rec.Singer)
        if (c != ' ') return false;
    return true;
}

// A tap on the singer of a row lists that singer's songs; the search typed so far is kept for
// the way back.
void open_singer(int r) {
    const SONGDATA* song = row_song(r);
    if (song == nullptr) return;
    memcpy(g_VGA_NSinger, song->Singer, sizeof song->Singer);
    if (song->Language == '6' || blank_singer(*song)) {
        order_row(r, false);
        return;
    }
    Song_Select_Move_Proc(1);
    g_VGA_NSinger[10] = 0;
    memcpy(g_VGA_Spare_Input_Bak, g_VGA_Spare_Input, sizeof g_VGA_Spare_Input_Bak);
    memcpy(g_VGA_Bihua_Input_Bak, g_VGA_Bihua_Input, sizeof g_VGA_Bihua_Input_Bak);
    g_vga_navigation_flag_bak = g_vga_navigation_flag;
    VGA_Current_Page_Bak = VGA_Current_Page;
    g_tmp_mask_bit_bak = g_tmp_mask_bit;
    Vexo_VGA_Init_Singer_Song_List(0);
    g_singer_reverse_search_flag = 1;
}

void collect(int r) {
    uint32_t entry = 0;
    if (row_song(r, &entry) == nullptr) return;
    if (VEXO_CUR_PROC == Vexo_VGA_Proc_Collection_Slist) {
        Vexo_VGA_Del_Collection_List((int)entry);
    } else if (g_registration_flag == 0) {
        g_registration_mode = 1;
        g_collection_tmp_index = (int)entry;
        Vexo_VGA_Init_Collection(0);  // adds the song once a number is given
    } else {
        Vexo_VGA_Collection_Add((int)entry);
    }
}

void preview(int r) {
    const SONGDATA* song = row_song(r);
    if (song == nullptr) return;
    char number[9] = {};
    memcpy(number, song->SongNo, 8);
    Vexo_Set_Vga_Preview(number, 1, r);
}
}  // namespace

void Vexo_VGA_Select_Song(int index, int xmode) {
    switch (xmode) {
    case 0:
        if (index >= 100 && g_show_song_list_type != 1)
            open_singer(index - 100);
        else
            order_row(index >= 100 ? index - 100 : index, false);
        break;
    case 1: order_row(index - 11, true); break;
    case 2: collect(index - 20); break;
    case 4: preview(index - 38); break;
    default: break;  // 3: the column has no action
    }
}
