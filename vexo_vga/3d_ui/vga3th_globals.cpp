// Globals of the 3-D skin: the page-state records (main thread only).
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"

std::atomic<int> vga_setup_flag{0};  // the main thread writes it; the next-song thread reads it
vga_3th_main main_3th = [] {
    vga_3th_main m{};
    m.req_icon_switch_index = -1;
    return m;
}();
vga_3th_comm comm;
MODE_SELECT_S mode_select;
MTV_S mtv;
vga_3th_song song;
Singer_Slide Slide_buf[3];
Surface g_songname_surface, g_songpic_surface;
horizon_bar_s h_bar;
// Until the 3-D singer page lays out its cells, a page holds its most, 16 (main thread).
vga_3th_singer singer = [] {
    vga_3th_singer s{};
    s.total = 16;
    return s;
}();
NEXUS_SurfaceHandle g_Singer_Surface[12];
PINGYIN_S pingyin;
TOP_SONG_S top_song;
top_up_down_s up_down;
top_base_s top_base;
Surface top_singer[18];
Surface g_TopPicture_Surface[9];
TESE_S tese;
int TeseTypeFlag = 1;  // bubbles after start-up; memory only, main thread
Rect wuqu_rect[11], wuqu_rect_c[11];
Surface wuqu_surface[11];
SEARCH_S_ search;
ORDER_SONG_S order_song;
ORDER_Del order_del;
CLOUD_DOWN_ cloud_down;
ORDER_CLOUD_S order_cloud;
Surface preview_surface[2];
Surface background_surface;
char g_HWMsg_Input[41];
char g_hw_msg_show_count = 5;
void (*wuqu_esc_func)(int entry);
int wuqu_cur_index = -1;  // dance chosen on the dance page, -1 all
int g_VGA_Current_Special_index = -1;
NEXUS_SurfaceHandle g_CHARACTERISTIC_surface;
NEXUS_SurfaceHandle g_CHARACTERISTIC_surface2;
int g_songlist_mode;
