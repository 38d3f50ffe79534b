/*
 * Checks the operations on song lists, which are files of fixed-length records without a header,
 * and the in-memory sorts of the same records. A test writes a list under its own root, runs an
 * operation and compares the result byte for byte. Behind the failure cases stands one rule: new
 * content goes into a temporary beside the target, which is renamed over it only when complete, so
 * until then the old file is whole. That is why tests look for leftover temporaries, compare inode
 * numbers, and block the temporary's name to force a failure.
 */
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#include "core/safe_file.h"
#include "core/catalogue/song_data.h"
#include "platform/host/plat_mount.h"
#include "support/test_root.h"

namespace {
const char* const LIST = "/mnt/vod_tolm/NewAddSong_8.txt";

// A 68-byte record whose name tells records with the same number apart.
std::string rec(const std::string& no, const std::string& name = "") {
    // The number has to be at least 8 bytes long and the name has to fit its field, as both are
    // copied unchecked. Dropping the first three bytes of the result gives the 65-byte form:
    // "00000011" then starts with "00011".
    SONGDATA s;
    memset(&s, ' ', sizeof s);
    memcpy(s.SongNo, no.data(), 8);
    memcpy(s.SongName, name.data(), name.size());
    s.LF[0] = '\r';
    s.LF[1] = '\n';
    return std::string((const char*)&s, sizeof s);
}

// The name repeats the number, so a record that was moved or mixed with another shows up in a byte
// comparison.
std::string recs(const std::vector<std::string>& nos) {
    std::string all;
    for (const std::string& no : nos) all += rec(no, "n" + no);
    return all;
}

// Numbers of the whole records of a list, in file order.
std::vector<std::string> numbers(const std::string& list, size_t size = 68) {
    // A torn record at the end is not returned, so a test that cares about stray bytes has to
    // compare the file size as well.
    std::vector<std::string> out;
    for (size_t at = 0; at + size <= list.size(); at += size) out.push_back(list.substr(at, 8));
    return out;
}

// Looks at the names in this one directory, not below it. Any name with ".tmp" in it counts.
bool leftover_temporaries(const TestRoot& root, const std::string& dir) {
    for (const auto& e : std::filesystem::directory_iterator(root.host(dir)))
        if (e.path().filename().string().find(".tmp") != std::string::npos) return true;
    return false;
}
}  // namespace

// Both deletions have to give the same result, matches side by side and at the end included. When
// every record matches, the file stays with length 0.
TEST(ListFiles, DeletingRemovesEveryMatchAndTrimsATornTail) {
    TestRoot root;
    struct Case {
        const char* what;
        std::string content;
        std::vector<std::string> left;
    } cases[] = {
        {"three matches", recs({"00000001", "12345678", "00000002", "12345678", "12345678", "00000003"}),
         {"00000001", "00000002", "00000003"}},
        {"torn tail", recs({"12345678", "00000001"}) + "1234", {"00000001"}},
        {"all match", recs({"12345678", "12345678"}), {}},
    };
    for (const Case& c : cases) {
        for (int fast = 0; fast < 2; fast++) {
            // Written anew for each pass, since the pass before has already deleted the matches.
            root.write(LIST, c.content);
            if (fast) {
                EXPECT_EQ(song_txt_delete_fast(LIST, "12345678"), 0);
            } else {
                // The numbers are the record size, the offset of the key in the record and the
                // length of the key.
                EXPECT_EQ(song_txt_delete(LIST, "12345678", 68, 0, 8), 0);
            }
            std::string after = root.read(LIST);
            EXPECT_EQ(numbers(after), c.left) << c.what;
            // This catches the torn tail, which numbers() passes over: two records and 4 bytes are
            // 140 bytes, and 68 have to remain.
            EXPECT_EQ(after.size(), c.left.size() * 68) << c.what;
        }
    }
    EXPECT_FALSE(leftover_temporaries(root, "/mnt/vod_tolm"));
}

// Three matches of 68 bytes make the 204; the file goes from 340 bytes to 136.
TEST(ListFiles, DeletingShrinksTheFileByTheRecordsRemoved) {
    TestRoot root;
    std::string list = recs({"00000001", "12345678", "00000002", "12345678", "12345678"});
    root.write(LIST, list);
    EXPECT_EQ(song_txt_delete(LIST, "12345678", 68, 0, 8), 0);
    EXPECT_EQ(root.read(LIST).size(), list.size() - 204);
}

// 2500 records are 170000 bytes. Every seventh one goes, 358 in all, so records after the first
// match have to move by a distance that keeps growing.
TEST(ListFiles, BlockDeletionCrossesBlockBoundaries) {
    TestRoot root;
    std::vector<std::string> nos, left;
    for (int i = 0; i < 2500; i++) {
        std::string no = i % 7 == 0 ? "99999999" : "0" + std::to_string(1000000 + i);
        nos.push_back(no);
        if (no != "99999999") left.push_back(no);
    }
    root.write(LIST, recs(nos));
    EXPECT_EQ(song_txt_delete_fast(LIST, "99999999"), 0);
    EXPECT_EQ(numbers(root.read(LIST)), left);
}

TEST(ListFiles, DeletingSeveralKeysAndFiveDigitKeys) {
    TestRoot root;
    std::string five;
    // The leading "000" fills the eight digits that rec() needs and is cut off again with
    // substr(3), which leaves a 65-byte record that starts with its five digits.
    for (const char* no : {"00011", "00022", "00033", "00022"}) five += rec(std::string("000") + no).substr(3);
    root.write("/mnt/vod_tolm/song_vexo.txt", five);
    const char* keys[] = {"00022", "00011"};
    // Only the first five bytes are compared, so "00011xyz" matches. The result is the index in
    // keys, which need not be sorted, or -1.
    EXPECT_EQ(search_data(keys, 2, "00011xyz", 5), 1);
    EXPECT_EQ(search_data(keys, 2, "00033", 5), -1);
    EXPECT_EQ(song_txts_delete("/mnt/vod_tolm/song_vexo.txt", keys, 2, 65, 0, 5), 0);
    std::string left = root.read("/mnt/vod_tolm/song_vexo.txt");
    // Both records with 00022 and the one with 00011 go, so one of the four is left.
    EXPECT_EQ(left.size(), 65u);
    EXPECT_EQ(left.substr(0, 5), "00033");
    // A missing file is not created.
    EXPECT_EQ(song_txt_delete("/mnt/vod_tolm/none.txt", "00011", 65, 0, 5), 0);
    EXPECT_FALSE(root.exists("/mnt/vod_tolm/none.txt"));
}

// The key is read from the new record itself, at the given offset and length. Every match becomes
// the same record, so what told "old" and "old2" apart is lost.
TEST(ListFiles, ReplacingChangesEveryMatch) {
    TestRoot root;
    root.write(LIST, rec("00000001", "old") + rec("00000002", "old") + rec("00000001", "old2"));
    std::string fresh = rec("00000001", "new");
    EXPECT_EQ(song_txt_replace(LIST, fresh.data(), 68, 0, 8), 0);
    EXPECT_EQ(root.read(LIST), fresh + rec("00000002", "old") + fresh);
}

namespace {
// Runs just before the rename. _exit skips destructors and exit handlers, so the temporary stays
// on the disk as it would after a real power cut.
void power_cut() { _exit(0); }
}  // namespace

// A record replaced as the power goes, or on a full disk, leaves the whole old list: never a
// record half written. The replace says the full disk.
TEST(ListFiles, AReplacementCutOrRefusedLeavesTheOldListWhole) {
    TestRoot root;
    std::vector<std::string> nos;
    // The record to replace lies at byte 10200 of 20400, so there is old content on both sides of
    // it that has to survive.
    for (int i = 0; i < 300; i++) nos.push_back("0" + std::to_string(2000000 + i));
    const std::string before = recs(nos);
    const std::string fresh = rec(nos[150], "new");
    const struct {
        const char* what;
        bool cut;  // else a full disk
    } cases[] = {{"a full disk", false}, {"a power cut before the rename", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        root.write(LIST, before);
        if (c.cut) {
            // The cut happens in the child, but the files are on the disk, so the parent then
            // reads what the child left. Status 0 shows that the hook was reached: a failed
            // replacement gives 1, and a child that lives on fails the test.
            EXPECT_EXIT(
                {
                    safe_file_set_before_rename_hook(power_cut);
                    if (song_txt_replace(LIST, fresh.data(), 68, 0, 8) != 0) _exit(1);
                },
                ::testing::ExitedWithCode(0), "");
        } else {
            plat_mount_set_space("/mnt/vod_tolm", 0, 1u << 20);
            EXPECT_EQ(song_txt_replace(LIST, fresh.data(), 68, 0, 8), -1);
            // Without this the last replacement below would fail for lack of space too.
            plat_mount_clear_space();
        }
        EXPECT_EQ(root.read(LIST), before);
    }
    // The next replacement goes through and clears what the cut left.
    EXPECT_EQ(song_txt_replace(LIST, fresh.data(), 68, 0, 8), 0);
    EXPECT_EQ(root.read(LIST).substr(150 * 68, 68), fresh);
    EXPECT_FALSE(leftover_temporaries(root, "/mnt/vod_tolm"));
}

// The list is 6800 bytes and 30 stray ones. The new record has to start at 6800, the last record
// boundary, because one written at 6830 would put it and all later records out of step.
TEST(ListFiles, AppendingWritesOverStrayBytes) {
    TestRoot root;
    std::vector<std::string> nos;
    for (int i = 0; i < 100; i++) nos.push_back("0" + std::to_string(2000000 + i));
    std::string list = recs(nos);
    root.write(LIST, list + std::string(30, 'x'));
    std::string added = rec("77777777", "added");
    EXPECT_EQ(song_txt_add(LIST, added.data(), 68), 0);
    EXPECT_EQ(root.read(LIST), list + added);
    // A missing file is created.
    EXPECT_EQ(song_txt_add("/mnt/vod_tolm/new.txt", added.data(), 68), 0);
    EXPECT_EQ(root.read("/mnt/vod_tolm/new.txt"), added);
}

TEST(ListFiles, InsertingAtTheHead) {
    TestRoot root;
    std::string head = rec("00000009", "newest");
    // Makes the folder, so that in the "missing" case only the file itself is absent.
    root.write("/mnt/vod_tolm/other.txt", "");
    struct Case {
        const char* what;
        bool exists;
        std::string before;
    } cases[] = {
        {"missing", false, ""},
        {"empty", true, ""},
        // Longer than one 4 KB block, and not a whole number of them.
        {"long", true, recs(std::vector<std::string>(150, "00000001")) + "tail"},
    };
    for (const Case& c : cases) {
        std::string path = std::string("/mnt/vod_tolm/") + c.what + ".txt";
        if (c.exists) root.write(path, c.before);
        EXPECT_EQ(file_insert_head(path.c_str(), head.data(), 68), 0) << c.what;
        // Here the old content is kept as it is, the torn "tail" included, unlike in a deletion,
        // which trims it.
        EXPECT_EQ(root.read(path), head + c.before) << c.what;
    }
    EXPECT_FALSE(leftover_temporaries(root, "/mnt/vod_tolm"));
}

// The target comes first and the source second in copy_file. write_file returns the number of
// bytes written, copy_file 0 or -1.
TEST(ListFiles, WritingAndCopyingReplaceTheWholeFile) {
    TestRoot root;
    root.write("/mnt/vod_tolm/a.txt", "old content that is longer");
    EXPECT_EQ(write_file("/mnt/vod_tolm/a.txt", "new", 3), 3);
    EXPECT_EQ(root.read("/mnt/vod_tolm/a.txt"), "new");

    std::string big(10000, 'b');
    // A last byte of its own shows a copy that loses its end or repeats an earlier block.
    big[9999] = 'e';
    root.write("/mnt/net1/src.txt", big);
    EXPECT_EQ(copy_file("/mnt/vod_tolm/a.txt", "/mnt/net1/src.txt"), 0);
    EXPECT_EQ(root.read("/mnt/vod_tolm/a.txt"), big);
    EXPECT_EQ(copy_file("/mnt/vod_tolm/b.txt", "/mnt/net1/none.txt"), -1);
    // A missing source must not leave an empty target behind.
    EXPECT_FALSE(root.exists("/mnt/vod_tolm/b.txt"));
    EXPECT_EQ(Get_File_Size_txt("/mnt/vod_tolm/a.txt"), 10000);
    EXPECT_EQ(Get_File_Size_txt("/mnt/vod_tolm/none.txt"), -1);
}

// A copy rewritten at every load is left alone (the same file, nothing written) while it holds
// the new bytes exactly; any other content is replaced whole.
TEST(ListFiles, WritingIfChangedReplacesOnlyADifferentFile) {
    TestRoot root;
    // Makes the folder for the first case, which has no file yet.
    root.write("/mnt/vod_tolm/.keep", "");
    const std::string path = "/mnt/vod_tolm/pad.txt";
    // The inode number tells a replaced file from one left alone, even when the bytes are equal.
    // The old file still exists while the temporary is made, so the two cannot share a number. 0
    // stands for no file.
    auto inode = [&] {
        struct stat st;
        return stat(root.host(path).c_str(), &st) == 0 ? st.st_ino : (ino_t)0;
    };
    const std::string bytes = std::string(70000, 'x') + "end";  // more than one compared block
    std::string changed = bytes;
    // The changed byte lies far into the 70003, so comparing the lengths or the first block is not
    // enough to see it.
    changed[69999] = 'y';
    const struct {
        const char* what;
        bool exists;
        std::string before, after;
        bool replaced;
    } cases[] = {
        {"no file yet", false, "", bytes, true},
        {"the same bytes", true, bytes, bytes, false},
        {"the same length, one byte differs", true, bytes, changed, true},
        {"the old file is longer", true, bytes + "!", bytes, true},
        {"the old file is shorter", true, bytes.substr(0, 69999), bytes, true},
        {"empty and empty", true, "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(root.host(path));
        if (c.exists) root.write(path, c.before);
        const ino_t was = inode();
        // The result is the full length whether or not anything was written, so a caller cannot
        // learn from it if the file was replaced.
        EXPECT_EQ(write_file_if_changed(path.c_str(), c.after.data(), (int)c.after.size()), (int)c.after.size());
        EXPECT_EQ(root.read(path), c.after);
        EXPECT_EQ(inode() != was, c.replaced);
    }
    EXPECT_FALSE(leftover_temporaries(root, "/mnt/vod_tolm"));
    // A file that needs no write is left alone even where no temporary could be made.
    std::string tmp = path + ".tmp" + std::to_string(syscall(SYS_gettid));
    // Writing a file below the temporary's name turns that name into a folder, which blocks it.
    // The name carries the thread id, so the calls have to come from this same thread.
    root.write(tmp + "/x", "");
    // The last case left the file empty: writing nothing needs no temporary and succeeds, while
    // "new" needs one and fails.
    EXPECT_EQ(write_file_if_changed(path.c_str(), "", 0), 0);
    EXPECT_EQ(write_file_if_changed(path.c_str(), "new", 3), -1);
    EXPECT_EQ(root.read(path), "");
}

TEST(ListFiles, ACopyKeepsTheSourcesPermissionBits) {
    TestRoot root;
    const struct {
        const char* what;
        std::filesystem::perms source;
        bool target_before;  // a target of other bits is replaced
    } cases[] = {
        {"program, new target", std::filesystem::perms(0755), false},
        {"program over a data file", std::filesystem::perms(0755), true},
        {"data over a program", std::filesystem::perms(0644), true},
        {"private file", std::filesystem::perms(0600), false},
    };
    std::filesystem::create_directories(root.host("/mnt/prog_tolm"));
    // Under this mask a file created with 0755 would end up as 0700, so the copy has to set its
    // bits explicitly.
    const mode_t umask_before = umask(077);  // the copy's bits must not depend on the umask
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        root.write("/mnt/net2/prog", "#!/bin/sh\n");
        std::filesystem::permissions(root.host("/mnt/net2/prog"), c.source);
        std::filesystem::remove(root.host("/mnt/prog_tolm/prog"));
        if (c.target_before) {
            root.write("/mnt/prog_tolm/prog", "old");
            // The old target gets bits that differ from the source's, so a copy that kept them
            // would be noticed.
            std::filesystem::permissions(root.host("/mnt/prog_tolm/prog"),
                                         c.source == std::filesystem::perms(0755) ? std::filesystem::perms(0644)
                                                                                   : std::filesystem::perms(0755));
        }
        ASSERT_EQ(copy_file("/mnt/prog_tolm/prog", "/mnt/net2/prog"), 0);
        EXPECT_EQ(root.read("/mnt/prog_tolm/prog"), "#!/bin/sh\n");
        EXPECT_EQ(std::filesystem::status(root.host("/mnt/prog_tolm/prog")).permissions() & std::filesystem::perms::all,
                  c.source);
    }
    // The mask belongs to the whole process, so later tests would create their files under it.
    umask(umask_before);
}

TEST(ListFiles, AFailedRewriteKeepsTheOldFile) {
    TestRoot root;
    root.write("/mnt/vod_tolm/a.txt", "old");
    // Copying from a directory fails on the first read.
    root.write("/mnt/net1/dir/x", "");
    // On Linux a folder can be opened for reading, but reading from it fails, so the error comes
    // after the open has succeeded.
    EXPECT_EQ(copy_file("/mnt/vod_tolm/a.txt", "/mnt/net1/dir"), -1);
    EXPECT_EQ(root.read("/mnt/vod_tolm/a.txt"), "old");
    // The temporary cannot be made: something else holds its name.
    std::string tmp = "/mnt/vod_tolm/a.txt.tmp" + std::to_string(syscall(SYS_gettid));
    // A folder now has the name that the temporary would get.
    root.write(tmp + "/x", "");
    EXPECT_EQ(write_file("/mnt/vod_tolm/a.txt", "new", 3), -1);
    EXPECT_EQ(file_insert_head("/mnt/vod_tolm/a.txt", "new", 3), -1);
    EXPECT_EQ(root.read("/mnt/vod_tolm/a.txt"), "old");
}

// The part after the last slash has to equal the file name up to its extension. The neighbours
// test both sides: 12345679 differs in the last digit, and 1234567 is only the start of the name.
TEST(ListFiles, DeletingASongsFilesWhateverTheirExtension) {
    TestRoot root;
    const char* dir = "/mnt/net1/song/12/34/56/";
    for (const char* name : {"12345678.mpg", "12345678.wmv", "12345679.mpg", "1234567.mpg"})
        root.write(std::string(dir) + name, "x");
    EXPECT_EQ(delete_match_file("/mnt/net1/song/12/34/56/12345678"), 0);
    EXPECT_FALSE(root.exists(std::string(dir) + "12345678.mpg"));
    EXPECT_FALSE(root.exists(std::string(dir) + "12345678.wmv"));
    EXPECT_TRUE(root.exists(std::string(dir) + "12345679.mpg"));
    EXPECT_TRUE(root.exists(std::string(dir) + "1234567.mpg"));
    // An empty name would match everything: refused.
    EXPECT_EQ(delete_match_file("/mnt/net1/song/12/34/56/"), -1);
    EXPECT_TRUE(root.exists(std::string(dir) + "12345679.mpg"));
    // A path without a folder is refused, and a folder that does not exist is a failure too.
    EXPECT_EQ(delete_match_file("12345678"), -1);
    EXPECT_EQ(delete_match_file("/mnt/net1/none/12345678"), -1);
}

// The arguments after the table are the record count, record size, key length and key offset. The
// result is the number of records kept; only that many rows at the front are compared.
TEST(SongOrder, NumberSortKeepsTheFirstOfEachNumber) {
    std::string table = rec("00000020", "Y first") + rec("00000010", "X") + rec("00000020", "Y second") +
                        rec("00000030", "Z");
    EXPECT_EQ(sort_song_no(table.data(), 4, 68, 8, 0), 3);
    EXPECT_EQ(table.substr(0, 3 * 68), rec("00000010", "X") + rec("00000020", "Y first") + rec("00000030", "Z"));
}

TEST(SongOrder, NumberSortOfAShuffledTableWithRepeats) {
    // 65-byte records keyed by five digits, every number three times in a scrambled order.
    std::vector<int> order;
    // 7919 and 1000 have no common factor, so each run of 1000 steps gives every number from 0 to
    // 999 once: 0, 919, 838 and so on. Three runs give each number three times.
    for (int i = 0; i < 3000; i++) order.push_back((i * 7919) % 1000);
    std::string table;
    for (size_t i = 0; i < order.size(); i++) {
        char no[16];
        snprintf(no, sizeof no, "%05d", order[i]);
        // The name holds the record's position before the sort, which later tells which of the
        // three repeats was kept.
        table += rec(std::string("000") + no, std::to_string(i)).substr(3);
    }
    ASSERT_EQ(sort_song_no(table.data(), 3000, 65, 5, 0), 1000);
    // Each number from 0 to 999 is left once, so row k has to carry the number k.
    for (int k = 0; k < 1000; k++) {
        char no[16];
        snprintf(no, sizeof no, "%05d", k);
        EXPECT_EQ(table.substr(k * 65, 5), no);
        // The kept record is the first one that carried the number.
        size_t first = 0;
        while (order[first] != k) first++;
        // The name starts at byte 7 of the 65-byte record.
        EXPECT_EQ(table.substr(k * 65 + 7, std::to_string(first).size()), std::to_string(first));
    }
}

// Languages 1 to 3 form one group and the rest a second; inside a group the word count decides,
// then the name. So "AA" and "AB", with two words, come before "C" with three, though "C" has
// language 1. In the second group "A" and "Z" have one word and come before "BB".
TEST(SongOrder, DisplayOrderPutsTheChineseLanguagesFirst) {
    auto make = [](char lang, char cnt, const char* name) {
        SONGDATA s;
        memset(&s, ' ', sizeof s);
        s.Language = lang;
        s.SongCnt = cnt;
        memcpy(s.SongName, name, strlen(name));
        return s;
    };
    std::vector<SONGDATA> t = {make('4', '2', "BB"), make(' ', '1', "A"),  make('2', '2', "AA"),
                               make('1', '3', "C"),  make('3', '2', "AB"), make('5', '1', "Z"),
                               make('1', '1', "\xB0\xA1")};
    sort_song_by_new(t.data(), (int)t.size());
    std::vector<std::string> names;
    // The names are padded with blanks and have no terminating null, so each is cut at its first
    // blank.
    for (const SONGDATA& s : t) names.push_back(std::string(s.SongName, strcspn(s.SongName, " ")));
    EXPECT_EQ(names, (std::vector<std::string>{"\xB0\xA1", "AA", "AB", "C", "A", "Z", "BB"}));
}

// A list that is not there holds nothing to replace or delete (a drive or a USB disk without it):
// nothing is said of it; a list that is there and cannot be opened is a failure, said with why.
TEST(ListFiles, AMissingListIsNoFailureButOneThatCannotBeOpenedIs) {
    TestRoot root;
    // A folder under the list's name exists but cannot be opened as a list, which gives the
    // failing case.
    ASSERT_TRUE(std::filesystem::create_directories(root.host("/mnt/net2/vod_tolm/song_vexo_8.txt")));  // a folder for a list
    const struct {
        const char* path;
        bool said;
    } cases[] = {{"/mnt/net2/vod_tolm/NewAddSong_8.txt", false}, {"/mnt/net2/vod_tolm/song_vexo_8.txt", true}};
    const std::string record = rec("12345678");
    for (const auto& c : cases) {
        // Both outputs are captured, so the check holds whichever of them the message goes to, and
        // silence means that neither got a byte.
        CaptureFd out(1), err(2);
        EXPECT_EQ(song_txt_replace(c.path, record.data(), (int)record.size(), 0, 8), c.said ? -1 : 0);
        EXPECT_EQ(song_txt_delete(c.path, "12345678", (int)record.size(), 0, 8), c.said ? -1 : 0);
        const std::string said = out.finish() + err.finish();
        EXPECT_EQ(said.find("write " + std::string(c.path) + " error") != std::string::npos, c.said) << said;
        // For the missing list the output has to be empty, not just free of this one message.
        EXPECT_EQ(said.empty(), !c.said) << said;
    }
}
