// The cloud song page of the 3-D skin: the songs only the cloud has, as pages of nine tiles, with
// eleven category buttons, the search panel with its song-name / singer toggle, and tiles that
// queue their song for download (at the end, or next when released on the priority zone).
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/vexo_uart.h"
#include "gl/render_mode.h"
#include "net/ftp_server.h"
#include "vexo_vga/3d_ui/browse/song_list_page.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/queue/server_song.h"
#include "vexo_vga/3d_ui/search/list_queries.h"
#include "vexo_vga/3d_ui/shell/comm_bar.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/list_keypad.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"

namespace {
// Builds the page once and then serves it from a handler that takes a pending list refresh first,
// then page keys, then the pointer. Pointer work is split between the category buttons and the
// tiles; both remember where a press began and act on the release. What is drawn is recorded
// beside it (opt_sel for the buttons, list_state and op for the tiles), so an event redraws only
// what changed. A new category or a refresh rebuilds the result list before the page is shown,
// since tiles find their songs through that list.
constexpr int EV_DOWN = 9, EV_UP = 8;
constexpr int kIdle = -3;        // no 3-D page animation runs
constexpr int kCategories = 11;
constexpr int kAll = 10;
constexpr int kNormal = 1, kPressed = 2;  // tile states
constexpr int kZoneNormal = 1, kZonePriority = 3;

// Turns a rectangle relative to by into a screen one: (10, 20) inside a panel at (40, 100) becomes
// (50, 120). The size stays that of r.
Rect moved(const Rect& r, const Rect& by) { return Rect{r.x + by.x, r.y + by.y, r.w, r.h}; }
Rect category(int i) { return moved(cloud_down.lang[i], cloud_down.base[0]); }

// A rectangle of the category panel restored from its picture (over the page background).
void restore_from(NEXUS_SurfaceHandle* picture, const Rect& panel, const Rect& r) {
    // Taking the panel's corner off turns the screen position back into one inside the panel's
    // picture.
    list_page_blend(picture, r.x - panel.x, r.y - panel.y, r.w, r.h, r.x, r.y);
}

// The panel picture goes down first, which wipes an earlier highlight; an unlit button therefore
// needs no picture of its own. opt_sel must follow what was drawn, as the pointer handler compares
// against it.
void draw_category(int i, bool lit) {
    const Rect r = category(i);
    restore_from(&cloud_down.base_sur[0], cloud_down.base[0], r);
    if (lit) list_page_blend(&cloud_down.langsel_sur, 0, 0, cloud_down.langsel.w, cloud_down.langsel.h, r.x, r.y, true);
    cloud_down.opt_sel[i] = lit;
}

void install_page() {
    VEXO_ESC_PROC = vga_3th_init_main;
    VEXO_CUR_INIT_PROC = VGA_3th_Init_ServerSong;
    VEXO_CUR_PROC_MOUSE = VGA_3th_ServerSong_Proc;
}

// The tile under the pointer and its zone class; -1 for none.
struct TileHit {
    int tile, zone;
};
// The first tile that matches wins. The priority zone is stored relative to a tile, so it is moved
// to the tile's corner before the test.
TileHit tile_under_pointer() {
    for (int i = 0; i < VGA_SongCLimit && i < 9; i++) {
        const Rect& t = song.sl_c[i];
        if (!valid_range(t)) continue;
        return {i, pointer_in(moved(cloud_down.base[3], t)) ? kZonePriority : kZoneNormal};
    }
    return {-1, kZoneNormal};
}

// Composes the tile off screen in a scratch surface and shows it in one step. The caller sets
// list_state[j] and song.op beforehand, since the look is read from them.
void redraw_tile(int j) {
    const Rect& t = song.sl_c[j];
    // Tile 4 of page 2 is list entry 22. The check below drops the places a short last page leaves
    // empty.
    const int index = VGA_Current_Page * 9 + j;
    if (g_SongBuffer == nullptr || index >= VGA_SongListCount || g_Slide_Current == nullptr) return;
    const SONGDATA& rec = g_SongBuffer[search_song_result[index]];
    NEXUS_SurfaceHandle* scratch = &song.sl_base[0].surface;
    // The background picture is scaled to the tile, as the page's composition does.
    const int lit = song.list_state[j] != kNormal, cls = get_song_bg_index(rec.Language);
    const Rect& under = cloud_down.langtype[lit][cls];
    // The page background is taken from the current slide by column and row, so tile 5 reads
    // column 2, row 1. This assumes tiles of equal size that touch each other.
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_Slide_Current->surface, t.w * (j % 3), t.h * (j / 3), t.w, t.h,
                     &cloud_down.langtype_sur[lit][cls], 0, 0, under.w, under.h, scratch, 0, 0, t.w, t.h,
                     NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    // The zone mark is drawn at its tile-relative place because the scratch surface holds just
    // this one tile.
    if (song.list_state[j] == kPressed && song.op == kZonePriority) {
        const Rect& z = cloud_down.base[3];
        vga_blend(&cloud_down.base_sur[3], 0, 0, z.w, z.h, scratch, z.x, z.y, z.w, z.h, true);
    }
    list_page_blend(scratch, 0, 0, t.w, t.h, t.x, t.y);
    update_disp(t.x, t.y, t.w, t.h);
}
}  // namespace

void VGA_3th_Init_ServerSong(int) {
    if (VEXO_CUR_INIT_PROC != VGA_3th_Init_ServerSong) install_page();
    vga_copy(&g_tmp_tbuf.surface[2], 0, 0, &g_tmp_tbuf.surface[0], 0, 0, 1280, 720);
    Show_Logo();
    page_arc_proc(0);
    const Rect& area = song.area;
    // Each slide buffer that exists receives the background of the song area, so tiles can be
    // composed over it without reading the screen.
    for (Singer_Slide& page : singer.buf) {
        if (page.surface != nullptr) vga_copy(&g_tmp_tbuf.surface[2], area.x, area.y, &page.surface, 0, 0, area.w, area.h);
    }
    comm.vol = 0xFFFFFFFF;
    Ftp_Search_Type = 0;
    vga_3th_paint_comm_bar();
    const Rect& panel = cloud_down.base[0];
    list_page_blend(&cloud_down.base_sur[0], 0, 0, panel.w, panel.h, panel.x, panel.y);
    // The panel has just been painted with no button lit, so the records are cleared to match
    // before the button for all songs is lit. A click state of -1 means no press is pending.
    cloud_down.opt_select = kAll;
    cloud_down.opt_click_state = -1;
    for (int i = 0; i < kCategories; i++) cloud_down.opt_sel[i] = false;
    draw_category(kAll, true);
    list_page_blend(&singer.other_buf[3].surface, 0, 0, singer.other_d[3].w, singer.other_d[3].h, singer.other_d[3].x,
                    singer.other_d[3].y);
    g_songlist_pic_flag = PIC_SONGS_DONE;
    VGA_3th_show_tip(14);
    vga_3th_reset_pip(0);
    show_search_icon_impl(4);
    update_disp(0, 0, 1280, 720);
    g_current_search_type = 17;
    memset(g_VGA_Spare_Input, 0, 11);
    VGA_Make_SongList(17, 0);
    // Needs the list made just above: it takes the tile count of the current page, which the
    // display of the list then relies on.
    display_entry_cloud_action();
    Show_SongList_3th(0);
    song.list_click = -1;
}

void VGA_3th_ServerSong_Proc(void) {
    if (Cloud_Show_Refresh_Flag != 0) {
        // The page number is read before the rebuild and fitted to the new list afterwards, since
        // a refresh may leave fewer pages. Nothing else is handled in this round.
        const int page = VGA_Current_Page;
        VGA_Make_SongList_3th_Special(18, g_words_count);
        VGA_Current_Page = song_page_within_list(page);
        Show_SongList_3th(0);
        Cloud_Show_Refresh_Flag = 0;
        return;
    }
    // Keys count only with two or more pages and no animation running. A key that turns no page
    // still ends the round, so the pointer is not looked at.
    if (g_keyflag != 0 && VGA_SongTPage >= 2 && frame_count == kIdle) {
        if (g_keyflag == 178) Show_SongList_3th(1);
        if (g_keyflag == 181) Show_SongList_3th(2);
        Box_Key_Borad = 0;
        return;
    }
    if (frame_count == kIdle && g_songlist_mode == -10) {
        Cloud_ong_opt_proc();
        VGA_3th_Search_method(0);
        Song_select_cloud_proc();
        page_scroll_proc(1);
        Singer_other_proc();
    }
    // Stands outside the idle test, so it also runs while a page animation is under way.
    Song_slide_proc();
}

// A button is chosen only when press and release fall on the same one: pressing 3 and releasing on
// 5 selects nothing.
void Cloud_ong_opt_proc(void) {
    if (g_msflag == 0) return;
    int under = -1;
    for (int i = 0; i < kCategories && under < 0; i++) {
        if (valid_range(category(i))) under = i;
    }
    const int event = g_msflag & 0x0F;
    bool released_on_button = false;
    if (event == EV_DOWN) {
        if (under >= 0) cloud_down.opt_click_state = under;
    } else if (event == EV_UP && cloud_down.opt_click_state >= 0) {
        released_on_button = under >= 0;
        // Runs before the drawing loop, which must see the new opt_select to light the right
        // button.
        if (under >= 0 && under == cloud_down.opt_click_state) vga_3th_song_cloud_opt_cmd(under);
        cloud_down.opt_click_state = -1;
    }
    for (int j = 0; j < kCategories; j++) {
        const bool selected = j == cloud_down.opt_select;
        // The selected button stays lit without a redraw until a release lands on a button.
        // Releasing on 4 while 10 was selected makes 4 the selected one, drawn lit, and 10 is then
        // drawn unlit because its opt_sel is still set.
        if (selected && !released_on_button) continue;
        if ((j == under && !cloud_down.opt_sel[j]) || (selected && released_on_button)) {
            draw_category(j, true);
        } else if (cloud_down.opt_sel[j] && j != under) {
            draw_category(j, false);
        }
    }
    const Rect& panel = cloud_down.base[0];
    update_disp(panel.x, panel.y, panel.w, panel.h);
}

void vga_3th_song_cloud_opt_cmd(int i) {
    // Choosing the current category again keeps the list and page as they are.
    if (i == cloud_down.opt_select) return;
    cloud_down.opt_select = i;
    // Buttons 0 and 7 to 10 set the language to '0'; buttons 1 to 6 leave it as it stands.
    if (i == 0 || i > 6) g_VGA_Current_Language = '0';
    memset(g_VGA_Spare_Input, 0, 11);
    VGA_3th_show_tip(14);
    g_vga_navigation_flag = 2;
    VGA_Make_SongList_3th_Special(18, 0);
    Show_SongList_3th(0);
}

void VGA_3th_Cloud_Search_Change(void) {
    Ftp_Search_Type = Ftp_Search_Type == 0 ? 1 : 0;
    const int t = Ftp_Search_Type;
    const Rect& panel = cloud_down.base[1];
    // The panel's picture is restored first because the new picture is blended, and the old one
    // would otherwise show through.
    auto redraw = [&](const Rect& r, NEXUS_SurfaceHandle* picture) {
        restore_from(&cloud_down.base_sur[1], panel, r);
        list_page_blend(picture, 0, 0, r.w, r.h, r.x, r.y, true);
        update_disp(r.x, r.y, r.w, r.h);
    };
    redraw(cloud_down.search_mode[t], &cloud_down.search_mode_sur[t]);
    // Both pictures belong to the same button, so they are drawn in one rectangle.
    redraw(cloud_down.search[1], t == 0 ? &cloud_down.search_buf_d[1] : &cloud_down.search_buf_n);
}

void Song_select_cloud_proc(void) {
    if (VGA_SongCLimit < 1) return;
    const int event = g_msflag & 0x0F;
    TileHit hit{-1, kZoneNormal};
    // hit stays empty here, so the loop below also puts a lit tile back to normal.
    if (g_msflag != 0 && event == EV_UP && song.list_click >= 0 && song_release_ends_a_drag(g_cur_mousex, g_cur_mousey)) {
        song.list_click = -1;  // a swipe whose moves were lost: it turns the page, it queues nothing
    } else if (g_msflag != 0 && event == EV_UP && song.list_click >= 0) {
        hit = tile_under_pointer();
        // The song is the one under the release, which need not be the tile first pressed. Tile 4
        // of page 1 queues list entry 13.
        if (hit.tile >= 0) Vexo_VGA_Server_Select_Song_3th(VGA_Current_Page * 9 + hit.tile, hit.zone == kZonePriority);
        song.list_click = -1;
    } else if (g_msflag != 0 && (event == EV_DOWN || event == EV_UP) && song.list_click < 0) {
        // A finger's release whose press the tiles never saw orders nothing and lights no tile;
        // a mouse's release or hover lights the tile it is over.
        if (event == EV_DOWN || vga_3th_pointer_hovers()) hit = tile_under_pointer();
        // Only a press that lands on a tile arms the release; one beside the tiles leaves -1.
        song.list_click = event == EV_DOWN ? hit.tile : -1;
    }
    if (g_msflag == 0) return;
    // Lights the hit tile and puts the others back. An event that found no tile, such as a move
    // during a press, clears the highlight.
    for (int j = 0; j < VGA_SongCLimit && j < 9; j++) {
        if (j == hit.tile) {
            if (song.list_state[j] < kPressed) {
                song.list_state[j] = kPressed;
                song.op = hit.zone;
                redraw_tile(j);
            } else if (song.op != hit.zone) {
                song.op = hit.zone;
                redraw_tile(j);
            }
        } else if (song.list_state[j] == kPressed) {
            song.list_state[j] = kNormal;
            song.op = kZoneNormal;
            redraw_tile(j);
        }
    }
}

void display_entry_cloud_action(void) {
    // Must come first, as the limit stored below is a copy of this count.
    VGA_SongCLimit = song_page_tiles(VGA_Current_Page);
    g_singer_song_mode = 1;
    g_singer_song_page = VGA_Current_Page;
    g_singer_song_limit = VGA_SongCLimit;
    // A page enters with no tile pressed, so the normal set of backgrounds is handed over.
    display_entry_song_action(cloud_down.langtype_sur[0]);
}
