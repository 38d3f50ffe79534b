// On/off switches.
#include "vexo_vga/widgets/vexo_switch.h"

#include "vexo_vga/3d_ui/vga_3th.h"

// Keeps an on/off switch as two images of equal size and draws the one for the current state over
// a backdrop cut from the page. Reading the record fills the images and areas, and
// init_switch_style1 then adds the backdrop and the draw function. switch_action pairs a
// pointer-down with the next pointer-up, flips the state and redraws.
int init_switch_fs(switch_stru* sw, FILE* fp, switch_state init_state) {
    Rect region;
    if (widget_read_area(fp, &region) != 0 || !widget_size_ok(region.w, region.h)) return -1;
    sw->src_area = region;
    if ((sw->off_sur = create_surface_fs(region.w, region.h, fp)) == nullptr) return -1;
    // If this image fails, off_sur stays in the record for deinit_switch_no_src to free.
    if ((sw->on_sur = create_surface_fs(region.w, region.h, fp)) == nullptr) return -1;
    if (widget_read_area(fp, &sw->scr_area) != 0 || widget_read_area(fp, &sw->off_touch_area) != 0 ||
        widget_read_area(fp, &sw->on_touch_area) != 0)
        return -1;
    sw->state = init_state;
    sw->press_flag = 0;
    return 0;
}

int init_switch_style1(switch_stru* sw, FILE* fp, NEXUS_SurfaceHandle surface, Rect* rect_ptr, switch_state state) {
    if (init_switch_fs(sw, fp, state) != 0) return -1;
    // Needs scr_area, so the record has to be read first.
    widget_cut_image(&sw->dst_sur, &sw->dst_area, surface, sw->scr_area, rect_ptr);
    sw->draw_func = draw_switch_style1;
    return 0;
}

void draw_switch_style1(switch_stru* sw) {
    widget_blend(sw->state == SWITCH_STATE_ON ? sw->on_sur : sw->off_sur, sw->src_area, sw->dst_sur, sw->dst_area,
                 sw->scr_area);
    widget_publish(sw->scr_area);
}

int switch_action(switch_stru* sw, int flag) {
    if (flag == 1) {
        sw->press_flag = 1;
        return 0;
    }
    // A release counts only after a press, and it is the release whose position is tested.
    if (flag != 2 || sw->press_flag != 1) return 0;
    sw->press_flag = 0;
    // Each state looks only at the other state's area: a switch that is on, released over
    // on_touch_area, stays on and returns 0.
    if (sw->state == SWITCH_STATE_OFF && valid_range(sw->on_touch_area)) sw->state = SWITCH_STATE_ON;
    else if (sw->state == SWITCH_STATE_ON && valid_range(sw->off_touch_area)) sw->state = SWITCH_STATE_OFF;
    else return 0;
    if (sw->draw_func != nullptr) sw->draw_func(sw);
    return 1;
}

void deinit_switch_no_src(switch_stru* sw) {
    widget_destroy_surface(&sw->on_sur);
    widget_destroy_surface(&sw->off_sur);
}
