// The optical drive behind "/dev/sr0": status answers, the tray, the table of contents, raw
// sectors, and the simulated mount of a disc's file system.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <linux/cdrom.h>
#include <string>
#include <sys/mount.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <vector>

#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_devices.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_mount.h"
#include "support/disc_images.h"
#include "support/test_root.h"

namespace {
// The setting each disc test starts from. root is declared first, so it is constructed before
// images and before the constructor body makes the drive's node and mount point, and it is
// destroyed last. Only the first drive is handled here; a test that wants a second one makes its
// node and sets its state itself.
struct Drive {
    TestRoot root;
    DiscImages images;
    // Paths of the three images built in the constructor. An empty iso means the image could not
    // be built, which the first test checks before it relies on the others.
    std::string iso, vcd, cd;

    Drive() {
        plat_mknod("/dev/sr0", 'b', 11, 0);
        plat_mkdir("/mnt/cdrom", 0777);
        // Names in creation order differ from the disc's (sorted) order on purpose.
        images.put("data", "ZETA.TXT", "last");
        // 5000 bytes is no multiple of the 2048-byte sector: the file fills three sectors, 6144
        // bytes, so a mount that shows 5000 must have taken the size from the directory record.
        images.put("data", "ALPHA.DAT", std::string(5000, 'a'));
        images.put("data", "VIDEO_TS/VTS_01_1.VOB", std::string(4096, 'v'));
        images.put("data", "VIDEO_TS/VIDEO_TS.IFO", "ifo");
        images.put("data", "MPEGAV/AVSEQ01.DAT", std::string(3000, 'm'));
        iso = images.iso("data", "data.iso");
        // The ISO becomes track 1 and two filler tracks of 20 and 30 sectors follow. With N
        // sectors in the ISO the tracks start at 0, N and N + 20, and the lead-out is at N + 50.
        vcd = images.vcd(iso, {20, 30}, "vcd");
        // Two audio tracks of 40 and 25 sectors: the second starts at 40 and the lead-out is at
        // 65.
        cd = images.audio({40, 25}, "cd");
    }
    // Replaces the first drive's whole state, so nothing carries over from an earlier call. A
    // status of -1 lets the answers follow the tray and the disc, while 0 and above is forced as
    // the answer. Each pair in fail is a range of sectors that cannot be read, both ends included:
    // {60, 61} fails 60 and 61 but not 62.
    void set(bool tray_open, const std::string& disc, int status = -1, std::vector<std::pair<uint32_t, uint32_t>> fail = {}) {
        PlatCdromState s;
        s.tray_open = tray_open;
        s.disc = disc;
        s.status = status;
        s.failing = std::move(fail);
        ASSERT_EQ(plat_cdrom_set_state(s), 0);
    }
    // Opens the drive afresh for each request, so whatever a later request still sees is kept by
    // the drive and not by a descriptor. O_NONBLOCK is how Linux opens a drive that may have no
    // disc or an open tray.
    static int ioctl_on_drive(unsigned long request, void* arg) {
        int fd = plat_open("/dev/sr0", O_RDONLY | O_NONBLOCK);
        EXPECT_GE(fd, 0);
        int rc = plat_ioctl(fd, request, arg);
        // close() may change errno, so the request's value is kept across it for callers that look
        // at it after a failure.
        int saved = errno;
        close(fd);
        errno = saved;
        return rc;
    }
    // The status requests take the slot number itself in the argument, not a pointer to it, hence
    // the cast through long.
    static int ask(unsigned long request) { return ioctl_on_drive(request, (void*)(long)CDSL_CURRENT); }
    // Returns the names in the order the directory gives them, "." and ".." included, because the
    // tests check that order. A directory that cannot be opened gives an empty list, which differs
    // from an empty directory's two entries.
    std::vector<std::string> listing(const char* dir) {
        std::vector<std::string> names;
        DIR* d = plat_opendir(dir);
        if (d == nullptr) return names;
        while (dirent* e = plat_readdir(d)) names.push_back(e->d_name);
        plat_closedir(d);
        return names;
    }
};

// What the drive answers to the status questions for each tray, disc and forced state.
TEST(CdromDrive, StatusAnswersFollowTrayAndDisc) {
    Drive d;
    ASSERT_FALSE(d.iso.empty()) << "genisoimage missing";
    // status is what set() forces, or -1 for none; drive and disc_kind are the expected answers to
    // the two questions. With a forced status both questions give that same number, even 5, which
    // lies above CDS_DISC_OK (4), the highest named drive state.
    struct Case {
        const char* what;
        bool tray_open;
        std::string disc;
        int status;
        int drive, disc_kind;
    } cases[] = {
        {"no disc", false, "", -1, CDS_NO_DISC, CDS_NO_DISC},
        {"tray open with a disc", true, d.iso, -1, CDS_TRAY_OPEN, CDS_TRAY_OPEN},
        {"data disc", false, d.iso, -1, CDS_DISC_OK, CDS_DATA_1},
        {"video CD", false, d.vcd, -1, CDS_DISC_OK, CDS_XA_2_1},
        {"audio CD", false, d.cd, -1, CDS_DISC_OK, CDS_AUDIO},
        {"unpacked folder", false, d.images.path("data"), -1, CDS_DISC_OK, CDS_DATA_1},
        {"no information", false, d.iso, 0, CDS_NO_INFO, CDS_NO_INFO},
        {"not ready", false, d.iso, 3, CDS_DRIVE_NOT_READY, CDS_DRIVE_NOT_READY},
        {"a state above 4", false, d.iso, 5, 5, 5},
    };
    // One Drive serves all the cases, which works because set() overwrites the tray, the disc and
    // the status every time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.set(c.tray_open, c.disc, c.status);
        EXPECT_EQ(Drive::ask(CDROM_DRIVE_STATUS), c.drive);
        EXPECT_EQ(Drive::ask(CDROM_DISC_STATUS), c.disc_kind);
    }
}

// Ejecting opens the tray but keeps the disc: closing it again brings back CDS_DISC_OK without
// another set().
TEST(CdromDrive, TrayCommandsMoveTheTrayAndAreLogged) {
    Drive d;
    d.set(false, d.iso);
    EXPECT_EQ(Drive::ioctl_on_drive(CDROMEJECT, nullptr), 0);
    EXPECT_EQ(Drive::ask(CDROM_DRIVE_STATUS), CDS_TRAY_OPEN);
    EXPECT_EQ(Drive::ioctl_on_drive(CDROMCLOSETRAY, nullptr), 0);
    EXPECT_EQ(Drive::ask(CDROM_DRIVE_STATUS), CDS_DISC_OK);
    EXPECT_EQ(Drive::ioctl_on_drive(CDROMSTART, nullptr), 0);
    EXPECT_EQ(Drive::ioctl_on_drive(CDROMSTOP, nullptr), 0);
    // The two status questions asked between the commands leave no entry; the log holds the
    // commands alone, in the order they were sent.
    EXPECT_EQ(plat_cdrom_log(), (std::vector<std::string>{"eject", "closetray", "start", "stop"}));
    // No node, no drive.
    plat_unlink("/dev/sr0");
    EXPECT_EQ(plat_open("/dev/sr0", O_RDONLY | O_NONBLOCK), -1);
}

// The table of contents in LBA and MSF form, the lead-out, and raw sectors addressed by MSF.
TEST(CdromDrive, TableOfContentsAndRawSectors) {
    Drive d;
    // Sectors 60 and 61 are made unreadable here for the raw reads further down; the table of
    // contents is still answered.
    d.set(false, d.vcd, -1, {{60, 61}});
    cdrom_tochdr h{};
    ASSERT_EQ(Drive::ioctl_on_drive(CDROMREADTOCHDR, &h), 0);
    EXPECT_EQ(h.cdth_trk0, 1);
    EXPECT_EQ(h.cdth_trk1, 3);
    // Track 1 carries the ISO's 2048-byte sectors one for one, so the file's size gives the sector
    // where track 2 starts.
    const uint32_t data_sectors = (uint32_t)(std::filesystem::file_size(d.iso) / 2048);
    // lba is the expected start of the track. The data flag of the lead-out entry is a filler that
    // the loop does not compare.
    struct Entry {
        uint8_t track;
        uint32_t lba;
        bool data;
    } entries[] = {{1, 0, true}, {2, data_sectors, true}, {3, data_sectors + 20, true}, {CDROM_LEADOUT, data_sectors + 50, false}};
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.track);
        cdrom_tocentry t{};
        t.cdte_track = e.track;
        t.cdte_format = CDROM_LBA;
        ASSERT_EQ(Drive::ioctl_on_drive(CDROMREADTOCENTRY, &t), 0);
        EXPECT_EQ((uint32_t)t.cdte_addr.lba, e.lba);
        if (e.track != CDROM_LEADOUT) {
            EXPECT_EQ((t.cdte_ctrl & CDROM_DATA_TRACK) != 0, e.data);
        }
        t.cdte_format = CDROM_MSF;
        ASSERT_EQ(Drive::ioctl_on_drive(CDROMREADTOCENTRY, &t), 0);
        // Turns minute, second and frame back into a sector number: 75 frames to a second, less
        // the 150 sectors (2 s) that come before sector 0. Sector 0 is therefore 00:02:00, and (0
        // * 60 + 2) * 75 + 0 - 150 = 0.
        EXPECT_EQ((t.cdte_addr.msf.minute * 60u + t.cdte_addr.msf.second) * 75u + t.cdte_addr.msf.frame - 150u, e.lba);
    }
    // The disc ends at track 3, so asking for track 9 must fail rather than give a made-up
    // address.
    cdrom_tocentry missing{};
    missing.cdte_track = 9;
    missing.cdte_format = CDROM_LBA;
    EXPECT_EQ(Drive::ioctl_on_drive(CDROMREADTOCENTRY, &missing), -1);

    // The cases sit on the edges: the first sector of track 2, the last of the disc, both ends of
    // the failing range, the sector just after it, and the lead-out, which is already past the
    // end.
    struct Read {
        uint32_t lba;
        bool ok;
    } reads[] = {{data_sectors, true}, {data_sectors + 49, true}, {60, false}, {61, false}, {62, true}, {data_sectors + 50, false}};
    for (const Read& r : reads) {
        SCOPED_TRACE(r.lba);
        // The buffer is both request and answer: its first three bytes name the sector as minute,
        // second and frame, and the sector's 2352 bytes are then written over them. For sector 60
        // the sum is 210, which gives 0, 2 and 60. The divisor 4500 is 60 seconds of 75 frames.
        uint8_t buf[2352] = {};
        buf[0] = (uint8_t)((r.lba + 150) / 4500);
        buf[1] = (uint8_t)((r.lba + 150) / 75 % 60);
        buf[2] = (uint8_t)((r.lba + 150) % 75);
        const int rc = Drive::ioctl_on_drive(CDROMREADRAW, buf);
        EXPECT_EQ(rc == 0, r.ok);
        // After a failed read the buffer holds no sector to compare.
        if (!r.ok) continue;
        // A raw data sector begins with 12 sync bytes, then its own minute, second and frame in
        // BCD, so byte 14 is the frame. Sector 62 gives 212 % 75 = 62, stored as 0x62.
        EXPECT_EQ(buf[14], DiscImages::bcd((r.lba + 150) % 75));
        // Only the two filler tracks carry the test pattern. Byte 24 is the first after the sync,
        // header and subheader of a mode 2 sector, and 2351 is the last, so a shifted or shortened
        // copy would show.
        if (r.lba >= data_sectors) {
            EXPECT_EQ(buf[24], DiscImages::pattern(r.lba, 24));
            EXPECT_EQ(buf[2351], DiscImages::pattern(r.lba, 2351));
        }
    }
    const std::vector<std::string> log = plat_cdrom_log();
    // Good reads are not logged. A read past the end is logged like one in the failing range, and
    // by sector number, not by the minute, second and frame it was asked with.
    EXPECT_EQ(log, (std::vector<std::string>{"readraw fail 60", "readraw fail 61", "readraw fail " + std::to_string(data_sectors + 50)}));
}

// An ISO image's raw sectors come wrapped as mode 1; an audio CD's whole.
TEST(CdromDrive, RawSectorsOfEachImageForm) {
    Drive d;
    std::ifstream in(d.iso, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration; the empty braces are the end-of-stream iterator.
    std::vector<char> iso((std::istreambuf_iterator<char>(in)), {});
    uint8_t s[2352];
    // Sector 16 holds an ISO 9660 disc's first volume descriptor, so it is never blank. Its 2048
    // bytes follow 12 sync bytes and a 4-byte header, the last of which is the mode.
    ASSERT_TRUE(plat_disc_raw_sector(d.iso, 16, s));
    EXPECT_EQ(s[15], 1);
    EXPECT_EQ(memcmp(s + 16, iso.data() + 16 * 2048, 2048), 0);
    // The same sector on the video CD is mode 2, whose 8-byte subheader moves the data from offset
    // 16 to 24.
    ASSERT_TRUE(plat_disc_raw_sector(d.vcd, 16, s));
    EXPECT_EQ(memcmp(s + 24, iso.data() + 16 * 2048, 2048), 0);
    // Audio sectors have no sync or header, so the pattern starts at byte 0. Sector 41 is the
    // second one of track 2.
    ASSERT_TRUE(plat_disc_raw_sector(d.cd, 41, s));
    EXPECT_EQ(s[0], DiscImages::pattern(41, 0));
    // 40 + 25 sectors are numbered 0 to 64, so 65 is the first that does not exist.
    EXPECT_FALSE(plat_disc_raw_sector(d.cd, 65, s));
    const PlatDiscToc toc = plat_disc_toc(d.cd);
    ASSERT_EQ(toc.tracks.size(), 2u);
    // tracks counts from 0 while the drive's own track numbers count from 1, so this is track 2.
    EXPECT_EQ(toc.tracks[1].start, 40u);
    EXPECT_FALSE(toc.tracks[1].data);
    EXPECT_EQ(toc.lead_out, 65u);
}

// Mounting shows the disc as isofs does: lower-case names without versions, the disc's order,
// sizes from the records, read-only, in the mount tables; unmounting gives the point back.
TEST(CdromDrive, MountShowsTheDiscReadOnlyInItsOrder) {
    Drive d;
    // Written before any mount, this file shows that a mount hides what the point held and that
    // unmounting brings it back.
    d.root.write("/mnt/cdrom/own.txt", "the point's own file");
    // An ISO, a video CD and an unpacked folder must all look the same once mounted. Each pass has
    // to end unmounted, or the next mount would find the point busy.
    for (const std::string& image : {d.iso, d.vcd, d.images.path("data")}) {
        SCOPED_TRACE(image);
        d.set(false, image);
        const unsigned long flags = MS_RDONLY | MS_NOSUID | MS_NODEV | MS_NOEXEC;
        ASSERT_EQ(plat_mount_call("/dev/sr0", "/mnt/cdrom", "iso9660", flags, ""), 0) << strerror(errno);
        // ZETA.TXT was created first but comes last, as in the disc's sorted order.
        EXPECT_EQ(d.listing("/mnt/cdrom"), (std::vector<std::string>{".", "..", "alpha.dat", "mpegav", "video_ts", "zeta.txt"}));
        EXPECT_EQ(d.listing("/mnt/cdrom/video_ts"), (std::vector<std::string>{".", "..", "video_ts.ifo", "vts_01_1.vob"}));
        struct stat st;
        ASSERT_EQ(plat_stat("/mnt/cdrom/alpha.dat", &st), 0);
        EXPECT_EQ(st.st_size, 5000);
        EXPECT_EQ(d.root.read("/mnt/cdrom/zeta.txt"), "last");
        EXPECT_FALSE(d.root.exists("/mnt/cdrom/own.txt"));
        // Opening for writing has to fail with EROFS, the errno a program sees on a real read-only
        // mount, and not merely return null.
        EXPECT_EQ(plat_fopen("/mnt/cdrom/new.txt", "w"), nullptr);
        EXPECT_EQ(errno, EROFS);
        EXPECT_EQ(plat_remove("/mnt/cdrom/zeta.txt"), -1);
        EXPECT_EQ(plat_mkdir("/mnt/cdrom/x"), -1);
        // The options follow the mount flags, while relatime is added although no flag asked for
        // it.
        EXPECT_EQ(d.root.read("/proc/mounts"), "/dev/sr0 /mnt/cdrom iso9660 ro,nosuid,nodev,noexec,relatime 0 0\n");
        EXPECT_EQ(d.root.read("/etc/mtab"), d.root.read("/proc/mounts"));
        struct statfs sf;
        // Asked about a file inside the mount, not the mount point itself, the answer must still
        // be the disc's file system; 0x9660 is the isofs magic number.
        ASSERT_EQ(plat_statfs("/mnt/cdrom/zeta.txt", &sf), 0);
        EXPECT_EQ(sf.f_type, 0x9660);
        // A second mount on the same point is busy.
        EXPECT_EQ(plat_mount_call("/dev/sr0", "/mnt/cdrom", "iso9660", flags, ""), -1);
        EXPECT_EQ(errno, EBUSY);
        ASSERT_EQ(plat_umount2("/mnt/cdrom", MNT_FORCE), 0);
        EXPECT_EQ(d.root.read("/mnt/cdrom/own.txt"), "the point's own file");
        EXPECT_FALSE(d.root.exists("/mnt/cdrom/zeta.txt"));
        EXPECT_EQ(d.root.read("/proc/mounts"), "");
        // Nothing is mounted there any more, so a second unmount fails.
        EXPECT_EQ(plat_umount2("/mnt/cdrom", 0), -1);
    }
}

// A second drive's disc mounted while the first one's is: both show, both are listed (the
// table's write looks for discs under its own file while the mount holds its views).
TEST(CdromDrive, TwoDrivesMountedAtOnce) {
    Drive d;
    // Minor number 1 makes this node the second drive, the one that index 1 selects when its state
    // is set below.
    plat_mknod("/dev/sr1", 'b', 11, 1);
    plat_mkdir("/mnt/cdrom2", 0777);
    d.set(false, d.iso);
    // Only the disc is filled in: the defaults must mean a closed tray and no forced status,
    // otherwise the mount would be refused.
    PlatCdromState second;
    second.disc = d.vcd;
    ASSERT_EQ(plat_cdrom_set_state(second, 1), 0);
    ASSERT_EQ(plat_mount_call("/dev/sr0", "/mnt/cdrom", "iso9660", MS_RDONLY, ""), 0) << strerror(errno);
    ASSERT_EQ(plat_mount_call("/dev/sr1", "/mnt/cdrom2", "iso9660", MS_RDONLY, ""), 0) << strerror(errno);
    EXPECT_EQ(d.root.read("/mnt/cdrom/zeta.txt"), "last");
    EXPECT_EQ(d.root.read("/mnt/cdrom2/zeta.txt"), "last");
    // The table lists the mounts in the order they were made.
    EXPECT_EQ(d.root.read("/proc/mounts"), "/dev/sr0 /mnt/cdrom iso9660 ro,relatime 0 0\n"
                                           "/dev/sr1 /mnt/cdrom2 iso9660 ro,relatime 0 0\n");
    ASSERT_EQ(plat_umount2("/mnt/cdrom2", 0), 0);
    ASSERT_EQ(plat_umount2("/mnt/cdrom", 0), 0);
    EXPECT_EQ(d.root.read("/proc/mounts"), "");
    // Drive::set() reaches only the first drive, so the second one's state is put back to its
    // defaults by hand.
    plat_cdrom_set_state(PlatCdromState{}, 1);
}

// A refused mount must leave no trace: the right errno, an empty mount table, and the point's own
// file still visible.
TEST(CdromDrive, MountRefusals) {
    Drive d;
    d.root.write("/mnt/cdrom/.keep", "");
    // The errno tells the reasons apart: ENOMEDIUM when there is no disc to reach, including one
    // in an open tray, EINVAL when the disc or the type does not fit, and ENODEV when the source
    // is no optical drive. That last case has a good disc loaded, so the source alone causes the
    // refusal.
    struct Case {
        const char* what;
        bool tray_open;
        std::string disc;
        const char* source;
        const char* type;
        int err;
    } cases[] = {
        {"no disc", false, "", "/dev/sr0", "iso9660", ENOMEDIUM},
        {"tray open", true, d.iso, "/dev/sr0", "iso9660", ENOMEDIUM},
        {"audio CD", false, d.cd, "/dev/sr0", "iso9660", EINVAL},
        {"not a file system", false, d.images.path("missing.iso"), "/dev/sr0", "iso9660", EINVAL},
        {"other type", false, d.iso, "/dev/sr0", "vfat", EINVAL},
        {"not a drive", false, d.iso, "/dev/sda1", "iso9660", ENODEV},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.set(c.tray_open, c.disc);
        EXPECT_EQ(plat_mount_call(c.source, "/mnt/cdrom", c.type, MS_RDONLY, ""), -1);
        EXPECT_EQ(errno, c.err);
        EXPECT_EQ(d.root.read("/proc/mounts"), "");
        EXPECT_TRUE(d.root.exists("/mnt/cdrom/.keep"));
    }
}
}  // namespace

namespace {
// KVOD_TEST_DISCS is the directory of the test discs and must be defined by the build.
std::string disc_image(const char* name) { return std::string(KVOD_TEST_DISCS) + "/" + name; }

// The build's test discs as the drive shows them: table of contents, raw sectors, and the files
// a mount shows, as tools/make-test-discs wrote them.
TEST(CdromDrive, BuildTestDiscsThroughTheDrive) {
    Drive d;
    // kind is the expected disc status. Directories in listing end with "/" and come just before
    // their own contents, the form the walk below produces.
    struct Case {
        const char* image;
        int kind;
        std::vector<bool> data_tracks;  // per track, from 1
        std::vector<std::string> listing;  // depth first in the disc's order; empty: no mount
    } cases[] = {
        {"vcd.cue", CDS_XA_2_1, {true, true, true, true, true},
         {"ext/", "mpegav/", "mpegav/avseq01.dat", "mpegav/avseq02.dat", "mpegav/avseq03.dat", "mpegav/avseq04.dat",
          "vcd/", "vcd/entries.vcd", "vcd/info.vcd"}},
        {"audio.cue", CDS_AUDIO, {false, false, false}, {}},
        {"dvd.iso", CDS_DATA_1, {true},
         {"audio_ts/", "video_ts/", "video_ts/video_ts.bup", "video_ts/video_ts.ifo", "video_ts/vts_01_0.bup",
          "video_ts/vts_01_0.ifo", "video_ts/vts_01_1.vob", "video_ts/vts_02_0.bup", "video_ts/vts_02_0.ifo",
          "video_ts/vts_02_1.vob"}},
        {"synthetic-dvd.iso", CDS_DATA_1, {true},
         {"audio_ts/", "video_ts/", "video_ts/video_ts.ifo", "video_ts/vts_01_0.bup", "video_ts/vts_01_0.ifo",
          "video_ts/vts_01_1.vob", "video_ts/vts_01_2.vob", "video_ts/vts_02_0.bup", "video_ts/vts_02_0.ifo",
          "video_ts/vts_02_1.vob"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        const std::string image = disc_image(c.image);
        d.set(false, image);
        EXPECT_EQ(Drive::ask(CDROM_DISC_STATUS), c.kind);
        cdrom_tochdr h{};
        ASSERT_EQ(Drive::ioctl_on_drive(CDROMREADTOCHDR, &h), 0);
        // Tracks are numbered from 1, so the last track's number is also their count.
        ASSERT_EQ(h.cdth_trk1, c.data_tracks.size());
        const PlatDiscToc toc = plat_disc_toc(image);
        for (size_t t = 0; t < c.data_tracks.size(); t++) {
            cdrom_tocentry e{};
            e.cdte_track = (uint8_t)(t + 1);
            e.cdte_format = CDROM_LBA;
            ASSERT_EQ(Drive::ioctl_on_drive(CDROMREADTOCENTRY, &e), 0);
            EXPECT_EQ((e.cdte_ctrl & CDROM_DATA_TRACK) != 0, c.data_tracks[t]) << t + 1;
            // The first sector of each track as the drive reads it raw: the image's own bytes.
            uint8_t raw[2352] = {(uint8_t)((e.cdte_addr.lba + 150) / 4500), (uint8_t)((e.cdte_addr.lba + 150) / 75 % 60),
                                 (uint8_t)((e.cdte_addr.lba + 150) % 75)};
            ASSERT_EQ(Drive::ioctl_on_drive(CDROMREADRAW, raw), 0);
            // A cue sheet's .bin holds whole 2352-byte sectors, so it can be compared byte for
            // byte. An ISO stores only the 2048 data bytes, so for it the read only has to
            // succeed.
            if (c.kind != CDS_DATA_1) {
                // Dropping the last four characters turns "vcd.cue" into "vcd.bin".
                std::ifstream in(image.substr(0, image.size() - 4) + ".bin", std::ios::binary);
                // The cast comes before the multiplication so that the byte offset is computed in
                // 64 bits.
                in.seekg((std::streamoff)e.cdte_addr.lba * 2352);
                std::vector<char> want(2352);
                in.read(want.data(), 2352);
                EXPECT_EQ(memcmp(raw, want.data(), 2352), 0) << t + 1;
            }
        }
        // The lead-out is the sector after the last one, so it equals the image's size in sectors:
        // 2048 bytes each in an ISO, 2352 in a .bin.
        EXPECT_EQ(toc.lead_out, c.kind == CDS_DATA_1 ? std::filesystem::file_size(image) / 2048
                                                     : std::filesystem::file_size(image.substr(0, image.size() - 4) + ".bin") / 2352);
        // The audio disc has no file system, so the mount must be refused; with nothing mounted,
        // the checks and the unmount below are skipped.
        if (c.listing.empty()) {
            EXPECT_EQ(plat_mount_call("/dev/sr0", "/mnt/cdrom", "iso9660", MS_RDONLY, ""), -1);
            continue;
        }
        ASSERT_EQ(plat_mount_call("/dev/sr0", "/mnt/cdrom", "iso9660", MS_RDONLY, ""), 0);
        std::vector<std::string> shown;
        // Lists a directory and goes down into each subdirectory as it meets it. It is a
        // std::function captured by reference so that the lambda can call itself; rel is empty or
        // ends with "/".
        std::function<void(const std::string&)> walk = [&](const std::string& rel) {
            for (const std::string& name : d.listing(("/mnt/cdrom/" + rel).c_str())) {
                // Following "." would walk the same directory without end.
                if (name == "." || name == "..") continue;
                struct stat st;
                plat_stat(("/mnt/cdrom/" + rel + name).c_str(), &st);
                shown.push_back(rel + name + (S_ISDIR(st.st_mode) ? "/" : ""));
                if (S_ISDIR(st.st_mode)) walk(rel + name + "/");
            }
        };
        walk("");
        EXPECT_EQ(shown, c.listing);
        // Compares two views of one disc: every file found by reading the image directly must
        // appear under the mount with the same size. Paths that end with "/" are directories and
        // have no size to compare.
        std::vector<PlatDiscFile> files;
        ASSERT_TRUE(plat_disc_files(image, &files));
        for (const PlatDiscFile& f : files) {
            if (f.path.back() == '/') continue;
            struct stat st;
            ASSERT_EQ(plat_stat(("/mnt/cdrom/" + f.path).c_str(), &st), 0) << f.path;
            EXPECT_EQ((uint64_t)st.st_size, f.size) << f.path;
        }
        if (c.kind == CDS_XA_2_1) {
            // The 58 s track's file fails the recording size rule while its table-of-contents
            // length passes the short-track rule (the gap before the next track counted).
            struct stat st;
            // tracks counts from 0, so tracks[2] is track 3, the one holding avseq02.dat. At 75
            // sectors a second 58 s is 4350 sectors, so passing 4512 takes more than 162 further
            // sectors.
            ASSERT_EQ(plat_stat("/mnt/cdrom/mpegav/avseq02.dat", &st), 0);
            EXPECT_LT(st.st_size * 1.1, 10000000.0);
            EXPECT_GT(toc.tracks[3].start - toc.tracks[2].start, 4512u);
        }
        if (c.kind == CDS_DATA_1) {
            const std::string vob = d.root.read("/mnt/cdrom/video_ts/vts_01_1.vob");
            ASSERT_GE(vob.size(), 2u << 20);
            // The length is given because the literal starts with zero bytes, at which a plain C
            // string would end.
            EXPECT_EQ(vob.substr(0, 4), std::string("\0\0\1\xBA", 4));  // a pack at the start
        }
        // Needed before the next case, which loads another disc and mounts on the same point.
        ASSERT_EQ(plat_umount2("/mnt/cdrom", 0), 0);
    }
}
}  // namespace

// A slowed drive (kvod --read-speed) reads a VCD's sectors at its speed, as it reads its files.
TEST(CdromDrive, RawSectorsTakeTheTimeOfASlowedDrive) {
    Drive d;
    d.set(false, d.vcd);
    // The speed is set on a mount point, so the disc is mounted even though the sectors are read
    // through the device.
    ASSERT_EQ(plat_mount_call("/dev/sr0", "/mnt/cdrom", "iso9660", MS_RDONLY, ""), 0) << strerror(errno);
    // With the manual clock the reads move time forward by an exact amount, so the total can be
    // compared for equality and the test need not wait.
    plat_clock_set_manual(true);
    // 147 * 1024 = 150528 and 64 * 2352 = 150528, so the 64 reads below come to exactly one
    // second.
    plat_mount_set_read_speed("/mnt/cdrom", 147);  // 150 528 bytes a second: 64 raw sectors
    const uint64_t from = plat_clock_us();
    for (uint32_t lba = 0; lba < 64; lba++) {
        uint8_t buf[2352] = {(uint8_t)((lba + 150) / 4500), (uint8_t)((lba + 150) / 75 % 60), (uint8_t)((lba + 150) % 75)};
        ASSERT_EQ(Drive::ioctl_on_drive(CDROMREADRAW, buf), 0) << lba;
    }
    const uint64_t took = plat_clock_us() - from;
    plat_mount_set_read_speed("/mnt/cdrom", 0);
    plat_clock_set_manual(false);
    // Each sector takes 2352 / 150528 s, which is 15625 us with no remainder, so no rounding adds
    // up over the 64 reads.
    EXPECT_EQ(took, 1000000u);
    EXPECT_EQ(plat_umount2("/mnt/cdrom", 0), 0);
}
