#include <dirent.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "net/cloud/cloud_rows.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "tools/cloud_sheet_fuzz.h"

namespace {
const char kSheet[] = "/mnt/vod_tolm/song_server_list.txt";
const char kList[] = "/mnt/vod_tolm/song_vexo_diff_app.txt";

std::vector<std::string> list_numbers(const std::string& bytes) {
    std::vector<std::string> out;
    for (size_t i = 0; i + sizeof(SONGDATA) <= bytes.size(); i += sizeof(SONGDATA)) out.push_back(bytes.substr(i, 8));
    return out;
}

// Names of the data directory that begin with "file." (work files of a build).
int work_files(const TestRoot& root) {
    int n = 0;
    DIR* d = opendir(root.host("/mnt/vod_tolm").c_str());
    while (dirent* e = d ? readdir(d) : nullptr) n += strncmp(e->d_name, "file.", 5) == 0;
    if (d) closedir(d);
    return n;
}

// The local part sorted by number, as the builders' callers leave it.
void local_by_number(const std::vector<SONGDATA>& local) {
    CloudCatalogue::load(local, {});
    sort_song_no(g_SongData, (int)g_local_song_cnt, sizeof(SONGDATA), 8, 0);
}
}  // namespace

// The list holds the sheet's songs the local part lacks, ordered by language (blank last), word
// count and name; chunks merge into one list, equal songs in chunk order.
TEST(MissingSongs, ListOfTheSheetsSongsNotLocal) {
    CloudCatalogue m;
    local_by_number({make_song("10000001", "LOCAL", '1', '5')});
    const std::vector<SONGDATA> sheet = {
        make_song("20000001", "B", '2', '1'), make_song("10000001", "LOCAL", '1', '5'),
        make_song("20000002", "A", ' ', '1'), make_song("20000003", "A", '1', '2'),
        make_song("20000004", "B", '2', '1'),  // equal to the first one, in the second chunk
        make_song("../12345", "PATH", '1', '1'), make_song("20000005", "A", '1', '1'),
    };
    m.root.write(kSheet, sheet_of(sheet));
    for (unsigned chunk_rows : {200000u, 2u, 1u}) {
        std::vector<SONGDATA> scratch(chunk_rows);
        ASSERT_EQ(cloud_missing_list_build(chunk_rows, scratch.data()), 0) << chunk_rows;
        std::vector<std::string> got = list_numbers(m.root.read(kList));
        // Within one chunk the order of equal songs is the sort's own.
        if (chunk_rows > 2 && got.size() == 5 && got[2] == "20000004") std::swap(got[2], got[3]);
        const std::vector<std::string> expected = {"20000005", "20000003", "20000001", "20000004", "20000002"};
        EXPECT_EQ(got, expected) << chunk_rows;
        EXPECT_EQ(work_files(m.root), 0);
    }
    // The catalogue's own build, with the table as its scratch.
    ASSERT_EQ(get_cloud_different_song_list_file(), 0);
    EXPECT_EQ(list_numbers(m.root.read(kList)).size(), 5u);
}

// Nothing missing gives an empty list; no sheet or a work file that cannot be made keep the old.
TEST(MissingSongs, EmptyAndFailedBuilds) {
    CloudCatalogue m;
    local_by_number({make_song("10000001", "LOCAL")});
    for (const std::string& sheet : {std::string(), sheet_of({make_song("10000001", "LOCAL")})}) {
        m.root.write(kList, "old");
        m.root.write(kSheet, sheet);
        EXPECT_EQ(get_cloud_different_song_list_file(), 0);
        EXPECT_TRUE(m.root.exists(kList));
        EXPECT_EQ(m.root.read(kList), "");
        EXPECT_EQ(work_files(m.root), 0);
    }
    m.root.write(kList, "old");
    plat_remove(kSheet);
    EXPECT_EQ(get_cloud_different_song_list_file(), -1);
    EXPECT_EQ(m.root.read(kList), "old");

    // Every second chunk's name is taken by a directory: the first chunk is removed again.
    m.root.write(kSheet, sheet_of({make_song("20000001", "A"), make_song("20000002", "B")}));
    struct timeval now;
    plat_gettimeofday(&now);
    for (long t = now.tv_sec + 1; t < now.tv_sec + 60; t++) {
        ASSERT_EQ(plat_mkdir(("/mnt/vod_tolm/file." + std::to_string(t)).c_str()), 0);
    }
    SONGDATA scratch[1];
    EXPECT_EQ(cloud_missing_list_build(1, scratch), -1);
    EXPECT_EQ(m.root.read(kList), "old");
    DIR* d = opendir(m.root.host("/mnt/vod_tolm").c_str());
    while (dirent* e = readdir(d)) {
        if (strncmp(e->d_name, "file.", 5) == 0) {
            EXPECT_EQ(e->d_type, DT_DIR) << e->d_name;
        }
    }
    closedir(d);
}

// A deleted local song goes back to the cloud list when the sheet offers it.
TEST(MissingSongs, DeletedSongBackOnTheCloudSide) {
    CloudCatalogue m;
    m.root.write(kSheet, sheet_of({make_song("20000001", "A"), make_song("../12345", "PATH")}));
    m.root.write(kList, "");
    struct Case {
        const char* number;
        int result;
        size_t list_bytes;
    } cases[] = {{"20000001", 1, 68}, {"20000002", 0, 68}, {"../12345", 0, 68}};
    for (const Case& c : cases) {
        EXPECT_EQ(Ftp_Delete_Song(c.number), c.result) << c.number;
        EXPECT_EQ(m.root.read(kList).size(), c.list_bytes) << c.number;
    }
    EXPECT_EQ(m.root.read(kList).substr(0, 8), "20000001");
    EXPECT_EQ(g_CloudCount, 0u);  // the reload that follows counts the cloud part

    // No sheet yet (the cloud never delivered one): nothing to put back and nothing to complain of;
    // a sheet that is there but cannot be opened is still reported.
    plat_remove(kSheet);
    {
        CaptureFd err(2);
        EXPECT_EQ(Ftp_Delete_Song("20000001"), -1);
        EXPECT_EQ(err.finish(), "");
    }
    ASSERT_EQ(symlink("song_server_list.txt", m.root.host(kSheet).c_str()), 0);
    {
        CaptureFd err(2);
        EXPECT_EQ(Ftp_Delete_Song("20000001"), -1);
        EXPECT_NE(err.finish().find("Unable to open file '/mnt/vod_tolm/song_server_list.txt' for write \n"),
                  std::string::npos);
    }
    EXPECT_EQ(m.root.read(kList).size(), 68u);
}

// The sheet step's merge: the sheet takes its place, the catalogue is reloaded with the new
// cloud part and the merged version is recorded.
TEST(MissingSongs, SheetMessageMergesTheNewSheet) {
    CloudCatalogue m;
    CloudCatalogue::load({make_song("10000001", "LOCAL")}, {});
    m.root.write("/mnt/vod_tolm/pad_song_vexo.txt",
                 std::string((const char*)g_SongData, sizeof(SONGDATA)));
    m.root.write(std::string(kSheet) + ".bak", sheet_of({make_song("10000001", "LOCAL"), make_song("20000001", "A")}));
    song_txt_version_file_stru v{7, 100, 3};
    ASSERT_EQ(create_song_txt_version_file("/mnt/vod_tolm/song_txt_version_krpo.txt", &v), 0);
    g_SetupData.VGA_BG = 2;
    Cloud_Go_To_Home_Flag = 0;
    thread_comm_post(THREAD_COMM_CLOUD_SONG_LIST_DOWN_COMPLETE, nullptr);
    zav_main_thread_communicate();
    EXPECT_TRUE(m.root.exists(kSheet));
    EXPECT_EQ(g_local_song_cnt, 1u);
    EXPECT_EQ(g_CloudCount, 1u);
    EXPECT_EQ(CloudCatalogue::number(1), "20000001");
    EXPECT_EQ(g_SongData[1].MP3Background[2], 'S');
    EXPECT_EQ(hard_msg.SongAll, 1);
    ASSERT_EQ(read_song_txt_version_file("/mnt/vod_tolm/song_txt_version_krpo.txt", &v), 0);
    EXPECT_EQ(v.contrast_version, 7u);
    EXPECT_EQ(Cloud_Go_To_Home_Flag, 1);
    g_SetupData.VGA_BG = 0;
}

// The sheet fuzz target's seed and saved inputs run through its own entry point cleanly.
TEST(MissingSongs, SheetFuzzSeedAndSavedInputs) {
    CloudCatalogue m;
    const std::string seed = cloud_sheet_fuzz_seed();
    EXPECT_EQ(cloud_sheet_fuzz_one((const uint8_t*)seed.data(), seed.size()), 3u);
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(KVOD_SOURCE_DIR) + "/tests/net/cloud/sheet_corpus")) {
        const std::string bytes = read_host_file(entry.path());
        cloud_sheet_fuzz_one((const uint8_t*)bytes.data(), bytes.size());
        inputs++;
    }
    EXPECT_GE(inputs, 3);
    EXPECT_EQ(work_files(m.root), 0);
}
