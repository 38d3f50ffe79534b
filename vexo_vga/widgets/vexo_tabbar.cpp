// Tab bars.
#include "vexo_vga/widgets/vexo_tabbar.h"

#include <cstring>

#include "vexo_vga/3d_ui/vga_3th.h"

namespace {
// Most options a bar may have: far more than fit across the screen.
constexpr int MAX_OPTIONS = 64;

// Also turns away -1, which hili_opt and press_opt hold when there is no such option.
bool valid_opt(const tabbar_stru* t, int opt) { return t->opts != nullptr && opt >= 0 && opt < t->opt_count; }

// Allocates the option array cleared, so that freeing a bar whose reading stopped early
// touches only the images that were made.
int allocate_options(tabbar_stru* t, int count) {
    // Emptied before the count is checked, so a refused count leaves a bar that drawing and
    // freeing pass over.
    t->opts = nullptr;
    t->opt_count = 0;
    if (count <= 0 || count > MAX_OPTIONS) return -1;
    void* mem = nullptr;
    const size_t bytes = sizeof(tabbar_opt_stru) * (size_t)count;
    if (NEXUS_Memory_Allocate(bytes, nullptr, &mem) != 0 || mem == nullptr) return -1;
    memset(mem, 0, bytes);
    t->opts = static_cast<tabbar_opt_stru*>(mem);
    // Set only after the allocation succeeded, so a count above 0 goes with a real array.
    t->opt_count = count;
    return 0;
}

// One option's record; with_normal reads its own normal image first.
int read_option(tabbar_opt_stru* o, FILE* fp, bool with_normal) {
    // Each image handle goes straight into the option, so whatever was made before a failure can
    // still be destroyed through the bar.
    if (with_normal && (o->sur = widget_read_image(fp, &o->src_area)) == nullptr) return -1;
    if ((o->hili_sur = widget_read_image(fp, &o->hili_src_area)) == nullptr) return -1;
    if (widget_read_area(fp, &o->scr_area) != 0 || widget_read_area(fp, &o->touch_area) != 0) return -1;
    return 0;
}

int read_options(tabbar_stru* t, FILE* fp, bool with_normal) {
    if (t->opts == nullptr) return -1;
    for (int i = 0; i < t->opt_count; i++)
        if (read_option(&t->opts[i], fp, with_normal) != 0) return -1;
    return 0;
}

// Skips bars without a draw function, which init_tabbar_fs_no_src does not set, and option numbers
// out of range. current_opt is stored unchecked, so it may be -1 for a bar with nothing selected.
void redraw(tabbar_stru* t, int opt) {
    if (t->draw_opt_fuc != nullptr && valid_opt(t, opt)) t->draw_opt_fuc(t, opt);
}

// normal_too must be false for bars whose normal images are borrowed, such as those cut from the
// page background; destroying them would take the page's surface away.
void destroy_images(tabbar_stru* t, bool normal_too) {
    for (int i = 0; t->opts != nullptr && i < t->opt_count; i++) {
        widget_destroy_surface(&t->opts[i].hili_sur);
        if (normal_too) widget_destroy_surface(&t->opts[i].sur);
    }
}
}  // namespace

int init_tabbar_style1(tabbar_stru* tab_ptr, FILE* fp, NEXUS_SurfaceHandle surface, Rect* rect_ptr, int count,
                       int init_opt) {
    // The cut below needs each option's scr_area, so the whole record is read first.
    if (init_tabbar_fs_no_src(tab_ptr, fp, count, init_opt) != 0) return -1;
    for (int i = 0; i < tab_ptr->opt_count; i++) {
        tabbar_opt_stru& o = tab_ptr->opts[i];
        widget_cut_image(&o.sur, &o.src_area, surface, o.scr_area, rect_ptr);
    }
    tab_ptr->draw_opt_fuc = draw_tabbar_opt_style1;
    return 0;
}

int init_tabbar_fs_no_src(tabbar_stru* tabbar_ptr, FILE* fp, int opt_count, int init_opt) {
    tabbar_ptr->current_opt = init_opt;
    tabbar_ptr->hili_opt = tabbar_ptr->press_opt = -1;
    if (allocate_options(tabbar_ptr, opt_count) != 0) return -1;
    return create_tabbar_surface_fs_no_src(tabbar_ptr, fp);
}

int create_tabbar_surface_fs_no_src(tabbar_stru* tabbar_ptr, FILE* fp) { return read_options(tabbar_ptr, fp, false); }

// Here each option reads its own normal image, so the bar owns both images and is freed with
// deinit_tabbar, not the no_src form.
int init_tabbar_fs(tabbar_stru* tabbar_ptr, FILE* fp, int opt_count) {
    tabbar_ptr->current_opt = 0;
    tabbar_ptr->hili_opt = tabbar_ptr->press_opt = -1;
    if (allocate_options(tabbar_ptr, opt_count) != 0) return -1;
    tabbar_ptr->draw_opt_fuc = draw_tabbar_opt_style1;
    return create_tabbar_surface_fs(tabbar_ptr, fp);
}

int create_tabbar_surface_fs(tabbar_stru* tabbar_ptr, FILE* fp) { return read_options(tabbar_ptr, fp, true); }

void set_tabbar_unhili_surface(tabbar_stru* tabbar_ptr, int opt, NEXUS_SurfaceHandle sur, Rect* src_area) {
    if (valid_opt(tabbar_ptr, opt))
        widget_set_image(&tabbar_ptr->opts[opt].sur, &tabbar_ptr->opts[opt].src_area, sur, src_area);
}

void set_tabbar_dst_surface(tabbar_stru* tabbar_ptr, int opt, NEXUS_SurfaceHandle dst_sur, Rect* dst_area) {
    if (valid_opt(tabbar_ptr, opt))
        widget_set_image(&tabbar_ptr->opts[opt].dst_sur, &tabbar_ptr->opts[opt].dst_area, dst_sur, dst_area);
}

// Only stores the number; the screen changes at the next draw.
void set_tabbar_current_item(tabbar_stru* tabbar_ptr, int select_opt) { tabbar_ptr->current_opt = select_opt; }

void set_tabbar_opt(tabbar_stru* tabbar_ptr, int opt) { tabbar_ptr->current_opt = opt; }

void draw_tabbar(tabbar_stru* tabbar_ptr) {
    for (int i = 0; i < tabbar_ptr->opt_count; i++) redraw(tabbar_ptr, i);
}

void draw_tabbar_opt_style1(tabbar_stru* tabbar_ptr, int opt) {
    if (!valid_opt(tabbar_ptr, opt)) return;
    const tabbar_opt_stru& o = tabbar_ptr->opts[opt];
    // The option under the pointer and the selected one look alike. The normal image serves as the
    // backdrop of the highlighted one; dst_sur is not used here.
    if (opt == tabbar_ptr->hili_opt || opt == tabbar_ptr->current_opt)
        widget_blend(o.hili_sur, o.hili_src_area, o.sur, o.src_area, o.scr_area);
    else
        widget_copy(o.sur, o.src_area, o.scr_area);
    widget_publish(o.scr_area);
}

int tabbar_action(tabbar_stru* tabbar_ptr, int flag, int* ori_opt) {
    tabbar_stru* t = tabbar_ptr;
    if (flag == 0 || t->opts == nullptr) return -1;
    int i = -1;
    // Where touch areas overlap, the lowest option number wins; i stays -1 when the pointer is
    // over none.
    for (int k = 0; k < t->opt_count && i < 0; k++)
        if (valid_range(t->opts[k].touch_area)) i = k;
    if (i != t->hili_opt) {
        const int h = t->hili_opt;
        // Changed before the redraws because the draw function reads it. With option 0 selected,
        // moving from 1 to 2 draws 1 normal and 2 highlighted. An option that is left while
        // selected keeps its highlight and needs no redraw.
        t->hili_opt = i;
        if (h >= 0 && h != t->current_opt) redraw(t, h);
        if (i >= 0) redraw(t, i);
    }
    if (flag == 1) {
        t->press_opt = i;
        return -1;
    }
    // A selection needs press and release on the same option; clicking the one already selected
    // returns -1.
    if (flag == 2 && i >= 0 && i == t->press_opt && i != t->current_opt) {
        t->press_opt = -1;
        const int previous = t->current_opt;
        if (ori_opt != nullptr) *ori_opt = previous;
        // Must change before the redraw, or the previous option would be drawn highlighted again.
        // The new one needs no redraw, being highlighted already as the option under the pointer.
        t->current_opt = i;
        redraw(t, previous);
        return i;
    }
    t->press_opt = -1;
    return -1;
}

int destroy_tabbar_surface_no_src(tabbar_stru* tabbar_ptr) {
    destroy_images(tabbar_ptr, false);
    return 0;
}

int deinit_tabbar_no_src(tabbar_stru* tabbar_ptr) {
    // The images go first, because their handles are kept in the array freed next.
    destroy_tabbar_surface_no_src(tabbar_ptr);
    widget_free(&tabbar_ptr->opts);
    tabbar_ptr->opt_count = 0;
    return 0;
}

int destroy_tabbar_surface(tabbar_stru* tabbar_ptr) {
    destroy_images(tabbar_ptr, true);
    return 0;
}

int deinit_tabbar(tabbar_stru* tabbar_ptr) {
    destroy_tabbar_surface(tabbar_ptr);
    widget_free(&tabbar_ptr->opts);
    tabbar_ptr->opt_count = 0;
    return 0;
}
