// The song list of the classic list pages: which page and rows are shown after each call, the
// buttons of empty rows, the neighbours kept ready, the text formats, the fly-in, and pictures
// of a first and a last page.
#include "list_page_fixture.h"

namespace {
using list_page::song;

std::string text_of(const SONGDATA& s) {
    char t[40];
    snprintf(t, sizeof t, "%.20s %.10s", s.SongName, s.Singer);
    return t;
}

class SongListDraw : public ListPage {
protected:
    // Row i of a set shows song k of the table (or is blank for k < 0).
    void expect_row(const Song_List* set, int i, int k, const char* what) {
        if (k < 0) {
            EXPECT_TRUE(blank(set, i)) << what << " row " << i;
        } else {
            EXPECT_EQ(row_of(set, i), rendered(i, text_of(songs[(size_t)k]))) << what << " row " << i;
        }
    }
    void expect_page(const Song_List* set, int page, const char* what) {
        for (int i = 0; i < 9; i++) {
            const int k = page * 9 + i;
            expect_row(set, i, k < (int)songs.size() ? k : -1, what);
        }
    }
    static bool buttons_drawn(int i) {
        return !same_as_background(g_surface_tbuf, VGA_SongInsertP[i]) &&
               !same_as_background(g_surface_tbuf, VGA_SongCollectP[i]) &&
               !same_as_background(g_surface_tbuf, VGA_SongPreviewP[i]);
    }
    static bool buttons_erased(int i) {
        return same_as_background(g_surface_tbuf, VGA_SongInsertP[i]) &&
               same_as_background(g_surface_tbuf, VGA_SongCollectP[i]) &&
               same_as_background(g_surface_tbuf, VGA_SongPreviewP[i]);
    }
};

TEST_F(SongListDraw, PagesRowsButtonsAndLabelAfterEachCall) {
    struct Case {
        int count, start_page, xmode;
        int page, limit, pages_on_bar;
        const char* label;
    } const cases[] = {
        {0, 0, 0, 0, 0, 0, ""},     {0, 0, 1, 0, 0, 0, ""},      {0, 0, 2, 0, 0, 0, ""},
        {5, 0, 2, 0, 5, 1, "1/1"},  {19, 0, 1, 2, 1, 3, "3/3"},  {19, 2, 2, 0, 9, 3, "1/3"},
        {18, 0, 0, 0, 9, 2, "1/2"}, {18, 1, 1, 0, 9, 2, "1/2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " songs, page " << c.start_page << ", xmode " << c.xmode);
        list_of(c.count);
        Show_SongList(0);  // the page and its neighbours as a page entry leaves them
        VGA_Current_Page = c.start_page;
        Show_SongList(0);
        if (c.xmode != 0) Show_SongList(c.xmode);
        EXPECT_EQ(VGA_Current_Page, c.page);
        EXPECT_EQ(VGA_SongCLimit, c.limit);
        EXPECT_EQ(g_show_bar_page_all, c.pages_on_bar);
        EXPECT_EQ(g_show_bar_page_each, c.page);
        EXPECT_EQ(label_shown(), label_of(c.label));
        if (c.count > 0) expect_page(g_VGA_Page_Current, c.page, "shown");
        for (int i = 0; i < 9; i++) {
            EXPECT_TRUE(i < c.limit ? buttons_drawn(i) : buttons_erased(i)) << "row " << i;
            EXPECT_TRUE(i < c.limit || blank(g_VGA_Page_Current, i)) << "row " << i;
        }
        // What the back buffer shows reached the screen.
        EXPECT_EQ(block(g_surface_VGA, 120, 125, 496, 403), block(g_surface_tbuf, 120, 125, 496, 403));
        EXPECT_EQ(block(g_surface_VGA, 50, 117, 40, 411), block(g_surface_tbuf, 50, 117, 40, 411));
    }
}

TEST_F(SongListDraw, NeighboursAreReadyAndPagingWritesOnlyTheNewOne) {
    list_of(30);  // pages of 9, 9, 9 and 3
    Show_SongList(0);
    expect_page(g_VGA_Page_Dn, 1, "next");
    expect_page(g_VGA_Page_Up, 3, "previous");
    Song_List* const former_next = g_VGA_Page_Dn;
    Song_List* const former_shown = g_VGA_Page_Current;
    Show_SongList(2);
    EXPECT_EQ(g_VGA_Page_Current, former_next) << "the next page's rows are shown as they were written";
    EXPECT_EQ(g_VGA_Page_Up, former_shown);
    expect_page(g_VGA_Page_Dn, 2, "new next");
    expect_page(g_VGA_Page_Up, 0, "new previous");
    Show_SongList(1);
    Show_SongList(1);
    EXPECT_EQ(VGA_Current_Page, 3);
    EXPECT_EQ(VGA_SongCLimit, 3);
    expect_page(g_VGA_Page_Current, 3, "last");
    expect_page(g_VGA_Page_Up, 2, "before the last");
    // The slide picture of the shown page carries its rows at their screen places.
    EXPECT_EQ(block(g_slide_Page_Current->surface, 120 - 40, 125 - 107, 512, 32),
              row_of(g_VGA_Page_Current, 0));
}

TEST_F(SongListDraw, RowTextsByListKindAndInputMethod) {
    songs = {song("12345678", "ABCDEFGHIJKLMNOPQRST", "SINGERNAME"), song("23456789", "\xC7\xD1\xB1\xB9 Song", "Kim", '6')};
    for (int k = 0; k < 16; k++) songs.push_back(song("3000000" + std::to_string(k % 10), "Filler", "F"));
    use_songs();  // two pages
    g_show_song_list_type = 1;
    g_show_song_list_num_flag = 1;
    Show_SongList(0);
    EXPECT_EQ(row_of(g_VGA_Page_Current, 0), rendered(0, "12345678 ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(row_of(g_VGA_Page_Current, 1), rendered(1, "23456789 \xC7\xD1\xB1\xB9 Song           ", true));
    Show_SongList(2);
    Show_SongList(2);  // page 0 again, reached forwards: written as the next page
    EXPECT_EQ(row_of(g_VGA_Page_Current, 0), rendered(0, "12345678 ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(row_of(g_VGA_Page_Current, 1), rendered(1, "23456789 \xC7\xD1\xB1\xB9 Song       ", true));
    Show_SongList(1);
    Show_SongList(1);  // reached backwards: the long form again
    EXPECT_EQ(row_of(g_VGA_Page_Current, 0), rendered(0, "12345678 ABCDEFGHIJKLMNOPQRST"));

    // With the singer's column: two spaces part the name from the singer (the name is cut).
    g_show_song_list_type = 0;
    Show_SongList(0);
    EXPECT_EQ(row_of(g_VGA_Page_Current, 0), rendered(0, "12345678 ABCDEFGHIJKLM  SINGERNA"));
    g_show_song_list_num_flag = 0;
    Show_SongList(0);
    EXPECT_EQ(row_of(g_VGA_Page_Current, 0), rendered(0, "ABCDEFGHIJKLMNOPQRS  SINGERNAME"));
    g_show_song_list_type = 1;
    Show_SongList(0);
    EXPECT_EQ(row_of(g_VGA_Page_Current, 0), rendered(0, "ABCDEFGHIJKLMNOPQRST"));
}

// A name in the singer's column never touches the singer: in the fixed-width font one space
// reads as a gap between words, so a name that fills its column loses its last character (a
// double-byte one whole) to a second space. Names with room to spare are shown as they are.
TEST_F(SongListDraw, TwoSpacesPartANameFromItsSinger) {
    struct Case {
        const char* name;
        bool numbers;
        const char* want;
    } cases[] = {
        {"HOME LOVE HOME LOVES", false, "HOME LOVE HOME LOVE  ROSE WONG"},
        {"HOME LOVE HOME LOVE", false, "HOME LOVE HOME LOVE  ROSE WONG"},
        {"HOME LOVE HOME LOVE", true, "00010057 HOME LOVE HOM  ROSE WON"},
        {"RAIN HEART", true, "00010057 RAIN HEART     ROSE WON"},
        {"\xB0\xAE\xC4\xE3\xB0\xAE\xC4\xE3\xB0\xAE\xC4\xE3\xB0\xAE\xC4\xE3\xB0\xAE\xC4\xE3", false,
         "\xB0\xAE\xC4\xE3\xB0\xAE\xC4\xE3\xB0\xAE\xC4\xE3\xB0\xAE\xC4\xE3\xB0\xAE   ROSE WONG"},
        {"AB\xB0\xAE\xC4\xE3\xB0\xAE\xC4\xE3\xB0\xAE\xC4\xE3\xB0\xAE\xC4\xE3\xB0\xAE", true,
         "00010057 AB\xB0\xAE\xC4\xE3\xB0\xAE\xC4\xE3\xB0\xAE   ROSE WON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        songs = {song("00010057", c.name, "ROSE WONG")};
        use_songs();
        g_show_song_list_type = 0;
        g_show_song_list_num_flag = c.numbers ? 1 : 0;
        Show_SongList(0);
        EXPECT_EQ(row_of(g_VGA_Page_Current, 0), rendered(0, c.want));
    }
    g_show_song_list_num_flag = 0;
}

TEST_F(SongListDraw, TheFavouritesPageShowsItsDeleteIconButTheSlidesCollect) {
    list_of(3);
    Show_SongList(0);
    const auto collect_shown = block(g_surface_tbuf, 675, 121, 40, 40);
    const auto collect_slide = block(g_slide_Page_Current->surface, 675 - 40, 121 - 107, 40, 40);
    VEXO_CUR_PROC = Vexo_VGA_Proc_Collection_Slist;
    Show_SongList(0);
    EXPECT_NE(block(g_surface_tbuf, 675, 121, 40, 40), collect_shown);
    EXPECT_EQ(block(g_slide_Page_Current->surface, 675 - 40, 121 - 107, 40, 40), collect_slide);
}

// A paint scales each button icon once and copies it for every row: the buttons on the screen
// and in the slide pictures are those of the icons scaled one by one, and a changed icon (a new
// skin) is what the next paint shows.
TEST_F(SongListDraw, ButtonsAreTheirIconsScaledAndFollowANewIcon) {
    list_of(20);
    // The buttons as the engine scales each icon into a 40x40 picture of its own.
    auto scaled = [](int icon, int size_entry) {
        const short* size = VGA_Song_List_Icon_Size[size_entry];
        NEXUS_SurfaceHandle own = vexo_surface_create(40, 40, NEXUS_PixelFormat_eA8_R8_G8_B8);
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_surface_song_list_ico[icon].surface, 0, 0, size[0], size[1],
                         nullptr, 0, 0, 0, 0, &own, 0, 0, 40, 40, NEXUS_BlitColorOp_eCopySource,
                         NEXUS_BlitAlphaOp_eCopySource);
        auto px = block(own, 0, 0, 40, 40);
        NEXUS_Surface_Destroy(own);
        return px;
    };
    auto check = [&](const char* when) {
        struct Column {
            short (*rect)[4];
            int icon, size_entry;
        };
        for (const Column& c : {Column{VGA_SongInsertP, 0, 0}, Column{VGA_SongCollectP, 1, 1},
                                Column{VGA_SongPreviewP, 3, 3}}) {
            const auto expected = scaled(c.icon, c.size_entry);
            for (int i = 0; i < 9; i++) {
                const short* r = c.rect[i];
                EXPECT_EQ(block(g_slide_Page_Current->surface, r[0] - 40, r[1] - 107, 40, 40), expected)
                    << when << ": icon " << c.icon << " row " << i;
                EXPECT_EQ(block(g_slide_Page_DN->surface, r[0] - 40, r[1] - 107, 40, 40), expected)
                    << when << ": next page, icon " << c.icon << " row " << i;
            }
        }
        // On the screen a button is its icon blended over the page: as drawn alone.
        const auto shown = block(g_surface_tbuf, 0, 0, 1280, 720);
        for (int i = 0; i < 9; i++) list_draw::show_button(VGA_SongCollectP[i], 1, 1, true);
        EXPECT_EQ(block(g_surface_tbuf, 0, 0, 1280, 720), shown) << when;
    };
    Show_SongList(0);
    check("first paint");
    // A new icon: its pixels inverted.
    NEXUS_SurfaceMemory m;
    NEXUS_Surface_GetMemory(g_surface_song_list_ico[1].surface, &m);
    for (int y = 0; y < 70; y++)
        for (int x = 0; x < 70; x++) static_cast<uint32_t*>(m.buffer)[(size_t)y * m.pitch / 4 + x] ^= 0x00FFFFFFu;
    Show_SongList(0);
    check("after a new icon");
}

TEST_F(SongListDraw, TheFlyInEndsWithTheRowsAtRest) {
    list_of(12);
    Show_SongList(0);
    const auto at_rest = block(g_surface_tbuf, 40, 107, 760, 438);
    const auto row7_at_rest = block(g_surface_tbuf, 120, 451, 512, 32);
    const auto row8_at_rest = block(g_surface_tbuf, 120, 496, 512, 32);
    paint_page();
    song_list_effect_frame(1);
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(block(g_surface_tbuf, 120, VGA_SongListP[i][1], 512, 32), block(g_song_list[3].surface[i], 0, 0, 512, 32))
            << "frame 1 blanks row " << i;
    EXPECT_TRUE(buttons_drawn(0));
    EXPECT_TRUE(buttons_drawn(8));
    for (int frame = 2; frame <= 192; frame++) song_list_effect_frame(frame);
    EXPECT_EQ(block(g_surface_tbuf, 120, 451, 512, 32), row7_at_rest) << "row 7 rests from frame 187";
    EXPECT_NE(block(g_surface_tbuf, 120, 496, 512, 32), row8_at_rest);
    song_list_effect_frame(193);
    EXPECT_EQ(block(g_surface_tbuf, 120, 496, 512, 32), row8_at_rest) << "row 8 comes to rest at frame 193";
    for (int frame = 194; frame <= 195; frame++) song_list_effect_frame(frame);

    paint_page();
    g_first_show_song_list_effect_flag = 1;
    Show_SongList(0);
    EXPECT_EQ(g_first_show_song_list_effect_flag, 0);
    EXPECT_EQ(block(g_surface_tbuf, 40, 107, 760, 438), at_rest);
    EXPECT_EQ(block(g_surface_VGA, 120, 125, 512, 403), block(g_surface_tbuf, 120, 125, 512, 403));
}

TEST_F(SongListDraw, PicturesOfTheFirstAndTheLastPage) {
    list_of(0);
    songs.push_back(song("00012001", "Morning Road", "Demo Band"));
    songs.push_back(song("00012002", "月亮代表我的心", "邓丽君"));
    songs.push_back(song("00012003", "\xC7\xD1\xB1\xB9 \xB3\xEB\xB7\xA1", "Korea", '6'));
    for (int k = 0; k < 16; k++) songs.push_back(song("0002" + std::to_string(3000 + k), "歌曲 " + std::to_string(k), "歌手" + std::to_string(k % 4)));
    use_songs();
    Show_SongList(0);
    picture("touch-song-list-first.png");
    Show_SongList(1);
    EXPECT_EQ(VGA_Current_Page, 2);
    picture("touch-song-list-last.png");
}
}  // namespace
