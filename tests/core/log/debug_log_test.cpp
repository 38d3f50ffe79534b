#include <gtest/gtest.h>

#include "core/log/debug_log_file.h"
#include "core/log/vexo_debug.h"
#include "support/test_root.h"

// The log's exact bytes per level, as operators' tools and the serial console expect them.
TEST(DebugLog, WritesTheHeaderColourMessageResetAndNewlinePerLevel) {
    struct Case {
        int level;
        const char* bytes;
    } cases[] = {
        {0, ""},
        {1, "\33[1;35m[f.cpp] 12 (fn): x=7\033[0m\n"},
        {2, "\33[0;31m[f.cpp] 12 (fn): x=7\033[0m\n"},
        {3, "\33[0;36m[f.cpp] 12 (fn): x=7\033[0m\n"},
        {4, "\33[1;33m[f.cpp] 12 (fn): x=7\033[0m\n"},
        {5, "x=7\033[0m\n"},
    };
    for (const Case& c : cases) {
        CaptureFd err(2);
        dprintf_impl("f.cpp", 12, "fn", c.level, "x=%d", 7);
        EXPECT_EQ(err.finish(), c.bytes) << "level " << c.level;
        // A trace line looks the same on the terminal.
        CaptureFd trace(2);
        dprintf_trace_impl("f.cpp", 12, "fn", c.level, "x=%d", 7);
        EXPECT_EQ(trace.finish(), c.bytes) << "trace, level " << c.level;
    }
}

TEST(DebugLog, LevelFourPrintsTheMemoryReportBetweenHeaderAndMessage) {
    // Both streams into one file shows the order in which they were written.
    CaptureFd out(1);
    int saved_err = dup(2);
    dup2(1, 2);
    dprintf_impl("f.cpp", 3, "fn", 4, "msg");
    dup2(saved_err, 2);
    close(saved_err);
    std::string all = out.finish();
    size_t header = all.find("(fn): ");
    size_t report = all.find("memory: size = ");
    size_t msg = all.find("msg\033[0m\n");
    ASSERT_NE(report, std::string::npos) << all;
    EXPECT_LT(header, report);
    EXPECT_LT(report, msg);
}

// The log file (kvod --log) is read on the host: its lines are UTF-8, a byte that is no GBK is
// written out as \xNN, and the error level's lines that report a failure are marked so that they
// can be counted; its traces are not.
TEST(DebugLog, TheLogFileKeepsLinesInUtf8AndMarksTheErrors) {
    struct Case {
        int level;
        bool trace;
        std::string text, kept;
    } cases[] = {
        {1, false, "[f.cpp] 3 (fn): plain", "[f.cpp] 3 (fn): plain"},
        {2, false, "[f.cpp] 3 (fn): no file", "error: [f.cpp] 3 (fn): no file"},
        {2, true, "[f.cpp] 3 (fn): g_Marquee_Flag = 0", "[f.cpp] 3 (fn): g_Marquee_Flag = 0"},
        {1, true, "[f.cpp] 3 (fn): plain", "[f.cpp] 3 (fn): plain"},
        {3, false, "NSinger = [\xD5\xC5\xC8\xFD]", "NSinger = [\xE5\xBC\xA0\xE4\xB8\x89]"},  // 张三
        {2, false, "a \xFF b \xD5\xC5 c \x81", "error: a \\xFF b \xE5\xBC\xA0 c \\x81"},  // no GBK, 张, a lone lead byte
    };
    for (const Case& c : cases) EXPECT_EQ(debug_log_file_line(c.level, c.text, c.trace), c.kept) << c.text;
}

// The console's prints share the log file: a failure that follows a print left without its
// newline still starts its own line, so that it is counted; other lines are written as they come.
TEST(DebugLog, AFailureAfterAPartialLineStartsALineOfItsOwn) {
    struct Case {
        const char* before;
        int level;
        const char* text;
        std::string file;
    } cases[] = {
        {"SN:1 ===", 2, "no file", "SN:1 ===\nerror: no file\n"},
        {"SN:1 ===\n", 2, "no file", "SN:1 ===\nerror: no file\n"},
        {"", 2, "no file", "error: no file\n"},
        {"SN:1 ===", 1, "plain", "SN:1 ===plain\n"},
    };
    for (const Case& c : cases) {
        FILE* log = tmpfile();
        ASSERT_NE(log, nullptr);
        fputs(c.before, log);
        debug_log_file_write(log, c.level, c.text);
        fflush(log);
        rewind(log);
        char buf[128] = {};
        const size_t n = fread(buf, 1, sizeof buf - 1, log);
        fclose(log);
        EXPECT_EQ(std::string(buf, n), c.file) << c.before << "|" << c.text;
    }
}
