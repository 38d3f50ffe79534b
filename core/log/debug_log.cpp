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
    if (enable >= 1 && enable <= 4) {
        fprintf(stderr, kHeader[enable], filename, (int)linenum, funcname);
        if (enable == 4) {
            Get_MemoryStatus();
            fflush(stdout);  // keep the report between header and message in a shared log
        }
    }
    va_list ap;
    va_start(ap, fmt);
    vfprintf(stderr, fmt, ap);
    va_end(ap);
    fputs("\033[0m", stderr);
    fflush(stderr);
    fputc('\n', stderr);
}
