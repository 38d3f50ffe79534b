// The track table of a video CD or audio CD, read from the disc's table of contents.
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <linux/cdrom.h>
#include <unistd.h>

#include "core/log/vexo_debug.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_fs.h"
#include "playback/next_song.h"

// Builds the table of playable tracks that the sector reader works from. open_disc opens the
// drive, checks for a video CD's info file unless g_video_type is 6, reads the table of contents,
// drops the short tracks and puts the reader on the first entry left. Entries are packed, so an
// index is not a track number; disc_item_cell turns a source-list item into an index by searching
// for its track.
unsigned int CellCount;
unsigned int Cell[DISC_CELL_ROWS][2];

namespace {
constexpr uint32_t SHORT_TRACK = 4511;  // last - first of a track of about a minute or less
constexpr int MAX_TRACK = 99;

// These three split a sector address into minute, second and frame for the log, counting the
// 150-frame lead: sector 0 is 00:02.00.
int minute(uint32_t lba) { return (int)((lba + 150) / 4500); }
int second(uint32_t lba) { return (int)((lba + 150) / 75 % 60); }
int frame(uint32_t lba) { return (int)((lba + 150) % 75); }

// A video CD or super video CD carries its info file.
bool vcd_info_file() {
    for (const char* name : {"/mnt/cdrom/vcd/info.vcd", "/mnt/cdrom/svcd/info.svd"}) {
        FILE* f = plat_fopen(name, "r");
        if (f != nullptr) {
            fclose(f);
            return true;
        }
    }
    return false;
}

bool read_entry(int track, cdrom_tocentry* e) {
    *e = cdrom_tocentry{};
    e->cdte_track = (uint8_t)track;
    e->cdte_format = CDROM_LBA;
    if (plat_ioctl(DiscDevice, CDROMREADTOCENTRY, e) == 0) return true;
    perror("ioctl");
    DPRINTF(2, "ioctl CDROMREADTOCENTRY failed");
    return false;
}

// Appends track t starting at lba; the entry before it ends just before it.
void add_entry(int t, uint32_t lba) {
    if (CellCount > 0) CellSector[CellCount - 1][1] = lba - 1;
    Cell[CellCount][0] = (unsigned)t;
    Cell[CellCount][1] = 1;
    CellSector[CellCount][0] = lba;
    CellCount++;
}

// Entries of a minute or less go: a video CD's short tracks are its menus and stills.
void drop_short_tracks() {
    unsigned i = 0;
    while (i < CellCount) {
        // The first test keeps the unsigned subtraction from wrapping: an entry whose end lies
        // before its start would otherwise look very long and stay. A difference of exactly 4511
        // is dropped, 4512 is kept.
        if (CellSector[i][1] >= CellSector[i][0] && CellSector[i][1] - CellSector[i][0] > SHORT_TRACK) {
            i++;
            continue;
        }
        // The rows above move down one place, and i stays put because the next entry now sits at
        // i.
        for (unsigned k = i; k + 1 < CellCount; k++) {
            Cell[k][0] = Cell[k + 1][0];
            Cell[k][1] = Cell[k + 1][1];
            CellSector[k][0] = CellSector[k + 1][0];
            CellSector[k][1] = CellSector[k + 1][1];
        }
        CellCount--;
    }
}

// Reads the entries of tracks first to last and the lead-out: 0, or -1 when a read failed.
int read_tracks(int first, int last) {
    for (int t = first; t <= last; t++) {
        cdrom_tocentry e;
        if (!read_entry(t, &e)) return -1;
        const uint32_t lba = (uint32_t)e.cdte_addr.lba;
        const bool data = (e.cdte_ctrl & CDROM_DATA_TRACK) != 0;
        DPRINTF(3, "LBA Track%02d => %02d:%02d.%03d ===> %s", t, minute(lba), second(lba), frame(lba),
                data ? "Data" : "Auaio");
        if (t == 1 && data) continue;  // a video CD's file system, not a song
        if (CellCount == DISC_CELL_ROWS) {
            // The track that no longer fits still closes the last entry. With track 1 skipped,
            // tracks 2 to 33 fill the 32 rows and the start of track 34 ends track 33; the
            // lead-out is then not needed.
            CellSector[CellCount - 1][1] = lba - 1;
            DPRINTF(2, "tracks %d to %d left out: the table holds %d", t, last, DISC_CELL_ROWS);
            return 0;
        }
        add_entry(t, lba);
    }
    cdrom_tocentry e;
    if (!read_entry(CDROM_LEADOUT, &e)) return -1;
    // The last track has no successor, so the lead-out marks its end. The table is empty when the
    // disc holds just a data track 1.
    if (CellCount > 0) CellSector[CellCount - 1][1] = (uint32_t)e.cdte_addr.lba - 1;
    return 0;
}
}  // namespace

int open_disc(void) {
    int ret = -1;
    const bool vcd = g_video_type != 6;
    CDROM_Stop();
    BKNI_Sleep(1000);
    sync();
    // With O_NONBLOCK Linux opens the drive even when no disc is ready, so a missing disc shows in
    // the calls that follow.
    DiscDevice = plat_open(cdrom_device_path, O_RDONLY | O_NONBLOCK);
    if (DiscDevice == -1) {
        perror("open");
        DPRINTF(2, "open %s failed", cdrom_device_path);
        return -1;
    }
    // Cleared before the steps that can fail, so that a disc refused below does not leave the
    // previous disc's entries in use.
    CellCount = 0;
    if (vcd) {
        // The info files are looked up under the mount point, so the mount has to come first.
        if (mount_cdrom() != 0) {
            perror("mount");
            DPRINTF(2, "mount %s on %s failed", cdrom_device_path, CDROM_MOUNT_POINT);
            return -1;
        }
        if (!vcd_info_file()) {
            DPRINTF(2, "no vcd/info.vcd or svcd/info.svd on the disc");
            return -1;
        }
    }
    cdrom_tochdr h{};
    if (plat_ioctl(DiscDevice, CDROMREADTOCHDR, &h) != 0) {
        perror("ioctl");
        DPRINTF(2, "ioctl CDROMREADTOCHDR failed");
        return -1;
    }
    DPRINTF(1, "This CD has %d tracks, first_track = %d", h.cdth_trk1, h.cdth_trk0);
    if (h.cdth_trk0 < 1 || h.cdth_trk0 > h.cdth_trk1 || h.cdth_trk1 > MAX_TRACK) {
        DPRINTF(2, "table of contents with tracks %d to %d refused", h.cdth_trk0, h.cdth_trk1);
        return -1;
    }
    if (read_tracks(h.cdth_trk0, h.cdth_trk1) == 0) {
        ret = 0;
        inneroffset = 0;
        for (unsigned i = 0; i < CellCount; i++)
            printf("Track: %d, StartSector: %d, EndSector: %d\n", Cell[i][0], (int)CellSector[i][0], (int)CellSector[i][1]);
    }
    drop_short_tracks();
    for (unsigned i = 0; i < CellCount; i++) {
        const uint32_t s = CellSector[i][0], e = CellSector[i][1];
        DPRINTF(3, "Track %02d: %02d:%02d.%02d - %02d:%02d.%02d", Cell[i][0], minute(s), second(s), frame(s), minute(e),
                second(e), frame(e));
    }
    printf("%s %d: VCD = %d \n", __FILE_NAME__, __LINE__, vcd ? 1 : 0);
    printf("%s %d: ret = %d \n", __FILE_NAME__, __LINE__, ret);
    if (ret == 0) {
        g_DVD_cur_cell = 0;
        CurrentCell = 0;
        // Set after the short tracks are gone, because dropping them can change which track is
        // entry 0.
        CurrentSector = CellSector[0][0];
        printf("It's %s , CurrentCell=%d \n", vcd ? "VCD" : "unknown", (int)CurrentCell);
    }
    return ret;
}

int disc_item_cell(int item) {
    if (item < 0 || item >= COPYDATA_ROWS) return -1;
    // Track numbers survive the dropping of short tracks, indices do not. If track 2 was dropped,
    // an item with cdpos 1 stands for track 3 and finds it at entry 0.
    const unsigned track = cdpos[item] + 2u;
    for (unsigned i = 0; i < CellCount && i < (unsigned)DISC_CELL_ROWS; i++)
        if (Cell[i][0] == track) return (int)i;
    return -1;
}
