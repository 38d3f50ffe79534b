// The main loop's final wait. It waits on the platform's wake event, which every input source
// sets, so a key is answered at once whatever the time-out; the time-out only paces the pass's
// timed work: 1 ms while the machine is busy, growing to MAIN_LOOP_IDLE_MS while nothing happens.
#pragma once
#include <cstdint>

// Longest wait of an idle pass: one frame of a 60 Hz screen, so that what a pass draws or
// mirrors keeps the screen's pace; the pass's timers count seconds (1.3 s drive check, 1.5 s
// multi-tap commit, 5 s pages) and the logo's 33 ms frames ask for their own time.
constexpr unsigned MAIN_LOOP_IDLE_MS = 16;
// How long the 1 ms pace holds after the last busy pass (input, a running timer).
constexpr unsigned MAIN_LOOP_BUSY_HOLD_MS = 100;

// Main thread, during a pass: this pass's work needs the next pass within ms (a frame due).
void vexo_main_loop_due_in(unsigned ms);
// The pass's final wait. Main thread only.
void vexo_main_loop_wait(void);

// The pace between waits (main thread only); kept apart so that it can be checked alone.
struct MainLoopPace {
    uint64_t last_busy_ms = 0;  // clock of the last busy pass
    unsigned wait_ms = 1;       // time-out of the last wait
    bool seen = false;          // false until the first pass
};
// Time-out of the next wait at now_ms: 1 while busy and for MAIN_LOOP_BUSY_HOLD_MS after, then
// doubling per pass up to MAIN_LOOP_IDLE_MS; never longer than due_ms.
unsigned vexo_main_loop_pace(MainLoopPace& pace, uint64_t now_ms, bool busy, unsigned due_ms);
