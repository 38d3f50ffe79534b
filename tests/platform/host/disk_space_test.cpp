// A drive of a given size (kvod --disk-space): every way the machine writes a file meets its
// free space — streams, descriptors, renames and the command server's file tools — and a file
// that goes or shrinks gives its bytes back, as on a disk of that size.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include "core/safe_file.h"
#include "platform/host/plat_cmdserver.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_mount.h"
#include "support/test_root.h"

namespace {
constexpr unsigned long long BLOCK = 4096;

// Free bytes of a drive as statfs tells them.
unsigned long long free_of(const char* point) {
    struct statfs st;
    return plat_statfs(point, &st) == 0 ? (unsigned long long)st.f_bavail * (unsigned long long)st.f_bsize : 0;
}

// Writes n bytes at the end of a file through a descriptor: 0, or the errno of the failure.
int append_fd(const char* path, size_t n) {
    const int fd = plat_open(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return errno;
    const std::string bytes(n, 'd');
    const int err = plat_write(fd, bytes.data(), n) == (ssize_t)n ? 0 : errno;
    close(fd);
    return err;
}

// The same through a stream on a descriptor (as the settings files are written).
int append_stream(const char* path, size_t n) {
    const int fd = plat_open(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return errno;
    FILE* f = plat_fdopen(fd, "ab");
    if (f == nullptr) return errno;
    const std::string bytes(n, 's');
    errno = 0;
    const bool written = fwrite(bytes.data(), 1, n, f) == n && fflush(f) == 0;
    const int err = errno;
    fclose(f);
    return written ? 0 : err;
}

struct DiskSpace : testing::Test {
    TestRoot root;
    void SetUp() override {
        root.write("/mnt/net1/song/.keep", "");
        root.write("/mnt/net2/big.mpg", std::string(12 * BLOCK, 'b'));
        root.write("/mnt/vod_tolm/.keep", "");
        plat_mount_set_space("/mnt/net1", 10 * BLOCK, 100 * BLOCK);
    }
    void TearDown() override { plat_mount_clear_space(); }
};

// Each way of writing in turn, on a drive with ten blocks free: what it may write, what is left
// free and what the file holds afterwards.
TEST_F(DiskSpace, EveryWriteMeetsTheDrivesFreeSpace) {
    struct Case {
        const char* what;
        std::function<int()> write;  // 0 or the errno
        int error;
        unsigned long long free_blocks;
        const char* file;
        size_t size;
    };
    const char* const a = "/mnt/net1/song/a";
    const auto pwrite_at = [&](size_t n, off_t at) {
        const int fd = plat_open(a, O_WRONLY);
        const std::string bytes(n, 'o');
        const int err = plat_pwrite(fd, bytes.data(), n, at) == (ssize_t)n ? 0 : errno;
        close(fd);
        return err;
    };
    const auto shell = [](const char* line) { return plat_shell_run(line) == 0 ? 0 : ENOSPC; };
    const auto settings = [](size_t n) {
        const std::string bytes(n, 'v');
        return safe_replace_file("/mnt/vod_tolm/basicsetting.dat", bytes.data(), n) == SAFE_FILE_OK ? 0 : ENOSPC;
    };
    const Case cases[] = {
        {"a descriptor's write that fits", [&] { return append_fd(a, 8 * BLOCK); }, 0, 2, a, 8 * BLOCK},
        {"one that does not fails whole", [&] { return append_fd(a, 3 * BLOCK); }, ENOSPC, 2, a, 8 * BLOCK},
        {"bytes written over cost nothing", [&] { return pwrite_at(8 * BLOCK, 0); }, 0, 2, a, 8 * BLOCK},
        {"a write past the end pays for the hole", [&] { return pwrite_at(1, 10 * BLOCK); }, ENOSPC, 2, a, 8 * BLOCK},
        {"a stream on a descriptor", [&] { return append_stream(a, 2 * BLOCK); }, 0, 0, a, 10 * BLOCK},
        {"on a full drive", [&] { return append_stream(a, 1); }, ENOSPC, 0, a, 10 * BLOCK},
        {"a file cut gives back", [&] { return plat_truncate(a, 4 * BLOCK) == 0 ? 0 : errno; }, 0, 6, a, 4 * BLOCK},
        {"one grown pays", [&] { return plat_truncate(a, 11 * BLOCK) == 0 ? 0 : errno; }, ENOSPC, 6, a, 4 * BLOCK},
        {"a plat_fopen stream that empties the file first",
         [&] {
             FILE* f = plat_fopen(a, "wb");
             const std::string bytes(9 * BLOCK, 'w');
             const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && fflush(f) == 0;
             fclose(f);
             return ok ? 0 : errno;
         },
         0, 1, a, 9 * BLOCK},
        {"a file removed gives back", [&] { return plat_unlink(a) == 0 ? 0 : errno; }, 0, 10, a, 0},
        {"a file moved in from a drive of no given size",
         [&] { return plat_rename("/mnt/net2/big.mpg", "/mnt/net1/song/big.mpg") == 0 ? 0 : errno; }, ENOSPC, 10,
         "/mnt/net2/big.mpg", 12 * BLOCK},
        {"a copy by the command server fills the drive and fails",
         [&] { return shell("cp /mnt/net2/big.mpg /mnt/net1/song/copy.mpg"); }, ENOSPC, 0, "/mnt/net1/song/copy.mpg",
         12 * BLOCK},
        {"a removal by the command server gives back", [&] { return shell("rm /mnt/net1/song/copy.mpg"); }, 0, 10,
         "/mnt/net1/song/copy.mpg", 0},
        {"a redirection of the command server", [&] { return shell("echo restart > /mnt/net1/song/r"); }, 0, 9,
         "/mnt/net1/song/r", 8},
        {"the data directory, drive 1's list directory under a second name, is on drive 1",
         [&] {
             std::filesystem::create_symlink("../vod_tolm", root.host("/mnt/net1/vod_tolm"));
             return settings(10 * BLOCK);
         },
         ENOSPC, 9, "/mnt/vod_tolm/basicsetting.dat", 0},
        {"a settings file replaced again and again costs its size once",
         [&] {
             for (int i = 0; i < 20; i++)
                 if (settings(4 * BLOCK) != 0) return ENOSPC;
             return 0;
         },
         0, 5, "/mnt/net1/vod_tolm/basicsetting.dat", 4 * BLOCK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.write(), c.error);
        EXPECT_EQ(free_of("/mnt/net1") / BLOCK, c.free_blocks);
        EXPECT_EQ(root.exists(c.file) ? std::filesystem::file_size(root.host(c.file)) : 0, c.size);
    }
    // statfs tells the data directory drive 1's sizes.
    EXPECT_EQ(free_of("/mnt/vod_tolm"), free_of("/mnt/net1"));
}

// A song of the demo machine has many names. A drive holds a file's bytes until its last name
// goes, whichever way a name goes; a file cut gives its bytes back whatever its names.
TEST_F(DiskSpace, AFileWithOtherNamesKeepsItsBytesUntilItsLastNameGoes) {
    const std::string dir = "/mnt/net1/song/";
    const auto name = [&](const char* n) { return dir + n; };
    root.write(name("a"), std::string(4 * BLOCK, 'a'));
    for (const char* other : {"b", "c", "d", "e", "g"})
        std::filesystem::create_hard_link(root.host(name("a")), root.host(name(other)));
    root.write(name("y"), "y");
    root.write(name("z"), "z");
    root.write(name("w"), std::string(2 * BLOCK, 'w'));
    std::filesystem::create_hard_link(root.host(name("w")), root.host(name("w2")));
    root.write(name("v"), std::string(3 * BLOCK, 'v'));
    std::filesystem::create_hard_link(root.host(name("v")), root.host(name("v2")));
    root.write("/mnt/net2/.keep", "");
    const auto shell = [](const std::string& line) { return plat_shell_run(line.c_str()); };
    const auto at_dir = [&](const std::function<int(int)>& call) {
        const int fd = plat_open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        const int r = call(fd);
        close(fd);
        return r;
    };
    const struct {
        const char* what;
        std::function<int()> remove_a_name;
        unsigned long long free_blocks;
    } cases[] = {
        {"a name unlinked", [&] { return plat_unlink(name("a").c_str()); }, 10},
        {"a name removed", [&] { return plat_remove(name("b").c_str()); }, 10},
        {"a name removed by the command server", [&] { return shell("rm " + name("c")); }, 10},
        {"a name renamed over", [&] { return plat_rename(name("y").c_str(), name("d").c_str()); }, 10},
        {"a name moved over by the command server", [&] { return shell("mv " + name("z") + " " + name("e")); }, 10},
        {"a name moved to a drive of no given size",
         [&] { return plat_rename(name("v").c_str(), "/mnt/net2/v"); }, 10},
        {"the last name, unlinked in its folder", [&] { return at_dir([](int fd) { return plat_unlinkat(fd, "g", 0); }); },
         14},
        {"a file of two names emptied by an open", [&] {
             FILE* f = plat_fopen(name("w").c_str(), "wb");
             return f != nullptr && fclose(f) == 0 ? 0 : -1;
         }, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.remove_a_name(), 0);
        EXPECT_EQ(free_of("/mnt/net1") / BLOCK, c.free_blocks);
    }
}

// A stream the stand-in watches (a drive of a given size, a bad place) is the file's own: its
// descriptor syncs and measures the file, as the safe replacement and the list readers use it.
TEST_F(DiskSpace, AWatchedStreamGivesTheDescriptorOfItsFile) {
    root.write("/mnt/net2/read.txt", "read me");
    plat_fs_fail_reads_at("/mnt/net2/read.txt", 4);
    FILE* streams[] = {plat_fopen("/mnt/net1/song/written", "wb"), plat_fopen("/mnt/net2/read.txt", "rb")};
    const char* files[] = {"/mnt/net1/song/written", "/mnt/net2/read.txt"};
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(files[i]);
        ASSERT_NE(streams[i], nullptr);
        struct stat by_stream {}, by_name {};
        ASSERT_EQ(fstat(fileno(streams[i]), &by_stream), 0);
        ASSERT_EQ(stat(root.host(files[i]).c_str(), &by_name), 0);
        EXPECT_EQ(by_stream.st_ino, by_name.st_ino);
        EXPECT_EQ(fsync(fileno(streams[i])), 0);
        EXPECT_EQ(fclose(streams[i]), 0);
    }
    plat_fs_clear_read_faults();
}
}  // namespace
