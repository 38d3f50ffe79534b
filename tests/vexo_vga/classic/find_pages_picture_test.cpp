// What a guest sees on the finding pages of the generated classic skin: the singer category
// page with its elements, the singer tiles, a singer's songs, the language page and a chart
// list (pictures written to KVOD_PICTURE_DIR when it is set).
#include <gtest/gtest.h>

#include "tests/vexo_vga/classic/find_pages_fixture.h"
#include "tools/skin_layout.h"

namespace {
using FindPagePictures = FindPages;

// The category pages' elements start where "coordinate.txt" says, as their hit test reads them.
TEST_F(FindPagePictures, ElementsStartWhereTheCoordinateFileSaysAndShow) {
    ASSERT_EQ(ReadVGACoordinate(), 0);
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(VGA_Singer[i][0], skin::element_place(i, 8).x);
        EXPECT_EQ(VGA_Singer[i][1], skin::element_place(i, 8).y);
    }
    Vexo_Create_Second(0);  // the orbit, the fly-in track and the element pictures
    ASSERT_NE(g_Coordinate, nullptr);
    Vexo_VGA_Init_Singer(0);  // its elements' entry and a first step, two orbit points on
    Vexo_Element_Move(1);     // the next step: the element's place after the first
    const skin::Point moved = skin::orbit_point(skin::kOrbitPoints / 8 * 3 + 2);
    EXPECT_EQ(VGA_Singer[3][0], moved.x);
    EXPECT_EQ(VGA_Singer[3][1], moved.y - 30);
    picture("singer-category.png");

    Vexo_VGA_Init_Language(0);
    Vexo_Element_Move(1);
    EXPECT_EQ(g_VGA_Rang_Point, VGA_Language);
    picture("language-page.png");
}

TEST_F(FindPagePictures, SingerTilesAndASingersSongs) {
    g_VGA_Current_Singer_Type = '1';
    Vexo_VGA_Init_Singer1(0);
    EXPECT_EQ(VGA_SingerCLimit, 8);
    picture("singer-tiles.png");
    act(1, 1);
    EXPECT_EQ(VGA_SongCLimit, 3);
    EXPECT_EQ(VGA_SongListCount, 3);
    picture("singer-songs.png");
}

TEST_F(FindPagePictures, ChartList) {
    std::string chart;
    for (int k = 0; k < 12; k++) {
        const SONGDATA s = g_SongData[k * 5];
        chart.append(reinterpret_cast<const char*>(&s), sizeof s);
    }
    root.write("/mnt/vod_tolm/top_8.txt", chart);
    Vexo_VGA_Init_Top(0);
    act(1, 6);
    EXPECT_EQ(g_VGA_Current_Top, '9');
    EXPECT_EQ(VGA_SongListCount, 12);
    EXPECT_EQ(title(), tip(53));
    EXPECT_EQ(VEXO_CUR_PROC, Vexo_VGA_Proc_Top_Slist);
    picture("chart-list.png");
}
}  // namespace
