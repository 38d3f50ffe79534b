// The handwriting pad: records the strokes drawn in its writing area as white ink, hands them
// to the recogniser when the pointer has rested for more than a second, appends the best
// candidate to the screen's text and offers up to eight candidates that replace it. Buttons
// delete the last character, clear the text, or add a space. Main thread only.
#pragma once
#include <cstdint>
#include <cstdio>

#include "vexo_vga/widgets/vexo_button.h"

enum {
    HANDWRITE_ACTION_NULL = 0,
    HANDWRITE_ACTION_DELETE_WORD = 1,  // the text lost its last character or was emptied
    HANDWRITE_ACTION_ADD_WORD = 2,     // a word or a space was written
};

constexpr int HANDWRITE_MAX_CHOICES = 8;
constexpr int HANDWRITE_STROKE_VALUES = 2048;
constexpr int HANDWRITE_STROKE_LIMIT = 2040;  // values of points per character (1020 points)
constexpr int HANDWRITE_RESTING_MS = 1000;

struct handwrite_input_stru {
    struct Rect dst_area;         // the page background's screen rectangle
    NEXUS_SurfaceHandle dst_sur;  // the page background, borrowed
    pic_button_stru delete_;
    pic_button_stru delete_all;
    pic_button_stru space;
    pic_button_stru pre_page, next_page;  // only with page turning; no events
    text_button_stru words_button[HANDWRITE_MAX_CHOICES];
    int choice_cnt;
    int choice_can_turn_page;
    char* text_str;  // the target text, borrowed
    int text_pos;    // where the most recently recognised word starts
    char words[HANDWRITE_MAX_CHOICES][3];
    int max_len;
    struct Rect write_area;
    int64_t time_last;  // ms clock at the last pointer-down report
    int last_x, last_y;
    int stroke_index;
    int16_t stroke_data[HANDWRITE_STROKE_VALUES];
    int record_flag;
    int press_flag;
};

// The recogniser the pad calls (the built-in one unless a test installs its own).
struct handwrite_recogniser {
    int (*start)(const void* dictionary, int type);
    int (*recognize)(int16_t* points, uint16_t* codes, int32_t* scores, int flags);
    int (*end)(void);
};
extern handwrite_recogniser g_handwrite_recogniser;  // main thread only

// 0, or -1 when a candidate or page button or the writing area cannot be read, or the writing
// area does not leave 3 pixels right of and below it on the 1280x720 screen.
int init_handwrite_input(handwrite_input_stru* input, int choice_cnt, int choice_can_turn_page, int max_len,
                         char* text_ptr, FILE* fp, NEXUS_SurfaceHandle surface, struct Rect* rect_ptr);
void draw_handwrite(handwrite_input_stru* input);
// One pass of the pad with the pointer flag; a HANDWRITE_ACTION_* value.
int handwrite_action(handwrite_input_stru* input, int flag);
void reset_handwrite_input(handwrite_input_stru* input, char* text_ptr, int max_len);
// One candidate (two bytes) into the text written: full-width digits and letters become ASCII,
// other characters are normalised through the BIG5 tables. gbk_string holds 3 bytes.
void handwrite_word_to_GBK(char* handwrite_text, char* gbk_string);
int deinit_handwrite_input(handwrite_input_stru* input);
