// The TV marquee: the thread that scrolls the next songs and the personal message over the TV
// picture, and the texts it shows.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/display/nexus_display.h"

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
// Stop, start and restart the scrolling; Stop and Start wait while the thread loads singers.
void Stop_Marquee(void);
void Restart_Marquee(void);
// Draws a GBK string into a strip surface from cell x (16 pixels a cell), 32-pixel glyphs of
// "fnt32chs.txt" (BIG5 glyphs in the traditional UI); characters past the width are not drawn.
void Fill_Marquee_Message(int x, uint32_t word_color, uint32_t edge_color, const char* text,
                          NEXUS_SurfaceHandle target_surface);
