#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/catalogue/catalogue_machine.h"
#include "platform/host/plat_fs.h"
#include "tools/catalogue_gen.h"

namespace {
std::string padded(const std::string& name) { return name + std::string(10 - name.size(), ' '); }

// One line of a singer file: number, name, first initial, CR LF.
std::string line(const char* sno, const std::string& name, char initial = 'X') {
    return std::string(sno, 4) + padded(name) + initial + "\r\n";
}

// Songs naming the given singers, as the local block.
void songs_by(const std::vector<std::string>& singers) {
    g_local_song_cnt = 0;
    for (const std::string& s : singers) {
        char number[9];
        snprintf(number, sizeof number, "%08u", 10000000 + g_local_song_cnt);
        SONGDATA row = make_song(number, "SONG", '4', '1', s.c_str());
        memcpy(row.SingerWord, "INI  ", 5);
        g_SongData[g_local_song_cnt++] = row;
    }
}

std::vector<std::string> table_names() {
    std::vector<std::string> names;
    for (int i = 0; i < g_TotalSinger; i++) {
        std::string n(g_SingerData[i].sname, 10);
        names.push_back(n.substr(0, n.find_last_not_of(' ') + 1));
    }
    return names;
}

std::vector<std::string> table_numbers() {
    std::vector<std::string> numbers;
    for (int i = 0; i < g_TotalSinger; i++) numbers.push_back(std::string(g_SingerData[i].sno, 4));
    return numbers;
}

// A second drive, and no singer file anywhere.
void two_drives() {
    empty_catalogue(2, false);
    plat_remove("/mnt/vod_tolm/singer_vexo.txt");
}
}  // namespace

// Survivors keep the order of the file; a repeated name collapses to one row; singers no song
// names go; singers only songs name follow at the end; a number shared by two names keeps both.
TEST(SingerLoad, FileOrderNamesAndSongSingers) {
    CatalogueMachine m;
    m.root.write("/mnt/vod_tolm/singer_vexo.txt",
                 line("3001", "ZED") + line("1001", "anna") + line("2001", "BOB") + line("1002", "ZED") +
                     line("4001", "NOSONGS") + line("5001", "CARL") + line("5001", "DORA") + line("x001", "BAD"));
    songs_by({"ZED", "ANNA", "BOB", "CARL", "DORA", "EVE", "ANNA"});
    Open_Singer();
    EXPECT_EQ(table_names(), (std::vector<std::string>{"ZED", "ANNA", "BOB", "CARL", "DORA", "EVE"}));
    std::vector<std::string> numbers = table_numbers();
    EXPECT_EQ(std::vector<std::string>(numbers.begin() + 1, numbers.end() - 1),
              (std::vector<std::string>{"1001", "2001", "5001", "5001"}));
    EXPECT_EQ(numbers.back(), ">@@@");  // created from the song: no category, mixed key
    for (int i = 0; i < g_TotalSinger; i++) EXPECT_EQ(std::string(g_SingerData[i].spare, 5), "INI  ") << i;

    std::string wide = m.root.read("/mnt/vod_tolm/pad_singer_vexo_w.txt");
    std::string narrow = m.root.read("/mnt/vod_tolm/pad_singer_vexo.txt");
    ASSERT_EQ(wide.size(), 21u * g_TotalSinger);
    ASSERT_EQ(narrow.size(), 17u * g_TotalSinger);
    EXPECT_EQ(wide.substr(21, 21), "1001" + padded("ANNA") + "INI  \r\n");
    EXPECT_EQ(narrow.substr(17, 17), "1001" + padded("ANNA") + "I\r\n");
}

// "x999" with a blank name marks an empty slot of the singer editors in the data directory;
// on drive 2 the same line is an ordinary singer.
TEST(SingerLoad, BlankPlaceholderIsSkippedOnlyInTheDataDirectory) {
    struct Case {
        const char* file;
        std::string number;  // of the blank-named singer afterwards
    } cases[] = {{"/mnt/vod_tolm/singer_vexo.txt", ">@@@"}, {"/mnt/net2/vod_tolm/singer_vexo.txt", "1999"}};
    for (const Case& c : cases) {
        CatalogueMachine m;
        two_drives();
        m.root.write(c.file, line("1001", "ANNA") + line("1999", ""));
        songs_by({"ANNA", ""});
        Open_Singer();
        std::vector<std::string> names = table_names(), numbers = table_numbers();
        ASSERT_EQ(names.size(), 2u) << c.file;
        EXPECT_EQ(names[1], "") << c.file;
        EXPECT_EQ(numbers[1], c.number) << c.file;
    }
}

// Without the data directory's file the table stays as it was on a one-drive machine; with
// more drives their files are read.
TEST(SingerLoad, MissingDataFileKeepsTheTableOrReadsTheDrives) {
    CatalogueMachine m;
    m.root.write("/mnt/vod_tolm/singer_vexo.txt", line("1001", "ANNA"));
    songs_by({"ANNA", "BOB"});
    Open_Singer();
    ASSERT_EQ(table_names(), (std::vector<std::string>{"ANNA", "BOB"}));
    plat_remove("/mnt/vod_tolm/singer_vexo.txt");
    plat_remove("/mnt/vod_tolm/pad_singer_vexo.txt");
    Open_Singer();
    EXPECT_EQ(table_names(), (std::vector<std::string>{"ANNA", "BOB"}));
    EXPECT_FALSE(m.root.exists("/mnt/vod_tolm/pad_singer_vexo.txt"));

    two_drives();
    m.root.write("/mnt/net2/vod_tolm/singer_vexo.txt", line("2001", "CARL"));
    songs_by({"ANNA", "BOB", "CARL"});
    Open_Singer();
    EXPECT_EQ(table_names(), (std::vector<std::string>{"ANNA", "BOB", "CARL"}));
    EXPECT_TRUE(m.root.exists("/mnt/vod_tolm/pad_singer_vexo.txt"));
}

// The table block has room for every row the song singers add, on any reload.
TEST(SingerLoad, ReloadWithManySongSingersStaysInsideTheTable) {
    CatalogueMachine m;
    m.root.write("/mnt/vod_tolm/singer_vexo.txt", line("1001", "ANNA") + line("1002", "BOB"));
    songs_by({"ANNA"});
    Open_Singer();
    ASSERT_EQ(g_TotalSinger, 1);
    std::vector<std::string> singers{"ANNA", "BOB"};
    for (int i = 0; i < 24000; i++) singers.push_back("S" + std::to_string(100000 + i));
    songs_by(singers);
    Open_Singer();
    EXPECT_EQ(g_TotalSinger, 24002);
    EXPECT_EQ(table_names().back(), "S123999");
}

// The generated catalogue: its files' singers load once each, in file order, before the
// singers only songs name; the song table, which other threads read meanwhile at start-up,
// is not touched.
TEST(SingerLoad, GeneratedCatalogueKeepsFileSingersInFileOrder) {
    CatalogueMachine m;
    CatalogueShape shape;
    shape.data_songs = 2000;
    shape.drive_songs = {1000};
    shape.singers = 150;
    shape.drive_singers = {50};
    shape.song_only_singers = 30;
    GeneratedCatalogue made = make_catalogue(shape);
    Open_Song();
    const std::string songs = bytes_of(g_SongData, g_local_song_cnt * sizeof(SONGDATA));
    Open_Singer();
    EXPECT_TRUE(bytes_of(g_SongData, g_local_song_cnt * sizeof(SONGDATA)) == songs);
    std::vector<std::string> names = table_names();
    std::vector<std::string> file_order;  // the file singers that songs name, in file order
    for (const std::string& s : made.singers) {
        bool named = false;
        for (uint32_t i = 0; i < g_local_song_cnt && !named; i++) named = std::string(g_SongData[i].Singer, 10) == s;
        std::string trimmed = s.substr(0, s.find_last_not_of(' ') + 1);
        if (named) file_order.push_back(trimmed);
    }
    ASSERT_GE(names.size(), file_order.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + (long)file_order.size()), file_order);
    EXPECT_GT(names.size(), file_order.size());  // song-only singers behind them
}
