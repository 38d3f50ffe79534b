// The sound panel over a page: opening and closing with their animations, the karaoke screen's
// controls and values (also when the player asks for them), the amplifier screen with and
// without a key box, and the layout file's faults.
#include <thread>

#include "panel_rig.h"
#include "playback/next_song.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/remote/key_injection.h"

namespace {
const char* const AUDIO_FILE = "/mnt/vod_tolm/audio000000000.dat";

struct SoundPanel : PanelRig {
    void open() {
        VGA_3th_SoundCTL_init(0);
        ASSERT_EQ(VEXO_CUR_INIT_PROC, VGA_3th_SoundCTL_init);
    }
    // The level bar of slot: how many rows from its bottom up show the fill picture.
    static int filled_rows(int slot) {
        const Rect& b = g_sound_d[24 + slot];
        const Rect& p = g_sound_base_rect;
        int rows = 0;
        for (int y = b.y + b.h - 1; y >= b.y; y--, rows++)
            if (back_at(b.x + 5, y) == panel_at(g_sound_base, b.x + 5 - p.x, y - p.y)) break;
        return rows;
    }
};

TEST_F(SoundPanel, OpensOverThePageAndClosesWithItsAnimations) {
    uint64_t t0 = clock_ms();
    open();
    EXPECT_EQ(clock_ms() - t0, 9u * 20 + 27 * 10);  // fly-out, then the stretch
    EXPECT_EQ(cur_vol_cntl_scr, 0);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_SoundCTL_proc);
    EXPECT_EQ(VEXO_ESC_PROC, VGA_3th_SoundCTL_esc);
    EXPECT_EQ(VEXO_CUR_PROC, shell_test_idle);
    ASSERT_NE(g_sound_base.surface, nullptr);
    // The panel stands where it belongs, the page around it.
    EXPECT_EQ(back_at(298 + 342, 120 + 30), panel_at(g_sound_base, 342, 30));
    EXPECT_NE(back_at(298 + 342, 120 + 30), PAGE);
    EXPECT_EQ(back_at(200, 300), PAGE);

    t0 = clock_ms();
    VGA_3th_SoundCTL_init(0);  // open again: nothing
    event(9, SOUND_BUTTON.x + 10, SOUND_BUTTON.y + 10);  // the bar's sound button: stays open
    event(8, SOUND_BUTTON.x + 10, SOUND_BUTTON.y + 10);
    EXPECT_EQ(clock_ms(), t0);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, VGA_3th_SoundCTL_init);

    event(9, 100, 300);  // a press outside closes it
    EXPECT_EQ(clock_ms() - t0, 9u * 10);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, page_entry);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, shell_test_page);
    EXPECT_EQ(VEXO_ESC_PROC, shell_test_back);
    EXPECT_EQ(cur_vol_cntl_scr, -1);
    EXPECT_EQ(g_sound_base.surface, nullptr);
    EXPECT_EQ(back_at(640, 300), PAGE);  // the page again where the panel was
    EXPECT_TRUE(root.exists(AUDIO_FILE));
}

TEST_F(SoundPanel, TrebleUpSendsShowsSavesAndFillsItsBar) {
    Treble_Value = 0;
    open();
    EXPECT_EQ(filled_rows(1), g_sound_d[25].h * 7 / 14);
    links.peer.clear_received();
    tap(g_sound_d[2]);
    EXPECT_EQ(Treble_Value, 1);
    EXPECT_EQ(panel_for({0x83, 2}), (Bytes{0x83, 2}));
    EXPECT_EQ(root.read(AUDIO_FILE).substr(0, 2), "1,");
    EXPECT_EQ(filled_rows(1), g_sound_d[25].h * 8 / 14);
    EXPECT_EQ(tv(471, 111), 0xFFFF0000u);  // above the default: red
    EXPECT_EQ(Clean_SecEC.load(), 5000u);
    EXPECT_EQ(JOBFlagEC.load(), 3);
}

TEST_F(SoundPanel, TheMicrophoneControlsOfTheKaraokeScreenDoNothing) {
    open();
    links.peer.clear_received();
    const int before[6] = {Mic1_Value, Treble_Effect_Value, Bass_Effect_Value, Surroud_Effect_Value,
                           Delay_Effect_Value, MIC_REPEAT_value};
    for (int j = 9; j <= 20; j++) {
        const Rect& r = g_sound_d[j];
        event(9, r.x + r.w / 2, r.y + r.h / 2);
        EXPECT_FALSE(press_flag) << j;
        event(8, r.x + r.w / 2, r.y + r.h / 2);
        EXPECT_EQ(back_at(r.x + 3, r.y + 3), panel_at(g_sound_base, r.x + 3 - 298, r.y + 3 - 120)) << j;
    }
    const int after[6] = {Mic1_Value, Treble_Effect_Value, Bass_Effect_Value, Surroud_Effect_Value,
                          Delay_Effect_Value, MIC_REPEAT_value};
    EXPECT_TRUE(std::equal(before, before + 6, after));
    UART_to_PIC(0x55);
    EXPECT_EQ(panel_for({0x55}), (Bytes{0x55}));
    EXPECT_EQ(VEXO_CUR_INIT_PROC, VGA_3th_SoundCTL_init);
}

TEST_F(SoundPanel, AReleaseHighlightsTheControlUnderThePointer) {
    open();
    const Rect& r = g_sound_d[22];  // the switch
    event(8, r.x + r.w / 2, r.y + r.h / 2);
    EXPECT_NE(back_at(r.x + 1, r.y + r.h / 2), panel_at(g_sound_base, r.x + 1 - 298, r.y + r.h / 2 - 120));
    event(8, 1250, 300);  // moved off: drawn plain again
    EXPECT_EQ(back_at(r.x + 1, r.y + r.h / 2), panel_at(g_sound_base, r.x + 1 - 298, r.y + r.h / 2 - 120));
}

TEST_F(SoundPanel, ResetSendsTheKeyResetThenEveryDefaultAndSavesTheDefaults) {
    open();
    links.peer.clear_received();
    tap(g_sound_d[23]);
    EXPECT_EQ(Box_IR, 112);
    Box_IR = 0;
    const Bytes expected = {0x81, 177, 0x83, 0, 0x82, 0, 0xAE, 4, 0xAF, 124, 0xAE, 108, 0xAE, 198, 0xB0, 12, 0xAB, 6};
    EXPECT_EQ(panel_for(expected), expected);
    EXPECT_EQ(root.read(AUDIO_FILE), "0,0,4,4,4,3,5,4");
}

// The player refreshes the volume after a key while the main thread may be closing the panel:
// the refresh waits for the main thread's next pass.
TEST_F(SoundPanel, ThePlayersVolumeRefreshIsDrawnOnTheMainThread) {
    g_BBEVolume = 0;
    open();
    EXPECT_EQ(filled_rows(0), 0);
    g_BBEVolume = 100;
    std::thread player([] { VGA_proc_KARAOKE_Audio(0, 3); });
    player.join();
    EXPECT_EQ(filled_rows(0), 0);
    VGA_3th_SoundCTL_proc();  // the main thread's pass
    EXPECT_EQ(filled_rows(0), g_sound_d[24].h);
}

TEST_F(SoundPanel, TheSwitchShowsTheAmplifierScreenAndBack) {
    open();
    tap(g_sound_d[22]);
    EXPECT_EQ(cur_vol_cntl_scr, 1);
    EXPECT_EQ(g_vol_icon_index[17], 127);
    tap(g_sound_d[16]);
    EXPECT_EQ(cur_vol_cntl_scr, 0);
    tap(g_sound_d[21]);  // close
    EXPECT_EQ(cur_vol_cntl_scr, -1);
}

// Amplifier key operations: without a key box (peripheral not '3'), with one that answers the
// probe, and with one that stays silent.
TEST_F(SoundPanel, AmplifierKeysGoToTheKeyBoxOrTheSoundProcessor) {
    struct Case {
        char peripheral;
        bool answers;
        int op, key_before;
        int result;
        Bytes box;
        uint8_t box_ir;
    } const cases[] = {
        {'1', false, 0, 0, -1, {}, 0},
        {'1', false, 6, 6, 1, {}, 67},
        {'1', false, 4, 26, 1, {}, 69},
        {'1', false, 4, 0, 1, {}, 69},
        {'1', false, 5, 3, 1, {}, 112},
        {'3', false, 0, 0, -1, {0x90}, 0},
        {'3', true, 0, 0, 1, {0x90, 0xD6, 11, 12, 13, 14}, 0},
        {'3', true, 6, 0, 1, {0x90, 0xD6, 51, 52, 53, 54}, 0},
        {'3', false, 6, 0, 1, {0x90}, 67},
    };
    for (int r = 0; r < 8; r++)
        for (int i = 0; i < 4; i++) BoxT26_KeyValue[r][i] = (unsigned char)(r * 10 + 11 + i);
    open();
    tap(g_sound_d[22]);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.peripheral << " answers " << c.answers << " op " << c.op);
        g_basic_setting.peripheral_device = c.peripheral;
        g_YSS915_Key = (uint8_t)c.key_before;
        Box_IR = 0;
        if (c.answers) g_Kernel_To_User.Box_SN[0] = 1;
        links.peer.clear_received();
        EXPECT_EQ(VGA_3th_Sound_proc(c.op), c.result);
        Write_COM3(0x55);
        Bytes expected = c.box;
        expected.push_back(0x55);
        EXPECT_EQ(box_for(expected.size()), expected);
        EXPECT_EQ(Box_IR, c.box_ir);
    }
    EXPECT_EQ(tv(471, 111), 0xFF00FE00u);
    EXPECT_EQ(JOBFlagEC.load(), 1);
    memset(BoxT26_KeyValue, 0, sizeof BoxT26_KeyValue);
}

TEST_F(SoundPanel, AnAnsweredVolumeKeySweepsItsBar) {
    g_basic_setting.peripheral_device = '3';
    open();
    tap(g_sound_d[22]);
    g_Kernel_To_User.Box_SN[0] = 1;
    uint64_t t0 = clock_ms();
    const Rect& r = g_sound_d[0];
    event(9, r.x + r.w / 2, r.y + r.h / 2);
    // The probe's poll and the key box's port take their own time; the sweep ten frames.
    EXPECT_GE(clock_ms() - t0, 1u + 10 * 20);
    const Rect& bar = g_sound_d[18];
    EXPECT_EQ(back_at(bar.x + 5, bar.y + bar.h - 1), panel_at(g_sound_base, bar.x + 5 - 298, bar.y + bar.h - 1 - 120));
    t0 = clock_ms();
    VGA_3th_Sound_Level(19, -10, 100);
    EXPECT_EQ(clock_ms() - t0, 10u * 20);
}

TEST_F(SoundPanel, AHighlightNumberOutsideTheIconFileIsNone) {
    skin::PackWriter w;
    for (int i = 0; i < 24; i++) w.line({266 + 300 + 10 * i, 200, 8, 8, i == 0 ? 12 : i == 1 ? -1 : 3});
    for (int i = 24; i < 42; i++) w.line({266 + 300, 300, 8, 8});
    root.write("/mnt/vod_tolm/vexo/img_new/sound_base0.pcx", w.bytes());
    g_SetupData.Language = '0';
    open();
    EXPECT_EQ(g_vol_icon_index[0], 127);
    EXPECT_EQ(g_vol_icon_index[1], 127);
    EXPECT_EQ(g_vol_icon_index[2], 3);
    EXPECT_EQ(g_sound_d[0].x, 300);
}

TEST_F(SoundPanel, WithoutItsIconFileThePanelStaysClosed) {
    std::filesystem::remove(root.host("/mnt/vod_tolm/vexo/img_new/english/sound_icon.pcx"));
    VGA_3th_SoundCTL_init(0);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, page_entry);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, shell_test_page);
    EXPECT_EQ(cur_vol_cntl_scr, -1);
    EXPECT_EQ(g_sound_base.surface, nullptr);
}
}  // namespace
