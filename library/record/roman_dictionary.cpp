/*
 * Turns a pinyin syllable into its table index and, through a dictionary file the caller opens and
 * closes, into its characters: the index selects a header entry, whose count and first position
 * say what to read after the header.
 */
#include "library/record/roman_dictionary.h"

#include <cstring>

#include "core/log/vexo_debug.h"
#include "library/record/roman_table.h"
#include "library/record/roman_word.h"

// The header length is written out as a number, so a changed syllable count must fail here rather
// than shift every character read.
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

int roman_dictionary_read(FILE* dic, int s, ROMAN_WORD* out, int room) {
    unsigned count = 0, first = 0;
    // A first index of 10 seeks to 1668 + 20 = 1688.
    if (!roman_dictionary_entry(dic, s, &count, &first) ||
        fseek(dic, ROMAN_DIC_HEADER_BYTES + 2L * first, SEEK_SET) != 0)
        return -1;
    if (count > (unsigned)room) {
        DPRINTF(2, "pinyin %s lists %u characters: the first %d are offered", ROMAN_TABLE[s], count, room);
        count = (unsigned)room;
    }
    int n = 0;
    for (; n < (int)count; n++) {
        unsigned char pair[2];
        if (fread(pair, 1, 2, dic) != 2) break;  // a count past the file's end: what it holds
        out[n].wd[1] = pair[0];
        out[n].wd[0] = pair[1];
    }
    return n;
}
