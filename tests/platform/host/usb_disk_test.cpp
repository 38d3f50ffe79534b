// Plugging USB disks into a machine root: the partition list and the node the mounters read.
#include <gtest/gtest.h>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/host/plat_cmdserver.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_mount.h"
#include "platform/host/plat_usb_disk.h"
#include "support/test_root.h"

namespace {
TEST(UsbDisk, PluggedDisksMountWithTheirFileSystemAndLeaveWhenUnplugged) {
    TestRoot root;
    root.write("/proc/partitions", "major minor  #blocks  name\n\n   8        1  976760832 sda1\n");
    for (int n = 2; n <= 3; n++) root.write("/mnt/net" + std::to_string(n) + "/.keep", "");
    const struct {
        const char* name;
        const char* file_system;
        const char* mounter;  // the command that takes it, and one that refuses it
        const char* refused_by;
    } cases[] = {
        {"sdc1", "vfat", "mount /dev/sdc1 /mnt/net2", "ntfs-3g /dev/sdc1 /mnt/net2"},
        {"sdd1", "ntfs", "ntfs-3g /dev/sdd1 /mnt/net3", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(usb_disk_plug(root.dir(), c.name, c.file_system), 0);
        EXPECT_EQ(root.read(std::string("/dev/") + c.name), std::string(c.file_system) == "vfat" ? "vfat\n" : "");
        if (c.refused_by != nullptr) {
            EXPECT_NE(plat_shell_run(c.refused_by), 0);
        }
        EXPECT_EQ(plat_shell_run(c.mounter), 0);
    }
    const std::string partitions = root.read("/proc/partitions");
    EXPECT_NE(partitions.find(" sda1\n"), std::string::npos);  // the song disk stays
    EXPECT_NE(partitions.find(" sdc1\n"), std::string::npos);
    // Plugging again only rewrites the node: one line a partition.
    ASSERT_EQ(usb_disk_plug(root.dir(), "sdc1", "ntfs"), 0);
    const std::string again = root.read("/proc/partitions");
    EXPECT_EQ(again.find(" sdc1\n"), again.rfind(" sdc1\n"));
    EXPECT_EQ(root.read("/dev/sdc1"), "");

    EXPECT_EQ(plat_shell_run("umount /mnt/net3"), 0);
    ASSERT_EQ(usb_disk_unplug(root.dir(), "sdd1"), 0);
    EXPECT_EQ(root.read("/proc/partitions").find(" sdd1"), std::string::npos);
    EXPECT_FALSE(root.exists("/dev/sdd1"));
    EXPECT_NE(plat_shell_run("ntfs-3g /dev/sdd1 /mnt/net3"), 0);
    EXPECT_EQ(usb_disk_unplug(root.dir(), "sdd1"), 0);  // gone already: no fault
}

TEST(UsbDisk, BadNamesAndFileSystemsAreRefused) {
    TestRoot root;
    const struct {
        const char* name;
        const char* file_system;
    } cases[] = {{"", "vfat"}, {"../sda1", "vfat"}, {"sdc1 x", "vfat"}, {"sdc1", "ext4"}, {"sdc1", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.file_system);
        EXPECT_EQ(usb_disk_plug(root.dir(), c.name, c.file_system), -1);
    }
    EXPECT_FALSE(root.exists("/proc/partitions"));
    EXPECT_EQ(usb_disk_unplug(root.dir(), "../x"), -1);
}

// A folder on a drive lists its entries in name order whatever order they were made in, with
// their own types; the next open of a folder starts over.
TEST(UsbDisk, FoldersListInNameOrder) {
    TestRoot root;
    const std::vector<std::string> made = {"song10.mpg", "B.TXT", "del_song.txt", "a", "song2.mpg", "add_song_8.txt",
                                           "Zed", "_x", "song1.mpg"};
    for (const std::string& n : made) root.write("/mnt/net3/" + n, n == "a" ? "" : "x");
    ASSERT_EQ(plat_unlink("/mnt/net3/a"), 0);
    ASSERT_EQ(plat_mkdir("/mnt/net3/a"), 0);
    char host[PATH_MAX];
    ASSERT_EQ(plat_map_path("/mnt/net3/link", host, sizeof host), 0);
    ASSERT_EQ(symlink("song1.mpg", host), 0);
    const std::vector<std::string> want = {".", "..", "B.TXT", "Zed", "_x", "a", "add_song_8.txt", "del_song.txt",
                                           "link", "song1.mpg", "song10.mpg", "song2.mpg"};
    for (int pass = 0; pass < 2; pass++) {
        DIR* d = plat_opendir("/mnt/net3");
        ASSERT_NE(d, nullptr);
        std::vector<std::string> names;
        while (const dirent* e = plat_readdir(d)) {
            names.push_back(e->d_name);
            const std::string n = e->d_name;
            const unsigned char type = n == "." || n == ".." || n == "a" ? DT_DIR : n == "link" ? DT_LNK : DT_REG;
            EXPECT_EQ(e->d_type, type) << n;
        }
        EXPECT_EQ(plat_readdir(d), nullptr);  // stays at the end
        EXPECT_EQ(plat_closedir(d), 0);
        EXPECT_EQ(names, want);
    }
}

// A disk of a given size: writes spend its free bytes and the one that does not fit fails.
TEST(UsbDisk, AWritePastTheFreeSpaceFailsWithNoSpace) {
    TestRoot root;
    root.write("/mnt/net3/.keep", "");
    root.write("/mnt/net4/.keep", "");
    plat_mount_set_space("/mnt/net3", 3 * 4096, 10 * 4096);
    const struct {
        const char* path;
        const char* mode;
        size_t bytes;
        bool fits;
    } cases[] = {
        {"/mnt/net3/a.txt", "wb", 2 * 4096, true},
        {"/mnt/net3/b.txt", "ab", 4096, true},
        {"/mnt/net3/a.txt", "ab", 1, false},  // the disk is full now
        {"/mnt/net4/c.txt", "wb", 5000, true},  // a disk of no given size
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.bytes));
        FILE* f = plat_fopen(c.path, c.mode);
        ASSERT_NE(f, nullptr);
        const std::string bytes(c.bytes, 'x');
        errno = 0;
        const bool written = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && fflush(f) == 0;
        const int err = errno;
        EXPECT_EQ(fclose(f) == 0 && written, c.fits);
        if (!c.fits) {
            EXPECT_EQ(err, ENOSPC);
        }
    }
    EXPECT_EQ(root.read("/mnt/net3/a.txt"), std::string(2 * 4096, 'x'));
    struct statfs st;
    ASSERT_EQ(plat_statfs("/mnt/net3", &st), 0);
    EXPECT_EQ(st.f_bfree, 0u);
    plat_mount_clear_space();
}

// A bad place on a stick: a stream reads the bytes before it, then fails with EIO; other files
// and writers of the same file are not touched, and taking the place away heals the file.
TEST(UsbDisk, ReadsFailFromABadPlaceOn) {
    TestRoot root;
    std::string data(3 * 4096, '\0');
    for (size_t i = 0; i < data.size(); i++) data[i] = (char)(i * 7);
    root.write("/mnt/net3/clip.mpg", data);
    root.write("/mnt/net3/other.mpg", data);
    const struct {
        const char* name;
        long long bad_from;
        const char* mode;
        size_t read;  // bytes read before the failure (all: no failure)
    } cases[] = {
        {"at the start", 0, "rb", 0},
        {"inside the second block", 5000, "rb", 5000},
        {"at a block's start", 8192, "rb", 8192},
        {"opened for update", 100, "r+b", 100},
        {"past the end", 20000, "rb", 3 * 4096},
        {"taken away", -1, "rb", 3 * 4096},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat_fs_fail_reads_at("/mnt/net3/clip.mpg", c.bad_from);
        FILE* f = plat_fopen("/mnt/net3/clip.mpg", c.mode);
        ASSERT_NE(f, nullptr);
        std::string got;
        char block[4096];
        errno = 0;
        for (size_t n; (n = fread(block, 1, sizeof block, f)) > 0;) got.append(block, n);
        const bool failed = ferror(f) != 0;
        const int err = errno;
        fclose(f);
        EXPECT_EQ(got, data.substr(0, c.read));
        EXPECT_EQ(failed, c.read < data.size());
        if (failed) { EXPECT_EQ(err, EIO); }
        // The other file reads whole.
        FILE* o = plat_fopen("/mnt/net3/other.mpg", "rb");
        ASSERT_NE(o, nullptr);
        size_t whole = 0;
        for (size_t n; (n = fread(block, 1, sizeof block, o)) > 0;) whole += n;
        EXPECT_FALSE(ferror(o));
        fclose(o);
        EXPECT_EQ(whole, data.size());
    }
    // A writer of the file is not touched by its bad place.
    plat_fs_fail_reads_at("/mnt/net3/clip.mpg", 10);
    FILE* w = plat_fopen("/mnt/net3/clip.mpg", "wb");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(fwrite(data.data(), 1, 100, w), 100u);
    EXPECT_EQ(fclose(w), 0);
    plat_fs_clear_read_faults();
    EXPECT_EQ(root.read("/mnt/net3/clip.mpg"), data.substr(0, 100));
}
}  // namespace
