/*
 * Walks GBK fields from their start, one byte for a plain character and two for a high one,
 * because a byte alone does not tell whether it begins or ends a character.
 */
#include "tv_ui/setup/name_field.h"

namespace {
bool high(char c) { return (static_cast<unsigned char>(c) & 0x80) != 0; }
}  // namespace

bool name_field_lead_at(const char* buf, int start, int idx) {
    int i = start;
    while (i < idx && buf[i] != '\0') i += high(buf[i]) ? 2 : 1;
    return i == idx && high(buf[idx]);
}

int name_field_char_before(const char* buf, int start, int p) {
    int i = start, last = start;
    while (i < p) {
        last = i;
        i += high(buf[i]) ? 2 : 1;
    }
    return last;
}

bool name_field_room(const char* buf, int start, int pos, int full) {
    if (pos >= full) return false;
    // With full at 20, position 19 is refused when byte 18 begins a two-byte character, as 19 is
    // its second half.
    return pos <= full - 2 || !name_field_lead_at(buf, start, full - 2);
}

int name_field_take(char* out, const char* name, int n) {
    int i = 0;
    while (i < n && name[i] != '\0') {
        if (high(name[i])) {
            // A two-byte character cut by the limit is left out whole.
            if (i + 1 >= n) break;
            out[i] = name[i];
            out[i + 1] = name[i + 1];
            i += 2;
            continue;
        }
        if (name[i] == ' ' && (i + 1 >= n || name[i + 1] == ' ' || name[i + 1] == '\0')) break;
        out[i] = name[i];
        i++;
    }
    return i;
}
