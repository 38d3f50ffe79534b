// Replacing a file whole or not at all. The new content goes to a temporary file in the same
// directory ("<path>.tmp<thread id>"), is flushed to the disk and then renamed over the old
// name, so a failure or a power cut leaves either the old file or the new one, never half a
// list. Each thread writes its own temporary, so two threads replacing the same file both
// finish (the later rename wins). A writer first removes the temporaries of its file that no
// writer of this process holds: those were left by a kill before the rename.
#pragma once
#include <cstddef>
#include <cstdio>

// Streams the new content of one file. Write through file(); commit() makes it the file.
// Destroying the writer without commit() removes the temporary and keeps the old file. The
// new file gets the permission bits mode (less the process's umask).
class SafeFileWriter {
public:
    explicit SafeFileWriter(const char* path, int mode = 0644);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // The temporary file, null when it could not be created.
    FILE* file() const { return tmp_; }
    // Writes count bytes; false (and the writer is spoiled) on a short write.
    [[nodiscard]] bool write(const void* data, size_t count);
    // Puts the new content on the disk under the temporary name (flushed, synced, closed) without
    // renaming it yet: 0, or -1 when that failed. commit() then only renames, so many files can
    // be made ready before any of them takes its name.
    [[nodiscard]] int prepare();
    // Flushes, syncs and renames the temporary over the path, and flushes its folder. 0, or -1
    // when anything failed: the old file then stays as it was, but for a folder that could not be
    // flushed after the rename (the new file then stands, though a cut may take it back).
    [[nodiscard]] int commit();
    // commit() that keeps the old file under the name keep_as: once the new bytes are on the
    // disk, keep_as becomes a second name of the old file (the old file renamed where the disk
    // has no second names), then the temporary takes the path. SAFE_FILE_OK, or
    // SAFE_FILE_WRITE_FAILED (the old file stays at path), SAFE_FILE_KEEP_FAILED (nothing
    // changed), SAFE_FILE_RESTORE_FAILED (renamed away, and not put back).
    [[nodiscard]] int commit_keeping(const char* keep_as);
    void discard();
    // The errno of the writer's first failure (making the temporary, a write, the flush, the
    // rename), 0 while none: what a page says of the failure (ENOSPC: the disk is full).
    int error() const { return error_; }

private:
    // Marks the writer spoiled, keeping the first failure's errno.
    void fail();
    char path_[512];
    char tmp_path_[544];
    FILE* tmp_ = nullptr;
    bool failed_ = false;
    bool prepared_ = false;  // the temporary is closed and on the disk
    int error_ = 0;          // errno of the first failure, for its one log line
};

// Results of safe_replace_file.
constexpr int SAFE_FILE_OK = 0;
constexpr int SAFE_FILE_CREATE_FAILED = -1;  // the temporary file could not be made
constexpr int SAFE_FILE_WRITE_FAILED = -2;   // writing, syncing or renaming failed
constexpr int SAFE_FILE_KEEP_FAILED = -3;    // the old file could not be kept under its other name
constexpr int SAFE_FILE_RESTORE_FAILED = -4;  // the old file, renamed away, could not be put back
constexpr int SAFE_FILE_SIZE_DIFFERS = -5;   // the copy does not hold the bytes it should

// Replaces the file at path with count bytes, with the permission bits mode: SAFE_FILE_OK, or
// a failure (the old file is kept). A failure of the temporary's making or of commit() is logged
// here, once, as an error; a caller that says what follows from it says so at the info level, so
// that one failure is one error line (a caller that logs every failure of its own as the error
// names the write's purpose through SafeFileCallerSays instead).
[[nodiscard]] int safe_replace_file(const char* path, const void* data, size_t count, int mode = 0644);

// Makes the file with count bytes only when it is missing (a kill can fall between two files
// that a first start makes): SAFE_FILE_OK when it was made, 1 when it was there, or a failure.
[[nodiscard]] int safe_make_if_missing(const char* path, const void* data, size_t count);

// Copies the file src over dst whole or not at all, with src's permission bits whatever the
// umask. keep_old_as: dst's old file, when there is one, is kept under that name (commit_keeping).
// expect_size >= 0: the copy must hold exactly that many bytes, else dst is left as it was.
// SAFE_FILE_OK, or a failure: SAFE_FILE_CREATE_FAILED when src or the temporary cannot be opened.
[[nodiscard]] int safe_copy_file(const char* dst, const char* src, const char* keep_old_as = nullptr, long long expect_size = -1);

// Appends count bytes to the file at path (made when missing, as safe_replace_file makes it) whole
// or not at all: a write that falls short is cut off again, so the file never ends in half a
// record. 0 once the bytes are on the disk, or -1 (the file as it was, when the cut succeeded).
[[nodiscard]] int safe_append_file(const char* path, const void* data, size_t count);

// Gives a file (or folder) finished elsewhere, a download or a copy, the name to as commit() gives
// its temporary: from's bytes are flushed to the disk, from is renamed over to, and to's folder is
// flushed. 0, or -1 (logged once, errno kept): to stays as it was and from is left, but for a
// folder that could not be flushed after the rename (to then stands, though a cut may take it back).
[[nodiscard]] int safe_file_put_in_place(const char* from, const char* to);

// Removes the file at path for good: the removal is flushed to the disk with its folder, so a
// cut cannot bring the file back. 0, or -1 (errno kept) when it could not be removed or flushed.
[[nodiscard]] int safe_file_remove(const char* path);

// True when the file at path holds exactly the count bytes of data (and nothing more).
bool safe_file_holds(const char* path, const void* data, size_t count);

// Removes every temporary in dir that no writer of this process holds (all of them when no
// writer runs yet): what writers killed before their rename left behind.
void safe_file_clear_stale(const char* dir);

// Removes the temporaries of path's file that no writer of this process holds; the number
// removed (each logged).
int safe_file_clear_stale_of(const char* path);

// While one lives on a thread, the failures of that thread's safe writes are logged as notes, not
// as errors: its caller says the failure once, with what the write was for.
class SafeFileCallerSays {
public:
    SafeFileCallerSays();
    ~SafeFileCallerSays();
    SafeFileCallerSays(const SafeFileCallerSays&) = delete;
    SafeFileCallerSays& operator=(const SafeFileCallerSays&) = delete;
};

// Makes the names of path's folder durable (a rename or removal in it survives a power cut):
// 0, or -1 when the folder could not be flushed.
[[nodiscard]] int safe_file_sync_dir_of(const char* path);

// For tests: runs in commit() just before the rename (the new bytes are on the disk in the
// temporary file), where a power cut is simulated. Null to remove.
void safe_file_set_before_rename_hook(void (*hook)(void));
// For tests: runs in commit_keeping() once the old file is kept under its other name, before the
// temporary takes the path. Null to remove.
void safe_file_set_after_keep_hook(void (*hook)(void));
