// The search panel's base moves 45 down and loses 45 rows, its picture squeezed into them.
#include "vexo_vga/3d_ui/pack_fixture.h"

namespace {
using skin::PackWriter;

TEST_F(IconPacks, SearchBaseIsSqueezedIntoItsUpperRows) {
    PackWriter w;
    w.line({100, 200, 400, 300});
    for (int i = 0; i < 4; i++) w.line({10 * i, 0, 4, 4, 10 * i, 0, 4, 4});
    std::vector<uint32_t> base((size_t)400 * 300);
    // The top 150 rows are red and the rest blue, so one sampled pixel tells which half of the
    // source it came from.
    for (size_t i = 0; i < base.size(); i++) base[i] = i / 400 < 150 ? 0xFFFF0000 : 0xFF0000FF;
    w.picture(400, 300, base);
    for (int n = 0; n < 8; n++) w.solid(4, 4, 0xFF000000u + (uint32_t)n);
    pack("/mnt/vod_tolm/vexo/img_new/search_icon.pcx", w);
    vga_3th_read_search_icon(0);
    EXPECT_EQ(search.cur_index, 0);
    EXPECT_RECT(search.base_s, 100, 245, 400, 255);
    // Row 120 reads source row 120 * 300 / 255 = 141, still above the colour change at 150.
    EXPECT_EQ(pixel(search.base_sur, 5, 120), 0xFFFF0000u);
    EXPECT_EQ(pixel(search.base_sur, 5, 140), 0xFF0000FFu);  // row 140 shows the source's row 164
    // The last of the eight small pictures lands in slot 8, not 7, because slot 4 stays empty.
    EXPECT_EQ(pixel(search.search_buf[8], 3, 3), 0xFF000007u);
    EXPECT_EQ(search.search_buf[4].surface, nullptr);
}

TEST_F(IconPacks, MissingSearchPackMarksThePanel) {
    // No pack was written beforehand, so the read finds no file.
    vga_3th_read_search_icon(0);
    EXPECT_EQ(search.cur_index, -1);
}
}  // namespace
