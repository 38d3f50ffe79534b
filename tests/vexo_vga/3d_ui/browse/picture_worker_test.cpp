// The picture worker: song pictures from the JPEG file and the category pictures, the worker's
// answers, the singer page's pictures and names, and the worker on its own thread.
#include <pthread.h>
#include <thread>

#include "core/catalogue/catalogue_lock.h"
#include "song_list_rig.h"
#include "tools/jpeg_encode.h"
#include "support/thread_wakeups.h"
#include "vexo_vga/3d_ui/browse/picture_worker.h"

namespace {
// A JPEG of w x h in one colour (components 3 or 1).
std::string jpeg(int w, int h, int components, uint8_t r, uint8_t g, uint8_t b) {
    return jpeg_encode(w, h, components, 95, [&](int, unsigned char* row) {
        for (int x = 0; x < w; x++) {
            unsigned char* p = &row[(size_t)x * components];
            p[0] = r;
            if (components == 3) p[1] = g, p[2] = b;
        }
    });
}

constexpr uint32_t kDance = 0xFF110001, kRevolution = 0xFF110002, kFilm = 0xFF110003, kGeneral = 0xFF110004,
                   kCloud = 0xFF110005, kMale = 0xFF220001, kFemale = 0xFF220002, kGroup = 0xFF220003,
                   kOwn = 0xFF330000, kFrame = 0xFF445566;

bool near(uint32_t a, uint32_t b) {
    for (int s = 0; s < 32; s += 8)
        if (std::abs((int)((a >> s) & 0xFF) - (int)((b >> s) & 0xFF)) > 6) return false;
    return true;
}
}  // namespace

class PictureWorker : public SongListRig {
protected:
    void SetUp() override {
        SongListRig::SetUp();
        g_basic_setting.SingerPixFlag = '1';
        raw("/mnt/vod_tolm/vexo/img_new/song_dance.pcx", 84, 86, kDance);
        raw("/mnt/vod_tolm/vexo/img_new/song_revolution.pcx", 84, 86, kRevolution);
        raw("/mnt/vod_tolm/vexo/img_new/song_film.pcx", 84, 86, kFilm);
        raw("/mnt/vod_tolm/vexo/img_new/song_general.pcx", 84, 86, kGeneral);
        raw("/mnt/vod_tolm/vexo/img_new/cloud_prew.pcx", 84, 86, kCloud);
        raw("/mnt/vod_tolm/vexo/singer/singer_male.pcx", 132, 140, kMale);
        raw("/mnt/vod_tolm/vexo/singer/singer_female.pcx", 132, 140, kFemale);
        raw("/mnt/vod_tolm/vexo/singer/singer_group.pcx", 132, 140, kGroup);
        raw("/mnt/vod_tolm/vexo/img_new/frame.pcx", 132, 172, kFrame);
        // Pictures: entry n of the index for song "000000nn". The stream cut inside its header
        // ends the data file (followed by another stream, the library would read on into that).
        const std::string cut = jpeg(200, 200, 3, 1, 2, 3).substr(0, 40);
        std::vector<std::string> pics = {jpeg(200, 200, 3, 200, 40, 20), jpeg(83, 86, 3, 9, 9, 9),
                                         jpeg(2001, 90, 3, 9, 9, 9),     jpeg(100, 100, 1, 120, 0, 0),
                                         jpeg(84, 86, 3, 20, 180, 60),   cut};
        std::string data, index;
        auto entry = [&](int32_t v) { index.append(reinterpret_cast<const char*>(&v), 4); };
        for (const std::string& p : pics) {
            entry((int32_t)data.size());
            data += p;
        }
        entry(-1);                    // 6: none
        entry(-7);                    // 7: below -1
        entry((int32_t)data.size());  // 8: past the data
        entry(0);
        index.append("\1\2", 2);  // 10: a torn last entry
        write("/mnt/vod_tolm/vexo/song_pic.index", index);
        write("/mnt/vod_tolm/vexo/song_pic.data", data);
    }
    void TearDown() override {
        g_basic_setting.SingerPixFlag = 0;
        SongListRig::TearDown();
    }
    // Replaced, never written through: the skin's files are links to the build's.
    void write(const char* path, const std::string& bytes) { root.write(path, bytes); }
    void raw(const char* path, int w, int h, uint32_t colour) {
        write(path, std::string(reinterpret_cast<const char*>(std::vector<uint32_t>((size_t)w * h, colour).data()),
                                (size_t)w * h * 4));
    }
    static uint32_t at(NEXUS_SurfaceHandle s, int x, int y) {
        NEXUS_SurfaceMemory m;
        NEXUS_Surface_GetMemory(s, &m);
        return static_cast<const uint32_t*>(m.buffer)[(size_t)y * m.pitch / 4 + x];
    }
    // The middle of tile i's picture rectangle on a slide.
    static uint32_t tile_picture(const Singer_Slide& slide, int i) {
        return at(slide.surface, song.sl_c[0].w * (i % 3) + song.pic_offset_x + 42,
                  song.sl_c[0].h * (i / 3) + song.pic_offset_y + 43);
    }
    static SONGDATA numbered(const char* no, char dance = '0', char mode = '0', bool cloud = false) {
        SONGDATA s = song_of(1, "x", "y", '1', cloud);
        memcpy(s.SongNo, no, 8);
        s.Dance = dance;
        s.SongMode = mode;
        return s;
    }
    // The worker's work done on this thread at each of the requester's sleeps.
    static void worker_in_step() {
        plat_clock_set_sleep_hook([](uint64_t) { vexo_songlist_pic_step(); });
    }
    // The worker on its own thread (named as the machine names it), on the real clock, over a
    // list of count songs; end_worker stops and joins it.
    std::thread start_worker(int count) {
        PictureWorkerDouble::remove();
        plat_clock_set_manual(false);
        std::vector<SONGDATA> songs;
        for (int i = 0; i < count; i++) songs.push_back(numbered("00000000"));
        use_songs(songs);
        g_Slide_Current = &Slide_buf[0], g_Slide_Up = &Slide_buf[2], g_Slide_Dn = &Slide_buf[1];
        g_songlist_pic_stop = false;
        std::thread worker(vexo_songlist_proc_pic, nullptr);
        pthread_setname_np(worker.native_handle(), "picture worker");
        return worker;
    }
    static void end_worker(std::thread& worker) {
        g_songlist_pic_stop = true;
        song_pic_wake();
        worker.join();
        g_songlist_pic_stop = false;
        plat_clock_set_manual(true);
    }
};

TEST_F(PictureWorker, SongTilesTakeTheirJpegElseTheirCategoryPicture) {
    struct Case {
        const char* what;
        SONGDATA record;
        uint32_t expect;
    } cases[] = {
        {"entry 0, 200x200", numbered("00000000"), 0xFFC82814},
        {"eight digits: index never read", numbered("12345678"), kGeneral},
        {"dance", numbered("12345678", '3'), kDance},
        {"revolution", numbered("12345678", '0', '5'), kRevolution},
        {"film", numbered("12345678", '0', '3'), kFilm},
        {"cloud-only", numbered("00000000", '0', '0', true), kCloud},
        {"83 wide", numbered("00000001", '3'), kDance},
        {"2001 wide", numbered("00000002"), kGeneral},
        {"greyscale, taken as RGB", numbered("00000003", '3'), 0xFF787878},
    };
    std::vector<SONGDATA> page;
    for (const Case& c : cases) page.push_back(c.record);
    use_songs(page);
    vga_3th_read_pic(9, 9, 0, Slide_buf[0].surface);
    for (int i = 0; i < 9; i++)
        EXPECT_TRUE(near(tile_picture(Slide_buf[0], i), cases[i].expect))
            << cases[i].what << ": " << std::hex << tile_picture(Slide_buf[0], i);

    struct Bad {
        const char* what;
        const char* no;
    } bad[] = {{"cut header", "00000005"}, {"-1", "00000006"}, {"below -1", "00000007"},
               {"past the data", "00000008"}, {"torn entry", "00000010"}, {"past the index", "00099999"}};
    for (const Bad& b : bad) {
        use_songs({numbered(b.no, '0', '3'), numbered("00000004")});
        vga_3th_read_pic(9, 2, 0, Slide_buf[1].surface);
        EXPECT_EQ(tile_picture(Slide_buf[1], 0), kFilm) << b.what;
        EXPECT_TRUE(near(tile_picture(Slide_buf[1], 1), 0xFF14B43C)) << b.what << ": the next tile is right";
    }
}

TEST_F(PictureWorker, MissingFilesLeaveTheRectangleOrClearIt) {
    use_songs({numbered("12345678")});
    vga_3th_surface_fill(&Slide_buf[0].surface, Rect{0, 0, 900, 400}, 0xFF0000FF);
    std::filesystem::remove(root.host("/mnt/vod_tolm/vexo/song_pic.index"));
    vga_3th_read_pic(9, 1, 0, Slide_buf[0].surface);
    EXPECT_EQ(tile_picture(Slide_buf[0], 0), 0xFF0000FFu) << "no index: unchanged";
    write("/mnt/vod_tolm/vexo/song_pic.index", std::string(4, '\xff'));
    std::filesystem::remove(root.host("/mnt/vod_tolm/vexo/img_new/song_general.pcx"));
    vga_3th_surface_fill(&Slide_buf[0].surface, Rect{0, 0, 900, 400}, 0xFF0000FF);
    vga_3th_read_pic(9, 1, 0, Slide_buf[0].surface);
    EXPECT_EQ(tile_picture(Slide_buf[0], 0), 0u) << "no category picture: transparent";
}

TEST_F(PictureWorker, ModeZeroFillsTheCurrentPageThenBothNeighbours) {
    // Four pages: page 1 revolution, page 2 dance, page 3 film, page 0 general.
    std::vector<SONGDATA> songs;
    for (int i = 0; i < 36; i++)
        songs.push_back(numbered("12345678", i / 9 == 2 ? '3' : '0', i / 9 == 1 ? '5' : i / 9 == 3 ? '3' : '0'));
    use_songs(songs);
    VGA_Current_Page = 2;
    g_Slide_Current = &Slide_buf[0], g_Slide_Up = &Slide_buf[2], g_Slide_Dn = &Slide_buf[1];
    song_pic_request(0, 4 * 65536 + 2, 36, true);
    EXPECT_TRUE(vexo_songlist_pic_step());
    EXPECT_EQ(g_songlist_pic_flag.load(), PIC_SONGS_DONE);
    EXPECT_EQ(tile_picture(*g_Slide_Current, 0), kDance);
    EXPECT_EQ(tile_picture(*g_Slide_Up, 0), kRevolution);
    EXPECT_EQ(tile_picture(*g_Slide_Dn, 8), kFilm);
    // Page 0 of 4 wraps back to page 3; a request while another code stands is left alone.
    song_pic_request(0, 4 * 65536, 36, true);
    vexo_songlist_pic_step();
    EXPECT_EQ(tile_picture(*g_Slide_Up, 0), kFilm);
    EXPECT_EQ(tile_picture(*g_Slide_Dn, 0), kRevolution);
    g_songlist_pic_flag = 99;
    EXPECT_FALSE(vexo_songlist_pic_step());
    EXPECT_EQ(g_songlist_pic_flag.load(), 99);
}

TEST_F(PictureWorker, SingerPicturePathsNeverLeaveTheFolder) {
    struct Case {
        const char* sno;
        const char* own;
        const char* fallback;
    } cases[] = {{"3001", "/mnt/vod_tolm/vexo/singer/3001.pcx", "singer_male.pcx"},
                 {"4abc", "/mnt/vod_tolm/vexo/singer/4abc.pcx", "singer_female.pcx"},
                 {"9000", "/mnt/vod_tolm/vexo/singer/9000.pcx", "singer_group.pcx"},
                 {"z123", "/mnt/vod_tolm/vexo/singer/z123.pcx", "singer_group.pcx"},
                 {"../.", nullptr, "singer_female.pcx"},
                 {"a/b1", nullptr, "singer_male.pcx"}};
    for (const Case& c : cases) {
        SINGERDATA s{};
        memcpy(s.sno, c.sno, 4);
        char own[64], fallback[64];
        singer_picture_path(own, s, true);
        singer_picture_path(fallback, s, false);
        EXPECT_EQ(std::string(fallback), std::string("/mnt/vod_tolm/vexo/singer/") + c.fallback) << c.sno;
        EXPECT_EQ(std::string(own), c.own ? std::string(c.own) : std::string(fallback)) << c.sno;
    }
}

class SingerPage : public PictureWorker {
protected:
    std::vector<SINGERDATA> table;
    void use_singers(int n, const char* first_bytes = "349z") {
        table.clear();
        for (int i = 0; i < n; i++) {
            SINGERDATA s{};
            char sno[16];
            snprintf(sno, sizeof sno, "%c%03d", first_bytes[i % 4], i % 1000);
            memcpy(s.sno, sno, 4);
            memset(s.sname, ' ', sizeof s.sname);
            const std::string name = "S" + std::to_string(i);
            memcpy(s.sname, name.data(), name.size());
            table.push_back(s);
            search_singer_result[i] = (uint32_t)i;
        }
        g_SingerData = table.data();
        VGA_SingerListCount = n;
        VGA_SingerCurrent_Page = 0;
        VGA_SingerTPage = (n + 11) / 12;
        singer.total = 12;
        singer_page_surfaces();
    }
    void TearDown() override {
        g_SingerData = nullptr;
        VGA_SingerListCount = VGA_SingerTPage = VGA_SingerCurrent_Page = 0;
        free_singer_surfaces();
        PictureWorker::TearDown();
    }
    static uint32_t tile(int picture, int i, int dx, int dy) {
        return at(g_SingerPicture_Surface[picture], singer.pic_c[i].x + dx, singer.pic_c[i].y + dy);
    }
};

TEST_F(SingerPage, ThirteenSingersMakeTwoPagesAndStepBackWraps) {
    raw("/mnt/vod_tolm/vexo/singer/3000.pcx", 132, 140, kOwn);
    use_singers(13);
    worker_in_step();
    Show_SingerList_3th(-1);
    EXPECT_EQ(VGA_SingerCLimit, 12);
    EXPECT_EQ(g_songlist_pic_flag.load(), PIC_SINGERS_DONE);
    struct Case {
        int tile;
        uint32_t picture;
    } cases[] = {{0, kOwn}, {1, kFemale}, {2, kGroup}, {3, kGroup}, {4, kMale}};
    for (const Case& c : cases) EXPECT_EQ(tile(1, c.tile, 66, 70), c.picture) << "tile " << c.tile;
    EXPECT_EQ(tile(1, 0, 1, 1), kFrame) << "the frame's edge";
    // Back from page 0 shows page 1: one singer, eleven empty frames.
    Show_SingerList_3th(1);
    EXPECT_EQ(VGA_SingerCurrent_Page, 1);
    EXPECT_EQ(VGA_SingerCLimit, 1);
    EXPECT_EQ(tile(1, 0, 66, 70), kMale) << "singer 12, sno '3012'";
    EXPECT_EQ(tile(1, 1, 66, 70), kFrame) << "an empty tile shows the frame's inside";
    EXPECT_EQ(tile(1, 1, 1, 1), kFrame);
    EXPECT_EQ(singer_page_tiles(0), 12);
}

TEST_F(SingerPage, FullLastPageAndPicturesOff) {
    use_singers(24);
    EXPECT_EQ(singer_page_tiles(1), 12);
    g_basic_setting.SingerPixFlag = '0';
    worker_in_step();
    Show_SingerList_3th(0);
    EXPECT_EQ(tile(1, 0, 66, 70), kFrame) << "frames only";
    EXPECT_EQ(tile(1, 0, 1, 1), kFrame);
}

TEST_F(SingerPage, NamesSitCentredBelowThePicture) {
    real_fonts();
    use_singers(2);
    memset(table[1].sname, ' ', sizeof table[1].sname);
    worker_in_step();
    singer_list_get_new(0, 2, g_SingerPicture_Surface[1]);
    // "S0": 24 pixels wide, centred in the tile at row 143.
    int lit = 0, outside = 0;
    for (int y = 143; y < 167; y++)
        for (int x = 0; x < 132; x++) {
            const bool ink = tile(1, 0, x, y) != kFrame;
            if (ink && x >= 54 && x < 78) lit++;
            if (ink && (x < 54 || x >= 78)) outside++;
            EXPECT_EQ(tile(1, 1, x, y), kFrame) << "a name of spaces leaves the strip empty";
        }
    EXPECT_GT(lit, 10);
    EXPECT_EQ(outside, 0);
    for (int x = 0; x < 1032; x++) ASSERT_EQ(at(g_SingerPicture_Surface[1], x, 380), 0u) << "scratch strip cleared";
}

TEST_F(SingerPage, SinglePictureLoaderClearsWhenTheFileIsMissing) {
    Vexo_Create_Singer_List_Surface(0);
    ASSERT_NE(g_singer_picture.surface, nullptr);
    char missing[] = "/mnt/vod_tolm/vexo/singer/none.pcx";
    vga_3th_surface_fill(&g_singer_picture.surface, Rect{0, 0, 132, 160}, 0xFF00FF00);
    Singer_list_disp_get(missing, nullptr);
    EXPECT_EQ(at(g_singer_picture.surface, 10, 159), 0u);
    char male[] = "/mnt/vod_tolm/vexo/singer/singer_male.pcx";
    Singer_list_disp_get(male, nullptr);
    EXPECT_EQ(at(g_singer_picture.surface, 10, 100), kMale);
    Vexo_Create_Singer_List_Surface(1);
}

// Request 273: each single picture is the singer's own, else its category picture, or
// transparent with pictures off; entries at and past the limit are left alone.
TEST_F(SingerPage, SinglePicturesFollowThePictureSetting) {
    raw("/mnt/vod_tolm/vexo/singer/3000.pcx", 132, 140, kOwn);
    use_singers(4);
    const struct {
        char flag;
        uint32_t expect[4];
    } cases[] = {{'1', {kOwn, kFemale, kGroup, 0xFF00FF00}}, {'0', {0, 0, 0, 0xFF00FF00}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        g_basic_setting.SingerPixFlag = c.flag;
        for (int i = 0; i < 4; i++) vga_3th_surface_fill(&g_Singer_Surface[i], Rect{0, 0, 132, 140}, 0xFF00FF00);
        g_singer_song_page = 0;
        g_singer_song_limit = 3;
        g_songlist_pic_flag = PIC_SINGER_PICTURES_REQUEST;
        EXPECT_TRUE(vexo_songlist_pic_step());
        EXPECT_EQ(g_songlist_pic_flag.load(), PIC_SINGERS_DONE);
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(at(g_Singer_Surface[i], 66, 70), c.expect[i]) << "picture " << i;
            EXPECT_EQ(at(g_Singer_Surface[i], 131, 139), c.expect[i]) << "picture " << i << ", last pixel";
        }
    }
}

// The work surface is kept from tile to tile (the worker's own, made once): a picture file cut
// short leaves the rest of its tile showing the frame, never the tile drawn before it.
TEST_F(SingerPage, AShortPictureNeverShowsTheTileBefore) {
    raw("/mnt/vod_tolm/vexo/singer/3000.pcx", 132, 140, kOwn);
    raw("/mnt/vod_tolm/vexo/singer/4001.pcx", 132, 60, kFemale);  // 60 of 140 rows
    use_singers(2);
    picture_worker_surfaces(true);
    for (int round = 0; round < 2; round++) {
        g_singer_song_mode = 0;
        g_singer_song_page = 0;
        g_singer_song_limit = 2;
        g_songlist_pic_flag = PIC_SINGER_PAGE_REQUEST;
        EXPECT_TRUE(vexo_songlist_pic_step());
        EXPECT_EQ(tile(1, 0, 66, 100), kOwn);
        EXPECT_EQ(tile(1, 1, 66, 30), kFemale) << "round " << round;
        EXPECT_EQ(tile(1, 1, 66, 100), kFrame) << "round " << round << ": the rows the file did not hold";
    }
    picture_worker_surfaces(false);
}

// The worker on its own thread (real clock): a request stored while it is busy is carried out
// after the busy one, not overwritten by its answer.
TEST_F(PictureWorker, OnItsThreadARequestPostedWhileBusyIsCarriedOut) {
    std::thread worker = start_worker(27);
    song_pic_request(0, 3 * 65536, 27, true);
    for (int i = 0; i < 1000 && g_songlist_pic_flag.load() == PIC_SONGS_REQUEST; i++) plat_real_sleep_ms(1);
    g_singer_song_limit = 0;
    g_songlist_pic_flag = PIC_SINGER_PICTURES_REQUEST;  // while the songs are drawn, or just after
    song_pic_wake();
    EXPECT_TRUE(singer_pic_wait_done());
    song_pic_request(1, 0, 9, true);
    EXPECT_TRUE(song_pic_wait_done());
    end_worker(worker);
}

// The worker on its thread with nothing asked of it waits for a request (a look every 10 ms would
// be a hundred wake-ups a second of a machine that turns no page); a request wakes it at once: it
// takes it within milliseconds, however long the pictures then take.
TEST_F(PictureWorker, OnItsThreadItWaitsForARequestAndTakesItAtOnce) {
    std::thread worker = start_worker(9);
    EXPECT_TRUE(song_pic_wait_idle());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // its first look is over
    const long before = thread_wakeups("picture worker");
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_LE(thread_wakeups("picture worker") - before, 2);
    // Taken at once, three times, each a while after the last (a look once a second would take
    // each within 300 ms only by chance).
    for (int round = 0; round < 3; round++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const uint64_t asked = plat_real_ms();
        song_pic_request(1, 0, 9, true);
        while (g_songlist_pic_flag.load() == PIC_SONGS_REQUEST && plat_real_ms() - asked < 5000) plat_real_sleep_ms(1);
        EXPECT_LT(plat_real_ms() - asked, 300u) << "round " << round << ": the worker waited for its look";
        EXPECT_TRUE(song_pic_wait_done());
    }
    end_worker(worker);
}

// The catalogue reloaded on the main thread while the worker composes singer pages from it: the
// worker copies each page's records under the catalogue lock, so every tile shows one whole
// record of one generation ("1111" with its own picture, or "9999" with the group picture); a
// torn number ("1199", "9911") would show the male or female picture.
TEST_F(SingerPage, ReloadOnTheMainThreadWhileTheWorkerReads) {
    raw("/mnt/vod_tolm/vexo/singer/1111.pcx", 132, 140, kOwn);
    use_singers(12);
    auto reload = [&](int generation) {
        CatalogueEdit edit(g_catalogue_lock);
        for (SINGERDATA& s : table) memcpy(s.sno, generation % 2 ? "9999" : "1111", 4);
    };
    reload(0);
    PictureWorkerDouble::remove();
    plat_clock_set_manual(false);
    g_songlist_pic_stop = false;
    std::thread worker(vexo_songlist_proc_pic, nullptr);
    int generation = 0;
    for (int round = 0; round < 20; round++) {
        ASSERT_TRUE(song_pic_wait_idle());
        g_singer_song_mode = 0;
        g_singer_song_page = 0;
        g_singer_song_limit = 12;
        g_songlist_pic_flag = PIC_SINGER_PAGE_REQUEST;
        song_pic_wake();
        for (int k = 0; k < 100000 && g_songlist_pic_flag.load() != PIC_SINGERS_DONE; k++) reload(++generation);
        ASSERT_TRUE(singer_pic_wait_done());
        for (int i = 0; i < 12; i++) {
            const uint32_t seen = tile(1, i, 66, 70);
            EXPECT_TRUE(seen == kOwn || seen == kGroup) << "round " << round << " tile " << i << ": " << std::hex << seen;
        }
    }
    g_songlist_pic_stop = true;
    song_pic_wake();
    worker.join();
    g_songlist_pic_stop = false;
    plat_clock_set_manual(true);
}
