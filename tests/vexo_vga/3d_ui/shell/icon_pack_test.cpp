// The pack format: text lines through the line buffer, pictures straight into surfaces, the
// sizes that give no surface, short packs, release, and the shell's packs.
#include "vexo_vga/3d_ui/pack_fixture.h"

namespace {
using skin::PackWriter;
// The mtv reader's path while the language maps to plain img_new; the tests that use it write
// their pack here before calling the reader.
const char* const MTV = "/mnt/vod_tolm/vexo/img_new/mtv_icon.pcx";

// Writes only the text head. The caller appends the pictures in the same order, because the reader
// matches the two by position; r must hold six rectangles.
PackWriter mtv_lines(const Rect* r) {
    PackWriter w;
    for (int i = 0; i < 6; i++) w.line({r[i].x, r[i].y, r[i].w, r[i].h});
    return w;
}

TEST_F(IconPacks, PicturesLandInTheirSurfacesInFileOrder) {
    // The sizes differ so that a picture landing in the wrong surface, or read with the wrong
    // length, shows up in the width, the height or the colour.
    const Rect r[6] = {{0, 0, 2, 2}, {5, 5, 3, 1}, {0, 0, 1, 4}, {1, 1, 2, 2}, {0, 0, 4, 4}, {9, 9, 1, 1}};
    PackWriter w = mtv_lines(r);
    // Picture 0 is 0xFF111111 and picture 5 is 0xFF666666, so a mix-up names the picture that was
    // taken instead.
    for (int i = 0; i < 6; i++) w.solid(r[i].w, r[i].h, 0xFF000000u | (uint32_t)(i + 1) * 0x111111u);
    pack(MTV, w);
    vga_3th_read_mtv_icon(0);
    for (int i = 0; i < 6; i++) {
        ASSERT_NE(mtv.buf[i].surface, nullptr) << i;
        EXPECT_EQ(width(mtv.buf[i].surface), r[i].w);
        EXPECT_EQ(height(mtv.buf[i].surface), r[i].h);
        // The bottom right pixel is the last one read: it is right only if the whole picture
        // arrived and the ones before it took up exactly their own sizes.
        EXPECT_EQ(pixel(mtv.buf[i], r[i].w - 1, r[i].h - 1), 0xFF000000u | (uint32_t)(i + 1) * 0x111111u) << i;
    }
}

TEST_F(IconPacks, ShortPackLeavesOnlyTheLastPictureEmptyAndReleaseTwiceIsHarmless) {
    const Rect r[6] = {{0, 0, 2, 2}, {0, 0, 2, 2}, {0, 0, 2, 2}, {0, 0, 2, 2}, {0, 0, 2, 2}, {0, 0, 2, 2}};
    PackWriter w = mtv_lines(r);
    // Six lines but five pictures: the sixth surface is still made from its line, and its pixels
    // stay zero.
    for (int i = 0; i < 5; i++) w.solid(2, 2, 0xFF00FF00);
    pack(MTV, w);
    vga_3th_read_mtv_icon(0);
    for (int i = 0; i < 5; i++) EXPECT_EQ(pixel(mtv.buf[i], 1, 1), 0xFF00FF00u) << i;
    ASSERT_NE(mtv.buf[5].surface, nullptr);
    EXPECT_EQ(pixel(mtv.buf[5], 0, 0), 0u);
    EXPECT_RECT(mtv.icon_d[5], 0, 0, 2, 2);
    vga_3th_read_mtv_icon(1);
    // The first release leaves the pointers null, and the second has to cope with that.
    vga_3th_read_mtv_icon(1);
    for (const Surface& s : mtv.buf) EXPECT_EQ(s.surface, nullptr);
    EXPECT_RECT(mtv.icon_d[5], 0, 0, 2, 2);  // rectangles stay
}

// Sizes the file gives unchecked: no surface, and the following pictures stay in place.
TEST_F(IconPacks, ImpossibleSizesGiveNoSurfaceAndKeepTheRestAligned) {
    // The first two sizes hold no pixels, so the next picture starts right after the text. The
    // last two claim far more than the file has: 65536 x 1 is 65536 pixels where the five real
    // pictures total 20, so the next one is looked for past the end.
    const struct {
        const char* line;
        bool later_read;  // whether the next picture can still be found
    } cases[] = {{"0,0,-5,10", true}, {"0,0,0,3", true}, {"0,0,70000,70000", false}, {"0,0,65536,1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        PackWriter w;
        w.text_line(c.line);
        for (int i = 1; i < 6; i++) w.line({0, 0, 2, 2});
        for (int i = 1; i < 6; i++) w.solid(2, 2, 0xFF112233);
        pack(MTV, w);
        vga_3th_read_mtv_icon(0);
        EXPECT_EQ(mtv.buf[0].surface, nullptr);
        // Surface 1 exists in every case, since its size comes from its own line; only its pixels
        // depend on where the read had got to.
        ASSERT_NE(mtv.buf[1].surface, nullptr);
        EXPECT_EQ(pixel(mtv.buf[1], 0, 0), c.later_read ? 0xFF112233u : 0u);
        // Released here so that the next case's null check does not see surfaces of this one.
        vga_3th_read_mtv_icon(1);
    }
}

TEST_F(IconPacks, MissingLineParsesThePreviousAgainAndTrailersAreIgnored) {
    PackWriter w;
    // Three line forms that must parse alike: a trailing comma, a carriage return, and blanks
    // around the numbers.
    w.text_line("1,2,3,4,").text_line("5,6,7,8\r").text_line(" 9, 10, 11, 12 ");
    pack(MTV, w);  // three lines for six rectangles
    vga_3th_read_mtv_icon(0);
    EXPECT_RECT(mtv.icon_d[0], 1, 2, 3, 4);
    EXPECT_RECT(mtv.icon_d[1], 5, 6, 7, 8);
    // Entry 2 has its own line; 3 to 5 find none left and repeat its numbers.
    for (int i = 2; i < 6; i++) EXPECT_RECT(mtv.icon_d[i], 9, 10, 11, 12);
}

TEST_F(IconPacks, PathsFollowTheLanguage) {
    const struct {
        char language;
        bool german;
        const char* path;
    } cases[] = {
        {'0', true, "/mnt/vod_tolm/vexo/img_new/x.pcx"},          {'1', false, "/mnt/vod_tolm/vexo/img3/cht/x.pcx"},
        {'2', true, "/mnt/vod_tolm/vexo/img3/english/x.pcx"},     {'3', true, "/mnt/vod_tolm/vexo/img_new/german/x.pcx"},
        {'3', false, "/mnt/vod_tolm/vexo/img_new/x.pcx"},
    };
    // The flag matters for language '3' only: without it the path falls back to img_new, while '0'
    // and '2' ignore a true one.
    for (const auto& c : cases) {
        g_SetupData.Language = c.language;
        char path[256];
        pack_path(path, sizeof path, "x.pcx", c.german);
        EXPECT_STREQ(path, c.path);
    }
}

// A skin switch or start-up takes the 3-D skin only with its tab packs; a load that finds them
// gone anyway leaves the tabs without pictures and goes on.
TEST_F(IconPacks, MainTabsMoveSixtyLeftAndTheirAbsenceLeavesThemEmpty) {
    // Three tabs come from the first pack and the fourth from the cloud pack, with two pictures
    // for each line.
    PackWriter tabs, cloud;
    for (int i = 0; i < 3; i++) tabs.line({160, 10 + 50 * i, 4, 2});
    for (int i = 0; i < 6; i++) tabs.solid(4, 2, 0xFFABCDEF);
    cloud.line({160, 200, 4, 2}).solid(4, 2, 0xFF000001).solid(4, 2, 0xFF000002);
    pack("/mnt/vod_tolm/vexo/img_new/main_cate.pcx", tabs);
    pack("/mnt/vod_tolm/vexo/img_new/main_cate_cloud.pcx", cloud);
    vga_3th_read_main_icon(0);
    // The files say 160 and the loader stores 160 - 60 = 100, for the cloud tab too.
    for (int i = 0; i < 4; i++) EXPECT_EQ(main_3th.cate_pos[i].x, 100) << i;
    EXPECT_NE(main_3th.cate_hili_sur[3], nullptr);
    EXPECT_TRUE(vga_3th_packs_present(vga_skin_number()));
    // Without this release the surfaces of the first load could still be there when the nulls are
    // checked below.
    vga_3th_read_main_icon(1);
    g_SetupData.Language = '2';  // img3/english has none
    EXPECT_FALSE(vga_3th_packs_present(vga_skin_number()));
    vga_3th_read_main_icon(0);
    for (int i = 0; i < 4; i++) EXPECT_EQ(main_3th.cate_hili_sur[i], nullptr) << i;
}

TEST_F(IconPacks, CommonBarRectanglesAndAMissingButtonPicture) {
    std::string coords;
    // Even lines end in a carriage return, odd ones in a comma. The twentieth line is the slider's
    // rectangle, 5 x 3.
    for (int i = 0; i < 19; i++) coords += i % 2 ? "10,20,30,40,\n" : "10,20,30,40\r\n";
    coords += "1,2,5,3\n";
    root.write("/mnt/vod_tolm/vexo/img_new/button1/coordinate.txt", coords);
    // The button pictures carry no lines of their own; their 30 x 40 comes from the coordinates.
    // Button 3 lacks its state 0 file, so that surface is made but stays zero, while its state 1
    // picture loads.
    for (int i = 0; i < 19; i++)
        for (int state = 0; state < 2; state++)
            if (i != 3 || state != 0)
                pack("/mnt/vod_tolm/vexo/img_new/button1/" + std::to_string(i) + "_" + std::to_string(state) + ".pcx",
                     PackWriter().solid(30, 40, 0xFF0000FFu + (uint32_t)i));
    // The first two pictures have the slider's size; the 24 x 59 of the third stands in no text
    // line, so the loader has to supply it.
    pack("/mnt/vod_tolm/vexo/img_new/button1/vol.pcx",
         PackWriter().solid(5, 3, 0xFF010101).solid(5, 3, 0xFF020202).solid(24, 59, 0xFF030303));
    vga_3th_read_comm_icon(0);
    EXPECT_EQ(comm.total, 15);
    for (int i = 0; i < 19; i++) {
        EXPECT_RECT(comm.pos_c[i], 10, 20, 30, 40);
        EXPECT_RECT(comm.pos_d[i], 10, 20, 30, 40);
        EXPECT_RECT(comm.pos_s[i], 10, 20, 30, 40);
        ASSERT_NE(comm.icon_d[i].surface, nullptr);
        EXPECT_EQ(pixel(comm.icon_d[i], 29, 39), i == 3 ? 0u : 0xFF0000FFu + (uint32_t)i) << i;
        EXPECT_EQ(pixel(comm.icon_s[i], 0, 0), 0xFF0000FFu + (uint32_t)i) << i;
    }
    EXPECT_RECT(comm.vol_d, 1, 2, 5, 3);
    EXPECT_EQ(pixel(comm.vol_s[2], 23, 58), 0xFF030303u);
    EXPECT_EQ(width(comm.vol_s[2].surface), 24);
}

TEST_F(IconPacks, ModeIconReplacesEntryOne) {
    PackWriter sel, one;
    // Eight numbers make two rectangles for each entry, and the second one lands in pos_d.
    for (int i = 0; i < 4; i++) sel.line({i, i, 2, 2, 50 + i, 60, 2, 2});
    for (int i = 0; i < 8; i++) sel.solid(2, 2, 0xFF000010u + (uint32_t)i);
    // This pack has one picture, so it replaces buf[1] and leaves bufs[1] as the first pack set
    // it. It has to be read second, or the larger pack would overwrite it.
    one.line({7, 7, 3, 3, 70, 70, 3, 3}).solid(3, 3, 0xFF777777);
    pack("/mnt/vod_tolm/vexo/img_new/mode_select.pcx", sel);
    pack("/mnt/vod_tolm/vexo/img_new/mode_icon.pcx", one);
    vga_3th_read_mode_icon(0);
    EXPECT_EQ(mode_select.total, 4);
    EXPECT_RECT(mode_select.pos_d[1], 70, 70, 3, 3);
    EXPECT_EQ(pixel(mode_select.buf[1], 2, 2), 0xFF777777u);
    // Pictures alternate between buf and bufs: bufs[1] is picture 2 x 1 + 1 = 3, colour 0x13, and
    // buf[3] is picture 6, colour 0x16.
    EXPECT_EQ(pixel(mode_select.bufs[1], 0, 0), 0xFF000013u);
    EXPECT_EQ(pixel(mode_select.buf[3], 0, 0), 0xFF000016u);
}
}  // namespace
