// What the marquee thread and the strip updates share inside the marquee module.
#pragma once
#include <atomic>

#include "platform/display/nexus_display.h"

// Passes of the handwriting strip still to show: the handwriting update sets it, the thread
// counts it down (atomic: both threads write it).
extern std::atomic<char> handwrite_show_count;

// Asks a running marquee to stop (1 -> 2) and waits, at most limit_ms, until the thread has
// answered; a marquee in any other state is left as it is. true when nothing scrolls.
bool marquee_request_stop(unsigned limit_ms);
// Clears a strip to transparent through the engine and waits for it.
void marquee_strip_clear(NEXUS_SurfaceHandle strip);
// The thread's first job, the singer load (Open_Singer); tests put a load they can hold.
extern void (*marquee_load_singers)(void);
