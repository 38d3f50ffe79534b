// The 3-D skin generator's pieces: language targets of the packs and a pack being written with
// labelled pictures.
#pragma once
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tools/pack_writer.h"
#include "tools/skin_canvas.h"

namespace skin {
// Language columns: simplified, traditional, English, German.
using Words = const char* const[4];

struct Target {
    std::string dir;  // under vexo, ending in '/'
    int lang;
};
inline const std::vector<Target> kPlain = {{"img3/cht/", 1}, {"img3/english/", 2}, {"img_new/", 0}};
inline const std::vector<Target> kGerman = {{"img3/cht/", 1}, {"img3/english/", 2}, {"img_new/", 0}, {"img_new/german/", 3}};
inline const std::vector<Target> kNeutral = {{"img_new/", 0}};
inline const std::vector<Target> kSkin = {{"img3/", 0}};

inline const Argb kTints[] = {0xFF2F6FB0, 0xFFB0552F, 0xFF3F9A5A, 0xFF8A4FB0, 0xFFB09A2F, 0xFF2FA0A0};

struct Gen {
    const Font& font;
    std::string root;
    int lang = 0;
    PackWriter w;

    // A labelled picture: rounded face (brighter when highlighted) and a caption.
    Gen& pic(int pw, int ph, const std::string& text, int tint = 0, bool hili = false) {
        if (pw <= 0 || ph <= 0) return *this;
        Canvas c(pw, ph);
        Argb face = kTints[tint % 6];
        if (hili) face = 0xFF000000 | (((face & 0xFEFEFE) >> 1) + 0x7F7F7F);
        c.rounded(0, 0, pw, ph, std::min(pw, ph) / 6, 0xFF181818);
        c.rounded(2, 2, pw - 4, ph - 4, std::min(pw, ph) / 6, face);
        c.caption(font, text, 2, 1, pw - 4, ph - 2, std::max(8, std::min(ph / 2, 26)), 0xFFFFFFFF);
        std::string bytes;
        c.append_raw(&bytes);
        w.raw(bytes);
        return *this;
    }
    Gen& pic(const int r[4], const std::string& text, int tint = 0, bool hili = false) {
        return pic(r[2], r[3], text, tint, hili);
    }
    std::string t(Words words) const { return words[lang]; }
    std::string t(Words words, int n) const { return std::string(words[lang]) + " " + std::to_string(n); }
};

inline void emit(const Font& font, const std::string& root, const std::vector<Target>& targets, const std::string& name,
          const std::function<void(Gen&)>& make) {
    for (const Target& target : targets) {
        if (!language_wanted(target.lang)) continue;
        Gen g{font, root, target.lang, {}};
        make(g);
        write_file(root + "/" + target.dir + name, g.w.bytes());
    }
}

inline void rect_lines(Gen& g, int n, const std::function<std::vector<int>(int)>& line) {
    for (int i = 0; i < n; i++) {
        std::vector<int> v = line(i);
        std::string text;
        for (int x : v) text += (text.empty() ? "" : ",") + std::to_string(x);
        g.w.text_line(text);
    }
}

// The search panels of the list pages and the number panel's layout pack.
void search_panels(const Font& font, const std::string& root);

// The list pages' four search methods, tab order: pinyin initials, word count, handwriting,
// strokes.
inline Words kSearchMethods[4] = {{"拼音", "拼音", "Pinyin", "Pinyin"},
                                  {"字数", "字數", "Word count", "Wortzahl"},
                                  {"手写", "手寫", "Handwriting", "Handschrift"},
                                  {"笔画", "筆畫", "Strokes", "Striche"}};
inline Words kPressed = {"按下", "按下", "pressed", "gedrückt"};

}  // namespace skin
