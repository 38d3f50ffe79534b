// One song tile and the composition of a page: the pictures of a language class, a cloud-only
// song's buttons, the song-name strip scaled into its rectangle, blank texts, Korean names, the
// favourites page's cells and six tiles, and the cloud song page.
#include "vexo_vga/3d_ui/browse/song_list_rig.h"
#include "vexo_vga/3d_ui/queue/song_delete.h"

namespace {
void list_page(int) {}

class SongTiles : public SongListRig {
protected:
    // Cell 0's point (x, y) of a slide, and tile 0's of a page surface.
    static uint32_t slide_at(const Singer_Slide* s, int x, int y) { return word(s->surface, x, y); }
    // Whether the rectangle of a surface is all zero (cleared).
    static bool cleared(NEXUS_SurfaceHandle s, const Rect& r) {
        for (int y = r.y; y < r.y + r.h; y++)
            for (int x = r.x; x < r.x + r.w; x++)
                if (word(s, x, y) != 0) return false;
        return true;
    }
    // Blits from source (into output, when given) in order.
    static std::vector<PlatG2dRecord> blits_from(NEXUS_SurfaceHandle source, NEXUS_SurfaceHandle output = nullptr) {
        std::vector<PlatG2dRecord> out;
        for (const PlatG2dRecord& r : plat_graphics2d_records())
            if (r.kind == PlatG2dRecord::blit && r.source == source && (output == nullptr || r.output == output))
                out.push_back(r);
        return out;
    }
    // A point of a picture left of its caption, on its face.
    static Rect face_point(const Rect& r) { return Rect{r.x + 5, r.y + r.h / 2, 1, 1}; }
};

TEST_F(SongTiles, LanguageClassChoosesBackgroundButtonsAndPreview) {
    real_fonts();
    const struct {
        char language;
        int cls;
    } cases[] = {{'1', 0}, {'2', 1}, {'3', 2}, {'9', 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        use_songs({song_of(1, "song", "singer", c.language)});
        Show_SongList_3th(0);
        for (int k = 0; k < 2; k++) {
            const Rect p = face_point(song.op_s[k]);
            EXPECT_EQ(slide_at(g_Slide_Current, p.x, p.y), word(song.op_sur[0][c.cls][k], 5, song.op_s[k].h / 2)) << k;
        }
        const Rect& mark = order_del.vga_icon;
        EXPECT_EQ(slide_at(g_Slide_Current, mark.x + 5, mark.y + mark.h / 2), word(order_del.sur_vga_icon, 5, mark.h / 2));
        const int h = song.sl_c[0].h;
        EXPECT_EQ(word(g_Song_Page_Current->surface, 150, h - 3), word(song.base_surface[0][c.cls], 150, h - 3));
        const Rect p = face_point(song.priev_s);
        EXPECT_EQ(word(g_Song_Page_Current->surface, p.x, p.y), word(song.priev_sur[0][c.cls], 5, song.priev_s.h / 2));
    }
    // The four classes look different.
    EXPECT_NE(word(song.base_surface[0][0], 150, 127), word(song.base_surface[0][3], 150, 127));
}

TEST_F(SongTiles, CloudOnlySongKeepsThePlayNextButtonOnly) {
    use_songs({song_of(1, "song", "singer", '1', true), song_of(2, "song", "singer", '1')});
    Show_SongList_3th(0);
    const Rect p = face_point(song.op_s[0]);
    EXPECT_EQ(slide_at(g_Slide_Current, p.x, p.y), word(song.op_sur[0][0][0], 5, song.op_s[0].h / 2));
    EXPECT_TRUE(cleared(g_Slide_Current->surface, song.op_s[1]));
    EXPECT_TRUE(cleared(g_Slide_Current->surface, order_del.vga_icon));
    // No preview button on its tile: the background shows there; the next tile has one.
    const Rect q = face_point(song.priev_s);
    EXPECT_EQ(word(g_Song_Page_Current->surface, q.x, q.y), word(song.base_surface[0][0], q.x, q.y));
    const int x1 = song.sl_c[1].x - song.sl_c[0].x;
    EXPECT_EQ(word(g_Song_Page_Current->surface, x1 + q.x, q.y), word(song.priev_sur[0][0], 5, song.priev_s.h / 2));
}

TEST_F(SongTiles, NameIsScaledToItsRectangleHeightAndSqueezedToItsWidth) {
    const Rect n = song.song_s;  // 160 x 30 on the generated skin
    // Its room: up to 10 pixels short of the delete mark (154 on the generated skin).
    const int room = std::min(n.w, order_del.vga_icon.x - 10 - n.x);
    const struct {
        const char* name;
        int strip_w, drawn_w;
    } cases[] = {{"\xB8\xE8\xC7\xFA\xB8\xE8\xC7\xFA\xB8\xE8\xC7\xFA\xB8\xE8\xC7\xFA\xB8\xE8\xC7\xFA", 320, room},
                 {"ab", 32, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strip_w);
        use_songs({song_of(1, c.name, "who", '1')});
        plat_graphics2d_record(true);
        Show_SongList_3th(0);
        const std::vector<PlatG2dRecord> rs = blits_from(g_songname_surface.surface, g_Slide_Current->surface);
        plat_graphics2d_record(false);
        ASSERT_EQ(rs.size(), 3u);  // the language under the picture, the name, the singer
        EXPECT_EQ(rs[0].output_rect.y, song.pic_offset_y + SONG_PICTURE_H + 10);
        EXPECT_EQ(rs[0].output_rect.height, 16);
        EXPECT_EQ(rs[1].source_rect.width, c.strip_w);
        EXPECT_EQ(rs[1].source_rect.height, 32);
        EXPECT_EQ(rs[1].output_rect.x, n.x);
        EXPECT_EQ(rs[1].output_rect.width, c.drawn_w);
        EXPECT_EQ(rs[1].output_rect.height, n.h);
        EXPECT_EQ(rs[2].source_rect.x, c.strip_w);
        EXPECT_EQ(rs[2].source_rect.width, 3 * 16);
        if (c.drawn_w < n.w) { EXPECT_TRUE(cleared(g_Slide_Current->surface, Rect{n.x + c.drawn_w, n.y, n.w - c.drawn_w, n.h})); }
    }
}

// Every song's tile names its language under its picture, in the UI language, 16 pixels high
// (8 pixels a byte) and centred under the picture: the languages the first three backgrounds
// stand for and those the last one shares. A place without a song names nothing.
TEST_F(SongTiles, EveryTileNamesItsLanguageUnderItsPicture) {
    real_fonts();
    const struct {
        char ui;
        char language;
        int bytes;  // of the language's name: 国语, 英语, 越南语, 印尼语, 其它; English, ...
    } cases[] = {{'0', '1', 4}, {'0', '4', 4}, {'0', '7', 6}, {'0', 'B', 6}, {'0', 'Z', 4},
                 {'2', '4', 7}, {'2', '7', 10}, {'2', 'B', 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.ui) + " " + c.language);
        g_SetupData.Language = c.ui;
        g_Language_Index = c.ui - '0';
        use_songs({song_of(1, "song", "who", c.language)});
        plat_graphics2d_record(true);
        Show_SongList_3th(0);
        const std::vector<PlatG2dRecord> rs = blits_from(g_songname_surface.surface, g_Slide_Current->surface);
        plat_graphics2d_record(false);
        ASSERT_FALSE(rs.empty());
        const NEXUS_Rect& at = rs[0].output_rect;
        EXPECT_EQ(at.y, song.pic_offset_y + SONG_PICTURE_H + 10);
        EXPECT_EQ(at.height, 16);
        EXPECT_EQ(at.width, 8 * c.bytes);
        EXPECT_EQ(at.x, song.pic_offset_x + (SONG_PICTURE_W - 8 * c.bytes) / 2);
        EXPECT_FALSE(cleared(g_Slide_Current->surface, Rect{at.x, at.y, at.width, at.height}));
        // The next place holds no song: its caption's place is clear.
        const int x1 = song.sl_c[0].w;
        EXPECT_TRUE(cleared(g_Slide_Current->surface, Rect{x1 + song.pic_offset_x, at.y, SONG_PICTURE_W, 16}));
    }
    g_SetupData.Language = '0';
    g_Language_Index = 0;
}

TEST_F(SongTiles, BlankTextsClearTheirRectangles) {
    real_fonts();
    use_songs({song_of(1, "name", "singer", '1')});
    Show_SongList_3th(0);
    ASSERT_FALSE(cleared(g_Slide_Current->surface, song.song_s));
    ASSERT_FALSE(cleared(g_Slide_Current->surface, song.singer_s));
    const struct {
        const char *name, *who;
        const Rect& blank;
    } cases[] = {{"name", "          ", song.singer_s}, {"", "singer", song.song_s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Show_song_list_set(g_Slide_Current, 20, (char*)"name", (char*)"singer", nullptr, '1', 0, false);
        char name[21], who[11];
        snprintf(name, sizeof name, "%s", c.name);
        snprintf(who, sizeof who, "%s", c.who);
        remove_str_space(who);
        Show_song_list_set(g_Slide_Current, 20, name, who, nullptr, '1', 0, false);
        EXPECT_TRUE(cleared(g_Slide_Current->surface, c.blank));
    }
}

TEST_F(SongTiles, KoreanSongsUseTheKoreanFont) {
    real_fonts();
    const char hangul[] = "\xB0\xA1\xB3\xAA";  // two syllables of the Korean code, also GBK codes
    std::vector<uint32_t> korean(640 * 32), chinese(640 * 32);
    show_str32v_korea_string(0xFFFFFFFF, 0xFF0000FF, hangul, korean.data(), nullptr, 640);
    show_str32v_string(0xFFFFFFFF, 0xFF0000FF, hangul, chinese.data(), nullptr, 640);
    ASSERT_NE(korean, chinese);
    const struct {
        char language;
        const std::vector<uint32_t>& strip;
    } cases[] = {{'6', korean}, {'1', chinese}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Show_song_list_set(&Slide_buf[0], 20, (char*)hangul, (char*)"", nullptr, c.language, 0, false);
        EXPECT_EQ(memcmp(g_songname_surface.mem.buffer, c.strip.data(), c.strip.size() * 4), 0);
    }
}

TEST_F(SongTiles, FavouritesCellsAreClearedWithoutButtonsAndSixTilesComposed) {
    VEXO_CUR_PROC_MOUSE = VGA_3th_Favor_Proc;
    Singer_Slide& s = Slide_buf[0];
    fill(s.mem, 0xFFFFFFFF);
    Show_song_list_set(&s, 24, (char*)"ab", (char*)"cd", nullptr, '1', 0, false);
    const int w = song.sl_c[0].w, h = song.sl_c[0].h;
    for (const Rect& r : {song.op_s[0], song.op_s[1], order_del.vga_icon, song.priev_s})
        EXPECT_TRUE(cleared(s.surface, Rect{w + r.x, h + r.y, r.w, r.h}));
    EXPECT_EQ(word(s.surface, w - 1, h - 1), 0xFFFFFFFFu);  // the cell before is left alone

    // The favourites page: background at favor_d[0], tiles 9..14 in two rows of three.
    Surface back = pack_surface(1000, 600);
    fill(back.surface, 0xFF204080);
    collection.favor_buf[0] = back;
    collection.favor_d[0] = Rect{100, 100, 1000, 600};
    for (int i = 0; i < 6; i++) collection.favor_d[9 + i] = Rect{150 + w * (i % 3), 150 + h * (i / 3), w, h};
    fill(s.mem, 0);
    Singer_Slide target = scratch_like(s);
    plat_graphics2d_record(true);
    Slide_buf_update(&target, &s, 0);
    EXPECT_TRUE(plat_graphics2d_records().empty());
    Slide_buf_update(&target, &s, 2);
    EXPECT_EQ(blits_from(s.surface).size(), 6u);
    for (int i = 0; i < 6; i++) {
        const Rect& t = collection.favor_d[9 + i];
        EXPECT_EQ(word(target.surface, t.x - 150 + 10, t.y - 150 + 10), 0xFF204080u) << i;
    }
    NEXUS_Surface_Destroy(target.surface);
    pack_free(&collection.favor_buf[0]);
    collection = {};
}

TEST_F(SongTiles, CloudSongPageDrawsTextOnlyOverItsOwnBackgrounds) {
    ASSERT_EQ(cloud_down.cur_index, 0);
    VEXO_CUR_INIT_PROC = VGA_3th_Init_ServerSong;
    use_songs({song_of(1, "song", "singer", '2', true)});
    plat_graphics2d_record(true);
    Show_SongList_3th(0);
    const std::vector<PlatG2dRecord> text = blits_from(g_songname_surface.surface, g_Slide_Current->surface);
    plat_graphics2d_record(false);
    ASSERT_EQ(text.size(), 2u);
    EXPECT_EQ(text[0].output_rect.x, cloud_down.song_s.x);
    EXPECT_EQ(text[0].output_rect.y, cloud_down.song_s.y);
    EXPECT_EQ(text[1].output_rect.y, cloud_down.singer_s.y);
    for (const Rect& r : {song.op_s[0], song.op_s[1], order_del.vga_icon}) EXPECT_TRUE(cleared(g_Slide_Current->surface, r));
    // Tile 0 over its class's cloud background, the empty tiles over the no-song picture (both
    // scaled to the tile; compared on their faces left of the caption).
    const int y = song.sl_c[0].h / 2;
    EXPECT_EQ(word(g_Song_Page_Current->surface, 5, y), word(cloud_down.langtype_sur[0][1], 5, cloud_down.langtype[0][1].h / 2));
    const int x4 = song.sl_c[4].x - song.sl_c[0].x, y4 = song.sl_c[4].y - song.sl_c[0].y;
    EXPECT_EQ(word(g_Song_Page_Current->surface, x4 + 5, y4 + y), word(cloud_down.nosong_sur, 5, cloud_down.nosong.h / 2));
    EXPECT_NE(word(cloud_down.langtype_sur[0][1], 5, 70), word(cloud_down.nosong_sur, 5, 70));
    // The worker is not asked: the next page's request is only recorded.
    EXPECT_TRUE(PictureWorkerDouble::requests.empty());
    EXPECT_EQ(g_singer_song_mode, 2);
    EXPECT_EQ(g_songlist_pic_flag, PIC_SONGS_DONE);
}
// A tile's delete mark follows the delete list both ways on all three built pages: a song listed
// on one page and a song listed on the next stay marked through turns, and a song dropped from
// the panel loses its mark on the page it is on and on the neighbour a turn brings in.
TEST_F(SongTiles, DeleteMarksFollowTheListOnEveryBuiltPage) {
    VEXO_CUR_INIT_PROC = list_page;
    use_numbered(30);  // pages 0 to 3
    Show_SongList_3th(0);
    Vexo_VGA_Del_Song_3th(1);
    Show_SongList_3th(2);
    Vexo_VGA_Del_Song_3th(10);
    Show_SongList_3th(1);  // page 0 again, page 1 beside it
    ASSERT_EQ(VgaSongDelCount, 2);
    const auto built_as_listed = [&] {
        EXPECT_TRUE(holds_page(g_Slide_Current, g_Song_Page_Current, 0));
        EXPECT_TRUE(holds_page(g_Slide_Dn, g_Song_Page_Dn, 1));
        EXPECT_TRUE(holds_page(g_Slide_Up, g_Song_Page_Up, 3));
    };
    built_as_listed();
    const struct {
        const char* name;
        int row;   // of the panel's first page
        int left;  // songs listed after
    } drops[] = {{"the current page's song", 0, 1}, {"the next page's song", 0, 0}};
    for (const auto& d : drops) {
        SCOPED_TRACE(d.name);
        VGA_3th_Del_Order_fun(d.row);
        ASSERT_EQ(VgaSongDelCount, d.left);
        built_as_listed();
    }
    Show_SongList_3th(2);
    EXPECT_TRUE(holds_page(g_Slide_Current, g_Song_Page_Current, 1)) << "a turn brings no mark back";
    EXPECT_TRUE(holds_page(g_Slide_Up, g_Song_Page_Up, 0));
    VEXO_CUR_INIT_PROC = nullptr;
}
}  // namespace
