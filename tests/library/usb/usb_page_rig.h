// The touch-screen USB pages on the generated 3-D skin: sticks as machine drives, the build's
// touch fonts, the manual clock, and the pointer scripted one pass at a time.
#pragma once
#include <filesystem>
#include <string>

#include "gl/render_mode.h"
#include "library/disc.h"
#include "library/usb/usb_file_list.h"
#include "library/usb/vga_usb.h"
#include "library/usb/vga_usb_media.h"
#include "platform/display/nexus_graphics2d.h"
#include "platform/display/plat_png.h"
#include "platform/host/plat_clock.h"
#include "support/font_files.h"
#include "support/test_pictures.h"
#include "playback/vexo_player_tv.h"
#include "tools/skin3d_usb_layout.h"
#include "tv_ui/tv_menu.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/shell/shell_fixture.h"
#include "vexo_vga/frame/text_fixture.h"
#include "vexo_vga/frame/vga_pointer.h"

class UsbPages : public ShellScreen {
protected:
    ManualClock clock;

    void SetUp() override {
        ShellScreen::SetUp();
        use_generated_skin();
        g_SetupData.Language = '0';
        g_Language_Index = 0;
        place_build_tree(generated_font_dir("usb_pages", "fnt24chs.txt fnt32chs.txt"),
                         root.host("/mnt/vod_tolm/font"));
        touch_fonts::load();
        Vexo_Create_Mouse_Surface(0);
        vga_3th_read_song_baseicon(0);
        vga_3th_songdisp_surface(0);
        dir("/mnt/vod_tolm/vexo/tv");  // the TV pictures' directory holds the settings file
        drives(1);
        VEXO_CUR_INIT_PROC = nullptr;
        g_keyflag = 0;
        later();
    }
    void TearDown() override {
        if (VEXO_CUR_INIT_PROC == vga_usb_init || VEXO_CUR_INIT_PROC == vga_usb_found_init || vga_is_usb_playing())
            VEXO_ESC_PROC(1);
        vga_usb_main_read_icon(1);
        vga_usb_found_read_icon(1);
        vga_usb_video_read_icon(1);
        vga_usb_audio_read_icon(1);
        vga_usb_pic_read_icon(1);
        vga_usb_play_kind = 0;
        vga_operate_full = false;
        free(usb_data);
        usb_data = nullptr;
        vga_usb_play_mode = 0;
        vga_usb_play_init_flag = vga_usb_title_flag = false;
        free_switch_surface();
        vga_3th_read_song_baseicon(1);
        vga_3th_songdisp_surface(1);
        touch_fonts::unload();
        VEXO_CUR_INIT_PROC = nullptr;
        g_msflag = g_keyflag = 0;
        ShellScreen::TearDown();
    }

    // n drives mounted; drives 2.. are made when missing.
    void drives(int n) {
        for (int i = 1; i <= n; i++) std::filesystem::create_directories(root.host("/mnt/net" + std::to_string(i)));
        root.write("/tmp/mount_count", std::to_string(n));
        Get_MountCount(0);
    }
    void file(const std::string& path) const { root.write(path, "x"); }
    void dir(const std::string& path) const { std::filesystem::create_directories(root.host(path)); }
    void song_drive(int n) const {
        file("/mnt/net" + std::to_string(n) + "/vod_tolm/song_vexo.txt");
        dir("/mnt/net" + std::to_string(n) + "/song");
    }
    // More than a second on: the next disk test runs.
    static void later() { plat_clock_advance_us(1100 * 1000); }

    static void pass(int event, int x, int y) {
        g_cur_mousex = x;
        g_cur_mousey = y;
        g_msflag = event;
        VEXO_CUR_PROC_MOUSE();
        g_msflag = 0;
    }
    // A press and a release at the middle of a rectangle.
    static void tap(const Rect& r) {
        pass(9, r.x + r.w / 2, r.y + r.h / 2);
        if (VEXO_CUR_PROC_MOUSE != nullptr) pass(8, r.x + r.w / 2, r.y + r.h / 2);
    }
    static void tap_icon(int i) { tap(stu_vga_usb->icon_pos[i]); }
    static void tap_row(int r) { tap(stu_vga_usb->list_pos[r]); }
    static std::string row(int r) {
        char text[1100];
        vga_usb_row_text(r, text, sizeof text);
        return text;
    }
    // The browser opened afresh on the generated pack.
    void open_browser() {
        VEXO_CUR_INIT_PROC = nullptr;
        vga_usb_init(0);
        ASSERT_EQ(VEXO_CUR_INIT_PROC, vga_usb_init);
    }
    // Into the row whose text is text, on the current page.
    void enter(const std::string& text) {
        for (int r = 0; r < stu_vga_usb->cur_cnt; r++)
            if (row(r) == text) {
                tap_row(r);
                return;
            }
        ADD_FAILURE() << "no row " << text;
    }
    static void write_png(const char* name) { plat_png_write(test_picture_path(name).c_str(), back(), 1280, 720); }
};
