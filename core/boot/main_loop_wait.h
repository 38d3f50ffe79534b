// The main loop's final wait. It waits on the platform's wake event, which every input source
// sets, so a key is answered at once whatever the time-out; the time-out only paces the pass's
// timed work: 1 ms while the machine is busy, growing to MAIN_LOOP_IDLE_MS while nothing happens.
#pragma once
#include <cstdint>

// Longest wait of an idle pass: one frame of the TV's 50 Hz output, so that what a pass draws
// or mirrors (the TV picture on the touch screen in the setup, USB and disc modes) keeps a
// screen's pace; the pass's timers count seconds (1.3 s drive check, 1.5 s multi-tap commit,
// 5 s pages, a microphone window of 250 ms sampled once a pass), the logo's 33 ms frames ask
// for their own time, and the clock page (refreshed every 250 passes) keeps the busy pace.
// Each wake-up of a thread costs about 160 us of processor time on the loaded virtual machine
// this was measured on: 50 a second are 0.8% of a core, 1000 are 8%.
constexpr unsigned MAIN_LOOP_IDLE_MS = 20;
// How long the 1 ms pace holds after the last busy pass (input, a running timer).
constexpr unsigned MAIN_LOOP_BUSY_HOLD_MS = 100;
// Longest wait of a pass at rest, when nothing of the pass keeps a screen's pace (the video fills
// the touch screen, nothing is mirrored, animated or sampled): the wait then ends on input or at
// the soonest time a step asked for (the 1.3 s drive check, the logo's next frame, a banner's
// end, the clock's refresh). The bound only guards a step that forgot to ask.
constexpr unsigned MAIN_LOOP_REST_MS = 2000;

// Main thread, during a pass: this pass's work needs the next pass within ms (a frame due).
void vexo_main_loop_due_in(unsigned ms);
// Main thread: a page's or a service's pause of us microseconds in its step of the pass (the 3-D
// pages' idle step, the tablet service's pass). Inside a pass of the main loop on the real clock
// it lengthens the pass's final wait instead (rounded to whole milliseconds), so the pass takes as
// long as a sleep and the wait would, with one wake-up; elsewhere (tests and benchmarks that call
// the step alone, the manual clock) it sleeps at once.
void vexo_main_loop_pause_us(unsigned us);
// Main thread: a pass of the main loop begins (its final wait ends it).
void vexo_main_loop_pass_begins(void);
// The soonest time (ms from when it was asked) the steps of this pass asked the main loop back
// for; UINT_MAX when none did. For tests.
unsigned vexo_main_loop_next_due(void);
// Main thread, after a pass: nothing of the pass keeps a screen's pace (see MAIN_LOOP_REST_MS).
bool vexo_main_loop_at_rest(void);
// The pass's final wait. Main thread only.
void vexo_main_loop_wait(void);

// The pace between waits (main thread only); kept apart so that it can be checked alone.
struct MainLoopPace {
    uint64_t last_busy_ms = 0;  // clock of the last busy pass
    unsigned wait_ms = 1;       // time-out of the last wait
    bool seen = false;          // false until the first pass
};
// Time-out of the next wait at now_ms: 1 while busy and for MAIN_LOOP_BUSY_HOLD_MS after, then
// doubling per pass up to MAIN_LOOP_IDLE_MS, and MAIN_LOOP_REST_MS once there while the pass is
// at rest; never longer than due_ms.
unsigned vexo_main_loop_pace(MainLoopPace& pace, uint64_t now_ms, bool busy, bool rest, unsigned due_ms);
