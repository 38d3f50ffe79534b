// Labels and pop-up labels.
#include "vexo_vga/widgets/vexo_label.h"

#include <algorithm>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_text.h"

namespace {
// Width of the text surface and the most bytes the label shows.
int surface_width(const label_stru* l) { return l->scr_area.w * 32 / l->scr_area.h; }
// Text is rendered 32 pixels high and 16 wide per byte, then scaled to the label's height. A
// 200x40 label has a surface 160 pixels wide and fits 10 bytes, which fill it exactly.
int fit_bytes(const label_stru* l) { return l->scr_area.w * 2 / l->scr_area.h; }
// Has to pass before the two helpers above are used, since both divide by the height.
bool area_ok(const Rect& r) { return widget_size_ok(r.w, r.h); }

// The pop-ups' clock: wall-clock milliseconds, wrapping at 2^32.
unsigned int now_ms() { return (unsigned int)vga_now_ms(); }

// Renders the text from byte start into the label's own surface.
void render(label_stru* l, int start) {
    if (l->sur == nullptr) return;
    NEXUS_SurfaceMemory mem;
    NEXUS_Surface_GetMemory(l->sur, &mem);
    uint32_t* pixels = static_cast<uint32_t*>(mem.buffer);
    show_str32v_string(l->text_color, l->text_border_color, l->text + start, pixels, pixels, surface_width(l));
    NEXUS_Surface_Flush(l->sur);
}

// Removes the previous text; set_label_text relies on it, because a shorter or narrowed text does
// not cover the whole surface.
void clear_surface(label_stru* l) {
    if (l->sur != nullptr) vga_3th_surface_fill(&l->sur, Rect{0, 0, surface_width(l), 32}, 0);
}

// A text longer than the label, rendered whole and narrowed into the label's own surface: its
// glyphs keep their shape, smaller, in the middle of the label's height.
void render_narrowed(label_stru* l, int length) {
    DPRINTF(1, "label %dx%d narrows a text of %d bytes: %s", l->scr_area.w, l->scr_area.h, length, l->text);
    // The temporary surface is sized for the whole text, up to WIDGET_MAX_TEXT_BYTES, and not for
    // the label.
    const int w = 16 * std::min(length, WIDGET_MAX_TEXT_BYTES);
    NEXUS_SurfaceHandle whole = create_common_surface(w, 32);
    if (whole == nullptr || l->sur == nullptr) {
        widget_destroy_surface(&whole);
        // Without a surface to narrow from, the text is rendered at normal size from its first
        // byte instead.
        return render(l, 0);
    }
    NEXUS_SurfaceMemory mem;
    NEXUS_Surface_GetMemory(whole, &mem);
    uint32_t* pixels = static_cast<uint32_t*>(mem.buffer);
    memset(pixels, 0, (size_t)mem.pitch * 32);
    show_str32v_string(l->text_color, l->text_border_color, l->text, pixels, pixels, w);
    NEXUS_Surface_Flush(whole);
    // Height shrinks by the same factor as width. On a 200x40 label, 20 bytes are 320 pixels wide
    // and go into 160, so sh is 16 and the text sits 8 pixels down. A very long text still gets
    // one row.
    const int sw = surface_width(l), sh = std::max(1, 32 * sw / w);
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &whole, 0, 0, w, 32, &l->sur, 0, (32 - sh) / 2, sw, sh, &l->sur, 0,
                     (32 - sh) / 2, sw, sh, NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
    NEXUS_Surface_Flush(l->sur);
    widget_destroy_surface(&whole);
}

// Lets the label functions, which know only draw_func, reach the drawing function of a pop-up.
// Valid only for a label that sits inside a popup_label_stru.
void draw_popup_through(label_stru* l) {
    // The label is the first member of its pop-up record.
    popup_label_stru* p = reinterpret_cast<popup_label_stru*>(l);
    if (p->popup_draw != nullptr) p->popup_draw(p);
}
}  // namespace

int create_label(label_stru* label_ptr) {
    // Zero also means disabled and, through shows_tail, that long texts are narrowed by default.
    memset(label_ptr, 0, sizeof *label_ptr);
    return 0;
}

int init_label_fs(label_stru* label_ptr, FILE* fp) {
    // Read into locals first, so a short record or an unusable size leaves the label as it was.
    Rect area;
    int align;
    unsigned color, border;
    if (widget_read_area(fp, &area) != 0 || widget_read_int(fp, &align) != 0 || widget_read_color(fp, &color) != 0 ||
        widget_read_color(fp, &border) != 0 || !area_ok(area))
        return -1;
    label_ptr->scr_area = area;
    label_ptr->align = (TEXT_ALIGN_STYLE)align;
    label_ptr->text_color = color;
    label_ptr->text_border_color = border;
    return 0;
}

namespace {
// The backdrop, text surface and draw function of a label whose area is set.
void finish_style1(label_stru* l, NEXUS_SurfaceHandle surface, Rect* rect_ptr) {
    widget_cut_image(&l->dst_sur, &l->dst_area, surface, l->scr_area, rect_ptr);
    // May come back null; render and clear_surface then do nothing.
    l->sur = create_common_surface(surface_width(l), 32);
    l->draw_func = draw_label_style1;
}
}  // namespace

int init_label_style1(label_stru* label_ptr, FILE* fp, NEXUS_SurfaceHandle surface, Rect* rect_ptr) {
    if (init_label_fs(label_ptr, fp) != 0) return -1;
    finish_style1(label_ptr, surface, rect_ptr);
    return 0;
}

// Makes a second label with the size, alignment and colours of another, moved down by dy. The text
// is not taken over.
int init_label_like(label_stru* label_ptr, const label_stru* like, int dy, NEXUS_SurfaceHandle surface, Rect* rect_ptr) {
    Rect area = like->scr_area;
    area.y += dy;
    // The label has to stay within 720 rows: with y 600 and height 40, a dy of 80 ends exactly at
    // 720 and is accepted, 81 is refused.
    if (!area_ok(area) || area.y < 0 || area.y + area.h > 720) return -1;
    label_ptr->scr_area = area;
    label_ptr->align = like->align;
    label_ptr->text_color = like->text_color;
    label_ptr->text_border_color = like->text_border_color;
    finish_style1(label_ptr, surface, rect_ptr);
    return 0;
}

void set_label_dst_surface(label_stru* label_ptr, NEXUS_SurfaceHandle dst_sur, Rect* dst_area) {
    widget_set_image(&label_ptr->dst_sur, &label_ptr->dst_area, dst_sur, dst_area);
}

void set_label_text(label_stru* label_ptr, char* str) {
    if (!area_ok(label_ptr->scr_area)) return;
    // The old text goes before the new one is copied, so str must not point into the label's own
    // text.
    widget_free(&label_ptr->text);
    clear_surface(label_ptr);
    // A null str is treated as a text of length 0.
    const int length = str ? (int)strlen(str) : 0;
    label_ptr->text = widget_copy_text(str, length);
    if (label_ptr->text == nullptr) return;
    const int fit = fit_bytes(label_ptr);
    if (length > fit && label_ptr->shows_tail == 0) return render_narrowed(label_ptr, length);
    int start = 0;
    if (length > fit) {
        // Keeps the end of the text: 14 bytes in a label that fits 10 start at byte 4. If byte 4
        // is the second half of a character, start becomes 5 and 9 bytes are shown.
        start = length - fit;
        // A cut inside a two-byte character moves to the next character.
        if (get_string_devision_position(label_ptr->text, start) != start) start++;
    }
    render(label_ptr, start);
    if (label_ptr->scr_area.w < label_ptr->scr_area.h * length / 2) DPRINTF(1, "Label width is too small");
}

void enable_label(label_stru* label_ptr) {
    // Set before drawing, because draw_label_style1 returns at once for a disabled label.
    label_ptr->enabled = 1;
    if (label_ptr->draw_func != nullptr) label_ptr->draw_func(label_ptr);
}

void disable_label(label_stru* label_ptr) {
    // Only a label that is showing gives its background back; otherwise this would paint over
    // whatever is on the screen there now.
    if (label_ptr->enabled == 1) {
        widget_copy(label_ptr->dst_sur, label_ptr->dst_area, label_ptr->scr_area);
        widget_publish(label_ptr->scr_area);
    }
    label_ptr->enabled = 0;
}

void reset_and_draw_label_text(label_stru* label_ptr, char* str) {
    // The old text is wiped while the label still counts as enabled. This matters for an empty new
    // text, for which draw_label_style1 returns without restoring the background. The label ends
    // up enabled even if it was not before.
    disable_label(label_ptr);
    set_label_text(label_ptr, str);
    enable_label(label_ptr);
}

void draw_label_style1(label_stru* label_ptr) {
    label_stru* l = label_ptr;
    if (l->enabled == 0 || l->text == nullptr || l->text[0] == 0 || !area_ok(l->scr_area)) return;
    const int fit = fit_bytes(l);
    const int h = l->scr_area.h;
    const int length = (int)strlen(l->text);
    widget_copy(l->dst_sur, Rect{l->dst_area.x, l->dst_area.y, l->dst_area.w, h}, l->scr_area);
    // A text that is too long was already narrowed or cut to its tail by set_label_text, so the
    // whole surface is drawn from the left edge and alignment plays no part.
    if (length > fit) {
        widget_blend_over(l->sur, Rect{0, 0, 16 * fit, 32}, Rect{l->scr_area.x, l->scr_area.y, fit * h / 2, h});
    } else {
        // Four bytes at height 40 are 80 pixels wide. In a 200-pixel label they start 60 pixels in
        // when centred and 120 when right-aligned; align values outside both lists stay at the
        // left.
        const int tw = length * h / 2;
        int x = l->scr_area.x;
        if (l->align == 1 || l->align == 4 || l->align == 7) x += (l->scr_area.w - tw) / 2;
        else if (l->align == 2 || l->align == 5 || l->align == 8) x += l->scr_area.w - tw;
        // The background was just restored, so blending over the back buffer is blending over
        // the label's own background at the text's place.
        widget_blend_over(l->sur, Rect{0, 0, 16 * length, 32}, Rect{x, l->scr_area.y, tw, h});
    }
    // Publishes the full label and not just the text, so that the restored background around a
    // shorter text shows too.
    widget_publish(l->scr_area);
}

// Frees the text only; the surface is left to deinit_label, so a label that has both needs both
// calls.
int destory_label(label_stru* label_ptr) {
    widget_free(&label_ptr->text);
    return 0;
}

int deinit_label(label_stru* label_ptr) {
    widget_destroy_surface(&label_ptr->sur);
    return 0;
}

int init_popup_label(popup_label_stru* label_ptr, Rect* rect_ptr, char* text, unsigned int text_color,
                     unsigned int border_color, void (*draw)(popup_label_stru*), NEXUS_SurfaceHandle dst_sur,
                     Rect* dst_area) {
    label_stru* l = &label_ptr->label;
    // Dropped without being freed, so a pop-up that already holds a text must be released before
    // it is set up again.
    l->text = nullptr;
    l->enabled = 0;
    label_ptr->disappear_time = 0;
    // A null rect_ptr keeps the area already in the record, such as one read by
    // init_popup_label_fs.
    if (rect_ptr != nullptr) l->scr_area = *rect_ptr;
    l->text_color = text_color;
    l->text_border_color = border_color;
    label_ptr->popup_draw = draw;
    // The standard look, also used when draw is null, is called directly; any other function goes
    // through draw_popup_through, which finds it in popup_draw.
    l->draw_func = draw == nullptr || draw == draw_popup_label_style1 ? draw_label_style1 : draw_popup_through;
    widget_set_image(&l->dst_sur, &l->dst_area, dst_sur, dst_area);
    l->sur = area_ok(l->scr_area) ? create_common_surface(surface_width(l), 32) : nullptr;
    clear_surface(l);
    if (text != nullptr && area_ok(l->scr_area)) {
        l->text = widget_copy_text(text, (int)strlen(text));
        if (l->text != nullptr) render(l, 0);
    }
    return 0;
}

// Fills in area and colours only; the text surface and draw function are set by init_popup_label.
int init_popup_label_fs(popup_label_stru* label_ptr, FILE* fp) {
    label_stru* l = &label_ptr->label;
    l->text = nullptr;
    l->enabled = 0;
    label_ptr->disappear_time = 0;
    Rect area;
    unsigned color, border;
    if (widget_read_area(fp, &area) != 0 || widget_read_color(fp, &color) != 0 || widget_read_color(fp, &border) != 0 ||
        !area_ok(area))
        return -1;
    l->scr_area = area;
    l->text_color = color;
    l->text_border_color = border;
    return 0;
}

void set_popup_label_dst_surface(popup_label_stru* label_ptr, NEXUS_SurfaceHandle dst_sur, Rect* dst_area) {
    set_label_dst_surface(&label_ptr->label, dst_sur, dst_area);
}

int set_popup_label_text(popup_label_stru* label_ptr, char* text) {
    set_label_text(&label_ptr->label, text);
    return 0;
}

void draw_popup_label_style1(popup_label_stru* label_ptr) { draw_label_style1(&label_ptr->label); }

void disable_popup_label(popup_label_stru* label_ptr) { disable_label(&label_ptr->label); }

void enable_popup_label(popup_label_stru* label_ptr, int time) {
    enable_label(&label_ptr->label);
    // The time is in milliseconds and counts from after the drawing.
    label_ptr->disappear_time = now_ms() + (unsigned int)time;
}

// Has to be called repeatedly, since nothing else here ends the display time. It returns 1 only in
// the call that hides the label, and 0 while it is showing or already hidden.
int popup_label_action(popup_label_stru* label_ptr) {
    if (label_ptr->label.enabled == 0 || now_ms() < label_ptr->disappear_time) return 0;
    disable_popup_label(label_ptr);
    return 1;
}

void reset_popup_label_enable(popup_label_stru* popup_label, char* text) {
    // Takes the old text off the screen before it is replaced; the new one then gets a full 2000
    // ms, whatever was left of the previous time.
    disable_popup_label(popup_label);
    set_popup_label_text(popup_label, text);
    enable_popup_label(popup_label, 2000);
}

int deinit_popup_label(popup_label_stru* label_ptr) {
    destory_label(&label_ptr->label);
    deinit_label(&label_ptr->label);
    return 0;
}
