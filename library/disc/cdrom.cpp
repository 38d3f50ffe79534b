// The optical drive: presence, status query, eject and stop.
#include "library/disc/cdrom.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/cdrom.h>
#include <string_view>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/boot/program_version.h"
#include "core/log/vexo_debug.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "library/record_page.h"
#include "library/removable_medium.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_fs.h"
#include "playback/next_song.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/vexo_vga.h"

// Talks to the optical drive through Linux cdrom ioctls and shows the outcome on the TV.
// Check_DVDROM picks the device node first; the drive commands then open that path afresh and
// close it when done. The status query turns a ready disc into a mounted one, closing an open tray
// on the way, while the eject key first undoes that through CDROM_Stop, which closes the raw
// handle and unmounts. cdrom_tray_open carries the result of an eject to the next status query.
// Messages save the screen under them, and the timed ones hold up the calling thread until they
// are removed.
int cdrom_tray_open;

void disc_mirror_tv(void) {
    if (g_DVD_Mode == 1) {
        g_TVtoVGA_Fresh = 1;
        Disp_tv_vga();
    }
}
// A row of Add_Song that is null counts as an empty text, so its strip is 0 pixels wide. A text of
// 20 bytes gets a strip of 320 pixels.
void cdrom_no_disc_notice(void) {
    for (int row : {4, 5}) {
        const char* text = Add_Song[row] != nullptr ? Add_Song[row] : "";
        const int y = row == 4 ? 184 : 224;
        TV_FillSurface(162, y, 16 * (int)strlen(text), 32, 0xFFFF0000);
        show_str32(162, (uint16_t)y, 0xFFFFFFFF, 0xFF000000, text);
    }
}
char cdrom_device_path[16] = "/dev/sr0";
int DiscDevice = -1;

// Holds answers of two queries: the drive status codes and the disc status codes share one
// numbering, so one table names both.
const statustext statustab[11] = {
    {CDS_NO_INFO, "CDS_NO_INFO"},     {CDS_NO_DISC, "CDS_NO_DISC"},   {CDS_TRAY_OPEN, "CDS_TRAY_OPEN"},
    {CDS_DRIVE_NOT_READY, "CDS_DRIVE_NOT_READY"}, {CDS_DISC_OK, "CDS_DISC_OK"}, {CDS_AUDIO, "CDS_AUDIO"},
    {CDS_DATA_1, "CDS_DATA_1"},       {CDS_DATA_2, "CDS_DATA_2"},     {CDS_XA_2_1, "CDS_XA_2_1"},
    {CDS_XA_2_2, "CDS_XA_2_2"},       {CDS_MIXED, "CDS_MIXED"},
};

namespace {
constexpr uint32_t RED = 0xFFFF0000, WHITE = 0xFFFFFFFF, BLACK = 0xFF000000;
// The box of the tray and not-ready messages.
constexpr int BOX_X1 = 124, BOX_Y1 = 234, BOX_X2 = 526, BOX_Y2 = 274;


// A screen rectangle in pixels. The functions that show a message return it so that the same
// rectangle is restored afterwards.
struct Area {
    int x, y, w, h;
};

// Each byte takes 24 pixels of the 720 wide screen: a text of 10 bytes gives w = 240 and x = (720
// - 240) / 2 = 240. Thirty bytes fill the width.
Area centred_bar(const char* text) {
    const int w = 24 * (int)strlen(text);
    return {(720 - w) / 2, 216, w, 58};
}

// A message over a saved copy of its area; the caller removes it with remove_message.
Area show_bar(const char* text) {
    const Area a = centred_bar(text);
    // The save comes before the fill, since remove_message puts back what was saved here.
    TV_save_OSD(a.x, a.y, a.w, a.h);
    TV_FillSurface(a.x, a.y, a.w, a.h, RED);
    show_str48((uint16_t)a.x, (uint16_t)a.y, WHITE, BLACK, text);
    disc_mirror_tv();
    return a;
}

void remove_message(const Area& a) {
    TV_restore_OSD(a.x, a.y, a.w, a.h);
    disc_mirror_tv();
}

// Blocks the caller for ms milliseconds, then restores the area, which must have been saved before
// the message was drawn.
void flash(const Area& a, unsigned ms) {
    BKNI_Sleep(ms);
    remove_message(a);
}

void show_not_accessible() { flash(show_bar(DVDMode_Msg[8]), 1000); }

void show_no_disc() {
    const Area a{80, 225, 560, 50};
    TV_save_OSD(a.x, a.y, a.w, a.h);
    TV_FillSurface(a.x, a.y, a.w, a.h, RED);
    show_str48(150, 226, WHITE, BLACK, Lack_Disk[0]);
    disc_mirror_tv();
    flash(a, 1000);
}

// The box of the tray and not-ready messages with a row of Add_Song, left on show.
Area show_box(int row) {
    const Area a{BOX_X1, BOX_Y1, BOX_X2 - BOX_X1, BOX_Y2 - BOX_Y1};
    TV_save_OSD(a.x, a.y, a.w, a.h);
    MTBox(BOX_X1, BOX_Y1, BOX_X2, BOX_Y2, RED);
    show_str32(181, 239, WHITE, BLACK, Add_Song[row]);
    disc_mirror_tv();
    return a;
}

// O_NONBLOCK lets the open succeed with no disc in the drive or with the tray open, so that its
// state can be asked and the tray moved.
int open_drive() { return plat_open(cdrom_device_path, O_RDONLY | O_NONBLOCK); }

void report_open_failure() { fprintf(stderr, "%s: %s\n", cdrom_device_path, strerror(errno)); }

// A disc arrived while the disc recording wizard is open: its review page starts over.
void restart_review_page() {
    record_disc_first_mode = 1;
    COPY_DISC_STATUS = 5;
    char path[64];
    snprintf(path, sizeof path, "%sreview.pd", RECORD_PAGE_DIR);
    MTShowPictureInTv(path);
    show_box(8);
    BKNI_Sleep(1000);
    // Empties the file name and song number of every entry, so nothing chosen from the previous
    // disc carries over.
    for (SONGDATA& s : COPYDATA) {
        s.LF[0] = 0;
        memset(s.SongNo, 0, sizeof s.SongNo);
    }
}

// A ready disc: the mount point, the audio test and the mount (sub-steps b to d).
void take_ready_disc() {
    medium_back(MEDIUM_DISC);
    struct stat st;
    if (plat_stat(CDROM_MOUNT_POINT, &st) != 0) {
        DPRINTF(1, "%s not found!!!", CDROM_MOUNT_POINT);
        DPRINTF(1, plat_mkdir(CDROM_MOUNT_POINT, 0777) == 0 ? "%s OK" : "%s NG", CDROM_MOUNT_POINT);
    }
    char device[sizeof cdrom_device_path];
    memcpy(device, cdrom_device_path, sizeof device);
    // An answer of -1 gets the text "unknown status", so a drive that did not answer is not taken
    // for an audio CD.
    if (std::string_view(text_status(cdrom_disc_status(device))).substr(0, 9) == "CDS_AUDIO")
        g_video_type = 6;
    else if (g_video_type == 6)
        g_video_type = 0;  // the audio CD before this disc is gone
    // An audio CD has no file system to mount. For other discs a failed mount is only logged here.
    if (g_video_type != 6 && mount_cdrom() != 0) {
        perror("mount");
        DPRINTF(2, "mount %s on %s failed", cdrom_device_path, CDROM_MOUNT_POINT);
    }
}

bool wizard_on_disc_page() { return SetupPageFlag == 2 && SetupIChoiceCount == 1 && copy_disc_flag == 1; }

// True when the machine's mount table lists a mount exactly at point.
bool mounted_at(const char* point, bool* table_read) {
    FILE* f = plat_fopen("/proc/mounts", "r");
    *table_read = f != nullptr;
    if (f == nullptr) return false;
    char line[512], device[256], dir[256];
    bool found = false;
    // Comparing the whole name keeps a mount at "/mnt/cdrom2" from passing for "/mnt/cdrom". The
    // width 255 leaves room for the terminator in the 256 byte buffers.
    while (!found && fgets(line, sizeof line, f) != nullptr)
        found = sscanf(line, "%255s %255s", device, dir) == 2 && strcmp(dir, point) == 0;
    fclose(f);
    return found;
}

// True when the machine's mount table lists device mounted exactly at point.
bool drive_mounted_at(const char* device, const char* point) {
    FILE* f = plat_fopen("/proc/mounts", "r");
    if (f == nullptr) return false;
    char line[512], dev[256], dir[256];
    bool found = false;
    while (!found && fgets(line, sizeof line, f) != nullptr)
        found = sscanf(line, "%255s %255s", dev, dir) == 2 && strcmp(dev, device) == 0 && strcmp(dir, point) == 0;
    fclose(f);
    return found;
}

// why goes to the log only; the mount point is the same whatever it says.
void force_unmount(const char* why) {
    const int rc = plat_umount2(CDROM_MOUNT_POINT, MNT_FORCE);
    DPRINTF(1, "buffer = [%s], rc = %d", why, rc);
    if (rc != 0) {
        DPRINTF(2, "umount fail !!");
        perror("umount fail ==> ");
    }
}
}  // namespace

int mount_cdrom(void) {
    if (plat_mount_call(cdrom_device_path, CDROM_MOUNT_POINT, "iso9660", MS_RDONLY | MS_NOSUID | MS_NODEV | MS_NOEXEC,
                        "") == 0)
        return 0;
    // Kept at once, because reading the mount table below can change errno.
    const int why = errno;
    // The drive's disc mounted there before (a second look at the same disc) is what was asked for.
    if (why == EBUSY && drive_mounted_at(cdrom_device_path, CDROM_MOUNT_POINT)) {
        DPRINTF(1, "%s already mounted on %s", cdrom_device_path, CDROM_MOUNT_POINT);
        return 0;
    }
    // Puts back the error of the mount itself, which the callers print with perror.
    errno = why;
    return -1;
}

void Check_DVDROM(void) {
    struct stat st;
    for (const char* node : {"/dev/sr0", "/dev/sr1"}) {
        if (plat_stat(node, &st) == 0) {
            snprintf(cdrom_device_path, sizeof cdrom_device_path, "%s", node);
            DPRINTF(1, "DVD-ROM OK, DEVICE_CDROM_PATH = %s", node);
            return;
        }
    }
    // Reached when neither node exists; cdrom_device_path then keeps its initial "/dev/sr0".
    g_N_Cdrom = 1;
    DPRINTF(2, "DVD-ROM NG, DEVICE_CDROM_PATH = %s", "/dev/sr0");
}

const char* cdrom_model_version(void) { return g_N_Cdrom == 1 ? kvod_program_version : "KARVEN.129"; }

char* text_status(int status) {
    for (const statustext& s : statustab) {
        if (s.statuscode == status) {
            DPRINTF(3, "CDROM_DISC_STATUS ==> %s", s.text);
            // The cast only fits the return type: the text is a string literal and must not be
            // written to.
            return const_cast<char*>(s.text);
        }
    }
    DPRINTF(2, "CDROM_DISC_STATUS ==> unknown status %d", status);
    return const_cast<char*>("unknown status");
}

// A failed ioctl also gives -1, so callers cannot tell it from a failed open.
int cdrom_disc_status(char* cddev) {
    const int fd = plat_open(cddev, O_RDONLY | O_NONBLOCK);
    if (fd == -1) return -1;  // descriptor 0 is a good one
    const int status = plat_ioctl(fd, CDROM_DISC_STATUS, CDSL_CURRENT);
    close(fd);
    return status;
}

// CDS_NO_INFO and CDS_DRIVE_NOT_READY do not count as gone.
bool cdrom_status_gone(int status) { return status == -1 || status == CDS_NO_DISC || status == CDS_TRAY_OPEN; }

// Asks the drive for its state and acts on it before returning. An open tray takes the longest
// way: the box is shown, the tray closed, three seconds waited and the state asked again; if that
// now says CDS_DISC_OK, the disc is mounted and the result is 2.
int GetCdromDevice_Status(void) {
    const int fd = open_drive();
    if (fd == -1) {
        // After an eject the drive may not open, which is expected then, so the message is left
        // out and the failure is only printed.
        if (cdrom_tray_open != 1) show_not_accessible();
        report_open_failure();
        return -1;
    }
    int state = plat_ioctl(fd, CDROM_DRIVE_STATUS, CDSL_CURRENT);
    if (state < 0) {
        fprintf(stderr, "(%s %d)ioctl error!!!\n", __FILE_NAME__, __LINE__);
        close(fd);
        return -1;
    }
    int result;
    switch (state) {
    case CDS_NO_INFO:
        printf("NO_INFO\n");
        result = -1;
        break;
    case CDS_NO_DISC:
        cdrom_tray_open = 0;
        show_no_disc();
        result = 1;
        break;
    case CDS_TRAY_OPEN: {
        const Area box = show_box(41);
        plat_ioctl(fd, CDROMCLOSETRAY, 0);
        BKNI_Sleep(3000);
        cdrom_tray_open = 0;
        // The box goes before a no-disc message can come: that message covers the same part of the
        // screen and would otherwise save the box as its background.
        remove_message(box);
        // The first answer dates from before the tray closed and says nothing about a disc in it.
        state = plat_ioctl(fd, CDROM_DRIVE_STATUS, CDSL_CURRENT);
        if (state < 0) {
            fprintf(stderr, "(%s %d)ioctl error!!!\n", __FILE_NAME__, __LINE__);
            close(fd);
            return -1;
        }
        if (state == CDS_NO_DISC) {
            show_no_disc();
            result = 1;
        } else {
            take_ready_disc();
            result = 2;
        }
        break;
    }
    case CDS_DRIVE_NOT_READY:
        cdrom_tray_open = 0;
        printf("NOT_READY\n");
        flash(show_box(8), 1000);
        result = 1;
        break;
    case CDS_DISC_OK:
        cdrom_tray_open = 0;
        // The review page is drawn anew before the disc is mounted, and only while the recording
        // wizard waits on its disc page.
        if (wizard_on_disc_page()) restart_review_page();
        take_ready_disc();
        result = 2;
        break;
    default:
        printf("ERROR: %d\n", state);
        result = -1;
        break;
    }
    close(fd);
    DPRINTF(3, "device_status = %d", result);
    return result;
}

void eject_cdrom(void) {
    if (copy_disc_flag == 1 && COPY_DISC_STATUS != 5) {
        printf("COPY STATUS!! Can't Eject!! \n");
        return;
    }
    // Linux refuses to eject a drive that is still mounted or held open elsewhere, so the raw
    // handle and the mount go first.
    CDROM_Stop();
    BKNI_Sleep(100);
    const int fd = open_drive();
    if (fd == -1) {
        show_not_accessible();
        report_open_failure();
        return;
    }
    // This makes the key a toggle: with the tray already open, the status query closes it and
    // takes in a disc. The descriptor is closed first because the query opens its own.
    if (plat_ioctl(fd, CDROM_DRIVE_STATUS, CDSL_CURRENT) == CDS_TRAY_OPEN) {
        close(fd);
        GetCdromDevice_Status();
        cdrom_tray_open = 0;
        return;
    }
    const Area bar = show_bar(DVDMode_Msg[9]);
    const int rc = plat_ioctl(fd, CDROMEJECT, 0);
    close(fd);
    if (rc != 0) {
        perror("ioctl ===> ");
        DPRINTF(2, "ioctl CDROMEJECT failed");
    } else {
        // Set only when the eject succeeded; it silences the not-accessible message of the next
        // status query.
        cdrom_tray_open = 1;
    }
    remove_message(bar);
}

void CDROM_Stop(void) {
    // An open handle on the disc is given up before the drive is stopped. The result does not
    // matter, as -1 is also the answer when none was open.
    close_disc();
    const int fd = open_drive();
    if (fd == -1) {
        fprintf(stderr, "(%s %d)open %s fail !!\n", __FILE_NAME__, __LINE__, cdrom_device_path);
        return;
    }
    if (plat_ioctl(fd, CDROM_DISC_STATUS, CDSL_CURRENT) != CDS_NO_DISC && plat_ioctl(fd, CDROMSTOP, 0) != 0) {
        fprintf(stderr, "(%s %d)ioctl error!!\n", __FILE_NAME__, __LINE__);
        perror("CDROM_Stop : ");
    }
    close(fd);
    // The machine's own table (a host pipe would read the host's); the point matched whole.
    bool table_read;
    // Three outcomes: a listed mount is undone, a table read without one leaves nothing to do, and
    // a table that could not be read tells nothing, so the unmount is tried anyway.
    if (mounted_at(CDROM_MOUNT_POINT, &table_read)) {
        force_unmount(CDROM_MOUNT_POINT);
    } else if (table_read) {
        DPRINTF(3, "%s not mounted", CDROM_MOUNT_POINT);
    } else {
        DPRINTF(1, "%s not mounted", CDROM_MOUNT_POINT);
        force_unmount("");
    }
    sync();
}

// Shows no message and leaves tray and mount alone. A failed ioctl gives -1 too.
int MTCdrom_STATUS(void) {
    const int fd = open_drive();
    if (fd == -1) {
        printf("%s\n", strerror(errno));
        return -1;
    }
    const int state = plat_ioctl(fd, CDROM_DRIVE_STATUS, 0);
    close(fd);
    return state;
}

int close_disc(void) {
    if (DiscDevice == -1) return -1;
    const int rc = close(DiscDevice);
    if (rc != 0) return -1;
    // Marks the handle as closed, so a second call returns -1 and does not close a descriptor
    // number that may by then belong to another file.
    DiscDevice = -1;
    return 0;
}
