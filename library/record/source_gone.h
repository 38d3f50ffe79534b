// Whether the removable medium a copy reads from is still there, so that a copy, the recording
// wizard and the batch add say a medium taken out as such, never as a read error. Main thread
// (it runs the drive check).
#pragma once
#include "library/record/record_list.h"

// The medium of machine path taken out: RECORD_DISC_GONE for the disc under "/mnt/cdrom" (or a
// raw read of the drive, path null), RECORD_STICK_GONE for the USB disk mounted at "/mnt/netN"
// (N > 1), RECORD_KEPT while it is there or path lies on no removable medium.
RecordFailure source_medium_gone(const char* path);
// Why a read of path failed: its medium taken out, else RECORD_READ_FAILED.
RecordFailure source_read_failure(const char* path);
// What a copy says of a source it could not read: its medium taken out (record_failure_msg), else
// read_error, its own words for a read that failed.
const char* source_failure_text(const char* path, const char* read_error);
// The level its line is logged at: a medium taken out is said plainly, the others are errors.
int record_failure_level(RecordFailure why);
// A failure in the log's words: "the disc was taken out", "the USB disk was taken out", ...
const char* record_failure_logged(RecordFailure why);
