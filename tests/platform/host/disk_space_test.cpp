// A drive of a given size (kvod --disk-space): every way the machine writes a file meets its
// free space — streams, descriptors, renames and the command server's file tools — and a file
// that goes or shrinks gives its bytes back, as on a disk of that size.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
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
}  // namespace
