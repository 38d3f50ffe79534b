// Deleting songs whole: a full drive or a failed write keeps every song with its records and its
// files, a power cut at each step is finished or undone by the next start, and that start keeps
// its journal when it cannot finish; on a full disk the room kept aside at start takes the lists'
// copies, and a list not replaced keeps the journal for the next deletion.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <set>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <vector>

#include "core/safe_file.h"
#include "core/setup.h"
#include "library/delete/whole_delete.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_mount.h"
#include "strings/setting_unsaved_strings.h"
#include "strings/vexo_all_strings.h"
#include "support/full_data_disk.h"
#include "support/power_cuts.h"
#include "support/test_root.h"

namespace {
namespace fs = std::filesystem;
constexpr const char* kJournal = "/mnt/vod_tolm/song_delete_journal.txt";
constexpr const char* kRoom = "song_delete_room.dat";

std::string rec(const std::string& no, int size, char name = 'a') {
    std::string r = no;
    r.resize((size_t)size - 2, name);
    return r + "\r\n";
}

std::string dir_of(int d) { return "/mnt/net" + std::to_string(d) + "/vod_tolm/"; }
std::string media_of(int d, const std::string& no) {
    return "/mnt/net" + std::to_string(d) + "/song/" + no.substr(0, 2) + "/" + no.substr(2, 2) + "/" + no.substr(4, 2) +
           "/" + no + ".mpg";
}

// Names in a folder that a replacement left: "<name>.tmp<digits>".
std::vector<std::string> temporaries(const TestRoot& root, const std::string& dir) {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(root.host(dir), ec))
        if (e.path().filename().string().find(".tmp") != std::string::npos) found.push_back(e.path().filename().string());
    return found;
}

class WholeDelete : public ::testing::Test {
protected:
    TestRoot root;
    const std::vector<std::string> songs{"20000001", "20000002"};

    void SetUp() override {
        plat_mount_share_data_dir();  // drive 1's list folder is the data folder, as on the board
        g_SetupData.Language = '0';
        Change_Message();
        root.write("/tmp/mount_count", "2");
        for (int d = 1; d <= 2; d++) {
            std::string list;
            for (const char* no : {"20000001", "20000002", "20000003"}) list += rec(no, 173, (char)('a' + d));
            root.write(dir_of(d) + "song_vexo_8.txt", list);
            root.write(dir_of(d) + "NewAddSong_8.txt", rec("20000002", 68) + rec("20000003", 68));
            for (const char* no : {"20000001", "20000002", "20000003"}) root.write(media_of(d, no), std::string(8192, 'm'));
        }
        for (const char* chart : top_string_8) root.write(std::string("/mnt/vod_tolm/") + chart, rec("20000001", 68) + rec("20000003", 68));
        Get_MountCount(0);
    }
    void TearDown() override {
        plat_mount_clear_space();
        safe_file_set_before_rename_hook(nullptr);
    }
    // Each drive full but for free bytes; the room kept aside, where it is, counts as used.
    static void drives_full(unsigned long long free = 0) {
        for (const char* point : {"/mnt/net1", "/mnt/net2"}) plat_mount_set_space(point, free, 1ull << 30);
    }
    // The bytes the files of drive d hold (a file of two names once; drive 1 holds the data folder).
    unsigned long long drive_bytes(int d) const {
        std::set<std::pair<dev_t, ino_t>> seen;
        unsigned long long bytes = 0;
        std::vector<std::string> trees = {root.host("/mnt/net" + std::to_string(d))};
        if (d == 1) trees.push_back(root.host("/mnt/vod_tolm"));
        for (const std::string& tree : trees) {
            std::error_code ec;
            for (auto it = fs::recursive_directory_iterator(tree, ec); !ec && it != fs::recursive_directory_iterator();
                 it.increment(ec)) {
                struct stat st;
                if (lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && seen.insert({st.st_dev, st.st_ino}).second)
                    bytes += (unsigned long long)st.st_size;
            }
        }
        return bytes;
    }
    unsigned long long room_bytes(int d) const {
        std::error_code ec;
        const auto n = fs::file_size(root.host(dir_of(d) + kRoom), ec);
        return ec ? 0 : (unsigned long long)n;
    }
    // Every file of the songs' records and media, as they stand.
    std::vector<std::string> files() const {
        std::vector<std::string> all;
        for (int d = 1; d <= 2; d++) all.push_back(dir_of(d) + "song_vexo_8.txt"), all.push_back(dir_of(d) + "NewAddSong_8.txt");
        for (const char* chart : top_string_8) all.push_back(std::string("/mnt/vod_tolm/") + chart);
        return all;
    }
    std::vector<std::string> contents() const {
        std::vector<std::string> out;
        for (const std::string& f : files()) out.push_back(root.read(f));
        return out;
    }
    // Whether each song is listed anywhere and has a file anywhere: whole means both or neither.
    void expect_whole(const std::string& no, bool kept) const {
        SCOPED_TRACE(no);
        bool listed = false, filed = false;
        for (const std::string& f : files()) {
            const std::string bytes = root.read(f);
            const size_t size = f.find("song_vexo_8") != std::string::npos ? 173 : 68;
            for (size_t at = 0; at + size <= bytes.size(); at += size) listed = listed || bytes.compare(at, 8, no) == 0;
        }
        for (int d = 1; d <= 2; d++) filed = filed || root.exists(media_of(d, no));
        EXPECT_EQ(listed, kept);
        EXPECT_EQ(filed, kept);
        // Not half: every copy of its records and files is there or none is.
        for (int d = 1; d <= 2; d++) EXPECT_EQ(root.exists(media_of(d, no)), kept) << d;
    }
};

// A drive without room for a list's new copy (and none kept aside), or a data disk without room
// for the journal, or a replacement that fails: the deletion changes nothing and says why.
TEST_F(WholeDelete, AFailedWriteKeepsEverySongWholeAndSaysWhy) {
    const std::vector<std::string> before = contents();
    const struct {
        const char* what;
        std::function<void()> arm;
        int result;
        const char* said;
    } cases[] = {
        {"drive 2 full", [] { plat_mount_set_space("/mnt/net2", 100, 1ull << 30); }, SONGS_KEPT_NO_ROOM, "硬盘空间不足，未删除"},
        {"the data disk full", [] { plat_mount_set_space("/mnt/net1", 100, 1ull << 30); }, SONGS_KEPT_NO_ROOM,
         "硬盘空间不足，未删除"},
        {"a replacement that fails", [] { safe_file_set_before_rename_hook([] {
             std::error_code ec;
             for (const auto& e : fs::directory_iterator(std::string(plat_root()) + "/mnt/vod_tolm", ec))
                 if (e.path().filename().string().find(".tmp") != std::string::npos) fs::remove(e.path(), ec);
         }); },
         SONGS_KEPT_WRITE_FAILED, "写入失败，未删除"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int d = 1; d <= 2; d++) fs::remove(root.host(dir_of(d) + kRoom));  // none kept aside
        c.arm();
        const int result = songs_delete_whole(songs);
        plat_mount_clear_space();
        safe_file_set_before_rename_hook(nullptr);
        EXPECT_EQ(result, c.result);
        EXPECT_STREQ(songs_kept_text(result), c.said);
        EXPECT_EQ(contents(), before);
        for (const std::string& no : songs) expect_whole(no, true);
        for (int d = 1; d <= 2; d++) EXPECT_EQ(temporaries(root, dir_of(d)), std::vector<std::string>{}) << d;
        EXPECT_FALSE(root.exists(kJournal));
    }
    // With room, the same deletion goes whole.
    EXPECT_EQ(songs_delete_whole(songs), SONGS_DELETED);
    for (const std::string& no : songs) expect_whole(no, false);
    expect_whole("20000003", true);
    EXPECT_FALSE(root.exists(kJournal));
}

// The power goes at each replacement of a deletion (the journal's, then each list's): the next
// start leaves every song whole, deleted once the journal was down, kept before.
TEST_F(WholeDelete, APowerCutAtEachStepIsFinishedOrUndoneByTheNextStart) {
    static int cut_at, seen;
    const std::vector<std::string> before = contents();
    for (int step = 1; step <= 4; step++) {
        SCOPED_TRACE(testing::Message() << "cut at replacement " << step);
        SetUp();
        cut_at = step;
        seen = 0;
        EXPECT_EXIT(
            {
                safe_file_set_before_rename_hook([] {
                    if (++seen == cut_at) _exit(0);
                });
                (void)songs_delete_whole(songs);
                _exit(1);  // never reached: there are more replacements than the cut's step
            },
            ::testing::ExitedWithCode(0), "");
        // The next start.
        CaptureFd err(2);
        songs_delete_recover();
        const std::string said = err.finish();
        const bool journal_down = step > 1;
        for (const std::string& no : songs) expect_whole(no, !journal_down);
        expect_whole("20000003", true);
        if (!journal_down) {
            EXPECT_EQ(contents(), before);
        }
        EXPECT_EQ(said.find("song deletion cut short") != std::string::npos, journal_down) << said;
        for (int d = 1; d <= 2; d++) EXPECT_EQ(temporaries(root, dir_of(d)), std::vector<std::string>{}) << d;
        EXPECT_FALSE(root.exists(kJournal));
    }
}

// A start that cannot finish a deletion (no room for the lists' copies yet) keeps its journal and
// says so; the start after it, with room, finishes it.
TEST_F(WholeDelete, AStartThatCannotFinishKeepsTheJournalForTheNext) {
    root.write(kJournal, "20000002\r\n");
    plat_mount_set_space("/mnt/net2", 100, 1ull << 30);
    {
        CaptureFd err(2);
        songs_delete_recover();
        const std::string said = err.finish();
        EXPECT_NE(said.find("not finished: " + std::string(kJournal) + " kept for the next start"), std::string::npos) << said;
    }
    plat_mount_clear_space();
    EXPECT_TRUE(root.exists(kJournal));
    expect_whole("20000002", true);
    songs_delete_recover();
    EXPECT_FALSE(root.exists(kJournal));
    expect_whole("20000002", false);
    expect_whole("20000001", true);
}
// A full disk: the room kept aside at start takes the lists' copies and the journal, so the
// deletion frees its songs; without that room it still refuses, changing nothing.
TEST_F(WholeDelete, OnAFullDiskTheRoomKeptAsideLetsTheDeletionFreeItsSongs) {
    const struct {
        const char* what;
        bool room_kept;
        const char* full;  // the drive without a free byte, or null for both
        int result;
    } cases[] = {
        {"both drives full", true, nullptr, SONGS_DELETED},
        {"the data disk full", true, "/mnt/net1", SONGS_DELETED},
        {"drive 2 full", true, "/mnt/net2", SONGS_DELETED},
        {"both full, no room kept", false, nullptr, SONGS_KEPT_NO_ROOM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (int d = 1; d <= 2; d++) fs::remove(root.host(dir_of(d) + kRoom));
        if (c.room_kept) {
            songs_delete_room_keep();  // the start
            for (int d = 1; d <= 2; d++) ASSERT_GE(room_bytes(d), 1u << 20) << d;
        }
        const std::vector<std::string> before = contents();
        if (c.full != nullptr)
            plat_mount_set_space(c.full, 0, 1ull << 30);
        else
            drives_full();
        const int result = songs_delete_whole(songs);
        EXPECT_EQ(result, c.result);
        for (const std::string& no : songs) expect_whole(no, result != SONGS_DELETED);
        expect_whole("20000003", true);
        if (result != SONGS_DELETED) {
            EXPECT_EQ(contents(), before);
        }
        EXPECT_FALSE(root.exists(kJournal));
        for (int d = 1; d <= 2; d++) EXPECT_EQ(temporaries(root, dir_of(d)), std::vector<std::string>{}) << d;
        plat_mount_clear_space();
    }
}

// The room's bytes are the drive's: given up, they are free for the copies and no more; made
// again once the songs' files freed theirs.
TEST_F(WholeDelete, TheRoomKeptAsideIsSpentAndMadeAgainAsADiskWould) {
    songs_delete_room_keep();
    const unsigned long long room = room_bytes(1);
    ASSERT_GE(room, 1u << 20);
    struct statfs st;
    drives_full();
    ASSERT_EQ(plat_statfs("/mnt/vod_tolm", &st), 0);
    EXPECT_EQ((unsigned long long)st.f_bavail * st.f_bsize, 0u);
    // The media free more than the room: it is there again after the deletion.
    for (const std::string& no : songs) root.write(media_of(1, no), std::string(room, 'm'));
    plat_mount_clear_space();
    drives_full();
    EXPECT_EQ(songs_delete_whole(songs), SONGS_DELETED);
    EXPECT_EQ(room_bytes(1), room);
    ASSERT_EQ(plat_statfs("/mnt/vod_tolm", &st), 0);
    // What the media held, the room given up and made again: the lists changed by a few records.
    const long long free_now = (long long)st.f_bavail * st.f_bsize;
    EXPECT_LE(std::llabs(free_now - 2 * (long long)room), 4096) << free_now;
}

// The power goes at each replacement of a deletion on a full disk (the journal's, then each
// list's): the next start, with the room the cut left free, leaves every song whole.
TEST_F(WholeDelete, APowerCutAtEachStepOnAFullDiskIsFinishedOrUndoneByTheNextStart) {
    static int cut_at, seen;
    for (int step = 1; step <= 4; step++) {
        SCOPED_TRACE(testing::Message() << "cut at replacement " << step);
        SetUp();
        songs_delete_room_keep();  // the room kept at start
        const unsigned long long used1 = drive_bytes(1), used2 = drive_bytes(2);
        const std::vector<std::string> before = contents();
        cut_at = step;
        seen = 0;
        EXPECT_EXIT(
            {
                drives_full();
                safe_file_set_before_rename_hook([] {
                    if (++seen == cut_at) _exit(0);
                });
                (void)songs_delete_whole(songs);
                _exit(1);
            },
            ::testing::ExitedWithCode(0), "");
        // The next start, on the disks as the cut left them: free what their files no longer hold.
        plat_mount_set_space("/mnt/net1", used1 - std::min(used1, drive_bytes(1)), 1ull << 30);
        plat_mount_set_space("/mnt/net2", used2 - std::min(used2, drive_bytes(2)), 1ull << 30);
        songs_delete_recover();
        const bool journal_down = step > 1;
        for (const std::string& no : songs) expect_whole(no, !journal_down);
        expect_whole("20000003", true);
        if (!journal_down) {
            EXPECT_EQ(contents(), before);
        }
        for (int d = 1; d <= 2; d++) EXPECT_EQ(temporaries(root, dir_of(d)), std::vector<std::string>{}) << d;
        EXPECT_FALSE(root.exists(kJournal));
        plat_mount_clear_space();
    }
}

// A list that does not take its name after the journal is down: the deletion says so, the
// journal stays, and the next deletion (or start) finishes its songs with its own.
TEST_F(WholeDelete, AListNotReplacedKeepsTheJournalUntilTheNextDeletionFinishesIt) {
    static int renames;
    const struct {
        const char* what;
        std::function<int()> finish;
    } cases[] = {
        {"the next deletion", [] { return songs_delete_whole({"20000003"}); }},
        {"the next start", [] {
             songs_delete_recover();
             return songs_delete_whole({"20000003"});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        renames = 0;
        // The second replacement (the first list's, after the journal's) loses its temporary.
        safe_file_set_before_rename_hook([] {
            if (++renames != 2) return;
            std::error_code ec;
            for (const char* dir : {"/mnt/net1/vod_tolm", "/mnt/net2/vod_tolm"})
                for (const auto& e : fs::directory_iterator(std::string(plat_root()) + dir, ec))
                    if (e.path().filename().string().find(".tmp") != std::string::npos) fs::remove(e.path(), ec);
        });
        const int result = songs_delete_whole(songs);
        safe_file_set_before_rename_hook(nullptr);
        EXPECT_EQ(result, SONGS_DELETE_UNFINISHED);
        EXPECT_STREQ(songs_kept_text(result), "写入失败：重启后删完");
        char batch[64];
        songs_kept_count_text(batch, sizeof batch, 2, result);
        EXPECT_STREQ(batch, "2 首写入失败：重启后删完");
        EXPECT_EQ(root.read(kJournal), "20000001\r\n20000002\r\n");
        EXPECT_EQ(c.finish(), SONGS_DELETED);
        for (const char* no : {"20000001", "20000002", "20000003"}) expect_whole(no, false);
        EXPECT_FALSE(root.exists(kJournal));
    }
}
}  // namespace

// A power cut that loses what was not flushed, at every change the deletion makes to the disks:
// the next start leaves every song whole, and deleted once the deletion said so.
TEST_F(WholeDelete, APowerCutThatLosesWhatWasNotFlushedLeavesEverySongWhole) {
    int result = -1;
    const bool ran = each_power_cut(
        "/mnt",
        [&] {
            fs::remove_all(root.host("/mnt"));
            SetUp();
        },
        [&] { result = songs_delete_whole(songs); },
        [&](const PowerCut& cut) {
            SCOPED_TRACE(testing::Message() << names_said(cut.names) << ", cut before change " << cut.before_change);
            CaptureFd err(2);
            songs_delete_recover();
            err.finish();
            const bool deleted = !root.exists(media_of(1, songs[0]));
            if (cut.after_the_work) {
                EXPECT_EQ(result, SONGS_DELETED);
                EXPECT_TRUE(deleted) << "deleted, then back";
            }
            for (const std::string& no : songs) expect_whole(no, !deleted);
            expect_whole("20000003", true);
            EXPECT_FALSE(root.exists(kJournal));
        });
    EXPECT_TRUE(ran);
}
