// On-screen keyboards: a panel laid over the current screen for typing a short text (the Wi-Fi
// password). Three layouts (upper case, lower case, punctuation) with their own resource files;
// keys that cannot be used are grey, and the panel restores the screen under it when it closes.
// The character keyboard (char_input_stru) is the panel, its keys and its text line; the
// keyboard control (input_cntl_stru) owns the text, the key values and the mask rule.
// Main thread only.
#pragma once
#include <cstdio>

#include "vexo_vga/widgets/vexo_button.h"
#include "vexo_vga/widgets/vexo_pic.h"

// Value bytes of the control keys.
constexpr char DELETEALL_KEY_VALUE = 1;
constexpr char CHANGE_CASE_KEY_VALUE = 2;
constexpr char PUNC_KEY_VALUE = 3;
constexpr char USER_DEFINED_KEY_VALUE1 = 4;
constexpr char USER_DEFINED_KEY_VALUE2 = 5;
constexpr char USER_DEFINED_KEY_VALUE3 = 6;
constexpr char USER_DEFINED_KEY_VALUE4 = 7;
constexpr char DELETE_KEY_VALUE = 8;
constexpr char CLOSE_KEY_VALUE = 27;

enum INPUT_EVENT_ENUM {
    INPUT_EVENT_NULL = 0,
    INPUT_EVENT_INPUT = 1,  // the text changed
    INPUT_EVENT_CHANGE_CASE = 2,
    INPUT_EVENT_PUNC = 3,
    INPUT_EVENT_CLOSE = 4,
    INPUT_EVENT_USER_DEFINED1 = 5,  // the connect key of the Wi-Fi layouts
    INPUT_EVENT_USER_DEFINED2 = 6,
    INPUT_EVENT_USER_DEFINED3 = 7,
    INPUT_EVENT_USER_DEFINED4 = 8,
};

// The keyboard a screen shows.
enum INPUT_TYPE_ENUM {
    INPUT_TYPE_NULL = -1,
    INPUT_TYPE_LOWERCASE_INPUT = 0,
    INPUT_TYPE_UPPERCASE_INPUT = 1,
    INPUT_TYPE_PUNCTUATION_INPUT = 2,
    INPUT_TYPE_PINYIN_INPUT = 3,
};

// Key numbers of the letter layouts (A..Z or a..z, then 0..9, then the control keys).
enum WIFI_LETTER_INPUT_KEY {
    WIFI_LETTER_INPUT_KEY_NULL = -1,
    WIFI_LETTER_INPUT_KEY_A = 0,
    WIFI_LETTER_INPUT_KEY_Z = 25,
    WIFI_LETTER_INPUT_KEY_0 = 26,
    WIFI_LETTER_INPUT_KEY_9 = 35,
    WIFI_LETTER_INPUT_KEY_DELETE = 36,
    WIFI_LETTER_INPUT_KEY_DELETE_ALL,
    WIFI_LETTER_INPUT_KEY_CLOSE,
    WIFI_LETTER_INPUT_KEY_CHANGE_CASE,
    WIFI_LETTER_INPUT_KEY_CHANGE_PUNC,
    WIFI_LETTER_INPUT_KEY_CONNECT,
    WIFI_LETTER_INPUT_KEY_COUNT,  // 42
};

// Key numbers of the punctuation layout (33 marks, then the control keys).
enum WIFI_PUNC_INPUT_KEY {
    WIFI_PUNC_INPUT_KEY_NULL = -1,
    WIFI_PUNC_INPUT_KEY_1 = 0,
    WIFI_PUNC_INPUT_KEY_33 = 32,
    WIFI_PUNC_INPUT_KEY_DELETE = 33,
    WIFI_PUNC_INPUT_KEY_DELETE_ALL,
    WIFI_PUNC_INPUT_KEY_CLOSE,
    WIFI_PUNC_INPUT_KEY_CHANGE_INPUT,
    WIFI_PUNC_INPUT_KEY_CONNECT,
    WIFI_PUNC_INPUT_KEY_COUNT,  // 38
};

constexpr int WIFI_LETTER_INPUT_TYPING_KEYS = 36;
constexpr int WIFI_PUNC_INPUT_TYPING_KEYS = 33;

// Key tables: each entry is the key's value byte and a NUL, in key order.
extern const char uppercase_string[WIFI_LETTER_INPUT_KEY_COUNT * 2];
extern const char lowercase_string[WIFI_LETTER_INPUT_KEY_COUNT * 2];
extern const char wifi_punc_string[WIFI_PUNC_INPUT_KEY_COUNT * 2];

struct char_input_stru {
    int key_count;
    int input_key_count;  // not used by the keyboard itself
    tri_pic_button_stru* key_button;  // key_count keys, owned
    char* mask;  // key_count bytes, owned: the state the keys are drawn in (1 enabled)
    char* input_text_addr;  // the control's text, borrowed
    text_button_stru text_line;
    pic_stru bg_pic;  // the panel; its backdrop is bak_sur
    NEXUS_SurfaceHandle bak_sur;  // the back buffer under the panel, owned
};

struct input_cntl_stru;
using input_mask_func = void (*)(input_cntl_stru*);
using input_key_value_func = int (*)(input_cntl_stru*);

struct input_cntl_stru {
    int key_count;
    char* mask;  // key_count bytes, owned: computed by get_mask
    int max_length;  // the most bytes the text may hold
    char* input_text;  // max_length + 1 bytes, owned
    char_input_stru input;
    const char** character;  // key_count pointers into a key table, owned array
    int input_key_count;  // keys below type their value; the others are control keys
    input_mask_func get_mask;
};

// --- the panel of every keyboard ---
// Reads the panel picture and copies the back buffer under it into a new bak_sur, which becomes
// the panel's backdrop; 0 or -1 (what was made is freed by the keyboard's deinitialiser).
int input_panel_read(pic_stru* panel, NEXUS_SurfaceHandle* bak_sur, FILE* fp);
// Writes the saved screen back under the panel, without publishing.
void input_panel_restore(const pic_stru* panel, NEXUS_SurfaceHandle bak_sur);

// --- keyboard control ---
int init_wifi_uppercase_input_cntl(input_cntl_stru* input_cntl, char* path, int text_length, char* init_text);
int init_wifi_lowercase_input_cntl(input_cntl_stru* input_cntl, char* path, int text_length, char* init_text);
int init_wifi_punc_input_cntl(input_cntl_stru* input_cntl, char* path, int text_length, char* init_text);
// Makes and draws a keyboard: 0, or -1 (nothing drawn) when the file cannot be opened or its
// record not read in full. The starting text is cut to text_length bytes.
int init_char_input_cntl(input_cntl_stru* input_cntl, char* path, int key_count, int input_key_count,
                         int text_length, char* init_text, input_mask_func get_mask, input_key_value_func set_key_value);
INPUT_EVENT_ENUM input_cntl_action(input_cntl_stru* input_cntl, int flag);
void draw_input_cntl(input_cntl_stru* input_cntl);
void get_letter_input_mask(input_cntl_stru* input_cntl);
void get_wifi_punc_input_mask(input_cntl_stru* input_cntl);
int set_letter_key_value(input_cntl_stru* input_cntl, const char* string);
int set_uppercase_key_value(input_cntl_stru* input_cntl);
int set_lowercase_key_value(input_cntl_stru* input_cntl);
int set_wifi_punc_key_value(input_cntl_stru* input_cntl);
int deinit_wifi_uppercase_input_cntl(input_cntl_stru* input_cntl);
int deinit_wifi_lowercase_input_cntl(input_cntl_stru* input_cntl);
int deinit_wifi_punc_input_cntl(input_cntl_stru* input_cntl);
int deinit_char_input_cntl(input_cntl_stru* input_cntl);

// --- character keyboard ---
int init_char_input(char_input_stru* input, FILE* fp, int key_count, char* mask, char* input_text_addr);
void draw_input(char_input_stru* input);
// k + 1 for the first key k that reports a click; 0 when none does.
int char_input_action(char_input_stru* input, int flag);
// Regreys (and redraws) every key whose mask byte changed.
void reset_char_input_mask(char_input_stru* input, char* mask);
// Restores and publishes the screen under the panel, then frees everything.
int deinit_char_input(char_input_stru* input);
