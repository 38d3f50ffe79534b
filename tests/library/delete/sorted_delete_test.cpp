// Removing many sorted numbers from the list files in one pass (each list replaced whole), and
// the closing step of the deletion from the TV song lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/boot/platform_init.h"
#include "core/catalogue/song_data.h"
#include "core/setup.h"
#include "library/delete_tool.h"
#include "support/bringup.h"
#include "support/song_records.h"
#include "support/test_root.h"
#include "tv_ui/setup/setup_menu.h"

namespace {
std::string rec(const std::string& no, int size, char name = 'a') {
    std::string r = no;
    r.resize((size_t)size - 2, name);
    return r + "\r\n";
}

std::string recs(const std::vector<std::string>& numbers, int size) {
    std::string all;
    for (const auto& no : numbers) all += rec(no, size);
    return all;
}

std::vector<SONGDATA> sorted_songs(const std::vector<std::string>& numbers) {
    std::vector<SONGDATA> songs;
    for (const auto& no : numbers) songs.push_back(test_song_record(std::stoi(no)));
    return songs;
}

using Routine = void (*)(char*, SONGDATA*, int);

TEST(SortedDelete, EachFormDropsTheListedNumbers) {
    TestRoot root;
    using V = std::vector<std::string>;
    const struct {
        Routine routine;
        int size;
        V file, listed, left;
        const char* tail;  // bytes of a short record at the end of the file
    } cases[] = {
        // Five-digit records are matched as "000" and their five characters.
        {delete_txt_5_song_in_sorted_data, 65, V{"11111", "22222", "33333"}, V{"00011111", "00033333"}, V{"22222"}, ""},
        {delete_txt_5_song_in_sorted_data, 65, V{"11111", "22222"}, V{"11111000", "22222000"}, V{"11111", "22222"}, ""},
        {delete_txt_mediam_song_in_sorted_data, 68, V{"00010000", "12345678", "20000000", "12345678"},
         V{"12345678"}, V{"00010000", "20000000"}, ""},
        {delete_txt_8_song_in_sorted_data, 173, V{"10000001", "10000002", "10000003"},
         V{"10000001", "10000002", "10000003"}, V{}, ""},
        {delete_txt_8_song_in_sorted_data, 173, V{"10000001", "10000002"}, V{}, V{"10000001", "10000002"}, ""},
        // An incomplete record at the end is lost at the truncation.
        {delete_txt_8_song_in_sorted_data, 173, V{"10000001", "10000002"}, V{"10000002"}, V{"10000001"}, "1000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " " + (c.file.empty() ? "" : c.file[0]) + " " + c.tail);
        root.write("/mnt/net1/vod_tolm/list.txt", recs(c.file, c.size) + c.tail);
        std::vector<SONGDATA> songs = sorted_songs(c.listed);
        char path[] = "/mnt/net1/vod_tolm/list.txt";
        c.routine(path, songs.data(), (int)songs.size());
        EXPECT_EQ(root.read("/mnt/net1/vod_tolm/list.txt"), recs(c.left, c.size));
    }
    // A missing file stays missing.
    std::vector<SONGDATA> songs = sorted_songs({"10000001"});
    char missing[] = "/mnt/net1/vod_tolm/none.txt";
    delete_txt_8_song_in_sorted_data(missing, songs.data(), 1);
    EXPECT_FALSE(root.exists(missing));
}

// Long lists go through in blocks: the kept records keep their order across block edges.
TEST(SortedDelete, ALongListKeepsEveryOtherRecordInOrder) {
    TestRoot root;
    std::vector<std::string> all, odd, even;
    for (int i = 0; i < 5000; i++) {
        const std::string no = std::to_string(30000000 + i);
        all.push_back(no);
        (i % 2 ? odd : even).push_back(no);
    }
    root.write("/mnt/net1/vod_tolm/song_vexo_8.txt", recs(all, 173));
    std::vector<SONGDATA> songs = sorted_songs(odd);
    char path[] = "/mnt/net1/vod_tolm/song_vexo_8.txt";
    delete_txt_8_song_in_sorted_data(path, songs.data(), (int)songs.size());
    EXPECT_EQ(root.read(path), recs(even, 173));
}

// The closing step of the list deletion: a catalogue of marked songs on two drives.
class RecordSongTxt : public ::testing::Test {
protected:
    TestRoot root;
    std::vector<SONGDATA> table = std::vector<SONGDATA>(SONG_TABLE_ROWS);

    void SetUp() override {
        Create_Surface();
        Change_Message();  // the active text tables
        g_SongData = table.data();
        g_local_song_cnt = 0;
        g_CloudCount = 0;
        ReadSongTxtFlag = 0;
        root.write("/tmp/mount_count", "2");
        Get_MountCount(0);
        // The loader reads drive 1's lists through the data directory: the same folder.
        std::filesystem::create_directories(root.host("/mnt/net1/vod_tolm"));
        std::filesystem::create_symlink("net1/vod_tolm", root.host("/mnt/vod_tolm"));
    }
    void TearDown() override {
        g_SongData = nullptr;
        g_local_song_cnt = 0;
        g_CloudCount = 0;
        close_bringup();
    }
    static void mark(const char* no, uint8_t marks) {
        for (uint32_t i = 0; i < g_local_song_cnt; i++)
            if (memcmp(g_SongData[i].SongNo, no, 8) == 0) g_SongData[i].Reserved[1] = (char)marks;
    }
    void lists(int drive, const std::vector<std::string>& five, const std::vector<std::string>& eight) {
        const std::string dir = "/mnt/net" + std::to_string(drive) + "/vod_tolm/";
        root.write(dir + "song_vexo.txt", recs(five, 65));
        root.write(dir + "NewAddSong.txt", recs(five, 65));
        root.write(dir + "song_vexo_8.txt", recs(eight, 173));
        std::vector<std::string> all;
        for (const auto& f : five) all.push_back("000" + f);
        all.insert(all.end(), eight.begin(), eight.end());
        root.write(dir + "NewAddSong_8.txt", recs(all, 68));
    }
    std::vector<std::string> numbers() const {
        std::vector<std::string> out;
        for (uint32_t i = 0; i < g_local_song_cnt; i++) out.emplace_back(g_SongData[i].SongNo, 8);
        std::sort(out.begin(), out.end());
        return out;
    }
};

// The picked songs left the lists and the drives when they were deleted: leaving the tool reads
// the catalogue again from the lists as they are, and edits none of them.
TEST_F(RecordSongTxt, LeavingTheToolReadsTheCatalogueAgain) {
    lists(1, {"11111", "33333"}, {"40000001"});
    lists(2, {}, {"50000001"});
    Open_Song();
    ASSERT_EQ(g_local_song_cnt, 4u);
    mark("00011111", 0x30);  // deleted: its rows stay in the table until the reload
    lists(1, {"33333"}, {"40000001"});
    const std::string before = root.read("/mnt/net1/vod_tolm/song_vexo_8.txt");
    MTDelete_Record_SongTxt();
    EXPECT_EQ(root.read("/mnt/net1/vod_tolm/song_vexo_8.txt"), before);
    EXPECT_EQ(root.read("/mnt/net1/vod_tolm/song_vexo.txt"), recs({"33333"}, 65));
    EXPECT_EQ(numbers(), (std::vector<std::string>{"00033333", "40000001", "50000001"}));
    EXPECT_EQ(ReadSongTxtFlag, 1u);
}
}  // namespace
