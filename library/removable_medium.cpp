// Whether a removable medium is still there, and a failed read of one said in the log (see
// removable_medium.h).
#include "library/removable_medium.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/boot/main_held.h"
#include "core/drives/drives.h"
#include "core/log/debug_log_file.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_main.h"
#include "library/disc/cdrom.h"

namespace {
constexpr unsigned kGoneLooksMs = 800;
constexpr unsigned kGoneLookEveryMs = 100;

// Whether the removal of each medium has had its line: set by the failed read that said it (any
// thread), cleared when the medium is seen there again. Atomic: the player, the next-song
// thread and the main thread all read and write it.
std::atomic<bool> g_out_said[3];

// The drive number N of a path under "/mnt/netN" (N > 1), else 0.
int stick_drive_of(const char* path) {
    int drive = 0, end = 0;
    if (sscanf(path, "/mnt/net%d%n", &drive, &end) != 1 || drive < 2 || (path[end] != '/' && path[end] != '\0'))
        return 0;
    return drive;
}

bool stick_gone(int drive) {
    if (!vexo_on_main_thread()) {
        const int listed = drives_listed();
        return listed >= 0 && listed < drive;
    }
    // The main loop's timed drive check does not run while work holds it: the kernel's list is
    // looked at now, and a pulled disk leaves the count of drives.
    drives_check_now();
    Get_MountCount(0);
    return g_MountCount < drive;
}
}  // namespace

RemovableMedium removable_medium_of(const char* path) {
    if (path == nullptr || strncmp(path, "/mnt/cdrom", 10) == 0) return MEDIUM_DISC;
    return stick_drive_of(path) != 0 ? MEDIUM_STICK : MEDIUM_NONE;
}

RemovableMedium medium_gone(const char* path) {
    const RemovableMedium medium = removable_medium_of(path);
    bool gone = false;
    if (medium == MEDIUM_DISC)
        gone = cdrom_status_gone(cdrom_disc_status(cdrom_device_path));
    else if (medium == MEDIUM_STICK)
        gone = stick_gone(stick_drive_of(path));
    return gone ? medium : MEDIUM_NONE;
}

RemovableMedium medium_gone_after_a_failed_read(const char* path) {
    if (removable_medium_of(path) == MEDIUM_NONE) return MEDIUM_NONE;
    RemovableMedium gone = medium_gone(path);
    for (unsigned waited = 0; gone == MEDIUM_NONE && waited < kGoneLooksMs; waited += kGoneLookEveryMs) {
        if (!vexo_sleep_unless_shutdown(kGoneLookEveryMs)) break;
        gone = medium_gone(path);
    }
    return gone;
}

const char* medium_taken_out_text(RemovableMedium medium) {
    static const char* const text[] = {"", "the disc was taken out", "the USB disk was taken out"};
    return text[medium <= MEDIUM_STICK ? medium : MEDIUM_NONE];
}

void medium_back(RemovableMedium medium) {
    if (medium != MEDIUM_NONE && medium <= MEDIUM_STICK) g_out_said[medium] = false;
}

RemovableMedium medium_read_failed_impl(const char* path, const char* filename, size_t linenum, const char* funcname,
                                        const char* fmt, ...) {
    char message[1024];
    va_list args;
    va_start(args, fmt);
    vsnprintf(message, sizeof message, fmt, args);
    va_end(args);
    size_t n = strlen(message);
    while (n > 0 && (message[n - 1] == '\n' || message[n - 1] == ' ')) message[--n] = '\0';

    const RemovableMedium gone = medium_gone_after_a_failed_read(path);
    if (gone == MEDIUM_NONE) {
        medium_back(removable_medium_of(path));
        dprintf_impl(filename, linenum, funcname, DEBUG_ERROR_LEVEL, "%s", message);
    } else if (!g_out_said[gone].exchange(true)) {
        dprintf_impl(filename, linenum, funcname, 1, "%s: %s", message, medium_taken_out_text(gone));
    } else if (debug_log_traces()) {
        dprintf_trace_impl(filename, linenum, funcname, 1, "%s: its medium is still out", message);
    }
    return gone;
}
