// Pen strokes of the dictionary's characters, in writing order, in a 1000 x 1000 box (x right,
// y down): the hanzi from the stroke medians of the hanzi-writer-data package, the full-width
// digits, letters and symbols from a table of our own.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct HandPoint {
    double x, y;
};
using HandStroke = std::vector<HandPoint>;
using HandStrokes = std::vector<HandStroke>;

// The 93 classes of groups 1-4 (digits, capitals, small letters, punctuation), in group order.
const std::vector<uint16_t>& hand_symbol_codes();
// The group (0-3) of the index-th code of that table.
int hand_symbol_group(size_t index);
// Strokes of a code of that table; false for other codes.
bool hand_symbol_strokes(uint16_t code, HandStrokes& out);
// Strokes of a character from the package's folder; false when it has no file for it.
bool hand_median_strokes(const std::string& data_dir, uint16_t code, HandStrokes& out);
// Either of the above.
bool hand_character_strokes(const std::string& data_dir, uint16_t code, HandStrokes& out);
// Other forms of a code of the table that people write, appended to out.
void hand_symbol_other_forms(uint16_t code, std::vector<HandStrokes>& out);
// Forms of a hanzi of few strokes as a finger writes it where the brush's strokes differ (turns
// drawn sharp, strokes of even length), appended to out.
void hand_finger_forms(uint16_t code, std::vector<HandStrokes>& out);
// The ways a character is written: its strokes as above first, then the other ways people write
// it (another form of a digit or letter; a level stroke and the plumb one after it that crosses
// it drawn the other way round). False when it has no strokes.
bool hand_character_variants(const std::string& data_dir, uint16_t code, std::vector<HandStrokes>& out);
// Whether the package has the character (a file named by its UTF-8 text).
bool hand_has_medians(const std::string& data_dir, uint16_t code);

// GBK code (lead byte low) to UTF-8 and back; empty or 0 when the other side has no such character.
std::string hand_gbk_to_utf8(uint16_t code);
uint16_t hand_utf8_to_gbk(const std::string& utf8);
// Whether BIG5 has the character.
bool hand_has_big5(uint16_t code);
