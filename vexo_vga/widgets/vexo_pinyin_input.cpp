// The pinyin keyboard: syllable spelling over the syllable table, candidates from the pinyin
// dictionary, the panel with its keys, candidate buttons and paging.
#include "vexo_vga/widgets/vexo_pinyin_input.h"

#include <cstdlib>
#include <cstring>

#include "core/setup.h"
#include "library/record/roman_dictionary.h"
#include "library/record/roman_table.h"
#include "vexo_vga/frame/vga_surface.h"

namespace {
// A pair the text may take: a NUL or a single-byte code would cut or split the text.
bool is_gbk_character(unsigned char lead, unsigned char trail) {
    // The pair B0 A1 passes; 41 42 fails because its lead byte is below 81.
    return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

size_t text_length(const pinyin_input_stru* input) { return strlen(input->input_text); }

// The limit counts bytes without the final NUL. With max_length 5 and 4 bytes held, a digit still
// fits but a two-byte character does not.
bool room_for(const pinyin_input_stru* input, size_t bytes) {
    return text_length(input) + bytes <= (size_t)input->max_length;
}

// Does no bounds check of its own: callers ask room_for first. The NUL then lands at worst in the
// one extra byte allocated beyond max_length.
void append(pinyin_input_stru* input, const char* bytes, size_t n) {
    char* end = input->input_text + text_length(input);
    memcpy(end, bytes, n);
    end[n] = '\0';
}

// The panel and its widgets all cut their normal look from the panel picture and their
// backdrop from the saved screen.
NEXUS_SurfaceHandle panel(pinyin_input_stru* input) { return input->bg_pic.sur; }
// The same origin is passed with the panel picture and with the saved screen, because both cover
// the panel's rectangle.
Rect* origin(pinyin_input_stru* input) { return &input->bg_pic.scr_area; }

void show_page(pinyin_input_stru* input) {
    // Index of the page's first candidate: page 2 with 10 buttons starts at candidate 20.
    const int first = input->cur_choice_page * input->choice_per_page;
    for (int i = 0; i < input->choice_per_page; ++i) {
        // Room for one two-byte character and its NUL. Buttons past the last candidate get the
        // empty caption, which wipes what the previous page showed there.
        char caption[3] = "";
        if (first + i < input->choice_count) memcpy(caption, input->word_choice[first + i], 2);
        text_button_reset_text(&input->choice_button[i], caption);
    }
    tri_pic_button_change_gray_state(&input->page_up, input->cur_choice_page > 0 ? 1 : 0);
    // With 25 candidates and 10 a page, page 1 gives 10 + 10 < 25, so the key is live; page 2
    // gives 20 + 10, which is not below 25, so it turns grey.
    tri_pic_button_change_gray_state(&input->page_down, first + input->choice_per_page < input->choice_count ? 1 : 0);
}

// After the syllable or the text changed: candidates from page 0, captions and key states.
void refresh(pinyin_input_stru* input) {
    // With no syllable the dictionary is not consulted and the candidate buttons go blank.
    input->choice_count = input->pinyin[0] == '\0'
                              ? 0
                              : get_text_of_pinyin(input->pinyin, input->word_choice, PINYIN_MAX_WORDS);
    input->cur_choice_page = 0;
    text_button_reset_text(&input->pinyin_label, input->pinyin);
    show_page(input);
    // The mask must be recomputed before the loop below, which copies it into the look of the
    // keys.
    get_pinyin_input_mask(input);
    for (int k = 0; k < PINYIN_INPUT_KEY_COUNT; ++k)
        tri_pic_button_change_gray_state(&input->key_button[k], input->mask[k] == 1 ? 1 : 0);
    text_button_reset_text(&input->text_label, input->input_text);
}

void restore_screen(pinyin_input_stru* input) { input_panel_restore(&input->bg_pic, input->bak_sur); }

INPUT_EVENT_ENUM choose(pinyin_input_stru* input, int i) {
    // Button 3 on page 2 with 10 a page is candidate 23. A button left blank on the last page
    // gives an index at or past choice_count and is ignored.
    const int n = input->cur_choice_page * input->choice_per_page + i;
    if (n >= input->choice_count || !room_for(input, 2)) return INPUT_EVENT_NULL;
    append(input, input->word_choice[n], 2);
    // The syllable is used up. Clearing it before the refresh empties the candidates and lets the
    // digit keys come back.
    input->pinyin[0] = '\0';
    refresh(input);
    return INPUT_EVENT_INPUT;
}

void turn_page(pinyin_input_stru* input, int by) {
    // There is no range check here: the step relies on show_page having greyed the key that would
    // lead past the first or last page.
    input->cur_choice_page += by;
    show_page(input);
}

// A key's click; the key was enabled, but the text may only grow while it has room.
INPUT_EVENT_ENUM press_key(pinyin_input_stru* input, int k) {
    const size_t letters = strlen(input->pinyin);
    bool text_changed = false;
    // The chain of tests depends on the order of the key numbers: letters first, then digits, then
    // the special keys.
    if (k <= PINYIN_INPUT_KEY_Z) {
        // The letter and its NUL must both fit the 7 bytes of pinyin, so this limit may not exceed
        // 6.
        if (letters >= ROMAN_SYLLABLE_MAX_LETTERS) return INPUT_EVENT_NULL;
        input->pinyin[letters] = (char)('a' + k);
        input->pinyin[letters + 1] = '\0';
    } else if (k <= PINYIN_INPUT_KEY_9) {
        if (!room_for(input, 1)) return INPUT_EVENT_NULL;
        // Key 28 gives 28 - 26 = 2, the digit '2'.
        const char digit = (char)('0' + k - PINYIN_INPUT_KEY_0);
        append(input, &digit, 1);
        text_changed = true;
    } else if (k == PINYIN_INPUT_KEY_DELETE) {
        // An unfinished syllable is edited before the text. Only when there is none does the key
        // reach the text, and the change is reported only if a character was really removed.
        if (letters > 0)
            input->pinyin[letters - 1] = '\0';
        else
            text_changed = delete_string_character(input->input_text) == 0;
    } else if (k == PINYIN_INPUT_KEY_DELETE_ALL) {
        if (letters > 0) {
            input->pinyin[0] = '\0';
        } else {
            text_changed = input->input_text[0] != '\0';
            input->input_text[0] = '\0';
        }
    } else if (k == PINYIN_INPUT_KEY_CLOSE) {
        // Returns without the refresh below, which would draw the widgets over the screen just
        // restored.
        restore_screen(input);
        return INPUT_EVENT_CLOSE;
    } else {
        return INPUT_EVENT_CHANGE_CASE;
    }
    // Letter keys come through here too: they change the candidates and the key states but not the
    // text, so they return INPUT_EVENT_NULL.
    refresh(input);
    return text_changed ? INPUT_EVENT_INPUT : INPUT_EVENT_NULL;
}

int read_widgets(pinyin_input_stru* input, FILE* fp) {
    // The reads follow the order of the record: keys, syllable line, buttons per page, candidate
    // buttons, text line, page keys, close button. Changing the order here would misread the
    // stream.
    NEXUS_SurfaceHandle bak = input->bak_sur;
    for (int k = 0; k < PINYIN_INPUT_KEY_COUNT; ++k)
        if (init_tri_pic_button_style2(&input->key_button[k], fp, input->mask[k] == 1 ? 1 : 0, panel(input),
                                       origin(input), bak, origin(input)) != 0)
            return -1;
    if (init_text_button_style2(&input->pinyin_label, fp, (char*)"", panel(input), origin(input), bak,
                                origin(input)) != 0)
        return -1;
    int per_page = 0;
    if (widget_read_int(fp, &per_page) != 0 || per_page < 1 || per_page > PINYIN_MAX_CHOICES_PER_PAGE) return -1;
    // The array is cleared so that deinit_pinyin_input can go over all its buttons even if reading
    // stops partway through them.
    input->choice_button = static_cast<text_button_stru*>(calloc((size_t)per_page, sizeof(text_button_stru)));
    if (input->choice_button == nullptr) return -1;
    // Set only once the array exists, so loops over the candidate buttons run zero times before
    // that.
    input->choice_per_page = per_page;
    for (int i = 0; i < per_page; ++i)
        if (init_text_button_style2(&input->choice_button[i], fp, (char*)"", panel(input), origin(input), bak,
                                    origin(input)) != 0)
            return -1;
    if (init_text_button_style2(&input->text_label, fp, (char*)"", panel(input), origin(input), bak, origin(input)) !=
            0 ||
        init_tri_pic_button_style2(&input->page_up, fp, 0, panel(input), origin(input), bak, origin(input)) != 0 ||
        init_tri_pic_button_style2(&input->page_down, fp, 0, panel(input), origin(input), bak, origin(input)) != 0)
        return -1;
    // Being read last, this button serves as the mark of a complete keyboard: drawing and the
    // action pass do nothing while its draw_func is null.
    return init_pic_button_style2(&input->close, fp, panel(input), origin(input), bak, origin(input));
}
}  // namespace

int get_text_of_pinyin(const char* pinyin, char (*words)[2], int max_words) {
    unsigned count = 0, first = 0;
    if (!roman_dictionary_entry(g_ROMAN_FILE, roman_syllable_index(pinyin), &count, &first)) return 0;
    // first counts two-byte characters, not bytes: a first of 100 lies 200 bytes after the header.
    if (fseek(g_ROMAN_FILE, ROMAN_DIC_HEADER_BYTES + 2L * first, SEEK_SET) != 0) return 0;
    int n = 0;
    // c counts the pairs read and n the pairs kept, so a skipped pair takes no place in words.
    for (unsigned c = 0; c < count && n < max_words; ++c) {
        unsigned char pair[2];
        if (fread(pair, 1, 2, g_ROMAN_FILE) != 2) break;  // a count past the file's end
        if (!is_gbk_character(pair[0], pair[1])) continue;
        words[n][0] = (char)pair[0];
        words[n][1] = (char)pair[1];
        ++n;
    }
    return n;
}

void get_pinyin_mask(const char* pinyin, char* letter_mask) {
    const size_t n = strlen(pinyin);
    memset(letter_mask, 0, 26);
    for (int s = 0; s < ROMAN_TABLE_COUNT; ++s) {
        const char* syllable = ROMAN_TABLE[s];
        // The prefix test must come first: only after it matches is syllable[n] known to lie
        // within the string or on its NUL. For "zh", an entry "zhang" marks 'a', while an entry
        // equal to the prefix ends in a NUL and marks nothing. An empty prefix matches every entry
        // and so marks all first letters.
        if (strncmp(syllable, pinyin, n) != 0 || syllable[n] < 'a' || syllable[n] > 'z') continue;
        letter_mask[syllable[n] - 'a'] = 1;
    }
}

void get_pinyin_input_mask(pinyin_input_stru* input) {
    char letters[26];
    get_pinyin_mask(input->pinyin, letters);
    const bool spelling = input->pinyin[0] != '\0';
    // A letter leads to a two-byte character, so it needs room for two bytes.
    for (int k = PINYIN_INPUT_KEY_A; k <= PINYIN_INPUT_KEY_Z; ++k) input->mask[k] = letters[k] && room_for(input, 2);
    // Digits go straight into the text, so they stay off until the syllable is chosen or deleted.
    for (int k = PINYIN_INPUT_KEY_0; k <= PINYIN_INPUT_KEY_9; ++k) input->mask[k] = !spelling && room_for(input, 1);
    const bool something = spelling || input->input_text[0] != '\0';
    input->mask[PINYIN_INPUT_KEY_DELETE] = something;
    input->mask[PINYIN_INPUT_KEY_DELETE_ALL] = something;
    input->mask[PINYIN_INPUT_KEY_CLOSE] = 1;
    input->mask[PINYIN_INPUT_KEY_CHANGE_INPUT] = 1;
    // Applied last, so a key the screen does not allow stays off whatever the state above says,
    // close and change-input included.
    for (int k = 0; k < PINYIN_INPUT_KEY_COUNT; ++k) input->mask[k] = input->mask[k] && input->input_mask[k] == 1;
}

int init_pinyin_input_no_src(pinyin_input_stru* input, FILE* fp, int max_length, char* mask_ptr) {
    *input = pinyin_input_stru{};
    // A negative limit becomes 0, so the allocation below always has at least the byte for the
    // NUL.
    input->max_length = max_length < 0 ? 0 : max_length;
    input->input_text = static_cast<char*>(calloc((size_t)input->max_length + 1, 1));
    if (input->input_text == nullptr) return -1;
    for (int k = 0; k < PINYIN_INPUT_KEY_COUNT; ++k) input->input_mask[k] = mask_ptr == nullptr ? 1 : mask_ptr[k];
    // Must run before read_widgets, which takes each key's first state from the mask. It needs
    // input_text and input_mask, both set above.
    get_pinyin_input_mask(input);
    if (input_panel_read(&input->bg_pic, &input->bak_sur, fp) != 0 || read_widgets(input, fp) != 0) return -1;
    return 0;
}

void draw_pinyin_input(pinyin_input_stru* input) {
    if (input->close.draw_func == nullptr) return;  // not read in full
    // The panel is drawn first because the widgets lie on top of it.
    draw_pic(&input->bg_pic);
    for (tri_pic_button_stru& key : input->key_button) key.draw_func(&key);
    input->pinyin_label.draw_func(&input->pinyin_label);
    for (int i = 0; i < input->choice_per_page; ++i) input->choice_button[i].draw_func(&input->choice_button[i]);
    input->text_label.draw_func(&input->text_label);
    input->page_up.draw_func(&input->page_up);
    input->page_down.draw_func(&input->page_down);
    input->close.draw_func(&input->close);
    widget_publish(input->bg_pic.scr_area);
}

INPUT_EVENT_ENUM pinyin_input_action(pinyin_input_stru* input, int flag) {
    if (flag == 0 || input->close.draw_func == nullptr) return INPUT_EVENT_NULL;  // not read in full
    // The first widget to report a click ends the pass, so at most one action is carried out each
    // time.
    if (pic_button_action(&input->close, flag) == 1) {
        restore_screen(input);
        return INPUT_EVENT_CLOSE;
    }
    if (tri_pic_button_action(&input->page_up, flag) == 1) {
        turn_page(input, -1);
        return INPUT_EVENT_NULL;
    }
    if (tri_pic_button_action(&input->page_down, flag) == 1) {
        turn_page(input, 1);
        return INPUT_EVENT_NULL;
    }
    for (int i = 0; i < input->choice_per_page; ++i)
        if (text_button_action(&input->choice_button[i], flag) == 1) return choose(input, i);
    for (int k = 0; k < PINYIN_INPUT_KEY_COUNT; ++k)
        if (tri_pic_button_action(&input->key_button[k], flag) == 1) return press_key(input, k);
    return INPUT_EVENT_NULL;
}

int deinit_pinyin_input(pinyin_input_stru* input) {
    if (input->bak_sur != nullptr) {
        // Must come before the surfaces are destroyed below, since it writes the saved pixels back
        // from bak_sur.
        restore_screen(input);
        widget_publish(input->bg_pic.scr_area);
    }
    destroy_pic_surface(&input->bg_pic);
    widget_destroy_surface(&input->bak_sur);
    for (tri_pic_button_stru& key : input->key_button) destroy_tri_pic_button_surface_no_src(&key);
    destory_text_button_surface_no_src(&input->pinyin_label);
    // The null test covers a call after the array has been freed, when choice_per_page still holds
    // its old count.
    for (int i = 0; i < input->choice_per_page && input->choice_button != nullptr; ++i)
        destory_text_button_surface_no_src(&input->choice_button[i]);
    free(input->choice_button);
    input->choice_button = nullptr;
    destory_text_button_surface_no_src(&input->text_label);
    destroy_tri_pic_button_surface_no_src(&input->page_up);
    destroy_tri_pic_button_surface_no_src(&input->page_down);
    destroy_pic_button_surface_no_src(&input->close);
    free(input->input_text);
    input->input_text = nullptr;
    return 0;
}
