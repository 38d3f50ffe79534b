#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <string>
#include <vector>

#include "core/catalogue/catalogue_machine.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_mount.h"
#include "tools/catalogue_gen.h"

namespace {
std::string five(const SONGDATA& s) { return bytes_of((const char*)&s + 3, sizeof(SONGDATA_5)); }
std::string eight(const SONGDATA& s) {
    SONGDATA_8 w;
    song_txt_to_8(&s, &w);
    return bytes_of(&w, sizeof w);
}

std::string name_of(const SONGDATA& s) {
    std::string n(s.SongName, 20);
    return n.substr(0, n.find_last_not_of(' ') + 1);
}

// Mandarin, Cantonese and Minnan first, each part by word count and name.
::testing::AssertionResult in_catalogue_order(const SONGDATA* song, uint32_t count) {
    auto part = [](const SONGDATA& s) { return s.Language >= '1' && s.Language <= '3' ? 0 : 1; };
    for (uint32_t i = 1; i < count; i++) {
        int a = part(song[i - 1]), b = part(song[i]);
        if (a > b || (a == b && cmp_song(&song[i - 1], &song[i]) > 0))
            return ::testing::AssertionFailure() << "rows " << i - 1 << " and " << i;
    }
    return ::testing::AssertionSuccess();
}
}  // namespace

TEST(CatalogueLoad, NoListsAnywhereGiveAnEmptyCatalogue) {
    CatalogueMachine m;
    m.root.write("/mnt/vod_tolm/.keep", "");
    EXPECT_EQ(Open_Song(), 0);
    EXPECT_EQ(read_cloud_song_list(), 0u);
    mark_server_new_song();
    write_pad_cloud_new_song_file_from_mem();
    EXPECT_EQ(g_local_song_cnt, 0u);
    EXPECT_EQ(g_CloudCount, 0u);
    EXPECT_TRUE(m.root.exists("/mnt/vod_tolm/pad_song_vexo.txt"));
    EXPECT_EQ(m.root.read("/mnt/vod_tolm/pad_song_vexo.txt"), "");
    EXPECT_TRUE(m.root.exists("/mnt/vod_tolm/pad_newsong_server.txt"));
    EXPECT_EQ(m.root.read("/mnt/vod_tolm/pad_newsong_server.txt"), "");
}

// Of rows with the same number the first loaded stays: the data directory before the drives,
// the five-digit list before the eight-digit one, a lower drive before a higher one.
TEST(CatalogueLoad, RepeatedNumbersKeepTheFirstLoadedRow) {
    CatalogueMachine m;
    empty_catalogue(3, false);
    std::string data5, data8, net2_5, net2_8, net3_8;
    data5 += five(make_song("00012345", "DATA5"));
    data8 += eight(make_song("00012345", "DATA8"));
    data8 += eight(make_song("12345678", "DATA8"));
    net2_8 += eight(make_song("12345678", "NET2"));
    net2_8 += eight(make_song("22345678", "NET2"));
    net3_8 += eight(make_song("22345678", "NET3"));
    net2_5 += five(make_song("00054321", "NET2"));
    data8 += eight(make_song("00054321", "DATA8"));
    m.root.write("/mnt/vod_tolm/song_vexo.txt", data5);
    m.root.write("/mnt/vod_tolm/song_vexo_8.txt", data8);
    m.root.write("/mnt/net2/vod_tolm/song_vexo.txt", net2_5);
    m.root.write("/mnt/net2/vod_tolm/song_vexo_8.txt", net2_8);
    m.root.write("/mnt/net3/vod_tolm/song_vexo_8.txt", net3_8);
    Open_Song();
    ASSERT_EQ(g_local_song_cnt, 4u);
    struct Want {
        const char* number;
        const char* from;
    } wants[] = {{"00012345", "DATA5"}, {"12345678", "DATA8"}, {"22345678", "NET2"}, {"00054321", "DATA8"}};
    for (const Want& w : wants) {
        int at = search_song_by_no(g_SongData, (int)g_local_song_cnt, w.number);
        ASSERT_GE(at, 0) << w.number;
        EXPECT_EQ(name_of(g_SongData[at]), w.from) << w.number;
    }
}

TEST(CatalogueLoad, WordCountsAreNormalised) {
    struct Case {
        const char* name;
        char cnt, want;
    } cases[] = {
        {"ABCDEFGHIJKLMNOPQRST", '8', ':'},  // the name fills all 20 bytes
        {"ABCDEFGHIJKLMNOPQR", '8', '9'},    // bytes 16 and 17 used, 18 blank
        {"ABCDEFGHIJKLMNOPQRS", '9', '9'},   // byte 19 blank
        {"ABCDEFGHIJKLMNOP", '8', '8'},
        {"AB", '5', '5'},
        {"AB", '0', ';'},
        {"AB", 'A', ';'},
        {"AB", ':', ':'},
    };
    CatalogueMachine m;
    std::string list;
    int serial = 0;
    for (const Case& c : cases) {
        char number[9];
        snprintf(number, sizeof number, "%08d", 10000000 + serial++);
        list += eight(make_song(number, c.name, '4', c.cnt));
    }
    m.root.write("/mnt/vod_tolm/song_vexo_8.txt", list);
    Open_Song();
    ASSERT_EQ(g_local_song_cnt, std::size(cases));
    serial = 0;
    for (const Case& c : cases) {
        char number[9];
        snprintf(number, sizeof number, "%08d", 10000000 + serial++);
        int at = search_song_by_no(g_SongData, (int)g_local_song_cnt, number);
        ASSERT_GE(at, 0);
        EXPECT_EQ(g_SongData[at].SongCnt, c.want) << c.name << " " << c.cnt;
    }
}

// A generated catalogue on three drives with a cloud block: every song is there once, both
// blocks are in catalogue order, cloud rows carry 'S', and the tablet gets the local block.
TEST(CatalogueLoad, GeneratedCatalogueLoadsWholeAndInOrder) {
    CatalogueMachine m;
    CatalogueShape shape;
    shape.data_songs = 300;
    shape.drive_songs = {200, 100};
    shape.cloud_songs = 80;
    shape.singers = 40;
    GeneratedCatalogue made = make_catalogue(shape);
    Open_Song();
    EXPECT_EQ(read_cloud_song_list(), 80u);
    ASSERT_EQ(g_local_song_cnt, (uint32_t)made.local_songs);
    EXPECT_TRUE(in_catalogue_order(g_SongData, g_local_song_cnt));
    EXPECT_TRUE(in_catalogue_order(g_SongData + g_local_song_cnt, g_CloudCount));
    for (uint32_t i = 0; i < g_local_song_cnt + g_CloudCount; i++) {
        EXPECT_EQ(g_SongData[i].MP3Background[2], i < g_local_song_cnt ? ' ' : 'S') << i;
        EXPECT_TRUE(g_SongData[i].SongCnt >= '1' && g_SongData[i].SongCnt <= ';') << i;
    }
    EXPECT_EQ(m.root.read("/mnt/vod_tolm/pad_song_vexo.txt"), bytes_of(g_SongData, g_local_song_cnt * sizeof(SONGDATA)));
    EXPECT_EQ(m.commands(), "");  // the drives were mounted already

    // A reload of the unchanged lists gives the same table.
    std::string before = bytes_of(g_SongData, (g_local_song_cnt + g_CloudCount) * sizeof(SONGDATA));
    Open_Song();
    read_cloud_song_list();
    EXPECT_EQ(bytes_of(g_SongData, (g_local_song_cnt + g_CloudCount) * sizeof(SONGDATA)), before);
}

// The generator on a root whose drive 1 keeps its lists in a folder of its own, and on one that a
// machine has started, where drive 1's list folder is the data directory under a second name:
// the machine loads every song the generator says it wrote, and only drive 1's own folder gets
// (empty) lists.
TEST(CatalogueLoad, GeneratedCatalogueLoadsWholeWhereDriveOnesListsAreTheDataDirectory) {
    for (const bool linked : {false, true}) {
        CatalogueMachine m;
        if (linked) {
            make_machine_dirs("/mnt/net1");
            ASSERT_EQ(symlink("../vod_tolm", m.root.host("/mnt/net1/vod_tolm").c_str()), 0);
        }
        CatalogueShape shape;
        shape.data_songs = 120;
        shape.drive_songs = {60};
        GeneratedCatalogue made = make_catalogue(shape);
        EXPECT_EQ(made.drive1_is_data_dir, linked);
        std::vector<std::string> dirs;
        for (const GeneratedCatalogue::Lists& l : made.lists) dirs.push_back(l.dir);
        const std::vector<std::string> written =
            linked ? std::vector<std::string>{"/mnt/vod_tolm", "/mnt/net2/vod_tolm"}
                   : std::vector<std::string>{"/mnt/vod_tolm", "/mnt/net1/vod_tolm", "/mnt/net2/vod_tolm"};
        EXPECT_EQ(dirs, written);
        Open_Song();
        EXPECT_EQ(made.local_songs, 180);
        EXPECT_EQ(g_local_song_cnt, (uint32_t)made.local_songs) << (linked ? "linked" : "separate");
    }
}

// A load rewrites the tablet copies (song list, new songs, both singer lists) only when their
// bytes change: a reload of unchanged lists leaves the very files of the load before.
TEST(CatalogueLoad, TabletCopiesAreRewrittenOnlyWhenTheyChange) {
    CatalogueMachine m;
    CatalogueShape shape;
    shape.data_songs = 300;
    shape.drive_songs = {200};
    shape.cloud_songs = 80;
    shape.server_new_songs = 10;
    shape.singers = 40;
    make_catalogue(shape);
    const char* const copies[] = {"/mnt/vod_tolm/pad_song_vexo.txt", "/mnt/vod_tolm/pad_newsong_server.txt",
                                  "/mnt/vod_tolm/pad_singer_vexo_w.txt", "/mnt/vod_tolm/pad_singer_vexo.txt"};
    auto load = [] {
        Open_Song();
        read_cloud_song_list();
        mark_server_new_song();
        write_pad_cloud_new_song_file_from_mem();
        Open_Singer();
    };
    auto files = [&] {
        std::vector<std::pair<ino_t, std::string>> out;
        for (const char* path : copies) {
            struct stat st;
            EXPECT_EQ(stat(m.root.host(path).c_str(), &st), 0) << path;
            out.push_back({st.st_ino, m.root.read(path)});
        }
        return out;
    };
    load();
    const auto first = files();
    EXPECT_EQ(first[0].second, bytes_of(g_SongData, g_local_song_cnt * sizeof(SONGDATA)));
    EXPECT_EQ(first[1].second.size(), 10 * sizeof(SONGDATA_8));
    EXPECT_EQ(first[2].second.size(), g_TotalSinger * 21u);
    load();
    EXPECT_EQ(files(), first);

    // One song less in the data directory's list: the song copy is replaced, the rest stay.
    std::string list = m.root.read("/mnt/vod_tolm/song_vexo.txt");
    m.root.write("/mnt/vod_tolm/song_vexo.txt", list.substr(0, list.size() - sizeof(SONGDATA_5)));
    load();
    const auto after = files();
    EXPECT_NE(after[0].first, first[0].first);
    EXPECT_EQ(after[0].second, bytes_of(g_SongData, g_local_song_cnt * sizeof(SONGDATA)));
    EXPECT_EQ(after[0].second.size() + sizeof(SONGDATA), first[0].second.size());
    EXPECT_EQ(after[1], first[1]);
}

// At power-on the first load waits for a second drive, up to twice a second, and only while
// the drives are not known yet (a disk spinning up); later loads don't wait.
TEST(CatalogueLoad, FirstLoadWaitsForASecondDriveOnlyWhileTheDrivesComeUp) {
    struct Case {
        int drives;
        unsigned spin_up_ms;
        uint64_t first_wait;
    } cases[] = {{1, 0, 0}, {2, 0, 0}, {1, 1500, 1500}, {1, 5000, 2000}, {2, 5000, 1000}};
    for (const Case& c : cases) {
        CatalogueMachine m;
        empty_catalogue(c.drives, false);
        plat_drives_set_spin_up(c.spin_up_ms);
        uint64_t t0 = plat_clock_ms();
        Open_Song();
        EXPECT_EQ(plat_clock_ms() - t0, c.first_wait) << c.drives << " drives, spin-up " << c.spin_up_ms;
        t0 = plat_clock_ms();
        Open_Song();
        EXPECT_EQ(plat_clock_ms() - t0, 0u) << c.drives;
        plat_drives_set_spin_up(0);
    }
}

// At start-up a five-digit song found in a drive's eight-digit list moves back to its
// five-digit list; both lists come out sorted by number without repeats.
TEST(CatalogueRepair, FiveDigitSongsMoveBackToTheirList) {
    CatalogueMachine m;
    empty_catalogue(3, false);
    std::string net2_8 = eight(make_song("12345678", "B")) + eight(make_song("00012345", "MOVED")) +
                         eight(make_song("12345670", "A")) + eight(make_song("12345678", "REPEAT"));
    m.root.write("/mnt/net2/vod_tolm/song_vexo_8.txt", net2_8);
    m.root.write("/mnt/net2/vod_tolm/song_vexo.txt", five(make_song("00099999", "OLD")));
    std::string net3_8 = eight(make_song("22222222", "C"));  // nothing to repair
    m.root.write("/mnt/net3/vod_tolm/song_vexo_8.txt", net3_8);
    plat_remove("/mnt/net1/vod_tolm/song_vexo_8.txt");

    Update_SongFile();
    std::vector<SONGDATA> rows(8);
    ASSERT_EQ(read_song_txt_5("/mnt/net2/vod_tolm/song_vexo.txt", rows.data(), 8), 2);
    EXPECT_EQ(bytes_of(rows[0].SongNo, 8), "00012345");
    EXPECT_EQ(name_of(rows[0]), "MOVED");
    EXPECT_EQ(bytes_of(rows[1].SongNo, 8), "00099999");
    ASSERT_EQ(read_song_txt_8("/mnt/net2/vod_tolm/song_vexo_8.txt", rows.data(), 8), 2);
    EXPECT_EQ(bytes_of(rows[0].SongNo, 8), "12345670");
    EXPECT_EQ(bytes_of(rows[1].SongNo, 8), "12345678");
    EXPECT_EQ(name_of(rows[1]), "B");
    EXPECT_EQ(m.root.read("/mnt/net2/vod_tolm/test.txt"), "Rebulild 1\n");
    EXPECT_EQ(m.root.read("/mnt/net2/vod_tolm/song_vexo_8.txt_test"), m.root.read("/mnt/net2/vod_tolm/song_vexo_8.txt"));

    EXPECT_EQ(m.root.read("/mnt/net3/vod_tolm/song_vexo_8.txt"), net3_8);
    EXPECT_FALSE(m.root.exists("/mnt/net3/vod_tolm/test.txt"));
    EXPECT_TRUE(m.root.exists("/mnt/net1/vod_tolm/song_vexo_8.txt"));  // created empty
}

// A USB disk without song lists is plugged as drive 2: the lists' check and the load leave it as
// it is, with no command that could only fail on it (a touch in a folder it does not have); a
// drive that holds lists still gets the missing one made empty.
TEST(CatalogueRepair, ADriveWithoutListsIsLeftAsItIs) {
    CatalogueMachine m;
    empty_catalogue(3, false);
    std::filesystem::remove_all(m.root.host("/mnt/net2/vod_tolm"));
    plat_remove("/mnt/net3/vod_tolm/song_vexo_8.txt");
    plat_remove("/mnt/net3/vod_tolm/song_vexo.txt");
    Update_SongFile();
    Open_Song();
    const std::string ran = m.commands();
    EXPECT_EQ(ran.find("/mnt/net2/"), std::string::npos) << ran;
    EXPECT_FALSE(m.root.exists("/mnt/net2/vod_tolm"));
    EXPECT_TRUE(m.root.exists("/mnt/net3/vod_tolm/song_vexo_8.txt")) << ran;
    EXPECT_TRUE(m.root.exists("/mnt/net3/vod_tolm/song_vexo.txt")) << ran;
}
