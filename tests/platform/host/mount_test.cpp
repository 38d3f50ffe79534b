/*
 * Runs mount and umount against a temporary machine root in which plain files play the partition
 * list, the devices and the mount table. Command lines go through plat_shell_run and direct calls
 * through plat_umount; the outcome is then read back from /etc/mtab, /proc/mounts and the command
 * log. The last test covers the link that makes drive 1's list folder and the data directory one
 * place.
 */
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "platform/host/plat_cmdserver.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_mount.h"
#include "support/test_root.h"

namespace {
// sdc1 is left out of the list on purpose, as a case below needs a partition that does not exist.
const char kPartitions[] =
    "major minor  #blocks  name\n\n"
    "   8        0  976762584 sda\n"
    "   8        1  976760832 sda1\n"
    "   8       16    7818240 sdb\n"
    "   8       17    7814144 sdb1\n";

struct Machine {
    TestRoot root;
    Machine() {
        root.write("/proc/partitions", kPartitions);
        // The .keep files bring the mount points net1 to net3 into being; net4 stays absent for
        // the case without a mount point.
        for (int n = 1; n <= 3; n++) root.write("/mnt/net" + std::to_string(n) + "/.keep", "");
        root.write("/dev/sdb1", "vfat\n");
    }
};
}  // namespace

// Mount commands change the machine's mount table and fail as the real tools do.
TEST(MountEmulation, CommandsKeepTheMountTable) {
    // One machine serves all the cases, so each starts from the table the one before left: the
    // first umount of sdb1 returns 0, the second 32. Reordering the rows changes their results.
    Machine m;
    struct Case {
        const char* line;
        int status;
        const char* mtab;  // afterwards
    } cases[] = {
        {"ntfs-3g /dev/sda1 /mnt/net1", 0, "/dev/sda1 /mnt/net1 fuseblk"},
        {"ntfs-3g /dev/sda1 /mnt/net2", 1, "/dev/sda1 /mnt/net1 fuseblk"},   // already mounted
        {"ntfs-3g /dev/sdb1 /mnt/net2", 1, "/dev/sda1 /mnt/net1 fuseblk"},   // not NTFS
        {"mount -t ntfs /dev/sdb1 /mnt/net2", 32, "/dev/sda1 /mnt/net1 fuseblk"},
        {"mount   /dev/sdb1 /mnt/net2", 0, "/dev/sda1 /mnt/net1 fuseblk\n/dev/sdb1 /mnt/net2 vfat"},
        {"mount /dev/sdc1 /mnt/net3", 32, nullptr},                           // no such partition
        {"mount /dev/sda /mnt/net4", 32, nullptr},                            // no mount point
        {"umount /dev/sdb1", 0, "/dev/sda1 /mnt/net1 fuseblk"},
        {"umount /dev/sdb1", 32, "/dev/sda1 /mnt/net1 fuseblk"},
        {"umount -l /mnt/net1", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plat_shell_run(c.line), c.status) << c.line;
        // A null mtab skips the table check for that row, while an empty string demands an empty
        // table.
        if (c.mtab == nullptr) continue;
        std::string mtab = m.root.read("/etc/mtab");
        std::istringstream lines(mtab);
        std::string line, shown;
        // Only device, folder and type are kept from each entry, so the expected text need not
        // spell out the mount options.
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string device, dir, type;
            words >> device >> dir >> type;
            shown += (shown.empty() ? "" : "\n") + device + " " + dir + " " + type;
        }
        EXPECT_EQ(shown, c.mtab) << c.line;
        EXPECT_EQ(m.root.read("/proc/mounts"), mtab) << c.line;
    }
    std::string log = m.root.read(PLAT_COMMAND_LOG);
    EXPECT_NE(log.find("recorded: ntfs-3g /dev/sda1 /mnt/net1\n"), std::string::npos);
    EXPECT_NE(log.find("recorded: umount -l /mnt/net1\n"), std::string::npos);
}

TEST(MountEmulation, UmountCallTakesTheNewestMountOff) {
    Machine m;
    // The table is written to /proc/mounts but looked for in /etc/mtab, so the entry that remains
    // must show there too.
    m.root.write("/proc/mounts", "/dev/sda1 /mnt/net1 fuseblk rw 0 0\n/dev/sdb1 /mnt/net2 vfat rw 0 0\n");
    EXPECT_EQ(plat_umount("/mnt/net2"), 0);
    EXPECT_EQ(m.root.read("/etc/mtab").find("/mnt/net2"), std::string::npos);
    EXPECT_NE(m.root.read("/etc/mtab").find("/dev/sda1 /mnt/net1"), std::string::npos);
    EXPECT_EQ(plat_umount("/mnt/net2"), -1);
    EXPECT_EQ(errno, EINVAL);
}

// Drive 1's list directory is the data directory under a second name, as on the board; a root
// that already keeps a folder of its own there is left as it is.
TEST(MountEmulation, DriveOneListsAreTheDataDirectory) {
    const struct {
        const char* what;
        bool own_folder;
        int result;
    } cases[] = {
        {"fresh root", false, 0},
        {"a folder of its own", true, 1},
    };
    for (const auto& c : cases) {
        // Each case needs its own root, or the link made by the first would still stand in the
        // second.
        TestRoot root;
        root.write("/mnt/vod_tolm/song_vexo.txt", "old");
        if (c.own_folder) root.write("/mnt/net1/vod_tolm/song_vexo.txt", "apart");
        EXPECT_EQ(plat_mount_share_data_dir(), c.result) << c.what;
        // A repeated call must give the same result: a link already in place still counts as 0,
        // not as a folder of its own.
        EXPECT_EQ(plat_mount_share_data_dir(), c.result) << c.what << ", again";
        // Appending shows which file was reached: "old" becomes "old+new" when the folders are
        // one, otherwise "apart" becomes "apart+new" and the data directory keeps "old".
        FILE* f = plat_fopen("/mnt/net1/vod_tolm/song_vexo.txt", "ab");
        ASSERT_NE(f, nullptr) << c.what;
        fputs("+new", f);
        fclose(f);
        EXPECT_EQ(root.read("/mnt/vod_tolm/song_vexo.txt"), c.own_folder ? "old" : "old+new") << c.what;
        // The host's own tools see the same through the link, inside the root.
        EXPECT_EQ(root.read("/mnt/net1/vod_tolm/song_vexo.txt"), c.own_folder ? "apart+new" : "old+new") << c.what;
    }
}
