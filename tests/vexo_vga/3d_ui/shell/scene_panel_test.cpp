// The scene panel over a page: its animations, the light modes and lights off on the key box
// with their TV strips, the scene sounds handed to the player, effect icons blocked while a
// scene plays, a held finger, and the bounded waits.
#include <sys/stat.h>

#include "panel_rig.h"
#include "platform/display/nexus_graphics2d.h"
#include "playback/next_song.h"
#include "support/player_stand_in.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/play_list.h"

namespace {
const char* const LIGHT_FILE = "/mnt/vod_tolm/boot_log/light000000000.txt";
const char* const MEETING = "/mnt/vod_tolm/scene_audio/meeting.mp3";

struct ScenePanel : PanelRig {
    void open() {
        VGA_3th_CHANGJING_init(0);
        ASSERT_EQ(VEXO_CUR_INIT_PROC, VGA_3th_CHANGJING_init);
    }
    static void press(int icon) {
        const Rect& r = g_changjing_d_5[icon];
        event(9, r.x + r.w / 2, r.y + r.h / 2);
    }
    static void release(int icon) {
        const Rect& r = g_changjing_d_5[icon];
        event(8, r.x + r.w / 2, r.y + r.h / 2);
    }
    // Output rectangles of the blits from a source, in order.
    static std::vector<NEXUS_Rect> blits_from(NEXUS_SurfaceHandle source) {
        std::vector<NEXUS_Rect> out;
        for (const PlatG2dRecord& r : plat_graphics2d_records())
            if (r.kind == PlatG2dRecord::blit && r.source == source) out.push_back(r.output_rect);
        return out;
    }
};

TEST_F(ScenePanel, OpensWithItsRevealAndJiggleAndClosesSquashed) {
    uint64_t t0 = clock_ms();
    plat_graphics2d_record(true);
    open();
    EXPECT_EQ(clock_ms() - t0, 20u * 10 + 11 * 100);
    // Icon 1's place in the eleven jiggle frames: down, up, ... and home at the last.
    const std::vector<NEXUS_Rect> icon1 = blits_from(g_changjing_buf[1].surface);
    ASSERT_EQ(icon1.size(), 11u);
    const int offsets[11] = {15, -15, 5, -5, 3, -3, 2, -2, 1, -1, 0};
    for (int i = 0; i < 11; i++) EXPECT_EQ(icon1[i].y, 202 + offsets[i]) << i;
    const std::vector<NEXUS_Rect> icon10 = blits_from(g_changjing_buf[10].surface);
    ASSERT_EQ(icon10.size(), 11u);
    EXPECT_EQ(icon10[0].x, 703 + 15);
    EXPECT_EQ(icon10[10].x, 703);

    event(9, SCENE_BUTTON.x + 10, SCENE_BUTTON.y + 10);  // the bar's scene icon: stays open
    event(8, SCENE_BUTTON.x + 10, SCENE_BUTTON.y + 10);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, VGA_3th_CHANGJING_init);

    const NEXUS_SurfaceHandle base = g_changjing_base.surface;
    plat_graphics2d_record(true);
    t0 = clock_ms();
    event(9, 100, 300);  // outside: closes
    EXPECT_EQ(clock_ms() - t0, 9u * 10);
    std::vector<int> heights;
    for (const NEXUS_Rect& r : blits_from(base))
        if (r.x == 346 && r.width == 587) heights.push_back(r.height);
    EXPECT_EQ(heights, (std::vector<int>{378, 336, 294, 252, 210, 168, 126, 84}));
    plat_graphics2d_record(false);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, page_entry);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, shell_test_page);
    EXPECT_EQ(g_changjing_base.surface, nullptr);
    EXPECT_EQ(back_at(640, 300), PAGE);
}

TEST_F(ScenePanel, LightModesGoToTheKeyBoxAndShowTheirNameOnTheTv) {
    struct Case {
        int icon;
        char reserved;
        Bytes box;
        bool tv_green, file_kept;
    } const cases[] = {
        {4, ' ', {0xD8, 0}, true, false},
        {7, ' ', {0xD8, 3}, true, false},
        {8, '2', {0xD8, 2}, true, true},
        {8, ' ', {}, true, true},  // no mode of the song's: nothing, not a lead whose mode the next byte would be
        {9, ' ', {0xD8, 5}, false, true},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "icon " << c.icon << " reserved '" << c.reserved << "'");
        root.write(LIGHT_FILE, "1");
        TV_FillSurface(470, 110, 154, 38, 0);
        g_Play_List[g_cur_point % PLAY_LIST_ROWS].Reserved[1] = c.reserved;
        links.peer.clear_received();
        press(c.icon);
        release(c.icon);
        Write_COM3(0x55);
        Bytes expected = c.box;
        expected.push_back(0x55);
        EXPECT_EQ(box_for(expected.size()), expected);
        EXPECT_EQ(tv(471, 111) == 0xFF00FE00u, c.tv_green);
        EXPECT_EQ(root.exists(LIGHT_FILE), c.file_kept);
    }
    EXPECT_EQ(JOBFlagEC.load(), 1);
    g_Play_List[g_cur_point % PLAY_LIST_ROWS].Reserved[1] = 0;
}

TEST_F(ScenePanel, ALightModeKeepsTheFileOfAnOddSerialNumber) {
    snprintf(SN, sizeof SN, "../x");
    root.write("/mnt/vod_tolm/boot_log/light../x.txt", "1");
    VGA_3th_ChangJing_Light(0);
    EXPECT_TRUE(root.exists("/mnt/vod_tolm/boot_log/light../x.txt"));
    snprintf(SN, sizeof SN, "000000000");
}

TEST_F(ScenePanel, ASceneSoundPlaysOnlyWhenItsFileExistsAndEndsWithThePanel) {
    open();
    {
        PlayerStandIn player;
        press(10);
        release(10);
        EXPECT_EQ(g_SceneMode, 0);  // no sound file: nothing changes
        EXPECT_TRUE(player.taken().empty());
        root.write(MEETING, "mp3");
        press(10);
        release(10);
        EXPECT_EQ(g_SceneMode, 1);
        EXPECT_EQ(player.taken(), (std::vector<int>{1}));
    }
    TV_FillSurface(500, 120, 10, 10, 0xFF123456);
    press(1);  // applause while the scene plays: nothing
    release(1);
    EXPECT_EQ(tv(501, 121), 0xFF123456u);
    {
        PlayerStandIn player;
        press(15);  // leave the scene
        EXPECT_EQ(g_SceneMode, 0);
        EXPECT_EQ(player.taken(), (std::vector<int>{1}));
    }
    EXPECT_EQ(tv(501, 121), 0u);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, page_entry);
}

TEST_F(ScenePanel, TheEffectPictureGoesToTheTvForFiveSeconds) {
    VGA_3tg_ChangJing_ShowTVPS(1);
    EXPECT_NE(tv(610, 230), 0u);  // the middle of the 220 x 220 picture at (500, 120)
    EXPECT_EQ(JOBFlagEC.load(), 4);
    EXPECT_EQ(Clean_SecEC.load(), 5000u);
}

TEST_F(ScenePanel, AHeldFingerActsOnceAndOnlyHighlightsWhatItSlidesOver) {
    open();
    links.peer.clear_received();
    press(4);
    press(5);  // slid, still down
    press(6);
    Write_COM3(0x55);
    EXPECT_EQ(box_for(3), (Bytes{0xD8, 0, 0x55}));
    const Rect& r = g_changjing_d_5[6];
    EXPECT_EQ(back_at(r.x + r.w / 2, r.y + 5), panel_at(g_changjing_buf[21], r.w / 2, 5));
    release(6);
}

TEST_F(ScenePanel, OtherScenesThanTheFiveAreRefused) {
    root.write(MEETING, "mp3");
    for (int index : {0, 6, -1, 127}) {
        VGA_3th_ChangJing_deal(index);
        EXPECT_EQ(g_SceneMode, 0) << index;
    }
}

TEST_F(ScenePanel, ClosingWaitsForAnEffectHandOverOnlySoLong) {
    open();
    Device_Effect_Flag = 1;  // a player that never takes the clip
    const uint64_t t0 = clock_ms();
    VGA_3th_CHANGJING_esc(0);
    EXPECT_GE(clock_ms() - t0, (uint64_t)g_scene_effect_wait_ms);
    EXPECT_LT(clock_ms() - t0, (uint64_t)g_scene_effect_wait_ms + 1000);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, page_entry);
    Device_Effect_Flag = 0;
}
}  // namespace
