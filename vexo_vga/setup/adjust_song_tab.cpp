// The per-song volume tab: the number typed on a keypad that greys the digits no song number
// continues, the volume bar, the confirm that stores the song's own volume, and the song lists'
// backup and restore views.
#include "vexo_vga/setup/adjust_song_tab.h"

#include <cstdio>
#include <cstring>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/catalogue_lock.h"
#include "core/catalogue/own_volume.h"
#include "core/catalogue/song_data.h"
#include "core/settings/settings_store.h"
#include "strings/song_missing_strings.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/setup/song_list_backup.h"
#include "tv_ui/setup/song_volume.h"
#include "vexo_vga/frame/vga_frame.h"

namespace {
// Under the view buttons, inside the tab's panel.
constexpr Rect POPUP_PLACE = {200, 471, 240, 32};
constexpr unsigned WHITE = 0xFFFFFFFFu, BLACK = 0xFF000000u;
// The array song_no has nine bytes: these eight digits and the terminator. Raising this number
// needs a larger array there.
constexpr int NUMBER_DIGITS = 8;
constexpr int VOLUME_START = 100, VOLUME_STEP = 5, VOLUME_MIN = 10, VOLUME_MAX = 100;
enum View { VOLUME = 0, BACKUP = 1, RESTORE = 2 };

// The array order is the numbering of View, so an index found by a loop over the buttons can be
// used directly as the view chosen. The skin stores the buttons in the same order.
pic_button_stru* view_button(adjust_song_stru* t, int i) {
    pic_button_stru* b[3] = {&t->vol_adjust, &t->bak_sheet, &t->restore_sheet};
    return b[i];
}

// The keys in reading order: the digits, delete, clear, confirm.
constexpr int KEY_DEL = 10, KEY_DEL_ALL = 11, KEY_CONFIRM = 12, KEY_COUNT = 13;
// Indexes 0 to 9 are the digit keys by value, 10 to 12 the other three. Reading the skin, drawing,
// clicking and freeing all walk this one order, so it must match the skin's.
tri_pic_button_stru* key(adjust_song_stru* t, int i) {
    if (i < 10) return &t->digit[i];
    tri_pic_button_stru* others[3] = {&t->del, &t->del_all, &t->confirm};
    return others[i - 10];
}

// Where a screen rectangle lies on the background surface.
Rect on_background(const adjust_song_stru* t, const Rect& screen) {
    // Screen and surface differ by the picture's screen origin and its source origin. With the
    // picture at screen x 100 and source x 0, a rectangle at screen x 300 lies at surface x 200;
    // the size is unchanged.
    const Rect& bg = t->bg_pic.scr_area;
    return Rect{screen.x - bg.x + t->bg_pic.src_area.x, screen.y - bg.y + t->bg_pic.src_area.y, screen.w, screen.h};
}

// The panel's area of the background: the panel over the plain background (view 0), or the
// plain background alone (views 1 and 2).
void draw_vol_adjusting_bg(adjust_song_stru* t) {
    pic_stru& panel = t->adjust_vol_bg;
    if (panel.sur == nullptr || t->adjust_vol_bak == nullptr) return;
    const Rect at = on_background(t, panel.scr_area);
    // The kept background goes down first, which wipes the earlier blend. Blending the panel again
    // over itself would make its translucent parts denser with every redraw.
    vga_copy(&t->adjust_vol_bak, 0, 0, &t->bg_pic.sur, at.x, at.y, at.w, at.h);
    if (t->select != VOLUME) return;
    const Rect& s = panel.src_area;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &panel.sur, s.x, s.y, s.w, s.h, &t->bg_pic.sur, at.x, at.y, at.w, at.h,
                     &t->bg_pic.sur, at.x, at.y, at.w, at.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}

// Used both for closing the tab and as the cleanup handed to the skin reader, so it may meet a
// state that was read partly. It relies on init having zeroed the structure first. The background
// picture, from which the widgets were made, goes last.
void free_widgets(adjust_song_stru* t) {
    disable_popup_label(&t->pop_label);
    deinit_popup_label(&t->pop_label);
    deinit_integer_bar_no_src(&t->vol_bar);
    for (int i = 0; i < KEY_COUNT; i++) destroy_tri_pic_button_surface_no_src(key(t, i));
    for (label_stru* l : {&t->song_no_label, &t->tip_label}) {
        destory_label(l);
        deinit_label(l);
    }
    widget_destroy_surface(&t->adjust_vol_bak);
    destroy_pic_surface(&t->adjust_vol_bg);
    for (int i = 0; i < 3; i++) destroy_pic_button_surface_no_src(view_button(t, i));
    setup_tab_top_free(&t->bg_pic, &t->head_tabbar, &t->exit);
}

// The panel: its surface read, the background under it kept, the panel blended into the
// background (the keys' normal looks are cut from there).
int read_panel(adjust_song_stru* t, FILE* fp) {
    pic_stru& panel = t->adjust_vol_bg;
    if (create_pic_surface_fs(&panel, fp) != 0) return -1;
    set_pic_dst(&panel, nullptr, nullptr);
    const Rect at = on_background(t, panel.scr_area);
    t->adjust_vol_bak = create_common_surface(at.w, at.h);
    if (t->adjust_vol_bak == nullptr) return -1;
    // The clean background must be copied before the panel is blended in, because every later
    // redraw starts from this copy. The view is still 0 here, so the draw that follows does blend
    // the panel.
    vga_copy(&t->bg_pic.sur, at.x, at.y, &t->adjust_vol_bak, 0, 0, at.w, at.h);
    draw_vol_adjusting_bg(t);
    return 0;
}

int read_widgets(adjust_song_stru* t, FILE* fp) {
    // The file is read as one stream, so the order of the calls here is the order of the records
    // in the skin. Moving, adding or dropping one shifts everything read after it.
    if (setup_tab_top_read(&t->bg_pic, &t->head_tabbar, &t->exit, fp, VGA_SETUP_SUB_ADJUST_SONG) != 0) return -1;
    Rect origin = t->bg_pic.scr_area;
    for (int i = 0; i < 3; i++)
        if (init_pic_button_style1(view_button(t, i), fp, t->bg_pic.sur, &origin) != 0) return -1;
    if (init_label_style1(&t->tip_label, fp, t->bg_pic.sur, &origin) != 0) return -1;
    // The panel has to be in the background before the number label, the keys and the bar are set
    // up, since they are given that surface.
    if (read_panel(t, fp) != 0) return -1;
    if (init_label_style1(&t->song_no_label, fp, t->bg_pic.sur, &origin) != 0) return -1;
    t->song_no_label.shows_tail = 1;  // the number as it is typed
    // Nothing is typed yet, so the mask marks the first digits of all song numbers. Those digit
    // keys start enabled; delete, clear and confirm start grey because there is no number to act
    // on.
    get_song_no_mask(g_SongData, g_local_song_cnt, t->song_no, t->mask);
    for (int i = 0; i < KEY_COUNT; i++) {
        const char enable = i < 10 ? t->mask[i] : 0;
        if (init_tri_pic_button_style1(key(t, i), fp, enable, t->bg_pic.sur, &origin) != 0) return -1;
    }
    return init_integer_bar_style1(&t->vol_bar, fp, t->bg_pic.sur, &origin, VOLUME_START, VOLUME_STEP, VOLUME_MIN,
                                   VOLUME_MAX);
}

void show(adjust_song_stru* t, const char* text) { reset_popup_label_enable(&t->pop_label, const_cast<char*>(text)); }

void draw_number(adjust_song_stru* t) { reset_and_draw_label_text(&t->song_no_label, t->song_no); }

void draw_bar(adjust_song_stru* t) {
    if (t->vol_bar.draw_func != nullptr) t->vol_bar.draw_func(&t->vol_bar);
}

// The number changed: its label, the greying rule.
void number_changed(adjust_song_stru* t) {
    draw_number(t);
    key_gray(t);
}

// Eight digits: the bar takes the song's own volume (none: 100); a byte that is no bar value
// leaves the bar as it was.
void show_song_volume(adjust_song_stru* t) {
    // A number that is not found leaves the bar alone. The lookup needs all eight digits, which is
    // why the caller waits for the last one.
    const int i = search_song_by_no(g_SongData, (int)g_local_song_cnt, t->song_no);
    if (i < 0) return;
    const unsigned char own = song_own_volume(g_SongData[i].Reserved[0]);
    // A song without a volume of its own shows as 100, while a stored 85 shows as 85.
    const int value = own == OWN_VOLUME_NONE ? VOLUME_START : own;
    if (set_integer_bar_value(&t->vol_bar, value) == 0) draw_bar(t);
}

void confirm(adjust_song_stru* t) {
    // The number is looked up again at this moment instead of keeping an index from the typing, as
    // the catalogue may have changed in between.
    const int i = search_song_by_no(g_SongData, (int)g_local_song_cnt, t->song_no);
    bool stored = true;
    if (i >= 0) {
        // Copied out of the widget so that the change captures a plain value. The bar's range of
        // 10 to 100 fits a char.
        const char volume = (char)t->vol_bar.value;
        stored = store_song_change(i, [volume](SONGDATA& s) { s.Reserved[0] = volume; });
    }
    // Keypad and bar go back to their starting state whether or not the song was stored, ready for
    // the next number. The index and the result were taken before this, so the message still fits
    // the old number.
    t->song_no[0] = '\0';
    number_changed(t);
    set_integer_bar_value(&t->vol_bar, VOLUME_START);
    draw_bar(t);
    // A number gone from the catalogue since it was typed stored nothing.
    show(t, i < 0 ? No_SongFindMsg[0] : stored ? setup_umsg[32] : setting_unsaved_text());
}

void use_key(adjust_song_stru* t, int k) {
    const size_t n = strlen(t->song_no);
    if (k < 10) {
        // Past this check n is at most 7, so the terminator written at n + 1 lands at index 8 at
        // the furthest, the last byte of song_no.
        if (n >= NUMBER_DIGITS) return;
        t->song_no[n] = (char)('0' + k);
        t->song_no[n + 1] = '\0';
        number_changed(t);
        // The bar is loaded once, on the digit that completes the number. Deleting digits does not
        // touch the bar; it takes a new value when an eighth digit is typed again or the number is
        // confirmed.
        if (n + 1 == NUMBER_DIGITS) show_song_volume(t);
    } else if (k == KEY_DEL) {
        // With nothing typed there is no digit to remove, and the check keeps n - 1 from wrapping
        // below zero.
        if (n > 0) t->song_no[n - 1] = '\0';
        number_changed(t);
    } else if (k == KEY_DEL_ALL) {
        t->song_no[0] = '\0';
        number_changed(t);
    } else {
        confirm(t);
    }
}

// A backup or restore view: the panel gone, the in-progress text while the copies run.
void busy(adjust_song_stru* t, int view) {
    // The view is set before the redraw because the redraw decides by it whether the panel and
    // keys appear. The text comes after, so it lands on the finished background.
    t->select = view;
    draw_adjust_song_sub_screen(t);
    reset_and_draw_label_text(&t->tip_label, const_cast<char*>(PROCESSING[0]));
}

void backup(adjust_song_stru* t) {
    // The copy runs inside this call, so the in-progress text has to be on the screen before it
    // starts. It is taken down again before the outcome is shown.
    busy(t, BACKUP);
    ListCopyWhy why;
    const ListCopy result = song_lists_backup(&why);
    disable_label(&t->tip_label);
    show(t, result == ListCopy::Done ? BackUpOkMsg[0] : setup_umsg[42]);
    // Under the outcome, until another view is chosen: why it failed.
    if (why != ListCopyWhy::None) reset_and_draw_label_text(&t->tip_label, const_cast<char*>(list_copy_why_text(why)));
}

void restore(adjust_song_stru* t) {
    busy(t, RESTORE);
    // Created before the lists are replaced, and asked for its count after the reload. Keep both
    // ends of that order when moving code here.
    const RestoredSongs restored;
    ListCopyWhy why;
    const ListCopy result = song_lists_restore(&why);
    int without_file = 0;
    // Without a backup or a drive the reload is skipped. Other failures still reload, because part
    // of the lists may have been replaced already.
    if (result != ListCopy::NoBackup && why != ListCopyWhy::NoDrive) {
        // The catalogue, the singers and the fonts follow the lists at once, whatever came back.
        song_lists_reload(true);
        Close_FNT();
        Open_FNT();
        without_file = restored.without_file();
    }
    disable_label(&t->tip_label);
    show(t, result == ListCopy::NoBackup ? setup_umsg[6] : result == ListCopy::Done ? ResumeOk[0] : setup_umsg[43]);
    // Under the outcome, until another view is chosen: why it failed, how many restored songs
    // have no file.
    char line[128] = "";
    if (without_file > 0) snprintf(line, sizeof line, song_missing_msg[1], without_file);
    if (why != ListCopyWhy::None) {
        char both[128];
        // Both formats take two strings, so one argument list serves either. With reason A and
        // count text B the line becomes "A  B"; with no count text it is just A. The result is
        // built in a second buffer because line is also an input, and snprintf must not write over
        // its own source.
        snprintf(both, sizeof both, line[0] != '\0' ? "%s  %s" : "%s%s", list_copy_why_text(why), line);
        memcpy(line, both, sizeof line);
    }
    if (line[0] != '\0') reset_and_draw_label_text(&t->tip_label, line);
}

// The tab returns as if freshly opened: no digits, the bar at 100. The view and the values are set
// first, so a single redraw at the end shows them.
void back_to_volume(adjust_song_stru* t) {
    disable_label(&t->tip_label);
    t->select = VOLUME;
    t->song_no[0] = '\0';
    key_gray(t);
    set_integer_bar_value(&t->vol_bar, VOLUME_START);
    draw_adjust_song_sub_screen(t);
}
}  // namespace

// The mask must have room for ten entries. With "12" typed and the numbers 12345678 and 12900001
// in the catalogue, entries 3 and 9 become 1 and the other eight stay 0.
void get_song_no_mask(const SONGDATA* song_data, unsigned int song_count, const char* song_no, char* mask) {
    memset(mask, 0, 10);
    const size_t n = strnlen(song_no, NUMBER_DIGITS);
    // A complete number has no next digit, so the mask stays all zero and key_gray greys the ten
    // digits.
    if (n >= NUMBER_DIGITS || song_data == nullptr) return;
    int marked = 0;
    for (unsigned int i = 0; i < song_count; i++) {
        const char* no = song_data[i].SongNo;
        // With nothing typed n is 0 and the comparison matches every record, which yields the set
        // of first digits.
        if (memcmp(no, song_no, n) != 0) continue;
        // The subtraction is turned into an unsigned value, so a character below '0' becomes a
        // huge number. One test against 9 then rejects everything that is not a digit.
        const unsigned d = (unsigned)(no[n] - '0');
        if (d > 9 || mask[d] != 0) continue;
        mask[d] = 1;
        if (++marked == 10) return;
    }
}

// Recomputes the mask from song_no, so it has to run after the text has changed. Code that edits
// song_no without calling it leaves the keys in the state of the old number.
void key_gray(adjust_song_stru* para_ptr) {
    adjust_song_stru* t = para_ptr;
    get_song_no_mask(g_SongData, g_local_song_cnt, t->song_no, t->mask);
    const size_t n = strlen(t->song_no);
    for (int i = 0; i < 10; i++) tri_pic_button_change_gray_state(&t->digit[i], t->mask[i]);
    tri_pic_button_change_gray_state(&t->del, n > 0 ? 1 : 0);
    tri_pic_button_change_gray_state(&t->del_all, n > 0 ? 1 : 0);
    tri_pic_button_change_gray_state(&t->confirm, n == NUMBER_DIGITS ? 1 : 0);
}

int init_adjust_song_sub_screen(void* para, void* data) {
    auto* t = static_cast<adjust_song_stru*>(para);
    // Sets the view to 0, the number to empty and the surface handles to null before anything can
    // fail. The drawing and action code tests the background handle to tell whether a skin was
    // read.
    memset(t, 0, sizeof *t);
    setup_free_pop_data(data);
    if (setup_tab_read_skin(t, "adjust_song.pcx", read_widgets, free_widgets) != 0) return -1;
    set_label_text(&t->song_no_label, t->song_no);
    enable_label(&t->song_no_label);
    setup_popup_init(&t->pop_label, &t->bg_pic, POPUP_PLACE, WHITE, BLACK);
    draw_adjust_song_sub_screen(t);
    return 0;
}

int deinit_adjust_song_sub_screen(void* para) {
    auto* t = static_cast<adjust_song_stru*>(para);
    free_widgets(t);
    // Clears the handles just freed, so a later draw finds no background and returns.
    memset(t, 0, sizeof *t);
    return 0;
}

void draw_adjust_song_sub_screen(void* para) {
    auto* t = static_cast<adjust_song_stru*>(para);
    if (t->bg_pic.sur == nullptr) return;
    // The background is rebuilt first and the widgets go on top of it; the popup is last so that
    // nothing covers it.
    draw_vol_adjusting_bg(t);
    setup_tab_top_draw(&t->bg_pic, &t->head_tabbar, &t->exit);
    setup_draw_buttons(&t->vol_adjust, 1);
    setup_draw_buttons(&t->bak_sheet, 1);
    setup_draw_buttons(&t->restore_sheet, 1);
    if (t->select == VOLUME) {
        draw_label_style1(&t->song_no_label);
        for (int i = 0; i < KEY_COUNT; i++)
            if (key(t, i)->draw_func != nullptr) key(t, i)->draw_func(key(t, i));
        draw_bar(t);
    }
    if (t->tip_label.enabled) draw_label_style1(&t->tip_label);
    if (t->pop_label.label.enabled) draw_popup_label_style1(&t->pop_label);
}

int adjust_song_action(void* para, int event, setup_sub_ret_stru* ret) {
    auto* t = static_cast<adjust_song_stru*>(para);
    // Runs before the test for a skin, so the tab bar and the exit button still get events when
    // the skin could not be read.
    if (setup_tab_top_action(&t->bg_pic, &t->head_tabbar, &t->exit, &t->pop_label, event, ret) == 1) return 1;
    if (t->bg_pic.sur == nullptr) return 0;
    int view = -1;
    // Every button gets the event even after one has reported a click, so each can follow presses
    // and releases. The lowest index wins.
    for (int i = 0; i < 3; i++)
        if (pic_button_action(view_button(t, i), event) == 1 && view < 0) view = i;
    if (view == BACKUP) {
        backup(t);
        return 1;
    }
    if (view == RESTORE) {
        restore(t);
        return 1;
    }
    // In the backup and restore views the keypad and the bar get no events. The one way on from
    // here, apart from starting a copy again, is the volume button.
    if (t->select != VOLUME) {
        if (view != VOLUME) return 0;
        back_to_volume(t);
        return 1;
    }
    int clicked = -1;
    for (int i = 0; i < KEY_COUNT; i++)
        if (tri_pic_button_action(key(t, i), event) == 1 && clicked < 0) clicked = i;
    if (clicked >= 0) {
        use_key(t, clicked);
        return 1;
    }
    // The bar answers once a full number is typed. Moving it changes the bar alone; the song's
    // volume is written by confirm.
    if (strlen(t->song_no) == NUMBER_DIGITS && integer_bar_action(&t->vol_bar, event) == 1) draw_bar(t);
    return 0;
}
