// Deleting songs whole: a full drive or a failed write keeps every song with its records and its
// files, a power cut at each step is finished or undone by the next start, and that start keeps
// its journal when it cannot finish.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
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
#include "support/test_root.h"

namespace {
namespace fs = std::filesystem;
constexpr const char* kJournal = "/mnt/vod_tolm/song_delete_journal.txt";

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

// A drive without room for a list's new copy, or a data disk without room for the journal, or a
// replacement that fails: the deletion changes nothing and says why.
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
                songs_delete_whole(songs);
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
}  // namespace
