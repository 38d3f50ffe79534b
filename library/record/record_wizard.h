// The recording wizard's pages on the TV: the source list with its preview, the choice of fast or
// detail recording, the fast confirmation, the detail input page of each chosen song, the copy
// run and the summary. Proc_AddDelSong_IR (library/add_song.h) takes every key while
// copy_disc_flag or usb_copy_flag is set. Main thread only; the catalogue changes only inside the
// copy run (MTCopy_Add_Songtxt) and the exits' reload.
#pragma once

// Songs chosen for the detail input, and the index among them of the one on the page.
extern int record_all_page;
extern int record_active_page;

// Field keys of the pages.
constexpr unsigned char RECORD_KEY_PAGE_DOWN = 20, RECORD_KEY_PRIORITY = 21, RECORD_KEY_PAGE_UP = 23,
                        RECORD_KEY_AUDIO = 24, RECORD_KEY_REPEAT = 27, RECORD_KEY_LEFT = 28, RECORD_KEY_DOWN = 29,
                        RECORD_KEY_BACK = 64, RECORD_KEY_UP = 68, RECORD_KEY_RIGHT = 72, RECORD_KEY_ENTER = 81,
                        RECORD_KEY_DELETE = 85, RECORD_KEY_START = 89, RECORD_KEY_INPUT_METHOD = 92;
// The player's key that moves the disc preview to OSDSongCursorIndex.
constexpr unsigned char RECORD_KEY_PREVIEW_MOVE = 122;
// Entries a page of the disc list (three columns of six) and rows a page of the USB list.
constexpr int DISC_LIST_PAGE = 18, USB_LIST_PAGE = 6;

// ---- The frame ----
// Opens the disc source list (state 5) with every choice cleared and its preview started.
void MTCopy_Check_Message(void);
// The fast confirmation page; the chosen entries get numbers and the default fields.
void MTCopy_FastRecord_Message(void);
// The choice page of fast or detail recording. from_detail: drawn on return from the detail page
// (the free space then stands at x 282 in every language).
void record_choice_page(bool from_detail);

// ---- The source list (state 5) ----
// One key of the source list, for the disc or the USB source.
void Proc_Preview_Input(unsigned char IR_KEY);
// Draws page preview_npage of the disc list with the cursor on its first (move 1) or last (0)
// entry, and moves the preview there.
void MTCopy_Preview_Page(int move);
// The source list's answer to a disc preview that ended by itself (disc_preview_take_lost): its
// reason ("光盘已取出", "读取错误") in the preview's place, until the cursor moves or the page
// leaves. The main loop's passes without a key call it.
void record_preview_say_lost(void);
// The source list's keys ([Priority] chooses all, [Repeat] none, and the key line below the
// panels), drawn alike for the disc and the USB source.
void record_source_keys(void);
// MTCopy_Preview_Page without moving the preview (the list's opening starts the preview itself).
void record_disc_page(int move);
// The red notice box (x1,y1)-(x2,y2) with text at (tx,ty) for ms (a second) over a saved copy of
// the screen (save_w wide from x1, as high as the box).
void record_notice(int x1, int y1, int x2, int y2, int save_w, int tx, int ty, const char* text, unsigned ms = 1000);

// ---- The detail input page (state 2) ----
// Draws the page of entry songinfo_page; first_in 1 when the detail input starts (saves the page
// and numbers the chosen entries), 0 on another chosen song.
void MTCopy_DetailRecord_List(int first_in);
// A key of the page that the wizard does not take itself.
void Proc_DetailRecord_IR(unsigned char IR_KEY);
// Redraws the field being edited: highlighted (active_item 1, with the text cursor) or plain.
void Proc_DetailRecord_Show_Input(int active_item);
// [Start] and the page keys take a number being typed on the detail page as [Enter] does: five to
// seven digits are filled out to eight (before the wizard checks it and leaves the song).
void record_detail_take_number(void);
// The detail page's notice that no chosen song has a number to be recorded under.
void record_detail_number_missing(void);
// The prompt lines of the field being edited.
void MTCopy_DetailRecord_Show_Input_Message(void);
// Pinyin keys of the name and singer fields: 0 when taken, 1 when the field handles the key.
int Proc_DetailRecord_Chinese_Input(unsigned char IR_KEY);
// Labels of the selector fields as the page shows them (out: at least 8 bytes). The area is
// labelled differently when the page is drawn and when its field is redrawn.
void record_language_label(int v, char* out);
void record_area_label(int v, bool redrawn, char* out);
void record_dance_label(int v, char* out);
void record_category_label(int v, char* out);
