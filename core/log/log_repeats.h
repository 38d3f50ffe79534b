// Folding of a line that repeats many times a second (a failed read retried in a loop), so that no
// path can fill the data disk with its log: past kLogRepeatFree copies of one line within a
// second, its copies are counted instead of written, and the count is written once as a line of
// its own ("repeated N times in S s: <line>", a failure's "error: " mark before it) once the
// line stopped coming (with the next line of any kind), every kLogRepeatSummaryMs while it goes
// on, and at shutdown. Every line of the standard streams passes it (core/log/vexo_debug.h,
// debug_log_start).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr unsigned kLogRepeatFree = 10;         // copies of one line a second written as they come
constexpr uint64_t kLogRepeatQuietMs = 1000;    // a folded line that has not come for this long ended
constexpr uint64_t kLogRepeatSummaryMs = 10000; // a folded line's count is written at least this often

// A count to write: the line's stream (its descriptor) and its text, how many copies were not
// written and over how long.
struct LogRepeatSummary {
    int stream;
    std::string line;
    unsigned count;
    uint64_t span_ms;
};

// Decides for one line at now_ms whether it is written (true) or counted (false); the counts due
// before it (its own and other lines') are appended to `due`, to be written first. Thread-safe.
bool log_repeat_pass(int stream, std::string_view line, uint64_t now_ms, std::vector<LogRepeatSummary>& due);
// Every count not written yet, and forgets the lines seen (shutdown, tests). wait false: none
// when the table is busy (after a crash, which may have left it locked).
std::vector<LogRepeatSummary> log_repeat_take_all(bool wait = true);
// The text of a count's line: "repeated N times in S s: <line>".
std::string log_repeat_text(const LogRepeatSummary& s);
