#include "core/log/log_repeats.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace {
// One line seen lately. A line is folded once it came more than kLogRepeatFree times within a
// second, and stays folded while its copies come less than kLogRepeatQuietMs apart.
struct Seen {
    int stream = 0;
    std::string line;
    uint64_t window_start = 0;  // the second its copies are counted in while not folded
    unsigned in_window = 0;
    uint64_t last = 0;          // its latest copy
    bool folded = false;
    unsigned pending = 0;       // copies not written since the last count
    uint64_t pending_from = 0;  // the first of them
    uint64_t counted_at = 0;    // when its count was last written (or the fold began)
};

// The lines seen lately; the least recently seen gives way. Guarded by its lock: every thread
// that prints comes through here. Made once and never freed: the standard streams are flushed at
// exit, after the destructors of statics.
struct SeenTable {
    std::mutex lock;
    std::array<Seen, 32> lines;
};
SeenTable& table() {
    static SeenTable* const t = new SeenTable;
    return *t;
}

void take_count(Seen& s, uint64_t now, std::vector<LogRepeatSummary>& due) {
    if (s.pending > 0) due.push_back({s.stream, s.line, s.pending, s.last - s.pending_from});
    s.pending = 0;
    s.counted_at = now;
}

void unfold(Seen& s, uint64_t now, std::vector<LogRepeatSummary>& due) {
    take_count(s, now, due);
    s.folded = false;
    s.window_start = now;
    s.in_window = 0;
}

// Counts due: lines that stopped coming, and long runs at their interval.
void sweep(uint64_t now, std::vector<LogRepeatSummary>& due) {
    for (Seen& s : table().lines) {
        if (!s.folded) continue;
        if (now - s.last >= kLogRepeatQuietMs)
            unfold(s, now, due);
        else if (now - s.counted_at >= kLogRepeatSummaryMs)
            take_count(s, now, due);
    }
}

Seen& find_or_take(int stream, std::string_view line, uint64_t now, std::vector<LogRepeatSummary>& due) {
    Seen* oldest = &table().lines[0];
    for (Seen& s : table().lines) {
        if (s.stream == stream && s.line == line && !s.line.empty()) return s;
        if (s.last < oldest->last) oldest = &s;
    }
    take_count(*oldest, now, due);
    *oldest = Seen{stream, std::string(line), now, 0, now};
    return *oldest;
}
}  // namespace

bool log_repeat_pass(int stream, std::string_view line, uint64_t now_ms, std::vector<LogRepeatSummary>& due) {
    std::lock_guard<std::mutex> hold(table().lock);
    sweep(now_ms, due);
    Seen& s = find_or_take(stream, line, now_ms, due);
    s.last = now_ms;
    if (s.folded) {
        s.pending++;
        return false;
    }
    if (now_ms - s.window_start >= 1000) {
        s.window_start = now_ms;
        s.in_window = 0;
    }
    if (++s.in_window <= kLogRepeatFree) return true;
    s.folded = true;
    s.pending = 1;
    s.pending_from = now_ms;
    s.counted_at = now_ms;
    return false;
}

std::vector<LogRepeatSummary> log_repeat_take_all(bool wait) {
    std::unique_lock<std::mutex> hold(table().lock, std::defer_lock);
    std::vector<LogRepeatSummary> due;
    if (wait) hold.lock();
    else if (!hold.try_lock()) return due;
    for (Seen& s : table().lines) {
        take_count(s, 0, due);
        s = Seen{};
    }
    return due;
}

std::string log_repeat_text(const LogRepeatSummary& s) {
    const uint64_t tenths = (s.span_ms + 50) / 100;
    std::string_view line = s.line;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return "repeated " + std::to_string(s.count) + (s.count == 1 ? " time" : " times") + " in " +
           std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s: " + std::string(line);
}
