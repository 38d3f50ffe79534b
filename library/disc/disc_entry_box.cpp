// The disc mode's time and chapter boxes: typing a time of the current program chain or track,
// or a chapter number, digit by digit under a cursor, and carrying it out with OK. Player
// thread, inside Proc_DVDModeIR.
#include <algorithm>
#include <cstdio>

#include "core/log/vexo_debug.h"
#include "library/disc.h"
#include "library/disc/disc_mode.h"
#include "library/disc/disc_reader.h"
#include "library/disc/dvd_navigation.h"
#include "library/disc/dvd_subtitles.h"
#include "library/disc/dvd_titles.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/tv_osd.h"

// Lets the viewer enter a position on the remote and moves the disc there. disc_box_key opens a
// box with the current time or chapter filled in, then turns cursor and digit keys into edits of
// the input_ variables, repainting a single digit at a time. OK closes the box and passes the
// entry to cd_ok or dvd_ok, which check it against the disc before moving. input_time says which
// box is open and so also sets the width, the cursor range and the field being edited; it has to
// be right before a box is drawn or erased.
char input_time;
char input_step;
unsigned char input_hour;
unsigned char input_minute;
unsigned char input_second;
int input_cell;

namespace {
constexpr uint32_t BOX_COLOUR = 0xFF0080C0, CURSOR_YELLOW = 0xFFFFFF00;
constexpr int BOX_X = 54, BOX_Y = 50, BOX_H = 42, TIME_W = 378, CHAPTER_W = 218;
constexpr int CELL_X = 155, CELL_W = 16, TEXT_Y = 55, CURSOR_Y = 87;
constexpr char TIME_BOX = 1, CHAPTER_BOX = 2;

enum BoxKey : unsigned char {
    K_TIME = 67, K_TIME2 = 158, K_CHAPTER = 69, K_CHAPTER2 = 134, K_BACK = 64, K_BACK2 = 148,
    K_OK = 81, K_OK2 = 206, K_LEFT = 28, K_LEFT2 = 205, K_RIGHT = 72, K_RIGHT2 = 140,
    K_UP = 68, K_UP2 = 128, K_DOWN = 29, K_DOWN2 = 207,
};
// The remote's second row of digit codes, for 0 to 9.
constexpr unsigned char ALT_DIGITS[10] = {157, 144, 147, 208, 209, 193, 194, 131, 129, 137};

int digit_of(unsigned char key) {
    if (key >= '0' && key <= '9') return key - '0';
    for (int d = 0; d < 10; d++)
        if (ALT_DIGITS[d] == key) return d;
    return -1;
}

int box_width(void) { return input_time == TIME_BOX ? TIME_W : CHAPTER_W; }
int cursor_max(void) { return input_time == TIME_BOX ? 7 : 2; }

void underline(int p, uint32_t colour) { TV_FillSurface(CELL_X + CELL_W * p, CURSOR_Y, CELL_W, 3, colour); }

uint32_t current_chapter(void) { return disc_on_cd() ? CurrentCell : g_DVD_cur_cell; }

void draw_box(void) {
    char text[64];
    if (input_time == TIME_BOX) {
        const uint32_t total = g_DVD_TotalSec;
        snprintf(text, sizeof text, "%s：%02d:%02d:%02d/%02d:%02d:%02d", DVDMode_Msg[0], input_hour, input_minute,
                 input_second, (int)(total / 3600), (int)(total % 3600 / 60), (int)(total % 60));
    } else {
        snprintf(text, sizeof text, "%s：%03d/%03d", DVDMode_Msg[1], input_cell + 1, (int)disc_chapter_count());
    }
    TV_FillSurface(BOX_X, BOX_Y, box_width(), BOX_H, BOX_COLOUR);
    show_str32(BOX_X + 5, TEXT_Y, DISC_WHITE, DISC_EDGE, text);
    underline(input_step, CURSOR_YELLOW);
}

// The field under the cursor of the time box and the highest tens digit it takes.
unsigned char& time_field(int p, int* top_tens) {
    *top_tens = p <= 1 ? 9 : 5;
    // Positions 2 and 5 are the colons, which the cursor steps over, so 3 and 4 are the minutes
    // and 6 and 7 the seconds.
    return p <= 1 ? input_hour : p <= 4 ? input_minute : input_second;
}

bool tens_place(int p) { return p == 0 || p == 3 || p == 6; }

// The digit now at cursor position p.
int digit_at(int p) {
    if (input_time == TIME_BOX) {
        int top;
        const int f = time_field(p, &top);
        return tens_place(p) ? f / 10 : f % 10;
    }
    const int n = input_cell + 1;
    return p == 0 ? n / 100 : p == 1 ? n / 10 % 10 : n % 10;
}

// A height of 35 reaches down to 90 and wipes the underline at 87 to 89 too; 32 stops just above
// it and leaves the cursor in place.
void redraw_digit(int p, int height) {
    TV_FillSurface(CELL_X + CELL_W * p, TEXT_Y, CELL_W, height, BOX_COLOUR);
    const char text[2] = {(char)('0' + digit_at(p)), 0};
    show_str32((uint16_t)(CELL_X + CELL_W * p), TEXT_Y, DISC_WHITE, DISC_EDGE, text);
}

int step_right(int p) {
    if (p >= cursor_max()) return p;
    p++;
    return input_time == TIME_BOX && (p == 2 || p == 5) ? p + 1 : p;
}

int step_left(int p) {
    if (p <= 0) return p;
    p--;
    return input_time == TIME_BOX && (p == 2 || p == 5) ? p - 1 : p;
}

void move_cursor(int to) {
    if (to == input_step) return;
    underline(input_step, BOX_COLOUR);
    input_step = (char)to;
    underline(input_step, CURSOR_YELLOW);
}

// Takes the number as shown, from 1, and stores it from 0. Digits that come to 000 become chapter
// 1, since there is no chapter 0.
void set_chapter(int n) { input_cell = (n == 0 || n > 1000 ? 1 : n) - 1; }

void open_time_box(void) {
    if (input_time == TIME_BOX) {
        disc_box_close();
        return;
    }
    const uint32_t total = g_DVD_TotalSec;
    if (total == 0) return;
    const uint32_t s = g_DVD_cur_sec;
    input_hour = (unsigned char)std::min<uint32_t>(s / 3600, 99);
    input_minute = (unsigned char)(s % 3600 / 60);
    input_second = (unsigned char)(s % 60);
    // A chapter box still on screen isn't erased first: the time box starts at the same corner and
    // is wider, so it paints over it.
    input_time = TIME_BOX;
    // The first digit the total needs.
    input_step = total >= 36000 ? 0 : total >= 3600 ? 1 : total % 3600 >= 600 ? 3 : total >= 60 ? 4 : total % 60 >= 10 ? 6 : 7;
    // A total of 2700 seconds (45:00) puts the cursor at 3, the tens of minutes; the hours can
    // still be reached with the left key.
    draw_box();
}

void open_chapter_box(void) {
    if (input_time == CHAPTER_BOX) {
        disc_box_close();
        return;
    }
    const uint32_t n = disc_chapter_count();
    if (n == 0) return;
    input_cell = (int)current_chapter();
    // Erased while input_time still says time box, because the narrower chapter box would leave
    // its right part on screen.
    if (input_time == TIME_BOX) disc_box_close();
    input_time = CHAPTER_BOX;
    input_step = n < 10 ? 2 : n < 100 || disc_on_cd() ? 1 : 0;
    draw_box();
}

void typed_digit(int d) {
    const int p = input_step;
    if (input_time == TIME_BOX) {
        if ((p == 3 || p == 6) && d > 5) return;
        int top;
        unsigned char& f = time_field(p, &top);
        // Replaces one decimal digit and keeps the other: 47 minutes with 2 typed at position 3
        // gives 7 + 20 = 27.
        f = (unsigned char)(tens_place(p) ? f % 10 + 10 * d : f / 10 * 10 + d);
    } else {
        const int n = input_cell + 1;
        set_chapter(p == 0 ? n % 100 + 100 * d : p == 1 ? n / 100 * 100 + n % 10 + 10 * d : n / 10 * 10 + d);
    }
    redraw_digit(p, 35);
    // The old underline needs no erasing, as the redraw above covered it; at the last position the
    // cursor stays and is painted again.
    input_step = (char)step_right(p);
    underline(input_step, CURSOR_YELLOW);
}

// Turns one digit like a wheel, without carrying into its neighbour: units up from 39 gives 30,
// and minute tens down from 07 gives 57.
int time_digit_step(int f, int top, bool tens, bool up) {
    if (tens) {
        if (up) return f / 10 == top ? f % 10 : f + 10;
        return f / 10 == 0 ? f % 10 + 10 * top : f - 10;
    }
    if (up) return f % 10 == 9 ? f / 10 * 10 : f + 1;
    return f % 10 == 0 ? f / 10 * 10 + 9 : f - 1;
}

int chapter_digit_step(int n, int p, bool up) {
    if (p == 0) {
        if (up) return n < 900 ? n + 100 : n % 100;
        return n < 100 ? n % 100 + 900 : n - 100;
    }
    if (p == 1) {
        if (up) return n / 10 % 10 == 9 ? n - 90 : n + 10;
        return n / 10 % 10 == 0 ? n + 90 : n - 10;
    }
    // The units of a one-digit chapter skip 0: 9 goes up to 1 and 1 goes down to 9, while 19 goes
    // up to 10.
    if (up) return n == 9 ? 1 : n % 10 == 9 ? n - 9 : n + 1;
    return n % 10 == 0 || n == 1 ? n / 10 * 10 + 9 : n - 1;
}

void digit_up_down(bool up) {
    const int p = input_step;
    if (input_time == TIME_BOX) {
        int top;
        unsigned char& f = time_field(p, &top);
        f = (unsigned char)time_digit_step(f, top, tens_place(p), up);
    } else {
        set_chapter(chapter_digit_step(input_cell + 1, p, up));
    }
    redraw_digit(p, 32);
}

// OK on a CD: a time within the track, or a track of the table. True when the place moved.
bool cd_ok(uint32_t t) {
    if (input_time == TIME_BOX) {
        // The row check guards the CellSector index used below; a time equal to the total is
        // accepted.
        if (t > g_DVD_TotalSec || CurrentCell >= (uint32_t)DISC_CELL_ROWS) {
            DPRINTF(3, "g_DVD_cur_cell = %d, CurrentSector = %ld, g_DVD_TotalSec = %d, input ==> %d", (int)g_DVD_cur_cell,
                    (long)CurrentSector, (int)g_DVD_TotalSec, (int)t);
            return false;
        }
        disc_end_trick();
        // A CD holds 75 sectors per second, so one minute lands 4500 sectors past the track's
        // first sector.
        disc_reader_at(CellSector[CurrentCell][0] + 75 * t);
        Player_Flush();
        if (disc_audio_cd()) WAV_total_read_size = 176400 * t;
        return true;
    }
    if ((uint32_t)input_cell >= disc_chapter_count()) return false;
    disc_end_trick();
    g_DVD_cur_cell = (uint32_t)input_cell;
    g_DVD_prev_sec = 0;
    dvd_refresh_cell_state();
    Player_Flush();
    return true;
}

bool dvd_ok(uint32_t t) {
    bool moved = false;
    if (input_time == TIME_BOX) {
        if (t <= g_DVD_TotalSec) {
            disc_end_trick();
            DVD_SeekToSecond(t);
            Player_Flush();
            g_DVD_cur_sec = 0;
            moved = true;
        }
    } else if ((uint32_t)input_cell < disc_chapter_count()) {
        g_DVD_cur_cell = (uint32_t)input_cell;
        disc_end_trick();
        g_DVD_prev_sec = 0;
        dvd_refresh_cell_state();
        DVD_SeekToCell(g_DVD_cur_cell);
        Player_Flush();
        moved = true;
    }
    // Done for a refused entry as well, so subtitles are cleared whatever the outcome.
    Clear_DVD_Subtitle();
    dvd_subtitle_ring_reset();
    return moved;
}

// The box goes away whether or not the entry is accepted, and a paused disc resumes only after a
// real move. For a chapter box t comes from leftover time fields and is not used.
void ok_key(void) {
    const uint32_t t = input_hour * 3600u + input_minute * 60u + input_second;
    const char box = input_time;
    disc_box_close();
    input_time = box;  // the carrying out still needs to know which box it was
    const bool moved = disc_on_cd() ? cd_ok(t) : dvd_ok(t);
    input_time = 0;
    DPRINTF(3, "entry carried out: moved = %d, g_DVD_cur_cell = %d, CurrentSector = %ld", (int)moved,
            (int)g_DVD_cur_cell, (long)CurrentSector);
    if (moved) disc_resume_if_paused();
}
}  // namespace

void disc_box_close(void) {
    if (input_time != 0) TV_FillSurface(BOX_X, BOX_Y, box_width(), BOX_H, 0);
    input_time = 0;
}

// In trick mode 1 the disc plays backward, in 2 forward. While no end is reached, the two codes
// stay with the box and change the digit under the cursor.
bool disc_box_yields_chapter_key(void) {
    const uint32_t sec = g_DVD_cur_sec;
    bool ends = false;
    if (g_DVD_Trick_Mode == 1) ends = sec < (disc_on_cd() ? 3u : 11u);
    if (g_DVD_Trick_Mode == 2) ends = sec >= g_DVD_TotalSec;
    if (disc_on_cd() && CurrentCell < (uint32_t)DISC_CELL_ROWS)
        ends = ends || CurrentSector < CellSector[CurrentCell][0] || CurrentSector > CellSector[CurrentCell][1];
    if (ends) disc_box_close();
    return ends;
}

bool disc_box_key(unsigned char key) {
    switch (key) {
    case K_TIME: case K_TIME2: open_time_box(); return true;
    case K_CHAPTER: case K_CHAPTER2: open_chapter_box(); return true;
    default: break;
    }
    // With no box open the other keys are refused here, so codes such as 28 and 72 reach fast play
    // in play_key.
    if (input_time == 0) return false;
    switch (key) {
    case K_BACK: case K_BACK2: disc_box_close(); return true;
    case K_OK: case K_OK2: ok_key(); return true;
    case K_LEFT: case K_LEFT2: move_cursor(step_left(input_step)); return true;
    case K_RIGHT: case K_RIGHT2: move_cursor(step_right(input_step)); return true;
    case K_UP: case K_UP2: digit_up_down(true); return true;
    case K_DOWN: case K_DOWN2: digit_up_down(false); return true;
    default: break;
    }
    const int d = digit_of(key);
    // Keys that mean nothing to the box, volume for example, go on to play_key with the box still
    // open.
    if (d < 0) return false;
    typed_digit(d);
    return true;
}
