// Start-up of the 3-D skin from the generated packs, its picture worker, and the two pictures
// the shell draws into the saved screen.
#include <filesystem>

#include "platform/host/plat_thread.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/3d_ui/pack_fixture.h"
#include "vexo_vga/3d_ui/shell/shell_fixture.h"

namespace {
class SkinStart : public IconPacks {
protected:
    ManualClock clock;
    void SetUp() override {
        IconPacks::SetUp();
        Vexo_Create_Tmp_Vga_Surface(0);
    }
    void TearDown() override {
        plat_thread_set_fail(false);
        IconPacks::TearDown();
    }
};

TEST_F(SkinStart, StartingTwiceKeepsOnePictureWorker) {
    use_generated_skin();
    main_3th.cur_cate = 3;
    g_VGA_Current_Language = '0';
    singer.opt_select = song.opt_select = 2;
    g_control_msg = 1;
    vga_3th_init(0);
    EXPECT_EQ(main_3th.cur_cate, 0);
    EXPECT_EQ(g_VGA_Current_Language, '1');
    EXPECT_EQ(singer.opt_select, 7);
    EXPECT_EQ(song.opt_select, 0);
    EXPECT_EQ(g_control_msg, 2);
    EXPECT_EQ(g_BG_play_flag, 1);
    // A second start makes no attempt: a failing one would end the process.
    plat_thread_set_fail(true);
    vga_3th_init(1);
    vga_3th_init(0);
    EXPECT_EQ(vexo_create_thread_proc_songlist(), 0);
    EXPECT_TRUE(vexo_songlist_pic_stop(2000));
}

TEST(SkinStartDeath, APictureWorkerThatCannotStartEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            plat_thread_set_fail(true);
            vga_3th_init(1);
        },
        testing::ExitedWithCode(255), "\\[skin_init.cpp,[0-9]+\\]Resource temporarily unavailable");
}

TEST_F(SkinStart, TheMainFramePictureComesInAsRedGreenBlueAlphaBytes) {
    std::string band((size_t)1246 * 321 * 4, '\0');
    for (size_t i = 0; i < band.size(); i += 4) {
        band[i] = (char)0x11;      // red
        band[i + 1] = (char)0x22;  // green
        band[i + 2] = (char)0x33;  // blue
        band[i + 3] = (char)0xFF;
    }
    root.write("/mnt/vod_tolm/vexo/img3/main_frame.pcx", band);
    read_main_bg();
    EXPECT_EQ(word(g_tmp_tbuf.surface[0], 17, 175), 0xFF112233u);
    EXPECT_EQ(word(g_tmp_tbuf.surface[0], 1262, 495), 0xFF112233u);
    EXPECT_EQ(word(g_tmp_tbuf.surface[0], 16, 175), 0u);
    EXPECT_EQ(word(g_tmp_tbuf.surface[0], 17, 496), 0u);
    // Without the file the band is still copied, from the unfilled surface.
    std::filesystem::remove(root.host("/mnt/vod_tolm/vexo/img3/main_frame.pcx"));
    read_main_bg();
    EXPECT_EQ(word(g_tmp_tbuf.surface[0], 17, 175), 0u);
}

TEST_F(SkinStart, TheLogOutPictureIsReadOnlyAsFarAsTheTextSurfaceReaches) {
    // A text surface smaller than the 85 x 32 picture: 40 wide rows of a 20-wide tile, 10 rows.
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetDefaultCreateSettings(&cs);
    cs.width = 40;
    cs.height = 10;
    song.sl_base[0].surface = NEXUS_Surface_Create(&cs);
    song.sl_b[0] = Rect{0, 0, 20, 10};
    root.write("/mnt/vod_tolm/vexo/img3/zhuxiao.pcx", solid_picture(85, 32, 0xFF00FF00));
    g_SetupData.Language = '0';
    display_register_to_surface0();
    for (int y : {0, 9})
        for (int x : {0, 39}) EXPECT_EQ(word(song.sl_base[0].surface, x, y), 0xFF00FF00u) << x << "," << y;
    // The picture, 85 x 32, goes onto the saved screen beside the member number.
    EXPECT_EQ(word(g_tmp_tbuf.surface[0], 1142, MEMBER_ROW_Y), 0xFF00FF00u);
    NEXUS_Surface_Destroy(song.sl_base[0].surface);
    song.sl_base[0].surface = nullptr;
}
}  // namespace
