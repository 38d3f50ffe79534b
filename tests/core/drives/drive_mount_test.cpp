#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <utime.h>

#include "core/catalogue/catalogue_machine.h"
#include "net/zav_thread_communication.h"
#include "platform/host/plat_fs.h"
#include "support/wait_real.h"
#include "tv_ui/setup/wifi_link.h"
#include "tv_ui/tv_menu.h"

namespace {
// The count file looks old, so that the first check remounts and the next ones rescan.
void age_count_file(const CatalogueMachine& m) {
    struct utimbuf t {1000, 1000};
    utime(m.root.host("/tmp/mount_count").c_str(), &t);
}

// Two checks: the first remounts (nothing to do for one drive), the second rescans.
void check_twice(const CatalogueMachine& m) {
    age_count_file(m);
    Get_MountCount(1);
    age_count_file(m);
    Get_MountCount(1);
}
}  // namespace

TEST(DriveCount, MissingCountFileMeansOneDriveAndIsCreated) {
    CatalogueMachine m;
    Get_MountCount(0);
    EXPECT_EQ(g_MountCount, 1);
    EXPECT_EQ(m.root.read("/tmp/mount_count"), "1");
    m.root.write("/tmp/mount_count", "3");
    Get_MountCount(0);
    EXPECT_EQ(g_MountCount, 3);
}

// The kernel's partition list gives the drives: a disk with partitions is one drive per
// partition, in the kernel's order; each new drive is mounted with ntfs-3g, or plain mount.
TEST(DriveRescan, PartitionListGivesTheDrivesAndTheirMountCommands) {
    struct Case {
        const char* partitions;
        const char* vfat_node;  // a device node whose file system is not NTFS
        int drives;
        const char* commands;
    } cases[] = {
        {"8 16 7818240 sdb\n8 17 7000000 sdb1\n8 18 800000 sdb2\n", "/dev/sdb2", 2,
         "ntfs-3g /dev/sdb1 /mnt/net1\nntfs-3g /dev/sdb2 /mnt/net2\nmount   /dev/sdb2 /mnt/net2\n"},
        {"8 0 976762584 sda\n8 1 976760832 sda1\n8 16 7818240 sdb\n", nullptr, 2,
         "ntfs-3g /dev/sda1 /mnt/net1\nntfs-3g /dev/sdb /mnt/net2\n"},
        {"31 0 4096 mtdblock0\n8 0 7818240 sda\n", nullptr, 1, "ntfs-3g /dev/sda /mnt/net1\n"},
        // A disk of 4 TB and its one big partition: the partition is the drive.
        {"8 32 3907018584 sdc\n8 33 3907016704 sdc1\n", nullptr, 1, "ntfs-3g /dev/sdc1 /mnt/net1\n"},
        // A name that is not a kernel block name never reaches a command line.
        {"8 0 1000 sd;reboot\n", nullptr, 0, ""},
    };
    for (const Case& c : cases) {
        CatalogueMachine m;
        m.root.write("/proc/partitions", std::string("major minor  #blocks  name\n\n") + c.partitions);
        m.root.write("/etc/mtab", "");
        m.root.write("/tmp/mount_count", "1");
        if (c.vfat_node) m.root.write(c.vfat_node, "vfat\n");
        check_twice(m);
        EXPECT_EQ(m.commands(), c.commands) << c.partitions;
        Get_MountCount(0);
        EXPECT_EQ(g_MountCount, c.drives) << c.partitions;
        for (int n = 1; n <= c.drives; n++)
            EXPECT_EQ(be_mounted_dir((" /mnt/net" + std::to_string(n) + " ").c_str()), 1) << c.partitions << n;
    }
}

// After a restart of the program the drives of the count file are mounted again unless their
// song files are visible: partition 1 when it exists, else the whole disk.
TEST(DriveRemount, DrivesWithoutSongFilesAreMountedAgain) {
    CatalogueMachine m;
    m.root.write("/proc/partitions", "8 0 1000 sda\n8 1 1000 sda1\n8 16 1000 sdb\n8 17 1000 sdb1\n8 32 1000 sdc\n");
    m.root.write("/etc/mtab", "/dev/sda1 /mnt/net1 fuseblk rw 0 0\n");
    m.root.write("/dev/sdb1", "vfat\n");
    for (const char* d : {"/mnt/net2/.keep", "/mnt/net3/.keep", "/mnt/net4/song/.keep"}) m.root.write(d, "");
    m.root.write("/mnt/net4/vod_tolm/song_vexo.txt", "");
    m.root.write("/tmp/mount_count", "4");
    CaptureFd err(2);
    Get_MountCount(1);
    std::string log = err.finish();
    EXPECT_EQ(g_MountCount, 4);
    EXPECT_EQ(m.commands(),
              "umount /dev/sdb1\nntfs-3g /dev/sdb1 /mnt/net2\nmount   /dev/sdb1 /mnt/net2\nmount   /dev/sdb1 /mnt/net2\n"
              "umount /dev/sdc\nntfs-3g /dev/sdc /mnt/net3\n");
    EXPECT_NE(log.find("mount   /dev/sdb1 /mnt/net2 ret=32"), std::string::npos);  // the second, already mounted
    EXPECT_NE(log.find("search /mnt/net4 maybe is HDD"), std::string::npos);
    EXPECT_EQ(m.root.read("/etc/mtab").find("/mnt/net4"), std::string::npos);
}

TEST(DriveRescan, VanishedDrivesAreUnmountedFromTheHighestNumberDown) {
    CatalogueMachine m;
    m.root.write("/proc/partitions", "8 0 1000 sda\n8 1 1000 sda1\n");
    m.root.write("/etc/mtab",
                 "/dev/sda1 /mnt/net1 fuseblk rw 0 0\n/dev/sdb1 /mnt/net2 fuseblk rw 0 0\n/dev/sdc1 /mnt/net7 vfat rw 0 0\n");
    m.root.write("/tmp/mount_count", "1");
    CaptureFd err(2);
    check_twice(m);
    std::string log = err.finish();
    size_t third = log.find("umount /mnt/net3,ret=-1"), second = log.find("umount /mnt/net2,ret=0");
    ASSERT_NE(third, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(third, second);
    EXPECT_EQ(m.commands(), "umount -l /mnt/net3\n");  // the failed one is unmounted lazily
    EXPECT_EQ(be_mounted_dir("/mnt/net2"), 0);
    EXPECT_EQ(m.root.read("/tmp/mount_count"), "1");
}

// A partition list read before is not scanned again, but one that changed is, even when it
// kept its length (two disks swapped).
TEST(DriveRescan, ChangedPartitionListOfTheSameLengthIsNoticed) {
    CatalogueMachine m;
    m.root.write("/proc/partitions", "8 16 1000 sdb\n8 17 1000 sdb1\n");
    m.root.write("/etc/mtab", "");
    m.root.write("/tmp/mount_count", "1");
    check_twice(m);
    age_count_file(m);
    struct Step {
        const char* partitions;
        bool scanned;
    } steps[] = {{"8 16 1000 sdb\n8 17 1000 sdb1\n", false}, {"8 32 1000 sdc\n8 33 1000 sdc1\n", true},
                 {"8 32 1000 sdc\n8 33 1000 sdc1\n", false}};
    for (const Step& s : steps) {
        m.root.write("/proc/partitions", s.partitions);
        CaptureFd out(1);
        Get_MountCount(1);
        age_count_file(m);
        EXPECT_EQ(out.finish().find("partition update!!!") != std::string::npos, s.scanned) << s.partitions;
    }
}

TEST(WifiDongle, ArrivalNamesAndStartsTheAccessPointAndRemovalHandsOver) {
    struct Case {
        const char* serial;
        unsigned char access_point;
        const char* hostapd;  // first line afterwards
        const char* commands;
        int job;
        unsigned char mode;
    } cases[] = {
        {"123456789", 1, "ssid=ZQ-F47_6789",
         "sed '1d' -i /mnt/wifi/hostapd.conf\nsed '1 issid=ZQ-F47_6789' -i /mnt/wifi/hostapd.conf\n"
         "brctl addbr br0\n/mnt/wifi/wifi.sh &\n",
         0, 1},
        {"123456789", 0, "ssid=ZQ-F47_6789",
         "sed '1d' -i /mnt/wifi/hostapd.conf\nsed '1 issid=ZQ-F47_6789' -i /mnt/wifi/hostapd.conf\n", 2, 0},
        // Only a serial number of nine digits goes into the command line.
        {"12345'; x", 1, "ssid=old", "brctl addbr br0\n/mnt/wifi/wifi.sh &\n", 0, 1},
    };
    for (const Case& c : cases) {
        CatalogueMachine m;
        wlan_boot_flag = true;
        strcpy(SN, c.serial);
        g_basic_setting.RT62_onoff_flag = c.access_point;
        g_basic_setting.WifiPasswdFlag = 7;
        thread_flag = 0;
        m.root.write("/mnt/wifi/hostapd.conf", "ssid=old\nchannel=6\n");
        m.root.write("/proc/net/rtl8188eu", "");
        Get_MountCount(1);
        std::string conf = m.root.read("/mnt/wifi/hostapd.conf");
        EXPECT_EQ(conf.substr(0, conf.find('\n')), c.hostapd) << c.serial;
        EXPECT_EQ(m.commands(), c.commands) << c.serial;
        EXPECT_EQ(thread_flag, c.job);
        EXPECT_EQ(wlan0_mode, c.mode);
        EXPECT_TRUE(wlan_exist_flag);
        if (c.access_point) {
            EXPECT_EQ(wifi_Passwdflag_bak, 7);
        }

        // The client's reconnect job finds nothing stored and ends.
        EXPECT_TRUE(wait_real([] { return !wifi_link_job_busy(); }, 20000));
        Get_MountCount(1);  // still there: nothing new
        EXPECT_EQ(m.commands(), c.commands);
        plat_remove("/proc/net/rtl8188eu");
        Get_MountCount(1);
        EXPECT_EQ(thread_flag, 3);
        EXPECT_TRUE(wifi_link_job_stop(20000));
        EXPECT_EQ(wlan0_mode, 0);
        EXPECT_FALSE(wlan_exist_flag);
    }
    wlan_boot_flag = false;
    memset(SN, 0, sizeof SN);
}

TEST(DriveFiles, MountedDirAndMakeDirent) {
    CatalogueMachine m;
    EXPECT_EQ(be_mounted_dir("/mnt/net1"), -1);  // no table
    m.root.write("/etc/mtab", "/dev/sda1 /mnt/net1 fuseblk rw 0 0\n");
    EXPECT_EQ(be_mounted_dir("/mnt/net1"), 1);
    EXPECT_EQ(be_mounted_dir("/mnt/net2"), 0);

    EXPECT_EQ(make_dirent("/mnt/net1/song/12/34", 0755), 0);
    struct stat st;
    EXPECT_EQ(plat_stat("/mnt/net1/song/12/34", &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(make_dirent("/mnt/net1/song/12/34/", 0755), 0);  // all there already
    m.root.write("/mnt/file", "");
    EXPECT_EQ(make_dirent("/mnt/file/sub", 0755), -1);
    EXPECT_EQ(make_dirent(("/mnt/" + std::string(260, 'a')).c_str(), 0755), -1);
}
