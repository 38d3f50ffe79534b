// The disc directory read: the kind of the disc in the drive and its recording source list.
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

#include "core/log/vexo_debug.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "library/disc/dvd_titles.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_fs.h"
#include "playback/next_song.h"
#include "tv_ui/tv_menu.h"

// Main thread only.
int disc_unlisted_tracks;

namespace {
constexpr int MPEGAV_EXAMINED = 23;
constexpr double MIN_TRACK_BYTES = 10000000.0;

DIR* open_disc_dir(const char* name) {
    char path[64];
    snprintf(path, sizeof path, "%s/%s", CDROM_MOUNT_POINT, name);
    return plat_opendir(path);
}

// The files of "mpegav" big enough to be songs, in disc order.
void list_mpegav(DIR* dir) {
    while (ricount < MPEGAV_EXAMINED) {
        const dirent* d = plat_readdir(dir);
        if (d == nullptr) break;
        if (strlen(d->d_name) < 3) continue;
        char path[320];
        snprintf(path, sizeof path, "%s/mpegav/%s", CDROM_MOUNT_POINT, d->d_name);
        struct stat st;
        const double bytes = plat_stat(path, &st) == 0 ? (double)st.st_size * 1.1 : 0.0;
        if (bytes >= MIN_TRACK_BYTES) {
            cdfsize[copy_icount] = (long long)bytes;
            cdpos[copy_icount] = (uint16_t)ricount;
            DPRINTF(3, "syscmd=%s size=%lld \n", path, cdfsize[copy_icount]);
            copy_icount++;
        } else {
            DPRINTF(1, "%s: %lld bytes, a tenth more is under 10 MB: not listed", path, (long long)(bytes / 1.1));
            disc_unlisted_tracks++;
        }
        ricount++;
    }
}

// Items whose track the table of contents does not offer are taken out: the file sizes and the
// track lengths can disagree about a track of about a minute.
void keep_items_with_tracks() {
    int kept = 0;
    for (int i = 0; i <= copy_icount; i++) {
        if (disc_item_cell(i) < 0) {
            DPRINTF(2, "mpegav entry %d: track %d is not in the track table", (int)cdpos[i], cdpos[i] + 2);
            disc_unlisted_tracks++;
            continue;
        }
        cdfsize[kept] = cdfsize[i];
        cdpos[kept] = cdpos[i];
        kept++;
    }
    copy_icount = kept - 1;
}
}  // namespace

int MTReadCDROM_DIR(void) {
    CD_Flag = 0;
    CDROM_Stop();
    BKNI_Sleep(1000);
    cdrom_tray_open = 0;
    if (SetupPageFlag != 2 && g_video_type == 6) {
        open_disc();
        CD_Flag = 1;
        return 0;
    }
    if (mount_cdrom() != 0) {
        perror("mount");
        DPRINTF(2, "mount %s on %s failed", cdrom_device_path, CDROM_MOUNT_POINT);
    }
    BKNI_Sleep(1000);
    DIR* dir = open_disc_dir("mpegav");
    if (dir != nullptr) {
        CD_Flag = 1;
    } else if ((dir = open_disc_dir("video_ts")) != nullptr) {
        CD_Flag = 2;
    } else {
        perror("opendir");
        DPRINTF(2, "mount %s on %s failed", cdrom_device_path, CDROM_MOUNT_POINT);
        return -1;
    }
    copy_icount = 0;
    ricount = 0;
    disc_unlisted_tracks = 0;
    printf("I find the disk in cdrom is %s\n", CD_Flag == 1 ? "VCD" : "DVD");
    if (CD_Flag == 1)
        list_mpegav(dir);
    else
        MTRecordDVD_Save_Ifo_Info();
    DPRINTF(1, "rt = %d, copy_icount = %d", CD_Flag, copy_icount);
    copy_icount--;
    plat_closedir(dir);
    if (CD_Flag == 1) {
        open_disc();
        keep_items_with_tracks();
    }
    return copy_icount;
}
