// The demo root's fonts in a test's machine root.
#pragma once
#include <cstdlib>
#include <string>

#include "system/kvod_process.h"

// Links the demo root's font files named by pattern (a shell pattern; "fnt*.txt" is every font of
// the touch screen) into root's font folder: the machine only reads them, and copies would cost
// each test up to 140 MB written to the host's disk. False when that failed.
inline bool link_demo_fonts(const std::string& root, const std::string& pattern) {
    const std::string to = "'" + root + "/mnt/vod_tolm/font/'";
    return std::system(("mkdir -p " + to + " && cp -l '" + demo_root() + "/mnt/vod_tolm/font/'" + pattern + " " + to).c_str()) == 0;
}
