// Switches the platform clock to manual time for a test's lifetime: sleeps cost no real time.
#pragma once
#include <cstring>

#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"

struct ManualClock {
    ManualClock() { plat_clock_set_manual(true); }
    explicit ManualClock(uint64_t from_ms) { plat_clock_set_manual_from(from_ms * 1000u); }
    ~ManualClock() { plat_clock_set_manual(false); }
};

// Under the manual clock, while one lives: the USB stick at /mnt/net2 reads 16 bytes a
// microsecond (about 16 MB/s), every read of it moving the clock on by the time it took, so a
// copy from it measures a speed however the host schedules the test.
struct StickReadTime {
    StickReadTime() {
        plat_fs_set_read_hook([](const char* path, size_t bytes) {
            if (strncmp(path, "/mnt/net2/", 10) == 0) plat_clock_advance_us(bytes / 16);
        });
    }
    ~StickReadTime() { plat_fs_set_read_hook(nullptr); }
    StickReadTime(const StickReadTime&) = delete;
    StickReadTime& operator=(const StickReadTime&) = delete;
};
