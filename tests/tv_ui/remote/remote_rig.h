// The TV side's key handling on its own: the machine's surfaces, the front panel and key box
// played on pseudo-terminals, a small catalogue and ring, the manual clock, and no player
// thread (a key nobody takes stays posted, also after SendIR's wait), unless a
// test starts the stand-in player below.
#pragma once
#include <cstring>
#include <functional>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/boot/platform_init.h"
#include "core/settings/side_settings.h"
#include "core/setup.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "playback/next_song.h"
#include "playback/effects/sound_effects.h"
#include "playback/vexo_player_tv.h"
#include "support/bringup.h"
#include "support/manual_clock.h"
#include "support/player_stand_in.h"
#include "support/serial_links.h"
#include "support/song_media.h"
#include "support/song_records.h"
#include "tv_ui/osd/banner_draw.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/setup/setup_password.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/vexo_proc_ir.h"
#include "vexo_vga/3d_ui/vga_3th.h"

class RemoteRig : public ::testing::Test {
protected:
    SerialLinks links{false};
    ManualClock clock;
    std::vector<SONGDATA> catalogue;

    void SetUp() override {
        Create_Surface();
        Change_Message();  // the active text tables
        memcpy(SN, "123456789", 10);
        for (int no : {1, 2, 3, 4, 5, 12345, 73165, 99998, 99999}) catalogue.push_back(record(no));
        g_SongData = catalogue.data();
        g_local_song_cnt = (uint32_t)catalogue.size();
        put_song_media(links.root, catalogue.data(), (int)catalogue.size());
        memset(&g_basic_setting, 0, sizeof g_basic_setting);
        g_basic_setting.Coin_InputerFlag = '0';
        memset(&g_SetupData, 0, sizeof g_SetupData);
        g_SetupData.Language = '1';
        g_SetupData.AutoPlay = '0';
        reset_keys_state();
    }
    void TearDown() override {
        g_SongData = nullptr;
        g_local_song_cnt = 0;
        reset_keys_state();
        close_bringup();
    }
    static void reset_keys_state() {
        playing_notice_end();
        Box_IR = 0;
        g_ir_key_received = 0;
        MuteFlag = 0;
        g_BBEVolume = 50;
        g_org_volume = 50;
        F9_Flag = 0;
        F8_Flag = 0;
        F9_Count = 0;
        g_paused_flag = false;
        g_SetupFlag = 0;
        TVMenu = 0;
        MainMenu_Flag = 0;
        SetupPageFlag = 0;
        g_SceneMode = 0;
        g_DVD_Mode = 0;
        g_N_Cdrom = 0;
        copy_disc_flag = usb_copy_flag = 0;
        g_YSS915_Key = 0;
        Show_BBE_SetupMenu_Flag = Show_AudioEffect_SetupMenu_Flag = 0;
        Show_Message = 0;
        number_entry_clear();
        set_service_flag = 0;
        g_song_play_status = 0;
        Multi_PublicPlayFlag = 0;
        Multi_PublicPlayFlag_timeout = 0;
        render_3d_on = 0;
        main_3th.req_icon_switch_index = -1;
        ring({});
    }
    static SONGDATA record(int no) { return test_song_record(no); }
    // The ring from index 0 in queue order (the first song playing), 200 entries.
    static void ring(const std::vector<int>& songs, int limit = PLAY_LIST_ROWS) {
        memset(g_Play_List, ' ', sizeof g_Play_List);
        SONG_LIMIT = (uint16_t)limit;
        g_cur_point = 0;
        for (size_t i = 0; i < songs.size(); i++) g_Play_List[i] = record(songs[i]);
        g_save_point = (int)(songs.size() % (size_t)limit);
        OrderSongCount = (uint16_t)songs.size();
    }
    static std::vector<int> queue() {
        std::vector<int> q;
        for (int k = 0, i = g_cur_point; k < OrderSongCount; k++, i = (i + 1) % SONG_LIMIT)
            q.push_back(std::stoi(std::string(g_Play_List[i].SongNo, 8)));
        return q;
    }
    static void expect_valid_ring() {
        const int limit = SONG_LIMIT;
        EXPECT_TRUE(g_cur_point >= 0 && g_cur_point < limit);
        EXPECT_TRUE(g_save_point >= 0 && g_save_point < limit);
        EXPECT_LE(OrderSongCount, limit);
        EXPECT_EQ((g_save_point - g_cur_point + limit) % limit, OrderSongCount % limit);
    }

    static void press(uint8_t key) {
        Box_IR = key;
        vexo_proc_ir();
    }
    // Key-less passes of the dispatcher, 1 ms of real time apart, until done() (true) or
    // real_ms passed (false): what it does on later passes (a pause it owes) meets a player
    // thread that runs in real time.
    static bool passes_until(const std::function<bool()>& done, unsigned real_ms = 5000) {
        const uint64_t until = plat_real_ms() + real_ms;
        for (;;) {
            Box_IR = 0;
            vexo_proc_ir();
            if (done()) return true;
            if (plat_real_ms() >= until) return false;
            usleep(1000);
        }
    }
    // Digits as the remote's digit keys, then the closing key (0: none).
    static void type(const std::string& digits, uint8_t closing = 81) {
        for (char c : digits) press((uint8_t)c);
        if (closing != 0) press(closing);
    }
    // What the front panel or key box got: waits for count bytes, then returns all of them.
    Bytes got(PeerPanel::Link link, size_t count) {
        links.peer.wait_for_received(link, count, 5000);
        return links.peer.received(link);
    }
};

