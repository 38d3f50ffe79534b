// The machine's clocks. Every wait and time reading of the system goes through here so that
// tests can switch to a manual clock, in which sleeping advances time at once.
#pragma once
#include <cstdint>
#include <sys/time.h>

// Milliseconds since the platform clock started (real or manual).
uint64_t plat_clock_ms();
// Microseconds, same origin.
uint64_t plat_clock_us();

// Manual clock for tests: time moves only by sleeps and plat_clock_advance_us. It goes on from
// the real clock's reading, or from us (a test of what happens at a given reading, such as 0).
void plat_clock_set_manual(bool manual);
void plat_clock_set_manual_from(uint64_t us);
bool plat_clock_is_manual();
// Under the manual clock a sleep still yields the processor, so that other threads of a test get
// their turn; a benchmark of one thread switches that off (on by default).
void plat_clock_set_manual_yield(bool yield);
// For tests, under the manual clock: hook runs on the sleeping thread at every sleep, before the
// time moves on, so a test's stand-in for another thread can answer at once or a test can look at
// what shows during a timed message (null: none). Set while no other thread sleeps.
void plat_clock_set_sleep_hook(void (*hook)(uint64_t us));
void plat_clock_advance_us(uint64_t us);

// Time of day: host time plus the offset that plat_settimeofday keeps (the host clock is
// never set). Under the manual clock the day runs from the moment it was switched on.
int plat_gettimeofday(struct timeval* tv);
int plat_settimeofday(const struct timeval* tv);

// Sleeps of the platform clock (microseconds); BKNI_Sleep and BKNI_Delay are built on it.
void plat_sleep_us(uint64_t us);

// A turn the system takes in long sleeps: a BKNI_Sleep of PLAT_LONG_SLEEP_MS or more (a notice
// left up for a second or two) sleeps in slices of PLAT_SLEEP_SLICE_MS and takes the turn before
// each; shorter sleeps take none. The turn runs on the sleeping thread, which it looks at itself
// (null: none). Set once before the sleeps it is meant for; any thread may sleep meanwhile.
constexpr unsigned PLAT_LONG_SLEEP_MS = 500;
constexpr unsigned PLAT_SLEEP_SLICE_MS = 100;
void plat_set_long_sleep_turn(void (*turn)(void));
void (*plat_long_sleep_turn(void))(void);
// For whole-machine tests (kvod --snapshot-notices): picture runs at the start of each long sleep
// of the thread that sets it, once the screen shows what the sleep leaves up, so that a notice of
// a second is seen however slowly the pictures on SIGUSR1 come (null: none). Set once, before
// that thread's sleeps.
void plat_set_long_sleep_picture(void (*picture)(void));
void plat_long_sleep_begins(unsigned ms);

// Real host time, for waits on outside processes (the command server) that no test clock
// can speed up.
uint64_t plat_real_ms();
void plat_real_sleep_ms(unsigned ms);
