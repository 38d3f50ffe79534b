#include <cstdarg>
#include <cstdio>

#include "core/log/vexo_debug.h"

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
