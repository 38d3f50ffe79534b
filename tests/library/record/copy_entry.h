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
// `bytes` bytes: the key box or the drive acting while a song is copied. Stopped and joined
// with the object.
class WhenACopyHolds {
public:
    WhenACopyHolds(const TestRoot& root, uintmax_t bytes, std::function<void()> act)
        : thread_([this, &root, bytes, act = std::move(act)] {
              std::error_code ec;
              while (!stop_) {
                  for (const std::string& t : copy_temporaries(root)) {
                      if (std::filesystem::file_size(t, ec) >= bytes && !ec) {
                          act();
                          acted_ = true;
                          return;
                      }
                  }
                  std::this_thread::yield();
              }
          }) {}
    ~WhenACopyHolds() {
        stop_ = true;
        thread_.join();
    }
    bool acted() const { return acted_; }

private:
    std::atomic<bool> stop_{false}, acted_{false};
    std::thread thread_;
};
