// A catalogue machine for the cloud message handlers: the tables, the display and an empty
// ring, the download disk 1, and helpers for sheet records and the table's rows.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "core/boot/platform_init.h"
#include "core/catalogue/catalogue_machine.h"
#include "net/zav_thread_communication.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "support/bringup.h"
#include "tv_ui/play_list.h"
#include "tv_ui/tv_menu.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/vexo_vga.h"

struct CloudCatalogue : CatalogueMachine {
    CloudCatalogue() {
        Create_Surface();
        empty_catalogue(1, true);
        hard_msg.HardDisk = 1;
        g_time_out_3th = -1;
        g_SongBuffer = nullptr;
        VGA_SongListCount = 0;
        vga_setup_flag = 0;
        g_SetupFlag = 0;
        F9_Flag = 0;
        F8_Flag = 0;
        FtpDownCompleteCount = 0;
        Cloud_Show_Refresh_Flag = 0;
        Ftp_Palm_DownLoad_Flag = 0;
        ring(0);
    }
    ~CloudCatalogue() {
        while (main_comm_head != nullptr) thread_comm_list_delete(&main_comm_head, 0);
        SONG_LIMIT = PLAY_LIST_ROWS;
        g_SongBuffer = nullptr;
        VGA_SongListCount = 0;
        close_bringup();
    }

    // A ring holding count songs from index 0; limit its capacity.
    static void ring(int count, int limit = PLAY_LIST_ROWS) {
        memset(g_Play_List, ' ', sizeof g_Play_List);
        SONG_LIMIT = (uint16_t)limit;
        g_cur_point = 0;
        for (int i = 0; i < count; i++) g_Play_List[i] = make_song("90000000", "RING");
        g_save_point = count % limit;
        OrderSongCount = (uint16_t)count;
    }

    // Local rows then cloud rows (marked 'S'), as the loads leave them.
    static void load(const std::vector<SONGDATA>& local, std::vector<SONGDATA> cloud) {
        for (SONGDATA& s : cloud) s.MP3Background[2] = 'S';
        g_local_song_cnt = (uint32_t)local.size();
        g_CloudCount = (uint32_t)cloud.size();
        std::copy(local.begin(), local.end(), g_SongData);
        std::copy(cloud.begin(), cloud.end(), g_SongData + local.size());
        Get_SongStrokeData();
    }
    static std::string number(uint32_t row) { return std::string(g_SongData[row].SongNo, 8); }
    static std::vector<std::string> numbers() {
        std::vector<std::string> out;
        for (uint32_t i = 0; i < g_local_song_cnt + g_CloudCount; i++) out.push_back(number(i));
        return out;
    }
};

// A sheet of 173-byte records.
inline std::string sheet_of(const std::vector<SONGDATA>& songs) {
    std::string out;
    for (const SONGDATA& s : songs) {
        SONGDATA_8 w = widen_song(s);
        out.append((const char*)&w, sizeof w);
    }
    return out;
}
