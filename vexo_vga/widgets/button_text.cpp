// Text buttons: picture buttons with a caption in the touch font.
#include <cstdio>
#include <cstring>
#include <utility>

#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/widgets/vexo_button.h"

namespace {
// Alignment, text size, borders and colours: the six values after the areas. The text size
// is bounded like a font size, the borders like coordinates.
int read_caption_values(text_button_stru* b, FILE* fp) {
    // Read into locals and copied to the record only after all checks, so a refused record leaves
    // the caption fields as they were.
    int align, size, h_border, v_border;
    unsigned color, border;
    if (widget_read_int(fp, &align) != 0 || widget_read_int(fp, &size) != 0 || widget_read_int(fp, &h_border) != 0 ||
        widget_read_int(fp, &v_border) != 0 || widget_read_color(fp, &color) != 0 ||
        widget_read_color(fp, &border) != 0)
        return -1;
    // The signed check has to come before the casts below: a negative size would turn into a huge
    // unsigned one. align is not checked; draw_caption centres a value outside 0 to 8 on both
    // axes.
    if (size <= 0 || size > WIDGET_MAX_FONT_SIZE) return -1;
    if (h_border < 0 || h_border > WIDGET_MAX_COORD || v_border < 0 || v_border > WIDGET_MAX_COORD) return -1;
    b->align = (unsigned)align;
    b->text_size = (unsigned)size;
    b->h_border = (unsigned)h_border;
    b->v_border = (unsigned)v_border;
    b->text_color = color;
    b->text_border_color = border;
    return 0;
}

int read_areas_and_caption(text_button_stru* b, FILE* fp, char* text) {
    // The order of the stream: drawing area, touch area, then the six caption values.
    if (widget_read_area(fp, &b->scr_area) != 0 || widget_read_area(fp, &b->touch_area) != 0 ||
        read_caption_values(b, fp) != 0)
        return -1;
    // Copied last, so a failed read leaves no new caption to release. A null text is passed on
    // with length 0.
    b->text = widget_copy_text(text, text ? (int)strlen(text) : 0);
    return 0;
}

// The caption, after the image.
void draw_caption(const text_button_stru* b) {
    // A button without a caption is valid and shows its image alone.
    if (b->text == nullptr || b->text[0] == 0) return;
    const int th = (int)b->text_size;
    // Each byte counts as half the text height, so a two-byte character is square: 4 bytes at size
    // 24 give a width of 48.
    const int tw = (int)strlen(b->text) * th / 2;
    const Rect& s = b->scr_area;
    const int hb = (int)b->h_border, vb = (int)b->v_border;
    // align is a grid of three columns and three rows: the remainder by 3 picks left, centre or
    // right. With s.x 100, s.w 200 and tw 48 the centred x is 176; right aligned with a border of
    // 10 it is 242.
    int x = s.x + (s.w - tw) / 2;
    if (b->align == 0 || b->align == 3 || b->align == 6) x = s.x + hb;
    else if (b->align == 2 || b->align == 5 || b->align == 8) x = s.x + s.w - hb - tw;
    // The row is align divided by 3: 0 to 2 top, 3 to 5 middle, 6 to 8 bottom. The middle is the
    // default and ignores v_border.
    int y = s.y + (s.h - th) / 2;
    if (b->align <= 2) y = s.y + vb;
    else if (b->align >= 6 && b->align <= 8) y = s.y + s.h - vb - th;
    draw_text_2_tbuf(b->text, x, y, tw, th, b->text_color, b->text_border_color);
}
}  // namespace

int create_text_button_surface_fs_no_src(text_button_stru* button_ptr, FILE* fp, char* text) {
    button_ptr->hili_flag = button_ptr->press_flag = 0;
    // The highlight image leads this record, so a failure here stops before any area or caption
    // value is read.
    if ((button_ptr->hili_sur = widget_read_image(fp, &button_ptr->hili_src_area)) == nullptr) return -1;
    return read_areas_and_caption(button_ptr, fp, text);
}

int create_text_button_surface_fs_no_pic(text_button_stru* button_ptr, FILE* fp, char* text) {
    // For records that carry no image; the caller supplies both images afterwards, as text style 3
    // does.
    button_ptr->hili_flag = button_ptr->press_flag = 0;
    return read_areas_and_caption(button_ptr, fp, text);
}

int init_text_button_style1(text_button_stru* button_ptr, FILE* fp, char* text, NEXUS_SurfaceHandle src_sur,
                            Rect* src_area) {
    if (create_text_button_surface_fs_no_src(button_ptr, fp, text) != 0) return -1;
    // Cut after the read, since scr_area from the record decides which part of the background is
    // taken.
    widget_cut_image(&button_ptr->sur, &button_ptr->src_area, src_sur, button_ptr->scr_area, src_area);
    button_ptr->draw_func = draw_text_button_style1;
    return 0;
}

int init_text_button_style2(text_button_stru* button_ptr, FILE* fp, char* text, NEXUS_SurfaceHandle src_sur,
                            Rect* src_area, NEXUS_SurfaceHandle dst_sur, Rect* dst_area) {
    if (create_text_button_surface_fs_no_src(button_ptr, fp, text) != 0) return -1;
    widget_cut_image(&button_ptr->sur, &button_ptr->src_area, src_sur, button_ptr->scr_area, src_area);
    widget_cut_image(&button_ptr->dst_sur, &button_ptr->dst_area, dst_sur, button_ptr->scr_area, dst_area);
    button_ptr->draw_func = draw_text_button_style2;
    return 0;
}

int init_text_button_style3(text_button_stru* button_ptr, FILE* fp, char* text, NEXUS_SurfaceHandle src_sur,
                            Rect* src_area, NEXUS_SurfaceHandle hili_sur, Rect* hili_area) {
    if (create_text_button_surface_fs_no_pic(button_ptr, fp, text) != 0) return -1;
    widget_cut_image(&button_ptr->sur, &button_ptr->src_area, src_sur, button_ptr->scr_area, src_area);
    // The highlight belongs to the caller here, so the button must be released with the no_pic
    // function, which frees just the caption.
    set_text_button_hili_surface(button_ptr, hili_sur, hili_area);
    // Style 3 differs from style 1 only in where the highlight comes from, so the same draw
    // function serves both.
    button_ptr->draw_func = draw_text_button_style1;
    return 0;
}

void draw_text_button_style1(text_button_stru* button_ptr) {
    const text_button_stru* b = button_ptr;
    if (b->hili_flag == 1) widget_blend(b->hili_sur, b->hili_src_area, b->sur, b->src_area, b->scr_area);
    else widget_copy(b->sur, b->src_area, b->scr_area);
    // Drawn after the image on every pass, because the blend or copy above paints over the old
    // caption.
    draw_caption(b);
    widget_publish(b->scr_area);
}

void draw_text_button_style2(text_button_stru* button_ptr) {
    const text_button_stru* b = button_ptr;
    widget_blend(b->sur, b->src_area, b->dst_sur, b->dst_area, b->scr_area);
    if (b->hili_flag == 1) widget_blend_over(b->hili_sur, b->hili_src_area, b->scr_area);
    // The caption goes on last, so the highlight layer does not cover it.
    draw_caption(b);
    widget_publish(b->scr_area);
}

int text_button_action(text_button_stru* button_ptr, int flag) { return widget_click_action(button_ptr, flag); }

int set_text_button_text(text_button_stru* button_ptr, char* text) {
    // The old copy is freed before the new text is read, so text must not point to the button's
    // own caption.
    widget_free(&button_ptr->text);
    button_ptr->text = widget_copy_text(text, text ? (int)strlen(text) : 0);
    return 0;
}

int text_button_reset_text(text_button_stru* button_ptr, char* text) {
    set_text_button_text(button_ptr, text);
    // The whole button is drawn again, since the image has to cover the old caption before the new
    // one appears.
    if (button_ptr->draw_func != nullptr) button_ptr->draw_func(button_ptr);
    return 0;
}

void set_text_button_unhili_surface(text_button_stru* button_ptr, NEXUS_SurfaceHandle sur, Rect* src_area) {
    widget_set_image(&button_ptr->sur, &button_ptr->src_area, sur, src_area);
}

void set_text_button_hili_surface(text_button_stru* button_ptr, NEXUS_SurfaceHandle sur, Rect* hili_area) {
    widget_set_image(&button_ptr->hili_sur, &button_ptr->hili_src_area, sur, hili_area);
}

void set_text_button_dst_surface(text_button_stru* button_ptr, NEXUS_SurfaceHandle dst_sur, Rect* dst_area) {
    widget_set_image(&button_ptr->dst_sur, &button_ptr->dst_area, dst_sur, dst_area);
}

void destory_text_button_surface_no_src(text_button_stru* button_ptr) {
    // sur and dst_sur are cuts of a screen's background and stay with their owner.
    widget_destroy_surface(&button_ptr->hili_sur);
    widget_free(&button_ptr->text);
}

void destory_text_button_surface_no_pic(text_button_stru* button_ptr) { widget_free(&button_ptr->text); }

void pic_button_recaption(pic_button_stru* button_ptr, const char* text, unsigned text_color, unsigned text_border_color) {
    char caption[WIDGET_MAX_TEXT_BYTES + 1];
    // Cuts the caption to the buffer size; null becomes an empty string, which still leads to the
    // old caption being painted over.
    snprintf(caption, sizeof caption, "%s", text != nullptr ? text : "");
    // Rendered once and used for both images, then destroyed after the loop.
    NEXUS_SurfaceHandle words = create_text_surface_32(caption, text_color, text_border_color);
    for (auto [image, area] : {std::pair{button_ptr->sur, button_ptr->src_area},
                               std::pair{button_ptr->hili_sur, button_ptr->hili_src_area}}) {
        // Skips an absent image and one too small for the fixed insets used below; at 24 pixels
        // the painted face is still 12 wide.
        if (image == nullptr || area.w < 24 || area.h < 24) continue;
        NEXUS_SurfaceMemory mem;
        // The face colour has to be sampled before the fill. pitch is in bytes, hence the division
        // by 4 for 32-bit pixels; the sample lies 10 pixels from the left edge at half height.
        NEXUS_Surface_GetMemory(image, &mem);
        // The face's colour just inside its rim, left of any caption.
        const uint32_t face =
            static_cast<const uint32_t*>(mem.buffer)[(size_t)(area.y + area.h / 2) * (mem.pitch / 4) + (size_t)(area.x + 10)];
        // Leaves a rim of 6 pixels on each side: a 100 by 40 image is painted over 88 by 28.
        vga_fill(image, area.x + 6, area.y + 6, area.w - 12, area.h - 12, face, NEXUS_FillOp_eCopy);
        // Without a text surface the face stays blank, and the other image is still cleared.
        if (words == nullptr) continue;
        // 16 pixels per byte, at most the image width less 16. In a width of 120, 6 bytes take 96
        // and start 12 from the left; 8 bytes would need 128 and are limited to 104. Source and
        // target use the same width, so a long caption is cut off, not squeezed.
        const int tw = 16 * (int)strlen(caption) < area.w - 16 ? 16 * (int)strlen(caption) : area.w - 16;
        vga_blend(&words, 0, 0, tw, 32, &image, area.x + (area.w - tw) / 2, area.y + (area.h - 32) / 2, tw, 32, false);
    }
    if (words != nullptr) NEXUS_Surface_Destroy(words);
}
