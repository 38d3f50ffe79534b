// The classic skin's search keys and layer masks: for each input method a pack of key pictures
// (normal, grey and lit looks of every key, as the list pages read them), the writing pad, the
// Korean letter strip, and the alpha masks that keep parts of the main and category pages opaque
// over the background video.
#include "tools/skin_keys.h"
#include "tools/skin_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace skin {
namespace {
enum Look { kNormal, kGrey, kLit };

Canvas key(const Font& font, int w, int h, Look look, const std::string& text) {
    const Argb face = look == kNormal ? 0xFF37474F : look == kGrey ? 0xFF2A2A2A : 0xFFF9A825;
    const Argb ink = look == kGrey ? 0xFF707070 : look == kLit ? 0xFF202020 : 0xFFFFFFFF;
    Canvas c(w, h);
    c.rounded(1, 1, w - 2, h - 2, std::min(w, h) / 5, 0xFF101010);
    c.rounded(3, 3, w - 6, h - 6, std::min(w, h) / 5, face);
    c.caption(font, text, 3, 2, w - 6, h - 4, std::min(h * 2 / 3, 36), ink);
    return c;
}

// count keys in three looks, in the order of `looks`, into one pack.
void pack(const Font& font, const std::string& path, int w, int h, const std::vector<std::string>& captions,
          const Look (&looks)[3]) {
    std::string bytes;
    for (Look look : looks)
        for (const std::string& text : captions) key(font, w, h, look, text).append_raw(&bytes);
    write_file(path, bytes);
}

std::vector<std::string> letters() {
    std::vector<std::string> v;
    for (char c = 'A'; c <= 'Z'; c++) v.emplace_back(1, c);
    return v;
}
}  // namespace

void key_packs(const Font& font, const std::string& dir, int lang) {
    const std::string words[3][8] = {{"一字", "二字", "三字", "四字", "五字", "六字", "七字", "多字"},
                                     {"一字", "二字", "三字", "四字", "五字", "六字", "七字", "多字"},
                                     {"1 word", "2 words", "3 words", "4 words", "5 words", "6 words", "7 words", "more"}};
    pack(font, dir + "data/word.dat", 108, 70, std::vector<std::string>(words[lang], words[lang] + 8),
         {kNormal, kGrey, kLit});
    if (lang != 0) return;
    pack(font, dir + "data/spare.dat", 53, 53, letters(), {kNormal, kGrey, kLit});
    Canvas mask(53, 53);
    mask.rounded(0, 0, 53, 53, 12, 0xFFFFFFFF);
    mask.write_raw(dir + "data/spare_mask.dat");
    pack(font, dir + "data/bihua.dat", 58, 58, {"一", "丨", "丿", "丶", "乛"}, {kNormal, kLit, kGrey});
    std::vector<std::string> digits;
    for (int d = 0; d < 10; d++) digits.push_back(std::to_string(d));
    pack(font, dir + "data/num.dat", 87, 56, digits, {kNormal, kGrey, kLit});
    pack(font, dir + "data/korea.dat", 58, 58,
         {"가", "나", "다", "라", "마", "바", "사", "아", "자", "차", "카", "타", "파", "하"}, {kNormal, kGrey, kLit});
    Canvas strip(382, 50);
    strip.rounded(0, 0, 382, 50, 10, 0xFF263238);
    strip.caption(font, "한국어 · 韩文", 0, 0, 382, 50, 28, 0xFFFFFFFF);
    strip.write_raw(dir + "k.pcx");
    // The pad picture lies at (876, 278): the candidate strip (five cells and two arrows at
    // y 290..343) above the writing area, which reaches from (879, 358) to the keypad's edge.
    Canvas pad(382, 310);
    pad.rounded(0, 0, 382, 310, 16, 0xFF263238);  // dark, for the white ink
    const int cells[5][2] = {{54, 100}, {112, 156}, {170, 218}, {230, 274}, {288, 334}};
    for (const auto& c : cells) pad.rounded(c[0], 12, c[1] - c[0], 53, 6, 0xFF455A64);
    pad.rounded(6, 12, 40, 53, 6, 0xFF90A4AE);
    pad.caption(font, "<", 6, 12, 40, 53, 28, 0xFFFFFFFF);
    pad.rounded(346, 12, 34, 53, 6, 0xFF90A4AE);
    pad.caption(font, ">", 346, 12, 34, 53, 28, 0xFFFFFFFF);
    pad.frame(7, 84, 368, 219, 2, 0xFF90A4AE);
    // A faint stroke in the writing area, for every UI language (the pad has one picture).
    for (int x = 0; x < 120; x++) {
        const int y = 190 + (int)(24 * std::sin(x / 19.0));
        pad.disc(131 + x, y, 3, 0xFF546E7A);
    }
    pad.write_raw(dir + "shouxie.pcx");
}

void layer_masks(const std::string& dir, int n) {
    // Main page (read from img2): the mask keeps what the page draws of its own opaque over the
    // background video. The generated page has nothing there but its plain background, which
    // over the video would stand out as a lighter band: every byte leaves the video showing.
    if (n == 2) write_file(dir + "one_.pcx", std::string(1280u * 190u, '\0'));
    // Category pages: a half-opaque panel under the elements, fading out towards its edges: the
    // elements at the ends of their orbit stand partly outside it.
    std::string two(617u * 300u, '\0');
    for (int y = 0; y < 300; y++)
        for (int x = 0; x < 617; x++) {
            const int edge = std::min(std::min(x, 616 - x), std::min(y, 299 - y));
            two[(size_t)y * 617 + x] = (char)(edge >= 60 ? 0xB0 : 1 + edge * 0xAF / 60);
        }
    write_file(dir + "two_.pcx", two);
}

}  // namespace skin
