// The installs of the update instructions cut by a power cut at each step, and the start after
// it: the target is always the old file or the new one, and nothing the cut left stays.
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/safe_file.h"
#include "platform/host/plat_fs.h"
#include "support/full_data_disk.h"
#include "support/power_cuts.h"
#include "support/test_root.h"
#include "tv_ui/setup/update_inst.h"

namespace {
namespace fs = std::filesystem;
const std::string kTarget = "/mnt/prog_tolm/vod_app";
const std::string kSource = "/mnt/net2/vod_app";
const std::string kJournal = "/mnt/vod_tolm/update_journal.txt";
const std::string kOld = "#!/bin/sh\necho old program\n", kNew = "#!/bin/sh\necho new program, a longer one\n";

// Names beside the target that begin with its name and ".tmp".
std::vector<std::string> temporaries(const TestRoot& root, const std::string& file) {
    const std::string host = root.host(file);
    const std::string dir = host.substr(0, host.rfind('/')), prefix = host.substr(host.rfind('/') + 1) + ".tmp";
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path().filename().string());
    return found;
}

// The power goes (the process ends at once, nothing of it runs on).
void power_cut() { _exit(0); }
void cut_at_source_open(const char* path) {
    if (kSource == path) power_cut();
}
// The copy of the source began (the note of the install, written before, also commits).
bool g_copying;
void note_copying(const char* path) { g_copying = g_copying || kSource == path; }
void cut_when_copying() {
    if (g_copying) power_cut();
}

class UpdateInstall : public ::testing::Test {
protected:
    void SetUp() override {
        root.write("/mnt/vod_tolm/.keep", "");
        root.write(kTarget, kOld);
        root.write(kTarget + ".ori", "an older program");
        root.write(kSource, kNew);
    }
    void TearDown() override {
        plat_fs_set_open_hook(nullptr);
        safe_file_set_before_rename_hook(nullptr);
        safe_file_set_after_keep_hook(nullptr);
        plat_fs_fail_links(false);
    }
    // The start after the cut, and what it said.
    std::string start_again() {
        CaptureFd err(2);
        update_inst_recover();
        return err.finish();
    }
    TestRoot root;
};

// A cut before the copy, with the copy whole on the disk, and with the old program kept as
// ".ori" but the copy not yet in its place: the old program runs at the next start, and the
// update run again installs the new one.
TEST_F(UpdateInstall, APowerCutAtAnyStepOfAnUpdateLeavesTheOldProgramAndNoTemporary) {
    const struct {
        const char* where;
        void (*arm)();
        const char* ori_after;  // target.ori after the cut
    } cuts[] = {
        {"at the source's open", [] { plat_fs_set_open_hook(cut_at_source_open); }, "an older program"},
        {"the copy on the disk",
         [] {
             plat_fs_set_open_hook(note_copying);
             safe_file_set_before_rename_hook(cut_when_copying);
         },
         "an older program"},
        {"the old one kept", [] { safe_file_set_after_keep_hook(power_cut); }, "#!/bin/sh\necho old program\n"},
    };
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.where);
        SetUp();
        EXPECT_EXIT(
            {
                cut.arm();
                update_inst_replace(kTarget.c_str(), kSource.c_str(), true);
            },
            ::testing::ExitedWithCode(0), "");
        EXPECT_EQ(root.read(kTarget), kOld);
        EXPECT_EQ(root.read(kTarget + ".ori"), cut.ori_after);
        EXPECT_TRUE(root.exists(kJournal)) << "the start must know what was being installed";
        const std::string said = start_again();
        EXPECT_NE(said.find("update cut short at the last run: " + kTarget + " kept as it is;"), std::string::npos) << said;
        EXPECT_EQ(root.read(kTarget), kOld);
        EXPECT_EQ(temporaries(root, kTarget), std::vector<std::string>{});
        EXPECT_FALSE(root.exists(kJournal));
        EXPECT_EQ(update_inst_replace(kTarget.c_str(), kSource.c_str(), true), UPDATE_REPLACE_DONE);
        EXPECT_EQ(root.read(kTarget), kNew);
        EXPECT_EQ(root.read(kTarget + ".ori"), kOld);
        EXPECT_FALSE(root.exists(kJournal));
    }
}

// What a cut leaves on disks that cannot give a file a second name (the old program renamed to
// ".ori", the copy beside it), or in the middle of a copy (a part of it): the start puts the
// old program back and removes the parts. Copy and create file leave the target as it was.
TEST_F(UpdateInstall, TheStartAfterACutPutsTheOldProgramBackAndRemovesWhatTheCopyLeft) {
    const struct {
        const char* what;
        const char* journal;
        bool target_there;
        const char* said;
        std::string target_after;
    } cases[] = {
        {"renamed away, copy whole", "R /mnt/prog_tolm/vod_app\n", false, "put back from its .ori", kOld},
        {"copy of an update half made", "R /mnt/prog_tolm/vod_app\n", true, "kept as it is", kOld},
        {"copy file half made", "I /mnt/prog_tolm/vod_app\n", true, "kept as it is", kOld},
        {"create file half made", "I /mnt/prog_tolm/vod_app\n", false, "not there", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        root.write(kTarget + ".ori", kOld);
        if (c.target_there) root.write(kTarget, kOld);
        else fs::remove(root.host(kTarget));
        if (!c.target_there && c.journal[0] == 'I') fs::remove(root.host(kTarget + ".ori"));
        root.write(kTarget + ".tmp12193", kNew.substr(0, 9));
        root.write(kTarget + ".tmp77", kNew);
        root.write(kJournal, c.journal);
        const std::string said = start_again();
        EXPECT_NE(said.find("update cut short at the last run: " + kTarget + " " + c.said + "; 2 temporary file(s) of it removed"),
                  std::string::npos)
            << said;
        EXPECT_EQ(said.find("\33[0;31m"), std::string::npos) << "nothing of it is an error: " << said;
        EXPECT_EQ(root.read(kTarget), c.target_after);
        EXPECT_EQ(root.exists(kTarget), !c.target_after.empty());
        EXPECT_EQ(temporaries(root, kTarget), std::vector<std::string>{});
        EXPECT_FALSE(root.exists(kJournal));
    }
    // Without a note of an install, a target an operator deleted stays deleted.
    fs::remove(root.host(kTarget));
    root.write(kTarget + ".ori", kOld);
    EXPECT_EQ(start_again(), "");
    EXPECT_FALSE(root.exists(kTarget));
    EXPECT_TRUE(root.exists(kTarget + ".ori"));
}

// A put-back that the disk does not flush (its folder lies on another disk than the journal): the
// journal stays, so the next start puts the program back again if the cut took the new name away.
TEST_F(UpdateInstall, ThePutBacksFolderIsFlushedBeforeTheJournalGoes) {
    fs::remove(root.host(kTarget));
    root.write(kTarget + ".ori", kOld);
    root.write(kJournal, "R /mnt/prog_tolm/vod_app\n");
    plat_fs_fail_syncs_of("/mnt/prog_tolm");
    const std::string said = start_again();
    plat_fs_fail_syncs_of(nullptr);
    EXPECT_NE(said.find("its folder not flushed"), std::string::npos) << said;
    EXPECT_EQ(root.read(kTarget), kOld);
    EXPECT_TRUE(root.exists(kJournal));
    // Flushed at the next start: the journal goes.
    const std::string again = start_again();
    EXPECT_NE(again.find("update cut short at the last run: " + kTarget + " kept as it is"), std::string::npos) << again;
    EXPECT_FALSE(root.exists(kJournal));
}

// An install whose note cannot be written (the data disk full) is refused: a cut during it would
// go unnoticed at the next start. The target stays as it was and the line fails with the reason.
TEST_F(UpdateInstall, AnInstallThatCannotBeNotedIsRefused) {
    const struct {
        const char* what;
        bool replace;
    } cases[] = {{"update file", true}, {"copy file", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        update_inst_account a;
        update_inst_account_start(&a);
        update_inst_line_begin(&a);
        {
            FullDataDisk full;
            if (c.replace)
                EXPECT_EQ(update_inst_replace(kTarget.c_str(), kSource.c_str(), true, &a), UPDATE_REPLACE_COPY_FAIL);
            else
                EXPECT_EQ(update_inst_install(kTarget.c_str(), kSource.c_str(), true, &a), -1);
        }
        EXPECT_TRUE(a.failing);
        EXPECT_NE(std::string(a.why).find("could not be noted in " + kJournal), std::string::npos) << a.why;
        EXPECT_EQ(root.read(kTarget), kOld);
        EXPECT_EQ(root.read(kTarget + ".ori"), "an older program");
        EXPECT_EQ(temporaries(root, kTarget), std::vector<std::string>{});
        EXPECT_FALSE(root.exists(kJournal));
    }
}

// A copy that fails (the stick cannot be read on) leaves the target and its ".ori" as they were;
// a target that is not there is not made.
TEST_F(UpdateInstall, AFailedCopyOrAMissingTargetChangesNothing) {
    plat_fs_fail_reads_at(kSource.c_str(), 10);
    EXPECT_EQ(update_inst_replace(kTarget.c_str(), kSource.c_str(), false), UPDATE_REPLACE_COPY_FAIL);
    plat_fs_clear_read_faults();
    EXPECT_EQ(root.read(kTarget), kOld);
    EXPECT_EQ(root.read(kTarget + ".ori"), "an older program");
    EXPECT_EQ(temporaries(root, kTarget), std::vector<std::string>{});

    fs::remove(root.host(kTarget));
    update_inst_account a;
    update_inst_account_start(&a);
    update_inst_line_begin(&a);
    EXPECT_EQ(update_inst_replace(kTarget.c_str(), kSource.c_str(), true, &a), UPDATE_REPLACE_RENAME_FAIL);
    EXPECT_TRUE(a.failing);
    EXPECT_FALSE(root.exists(kTarget));
    EXPECT_EQ(root.read(kTarget + ".ori"), "an older program");
    EXPECT_FALSE(root.exists(kJournal));
}

// On a disk without second names the old program is renamed away while its replacement goes in;
// when the replacement cannot take its place and the old one cannot come back either (a folder
// in the way, here), the line fails saying the next start puts it back, the journal keeps the
// target through later installs, and the next start does put the old program back.
const TestRoot* g_blocked_root;
void block_the_target() { fs::create_directories(g_blocked_root->host(kTarget) + "/in-the-way"); }

TEST_F(UpdateInstall, AnOldProgramNotPutBackIsPutBackAtTheNextStart) {
    g_blocked_root = &root;
    plat_fs_fail_links(true);
    safe_file_set_after_keep_hook(&block_the_target);
    update_inst_account a;
    update_inst_account_start(&a);
    update_inst_line_begin(&a);
    EXPECT_EQ(update_inst_replace(kTarget.c_str(), kSource.c_str(), true, &a), UPDATE_REPLACE_RESTORE_FAIL);
    safe_file_set_after_keep_hook(nullptr);
    EXPECT_NE(std::string(a.why).find("the next start puts it back"), std::string::npos) << a.why;
    EXPECT_EQ(root.read(kTarget + ".ori"), kOld);
    EXPECT_EQ(root.read(kJournal), "R " + kTarget + "\n");
    // A later line of the run installs another file: the target's line stays.
    EXPECT_EQ(update_inst_install("/mnt/prog_tolm/other.txt", kSource.c_str(), true), 0);
    EXPECT_EQ(root.read(kJournal), "R " + kTarget + "\n");
    // The folder gone by the next start: the old program is back, the journal done.
    fs::remove_all(root.host(kTarget));
    const std::string said = start_again();
    EXPECT_EQ(root.read(kTarget), kOld) << said;
    EXPECT_FALSE(root.exists(kJournal));
}

// A stick's run of an update, a create and a copy, each line flushed as the page does, under a
// power cut that loses what was not flushed, at every change it makes, on a disk with second
// names and on one without: after the next start every file is the old one or the new one, whole,
// the old program is kept beside a new one, and a line said done before the cut stays done.
TEST_F(UpdateInstall, APowerCutThatLosesWhatWasNotFlushedLeavesEveryFileOldOrNew) {
    const std::string conf = "/mnt/prog_tolm/conf.txt", lib = "/mnt/prog_tolm/lib.so";
    const std::string new_conf = "volume 7\n", old_lib = "library 1", new_lib = "library 2, longer";
    for (bool links : {true, false}) {
        SCOPED_TRACE(links ? "second names" : "no second names");
        bool said_done[3] = {};
        const bool ran = each_power_cut(
            "/mnt",
            [&] {
                fs::remove_all(root.host("/mnt"));
                SetUp();
                root.write(lib, old_lib);
                root.write("/mnt/net2/conf.txt", new_conf);
                root.write("/mnt/net2/lib.so", new_lib);
            },
            [&] {
                plat_fs_fail_links(!links);
                // What each line said before the cut fell: the page shows a line's result, then
                // flushes everything.
                auto line = [&](int n, bool done) {
                    said_done[n] = done && !plat_powercut_fell();
                    sync();
                };
                line(0, update_inst_replace(kTarget.c_str(), kSource.c_str(), true) == UPDATE_REPLACE_DONE);
                line(1, update_inst_install(conf.c_str(), "/mnt/net2/conf.txt", true) == 0);
                line(2, update_inst_install(lib.c_str(), "/mnt/net2/lib.so", false) == 0);
                plat_fs_fail_links(false);
            },
            [&](const PowerCut& cut) {
                SCOPED_TRACE(testing::Message() << names_said(cut.names) << ", cut before change " << cut.before_change);
                const std::string said = start_again();
                const std::string program = root.exists(kTarget) ? root.read(kTarget) : "missing";
                EXPECT_TRUE(program == kOld || program == kNew) << program << "\n" << said;
                // A new program stands only with the old one kept beside it.
                const std::string ori = root.exists(kTarget + ".ori") ? root.read(kTarget + ".ori") : "missing";
                EXPECT_TRUE(program == kNew ? ori == kOld : ori == "an older program" || ori == kOld || ori == "missing") << ori;
                const std::string made = root.exists(conf) ? root.read(conf) : "missing";
                EXPECT_TRUE(made == "missing" || made == new_conf) << made;
                const std::string copied = root.read(lib);
                EXPECT_TRUE(copied == old_lib || copied == new_lib) << copied;
                const struct {
                    bool said;
                    const std::string &now, &wanted;
                } lines[] = {{said_done[0], program, kNew}, {said_done[1], made, new_conf}, {said_done[2], copied, new_lib}};
                for (const auto& l : lines) {
                    if (l.said || cut.after_the_work) {
                        EXPECT_EQ(l.now, l.wanted) << "said done, then lost";
                    }
                }
                for (const std::string& file : {kTarget, conf, lib}) EXPECT_EQ(temporaries(root, file), std::vector<std::string>{});
                EXPECT_FALSE(root.exists(kJournal));
            });
        EXPECT_TRUE(ran);
    }
}
}  // namespace
