// The update instruction file "sD83_inst.txt": one instruction a line (update, create, copy,
// delete, execute) naming a target on the machine, its source files beside the instruction file.
// The three readers (the TV page, the touch screen, the start-up cloud update) share the reading,
// the installs and the script runs here and keep their own messages. Main thread only.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

constexpr const char* UPDATE_INST_FILE = "sD83_inst.txt";
// Areas of the board flash taken by the flash types.
constexpr unsigned UPDATE_AREA_ROMFS = 0x190000, UPDATE_AREA_LOADER = 0, UPDATE_AREA_LOGO = 0x90000;

struct update_inst_stru {
    char command[16];
    char dst_type[16];
    char dst_path[64];
    char description[32];
    char name[64];  // dst_path after its last '/'
    char desc[64];  // description, or the name when it is empty
};

enum UPDATE_INST_KIND {
    UPDATE_INST_NONE,
    UPDATE_INST_UPDATE_FILE,
    UPDATE_INST_UPDATE_ROMFS,
    UPDATE_INST_UPDATE_LOADER,
    UPDATE_INST_UPDATE_LOGO,
    UPDATE_INST_CREATE_FILE,
    UPDATE_INST_CREATE_DIR,
    UPDATE_INST_COPY_FILE,
    UPDATE_INST_DELETE_FILE,
    UPDATE_INST_DELETE_DIR,
    UPDATE_INST_EXECUTE,
};

// One run's account for the log: every line's result with its reason, and the failures counted,
// so an operator can tell a clean update from one whose lines went wrong.
struct update_inst_account {
    int line;       // lines read so far
    int failed;     // lines that failed
    bool failing;   // the current line failed
    char why[192];  // the current line's reason (of a failure, or a note); the first one stands
    int done;       // lines carried out without a failure (blank lines are neither)
    int unchecked;  // flash images written whose length nothing could check
};
void update_inst_account_start(update_inst_account* a);
// The run's result for the operator, in the UI language: "N lines done, M failed".
void update_inst_summary(const update_inst_account* a, char* text, size_t n);
// The line on images written unchecked ("N of them unchecked"), in the UI language: false (text
// empty) when every image written was checked.
bool update_inst_unchecked_text(const update_inst_account* a, char* text, size_t n);
// Before a line is carried out: counts it and clears its result.
void update_inst_line_begin(update_inst_account* a);
// The current line failed, and why (printf format). a may be null.
void update_inst_fail(update_inst_account* a, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A flash image of the current line was written: counts it as unchecked when neither its own
// header's length nor a signed manifest vouched for it (noted in a for the log).
void update_inst_image_written(update_inst_account* a, const char* image);
// Logs the line just carried out with its result ("done", or "failed:" and the reason) and counts
// a failure. A blank line is not logged.
void update_inst_line_end(update_inst_account* a, const char* text);
// What a result names a line by: its file's name, else its target, else its command.
const char* update_inst_line_name(const update_inst_stru* in);
// The failed lines' names for a result, in rows of at most row_bytes (GBK, whole characters) and
// at most max_rows: the first row begins with the word for a failure (Program_update[5]) and ':',
// each name is cut to fit a row, and the last row ends with "+N" counting the names left out (the
// log names them all). None for no names.
std::vector<std::string> update_inst_failed_rows(const std::vector<std::string>& names, size_t row_bytes, int max_rows);

// Reads the next line into buf (n bytes with its NUL, line end dropped): 1, or 0 at the end of
// the file. A line that does not fit is skipped whole (logged), never read as two instructions.
int update_inst_read_line(FILE* fp, char* buf, size_t n);
// Scans a line's four words ("%15s %15s %63s %31s", missing ones empty) and derives the name
// and the description. trim_dir_slash: a directory instruction's trailing '/' is dropped
// before the name is taken (the touch reader).
void update_inst_scan(const char* line, update_inst_stru* inst, bool trim_dir_slash);
// What the instruction does: the command regardless of letter case, the type exactly.
UPDATE_INST_KIND update_inst_kind(const update_inst_stru* inst);
// The name may name a file beside the instruction file: not empty, "." or "..".
bool update_inst_name_ok(const char* name);
// A machine path an instruction may act on: absolute, and no ".." among its parts.
bool update_inst_path_ok(const char* path);
// The instruction's paths may be used: its target (or a script named with a '/') is a machine
// path update_inst_path_ok takes, and a source file it takes from the drive has a usable name.
// Else the line fails with the reason noted in a.
bool update_inst_usable(const update_inst_stru* inst, update_inst_account* a);
// The source file is there; else the line fails with the reason noted in a.
bool update_inst_source_ok(const char* source, update_inst_account* a);
// The flash area of a flash kind.
unsigned update_inst_area(UPDATE_INST_KIND kind);

// Copies source to a temporary beside target, flushes it and renames it over target, so the
// target is never left short. same_size: the copy must also have the source's size. 0, or -1
// (target untouched).
int update_inst_install(const char* target, const char* source, bool same_size, update_inst_account* a = nullptr);

enum UPDATE_REPLACE_RESULT {
    UPDATE_REPLACE_DONE,
    UPDATE_REPLACE_RENAME_FAIL,   // the target could not become target + ".ori"
    UPDATE_REPLACE_COPY_FAIL,     // copy failed, old file back in place
    UPDATE_REPLACE_RESTORE_FAIL,  // copy failed and the old file could not be put back
};
// Update file: the source copied whole beside the target and flushed, the old target kept as
// target + ".ori", then the copy put in its place. A target that is not there fails with
// UPDATE_REPLACE_RENAME_FAIL; nothing is made.
UPDATE_REPLACE_RESULT update_inst_replace(const char* target, const char* source, bool same_size,
                                          update_inst_account* a = nullptr);
// At start, before anything reads the installed files: the install a power cut stopped is
// undone (a target missing with its ".ori" there is put back; its temporaries go), logged.
void update_inst_recover(void);

// The script of an execute instruction: dst_path when it holds a '/', else in the source dir.
void update_inst_script(const update_inst_stru* inst, const char* source_dir, char* out, size_t n);
// True when the script exists and is not empty (else the line fails, noted in a).
bool update_inst_script_ok(const char* script, update_inst_account* a = nullptr);
// Runs "sh SCRIPT ARG" through the command server, each word quoted; -1 when a word does not fit.
int update_inst_run_script(const char* script, const char* arg);
// Removes the directory; true when it is gone afterwards (else the line fails, noted in a).
bool update_inst_remove_dir(const char* path, update_inst_account* a = nullptr);
// True when path names an existing file or directory.
bool update_inst_exists(const char* path);
long update_inst_file_size(const char* path);

// Drive search: "/mnt/net%d/sD83_inst.txt" for drives 2..g_MountCount, then (when disc_too, or
// when no USB disk is mounted) "/mnt/cdrom/sD83_inst.txt". A drive whose signed manifest does
// not hold where an update key is set counts as having no file. Fills path and source_dir
// ("/mnt/net%d/" or "/mnt/cdrom/"): true when found.
bool update_inst_find_on_drives(bool disc_too, char* path, size_t path_n, char* source_dir, size_t dir_n);
// True when a USB disk (drive 2 and up) is mounted or a disc is ready.
bool update_inst_drive_ready(void);
