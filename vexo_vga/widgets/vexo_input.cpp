// The on-screen keyboards of the Wi-Fi screen: panel, keys, masked text line and mask rules.
#include "vexo_vga/widgets/vexo_input.h"

#include <cstdlib>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "platform/host/plat_fs.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_surface.h"

namespace {
// Makes a one-character string of two bytes, so that entry i of a table starts at byte 2 * i and
// can be used directly as a C string.
#define KEY(c) c, '\0'
#define DIGITS KEY('0'), KEY('1'), KEY('2'), KEY('3'), KEY('4'), KEY('5'), KEY('6'), KEY('7'), KEY('8'), KEY('9')
// The order has to match the control part of WIFI_LETTER_INPUT_KEY, because a clicked key is
// looked up by its position: key 36 is delete and key 41 is connect.
#define LETTER_CONTROLS                                                                       \
    KEY(DELETE_KEY_VALUE), KEY(DELETEALL_KEY_VALUE), KEY(CLOSE_KEY_VALUE), KEY(CHANGE_CASE_KEY_VALUE), \
        KEY(PUNC_KEY_VALUE), KEY(USER_DEFINED_KEY_VALUE1)

// The text line never shows what was typed (a password): one '*' a byte.
void show_masked_text(char_input_stru* input) {
    // calloc supplies the closing NUL: a 5-byte text gets 6 bytes, of which the first 5 become
    // stars. If the allocation fails, the line keeps what it showed before.
    const size_t n = strlen(input->input_text_addr);
    char* stars = static_cast<char*>(calloc(n + 1, 1));
    if (stars == nullptr) return;
    memset(stars, '*', n);
    text_button_reset_text(&input->text_line, stars);
    free(stars);
}

// The mask rule of the three layouts by value byte.
void compute_mask(input_cntl_stru* input_cntl) {
    // Length and limit are in bytes. With max_length 8, an empty text greys the two delete keys
    // and the connect key, 3 bytes enable every key, and 8 bytes grey the typing keys but leave
    // the deletes usable.
    const int length = (int)strlen(input_cntl->input_text);
    for (int k = 0; k < input_cntl->key_count; ++k) {
        const unsigned char v = (unsigned char)input_cntl->character[k][0];
        // Close, change case and punctuation match neither branch below and stay enabled whatever
        // the text is.
        char m = 1;
        if (v >= 32)
            m = length < input_cntl->max_length ? 1 : 0;
        else if (v == DELETE_KEY_VALUE || v == DELETEALL_KEY_VALUE || v == USER_DEFINED_KEY_VALUE1)
            m = length >= 1 ? 1 : 0;
        input_cntl->mask[k] = m;
    }
}

// Points each key at its own two-byte string inside the table (key 36 at byte 72), so only the
// pointer array is allocated. The result is 0 even when that fails; a null character array is what
// tells the caller.
int set_key_values(input_cntl_stru* input_cntl, const char* string, int count) {
    input_cntl->character = static_cast<const char**>(calloc((size_t)count, sizeof(char*)));
    if (input_cntl->character == nullptr) return 0;
    for (int i = 0; i < count; ++i) input_cntl->character[i] = string + 2 * i;
    return 0;
}

// Appends a typing key's value when the text stays within max_length.
bool type_key(input_cntl_stru* input_cntl, const char* value) {
    const size_t length = strlen(input_cntl->input_text);
    const size_t add = strlen(value);
    // With max_length 8, a 7-byte text takes one more byte: 7 + 1 is not above 8, and the NUL goes
    // to index 8, the last byte of the 9-byte buffer. A value that does not fit leaves the text
    // alone.
    if (length + add > (size_t)input_cntl->max_length) return false;
    memcpy(input_cntl->input_text + length, value, add + 1);
    return true;
}
}  // namespace

const char uppercase_string[WIFI_LETTER_INPUT_KEY_COUNT * 2] = {
    KEY('A'), KEY('B'), KEY('C'), KEY('D'), KEY('E'), KEY('F'), KEY('G'), KEY('H'), KEY('I'),
    KEY('J'), KEY('K'), KEY('L'), KEY('M'), KEY('N'), KEY('O'), KEY('P'), KEY('Q'), KEY('R'),
    KEY('S'), KEY('T'), KEY('U'), KEY('V'), KEY('W'), KEY('X'), KEY('Y'), KEY('Z'), DIGITS, LETTER_CONTROLS};
const char lowercase_string[WIFI_LETTER_INPUT_KEY_COUNT * 2] = {
    KEY('a'), KEY('b'), KEY('c'), KEY('d'), KEY('e'), KEY('f'), KEY('g'), KEY('h'), KEY('i'),
    KEY('j'), KEY('k'), KEY('l'), KEY('m'), KEY('n'), KEY('o'), KEY('p'), KEY('q'), KEY('r'),
    KEY('s'), KEY('t'), KEY('u'), KEY('v'), KEY('w'), KEY('x'), KEY('y'), KEY('z'), DIGITS, LETTER_CONTROLS};
// Key 36 carries the change-case value here, so it reports INPUT_EVENT_CHANGE_CASE; no key of this
// layout carries PUNC_KEY_VALUE.
const char wifi_punc_string[WIFI_PUNC_INPUT_KEY_COUNT * 2] = {
    KEY(0x7E), KEY(0x60), KEY(0x21), KEY(0x40), KEY(0x23), KEY(0x24), KEY(0x25), KEY(0x5E), KEY(0x26),
    KEY(0x2A), KEY(0x28), KEY(0x29), KEY(0x5F), KEY(0x2D), KEY(0x2B), KEY(0x3D), KEY(0x7B), KEY(0x7D),
    KEY(0x5B), KEY(0x5D), KEY(0x3A), KEY(0x3B), KEY(0x22), KEY(0x27), KEY(0x7C), KEY(0x5C), KEY(0x3C),
    KEY(0x3E), KEY(0x2C), KEY(0x3F), KEY(0x2F), KEY(0x2E), KEY(0x20),
    KEY(DELETE_KEY_VALUE), KEY(DELETEALL_KEY_VALUE), KEY(CLOSE_KEY_VALUE), KEY(CHANGE_CASE_KEY_VALUE),
    KEY(USER_DEFINED_KEY_VALUE1)};

// --- the panel of every keyboard ---

int input_panel_read(pic_stru* panel, NEXUS_SurfaceHandle* bak_sur, FILE* fp) {
    if (create_pic_surface_fs(panel, fp) != 0) return -1;
    const Rect scr = panel->scr_area;
    *bak_sur = create_common_surface(scr.w, scr.h);
    if (*bak_sur == nullptr) return -1;
    // Has to run before the panel is drawn, since afterwards the back buffer holds the panel and
    // the screen under it could not be saved.
    vga_copy(&g_surface_tbuf, scr.x, scr.y, bak_sur, 0, 0, scr.w, scr.h);
    Rect whole{0, 0, scr.w, scr.h};
    set_pic_dst(panel, *bak_sur, &whole);
    return 0;
}

void input_panel_restore(const pic_stru* panel, NEXUS_SurfaceHandle bak_sur) {
    const Rect scr = panel->scr_area;
    widget_copy(bak_sur, Rect{0, 0, scr.w, scr.h}, scr);
}

// --- character keyboard ---

int init_char_input(char_input_stru* input, FILE* fp, int key_count, char* mask, char* input_text_addr) {
    *input = char_input_stru{};
    // Set ahead of the first allocation, so that after a failed call deinit_char_input knows how
    // many buttons to visit.
    input->key_count = key_count;
    input->input_text_addr = input_text_addr;
    input->mask = static_cast<char*>(calloc((size_t)key_count, 1));
    if (input->mask == nullptr) return -1;
    // The file is read in sequence: panel picture, then key_count buttons, then the text line.
    // Changing the order of these calls would misread the record.
    if (input_panel_read(&input->bg_pic, &input->bak_sur, fp) != 0) return -1;
    input->key_button = static_cast<tri_pic_button_stru*>(calloc((size_t)key_count, sizeof(tri_pic_button_stru)));
    if (input->key_button == nullptr) return -1;
    for (int k = 0; k < key_count; ++k) {
        // The keyboard keeps its own copy, so that reset_char_input_mask can later compare the
        // drawn state with the control's new mask.
        input->mask[k] = mask[k];
        if (init_tri_pic_button_style2(&input->key_button[k], fp, mask[k] == 1 ? 1 : 0, input->bg_pic.sur,
                                       &input->bg_pic.scr_area, input->bak_sur, &input->bg_pic.scr_area) != 0)
            return -1;
    }
    return init_text_button_style2(&input->text_line, fp, (char*)"", input->bg_pic.sur, &input->bg_pic.scr_area,
                                   input->bak_sur, &input->bg_pic.scr_area);
}

void draw_input(char_input_stru* input) {
    if (input->bg_pic.sur == nullptr) return;
    // The panel goes first, as it would cover the keys and the text line; the single publish at
    // the end covers them all.
    draw_pic(&input->bg_pic);
    for (int k = 0; k < input->key_count && input->key_button != nullptr; ++k)
        if (input->key_button[k].draw_func) input->key_button[k].draw_func(&input->key_button[k]);
    if (input->text_line.draw_func) input->text_line.draw_func(&input->text_line);
    widget_publish(input->bg_pic.scr_area);
}

int char_input_action(char_input_stru* input, int flag) {
    for (int k = 0; k < input->key_count && input->key_button != nullptr; ++k)
        if (tri_pic_button_action(&input->key_button[k], flag) == 1) return k + 1;
    return 0;
}

void reset_char_input_mask(char_input_stru* input, char* mask) {
    for (int k = 0; k < input->key_count && input->key_button != nullptr; ++k) {
        // A letter typed in mid-text changes no mask byte and so redraws no key.
        if (input->mask[k] == mask[k]) continue;
        input->mask[k] = mask[k];
        tri_pic_button_change_gray_state(&input->key_button[k], mask[k] == 1 ? 1 : 0);
    }
}

int deinit_char_input(char_input_stru* input) {
    if (input->bak_sur != nullptr) {
        // Needs the panel's area and the saved pixels, so it comes before both are released below.
        input_panel_restore(&input->bg_pic, input->bak_sur);
        widget_publish(input->bg_pic.scr_area);
    }
    free(input->mask);
    input->mask = nullptr;
    destroy_pic_surface(&input->bg_pic);
    widget_destroy_surface(&input->bak_sur);
    // The buttons' surfaces are released before the array that holds them. input_text_addr is not
    // freed, as the control owns that buffer.
    for (int k = 0; k < input->key_count && input->key_button != nullptr; ++k)
        destroy_tri_pic_button_surface_no_src(&input->key_button[k]);
    free(input->key_button);
    input->key_button = nullptr;
    destory_text_button_surface_no_src(&input->text_line);
    return 0;
}

// --- keyboard control ---

int init_char_input_cntl(input_cntl_stru* input_cntl, char* path, int key_count, int input_key_count,
                         int text_length, char* init_text, input_mask_func get_mask,
                         input_key_value_func set_key_value) {
    *input_cntl = input_cntl_stru{};
    // Keeps the buffer size below at one byte or more, so input_text is a valid empty string even
    // for a negative limit.
    if (text_length < 0) text_length = 0;
    input_cntl->key_count = key_count;
    input_cntl->input_key_count = input_key_count;
    input_cntl->max_length = text_length;
    input_cntl->mask = static_cast<char*>(calloc((size_t)key_count, 1));
    input_cntl->input_text = static_cast<char*>(calloc((size_t)text_length + 1, 1));
    if (input_cntl->mask == nullptr || input_cntl->input_text == nullptr) return -1;
    if (init_text != nullptr) {
        // Cut to max_length bytes without splitting a character.
        const int n = get_string_devision_position(init_text, text_length);
        // No NUL is written here; the zeroed buffer has one byte beyond max_length and supplies
        // it.
        memcpy(input_cntl->input_text, init_text, (size_t)n);
    }
    // The result is not looked at because set_key_values returns 0 even without memory; the null
    // check on character catches that.
    set_key_value(input_cntl);
    if (input_cntl->character == nullptr) return -1;
    input_cntl->get_mask = get_mask;
    // Reads the text, the limit and the key values, so it follows all three. It comes before
    // init_char_input, which builds each button from its mask byte.
    get_mask(input_cntl);
    FILE* fp = plat_fopen(path, "rb");
    if (fp == nullptr) {
        DPRINTF(1, "Open file %s error\n", path);
        return -1;
    }
    const int read = init_char_input(&input_cntl->input, fp, key_count, input_cntl->mask, input_cntl->input_text);
    fclose(fp);
    if (read != 0) return -1;  // a keyboard half read is never drawn
    show_masked_text(&input_cntl->input);
    draw_input_cntl(input_cntl);
    return 0;
}

int init_wifi_uppercase_input_cntl(input_cntl_stru* input_cntl, char* path, int text_length, char* init_text) {
    return init_char_input_cntl(input_cntl, path, WIFI_LETTER_INPUT_KEY_COUNT, WIFI_LETTER_INPUT_TYPING_KEYS,
                                text_length, init_text, get_letter_input_mask, set_uppercase_key_value);
}
int init_wifi_lowercase_input_cntl(input_cntl_stru* input_cntl, char* path, int text_length, char* init_text) {
    return init_char_input_cntl(input_cntl, path, WIFI_LETTER_INPUT_KEY_COUNT, WIFI_LETTER_INPUT_TYPING_KEYS,
                                text_length, init_text, get_letter_input_mask, set_lowercase_key_value);
}
int init_wifi_punc_input_cntl(input_cntl_stru* input_cntl, char* path, int text_length, char* init_text) {
    return init_char_input_cntl(input_cntl, path, WIFI_PUNC_INPUT_KEY_COUNT, WIFI_PUNC_INPUT_TYPING_KEYS,
                                text_length, init_text, get_wifi_punc_input_mask, set_wifi_punc_key_value);
}

void draw_input_cntl(input_cntl_stru* input_cntl) { draw_input(&input_cntl->input); }

INPUT_EVENT_ENUM input_cntl_action(input_cntl_stru* input_cntl, int flag) {
    if (flag == 0) return INPUT_EVENT_NULL;
    const int k = char_input_action(&input_cntl->input, flag);
    if (k == 0) return INPUT_EVENT_NULL;
    const int i = k - 1;
    char* text = input_cntl->input_text;
    bool changed = false;
    // Keys numbered below input_key_count type their value; from there on (36 on a letter layout)
    // the value byte selects an action.
    if (i < input_cntl->input_key_count) {
        changed = type_key(input_cntl, input_cntl->character[i]);
    } else {
        const int v = (unsigned char)input_cntl->character[i][0];
        switch (v) {
        case DELETEALL_KEY_VALUE:
            changed = text[0] != '\0';
            text[0] = '\0';
            break;
        case CHANGE_CASE_KEY_VALUE: return INPUT_EVENT_CHANGE_CASE;
        case PUNC_KEY_VALUE: return INPUT_EVENT_PUNC;
        case DELETE_KEY_VALUE: changed = delete_string_character(text) == 0; break;
        case CLOSE_KEY_VALUE:
            // Writes the saved screen to the back buffer only; deinit_char_input copies it again
            // and publishes it.
            input_panel_restore(&input_cntl->input.bg_pic, input_cntl->input.bak_sur);
            return INPUT_EVENT_CLOSE;
        // Maps the user-defined values 4 to 7 onto events 5 to 8: the connect key holds 4 and
        // reports INPUT_EVENT_USER_DEFINED1.
        default: return (INPUT_EVENT_ENUM)(v + 1);
        }
    }
    if (!changed) return INPUT_EVENT_NULL;
    // The mask depends on the changed text and the keys are compared with the mask, so this order
    // matters. Typing the first byte of a text, for instance, enables the delete and connect keys.
    input_cntl->get_mask(input_cntl);
    reset_char_input_mask(&input_cntl->input, input_cntl->mask);
    show_masked_text(&input_cntl->input);
    return INPUT_EVENT_INPUT;
}

// Both layouts share one rule, because it goes by the value byte of a key and not by its number.
void get_letter_input_mask(input_cntl_stru* input_cntl) { compute_mask(input_cntl); }
void get_wifi_punc_input_mask(input_cntl_stru* input_cntl) { compute_mask(input_cntl); }

int set_letter_key_value(input_cntl_stru* input_cntl, const char* string) {
    return set_key_values(input_cntl, string, WIFI_LETTER_INPUT_KEY_COUNT);
}
int set_uppercase_key_value(input_cntl_stru* input_cntl) { return set_letter_key_value(input_cntl, uppercase_string); }
int set_lowercase_key_value(input_cntl_stru* input_cntl) { return set_letter_key_value(input_cntl, lowercase_string); }
int set_wifi_punc_key_value(input_cntl_stru* input_cntl) {
    return set_key_values(input_cntl, wifi_punc_string, WIFI_PUNC_INPUT_KEY_COUNT);
}

// Releases the keyboard first because it borrows input_text. The character array is left to
// deinit_with_values.
int deinit_char_input_cntl(input_cntl_stru* input_cntl) {
    deinit_char_input(&input_cntl->input);
    free(input_cntl->input_text);
    input_cntl->input_text = nullptr;
    free(input_cntl->mask);
    input_cntl->mask = nullptr;
    return 0;
}

namespace {
// Frees the pointer array only; the strings it points at are the constant key tables.
int deinit_with_values(input_cntl_stru* input_cntl) {
    free(input_cntl->character);
    input_cntl->character = nullptr;
    return deinit_char_input_cntl(input_cntl);
}
}  // namespace

int deinit_wifi_uppercase_input_cntl(input_cntl_stru* input_cntl) { return deinit_with_values(input_cntl); }
int deinit_wifi_lowercase_input_cntl(input_cntl_stru* input_cntl) { return deinit_with_values(input_cntl); }
int deinit_wifi_punc_input_cntl(input_cntl_stru* input_cntl) { return deinit_with_values(input_cntl); }
