// The favourites page and the ten-key login dialog on the generated skin, with the touch fonts,
// the common bar, an empty play list and nobody logged in; the page below is the test's own.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "tv_ui/play_list.h"
#include "vexo_vga/3d_ui/browse/song_list_rig.h"
#include "vexo_vga/3d_ui/queue/favourites.h"
#include "vexo_vga/3d_ui/queue/song_delete.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/classic/favourites_pages.h"
#include "vexo_vga/classic/favourites_store.h"

class FavouritesRig : public SongListRig {
protected:
    void SetUp() override {
        SongListRig::SetUp();
        real_fonts();
        vga_3th_read_comm_icon(0);
        Change_Message();
        reset_state();
        ring(0, 0);
    }
    void TearDown() override {
        favor_login_free();
        VGA_3th_Favor_buf_read(1);
        vga_3th_read_song_del_icon(1);
        vga_3th_read_comm_icon(1);
        reset_state();
        ring(0, 0);
        g_SetupData.Language = '0';
        g_Language_Index = 0;
        Change_Message();
        if (!held_songs.empty() && g_SongData == held_songs.data()) {
            g_SongData = nullptr;
            g_local_song_cnt = g_CloudCount = 0;
        }
        SongListRig::TearDown();
    }
    static void reset_state() {
        g_registration_flag = 0;
        g_registration_flag_prev = 0;
        memset(g_Register_Number, 0, sizeof g_Register_Number);
        memset(g_VGA_Input1, 0, sizeof g_VGA_Input1);
        memset(g_VGA_Input_Passwd, 0, sizeof g_VGA_Input_Passwd);
        memset(VGA_Collection_Song_List, 0, sizeof(SONGDATA) * COLLECTION_MAX);
        g_collection_song_count = 0;
        g_favor_save_flag = 0;
        vol_passwd_flag = false;
        VgaSongDelCount = 0;
        Delete_Refresh_Flag = false;
        VEXO_CUR_PROC_MOUSE = shell_test_page;
        VEXO_ESC_PROC = shell_test_back;
        VEXO_ESC_PROC_bak_favor = shell_test_back;
        VEXO_CUR_INIT_PROC = nullptr;
        VEXO_CUR_PROC_MOUSE_bak = nullptr;
        VEXO_CUR_PROC_MOUSE_bak1 = nullptr;
        g_time_out_3th = -1;
        press_flag = false;
        g_msflag = g_keyflag = 0;
        order_del.current_page = order_del.total_page = order_del.total_song_cnt = order_del.cur_limit = 0;
    }
    // The ring holds count songs from index cur on (the first plays).
    static void ring(int cur, int count) {
        for (auto& s : g_Play_List) memset(&s, ' ', sizeof s);
        for (int k = 0; k < count; k++) g_Play_List[(cur + k) % SONG_LIMIT] = song_of(9000 + k, "P", "Q", '1');
        g_cur_point = cur;
        g_save_point = (cur + count) % SONG_LIMIT;
        OrderSongCount = (uint16_t)count;
    }

    // One pass of the installed pointer handler with event ev at (x, y).
    static void pass(int ev, int x, int y) {
        g_msflag = ev;
        g_cur_mousex = x;
        g_cur_mousey = y;
        if (VEXO_CUR_PROC_MOUSE != nullptr) VEXO_CUR_PROC_MOUSE();
        g_msflag = 0;
    }
    static void tap(int x, int y) {
        pass(9, x, y);
        pass(8, x, y);
    }
    static void tap(const Rect& r) { tap(r.x + r.w / 2, r.y + r.h / 2); }
    // Digits on the dialog's pad; keys 11 (back / log off), 12 (OK), 13 (cancel) by their touch
    // areas (8 pixels left and 12 up of their pictures).
    static void type(const std::string& digits) {
        for (char c : digits) tap(collection.login_d[c - '0']);
    }
    static void key(int k) {
        const Rect& d = collection.login_d[k];
        tap(Rect{d.x - 8, d.y - 12, d.w, d.h});
    }
    static bool dialog_open() { return VEXO_CUR_PROC_MOUSE == VGA_3th_FavorLogin_Proc; }

    // Member no's favourites on disk: the numbered songs first..last, nothing in memory. The
    // catalogue holds them (the favourites lists offer only songs it holds).
    void stored_favourites(const char* no, int first, int last) {
        g_collection_song_count = 0;
        held_songs.clear();
        for (int i = first; i <= last; i++) {
            const SONGDATA s = song_of(10000000 + i, ("fav" + std::to_string(i)).c_str(), "who", '1');
            VGA_Collection_Song_List[g_collection_song_count++] = s;
            held_songs.push_back(s);
        }
        g_SongData = held_songs.data();
        g_local_song_cnt = (uint32_t)held_songs.size();
        g_CloudCount = 0;
        EXPECT_TRUE(Vexo_VGA_Collection_Save(no));
        memset(VGA_Collection_Song_List, 0, sizeof(SONGDATA) * COLLECTION_MAX);
        g_collection_song_count = 0;
    }
    std::vector<SONGDATA> held_songs;
    static std::vector<uint32_t> back_area(const Rect& r) {
        std::vector<uint32_t> out;
        for (int y = r.y; y < r.y + r.h; y++)
            for (int x = r.x; x < r.x + r.w; x++) out.push_back(at_back(x, y));
        return out;
    }
    static std::vector<uint32_t> screen_area(const Rect& r) {
        std::vector<uint32_t> out;
        for (int y = r.y; y < r.y + r.h; y++)
            for (int x = r.x; x < r.x + r.w; x++) out.push_back(at_screen(x, y));
        return out;
    }
};
