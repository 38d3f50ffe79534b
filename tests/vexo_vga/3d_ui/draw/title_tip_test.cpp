// Page titles of the 3-D skin: which area each kind clears and publishes, where its texts go
// and the edge colour of the cloud page.
#include <gtest/gtest.h>

#include "draw_fixture.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/classic/song_list.h"

namespace {
class TitleTip : public Draw3th {
protected:
    void SetUp() override {
        Draw3th::SetUp();
        sparse_chinese_ui();
        VEXO_CUR_PROC_MOUSE = nullptr;
    }
    void TearDown() override {
        VEXO_CUR_PROC_MOUSE = nullptr;
        wuqu_esc_func = nullptr;
        singer.opt_select = 0;
        cloud_down.opt_select = 0;
        Draw3th::TearDown();
    }
    // Blits from the text surface into the back buffer: where each text landed.
    static std::vector<NEXUS_Rect> placed() {
        std::vector<NEXUS_Rect> out;
        for (const PlatG2dRecord& r : blits_from(song.sl_base[0].surface))
            if (r.output == g_surface_tbuf) out.push_back(r.output_rect);
        return out;
    }
};
}  // namespace

TEST_F(TitleTip, KindsWithoutATitleDrawNothing) {
    for (int mode : {13, 21, -1}) {
        plat_graphics2d_record(true);
        VGA_3th_show_tip(mode);
        EXPECT_TRUE(plat_graphics2d_records().empty()) << mode;
    }
}

TEST_F(TitleTip, ClearAndPublishAreasByKind) {
    struct Case {
        int mode;
        NEXUS_SurfaceHandle clear_from;
        NEXUS_Rect clear;
        std::vector<NEXUS_Rect> publish;
    } cases[] = {
        {0, g_tmp_tbuf.surface[0], {26, 76, 256, 24}, {{60, 76, 500, 24}}},
        {1, g_tmp_tbuf.surface[0], {26, 76, 320, 24}, {{60, 76, 320, 24}}},
        {5, g_tmp_tbuf.surface[2], {16, 56, 352, 24}, {}},
        {14, g_tmp_tbuf.surface[0], {26, 76, 200, 24}, {{60, 76, 500, 24}}},
        {3, nullptr, {}, {}},
    };
    for (const Case& c : cases) {
        plat_graphics2d_record(true);
        VGA_3th_show_tip(c.mode);
        const auto records = plat_graphics2d_records();
        ASSERT_FALSE(records.empty()) << c.mode;
        if (c.clear_from != nullptr) {
            EXPECT_EQ(records[0].source, c.clear_from) << c.mode;
            EXPECT_EQ(records[0].source_rect, c.clear) << c.mode;
            EXPECT_EQ(records[0].output, g_surface_tbuf) << c.mode;
        }
        const auto p = placed();
        ASSERT_FALSE(p.empty()) << c.mode;
        EXPECT_EQ(p[0].x, c.mode == 5 ? 16 : 26) << c.mode;
        EXPECT_EQ(p[0].y, c.mode == 5 ? 56 : 76) << c.mode;
        EXPECT_EQ(p[0].height, 24) << c.mode;
        EXPECT_EQ(published(), c.publish) << c.mode;
    }
}

TEST_F(TitleTip, TextsFollowEachOtherAndTheCloudTitleHasNoEdge) {
    singer.opt_select = 6;  // the group category takes its own row
    VEXO_CUR_PROC_MOUSE = VGA_3th_Singer_Song_Proc;
    memcpy(g_VGA_NSinger, "abc       ", 11);
    plat_graphics2d_record(true);
    VGA_3th_show_tip(1);
    const auto p = placed();
    ASSERT_EQ(p.size(), 3u);
    // "歌星点歌" is 8 bytes: 128 pixels drawn 96 wide; ">乐队组合" 9 bytes: 108 wide.
    EXPECT_EQ(p[0], (NEXUS_Rect{26, 76, 96, 24}));
    EXPECT_EQ(p[1], (NEXUS_Rect{122, 76, 108, 24}));
    EXPECT_EQ(p[2].x, 230);
    EXPECT_EQ(p[2].width, 4 * 12);  // ">abc" without the padding

    // The '>' cell is all edge: blue in the song title, none in the cloud title. Both titles
    // leave their one text in the text surface, the '>' after 8 bytes.
    VEXO_CUR_PROC_MOUSE = nullptr;
    VGA_3th_show_tip(0);
    EXPECT_EQ(text_pixel(8 * 16 + 4, 5), 0xFE0000FFu);
    cloud_down.opt_select = 0;
    VGA_3th_show_tip(14);
    EXPECT_EQ(text_pixel(8 * 16 + 4, 5), 0xFE000000u);
}

TEST_F(TitleTip, DanceListTitleIsCutAndPublished) {
    VEXO_CUR_PROC_MOUSE = VGA_3th_WUQU_Proc;
    wuqu_esc_func = VGA_3th_Init_Fancy;
    wuqu_cur_index = 0;
    plat_graphics2d_record(true);
    VGA_3th_show_tip(4);
    const auto p = placed();
    ASSERT_EQ(p.size(), 2u);
    // "发烧友点歌" 10 bytes: 120 wide; then ">舞曲精华>热舞串烧" (18 bytes, 216) from 146.
    EXPECT_EQ(p[0], (NEXUS_Rect{26, 76, 120, 24}));
    EXPECT_EQ(p[1], (NEXUS_Rect{146, 76, 216, 24}));
    EXPECT_EQ(published(), (std::vector<NEXUS_Rect>{{146, 76, 260, 24}}));
}
