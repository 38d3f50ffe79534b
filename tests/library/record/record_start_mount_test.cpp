// [Start] on the disc review page mounts the disc for the copy: read-only, without set-user-id
// files, device nodes or programs, through the drive stand-in; a disc that cannot be mounted is
// logged and the wizard goes on to the choice page.
#include <cstring>
#include <string>

#include "library/disc/disc_reader.h"
#include "library/record/record_rig.h"
#include "library/record/record_wizard.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_devices.h"
#include "platform/host/plat_fs.h"
#include "core/vexo_uart.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "support/disc_images.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/vexo_proc_ir.h"

namespace {
// Remote key codes as the dispatcher reads them from Box_IR.
constexpr uint8_t ENTER = 81, START = 89;

// Puts the wizard in front of a simulated drive at /dev/sr0 and drives it with remote keys. The
// result is read from the machine root's mount table and from COPY_DISC_STATUS.
class RecordStartMount : public RecordRig {
protected:
    DiscImages images;

    void SetUp() override {
        // The base goes first: it builds the surface and resets globals, some of which are then
        // set for the disc wizard.
        RecordRig::SetUp();
        install({});
        plat_mknod("/dev/sr0", 'b', 11, 0);
        snprintf(cdrom_device_path, sizeof cdrom_device_path, "/dev/sr0");
        g_N_Cdrom = 0;
        copy_disc_flag = 1;
        usb_copy_flag = 0;
        record_disc_first_mode = 0;
        g_paused_flag = true;
        g_song_play_status = 1;
    }
    void TearDown() override {
        // Unmounted before the base is torn down, so the disc does not stay mounted for the next
        // test.
        plat_umount2(CDROM_MOUNT_POINT, 0);
        copy_disc_flag = 0;
        COPY_DISC_STATUS = 0;
        g_paused_flag = false;
        RecordRig::TearDown();
    }
    // The dispatcher handles the key within the call, so results can be checked as soon as this
    // returns.
    static void press(uint8_t key) {
        Box_IR = key;
        vexo_proc_ir();
    }
    std::string mounts() const { return root.read("/proc/mounts"); }
};

TEST_F(RecordStartMount, StartMountsTheDiscReadOnlyAndWithoutOneStays) {
    images.put("data", "MPEGAV/AVSEQ01.DAT", "clip");
    struct Case {
        const char* what;
        bool disc;
        bool point;  // "/mnt/cdrom" there before
        std::string table;
    } cases[] = {
        {"disc in the drive", true, true, "/dev/sr0 /mnt/cdrom iso9660 ro,nosuid,nodev,noexec,relatime 0 0\n"},
        {"no mount point yet", true, false, "/dev/sr0 /mnt/cdrom iso9660 ro,nosuid,nodev,noexec,relatime 0 0\n"},
        {"no disc", false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The mount of the case before has to go first: a directory in use as a mount point can't
        // be removed below.
        plat_umount2(CDROM_MOUNT_POINT, 0);
        if (c.point)
            plat_mkdir(CDROM_MOUNT_POINT, 0777);
        else
            plat_rmdir(CDROM_MOUNT_POINT);
        PlatCdromState s;
        s.disc = c.disc ? images.path("data") : "";
        ASSERT_EQ(plat_cdrom_set_state(s), 0);
        // [Enter] toggles a choice, so one left from the case before could be cleared instead of
        // set.
        memset(COPYDATA, 0, sizeof COPYDATA);
        copy_icount = 2;
        MTCopy_Check_Message();
        ASSERT_EQ(COPY_DISC_STATUS, 5);
        // [Start] without a chosen song also stays in state 5. Choosing an entry first makes sure
        // that the case without a disc stays there because of the disc.
        press(ENTER);
        press(START);
        // The whole table is compared, so a missing option or an extra mount fails, and without a
        // disc it must be empty.
        EXPECT_EQ(mounts(), c.table);
        EXPECT_EQ(COPY_DISC_STATUS, c.disc ? 0 : 5) << "the choice page follows only with the disc there";
        // The image holds the name in capitals; the mounted disc gives it in lower case.
        if (c.disc) { EXPECT_EQ(root.read("/mnt/cdrom/mpegav/avseq01.dat"), "clip"); }
    }
}
}  // namespace
