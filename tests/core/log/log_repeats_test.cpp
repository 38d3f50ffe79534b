#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

#include "core/log/vexo_debug.h"
#include "platform/host/plat_host.h"
#include "support/manual_clock.h"
#include "support/test_root.h"

namespace {
// What one pattern of lines left in a log file: per line, the copies written and the copies
// counted in "repeated N times" lines; and how many count lines there were.
struct Tally {
    std::map<std::string, unsigned> written, counted;
    unsigned count_lines = 0, lines = 0;
};

Tally tally(const std::string& file) {
    static const std::regex kCount(R"(^repeated (\d+) times? in \d+\.\d s: (.*)$)");
    Tally t;
    std::istringstream in(file);
    for (std::string line; std::getline(in, line);) {
        t.lines++;
        std::smatch m;
        if (std::regex_match(line, m, kCount)) {
            t.count_lines++;
            t.counted[m[2]] += (unsigned)std::stoul(m[1]);
        } else {
            t.written[line]++;
        }
    }
    return t;
}

// The log file's text after `write` ran under the manual clock and the machine shut down.
template <typename F>
std::string logged(F write) {
    ManualClock clock;
    FILE* log = tmpfile();
    EXPECT_NE(log, nullptr);
    plat_set_log_stream(log);
    write();
    debug_log_flush_repeats();
    plat_set_log_stream(nullptr);
    fflush(log);
    rewind(log);
    std::string text;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, log)) > 0;) text.append(buf, n);
    fclose(log);
    return text;
}

const std::string kFailed = "error: [disc.cpp] 82 (copy_disc): ioctl CDROMREADRAW failed";
const std::string kRepeat = "[feeders.cpp] 79 (repeat_preview): SONG REPEAT read_byte = 0";
}  // namespace

// A line that comes many times a second (a read failing in a loop) is written ten times and then
// once more as a count of the copies not written, so that a storm of hours fills no disk and
// every copy is still accounted for; lines that come slowly, or that differ, are all written.
TEST(LogRepeats, ALineRepeatedManyTimesASecondIsWrittenWithItsCount) {
    struct Case {
        const char* name;
        unsigned copies;
        unsigned gap_us;        // between copies
        bool interleaved;       // two lines by turns
        unsigned written_each;  // copies of each line written as they are
        unsigned max_count_lines;
    } cases[] = {
        {"a storm of a second and a half", 1500, 1000, false, 10, 1},
        {"two lines by turns", 3000, 500, true, 10, 2},
        {"a storm of two minutes", 120000, 1000, false, 10, 12},  // a count every ten seconds
        {"five a second for a minute", 300, 200000, false, 300, 0},
    };
    for (const Case& c : cases) {
        const std::string text = logged([&] {
            for (unsigned i = 0; i < c.copies; i++) {
                if (c.interleaved && i % 2)
                    dprintf_impl("feeders.cpp", 79, "repeat_preview", 3, "SONG REPEAT read_byte = %d", 0);
                else
                    dprintf_impl("disc.cpp", 82, "copy_disc", 2, "ioctl CDROMREADRAW failed");
                plat_sleep_us(c.gap_us);
            }
        });
        Tally t = tally(text);
        const unsigned each = c.interleaved ? c.copies / 2 : c.copies;
        EXPECT_EQ(t.written.at(kFailed), c.written_each) << c.name;
        EXPECT_EQ(t.written.at(kFailed) + t.counted[kFailed.substr(7)], each) << c.name;
        if (c.interleaved) {
            EXPECT_EQ(t.written.at(kRepeat), c.written_each) << c.name;
            EXPECT_EQ(t.written.at(kRepeat) + t.counted[kRepeat], each) << c.name;
        }
        EXPECT_LE(t.count_lines, c.max_count_lines) << c.name;
        EXPECT_GE(t.count_lines, c.max_count_lines == 0 ? 0u : 1u) << c.name;
    }
}

// Lines that differ are never folded into one another, and a line that comes back after a quiet
// second is written again, its earlier run's count before it.
TEST(LogRepeats, DifferentLinesAndALaterRunAreWritten) {
    const std::string text = logged([] {
        for (int i = 0; i < 50; i++) dprintf_impl("f.cpp", 3, "fn", 3, "sector %d", i);
        for (int run = 0; run < 2; run++) {
            for (int i = 0; i < 50; i++) dprintf_impl("f.cpp", 4, "fn", 3, "same");
            plat_sleep_us(2000000);
        }
    });
    Tally t = tally(text);
    for (int i = 0; i < 50; i++) EXPECT_EQ(t.written["[f.cpp] 3 (fn): sector " + std::to_string(i)], 1u) << i;
    EXPECT_EQ(t.written["[f.cpp] 4 (fn): same"], 20u);
    EXPECT_EQ(t.counted["[f.cpp] 4 (fn): same"], 80u);
    // The first run's count comes before the second run's first copy.
    const size_t count = text.find("repeated 40 times in 0.0 s: [f.cpp] 4 (fn): same\n");
    ASSERT_NE(count, std::string::npos) << text;
    EXPECT_NE(text.find("[f.cpp] 4 (fn): same\n", count + 30), std::string::npos);
}

// On the terminal (no log file) the same fold holds, in the line's colour.
TEST(LogRepeats, TheTerminalGetsTheSameCount) {
    ManualClock clock;
    CaptureFd err(2);
    for (int i = 0; i < 100; i++) dprintf_impl("f.cpp", 9, "fn", 2, "no disc");
    debug_log_flush_repeats();
    const std::string text = err.finish();
    const std::string line = "\33[0;31m[f.cpp] 9 (fn): no disc\033[0m\n";
    size_t copies = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) copies++;
    EXPECT_EQ(copies, 10u) << text;
    EXPECT_NE(text.find("\33[0;31mrepeated 90 times in 0.0 s: [f.cpp] 9 (fn): no disc\033[0m\n"), std::string::npos)
        << text;
}
