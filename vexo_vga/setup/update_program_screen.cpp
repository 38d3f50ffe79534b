// The program update screen: the drive's instruction file run from the touch monitor, and the
// board-flash image writer.
#include "vexo_vga/setup/update_program_screen.h"

#include <unistd.h>

#include "core/boot/vexo_flash.h"
#include "core/drives/drives.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_main.h"
#include "tv_ui/restart_ahead.h"
#include "platform/host/plat_flash.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/setup/update_inst.h"
#include "vexo_vga/setup/setup_tab.h"

namespace {
// The run stopped at a flash image refused as cut short (not at a failed flash step). Main thread.
bool g_image_cut = false;

// Frees only what a skin read builds, so it serves both a covered page and a failed read; the two
// label records themselves live on until vga_update_program_exit destroys them.
void free_widgets(setup_update_program_stru* s) {
    deinit_label(&s->note);
    deinit_label(&s->tip);
    destroy_pic_button_surface_no_src(&s->confirm);
    destroy_pic_button_surface_no_src(&s->back);
    setup_tab_top_free(&s->bg_pic, &s->head_tabbar, &s->exit);
}

int read_widgets(setup_update_program_stru* s, FILE* fp) {
    if (setup_tab_top_read(&s->bg_pic, &s->head_tabbar, &s->exit, fp, VGA_SETUP_SUB_SYS_SETUP) != 0) return -1;
    // Reads back and confirm as a run of two starting at &s->back, so confirm must stay declared
    // directly after back in the struct. The draw function relies on the same layout.
    if (setup_read_buttons(&s->back, 2, fp, &s->bg_pic) != 0) return -1;
    Rect origin = s->bg_pic.scr_area;
    if (init_label_style1(&s->tip, fp, s->bg_pic.sur, &origin) != 0) return -1;
    // A second line right under the tip.
    return init_label_like(&s->note, &s->tip, s->tip.scr_area.h + 8, s->bg_pic.sur, &origin);
}

void show_tip(label_stru* tip, const char* text) { reset_and_draw_label_text(tip, const_cast<char*>(text)); }

// Waiting for the restart the page takes no tap: its tabs and buttons go.
void controls_off(setup_update_program_stru* s) {
    // Erasing changes the picture; it is the state UPDATE_PROGRAM_FINISH that makes the action
    // ignore taps on these places.
    setup_erase_tabbar(&s->bg_pic, &s->head_tabbar);
    for (const pic_button_stru* b : {&s->exit, &s->back, &s->confirm}) setup_erase_control(&s->bg_pic, b->scr_area);
}

// X + name, or X % description, as the messages join them.
void show_joined(label_stru* tip, const char* a, const char* b) {
    char text[160];
    snprintf(text, sizeof text, "%s %s", a, b);
    show_tip(tip, text);
}
// format is itself the printf format, so a message passed here may consume no more than the one
// string argument. Text past 159 bytes is cut.
void show_format(label_stru* tip, const char* format, const char* arg) {
    char text[160];
    snprintf(text, sizeof text, format, arg);
    show_tip(tip, text);
}

// One instruction with its messages; false when a flash write failed and the run must stop. Why a
// line failed goes into a for the log.
bool run_instruction(const update_inst_stru& in, const char* dir, label_stru* tip, update_inst_account* a) {
    const UPDATE_INST_KIND kind = update_inst_kind(&in);
    char source[160];
    // dir and name are joined without a separator, so dir has to end in a slash: "/a/" and "b.bin"
    // give "/a/b.bin".
    snprintf(source, sizeof source, "%s%s", dir, in.name);
    const bool usable = update_inst_usable(&in, a);
    switch (kind) {
        case UPDATE_INST_UPDATE_FILE: {
            show_joined(tip, Program_update[8], in.name);
            // Shows the message, then yields true through the comma operator: a bad line costs
            // only itself and the run goes on to the next one.
            if (!usable) return show_format(tip, Program_update[10], in.desc), true;
            if (!update_inst_source_ok(source, a)) return show_tip(tip, setup_umsg[25]), true;
            switch (update_inst_replace(in.dst_path, source, false, a)) {
                case UPDATE_REPLACE_DONE: show_joined(tip, in.desc, Program_update[11]); break;
                case UPDATE_REPLACE_RENAME_FAIL: show_format(tip, Program_update[9], in.desc); break;
                case UPDATE_REPLACE_COPY_FAIL: show_format(tip, Program_update[10], in.desc); break;
                case UPDATE_REPLACE_RESTORE_FAIL: show_tip(tip, setup_umsg[26]); break;
            }
            return true;
        }
        case UPDATE_INST_UPDATE_ROMFS:
        case UPDATE_INST_UPDATE_LOADER:
        case UPDATE_INST_UPDATE_LOGO: {
            const bool name_ok = update_inst_name_ok(in.name);
            // A refused name never reaches the flash writer. It shares the value -1 with a failed
            // write, so name_ok is what tells the two apart below.
            const int written = name_ok ? write_uart_file(update_inst_area(kind), source, progress_display, tip) : -1;
            if (written == 0) return update_inst_image_written(a, source), true;
            // Kept outside the function because update_program picks the closing message of a
            // stopped run by it.
            g_image_cut = written == FLASH_IMAGE_CUT_SHORT;
            update_inst_fail(a, !name_ok ? "no flash image named in \"%s\"" : g_image_cut ? "flash image %s cut short: not written" : "flash image %s not written",
                             name_ok ? source : in.dst_path);
            show_format(tip, Program_update[10], in.desc);
            return !name_ok;  // a refused name is skipped; a failed flash write stops the run
        }
        case UPDATE_INST_CREATE_FILE:
        case UPDATE_INST_COPY_FILE: {
            // Creating and copying do the same install; only the messages differ, 12 to 14 for
            // create and 17 to 19 for copy.
            const bool create = kind == UPDATE_INST_CREATE_FILE;
            show_joined(tip, Program_update[create ? 12 : 17], in.name);
            const char* fail = Program_update[create ? 13 : 18];
            if (!usable) show_format(tip, fail, in.desc);
            else if (!update_inst_source_ok(source, a)) show_tip(tip, setup_umsg[25]);
            else if (update_inst_install(in.dst_path, source, false, a) == 0) show_joined(tip, in.desc, Program_update[create ? 14 : 19]);
            else show_format(tip, fail, in.desc);
            return true;
        }
        case UPDATE_INST_CREATE_DIR: {
            show_joined(tip, Program_update[12], in.name);
            // The result of the call is not used: the stat below decides, so a directory that was
            // there before counts as made.
            if (usable) make_dirent(in.dst_path, 0777);
            struct stat st;
            if (usable && plat_stat(in.dst_path, &st) == 0 && S_ISDIR(st.st_mode)) {
                show_format(tip, Program_update[15], in.desc);
            } else {
                update_inst_fail(a, "directory %s not made", in.dst_path);
                show_joined(tip, Program_update[16], in.desc);
            }
            return true;
        }
        case UPDATE_INST_DELETE_FILE:
            show_joined(tip, Program_update[20], in.name);
            if (!usable) return show_format(tip, "No delete %s", in.desc), true;
            // A file that is already absent gets its own message and is not recorded as a failure
            // here.
            if (!update_inst_exists(in.dst_path)) return show_joined(tip, in.desc, Program_update[21]), true;
            plat_remove(in.dst_path);
            // Success is judged by whether the file is gone, not by what the removal returned.
            if (update_inst_exists(in.dst_path)) update_inst_fail(a, "%s still there", in.dst_path);
            show_format(tip, update_inst_exists(in.dst_path) ? "No delete %s" : "%s delete", in.desc);
            return true;
        case UPDATE_INST_DELETE_DIR:
            show_format(tip, "Instruction：Delete %s", in.name);
            show_format(tip, usable && update_inst_remove_dir(in.dst_path, a) ? "%s delete" : "No delete %s", in.desc);
            return true;
        case UPDATE_INST_EXECUTE: {
            show_format(tip, "Instruction：Run %s", in.name);
            char script[160];
            update_inst_script(&in, dir, script, sizeof script);
            // The checks run left to right, so a script starts only after both have passed. Any
            // result of 0 or more counts as run; a script returning 1 is not a failed line.
            if (usable && update_inst_script_ok(script, a) && update_inst_run_script(script, dir) >= 0) {
                show_format(tip, "Run %s", in.desc);
            } else {
                update_inst_fail(a, "script %s not run", script);
                show_format(tip, "No run %s", in.desc);
            }
            return true;
        }
        case UPDATE_INST_NONE:
            // A line without a command, such as a blank one, passes silently; an unknown command
            // is recorded as failed but does not stop the run.
            if (in.command[0] != '\0') update_inst_fail(a, "not an instruction: skipped");
            return true;
    }
    return true;
}
}  // namespace

// A percent of -1 means that no figure is known yet and shows the title alone; 40 shows the title
// followed by "40%".
void progress_display(int percent, void* label) {
    const char* title = setup_umsg[23];
    if (percent == -1) return show_tip(static_cast<label_stru*>(label), title);
    char text[96];
    snprintf(text, sizeof text, "%s %d%%", title, percent);
    show_tip(static_cast<label_stru*>(label), text);
}

int write_uart_file(unsigned address, const char* file_path, void (*callback)(int, void*), void* para) {
    FILE* image = plat_fopen(file_path, "rb");
    if (image == nullptr) return -1;
    // A failed seek gives -1, which the minimum size test below refuses along with images that are
    // too short.
    const long size = fseek(image, 0, SEEK_END) == 0 ? ftell(image) : -1;
    rewind(image);
    // An image larger than its area would overwrite the next one: refused before any erase.
    if (size < 256 || size > (long)(flash_area_end(address) - address)) {
        DPRINTF(1, "flash image %s: %ld bytes refused at 0x%x", file_path, size, address);
        fclose(image);
        return -1;
    }
    // A cut image would leave the area half new: refused before any erase.
    const long long declared = flash_image_declared_size(image);
    // Only a declared size above the real one is refused: 1000000 declared in a file of 900000
    // bytes is cut short, while a file longer than declared passes. The separate result lets the
    // caller name this case.
    if (declared > size) {
        DPRINTF(2, "flash image %s cut short: %ld of %lld bytes, not written", file_path, size, declared);
        fclose(image);
        return FLASH_IMAGE_CUT_SHORT;
    }
    // The device is opened only after the image has passed every check, so a refusal leaves the
    // flash untouched.
    const int fd = plat_flash_open("/dev/brcm0");
    if (fd < 0) {
        fclose(image);
        return -1;
    }
    if (callback != nullptr) {
        // Puts the title and then 0% on show before the first block, as the writing blocks the
        // caller until it ends.
        callback(-1, para);
        callback(0, para);
    }
    const int result = flash_write_blocks(fd, image, size, address, callback, para, 0);
    plat_flash_close(fd);
    fclose(image);
    return result;
}

// Reads the instruction file line by line, hands each line to run_instruction and keeps the tally
// in account. Failed lines do not make the result negative: 2 failed lines return 2, and the
// action treats only values below 0 as a stopped run.
int update_program(setup_update_program_stru* screen, char* summary, size_t n) {
    label_stru* tip = &screen->tip;
    // A stopped run returns the screen to waiting for confirm, so a note from the previous attempt
    // may still be showing.
    if (screen->note.text != nullptr && screen->note.text[0] != '\0') show_tip(&screen->note, "");
    Get_MountCount(0);
    if (!update_inst_drive_ready()) return show_tip(tip, setup_umsg[13]), -1;
    char path[64], dir[32];
    if (!update_inst_find_on_drives(true, path, sizeof path, dir, sizeof dir)) return show_tip(tip, setup_umsg[17]), -1;
    DPRINTF(1, "updatepath = %s", path);
    FILE* fp = plat_fopen(path, "rb");
    if (fp == nullptr) return show_tip(tip, setup_umsg[17]), -1;
    restart_ahead_begin("the touch setup's program update runs");
    char line[1024];
    bool going = true;
    update_inst_account account;
    update_inst_account_start(&account);
    // Cleared for each run, or a second attempt that stops for another reason would report the
    // earlier cut image.
    g_image_cut = false;
    // going is tested first, so nothing more is read after a stopping line. That line still passes
    // through update_inst_line_end and is part of the tally.
    while (going && update_inst_read_line(fp, line, sizeof line)) {
        update_inst_stru in;
        update_inst_scan(line, &in, true);
        printf("inst: %s\n", line);
        update_inst_line_begin(&account);
        going = run_instruction(in, dir, tip, &account);
        update_inst_line_end(&account, line);
    }
    fclose(fp);
    // Pushes the changed files out of the cache to storage before the result is shown and the
    // machine is restarted.
    sync();
    DPRINTF(account.failed != 0 || !going ? 2 : 3, "update from %s %s: %d of %d lines done, %d failed", path,
            going ? "ended" : "stopped", account.done, account.line, account.failed);
    char result[96], unchecked[64];
    update_inst_summary(&account, result, sizeof result);
    // Set before the stop test, so images written unchecked are reported for a stopped run as
    // well.
    if (update_inst_unchecked_text(&account, unchecked, sizeof unchecked)) show_tip(&screen->note, unchecked);
    if (!going) {
        // Stopped at a failed flash write: what ran and that the rest did not, until the operator leaves.
        char text[192];
        snprintf(text, sizeof text, "%s  %s", result, Program_update[g_image_cut ? 31 : 30]);
        show_tip(tip, text);
        return -1;
    }
    // summary is filled on this path only; after a result of -1 the caller's buffer is untouched
    // and must not be read.
    if (summary != nullptr && n > 0) snprintf(summary, n, "%s", result);
    return account.failed;
}

void init_update_program_screen_para(screen_stru* scr) {
    *scr = screen_stru{vga_update_program_entry, vga_update_program_exit, vga_update_program_action, nullptr,
                       SCREEN_ID_SETUP_UPDATE_PROGRAM, nullptr};
}

int vga_update_program_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void*) {
    if (flag != SCR_ENTRY_NEW_FLAG && flag != SCR_ENTRY_POP_FLAG) return 0;
    auto* s = static_cast<setup_update_program_stru*>(setup_record(flag, para, sizeof(setup_update_program_stru)));
    if (s == nullptr) return -1;
    // State and label records are made once per screen. On a return from another screen only the
    // widgets are read again, and the state is kept.
    if (flag == SCR_ENTRY_NEW_FLAG) {
        s->state = UPDATE_PROGRAM_PRE;
        create_label(&s->tip);
        create_label(&s->note);
    }
    FILE* fp = setup_skin_open("update_program.pcx");
    if (fp == nullptr) return -1;
    const int read = read_widgets(s, fp);
    fclose(fp);
    if (read != 0) {
        free_widgets(s);
        // A null bg_pic.sur is the mark of a page without widgets: drawing then does nothing, and
        // the action only waits for the release that leaves the screen.
        memset(&s->bg_pic, 0, sizeof s->bg_pic);
        return -1;
    }
    vga_draw_update_program(s);
    return 0;
}

int vga_update_program_exit(SCR_EXIT_FLAG_ENUM flag, void* para) {
    auto* s = *static_cast<setup_update_program_stru**>(para);
    if (s == nullptr) return 0;
    if (setup_frees_widgets(flag)) free_widgets(s);
    // Widgets can go while the screen stays on the stack, but the labels go only when it leaves
    // for good. This must precede setup_free_record, since the labels lie inside the record.
    if (flag == SCR_EXIT_EXIT_FLAG || flag == SCR_EXIT_POP_ONLY_FLAG) {
        destory_label(&s->tip);
        destory_label(&s->note);
    }
    setup_free_record(flag, para);
    return 0;
}

void vga_draw_update_program(void* para) {
    // para is the record itself here, while exit and action receive the address of the pointer to
    // it.
    auto* s = static_cast<setup_update_program_stru*>(para);
    if (s->bg_pic.sur == nullptr) return;
    setup_tab_top_draw(&s->bg_pic, &s->head_tabbar, &s->exit);
    setup_draw_buttons(&s->back, 2);
    // The tabs and buttons have just been painted again, so a finished run has to erase them once
    // more.
    if (s->state == UPDATE_PROGRAM_FINISH) controls_off(s);
    for (label_stru* l : {&s->tip, &s->note})
        if (l->text != nullptr && l->text[0] != '\0') {
            disable_label(l);
            enable_label(l);
        }
}

int vga_update_program_action(void* para, int event) {
    auto* s = *static_cast<setup_update_program_stru**>(para);
    const bool has_widgets = s != nullptr && s->bg_pic.sur != nullptr;
    if (setup_skinless_release(has_widgets, event, SCREEN_ID_SETUP_UPDATE_PROGRAM)) return 1;
    if (!has_widgets) return 0;
    // Runs whatever the event is: the tap on confirm only changed the state on an earlier call.
    if (s->state == UPDATE_PROGRAM_UPDATING) {
        char result[96];
        // The restart the run asks for keeps no list: what a guest orders from the run on is
        // refused, unless the run stops early and the machine goes on.
        if (update_program(s, result, sizeof result) < 0) {
            restart_ahead_lift();
            // Confirm works again after a stopped run, and the tip keeps the reason.
            s->state = UPDATE_PROGRAM_PRE;
            return 1;
        }
        // Runs with failed lines arrive here too, as only a negative result counts as stopped.
        s->state = UPDATE_PROGRAM_FINISH;
        controls_off(s);
        // The lines done and failed stay beside the restart message.
        char text[192];
        snprintf(text, sizeof text, "%s  %s", result, setup_umsg[27]);
        show_tip(&s->tip, text);
        // The new program takes over at the next start; only a shutdown request ends the wait.
        while (vexo_sleep_unless_shutdown(1000)) {
        }
        return 1;
    }
    if (s->state != UPDATE_PROGRAM_PRE) return 0;
    if (pic_button_action(&s->confirm, event) == 1) {
        // The run blocks the main loop, so this call only shows the message and changes the state;
        // the next call does the work.
        show_tip(&s->tip, setup_umsg[12]);
        s->state = UPDATE_PROGRAM_UPDATING;
        return 1;
    }
    return setup_screen_left(&s->exit, &s->back, &s->head_tabbar, event) ? 1 : 0;
}
