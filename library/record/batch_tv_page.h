// What the TV batch tools and the USB directory chooser draw and wait on alike: texts of the
// UI tables in the setup's fonts (each also said in the log, so a run can be followed),
// centring, red notices over a saved copy of the screen, and the serial input polled for one
// key. Main thread only.
#pragma once
#include <cstdint>

constexpr uint8_t BATCH_KEY_BACK = '@', BATCH_KEY_ENTER = 'Q', BATCH_KEY_DELETE = 0x55, BATCH_KEY_START = 'Y';

// A text in the 48-pixel (big) or 32-pixel font at (x, y).
void batch_text(int x, int y, uint32_t word, uint32_t edge, const char* text, bool big = true);
// x that centres text on the 720-pixel display.
int batch_centre_x(const char* text, bool big = true);
// A text centred at y.
void batch_text_centred(int y, uint32_t word, uint32_t edge, const char* text, bool big = true);
// A red box (x1,y1)-(x2,y2) with text centred at ty, shown for ms over a saved copy of the
// screen, which is then put back.
void batch_notice(int x1, int y1, int x2, int y2, int ty, const char* text, unsigned ms);
// The serial input read once: the key taken (0 none), Box_IR cleared.
uint8_t batch_poll_key(void);
// A table row without its first two characters ("*:" of the setup items).
const char* batch_title_of(const char* row);
// The panel and a title centred at y 85.
void batch_panel_title(const char* row);
// How long the result page stands and the question waits without a key.
constexpr uint64_t BATCH_RESULT_MS = 60000, BATCH_QUESTION_MS = 30000;
// A page that says how a batch ended: the panel, the title (a setup item, its "*:" left out) and
// up to three lines centred from y 175, 45 pixels apart, in the 32-pixel font; the hint to leave.
// It stays until [Back] or [Enter], a minute at most.
void batch_result_page(const char* title_row, const char* const* lines, int count);
// The disc step of the batch add or delete (it follows the USB disk's) found no list on the
// disc: said for a second in words of its own, so it is not read as the USB batch's failure,
// then the add and delete songs page is drawn again whole.
void batch_disc_without_list(const char* path);
// The same page asking: the hint says [Enter] goes on and [Back] does not. True on [Enter];
// false on [Back] and after 30 s without an answer.
bool batch_question_page(const char* title_row, const char* const* lines, int count);
