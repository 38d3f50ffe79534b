/*
 * Serves a microsecond clock, a time of day and sleeps from either the host or a manual counter,
 * with g_manual consulted at each call. Real readings are CLOCK_MONOTONIC less its value at
 * program start; manual ones move as sleeps and advances add to the counter. The time of day adds
 * one settable offset on top of whichever source is active. The plat_real_ functions bypass the
 * switch.
 */
#include "platform/host/plat_clock.h"

#include <pthread.h>

#include <atomic>
#include <ctime>
#include <sched.h>

#include "platform/host/bkni_clock.h"

namespace {
// All atomics: read by every thread, switched by tests before threads start.
std::atomic<bool> g_manual{false};
std::atomic<uint64_t> g_manual_us{0};      // manual clock reading
std::atomic<int64_t> g_tod_offset_us{0};   // settimeofday offset against host time
// Host time of day that corresponds to manual reading 0, so base plus reading gives the manual
// day.
std::atomic<int64_t> g_manual_tod_base_us{0};

uint64_t mono_us() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint64_t)ts.tv_sec * 1000000u + (uint64_t)ts.tv_nsec / 1000u;
}

int64_t host_tod_us() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return (int64_t)ts.tv_sec * 1000000 + ts.tv_nsec / 1000;
}

const uint64_t g_start_us = mono_us();
}  // namespace

uint64_t plat_clock_us() {
    return g_manual.load(std::memory_order_acquire) ? g_manual_us.load() : mono_us() - g_start_us;
}

uint64_t plat_clock_ms() { return plat_clock_us() / 1000u; }

// The reading and the day base are stored before the release store of g_manual, so a thread that
// sees the manual clock on also sees both. With host time 1000 s and us = 5 s the base is 995 s,
// and the day starts at 1000 s.
void plat_clock_set_manual_from(uint64_t us) {
    g_manual_us.store(us);
    g_manual_tod_base_us.store(host_tod_us() - (int64_t)us);
    g_manual.store(true, std::memory_order_release);
    bkni_clock_switched();
}

void plat_clock_set_manual(bool manual) {
    if (manual) return plat_clock_set_manual_from(mono_us() - g_start_us);
    g_manual.store(false, std::memory_order_release);
    bkni_clock_switched();
}

bool plat_clock_is_manual() { return g_manual.load(std::memory_order_acquire); }

void plat_clock_advance_us(uint64_t us) { g_manual_us.fetch_add(us); }

int plat_gettimeofday(struct timeval* tv) {
    int64_t now = plat_clock_is_manual() ? g_manual_tod_base_us.load() + (int64_t)g_manual_us.load()
                                         : host_tod_us();
    now += g_tod_offset_us.load();
    tv->tv_sec = (time_t)(now / 1000000);
    tv->tv_usec = (suseconds_t)(now % 1000000);
    return 0;
}

int plat_settimeofday(const struct timeval* tv) {
    if (tv == nullptr || tv->tv_usec < 0 || tv->tv_usec >= 1000000) return -1;
    timeval cur;
    // Cleared first so that the reading below is the bare clock. With the clock at 100 s and 160 s
    // wanted, the offset becomes 60 s; an old offset left in would be counted in the reading and
    // then lost.
    g_tod_offset_us.store(0);
    plat_gettimeofday(&cur);
    int64_t want = (int64_t)tv->tv_sec * 1000000 + tv->tv_usec;
    int64_t have = (int64_t)cur.tv_sec * 1000000 + cur.tv_usec;
    g_tod_offset_us.store(want - have);
    return 0;
}

namespace {
std::atomic<bool> g_manual_yield{true};
std::atomic<void (*)(uint64_t)> g_sleep_hook{nullptr};
}  // namespace

void plat_clock_set_manual_yield(bool yield) { g_manual_yield.store(yield); }

void plat_clock_set_sleep_hook(void (*hook)(uint64_t us)) { g_sleep_hook.store(hook); }

namespace {
std::atomic<void (*)(void)> g_long_sleep_turn{nullptr};
// Set once by the thread whose long sleeps are pictured, before any other thread starts.
void (*g_long_sleep_picture)(void) = nullptr;
pthread_t g_pictured_thread;
}  // namespace

void plat_set_long_sleep_picture(void (*picture)(void)) {
    g_pictured_thread = pthread_self();
    g_long_sleep_picture = picture;
}

void plat_long_sleep_begins(unsigned ms) {
    // The null test comes before the thread test, so g_pictured_thread is not read until it has
    // been set.
    if (ms >= PLAT_LONG_SLEEP_MS && g_long_sleep_picture != nullptr && pthread_equal(pthread_self(), g_pictured_thread))
        g_long_sleep_picture();
}

void plat_set_long_sleep_turn(void (*turn)(void)) { g_long_sleep_turn.store(turn, std::memory_order_release); }

void (*plat_long_sleep_turn(void))(void) { return g_long_sleep_turn.load(std::memory_order_acquire); }

void plat_sleep_us(uint64_t us) {
    if (plat_clock_is_manual()) {
        // The hook still reads the time at which the sleep began.
        if (void (*hook)(uint64_t) = g_sleep_hook.load()) hook(us);
        // Sleeps of several threads add up: two of 10 ms each move the clock by 20 ms.
        g_manual_us.fetch_add(us);
        if (g_manual_yield.load(std::memory_order_relaxed)) sched_yield();
        return;
    }
    timespec ts{(time_t)(us / 1000000u), (long)(us % 1000000u) * 1000};
    // A signal ends nanosleep early with the remainder written back to ts, so the loop sleeps only
    // what is left.
    while (nanosleep(&ts, &ts) != 0) {
    }
}

uint64_t plat_real_ms() { return mono_us() / 1000u; }

void plat_real_sleep_ms(unsigned ms) {
    timespec ts{(time_t)(ms / 1000u), (long)(ms % 1000u) * 1000000};
    while (nanosleep(&ts, &ts) != 0) {
    }
}
