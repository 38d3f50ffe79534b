#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <mutex>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "core/log/debug_log_file.h"
#include "core/log/log_repeats.h"
#include "core/log/vexo_debug.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_host.h"
#include "platform/host/plat_log.h"

namespace {
// The text in UTF-8 from GBK, appended to out; a byte that is no GBK goes as \xNN.
void append_utf8(std::string& out, std::string_view gbk) {
    static std::mutex lock;  // the converter keeps its state between calls
    static const iconv_t cd = iconv_open("UTF-8", "GBK");
    std::lock_guard<std::mutex> hold(lock);
    char* in = const_cast<char*>(gbk.data());
    size_t left = gbk.size();
    while (left > 0) {
        char buf[1024];
        char* to = buf;
        size_t room = sizeof buf;
        const size_t done = cd == (iconv_t)-1 ? (size_t)-1 : iconv(cd, &in, &left, &to, &room);
        out.append(buf, (size_t)(to - buf));
        if (done != (size_t)-1 || errno == E2BIG) continue;
        char escaped[8];
        snprintf(escaped, sizeof escaped, "\\x%02X", (unsigned char)*in);
        out += escaped;
        in++;
        left--;
        if (cd != (iconv_t)-1) iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
}

// The same line, plain, into the log file (kvod --log); the terminal gets none of it.
void log_plain(FILE* log, const char* filename, size_t linenum, const char* funcname, int enable, bool trace,
               const char* fmt, va_list ap) {
    char line[2048];
    int at = enable >= 1 && enable <= 4 ? snprintf(line, sizeof line, "[%s] %d (%s): ", filename, (int)linenum, funcname)
                                        : 0;
    if (at < 0 || at >= (int)sizeof line) at = 0;
    if (enable == 4) {
        fputs(line, log);  // the memory report goes between header and message
        at = 0;
        Get_MemoryStatus();
    }
    const int n = vsnprintf(line + at, sizeof line - (size_t)at, fmt, ap);
    if (n >= 0 && (size_t)n >= sizeof line - (size_t)at - 1) line[sizeof line - 2] = '\0';  // cut long lines
    debug_log_file_write(log, enable, line, trace);
}
}  // namespace

void debug_log_file_write(FILE* log, int level, std::string_view text, bool trace) {
    const std::string kept = debug_log_file_line(level, text, trace);
    // The stream's lock holds off the other threads' writes between the look and the write.
    flockfile(log);
    // A failure is counted only at a line's start: after a partial line (a console print
    // without its newline) it begins a line of its own.
    bool own_line = kept.rfind("error: ", 0) != 0;
    if (!own_line && plat_log_routes(log)) {
        own_line = !plat_log_mid_line(log);
    } else if (!own_line) {
        fflush(log);
        struct stat st;
        char last = '\n';
        const int fd = fileno(log);
        if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
            pread(fd, &last, 1, st.st_size - 1) != 1)
            last = '\n';
        own_line = last == '\n';
    }
    if (!own_line) fputc('\n', log);
    fwrite(kept.data(), 1, kept.size(), log);
    fputc('\n', log);
    funlockfile(log);
}

std::string debug_log_file_line(int level, std::string_view text, bool trace) {
    std::string out = level == DEBUG_ERROR_LEVEL && !trace ? "error: " : "";
    const size_t ascii = (size_t)(std::find_if(text.begin(), text.end(), [](char c) { return (unsigned char)c >= 0x80; }) -
                                  text.begin());
    out.append(text.substr(0, ascii));
    if (ascii < text.size()) append_utf8(out, text.substr(ascii));
    return out;
}

namespace {
const char* const kHeader[] = {
    nullptr,
    "\33[1;35m[%s] %d (%s): ",
    "\33[0;31m[%s] %d (%s): ",
    "\33[0;36m[%s] %d (%s): ",
    "\33[1;33m[%s] %d (%s): ",
};

void vdprintf_line(const char* filename, size_t linenum, const char* funcname, int enable, bool trace,
                   const char* fmt, va_list args) {
    if (enable == 0) return;
    if (FILE* log = plat_log_stream()) {
        log_plain(log, filename, linenum, funcname, enable, trace, fmt, args);
        return;
    }
    // One write per line, so that the lines of several threads never cut into one another.
    char line[2048];
    int at = 0;
    if (enable >= 1 && enable <= 4) {
        at = snprintf(line, sizeof line, kHeader[enable], filename, (int)linenum, funcname);
        if (enable == 4) {
            fputs(line, stderr);  // the memory report goes between header and message
            at = 0;
            Get_MemoryStatus();
            fflush(stdout);  // keep the report between header and message in a shared log
        }
    }
    if (at < 0 || at >= (int)sizeof line) at = 0;
    va_list ap;
    va_copy(ap, args);
    int n = vsnprintf(line + at, sizeof line - (size_t)at, fmt, ap);
    va_end(ap);
    if (n >= 0 && (size_t)n >= sizeof line - (size_t)at) {
        // A long message: written as it comes (rare).
        line[at] = '\0';
        fputs(line, stderr);
        vfprintf(stderr, fmt, args);
        fputs("\033[0m\n", stderr);
        return;
    }
    fprintf(stderr, "%s\033[0m\n", line);
}
}  // namespace

namespace {
// The text of a count: a line's colour goes before the count, so the whole line has it; a
// failure's mark does not, as the count reports no failure of its own.
std::string count_text(const LogRepeatSummary& s) {
    LogRepeatSummary plain = s;
    std::string colour;
    if (plain.line.rfind("\33[", 0) == 0) {
        const size_t m = plain.line.find('m');
        if (m != std::string::npos) {
            colour = plain.line.substr(0, m + 1);
            plain.line.erase(0, m + 1);
        }
    }
    if (plain.line.rfind("error: ", 0) == 0) plain.line.erase(0, 7);
    return colour + log_repeat_text(plain);
}

// Every line of the standard streams: written, or counted when it repeats many times a second.
void fold_line(int fd, std::string_view line, PlatLogEmit emit, void* to) {
    std::vector<LogRepeatSummary> due;
    const bool pass = log_repeat_pass(fd, line, plat_clock_ms(), due);
    for (const LogRepeatSummary& s : due) emit(to, count_text(s));
    if (pass) emit(to, line);
}
}  // namespace

void debug_log_start(void) { plat_log_set_filter(fold_line); }

void debug_log_flush_repeats(void) {
    fflush(stdout);
    fflush(stderr);
    plat_log_flush();
    for (const LogRepeatSummary& s : log_repeat_take_all()) plat_log_write_unfiltered(s.stream, count_text(s));
}

void dprintf_impl(const char* filename, size_t linenum, const char* funcname, int enable, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vdprintf_line(filename, linenum, funcname, enable, false, fmt, ap);
    va_end(ap);
}

void dprintf_trace_impl(const char* filename, size_t linenum, const char* funcname, int enable, const char* fmt,
                        ...) {
    va_list ap;
    va_start(ap, fmt);
    vdprintf_line(filename, linenum, funcname, enable, true, fmt, ap);
    va_end(ap);
}
