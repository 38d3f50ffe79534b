// The queue pages' packs: the deletion panel's relative rectangles, the cloud page's count patch,
// the delete mark's German variant and the ordered-songs view flip.
#include "tv_ui/play_list.h"
#include "vexo_vga/3d_ui/pack_fixture.h"

namespace {
using skin::PackWriter;

TEST_F(IconPacks, DeletionPanelRectanglesArePlacedOnThePanel) {
    PackWriter w;
    // The panel's own corner (100, 50) is what the checks below add to most of the later
    // rectangles.
    w.line({100, 50, 6, 6});
    // Each line holds an icon_d rectangle, then an icon_c one whose x grows with i, so a mixed-up
    // row shows.
    for (int i = 0; i < 4; i++) w.line({10, 10, 2, 2, 12 + i, 14, 2, 2});
    for (int i = 0; i < 6; i++) w.line({0, 30 * i, 5, 5, 1, 30 * i + 1, 5, 5});
    w.solid(6, 6, 0xFF00AA00);
    for (int i = 0; i < 8; i++) w.solid(2, 2, 0xFF000100u + (uint32_t)i);
    pack("/mnt/vod_tolm/vexo/img_new/song_vga_del.pcx", w);
    vga_3th_read_song_del_icon(1);
    vga_3th_read_song_del_icon(0);
    EXPECT_RECT(order_del.icon_d[0], 110, 60, 2, 2);
    // Row 2 has x 12 + 2, so the panel corner gives 100 + 14 and 50 + 14.
    EXPECT_RECT(order_del.icon_c[2], 114, 64, 2, 2);
    EXPECT_RECT(order_del.icon_d[3], 10, 10, 2, 2);  // relative to a row
    EXPECT_RECT(order_del.icon_c[3], 15, 14, 2, 2);
    // Row 5 starts at y 30 * 5 + 1 = 151, and the panel's 50 makes 201.
    EXPECT_RECT(order_del.list_c[5], 101, 201, 5, 5);
    // The last of the eight solids, i = 7, ends up in sur_c[3].
    EXPECT_EQ(word(order_del.sur_c[3], 1, 1), 0xFF000107u);
}

TEST_F(IconPacks, WithoutTheCloudPackTheCountPatchStillCopiesTheButton) {
    comm.icon_d[14] = pack_surface(60, 30);
    auto* px = static_cast<uint32_t*>(comm.icon_d[14].mem.buffer);
    // Each pixel stores its own x and y, so a copied pixel tells where it came from.
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 60; x++) px[y * 60 + x] = 0xFF000000u | (uint32_t)(x << 8 | y);
    // The pixels were written by the CPU and must leave its cache before hardware reads the
    // surface.
    NEXUS_Surface_Flush(comm.icon_d[14].surface);
    vga_3th_read_cloud_down_icon(0);
    EXPECT_EQ(cloud_down.cur_index, -1);
    EXPECT_RECT(order_cloud.cloudcnt, 29, 3, 22, 16);
    ASSERT_NE(order_cloud.cloudcnt_sur, nullptr);
    EXPECT_EQ(word(order_cloud.cloudcnt_sur, 0, 0), 0xFF000000u | (29u << 8 | 3u));
    // The patch's last pixel (21, 15) comes from button pixel 29 + 21 = 50, 3 + 15 = 18.
    EXPECT_EQ(word(order_cloud.cloudcnt_sur, 21, 15), 0xFF000000u | (50u << 8 | 18u));
    pack_free(&comm.icon_d[14]);
}

TEST_F(IconPacks, LatinUiReadsTheGermanDeleteMark) {
    g_SetupData.Language = '3';
    pack("/mnt/vod_tolm/vexo/img_new/song_vga_del_icon.pcx", PackWriter().line({1, 2, 3, 3}).solid(3, 3, 0xFF000001));
    // Rectangle and colour both differ from the default pack's, so reading the wrong file fails
    // both checks.
    pack("/mnt/vod_tolm/vexo/img_new/german/song_vga_del_icon.pcx",
         PackWriter().line({4, 5, 3, 3}).solid(3, 3, 0xFF000002));
    vga_3th_read_vga_del_icon(0);
    EXPECT_RECT(order_del.vga_icon, 4, 5, 3, 3);
    EXPECT_EQ(word(order_del.sur_vga_icon, 2, 2), 0xFF000002u);
}

TEST_F(IconPacks, OrderedSongsViewFlipsForShortQueues) {
    const struct {
        int count;
        bool before, after;
    } cases[] = {{5, true, false}, {5, false, true}, {9, true, true}, {12, false, true}};
    // Five songs invert the flag from either value, while nine and twelve end with it true.
    for (const auto& c : cases) {
        OrderSongCount = (uint16_t)c.count;
        order_song.one_page = c.before;
        vga_3th_read_order_icon(0);
        EXPECT_EQ(order_song.one_page, c.after) << c.count << " " << c.before;
        vga_3th_read_order_icon(1);
    }
    // The count is a global and would otherwise stay at 12 for later tests.
    OrderSongCount = 0;
}
}  // namespace
