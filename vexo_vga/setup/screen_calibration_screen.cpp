// The touch calibration screen: four targets, the readings in raw units, the transform.
#include "vexo_vga/setup/screen_calibration_screen.h"

#include <cstring>

#include "core/settings/settings_store.h"
#include "core/log/vexo_debug.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/frame/touch_calibration.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/setup/setup_tab.h"

namespace {
constexpr int TARGETS = 4;

screen_calibration_stru* record_of(void* para) { return *static_cast<screen_calibration_stru**>(para); }

void free_widgets(screen_calibration_stru* s) {
    widget_destroy_surface(&s->dot_sur);
    disable_label(&s->tip);
    deinit_label(&s->tip);
    destroy_pic_button_surface_no_src(&s->back);
    setup_tab_top_free(&s->bg_pic, &s->head_tabbar, &s->exit);
}

// The picture comes last in the skin because its size is taken from the first target's place,
// which must have been read by then. On a failure the caller frees what was read so far.
int read_widgets(screen_calibration_stru* s, FILE* fp) {
    if (setup_tab_top_read(&s->bg_pic, &s->head_tabbar, &s->exit, fp, VGA_SETUP_SUB_SYS_SETUP) != 0) return -1;
    if (setup_read_buttons(&s->back, 1, fp, &s->bg_pic) != 0) return -1;
    Rect origin = s->bg_pic.scr_area;
    if (init_label_style1(&s->tip, fp, s->bg_pic.sur, &origin) != 0) return -1;
    for (int i = 0; i < TARGETS; i++)
        if (widget_read_area(fp, &s->dot_pos[i]) != 0) return -1;
    // One picture serves all four targets: they must have one size.
    for (int i = 1; i < TARGETS; i++)
        if (s->dot_pos[i].w != s->dot_pos[0].w || s->dot_pos[i].h != s->dot_pos[0].h) return -1;
    s->dot_sur = create_surface_fs(s->dot_pos[0].w, s->dot_pos[0].h, fp);
    return s->dot_sur != nullptr ? 0 : -1;
}

void draw_target(screen_calibration_stru* s, int i) {
    const Rect& place = s->dot_pos[i];
    const Rect picture = {0, 0, place.w, place.h};
    // The place is in screen coordinates, while widget_cut gives the matching part of the
    // background picture, so the dot is blended with the background that belongs under it.
    widget_blend(s->dot_sur, picture, s->bg_pic.sur, widget_cut(place, &s->bg_pic.scr_area), place);
    widget_publish(place);
}

void erase_target(screen_calibration_stru* s, int i) {
    const Rect& place = s->dot_pos[i];
    // A plain copy of the background, not a blend, so nothing of the dot remains.
    widget_copy(s->bg_pic.sur, widget_cut(place, &s->bg_pic.scr_area), place);
    widget_publish(place);
}

void set_tip(screen_calibration_stru* s, const char* text) { reset_and_draw_label_text(&s->tip, const_cast<char*>(text)); }

// The transform from the four readings; false (nothing changed) when the readings or the
// targets leave an axis without a scale or a result outside the int range.
bool compute(screen_calibration_stru* s) {
    const Rect* d = s->dot_pos;
    const Rect* c = s->click_pos;
    // Targets 0 and 2 form the left column, 1 and 3 the right; 0 and 1 the top row, 2 and 3 the
    // bottom. Each edge is the mean of its two readings: 400 and 410 give 405.
    const int left = (c[0].x + c[2].x) / 2, right = (c[1].x + c[3].x) / 2;
    const int top = (c[0].y + c[1].y) / 2, bottom = (c[2].y + c[3].y) / 2;
    // For each axis go the two mean readings, the distance between the targets, and the distance
    // of each target's centre from its nearer screen edge. With d[0].x = 100, d[1].x = 1140 and a
    // width of 40, these are 1040, 120 and 120, which add up to 1280. The sum holds because all
    // targets have one size.
    return touch_calibration_set({left, right, d[1].x - d[0].x, d[0].x + d[0].w / 2, (1280 - d[1].x) - d[1].w / 2, top,
                                  bottom, d[2].y - d[0].y, d[0].y + d[0].h / 2, (720 - d[2].y) - d[2].h / 2});
}

void finish(screen_calibration_stru* s) {
    if (!compute(s)) {
        // The previous calibration stays, in memory and in the file.
        DPRINTF(1, "touch calibration refused: readings (%d,%d) (%d,%d) (%d,%d) (%d,%d)", s->click_pos[0].x,
                s->click_pos[0].y, s->click_pos[1].x, s->click_pos[1].y, s->click_pos[2].x, s->click_pos[2].y,
                s->click_pos[3].x, s->click_pos[3].y);
        set_tip(s, modify_string[0]);
        return;
    }
    // Kept in memory either way: the words say whether the next start has it too.
    set_tip(s, touch_calibration_save() ? modify_string[1] : setting_unsaved_in_use_text());
    // The exit writes this pair back, so it must now hold the flags as they stand after the
    // calibration. After a refusal the pair from the entry stays, and the exit restores that.
    s->touch_type_bak = Rs232_touch_type;
    s->touch_type1_bak = Rs232_touch_type1;
}
}  // namespace

void init_screen_calibration_screen_para(screen_stru* scr) {
    *scr = screen_stru{vga_screen_calibration_entry, vga_screen_calibration_exit, vga_screen_calibration_action, nullptr,
                       SCREEN_ID_SETUP_SCREEN_CALIBRATION, nullptr};
}

int vga_screen_calibration_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void*) {
    if (flag == SCR_ENTRY_POP_AND_PUSH_FLAG) return 0;
    auto* s = static_cast<screen_calibration_stru*>(setup_record(flag, para, sizeof(screen_calibration_stru)));
    if (s == nullptr) return -1;
    if (flag == SCR_ENTRY_NEW_FLAG) {
        s->current_index = 0;
        // -1 marks that no flags have been saved. If the skin cannot be read, the mark stays and
        // the exit leaves the global flags alone.
        s->touch_type_bak = s->touch_type1_bak = -1;
    }
    FILE* fp = setup_skin_open("screen_calibration.pcx");
    if (fp == nullptr) return -1;
    const int read = read_widgets(s, fp);
    fclose(fp);
    if (read != 0) {
        DPRINTF(1, "screen_calibration.pcx: a record could not be read");
        free_widgets(s);
        return -1;
    }
    // The opening text is set for a new screen only; a return does not put it over what the tip
    // said last. current_index is likewise kept, so the calibration goes on at the target it had
    // reached.
    if (flag == SCR_ENTRY_NEW_FLAG) set_label_text(&s->tip, const_cast<char*>(setup_umsg[44]));
    enable_label(&s->tip);
    vga_draw_screen_calibration(s);
    // Saved once per record. On a later return the pair is already held, possibly renewed by
    // finish(), and must not be replaced.
    if (s->touch_type_bak == -1) {
        s->touch_type_bak = Rs232_touch_type;
        s->touch_type1_bak = Rs232_touch_type1;
    }
    // Both flags stay at 2 while the screen is up, and the exit puts the saved pair back. This
    // follows the save, which would otherwise record the 2.
    Rs232_touch_type = Rs232_touch_type1 = 2;
    return 0;
}

int vga_screen_calibration_exit(SCR_EXIT_FLAG_ENUM flag, void* para) {
    screen_calibration_stru* s = record_of(para);
    if (s != nullptr && setup_frees_widgets(flag)) {
        // Only flags the entry saved: the old ones, or the new ones after a completed calibration.
        if (s->touch_type_bak != -1) {
            Rs232_touch_type = s->touch_type_bak;
            Rs232_touch_type1 = s->touch_type1_bak;
        }
        free_widgets(s);
    }
    // The label itself goes only when the screen leaves the stack for good, not when its widgets
    // are merely freed. The record is released last because the steps before it still use s.
    if (s != nullptr && (flag == SCR_EXIT_EXIT_FLAG || flag == SCR_EXIT_POP_ONLY_FLAG)) destory_label(&s->tip);
    setup_free_record(flag, para);
    return 0;
}

void vga_draw_screen_calibration(void* para) {
    auto* s = static_cast<screen_calibration_stru*>(para);
    if (s->bg_pic.sur == nullptr) return;
    setup_tab_top_draw(&s->bg_pic, &s->head_tabbar, &s->exit);
    setup_draw_buttons(&s->back, 1);
    if (s->tip.enabled) s->tip.draw_func(&s->tip);
    // Once all four readings are taken the index is 4, and a redraw shows no target.
    if (s->current_index >= 0 && s->current_index < TARGETS) draw_target(s, s->current_index);
}

int vga_screen_calibration_action(void* para, int event) {
    screen_calibration_stru* s = record_of(para);
    const bool has_widgets = s != nullptr && s->bg_pic.sur != nullptr;
    if (setup_skinless_release(has_widgets, event, SCREEN_ID_SETUP_SCREEN_CALIBRATION)) return 1;
    if (!has_widgets) return 0;
    // Asked before the targets, so a release that leaves the screen is not stored as a reading.
    if (setup_screen_left(&s->exit, &s->back, &s->head_tabbar, event)) return 1;
    if (s->current_index > TARGETS - 1) return 0;
    if (event == 1) {
        s->pressed = 1;
        return 0;
    }
    if (event != 2) return 0;
    // A release counts only after a press seen by this screen. One whose press came earlier, as
    // when the finger was already down at the entry, is swallowed without a reading.
    if (s->pressed == 0) return 1;
    s->pressed = 0;
    const int i = s->current_index;
    // The pointer position is scaled so that 1280 across and 720 down both become 4096: x = 640
    // gives 2048, and so does y = 360. The product is formed in long long because an int would
    // overflow from a coordinate of 5243.
    s->click_pos[i].x = (int)((long long)g_cur_mousex * 409600 / 128000);
    s->click_pos[i].y = (int)((long long)g_cur_mousey * 409600 / 72000);
    erase_target(s, i);
    // The target is erased under its old index, then the index moves on. At 4 finish() has all
    // four readings, and later events can only leave the screen.
    s->current_index++;
    if (s->current_index < TARGETS) draw_target(s, s->current_index);
    else finish(s);
    return 1;
}
