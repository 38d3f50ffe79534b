// Text on the touch screen with the generated fonts: a text field, the page label with its
// thumb and the running strip, on the generated skin's background. With KVOD_PICTURE_DIR set
// the screen is also written there as touch-text.png to be looked at.
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "core/vexo_main.h"
#include "platform/display/plat_png.h"
#include "tv_ui/osd/play_strings.h"
#include "text_fixture.h"
#include "vexo_vga/frame/touch_fixture.h"

namespace {
class TouchTextPicture : public TouchScreen {
protected:
    void SetUp() override {
        TouchScreen::SetUp();
        ASSERT_TRUE(place_test_fonts(root.host("/mnt/vod_tolm/font"),
                                     "fnt32chs.txt fnt32cht.txt fnt24chs.txt fnt24cht.txt fnt32kor.txt gbkbig5.ind"));
        touch_fonts::load();
        use_generated_skin();
        g_SetupData.VGA_ShowMsg = '1';
        Change_Message();
        for (void (*create)(int) : {Vexo_Create_Mouse_Surface, Vexo_Create_Tmp_Vga_Surface,
                                    Vexo_Create_Vga_Common_Ico_Surface, Vexo_Create_Show_Strings_Surface,
                                    Vexo_Create_Show_Page_Surface, Vexo_Create_Singer_List_Surface})
            create(0);
        // The page: the first picture set's background on the back buffer and the screen.
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_tmp_tbuf.surface[2], 0, 0, 1280, 720, nullptr, 0, 0, 0, 0,
                         &g_surface_tbuf, 0, 0, 1280, 720, NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
        g_cur_mousex = g_cur_mousey = 1200;
        update_disp(0, 0, 1280, 720);
    }
    void TearDown() override {
        EXPECT_TRUE(vga_strip_stop(5000));
        g_vga_msg_start_flag = 0;
        touch_fonts::unload();
        TouchScreen::TearDown();
    }
    static bool changed(const std::vector<uint32_t>& before, int x, int y, int w, int h) {
        for (int j = y; j < y + h; j++)
            for (int i = x; i < x + w; i++)
                if (screen()[j * 1280 + i] != before[(size_t)j * 1280 + i]) return true;
        return false;
    }
};
}  // namespace

TEST_F(TouchTextPicture, FieldLabelAndStripReachTheScreen) {
    g_SetupData.Language = '1';  // traditional glyphs where a character has them
    const std::vector<uint32_t> before(screen(), screen() + 1280 * 720);
    Vexo_show32font_strings(100, 77, "请选择歌曲 Song", 1, 0);
    g_show_bar_page_all = 5;
    g_show_bar_page_each = 1;
    Vexo_show24font_page(1000, 520, 0, "2/5");
    EXPECT_TRUE(changed(before, 100, 77, 324, 32));
    EXPECT_TRUE(changed(before, 1000, 520, 132, 24));
    EXPECT_TRUE(changed(before, g_page_bar_range[0], g_page_bar_range[1], 58, 442));

    memcpy(g_current_play_string, "\x01" "月亮代表我的心      ", PLAY_STRING_BYTES);
    memcpy(g_next_play_string, "\x01" "Yesterday           ", PLAY_STRING_BYTES);
    g_chang_msg_index = 0;
    g_msg_back_index = 1;
    g_need_chang_msg = 1;
    g_need_update_vga_msg = 1;
    g_vga_msg_start_flag = 1;
    ASSERT_EQ(vexo_create_thread_vga_msg(), 0);
    // Until the song names are inside the strip.
    for (int i = 0; i < 20000 && g_vga_scoll_x > 150; i++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    vga_strip_pause();
    EXPECT_TRUE(changed(before, 432, 564, 468, 32));
    if (const char* dir = getenv("KVOD_PICTURE_DIR"))
        plat_png_write((std::string(dir) + "/touch-text.png").c_str(), screen(), 1280, 720);
    vga_strip_resume();
}
