// Deleting one song by its number: the lists of every drive, the chart lists, the media files,
// the history of the confirmation page, the list kept under its "1.txt" name, and deletions
// started from two threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/catalogue/song_data.h"
#include "core/safe_file.h"
#include "core/setup.h"
#include "library/delete_tool.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "support/test_root.h"
#include "tv_ui/tv_menu.h"

namespace {
const char* const kSuffixes[] = {"wmv", "dat", "mpg", "vob", "avi", "mp3", "mp4", "mkv", "wav", "avc"};

// A list record: the number, the name letter repeated, CR LF.
std::string rec(const std::string& no, int size, char name = 'a') {
    std::string r = no;
    r.resize((size_t)size - 2, name);
    return r + "\r\n";
}

std::string drive_dir(int d) { return "/mnt/net" + std::to_string(d) + "/vod_tolm/"; }

class NumberDelete : public ::testing::Test {
protected:
    TestRoot root;

    void SetUp() override { SetupPageFlag = 0; }
    void TearDown() override { SetupPageFlag = 0; }

    // Drives 1..count, each listing 00012345 and 12345678 with a neighbour that stays, the
    // media of both and of the neighbours; the charts list both.
    void drives(int count) {
        root.write("/tmp/mount_count", std::to_string(count));
        for (int d = 1; d <= count; d++) {
            const std::string dir = drive_dir(d);
            root.write(dir + "song_vexo.txt", rec("12344", 65) + rec("12345", 65, (char)('a' + d)) + rec("12346", 65));
            root.write(dir + "song_vexo_8.txt", rec("12345677", 173) + rec("12345678", 173, (char)('a' + d)) +
                                                    rec("00012345", 173));
            root.write(dir + "NewAddSong.txt", rec("12345", 65) + rec("54321", 65));
            root.write(dir + "NewAddSong_8.txt", rec("00012345", 68) + rec("12345678", 68) + rec("00054321", 68));
            for (const char* s : kSuffixes) {
                root.write("/mnt/net" + std::to_string(d) + "/song/1/23/12345." + s, "m");
                root.write("/mnt/net" + std::to_string(d) + "/song/12/34/56/12345678." + s, "m");
            }
            root.write("/mnt/net" + std::to_string(d) + "/song/1/23/12346.mpg", "m");
            root.write("/mnt/net" + std::to_string(d) + "/song/12/34/56/12345677.mpg", "m");
        }
        for (const char* chart : top_string_8)
            root.write(std::string("/mnt/vod_tolm/") + chart, rec("00012345", 68) + rec("12345678", 68) + rec("00099999", 68));
    }
    // True when the number's records and its files all went.
    bool remove(const char* no) {
        char sno[9];
        memcpy(sno, no, 9);
        const int records = Delete_HDD_Songtxt(sno);
        const int media = Proc_NumberDeleteSong(sno);
        return records == SONGS_DELETED && media == 0;
    }
    ino_t inode(const std::string& path) const {
        struct stat st {};
        return stat(root.host(path).c_str(), &st) == 0 ? st.st_ino : 0;
    }
    std::string history5() const { return root.read("/mnt/net1/vod_tolm/del_historylist.txt"); }
    std::string history8() const { return root.read("/mnt/net1/vod_tolm/del_historylist_8.txt"); }
};

TEST_F(NumberDelete, RecordsAndMediaLeaveEveryDrive) {
    const struct {
        const char* no;
        bool five;
    } cases[] = {{"00012345", true}, {"12345678", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.no);
        drives(3);
        const std::string before5 = root.read(drive_dir(1) + "song_vexo.txt");
        remove(c.no);
        for (int d = 1; d <= 3; d++) {
            const std::string dir = drive_dir(d);
            if (c.five) {
                EXPECT_EQ(root.read(dir + "song_vexo.txt"), rec("12344", 65) + rec("12346", 65));
                EXPECT_EQ(root.read(dir + "NewAddSong.txt"), rec("54321", 65));
                EXPECT_EQ(root.read(dir + "NewAddSong_8.txt"), rec("12345678", 68) + rec("00054321", 68));
                // Listed in the long list too, it leaves that one as well: no record of it stays.
                EXPECT_EQ(root.read(dir + "song_vexo_8.txt"), rec("12345677", 173) + rec("12345678", 173, (char)('a' + d)));
            } else {
                EXPECT_EQ(root.read(dir + "song_vexo_8.txt"), rec("12345677", 173) + rec("00012345", 173));
                EXPECT_EQ(root.read(dir + "NewAddSong.txt"), rec("12345", 65) + rec("54321", 65));
                EXPECT_EQ(root.read(dir + "NewAddSong_8.txt"), rec("00012345", 68) + rec("00054321", 68));
                if (d == 1) {
                    EXPECT_EQ(root.read(dir + "song_vexo.txt"), before5);
                }
            }
            const std::string song = "/mnt/net" + std::to_string(d) + "/song/";
            const std::string gone = c.five ? song + "1/23/12345." : song + "12/34/56/12345678.";
            const std::string kept = c.five ? song + "12/34/56/12345678." : song + "1/23/12345.";
            for (const char* s : kSuffixes) {
                EXPECT_FALSE(root.exists(gone + s)) << gone << s;
                EXPECT_TRUE(root.exists(kept + s)) << kept << s;
            }
            EXPECT_TRUE(root.exists(song + "1/23/12346.mpg"));
            EXPECT_TRUE(root.exists(song + "12/34/56/12345677.mpg"));
        }
        const std::string other = c.five ? "12345678" : "00012345";
        for (const char* chart : top_string_8)
            EXPECT_EQ(root.read(std::string("/mnt/vod_tolm/") + chart), rec(other, 68) + rec("00099999", 68)) << chart;
        // Not on the confirmation page: no history.
        EXPECT_FALSE(root.exists(drive_dir(1) + "del_historylist.txt"));
        EXPECT_FALSE(root.exists(drive_dir(1) + "del_historylist_8.txt"));
    }
}

// A list that does not hold the number is not written at all (on a full disk nothing could fail
// for it); a list that does keeps its old copy under its "1.txt" name.
TEST_F(NumberDelete, ANumberOnNoDriveLeavesTheListsAsTheyAre) {
    drives(2);
    const std::string list = drive_dir(1) + "song_vexo_8.txt";
    const std::string before = root.read(list);
    const ino_t old_inode = inode(list);
    remove("87654321");
    EXPECT_EQ(root.read(list), before);
    EXPECT_EQ(inode(list), old_inode);
    EXPECT_FALSE(root.exists(list + "1.txt"));
    // The next deletion moves the "1.txt" name on to the list it finds.
    remove("12345678");
    EXPECT_EQ(root.read(list + "1.txt"), before);
    EXPECT_EQ(inode(list + "1.txt"), old_inode);  // the old list itself, not a copy
    EXPECT_FALSE(root.exists(list + "1.txt.link"));
    remove("12345677");
    EXPECT_EQ(root.read(list + "1.txt"), rec("12345677", 173) + rec("00012345", 173));
    EXPECT_EQ(root.read(list), rec("00012345", 173));
}

TEST_F(NumberDelete, TheConfirmationPageKeepsHistoryOtherThreadsNever) {
    drives(2);
    SetupPageFlag = 560;
    remove("12345678");
    // One entry a drive that listed it, each byte for byte its list record.
    EXPECT_EQ(history8(), rec("12345678", 173, 'b') + rec("12345678", 173, 'c'));
    // The same deletion from a worker thread while the page stands leaves no history.
    drives(2);
    std::thread worker([this] { remove("12345678"); });
    worker.join();
    EXPECT_EQ(history8().size(), 2u * 173);
    EXPECT_EQ(root.read(drive_dir(2) + "song_vexo_8.txt"), rec("12345677", 173) + rec("00012345", 173));
}

TEST_F(NumberDelete, HistorySizesCountTheDeletedSongs) {
    root.write("/tmp/mount_count", "1");
    std::string five, eight;
    for (const char* no : {"11111", "22222", "33333", "44444"}) five += rec(no, 65, 'q');
    for (const char* no : {"10000001", "10000002", "10000003"}) eight += rec(no, 173, 'r');
    root.write(drive_dir(1) + "song_vexo.txt", five);
    root.write(drive_dir(1) + "song_vexo_8.txt", eight);
    SetupPageFlag = 560;
    for (const char* no : {"00011111", "00022222", "00033333", "10000001", "10000003"}) remove(no);
    EXPECT_EQ(history5().size(), 195u);
    EXPECT_EQ(history8().size(), 346u);
    EXPECT_EQ(history5().substr(65, 65), rec("22222", 65, 'q'));
    EXPECT_EQ(history8().substr(173), rec("10000003", 173, 'r'));
    EXPECT_EQ(root.read(drive_dir(1) + "song_vexo.txt"), rec("44444", 65, 'q'));
    EXPECT_EQ(root.read(drive_dir(1) + "song_vexo_8.txt"), rec("10000002", 173, 'r'));
}

TEST_F(NumberDelete, NumbersThatAreNotEightDigitsReachNoFileOrPath) {
    drives(1);
    root.write("/mnt/net1/song/1/23/12345..mpg", "m");
    const std::string list = drive_dir(1) + "song_vexo.txt";
    const std::string before = root.read(list);
    for (const char* bad : {"0001234/", "000../..", "0001234 ", "1234567\xB0"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(remove(bad));
        EXPECT_EQ(root.read(list), before);
        EXPECT_FALSE(root.exists(list + "1.txt"));
    }
    EXPECT_TRUE(root.exists("/mnt/net1/song/1/23/12345..mpg"));
}

namespace {
void power_cut() { _exit(0); }
}  // namespace

TEST_F(NumberDelete, APowerCutBeforeTheCommitLeavesTheOldListWhole) {
    drives(1);
    const std::string list = drive_dir(1) + "song_vexo_8.txt";
    const std::string before = root.read(list);
    EXPECT_EXIT(
        {
            safe_file_set_before_rename_hook(power_cut);
            remove("12345678");
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(root.read(list), before);
    EXPECT_EQ(root.read(list + "1.txt"), before);
    // The next deletion clears what the cut left and edits the list as usual.
    remove("12345678");
    EXPECT_EQ(root.read(list), rec("12345677", 173) + rec("00012345", 173));
}

// A cloud-thread deletion while the TV deletes another song: both finish, neither record is
// lost or left.
TEST_F(NumberDelete, DeletionsFromTwoThreadsBothComplete) {
    root.write("/tmp/mount_count", "2");
    std::string list;
    for (int i = 0; i < 400; i++) list += rec(std::to_string(20000000 + i), 173);
    for (int d = 1; d <= 2; d++) root.write(drive_dir(d) + "song_vexo_8.txt", list);
    std::atomic<bool> go{false};
    std::thread cloud([&] {
        while (!go) std::this_thread::yield();
        for (int i = 0; i < 20; i += 2) remove(std::to_string(20000000 + i).c_str());
    });
    go = true;
    for (int i = 1; i < 20; i += 2) remove(std::to_string(20000000 + i).c_str());
    cloud.join();
    std::string expected;
    for (int i = 20; i < 400; i++) expected += rec(std::to_string(20000000 + i), 173);
    for (int d = 1; d <= 2; d++) EXPECT_EQ(root.read(drive_dir(d) + "song_vexo_8.txt"), expected) << d;
}
}  // namespace
