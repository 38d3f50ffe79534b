// Recording from a disc: the drive and disc checks, the disc read that builds the source list,
// the free space of the target drive, and the opening of the wizard's review page.
#include <cstdio>
#include <cstring>
#include <sys/statfs.h>
#include <unistd.h>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "library/disc/disc_reader.h"
#include "library/record/batch_tv_page.h"
#include "library/record/record_list.h"
#include "library/record/record_run.h"
#include "library/record/record_wizard.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/tv_osd.h"

namespace {
constexpr int VCD_LEAST_MB = 100, DVD_LEAST_MB = 300;
constexpr const char* TARGET = "/mnt/net1";

const char* row(int r) { return Add_Song[r] != nullptr ? Add_Song[r] : ""; }

// Texts of the entry in the 32-pixel font, said in the log too.
void text(int x, int y, int r) { batch_text(x, y, SETUP_WHITE, SETUP_BLACK, row(r), false); }

// A red box with one line of text, shown for ms milliseconds (0: left up).
void red_box(int x1, int y1, int x2, int y2, int tx, int ty, int r, unsigned ms) {
    MTBox(x1, y1, x2, y2, SETUP_RED);
    text(tx, ty, r);
    Shwo_TVContentOnHDSurface();
    if (ms > 0) BKNI_Sleep(ms);
}

// The drive is stopped and the disc handed back: no disc, or one that cannot be recorded from.
int drive_failure(void) {
    Shwo_TVContentOnHDSurface();
    CDROM_Stop();
    BKNI_Sleep(1000);
    sync();
    if (cdrom_tray_open != 1) eject_cdrom();
    return 0;
}

// Free MiB of drive 1 into copy_disc_now_hd_size, or another drive's through the target search
// when drive 1 cannot be measured: false when no drive can take the recording.
bool measure_space(void) {
    red_box(170, 206, 462, 256, 180, 216, 9, 500);
    struct statfs st;
    if (plat_statfs(TARGET, &st) == 0) {
        copy_disc_now_hd_size = (int)(((unsigned long long)st.f_bavail * (unsigned long long)st.f_bsize) >> 20);
        DPRINTF(1, "%s size = %d \n", TARGET, copy_disc_now_hd_size);
        return true;
    }
    Get_MountCount(0);
    if (g_MountCount >= 2) {
        now_up_hd_size = 0;
        now_copy_to_up_hdd = 0;
        MTGet_More_Space_Left_HDD();
        if (now_up_hd_size > 0) {
            now_copy_to_up_hdd = 1;
            copy_disc_now_hd_size = now_up_hd_size;
            return true;
        }
    }
    red_box(170, 246, 462, 296, 180, 256, 10, 1000);
    return false;
}
}  // namespace

int MTShow_Record_Disc_Main(int mode) {
    now_copy_to_up_hdd = 0;
    now_get_up_hdd_no = 1;
    cdrom_tray_open = 0;
    if (!plat_exists(CDROM_MOUNT_POINT)) plat_mkdir(CDROM_MOUNT_POINT, 0777);
    setup_panel();
    Shwo_TVContentOnHDSurface();

    // The drive says first what it does (the tray closing, no disc): its notices stand where the
    // reading line would, which shows only once there is a disc to read.
    const int status = GetCdromDevice_Status();
    if (status == -1) return 0;
    if (status == 1) {
        cdrom_no_disc_notice();
        return drive_failure();
    }
    text(180, 216, 1);
    Shwo_TVContentOnHDSurface();
    record_disc_first_mode = 0;
    const int rt = MTReadCDROM_DIR();
    DPRINTF(1, "rt = %d", rt);
    if (rt < 0) {
        MTBox(152, 174, 508, 264, SETUP_RED);
        text(162, 184, 2);
        text(162, 224, 3);
        return drive_failure();
    }
    if ((mode != 0 || copy_disc_now_hd_size == 0) && !measure_space()) return 0;
    const int least = CD_Flag == 1 ? VCD_LEAST_MB : CD_Flag == 2 ? DVD_LEAST_MB : 0;
    if (copy_disc_now_hd_size > least) {
        BKNI_Sleep(1000);
        MTCopy_Check_Message();
        return 1;
    }
    red_box(170, 246, 462, 296, 180, 256, 11, 1000);
    return 0;
}
