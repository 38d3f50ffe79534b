// Request texts from outside text: GBK to UTF-8, escaped, bounded.
#include "net/cloud/cloud_query.h"

#include <cstdio>
#include <cstring>

#include "tv_ui/text_convert.h"

namespace {
// Builds a request text in a fixed buffer, starting with the base path and adding fields behind
// it. Each value is converted and escaped in a scratch buffer first and joins the text only when
// it fits, so a refused field leaves no half-written piece. The has_query flag carries the choice
// of separator from one call to the next, which is why cloud_query_begin must run before the
// others.
bool breaks_query(unsigned char c) {
    return c < 0x20 || c == 0x7F || (c != '\0' && strchr(" \"#%&+=?|", c) != nullptr);
}

// The escaped UTF-8 form of a GBK value into out (size n): its length, or -1.
int escaped_value(const char* gbk_value, char* out, size_t n) {
    char utf8[ZAV_CONVERT_BUFFER];
    zav_gbk_to_utf8(gbk_value, utf8);
    return cloud_query_escape(utf8, out, n);
}

// Appends text when it fits; false (nothing appended) otherwise.
bool append(cloud_query_stru* q, const char* text, size_t len) {
    // A sum equal to the buffer size is refused too, because the terminator needs a byte: with
    // 1000 of 1024 bytes used, 23 more fit and 24 do not.
    if (q->length + len >= sizeof q->text) return false;
    memcpy(q->text + q->length, text, len);
    q->length += len;
    q->text[q->length] = '\0';
    return true;
}

// "?name=" for the first field, "&name=" for the others.
int field_start(const cloud_query_stru* q, const char* name, char* out, size_t n) {
    const int len = snprintf(out, n, "%c%s=", q->has_query ? '&' : '?', name);
    // snprintf returns the length it wanted, so a value of n or more means the name was cut.
    return len < 0 || (size_t)len >= n ? -1 : len;
}
}  // namespace

int cloud_query_escape(const char* utf8, char* out, size_t n) {
    static const char digits[] = "0123456789ABCDEF";
    size_t len = 0;
    for (const unsigned char* p = (const unsigned char*)utf8; *p != '\0'; p++) {
        const size_t need = breaks_query(*p) ? 3 : 1;
        // Keeps a byte for the terminator. "a b" becomes "a%20b", 5 bytes, which needs n of at
        // least 6.
        if (len + need >= n) return -1;
        if (need == 3) {
            out[len++] = '%';
            out[len++] = digits[*p >> 4];
            out[len++] = digits[*p & 0x0F];
        } else {
            out[len++] = (char)*p;
        }
    }
    // An empty value skips the loop and its size test, so a zero-sized buffer is caught here.
    if (n == 0) return -1;
    out[len] = '\0';
    return (int)len;
}

int cloud_query_begin(cloud_query_stru* q, const char* base_path) {
    q->length = 0;
    q->text[0] = '\0';
    q->has_query = strchr(base_path, '?') != nullptr;
    return append(q, base_path, strlen(base_path)) ? 0 : -1;
}

int cloud_query_add(cloud_query_stru* q, const char* name, const char* gbk_value) {
    char field[CLOUD_URL_SIZE];
    const int head = field_start(q, name, field, sizeof field);
    if (head < 0) return -1;
    // Written right behind "name=", so name and value are appended together or not at all.
    const int value = escaped_value(gbk_value, field + head, sizeof field - (size_t)head);
    if (value < 0 || !append(q, field, (size_t)head + (size_t)value)) return -1;
    q->has_query = true;
    return 0;
}

int cloud_query_add_rows(cloud_query_stru* q, const char* first, const char* const* first_values,
                         const char* second, const char* const* second_values, int rows) {
    char head[2][64];
    if (field_start(q, first, head[0], sizeof head[0]) < 0) return -1;
    snprintf(head[1], sizeof head[1], "&%s=", second);
    // Both lists in separate buffers, a row taken only when both of its entries still fit.
    char lists[2][CLOUD_URL_SIZE];
    size_t used[2] = {strlen(head[0]), strlen(head[1])};
    if (q->length + used[0] + used[1] >= sizeof q->text) return -1;
    memcpy(lists[0], head[0], used[0]);
    memcpy(lists[1], head[1], used[1]);
    int taken = 0;
    for (; taken < rows; taken++) {
        char entry[2][CLOUD_URL_SIZE];
        const int a = escaped_value(first_values[taken], entry[0], sizeof entry[0]);
        const int b = escaped_value(second_values[taken], entry[1], sizeof entry[1]);
        // The 2 stands for the two '|' marks. The first row that does not fit ends both lists,
        // which keeps them aligned and makes the result a count of leading rows.
        if (a < 0 || b < 0 || q->length + used[0] + used[1] + (size_t)a + (size_t)b + 2 >= sizeof q->text) break;
        memcpy(lists[0] + used[0], entry[0], (size_t)a);
        lists[0][used[0] + (size_t)a] = '|';
        used[0] += (size_t)a + 1;
        memcpy(lists[1] + used[1], entry[1], (size_t)b);
        lists[1][used[1] + (size_t)b] = '|';
        used[1] += (size_t)b + 1;
    }
    // Neither append can fail, since the loop kept the sum below the buffer size. With no row
    // taken, both names still go out with empty lists.
    append(q, lists[0], used[0]);
    append(q, lists[1], used[1]);
    q->has_query = true;
    return taken;
}
