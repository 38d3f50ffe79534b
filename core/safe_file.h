// Replacing a file so that a power cut never leaves it half written: the bytes go to a
// temporary file in the same directory, which is synced and then renamed over the old one.
// After a cut the file holds either all of the old bytes or all of the new ones.
#pragma once
#include <cstddef>

// Results of safe_replace_file.
constexpr int SAFE_FILE_OK = 0;
constexpr int SAFE_FILE_CREATE_FAILED = -1;  // the temporary file could not be made
constexpr int SAFE_FILE_WRITE_FAILED = -2;   // writing, syncing or renaming failed

// Replaces the file at a machine path with len bytes. The old file stays whole unless the
// call succeeds. Callers on different threads are served one at a time.
int safe_replace_file(const char* path, const void* bytes, size_t len);

// For tests: runs just before the rename (the new bytes are on disk in the temporary file),
// where a power cut is simulated. Null to remove.
void safe_file_set_before_rename_hook(void (*hook)(void));
