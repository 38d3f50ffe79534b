#include "library/record/roman_dictionary.h"

#include <cstring>

#include "library/record/roman_table.h"

static_assert(ROMAN_DIC_HEADER_BYTES == ROMAN_TABLE_COUNT * 4L);

int roman_syllable_index(const char* syllable) {
    if (syllable == nullptr) return -1;
    for (int s = 0; s < ROMAN_TABLE_COUNT; ++s)
        if (strcmp(ROMAN_TABLE[s], syllable) == 0) return s;
    return -1;
}

bool roman_dictionary_entry(FILE* dic, int s, unsigned* count, unsigned* first) {
    if (dic == nullptr || s < 0 || s >= ROMAN_TABLE_COUNT) return false;
    unsigned char b[4];
    if (fseek(dic, 4L * s, SEEK_SET) != 0 || fread(b, 1, 4, dic) != 4) return false;
    *count = (unsigned)(b[0] << 8 | b[1]);
    *first = (unsigned)(b[2] << 8 | b[3]);
    return true;
}
