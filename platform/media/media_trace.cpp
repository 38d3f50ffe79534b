/*
 * Appends each traced call to one process-wide list while recording is on; switching recording on
 * or off empties that list, so a test has to copy it out before it stops recording.
 */
#include "platform/media/media_trace.h"

#include <atomic>
#include <mutex>

namespace {
std::mutex g_trace_mutex;
std::vector<std::string> g_trace;  // guarded by g_trace_mutex
std::atomic<bool> g_recording{false};
}  // namespace

void plat_media_trace_record(bool on) {
    std::lock_guard lk(g_trace_mutex);
    g_trace.clear();
    g_recording = on;
}

std::vector<std::string> plat_media_trace() {
    std::lock_guard lk(g_trace_mutex);
    return g_trace;
}

void media_trace(const char* call, const std::string& object) {
    if (!g_recording) return;
    std::lock_guard lk(g_trace_mutex);
    g_trace.push_back(std::string(call) + " " + object);
}
