// A small pinyin dictionary "dic.txt" in the machine's layout: 417 entries (count, first index;
// 16-bit big-endian) then the characters, two GBK bytes each.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "library/record/roman_table.h"

namespace pinyin_dictionary {

struct Entry {
    const char* syllable;
    std::string characters;  // GBK pairs
    int count = -1;          // the count written, when not the number of pairs
};

inline std::string dictionary(const std::vector<Entry>& entries) {
    std::string head(ROMAN_TABLE_COUNT * 4, '\0'), table;
    for (const Entry& e : entries) {
        int s = 0;
        while (s < ROMAN_TABLE_COUNT && strcmp(ROMAN_TABLE[s], e.syllable) != 0) ++s;
        const unsigned count = e.count >= 0 ? (unsigned)e.count : (unsigned)e.characters.size() / 2;
        const unsigned first = (unsigned)table.size() / 2;
        head[4 * s] = (char)(count >> 8);
        head[4 * s + 1] = (char)count;
        head[4 * s + 2] = (char)(first >> 8);
        head[4 * s + 3] = (char)first;
        table += e.characters;
    }
    return head + table;
}

}  // namespace pinyin_dictionary
