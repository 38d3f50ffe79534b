// The clock screen: the five fields filled in order, the key mask, and the clock commands.
#include "vexo_vga/setup/set_time_screen.h"

#include <cstdlib>
#include <cstring>

#include "core/serial/vexo_rtc.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/setup/setup_tab.h"

namespace {
// Collects year, month, day, hour and minute as two-digit texts and sends them to the real-time
// clock. Input moves to the next field when one is full and back when an empty one is deleted
// from, so the fields before the selected one are complete and those after it are empty. After
// each edit the digit keys are masked for the selected field, which keeps values within range,
// including the length of the month. Confirm sends the fields, shows a message and starts over.
constexpr Rect POPUP_PLACE = {384, 533, 640, 32};
constexpr unsigned WHITE = 0xFFFFFFFFu, BLACK = 0xFF000000u;
constexpr int FIELDS = 5, FIELD_DIGITS = 2;
// The clock command of each field (year, month, day, hour, minute).
constexpr int RTC_COMMAND[FIELDS] = {7, 6, 4, 3, 2};

set_time_stru* record_of(void* para) { return *static_cast<set_time_stru**>(para); }

tri_pic_button_stru* key(set_time_stru* s, int i) {
    if (i < 10) return &s->digit[i];
    // The order is fixed by the action call, which takes 10 as delete, 11 as delete-all and the
    // last as confirm.
    tri_pic_button_stru* others[3] = {&s->del, &s->del_all, &s->confirm};
    return others[i - 10];
}
constexpr int KEY_COUNT = 13;

void free_widgets(set_time_stru* s) {
    disable_popup_label(&s->pop_label);
    deinit_popup_label(&s->pop_label);
    for (int i = 0; i < KEY_COUNT; i++) destroy_tri_pic_button_surface_no_src(key(s, i));
    for (int i = 0; i < FIELDS; i++) deinit_textinput_style1(&s->input[i]);
    destroy_pic_button_surface_no_src(&s->back);
    setup_tab_top_free(&s->bg_pic, &s->head_tabbar, &s->exit);
}

int read_widgets(set_time_stru* s, FILE* fp) {
    if (setup_tab_top_read(&s->bg_pic, &s->head_tabbar, &s->exit, fp, VGA_SETUP_SUB_SYS_SETUP) != 0) return -1;
    if (setup_read_buttons(&s->back, 1, fp, &s->bg_pic) != 0) return -1;
    Rect origin = s->bg_pic.scr_area;
    for (int i = 0; i < FIELDS; i++) {
        if (init_textinput_style1(&s->input[i], fp, s->bg_pic.sur, &origin) != 0) return -1;
        // A field too short for two digits would never count as full, and input could not move
        // past it, so such a skin is rejected.
        if (s->input[i].max_text_len < FIELD_DIGITS) return -1;
    }
    for (int i = 0; i < KEY_COUNT; i++)
        if (init_tri_pic_button_style1(key(s, i), fp, 0, s->bg_pic.sur, &origin) != 0) return -1;
    return 0;
}

void redraw(textinput_stru* f) {
    if (f->draw_func != nullptr) f->draw_func(f);
}
int length(const textinput_stru* f) { return f->text != nullptr ? (int)strlen(f->text) : 0; }
// Works by pointer distance, so f must point into s->input.
int index_of(set_time_stru* s, const textinput_stru* f) { return (int)(f - s->input); }

void select_field(set_time_stru* s, int i) {
    textinput_stru* f = &s->input[i];
    // Reselecting the current field changes nothing and saves a redraw.
    if (s->selected_textinput == f) return;
    if (s->selected_textinput != nullptr) {
        s->selected_textinput->select_flag = 0;
        redraw(s->selected_textinput);
    }
    s->selected_textinput = f;
    f->select_flag = 1;
    redraw(f);
}

void gray(tri_pic_button_stru* b, bool enabled) { tri_pic_button_change_gray_state(b, enabled ? 1 : 0); }

// Back to the start: empty fields, the year selected, only the year's keys enabled.
void start_over(set_time_stru* s) {
    select_field(s, VGA_SETUP_SET_TIME_INPUT_YEAR);
    for (int i = 0; i < FIELDS; i++) {
        if (s->input[i].text != nullptr) s->input[i].text[0] = '\0';
        redraw(&s->input[i]);
    }
    // Comes after the texts are emptied, because the mask is worked out from them.
    set_time_key_mask(s);
    gray(&s->del, false);
    gray(&s->del_all, false);
    gray(&s->confirm, false);
}

void type_digit(set_time_stru* s, int d) {
    textinput_stru* f = s->selected_textinput;
    // A full field takes no more digits, which matters for the minute, as the selection stays
    // there once it is complete.
    if (length(f) < FIELD_DIGITS && textinput_append_char(f, (char)('0' + d)) == 0) redraw(f);
    if (length(f) == FIELD_DIGITS) {
        const int i = index_of(s, f);
        if (i != VGA_SETUP_SET_TIME_INPUT_MINUTE) select_field(s, i + 1);
        else gray(&s->confirm, true);
    }
    // Follows the move to the next field, so the mask fits the field that takes the next digit.
    set_time_key_mask(s);
    gray(&s->del, true);
    gray(&s->del_all, true);
}

void delete_digit(set_time_stru* s) {
    textinput_stru* f = s->selected_textinput;
    const int i = index_of(s, f);
    if (length(f) > 0) {
        f->text[length(f) - 1] = '\0';
        redraw(f);
    } else if (i != VGA_SETUP_SET_TIME_INPUT_YEAR) {
        // With nothing to delete here, the last digit of the field before goes instead: with year
        // "25" and an empty month, one press selects the year and leaves "2".
        select_field(s, i - 1);
        textinput_stru* previous = s->selected_textinput;
        if (length(previous) > 0) previous->text[length(previous) - 1] = '\0';
        redraw(previous);
    }
    set_time_key_mask(s);
    if (index_of(s, s->selected_textinput) == VGA_SETUP_SET_TIME_INPUT_YEAR && length(s->selected_textinput) == 0) {
        gray(&s->del, false);
        gray(&s->del_all, false);
    }
    // A delete always leaves at least one field incomplete, so confirm can't stay enabled.
    gray(&s->confirm, false);
}

// OK is enabled only with the minute complete, so every field holds two digits.
void send_to_clock(set_time_stru* s) {
    for (int i = 0; i < FIELDS; i++) {
        const char* t = s->input[i].text;
        // Packs the two digits as BCD, one per half byte: "25" becomes 0x25, not 25.
        RTC_Process_Command(RTC_COMMAND[i], (unsigned char)(((t[0] - '0') << 4) | (t[1] - '0')));
    }
    RTC_Process_Command(1, 0);  // seconds 0; the weekday stays as it is
    reset_popup_label_enable(&s->pop_label, const_cast<char*>(RTC_MSG[11]));
    // Empties the texts, so it has to wait until the loop above has read them.
    start_over(s);
}

int clicked_key(set_time_stru* s, int event) {
    int clicked = -1;
    for (int i = 0; i < KEY_COUNT; i++)
        if (tri_pic_button_action(key(s, i), event) == 1 && clicked < 0) clicked = i;
    return clicked;
}
}  // namespace

// February has 29 days in years divisible by 4 but not by 100, or divisible by 400: 2024 and 2000
// have 29, 2023 has 28. A month outside 1 to 12 gives 31.
int get_days_of_month(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
    return month >= 1 && month <= 12 ? days[month - 1] : 31;
}

// Enables the digits that can follow text without passing max_value, for input with as many digits
// as the maximum. With zero_flag 0, a value made up of zeros alone is ruled out too.
void set_key_mask(tri_pic_button_stru* digit, const char* text, int max_value, int zero_flag) {
    char limit[16];
    const int m = snprintf(limit, sizeof limit, "%d", max_value);
    const int n = (int)strlen(text);
    char enable[10];
    // The text already has all its digits, so no key is left.
    if (n >= m) {
        memset(enable, 0, sizeof enable);
    } else if (n == 0 || strncmp(text, limit, (size_t)n) >= 0) {
        // So far the text equals the start of the limit, so the next digit is bounded by the
        // limit's digit at that place: with maximum 12, an empty text allows 0 and 1, and "1"
        // allows 0 to 2.
        for (int d = 0; d < 10; d++) enable[d] = d <= limit[n] - '0' ? 1 : 0;
    } else {
        // The text is already below the limit, so any digit fits: with maximum 23, "1" may become
        // 10 to 19.
        memset(enable, 1, sizeof enable);
    }
    // Acts on the last digit only: for a month "0" loses the 0 key, so "00" can't be typed, while
    // "1" keeps it for "10".
    if (zero_flag == 0 && n + 1 == m && (n == 0 || atoi(text) == 0)) enable[0] = 0;
    for (int d = 0; d < 10; d++) tri_pic_button_change_gray_state(&digit[d], enable[d]);
}

void set_time_key_mask(set_time_stru* s) {
    const char* year = s->input[VGA_SETUP_SET_TIME_INPUT_YEAR].text;
    const char* month = s->input[VGA_SETUP_SET_TIME_INPUT_MONTH].text;
    const int i = index_of(s, s->selected_textinput);
    // The day's limit comes from the year and month, which are complete by the time the day is
    // selected. While they are empty, atoi gives 0 and the limit is 31, but another field's
    // maximum is used then.
    const int max[FIELDS] = {99, 12, get_days_of_month(2000 + atoi(year), atoi(month)), 23, 59};
    // Month and day may not be zero; year, hour and minute may.
    const int zero[FIELDS] = {1, 0, 0, 1, 1};
    set_key_mask(s->digit, s->selected_textinput->text, max[i], zero[i]);
}

void init_set_time_screen_para(screen_stru* scr) {
    *scr = screen_stru{vga_set_time_entry, vga_set_time_exit, vga_set_time_action, nullptr, SCREEN_ID_SETUP_SET_TIME,
                       nullptr};
}

int vga_set_time_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void*) {
    if (flag == SCR_ENTRY_POP_AND_PUSH_FLAG) return 0;
    auto* s = static_cast<set_time_stru*>(setup_record(flag, para, sizeof(set_time_stru)));
    if (s == nullptr) return -1;
    memset(s, 0, sizeof *s);  // typed digits do not survive
    if (setup_tab_read_skin(s, "set_time.pcx", read_widgets, free_widgets) != 0) return -1;
    // Set before the first draw so that the year appears selected, and before the mask, which
    // reads the selected field's text.
    s->selected_textinput = &s->input[VGA_SETUP_SET_TIME_INPUT_YEAR];
    s->selected_textinput->select_flag = 1;
    setup_popup_init(&s->pop_label, &s->bg_pic, POPUP_PLACE, WHITE, BLACK);
    vga_draw_set_time(s);
    set_time_key_mask(s);
    return 0;
}

int vga_set_time_exit(SCR_EXIT_FLAG_ENUM flag, void* para) {
    set_time_stru* s = record_of(para);
    if (s != nullptr) disable_popup_label(&s->pop_label);
    // Has to come before the record is freed, as the widgets are part of it.
    if (s != nullptr && setup_frees_widgets(flag)) free_widgets(s);
    setup_free_record(flag, para);
    return 0;
}

void vga_draw_set_time(void* para) {
    auto* s = static_cast<set_time_stru*>(para);
    if (s->bg_pic.sur == nullptr) return;
    setup_tab_top_draw(&s->bg_pic, &s->head_tabbar, &s->exit);
    for (int i = 0; i < FIELDS; i++) redraw(&s->input[i]);
    for (int i = 0; i < KEY_COUNT; i++)
        if (key(s, i)->draw_func != nullptr) key(s, i)->draw_func(key(s, i));
    setup_draw_buttons(&s->back, 1);
    if (s->pop_label.label.enabled) draw_popup_label_style1(&s->pop_label);
}

int vga_set_time_action(void* para, int event) {
    set_time_stru* s = record_of(para);
    const bool has_widgets = s != nullptr && s->bg_pic.sur != nullptr;
    if (setup_skinless_release(has_widgets, event, SCREEN_ID_SETUP_SET_TIME)) return 1;
    if (!has_widgets) return 0;
    if (s->pop_label.label.enabled) popup_label_action(&s->pop_label);
    // Leaving is checked before the keys, so an event that leaves the screen doesn't also type a
    // digit.
    if (setup_screen_left(&s->exit, &s->back, &s->head_tabbar, event)) return 1;
    const int k = clicked_key(s, event);
    if (k < 0) return 0;
    if (k < 10) type_digit(s, k);
    else if (k == 10) delete_digit(s);
    else if (k == 11) start_over(s);
    else send_to_clock(s);
    return 1;
}
