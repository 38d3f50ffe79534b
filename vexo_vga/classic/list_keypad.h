// The search keypad of the classic list pages: the hit test shared by every list page, the typed
// text, the input-method switch and the search keys, and the handwriting pad with its
// recognition step. Main thread only.
#pragma once
#include <cstdint>

// ---- hit rectangles (l, t, r, b) ----
extern const short VGA_SongStroke_P[5][4];     // stroke keys 0..4
extern const short VGA_ESC1_Position[4];       // back button
extern const short VGA_Blank_Del_Clear[3][4];  // clear, delete, space
extern const short VGA_Navigation[5][4];       // input-method tabs 0..4

// Item codes of range 2 (the keypad and the page bar) that the list pages pass on.
enum : int {
    LIST_KEY_CLEAR = 50,
    LIST_KEY_DELETE = 51,
    LIST_KEY_SPACE = 52,
    LIST_KEY_CANDIDATE = 53,  // handwriting candidates 53..57, Korean keys 53..66
    LIST_KEY_LEFT = 58,
    LIST_KEY_RIGHT = 59,
    LIST_KEY_BACK = 74,
    LIST_KEY_PAGE_BAR = 75,
    LIST_KEY_STROKE = 76,  // stroke keys 76..80
};

// The hit test of a list page: g_item_range 1 (rows, row buttons, page buttons) or 2 (keys, tabs,
// back, page bar) with g_item_index, or range left 0; follows a page-bar drag, lights the key
// under the pointer and hands the writing pad to the stroke recorder.
void Vexo_VGA_Song_List_Page_Operation(void);
// The typed text of the current input method at (244, 28): upper-case letters, the word-count
// label, the Korean initial in the Korean font, or the text as typed.
void Vexo_Show_Input_Strings(void);
// Carries out a range-2 item: switches the input method, goes back, jumps to a page of the bar,
// or edits the typed text, then rebuilds and repaints the list. Item 0 appends the recognised
// character. search_type goes to the song list builder.
void Vexo_VGA_Song_List_Page_Operation_Switch_Or_Search(int item_index, int search_type);
// The page of the list under pointer row y of the page bar, for pages pages on the bar.
int list_page_bar_page(int y, int pages);

// ---- typed-text state ----
extern int g_words_count;  // 0, or the word count '1'..'8' chosen for the rebuild it triggers
// The five stroke characters, two bytes each, of the first-stroke classes '1'..'5'.
extern const char* const (&bihua_table)[5];

// ---- the handwriting pad ----
extern int hand_x1, hand_y1, hand_x2, hand_y2;  // the pad: left, top, right, bottom
// The pad where the classic skins draw it (the 3-D pages move it onto their panels), the screen
// under it to be saved again at its next stroke.
void handwrite_pad_classic_place(void);
constexpr int HAND_DATA_SLOTS = 2048;
constexpr int HAND_DATA_LIMIT = 2040;  // slots recorded; the rest keeps the closing pairs
// Points as (x, y) pairs; (-1, 0) ends a stroke, (-1, -1) the character. g_DataIndex (vga_pages.h)
// counts the slots filled.
extern int16_t g_HandDataStart[HAND_DATA_SLOTS];
extern int oldx, oldy;                 // previous pen point
extern long long g_handwrite_timeout;  // when the last segment was drawn (ms)
// 1 once the pad and candidate strip backgrounds are saved; cleared by a skin or language change.
extern int g_save_back;
extern uint16_t g_wResult[21];  // candidates, two GBK bytes each (lead byte low)
extern int32_t alDistance[11];
extern int g_handwrite_words_count;      // candidates found, 0..10
extern int g_handwrite_words_page_flag;  // 0 candidates 0..4 in the strip, 1 candidates 5..9

// Records and draws one pointer event on the pad (mdata[0] bit 0: the pen is down).
void Vexo_VGA_Proc_Handwrite_Mouse(void);
// Closes the written character's point list, hands it to the recogniser and keeps its
// candidates (g_wResult, g_handwrite_words_count within 0..10, page 0); the pen state is reset.
void handwrite_recognise(void);
// Recognises the written character after a pause of more than 1000 ms (or a full point list),
// shows the candidates and types the first one.
void Vexo_Check_HandWrite_Time(void);
// Draws the five candidate cells of the page of candidates shown; cells beyond the count are
// empty. Publishes the strip.
void handwrite_show_candidates(void);
// The handwriting page (no page opens it): entry and action.
void Vexo_VGA_Init_Handwrite(int entry);
void Vexo_VGA_Proc_Handwrite(void);
