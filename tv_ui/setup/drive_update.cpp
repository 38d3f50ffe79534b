// TV setup page 74: the program update from a USB disk or a disc. The update runs modally: it
// reads the remote itself while it waits for Start or Back, and the main loop stands still.
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/boot/vexo_flash.h"
#include "core/drives/drives.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_main.h"
#include "core/vexo_uart.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/setup/page_keys.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/setup/update_inst.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/restart_ahead.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/vexo_proc_ir.h"

namespace {
constexpr int KEY_START = 89, KEY_BACK_64 = 64, KEY_OK = 81;
// The run stopped at a flash image refused as cut short (not at a failed flash step). Main thread.
bool g_image_cut = false;
// A failed line of the run left its target neither the old file nor the new one (the old one not
// put back): the program is whole again only after the next start puts it back. Main thread.
bool g_target_lost = false;
// The names of the run's failed lines, in their order, for the result page. Main thread.
std::vector<std::string> g_failed_names;

void clear_box() { MTBox(80, 133, 640, 415, SETUP_PANEL); }
void normal(int x, int y, const char* text) { setup_text32(x, y, SETUP_WHITE, SETUP_PANEL, text); }
void alert(int x, int y, const char* text) { setup_text32(x, y, SETUP_RED, SETUP_WHITE, text); }
int centred(const char* text) { return 360 - 8 * (int)strlen(text); }
void show() { Shwo_TVContentOnHDSurface(); }

void header(const char* a, const char* b) {
    char text[160];
    snprintf(text, sizeof text, "%s %s", a, b);
    clear_box();
    normal(centred(text), 143, text);
}
void header_format(const char* format, const char* arg) {
    char text[160];
    snprintf(text, sizeof text, format, arg);
    clear_box();
    normal(centred(text), 143, text);
}
// A result line at y 179: "a b", or format % arg when b is null.
void result(bool is_alert, const char* a, const char* b, const char* arg = nullptr) {
    char text[160];
    if (b != nullptr) snprintf(text, sizeof text, "%s %s", a, b);
    else snprintf(text, sizeof text, a, arg);
    is_alert ? alert(centred(text), 179, text) : normal(centred(text), 179, text);
    show();
}
void pause_ms(unsigned ms) { BKNI_Sleep(ms); }

void no_drive() {
    clear_box();
    alert(160, 343, setup_umsg[13]);
    show();
    pause_ms(1000);
}

// Back (64) always, and the other key given (0: none); other keys are ignored.
int wait_back_or(int other) {
    vexo_uart_drop_keys();  // a key typed before the question answers nothing
    while (!vexo_shutdown_requested()) {
        Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 0);
        const int key = vexo_change_to_pc(Box_IR);
        Box_IR = 0;
        if (key == KEY_BACK_64 || (other != 0 && key == other)) return key;
        BKNI_Sleep(1);
    }
    return KEY_BACK_64;
}

int flash_type(UPDATE_INST_KIND kind, char* image) {
    if (kind == UPDATE_INST_UPDATE_LOADER) return printf("cfe updatepath:%s \n", image), Flash_CFE_update(image);
    if (kind == UPDATE_INST_UPDATE_LOGO) return printf("logo updatepath:%s \n", image), Flash_Logo_update(image);
    return printf("romfs updatepath:%s \n", image), Flash_kernel_update(image);
}

// One instruction with its messages; false when a flash write failed and the run stops. Why a
// line failed goes into a for the log.
bool run_instruction(const update_inst_stru& in, const char* dir, update_inst_account* a) {
    const UPDATE_INST_KIND kind = update_inst_kind(&in);
    char source[160];
    snprintf(source, sizeof source, "%s%s", dir, in.name);
    const bool usable = update_inst_usable(&in, a);
    switch (kind) {
        case UPDATE_INST_UPDATE_FILE:
            header(Program_update[8], in.name);
            if (!usable) result(true, Program_update[10], nullptr, in.desc);
            else if (!update_inst_source_ok(source, a)) alert(224, 179, setup_umsg[25]), show();
            else
                switch (update_inst_replace(in.dst_path, source, true, a)) {
                    case UPDATE_REPLACE_DONE: result(false, in.desc, Program_update[11]); break;
                    case UPDATE_REPLACE_RENAME_FAIL: result(true, Program_update[9], nullptr, in.desc), pause_ms(500); break;
                    case UPDATE_REPLACE_COPY_FAIL: result(true, Program_update[10], nullptr, in.desc), pause_ms(500); break;
                    case UPDATE_REPLACE_RESTORE_FAIL:
                        g_target_lost = true;
                        result(true, Program_update[10], nullptr, in.desc), pause_ms(500);
                        alert(296, 215, setup_umsg[26]), show();
                        break;
                }
            return true;
        case UPDATE_INST_UPDATE_ROMFS:
        case UPDATE_INST_UPDATE_LOADER:
        case UPDATE_INST_UPDATE_LOGO: {
            clear_box();
            char image[160];
            snprintf(image, sizeof image, "%s%s", dir, in.dst_path);
            // The image path is the instruction's own: it must stay on the drive.
            const bool on_drive = in.dst_path[0] != '\0' && strstr(in.dst_path, "..") == nullptr;
            const int written = on_drive ? flash_type(kind, image) : -1;
            if (written == 0) return update_inst_image_written(a, image), true;
            g_image_cut = written == FLASH_IMAGE_CUT_SHORT;
            if (g_image_cut) update_inst_fail(a, "flash image %s cut short: not written", image);
            else if (on_drive) update_inst_fail(a, "flash image %s not written", image);
            else update_inst_fail(a, "flash image \"%s\" refused: not on the drive", in.dst_path);
            result(true, Program_update[10], nullptr, in.desc);
            pause_ms(1000);
            return !on_drive;
        }
        case UPDATE_INST_CREATE_FILE: {
            header(Program_update[12], in.name);
            struct stat st;
            if (!usable) result(true, Program_update[13], nullptr, in.desc), pause_ms(500);
            else if (plat_stat(in.dst_path, &st) == 0 || errno != ENOENT) {
                update_inst_fail(a, "target %s is already there", in.dst_path);
                result(true, Program_update[13], nullptr, in.desc), pause_ms(500);
            } else if (!update_inst_source_ok(source, a)) alert(224, 179, setup_umsg[25]), show();
            else if (update_inst_install(in.dst_path, source, true, a) == 0) result(false, in.desc, Program_update[14]);
            else result(true, Program_update[13], nullptr, in.desc), pause_ms(500);
            return true;
        }
        case UPDATE_INST_CREATE_DIR: {
            header(Program_update[12], in.name);
            if (usable) make_dirent(in.dst_path, 0777);
            struct stat st;
            if (usable && plat_stat(in.dst_path, &st) == 0 && S_ISDIR(st.st_mode))
                result(true, Program_update[15], nullptr, in.desc);
            else {
                update_inst_fail(a, "directory %s not made", in.dst_path);
                result(true, Program_update[16], in.desc);
            }
            return true;
        }
        case UPDATE_INST_COPY_FILE:
            header(Program_update[17], in.name);
            if (!usable) result(true, Program_update[18], nullptr, in.desc), pause_ms(500);
            else if (!update_inst_source_ok(source, a)) alert(224, 179, setup_umsg[25]), show();
            else if (update_inst_install(in.dst_path, source, false, a) == 0) result(false, in.desc, Program_update[19]);
            else result(true, Program_update[18], nullptr, in.desc), pause_ms(500);
            return true;
        case UPDATE_INST_DELETE_FILE:
            header(in.name, Program_update[20]);
            if (!usable) return result(true, "No delete %s", nullptr, in.desc), true;
            if (!update_inst_exists(in.dst_path)) return result(true, in.desc, Program_update[21]), true;
            plat_remove(in.dst_path);
            if (update_inst_exists(in.dst_path)) {
                update_inst_fail(a, "%s still there", in.dst_path);
                result(true, "No delete %s", nullptr, in.desc);
            } else {
                result(false, "%s delete", nullptr, in.desc);
            }
            return true;
        case UPDATE_INST_DELETE_DIR:
            header_format("Instruction：Delete %s", in.name);
            if (usable && update_inst_remove_dir(in.dst_path, a)) result(false, "%s delete", nullptr, in.desc);
            else result(true, "No delete %s", nullptr, in.desc);
            return true;
        case UPDATE_INST_EXECUTE: {
            header_format("Instruction：Run %s", in.name);
            char script[160];
            update_inst_script(&in, dir, script, sizeof script);
            if (usable && update_inst_script_ok(script, a) && update_inst_run_script(script, dir) >= 0)
                result(true, "Run %s", nullptr, in.desc);
            else {
                update_inst_fail(a, "script %s not run", script);
                result(true, "No run %s", nullptr, in.desc);
            }
            return true;
        }
        case UPDATE_INST_NONE:
            if (in.command[0] != '\0') update_inst_fail(a, "not an instruction: skipped");
            return true;
    }
    return true;
}

// How a run ended: at the end of the file, or stopped early.
enum class RunEnd { Whole, DriveGone, FlashFailed };

// Runs the file to its end, or until the drive goes away or a flash write fails.
RunEnd run_file(FILE* fp, const char* dir, update_inst_account* a) {
    char line[1024];
    for (;;) {
        Get_MountCount(0);
        if (!update_inst_drive_ready()) {
            no_drive();
            return RunEnd::DriveGone;
        }
        if (!update_inst_read_line(fp, line, sizeof line)) return RunEnd::Whole;
        update_inst_stru in;
        update_inst_scan(line, &in, false);
        printf("inst: %s\n", line);
        update_inst_line_begin(a);
        const bool going = run_instruction(in, dir, a);
        update_inst_line_end(a, line);
        if (a->failing) g_failed_names.push_back(update_inst_line_name(&in));
        sync();
        if (!going) return RunEnd::FlashFailed;
    }
}

// The failed lines' names under the result, from row y down to the last row above the way out
// (y 287), as many as the rows hold.
void show_failed_names(int y) {
    constexpr size_t kRow = 34;  // bytes of the 32-pixel font across the box
    constexpr int kLastRow = 287;
    if (y > kLastRow) return;
    for (const std::string& row : update_inst_failed_rows(g_failed_names, kRow, (kLastRow - y) / 36 + 1)) {
        alert(centred(row.c_str()), y, row.c_str());
        y += 36;
    }
}

// The result of the run on a cleared box: the lines done and failed, why it stopped early, and
// the names of the failed lines.
void show_result(const update_inst_account& a, RunEnd end) {
    DPRINTF(a.failed != 0 || end != RunEnd::Whole ? 2 : 3, "update from the drive %s: %d of %d lines done, %d failed",
            end == RunEnd::Whole ? "ended" : "stopped", a.done, a.line, a.failed);
    clear_box();
    char text[96];
    update_inst_summary(&a, text, sizeof text);
    a.failed != 0 ? alert(centred(text), 143, text) : normal(centred(text), 143, text);
    const char* stop = Program_update[g_image_cut ? 31 : 30];
    if (end == RunEnd::FlashFailed) alert(centred(stop), 179, stop);
    if (end == RunEnd::DriveGone) alert(centred(setup_umsg[13]), 179, setup_umsg[13]);
    // Images whose length nothing could check were written as they came: said, not hidden.
    int y = end == RunEnd::Whole ? 179 : 215;
    if (update_inst_unchecked_text(&a, text, sizeof text)) alert(centred(text), y, text), y += 36;
    show_failed_names(y);
}
}  // namespace

const SetupPageKeys drive_update_keys{
    nullptr,
    nullptr,
    [] {
        Update_FromUsb();
        sub_menu_nowpage = 1;
        Show_SystemBasicSetting_Menu(1);
    },
    nullptr,
    [] {
        sub_menu_nowpage = 1;
        Show_SystemBasicSetting_Menu(1);
        return true;
    },
};

void Show_SystemUpdatePage(void) {
    SetupPageFlag = 74;
    MTBox(80, 75, 640, 415, SETUP_PANEL);
    setup_title(Program_update[0]);
    const int rows[] = {1, 2, 3, 6}, ys[] = {185, 245, 305, 365};
    for (int i = 0; i < 4; i++) {
        const char* text = Program_update[rows[i]];
        setup_text32(330 - 8 * (int)strlen(text), ys[i], SETUP_RED, SETUP_WHITE, text);
    }
    show();
}

void Update_FromUsb(void) {
    clear_box();
    normal(216, 143, setup_umsg[12]);
    show();
    pause_ms(500);
    Get_MountCount(0);
    if (!update_inst_drive_ready()) return no_drive();
    char path[64] = "", dir[32] = "";
    const bool found = update_inst_find_on_drives(false, path, sizeof path, dir, sizeof dir);
    if (found) printf("updatepath = %s\n", path);
    alert(found ? 216 : 248, 343, setup_umsg[found ? 15 : 17]);
    alert(248, 379, setup_umsg[found ? 16 : 14]);
    show();
    if (wait_back_or(found ? KEY_START : 0) != KEY_START) return;
    Get_MountCount(0);
    if (!update_inst_drive_ready()) return no_drive();
    FILE* fp = plat_fopen(path, "rb");
    if (fp == nullptr) return no_drive();
    // The restart the run asks for keeps no list: what a guest orders from now on is refused.
    restart_ahead_begin("the program update from the drive runs");
    update_inst_account account;
    update_inst_account_start(&account);
    g_image_cut = g_target_lost = false;
    g_failed_names.clear();
    const RunEnd end = run_file(fp, dir, &account);
    fclose(fp);
    show_result(account, end);
    // A run that stopped early, or whose lines all failed, left the program that runs whole (a
    // failed line keeps its target as it was): the result stays until the operator leaves with
    // [Back] or OK, and the machine goes on without a restart. Lines carried out to the end take
    // effect at the next start, and a target not put back needs it: then the restart is asked.
    const bool restart = g_target_lost || (end == RunEnd::Whole && account.done > 0);
    if (!restart) {
        // No restart follows: an order waits for the page's end as during the rest of the setup.
        restart_ahead_lift();
        alert(248, 379, setup_umsg[14]);
        show();
        wait_back_or(KEY_OK);
        return;
    }
    alert(192, 343, setup_umsg[27]);
    alert(296, 379, setup_umsg[28]);
    show();
    sync();
    // The update takes effect at the next start; only a shutdown request ends the wait.
    while (vexo_sleep_unless_shutdown(1000)) {
    }
}
