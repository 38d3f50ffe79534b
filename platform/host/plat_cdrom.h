// The optical drive. A drive node is a block node 11:N ("/dev/sr0" is 11:0) made by mknod under
// the machine root; the machine has a drive exactly when the node is there. Behind the node sit
// a tray, a disc (none, or an image on the host) and the drive's status answer, kept in the
// machine's state file "/var/cdrom/srN" so that tools/kvod-peer (another process) and tests
// can put a disc in, take it out and move the tray while the machine runs:
//   tray open|closed
//   disc HOST-PATH            (absent: no disc)
//   status N                  (absent: the status the tray and disc give; tests force 0-5)
//   fail FIRST LAST           (raw reads of these sectors fail, any number of lines)
// The drive's commands (close tray, eject, stop, start) and failed raw reads are written, one
// line each, to "/var/log/srN.log": "closetray", "eject", "stop", "start", "readraw fail LBA".
//
// A disc image is an ISO 9660 file (a data disc or DVD, 2 048-byte sectors), a CUE sheet with
// its one BIN (VCD or audio CD, 2 352-byte sectors; a ".bin" is taken with the ".cue" beside
// it) or a folder standing for an unpacked data disc.
//
// Mounting is simulated: mounting the node's disc as "iso9660" puts the disc's files under the
// mount point as Linux isofs shows a disc without Rock Ridge or Joliet (names in lower case,
// ";1" dropped, sizes from the directory records), read-only; plat_readdir lists a mounted
// disc's folders in the disc's order. Whatever lay in the mount point is hidden meanwhile.
// Any thread.
#pragma once
#include <cstdint>
#include <dirent.h>
#include <string>
#include <vector>

constexpr unsigned PLAT_CDROM_MAJOR = 11;

// True when the host file is the node of a drive (block 11:N); fills N.
bool plat_cdrom_node(const char* host_path, unsigned* minor);
// Opens the drive behind a node: a descriptor for plat_ioctl and close, or -1.
int plat_cdrom_open(const char* host_node, int flags);

// The ioctl of the system, with the one argument ioctl takes: the drive's commands on a drive
// descriptor (linux/cdrom.h numbers: CDROM_DRIVE_STATUS, CDROM_DISC_STATUS, CDROMCLOSETRAY,
// CDROMEJECT, CDROMSTOP, CDROMSTART, CDROMREADTOCHDR, CDROMREADTOCENTRY, CDROMREADRAW; others
// fail with EINVAL), the host's ioctl on any other descriptor.
int plat_ioctl(int fd, unsigned long request, ...);

// The mount and umount2 system calls. A drive node mounted as "iso9660" is the simulated
// disc mount above (errno ENOMEDIUM without a ready disc, EINVAL for an audio CD or an
// unreadable file system, EBUSY when the point is taken); the table line carries the flags
// ("ro,nosuid,nodev,noexec,relatime"). Other sources are refused with ENODEV. umount2 takes a
// disc mount or any other mount of the table off (flags are accepted and ignored).
int plat_mount_call(const char* source, const char* target, const char* fstype, unsigned long flags,
                    const void* data);
int plat_umount2(const char* target, int flags);
// The table takes a mount point off: a disc view there is taken down with it.
void plat_cdrom_unmounted(const char* target);
// At start: the discs a killed run left mounted are unmounted, each point's own contents put
// back from var/cdrom (main thread, before the machine's threads).
void plat_cdrom_clear_leftovers(void);
// True when the machine path lies on a mounted disc (writes there fail with EROFS).
bool plat_cdrom_read_only(const char* machine_path);

// readdir and closedir for folders opened with plat_opendir: "." and ".." first, then on a
// mounted disc the disc's order, elsewhere (the drives among them) name order, byte by byte,
// whatever order the entries were made in. A folder read with plat_readdir is closed with
// plat_closedir.
struct dirent* plat_readdir(DIR* dir);
int plat_closedir(DIR* dir);
// plat_opendir's hook: remembers the disc order of a folder on a mounted disc.
void plat_cdrom_dir_opened(const char* machine_path, DIR* dir);

// ---- Drive state (the state file above) for tests and kvod-peer; machine root set ----
struct PlatCdromState {
    bool tray_open = false;
    std::string disc;  // host path, empty: no disc
    int status = -1;   // forced CDROM_DRIVE_STATUS answer, -1 none
    std::vector<std::pair<uint32_t, uint32_t>> failing;
};
PlatCdromState plat_cdrom_state(unsigned minor = 0);
int plat_cdrom_set_state(const PlatCdromState& state, unsigned minor = 0);
// The lines of the drive's operation log, oldest first.
std::vector<std::string> plat_cdrom_log(unsigned minor = 0);

// ---- Reading an image as the drive does (also for tools and tests) ----
struct PlatDiscTrack {
    int number;
    bool data;
    uint32_t start;  // first sector (LBA)
};
struct PlatDiscToc {
    std::vector<PlatDiscTrack> tracks;
    uint32_t lead_out = 0;
    int kind = 0;  // CDROM_DISC_STATUS answer: 100 audio, 101 data, 103 XA (VCD); 0 unreadable
};
// Reads the table of contents of an image (empty tracks when it cannot be read).
PlatDiscToc plat_disc_toc(const std::string& image);
// One raw 2 352-byte sector at LBA: a BIN's sector as stored, a 2 048-byte image's sector
// wrapped as mode 1 (sync, header, data at 16). false past the lead-out or on a read error.
bool plat_disc_raw_sector(const std::string& image, uint32_t lba, uint8_t out[2352]);
// The files of an image's ISO 9660 file system as isofs names them, depth first in disc order:
// "path" relative to the disc root ("video_ts/video_ts.ifo"), directories ending in '/'.
struct PlatDiscFile {
    std::string path;
    uint64_t size;
    uint32_t extent;
};
bool plat_disc_files(const std::string& image, std::vector<PlatDiscFile>* files);
