// The copy engine on a video CD in the drive stand-in: the target drive, the space reserve after
// each track, a track that cannot be read, and the disc exit that stops and unmounts the drive.
#include <algorithm>

#include "core/vexo_uart.h"
#include "library/record/record_rig.h"
#include "library/record/copy_entry.h"
#include "library/record/record_run.h"
#include "library/disc/disc_reader.h"
#include "platform/host/plat_cdrom.h"
#include "core/catalogue/song_data.h"
#include "platform/host/plat_devices.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_mount.h"
#include "playback/next_song.h"
#include "support/disc_images.h"
#include "support/typed_keys.h"
#include "tv_ui/tv_menu.h"

namespace {
constexpr unsigned long long MB = 1ull << 20;
constexpr uint32_t TRACK_SECTORS = 4513;  // over a minute: shorter tracks are menus

class VcdRun : public RecordRig {
protected:
    DiscImages images;

    void SetUp() override {
        RecordRig::SetUp();
        song_drives();
        plat_mknod("/dev/sr0", 'b', 11, 0);
        plat_mkdir(CDROM_MOUNT_POINT, 0777);
        snprintf(cdrom_device_path, sizeof cdrom_device_path, "/dev/sr0");
        SetupPageFlag = 2;
        vexo_uart_drop_keys();
        // Six MPEG tracks after the data track.
        const std::string folder = "six-fs";
        images.put(folder, "VCD/INFO.VCD", "VIDEO_CD");
        const std::string iso = images.iso(folder, "six.iso");
        ASSERT_FALSE(iso.empty());
        PlatCdromState s;
        s.disc = images.vcd(iso, std::vector<uint32_t>(6, TRACK_SECTORS), "six");
        ASSERT_EQ(plat_cdrom_set_state(s), 0);
        CD_Flag = 1;
        usb_copy_flag = 0;
        copy_disc_flag = 1;
        COPY_DISC_STATUS = 1;
        copy_icount = 5;
        for (int i = 0; i < 6; i++) {
            copy_test_entry(i);
            cdpos[i] = (uint16_t)i;
            cdfsize[i] = TRACK_SECTORS * 2324;
        }
        symbol_count = 5;
    }
    void TearDown() override {
        CDROM_Stop();
        plat_mount_clear_space();
        copy_disc_flag = 0;
        COPY_DISC_STATUS = 0;
        SetupPageFlag = 0;
        RecordRig::TearDown();
    }
    std::string song(int i) const {
        char no[12], base[SONG_PATH_MAX];
        snprintf(no, sizeof no, "%08d", 500000 + i);
        EXPECT_EQ(get_song_path_by_no(1, no, base), 0);
        return std::string(base) + ".dat";
    }
    static std::string marks() {
        std::string m;
        for (int i = 0; i <= copy_icount; i++) m += COPYDATA[i].LF[0] == 'A' ? 'A' : '-';
        return m;
    }
};

TEST_F(VcdRun, TheRunStopsAfterTheTrackThatReachesTheReserve) {
    plat_mount_set_space("/mnt/net1", 4300 * MB, 10000 * MB);
    CaptureFd err(2);
    MTCopy_Source_File();
    const std::string log = err.finish();
    EXPECT_EQ(now_get_up_hdd_no, 1) << "drive 1 takes a run of total 0";
    EXPECT_EQ(copy_disc_now_hd_size, 4050);
    EXPECT_NE(log.find("(213,239) HDD space too less"), std::string::npos) << log;
    EXPECT_EQ(songinfo_copysong, 5);
    EXPECT_EQ(marks(), "AAAAA-");
    for (int i = 0; i < 5; i++) EXPECT_EQ(root.read(song(i)).size(), (size_t)TRACK_SECTORS * 2324) << i;
    EXPECT_FALSE(root.exists(song(5)));
}

TEST_F(VcdRun, ATrackThatCannotBeReadLeavesNoFileAndTakesNoRoom) {
    plat_mount_set_space("/mnt/net1", 8000 * MB, 10000 * MB);
    ASSERT_EQ(open_disc(), 0);
    const uint32_t first = CellSector[1][0];
    PlatCdromState s = plat_cdrom_state();
    s.failing.emplace_back(first + 10, first + 10);
    ASSERT_EQ(plat_cdrom_set_state(s), 0);
    copy_icount = 2;
    probe(250, 225);
    CaptureFd err(2);
    MTCopy_Source_File();
    const std::string log = err.finish();
    EXPECT_NE(log.find(",219) Read Error!"), std::string::npos) << log;  // in its box, however wide
    EXPECT_FALSE(root.exists(song(1))) << "the partial file is removed";
    EXPECT_TRUE(root.exists(song(0)));
    EXPECT_TRUE(root.exists(song(2)));
    EXPECT_EQ(songinfo_copysong, 2);
    EXPECT_EQ(marks(), "A-A");
    EXPECT_EQ(copy_disc_now_hd_size, 8000 - 2 * 50) << "the failed track is not counted";
    EXPECT_NE(std::find(notices.begin(), notices.end(), RED), notices.end()) << "the notice shows for a second";
    EXPECT_EQ(record_failure[1], RECORD_READ_FAILED);
    EXPECT_NE(log.find("song 00500001 not recorded: its source was not read whole"), std::string::npos) << log;
}

// The disc taken out while a track is copied: that track and those after it are not recorded,
// each for the disc taken out (the summary lists them so, a plain line names each), and no
// temporary is left; a track copied whole before it stays.
TEST_F(VcdRun, TheDiscTakenOutDuringATrackFilesNothingCutShort) {
    plat_mount_set_space("/mnt/net1", 8000 * MB, 10000 * MB);
    copy_icount = 2;
    run_taking_the_disc_out(DISC_COPY_BLOCK, [this](int i) { return song(i); },
                            [](int) { return (size_t)TRACK_SECTORS * 2324; });
}

// A [Delete] typed while a track is copied ends the run: the copy's temporary is removed, no
// song is filed, and the entries from it on lose their marks.
TEST_F(VcdRun, ADeleteTypedDuringATrackEndsTheRunAndKeepsNothing) {
    plat_mount_set_space("/mnt/net1", 8000 * MB, 10000 * MB);
    std::string log;
    {
        CaptureFd err(2);
        WhenACopyHolds presser(root, DISC_COPY_BLOCK, [] { type_remote_key(0x55); });
        MTCopy_Source_File();
        log = err.finish();
        ASSERT_TRUE(presser.acted());
    }
    EXPECT_NE(log.find("DISC get delete key"), std::string::npos) << log;
    EXPECT_EQ(COPY_DISC_STATUS, 4);
    EXPECT_EQ(copy_temporaries(root), std::vector<std::string>{});
    EXPECT_FALSE(root.exists(song(0)));
    EXPECT_EQ(songinfo_copysong, 0);
    EXPECT_EQ(marks(), "------");
    EXPECT_EQ(root.read("/mnt/net1/vod_tolm/song_vexo_8.txt"), "");
}

TEST_F(VcdRun, TheDiscExitStopsTheDriveAndUnmounts) {
    ASSERT_EQ(mount_cdrom(), 0);
    g_song_play_status = 4;
    MTCopy_Exit_Process();
    const std::vector<std::string> ops = plat_cdrom_log();
    EXPECT_NE(std::find(ops.begin(), ops.end(), "stop"), ops.end());
    EXPECT_EQ(root.read("/etc/mtab").find("/mnt/cdrom"), std::string::npos) << "unmounted";
    EXPECT_EQ(copy_disc_flag, 0);
    EXPECT_EQ(g_song_play_status.load(), 4);
}
}  // namespace
