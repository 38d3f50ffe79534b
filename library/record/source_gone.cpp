// Whether a copy's removable medium is still there (see source_gone.h).
#include "library/record/source_gone.h"

#include <cstdio>
#include <cstring>

#include "core/drives/drives.h"
#include "core/setup.h"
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

RecordFailure source_read_failure(const char* path) {
    const RecordFailure gone = source_medium_gone(path);
    return gone != RECORD_KEPT ? gone : RECORD_READ_FAILED;
}

const char* source_failure_text(const char* path, const char* read_error) {
    const RecordFailure gone = source_medium_gone(path);
    return gone != RECORD_KEPT ? record_failure_msg[gone] : read_error;
}

const char* record_failure_logged(RecordFailure why) {
    static const char* const logged[] = {"", "the disc was taken out", "the USB disk was taken out",
                                         "its source was not read whole", "its song file was not written"};
    return logged[why];
}
