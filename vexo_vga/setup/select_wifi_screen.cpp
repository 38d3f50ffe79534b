// The Wi-Fi network screen: the scan's networks four a page with lock, signal and the mark of
// the last link, a touch on one connects to it, asking for the password on a keyboard when none
// is stored. A connect blocks the main loop for the link's few seconds, as on the TV page.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/settings/settings_store.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/setup/wifi_link.h"
#include "vexo_vga/setup/network_screens.h"
#include "vexo_vga/setup/setup_tab.h"

namespace {
constexpr Rect POPUP_PLACE = {384, 533, 640, 32};
constexpr unsigned RED = 0xFFFF0000u, BLACK = 0xFF000000u;
// Given to all three keyboards as their limit, so switching between them does not change how long
// a password may be.
constexpr int PASSWORD_MAX = 20;
constexpr const char* LIST_FILE = "/mnt/wifi/essidlist.txt";

// The screen stack passes the address of its record pointer, not the record; the result is null
// when there is no record.
select_wifi_stru* record_of(void* para) { return *static_cast<select_wifi_stru**>(para); }

// One line of the list into out (n bytes at most, line feed kept); false at the end.
bool list_line(FILE* f, char* out, int n) { return fgets(out, n, f) != nullptr; }

void fill_row(setup_wifi_stru* row, const char* name, const char* crypt, const char* signal, const char* linked) {
    *row = setup_wifi_stru{};
    // The name ends at the first carriage return or line feed, since fgets keeps the line end. The
    // comparison with linked below needs it stripped.
    snprintf(row->name, sizeof row->name, "%.*s", (int)strcspn(name, "\r\n"), name);
    // The sense is inverted: 0 means the network is encrypted and gets the lock picture, 1 means
    // it is open.
    row->lock_state = strncmp(crypt, "on", 2) == 0 ? 0 : 1;
    // The value is clamped before it is narrowed to a byte, so "300" becomes 255 rather than
    // wrapping to 44, and a negative number becomes 0.
    row->strength = (unsigned char)std::clamp(atoi(signal), 0, 255);
    row->linked = row->name[0] != '\0' && strcmp(row->name, linked) == 0 ? 1 : 0;
}

// Index 0 is the exit button, which is read, drawn and freed together with the tab top; the loops
// over this table therefore start at 1.
pic_button_stru* buttons(select_wifi_stru* s, int i) {
    pic_button_stru* all[4] = {&s->exit, &s->back, &s->pre, &s->next};
    return all[i];
}

// Also used after a failed read_widgets, so it runs over widgets that were never built. The popup
// is taken off first and the background goes last, after the widgets that were set up on it.
void free_widgets(select_wifi_stru* s) {
    disable_popup_label(&s->pop_label);
    deinit_popup_label(&s->pop_label);
    deinit_label(&s->tip_label);
    deinit_label(&s->page_label);
    for (text_button_stru& row : s->wifi_item) destory_text_button_surface_no_src(&row);
    for (NEXUS_SurfaceHandle* sur : {&s->lock_sur, &s->strength_sur, &s->strength_hili_sur, &s->linked_sur})
        widget_destroy_surface(sur);
    for (pic_button_stru* b : {&s->back, &s->pre, &s->next}) destroy_pic_button_surface_no_src(b);
    setup_tab_top_free(&s->bg_pic, &s->head_tabbar, &s->exit);
}

int read_rects(Rect* rects, int count, FILE* fp) {
    for (int i = 0; i < count; i++)
        if (widget_read_area(fp, &rects[i]) != 0) return -1;
    return 0;
}

// The skin is read as a stream, so the order of the calls is the order of the data in the file.
// Each group of places precedes its pictures, because a picture's size is taken from the first
// place of its group.
int read_widgets(select_wifi_stru* s, FILE* fp) {
    if (setup_tab_top_read(&s->bg_pic, &s->head_tabbar, &s->exit, fp, VGA_SETUP_SUB_SYS_SETUP) != 0) return -1;
    for (int i = 1; i < 4; i++)
        if (setup_read_buttons(buttons(s, i), 1, fp, &s->bg_pic) != 0) return -1;
    Rect origin = s->bg_pic.scr_area;
    NEXUS_SurfaceHandle bg = s->bg_pic.sur;
    if (init_label_style1(&s->page_label, fp, bg, &origin) != 0) return -1;
    // The row texts are taken from wifi_list, so after a return by pop the rows have their names
    // again without a new scan.
    for (int r = 0; r < WIFI_ROWS; r++)
        if (init_text_button_style1(&s->wifi_item[r], fp, s->wifi_list[r].name, bg, &origin) != 0) return -1;
    if (init_label_style1(&s->tip_label, fp, bg, &origin) != 0) return -1;
    if (read_rects(s->lock_pos, WIFI_ROWS, fp) != 0) return -1;
    if ((s->lock_sur = create_surface_fs(s->lock_pos[0].w, s->lock_pos[0].h, fp)) == nullptr) return -1;
    if (read_rects(s->stren_pos, WIFI_ROWS, fp) != 0) return -1;
    const int w = s->stren_pos[0].w, h = s->stren_pos[0].h;
    if ((s->strength_sur = create_surface_fs(w, h, fp)) == nullptr) return -1;
    if ((s->strength_hili_sur = create_surface_fs(w, h, fp)) == nullptr) return -1;
    if (read_rects(&s->linked_offset, 1, fp) != 0) return -1;
    s->linked_sur = create_surface_fs(s->linked_offset.w, s->linked_offset.h, fp);
    return s->linked_sur != nullptr ? 0 : -1;
}

void show_tip(select_wifi_stru* s, const char* text) {
    reset_and_draw_label_text(&s->tip_label, const_cast<char*>(text));
}

// Copies the names of wifi_list into the row buttons and clears every highlight. It does not draw,
// so callers follow it with vga_draw_select_wifi.
void set_rows(select_wifi_stru* s) {
    for (int r = 0; r < WIFI_ROWS; r++) {
        s->wifi_item[r].hili_flag = 0;
        set_text_button_text(&s->wifi_item[r], s->wifi_list[r].name);
    }
}

void set_page_label(select_wifi_stru* s) {
    char text[24];
    // An empty scan reads as its one page (the tip says that no network was found).
    snprintf(text, sizeof text, "%d/%d", s->cur_index / WIFI_ROWS + 1,
             s->all_count <= 0 ? 1 : (s->all_count + WIFI_ROWS - 1) / WIFI_ROWS);
    set_label_text(&s->page_label, text);
    enable_label(&s->page_label);
}

// Reads the page at cur_index (with the total when all is set) and shows it.
void read_page(select_wifi_stru* s, bool all) {
    // A null total leaves all_count as it was and lets the reading stop at the end of the page.
    // When the list cannot be opened the page is empty.
    const int n = get_wifi_list(s->cur_index, WIFI_ROWS, s->wifi_list, all ? &s->all_count : nullptr);
    s->cur_count = n < 0 ? 0 : n;
    set_rows(s);
    set_page_label(s);
}

// A picture composed over the background at place, published.
void blend_at(select_wifi_stru* s, NEXUS_SurfaceHandle sur, const Rect& part, const Rect& place) {
    widget_blend(sur, part, s->bg_pic.sur, widget_cut(place, &s->bg_pic.scr_area), place);
    widget_publish(place);
}

// What a link that came up says: linked, or linked until the restart when its choice was not
// written.
const char* linked_text(void) { return wifi_link_unsaved() ? setting_unsaved_in_use_text() : WifiMsg[19]; }

// The connect of the network in essid_buf with the password in g_net_passwd, as the client link
// does it; true when the link came up.
bool connect(select_wifi_stru* s) {
    show_tip(s, WifiMsg[9]);
    bool linked = false;
    {
        std::lock_guard<std::recursive_mutex> lk(wifi_link_mutex);
        char cmd[256] = {};
        // The mode is reduced to one of three characters: '0' and '1' pass through, anything else
        // becomes '2'.
        const char mode = security_mode == '1' ? '1' : security_mode == '0' ? '0' : '2';
        // The command is built from the shared link state, so the lock is held from building it
        // until the link attempt ends. When no command can be made, the result stays false, the
        // same as a link that failed.
        if (wifi_connect_command(mode, cmd, sizeof cmd)) linked = Link_Get_IP(1, cmd);
        else DPRINTF(1, "no connect command for %s", essid_buf);
    }
    // The tip is disabled before the redraw, which draws enabled labels only. The page is read
    // again because the linked mark may have moved to another row.
    disable_label(&s->tip_label);
    read_page(s, false);
    vga_draw_select_wifi(s);
    return linked;
}

void notice(select_wifi_stru* s, const char* text) {
    reset_popup_label_enable(&s->pop_label, const_cast<char*>(text));
}

void open_keyboard(select_wifi_stru* s, INPUT_TYPE_ENUM type) {
    // The state is set first, as init_input_cntl picks the skin and the keyboard type from it.
    // When that fails the state goes back to none, so touches reach the rows again.
    s->input_state = type;
    if (init_input_cntl(s) != 0) s->input_state = INPUT_TYPE_NULL;
}

// The keyboard covers every row but the first: the chosen network takes the first row (with its
// lock and signal) while the password is typed, so its name stays in sight. The page is read
// again in its order once the keyboard goes.
void show_chosen_on_top(select_wifi_stru* s, int r) {
    if (r > 0) std::swap(s->wifi_list[0], s->wifi_list[r]);
    set_rows(s);
    // The highlight is set after set_rows, which clears it on all rows.
    s->wifi_item[0].hili_flag = 1;
    vga_draw_select_wifi(s);
}

// An open network, or one with a stored password, is tried at once. A failed open network ends
// with a notice, since a password would not help; a failed stored one goes on to the keyboard so
// the password can be typed again, unless the configuration could not be saved, which is reported
// instead.
void touch_row(select_wifi_stru* s, int r) {
    memset(s->input_text, 0, sizeof s->input_text);
    bool stored = false, open = false;
    {
        // The network name and its security mode are shared with the link code, so both are set
        // under its lock. The lock is let go before connect, which takes it again for the attempt.
        std::lock_guard<std::recursive_mutex> lk(wifi_link_mutex);
        snprintf(essid_buf, sizeof essid_buf, "%s", s->wifi_list[r].name);
        security_mode = Check_Passwd_Mode();
        open = security_mode == '0';
        stored = !open && Check_Islinked(essid_buf);
    }
    if (open || stored) {
        const bool linked = connect(s);
        if (linked) notice(s, linked_text());
        else if (wifi_link_config_unsaved()) notice(s, setting_unsaved_text());
        else if (open) notice(s, WifiMsg[12]);
        // The same condition that gave a notice above must return here; otherwise the popup would
        // be taken off again below and the keyboard opened.
        if (linked || open || wifi_link_config_unsaved()) return;
    }
    // The popup of an earlier attempt is removed before the screen is drawn anew for the keyboard.
    if (s->pop_label.label.enabled) disable_popup_label(&s->pop_label);
    show_chosen_on_top(s, r);
    open_keyboard(s, INPUT_TYPE_LOWERCASE_INPUT);
}

// The typed password into g_net_passwd and the link tried with it.
void connect_typed(select_wifi_stru* s) {
    {
        std::lock_guard<std::recursive_mutex> lk(wifi_link_mutex);
        snprintf(g_net_passwd, sizeof g_net_passwd, "%s", s->input_text);
    }
    // input_text is used here after the keyboard has gone. That works because closing it resets
    // input_cntl only and leaves the typed text in the record.
    const bool linked = connect(s);
    notice(s, linked ? linked_text() : wifi_link_config_unsaved() ? setting_unsaved_text() : WifiMsg[12]);
}

// One event for the keyboard shown.
void keyboard_action(select_wifi_stru* s, int flag) {
    const INPUT_EVENT_ENUM event = input_cntl_action(&s->input_cntl, flag);
    // The text is saved after every event and before the switch, because deinit_input_cntl clears
    // input_cntl. The next keyboard is then started with the saved text, so changing case or going
    // to punctuation loses nothing.
    if (s->input_cntl.input_text != nullptr)
        snprintf(s->input_text, sizeof s->input_text, "%s", s->input_cntl.input_text);
    const INPUT_TYPE_ENUM shown = s->input_state;
    switch (event) {
    case INPUT_EVENT_CHANGE_CASE:
        deinit_input_cntl(s);
        // Only the lowercase keyboard leads to uppercase; from uppercase and from punctuation the
        // lowercase one comes back.
        open_keyboard(s, shown == INPUT_TYPE_LOWERCASE_INPUT ? INPUT_TYPE_UPPERCASE_INPUT : INPUT_TYPE_LOWERCASE_INPUT);
        break;
    case INPUT_EVENT_PUNC:
        deinit_input_cntl(s);
        open_keyboard(s, INPUT_TYPE_PUNCTUATION_INPUT);
        break;
    case INPUT_EVENT_CLOSE:
        // The keyboard is freed while input_state still names it, since deinit_input_cntl chooses
        // by that state. Only then is it set to none, and the page read again undoes the swap made
        // by show_chosen_on_top.
        deinit_input_cntl(s);
        s->input_state = INPUT_TYPE_NULL;
        read_page(s, false);
        vga_draw_select_wifi(s);
        break;
    case INPUT_EVENT_USER_DEFINED1:
        // An empty password is not tried; the keyboard stays open.
        if (s->input_text[0] == '\0') break;
        // The keyboard has to be gone before the connect, which redraws the screen and would draw
        // a keyboard that is still set.
        deinit_input_cntl(s);
        s->input_state = INPUT_TYPE_NULL;
        connect_typed(s);
        break;
    default:
        break;
    }
}

// Only the sign of step counts: each call moves by one page. A move that is not possible returns
// early without drawing.
void page_to(select_wifi_stru* s, int step) {
    if (step < 0) {
        if (s->cur_index <= 0) return;
        s->cur_index -= WIFI_ROWS;
        read_page(s, false);
    } else {
        // A page that is not full is the last one. A full page may be the last as well, so the
        // next is read into a local array first: with eight networks the second page has four
        // rows, the read from index 8 finds none, and the page shown stays untouched.
        if (s->cur_count != WIFI_ROWS) return;
        setup_wifi_stru next[WIFI_ROWS];
        const int n = get_wifi_list(s->cur_index + WIFI_ROWS, WIFI_ROWS, next, &s->all_count);
        if (n <= 0) return;
        memcpy(s->wifi_list, next, sizeof next);
        s->cur_index += WIFI_ROWS;
        read_page(s, false);
    }
    vga_draw_select_wifi(s);
}

// The scan blocks, so its tip is shown before it starts. The page is read with the total even
// after a failed scan, from whatever the list file holds.
void first_scan(select_wifi_stru* s) {
    show_tip(s, WifiMsg[8]);
    if (!wifi_scan()) DPRINTF(1, "wifi scan failed");
    read_page(s, true);
    disable_label(&s->tip_label);
    vga_draw_select_wifi(s);
    // Shown after the full redraw, which would otherwise paint over it. It remains enabled, so
    // later redraws show it too.
    if (s->all_count <= 0) show_tip(s, WifiMsg[20]);
}
}  // namespace

void init_select_wifi_screen_para(screen_stru* scr) {
    *scr = screen_stru{vga_select_wifi_entry, vga_select_wifi_exit, vga_select_wifi_action, nullptr,
                       SCREEN_ID_SETUP_SELECT_WIFI, nullptr};
}

// Fills list with up to count networks from index start on and returns how many it filled, or -1
// when the file cannot be opened. Asking for all_count makes it read the whole file; otherwise it
// stops once the page is complete. Rows not filled are blanked in either case, so callers need not
// clear the array.
int get_wifi_list(int start, int count, setup_wifi_stru* list, int* all_count) {
    // Set to 0 first, so that a file that does not open leaves a defined total.
    if (all_count != nullptr) *all_count = 0;
    FILE* f = plat_fopen(LIST_FILE, "r");
    int found = 0;
    if (f == nullptr) {
        DPRINTF(1, "open %s fail", LIST_FILE);
        found = -1;
    } else {
        // Only the network linked now is marked: the last link's name outlives a pulled dongle.
        char linked[33];
        wifi_client_linked_name(linked);
        char name[128], crypt[64], signal[64];
        int n = 0;
        // A network takes three lines: name, encryption, signal. All three are read before
        // anything is judged, which keeps the reading in step when an entry is skipped; an
        // incomplete group at the end is dropped.
        while (list_line(f, name, sizeof name) && list_line(f, crypt, sizeof crypt) &&
               list_line(f, signal, sizeof signal)) {
            // The line feed counts, so an empty name has length 1 and a name of one letter has
            // length 2. Skipped entries do not advance n, so the indices and the total cover only
            // networks that can be shown.
            if (strlen(name) < 2) continue;  // a hidden network
            // With start 4 and count 4 the networks 4 to 7 go into list[0] to list[3]; those
            // before and after are only counted.
            if (n >= start && n < start + count) fill_row(&list[n - start], name, crypt, signal, linked), found++;
            n++;
            if (all_count == nullptr && n >= start + count) break;
        }
        fclose(f);
        if (all_count != nullptr) *all_count = n;
    }
    // found is -1 after a failed open, and the clearing must then begin at row 0.
    for (int r = std::max(found, 0); r < count; r++) list[r] = setup_wifi_stru{};
    return found;
}

void draw_wifi(void* para_ptr) {
    auto* s = static_cast<select_wifi_stru*>(para_ptr);
    if (s->bg_pic.sur == nullptr) return;
    // cur_count limits the rows, so the unused places of a short page get neither a button nor a
    // signal bar.
    for (int r = 0; r < s->cur_count && r < WIFI_ROWS; r++) {
        const setup_wifi_stru& net = s->wifi_list[r];
        if (s->wifi_item[r].draw_func != nullptr) s->wifi_item[r].draw_func(&s->wifi_item[r]);
        const Rect& lock = s->lock_pos[r];
        // Drawn for encrypted networks only. An open one leaves the place alone and relies on the
        // full redraw for a clean background.
        if (net.lock_state == 0) blend_at(s, s->lock_sur, Rect{0, 0, lock.w, lock.h}, lock);
        const Rect& bar = s->stren_pos[r];
        blend_at(s, s->strength_sur, Rect{0, 0, bar.w, bar.h}, bar);
        // The scan gives 0-100; a larger value still lights no more than the whole bar.
        const int tenths = (std::min<int>(net.strength, 100) + 9) / 10;
        // On a bar 50 wide a strength of 55 lights 50 * 6 / 10 = 30. The multiplication comes
        // first, since 6 / 10 alone would be 0 in integers.
        const int lit = s->stren_pos[0].w * tenths / 10;
        if (lit > 0) {
            const Rect part{bar.x, bar.y, std::min(lit, bar.w), bar.h};
            // The lit picture goes over the unlit bar drawn just before. Source and place both
            // start at the left edge and have the same cut width, so it is cropped rather than
            // squeezed.
            widget_blend_over(s->strength_hili_sur, Rect{0, 0, part.w, part.h}, part);
            widget_publish(part);
        }
        if (net.linked == 1) {
            const Rect& off = s->linked_offset;
            // linked_offset gives the mark's place relative to the row's signal bar, not to the
            // screen: a bar at x 700 with an offset of 40 puts it at 740.
            blend_at(s, s->linked_sur, Rect{0, 0, off.w, off.h}, Rect{bar.x + off.x, bar.y + off.y, off.w, off.h});
        }
    }
}

void vga_draw_select_wifi(void* para_ptr) {
    auto* s = static_cast<select_wifi_stru*>(para_ptr);
    if (s->bg_pic.sur == nullptr) return;
    setup_tab_top_draw(&s->bg_pic, &s->head_tabbar, &s->exit);
    for (int i = 1; i < 4; i++) setup_draw_buttons(buttons(s, i), 1);
    for (label_stru* l : {&s->tip_label, &s->page_label})
        if (l->enabled && l->draw_func != nullptr) l->draw_func(l);
    draw_wifi(s);
    // The keyboard is drawn last because it lies over the rows.
    if (s->input_state != INPUT_TYPE_NULL && s->input_cntl.input_text != nullptr) draw_input_cntl(&s->input_cntl);
}

int init_input_cntl(void* para_ptr) {
    auto* s = static_cast<select_wifi_stru*>(para_ptr);
    const char* file = s->input_state == INPUT_TYPE_LOWERCASE_INPUT   ? "lowercase_input.pcx"
                       : s->input_state == INPUT_TYPE_UPPERCASE_INPUT ? "uppercase_input.pcx"
                       : s->input_state == INPUT_TYPE_PUNCTUATION_INPUT ? "punc_input.pcx"
                                                                        : nullptr;
    // No keyboard being wanted is a success, so the entry can call this without looking at the
    // state.
    if (file == nullptr) return 0;
    char path[192];
    snprintf(path, sizeof path, "%s/%s", setup_file_path, file);
    int r;
    // Each keyboard type has its own init and deinit call, and both are chosen by input_state. The
    // state must therefore stay the same from init_input_cntl until deinit_input_cntl.
    if (s->input_state == INPUT_TYPE_LOWERCASE_INPUT)
        r = init_wifi_lowercase_input_cntl(&s->input_cntl, path, PASSWORD_MAX, s->input_text);
    else if (s->input_state == INPUT_TYPE_UPPERCASE_INPUT)
        r = init_wifi_uppercase_input_cntl(&s->input_cntl, path, PASSWORD_MAX, s->input_text);
    else
        r = init_wifi_punc_input_cntl(&s->input_cntl, path, PASSWORD_MAX, s->input_text);
    if (r != 0) {
        // A half-built keyboard is freed here, so the caller only has to reset input_state.
        deinit_input_cntl(s);
        DPRINTF(1, "Open %s error", path);
    }
    return r;
}

int deinit_input_cntl(void* para_ptr) {
    auto* s = static_cast<select_wifi_stru*>(para_ptr);
    if (s->input_state == INPUT_TYPE_LOWERCASE_INPUT) deinit_wifi_lowercase_input_cntl(&s->input_cntl);
    else if (s->input_state == INPUT_TYPE_UPPERCASE_INPUT) deinit_wifi_uppercase_input_cntl(&s->input_cntl);
    else if (s->input_state == INPUT_TYPE_PUNCTUATION_INPUT) deinit_wifi_punc_input_cntl(&s->input_cntl);
    // Leaves input_text null, which the draw, the action and the exit all take as the sign that no
    // keyboard is up.
    s->input_cntl = input_cntl_stru{};
    return 0;
}

int vga_select_wifi_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void*) {
    // With any other flag the widgets are still there: the screen is drawn again, and a keyboard
    // that input_state asks for but that is not up is built.
    if (flag != SCR_ENTRY_NEW_FLAG && flag != SCR_ENTRY_POP_FLAG) {
        select_wifi_stru* s = record_of(para);
        if (s == nullptr || s->bg_pic.sur == nullptr) return 0;
        vga_draw_select_wifi(s);
        if (s->input_cntl.input_text == nullptr) init_input_cntl(s);
        return 0;
    }
    auto* s = static_cast<select_wifi_stru*>(setup_record(flag, para, sizeof(select_wifi_stru)));
    if (s == nullptr) return -1;
    if (flag == SCR_ENTRY_NEW_FLAG) {
        // The state and the two label records are set up once per record. On a return by pop they
        // are kept, which lets a keyboard that was open come back with its typed text.
        s->input_state = INPUT_TYPE_NULL;
        create_label(&s->tip_label);
        create_label(&s->page_label);
    }
    FILE* fp = setup_skin_open("wifi_select.pcx");
    if (fp == nullptr) return -1;
    const int read = read_widgets(s, fp);
    fclose(fp);
    if (read != 0) {
        free_widgets(s);
        // The cleared background is what the draw and the action test, so after a failed read they
        // do not touch the freed widgets.
        s->bg_pic = pic_stru{};
        return -1;
    }
    setup_popup_init(&s->pop_label, &s->bg_pic, POPUP_PLACE, RED, BLACK);
    set_page_label(s);
    vga_draw_select_wifi(s);
    // Only a new screen scans; a return by pop shows the networks kept in the record.
    if (flag == SCR_ENTRY_NEW_FLAG) first_scan(s);
    // Done after the screen is drawn, since the keyboard goes on top of it. When it cannot be
    // built the screen goes on without it.
    if (s->input_state != INPUT_TYPE_NULL && init_input_cntl(s) != 0) s->input_state = INPUT_TYPE_NULL;
    return 0;
}

int vga_select_wifi_exit(SCR_EXIT_FLAG_ENUM flag, void* para) {
    select_wifi_stru* s = record_of(para);
    if (s == nullptr) return 0;
    if (s->pop_label.label.enabled) disable_popup_label(&s->pop_label);
    if (setup_frees_widgets(flag)) {
        // The keyboard goes first: it puts back the screen under it.
        if (s->input_cntl.input_text != nullptr) deinit_input_cntl(s);
        free_widgets(s);
    }
    // The label records are made by the new entry only, so they are given up only when the screen
    // leaves for good and not when just its widgets are freed.
    if (flag == SCR_EXIT_EXIT_FLAG || flag == SCR_EXIT_POP_ONLY_FLAG) {
        destory_label(&s->tip_label);
        destory_label(&s->page_label);
    }
    setup_free_record(flag, para);
    return 0;
}

int vga_select_wifi_action(void* para, int flag) {
    select_wifi_stru* s = record_of(para);
    const bool has_widgets = s != nullptr && s->bg_pic.sur != nullptr;
    // Must be asked before anything touches a widget: when the skin failed to load, this is the
    // way the screen can still be left.
    if (setup_skinless_release(has_widgets, flag, SCREEN_ID_SETUP_SELECT_WIFI)) return 1;
    if (!has_widgets) return 0;
    // The popup sees each event but does not use it up, so the same touch still reaches the
    // keyboard or the buttons below.
    if (s->pop_label.label.enabled) popup_label_action(&s->pop_label);
    // While the keyboard is up it takes every event, so the exit, the tabs and the rows it covers
    // cannot be pressed.
    if (s->input_state != INPUT_TYPE_NULL && s->input_cntl.input_text != nullptr) {
        keyboard_action(s, flag);
        return 1;
    }
    if (setup_screen_left(&s->exit, &s->back, &s->head_tabbar, flag)) return 1;
    if (pic_button_action(&s->pre, flag) == 1) {
        page_to(s, -1);
        return 1;
    }
    if (pic_button_action(&s->next, flag) == 1) {
        page_to(s, 1);
        return 1;
    }
    for (int r = 0; r < WIFI_ROWS; r++) {
        // The event is offered to the rows in turn until one answers with 1, so at most one
        // network is acted on per event.
        if (text_button_action(&s->wifi_item[r], flag) != 1) continue;
        // A row without a network is only a place on the page.
        if (r < s->cur_count && s->wifi_list[r].name[0] != '\0') touch_row(s, r);
        return 1;
    }
    return 0;
}
