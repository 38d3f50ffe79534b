// The setup password screen: six digits on a keypad, checked against the password file; the
// restore code clears the cloud version records first.
#include <cstring>
#include <string>
#include <unistd.h>

#include "core/log/vexo_debug.h"
#include "core/settings/password_file.h"
#include "core/setup.h"
#include "platform/host/bkni.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/restart_ahead.h"
#include "tv_ui/setup/setup_password.h"
#include "vexo_vga/setup/setup_entry.h"

#ifndef KVOD_RESTORE_CODE
#error "KVOD_RESTORE_CODE (six digits) comes from the build settings"
#endif
static_assert(sizeof(KVOD_RESTORE_CODE) == 7, "the restore code has six digits");

namespace {
constexpr Rect POPUP_PLACE = {520, 533, 320, 32};
constexpr unsigned RED = 0xFFFF0000u;
constexpr int KEY_DEL = 10, KEY_DEL_ALL = 11, KEY_CONFIRM = 12, KEY_COUNT = 13;
constexpr unsigned RESTORE_MESSAGE_MS = 2000;

input_setup_pswd_stru* record_of(void* para) { return *static_cast<input_setup_pswd_stru**>(para); }

// The keys in reading order: the digits, delete, delete-all, confirm.
pic_button_stru* key(input_setup_pswd_stru* s, int i) {
    if (i < 10) return &s->digit[i];
    pic_button_stru* others[3] = {&s->del, &s->del_all, &s->confirm};
    return others[i - 10];
}

void free_widgets(input_setup_pswd_stru* s) {
    disable_popup_label(&s->pop_label);
    deinit_popup_label(&s->pop_label);
    destory_label(&s->pswd_label);
    deinit_label(&s->pswd_label);
    for (int i = 0; i < KEY_COUNT; i++) destroy_pic_button_surface_no_src(key(s, i));
    destroy_pic_button_surface_no_src(&s->exit);
    destroy_pic_surface(&s->bg_pic);
}

int read_widgets(input_setup_pswd_stru* s, FILE* fp) {
    if (setup_read_background(&s->bg_pic, fp) != 0) return -1;
    if (setup_read_buttons(&s->exit, 1, fp, &s->bg_pic) != 0) return -1;
    for (int i = 0; i < KEY_COUNT; i++)
        if (setup_read_buttons(key(s, i), 1, fp, &s->bg_pic) != 0) return -1;
    Rect origin = s->bg_pic.scr_area;
    s->pswd_label.shows_tail = 1;  // typed stars
    return init_label_style1(&s->pswd_label, fp, s->bg_pic.sur, &origin);
}

// Loads the password in force, making the file with the default when there is none. A file
// that cannot be made (a full data disk) leaves the default in force: the operator still gets in.
void load_password(input_setup_pswd_stru* s) {
    if (setup_password_read(s->pswd) == 1) return;
    if (setup_password_store(s->pswd) != 0) {
        char path[96];
        setup_password_path(path, sizeof path);
        DPRINTF(1, "%s not made: the default password is in force", path);
        return;
    }
    sync();
}

void draw_stars(input_setup_pswd_stru* s) {
    std::string stars(strlen(s->input_pswd), '*');
    reset_and_draw_label_text(&s->pswd_label, stars.data());
}

void show(input_setup_pswd_stru* s, const char* text) {
    reset_popup_label_enable(&s->pop_label, const_cast<char*>(text));
}

void clear_entry(input_setup_pswd_stru* s) {
    memset(s->input_pswd, 0, sizeof s->input_pswd);
    draw_stars(s);
}

// Confirm: true when the screen was replaced (its record is gone then).
bool check_entry(input_setup_pswd_stru* s) {
    if (strlen(s->input_pswd) == 6 && memcmp(s->input_pswd, KVOD_RESTORE_CODE, 6) == 0) {
        restore_sys_setting();
        restart_ahead_begin("the defaults are restored");
        show(s, "恢复成功,请重启机器");
        BKNI_Sleep(RESTORE_MESSAGE_MS);
    }
    if (strcmp(s->input_pswd, s->pswd) == 0) {
        screen_stru info{};
        init_setup_system_info(&info);
        reset_screen(&info, nullptr);
        return true;
    }
    show(s, msg[18]);
    clear_entry(s);
    return false;
}

void use_key(input_setup_pswd_stru* s, int i) {
    const size_t n = strlen(s->input_pswd);
    if (i < 10) {
        if (n < 6) {
            s->input_pswd[n] = (char)('0' + i);
            s->input_pswd[n + 1] = '\0';
            draw_stars(s);
        }
    } else if (i == KEY_DEL) {
        if (n > 0) {
            s->input_pswd[n - 1] = '\0';
            draw_stars(s);
        }
    } else if (i == KEY_DEL_ALL) {
        clear_entry(s);
    }
}
}  // namespace

const char* input_pswd_restore_code(void) { return KVOD_RESTORE_CODE; }

void init_input_setup_pswd_screen(screen_stru* scr) {
    *scr = screen_stru{input_pswd_entry, input_pswd_exit, input_pswd_action, nullptr, SCREEN_ID_SETUP_INPUT_PSWD,
                       nullptr};
}

int input_pswd_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void*) {
    if (flag == SCR_ENTRY_POP_AND_PUSH_FLAG) return 0;
    auto* s = static_cast<input_setup_pswd_stru*>(setup_record(flag, para, sizeof(input_setup_pswd_stru)));
    if (s == nullptr) return -1;
    if (flag == SCR_ENTRY_NEW_FLAG) load_password(s);
    FILE* fp = setup_skin_open("input_pswd.pcx");
    if (fp == nullptr) return -1;
    const int read = read_widgets(s, fp);
    fclose(fp);
    memset(s->input_pswd, 0, sizeof s->input_pswd);
    if (read != 0) {
        free_widgets(s);
        return -1;
    }
    setup_popup_init(&s->pop_label, &s->bg_pic, POPUP_PLACE, RED, 0);
    draw_input_pswd_screen(s);
    draw_stars(s);
    return 0;
}

int input_pswd_exit(SCR_EXIT_FLAG_ENUM flag, void* para) {
    input_setup_pswd_stru* s = record_of(para);
    if (s != nullptr && setup_frees_widgets(flag)) free_widgets(s);
    setup_free_record(flag, para);
    return 0;
}

void draw_input_pswd_screen(void* para) {
    auto* s = static_cast<input_setup_pswd_stru*>(para);
    if (s->bg_pic.sur == nullptr) return;
    draw_pic(&s->bg_pic);
    setup_draw_buttons(&s->exit, 1);
    for (int i = 0; i < KEY_COUNT; i++) setup_draw_buttons(key(s, i), 1);
    if (s->pswd_label.draw_func != nullptr) s->pswd_label.draw_func(&s->pswd_label);
    if (s->pop_label.label.enabled) draw_popup_label_style1(&s->pop_label);
}

int input_pswd_action(void* para, int event) {
    input_setup_pswd_stru* s = record_of(para);
    const bool has_widgets = s != nullptr && s->bg_pic.sur != nullptr;
    if (setup_skinless_release(has_widgets, event, SCREEN_ID_SETUP_INPUT_PSWD)) return 1;
    if (!has_widgets) return 0;
    if (s->pop_label.label.enabled) popup_label_action(&s->pop_label);
    if (pic_button_action(&s->exit, event) == 1) {
        screen_pop(nullptr);
        return 1;
    }
    int clicked = -1;
    for (int i = 0; i < KEY_COUNT; i++)
        if (pic_button_action(key(s, i), event) == 1 && clicked < 0) clicked = i;
    if (clicked < 0) return 0;
    if (clicked == KEY_CONFIRM) check_entry(s);
    else use_key(s, clicked);
    return 1;
}
