// An entry of the recording list the copy tests fill: number 00500000 + i, a song of type 1 in
// language 1 with one channel, original tone, marked.
#pragma once
#include <cstdio>
#include <cstring>
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "library/add_song.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "support/test_root.h"

inline void copy_test_entry(int i) {
    SONGDATA& e = COPYDATA[i];
    memset(&e, ' ', sizeof e);
    char no[12];
    snprintf(no, sizeof no, "%08d", 500000 + i);
    memcpy(e.SongNo, no, 8);
    e.SongType = '1';
    e.Language = 1;
    e.SongCnt = 1;
    e.SongTone = 'O';
    e.LF[0] = 'A';
    e.LF[1] = 0;
}

// The copies in progress on drive 1: the temporaries of its song folder ("s-...").
inline std::vector<std::string> copy_temporaries(const TestRoot& root) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(root.host("/mnt/net1/song"), ec))
        if (e.path().filename().string().rfind("s-", 0) == 0) out.push_back(e.path().string());
    return out;
}

// Acts once, on a thread of its own, as soon as a copy's temporary on drive 1 holds at least
// `bytes` bytes: the key box or the drive acting while a song is copied. A copy that reads
// through the file stand-in waits after its read until the act is done, so a fast copy cannot
// end before the watcher looks. Stopped and joined with the object; one at a time.
class WhenACopyHolds {
public:
    WhenACopyHolds(const TestRoot& root, uintmax_t bytes, std::function<void()> act)
        : root_(root), bytes_(bytes), thread_([this, act = std::move(act)] {
              while (!stop_) {
                  if (reached()) {
                      act();
                      acted_ = true;
                      return;
                  }
                  std::this_thread::yield();
              }
          }) {
        current() = this;
        plat_fs_set_read_hook([](const char*, size_t) {
            if (WhenACopyHolds* w = current()) w->hold_reader();
        });
    }
    ~WhenACopyHolds() {
        plat_fs_set_read_hook(nullptr);
        current() = nullptr;
        stop_ = true;
        thread_.join();
    }
    bool acted() const { return acted_; }

private:
    static std::atomic<WhenACopyHolds*>& current() {
        static std::atomic<WhenACopyHolds*> c{nullptr};
        return c;
    }
    bool reached() const {
        std::error_code ec;
        for (const std::string& t : copy_temporaries(root_))
            if (std::filesystem::file_size(t, ec) >= bytes_ && !ec) return true;
        return false;
    }
    // On the copying thread, after a read: once the temporary holds enough, wait for the act
    // (whose own reads, on the watcher's thread, go on). An act that never ends (it waits for
    // the copy) lets the copy go on after a while, and the test sees it not acted: real time, as
    // the copy may hold the manual clock still.
    void hold_reader() {
        if (acted_ || std::this_thread::get_id() == thread_.get_id() || !reached()) return;
        constexpr uint64_t kActLimitMs = 20000;
        const uint64_t until = plat_real_ms() + kActLimitMs;
        while (!acted_ && !stop_ && plat_real_ms() < until) std::this_thread::yield();
    }

    const TestRoot& root_;
    const uintmax_t bytes_;
    std::atomic<bool> stop_{false}, acted_{false};
    std::thread thread_;
};
