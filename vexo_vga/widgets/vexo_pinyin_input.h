// The pinyin keyboard: a panel laid over the current screen for typing Chinese. Letter keys
// spell a syllable (only letters that can continue a known syllable are enabled), the
// syllable's characters from the pinyin dictionary are offered a page at a time on candidate
// buttons, and clicking one appends it to the text; digit keys type digits. No screen makes
// one yet. Main thread only.
#pragma once
#include <cstdio>

#include "vexo_vga/widgets/vexo_button.h"
#include "vexo_vga/widgets/vexo_input.h"
#include "vexo_vga/widgets/vexo_pic.h"

// Key numbers in the keyboard's record.
enum PINYIN_INPUT_KEY {
    PINYIN_INPUT_KEY_NULL = -1,
    PINYIN_INPUT_KEY_A = 0,
    PINYIN_INPUT_KEY_Z = 25,
    PINYIN_INPUT_KEY_0 = 26,
    PINYIN_INPUT_KEY_9 = 35,
    PINYIN_INPUT_KEY_DELETE = 36,  // the syllable's last letter, else the text's last character
    PINYIN_INPUT_KEY_DELETE_ALL = 37,  // the syllable, else the whole text
    PINYIN_INPUT_KEY_CLOSE = 38,
    PINYIN_INPUT_KEY_CHANGE_INPUT = 39,  // INPUT_EVENT_CHANGE_CASE: the screen swaps keyboards
    PINYIN_INPUT_KEY_COUNT = 40,
};

constexpr int PINYIN_MAX_WORDS = 1024;  // candidates of one syllable kept
constexpr int PINYIN_MAX_CHOICES_PER_PAGE = 16;  // the record may ask for 1 up to this many

struct pinyin_input_stru {
    int max_length;  // the most bytes the text may hold
    char mask[PINYIN_INPUT_KEY_COUNT];  // the state the keys are drawn in (1 enabled)
    char input_mask[PINYIN_INPUT_KEY_COUNT];  // the keys the screen allows (1 allowed)
    char* input_text;  // max_length + 1 bytes, owned
    char pinyin[7];  // the syllable typed so far, lower-case letters
    int choice_per_page;
    int cur_choice_page;
    char word_choice[PINYIN_MAX_WORDS][2];  // the syllable's characters, GBK lead byte first
    int choice_count;
    pic_stru bg_pic;  // the panel; its backdrop is bak_sur
    NEXUS_SurfaceHandle bak_sur;  // the back buffer under the panel, owned
    tri_pic_button_stru key_button[PINYIN_INPUT_KEY_COUNT];
    text_button_stru pinyin_label;  // the syllable line
    text_button_stru* choice_button;  // choice_per_page candidate buttons, owned
    text_button_stru text_label;  // the text line
    tri_pic_button_stru page_up, page_down;  // grey when there is no such page
    pic_button_stru close;
};

// Reads the keyboard record and saves the screen under the panel; draws nothing. mask_ptr holds
// 40 bytes, 1 for each key the screen allows (null: all). The text starts empty. 0, or -1 when
// the record cannot be read in full or asks for choices per page outside 1..16; either way
// deinit_pinyin_input frees what was made.
int init_pinyin_input_no_src(pinyin_input_stru* input, FILE* fp, int max_length, char* mask_ptr);
// Restores and publishes the screen under the panel, then frees everything.
int deinit_pinyin_input(pinyin_input_stru* input);
void draw_pinyin_input(pinyin_input_stru* input);
// One pass with the pointer flag: INPUT_EVENT_INPUT when the text changed, INPUT_EVENT_CLOSE
// (the screen under the panel written back, not published), INPUT_EVENT_CHANGE_CASE for the
// change-input key, otherwise INPUT_EVENT_NULL.
INPUT_EVENT_ENUM pinyin_input_action(pinyin_input_stru* input, int flag);
// letter_mask[i] = 1 when the syllable followed by letter 'a' + i begins some known syllable.
void get_pinyin_mask(const char* pinyin, char* letter_mask);
// Recomputes mask from the syllable, the text and input_mask (keys are not redrawn).
void get_pinyin_input_mask(pinyin_input_stru* input);
// The characters of a known syllable from the pinyin dictionary, at most max_words of them, in
// dictionary order, lead byte first; pairs that are not a GBK character are left out. 0 for an
// unknown syllable or when the dictionary is not open or cannot be read.
int get_text_of_pinyin(const char* pinyin, char (*words)[2], int max_words);
