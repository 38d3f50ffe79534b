// Work run under a power cut at every change it makes to the disk, for each way a cut leaves the
// names not flushed (plat_powercut.h), and the disk looked at as each cut left it.
#pragma once
#include <functional>
#include <string>

#include "platform/host/plat_powercut.h"

struct PowerCut {
    unsigned before_change;  // the cut fell before this change of the work
    PowercutNames names;     // what it left of the names not flushed
    bool after_the_work;     // the work had returned when the cut fell: all it did must stay
};

// For each cut: prepare() lays out the old state, the folder dir (a machine path) is watched,
// work() runs with the cut set, the folder is laid out as the cut left it and check(cut) looks at
// it. The cuts go from the first change to one past the work's end. False (and a test failure)
// when the folder could not be watched or laid out, or the work never ends its changes.
inline bool each_power_cut(const std::string& dir, const std::function<void()>& prepare, const std::function<void()>& work,
                           const std::function<void(const PowerCut&)>& check) {
    constexpr unsigned kMostChanges = 20000;
    for (unsigned cut = 0; cut <= kMostChanges; cut++) {
        prepare();
        if (plat_powercut_watch(dir.c_str()) != 0) return false;
        plat_powercut_before_change(cut);
        work();
        const bool fell = plat_powercut_fell();
        for (PowercutNames names : {PowercutNames::lost, PowercutNames::kept}) {
            if (plat_powercut_lay_out(names) != 0) {
                plat_powercut_end();
                return false;
            }
            check(PowerCut{cut, names, !fell});
        }
        plat_powercut_end();
        if (!fell) return true;
    }
    return false;
}

inline const char* names_said(PowercutNames n) { return n == PowercutNames::lost ? "names not flushed lost" : "names kept"; }
