// The removable media a machine path can lie on (the disc in the drive, a USB disk), whether the
// one of a path is still there, and how a failed read of such a path is said in the log: a medium
// taken out is what a guest did, no read error. The copies, the disc and USB media modes, the
// player and the USB pages all say it through here.
#pragma once
#include <cstddef>

enum RemovableMedium : unsigned char {
    MEDIUM_NONE = 0,
    MEDIUM_DISC = 1,   // the disc under "/mnt/cdrom", or the drive's raw reads (path null)
    MEDIUM_STICK = 2,  // the USB disk mounted at "/mnt/netN", N > 1
};

// The removable medium path lies on, MEDIUM_NONE for any other path.
RemovableMedium removable_medium_of(const char* path);
// The medium of path when it is gone (the disc out of the drive or its tray open, the USB disk no
// longer listed by the kernel), MEDIUM_NONE while it is there or path lies on none. Any thread: on
// the main thread the drive check runs first, so that the drive count follows a disk pulled while
// work holds the main loop; elsewhere the kernel's list is only read.
RemovableMedium medium_gone(const char* path);
// The same after a read of path failed: a medium pulled fails its reads a moment before the
// kernel's list (or the drive's status) shows it gone, so it is looked at again every 100 ms for
// up to 800 ms before the failure is called a read error. Returns at once for a path on no
// removable medium.
RemovableMedium medium_gone_after_a_failed_read(const char* path);
// "the disc was taken out", "the USB disk was taken out"; "" for MEDIUM_NONE.
const char* medium_taken_out_text(RemovableMedium medium);
// The medium is in again (a disc or a USB disk mounted): its next removal is said again.
void medium_back(RemovableMedium medium);

// A failed open, read or ioctl of path (null: the drive's raw reads) said in the log, the message
// formatted as for DPRINTF: as an error line while its medium is there (or path lies on none);
// when the medium is gone, as one line at the normal level, "<message>: the USB disk was taken
// out", once for each removal (the failures after it, of any path on the same medium, are traces).
// Returns the medium gone, MEDIUM_NONE when the line was an error. Waits as
// medium_gone_after_a_failed_read does. Any thread.
RemovableMedium medium_read_failed_impl(const char* path, const char* filename, size_t linenum, const char* funcname,
                                        const char* fmt, ...) __attribute__((format(printf, 5, 6)));
#define DPRINTF_MEDIUM_READ(path, ...) medium_read_failed_impl(path, __FILE_NAME__, __LINE__, __func__, __VA_ARGS__)
