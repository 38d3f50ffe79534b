// The TV marquee: the thread that scrolls the next songs and the personal message over the TV
// picture, and the texts it shows.
#pragma once
#include <atomic>

// Marquee hand-over flags: the marquee thread and the shutdown read and write them.
extern std::atomic<char> g_Marquee_Flag;
extern std::atomic<char> g_Marquee_exit;
extern std::atomic<int> g_Marquee_point;
extern void* g_nextsong_addr;  // marquee surfaces' pixels, null until made
extern void* g_message_addr;

int Marquee_thread_create(void);
// Lets the marquee run again after a page covered the TV (main thread).
void Start_Marquee(void);
// Recomposes the marquee's message strip from the personal message (main thread).
void UpdateMessageContent(void);
// Renders the next ordered song(s) into the marquee's next-song text.
void UpdateNextSongContent(void);
// Stops and restarts the scrolling (Start_Marquee does nothing in the setup or while a
// touch-screen setup screen is open).
void Stop_Marquee(void);
void Start_Marquee(void);
