// Both screens of a running kvod (started with "--snapshot-dir snaps") looked at as a guest
// looks: a picture of each from one SIGUSR1, the TV's video running, a touch page showing within
// a time. The pictures judged are kept for a person under a name of the test's own.
#pragma once
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "platform/host/plat_clock.h"
#include "support/test_pictures.h"
#include "system/kvod_process.h"
#include "system/tv_picture.h"

// Pictures of both screens from one SIGUSR1 (empty when they did not come).
struct Shot {
    std::string tv, touch;
};

class BothScreens {
public:
    // Kept pictures are named prefix + the name a check gives.
    BothScreens(KvodProcess& kvod, std::string prefix) : kvod_(kvod), prefix_(std::move(prefix)) {}

    Shot take() {
        kvod_.signal(SIGUSR1);
        ++shots_;
        char tv[32], touch[32];
        snprintf(tv, sizeof tv, "/snaps/tv-%04d.png", shots_);
        snprintf(touch, sizeof touch, "/snaps/touch-%04d.png", shots_);
        Shot s{kvod_.scratch() + tv, kvod_.scratch() + touch};
        if (!wait_for_file(s.tv, 10000) || !wait_for_file(s.touch, 10000)) return {};
        return s;
    }
    // Two TV pictures a second apart show a running video, not a label over a frozen frame (a
    // few tries: a slow start of its decoding is allowed for).
    bool tv_moves(const std::string& name) {
        for (int tries = 0; tries < 8; tries++) {
            const Shot a = take();
            usleep(1000000);
            const Shot b = take();
            if (a.tv.empty() || b.tv.empty()) return false;
            if (tv_moved(TvPicture(a.tv), TvPicture(b.tv))) {
                keep(b.tv, name + "-tv.png");
                return true;
            }
        }
        return false;
    }
    // TV pictures until one shows what seen looks for.
    bool tv_shows(const std::string& name, const std::function<bool(const TvPicture&)>& seen, int tries = 20) {
        for (int k = 0; k < tries; k++) {
            const Shot s = take();
            if (s.tv.empty()) return false;
            if (seen(TvPicture(s.tv))) {
                keep(s.tv, name + "-tv.png");
                return true;
            }
        }
        return false;
    }
    // Touch pictures until one shows what seen looks for, for up to ms of real time (the last
    // one kept as not seen when none did).
    bool touch_shows(const std::string& name, const std::function<bool(const std::string&)>& seen, int ms) {
        std::string last;
        for (const uint64_t start = plat_real_ms(); plat_real_ms() - start < (uint64_t)ms;) {
            const Shot s = take();
            if (s.touch.empty()) return false;
            last = s.touch;
            if (seen(s.touch)) {
                keep(s.touch, name + "-touch.png");
                return true;
            }
        }
        keep(last, name + "-not-touch.png");
        return false;
    }

private:
    void keep(const std::string& png, const std::string& name) const {
        std::error_code ec;
        std::filesystem::copy_file(png, test_picture_path(prefix_ + name), std::filesystem::copy_options::overwrite_existing,
                                   ec);
    }
    KvodProcess& kvod_;
    std::string prefix_;
    int shots_ = 0;
};
