/*
 * Builds the word through one bounds-checked append, whose first refusal stops the copying.
 */
#include "core/shell_quote.h"

int shell_quote(const char* text, char* out, size_t n) {
    size_t w = 0;
    auto put = [&](char c) {
        // Keeps one byte back for the NUL, and refuses when n is 0.
        if (w + 1 >= n) return false;
        out[w++] = c;
        return true;
    };
    bool ok = put('\'');
    for (const char* p = text; ok && *p; ++p) {
        if (*p == '\'') {
            // Close, escaped quote, reopen: it's becomes 9 characters.
            ok = put('\'') && put('\\') && put('\'') && put('\'');
        } else {
            ok = put(*p);
        }
    }
    ok = ok && put('\'');
    if (!ok) {
        if (n > 0) out[0] = '\0';
        return -1;
    }
    out[w] = '\0';
    return (int)w;
}
