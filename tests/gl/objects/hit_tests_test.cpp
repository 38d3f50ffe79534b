// Hit tests of the 3-D pages: bounds included, the first matching row wins, missing objects are
// never hit.
#include "gl/objects/objects_fixture.h"

namespace {
struct Point {
    int x, y, expected;
};

TEST(PageHitTests, MainPageIconHalvesIncludeTheirBounds) {
    const Point cases[] = {
        {156, 389, 0}, {75, 247, 0},  // corners of row 0
        {157, 300, 6},                // between rows 0 and 1
        {700, 300, 3}, {1206, 389, 5}, {0, 0, 6},
    };
    for (const Point& c : cases) EXPECT_EQ(Get_MainPage_IconIndex(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(PageHitTests, MainPageIconFollowsThePairEachObjectShows) {
    main_icon_index[1] = 0;  // object 1 shows pair 0
    EXPECT_EQ(Get_MainPage_IconIndex(700, 300), 1);
    main_icon_index[1] = 1;
}

TEST(PageHitTests, SingerRowAndNameColumn) {
    const Point cases[] = {
        {1020, 235, 0},   // name column, row 0
        {1100, 270, 0},   // shared bound of names 0 and 1: the first wins
        {1100, 271, 1},   //
        {1000, 600, 8},   // nothing
        {722, 570, 0},    // singer picture 0's corner
        {14, 281, 7},     // the rearmost picture
        {64, 300, 8},     // the gap between pictures 7 and 6
        {1180, 515, 7},   // last name row's bottom bound
        {1181, 515, 8},
    };
    for (const Point& c : cases) EXPECT_EQ(Get_Singer_IconIndex(c.x, c.y), c.expected) << c.x << "," << c.y;
}

class SpecialIcons : public PageObjects {};

TEST_F(SpecialIcons, OrderedSongsPageAnswers21Anywhere) {
    VEXO_CUR_INIT_PROC = VGA_3th_Iint_order;
    for (const Point& p : {Point{0, 0, 0}, Point{640, 360, 0}, Point{-5, 9000, 0}}) EXPECT_EQ(Get_Special_IconIndex(p.x, p.y), 21);
}

TEST_F(SpecialIcons, MissingIconObjectsAreNeverHit) { EXPECT_EQ(Get_Special_IconIndex(640, 360), 20); }

TEST_F(SpecialIcons, ProjectedRoundIconIsHitInsideItsCircleWhileVisible) {
    GFX3D_P_Object icon{};
    icon.Position = GFX3D_Vector{540, 260, 0};  // z 0: the square (540, 260) to (740, 460)
    icon.fFadeAlpha = 1;
    g_Object_Icon[4] = &icon;
    EXPECT_EQ(Get_Special_IconIndex(640, 360), 4);
    EXPECT_EQ(Get_Special_IconIndex(545, 265), 20);  // inside the square, outside the circle
    EXPECT_EQ(Get_Special_IconIndex(740, 360), 20);  // 100 from the centre: beyond 0.82 x 100
    EXPECT_EQ(Get_Special_IconIndex(722, 360), 4);
    icon.fFadeAlpha = 0.19f;
    EXPECT_EQ(Get_Special_IconIndex(640, 360), 20);
    // Far away (z 2) it shrinks toward the centre: left 590, size 100.
    icon.fFadeAlpha = 1;
    icon.Position = GFX3D_Vector{540, 260, 2};
    EXPECT_EQ(Get_Special_IconIndex(591, 400), 20);
    EXPECT_EQ(Get_Special_IconIndex(640, 360), 4);
}

TEST_F(SpecialIcons, FrontIconWinsWhereTwoOverlap) {
    GFX3D_P_Object back{}, front{};
    back.Position = front.Position = GFX3D_Vector{540, 260, 0};
    back.fFadeAlpha = front.fFadeAlpha = 1;
    iBackIndex = 2;  // icon 2 is rearmost, icon 1 is in front
    g_Object_Icon[2] = &back;
    g_Object_Icon[1] = &front;
    EXPECT_EQ(Get_Special_IconIndex(640, 360), 1);
}
}  // namespace
