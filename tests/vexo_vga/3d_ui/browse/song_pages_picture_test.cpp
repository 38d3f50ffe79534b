// What a guest sees of the 3-D song pages on the generated skin with the fonts of the build: a
// full page with its bar, the last page of a list with one tile, and a cloud song's tile.
#include <algorithm>

#include "vexo_vga/3d_ui/browse/song_list_rig.h"

namespace {
class SongPagePictures : public SongListRig {
protected:
    void SetUp() override {
        SongListRig::SetUp();
        real_fonts();
    }
    // The number of distinct colours in a rectangle of the screen: a tile with text and buttons
    // has many, an empty one few.
    static size_t colours_in(const Rect& r) {
        std::vector<uint32_t> seen;
        for (int y = r.y; y < r.y + r.h; y++)
            for (int x = r.x; x < r.x + r.w; x++) {
                const uint32_t p = at_screen(x, y);
                if (std::find(seen.begin(), seen.end(), p) == seen.end()) seen.push_back(p);
                if (seen.size() > 64) return seen.size();
            }
        return seen.size();
    }
};

TEST_F(SongPagePictures, FullPageWithItsBar) {
    use_catalogue(30, 0);
    VGA_Current_Page = 1;
    Show_SongList_3th(0);
    snapshot("song_page_full.png");
    for (int i = 0; i < 9; i++) EXPECT_GT(colours_in(song.sl_c[i]), 16u) << i;
    // Page 2 of 4: a third of the free track from its left end.
    EXPECT_EQ(h_bar.bar_s[3].x, h_bar.bar_s[0].x + (h_bar.bar_s[0].w - h_bar.bar_s[3].w) * 1 / 3);
}

TEST_F(SongPagePictures, LastPageOfOneTile) {
    use_catalogue(10, 0);
    Show_SongList_3th(0);
    Show_SongList_3th(2);
    snapshot("song_page_last.png");
    EXPECT_EQ(VGA_Current_Page, 1);
    EXPECT_GT(colours_in(song.sl_c[0]), 16u);
    // The other cells show only the plain class-3 background.
    for (int i = 1; i < 9; i++) {
        const Rect& t = song.sl_c[i];
        EXPECT_EQ(at_screen(t.x + t.w - 20, t.y + t.h / 2), word(song.base_surface[0][3], t.w - 20, t.h / 2)) << i;
    }
}

TEST_F(SongPagePictures, CloudSongTile) {
    use_catalogue(4, 3);
    ASSERT_EQ(VGA_SongListCount, 7);
    Show_SongList_3th(0);
    snapshot("song_page_cloud.png");
    int cloud = 0;
    for (int i = 0; i < 7; i++) {
        const SONGDATA& r = g_SongBuffer[search_song_result[i]];
        if (r.MP3Background[2] != 'S') continue;
        cloud++;
        // Only the play-next button: the favourite button's place shows the tile background.
        const Rect& t = song.sl_c[i];
        const Rect& fav = song.op_s[1];
        const NEXUS_SurfaceHandle base = song.base_surface[0][get_song_bg_index(r.Language)];
        EXPECT_EQ(at_screen(t.x + fav.x + 5, t.y + fav.y + fav.h / 2), word(base, fav.x + 5, fav.y + fav.h / 2)) << i;
    }
    EXPECT_EQ(cloud, 3);
}
}  // namespace
