// Switches the platform clock to manual time for a test's lifetime: sleeps cost no real time.
#pragma once
#include "platform/host/plat_clock.h"

struct ManualClock {
    ManualClock() { plat_clock_set_manual(true); }
    ~ManualClock() { plat_clock_set_manual(false); }
};
