// What a guest sees of the picture worker's work on the generated skin, with the fonts of the
// build and the worker's work done at the requester's sleeps: a song page of covers and category
// pictures, and a singer page of twelve tiles with own and category pictures.
#include "vexo_vga/3d_ui/browse/picture_worker.h"
#include "vexo_vga/3d_ui/browse/song_list_rig.h"

namespace {
class ListPictures : public SongListRig {
protected:
    std::vector<SINGERDATA> singers;

    void SetUp() override {
        SongListRig::SetUp();
        place_build_tree(std::string(KVOD_TEST_SKIN) + "/song_pic.index", root.host(kPictureIndex));
        real_fonts();
        g_basic_setting.SingerPixFlag = '1';
        plat_clock_set_sleep_hook([](uint64_t) { vexo_songlist_pic_step(); });
    }
    void TearDown() override {
        g_basic_setting.SingerPixFlag = 0;
        g_SingerData = nullptr;
        VGA_SingerListCount = VGA_SingerTPage = VGA_SingerCurrent_Page = 0;
        free_singer_surfaces();
        SongListRig::TearDown();
    }
    // Pixel (x, y) of a raw 32-bit picture file of the skin, width w.
    uint32_t file_pixel(const char* path, int w, int x, int y) {
        const std::string bytes = root.read(path);
        const size_t at = ((size_t)y * w + x) * 4;
        if (bytes.size() < at + 4) return 0x12345678;  // no such file: matches nothing drawn
        uint32_t v;
        memcpy(&v, bytes.data() + at, 4);
        return v;
    }
    static uint32_t on(NEXUS_SurfaceHandle s, int x, int y) { return word(s, x, y); }
};

TEST_F(ListPictures, SongPageOfCoversAndCategoryPictures) {
    struct Tile {
        const char* no;
        char dance, mode;
        bool cloud;
        const char* category;  // the picture the tile shows instead of a cover; null: a cover
    } tiles[] = {
        {"00010000", '0', '0', false, nullptr},
        {"00010001", '0', '0', false, nullptr},
        {"00010002", '0', '0', false, "/mnt/vod_tolm/vexo/img_new/song_general.pcx"},  // entry -1
        {"00010003", '0', '5', false, nullptr},
        {"00010004", '0', '0', false, nullptr},  // a cover of exactly 84 x 86
        {"00010005", '0', '3', false, "/mnt/vod_tolm/vexo/img_new/song_film.pcx"},  // 83 wide: refused
        {"12345678", '3', '0', false, "/mnt/vod_tolm/vexo/img_new/song_dance.pcx"},
        {"00099999", '0', '5', false, "/mnt/vod_tolm/vexo/img_new/song_revolution.pcx"},  // past the index
        {"00010006", '0', '0', true, "/mnt/vod_tolm/vexo/img_new/cloud_prew.pcx"},
    };
    std::vector<SONGDATA> songs;
    for (int i = 0; i < 9; i++) {
        SONGDATA s = song_of(i + 1, ("\xB8\xE8\xC7\xFA" + std::to_string(i + 1)).c_str(), "\xB8\xE8\xCA\xD6", '1',
                             tiles[i].cloud);
        memcpy(s.SongNo, tiles[i].no, 8);
        s.Dance = tiles[i].dance;
        s.SongMode = tiles[i].mode;
        songs.push_back(s);
    }
    use_songs(songs);
    Show_SongList_3th(0);
    snapshot("song_page_pictures.png");
    ASSERT_NE(g_Slide_Current, nullptr);
    for (int i = 0; i < 9; i++) {
        const int x = song.sl_c[0].w * (i % 3) + song.pic_offset_x, y = song.sl_c[0].h * (i / 3) + song.pic_offset_y;
        const uint32_t seen = on(g_Slide_Current->surface, x + 42, y + 43);
        if (tiles[i].category != nullptr) {
            EXPECT_EQ(seen, file_pixel(tiles[i].category, 84, 42, 43)) << tiles[i].no;
            continue;
        }
        EXPECT_EQ(seen >> 24, 0xFFu) << tiles[i].no << ": an opaque cover";
        for (const Tile& t : tiles) {
            if (t.category != nullptr) {
                EXPECT_NE(seen, file_pixel(t.category, 84, 42, 43)) << tiles[i].no;
            }
        }
    }
}

TEST_F(ListPictures, SingerPageOfTwelveTiles) {
    // Singers "1000" to "1008" (the skin has pictures of all but every third) and three without
    // a picture whose numbers name the female and group pictures.
    const char* numbers[12] = {"1000", "1001", "1002", "1003", "1004", "1005",
                               "1006", "1007", "1008", "4001", "9001", "z001"};
    for (int i = 0; i < 12; i++) {
        SINGERDATA s{};
        memcpy(s.sno, numbers[i], 4);
        memset(s.sname, ' ', sizeof s.sname);
        const std::string name = "\xB8\xE8\xCA\xD6" + std::to_string(i + 1);  // "singer N"
        memcpy(s.sname, name.data(), name.size());
        singers.push_back(s);
        search_singer_result[i] = (uint32_t)i;
    }
    g_SingerData = singers.data();
    VGA_SingerListCount = 12;
    VGA_SingerTPage = 1;
    VGA_SingerCurrent_Page = 0;
    singer.total = 12;
    singer_page_surfaces();
    Show_SingerList_3th(-1);
    snapshot("singer_page_pictures.png");
    struct Case {
        int tile;
        const char* file;
    } cases[] = {{0, "/mnt/vod_tolm/vexo/singer/1000.pcx"},        {1, "/mnt/vod_tolm/vexo/singer/1001.pcx"},
                 {2, "/mnt/vod_tolm/vexo/singer/singer_male.pcx"}, {9, "/mnt/vod_tolm/vexo/singer/singer_female.pcx"},
                 {10, "/mnt/vod_tolm/vexo/singer/singer_group.pcx"}, {11, "/mnt/vod_tolm/vexo/singer/singer_group.pcx"}};
    for (const Case& c : cases) {
        const Rect& t = singer.pic_c[c.tile];
        EXPECT_EQ(on(g_SingerPicture_Surface[1], t.x + 66, t.y + 70), file_pixel(c.file, 132, 66, 70)) << c.file;
    }
    EXPECT_EQ(on(g_SingerPicture_Surface[1], singer.pic_c[5].x + 1, singer.pic_c[5].y + 1),
              file_pixel("/mnt/vod_tolm/vexo/img_new/frame.pcx", 132, 1, 1))
        << "the frame's edge";
}
}  // namespace
