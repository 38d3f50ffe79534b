// A power cut that loses what was not synced: a file's bytes since its last flush, and a change
// of a name (a creation, a rename, a removal) whose folder was not flushed since. What a cut
// leaves is laid out on the disk, inside the watched folder only.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "platform/host/plat_fs.h"
#include "platform/host/plat_powercut.h"
#include "support/test_root.h"

namespace fs = std::filesystem;

namespace {
const char* const kDir = "/mnt/disk";

// "name=bytes" of every file below the machine folder, sorted, folders as "name/".
std::string listing(const TestRoot& root, const std::string& dir) {
    std::string out;
    std::vector<std::string> lines;
    const fs::path base = root.host(dir);
    for (const auto& e : fs::recursive_directory_iterator(base)) {
        const std::string name = e.path().lexically_relative(base).string();
        if (e.is_symlink()) lines.push_back(name + "->" + fs::read_symlink(e.path()).string());
        else lines.push_back(e.is_directory() ? name + "/" : name + "=" + read_host_file(e.path().string()));
    }
    std::sort(lines.begin(), lines.end());
    for (const auto& l : lines) out += (out.empty() ? "" : " ") + l;
    return out;
}

int make(const char* path, const std::string& bytes, bool flush) {
    const int fd = plat_open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return -1;
    const bool ok = plat_write(fd, bytes.data(), bytes.size()) == (ssize_t)bytes.size() && (!flush || plat_fsync(fd) == 0);
    close(fd);
    return ok ? 0 : -1;
}

int flush_folder(const char* path) {
    const int fd = plat_open(path, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return -1;
    const int rc = plat_fsync(fd);
    close(fd);
    return rc;
}
}  // namespace

TEST(PowerCut, LosesWhatWasNotFlushedAndKeepsWhatWas) {
    const struct Case {
        const char* what;
        std::function<void()> work;
        const char* names_lost;  // the disk when every change of a name not flushed is gone
        const char* names_kept;  // the disk when the names stand, their files' unflushed bytes gone
    } cases[] = {
        {"bytes written over, not flushed", [] { make("/mnt/disk/a", "new", false); }, "a=old sub/ z->sub", "a=old sub/ z->sub"},
        {"bytes written over and flushed", [] { make("/mnt/disk/a", "new", true); }, "a=new sub/ z->sub", "a=new sub/ z->sub"},
        {"a file made and flushed, its folder not",
         [] { make("/mnt/disk/b", "made", true); }, "a=old sub/ z->sub", "a=old b=made sub/ z->sub"},
        {"a file made, its folder flushed, its bytes not",
         [] {
             make("/mnt/disk/b", "made", false);
             flush_folder(kDir);
         },
         "a=old b= sub/ z->sub", "a=old b= sub/ z->sub"},
        {"a rename over a file, its folder not flushed",
         [] {
             make("/mnt/disk/a.tmp", "new", true);
             plat_rename("/mnt/disk/a.tmp", "/mnt/disk/a");
         },
         "a=old sub/ z->sub", "a=new sub/ z->sub"},
        {"a rename over a file, its bytes not flushed",
         [] {
             make("/mnt/disk/a.tmp", "new", false);
             plat_rename("/mnt/disk/a.tmp", "/mnt/disk/a");
             flush_folder(kDir);
         },
         "a= sub/ z->sub", "a= sub/ z->sub"},
        {"a move between folders, only the one it left flushed",
         [] {
             plat_rename("/mnt/disk/a", "/mnt/disk/sub/a");
             flush_folder(kDir);
         },
         "sub/ z->sub", "sub/ sub/a=old z->sub"},
        {"a removal, its folder not flushed", [] { plat_unlink("/mnt/disk/a"); }, "a=old sub/ z->sub", "sub/ z->sub"},
        {"a removal, its folder flushed",
         [] {
             plat_remove("/mnt/disk/a");
             flush_folder(kDir);
         },
         "sub/ z->sub", "sub/ z->sub"},
        {"a folder made, a file flushed in it, the upper folder not",
         [] {
             plat_mkdir("/mnt/disk/new");
             make("/mnt/disk/new/c", "c", true);
             flush_folder("/mnt/disk/new");
         },
         "a=old sub/ z->sub", "a=old new/ new/c=c sub/ z->sub"},
        {"everything after sync()",
         [] {
             plat_mkdir("/mnt/disk/new");
             make("/mnt/disk/new/c", "c", false);
             plat_unlink("/mnt/disk/a");
             sync();
         },
         "new/ new/c=c sub/ z->sub", "new/ new/c=c sub/ z->sub"},
    };
    TestRoot root;
    for (const Case& c : cases) {
        for (PowercutNames names : {PowercutNames::lost, PowercutNames::kept}) {
            SCOPED_TRACE(std::string(c.what) + (names == PowercutNames::lost ? ", names lost" : ", names kept"));
            fs::remove_all(root.host(kDir));
            root.write("/mnt/disk/a", "old");
            fs::create_directories(root.host("/mnt/disk/sub"));
            fs::create_directory_symlink("sub", root.host("/mnt/disk/z"));
            root.write("/mnt/beside", "beside");
            ASSERT_EQ(plat_powercut_watch(kDir), 0);
            c.work();
            root.write("/mnt/beside", "changed beside");
            ASSERT_EQ(plat_powercut_lay_out(names), 0);
            EXPECT_EQ(listing(root, kDir), names == PowercutNames::lost ? c.names_lost : c.names_kept);
            EXPECT_EQ(root.read("/mnt/beside"), "changed beside") << "outside the watched folder nothing is laid out";
            plat_powercut_end();
        }
    }
}

// The cut falls before the chosen change: that change and every flush after it are lost, though
// the work runs on.
TEST(PowerCut, FallsBeforeTheChosenChange) {
    TestRoot root;
    const struct {
        unsigned cut;
        const char* left;
    } cases[] = {
        {0, "a=old"},  // before the open that cuts the file
        {1, "a=old"},  // before the flush (a write is no change of its own)
        {2, "a=one"},  // after the flush, before the second one
        {3, "a=onetwo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cut);
        fs::remove_all(root.host(kDir));
        root.write("/mnt/disk/a", "old");
        ASSERT_EQ(plat_powercut_watch(kDir), 0);
        plat_powercut_before_change(c.cut);
        const int fd = plat_open("/mnt/disk/a", O_WRONLY | O_TRUNC);  // change 0
        ASSERT_GE(fd, 0);
        EXPECT_EQ(plat_write(fd, "one", 3), 3);
        EXPECT_EQ(plat_fsync(fd), 0);  // 1
        EXPECT_EQ(plat_write(fd, "two", 3), 3);
        EXPECT_EQ(plat_fsync(fd), 0);  // 2
        close(fd);
        EXPECT_EQ(plat_powercut_changes(), 3u);
        EXPECT_EQ(plat_powercut_fell(), c.cut < 3);
        EXPECT_EQ(root.read("/mnt/disk/a"), "onetwo") << "the work runs on past the cut";
        ASSERT_EQ(plat_powercut_lay_out(PowercutNames::lost), 0);
        EXPECT_EQ(listing(root, kDir), c.left);
        plat_powercut_end();
    }
}
