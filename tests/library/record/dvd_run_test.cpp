// The copy engine on the authored DVD in the drive stand-in: every chosen cell is copied whole
// from the title's VOB files into its song file, each song lowers the estimate by 250 MiB, and
// the VOB files are closed and forgotten at the end of the run.
#include <algorithm>
#include <string>

#include "core/catalogue/song_data.h"
#include "core/vexo_uart.h"
#include "library/disc/disc_reader.h"
#include "library/disc/dvd_titles.h"
#include "library/record/copy_entry.h"
#include "library/record/record_rig.h"
#include "library/record/record_run.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_devices.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_mount.h"
#include "playback/next_song.h"
#include "tv_ui/tv_menu.h"

namespace {
constexpr unsigned long long MB = 1ull << 20;

class DvdRun : public RecordRig {
protected:
    void SetUp() override {
        RecordRig::SetUp();
        song_drives();
        plat_mknod("/dev/sr0", 'b', 11, 0);
        plat_mkdir(CDROM_MOUNT_POINT, 0777);
        snprintf(cdrom_device_path, sizeof cdrom_device_path, "/dev/sr0");
        SetupPageFlag = 2;
        g_video_type = 0;
        vexo_uart_drop_keys();
        PlatCdromState s;
        s.disc = std::string(KVOD_TEST_DISCS) + "/dvd.iso";
        ASSERT_EQ(plat_cdrom_set_state(s), 0);
        usb_copy_flag = 0;
        copy_disc_flag = 1;
        ASSERT_GE(MTReadCDROM_DIR(), 1) << "the cells of the DVD as the recording list";
        ASSERT_EQ(CD_Flag, 2);
        COPY_DISC_STATUS = 1;
        for (int i = 0; i <= copy_icount; i++) copy_test_entry(i);
        symbol_count = copy_icount;
        notices.clear();
    }
    void TearDown() override {
        CDROM_Stop();
        plat_umount2(CDROM_MOUNT_POINT, 0);
        plat_mount_clear_space();
        copy_disc_flag = 0;
        COPY_DISC_STATUS = 0;
        SetupPageFlag = 0;
        CD_Flag = 0;
        RecordRig::TearDown();
    }
    static std::string song(int i) {
        char no[12], base[SONG_PATH_MAX];
        snprintf(no, sizeof no, "%08d", 500000 + i);
        EXPECT_EQ(get_song_path_by_no(1, no, base), 0);
        return std::string(base) + ".vob";
    }
};

TEST_F(DvdRun, EveryChosenCellIsCopiedWholeAndTheVobFilesAreClosed) {
    plat_mount_set_space("/mnt/net1", 8000 * MB, 10000 * MB);
    const int entries = copy_icount + 1;
    ASSERT_GE(entries, 3) << "cells of both title sets";
    COPYDATA[1].LF[0] = 0;  // one cell left out
    CaptureFd out(1);
    MTCopy_Source_File();
    fflush(stdout);
    const std::string log = out.finish();
    EXPECT_NE(log.find("Video name"), std::string::npos) << "the VOB files were opened and measured first";
    EXPECT_EQ(songinfo_copysong, entries - 1);
    for (int i = 0; i < entries; i++) {
        SCOPED_TRACE(i);
        if (i == 1) {
            EXPECT_FALSE(root.exists(song(i)));
            continue;
        }
        ASSERT_TRUE(root.exists(song(i)));
        EXPECT_EQ(root.read(song(i)).size(), (size_t)tmaps[cdpos[i]].cycle * 2048) << "the whole cell";
    }
    EXPECT_EQ(copy_disc_now_hd_size, 8000 - 250 * (entries - 1));
    EXPECT_TRUE(std::all_of(std::begin(fvob), std::end(fvob), [](FILE* f) { return f == nullptr; }));
}

// The disc taken out while a cell is copied (the drive empties the disc's files): that cell and
// those after it are not recorded, each for the disc taken out, with a plain line naming it,
// and no temporary is left; a cell copied whole before it stays.
TEST_F(DvdRun, TheDiscTakenOutDuringACellFilesNothingCutShort) {
    plat_mount_set_space("/mnt/net1", 8000 * MB, 10000 * MB);
    run_taking_the_disc_out(1, song, [](int i) { return (size_t)tmaps[cdpos[i]].cycle * 2048; });
}
}  // namespace
