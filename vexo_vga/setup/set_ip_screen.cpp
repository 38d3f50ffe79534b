// The address screen: a keypad that only lets an address in the making through, and the
// address applied to the interface of the current Wi-Fi role.
#include <cstring>

#include "core/log/vexo_debug.h"
#include "strings/vexo_all_strings.h"
#include "core/settings/settings_store.h"
#include "tv_ui/setup/wifi_link.h"
#include "vexo_vga/setup/network_screens.h"
#include "vexo_vga/setup/setup_tab.h"

namespace {
// Builds an IPv4 address key by key in one text buffer of the screen's record and hands the
// finished text to the Wi-Fi link. Edits end in set_mask, which works out from that text alone
// which keys may come next. The entry call reads the widgets from the skin file, the action call
// turns a click into an edit, and the exit call releases widgets, label and record according to
// its flag. A null background surface means that no widgets are loaded, and drawing and key
// handling are then skipped.
constexpr Rect POPUP_PLACE = {480, 533, 320, 32};
constexpr unsigned RED = 0xFFFF0000u;
constexpr int KEY_DOT = 10, KEY_DEL = 11, KEY_DEL_ALL = 12, KEY_CONFIRM = 13, KEY_COUNT = 14;

set_ip_stru* record_of(void* para) { return *static_cast<set_ip_stru**>(para); }

// The keys in reading order: the digits, dot, delete, delete-all, confirm.
tri_pic_button_stru* key(set_ip_stru* s, int i) {
    // A digit's index is its own value; from 10 on, the array order has to match KEY_DOT to
    // KEY_CONFIRM.
    if (i < 10) return &s->digit[i];
    tri_pic_button_stru* others[4] = {&s->dot, &s->del, &s->del_all, &s->confirm};
    return others[i - 10];
}

void free_widgets(set_ip_stru* s) {
    disable_popup_label(&s->pop_label);
    deinit_popup_label(&s->pop_label);
    deinit_label(&s->ip_label);
    for (int i = 0; i < KEY_COUNT; i++) destroy_tri_pic_button_surface_no_src(key(s, i));
    destroy_pic_button_surface_no_src(&s->back);
    // The background goes last, after the widgets that were initialised with its surface.
    setup_tab_top_free(&s->bg_pic, &s->head_tabbar, &s->exit);
}

int read_widgets(set_ip_stru* s, FILE* fp) {
    if (setup_tab_top_read(&s->bg_pic, &s->head_tabbar, &s->exit, fp, VGA_SETUP_SUB_SYS_SETUP) != 0) return -1;
    if (setup_read_buttons(&s->back, 1, fp, &s->bg_pic) != 0) return -1;
    // Valid only once the background has been read; the label and the keys take its screen area as
    // their origin.
    Rect origin = s->bg_pic.scr_area;
    if (init_label_style1(&s->ip_label, fp, s->bg_pic.sur, &origin) != 0) return -1;
    for (int i = 0; i < KEY_COUNT; i++)
        if (init_tri_pic_button_style1(key(s, i), fp, 1, s->bg_pic.sur, &origin) != 0) return -1;
    return 0;
}

void show_text(set_ip_stru* s) {
    reset_and_draw_label_text(&s->ip_label, s->ip);
}

void clear_text(set_ip_stru* s) {
    memset(s->ip, 0, sizeof s->ip);
    show_text(s);
    set_mask(s);
}

void append(set_ip_stru* s, char c) {
    const size_t n = strlen(s->ip);
    // There must be room for the character and the terminator; with a full buffer the key press is
    // dropped.
    if (n + 1 >= sizeof s->ip) return;
    s->ip[n] = c;
    s->ip[n + 1] = '\0';
    show_text(s);
    set_mask(s);
}

// Confirm: the address goes to the interface only when it is one an operator may set.
void apply(set_ip_stru* s) {
    const bool ok = wifi_address_set(s->ip);
    DPRINTF(1, "set ip %s: %s", s->ip, ok ? "done" : "refused");
    const char* said = !ok ? setup_umsg[46] : wifi_address_unsaved() ? setting_unsaved_in_use_text() : setup_umsg[45];
    reset_popup_label_enable(&s->pop_label, const_cast<char*>(said));
    // Runs after a refusal too, so the next try starts from an empty text. It comes last because
    // the steps above still need the address.
    clear_text(s);
}
}  // namespace

void init_set_ip_screen_para(screen_stru* scr) {
    *scr = screen_stru{vga_set_ip_entry, vga_set_ip_exit, vga_set_ip_action, nullptr, SCREEN_ID_SETUP_SET_IP, nullptr};
}

// Sets the state of all 14 keys from the text, so it has to run after each change of s->ip. The
// sum below relies on the text holding nothing but digits and dots.
void set_mask(void* para_ptr) {
    auto* s = static_cast<set_ip_stru*>(para_ptr);
    const size_t len = strlen(s->ip);
    int dots = 0;
    for (const char* p = s->ip; *p; p++) dots += *p == '.';
    // Only the group after the last dot limits the next digit: "192.16" gives "16", and right
    // after a dot the group is empty with value 0.
    const char* group = strrchr(s->ip, '.');
    group = group != nullptr ? group + 1 : s->ip;
    int value = 0;
    for (const char* p = group; *p; p++) value = value * 10 + (*p - '0');
    const bool ends_dot = len > 0 && s->ip[len - 1] == '.';
    const bool leading_zero = group[0] == '0';
    // A digit is enabled while the group would stay at 255 or less: after "25" the test is 250 +
    // d, which leaves 0 to 5, and after "192" it is 1920 + d, which leaves none. A group starting
    // with 0 takes no more digits, so "01" can't arise.
    for (int d = 0; d < 10; d++)
        tri_pic_button_change_gray_state(&s->digit[d], !leading_zero && value * 10 + d <= 255 ? 1 : 0);
    // A dot needs a digit before it, and a fourth one is refused.
    tri_pic_button_change_gray_state(&s->dot, len > 0 && !ends_dot && dots != 3 ? 1 : 0);
    tri_pic_button_change_gray_state(&s->del, len > 0 ? 1 : 0);
    tri_pic_button_change_gray_state(&s->del_all, len > 0 ? 1 : 0);
    tri_pic_button_change_gray_state(&s->confirm, dots == 3 && !ends_dot ? 1 : 0);
}

int vga_set_ip_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void*) {
    if (flag != SCR_ENTRY_NEW_FLAG && flag != SCR_ENTRY_POP_FLAG) return 0;
    auto* s = static_cast<set_ip_stru*>(setup_record(flag, para, sizeof(set_ip_stru)));
    if (s == nullptr) return -1;
    // Not repeated for the pop flag: the exit call destroys this label only for the exit and
    // pop-only flags.
    if (flag == SCR_ENTRY_NEW_FLAG) create_label(&s->ip_label);
    FILE* fp = setup_skin_open("ip_set.pcx");
    if (fp == nullptr) return -1;
    const int read = read_widgets(s, fp);
    fclose(fp);
    if (read != 0) {
        free_widgets(s);
        // Leaves sur null, which the draw and action calls test before they touch a widget.
        s->bg_pic = pic_stru{};
        return -1;
    }
    setup_popup_init(&s->pop_label, &s->bg_pic, POPUP_PLACE, RED, 0);
    // Shows whatever address the record holds; set_mask below then fits the keys to it.
    set_label_text(&s->ip_label, s->ip);
    enable_label(&s->ip_label);
    vga_draw_set_ip(s);
    set_mask(s);
    return 0;
}

int vga_set_ip_exit(SCR_EXIT_FLAG_ENUM flag, void* para) {
    set_ip_stru* s = record_of(para);
    if (s == nullptr) return 0;
    if (s->pop_label.label.enabled) disable_popup_label(&s->pop_label);
    if (setup_frees_widgets(flag)) free_widgets(s);
    if (flag == SCR_EXIT_EXIT_FLAG || flag == SCR_EXIT_POP_ONLY_FLAG) destory_label(&s->ip_label);
    // Last, because the widgets and the label released above are part of the record.
    setup_free_record(flag, para);
    return 0;
}

void vga_draw_set_ip(void* para_ptr) {
    auto* s = static_cast<set_ip_stru*>(para_ptr);
    if (s->bg_pic.sur == nullptr) return;
    setup_tab_top_draw(&s->bg_pic, &s->head_tabbar, &s->exit);
    setup_draw_buttons(&s->back, 1);
    if (s->ip_label.draw_func != nullptr) s->ip_label.draw_func(&s->ip_label);
    for (int i = 0; i < KEY_COUNT; i++)
        if (key(s, i)->draw_func != nullptr) key(s, i)->draw_func(key(s, i));
    if (s->pop_label.label.enabled) draw_popup_label_style1(&s->pop_label);
}

int vga_set_ip_action(void* para, int flag) {
    set_ip_stru* s = record_of(para);
    const bool has_widgets = s != nullptr && s->bg_pic.sur != nullptr;
    if (setup_skinless_release(has_widgets, flag, SCREEN_ID_SETUP_SET_IP)) return 1;
    if (!has_widgets) return 0;
    if (s->pop_label.label.enabled) popup_label_action(&s->pop_label);
    if (setup_screen_left(&s->exit, &s->back, &s->head_tabbar, flag)) return 1;
    int clicked = -1;
    // The button call stands before the clicked test so that each key sees the event even after a
    // click was found; the first click in key order wins.
    for (int i = 0; i < KEY_COUNT; i++)
        if (tri_pic_button_action(key(s, i), flag) == 1 && clicked < 0) clicked = i;
    if (clicked < 0) return 0;
    if (clicked < 10) append(s, (char)('0' + clicked));
    else if (clicked == KEY_DOT) append(s, '.');
    else if (clicked == KEY_DEL) {
        if (delete_string_character(s->ip) == 0) {
            show_text(s);
            set_mask(s);
        }
    } else if (clicked == KEY_DEL_ALL) clear_text(s);
    else apply(s);
    return 1;
}
