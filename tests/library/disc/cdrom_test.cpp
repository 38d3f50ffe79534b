// The optical drive as the system uses it: the presence check, the status query with its
// messages and mount, the eject key and the stop, against the drive stand-in and a manual clock.
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <string>
#include <vector>

#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "library/disc/cdrom.h"
#include "library/record_page.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_devices.h"
#include "platform/host/plat_fs.h"
#include "playback/next_song.h"
#include "strings/vexo_all_strings.h"
#include "support/bringup.h"
#include "support/disc_images.h"
#include "support/manual_clock.h"
#include "support/test_root.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr int W = 720;
// PAGE is painted under the messages before a test. It differs from RED, so a probe that is not
// red means no message covers that point, and a point that has lost PAGE was drawn over.
constexpr uint32_t RED = 0xFFFF0000, PAGE = 0xFF102030;

// What the TV showed at each wait: the message on show and how long the wait was.
std::vector<std::string> g_waits;

uint32_t* osd() { return static_cast<uint32_t*>(g_TV_surface_addr); }
bool red(int x, int y) { return osd()[y * W + x] == RED; }
// Tells the messages apart by one probe point each and returns at the first red one. A message of
// another colour or in another place would count as "none".
std::string on_show() {
    if (red(360, 220)) return "bar";     // the centred bar of the drive messages
    if (red(100, 250)) return "nodisc";  // the no-disc bar
    if (red(130, 240)) return "box";     // the tray and not-ready box
    return "none";
}
// Runs as the sleep hook, so the message is sampled while the code under test waits. Microseconds
// are cut to milliseconds: a wait of 1000000 under the centred bar is kept as "bar 1000".
void note_wait(uint64_t us) { g_waits.push_back(on_show() + " " + std::to_string(us / 1000)); }

// Members are destroyed in reverse order after TearDown, so the root outlives the disc images and
// the clock. The drive, the mount table and the program's globals are shared by the cases, so
// SetUp and the case loops put them back to a known start.
class Cdrom : public ::testing::Test {
protected:
    TestRoot root;
    DiscImages images;
    ManualClock clock;
    std::string data;

    void SetUp() override {
        Create_Surface();
        g_SetupData.Language = '2';
        Change_Message();
        for (int i = 0; i < W * 480; i++) osd()[i] = PAGE;
        images.put("data", "ADD_SONG.TXT", "list");
        images.put("data", "VIDEO_TS/VIDEO_TS.IFO", "ifo");
        data = images.path("data");
        plat_mknod("/dev/sr0", 'b', 11, 0);
        plat_mkdir(CDROM_MOUNT_POINT, 0777);
        snprintf(cdrom_device_path, sizeof cdrom_device_path, "/dev/sr0");
        // These globals outlive a test, so each is set here and not relied on. The wizard's page,
        // item and copy flag matter most: together they send a ready disc to the review page.
        g_N_Cdrom = 0;
        cdrom_tray_open = 0;
        g_video_type = 0;
        g_DVD_Mode = 0;
        copy_disc_flag = 0;
        COPY_DISC_STATUS = 0;
        record_disc_first_mode = 0;
        SetupPageFlag = 0;
        SetupIChoiceCount = 0;
        g_waits.clear();
        // Set last, after g_waits is emptied, so that a wait made during the set-up is not taken
        // for a message of the test.
        plat_clock_set_sleep_hook(note_wait);
    }
    void TearDown() override {
        plat_clock_set_sleep_hook(nullptr);
        plat_umount2(CDROM_MOUNT_POINT, 0);
        close_bringup();
    }
    static void drive(bool tray_open, const std::string& disc, int status = -1) {
        PlatCdromState s;
        s.tray_open = tray_open;
        s.disc = disc;
        s.status = status;
        ASSERT_EQ(plat_cdrom_set_state(s), 0);
    }
    std::string mounts() const { return root.read("/proc/mounts"); }
    // The spaces on both sides match the whole mount point field, so a line for /mnt/cdrom2 does
    // not count.
    bool mounted() const { return mounts().find(" /mnt/cdrom ") != std::string::npos; }
};

TEST_F(Cdrom, PresenceCheckFindsTheNode) {
    struct Case {
        const char* node;  // made before the check, or none
        signed char no_drive;
        const char* path;
        const char* log;
    } cases[] = {
        {"/dev/sr0", 0, "/dev/sr0", "DVD-ROM OK, DEVICE_CDROM_PATH = /dev/sr0"},
        {"/dev/sr1", 0, "/dev/sr1", "DVD-ROM OK, DEVICE_CDROM_PATH = /dev/sr1"},
        {nullptr, 1, "/dev/sr0", "DVD-ROM NG, DEVICE_CDROM_PATH = /dev/sr0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        plat_unlink("/dev/sr0");
        plat_unlink("/dev/sr1");
        // The character at index 7 is the digit of the node name, so /dev/sr1 gets minor number 1.
        if (c.node) plat_mknod(c.node, 'b', 11, c.node[7] - '0');
        g_N_Cdrom = 0;
        snprintf(cdrom_device_path, sizeof cdrom_device_path, "/dev/sr0");
        CaptureFd err(2);
        Check_DVDROM();
        fflush(stderr);
        EXPECT_NE(err.finish().find(c.log), std::string::npos);
        EXPECT_EQ(g_N_Cdrom, c.no_drive);
        EXPECT_STREQ(cdrom_device_path, c.path);
    }
}

// Each drive state: the result, the messages with their times, the tray, the mount.
TEST_F(Cdrom, StatusQueryByDriveState) {
    const std::string cd = images.audio({30, 30}, "cd");
    // A result of 2 goes with a ready disc, 1 with no disc or a drive that is not ready, and -1
    // with a missing node or an answer the query cannot use. The waits are in the order shown: an
    // open tray without a disc gives the box for 3 s, then the no-disc bar for 1 s.
    struct Case {
        const char* what;
        bool node, tray_open;
        std::string disc;
        int status;
        int result;
        std::vector<std::string> waits;
        bool mounted;
        char video_type;
        const char* out;  // on stdout
    } cases[] = {
        {"no node", false, false, "", -1, -1, {"bar 1000"}, false, 0, ""},
        {"no disc", true, false, "", -1, 1, {"nodisc 1000"}, false, 0, ""},
        {"tray open, no disc", true, true, "", -1, 1, {"box 3000", "nodisc 1000"}, false, 0, ""},
        {"tray open, data disc", true, true, data, -1, 2, {"box 3000"}, true, 0, ""},
        {"data disc", true, false, data, -1, 2, {}, true, 0, ""},
        {"audio CD", true, false, cd, -1, 2, {}, false, 6, ""},
        {"no information", true, false, data, 0, -1, {}, false, 0, "NO_INFO\n"},
        {"not ready", true, false, data, 3, 1, {"box 1000"}, false, 0, "NOT_READY\n"},
        {"state 5", true, false, data, 5, -1, {}, false, 0, "ERROR: 5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have left its disc mounted, and the check below must show what this
        // query did.
        plat_umount2(CDROM_MOUNT_POINT, 0);
        plat_unlink("/dev/sr0");
        if (c.node) plat_mknod("/dev/sr0", 'b', 11, 0);
        drive(c.tray_open, c.disc, c.status);
        g_video_type = 0;
        // Starts as if the eject key had opened the tray. This keeps the missing node silent, and
        // shows which answers clear the flag.
        cdrom_tray_open = 1;
        g_waits.clear();
        CaptureFd out(1);
        const int result = GetCdromDevice_Status();
        fflush(stdout);
        EXPECT_EQ(out.finish(), c.out);
        EXPECT_EQ(result, c.result);
        // Without a node the tray the eject key opened explains it: no message then.
        EXPECT_EQ(g_waits, c.node ? c.waits : std::vector<std::string>{});
        EXPECT_EQ(on_show(), "none");
        EXPECT_EQ(mounted(), c.mounted);
        EXPECT_EQ(g_video_type, c.video_type);
        // The two open-tray cases start with true, so for them this proves that the query closed
        // the tray.
        EXPECT_EQ(plat_cdrom_state().tray_open, false);
        if (c.node) {
            // The answers 0 and 5 leave the flag as it was. The other cases with a node end at 0,
            // even without a disc.
            EXPECT_EQ(cdrom_tray_open, c.status == 0 || c.status == 5 ? 1 : 0);
        }
        // Asks again with the flag at 0: the same missing node now brings up the centred bar for
        // one second.
        if (!c.node) {
            cdrom_tray_open = 0;
            g_waits.clear();
            EXPECT_EQ(GetCdromDevice_Status(), -1);
            EXPECT_EQ(g_waits, c.waits);
        }
    }
    if (mounted()) {
        EXPECT_NE(mounts().find("/dev/sr0 /mnt/cdrom iso9660 ro,nosuid,nodev,noexec"), std::string::npos);
    }
}

// After an audio CD a data disc is mounted again (the audio mark does not stay).
TEST_F(Cdrom, DataDiscAfterAnAudioCdIsMounted) {
    drive(false, images.audio({30}, "cd"));
    ASSERT_EQ(GetCdromDevice_Status(), 2);
    // Type 6 marks an audio CD, which is not mounted. Both facts are asserted here, so that the
    // mount found later can only come from the second query.
    ASSERT_EQ(g_video_type, 6);
    ASSERT_FALSE(mounted());
    drive(false, data);
    EXPECT_EQ(GetCdromDevice_Status(), 2);
    EXPECT_EQ(g_video_type, 0);
    EXPECT_TRUE(mounted());
    EXPECT_EQ(root.read("/mnt/cdrom/add_song.txt"), "list");
    EXPECT_NE(mounts().find("iso9660 ro,nosuid,nodev,noexec"), std::string::npos);
}

// A second look at the disc already mounted on /mnt/cdrom finds it mounted: no failure is
// reported; a point taken by the disc's own earlier mount is all that is asked for.
TEST_F(Cdrom, ADiscAlreadyMountedIsNoFailure) {
    drive(false, data);
    ASSERT_EQ(mount_cdrom(), 0);
    ASSERT_TRUE(mounted());
    CaptureFd err(2);
    // Both ways to a mount are tried on the mounted disc, the direct call and the status query,
    // and one capture covers the log of both.
    EXPECT_EQ(mount_cdrom(), 0);
    EXPECT_EQ(GetCdromDevice_Status(), 2);
    fflush(stderr);
    const std::string log = err.finish();
    EXPECT_EQ(log.find("failed"), std::string::npos) << log;
    EXPECT_EQ(root.read("/mnt/cdrom/add_song.txt"), "list");
    // Without a disc the mount still fails.
    plat_umount2(CDROM_MOUNT_POINT, 0);
    drive(false, "");
    EXPECT_EQ(mount_cdrom(), -1);
}

// A disc that becomes ready while the disc recording wizard is open starts its review page over.
TEST_F(Cdrom, ReadyDiscOnTheReviewPage) {
    char review[64];
    record_page_file("/mnt/net1/vod_tolm/record/review.pd", review, sizeof review);
    root.write(review, std::string(RECORD_PICTURE_BYTES, '\x40'));
    // The first case has what a restart needs: page 2, item 1 and a copy under way. The others
    // each change one of the three values, which shows that none can be left out.
    struct Case {
        int page, item, copying;
        bool restarts;
    } cases[] = {{2, 1, 1, true}, {2, 1, 0, false}, {2, 5, 1, false}, {3, 1, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + "/" + std::to_string(c.item) + "/" + std::to_string(c.copying));
        plat_umount2(CDROM_MOUNT_POINT, 0);
        for (int i = 0; i < W * 480; i++) osd()[i] = PAGE;
        SetupPageFlag = c.page;
        SetupIChoiceCount = c.item;
        copy_disc_flag = c.copying;
        COPY_DISC_STATUS = 1;
        record_disc_first_mode = 0;
        // Known bytes first, so that the checks can tell cleared fields from kept ones: after a
        // restart LF[0] and the eight bytes of SongNo are 0, while SongType still holds '7'.
        for (SONGDATA& s : COPYDATA) {
            memset(&s, '7', sizeof s);
            s.LF[0] = 'A';
        }
        drive(false, data);
        g_waits.clear();
        EXPECT_EQ(GetCdromDevice_Status(), 2);
        EXPECT_EQ(record_disc_first_mode, c.restarts ? 1 : 0);
        EXPECT_EQ(COPY_DISC_STATUS, c.restarts ? 5 : 1);
        EXPECT_TRUE(mounted());
        if (!c.restarts) {
            EXPECT_EQ(g_waits, std::vector<std::string>{});
            EXPECT_EQ(COPYDATA[299].LF[0], 'A');
            continue;
        }
        // The box stays over the review picture after its second.
        EXPECT_EQ(g_waits, std::vector<std::string>{"box 1000"});
        EXPECT_EQ(on_show(), "box");
        EXPECT_NE(osd()[10 * W + 10], PAGE);
        for (const SONGDATA& s : COPYDATA) {
            ASSERT_EQ(s.LF[0], 0);
            ASSERT_EQ(std::string(s.SongNo, 8), std::string(8, '\0'));
            ASSERT_EQ(s.SongType, '7');
        }
    }
}

TEST_F(Cdrom, EjectKey) {
    struct Case {
        const char* what;
        // With a copy under way the wizard's state decides: 1 refuses the key and sends the drive
        // no command, 5 lets it through.
        int copying, wizard_state;
        bool tray_open;
        std::vector<std::string> log;  // the drive's commands
        bool tray_after, mounted_after;
        int tray_flag;
        const char* out;
    } cases[] = {
        {"wizard busy", 1, 1, false, {}, false, true, 0, "COPY STATUS!! Can't Eject!! \n"},
        {"wizard on its review page", 1, 5, false, {"stop", "eject"}, true, false, 1, ""},
        {"disc in", 0, 0, false, {"stop", "eject"}, true, false, 1, ""},
        {"tray open", 0, 0, true, {"stop", "closetray"}, false, true, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat_umount2(CDROM_MOUNT_POINT, 0);
        plat_unlink("/var/log/sr0.log");
        // The disc goes in with the tray closed so that it can be mounted, and the tray state of
        // the case is set after that. The open-tray case is left unmounted, so the mount found at
        // its end was made by the key.
        drive(false, data);
        if (!c.tray_open) {
            ASSERT_EQ(mount_cdrom(), 0);
        }
        drive(c.tray_open, data);
        // Drops what the set-up logged. The log is compared whole and has to hold only the
        // commands the key sent.
        plat_unlink("/var/log/sr0.log");
        copy_disc_flag = c.copying;
        COPY_DISC_STATUS = c.wizard_state;
        cdrom_tray_open = c.tray_open ? 1 : 0;
        g_waits.clear();
        CaptureFd out(1);
        eject_cdrom();
        fflush(stdout);
        EXPECT_EQ(out.finish(), c.out);
        EXPECT_EQ(plat_cdrom_log(), c.log);
        EXPECT_EQ(plat_cdrom_state().tray_open, c.tray_after);
        EXPECT_EQ(mounted(), c.mounted_after);
        EXPECT_EQ(cdrom_tray_open, c.tray_flag);
        EXPECT_EQ(on_show(), "none");
        if (c.tray_open) {
            EXPECT_EQ(g_waits, (std::vector<std::string>{"none 100", "box 3000"}));
        }
    }
}

TEST_F(Cdrom, StopSpinsDownAndUnmountsOnlyTheDisc) {
    struct Case {
        const char* what;
        std::string disc;
        bool mount_disc;
        const char* other;  // another line of the mount table
        bool stop;
        std::string table_after;
    } cases[] = {
        {"no disc", "", false, nullptr, false, ""},
        {"nothing mounted", data, false, nullptr, true, ""},
        {"disc mounted", data, true, nullptr, true, ""},
        {"only a look-alike point", data, false, "/dev/sdb1 /mnt/cdrom2 vfat rw,relatime 0 0\n", true,
         "/dev/sdb1 /mnt/cdrom2 vfat rw,relatime 0 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat_umount2(CDROM_MOUNT_POINT, 0);
        // Written before the mount, whose line must still be in /proc/mounts when the stop looks
        // for it.
        root.write("/proc/mounts", c.other ? c.other : "");
        root.write("/etc/mtab", c.other ? c.other : "");
        drive(false, c.disc);
        if (c.mount_disc) {
            ASSERT_EQ(mount_cdrom(), 0);
        }
        plat_unlink("/var/log/sr0.log");
        CaptureFd err(2);
        CDROM_Stop();
        fflush(stderr);
        const std::string log = err.finish();
        // An empty drive gets no stop command. With a disc in, the command is sent whether or not
        // the disc is mounted.
        EXPECT_EQ(plat_cdrom_log(), c.stop ? std::vector<std::string>{"stop"} : std::vector<std::string>{});
        EXPECT_EQ(root.read("/proc/mounts"), c.table_after);
        EXPECT_EQ(log.find("umount fail"), std::string::npos);
    }
    // The raw handle closes with the stop.
    DiscDevice = plat_open("/dev/sr0", O_RDONLY);
    ASSERT_GE(DiscDevice, 0);
    CDROM_Stop();
    EXPECT_EQ(DiscDevice, -1);
    EXPECT_EQ(close_disc(), -1);
}

// The touch screen's pixel that mirrors TV point (x, y) in the video window.
uint32_t mirrored(int x, int y) {
    // The window is x, y, width and height, and the TV's 720 by 480 is scaled into it. Multiplying
    // before dividing keeps the whole-number loss below one pixel. TV point (360, 240) falls at
    // half the width and half the height.
    const short* r = VGA_Pip_Position[0];
    return static_cast<uint32_t*>(g_VGA_surface_addr)[(r[1] + y * r[3] / 480) * 1280 + r[0] + x * r[2] / 720];
}
bool g_mirrored_red;
void note_mirror(uint64_t) { g_mirrored_red = mirrored(360, 250) == RED; }

// In the disc playback mode the touch screen mirrors a drive message and its removal; outside it
// the touch screen is left alone.
TEST_F(Cdrom, DiscModeMirrorsMessagesOnTheTouchScreen) {
    // Unlike both RED and PAGE, so the probe can tell an untouched screen from a mirrored message
    // and from a mirrored page.
    constexpr uint32_t TOUCH = 0xFF445566;
    g_pip_status = 0;
    g_SetupData.VGA_BG = 0;
    for (char mode : {0, 1}) {
        SCOPED_TRACE(int(mode));
        g_DVD_Mode = mode;
        for (int i = 0; i < 1280 * 720; i++) static_cast<uint32_t*>(g_VGA_surface_addr)[i] = TOUCH;
        g_TVtoVGA_Fresh = 0;
        g_mirrored_red = false;
        // Replaces note_wait for this test. The message is gone when the query returns, so it has
        // to be looked for during the wait.
        plat_clock_set_sleep_hook(note_mirror);
        drive(false, "");
        EXPECT_EQ(GetCdromDevice_Status(), 1);
        EXPECT_EQ(g_mirrored_red, mode == 1);  // "No Disc!" shows on both screens during its second
        EXPECT_EQ(mirrored(360, 250), mode == 1 ? PAGE : TOUCH);
        EXPECT_EQ(g_TVtoVGA_Fresh, 0);
    }
}

TEST_F(Cdrom, DiscStatusAndItsNames) {
    drive(false, images.audio({30}, "cd"));
    char node[] = "/dev/sr0", none[] = "/dev/sr9";
    EXPECT_EQ(cdrom_disc_status(node), 100);
    EXPECT_EQ(cdrom_disc_status(none), -1);
    struct Case {
        int code;
        const char* text;
    } cases[] = {{0, "CDS_NO_INFO"}, {4, "CDS_DISC_OK"}, {100, "CDS_AUDIO"}, {103, "CDS_XA_2_1"},
                 {105, "CDS_MIXED"}, {5, "unknown status"}, {-1, "unknown status"}};
    for (const Case& c : cases) EXPECT_STREQ(text_status(c.code), c.text) << c.code;
    // This asks about the drive, not the kind of disc: an audio CD gives 4 here and 100 above. It
    // needs the node, so removing that gives -1.
    EXPECT_EQ(MTCdrom_STATUS(), 4);
    plat_unlink("/dev/sr0");
    EXPECT_EQ(MTCdrom_STATUS(), -1);
}
}  // namespace

