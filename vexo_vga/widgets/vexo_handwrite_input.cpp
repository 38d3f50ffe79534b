// The handwriting pad: stroke recording, ink, recognition and the word buttons.
#include "vexo_vga/widgets/vexo_handwrite_input.h"

#include <cstdlib>
#include <cstring>

#include "core/boot/platform_init.h"
#include "handwrite/HSEngine.h"
#include "handwrite/handwrite_data.h"
#include "platform/host/plat_clock.h"
#include "tv_ui/text_convert.h"
#include "vexo_vga/frame/vga_frame.h"

// Turns pointer movement into text through a recogniser reached by these three function pointers.
// On each pass handwrite_action first recognises a finished character, then records the pointer,
// then serves the buttons. Points collect in stroke_data as x, y pairs with marker pairs between
// strokes; recognise hands them over, fills the candidate words and writes the first one into the
// borrowed text. text_pos ties the steps together: it marks where that word starts, so a candidate
// button can overwrite it. init_handwrite_input must succeed before the other calls, and
// deinit_handwrite_input releases the button surfaces.
handwrite_recogniser g_handwrite_recogniser = {HSStartCharRecogEngine, HSCharRecognize, HSEndCharRecogEngine};

namespace {
constexpr int SCREEN_W = 1280;
constexpr int SCREEN_H = 720;
constexpr int INK_DEPTH = 3;  // the ink reaches 3 pixels right of or below a point
constexpr int RECOGNISE_FLAGS = 4583;  // digits, Latin letters and the hanzi groups
constexpr uint32_t INK = 0xFFFFFFFFu;

// The right and bottom edges are outside: an area with x 100 and w 50 holds x from 100 to 149.
bool in_area(const Rect& a, int x, int y) { return x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h; }

// The ink goes straight into the back buffer's pixels: the area must keep it on the screen.
bool write_area_fits(const Rect& a) {
    // An area with x 100 and w 1177 just passes: its last point is at 1276 and the ink reaches
    // 1279, the last column. The sums cannot overflow because widget_read_area has already bounded
    // the values.
    return a.x >= 0 && a.y >= 0 && a.w > 0 && a.h > 0 && a.x + a.w + INK_DEPTH <= SCREEN_W &&
           a.y + a.h + INK_DEPTH <= SCREEN_H;
}

// A 4-pixel line from (x0, y0) up to, not including, (x1, y1): thickened downwards when flatter
// than 45 degrees, to the right otherwise.
void draw_ink_line(int x0, int y0, int x1, int y1) {
    uint32_t* pixels = static_cast<uint32_t*>(g_tbuf);
    const int dx = x1 - x0, dy = y1 - y0;
    const bool flat = abs(dx) >= abs(dy);
    // One step per pixel along the longer axis, so the line has no gaps. For two equal points n is
    // 0 and the loop with its divisions does not run.
    const int n = flat ? abs(dx) : abs(dy);
    // Half a step, added so that the division rounds instead of cutting off. From (10, 10) to (14,
    // 12), n is 4 and h is 2, and the points are (10, 10), (11, 11), (12, 11) and (13, 12).
    const int h = flat ? dx / 2 : dy / 2;
    const int step = flat ? SCREEN_W : 1;
    for (int i = 0; i < n; ++i) {
        const int x = (x0 * n + h + i * dx) / n;
        const int y = (y0 * n + h + i * dy) / n;
        const int p = y * SCREEN_W + x;
        for (int j = 0; j < 4; ++j) pixels[p + j * step] = INK;
    }
}

// Writes word at pos, replacing the rest of the text, when it fits in max_len.
bool write_word(handwrite_input_stru* input, const char* word) {
    const size_t len = strlen(word);
    // The length is counted from text_pos because the text behind it is replaced. With text_pos 4
    // and max_len 5 a one-byte word fits and a two-byte word is refused. max_len leaves out the
    // NUL, so the buffer needs one byte more.
    if (len == 0 || (size_t)input->text_pos + len > (size_t)input->max_len) return false;
    memcpy(input->text_str + input->text_pos, word, len + 1);
    return true;
}

int recognise(handwrite_input_stru* input) {
    int16_t* s = input->stroke_data;
    int i = input->stroke_index;
    // The pair -1, 0 ends the last stroke and -1, -1 ends the character. Points stop at 2040
    // values and end_stroke may add two, so these four bring the total to at most 2046 of the 2048
    // available.
    s[i++] = -1;
    s[i++] = 0;
    s[i++] = -1;
    s[i++] = -1;
    // Emptying the count here keeps the next pass from recognising the same strokes again; the
    // values themselves stay in place for the call below.
    input->stroke_index = 0;
    uint16_t codes[21] = {};
    int32_t scores[21] = {};
    g_handwrite_recogniser.start(g_hand_lib_buffer, 1);
    int n = g_handwrite_recogniser.recognize(s, codes, scores, RECOGNISE_FLAGS);
    g_handwrite_recogniser.end();
    if (n < 0) n = 0;
    // Every button is refreshed, also those without a candidate, so no word of the previous
    // character remains on offer. A code holds its first byte in the low half: 0xD0B8 becomes the
    // bytes B8 D0.
    for (int k = 0; k < input->choice_cnt; ++k) {
        char* w = input->words[k];
        w[0] = w[1] = w[2] = '\0';
        if (k < n && k < 10) {
            w[0] = (char)(codes[k] & 0xFF);
            w[1] = (char)(codes[k] >> 8);
        }
        set_text_button_text(&input->words_button[k], w);
    }
    int result = HANDWRITE_ACTION_NULL;
    // Moves to the end of the text, which settles the previous word: from now on the candidates
    // replace only the new one.
    input->text_pos += (int)strlen(input->text_str + input->text_pos);
    if (n > 0) {
        char word[3];
        handwrite_word_to_GBK(input->words[0], word);
        if (write_word(input, word)) result = HANDWRITE_ACTION_ADD_WORD;
    }
    input->record_flag = 0;
    const Rect& a = input->write_area;
    // Puts the page background back over the writing area. The source is relative to the
    // background: a pad at x 500 on a page starting at x 100 is copied from x 400.
    widget_copy(input->dst_sur, Rect{a.x - input->dst_area.x, a.y - input->dst_area.y, a.w, a.h}, a);
    update_disp(a.x, a.y, a.w, a.h);
    draw_handwrite(input);
    return result;
}

// Closes the stroke being recorded; the limit leaves room for this pair and the closing ones.
void end_stroke(handwrite_input_stru* input) {
    input->stroke_data[input->stroke_index++] = -1;
    input->stroke_data[input->stroke_index++] = 0;
    input->record_flag = 0;
}

void pointer_down(handwrite_input_stru* input) {
    const int px = g_cur_mousex, py = g_cur_mousey;
    const Rect& a = input->write_area;
    input->press_flag = 1;
    // A line needs a stroke in progress, both ends inside the area and a real movement. The first
    // point of a stroke therefore draws nothing, and last_x and last_y from an earlier stroke are
    // not joined to it.
    if (input->record_flag == 1 && in_area(a, input->last_x, input->last_y) && in_area(a, px, py) &&
        (px != input->last_x || py != input->last_y)) {
        draw_ink_line(input->last_x, input->last_y, px, py);
        NEXUS_Surface_Flush(g_surface_tbuf);
        // The update is wider than the area by the ink's thickness, otherwise strokes along the
        // right and bottom edges would appear cut.
        update_disp(a.x, a.y, a.w + INK_DEPTH, a.h + INK_DEPTH);
    }
    // A pointer held still is recorded again on each pass, so waiting uses up room too. At the
    // limit nothing more is stored, and the next handwrite_action recognises what is there.
    if (input->stroke_index < HANDWRITE_STROKE_LIMIT && in_area(a, px, py)) {
        input->stroke_data[input->stroke_index++] = (int16_t)px;
        input->stroke_data[input->stroke_index++] = (int16_t)py;
        input->record_flag = 1;
    } else if (input->record_flag == 1 && !in_area(a, px, py)) {
        end_stroke(input);  // slid off: coming back starts another stroke, not a line across the gap
    }
    // Updated for a press anywhere, not only in the writing area, so holding the pointer down puts
    // off recognition by time.
    input->time_last = (int64_t)plat_clock_ms();
    input->last_x = px;
    input->last_y = py;
}

int buttons(handwrite_input_stru* input, int flag) {
    int result = HANDWRITE_ACTION_NULL;
    char* text = input->text_str;
    // The button is asked first, so it keeps following the pointer even while the text is empty
    // and there is nothing to delete.
    if (pic_button_action(&input->delete_, flag) == 1 && text[0] != '\0') {
        delete_string_character(text);
        // With text_pos at the new end, a candidate chosen next is appended instead of replacing
        // what is left.
        input->text_pos = (int)strlen(text);
        result = HANDWRITE_ACTION_DELETE_WORD;
    }
    if (pic_button_action(&input->delete_all, flag) == 1 && text[0] != '\0') {
        text[0] = '\0';
        input->text_pos = 0;
        result = HANDWRITE_ACTION_DELETE_WORD;
    }
    if (pic_button_action(&input->space, flag) == 1) {
        const size_t len = strlen(text);
        if (len + 1 <= (size_t)input->max_len) {
            text[len] = ' ';
            text[len + 1] = '\0';
            input->text_pos = (int)len + 1;
            result = HANDWRITE_ACTION_ADD_WORD;
        }
    }
    // Candidates are filled from the front, so the first empty word ends the offer and the buttons
    // after it get no events.
    for (int i = 0; i < input->choice_cnt && input->words[i][0] != '\0'; ++i) {
        if (text_button_action(&input->words_button[i], flag) != 1) continue;
        char word[3];
        handwrite_word_to_GBK(input->words[i], word);
        // text_pos stays where it is, so a further choice replaces this one: with "ab" and
        // text_pos 1, choosing "c" gives "ac".
        if (write_word(input, word)) result = HANDWRITE_ACTION_ADD_WORD;
    }
    return result;
}
}  // namespace

int init_handwrite_input(handwrite_input_stru* input, int choice_cnt, int choice_can_turn_page, int max_len,
                         char* text_ptr, FILE* fp, NEXUS_SurfaceHandle surface, struct Rect* rect_ptr) {
    *input = handwrite_input_stru{};
    // The limited count also decides how many button records are read below, so the stream must
    // hold exactly that many before the next part.
    if (choice_cnt < 0) choice_cnt = 0;
    if (choice_cnt > HANDWRITE_MAX_CHOICES) choice_cnt = HANDWRITE_MAX_CHOICES;
    input->max_len = max_len;
    input->choice_cnt = choice_cnt;
    input->choice_can_turn_page = choice_can_turn_page;
    input->text_str = text_ptr;
    input->text_pos = (int)strlen(text_ptr);
    input->dst_area = *rect_ptr;
    input->dst_sur = surface;
    // A missing delete, delete-all or space button leaves the pad without its buttons.
    for (pic_button_stru* b : {&input->delete_, &input->delete_all, &input->space})
        if (init_pic_button_style1(b, fp, surface, rect_ptr) != 0) return -1;
    for (int i = 0; i < choice_cnt; ++i)
        if (init_text_button_style1(&input->words_button[i], fp, (char*)"", surface, rect_ptr) != 0) return -1;
    // The page buttons have records in the stream only when page turning is on; a wrong flag would
    // shift the reading of the writing area.
    if (choice_can_turn_page == 1)
        for (pic_button_stru* b : {&input->pre_page, &input->next_page})
            if (init_pic_button_style1(b, fp, surface, rect_ptr) != 0) return -1;
    if (widget_read_area(fp, &input->write_area) != 0 || !write_area_fits(input->write_area)) return -1;
    return 0;
}

void draw_handwrite(handwrite_input_stru* input) {
    for (pic_button_stru* b : {&input->delete_, &input->delete_all, &input->space})
        if (b->draw_func) b->draw_func(b);
    for (int i = 0; i < input->choice_cnt; ++i)
        if (input->words_button[i].draw_func) input->words_button[i].draw_func(&input->words_button[i]);
    if (input->choice_can_turn_page == 1)
        for (pic_button_stru* b : {&input->pre_page, &input->next_page})
            if (b->draw_func) b->draw_func(b);
}

int handwrite_action(handwrite_input_stru* input, int flag) {
    int result = HANDWRITE_ACTION_NULL;
    // Done before the new pointer event, so a press after the pause starts a fresh character. With
    // time_last 5000, a pass at 6000 still waits and one at 6001 recognises. A full buffer is
    // recognised without waiting.
    if (input->stroke_index > 0 && ((int64_t)plat_clock_ms() - input->time_last > HANDWRITE_RESTING_MS ||
                                    input->stroke_index >= HANDWRITE_STROKE_LIMIT))
        result = recognise(input);
    if (flag == 1) pointer_down(input);
    if (flag == 2) {
        input->press_flag = 0;
        if (input->record_flag == 1) end_stroke(input);
    }
    const int pressed = buttons(input, flag);
    // A button's action wins over a recognition in the same pass; only one is reported, though
    // both may have changed the text.
    return pressed != HANDWRITE_ACTION_NULL ? pressed : result;
}

void reset_handwrite_input(handwrite_input_stru* input, char* text_ptr, int max_len) {
    input->max_len = max_len;
    input->text_str = text_ptr;
    // New words go to the end of the new text. Strokes already recorded and the candidates on
    // offer are kept.
    input->text_pos = (int)strlen(text_ptr);
}

void handwrite_word_to_GBK(char* handwrite_text, char* gbk_string) {
    uint8_t c0 = (uint8_t)handwrite_text[0], c1 = (uint8_t)handwrite_text[1];
    if (c0 == 0xA3 && ((c1 >= 0xB0 && c1 <= 0xB9) || (c1 >= 0xC1 && c1 <= 0xDA) || (c1 >= 0xE1 && c1 <= 0xFA))) {
        // The full-width forms lie 0x80 above ASCII in their second byte: A3 C1 becomes 0x41, 'A',
        // and A3 B0 becomes '0'.
        gbk_string[0] = (char)(c1 - 0x80);
        gbk_string[1] = '\0';
        return;
    }
    if (c0 == 0) {
        gbk_string[0] = '\0';
        return;
    }
    // If either table has no entry and returns 0, the character keeps its original two bytes.
    const unsigned big5 = GBKToBIG5(c0, c1);
    if (big5 != 0) {
        const unsigned gbk = BIG5ToGBK((uint8_t)(big5 >> 8), (uint8_t)(big5 & 0xFF));
        if (gbk != 0) {
            c0 = (uint8_t)(gbk >> 8);
            c1 = (uint8_t)(gbk & 0xFF);
        }
    }
    gbk_string[0] = (char)c0;
    gbk_string[1] = (char)c1;
    gbk_string[2] = '\0';
}

int deinit_handwrite_input(handwrite_input_stru* input) {
    // The counts set at initialisation decide which buttons are released. The page background and
    // the text are borrowed and stay with the screen.
    for (int i = 0; i < input->choice_cnt; ++i) destory_text_button_surface_no_src(&input->words_button[i]);
    if (input->choice_can_turn_page == 1)
        for (pic_button_stru* b : {&input->pre_page, &input->next_page}) destroy_pic_button_surface_no_src(b);
    for (pic_button_stru* b : {&input->space, &input->delete_all, &input->delete_}) destroy_pic_button_surface_no_src(b);
    return 0;
}
