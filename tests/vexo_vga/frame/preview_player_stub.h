// A player thread for the touch pages' tests: a start request (1) is answered with `answer`, a
// stop (2) with 0, counting both.
#pragma once
#include <atomic>
#include <thread>

#include "playback/vexo_player_tv.h"

class PreviewPlayer {
public:
    explicit PreviewPlayer(int answer) : answer_(answer), thread_([this] { run(); }) {}
    ~PreviewPlayer() {
        stop_ = true;
        thread_.join();
    }
    std::atomic<int> starts{0}, stops{0};

private:
    void run() {
        while (!stop_) {
            const int flag = g_vga_preview_flag;
            if (flag == 1) {
                starts++;
                g_vga_preview_flag = answer_;
            } else if (flag == 2) {
                stops++;
                g_vga_preview_flag = 0;
            }
            std::this_thread::yield();
        }
    }
    int answer_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
