// The derived layouts of the browsing packs: the song grid, the singer cells, the letter keys,
// the featured categories and the chart song names with the chart cards' blocks.
#include "vexo_vga/3d_ui/pack_fixture.h"

namespace {
using skin::PackWriter;

// The first line gives the first cell and the size of the whole area, and the nine cells are
// spread over it three by three. The column step is (1000 - 300) / 2 = 350 and the row step (500 -
// 150) / 2 = 175, so cell 4 starts at 100 + 350, 80 + 175 and cell 8 at 100 + 700, 80 + 350.
TEST_F(IconPacks, SongBaseLaysOutTheGridAndSizesTheSlides) {
    PackWriter w;
    w.line({100, 80, 300, 150, 1000, 500}).line({4, 5}).line({1, 2, 100, 20, 3, 4, 50, 20, 5, 6, 50, 20});
    w.line({1, 1, 8, 8, 2, 2, 8, 8}).line({3, 3, 6, 6, 4, 4, 6, 6}).line({7, 7, 5, 5});
    w.solid(8, 8, 0xFF000001).solid(8, 8, 0xFF000002);  // op_sur[0][0][0], op_sur[1][0][0]
    pack("/mnt/vod_tolm/vexo/img_new/new_song_base.pcx", w);
    vga_3th_read_song_baseicon(0);
    EXPECT_EQ(song.total, 9);
    EXPECT_RECT(song.sl_b[4], 450, 255, 300, 150);
    EXPECT_RECT(song.sl_c[8], 800, 430, 300, 150);
    EXPECT_RECT(song.area, 100, 80, 1000, 500);
    EXPECT_EQ(song.song_s.w, 70);
    EXPECT_RECT(song.priev_s, 7, 7, 5, 5);
    EXPECT_EQ(song.pic_offset_y, 5);
    for (const Singer_Slide& s : Slide_buf) {
        ASSERT_NE(s.surface, nullptr);
        // A slide holds the nine cells without gaps: 3 x 300 by 3 x 150.
        EXPECT_EQ(width(s.surface), 900);
        EXPECT_EQ(height(s.surface), 450);
    }
    EXPECT_EQ(width(song.sl_base[0].surface), 600);
    // The last pixel of the second picture shows that the reader moved past the first one by its
    // full size.
    EXPECT_EQ(word(song.op_sur[1][0][0], 7, 7), 0xFF000002u);
}

TEST_F(IconPacks, SingerCellsFollowTheBaseAndTheSlidesTheLargerArea) {
    // Set before the load, because the slides' size is worked out from this area as well as the
    // singers' own.
    song.area = Rect{0, 0, 1200, 300};
    pack("/mnt/vod_tolm/vexo/img3/singerbase.pcx", PackWriter().line({0, 0, 120, 160}).line({1, 2, 3, 4}));
    vga_3th_read_singer_baseicon(0);
    EXPECT_EQ(singer.total, 12);
    // The cell's height of 160 is shared between picture and name: 160 / 3 = 53 for the name and
    // the remaining 107 for the picture, with the name starting at 190 + 107 = 297.
    EXPECT_RECT(singer.pic_c[9], 140, 190, 120, 107);
    EXPECT_RECT(singer.name[9], 140, 297, 120, 53);
    EXPECT_RECT(singer.area, 79, 188, 1122, 394);
    // Width and height are chosen separately: 1200 comes from the song area, being more than 1122,
    // and 394 from the singer area, being more than 300.
    EXPECT_EQ(width(singer.buf[0].surface), 1200);
    EXPECT_EQ(height(singer.buf[2].surface), 394);
}

TEST_F(IconPacks, LetterKeysStandInTwoColumnsOfTheBar) {
    PackWriter w;
    w.line({0, 0, 4, 4, 200, 100, 80, 280});
    // The pop-ups grow from 30 to 55 pixels wide, so a position or size taken from the wrong
    // letter shows.
    for (int i = 0; i < 26; i++) w.line({0, 0, 10, 10, 0, 0, 30 + i, 40});
    for (int e = 0; e < 5; e++) w.solid(80, 280, 0xFF100000u + (uint32_t)e);
    for (int i = 0; i < 26; i++) w.solid(30 + i, 40, 0xFF200000u + (uint32_t)i);
    pack("/mnt/vod_tolm/vexo/img3/singer_pingyin.pcx", w);
    PackWriter del;
    for (int i = 0; i < 6; i++) del.line({100, 100, 10, 10, 200, 200, 4, 4});
    for (int i = 0; i < 6; i++) del.solid(4, 4, 0xFF300000u + (uint32_t)i);
    pack("/mnt/vod_tolm/vexo/img3/pingyin_del.pcx", del);
    vga_3th_read_pybar(0);
    // The bar's place in the file, 200, 100, is moved by -60, +15 when it is loaded. The key
    // positions below are measured from the moved bar.
    const Rect R{140, 115, 80, 280};
    for (int j = 0; j < 13; j++) {
        EXPECT_EQ(singer.pingyin_c[j].x, R.x) << j;
        EXPECT_EQ(singer.pingyin_c[j].y, R.y + 10 + 20 * j) << j;
    }
    // Letter 13 starts the second column, half the bar's width to the right and level with letter
    // 0.
    EXPECT_EQ(singer.pingyin_c[13].x, R.x + R.w / 2);
    EXPECT_EQ(singer.pingyin_c[13].y, R.y + 10);
    // Letter 20 is the eighth key of the second column, at 180, 265. Its pop-up is 30 + 20 = 50
    // wide and 40 high, which puts it at 136, 245.
    const Rect& c = singer.pingyin_c[20];
    EXPECT_RECT(singer.pingyin_s[20], c.x - 50 + 6, c.y - 40 + 20, 50, 40);
    EXPECT_RECT(singer.pingyin_d[0], 0, 0, 55, 40);  // the largest pop-up
    EXPECT_EQ(singer.pingyin_buf[1].surface, nullptr);
    EXPECT_EQ(pixel(singer.pingyin_buf[2], 0, 0), 0xFF100001u);  // the first bar picture is passed over
    // Colour 0x19 is picture 25, and 54, 39 is the last pixel of its 55 by 40 area.
    EXPECT_EQ(pixel(singer.pingyin_bufs[25], 54, 39), 0xFF200019u);
    // Both rectangles of a delete icon are moved by +40, -60 from their places in the file.
    EXPECT_RECT(pingyin.del_icon_c[5], 140, 40, 10, 10);
    EXPECT_RECT(pingyin.del_icon_d[5], 240, 140, 4, 4);
    EXPECT_EQ(pixel(pingyin.del_buf[5], 3, 3), 0xFF300005u);
}

TEST_F(IconPacks, SpecialCategoryPicturesByLanguage) {
    TeseTypeFlag = 1;
    const struct {
        char language;
        const char* dir;
        int w, h;
    } cases[] = {{'2', "/mnt/vod_tolm/vexo/img3/english/special/", 168, 182},
                 {'3', "/mnt/vod_tolm/vexo/img3/special/", 200, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        g_SetupData.Language = c.language;
        char name[16];
        for (int i = 1; i <= 20; i++) {
            snprintf(name, sizeof name, "%02d.raw", i);
            // Picture 20 is left out to show what a missing file does to its entry.
            if (i != 20) pack(std::string(c.dir) + name, PackWriter().solid(c.w, c.h, 0xFF000000u + (uint32_t)i));
        }
        // Known values put in before the load, so that the check below can tell an untouched
        // rectangle from a cleared one.
        tese.pos_c[19] = Rect{1, 2, 3, 4};
        vga_3th_read_tese_icon(0);
        EXPECT_EQ(tese.total, 20);
        EXPECT_RECT(tese.pos_c[7], 540, 180, c.w, c.h);
        EXPECT_EQ(tese.pos_b[7].w, c.w);
        EXPECT_EQ(tese.pos_t[7].h, c.h);
        // Files are numbered from 1 and entries from 0, so entry 7 holds the colour of 08.raw.
        EXPECT_EQ(pixel(tese.buf[7], c.w - 1, c.h - 1), 0xFF000008u);
        EXPECT_RECT(tese.pos_c[19], 1, 2, 3, 4);  // its file is missing
        EXPECT_EQ(tese.buf[19].surface, nullptr);
        vga_3th_read_tese_icon(1);
    }
}

TEST_F(IconPacks, ChartNamesTakeAtMostEightSongsOfTwentyBytes) {
    // Static because g_SongBuffer still points here after the test body has ended.
    static SONGDATA songs[12];
    for (int i = 0; i < 12; i++) {
        memset(&songs[i], ' ', sizeof songs[i]);
        memset(songs[i].SongName, 'a' + i, sizeof songs[i].SongName);  // twenty bytes, no end
        songs[i].Language = (char)('1' + i % 3);
        // The results run backwards, so row 0 is song 11. Names copied straight from the buffer's
        // order would fail the check.
        search_song_result[i] = (uint32_t)(11 - i);
    }
    g_SongBuffer = songs;
    const struct {
        int count, kept;
    } cases[] = {{5, 5}, {10, 8}};
    for (const auto& c : cases) {
        memset(top_song.songname, 'x', sizeof top_song.songname);
        VGA_SongListCount = c.count;
        vga_3th_top_song_names(2);
        // The count itself is lowered to 8 when more songs were found, so later readers of it stay
        // within the rows that were filled.
        EXPECT_EQ(VGA_SongListCount, c.kept);
        for (int j = 0; j < c.kept; j++) {
            // The source names have no terminator, so reading the rows as C strings also shows
            // that one was added after the twentieth byte.
            EXPECT_EQ(std::string(top_song.songname[2][j]), std::string(20, (char)('a' + 11 - j))) << j;
            EXPECT_EQ(top_song.songlanguage[2][j], songs[11 - j].Language);
        }
        if (c.kept < 8) {
            EXPECT_EQ(top_song.songname[2][c.kept][0], 'x');  // beyond the count: as it was
        }
    }
    // The digit at a slot is its chart's code. Slot 3 holds chart 8, which shifts charts 4 to 7
    // one slot along.
    EXPECT_EQ(std::string(top_3th_index, 8), "12384567");
}

// The eight lengths come first in the file and the blocks follow one after another, so a block can
// be found only if the lengths before it are right. Reading therefore ends at the first length
// that is negative or larger than the file, even though the ones after it are valid.
TEST_F(IconPacks, ChartCardBlocksStopAtALengthTheFileCannotHold) {
    const std::string pcx(40, '\x0A');
    const struct {
        int sizes[8];
        int kept;  // blocks read before the bad length
    } cases[] = {{{40, 40, 40, 40, 40, 40, 40, 40}, 8}, {{40, 40, -1, 40, 40, 40, 40, 40}, 2},
                 {{40, 40, 40, 1 << 30, 40, 40, 40, 40}, 3}};
    for (const auto& c : cases) {
        PackWriter w;
        for (int i = 0; i < 20; i++) w.line({0, 0, 2, 2, 0, 0, 2, 2});
        for (int size : c.sizes) w.line({size});
        for (int i = 0; i < 5; i++) w.solid(2, 2, 0xFF445566);
        for (int i = 0; i < 8; i++) w.raw(pcx);
        pack("/mnt/vod_tolm/vexo/img3/top_icon.pcx", w);
        vga_3gh_read_top_icon(0);
        // The number of cards does not drop when blocks are missing, so a card's block pointer has
        // to be checked before it is used.
        EXPECT_EQ(top_song.total, 8);
        EXPECT_EQ(pixel(top_song.buf[11], 1, 1), 0xFF445566u);
        EXPECT_EQ(top_song.buf[1].surface, nullptr);
        for (int i = 0; i < 8; i++) {
            SCOPED_TRACE(i);
            if (i < c.kept) {
                ASSERT_NE(top_song.pcx_data[i], nullptr);
                EXPECT_EQ(top_song.file_size[i], 40);
                EXPECT_EQ(top_song.pcx_data[i][39], 0x0A);
            } else {
                // The first case fills all eight entries, so the nulls in the later cases also
                // show that nothing of it is left behind.
                EXPECT_EQ(top_song.pcx_data[i], nullptr);
                EXPECT_EQ(top_song.file_size[i], 0);
            }
        }
        vga_3gh_read_top_icon(1);
    }
}
}  // namespace
