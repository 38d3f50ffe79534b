// The program package the cloud thread fetched, applied at start-up before the main loop: the
// package is checked (size, members, and its signed manifest where an update key is set), then
// unpacked and its instruction file run without messages.
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/archive_check.h"
#include "core/boot/platform_init.h"
#include "core/drives/drives.h"
#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "core/setup.h"
#include "core/shell_quote.h"
#include "net/cloud/ftp_thread.h"
#include "net/ftp_server.h"
#include "net/tablet/palm.h"
#include "platform/host/plat_fs.h"
#include "strings/setting_unsaved_strings.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/setup/update_inst.h"
#include "tv_ui/restart_ahead.h"
#include "tv_ui/setup/update_manifest.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/setup/setup_screen.h"
#include "vexo_vga/setup/update_program_screen.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/widgets/vexo_control_common.h"

namespace {
constexpr const char* kStaging = "/mnt/cloud_update";
constexpr const char* kStagingDir = "/mnt/cloud_update/";
constexpr const char* kMemberList = "/tmp/cloud_update_members.txt";
// The starts that ran the package beside it, as "SUFFIX TRIES": kept beside the package rather
// than with the wish on the data disk, so a full data disk does not stop the count.
constexpr const char* kTries = "/mnt/cloud_update_tries.txt";
// A package not applied whole is run at this many starts, then given up.
constexpr int kMostTries = 3;

// What this start's run left to say once the UI's words are loaded. Main thread only.
struct RunSaid {
    bool failed = false;    // not applied whole
    bool given_up = false;  // the package removed after its last try
    bool flash = false;     // stopped at a failed flash write
    std::vector<std::string> names;  // the failed lines
};
RunSaid g_said;

void part_path(char* out, size_t n, unsigned suffix) { snprintf(out, n, "/mnt/%s%d_%u.tar.bz2", "cloud_update", 1, suffix); }

void empty_staging() {
    char line[96];
    snprintf(line, sizeof line, "rm -rf %s/*", kStaging);
    exec_command(line);
}

// The wish is met or given up. A record that keeps it finds no package at the next start.
void clear_update_wish() {
    if (update_version_modify([](update_file_version_stru* v, bool read) {
            v->update_flag = 0;
            return read;
        }) < 0)
        DPRINTF(1, "the update wish stays in its record: the next start finds no package");
}

// The starts that ran the package of suffix so far: 0 for another package's count or none.
int tries_of(unsigned suffix) {
    FILE* f = plat_fopen(kTries, "rb");
    if (f == nullptr) return 0;
    unsigned of = 0;
    int tries = 0;
    const bool read = fscanf(f, "%u %d", &of, &tries) == 2;
    fclose(f);
    return read && of == suffix && tries > 0 ? tries : 0;
}

// False when the count could not be written (the writer logged why).
[[nodiscard]] bool write_tries(unsigned suffix, int tries) {
    char text[32];
    const int n = snprintf(text, sizeof text, "%u %d\n", suffix, tries);
    const bool written = safe_replace_file(kTries, text, (size_t)n) == SAFE_FILE_OK;
    sync();
    return written;
}

void forget_tries() {
    if (plat_unlink(kTries) != 0 && errno != ENOENT) DPRINTF(1, "%s not removed: %s", kTries, strerror(errno));
}

// Something of a package is left beside a cleared wish: the package, its count or its unpacked
// files.
bool package_left(const char* part) {
    if (plat_exists(part) || plat_exists(kTries)) return true;
    DIR* d = plat_opendir(kStaging);
    if (d == nullptr) return false;
    bool any = false;
    while (const dirent* e = readdir(d)) any = any || (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0);
    closedir(d);
    return any;
}

// The package's files: gone, or logged and removed at a later start (the wish is cleared).
void remove_package_files(const char* part) {
    if (plat_remove(part) != 0 && errno != ENOENT) DPRINTF(1, "%s not removed: %s", part, strerror(errno));
    empty_staging();
    forget_tries();
    sync();
}

// The package leaves: the wish first, on the disk, then its files, its count and its unpacked
// files. A cleared wish is what says the package was met or given up: a power cut that leaves
// some of its files finds them removed at the next start, never applied again.
void remove_package(const char* part) {
    clear_update_wish();
    remove_package_files(part);
}

// A package that may not be applied: gone with its unpacked files, the wish cleared.
int refuse(const char* part, const char* why) {
    DPRINTF(1, "cloud update package %s refused: %s", part, why);
    remove_package(part);
    return -1;
}

// A run not applied whole, the tries-th of its package (counted when the run began): the package
// and the wish stay for the next start, up to kMostTries starts of one package, which then gives
// it up (one that fails alike at every start would run for ever). A count that could not be
// written gives the package up now: no bound would hold.
int failed_try(const char* part, int tries, bool counted, const std::string& failed_names, bool flash,
               std::vector<std::string> names) {
    const bool again = tries < kMostTries && counted;
    g_said = RunSaid{true, !again, flash, std::move(names)};
    if (again) {
        // This start goes on with what the done lines installed.
        DPRINTF(1, "cloud update not applied whole, failed:%s; the package stays for the next start (try %d of %d)",
                failed_names.c_str(), tries, kMostTries);
        empty_staging();
        return -1;
    }
    DPRINTF(1, "cloud update given up after try %d of %d%s, failed:%s; the package is removed", tries, kMostTries,
            tries < kMostTries ? " (its count not written)" : "", failed_names.c_str());
    remove_package(part);
    return -1;
}

// One instruction without messages; false when a flash write failed and the run stops. Why a
// line failed goes into a for the log.
bool run_instruction(const update_inst_stru& in, update_inst_account* a) {
    const UPDATE_INST_KIND kind = update_inst_kind(&in);
    char source[160];
    snprintf(source, sizeof source, "%s%s", kStagingDir, in.name);
    const bool usable = update_inst_usable(&in, a);
    switch (kind) {
        case UPDATE_INST_UPDATE_FILE:
            if (usable && update_inst_source_ok(source, a)) update_inst_replace(in.dst_path, source, false, a);
            return true;
        case UPDATE_INST_UPDATE_ROMFS:
        case UPDATE_INST_UPDATE_LOADER:
        case UPDATE_INST_UPDATE_LOGO:
            if (!update_inst_name_ok(in.name)) return update_inst_fail(a, "no flash image named in \"%s\"", in.dst_path), true;
            if (write_uart_file(update_inst_area(kind), source, nullptr, nullptr) == 0)
                return update_inst_image_written(a, source), true;
            update_inst_fail(a, "flash image %s not written", source);
            return false;
        case UPDATE_INST_CREATE_FILE:
        case UPDATE_INST_COPY_FILE:
            if (usable && update_inst_source_ok(source, a)) update_inst_install(in.dst_path, source, false, a);
            return true;
        case UPDATE_INST_CREATE_DIR: {
            if (usable) make_dirent(in.dst_path, 0777);
            struct stat st;
            if (!usable || plat_stat(in.dst_path, &st) != 0 || !S_ISDIR(st.st_mode))
                update_inst_fail(a, "directory %s not made", in.dst_path);
            return true;
        }
        case UPDATE_INST_DELETE_FILE:
            if (usable && update_inst_exists(in.dst_path)) plat_remove(in.dst_path);
            if (usable && update_inst_exists(in.dst_path)) update_inst_fail(a, "%s still there", in.dst_path);
            return true;
        case UPDATE_INST_DELETE_DIR:
            if (usable) update_inst_remove_dir(in.dst_path, a);
            return true;
        case UPDATE_INST_EXECUTE: {
            char script[160];
            update_inst_script(&in, kStagingDir, script, sizeof script);
            if (usable && update_inst_script_ok(script, a)) update_inst_run_script(script, kStagingDir);
            return true;
        }
        case UPDATE_INST_NONE:
            if (in.command[0] != '\0') update_inst_fail(a, "not an instruction: skipped");
            return true;
    }
    return true;
}
}  // namespace

namespace {
// The member list of the package: every file's and link's name into names; false when the list
// cannot be made or a member may not be unpacked.
bool check_members(const char* part, std::vector<std::string>& names) {
    std::vector<std::string> listed;
    if (!archive_members_safe(part, kMemberList, &listed)) return false;
    for (std::string& name : listed)
        if (name != UPDATE_MANIFEST_FILE && name != UPDATE_MANIFEST_SIG) names.push_back(std::move(name));
    return true;
}
}  // namespace

int cloud_update_program(void) {
    update_file_version_stru version;
    if (read_update_version_file(&version) != 0) return -1;
    const bool own_version = strcmp(version.server_version, CLOUD_SW_VERSION) == 0;
    char part[96];
    part_path(part, sizeof part, version.suffix_number);
    if (version.update_flag == 0) {
        // A start cut short while its package left: what is left of it goes.
        if (package_left(part)) {
            DPRINTF(1, "cloud update package %s met or given up at the last start: what is left of it removed", part);
            remove_package_files(part);
        }
        return own_version ? -2 : -1;
    }
    const long size = version.download_index >= 2 ? update_inst_file_size(part) : -1;
    // This program is the package's own, yet the package stays with the count of a run begun: the
    // start that ran it was cut short, or a line failed, after this program took its place, and
    // the package's other files may be old. It is run again, whole.
    if (own_version && (size < 0 || tries_of(version.suffix_number) == 0)) return -2;
    if (own_version) DPRINTF(1, "cloud update package %s not applied whole at the last start: run again", part);
    if (size < 0) return -1;
    if (setup_show_picture_both("update_tip.pcx") != 0) return -1;
    // The restart that follows keeps no list: the tablets are told from here on.
    restart_ahead_begin("the cloud's program package is applied");
    palm_serve_at_start();
    // Downloaded code: checked whole before anything of it is unpacked or run.
    if ((uint64_t)size != version.file_size) return refuse(part, "size differs from the announced one");
    std::vector<std::string> names;
    if (!check_members(part, names)) return refuse(part, "member list");
    struct stat st;
    if (plat_stat(kStaging, &st) != 0) make_dirent(kStaging, 0777);
    empty_staging();
    char q_part[160], line[320];
    if (shell_quote(part, q_part, sizeof q_part) < 0) return refuse(part, "path");
    snprintf(line, sizeof line, "tar -xjf %s -C %s ", q_part, kStaging);
    exec_command(line);
    if (!update_manifest_check(kStagingDir, names)) return refuse(part, "signed manifest");
    char inst_path[64];
    snprintf(inst_path, sizeof inst_path, "%s/%s", kStaging, UPDATE_INST_FILE);
    FILE* fp = plat_fopen(inst_path, "rb");
    if (fp == nullptr) {
        DPRINTF(1, "upgrade file error");
        return -1;
    }
    // The run counts before its first line: a start cut short during the lines is a try too, and
    // its count tells the next start, whichever program it runs, to run the package again.
    const int tries = tries_of(version.suffix_number) + 1;
    if (tries > kMostTries) {
        fclose(fp);
        g_said = RunSaid{true, true, false, {}};
        DPRINTF(1, "cloud update given up: %d starts ran it and none ended; the package is removed", kMostTries);
        remove_package(part);
        return -1;
    }
    const bool counted = write_tries(version.suffix_number, tries);
    char text[1024];
    bool going = true;
    update_inst_account account;
    update_inst_account_start(&account);
    std::string failed_names;  // the failed lines' names for the log
    std::vector<std::string> failed_lines;  // the same for the screen, as the stick update names them
    while (going && update_inst_read_line(fp, text, sizeof text)) {
        update_inst_stru in;
        update_inst_scan(text, &in, false);
        update_inst_line_begin(&account);
        going = run_instruction(in, &account);
        update_inst_line_end(&account, text);
        palm_serve_at_start();
        if (!account.failing) continue;
        failed_names += std::string(" ") + update_inst_line_name(&in);
        failed_lines.emplace_back(update_inst_line_name(&in));
    }
    fclose(fp);
    sync();
    DPRINTF(account.failed != 0 ? 2 : 3, "cloud update ended: %d of %d lines failed, %d image(s) written unchecked",
            account.failed, account.line, account.unchecked);
    if (!going) DPRINTF(1, "cloud update stopped at a failed flash write");
    // Not applied whole: no success is shown.
    if (!going || account.failed != 0) return failed_try(part, tries, counted, failed_names, !going, std::move(failed_lines));
    remove_package(part);
    return setup_show_picture_both("update_success.pcx") == 0 ? 0 : -1;
}

void cloud_update_notice_post(void) {
    if (!g_said.failed) return;
    // The box holds about 44 bytes of the 32-pixel font.
    const std::vector<std::string> rows = update_inst_failed_rows(g_said.names, 40, 1);
    const char* why = g_said.flash ? Program_update[30] : rows.empty() ? "" : rows[0].c_str();
    tv_notice_post(cloud_update_msg[g_said.given_up ? 1 : 0], why);
    g_said = RunSaid{};
}
