#include "platform/peers/peer_common.h"

#include <algorithm>
#include <chrono>
#include <thread>

bool peer_wait_until(const std::function<bool()>& done, int timeout_ms) {
    using std::chrono::milliseconds;
    const auto end = std::chrono::steady_clock::now() + milliseconds(timeout_ms);
    // Quick looks first (most conditions hold within a few milliseconds), then one every 20 ms:
    // a condition that reads a growing log or a picture costs the watched machine little. The
    // last look is at the end of the time.
    int pause_ms = 1;
    while (!done()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end) return false;
        pause_ms = std::min(pause_ms * 2, 20);
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(milliseconds(pause_ms), end - now));
    }
    return true;
}
