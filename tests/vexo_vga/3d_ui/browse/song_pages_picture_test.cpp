// What a guest sees of the 3-D song pages on the generated skin with the fonts of the build: a
// full page with its bar, the last page of a list with one tile, a cloud song's tile, and long
// names beside the delete marks in each UI language.
#include <algorithm>

#include "strings/vexo_all_strings.h"
#include "vexo_vga/3d_ui/browse/song_list_rig.h"
#include "vexo_vga/3d_ui/queue/song_delete.h"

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

// A long name, Latin or Chinese, squeezed into its place stops short of the tile's delete mark:
// the columns just left of the mark, in the mark's rows, show the tile's own face.
TEST_F(SongPagePictures, LongNamesStopShortOfTheDeleteMark) {
    const struct {
        const char* name;
        char language;
    } cases[] = {{"YEU TRANG XUAN", '7'},
                 {"EM ANH YEU MUA XUAN", '1'},
                 {"\xB8\xE8\xC7\xFA\xB8\xE8\xC7\xFA\xB8\xE8\xC7\xFA\xB8\xE8\xC7\xFA\xB8\xE8\xC7\xFA", '2'},
                 {"NHO DEM TRANG", '3'}};
    std::vector<SONGDATA> songs;
    for (const auto& c : cases) songs.push_back(song_of((int)songs.size() + 1, c.name, "TRANG", c.language));
    const Rect& mark = order_del.vga_icon;
    const Rect& name = song.song_s;
    for (const char ui : {'0', '1', '2'}) {
        SCOPED_TRACE(ui);
        g_SetupData.Language = ui;
        g_Language_Index = ui - '0';
        Change_Message();
        use_songs(songs);
        Show_SongList_3th(0);
        snapshot((std::string("song_page_long_names_") + ui + ".png").c_str());
        for (int i = 0; i < 4; i++) {
            SCOPED_TRACE(cases[i].name);
            const Rect& t = song.sl_c[i];
            const NEXUS_SurfaceHandle face = song.base_surface[0][get_song_bg_index(cases[i].language)];
            int touching = 0, drawn = 0;
            for (int y = mark.y; y < mark.y + mark.h; y++)
                for (int x = mark.x - 8; x < mark.x; x++) touching += at_screen(t.x + x, t.y + y) != word(face, x, y);
            for (int y = name.y; y < name.y + name.h; y++)
                for (int x = name.x; x < name.x + name.w / 2; x++) drawn += at_screen(t.x + x, t.y + y) != word(face, x, y);
            EXPECT_EQ(touching, 0);
            EXPECT_GT(drawn, 100) << "the name is shown";
        }
    }
    g_SetupData.Language = '0';
    g_Language_Index = 0;
    Change_Message();
}
}  // namespace
