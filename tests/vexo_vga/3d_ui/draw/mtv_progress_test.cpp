// The MTV view's progress bar: the knob, the played time, the song name and when it redraws.
#include <gtest/gtest.h>

#include "draw_fixture.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/play_list.h"

namespace {
class MtvBar : public Draw3th {
protected:
    void SetUp() override {
        Draw3th::SetUp();
        sparse_chinese_ui();
        const Rect d[4] = {{100, 500, 800, 100}, {150, 560, 400, 8}, {150, 560, 400, 8}, {0, 0, 20, 20}};
        for (int i = 0; i < 4; i++) {
            mtv.icon_d[i] = d[i];
            mtv.buf[i].surface = make(d[i].w, d[i].h);
        }
        VEXO_CUR_PROC_MOUSE = VGA_3th_Order_Proc;
        order_song.state = 2;
        g_pip_status = 0;
        g_paused_flag = false;
        g_SongTotalSec = 5000;
        OrderSongCount = 0;
    }
    void TearDown() override {
        for (Surface& s : mtv.buf) NEXUS_Surface_Destroy(s.surface);
        mtv = {};
        order_song = {};
        VEXO_CUR_PROC_MOUSE = nullptr;
        OrderSongCount = 0;
        g_update_playsong_flag = 0;
        Draw3th::TearDown();
    }
    // One pass at a played second, forced or not; the blits it made.
    static std::vector<PlatG2dRecord> pass(unsigned sec, bool forced) {
        g_SongPlaySec = sec;
        g_update_playsong_flag = forced ? 1 : 0;
        plat_graphics2d_record(true);
        Draw_Mtv_Song_Progress();
        return plat_graphics2d_records();
    }
    static std::vector<NEXUS_Rect> outputs_of(const std::vector<PlatG2dRecord>& rs, NEXUS_SurfaceHandle source) {
        std::vector<NEXUS_Rect> out;
        for (const PlatG2dRecord& r : rs)
            if (r.source == source && r.output == g_surface_tbuf) out.push_back(r.output_rect);
        return out;
    }
    static std::vector<NEXUS_Rect> sources_of_text(const std::vector<PlatG2dRecord>& rs) {
        std::vector<NEXUS_Rect> out;
        for (const PlatG2dRecord& r : rs)
            if (r.source == song.sl_base[0].surface) out.push_back(r.source_rect);
        return out;
    }
};
}  // namespace

TEST_F(MtvBar, KnobTimeAndName) {
    // 4503 of 5000 s: 90 %, fill 360, the knob 3 pixels back; "75:03" is 5 characters.
    auto rs = pass(4503, true);
    EXPECT_EQ(outputs_of(rs, mtv.buf[2].surface), (std::vector<NEXUS_Rect>{{150, 560, 360, 8}}));
    EXPECT_EQ(outputs_of(rs, mtv.buf[3].surface), (std::vector<NEXUS_Rect>{{507, 543, 20, 20}}));
    auto text = sources_of_text(rs);
    ASSERT_EQ(text.size(), 2u);
    EXPECT_EQ(text[0].width, 8 * 16);  // the public-play caption "公播画面" while nothing is ordered
    EXPECT_EQ(text[1].width, 5 * 16);
    EXPECT_EQ(outputs_of(rs, song.sl_base[0].surface)[1], (NEXUS_Rect{550 + 6, 550, 60, 24}));
    EXPECT_EQ(published(), (std::vector<NEXUS_Rect>{{150, 520, 267, 24}, {1091, 15, 165, 37}, {150, 543, 472, 38}}));
    EXPECT_EQ(g_update_playsong_flag, 0);

    // 100 %: the knob sits flush with the bar's end.
    rs = pass(5000, false);
    EXPECT_EQ(outputs_of(rs, mtv.buf[2].surface), (std::vector<NEXUS_Rect>{{150, 560, 383, 8}}));
    EXPECT_EQ(outputs_of(rs, mtv.buf[3].surface), (std::vector<NEXUS_Rect>{{530, 543, 20, 20}}));
    EXPECT_EQ(sources_of_text(rs).size(), 1u);  // same name: only the time
    // A song of length 0: the empty track only; the time still counts.
    g_SongTotalSec = 0;
    rs = pass(12, false);
    EXPECT_TRUE(outputs_of(rs, mtv.buf[2].surface).empty());
    EXPECT_TRUE(outputs_of(rs, mtv.buf[3].surface).empty());
    EXPECT_EQ(outputs_of(rs, mtv.buf[1].surface), (std::vector<NEXUS_Rect>{{150, 560, 400, 8}}));
}

TEST_F(MtvBar, LongNamesAreCutAndPausesWaitForAForcedRedraw) {
    {
        PlayListLock lock(0);
        memset(&g_Play_List[0], 'a', sizeof g_Play_List[0]);  // no NUL anywhere near the name
        g_cur_point = 0;
        OrderSongCount = 1;
    }
    auto text = sources_of_text(pass(60, true));
    ASSERT_EQ(text.size(), 2u);
    EXPECT_EQ(text[0].width, 20 * 16);
    EXPECT_EQ(text[1].width, 4 * 16);  // "1:00"

    g_paused_flag = true;
    EXPECT_TRUE(pass(61, false).empty());
    EXPECT_FALSE(pass(61, true).empty());
    g_paused_flag = false;
    EXPECT_TRUE(pass(61, false).empty());  // the second already drawn
    // Not on the ordered-songs page's video view, or while the video fills the screen: nothing.
    order_song.state = 1;
    EXPECT_TRUE(pass(62, true).empty());
    order_song.state = 2;
    g_pip_status = 2;
    EXPECT_TRUE(pass(62, true).empty());
    g_pip_status = 0;
    {
        PlayListLock lock(0);
        OrderSongCount = 0;
    }
}
