// A stand-in for the player thread that takes the keys SendIR posts.
#pragma once
#include <atomic>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/host/plat_clock.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/remote/key_injection.h"

// A stand-in for the player thread: takes the posted keys, from late_ms of real time on, and
// records them; the pause key pauses and resumes, as the player's does. The clock runs in real
// time meanwhile, so SendIR's one-second wait is a real one that the stand-in can meet. The
// test's thread stops it (destructor) before the rig ends.
class PlayerStandIn {
public:
    explicit PlayerStandIn(unsigned late_ms = 0) : start_(plat_real_ms() + late_ms) {
        plat_clock_set_manual(false);
        thread_ = std::thread([this] { run(); });
    }
    ~PlayerStandIn() {
        stop_ = true;
        thread_.join();
        plat_clock_set_manual(true);
    }
    std::vector<int> taken() {
        std::lock_guard<std::mutex> hold(lock_);
        return taken_;
    }

private:
    static constexpr uint8_t kPause = 89;
    void run() {
        while (!stop_) {
            const uint8_t key = plat_real_ms() >= start_ ? g_ir_key_received.load() : 0;
            if (key != 0) {
                if (key == kPause) g_paused_flag = !g_paused_flag;  // before the slot empties, as the player
                uint8_t held = key;
                g_ir_key_received.compare_exchange_strong(held, 0);  // a newer post stays
                std::lock_guard<std::mutex> hold(lock_);
                taken_.push_back(key);
            }
            usleep(1000);
        }
    }
    const uint64_t start_;
    std::atomic<bool> stop_{false};
    std::mutex lock_;
    std::vector<int> taken_;  // guarded by lock_
    std::thread thread_;
};
