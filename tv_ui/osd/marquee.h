// The TV marquee: the thread that scrolls the next songs, the personal message and handwritten
// text through a band at the top of the TV picture, and the texts it shows.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/display/nexus_display.h"

// State of the marquee thread. Every hand-over is a compare-and-exchange from the state the
// writer saw, so no writer overwrites a state it did not see:
//   3 the thread loads the singers (Marquee_thread_create) -> 0 when the load ends;
//   3 -> 5 the song-start display draws the loading notice -> 4 the notice is on the TV;
//   4 -> 0 the load's end took the notice off;
//   0 -> 1 Start_Marquee (mode not 0); 1 -> 2 a stop request; 2 -> 0 the thread answers.
enum : char {
    MARQUEE_IDLE = 0,
    MARQUEE_RUNNING = 1,
    MARQUEE_STOPPING = 2,
    MARQUEE_LOADING = 3,
    MARQUEE_NOTICE_SHOWN = 4,
    MARQUEE_NOTICE_DRAWING = 5,
};
extern std::atomic<char> g_Marquee_Flag;
// Content: 0 off, 1 next song only, 2 message only, 3 both in turn. Main thread and the WeChat
// client write it; the thread reads it at each pass.
extern std::atomic<char> g_Marquee_Mode;
// Set once by the shutdown: the thread ends.
extern std::atomic<char> g_Marquee_exit;
// Where the next pass starts: 1 from the right edge, 520 and more resumes the leaving phase.
extern std::atomic<int> g_Marquee_point;
// Strip of the running or last pass: 0 next song, 1 message, 2 handwriting (marquee thread).
extern std::atomic<char> g_Marquee_Surface;

// The strips, A8R8G8B8: next song and message 1856 x 32, handwriting 800 x 32. Made by the
// thread before it publishes the two addresses and destroyed when it ends; the updates draw
// into a strip only while no pass shows it.
constexpr int MARQUEE_STRIP_W = 1856, MARQUEE_HANDWRITE_W = 800, MARQUEE_ROWS = 32;
extern NEXUS_SurfaceHandle g_NextSongSurface, g_MessageSurface, g_HandWriteSurface;
extern std::atomic<void*> g_nextsong_addr;  // strips' pixels, null until made and after the end
extern std::atomic<void*> g_message_addr;
// Text length of each strip in 16-pixel cells (written by the updates, read by the thread).
extern std::atomic<int> g_nextsong_length, g_message_length, g_handwrite_length;

// Band on the TV surface: x 170..689, y 30..61.
constexpr int MARQUEE_BAND_X = 170, MARQUEE_BAND_W = 520, MARQUEE_BAND_Y = 30;

// Creates the thread (state 3 while it loads the singers); -1 when it cannot be made.
int Marquee_thread_create(void);
// Lets the marquee run (mode not 0) unless a menu or setup page covers the TV; waits while
// the singers load.
void Start_Marquee(void);
// Stops the scrolling and waits until the band is clear and the thread idle.
void Stop_Marquee(void);
// The next pass enters from the right edge instead of resuming.
void Restart_Marquee(void);
// The content mode from the settings: next-song line on or off, a message available or not.
char marquee_mode_rule(void);
// After a setup closes: the mode the settings ask for now (entering from the right edge when it
// changed), the contents rebuilt, and the scrolling started.
void marquee_restart_in_mode(void);
// Shutdown: stops the thread and joins it within timeout_ms of real time; true when it ended
// (or never ran).
bool marquee_thread_stop(unsigned timeout_ms);
// Tells the idle marquee thread that its state changed (any thread).
void marquee_wake(void);
// True from the thread's creation until its stop: only then do its strips come.
bool marquee_thread_started(void);

// Recompose a strip. They wait for the thread to let go of the strip, so callers hold no
// drawing turn and not g_inquery_mutex. UpdateNextSongContent also runs on the player thread.
void UpdateNextSongContent(void);
void UpdateMessageContent(void);
void UpdateHandWriteContent(void);

// Draws a GBK string into a strip surface from cell x (16 pixels a cell), 32-pixel glyphs of
// "fnt32chs.txt" (BIG5 glyphs in the traditional UI); characters past the width are not drawn.
void Fill_Marquee_Message(int x, uint32_t word_color, uint32_t edge_color, const char* text,
                          NEXUS_SurfaceHandle target_surface);
// The same for Unified Hangul Code text with "fnt32kor.txt", into pixels with rows of 1856.
void Fill_Korea_Marquee_Message(int x, uint32_t word_color, uint32_t edge_color, const char* text, void* addr);
// In the Latin-script UI: the string in the 32-pixel Latin font at pixel column x; else nothing.
void Fill_Foreign_Message(int x, uint32_t word_color, uint32_t edge_color, const char* text,
                          NEXUS_SurfaceHandle target_surface);

// Takes the singer-loading notice off the TV when it shows (state 4) and answers 0.
void marquee_clear_loading_notice(void);
