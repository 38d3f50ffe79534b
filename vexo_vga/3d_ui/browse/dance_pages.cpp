// The dance, movie and opera song lists of the 3-D skin, as 3 x 3 song tiles. The dance page
// narrows its list to one dance with its option bar and goes back to the page that opened it;
// the movie and opera pages go back to the favourite-categories page. Main thread only.
#include <cstdio>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "gl/render_mode.h"
#include "gl/render_requests.h"
#include "vexo_vga/3d_ui/browse/song_list_page.h"
#include "vexo_vga/3d_ui/browse/song_name_roll.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/vga_pages.h"

namespace {
constexpr int kDances = 8, kNinth = 8, kBar = 10;
constexpr int kTitleDance = 12, kTitlePath = 4;

// One member of the family: its handlers and the song mode of its list (0: the dance list).
struct SongKindPage {
    void (*open)(int);
    void (*pass)(void);
    void (*back)(int);
    char song_mode;
};

void install(const SongKindPage& page) {
    VEXO_CUR_INIT_PROC = page.open;
    VEXO_CUR_PROC_MOUSE = page.pass;
    VEXO_ESC_PROC = page.back;
}

void install_with_render_mode(const SongKindPage& page) {
    install(page);
    if (render_mode != 0) Change_Render_Mode(0);
}

const SongKindPage& dance_page() {
    static SongKindPage page{VGA_3th_Init_WUQU, VGA_3th_WUQU_Proc, nullptr, 0};
    page.back = wuqu_esc_func;  // set by whoever opened the page
    return page;
}
const SongKindPage kMoviePage{VGA_3th_Init_FavorMovie, VGA_3th_Movie_Proc, VGA_3th_Init_Fancy, '3'};
const SongKindPage kOperaPage{VGA_3th_Init_Favorxiqu, VGA_3th_XiQu_Proc, VGA_3th_Init_Fancy, '8'};

void blend_at(Surface& picture, const Rect& r, bool over_page) {
    list_page_blend(&picture.surface, 0, 0, r.w, r.h, r.x, r.y, !over_page);
}

// The option bar over the page frame: its background, the selected dance lit, the ninth button;
// published here as the frame was published before it.
void draw_dance_bar() {
    const Rect& bar = wuqu_rect[kBar];
    blend_at(wuqu_surface[kBar], bar, true);
    if (wuqu_cur_index >= 0 && wuqu_cur_index < kDances) {
        const Rect& r = wuqu_rect[wuqu_cur_index];
        vga_blend(&wuqu_surface[wuqu_cur_index].surface, 0, 0, r.w, r.h, &g_surface_tbuf, r.x, r.y, r.w, r.h, false);
    }
    wuqu_opt_flag = true;
    const Rect& ninth = wuqu_rect[kNinth];
    blend_at(wuqu_surface[kNinth], ninth, false);
    update_disp(bar.x, bar.y, bar.w, bar.h);
    update_disp(ninth.x, ninth.y, ninth.w, ninth.h);
}

void empty_search_input() {
    memset(g_VGA_Spare_Input, 0, 11);
    g_vga_navigation_flag = 2;  // letters
}

void show_tiles_entering() {
    display_entry_song_action();
    Show_SongList_3th(0);
    song.list_click = -1;
}

// The page saved when the singer's songs opened, or the first page when the rebuilt list no
// longer reaches it.
int saved_page_within_list() {
    const int page = g_search_cur_page_bak;
    return page < 0 || page >= VGA_SongTPage ? 0 : page;
}

// The movie and opera pages: songs of one song mode.
void open_song_mode_page(const SongKindPage& page) {
    if (VEXO_CUR_INIT_PROC != page.open) install_with_render_mode(page);
    draw_list_page_frame(-2, kTitlePath);
    empty_search_input();
    g_VGA_Current_Songtype = page.song_mode;
    VGA_Make_SongList(7, 0);
    show_tiles_entering();
}

void return_to_song_mode_page(const SongKindPage& page) {
    display_exit_song_action();
    install_with_render_mode(page);
    draw_list_page_frame(-2, kTitlePath);
    restore_search_terms();
    g_VGA_Current_Songtype = page.song_mode;
    VGA_Make_SongList(7, g_search_zibu_bak);
    VGA_Current_Page = saved_page_within_list();
    Show_SongList_3th(0);
    song.list_click = -1;
}
}  // namespace

void VGA_3th_Init_WUQU(int) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    if (VEXO_CUR_INIT_PROC != VGA_3th_Init_WUQU) install_with_render_mode(dance_page());
    draw_list_page_frame(-2, kTitleDance);
    wuqu_cur_index = -1;
    draw_dance_bar();
    empty_search_input();
    g_VGA_Current_Dance = 0;  // all dances
    g_current_search_type = 9;
    VGA_Make_SongList(9, 0);
    show_tiles_entering();
    RestartSongNameThread();
}

void VGA_3th_Return_WUQU(int) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    DPRINTF(5, "****");
    display_exit_song_action();
    install_with_render_mode(dance_page());
    draw_list_page_frame(-2, wuqu_cur_index < 0 ? kTitleDance : kTitlePath);
    draw_dance_bar();
    g_VGA_Current_Dance = wuqu_cur_index < 0 ? 0 : (char)('1' + wuqu_cur_index);
    g_current_search_type = 9;
    restore_search_terms();
    DPRINTF(1, "VGA_Current_Page = %d,g_search_cur_page_bak: = %d", VGA_Current_Page, g_search_cur_page_bak);
    VGA_Make_SongList(9, g_search_zibu_bak);
    VGA_Current_Page = saved_page_within_list();
    Show_SongList_3th(0);
    song.list_click = -1;
}

void VGA_3th_Init_FavorMovie(int) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    open_song_mode_page(kMoviePage);
}

void VGA_3th_Init_Favorxiqu(int) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    open_song_mode_page(kOperaPage);
}

void VGA_3th_Return_FavorMovie(int) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    return_to_song_mode_page(kMoviePage);
}

void VGA_3th_Return_Favorxiqu(int) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    return_to_song_mode_page(kOperaPage);
}

void VGA_3th_WUQU_Proc(void) {
    list_page_pass({.restart_song_names = true, .options = Song_wuqu_opt_proc});
}
void VGA_3th_Movie_Proc(void) { list_page_pass({}); }
void VGA_3th_XiQu_Proc(void) { list_page_pass({}); }

void VGA_3th_WUQU_esc(void) { StopSongNameThread(); }
