// Whether a copy's removable medium is still there (see source_gone.h).
#include "library/record/source_gone.h"

#include <cstdio>
#include <cstring>

#include "core/log/debug_log_file.h"
#include "library/removable_medium.h"
#include "strings/record_failure_strings.h"
#include "strings/vexo_all_strings.h"

// A medium's row of record_failure_msg is its RecordFailure.
static_assert(RECORD_DISC_GONE == (int)MEDIUM_DISC && RECORD_STICK_GONE == (int)MEDIUM_STICK);

namespace {
// MEDIUM_NONE becomes RECORD_KEPT, which the callers below take as "not taken out".
RecordFailure record_failure_of(RemovableMedium gone) {
    return gone == MEDIUM_DISC ? RECORD_DISC_GONE : gone == MEDIUM_STICK ? RECORD_STICK_GONE : RECORD_KEPT;
}

// This may block for a while: the medium is looked at repeatedly, since a read can fail before the
// removal shows.
RecordFailure gone_after_a_failed_read(const char* path) {
    return record_failure_of(medium_gone_after_a_failed_read(path));
}
}  // namespace

// One look without waiting, for asking when no read has failed.
RecordFailure source_medium_gone(const char* path) {
    return record_failure_of(medium_gone(path));
}

RecordFailure source_read_failure(const char* path) {
    const RecordFailure gone = gone_after_a_failed_read(path);
    return gone != RECORD_KEPT ? gone : RECORD_READ_FAILED;
}

const char* source_failure_text(const char* path, const char* read_error) {
    const RecordFailure gone = gone_after_a_failed_read(path);
    // read_error is handed back as the same pointer, so its text must outlive the caller's use of
    // it.
    return gone != RECORD_KEPT ? record_failure_msg[gone] : read_error;
}

int record_failure_level(RecordFailure why) {
    return why == RECORD_DISC_GONE || why == RECORD_STICK_GONE ? 1 : DEBUG_ERROR_LEVEL;
}

const char* record_failure_logged(RecordFailure why) {
    // The rows stand in the order of RecordFailure's values; a new value needs its row at the same
    // position.
    static const char* const logged[] = {"", "the disc was taken out", "the USB disk was taken out",
                                         "its source was not read whole", "its song file was not written"};
    return logged[why];
}
