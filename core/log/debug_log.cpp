#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "platform/host/plat_host.h"

namespace {
// Level 2 is the error level: with a log file, errors are also said on the terminal.
constexpr int kErrorLevel = 2;

// The same line, plain, into the log file (kvod --log) and, for an error, onto the terminal:
// header, message, newline.
void log_plain(FILE* log, const char* filename, size_t linenum, const char* funcname, int enable, const char* fmt,
               va_list ap) {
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
    const size_t end = strlen(line);
    line[end] = '\n';
    fwrite(line, 1, end + 1, log);
    if (enable == kErrorLevel) fwrite(line, 1, end + 1, plat_console());
}
}  // namespace

void dprintf_impl(const char* filename, size_t linenum, const char* funcname, int enable,
                  const char* fmt, ...) {
    static const char* const kHeader[] = {
        nullptr,
        "\33[1;35m[%s] %d (%s): ",
        "\33[0;31m[%s] %d (%s): ",
        "\33[0;36m[%s] %d (%s): ",
        "\33[1;33m[%s] %d (%s): ",
    };
    if (enable == 0) return;
    if (FILE* log = plat_log_stream()) {
        va_list ap;
        va_start(ap, fmt);
        log_plain(log, filename, linenum, funcname, enable, fmt, ap);
        va_end(ap);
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
    va_start(ap, fmt);
    int n = vsnprintf(line + at, sizeof line - (size_t)at, fmt, ap);
    va_end(ap);
    if (n >= 0 && (size_t)n >= sizeof line - (size_t)at) {
        // A long message: written as it comes (rare).
        line[at] = '\0';
        fputs(line, stderr);
        va_start(ap, fmt);
        vfprintf(stderr, fmt, ap);
        va_end(ap);
        fputs("\033[0m\n", stderr);
        return;
    }
    fprintf(stderr, "%s\033[0m\n", line);
}
