// The information feedback form: its widgets from the skin, the 200 missing-song rows paged two
// at a time, the field the handwriting pad writes into, and the signed request to the cloud.
#include "vexo_vga/setup/info_feedback_screen.h"

#include <cstdio>
#include <cstring>
#include <json-c/json.h>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_main.h"
#include "net/cloud/ftp_thread.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_surface.h"
#include "vexo_vga/setup/setup_screen.h"

namespace {
constexpr unsigned kPopupText = 0xFFFFFFFFu, kPopupEdge = 0xFF000000u;

// para holds the address of the record pointer, so it is dereferenced once; the result can be
// null, which exit and action test before they use it.
vga_info_feedback_stru* context(void* para) { return *static_cast<vga_info_feedback_stru**>(para); }

// Copies at most n - 1 bytes of text, never half of a two-byte character.
void copy_text(char* to, size_t n, const char* text) {
    // len only moves forward by whole characters. With n = 4 and two two-byte characters, the
    // first takes len to 2, the second would need 4 > 3 and is left out, so two bytes are copied.
    // n must be at least 1, since the terminator is written in any case.
    size_t len = 0;
    if (text != nullptr) {
        while (text[len] != '\0') {
            // A lead byte directly before the terminator counts as one byte; counting two would
            // carry len past the end of text.
            const size_t step = (unsigned char)text[len] >= 0x81 && text[len + 1] != '\0' ? 2 : 1;
            if (len + step > n - 1) break;
            len += step;
        }
        memcpy(to, text, len);
    }
    to[len] = '\0';
}

// The order matters to the callers: 0 to 3 are the song and singer fields of the two visible rows,
// which turn_page redraws, 0 to 6 are read from the skin in this order, and 7 is the suggestion,
// read by its own call. i is not checked and must be 0 to 7.
textinput_stru* fields(vga_info_feedback_stru* s, int i) {
    textinput_stru* all[8] = {&s->song_text[0], &s->singer_text[0], &s->song_text[1], &s->singer_text[1],
                              &s->name_text,    &s->tel_text,       &s->addr_text,    &s->suggestion};
    return all[i];
}
// The pad's limit for each field, in the order of fields().
constexpr int kFieldLimit[8] = {FEEDBACK_SONG_LEN, FEEDBACK_SINGER_LEN, FEEDBACK_SONG_LEN, FEEDBACK_SINGER_LEN,
                                FEEDBACK_NAME_LEN, FEEDBACK_TEL_LEN,    FEEDBACK_ADDR_LEN, FEEDBACK_ADVICE_LEN};

// This is also the order in which read_widgets takes the buttons from the skin.
pic_button_stru* buttons(vga_info_feedback_stru* s, int i) {
    pic_button_stru* all[4] = {&s->exit, &s->pre_page, &s->next_page, &s->submit};
    return all[i];
}
popup_label_stru* popups(vga_info_feedback_stru* s, int i) {
    popup_label_stru* all[3] = {&s->name_pop, &s->tel_pop, &s->tip_pop};
    return all[i];
}

void redraw(textinput_stru* ti) {
    if (ti != nullptr && ti->draw_func != nullptr) ti->draw_func(ti);
}

void set_page_label(vga_info_feedback_stru* s) {
    char text[16];
    // page counts from 0 and the label from 1, so page 0 reads as 1.
    snprintf(text, sizeof text, "%d/%d", s->page + 1, FEEDBACK_PAGES);
    set_label_text(&s->page_label, text);
    disable_label(&s->page_label);
    enable_label(&s->page_label);
}

// Page p shows records 2p and 2p + 1, so page 3 shows 6 and 7. The fields are overwritten:
// whatever was typed in them has to go through save_absence_string first.
void load_rows(vga_info_feedback_stru* s) {
    for (int r = 0; r < 2; r++) {
        set_textinput_text(&s->song_text[r], s->song_str[2 * s->page + r]);
        set_textinput_text(&s->singer_text[r], s->singer_str[2 * s->page + r]);
    }
}

// The pad writes into ti from now on.
void select_field(vga_info_feedback_stru* s, textinput_stru* ti, int limit) {
    // The old field loses its flag before it is redrawn, so it is drawn as unselected. Selecting
    // the same field again skips this and just restarts the pad on it.
    if (s->selected_input != nullptr && s->selected_input != ti) {
        s->selected_input->select_flag = 0;
        redraw(s->selected_input);
    }
    // The field's buffer bounds what the pad may write, whatever the skin says.
    reset_handwrite_input(&s->input, ti->text, limit < ti->max_text_len ? limit : ti->max_text_len);
    ti->select_flag = 1;
    redraw(ti);
    // The action redraws selected_input after each word the pad adds or deletes, so it must name
    // the field whose buffer the pad was given above.
    s->selected_input = ti;
}

// Runs when the screen closes, when another covers it, and when the skin ends early; in that last
// case widgets that were never read pass through the same calls. The text of page_label is made
// once per record and is released in the exit instead.
void free_widgets(vga_info_feedback_stru* s) {
    deinit_handwrite_input(&s->input);
    for (int i = 0; i < 3; i++) {
        if (popups(s, i)->label.enabled) disable_popup_label(popups(s, i));
        deinit_popup_label(popups(s, i));
    }
    destroy_pic_surface(&s->bg_pic);
    for (int i = 0; i < 4; i++) destroy_pic_button_surface_no_src(buttons(s, i));
    deinit_label(&s->page_label);
    for (int i = 0; i < 8; i++) deinit_textinput_style3(fields(s, i));
    // Stops a later select_field from redrawing a field whose widgets are gone.
    s->selected_input = nullptr;
}

// Each call reads on from where the last one left fp, so the order here is the layout of the skin
// file and cannot be changed alone. On -1 the widgets read so far are left to the caller, which
// calls free_widgets. save_page is set only for a new entry; coming back from a covering screen
// keeps the copy already taken.
int read_widgets(vga_info_feedback_stru* s, FILE* fp, bool save_page) {
    if (create_pic_surface_fs(&s->bg_pic, fp) != 0) return -1;
    const Rect a = s->bg_pic.scr_area;
    // What lies under the form comes back when it closes.
    if (save_page) vga_copy(&g_surface_tbuf, a.x, a.y, &g_tmp_tbuf.surface[2], a.x, a.y, a.w, a.h);
    setup_compose_background(&s->bg_pic);
    Rect origin = a;
    NEXUS_SurfaceHandle bg = s->bg_pic.sur;
    for (int i = 0; i < 4; i++)
        if (init_pic_button_style1(buttons(s, i), fp, bg, &origin) != 0) return -1;
    if (init_label_style1(&s->page_label, fp, bg, &origin) != 0) return -1;
    for (int i = 0; i < 7; i++)
        if (init_textinput_style3(fields(s, i), fp, bg, &origin) != 0) return -1;
    if (init_textinput_style4(&s->suggestion, fp, bg, &origin) != 0) return -1;
    // The popup's area sits in the file between the suggestion and the pad, so it is read here
    // though the popup is set up later.
    Rect tip{};
    if (widget_read_area(fp, &tip) != 0) return -1;
    // The pad starts on the suggestion's buffer, so that field has to be set up before it.
    if (init_handwrite_input(&s->input, 8, 0, FEEDBACK_ADVICE_LEN, s->suggestion.text, fp, bg, &origin) != 0) return -1;
    setup_popup_init(&s->tip_pop, &s->bg_pic, tip, kPopupText, kPopupEdge);
    // The name and phone messages appear over the fields they are about and borrow their areas.
    setup_popup_init(&s->name_pop, &s->bg_pic, s->name_text.scr_area, kPopupText, kPopupEdge);
    setup_popup_init(&s->tel_pop, &s->bg_pic, s->tel_text.scr_area, kPopupText, kPopupEdge);
    return 0;
}

// Sends the form: true when the cloud accepted it.
bool send_form(vga_info_feedback_stru* s) {
    cloud_query_stru q;
    if (info_feedback_request(s, cloud_base(), &q) != 0) {
        DPRINTF(1, "the feedback does not fit one request; nothing sent");
        return false;
    }
    // Zeroed so that the tests of MessageState and jobj below hold even when the upload fills in
    // nothing.
    CLOUDRET_FEEDBACK ret{};
    const int rc = Upload_Cloud_FeedBack(q.text, nullptr, &ret);
    const bool sent = rc == 0 && ret.MessageState == 1;
    // The parsed answer is released whether or not the form was accepted.
    if (ret.jobj != nullptr) json_object_put(ret.jobj);
    if (!sent) DPRINTF(1, "feedback not accepted (%d, state %d)", rc, (int)ret.MessageState);
    return sent;
}

void clear_form(vga_info_feedback_stru* s) {
    memset(s->song_str, 0, sizeof s->song_str);
    memset(s->singer_str, 0, sizeof s->singer_str);
    // The visible fields are emptied along with the arrays; otherwise the next save_absence_string
    // would write the old rows back.
    for (int i = 0; i < 8; i++) set_textinput_text(fields(s, i), const_cast<char*>(""));
    // The pad is restarted on the emptied buffer of the selected field, under the same
    // smaller-of-two limit that select_field uses.
    for (int i = 0; i < 8; i++)
        if (fields(s, i) == s->selected_input) reset_handwrite_input(&s->input, s->selected_input->text,
                                                                     kFieldLimit[i] < s->selected_input->max_text_len
                                                                         ? kFieldLimit[i]
                                                                         : s->selected_input->max_text_len);
}

void submit(vga_info_feedback_stru* s) {
    // The request takes the songs from the stored rows, not from the fields, so the visible page
    // is stored first.
    save_absence_string(s);
    // Name and phone are required and checked in that order, so one message shows at a time.
    // Address, songs and advice may be empty.
    if (s->name_text.text[0] == '\0') {
        reset_popup_label_enable(&s->name_pop, const_cast<char*>(Program_update[24]));
        return;
    }
    if (s->tel_text.text[0] == '\0') {
        reset_popup_label_enable(&s->tel_pop, const_cast<char*>(Program_update[25]));
        return;
    }
    // Only an accepted form is cleared; after a failure everything typed stays for another
    // attempt. The cleared form is drawn before the popup opens over it.
    if (send_form(s)) {
        clear_form(s);
        vga_draw_info_feedback(s);
        reset_popup_label_enable(&s->tip_pop, const_cast<char*>(Program_update[26]));
    } else {
        reset_popup_label_enable(&s->tip_pop, const_cast<char*>(Program_update[27]));
    }
    // The result stays up before the screen takes the next touch.
    vexo_sleep_unless_shutdown(FEEDBACK_RESULT_PAUSE_MS);
}

void turn_page(vga_info_feedback_stru* s, int step) {
    const int page = s->page + step;
    if (page >= 0 && page < FEEDBACK_PAGES) {
        // Storing must come before page changes, because page picks the records. From page 4 with
        // step 1, the fields go to records 8 and 9, then 10 and 11 are loaded.
        save_absence_string(s);
        s->page = page;
        load_rows(s);
        for (int i = 0; i < 4; i++) redraw(fields(s, i));
        set_page_label(s);
    }
    // Also runs when the step would leave the first or last page: the page stays, but the pad
    // still moves to the first song field.
    select_field(s, &s->song_text[0], FEEDBACK_SONG_LEN);
}

// The left and top edges are outside, the right and bottom ones inside: with x = 100 and w = 50,
// 101 to 150 count.
bool inside(const Rect& r, int x, int y) { return x > r.x && x <= r.x + r.w && y > r.y && y <= r.y + r.h; }
}  // namespace

void init_info_feedback_screen_para(screen_stru* scr) {
    *scr = screen_stru{vga_info_feedback_entry, vga_info_feedback_exit, vga_info_feedback_action, nullptr,
                       SCREEN_ID_INFO_FEEDBACK, nullptr};
}

// Returns -1 when the personal fields do not fit in q. Song rows that do not fit are dropped and
// logged, and the result is still 0.
int info_feedback_request(const vga_info_feedback_stru* s, const char* base, cloud_query_stru* q) {
    char base_path[CLOUD_URL_SIZE];
    snprintf(base_path, sizeof base_path, "%s/InfoFeedBack.svc/GetInfoFeedBack", base);
    const char* name = s->name_text.text != nullptr ? s->name_text.text : "";
    const char* tel = s->tel_text.text != nullptr ? s->tel_text.text : "";
    const char* addr = s->addr_text.text != nullptr ? s->addr_text.text : "";
    const char* advice = s->suggestion.text != nullptr ? s->suggestion.text : "";
    if (cloud_query_begin(q, base_path) != 0 || cloud_query_add(q, "DriName", SN) != 0 ||
        cloud_query_add(q, "UName", name) != 0 || cloud_query_add(q, "UPhone", tel) != 0 ||
        cloud_query_add(q, "UAddress", addr) != 0 || cloud_query_add(q, "IP", wlanip) != 0 ||
        cloud_query_add(q, "Advise", advice) != 0)
        return -1;
    const char* songs[FEEDBACK_ROWS];
    const char* singers[FEEDBACK_ROWS];
    int rows = 0;
    // Filled rows are packed together: if only rows 0 and 5 hold text, they become entries 0 and
    // 1. A row with just a song or just a singer is kept. The arrays point into s, nothing is
    // copied.
    for (int r = 0; r < FEEDBACK_ROWS; r++) {
        if (s->song_str[r][0] == '\0' && s->singer_str[r][0] == '\0') continue;
        songs[rows] = s->song_str[r];
        singers[rows] = s->singer_str[r];
        rows++;
    }
    const int taken = cloud_query_add_rows(q, "SongName", songs, "SingerName", singers, rows);
    if (taken < 0) return -1;
    if (taken < rows) DPRINTF(1, "feedback: %d of %d missing songs fit the request", taken, rows);
    return 0;
}

// Stores the two visible rows under the current page; the other pages are already in the arrays.
// It has to run before page changes and before a request is built.
void save_absence_string(void* para_ptr) {
    auto* s = static_cast<vga_info_feedback_stru*>(para_ptr);
    for (int r = 0; r < 2; r++) {
        copy_text(s->song_str[2 * s->page + r], sizeof s->song_str[0], s->song_text[r].text);
        copy_text(s->singer_str[2 * s->page + r], sizeof s->singer_str[0], s->singer_text[r].text);
    }
}

// Draws from back to front: the background first, the popups last so that they stay on top.
// Without a background nothing is drawn.
void vga_draw_info_feedback(void* para_ptr) {
    auto* s = static_cast<vga_info_feedback_stru*>(para_ptr);
    if (s->bg_pic.sur == nullptr) return;
    draw_pic(&s->bg_pic);
    for (int i = 0; i < 4; i++)
        if (buttons(s, i)->draw_func != nullptr) buttons(s, i)->draw_func(buttons(s, i));
    if (s->page_label.enabled && s->page_label.draw_func != nullptr) s->page_label.draw_func(&s->page_label);
    for (int i = 0; i < 8; i++) redraw(fields(s, i));
    draw_handwrite(&s->input);
    for (int i = 0; i < 3; i++)
        if (popups(s, i)->label.enabled) popups(s, i)->popup_draw(popups(s, i));
}

int vga_info_feedback_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void* exchage_ptr) {
    (void)exchage_ptr;
    // A return from a covering screen builds the widgets again, as the exit freed them when this
    // one was pushed aside; the stored rows and the page live in the record and are not reset
    // here.
    if (flag != SCR_ENTRY_NEW_FLAG && flag != SCR_ENTRY_POP_FLAG) return 0;
    auto* s = static_cast<vga_info_feedback_stru*>(setup_record(flag, para, sizeof(vga_info_feedback_stru)));
    if (s == nullptr) return -1;
    // Made once per record and paired with destory_label in the exit, while the other widgets come
    // and go with each showing.
    if (flag == SCR_ENTRY_NEW_FLAG) create_label(&s->page_label);
    char path[128];
    setup_language_picture_path(path, sizeof path, "info_feedback.pcx");
    FILE* fp = plat_fopen(path, "rb");
    if (fp == nullptr) {
        DPRINTF(1, "Open %s error", path);
        return -1;
    }
    const int read = read_widgets(s, fp, flag == SCR_ENTRY_NEW_FLAG);
    fclose(fp);
    if (read != 0) {
        DPRINTF(1, "%s is short", path);
        // Only the widgets are released here; the record is left for the exit to free.
        free_widgets(s);
        return -1;
    }
    load_rows(s);
    s->selected_input = nullptr;
    select_field(s, &s->suggestion, FEEDBACK_ADVICE_LEN);
    vga_draw_info_feedback(s);
    set_page_label(s);
    return 0;
}

// A push frees the widgets but keeps the record and the saved page. A pop-only exit does the
// reverse, without touching widgets, and a plain exit does both.
int vga_info_feedback_exit(SCR_EXIT_FLAG_ENUM flag, void* para) {
    vga_info_feedback_stru* s = context(para);
    if (s == nullptr) return 0;
    if (flag == SCR_EXIT_EXIT_FLAG || flag == SCR_EXIT_PUSH_FLAG) free_widgets(s);
    if (flag == SCR_EXIT_EXIT_FLAG || flag == SCR_EXIT_POP_ONLY_FLAG) {
        // Read after free_widgets has destroyed the background's surface, so scr_area must outlast
        // it. An empty area means there is nothing to put back.
        const Rect a = s->bg_pic.scr_area;
        if (a.w > 0 && a.h > 0) {
            vga_copy(&g_tmp_tbuf.surface[2], a.x, a.y, &g_surface_tbuf, a.x, a.y, a.w, a.h);
            update_disp(0, 0, 1280, 720);
            vga_fill(g_tmp_tbuf.surface[2], a.x, a.y, a.w, a.h, 0, NEXUS_FillOp_eCopy);
        }
        destory_label(&s->page_label);
        setup_free_record(flag, para);
    }
    return 0;
}

int vga_info_feedback_action(void* para, int flag) {
    vga_info_feedback_stru* s = context(para);
    if (s == nullptr || s->bg_pic.sur == nullptr) {
        // Only a release leaves the screen, so a press or an idle call does nothing.
        if (flag != 2) return 0;
        DPRINTF(1, "screen %d has no skin: the release leaves it", (int)SCREEN_ID_INFO_FEEDBACK);
        screen_pop1(nullptr);
        return 1;
    }
    // The pad sees each event before the buttons and fields do; the selected field is redrawn only
    // when its text changed.
    const int written = handwrite_action(&s->input, flag);
    if (written == HANDWRITE_ACTION_DELETE_WORD || written == HANDWRITE_ACTION_ADD_WORD) redraw(s->selected_input);
    for (int i = 0; i < 3; i++) popup_label_action(popups(s, i));
    if (flag == 1) {
        s->press_flag = 1;
        for (int i = 0; i < 3; i++)
            if (popups(s, i)->label.enabled) disable_popup_label(popups(s, i));
    } else if (flag == 2) {
        // A release outside closes the form only if this screen also saw the press, so a touch
        // begun elsewhere does not count.
        if (s->press_flag == 1 && !inside(s->bg_pic.scr_area, g_cur_mousex, g_cur_mousey)) {
            screen_pop1(nullptr);
            // Returns at once, because leaving the screen frees the record s points to.
            return 1;
        }
        s->press_flag = 0;
    }
    if (pic_button_action(&s->exit, flag) == 1) {
        screen_pop1(nullptr);
        return 1;
    }
    if (pic_button_action(&s->pre_page, flag) == 1) {
        turn_page(s, -1);
        return 0;
    }
    if (pic_button_action(&s->next_page, flag) == 1) {
        turn_page(s, 1);
        return 0;
    }
    if (pic_button_action(&s->submit, flag) == 1) {
        submit(s);
        return 0;
    }
    // The first field that reports a hit gets the pad, with its own limit from kFieldLimit.
    for (int i = 0; i < 8; i++) {
        if (textinput_action_cursor(fields(s, i), flag) == 1) {
            select_field(s, fields(s, i), kFieldLimit[i]);
            return 1;
        }
    }
    return 0;
}
