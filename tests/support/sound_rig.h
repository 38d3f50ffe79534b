// The sound settings in the test process: the front panel played by a peer, the TV surface
// made, the manual clock, and the settings globals at their start-up values.
#pragma once
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "playback/effects/sound_effects.h"
#include "playback/vexo_player_tv.h"
#include "support/bringup.h"
#include "support/manual_clock.h"
#include "support/serial_links.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/3d_ui/shell/karaoke_audio.h"

struct SoundRig : ::testing::Test {
    ManualClock clock;
    SerialLinks links{false};
    TestRoot& root = links.root;

    void SetUp() override {
        memset(&g_basic_setting, 0, sizeof g_basic_setting);
        memset(&g_SetupData, 0, sizeof g_SetupData);
        g_SetupData.Language = '2';
        snprintf(SN, sizeof SN, "000000000");
        Create_Surface();
        BBE_Switch_Flag = 1;
        BBE_Default_Value = '0';
        Surround_Sound = 0;
        Bass_Value = 5;
        Treble_Value = -5;
        g_BBE_Infomation = {};
        Show_BBE_SetupMenu_Flag = Show_AudioEffect_SetupMenu_Flag = 0;
        SetupCount = 0;
        Mic1_Value = Treble_Effect_Value = Bass_Effect_Value = Surroud_Effect_Value = Delay_Effect_Value = 1;
        MIC_REPEAT_value = 0;
        MainMenu_Flag = 0;
        TVMenu = 0;
        g_BBEVolume = 50;
        cur_vol_cntl_scr = 0;
    }
    void TearDown() override {
        NEXUS_Surface_Destroy(TV_original_OSD);
        TV_original_OSD = nullptr;
        close_bringup();
    }
    Bytes panel() { return links.peer.received(PeerPanel::FrontPanel); }
    // What the front panel received once it has had as many bytes as expected.
    Bytes panel_for(const Bytes& expected) {
        links.peer.wait_for_received(PeerPanel::FrontPanel, expected.size(), 5000);
        usleep(20000);  // and nothing more comes
        return panel();
    }
    static uint32_t tv(int x, int y) { return static_cast<uint32_t*>(g_TV_surface_addr)[y * 720 + x]; }
};
