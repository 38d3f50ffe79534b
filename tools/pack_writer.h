// Writes the 3-D skin's icon packs: text lines of comma-separated numbers, then pictures back to
// back as little-endian 0xAARRGGBB words, rows from the top. Used by the skin generator and by
// the tests' hand-made packs.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace skin {

class PackWriter {
public:
    // One text line of the numbers, comma-separated.
    PackWriter& line(std::initializer_list<int> numbers) {
        std::string text;
        for (int n : numbers) text += (text.empty() ? "" : ",") + std::to_string(n);
        return text_line(text);
    }
    // A text line as written (a trailing comma or carriage return, say).
    PackWriter& text_line(const std::string& text) {
        bytes_ += text + "\n";
        return *this;
    }
    // w x h pixels from a row-major ARGB vector (missing pixels are transparent).
    PackWriter& picture(int w, int h, const std::vector<uint32_t>& argb) {
        for (size_t i = 0; i < (size_t)w * (size_t)h; i++) word(i < argb.size() ? argb[i] : 0);
        return *this;
    }
    PackWriter& solid(int w, int h, uint32_t argb) {
        for (size_t i = 0; i < (size_t)w * (size_t)h; i++) word(argb);
        return *this;
    }
    PackWriter& raw(const std::string& bytes) {
        bytes_ += bytes;
        return *this;
    }
    const std::string& bytes() const { return bytes_; }

private:
    void word(uint32_t v) {
        for (int b = 0; b < 4; b++) bytes_ += (char)(v >> (8 * b) & 0xFF);
    }
    std::string bytes_;
};

}  // namespace skin
