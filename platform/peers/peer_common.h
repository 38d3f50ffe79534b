// Small helpers shared by the host's peers.
#pragma once
#include <functional>

// Polls done() until it holds (true) or timeout_ms of real time pass (false): after 2, 4, 8 and
// 16 ms at first, then every 20 ms, and once more at the end of the time.
bool peer_wait_until(const std::function<bool()>& done, int timeout_ms);
