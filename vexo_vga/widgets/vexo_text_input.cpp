// Text inputs.
#include "vexo_vga/widgets/vexo_text_input.h"

#include <cstring>

namespace {
// True while the blinking cursor's '|' stands after the text for one draw (the password
// style keeps it visible instead of masking it).
bool g_cursor_drawn = false;  // main thread only

// Text, cursor byte and NUL: every style has room for the cursor after a full text. The
// record is a fresh one (its text is not freed here).
int allocate_text(textinput_stru* ti) {
    // Cleared before the checks, so a refused length or a failed allocation leaves a null text,
    // which the drawing and editing functions test for.
    ti->text = nullptr;
    if (ti->max_text_len <= 0 || ti->max_text_len > WIDGET_MAX_TEXT_LEN) return -1;
    void* mem = nullptr;
    // For a maximum of 10 bytes this is 12: text in 0 to 9, the cursor at index 10 at the latest
    // and its NUL at index 11.
    if (NEXUS_Memory_Allocate((size_t)ti->max_text_len + 2, nullptr, &mem) != 0 || mem == nullptr) return -1;
    memset(mem, 0, (size_t)ti->max_text_len + 2);
    ti->text = static_cast<char*>(mem);
    return 0;
}

// Screen area, touch area, text area, maximum length and colours.
int read_areas(textinput_stru* ti, FILE* fp) {
    int max_len;
    unsigned color, border;
    // The order of the reads is the layout of the record, and the first failure stops it. The
    // areas go straight into the box, while the length and colours are stored only once everything
    // was read and the length is in range.
    if (widget_read_area(fp, &ti->scr_area) != 0 || widget_read_area(fp, &ti->touch_area) != 0 ||
        widget_read_area(fp, &ti->text_area) != 0 || widget_read_int(fp, &max_len) != 0 ||
        widget_read_color(fp, &color) != 0 || widget_read_color(fp, &border) != 0)
        return -1;
    if (max_len <= 0 || max_len > WIDGET_MAX_TEXT_LEN) return -1;
    ti->max_text_len = max_len;
    ti->text_color = color;
    ti->text_border_color = border;
    return 0;
}

int read_lines(textinput_stru* ti, FILE* fp) {
    int size, interval;
    if (widget_read_int(fp, &size) != 0 || widget_read_int(fp, &interval) != 0) return -1;
    // Checked while still signed, because a negative value would turn into a huge one in the
    // unsigned fields. An interval of 0 would draw all lines on top of each other.
    if (size <= 0 || size > WIDGET_MAX_FONT_SIZE || interval <= 0 || interval > WIDGET_MAX_FONT_SIZE) return -1;
    ti->font_size = (unsigned)size;
    ti->line_inteval = (unsigned)interval;
    return 0;
}

void clear_flags(textinput_stru* ti) { ti->hili_flag = ti->press_flag = ti->select_flag = 0; }

int text_length(const textinput_stru* ti) { return ti->text ? (int)strlen(ti->text) : 0; }

// Styles 1 and 2: the highlight look while hovered or focused.
void draw_box_hili(const textinput_stru* ti) {
    // Focus alone is enough, so the box stays highlighted after the pointer has left it.
    if (ti->hili_flag == 1 || ti->select_flag == 1)
        widget_blend(ti->hili_sur, ti->hili_src_area, ti->sur, ti->src_area, ti->scr_area);
    else
        widget_copy(ti->sur, ti->src_area, ti->scr_area);
}

// One line of text at the text area, h high, width_per_two bytes wide for every two bytes.
void draw_line(const textinput_stru* ti, const char* text, int h, int width_per_two) {
    // Multiplying before halving keeps the odd pixel: 5 bytes at 25 per two give 125 / 2 = 62
    // pixels, where 5 * 12 would give 60.
    const int n = (int)strlen(text);
    widget_draw_text_part(text, n, ti->scr_area.x + ti->text_area.x, ti->scr_area.y + ti->text_area.y,
                          n * width_per_two / 2, h, ti->text_color, ti->text_border_color);
}

// The multi-line rule: false when nothing was drawn because not two bytes fit a line.
bool draw_lines(const textinput_stru* ti, int per_line) {
    if (per_line < 2) return false;
    const int size = (int)ti->font_size;
    const int x = ti->scr_area.x + ti->text_area.x;
    int y = ti->scr_area.y + ti->text_area.y;
    const int length = text_length(ti);
    // A line is drawn only if its full height fits the box. With the box at y 100, 100 high, text
    // offset 0, size 30 and interval 40, lines go to 100 and 140; the one at 180 would end at 210,
    // past 200, so the rest of the text is not shown.
    for (int pos = 0; y + size <= ti->scr_area.y + ti->scr_area.h && pos < length; y += (int)ti->line_inteval) {
        const int n = get_string_devision_position(ti->text + pos, per_line);
        if (n <= 0) break;
        widget_draw_text_part(ti->text + pos, n, x, y, size * n / 2, size, ti->text_color, ti->text_border_color);
        pos += n;
    }
    return true;
}

// Draws with a '|' one byte after the text; the stored text is unchanged afterwards.
void draw_with_cursor(textinput_stru* ti) {
    const int n = text_length(ti);
    // A text of exactly max_text_len bytes still passes, since the cursor and its NUL then take
    // the last two bytes of the allocation.
    if (ti->text == nullptr || n > ti->max_text_len) return;
    ti->text[n] = '|';
    ti->text[n + 1] = 0;
    g_cursor_drawn = true;
    // The cursor has to be in the text itself because draw_func reads ti->text. draw_func is
    // called unchecked here; textinput_action_cursor tests it first.
    ti->draw_func(ti);
    g_cursor_drawn = false;
    ti->text[n] = 0;
}
}  // namespace

// ---- record readers and initialisers ----
int create_textinput_surface_fs_no_src(textinput_stru* ti, FILE* fp) {
    if ((ti->hili_sur = widget_read_image(fp, &ti->hili_src_area)) == nullptr) return -1;
    return read_areas(ti, fp);
}

// Sets neither the normal image nor draw_func; styles 1 and 2 add both once this has succeeded.
int init_textinput_fs_no_src(textinput_stru* ti, FILE* fp) {
    clear_flags(ti);
    const int read = create_textinput_surface_fs_no_src(ti, fp);
    // The text is allocated after a failed read too, when the length was read by then.
    const int text = allocate_text(ti);
    return read == 0 && text == 0 ? 0 : -1;
}

int create_textinput_surface_fs(textinput_stru* ti, FILE* fp) {
    if ((ti->sur = widget_read_image(fp, &ti->src_area)) == nullptr) return -1;
    return create_textinput_surface_fs_no_src(ti, fp);
}

// Here the normal image is loaded for this box rather than cut from a background, so its teardown
// is deinit_textinput, which destroys both images.
int init_textinput_fs(textinput_stru* ti, FILE* fp) {
    clear_flags(ti);
    const int read = create_textinput_surface_fs(ti, fp);
    const int text = allocate_text(ti);
    return read == 0 && text == 0 ? 0 : -1;
}

int init_textinput_style1(textinput_stru* ti, FILE* fp, NEXUS_SurfaceHandle surface, Rect* rect_ptr) {
    if (init_textinput_fs_no_src(ti, fp) != 0) return -1;
    // Must follow the record read, which supplies scr_area. The background surface has to outlive
    // the box, as the image is borrowed from it.
    widget_cut_image(&ti->sur, &ti->src_area, surface, ti->scr_area, rect_ptr);
    ti->draw_func = draw_textinput_style1;
    return 0;
}

int init_textinput_style2(textinput_stru* ti, FILE* fp, NEXUS_SurfaceHandle surface, Rect* rect_ptr) {
    // A style 2 record is a style 1 record followed by the font size and the line interval.
    if (init_textinput_fs_no_src(ti, fp) != 0 || read_lines(ti, fp) != 0) return -1;
    widget_cut_image(&ti->sur, &ti->src_area, surface, ti->scr_area, rect_ptr);
    ti->draw_func = draw_textinput_style2;
    return 0;
}

int init_textinput_style3(textinput_stru* ti, FILE* fp, NEXUS_SurfaceHandle surface, Rect* rect_ptr) {
    clear_flags(ti);
    ti->times = 0;
    // The length must be read before the text can be allocated. No highlight image is read, so
    // hili_sur is not set by this style.
    if (read_areas(ti, fp) != 0 || allocate_text(ti) != 0) return -1;
    widget_cut_image(&ti->sur, &ti->src_area, surface, ti->scr_area, rect_ptr);
    ti->draw_func = draw_textinput_style3;
    return 0;
}

int init_textinput_style4(textinput_stru* ti, FILE* fp, NEXUS_SurfaceHandle surface, Rect* rect_ptr) {
    if (init_textinput_style3(ti, fp, surface, rect_ptr) != 0 || read_lines(ti, fp) != 0) return -1;
    // Replaces the style 3 drawing function set by the call above.
    ti->draw_func = draw_textinput_style4;
    return 0;
}

// ---- drawing ----
void draw_textinput_style1(textinput_stru* ti) {
    draw_box_hili(ti);
    // The box height, not the text height, sets the width of a byte.
    if (ti->text != nullptr) draw_line(ti, ti->text, ti->text_area.h, ti->scr_area.h);
    widget_publish(ti->scr_area);
}

void draw_textinput_style1_1(textinput_stru* ti) {
    draw_box_hili(ti);
    const int n = text_length(ti);
    char masked[WIDGET_MAX_TEXT_LEN + 2];
    // While the cursor is drawn the text is one byte longer than its maximum, hence the + 1 here
    // and the + 2 in the array for the NUL.
    if (n > 0 && n <= WIDGET_MAX_TEXT_LEN + 1) {
        memset(masked, '*', (size_t)n);
        // The cursor is the last byte: "abc" shows as "***" and, with the cursor, as "***|".
        if (g_cursor_drawn) masked[n - 1] = '|';
        masked[n] = 0;
        draw_line(ti, masked, ti->text_area.h, ti->scr_area.h);
    }
    widget_publish(ti->scr_area);
}

void draw_textinput_style2(textinput_stru* ti) {
    draw_box_hili(ti);
    if (ti->font_size == 0 || text_length(ti) == 0) return;
    if (draw_lines(ti, ti->scr_area.w / (int)ti->font_size)) widget_publish(ti->scr_area);
}

void draw_textinput_style3(textinput_stru* ti) {
    widget_copy(ti->sur, ti->src_area, ti->scr_area);
    // Byte width follows the text height here, unlike style 1: with a text height of 24, 5 bytes
    // are 60 pixels wide whatever the box height.
    if (ti->text != nullptr) draw_line(ti, ti->text, ti->text_area.h, ti->text_area.h);
    widget_publish(ti->scr_area);
}

void draw_textinput_style4(textinput_stru* ti) {
    widget_copy(ti->sur, ti->src_area, ti->scr_area);
    if (ti->font_size == 0) return;
    // Each byte is half the font size wide, so a box 240 wide at size 24 takes 20 bytes of 12
    // pixels. An empty text still publishes the bare box.
    if (draw_lines(ti, ti->scr_area.w * 2 / (int)ti->font_size)) widget_publish(ti->scr_area);
}

// ---- text and pointer ----
void set_textinput_unhili_surface(textinput_stru* ti, NEXUS_SurfaceHandle sur, Rect* src_area) {
    widget_set_image(&ti->sur, &ti->src_area, sur, src_area);
}

void set_textinput_dst_surface(textinput_stru* ti, NEXUS_SurfaceHandle dst_sur, Rect* dst_area) {
    widget_set_image(&ti->dst_sur, &ti->dst_area, dst_sur, dst_area);
}

void set_textinput_text(textinput_stru* ti, char* text) {
    if (ti->text == nullptr) return;
    // A null text gives length 0 and so empties the box.
    const int n = text ? get_string_devision_position(text, ti->max_text_len) : 0;
    // memmove allows the source to overlap the stored text.
    if (n > 0) memmove(ti->text, text, (size_t)n);
    ti->text[n] = 0;
}

int textinput_append_string(textinput_stru* ti, char* text) {
    const int have = text_length(ti);
    const int add = text ? (int)strlen(text) : 0;
    // All or nothing, unlike set_textinput_text, which shortens. With a maximum of 10 and 7 bytes
    // stored, 3 more fit and 4 are refused.
    if (ti->text == nullptr || add > ti->max_text_len - have) return -1;
    memcpy(ti->text + have, text, (size_t)add);
    ti->text[have + add] = 0;
    return 0;
}

// Adds one byte, so a two-byte character takes two calls.
int textinput_append_char(textinput_stru* ti, char character) {
    const int have = text_length(ti);
    if (ti->text == nullptr || have >= ti->max_text_len) return -1;
    ti->text[have] = character;
    ti->text[have + 1] = 0;
    return 0;
}

int textinput_action(textinput_stru* ti, int flag) {
    if (widget_click_action(ti, flag) != 1) return 0;
    ti->select_flag = 1;
    return 1;
}

int textinput_action_cursor(textinput_stru* ti, int flag) {
    // The count advances only while the box is focused. Pass 60 draws the cursor, and it stays on
    // screen until pass 120 redraws the plain text and restarts the count, unless something else
    // redraws the box in between.
    if (ti->select_flag == 1 && ti->draw_func != nullptr) {
        ti->times++;
        if (ti->times == 60) {
            draw_with_cursor(ti);
        } else if (ti->times > 119) {
            ti->times = 0;
            ti->draw_func(ti);
        }
    }
    // Runs after the cursor step, so a click that gives the focus starts the count on the next
    // pass.
    return textinput_action(ti, flag);
}

// ---- teardown ----
int deinit_textinput_no_src(textinput_stru* ti) {
    // Leaves the normal image alone, because it is borrowed from the background.
    destroy_textinput_surface_no_src(ti);
    widget_free(&ti->text);
    return 0;
}
int deinit_textinput_style1(textinput_stru* ti) { return deinit_textinput_no_src(ti); }
int deinit_textinput_style2(textinput_stru* ti) { return deinit_textinput_no_src(ti); }
// Must not touch hili_sur, which styles 3 and 4 never load.
int deinit_textinput_style3(textinput_stru* ti) {
    widget_free(&ti->text);
    return 0;
}
int deinit_textinput_style4(textinput_stru* ti) { return deinit_textinput_style3(ti); }

void destroy_textinput_surface_no_src(textinput_stru* ti) { widget_destroy_surface(&ti->hili_sur); }

// Only for boxes that own their normal image; on one cut from the background it would destroy a
// borrowed surface.
void destroy_textinput_surface(textinput_stru* ti) {
    widget_destroy_surface(&ti->sur);
    widget_destroy_surface(&ti->hili_sur);
}

void deinit_textinput(textinput_stru* ti) {
    destroy_textinput_surface(ti);
    widget_free(&ti->text);
}
