// Picture, tri-state and multi-state buttons.
#include <cstring>

#include "vexo_vga/widgets/vexo_button.h"

namespace {
// Highlight image, screen area, touch area: the tail every picture button record shares.
int read_hili_and_areas(FILE* fp, NEXUS_SurfaceHandle* hili, Rect* hili_area, Rect* scr, Rect* touch) {
    // The stream holds the image first, then the two areas, and the reads must keep that order.
    // The handle is stored before the check, so an image read ahead of a failing area stays in the
    // record for the destroy function.
    if ((*hili = widget_read_image(fp, hili_area)) == nullptr) return -1;
    if (widget_read_area(fp, scr) != 0 || widget_read_area(fp, touch) != 0) return -1;
    return 0;
}

// Grey over everything, else the highlight while highlighted, over what was drawn already.
void tri_overlay(const tri_pic_button_stru* b) {
    // Tests enable first, so a grey button shows no highlight even if hili_flag were still 1. Both
    // images go over the pixels already in scr_area, so the caller has to draw the base first.
    if (b->enable == 0) widget_blend_over(b->gray_sur, b->gray_src_area, b->scr_area);
    else if (b->hili_flag == 1) widget_blend_over(b->hili_sur, b->hili_src_area, b->scr_area);
}
}  // namespace

// ---- picture buttons ----
int create_pic_button_surface_fs_no_src(pic_button_stru* button_ptr, FILE* fp) {
    pic_button_stru* b = button_ptr;
    // Cleared ahead of the reads, so even a refused record starts neither highlighted nor armed.
    b->hili_flag = b->press_flag = 0;
    return read_hili_and_areas(fp, &b->hili_sur, &b->hili_src_area, &b->scr_area, &b->touch_area);
}

int create_pic_button_surface_fs(pic_button_stru* button_ptr, FILE* fp) {
    button_ptr->hili_flag = button_ptr->press_flag = 0;
    // The button's own normal image precedes the highlight image in the stream; the shared reader
    // then takes the rest of the record.
    if ((button_ptr->sur = widget_read_image(fp, &button_ptr->src_area)) == nullptr) return -1;
    return create_pic_button_surface_fs_no_src(button_ptr, fp);
}

int init_pic_button_style1(pic_button_stru* button_ptr, FILE* fp, NEXUS_SurfaceHandle surface, Rect* rect_ptr) {
    if (create_pic_button_surface_fs_no_src(button_ptr, fp) != 0) return -1;
    // The cut needs scr_area, which the reader above has just filled, so it cannot come earlier.
    // draw_func is set last and stays untouched when the read fails.
    widget_cut_image(&button_ptr->sur, &button_ptr->src_area, surface, button_ptr->scr_area, rect_ptr);
    button_ptr->draw_func = draw_pic_button_style1;
    return 0;
}

// Takes two cuts of the same size and place: the normal image from src_sur and the backdrop from
// dst_sur, so that the normal image can be blended over a separate background.
int init_pic_button_style2(pic_button_stru* button_ptr, FILE* fp, NEXUS_SurfaceHandle src_sur, Rect* src_area,
                           NEXUS_SurfaceHandle dst_sur, Rect* dst_area) {
    if (create_pic_button_surface_fs_no_src(button_ptr, fp) != 0) return -1;
    widget_cut_image(&button_ptr->sur, &button_ptr->src_area, src_sur, button_ptr->scr_area, src_area);
    widget_cut_image(&button_ptr->dst_sur, &button_ptr->dst_area, dst_sur, button_ptr->scr_area, dst_area);
    button_ptr->draw_func = draw_pic_button_style2;
    return 0;
}

int init_pic_button_style3(pic_button_stru* button_ptr, FILE* fp, NEXUS_SurfaceHandle surface, Rect* rect_ptr) {
    // Unlike styles 1 and 2, this record starts with an owned normal image, so only the backdrop
    // is cut and destroy_pic_button_surface is the matching release.
    if (create_pic_button_surface_fs(button_ptr, fp) != 0) return -1;
    widget_cut_image(&button_ptr->dst_sur, &button_ptr->dst_area, surface, button_ptr->scr_area, rect_ptr);
    button_ptr->draw_func = draw_pic_button_style3;
    return 0;
}

void draw_pic_button_style1(pic_button_stru* button_ptr) {
    const pic_button_stru* b = button_ptr;
    // The normal image serves as the backdrop of the highlight, so one blend gives the finished
    // picture. Without a highlight a plain copy is enough, since the image was cut together with
    // its background.
    if (b->hili_flag == 1) widget_blend(b->hili_sur, b->hili_src_area, b->sur, b->src_area, b->scr_area);
    else widget_copy(b->sur, b->src_area, b->scr_area);
    widget_publish(b->scr_area);
}

void draw_pic_button_style2(pic_button_stru* button_ptr) {
    const pic_button_stru* b = button_ptr;
    // The normal image is laid on the backdrop on every draw, which also wipes an earlier
    // highlight; the highlight is then added on top, so both images contribute.
    widget_blend(b->sur, b->src_area, b->dst_sur, b->dst_area, b->scr_area);
    if (b->hili_flag == 1) widget_blend_over(b->hili_sur, b->hili_src_area, b->scr_area);
    widget_publish(b->scr_area);
}

void draw_pic_button_style3(pic_button_stru* button_ptr) {
    const pic_button_stru* b = button_ptr;
    // Here the highlight replaces the normal image instead of covering it: exactly one of the two
    // is blended with the backdrop.
    if (b->hili_flag == 1) widget_blend(b->hili_sur, b->hili_src_area, b->dst_sur, b->dst_area, b->scr_area);
    else widget_blend(b->sur, b->src_area, b->dst_sur, b->dst_area, b->scr_area);
    widget_publish(b->scr_area);
}

int pic_button_action(pic_button_stru* button_ptr, int flag) { return widget_click_action(button_ptr, flag); }

void set_pic_button_unhili_surface(pic_button_stru* button_ptr, NEXUS_SurfaceHandle sur, Rect* src_area) {
    // Only the record changes; the new image shows at the next call of draw_func.
    widget_set_image(&button_ptr->sur, &button_ptr->src_area, sur, src_area);
}

void set_pic_button_dst_surface(pic_button_stru* button_ptr, NEXUS_SurfaceHandle dst_sur, Rect* dst_area) {
    widget_set_image(&button_ptr->dst_sur, &button_ptr->dst_area, dst_sur, dst_area);
}

// Leaves sur and dst_sur alone, because in styles 1 and 2 they belong to the screen whose
// background was cut.
void destroy_pic_button_surface_no_src(pic_button_stru* button_ptr) { widget_destroy_surface(&button_ptr->hili_sur); }

void destroy_pic_button_surface(pic_button_stru* button_ptr) {
    widget_destroy_surface(&button_ptr->sur);
    widget_destroy_surface(&button_ptr->hili_sur);
}

// ---- tri-state buttons ----
int create_tri_pic_button_surface_fs_no_src(tri_pic_button_stru* button_ptr, FILE* fp, char enable) {
    tri_pic_button_stru* b = button_ptr;
    b->hili_flag = b->press_flag = 0;
    b->enable = enable;
    // The grey image comes before the highlight image in a tri-state record. If it cannot be read,
    // nothing further is taken from the stream.
    if ((b->gray_sur = widget_read_image(fp, &b->gray_src_area)) == nullptr) return -1;
    return read_hili_and_areas(fp, &b->hili_sur, &b->hili_src_area, &b->scr_area, &b->touch_area);
}

int init_tri_pic_button_style1(tri_pic_button_stru* button_ptr, FILE* fp, char enable, NEXUS_SurfaceHandle surface,
                               Rect* rect_ptr) {
    if (create_tri_pic_button_surface_fs_no_src(button_ptr, fp, enable) != 0) return -1;
    widget_cut_image(&button_ptr->sur, &button_ptr->src_area, surface, button_ptr->scr_area, rect_ptr);
    button_ptr->draw_func = draw_tri_pic_button_style1;
    return 0;
}

int init_tri_pic_button_style2(tri_pic_button_stru* button_ptr, FILE* fp, char enable, NEXUS_SurfaceHandle src_sur,
                               Rect* src_area, NEXUS_SurfaceHandle dst_sur, Rect* dst_area) {
    if (create_tri_pic_button_surface_fs_no_src(button_ptr, fp, enable) != 0) return -1;
    widget_cut_image(&button_ptr->sur, &button_ptr->src_area, src_sur, button_ptr->scr_area, src_area);
    widget_cut_image(&button_ptr->dst_sur, &button_ptr->dst_area, dst_sur, button_ptr->scr_area, dst_area);
    button_ptr->draw_func = draw_tri_pic_button_style2;
    return 0;
}

void draw_tri_pic_button_style1(tri_pic_button_stru* button_ptr) {
    // Repaints the whole base first, so a grey or highlight layer from the previous draw does not
    // remain under the new one.
    widget_copy(button_ptr->sur, button_ptr->src_area, button_ptr->scr_area);
    tri_overlay(button_ptr);
    widget_publish(button_ptr->scr_area);
}

void draw_tri_pic_button_style2(tri_pic_button_stru* button_ptr) {
    const tri_pic_button_stru* b = button_ptr;
    widget_blend(b->sur, b->src_area, b->dst_sur, b->dst_area, b->scr_area);
    // The overlay must follow the blend, since it works on what scr_area holds by then; publishing
    // waits until both layers are in.
    tri_overlay(b);
    widget_publish(b->scr_area);
}

int tri_pic_button_action(tri_pic_button_stru* button_ptr, int flag) {
    // Returns before the click rule runs, so the flags of a button that is not enabled are not
    // updated here; tri_pic_button_change_gray_state therefore clears them itself.
    if (button_ptr->enable != 1) return 0;
    return widget_click_action(button_ptr, flag);
}

void tri_pic_button_change_gray_state(tri_pic_button_stru* button_ptr, char enable) {
    // Saves a redraw when callers set the same state repeatedly.
    if (button_ptr->enable == enable) return;
    button_ptr->enable = enable;
    // A finger may be down on the button when it turns grey. Without this the arming would outlast
    // the grey period, as the action ignores the release.
    if (enable == 0) button_ptr->hili_flag = button_ptr->press_flag = 0;
    // draw_func is set by the initialisers, so a record that has only been read changes state
    // without drawing.
    if (button_ptr->draw_func != nullptr) button_ptr->draw_func(button_ptr);
}

void set_tri_pic_button_unhili_surface(tri_pic_button_stru* button_ptr, NEXUS_SurfaceHandle sur, Rect* src_area) {
    widget_set_image(&button_ptr->sur, &button_ptr->src_area, sur, src_area);
}

void set_tri_pic_button_dst_surface(tri_pic_button_stru* button_ptr, NEXUS_SurfaceHandle dst_sur, Rect* dst_area) {
    widget_set_image(&button_ptr->dst_sur, &button_ptr->dst_area, dst_sur, dst_area);
}

void destroy_tri_pic_button_surface_no_src(tri_pic_button_stru* button_ptr) {
    widget_destroy_surface(&button_ptr->gray_sur);
    widget_destroy_surface(&button_ptr->hili_sur);
}

// ---- multi-state buttons ----
int init_pic_array_button_style1(pic_array_button_stru* button_ptr, int state_count, int init_state, FILE* fp,
                                 NEXUS_SurfaceHandle surface, Rect* rect_ptr) {
    pic_array_button_stru* b = button_ptr;
    // Zeroing makes a refused button harmless to the other functions: with sur null, drawing
    // returns at once and the deinit loop does not run.
    memset(b, 0, sizeof *b);
    b->draw_func = draw_pic_array_button_style1;
    // Checked before state_count is stored, so the allocation size and the loops below work with 1
    // to PIC_ARRAY_MAX_STATES.
    if (state_count <= 0 || state_count > PIC_ARRAY_MAX_STATES) return -1;
    b->state_count = state_count;
    b->state = init_state;
    // All four areas precede the images in the stream, because the image reads below take their
    // width and height from src_area and hili_src_area.
    if (widget_read_area(fp, &b->src_area) != 0 || widget_read_area(fp, &b->hili_src_area) != 0 ||
        widget_read_area(fp, &b->scr_area) != 0 || widget_read_area(fp, &b->touch_area) != 0)
        return -1;
    widget_cut_image(&b->dst_sur, &b->dst_area, surface, b->scr_area, rect_ptr);
    void* mem = nullptr;
    // One block holds both handle tables. With 3 states it has 6 entries: sur uses 0 to 2 and
    // hili_sur starts at entry 3.
    const size_t bytes = sizeof(NEXUS_SurfaceHandle) * 2 * (size_t)state_count;
    if (NEXUS_Memory_Allocate(bytes, nullptr, &mem) != 0 || mem == nullptr) return -1;
    // Null entries mark images not read yet, so deinit can release a button whose reading stopped
    // halfway.
    memset(mem, 0, bytes);
    b->sur = static_cast<NEXUS_SurfaceHandle*>(mem);
    b->hili_sur = b->sur + state_count;
    // A short or oversized image stops the reading: the button is refused, like the others.
    for (int i = 0; i < state_count; i++) {
        // Images alternate per state in the stream: normal 0, highlight 0, normal 1, highlight 1
        // and so on.
        if ((b->sur[i] = create_surface_fs(b->src_area.w, b->src_area.h, fp)) == nullptr) return -1;
        if ((b->hili_sur[i] = create_surface_fs(b->hili_src_area.w, b->hili_src_area.h, fp)) == nullptr) return -1;
    }
    return 0;
}

void draw_pic_array_button_style1(pic_array_button_stru* button_ptr) {
    const pic_array_button_stru* b = button_ptr;
    // init_state and later states are stored unchecked, so the range is enforced here: with 3
    // states, state 3 or -1 paints nothing.
    if (b->sur == nullptr || b->state < 0 || b->state >= b->state_count) return;
    if (b->hili_flag == 1) widget_blend(b->hili_sur[b->state], b->hili_src_area, b->dst_sur, b->dst_area, b->scr_area);
    else widget_blend(b->sur[b->state], b->src_area, b->dst_sur, b->dst_area, b->scr_area);
    widget_publish(b->scr_area);
}

int pic_array_button_action(pic_array_button_stru* button_ptr, int flag) {
    return widget_click_action(button_ptr, flag);
}

void change_pic_array_button_state(pic_array_button_stru* button_ptr, int state) {
    // Redraws even if the state is the same. A state out of range is kept, but the button's
    // picture does not change until a valid one is set.
    button_ptr->state = state;
    if (button_ptr->draw_func != nullptr) button_ptr->draw_func(button_ptr);
}

void set_pic_array_button_dst_surface(pic_array_button_stru* button_ptr, NEXUS_SurfaceHandle dst_sur,
                                      Rect* dst_area) {
    widget_set_image(&button_ptr->dst_sur, &button_ptr->dst_area, dst_sur, dst_area);
}

void deinit_pic_array_button_style1(pic_array_button_stru* button_ptr) {
    pic_array_button_stru* b = button_ptr;
    // Relies on state_count still being the value used for the allocation.
    for (int i = 0; b->sur != nullptr && i < b->state_count; i++) {
        widget_destroy_surface(&b->sur[i]);
        widget_destroy_surface(&b->hili_sur[i]);
    }
    // Frees the block that hili_sur points into as well, so hili_sur is only set to null and must
    // not be freed separately.
    widget_free(&b->sur);
    b->hili_sur = nullptr;
}
