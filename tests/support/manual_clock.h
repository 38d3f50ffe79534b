// Switches the platform clock to manual time for a test's lifetime: sleeps cost no real time.
#pragma once
#include "platform/host/plat_clock.h"

struct ManualClock {
    ManualClock() { plat_clock_set_manual(true); }
    explicit ManualClock(uint64_t from_ms) { plat_clock_set_manual_from(from_ms * 1000u); }
    ~ManualClock() { plat_clock_set_manual(false); }
};
