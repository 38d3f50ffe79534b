#include "core/shell_quote.h"

int shell_quote(const char* text, char* out, size_t n) {
    if (out == nullptr || n == 0) return -1;
    size_t o = 0;
    auto put = [&](char c) {
        if (o + 1 >= n) return false;
        out[o++] = c;
        return true;
    };
    bool ok = put('\'');
    for (const char* p = text; ok && p != nullptr && *p; p++) {
        if (*p == '\'') {
            ok = put('\'') && put('\\') && put('\'') && put('\'');
        } else {
            ok = put(*p);
        }
    }
    ok = ok && put('\'');
    out[ok ? o : 0] = '\0';
    return ok ? 0 : -1;
}
