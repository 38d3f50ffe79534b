// Small helpers shared by the host's peers.
#pragma once
#include <functional>

// Polls done() every 2 ms until it holds (true) or timeout_ms of real time pass (false).
bool peer_wait_until(const std::function<bool()>& done, int timeout_ms);
