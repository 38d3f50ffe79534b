// Integer bars.
#include "vexo_vga/widgets/vexo_integer_bar.h"

#include <cstdio>
#include <cstring>

#include "vexo_vga/3d_ui/vga_3th.h"

namespace {
// One part of the bar: its hit area, look and arming, and the step it takes.
struct Part {
    // The flags are references into the bar, so part_action changes the bar's own state although
    // Part is passed by value.
    const Rect& touch;
    int& hili;
    int& press;
    void (*draw)(int_bar_stru*);
    int step;
};

// 1 when the part fired and changed the value.
int part_action(int_bar_stru* bar, int flag, Part part) {
    // The highlight follows the pointer and is redrawn only when it flips, so a pointer at rest
    // causes no drawing.
    if (!valid_range(part.touch)) {
        if (part.hili == 1) {
            part.hili = 0;
            part.draw(bar);
        }
        return 0;
    }
    if (part.hili == 0) {
        part.hili = 1;
        part.draw(bar);
    }
    if (flag == 1) {
        part.press = 1;
    } else if (flag == 2 && part.press == 1) {
        part.press = 0;
        // Widened so that a value near the int limits cannot overflow. With value 95, step 10 and
        // max 100, next is 105 and the value stays 95.
        const long long next = (long long)bar->value + part.step;
        // A step out of the range only disarms.
        if (next >= bar->min_value && next <= bar->max_value) {
            bar->value = (int)next;
            draw_digit_style1(bar);
            return 1;
        }
    }
    return 0;
}

void draw_part(NEXUS_SurfaceHandle hili, const Rect& hili_area, NEXUS_SurfaceHandle normal, const Rect& normal_area,
               const Rect& scr, int hili_flag) {
    if (hili_flag == 1) widget_blend(hili, hili_area, normal, normal_area, scr);
    else widget_copy(normal, normal_area, scr);
    widget_publish(scr);
}
}  // namespace

int init_integer_bar_fs_no_src(int_bar_stru* b, FILE* fp, int value, int unit, int min, int max) {
    // Two images, five areas and two colours are read in file order. An image already read stays
    // in the bar when a later read fails, for deinit_integer_bar_no_src to release.
    if ((b->del_sur = widget_read_image(fp, &b->del_hili_area)) == nullptr) return -1;
    if ((b->add_sur = widget_read_image(fp, &b->add_hili_area)) == nullptr) return -1;
    if (widget_read_area(fp, &b->del_scr_area) != 0 || widget_read_area(fp, &b->add_scr_area) != 0 ||
        widget_read_area(fp, &b->digit_scr_area) != 0 || widget_read_area(fp, &b->del_touch_area) != 0 ||
        widget_read_area(fp, &b->add_touch_area) != 0 || widget_read_color(fp, &b->text_color) != 0 ||
        widget_read_color(fp, &b->text_border_color) != 0)
        return -1;
    // The highlight and press flags are not set here, so the record has to come in with them
    // cleared.
    b->value = value;
    b->unit = unit;
    b->min_value = min;
    b->max_value = max;
    return 0;
}

int init_integer_bar_style1(int_bar_stru* bar_ptr, FILE* fp, NEXUS_SurfaceHandle surface, Rect* rect_ptr, int value,
                            int unit, int min_value, int max_value) {
    // The step divides in set_integer_bar_value: a bar without a positive step is refused.
    if (unit <= 0 || init_integer_bar_fs_no_src(bar_ptr, fp, value, unit, min_value, max_value) != 0) return -1;
    int_bar_stru* b = bar_ptr;
    widget_cut_image(&b->del_src_sur, &b->del_src_area, surface, b->del_scr_area, rect_ptr);
    widget_cut_image(&b->add_src_sur, &b->add_src_area, surface, b->add_scr_area, rect_ptr);
    widget_cut_image(&b->digit_src_sur, &b->digit_src_area, surface, b->digit_scr_area, rect_ptr);
    bar_ptr->draw_func = draw_integer_bar_style1;
    return 0;
}

void draw_integer_bar_style1(int_bar_stru* int_bar) {
    draw_del_style1(int_bar);
    draw_add_style1(int_bar);
    draw_digit_style1(int_bar);
}

void draw_del_style1(int_bar_stru* b) {
    draw_part(b->del_sur, b->del_hili_area, b->del_src_sur, b->del_src_area, b->del_scr_area, b->del_hili_flag);
}

void draw_add_style1(int_bar_stru* b) {
    draw_part(b->add_sur, b->add_hili_area, b->add_src_sur, b->add_src_area, b->add_scr_area, b->add_hili_flag);
}

void draw_digit_style1(int_bar_stru* b) {
    const Rect& d = b->digit_scr_area;
    // Erases the old number first; otherwise a shorter one would leave old digits beside it.
    widget_copy(b->digit_src_sur, b->digit_src_area, d);
    char digits[16];
    snprintf(digits, sizeof digits, "%d", b->value);
    // Each character is half as wide as the area is high: 3 digits at height 40 take 60 pixels and
    // start 20 pixels into a 100-pixel area.
    const int width = (int)strlen(digits) * d.h / 2;
    draw_text_2_tbuf(digits, d.x + (d.w - width) / 2, d.y, width, d.h, b->text_color, b->text_border_color);
    widget_publish(d);
}

int integer_bar_action(int_bar_stru* b, int flag) {
    if (flag == 0) return 0;
    // When the minus part changes the value, the plus part is not looked at in this pass.
    if (part_action(b, flag, Part{b->del_touch_area, b->del_hili_flag, b->del_press_flag, draw_del_style1, -b->unit}))
        return 1;
    return part_action(b, flag, Part{b->add_touch_area, b->add_hili_flag, b->add_press_flag, draw_add_style1, b->unit});
}

int set_integer_bar_value(int_bar_stru* int_bar, int value) {
    const int_bar_stru* b = int_bar;
    if (b->unit <= 0 || value < b->min_value || value > b->max_value) return 1;
    // The grid starts at min_value, not at 0: with min 5 and unit 10, 25 is accepted and 30
    // refused.
    if (((long long)value - b->min_value) % b->unit != 0) return 1;
    int_bar->value = value;
    return 0;
}

void deinit_integer_bar_no_src(int_bar_stru* int_bar) {
    // Only the highlight images are owned; the cut images are borrowed from the background
    // surface.
    widget_destroy_surface(&int_bar->del_sur);
    widget_destroy_surface(&int_bar->add_sur);
}
