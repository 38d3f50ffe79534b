// The password change tab: three password fields, a keypad, and the checks before the
// password file is replaced.
#include "vexo_vga/setup/password_tab.h"

#include <cstring>
#include <unistd.h>

#include "core/settings/password_file.h"
#include "core/settings/settings_store.h"
#include "core/setup.h"
#include "strings/vexo_all_strings.h"

namespace {
constexpr Rect POPUP_PLACE = {480, 533, 320, 32};
constexpr unsigned WHITE = 0xFFFFFFFFu, BLACK = 0xFF000000u;
// These values are positions in the order key() gives, following the digits 0 to 9. use_key treats
// whatever is neither a digit nor one of the two deletes as confirm, so a new key needs its place
// in both functions.
constexpr int KEY_DEL = 10, KEY_DEL_ALL = 11, KEY_CONFIRM = 12, KEY_COUNT = 13;

textinput_stru* field(sys_pswd_stru* t, int i) {
    textinput_stru* fields[3] = {&t->old_pswd, &t->new_pswd1, &t->new_pswd2};
    return fields[i];
}

// The keys in reading order: the digits, delete, delete-all, confirm.
pic_button_stru* key(sys_pswd_stru* t, int i) {
    if (i < 10) return &t->digit[i];
    // Index 10 gives del, 11 del_all and 12 confirm: for 11 the entry is others[1]. The caller
    // keeps i below KEY_COUNT.
    pic_button_stru* others[3] = {&t->del, &t->del_all, &t->confirm};
    return others[i - 10];
}

// Also handed to setup_tab_read_skin, so it may meet a tab that was read only in part; init's
// memset leaves the widgets not yet reached at zero.
void free_widgets(sys_pswd_stru* t) {
    disable_popup_label(&t->pop_label);
    deinit_popup_label(&t->pop_label);
    for (int i = 0; i < KEY_COUNT; i++) destroy_pic_button_surface_no_src(key(t, i));
    for (int i = 0; i < 3; i++) deinit_textinput_style1(field(t, i));
    setup_tab_top_free(&t->bg_pic, &t->head_tabbar, &t->exit);
}

// The calls follow the order of the records in the skin file: the tab's top, the three fields,
// then the thirteen keys as key() numbers them. Changing either loop's order would give widgets
// each other's records.
int read_widgets(sys_pswd_stru* t, FILE* fp) {
    if (setup_tab_top_read(&t->bg_pic, &t->head_tabbar, &t->exit, fp, VGA_SETUP_SUB_PSWD) != 0) return -1;
    Rect origin = t->bg_pic.scr_area;
    for (int i = 0; i < 3; i++) {
        textinput_stru* f = field(t, i);
        if (init_textinput_style1(f, fp, t->bg_pic.sur, &origin) != 0) return -1;
        f->draw_func = draw_textinput_style1_1;
    }
    for (int i = 0; i < KEY_COUNT; i++)
        if (init_pic_button_style1(key(t, i), fp, t->bg_pic.sur, &origin) != 0) return -1;
    return 0;
}

void redraw(textinput_stru* f) {
    if (f->draw_func != nullptr) f->draw_func(f);
}

void show(sys_pswd_stru* t, const char* text) { reset_popup_label_enable(&t->pop_label, const_cast<char*>(text)); }

void empty_field(textinput_stru* f) {
    if (f->text != nullptr) f->text[0] = '\0';
    redraw(f);
}

// Needs a field already selected, since the old one is unmarked and redrawn first. A tap on the
// current field changes nothing.
void select_field(sys_pswd_stru* t, textinput_stru* f) {
    if (f == t->selected_textinput) return;
    t->selected_textinput->select_flag = 0;
    redraw(t->selected_textinput);
    t->selected_textinput = f;
    f->select_flag = 1;
    redraw(f);
}

// The checks run from the new entries to the old password, and a failed one returns with all three
// fields as typed, so the operator can correct a single entry. The password in force is read at
// each confirm, not kept in the tab.
void confirm(sys_pswd_stru* t) {
    const char* new1 = t->new_pswd1.text;
    const char* new2 = t->new_pswd2.text;
    if (strlen(new1) != 6 || strlen(new2) != 6) {
        show(t, "请输入6位密码");
        return;
    }
    if (strcmp(new1, new2) != 0) {
        show(t, "两次密码不一致");
        return;
    }
    char expected[7];
    setup_password_read(expected);
    if (strcmp(t->old_pswd.text, expected) != 0) {
        show(t, ErrorPwd[0]);
        return;
    }
    if (setup_password_store(new1) == 0) {
        // The written file is flushed out of the system's buffers before the screen reports
        // success.
        sync();
        show(t, save_sucessmsg[0]);
    } else {
        show(t, setting_unsaved_text());  // the old password stays in force
    }
    // Reached after the store whether it succeeded or not, so a retry means typing all three
    // again. The selection does not move: the next digit goes to the field that was selected
    // before the confirm.
    empty_field(&t->new_pswd1);
    empty_field(&t->new_pswd2);
    empty_field(&t->old_pswd);
}

// The keypad's key i was clicked: the selected field changes.
void use_key(sys_pswd_stru* t, int i) {
    textinput_stru* f = t->selected_textinput;
    if (i < 10) {
        // Key 7 appends '0' + 7, the character '7'. The field is redrawn only when the append
        // reports 0.
        if (textinput_append_char(f, (char)('0' + i)) == 0) redraw(f);
    } else if (i == KEY_DEL) {
        if (delete_string_character(f->text) == 0) redraw(f);
    } else if (i == KEY_DEL_ALL) {
        empty_field(f);
    } else {
        confirm(t);
    }
}
}  // namespace

int init_set_pswd_sub_screen(void* para, void* data) {
    auto* t = static_cast<sys_pswd_stru*>(para);
    memset(t, 0, sizeof *t);
    setup_free_pop_data(data);
    if (setup_tab_read_skin(t, "password.pcx", read_widgets, free_widgets) != 0) return -1;
    // Selected by hand, because select_field would follow the pointer that the memset has just
    // cleared. It comes before the draw, so the first picture already shows the mark.
    t->selected_textinput = &t->old_pswd;
    t->old_pswd.select_flag = 1;
    setup_popup_init(&t->pop_label, &t->bg_pic, POPUP_PLACE, WHITE, BLACK);
    draw_set_pswd_sub_screen(t);
    return 0;
}

int deinit_set_pswd_sub_screen(void* para) {
    auto* t = static_cast<sys_pswd_stru*>(para);
    free_widgets(t);
    t->selected_textinput = nullptr;
    return 0;
}

void draw_set_pswd_sub_screen(void* para) {
    auto* t = static_cast<sys_pswd_stru*>(para);
    if (t->bg_pic.sur == nullptr) return;
    setup_tab_top_draw(&t->bg_pic, &t->head_tabbar, &t->exit);
    for (int i = 0; i < 3; i++) redraw(field(t, i));
    for (int i = 0; i < KEY_COUNT; i++) setup_draw_buttons(key(t, i), 1);
    // Drawn last, so that a notice still showing ends up above the tab's other widgets.
    if (t->pop_label.label.enabled) draw_popup_label_style1(&t->pop_label);
}

int set_pswd_action(void* para, int event, setup_sub_ret_stru* ret) {
    auto* t = static_cast<sys_pswd_stru*>(para);
    if (setup_tab_top_action(&t->bg_pic, &t->head_tabbar, &t->exit, &t->pop_label, event, ret) == 1) return 1;
    if (t->bg_pic.sur == nullptr) return 0;
    int clicked = -1;
    // The loop does not stop at the first click: each key gets the event, and the lowest index
    // clicked wins. The fields see the event only when no key was clicked.
    for (int i = 0; i < KEY_COUNT; i++)
        if (pic_button_action(key(t, i), event) == 1 && clicked < 0) clicked = i;
    if (clicked >= 0) {
        use_key(t, clicked);
        return 1;
    }
    textinput_stru* tapped = nullptr;
    for (int i = 0; i < 3; i++)
        if (textinput_action(field(t, i), event) == 1 && tapped == nullptr) tapped = field(t, i);
    if (tapped == nullptr) return 0;
    select_field(t, tapped);
    return 1;
}
