// One run of the pinyin dictionary's readers over fuzz input: the input is the dictionary file
// ("dic.txt": 417 four-byte entries, then the character table). Every syllable is read as the TV
// setup and the recording pages read it (into a table of 1024 characters) and as the touch
// screen's pinyin keyboard reads it (GBK characters only, into a page of 64); a count or a
// character outside those promises aborts. The machine root must be set (plat_set_root); the file
// goes to "/mnt/vod_tolm/font/dic.txt". Shared by the fuzz target and the test that replays its corpus.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Makes the dictionary's folder.
int dictionary_fuzz_prepare();
// Characters read, over all syllables and both readers.
int dictionary_fuzz_one(const uint8_t* data, size_t size);
// A dictionary of three characters for "a", two for "ge" and one entry past the table's end: the seed.
std::string dictionary_fuzz_seed();
