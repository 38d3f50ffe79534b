// The favourites store: its two files per member, what a load keeps, what a save writes, which
// member numbers may name files, and that a kill during a save never leaves a torn file.
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/host/plat_mount.h"
#include "core/setup.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_mount.h"
#include "support/song_records.h"
#include "support/test_root.h"
#include "vexo_vga/classic/favourites_store.h"

namespace {
// Tests the store without its pages: the list in memory is a global array with a count, and a save
// splits it over two files per member. The helpers fill or read that array directly and build the
// bytes expected on disk, so each direction is checked against raw file contents. Adding and
// removing save at once under g_Register_Number, while a plain save or load takes the member
// number as an argument. Later tests refuse the disk write, or kill a writer, and check that the
// list and files stay whole.
const std::string COLLECTION = "/mnt/vod_tolm/collection/";

class FavouritesStore : public ::testing::Test {
protected:
    TestRoot root;
    void SetUp() override {
        // Device paths such as /mnt/vod_tolm resolve below the test's own folder from here on.
        plat_set_root(root.dir().c_str());
        g_collection_song_count = 0;
        memset(g_Register_Number, 0, sizeof g_Register_Number);
    }
    // Changes only the memory: nothing is saved, and slots beyond the new count keep what they
    // held.
    static void set_list(const std::vector<int>& nos) {
        g_collection_song_count = 0;
        for (int no : nos) VGA_Collection_Song_List[g_collection_song_count++] = test_song_record(no);
    }
    // Reads the numbers as integers, so the stored "00012345" comes back as 12345.
    static std::vector<int> list() {
        std::vector<int> v;
        for (int i = 0; i < g_collection_song_count; i++)
            v.push_back(std::stoi(std::string(VGA_Collection_Song_List[i].SongNo, 8)));
        return v;
    }
    // The record without its first three bytes, which are the leading zeros of a short number: 68
    // - 3 = 65 bytes.
    static std::string five(int no) {
        const SONGDATA r = test_song_record(no);
        return std::string((const char*)&r + 3, 65);
    }
    static std::string eight(int no) {
        const SONGDATA r = test_song_record(no);
        return std::string((const char*)&r, 68);
    }
};

TEST_F(FavouritesStore, SaveSplitsByNumberWidthAndLoadReadsBothBack) {
    // Short and long numbers alternate, which shows that each file keeps the order of its own
    // songs.
    set_list({12345, 10002345, 54321, 20000001});
    EXPECT_TRUE(Vexo_VGA_Collection_Save("12345678"));
    EXPECT_EQ(root.read(COLLECTION + "love12345678.txt"), five(12345) + five(54321));
    EXPECT_EQ(root.read(COLLECTION + "love12345678_8.txt"), eight(10002345) + eight(20000001));
    struct stat st;
    ASSERT_EQ(stat(root.host(COLLECTION).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    Vexo_VGA_Make_Collection_List("12345678");
    // A load reads the five-digit file first, so the mixed order of the saved list is not
    // restored.
    EXPECT_EQ(list(), (std::vector<int>{12345, 54321, 10002345, 20000001}));
}

TEST_F(FavouritesStore, LoadDropsRepeatsWithinAFileAndStopsAtAShortRecordOrAFullList) {
    // The third record repeats the first and is dropped. The fourth has only 30 of its 65 bytes
    // and ends this file, yet the second file is still read.
    root.write(COLLECTION + "love55555.txt", five(1) + five(2) + five(1) + five(3).substr(0, 30));
    root.write(COLLECTION + "love55555_8.txt", eight(10000001) + eight(10000001) + eight(10000002));
    Vexo_VGA_Make_Collection_List("55555");
    EXPECT_EQ(list(), (std::vector<int>{1, 2, 10000001, 10000002}));
    std::string many;
    // More records than the list can hold, all with different numbers, so only the limit can stop
    // the load.
    for (int i = 0; i < 230; i++) many += eight(10000000 + i);
    root.write(COLLECTION + "love66666_8.txt", many);
    Vexo_VGA_Make_Collection_List("66666");
    EXPECT_EQ(g_collection_song_count, COLLECTION_MAX);
    // An unknown member has an empty list.
    Vexo_VGA_Make_Collection_List("77777");
    EXPECT_EQ(g_collection_song_count, 0);
}

TEST_F(FavouritesStore, OnlyDigitsNameFiles) {
    set_list({12345});
    for (const char* no : {"", "../../etc", "12a45", "123456789012", "12 45"}) {
        SCOPED_TRACE(no);
        EXPECT_FALSE(favourites_member_valid(no));
        EXPECT_FALSE(Vexo_VGA_Collection_Save(no));
        Vexo_VGA_Make_Collection_List(no);
        // Loading a refused number still empties the list. It is therefore filled again below, so
        // that the next save has something to refuse.
        EXPECT_EQ(g_collection_song_count, 0);
        set_list({12345});
    }
    EXPECT_FALSE(root.exists(COLLECTION + "love.txt"));
    EXPECT_FALSE(root.exists("/etc.txt"));
    // Eleven digits are accepted, while the twelve in the table above are refused.
    EXPECT_TRUE(favourites_member_valid("12345678901"));
}

TEST_F(FavouritesStore, AddRefusesRepeatsAndAFullListRemoveClosesTheGap) {
    strcpy(g_Register_Number, "24680");
    set_list({});
    EXPECT_EQ(favourites_add(test_song_record(7)), FavouriteAdd::Added);
    EXPECT_EQ(favourites_add(test_song_record(7)), FavouriteAdd::Present);
    EXPECT_EQ(favourites_add(test_song_record(10000008)), FavouriteAdd::Added);
    EXPECT_EQ(root.read(COLLECTION + "love24680.txt"), five(7));
    EXPECT_EQ(root.read(COLLECTION + "love24680_8.txt"), eight(10000008));
    EXPECT_EQ(favourites_remove(0), FavouriteRemove::Removed);
    // The removal before moved the second song to index 0, so index 1 now lies past the end.
    EXPECT_EQ(favourites_remove(1), FavouriteRemove::NotListed);
    EXPECT_EQ(list(), (std::vector<int>{10000008}));
    EXPECT_EQ(VGA_Collection_Song_List[1].SongNo[0], 0);  // nothing lingers behind the last
    std::vector<int> full;
    for (int i = 0; i < COLLECTION_MAX; i++) full.push_back(10000000 + i);
    set_list(full);
    // The number is new to the list, so only the full list can be the reason for the refusal.
    EXPECT_EQ(favourites_add(test_song_record(99999)), FavouriteAdd::Full);
}

// On a full data disk an add or a removal is taken back: the list stays as its files hold it, and
// the caller hears that it was not saved.
TEST_F(FavouritesStore, AChangeTheDiskRefusesIsTakenBack) {
    strcpy(g_Register_Number, "24680");
    set_list({10000001, 10000002, 10000003});
    ASSERT_TRUE(Vexo_VGA_Collection_Save("24680"));
    const std::string before = root.read(COLLECTION + "love24680_8.txt");
    // Leaves the data disk no free space, so saves fail until the setting is cleared.
    plat_mount_set_space("/mnt/vod_tolm", 0, 1u << 20);
    EXPECT_EQ(favourites_add(test_song_record(10000004)), FavouriteAdd::Unsaved);
    EXPECT_EQ(list(), (std::vector<int>{10000001, 10000002, 10000003}));
    // The slot used for the attempted add is blanked again, not merely left outside the count.
    EXPECT_EQ(VGA_Collection_Song_List[3].SongNo[0], 0);
    EXPECT_EQ(favourites_remove(1), FavouriteRemove::Unsaved);
    // The song returns to its old place in the middle, not to the end.
    EXPECT_EQ(list(), (std::vector<int>{10000001, 10000002, 10000003}));
    // An index past the end is reported as such even while the disk is full.
    EXPECT_EQ(favourites_remove(3), FavouriteRemove::NotListed);
    plat_mount_clear_space();
    EXPECT_EQ(root.read(COLLECTION + "love24680_8.txt"), before);
    // With room again both go through.
    EXPECT_EQ(favourites_remove(1), FavouriteRemove::Removed);
    EXPECT_EQ(favourites_add(test_song_record(10000004)), FavouriteAdd::Added);
    EXPECT_EQ(root.read(COLLECTION + "love24680_8.txt"), eight(10000001) + eight(10000003) + eight(10000004));
}

// The lists offer only favourites whose song the catalogue holds, local or in the cloud; the
// store keeps the others (a song recorded again, or its drive plugged again, comes back).
TEST_F(FavouritesStore, OnlySongsTheCatalogueHoldsAreOffered) {
    std::vector<SONGDATA> catalogue = {test_song_record(12345), test_song_record(10000008), test_song_record(20000001)};
    // The catalogue is a local vector, so the globals pointing at it are put back before the test
    // returns.
    SONGDATA* const saved = g_SongData;
    const uint32_t saved_local = g_local_song_cnt, saved_cloud = g_CloudCount;
    g_SongData = catalogue.data();
    g_local_song_cnt = 2;  // the last one is a cloud song
    g_CloudCount = 1;
    const struct {
        const char* what;
        std::vector<int> list;
        std::vector<bool> offered;
    } cases[] = {
        {"all held", {12345, 10000008}, {true, true}},
        {"a deleted song between two held", {12345, 54321, 10000008}, {true, false, true}},
        {"a cloud song is offered", {20000001, 77777}, {true, false}},
        {"none held", {1, 2, 3}, {false, false, false}},
        {"a number in both files", {12345, 12345}, {true, true}},
        {"empty", {}, {}},
    };
    for (const auto& c : cases) {
        set_list(c.list);
        // Only the entries below the list's count are read afterwards. The call returns how many
        // of them are true.
        bool offered[COLLECTION_MAX];
        const int n = favourites_offered(offered);
        int want = 0;
        for (size_t k = 0; k < c.offered.size(); k++) {
            EXPECT_EQ(offered[k], c.offered[k]) << c.what << ", entry " << k;
            want += c.offered[k] ? 1 : 0;
        }
        EXPECT_EQ(n, want) << c.what;
        // Filtering must not shorten the list itself, or the next save would lose the songs not
        // offered.
        EXPECT_EQ(g_collection_song_count, (int)c.list.size()) << c.what << ": the store keeps every entry";
    }
    g_SongData = saved;
    g_local_song_cnt = saved_local;
    g_CloudCount = saved_cloud;
}

// A writer killed at any moment leaves each file as the old or the new list, whole.
TEST_F(FavouritesStore, KillDuringSavesLeavesWholeFiles) {
    std::vector<int> a, b;
    for (int i = 0; i < 100; i++) {
        a.push_back(10000000 + i);
        b.push_back(20000000 + i);
    }
    set_list(a);
    ASSERT_TRUE(Vexo_VGA_Collection_Save("13579"));
    std::string old_a, new_b;
    // The complete files for both lists, 100 * 68 = 6800 bytes each. Being equally long, they are
    // told apart by content and not by size.
    for (int no : a) old_a += eight(no);
    for (int no : b) new_b += eight(no);
    for (int round = 0; round < 5; round++) {
        // The child saves the two lists in turn without end. It leaves through _exit on a failed
        // save, so that it never runs the parent's remaining test code.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (;;) {
                set_list(b);
                if (!Vexo_VGA_Collection_Save("13579")) _exit(1);
                set_list(a);
                if (!Vexo_VGA_Collection_Save("13579")) _exit(1);
            }
        }
        // Waits 20, 27, 34, 41 and 48 ms over the rounds, so that the kill falls at different
        // points of a save.
        usleep(20000 + 7000 * round);
        kill(pid, SIGKILL);
        int status = 0;
        // The file is read only once the child has ended, so no write can still be under way.
        waitpid(pid, &status, 0);
        const std::string got = root.read(COLLECTION + "love13579_8.txt");
        EXPECT_TRUE(got == old_a || got == new_b) << "round " << round << ": " << got.size() << " bytes";
    }
    // The next save clears what the killed writer left behind.
    set_list(a);
    EXPECT_TRUE(Vexo_VGA_Collection_Save("13579"));
    Vexo_VGA_Make_Collection_List("13579");
    EXPECT_EQ(list(), a);
    // Names starting with a dot are not counted. The two expected are the member's files, both
    // present although this list has no short number, and a visible leftover would make three.
    DIR* d = opendir(root.host(COLLECTION).c_str());
    ASSERT_NE(d, nullptr);
    int files = 0;
    while (dirent* e = readdir(d)) files += e->d_name[0] != '.';
    closedir(d);
    EXPECT_EQ(files, 2);
}
}  // namespace
