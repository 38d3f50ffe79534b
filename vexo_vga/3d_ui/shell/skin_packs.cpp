// The skin-wide packs in the order the skin loads them: the singer cells size their slides from
// the song grid read just before them.
#include "vexo_vga/3d_ui/vga_3th.h"

void vga_3th_skin_packs(int flag) {
    vga_3th_read_main_icon(flag);
    create_background_icon_surface(flag);
    if (flag != 1) vga_3th_read_background_icon();
    for (void (*load)(int) :
         {vga_3th_read_comm_icon, vga_3th_read_song_baseicon, vga_3th_read_vga_del_icon, vga_3th_read_singer_baseicon,
          vga_3th_read_singer_opticon, vga_3th_read_scrollbar, vga_3th_read_top_singer, vga_3th_read_top_up_down,
          vga_3th_read_pybar, vga_3th_read_backicon, vga_3gh_read_song_opticon, vga_3th_read_mode_icon,
          vga_3gh_read_top_icon, vga_3th_read_cloud_down_icon, vga_3th_read_search_icon, vga_3th_read_dance_opticon,
          vga_3th_songdisp_surface, vga_3th_read_mtv_icon})
        load(flag);
}
