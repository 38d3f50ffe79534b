#include <algorithm>
#include <atomic>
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
// The colour each level's line begins with on the terminal.
const char* const kColour[] = {"", "\33[1;35m", "\33[0;31m", "\33[0;36m", "\33[1;33m"};

// Appends text to the line at its end *at (cut at the buffer's end). Async-signal-safe.
void append(char* line, size_t size, size_t* at, const char* text) {
    while (*text != '\0' && *at + 1 < size) line[(*at)++] = *text++;
    line[*at] = '\0';
}

// A debug line (header and message) written at once with write(2), past the streams and the
// writer's lock: after a crash, which may be inside either. Plain text as the log file keeps it,
// or in its level's colour on the terminal. Async-signal-safe for text in ASCII.
void write_now(int level, bool trace, const char* text) {
    char line[2304];
    size_t at = 0;
    const bool ascii = std::all_of(text, text + strlen(text), [](char c) { return (unsigned char)c < 0x80; });
    if (FILE* log = plat_log_stream()) {
        if (!ascii) {
            const std::string kept = debug_log_file_line(level, text, trace) + "\n";
            plat_log_write_now(log, kept);
            return;
        }
        if (level == DEBUG_ERROR_LEVEL && !trace) append(line, sizeof line, &at, "error: ");
        append(line, sizeof line - 1, &at, text);
        line[at++] = '\n';
        plat_log_write_now(log, std::string_view(line, at));
        return;
    }
    append(line, sizeof line, &at, kColour[level >= 1 && level <= 4 ? level : 0]);
    append(line, sizeof line - 5, &at, text);
    append(line, sizeof line, &at, "\033[0m\n");
    plat_log_write_now(stderr, std::string_view(line, at));
}

void vdprintf_line(const char* filename, size_t linenum, const char* funcname, int enable, bool trace,
                   const char* fmt, va_list args) {
    if (enable == 0) return;
    if (plat_log_crashing()) {
        char line[2048];
        int at = enable >= 1 && enable <= 4 ? snprintf(line, sizeof line, "[%s] %d (%s): ", filename, (int)linenum, funcname)
                                            : 0;
        if (at < 0 || at >= (int)sizeof line) at = 0;
        vsnprintf(line + at, sizeof line - (size_t)at, fmt, args);
        write_now(enable, trace, line);
        return;
    }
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
// The text of a count: a line's colour and a failure's mark go before the count, so the whole
// line has the colour and the failures it stands for are counted with the others.
std::string count_text(const LogRepeatSummary& s) {
    LogRepeatSummary plain = s;
    std::string lead;
    if (plain.line.rfind("\33[", 0) == 0) {
        const size_t m = plain.line.find('m');
        if (m != std::string::npos) {
            lead = plain.line.substr(0, m + 1);
            plain.line.erase(0, m + 1);
        }
    }
    if (plain.line.rfind("error: ", 0) == 0) {
        lead += "error: ";
        plain.line.erase(0, 7);
    }
    return lead + log_repeat_text(plain);
}

// Every line of the standard streams: written, or counted when it repeats many times a second.
void fold_line(int fd, std::string_view line, PlatLogEmit emit, void* to) {
    std::vector<LogRepeatSummary> due;
    const bool pass = log_repeat_pass(fd, line, plat_clock_ms(), due);
    for (const LogRepeatSummary& s : due) emit(to, count_text(s));
    if (pass) emit(to, line);
}
}  // namespace

namespace {
// The places whose lines were held (pushed at their first line, never taken off), for the
// shutdown's counts.
std::atomic<LogHeld*> g_held_places{nullptr};

// A held line's count, taken out of its place to be written with no lock held.
struct HeldCount {
    int level = 0;
    LogRepeatSummary summary{0, {}, 0, 0};
};

// The place's copies held so far; its count starts again. Caller holds held.lock.
HeldCount take_held(LogHeld& held) {
    HeldCount due;
    if (held.count > 0) due = {held.level, {0, held.line, held.count, held.last_ms - held.first_ms}};
    held.count = 0;
    return due;
}

// A held line's count as a line of its own, where its line went, in its level's colour and mark.
void write_held_count(const HeldCount& due) {
    if (due.summary.count == 0) return;
    const std::string text = log_repeat_text(due.summary);
    if (FILE* log = plat_log_stream()) {
        debug_log_file_write(log, due.level, text);
        return;
    }
    const int level = due.level >= 1 && due.level <= 4 ? due.level : 0;
    fprintf(stderr, "%s%s\033[0m\n", kColour[level], text.c_str());
}
}  // namespace

void dprintf_held_impl(LogHeld& held, const char* filename, size_t linenum, const char* funcname, int enable,
                       const char* fmt, ...) {
    if (enable == 0) return;
    char line[sizeof held.line];
    int at = snprintf(line, sizeof line, "[%s] %d (%s): ", filename, (int)linenum, funcname);
    if (at < 0 || at >= (int)sizeof line) at = 0;
    va_list ap;
    va_start(ap, fmt);
    va_list text;
    va_copy(text, ap);
    vsnprintf(line + at, sizeof line - (size_t)at, fmt, text);
    va_end(text);
    const uint64_t now = plat_clock_ms();
    HeldCount due;
    bool write = false;
    {
        std::lock_guard<std::mutex> hold(held.lock);
        if (!held.listed) {
            held.listed = true;
            held.next = g_held_places.load();
            while (!g_held_places.compare_exchange_weak(held.next, &held)) {
            }
        }
        if (strcmp(held.line, line) != 0) {
            due = take_held(held);
            memcpy(held.line, line, sizeof line);
            held.level = enable;
            write = true;
        } else {
            if (held.count++ == 0) held.first_ms = now;
            held.last_ms = now;
        }
    }
    write_held_count(due);
    if (write) vdprintf_line(filename, linenum, funcname, enable, false, fmt, ap);
    va_end(ap);
}

namespace {
// wait false: nothing when the place is busy (after a crash, which may have left it locked).
// True when the place had a line.
bool end_held(LogHeld& held, bool wait) {
    HeldCount due;
    bool had = false;
    {
        std::unique_lock<std::mutex> hold(held.lock, std::defer_lock);
        if (wait) hold.lock();
        else if (!hold.try_lock()) return false;
        due = take_held(held);
        had = held.line[0] != '\0';
        held.line[0] = '\0';
    }
    write_held_count(due);
    return had;
}
}  // namespace

bool log_held_end(LogHeld& held) { return end_held(held, true); }

void debug_log_start(void) { plat_log_set_filter(fold_line); }

void debug_log_flush_repeats(void) {
    const bool wait = !plat_log_crashing();
    for (LogHeld* p = g_held_places.load(); p != nullptr; p = p->next) end_held(*p, wait);
    fflush(stdout);
    fflush(stderr);
    plat_log_flush();
    for (const LogRepeatSummary& s : log_repeat_take_all(wait)) plat_log_write_unfiltered(s.stream, count_text(s));
}

void dprintf_impl(const char* filename, size_t linenum, const char* funcname, int enable, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vdprintf_line(filename, linenum, funcname, enable, false, fmt, ap);
    va_end(ap);
}

void dprintf_signal_safe(const char* filename, size_t linenum, const char* funcname, int enable, const char* text) {
    if (enable == 0) return;
    char line[2048];
    size_t at = 0;
    char number[24];
    size_t digits = sizeof number - 1;
    number[digits] = '\0';
    do {
        number[--digits] = (char)('0' + linenum % 10);
        linenum /= 10;
    } while (linenum > 0 && digits > 0);
    for (const char* part : std::initializer_list<const char*>{"[", filename, "] ", number + digits, " (", funcname, "): ", text})
        append(line, sizeof line, &at, part);
    write_now(enable, false, line);
}

bool debug_log_traces(void) { return plat_log_traces(); }

void dprintf_trace_impl(const char* filename, size_t linenum, const char* funcname, int enable, const char* fmt,
                        ...) {
    va_list ap;
    va_start(ap, fmt);
    vdprintf_line(filename, linenum, funcname, enable, true, fmt, ap);
    va_end(ap);
}
