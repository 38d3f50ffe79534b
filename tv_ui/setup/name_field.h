// GBK text fields of the setup's entries: a byte with the high bit set begins a two-byte
// character, which is never split.
#pragma once

// Byte idx of the field (its text beginning at start) begins a two-byte character.
bool name_field_lead_at(const char* buf, int start, int idx);
// Where the character before position p begins (start when there is none).
int name_field_char_before(const char* buf, int start, int p);
// A single-byte character may go at position pos of a field whose position full is behind its
// last byte: not on a full field, nor on the second byte of a character that ends it.
bool name_field_room(const char* buf, int start, int pos, int full);
// Copies at most n bytes of name into out as an entry takes it, stopping at the first space
// that is followed by a space or by the end; returns the bytes copied.
int name_field_take(char* out, const char* name, int n);
