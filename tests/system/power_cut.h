// Cutting the machine's power (kill -9) at a point of its work seen on its disk: the machine runs
// in slices of a fraction of a millisecond, stopped between them, until what it left on disk shows
// the point; the power then goes while it stands still, so the state seen is the state the cut
// leaves.
#pragma once
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "support/test_root.h"
#include "system/kvod_process.h"

// Every thread of the process is stopped (or it is gone).
inline bool process_stopped(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ec;
    for (const auto& t : std::filesystem::directory_iterator(tasks, ec)) {
        const std::string stat = read_host_file(t.path().string() + "/stat");
        const size_t paren = stat.rfind(')');
        if (paren != std::string::npos && paren + 2 < stat.size() && !strchr("TtZX", stat[paren + 2])) return false;
    }
    return true;
}

// Lets kvod run in slices until seen() holds of what it left on disk, then kills it there. False
// when that was not seen within timeout_ms (kvod then runs on).
inline bool cut_when(KvodProcess& kvod, const std::function<bool()>& seen, int timeout_ms) {
    const pid_t pid = kvod.pid();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < end) {
        kill(pid, SIGSTOP);
        while (!process_stopped(pid)) std::this_thread::yield();
        if (seen()) {
            kill(pid, SIGKILL);
            kvod.wait();
            return true;
        }
        kill(pid, SIGCONT);
        // The slice is slept, not spun: on a small or busy machine the machine needs the core.
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return false;
}
