// The 3-D skin generated into a bench's machine root, on the manual clock that does not yield,
// with the screen's surfaces made: what every bench of a 3-D page starts from. Ends the process
// when the generator fails.
#pragma once
#include <cstdlib>
#include <string>

#include "core/boot/platform_init.h"
#include "platform/host/plat_clock.h"
#include "support/test_root.h"

inline void bench_skin_3d(const TestRoot& root) {
    const std::string cmd = std::string(KVOD_MAKE_SKIN_3D) + " " + root.host("/mnt/vod_tolm/vexo") + " > /dev/null";
    if (std::system(cmd.c_str()) != 0) abort();
    plat_clock_set_manual(true);
    plat_clock_set_manual_yield(false);
    Create_Surface();
}
