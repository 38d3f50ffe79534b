// Whether a copy's removable medium is still there (see source_gone.h).
#include "library/record/source_gone.h"

#include <cstdio>
#include <cstring>

#include "core/drives/drives.h"
#include "core/setup.h"
#include "core/vexo_main.h"
#include "library/disc/cdrom.h"
#include "strings/record_failure_strings.h"
#include "strings/vexo_all_strings.h"

RecordFailure source_medium_gone(const char* path) {
    if (path == nullptr || strncmp(path, "/mnt/cdrom", 10) == 0)
        return cdrom_status_gone(cdrom_disc_status(cdrom_device_path)) ? RECORD_DISC_GONE : RECORD_KEPT;
    int drive = 0, end = 0;
    if (sscanf(path, "/mnt/net%d%n", &drive, &end) != 1 || drive < 2 || (path[end] != '/' && path[end] != '\0'))
        return RECORD_KEPT;
    // The main loop's timed drive check does not run while a copy holds it: the kernel's list of
    // partitions is looked at now, and a pulled disk leaves the count of drives.
    drives_check_now();
    Get_MountCount(0);
    return g_MountCount < drive ? RECORD_STICK_GONE : RECORD_KEPT;
}

namespace {
// A medium pulled fails its reads as it goes, a moment before the kernel's list of partitions
// (or the drive's status) shows it gone: after a failed read, the check is made again for a
// little while before the failure is called a read error.
constexpr unsigned kGoneLooksMs = 800;
constexpr unsigned kGoneLookEveryMs = 100;

RecordFailure gone_after_a_failed_read(const char* path) {
    RecordFailure gone = source_medium_gone(path);
    for (unsigned waited = 0; gone == RECORD_KEPT && waited < kGoneLooksMs; waited += kGoneLookEveryMs) {
        vexo_sleep_unless_shutdown(kGoneLookEveryMs);
        gone = source_medium_gone(path);
    }
    return gone;
}
}  // namespace

RecordFailure source_read_failure(const char* path) {
    const RecordFailure gone = gone_after_a_failed_read(path);
    return gone != RECORD_KEPT ? gone : RECORD_READ_FAILED;
}

const char* source_failure_text(const char* path, const char* read_error) {
    const RecordFailure gone = gone_after_a_failed_read(path);
    return gone != RECORD_KEPT ? record_failure_msg[gone] : read_error;
}

const char* record_failure_logged(RecordFailure why) {
    static const char* const logged[] = {"", "the disc was taken out", "the USB disk was taken out",
                                         "its source was not read whole", "its song file was not written"};
    return logged[why];
}
