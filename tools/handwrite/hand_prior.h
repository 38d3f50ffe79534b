// How often each character is written: the prior the dictionary builder leans the pattern
// distances by, so that among look-alikes the common character wins. Hanzi weigh as often as
// Rime's simplified pinyin dictionary (Debian's rime-data-pinyin-simp) has them, all readings
// together; the full-width digits as the most common hanzi, letters as uncommon ones, and
// punctuation, which is only searched when asked for, with no prior.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

constexpr const char* HAND_PRIOR_DICTIONARY = "/usr/share/rime-data/pinyin_simp.dict.yaml";

// Code (lead byte low) -> weight; codes absent weigh 0. Throws when the file cannot be read.
std::unordered_map<uint16_t, double> hand_frequencies(const std::string& dictionary);
