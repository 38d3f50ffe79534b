// USB disks on the host. A disk is plugged by listing its partition in the machine's
// "/proc/partitions" and writing its device node file ("/dev/NAME") with its file system:
// "vfat", or nothing for NTFS, which ntfs-3g then mounts. The machine's drive check sees the
// new partition and mounts it at the next free "/mnt/netN" (see plat_mount.h); the disk's files
// are whatever the player of the disk puts under that mount point. Unplugging takes the
// partition and the node away again. Both work on a machine root given by its host directory,
// so a peer process can plug disks into a running machine. Any thread; one plugger a root.
#pragma once
#include <string>

// Lists partition name (letters and digits, e.g. "sdc1") with file system "vfat" or "ntfs".
// 0, or -1 for a bad name or file system or when the files cannot be written. Plugging a name
// that is listed already only rewrites its node. A stick pulled with its files (below) gets
// them back.
int usb_disk_plug(const std::string& root, const std::string& name, const std::string& file_system);
// Takes partition name off the list and removes its node, and as a real pull does, takes the
// files under its mount point (from the machine's "/etc/mtab") away to "/var/usb/NAME", which
// the system never reads; plugging the name again puts them back where they were. 0, or -1
// when the files cannot be written or moved; a name that is not listed is no fault.
int usb_disk_unplug(const std::string& root, const std::string& name);
