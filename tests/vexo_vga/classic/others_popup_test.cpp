// The Others pop-up: opening, stepping back and closing, the lit icon, the tuning and lighting
// commands to the key box with their TV banners and tips, atmosphere and scene sounds handed to
// the player, the close a queue notice asks for, and a missing icon file.
#include <thread>

#include "others_rig.h"
#include "support/player_stand_in.h"

namespace {
class OthersPopup : public OthersRig {};

TEST_F(OthersPopup, BarButtonSixOpensClosesAndStepsBackWithoutTheSlide) {
    const std::vector<uint32_t> page = whole(g_surface_tbuf);
    uint64_t t0 = plat_clock_ms();
    bar(6);
    EXPECT_EQ(plat_clock_ms() - t0, 9u * 5) << "the strip slides in 100 columns at a time";
    EXPECT_EQ(g_other_pop_flag, 1);
    EXPECT_EQ(VEXO_CUR_PROC, Vexo_VGA_Proc_Other);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, Vexo_VGA_Proc_Other_Mouse);
    EXPECT_EQ(VEXO_ESC_PROC, Vexo_VGA_Esc_Other);
    EXPECT_NE(whole(g_surface_tbuf), page);
    bar(6);
    EXPECT_EQ(g_other_pop_flag, 0);
    EXPECT_EQ(VEXO_CUR_PROC, others::page_action);
    EXPECT_EQ(whole(g_surface_tbuf), page);

    open_level(3);
    EXPECT_EQ(g_other_pop_flag, 3);
    t0 = plat_clock_ms();
    bar(6);
    EXPECT_EQ(plat_clock_ms(), t0) << "back to the first level at once";
    EXPECT_EQ(g_other_pop_flag, 1);
    EXPECT_EQ(VEXO_CUR_PROC, Vexo_VGA_Proc_Other);
    EXPECT_EQ(g_other_point_ico, VGA_Pop_Main);
}

TEST_F(OthersPopup, TheCloseIconAtAnyLevelPutsThePageBack) {
    const std::vector<uint32_t> page = whole(g_surface_tbuf);
    for (int level = 1; level <= 6; level++) {
        SCOPED_TRACE(level);
        open_level(level);
        EXPECT_EQ(g_other_pop_flag, level);
        if (level == 2) tap(VGA_Pop_Fuwu[1]);  // a tip line to take away too
        point_at(VGA_Pop_Esc[0]);
        EXPECT_EQ(g_item_index, 30);
        VEXO_CUR_PROC();
        EXPECT_EQ(g_other_pop_flag, 0);
        EXPECT_EQ(VEXO_CUR_PROC, others::page_action);
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE, others::page_hit);
        EXPECT_EQ(VEXO_ESC_PROC, others::page_back);
        EXPECT_EQ(whole(g_surface_tbuf), page);
    }
}

// A tip stands on a tab of the pop-up standing on the strip: the strip's rim round the strip's
// face, the top corners rounded, as wide as the text and a margin; the page beside it is left
// alone, and comes back whole under it when the pop-up closes.
TEST_F(OthersPopup, ATipStandsOnARoundedTabOfThePopUpAsWideAsItsText) {
    const std::vector<uint32_t> page = whole(g_surface_tbuf);
    open_level(2);
    tap(VGA_Pop_Fuwu[1]);
    EXPECT_EQ(tip_shown({tip1(1)}), tip1(1));
    const uint32_t rim = word(g_others[2].surface, 300 - 152, 0), face = word(g_others[2].surface, 300 - 152, 8);
    ASSERT_NE(rim, face);
    const int left = 300 - 8, top = 380 - 4, right = 300 + 16 * (int)tip1(1).size() + 8, bottom = 418;
    EXPECT_EQ(word(g_surface_tbuf, left, top), PAGE) << "the top left corner is rounded";
    EXPECT_EQ(word(g_surface_tbuf, right - 1, top), PAGE) << "the top right corner is rounded";
    EXPECT_EQ(word(g_surface_tbuf, (left + right) / 2, top), rim);
    EXPECT_EQ(word(g_surface_tbuf, left, 400), rim);
    EXPECT_EQ(word(g_surface_tbuf, right - 1, 400), rim);
    EXPECT_EQ(word(g_surface_tbuf, left + 5, bottom - 1), face);
    EXPECT_EQ(word(g_surface_tbuf, right - 5, bottom - 1), face);
    EXPECT_EQ(word(g_surface_tbuf, right, 400), PAGE) << "the page beside the tab";
    EXPECT_EQ(word(g_surface_tbuf, 300 + 320, 400), PAGE);
    tap(VGA_Pop_Esc[0]);
    EXPECT_EQ(whole(g_surface_tbuf), page);
}

TEST_F(OthersPopup, TheLitIconIsPutBackBeforeTheNextLightsAndWhenThePointerLeaves) {
    bar(6);
    // The generated lit icons have a yellow rim, the plain ones none.
    auto lit = [](int i) {
        const short* r = VGA_Pop_Main[i];
        int yellow = 0;
        for (uint32_t p : block(g_surface_tbuf, r[0], r[1], r[2] - r[0], 110))
            if ((p >> 16 & 0xFF) > 0xE0 && (p >> 8 & 0xFF) > 0xC0 && (p & 0xFF) < 0x80) yellow++;
        return yellow > 20;
    };
    EXPECT_FALSE(lit(0));
    point_at(VGA_Pop_Main[0]);
    EXPECT_EQ(g_item_range, 1);
    EXPECT_EQ(g_item_index, 0);
    EXPECT_EQ(g_old_other_light_index, 0);
    EXPECT_TRUE(lit(0));
    point_at(VGA_Pop_Main[1]);
    EXPECT_EQ(g_item_index, 1);
    EXPECT_FALSE(lit(0));
    EXPECT_TRUE(lit(1));
    const short off[4] = {600, 200, 602, 202};
    point_at(off);
    EXPECT_EQ(g_item_range, 0);
    EXPECT_EQ(g_old_other_light_index, -1);
    EXPECT_FALSE(lit(1));
    point_at(VGA_Pop_Esc[0]);
    EXPECT_EQ(g_item_range, 1);
    EXPECT_EQ(g_item_index, 30);
}

// Tuning, k 0..6: amplifier volume up and down, microphone up and down, key down, reset, up.
TEST_F(OthersPopup, TuningTable) {
    struct Case {
        const char* what;
        char peripheral;
        bool answers;
        char internal_vol;
        int k;
        Bytes box;
        uint8_t box_ir;
        std::string tip;
        int banner_w, text_x;
    } const cases[] = {
        {"microphone, serial touch panel", '1', false, '1', 2, {}, 0, tip1(16), 0, -1},
        {"microphone, box answers", '3', true, '1', 2, {0x90, 0xD6, 0x30, 0x31, 0x32, 0x33}, 0,
         tip1(15) + tip1(10), 138, 507},
        {"amplifier, box silent", '3', false, '1', 0, {0x90}, 0, tip1(17), 0, -1},
        {"key up, no box", '1', false, '1', 6, {}, 67, tip1(12), 0, -1},
        {"key reset, box silent", '3', false, '1', 5, {0x90}, 112, tip1(13), 0, -1},
        {"key down, box answers", '3', true, '1', 4, {0x90, 0xD6, 0x70, 0x71, 0x72, 0x73}, 0,
         tip1(15) + tip1(14), 138, 507},
        {"amplifier up, internal volume off", '3', true, '0', 0, {0x90}, 0, tip1(9), 170, 475},
        {"amplifier down", '3', true, '1', 1, {0x90, 0xD6, 0x20, 0x21, 0x22, 0x23}, 0, tip1(8), 154, 475},
    };
    open_level(5);
    links.peer.clear_received();
    std::vector<std::string> tips;
    for (const Case& c : cases) tips.push_back(c.tip);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_basic_setting.peripheral_device = c.peripheral;
        g_basic_setting.Internal_Vol = c.internal_vol;
        g_Kernel_To_User.Box_SN[0] = c.answers ? 1 : 0;
        TV_FillSurface(0, 0, 720, 480, 0);
        Box_IR = 0;
        tap(VGA_Pop_Tiaoyin[c.k]);
        EXPECT_EQ(g_item_index, 18 + c.k);
        EXPECT_EQ(box_bytes(), c.box);
        EXPECT_EQ(Box_IR, c.box_ir);
        EXPECT_EQ(tip_shown(tips), c.tip);
        EXPECT_EQ(banner_width(), c.banner_w);
        if (c.text_x > 0) {
            EXPECT_GE(banner_text_x(), c.text_x);
            EXPECT_LT(banner_text_x(), c.text_x + 8);
        }
    }
}

TEST_F(OthersPopup, LightingGoesToTheKeyBoxAndShowsItsNameOnTheTvForFiveSeconds) {
    struct Case {
        int k;
        Bytes box;
        int banner_w, text_x;
    } const cases[] = {{0, {0xD8, 0}, 154, 475}, {2, {0xD8, 2}, 154, 475}, {4, {0xD8, 4}, 138, 511}};
    open_level(6);
    links.peer.clear_received();
    std::vector<std::string> tips;
    for (int row = 2; row <= 6; row++) tips.push_back(tip1(row));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        TV_FillSurface(0, 0, 720, 480, 0);
        tap(VGA_Pop_Dengguang[c.k]);
        EXPECT_EQ(box_bytes(), c.box);
        EXPECT_EQ(banner_width(), c.banner_w);
        EXPECT_GE(banner_text_x(), c.text_x);
        EXPECT_LT(banner_text_x(), c.text_x + 8);
        EXPECT_EQ(tip_shown(tips), tip1(c.k + 2));
        EXPECT_EQ(JOBFlagEC.load(), 1);
        EXPECT_EQ(Clean_SecEC.load(), 5000u);
    }
}

TEST_F(OthersPopup, AtmosphereSoundFollowsTheSongsSampleRate) {
    mroot.write("/mnt/vod_tolm/effect/effect03.wav", "RIFF");
    mroot.write("/mnt/vod_tolm/effect/effect13.wav", "RIFF");
    struct Case {
        const char* what;
        unsigned rate;
        int sound;
        const char* path;  // handed to the player; null: nothing is asked
    } const cases[] = {
        {"48 000 Hz", 48000, 3, "/mnt/vod_tolm/effect/effect13.wav"},
        {"44 100 Hz", 44100, 3, "/mnt/vod_tolm/effect/effect03.wav"},
        {"32 000 Hz", 32000, 3, nullptr},
        {"no such file", 48000, 2, nullptr},
        {"sound 0", 48000, 0, nullptr},
        {"sound 5", 48000, 5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audio_sample_rate = (uint16_t)c.rate;
        strcpy(g_file_effect_path, "before");
        const uint64_t t0 = plat_clock_ms();
        proc_qifen(c.sound);
        EXPECT_STREQ(g_file_effect_path, c.path ? c.path : "before");
        // The player does not answer here: the request is withdrawn after ten polls of 10 ms.
        EXPECT_EQ(plat_clock_ms() - t0, c.path ? 100u : 0u);
        EXPECT_EQ(Device_Effect_Flag.load(), 0);
    }
    audio_sample_rate = 48000;
    g_second_decoder_start = 1;  // a second decoder plays: nothing
    proc_qifen(3);
    EXPECT_STREQ(g_file_effect_path, "before");
    g_second_decoder_start = 0;
    open_level(3);  // the pop-up's third atmosphere icon is sound 3
    tap(VGA_Pop_Qifen[2]);
    EXPECT_STREQ(g_file_effect_path, "/mnt/vod_tolm/effect/effect13.wav");
}

// An atmosphere sound asked for between two items (public play's short songs leave such gaps
// often) waits for the next song without holding the caller, and the main loop hands it over
// once the song has started; when none starts within 5 s it is given up, said in the log.
TEST_F(OthersPopup, AnAtmosphereSoundBetweenTwoSongsWaitsForTheNextOne) {
    mroot.write("/mnt/vod_tolm/effect/effect11.wav", "RIFF");
    audio_sample_rate = 48000;
    struct Case {
        uint64_t start_ms;  // when the next song starts after the tap, 0 never
        bool played;
    };
    for (const Case c : {Case{300, true}, Case{4900, true}, Case{0, false}}) {
        SCOPED_TRACE(c.start_ms);
        strcpy(g_file_effect_path, "before");
        song_restart = 1;
        const uint64_t t0 = plat_clock_ms();
        CaptureFd err(2);
        proc_qifen(1);
        EXPECT_EQ(plat_clock_ms(), t0) << "the tap is answered at once";
        // The main loop's passes, 10 ms apart, for 6 s.
        for (uint64_t ms = 0; ms < 6000; ms += 10) {
            if (c.start_ms != 0 && ms == c.start_ms) song_restart = 0;
            atmosphere_sound_check();
            plat_clock_advance_us(10000);
        }
        const std::string log = err.finish();
        if (c.played) {
            EXPECT_STREQ(g_file_effect_path, "/mnt/vod_tolm/effect/effect11.wav") << log;
        } else {
            EXPECT_STREQ(g_file_effect_path, "before");
            EXPECT_NE(log.find("atmosphere sound 1 is not played"), std::string::npos) << log;
        }
    }
    song_restart = 0;
}

TEST_F(OthersPopup, ASceneSoundPlaysOnlyWhenItsFileExistsAndEndsWithThePopUp) {
    open_level(4);
    {
        PlayerStandIn player;
        TV_FillSurface(100, 100, 10, 10, 0xFF123456);
        tap(VGA_Pop_Changjing[0]);  // no sound file
        EXPECT_EQ(g_SceneMode, 0);
        EXPECT_EQ(tv(101, 101), 0xFF123456u);
        tap(VGA_Pop_Esc[0]);
        EXPECT_TRUE(player.taken().empty()) << "closing posts nothing";
    }
    mroot.write("/mnt/vod_tolm/scene_audio/meeting.mp3", "mp3");
    open_level(4);
    {
        PlayerStandIn player;
        tap(VGA_Pop_Changjing[0]);
        EXPECT_EQ(g_SceneMode, 1);
        EXPECT_EQ(tv(101, 101), 0u);
        EXPECT_EQ(player.taken(), (std::vector<int>{1}));
        EXPECT_EQ(tip_shown({SceneMsg[0], SceneMsg[1]}), SceneMsg[0]);
        tap(VGA_Pop_Esc[0]);
        EXPECT_EQ(g_SceneMode, 0);
        EXPECT_EQ(player.taken(), (std::vector<int>{1, 1}));
    }
}

TEST_F(OthersPopup, AQueueNoticeOfAnotherThreadClosesThePopUpOverTheQueuePageOnTheMainThread) {
    VEXO_CUR_PROC = Vexo_VGA_Proc_Inquery;
    bar(6);
    g_needed_reshow_inquery = 0;
    std::thread notice([] { g_other_close_request = true; });
    notice.join();
    EXPECT_EQ(g_other_pop_flag, 1) << "nothing happens on the notice's thread";
    vga_serve_other_close_request();
    EXPECT_EQ(g_other_pop_flag, 0);
    EXPECT_EQ(VEXO_CUR_PROC, Vexo_VGA_Proc_Inquery);
    EXPECT_EQ(g_needed_reshow_inquery, 1);
    EXPECT_FALSE(g_other_close_request.load());

    VEXO_CUR_PROC = others::page_action;  // over another page the request is dropped
    bar(6);
    g_other_close_request = true;
    vga_serve_other_close_request();
    EXPECT_EQ(g_other_pop_flag, 1);
    EXPECT_FALSE(g_other_close_request.load());
    g_needed_reshow_inquery = 0;
}

TEST_F(OthersPopup, AMissingIconFileDrawsTransparentIcons) {
    // A level drawn before leaves its pictures in memory; the next level's missing file must
    // not show them.
    open_level(2);
    tap(VGA_Pop_Esc[0]);
    std::remove(mroot.host("/mnt/vod_tolm/vexo/img1/data/others3.dat").c_str());
    open_level(3);
    EXPECT_EQ(block(g_others[0].surface, 0, 0, 831, 120), block(g_others[2].surface, 0, 0, 831, 120));
}
}  // namespace

namespace {
// Pictures to be looked at (written when KVOD_PICTURE_DIR names a directory): a list page with
// a pressed bar button, the pop-up's first level, the tuning level with a lit icon and its tip,
// and the TV banner of a light mode.
TEST_F(OthersPopup, Pictures) {
    ASSERT_EQ(Show_VGA(3), 0);
    update_disp(0, 0, 1280, 720);
    const char* dir = getenv("KVOD_PICTURE_DIR");
    auto touch = [&](const char* name) {
        if (dir != nullptr) plat_png_write((std::string(dir) + "/" + name).c_str(), screen(), 1280, 720);
    };
    VEXO_CUR_PROC_MOUSE = Vexo_Proc_Common_Mouse;  // the bar's hit test, as the dispatcher runs it
    point_at(VGA_FunctionButtons1[1]);
    VEXO_CUR_PROC_MOUSE = others::page_hit;
    EXPECT_EQ(g_mouse_effect[1], 11);
    for (int i = 0; i < 4; i++) {
        vga_anim_button_frames();
        BKNI_Sleep(91);
    }
    EXPECT_EQ(g_mouse_effect[1], 7);
    touch("others-bar-pressed.png");
    const short aside[4] = {1230, 10, 1250, 30};
    point_at(aside);
    bar(6);
    touch("others-level1.png");
    tap(VGA_Pop_Main[3]);
    tap(VGA_Pop_Tiaoyin[2]);  // the microphone without a key box: the tip asks for one
    touch("others-tuning-lit.png");
    tap(VGA_Pop_Esc[0]);
    open_level(6);
    tap(VGA_Pop_Dengguang[0]);
    EXPECT_EQ(banner_width(), 154);
    if (dir != nullptr)
        plat_png_write((std::string(dir) + "/others-tv-banner.png").c_str(), static_cast<uint32_t*>(g_TV_surface_addr),
                       720, 480);
}
}  // namespace

namespace {
// The skin icon moves the setting on and opens the new skin's main page; these cases stay on
// the classic skins (the 3-D skin's start is the shell's own).
TEST_F(OthersPopup, TheSkinIconMovesToTheNextClassicSkin) {
    struct Case {
        char language;
        unsigned char from, to;
    } const cases[] = {{'0', 0, 1}, {'0', 2, 0}, {'2', 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << " " << (int)c.from);
        g_SetupData.Language = c.language;
        g_SetupData.VGA_BG = 0;
        open_level(2);
        g_SetupData.VGA_BG = c.from;
        tap(VGA_Pop_Fuwu[4]);
        EXPECT_EQ(g_SetupData.VGA_BG, c.to);
        EXPECT_EQ(g_other_pop_flag, 0);
        EXPECT_EQ(VEXO_CUR_PROC, Vexo_VGA_Proc_Main);
        EXPECT_EQ(VEXO_ESC_PROC, nullptr);
    }
    g_SetupData.VGA_BG = 0;
    g_SetupData.Language = '0';
}
}  // namespace

namespace {
// Without img3 the round passes over the 3-D skin; in English, where the first classic skin goes
// straight to the 3-D one, no other skin is left and the tap leaves the pop-up and the skin.
TEST_F(OthersPopup, TheSkinIconPassesOverASkinThatCannotBeShown) {
    std::filesystem::remove_all(mroot.host("/mnt/vod_tolm/vexo/img3"));
    struct Case {
        char language;
        unsigned char from, to;
    } const cases[] = {{'0', 1, 0}, {'2', 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        g_SetupData.Language = c.language;
        g_SetupData.VGA_BG = 0;
        open_level(2);
        g_SetupData.VGA_BG = c.from;
        CaptureFd err(2);
        tap(VGA_Pop_Fuwu[4]);
        const std::string log = err.finish();
        EXPECT_NE(log.find("no directory /mnt/vod_tolm/vexo/img3"), std::string::npos) << log;
        EXPECT_EQ(g_SetupData.VGA_BG, c.to);
        const bool stays = c.from == c.to;
        EXPECT_EQ(g_other_pop_flag, stays ? 2 : 0);
        EXPECT_EQ(VEXO_CUR_PROC, stays ? Vexo_VGA_Proc_Other : Vexo_VGA_Proc_Main);
    }
    g_SetupData.VGA_BG = 0;
    g_SetupData.Language = '0';
}
}  // namespace
