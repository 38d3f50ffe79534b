// Mounting on the host. Nothing is ever mounted: the machine's mount table files
// ("/etc/mtab" and "/proc/mounts" under the machine root, kept alike) say what the board would
// have mounted, and the files of a drive are simply put under its mount point by whoever plays
// the disk (a test, a demo root).
//
// A device can be mounted when the machine's "/proc/partitions" lists its name and the mount
// point is a directory. Its file system is the first word of the device node file under the
// root ("/dev/sdb1" holding "vfat"); a missing or empty node counts as NTFS. ntfs-3g mounts
// NTFS only; mount takes any file system, or the one its -t names.
#pragma once
#include <string>
#include <vector>

// Runs mount, umount or ntfs-3g given as argv (argv[0] the command, any path prefix allowed)
// and returns its exit status (0, or 32 for mount/umount and 1 for ntfs-3g on failure);
// -1 when argv[0] is none of them.
int plat_mount_run(int argc, const char* const* argv);

// Adds a mount to the table with its option field ("ro,nosuid,..."): 0, or -1 with errno EBUSY
// when the point or the device is in the table already.
int plat_mount_table_add(const char* device, const char* dir, const char* type, const char* options);
// Drops every entry of the file system type from the table; the mount points they named.
std::vector<std::string> plat_mount_table_forget(const char* type);

// The mount points (machine paths) the table lists for device ("/dev/sr0"), oldest first.
std::vector<std::string> plat_mount_points_of(const char* device);

// The umount system call: takes the newest mount of target (mount point or device) off the
// table. 0, or -1 with errno EINVAL when it is not mounted.
int plat_umount(const char* target);

// Waits up to limit_ms for the drives still coming up at power-on (a disk spinning up, its
// hot-plug mount) and returns true once the machine's drives are known. On the host nothing
// spins up: the root's partition and mount tables are all the drives there are, so it answers
// at once unless a test set a spin-up.
bool plat_drives_wait_known(unsigned limit_ms);
// Tests: the drives become known ms of the platform clock from now (0: at once, the default).
void plat_drives_set_spin_up(unsigned ms);

// Free and total space of the disks the host plays. statfs of a path under a mount point of the
// table answers with the mount's file system (a "fuseblk" mount, as ntfs-3g makes, reports the
// FUSE magic 0x65735546) and with the sizes a test gave that mount point; without sizes it keeps
// the host's own. Any thread.
void plat_mount_set_space(const char* mount_point, unsigned long long free_bytes, unsigned long long total_bytes);
// Forgets every size given.
void plat_mount_clear_space();
// Every write of the machine to a file under a point with a size given spends its free bytes
// as the file grows (plat_fopen, plat_write and the other writers of plat_fs.h, the command
// server's file tools), so that a full disk refuses a write (ENOSPC) as the board's would; a
// file removed, replaced or cut gives its bytes back. The data directory "/mnt/vod_tolm" is on
// drive 1 ("/mnt/net1") when it is drive 1's list directory under a second name (below). Any
// thread.
// True when a size was given for any point (writes elsewhere then look no further).
bool plat_mount_any_space();
// The sized point path lies under (its own or drive 1's), or "" when none.
std::string plat_mount_sized_point(const char* path);
// True when path lies under a sized point.
bool plat_mount_space_limited(const char* path);
// Takes bytes from the free space of path's sized point: false, and nothing taken, when fewer
// are free; true for a path under no sized point.
bool plat_mount_spend_space(const char* path, unsigned long long bytes);
// The same for what was already written (a file tool's growth): taken whole; false when more
// than was free (the drive then owes the rest, paid off by what it gets back).
bool plat_mount_take_space(const char* path, unsigned long long bytes);
// Gives bytes back to path's sized point (never above its total).
void plat_mount_return_space(const char* path, unsigned long long bytes);
// Applies the above to st, the host's answer for the machine path.
void plat_mount_statfs_view(const char* path, struct statfs* st);

// How fast the drive mounted at a point reads (kvod --read-speed): every read the machine makes
// of it (a stream of plat_fopen, a descriptor's plat_read, a disc's sectors) takes the time its
// bytes need at kb_per_s, on the platform clock, as a stick or a disc on the board does
// (plat_fs_read_took); 0 forgets it. Without a speed a drive reads at the host's. Any thread.
void plat_mount_set_read_speed(const char* mount_point, unsigned kb_per_s);
// The speed for a path (0: the host's).
unsigned plat_mount_read_speed(const char* path);
// True when some drive was given a speed.
bool plat_mount_any_read_speed();

// The board's data directory "/mnt/vod_tolm" is drive 1's list directory "/mnt/net1/vod_tolm"
// under a second name: the catalogue is loaded from the one, the batch and deletion tools write
// the other. The host plays this with a link "/mnt/net1/vod_tolm" -> "../vod_tolm" inside the
// root, made when neither the link nor a folder of that name is there (both directories are made
// when missing). A root that already holds a folder "/mnt/net1/vod_tolm" (an older demo root,
// a test's fixture) keeps it apart. 0 when the two names are one directory, 1 when kept apart,
// -1 when the link could not be made.
int plat_mount_share_data_dir();
