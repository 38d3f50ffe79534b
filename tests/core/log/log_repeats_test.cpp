#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "core/log/log_repeats.h"
#include "core/log/vexo_debug.h"
#include "core/vexo_main.h"
#include "platform/host/plat_host.h"
#include "platform/host/plat_log.h"
#include "platform/host/plat_cmdserver.h"
#include "support/manual_clock.h"
#include "support/test_root.h"

namespace {
// What one pattern of lines left in a log file: per line, the copies written and the copies
// counted in "repeated N times" lines (a failure's count under the marked line, as a count of
// failures keeps the mark); and how many count lines there were.
struct Tally {
    std::map<std::string, unsigned> written, counted;
    unsigned count_lines = 0, lines = 0;
};

Tally tally(const std::string& file) {
    static const std::regex kCount(R"(^(error: )?repeated (\d+) times? in \d+\.\d s: (.*)$)");
    Tally t;
    std::istringstream in(file);
    for (std::string line; std::getline(in, line);) {
        t.lines++;
        std::smatch m;
        if (std::regex_match(line, m, kCount)) {
            t.count_lines++;
            t.counted[m[1].str() + m[3].str()] += (unsigned)std::stoul(m[2]);
        } else {
            t.written[line]++;
        }
    }
    return t;
}

// The standard streams through the log's one writer into a temporary file, as kvod --log routes
// them, for the length of the object; text() ends the routing (the counts owed written first).
class RoutedLog {
public:
    explicit RoutedLog(bool log_file = true) {
        char tmpl[] = "/tmp/kvod-routed-XXXXXX";
        fd_ = mkstemp(tmpl);
        path_ = tmpl;
        EXPECT_GE(fd_, 0);
        debug_log_start();
        EXPECT_EQ(plat_log_route(fd_, fd_), 0);
        if (log_file) plat_set_log_stream(stdout);
    }
    ~RoutedLog() { text(); }
    std::string text() {
        if (fd_ < 0) return text_;
        debug_log_flush_repeats();
        plat_set_log_stream(nullptr);
        plat_log_unroute();
        plat_log_set_filter(nullptr);
        std::ifstream in(path_);
        text_.assign(std::istreambuf_iterator<char>(in), {});
        close(fd_);
        unlink(path_.c_str());
        fd_ = -1;
        return text_;
    }

private:
    int fd_ = -1;
    std::string path_, text_;
};

// The log file's text after `write` ran under the manual clock and the machine shut down.
template <typename F>
std::string logged(F write) {
    ManualClock clock;
    RoutedLog log;
    write();
    return log.text();
}

const std::string kFailed = "error: [disc.cpp] 82 (copy_disc): ioctl CDROMREADRAW failed";
const std::string kRepeat = "[feeders.cpp] 79 (repeat_preview): SONG REPEAT read_byte = 0";
}  // namespace

// A line that comes many times a second (a read failing in a loop) is written ten times and then
// once more as a count of the copies not written, so that a storm of hours fills no disk and
// every copy is still accounted for (a failure's count marked as a failure, so that a count of the
// marked lines finds them all); lines that come slowly, or that differ, are all written.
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
        EXPECT_EQ(t.written.at(kFailed) + t.counted[kFailed], each) << c.name;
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

// On the terminal (no log file) the same fold holds, the count in the line's colour.
TEST(LogRepeats, TheTerminalGetsTheSameCount) {
    ManualClock clock;
    RoutedLog terminal(false);
    for (int i = 0; i < 100; i++) dprintf_impl("f.cpp", 9, "fn", 2, "no disc");
    const std::string text = terminal.text();
    const std::string line = "\33[0;31m[f.cpp] 9 (fn): no disc\033[0m\n";
    size_t copies = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) copies++;
    EXPECT_EQ(copies, 10u) << text;
    EXPECT_NE(text.find("\33[0;31mrepeated 90 times in 0.0 s: [f.cpp] 9 (fn): no disc\033[0m\n"), std::string::npos)
        << text;
}

// Every kind of print that reaches the log passes the same fold as the debug lines: console
// prints, puts, perror, writes to stderr and the messages of the tools the command server runs.
// A flood of each is written ten times and counted; the file stays small.
TEST(LogRepeats, EveryPrintThatReachesTheLogIsFolded) {
    TestRoot root;
    root.write("/mnt/net2/here", "");
    struct Case {
        const char* name;
        std::function<void()> print;
        std::string line;  // as the log file keeps it
        unsigned copies;
    } cases[] = {
        {"printf", [] { printf("song %d not found\n", 7); }, "song 7 not found", 20000},
        {"puts", [] { puts("read_byte = 0"); }, "read_byte = 0", 20000},
        {"perror",
         [] {
             errno = ENOENT;
             perror("open /mnt/net2/x");
         },
         "open /mnt/net2/x: No such file or directory", 20000},
        {"fprintf to stderr", [] { fprintf(stderr, "ioctl CDROMREADRAW failed\n"); }, "ioctl CDROMREADRAW failed", 20000},
        {"a line in two writes", [] { fputs("cannot ", stdout), fputs("mount\n", stdout); }, "cannot mount", 20000},
        {"a tool's message", [] { plat_shell_run("touch /mnt/net2/none/song_vexo.txt"); },
         "touch: cannot touch '/mnt/net2/none/song_vexo.txt': No such file or directory", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = logged([&] {
            for (unsigned i = 0; i < c.copies; i++) c.print();
        });
        Tally t = tally(text);
        EXPECT_EQ(t.written[c.line], kLogRepeatFree) << text.substr(0, 2000);
        EXPECT_EQ(t.written[c.line] + t.counted[c.line], c.copies);
        EXPECT_LT(text.size(), 20 * (c.line.size() + 40));
    }
}

// A kill loses no line the process ended: each goes to the file as its newline comes (a line not
// ended yet is all a kill may take, as a stream's buffer would).
TEST(LogRepeats, AKillLosesNoEndedLine) {
    char tmpl[] = "/tmp/kvod-killed-XXXXXX";
    const int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        debug_log_start();
        if (plat_log_route(fd, fd) != 0) _exit(3);
        for (int i = 0; i < 500; i++) {
            printf("out %d\n", i);
            fprintf(stderr, "err %d\n", i);
        }
        printf("not ended");
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    std::ifstream in(tmpl);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    close(fd);
    unlink(tmpl);
    for (int i = 0; i < 500; i++) {
        EXPECT_NE(text.find("out " + std::to_string(i) + "\n"), std::string::npos) << i;
        EXPECT_NE(text.find("err " + std::to_string(i) + "\n"), std::string::npos) << i;
    }
}

// A line a loop writes on each turn while one state lasts (a relay without an address every
// 2.5 s) comes too slowly to fold: from a place that holds its line it is written once, its
// copies counted (a failure's count marked, so that every copy is found by a count of failures)
// when its text changes, when the state ends and at shutdown; however long the state lasts.
TEST(LogRepeats, AHeldLineIsWrittenOnceHoweverSlowlyItRepeats) {
    const std::string kNoAddress = "error: [wechat_thread.cpp] 154 (connect_relay): wechat relay 0 has no address";
    const std::string kOther = "error: [wechat_thread.cpp] 154 (connect_relay): wechat relay 1 has no address";
    struct Case {
        const char* name;
        unsigned copies;   // of the first text, 2.5 s apart
        bool ended;        // the state ends after them, then comes back for as many copies
        bool changed;      // the text changes after them, for as many copies
        std::vector<std::string> lines;  // the log's lines, the counts' spans left out
    } cases[] = {
        {"an hour without an address", 1440, false, false, {kNoAddress, "error: repeated 1439 times: " + kNoAddress.substr(7)}},
        {"another relay's address missing", 100, false, true,
         {kNoAddress, "error: repeated 99 times: " + kNoAddress.substr(7), kOther,
          "error: repeated 99 times: " + kOther.substr(7)}},
        {"the address found, then lost again", 100, true, false,
         {kNoAddress, "error: repeated 99 times: " + kNoAddress.substr(7), kNoAddress,
          "error: repeated 99 times: " + kNoAddress.substr(7)}},
        {"said once", 1, false, false, {kNoAddress}},
    };
    static LogHeld held;
    const std::regex span(R"( in \d+\.\d s:)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = logged([&] {
            for (int relay : {0, c.changed ? 1 : 0}) {
                for (unsigned i = 0; i < c.copies; i++) {
                    dprintf_held_impl(held, "wechat_thread.cpp", 154, "connect_relay", 2, "wechat relay %d has no address", relay);
                    plat_sleep_us(2500000);
                }
                if (c.ended) log_held_end(held);
                if (!c.ended && !c.changed) break;
            }
        });
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(std::regex_replace(line, span, ":"));
        EXPECT_EQ(lines, c.lines) << text;
        Tally t = tally(text);
        EXPECT_EQ(t.written[kNoAddress] + t.counted[kNoAddress], c.changed || !c.ended ? c.copies : 2 * c.copies);
    }
}

namespace {
// A filter that crashes on the line "crash", the writer's lock held as it runs.
void crash_on_crash(int, std::string_view line, PlatLogEmit emit, void* to) {
    if (line == "crash") raise(SIGSEGV);
    emit(to, line);
}
}  // namespace

// A crash inside the log's writer (its lock held) still prints: the fatal signal's handler writes
// its line past the lock, a line of its own, and the clean-up's lines follow to its end, in the
// log file and on the terminal (before, the handler waited for the lock its own thread held until
// the watchdog ended the process). A crash elsewhere first ends the line the writer held unended,
// so nothing is held back past the crash's lines.
TEST(LogCrashDeathTest, ACrashInsideTheWriterStillPrintsItsLines) {
    struct Case {
        const char* name;
        bool log_file;
        bool in_writer;  // the crash inside the filter, the writer's lock held; else in the program
    } cases[] = {
        {"inside the writer, log file", true, true},
        {"inside the writer, terminal", false, true},
        {"a part line held, log file", true, false},
        {"a part line held, terminal", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRoot root;
        char tmpl[] = "/tmp/kvod-crash-XXXXXX";
        const int fd = mkstemp(tmpl);
        ASSERT_GE(fd, 0);
        EXPECT_EXIT(
            {
                alarm(60);  // a hang ends the child otherwise than the crash
                if (plat_log_route(fd, fd) != 0) _exit(3);
                if (c.log_file) plat_set_log_stream(stdout);
                Signal_Initial();
                plat_log_set_filter(crash_on_crash);
                printf("ready\n");
                if (c.in_writer) {
                    fprintf(stderr, "crash\n");
                } else {
                    printf("before");
                    fflush(stdout);  // the writer holds the line unended
                    raise(SIGSEGV);
                }
                _exit(4);
            },
            ::testing::ExitedWithCode(128 + SIGSEGV), "");
        std::ifstream in(tmpl);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        close(fd);
        unlink(tmpl);
        // The handler's line, whole and as its level writes it, after the lines before the crash.
        const size_t at = text.find("(sig_handler): catch signal signo = 11" + std::string(c.log_file ? "\n" : "\33[0m\n"));
        ASSERT_NE(at, std::string::npos) << text;
        const size_t begins = text.rfind('\n', at) + 1;
        const std::string header = c.log_file ? "error: [signals.cpp] " : "\33[0;31m[signals.cpp] ";
        EXPECT_EQ(text.compare(begins, header.size(), header), 0) << text;
        EXPECT_LT(text.find("ready\n"), begins) << text;
        if (!c.in_writer) {
            EXPECT_LT(text.find("before\n"), begins) << text;
        }
        EXPECT_NE(text.find("(Cleanup): EXIT", at), std::string::npos) << text;
        EXPECT_EQ(text.find("shutdown did not finish in time"), std::string::npos) << text;
    }
}
