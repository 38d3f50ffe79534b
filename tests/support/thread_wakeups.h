// How often threads blocked (their voluntary context switches, /proc/PID/task/TID/status): a
// thread that waits for its work blocks once per wake-up, one that polls once per look.
#pragma once
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace thread_wakeups_detail {
inline std::string read_file(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
inline long switches_in(const std::string& status) {
    const std::string key = "\nvoluntary_ctxt_switches:";
    const size_t at = status.find(key);
    return at == std::string::npos ? -1 : std::stol(status.substr(at + key.size()));
}
}  // namespace thread_wakeups_detail

// Wake-ups so far of the threads of process pid (0: this one) named name, or whose name begins
// with it when prefix is set, summed; -1 when no thread has that name.
inline long thread_wakeups(const std::string& name, pid_t pid = 0, bool prefix = false) {
    using namespace thread_wakeups_detail;
    const std::string tasks = "/proc/" + (pid == 0 ? std::string("self") : std::to_string(pid)) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) return -1;
    long sum = -1;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        const std::string task = tasks + "/" + e->d_name;
        std::string comm = read_file(task + "/comm");
        if (!comm.empty() && comm.back() == '\n') comm.pop_back();
        if (prefix ? comm.rfind(name, 0) != 0 : comm != name) continue;
        const long n = switches_in("\n" + read_file(task + "/status"));
        if (n >= 0) sum = (sum < 0 ? 0 : sum) + n;
    }
    closedir(dir);
    return sum;
}

// Whether a thread of this process named name is blocked in a kernel function whose name holds
// where (/proc/self/task/TID/wchan, e.g. "pipe_read").
inline bool thread_waits_in(const std::string& name, const std::string& where) {
    using namespace thread_wakeups_detail;
    DIR* dir = opendir("/proc/self/task");
    if (dir == nullptr) return false;
    bool seen = false;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        const std::string task = std::string("/proc/self/task/") + e->d_name;
        std::string comm = read_file(task + "/comm");
        if (!comm.empty() && comm.back() == '\n') comm.pop_back();
        if (comm == name && read_file(task + "/wchan").find(where) != std::string::npos) seen = true;
    }
    closedir(dir);
    return seen;
}

// Wake-ups so far of the calling thread.
inline long own_wakeups() { return thread_wakeups_detail::switches_in("\n" + thread_wakeups_detail::read_file("/proc/thread-self/status")); }
