// The main page's path items on the generated skins: the page a change of skin opens shows them,
// and where every start puts them (the path's first point) they stand clear of one another's
// captions.
#include "platform/display/plat_png.h"
#include "tools/skin_layout.h"
#include "vexo_vga/classic/others_rig.h"
#include "vexo_vga/frame/vga_painter.h"

namespace {
class MainPagePath : public OthersRig {
protected:
    void SetUp() override {
        OthersRig::SetUp();
        g_basic_setting.VGA_First_index = 2;  // the still path, as the mode button leaves it
    }
    void TearDown() override {
        g_basic_setting.VGA_First_index = 0;
        g_First_mode_index = 0;
        Vexo_Create_First(1);
        g_SetupData.VGA_BG = 0;
        OthersRig::TearDown();
    }
    // The back buffer (what the screen shows) holds item k's colour in its disc, above its name.
    static bool item_shown(int k) {
        int x, y;
        return vga_path_item_point(k, &x, &y) && back()[(y - 35) * 1280 + x] == skin::item_colour(k);
    }
    // No disc covers item k's caption: along its middle row no pixel has an item's colour.
    static bool caption_clear(int k) {
        int x, y;
        if (!vga_path_item_point(k, &x, &y)) return false;
        for (int cx = x - 70; cx <= x + 50; cx += 4)
            for (int j = 0; j < 5; j++)
                if (back()[(y + 70) * 1280 + cx] == skin::item_colour(j)) return false;
        return true;
    }
};

// Round the classic skins from the Others pop-up: each main page shows the five items at once.
TEST_F(MainPagePath, TheMainPageAChangeOfSkinOpensShowsItsItems) {
    const struct {
        unsigned char from, to;
    } rounds[] = {{0, 1}, {2, 0}};
    for (const auto& r : rounds) {
        SCOPED_TRACE((int)r.to);
        open_level(2);
        g_SetupData.VGA_BG = r.from;
        tap(VGA_Pop_Fuwu[4]);
        ASSERT_EQ(g_SetupData.VGA_BG, r.to);
        ASSERT_EQ(g_First_mode_index, 2);
        for (int k = 0; k < 5; k++) EXPECT_TRUE(item_shown(k)) << "item " << k;
    }
}

TEST_F(MainPagePath, AtEveryStartTheStillPathsItemsStandClearOfOneAnothersCaptions) {
    Vexo_Create_First(0);  // as the start-up does: the path from its first point
    ASSERT_EQ(g_First_mode_index, 2);
    VEXO_CUR_PROC = Vexo_VGA_Proc_Main;
    First_Pos_index = 0;
    First_self_index = 1;
    Vexo_VGA_Main_Mode23();
    for (int k = 0; k < 5; k++) {
        EXPECT_TRUE(item_shown(k)) << "item " << k;
        EXPECT_TRUE(caption_clear(k)) << "item " << k;
    }
    if (const char* dir = getenv("KVOD_PICTURE_DIR"))
        plat_png_write((std::string(dir) + "/main-page-still-path.png").c_str(), back(), 1280, 720);
}
}  // namespace
