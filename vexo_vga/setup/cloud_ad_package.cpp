// The advertisement version record and the unpacking of a downloaded package at start-up.
#include "vexo_vga/setup/cloud_ad_package.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "core/archive_check.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "core/setup.h"
#include "core/shell_quote.h"
#include "platform/host/plat_fs.h"
#include "vexo_vga/frame/vga_frame.h"
#include "core/boot/platform_init.h"
#include "vexo_vga/frame/vga_surface.h"
#include "vexo_vga/setup/setup_screen.h"
#include "vexo_vga/widgets/vexo_control_common.h"

namespace {
void record_path(char* out, size_t n) { snprintf(out, n, "%s/%s", CLOUD_AD_DATA_DIR, CLOUD_AD_VER_FILE); }
void package_path(char* out, size_t n) { snprintf(out, n, "%s/%s", CLOUD_AD_DATA_DIR, CLOUD_AD_PACKAGE); }

// Runs "<verb> '<path>'" through the command server.
int run_on_path(const char* verb, const char* path) {
    char quoted[600], command[700];
    if (shell_quote(path, quoted, sizeof quoted) < 0) return -1;
    snprintf(command, sizeof command, "%s %s", verb, quoted);
    return exec_command(command);
}

// Unpacks the package into an empty CLOUD_AD_NEW_DIR: true when tar succeeded.
bool unpack_into_new_dir(const char* package) {
    run_on_path("rm -rf", CLOUD_AD_NEW_DIR);
    if (plat_mkdir(CLOUD_AD_NEW_DIR, 0777) != 0) {
        DPRINTF(1, "cannot make %s", CLOUD_AD_NEW_DIR);
        return false;
    }
    char quoted_package[600], quoted_dir[600], command[1300];
    if (shell_quote(package, quoted_package, sizeof quoted_package) < 0 ||
        shell_quote(CLOUD_AD_NEW_DIR, quoted_dir, sizeof quoted_dir) < 0)
        return false;
    snprintf(command, sizeof command, "tar -xjf %s -C %s", quoted_package, quoted_dir);
    const int status = exec_command(command);
    if (status != 0) DPRINTF(1, "unpacking %s failed (%d)", package, status);
    return status == 0;
}

// Puts the unpacked directory in place of the old one; the old one goes only once the new one
// is there. The unpacked files are on the disk before their folder takes the name.
bool swap_in_new_dir(void) {
    static const char old_dir[] = CLOUD_AD_DATA_DIR "/cloud_ad_krpo.old";
    run_on_path("rm -rf", old_dir);
    sync();
    const bool had_old = plat_exists(CLOUD_AD_DIR);
    if (had_old && safe_file_put_in_place(CLOUD_AD_DIR, old_dir) != 0) return false;
    if (safe_file_put_in_place(CLOUD_AD_NEW_DIR, CLOUD_AD_DIR) != 0) {
        if (had_old && safe_file_put_in_place(old_dir, CLOUD_AD_DIR) != 0) DPRINTF(1, "%s not put back", CLOUD_AD_DIR);
        return false;
    }
    if (had_old) run_on_path("rm -rf", old_dir);
    return true;
}

void name_videos(void) {
    for (int i = 0; i < CLOUD_AD_MAX_VIDEOS; i++) {
        char from[128], to[136];
        snprintf(from, sizeof from, "%s/adv_video%d", CLOUD_AD_DIR, i);
        if (!plat_exists(from)) break;
        snprintf(to, sizeof to, "%s.avi", from);
        if (safe_file_put_in_place(from, to) != 0) DPRINTF(1, "%s keeps its name", from);
    }
}
}  // namespace

int read_cloud_ad_ver_file(cloud_ad_ver_stru* data) {
    char path[128];
    record_path(path, sizeof path);
    FILE* fp = plat_fopen(path, "rb");
    if (fp == nullptr) return -1;
    cloud_ad_ver_stru read{};
    const size_t got = fread(&read, sizeof read, 1, fp);
    fclose(fp);
    if (got != 1) return -1;
    *data = read;
    return 0;
}

int write_cloud_ad_ver_file(const cloud_ad_ver_stru* data) {
    char path[128];
    record_path(path, sizeof path);
    return write_file(path, data, (int)sizeof *data) == (int)sizeof *data ? 0 : -1;
}

int unpack_cloud_ad(void) {
    char package[128];
    package_path(package, sizeof package);
    if (!plat_exists(package)) return 0;
    // A damaged tip picture is not shown; the unpacking goes on.
    if (setup_show_picture_both("update_tip.pcx") < 0) return -1;
    // A package that would write outside its directory, or that tar cannot read, is dropped
    // whole and the advertisements shown so far stay.
    bool unpacked = archive_members_safe(package, "/tmp/cloud_ad_members.txt") && unpack_into_new_dir(package) &&
                    swap_in_new_dir();
    run_on_path("rm -rf", CLOUD_AD_NEW_DIR);
    plat_remove(package);
    if (!unpacked) {
        DPRINTF(1, "advertisement package %s refused; the old advertisements stay", package);
        return 0;
    }
    name_videos();
    return 1;
}
