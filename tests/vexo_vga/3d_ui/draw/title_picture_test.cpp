// Page titles and the MTV bar with the generated fonts and the generated skin's MTV pack: the
// titles of the song, singer and cloud pages in the Chinese, English and Latin-script UI, then
// the bar. With KVOD_PICTURE_DIR set they are written there as titles-3d.png to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "draw_fixture.h"
#include "platform/display/plat_png.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/play_list.h"

namespace {
class TitlePicture : public Draw3th {
protected:
    void SetUp() override {
        Draw3th::SetUp();
        ASSERT_TRUE(place_test_fonts(root.host("/mnt/vod_tolm/font"),
                                     "fnt32chs.txt fnt32cht.txt fnt24chs.txt fnt24cht.txt fnt32kor.txt gbkbig5.ind"
                                     " fnt32latin.txt fnt48latin.txt"));
        touch_fonts::load();
        Open_FNT();  // the Latin glyph widths
        use_generated_skin();
        vga_3th_read_mtv_icon(0);
        // A page background of the skin's dark blue in both saved screens and the back buffer.
        for (NEXUS_SurfaceHandle* s : {&g_tmp_tbuf.surface[0], &g_tmp_tbuf.surface[2], &g_surface_tbuf})
            vga_3th_surface_fill(s, Rect{0, 0, 1280, 720}, 0xFF102040);
    }
    void TearDown() override {
        Close_FNT();
        vga_3th_read_mtv_icon(1);
        mtv = {};
        VEXO_CUR_PROC_MOUSE = nullptr;
        order_song = {};
        g_update_playsong_flag = 0;
        Draw3th::TearDown();
    }
    // The title row of the back buffer.
    static std::vector<uint32_t> title_row() {
        std::vector<uint32_t> out;
        for (int y = 76; y < 100; y++)
            for (int x = 0; x < 600; x++) out.push_back(word(g_surface_tbuf, x, y));
        return out;
    }
};
}  // namespace

TEST_F(TitlePicture, TitlesInThreeUisAndTheMtvBar) {
    constexpr int ROW_H = 30, COLS = 600;
    std::vector<uint32_t> sheet;
    std::vector<std::vector<uint32_t>> rows;
    song.opt_select = 3;
    singer.opt_select = 1;
    cloud_down.opt_select = 4;
    for (char ui : {'0', '2', '3'}) {
        g_SetupData.Language = ui;
        g_Language_Index = ui == '0' ? 0 : 2;
        Change_Message();
        for (int mode : {0, 1, 14}) {
            vga_copy(&g_tmp_tbuf.surface[0], 0, 70, &g_surface_tbuf, 0, 70, 600, 36);
            VGA_3th_show_tip(mode);
            rows.push_back(title_row());
            for (int y = 73; y < 73 + ROW_H; y++)
                for (int x = 0; x < COLS; x++) sheet.push_back(word(g_surface_tbuf, x, y));
        }
    }
    const std::vector<uint32_t> empty(rows[0].size(), 0xFF102040);
    for (size_t i = 0; i < rows.size(); i++) EXPECT_NE(rows[i], empty) << "title " << i << " drew nothing";
    EXPECT_NE(rows[0], rows[3]);  // Chinese and English song titles differ
    EXPECT_NE(rows[3], rows[6]);  // and the Latin-script renderer draws its own glyphs

    // The bar of a song 75 min into a 100 min song, in the Chinese UI, with a song playing.
    {
        PlayListLock lock(0);
        memset(&g_Play_List[0], ' ', sizeof g_Play_List[0]);
        memcpy(g_Play_List[0].SongName, "月亮代表我的心", 14);
        g_cur_point = 0;
        OrderSongCount = 1;
    }
    g_SetupData.Language = '0';
    g_Language_Index = 0;
    Change_Message();
    VEXO_CUR_PROC_MOUSE = VGA_3th_Order_Proc;
    order_song.state = 2;
    vga_copy(&mtv.buf[0].surface, 0, 0, &g_surface_tbuf, mtv.icon_d[0].x, mtv.icon_d[0].y, mtv.icon_d[0].w,
             mtv.icon_d[0].h);
    g_SongTotalSec = 6000;
    g_SongPlaySec = 4503;
    g_update_playsong_flag = 1;
    Draw_Mtv_Song_Progress();
    const Rect d = mtv.icon_d[2];
    const int top = d.y - 44, h = 80;
    ASSERT_GE(d.x, 0);
    for (int y = top; y < top + h; y++)
        for (int x = 0; x < COLS; x++) sheet.push_back(word(g_surface_tbuf, std::min(d.x - 20 + x, 1279), y));
    {
        PlayListLock lock(0);
        OrderSongCount = 0;
    }
    // The knob stands where 75 % of the bar ends.
    const int knob_x = d.x + d.w * 75 / 100 - 3;
    EXPECT_EQ(word(g_surface_tbuf, knob_x + 10, d.y), word(mtv.buf[3].surface, 10, 17));
    if (const char* dir = getenv("KVOD_PICTURE_DIR"))
        plat_png_write((std::string(dir) + "/titles-3d.png").c_str(), sheet.data(), COLS, (int)sheet.size() / COLS);
}
