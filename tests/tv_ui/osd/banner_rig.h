// The TV's engine and surfaces with the state the banners read set to a quiet machine: no menu,
// no number entry, list empty, Chinese UI; the engine's fills recorded.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "library/disc.h"
#include "net/zav_thread_communication.h"
#include "platform/display/nexus_graphics2d.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "support/bringup.h"
#include "support/test_root.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"

using Fill = std::vector<long>;  // x, y, w, h, colour

// Runs from both SetUp and TearDown, so a test neither inherits banner state nor leaves any
// behind. It doesn't touch the language, which the fixture sets separately.
inline void reset_banner_state() {
    MainMenu_Flag = 0;
    Enter_Count = 0;
    TVMenu = 0;
    g_SetupFlag = 0;
    g_USB_Mode = 0;
    g_usb_page_on_tv = 0;
    g_DVD_Mode = 0;
    Show_BBE_SetupMenu_Flag = 0;
    Show_AudioEffect_SetupMenu_Flag = 0;
    Device_Effect_Flag = 0;
    JOBFlag1 = JOBStep1 = 0;
    JOBFlagEC = JOBStepEC = 0;
    Clean_Sec = Clean_SecEC = 0;
    MT_Info_Flag = 0;
    F9_Flag = 0;
    Multi_PublicPlayFlag = 0;
    OriginalF9_Flag = 0;
    first_play = 0;
    g_paused_flag = false;
    MuteFlag = 0;
    ForService_Flag = 0;
    Show_Message = 0;
    g_audio_flag = 1;
    g_SceneMode = 0;
    g_basic_setting = SYSTME_BASICSETTING{};
    g_wechat_bind_id[0] = 0;
    g_wechat_id_time_out = false;
    OrderSongCount = 0;
    // Equal ring points together with a zero count describe an empty list.
    g_cur_point = g_save_point = 0;
    SONG_LIMIT = 200;
    play_recorded_song = 0;
    // Blank entries hold spaces rather than zero bytes, the same padding entry() leaves around its
    // text.
    for (SONGDATA& s : g_Play_List) memset(&s, ' ', sizeof s);
}

class BannerRig : public ::testing::Test {
protected:
    // Recording starts last, so drawing done while the surfaces are set up stays out of a test's
    // first fills().
    void SetUp() override {
        Create_Surface();
        reset_banner_state();
        language('0');
        plat_graphics2d_record(true);
    }
    void TearDown() override {
        plat_graphics2d_record(false);
        reset_banner_state();
        language('0');
        // The pointer is cleared after the destroy so that nothing later uses the dead surface.
        NEXUS_Surface_Destroy(TV_original_OSD);
        TV_original_OSD = nullptr;
        close_bringup();
    }
    // Change_Message takes no argument, so the language has to be stored first.
    static void language(char l) {
        g_SetupData.Language = l;
        Change_Message();
    }
    // Fills of the TV surface since the last call.
    static std::vector<Fill> fills() {
        // Reading also empties: the records are copied out, then recording restarts. A test with
        // several checks on one drawing must keep the returned vector, as a second call would miss
        // those fills.
        std::vector<Fill> out;
        for (const PlatG2dRecord& r : plat_graphics2d_records())
            if (r.kind == PlatG2dRecord::fill && r.output == g_surface_TV)
                out.push_back({r.output_rect.x, r.output_rect.y, r.output_rect.width, r.output_rect.height,
                               (long)r.color});
        plat_graphics2d_record(true);
        return out;
    }
    // All five numbers must match exactly; one area painted as two smaller fills is not found.
    static bool has_fill(const std::vector<Fill>& all, const Fill& f) {
        for (const Fill& g : all)
            if (g == f) return true;
        return false;
    }
    // Rows are 720 pixels wide, so (10, 2) reads index 1450. Keep x below 720, since (720, 0) is
    // already (0, 1).
    static uint32_t tv(int x, int y) { return static_cast<uint32_t*>(g_TV_surface_addr)[y * 720 + x]; }
    // A ring entry at index i.
    static void entry(int i, const char* no, const char* name, char tone = 'M', char lang = '1') {
        // Only the record is written; the test sets OrderSongCount and the ring points itself.
        SONGDATA& s = g_Play_List[i];
        memset(&s, ' ', sizeof s);
        // Eight bytes are copied whatever the length, so the number must have at least eight
        // characters.
        memcpy(s.SongNo, no, 8);
        // At most 20 bytes are taken, without a terminator; a shorter name keeps the spaces behind
        // it.
        memcpy(s.SongName, name, strnlen(name, 20));
        s.SongTone = tone;
        s.Language = lang;
    }
    TestRoot root;
};
