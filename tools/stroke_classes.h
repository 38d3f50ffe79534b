// First-stroke classes of the GBK characters, from the stroke dictionary of the rime-data-stroke
// package ("/usr/share/rime-data/stroke.dict.yaml", installed by scripts/setup-deps): the first
// letter of a character's code, h s p n z (horizontal, vertical, left-falling, dot, turning),
// gives the class 1 to 5, the digits of the TV's stroke keys. Characters it lacks get 0.
#pragma once
#include <cstdint>
#include <vector>

constexpr unsigned STROKE_FIRST_CODE = 0x8140;
constexpr unsigned STROKE_LAST_CODE = 0xFEFE;

// One byte per GBK code from STROKE_FIRST_CODE to STROKE_LAST_CODE: the class 0..5. Read once
// per process; throws std::runtime_error when the dictionary cannot be read or iconv has no GBK.
const std::vector<uint8_t>& stroke_class_table();
// The class of one GBK code (0 outside the table).
int stroke_class(uint16_t gbk_code);
