// The update instruction file: reading, the installs and the script runs its readers share.
#include "tv_ui/setup/update_inst.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

#include "core/boot/vexo_flash.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "core/setup.h"
#include "core/shell_quote.h"
#include "library/disc.h"
#include "library/disc/cdrom.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/setup/update_manifest.h"

namespace {
// The longest start of text (GBK) of at most n bytes that ends on a whole character.
std::string gbk_cut(const std::string& text, size_t n) {
    size_t at = 0;
    while (at < text.size()) {
        const size_t step = (unsigned char)text[at] >= 0x81 && at + 1 < text.size() ? 2 : 1;
        if (at + step > n) break;
        at += step;
    }
    return text.substr(0, at);
}
}  // namespace

std::vector<std::string> update_inst_failed_rows(const std::vector<std::string>& names, size_t row_bytes, int max_rows) {
    std::vector<std::string> rows;
    if (names.empty() || max_rows < 1 || row_bytes < 8) return rows;
    std::string row = std::string(Program_update[5]) + ":";
    for (size_t i = 0; i < names.size(); i++) {
        const std::string name = gbk_cut(names[i], row_bytes - 6);
        const bool last_row = (int)rows.size() + 1 >= max_rows;
        // The last row keeps room for the count of the names left out.
        const size_t room = last_row && i + 1 < names.size() ? row_bytes - 5 : row_bytes;
        if (row.size() + 1 + name.size() <= room) {
            row += " " + name;
            continue;
        }
        if (last_row) {
            row += " +" + std::to_string(names.size() - i);
            break;
        }
        rows.push_back(row);
        row = name;
    }
    rows.push_back(row);
    return rows;
}

void update_inst_account_start(update_inst_account* a) { *a = update_inst_account{0, 0, false, "", 0, 0}; }

void update_inst_summary(const update_inst_account* a, char* text, size_t n) {
    snprintf(text, n, Program_update[29], a->done, a->failed);
}

bool update_inst_unchecked_text(const update_inst_account* a, char* text, size_t n) {
    if (n > 0) text[0] = '\0';
    if (a->unchecked == 0) return false;
    snprintf(text, n, Program_update[32], a->unchecked);
    return true;
}

void update_inst_image_written(update_inst_account* a, const char* image) {
    // A signed manifest's digest covers every image the run takes.
    if (update_manifest_key_set()) return;
    FILE* fp = plat_fopen(image, "rb");
    const long long declared = fp != nullptr ? flash_image_declared_size(fp) : -1;
    if (fp != nullptr) fclose(fp);
    if (declared >= 0) return;
    a->unchecked++;
    if (a->why[0] == '\0')
        snprintf(a->why, sizeof a->why, "%s written unchecked: no length in a header of its own, no signed manifest", image);
}

void update_inst_line_begin(update_inst_account* a) {
    a->line++;
    a->failing = false;
    a->why[0] = '\0';
}

void update_inst_fail(update_inst_account* a, const char* format, ...) {
    if (a == nullptr || a->failing) return;
    a->failing = true;
    va_list ap;
    va_start(ap, format);
    vsnprintf(a->why, sizeof a->why, format, ap);
    va_end(ap);
}

const char* update_inst_line_name(const update_inst_stru* in) {
    return in->name[0] != '\0' ? in->name : in->dst_path[0] != '\0' ? in->dst_path : in->command;
}

void update_inst_line_end(update_inst_account* a, const char* text) {
    if (text[strspn(text, " \t\r")] == '\0') return;
    // The line as written, without the CR of a CR LF end.
    int len = (int)strlen(text);
    while (len > 0 && (text[len - 1] == '\r' || text[len - 1] == ' ' || text[len - 1] == '\t')) len--;
    if (!a->failing) {
        a->done++;
        if (a->why[0] != '\0') DPRINTF(1, "update line %d (%.*s): done; %s", a->line, len, text, a->why);
        else DPRINTF(3, "update line %d (%.*s): done", a->line, len, text);
        return;
    }
    a->failed++;
    DPRINTF(2, "update line %d (%.*s): failed: %s", a->line, len, text, a->why);
}

int update_inst_read_line(FILE* fp, char* buf, size_t n) {
    for (;;) {
        if (fgets(buf, (int)n, fp) == nullptr) return 0;
        size_t len = strlen(buf);
        if (len > 0 && buf[len - 1] == '\n') {
            buf[len - 1] = '\0';
            return 1;
        }
        if (feof(fp)) return 1;  // the last line without its end
        // The rest of an over-long line would read as an instruction of its own: skip it whole.
        DPRINTF(1, "update: line longer than %zu bytes skipped", n - 1);
        int c;
        while ((c = fgetc(fp)) != EOF && c != '\n') {
        }
        if (c == EOF) return 0;
    }
}

void update_inst_scan(const char* line, update_inst_stru* inst, bool trim_dir_slash) {
    memset(inst, 0, sizeof *inst);
    sscanf(line, "%15s %15s %63s %31s", inst->command, inst->dst_type, inst->dst_path, inst->description);
    char path[64];
    memcpy(path, inst->dst_path, sizeof path);
    size_t len = strlen(path);
    if (trim_dir_slash && strcmp(inst->dst_type, "dir") == 0 && len > 1 && path[len - 1] == '/') path[len - 1] = '\0';
    const char* slash = strrchr(path, '/');
    snprintf(inst->name, sizeof inst->name, "%s", slash != nullptr ? slash + 1 : path);
    snprintf(inst->desc, sizeof inst->desc, "%s", inst->description[0] != '\0' ? inst->description : inst->name);
}

UPDATE_INST_KIND update_inst_kind(const update_inst_stru* inst) {
    static const struct {
        const char* command;
        const char* type;  // null: any type
        UPDATE_INST_KIND kind;
    } table[] = {
        {"update", "file", UPDATE_INST_UPDATE_FILE},   {"update", "romfs", UPDATE_INST_UPDATE_ROMFS},
        {"update", "loader", UPDATE_INST_UPDATE_LOADER}, {"update", "logo", UPDATE_INST_UPDATE_LOGO},
        {"create", "file", UPDATE_INST_CREATE_FILE},   {"create", "dir", UPDATE_INST_CREATE_DIR},
        {"copy", "file", UPDATE_INST_COPY_FILE},       {"delete", "file", UPDATE_INST_DELETE_FILE},
        {"delete", "dir", UPDATE_INST_DELETE_DIR},     {"execute", nullptr, UPDATE_INST_EXECUTE},
    };
    for (const auto& row : table)
        if (strcasecmp(inst->command, row.command) == 0 && (row.type == nullptr || strcmp(inst->dst_type, row.type) == 0))
            return row.kind;
    return UPDATE_INST_NONE;
}

bool update_inst_name_ok(const char* name) {
    return name[0] != '\0' && strcmp(name, ".") != 0 && strcmp(name, "..") != 0;
}

bool update_inst_path_ok(const char* path) {
    if (path[0] != '/') return false;
    for (const char* part = path; part != nullptr; part = strchr(part + 1, '/'))
        if (strncmp(part, "/..", 3) == 0 && (part[3] == '/' || part[3] == '\0')) return false;
    return true;
}

bool update_inst_usable(const update_inst_stru* inst, update_inst_account* a) {
    const UPDATE_INST_KIND kind = update_inst_kind(inst);
    const bool named_script = kind == UPDATE_INST_EXECUTE && strchr(inst->dst_path, '/') != nullptr;
    const bool targets = kind == UPDATE_INST_UPDATE_FILE || kind == UPDATE_INST_CREATE_FILE ||
                         kind == UPDATE_INST_CREATE_DIR || kind == UPDATE_INST_COPY_FILE ||
                         kind == UPDATE_INST_DELETE_FILE || kind == UPDATE_INST_DELETE_DIR || named_script;
    const bool sourced = kind == UPDATE_INST_UPDATE_FILE || kind == UPDATE_INST_CREATE_FILE ||
                         kind == UPDATE_INST_COPY_FILE || (kind == UPDATE_INST_EXECUTE && !named_script);
    if (targets && !update_inst_path_ok(inst->dst_path)) {
        update_inst_fail(a, "target \"%s\" refused: not an absolute path, or one with \"..\"", inst->dst_path);
        return false;
    }
    if (sourced && !update_inst_name_ok(inst->name)) {
        update_inst_fail(a, "no file name in \"%s\"", inst->dst_path);
        return false;
    }
    return true;
}

bool update_inst_source_ok(const char* source, update_inst_account* a) {
    if (update_inst_exists(source)) return true;
    update_inst_fail(a, "source file %s missing", source);
    return false;
}

unsigned update_inst_area(UPDATE_INST_KIND kind) {
    if (kind == UPDATE_INST_UPDATE_LOADER) return UPDATE_AREA_LOADER;
    if (kind == UPDATE_INST_UPDATE_LOGO) return UPDATE_AREA_LOGO;
    return UPDATE_AREA_ROMFS;
}

long update_inst_file_size(const char* path) {
    struct stat st;
    return plat_stat(path, &st) == 0 ? (long)st.st_size : -1;
}

bool update_inst_exists(const char* path) {
    struct stat st;
    return plat_stat(path, &st) == 0;
}

namespace {
// The target an install is writing, noted before the copy begins and dropped once it is in
// place, so that the start after a power cut knows where to look. One line: "R TARGET" for a
// replacement that keeps the old file as TARGET.ori, "I TARGET" for a plain install.
constexpr const char* kJournal = "/mnt/vod_tolm/update_journal.txt";
// A journal line: the kind, a space, the target and the line's end.
constexpr size_t kJournalLine = PATH_MAX + 4;

// The lines of targets whose old file was renamed away and not put back: they stay in the journal
// (under the line of each later install) so that the next start puts the old files back. Main
// thread.
std::string g_journal_kept;

// The name the old file of target is kept under while its replacement goes in.
std::string ori_name(const char* target) { return std::string(target) + ".ori"; }

// Notes the target before its install; false (the line fails, the target left as it was) when
// the journal could not be written: a cut during the install would then go unnoticed.
bool journal_begin(char kind, const char* target, update_inst_account* a) {
    char line[kJournalLine];
    const int n = snprintf(line, sizeof line, "%c %s\n", kind, target);
    const std::string text = g_journal_kept + std::string(line, n >= 0 && n < (int)sizeof line ? (size_t)n : 0);
    if (n >= 0 && n < (int)sizeof line && safe_replace_file(kJournal, text.data(), text.size()) == SAFE_FILE_OK) return true;
    update_inst_fail(a, "%s could not be noted in %s: %s left as it was", target, kJournal, target);
    return false;
}

void journal_end() {
    SafeFileCallerSays says;  // its failure is said below, with what follows from it
    if (g_journal_kept.empty()) plat_remove(kJournal);
    else if (safe_replace_file(kJournal, g_journal_kept.data(), g_journal_kept.size()) != SAFE_FILE_OK)
        DPRINTF(2, "%s not rewritten: it keeps the line of the last install too", kJournal);
    sync();
}
}  // namespace

int update_inst_install(const char* target, const char* source, bool same_size, update_inst_account* a) {
    const long size = update_inst_file_size(source);
    if (size < 0) {
        update_inst_fail(a, "copying %s to %s failed: no source", source, target);
        return -1;
    }
    // A temporary beside the target takes its name only once it is whole and on the disk. A
    // failure is the line's, said once in its result.
    SafeFileCallerSays line_says;
    if (!journal_begin('I', target, a)) return -1;
    const int copied = safe_copy_file(target, source, nullptr, same_size ? size : -1);
    journal_end();
    if (copied == SAFE_FILE_SIZE_DIFFERS) {
        update_inst_fail(a, "the copy of %s is not the source's %ld bytes: %s left as it was", source, size, target);
        return -1;
    }
    if (copied != SAFE_FILE_OK) {
        update_inst_fail(a, "copying %s to %s failed", source, target);
        return -1;
    }
    return 0;
}

UPDATE_REPLACE_RESULT update_inst_replace(const char* target, const char* source, bool same_size,
                                          update_inst_account* a) {
    const std::string ori_path = ori_name(target);
    const char* ori = ori_path.c_str();
    const long size = update_inst_file_size(source);
    if (!update_inst_exists(target)) {
        update_inst_fail(a, "%s could not be renamed to %s: %s", target, ori, strerror(ENOENT));
        return UPDATE_REPLACE_RENAME_FAIL;
    }
    if (size < 0) {
        update_inst_fail(a, "copying %s to %s failed: no source", source, target);
        return UPDATE_REPLACE_COPY_FAIL;
    }
    // The new file is whole on the disk before the old one becomes target.ori; a power cut at
    // any moment leaves the old program or the new one under its name (update_inst_recover).
    SafeFileCallerSays line_says;  // a failure is the line's, said once in its result
    if (!journal_begin('R', target, a)) return UPDATE_REPLACE_COPY_FAIL;
    const int copied = safe_copy_file(target, source, ori, same_size ? size : -1);
    // The old file renamed away and not put back: the next start puts it back from the journal.
    if (copied == SAFE_FILE_RESTORE_FAILED) g_journal_kept += "R " + std::string(target) + "\n";
    journal_end();
    switch (copied) {
        case SAFE_FILE_OK: return UPDATE_REPLACE_DONE;
        case SAFE_FILE_KEEP_FAILED:
            update_inst_fail(a, "%s could not be renamed to %s", target, ori);
            return UPDATE_REPLACE_RENAME_FAIL;
        case SAFE_FILE_RESTORE_FAILED:
            update_inst_fail(a, "%s not put back from %s: the next start puts it back", target, ori);
            return UPDATE_REPLACE_RESTORE_FAIL;
        case SAFE_FILE_SIZE_DIFFERS:
            update_inst_fail(a, "the copy of %s is not the source's %ld bytes: %s left as it was", source, size, target);
            return UPDATE_REPLACE_COPY_FAIL;
        default: update_inst_fail(a, "copying %s to %s failed", source, target); return UPDATE_REPLACE_COPY_FAIL;
    }
}

void update_inst_recover(void) {
    FILE* fp = plat_fopen(kJournal, "rb");
    if (fp == nullptr) return;
    char line[kJournalLine];
    bool settled = true;  // every put-back is on the disk: the journal may go
    while (fgets(line, sizeof line, fp) != nullptr) {
        line[strcspn(line, "\r\n")] = '\0';
        const char kind = line[0];
        const char* target = line + 2;
        if ((kind != 'R' && kind != 'I') || line[1] != ' ' || !update_inst_path_ok(target)) continue;
        const std::string ori_path = ori_name(target);
        const char* ori = ori_path.c_str();
        bool put_back = false;
        if (kind == 'R' && !update_inst_exists(target) && update_inst_exists(ori)) {
            put_back = plat_rename(ori, target) == 0;
            if (!put_back) DPRINTF(2, "update cut short at the last run: %s not put back from %s: %s", target, ori, strerror(errno));
            // The put-back's folder may lie on another disk than the journal: its new name is
            // made durable before the journal, which would bring it back, goes.
            if (put_back && safe_file_sync_dir_of(target) != 0) {
                DPRINTF(2, "update cut short at the last run: %s put back, its folder not flushed: %s kept for the next start",
                        target, kJournal);
                settled = false;
            }
        }
        const int removed = safe_file_clear_stale_of(target);
        DPRINTF(1, "update cut short at the last run: %s %s; %d temporary file(s) of it removed", target,
                put_back ? "put back from its .ori" : update_inst_exists(target) ? "kept as it is" : "not there", removed);
    }
    fclose(fp);
    g_journal_kept.clear();  // every line was dealt with, or the journal stays whole
    if (settled) journal_end();
}

void update_inst_script(const update_inst_stru* inst, const char* source_dir, char* out, size_t n) {
    if (strchr(inst->dst_path, '/') != nullptr) snprintf(out, n, "%s", inst->dst_path);
    else snprintf(out, n, "%s%s", source_dir, inst->dst_path);
}

bool update_inst_script_ok(const char* script, update_inst_account* a) {
    if (update_inst_file_size(script) > 0) return true;
    update_inst_fail(a, "script %s missing or empty", script);
    return false;
}

int update_inst_run_script(const char* script, const char* arg) {
    char q_script[300], q_arg[300], line[640];
    if (shell_quote(script, q_script, sizeof q_script) < 0 || shell_quote(arg, q_arg, sizeof q_arg) < 0) return -1;
    snprintf(line, sizeof line, "sh %s %s", q_script, q_arg);
    return exec_command(line);
}

bool update_inst_remove_dir(const char* path, update_inst_account* a) {
    plat_rmdir(path);
    struct stat st;
    if (plat_stat(path, &st) != 0 && errno == ENOENT) return true;
    update_inst_fail(a, "directory %s still there (not empty?)", path);
    return false;
}

bool update_inst_drive_ready(void) {
    return g_MountCount >= 2 || (g_N_Cdrom == 0 && GetCdromDevice_Status() == 2);
}

namespace {
bool try_drive(const char* dir, char* path, size_t path_n, char* source_dir, size_t dir_n) {
    char candidate[64];
    snprintf(candidate, sizeof candidate, "%s%s", dir, UPDATE_INST_FILE);
    FILE* fp = plat_fopen(candidate, "rb");
    if (fp == nullptr) return false;
    fclose(fp);
    if (!update_manifest_drive_ok(dir, candidate)) return false;
    snprintf(path, path_n, "%s", candidate);
    snprintf(source_dir, dir_n, "%s", dir);
    return true;
}
}  // namespace

bool update_inst_find_on_drives(bool disc_too, char* path, size_t path_n, char* source_dir, size_t dir_n) {
    const int drives = g_MountCount;
    for (int d = 2; d <= drives; d++) {
        char dir[32];
        snprintf(dir, sizeof dir, "/mnt/net%d/", d);
        if (try_drive(dir, path, path_n, source_dir, dir_n)) return true;
    }
    if (drives >= 2 && !disc_too) return false;
    return try_drive("/mnt/cdrom/", path, path_n, source_dir, dir_n);
}
