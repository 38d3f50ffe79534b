// The 3-D renderer's picture files: the main carousel's icons (both pictures of each, named by
// the page they open) and the second tab's cards (named by the lists they open), at the sizes
// the renderer reads. Each is one opaque flat colour with its name in the middle, so that a
// rendered frame can be checked by colour away from the middle.
#include <algorithm>
#include <cstdio>
#include <string>

#include "tools/skin_canvas.h"
#include "tools/skin_labels.h"

namespace skin {
namespace {
Argb flat_colour(int n) {
    static const Argb kColours[8] = {0xFFE03030, 0xFF30E030, 0xFF3030E0, 0xFFE0E030,
                                     0xFFE030E0, 0xFF30E0E0, 0xFFF0A040, 0xFF8080F0};
    return kColours[n % 8];
}

// A card of the main page's second tab (291 x 236): its colour with the list's name large across
// the middle and a second name smaller below.
void featured_card(const Font& f, const std::string& path, const std::string& name, const std::string& second,
                   Argb colour) {
    constexpr int w = 291, h = 236;
    Canvas c(w, h, colour);
    c.caption(f, name, 8, h / 3, w - 16, h / 5, h / 6, 0xFF000000);
    c.caption(f, second, 8, h / 3 + h / 5 + 4, w - 16, h / 8, h / 10, 0xFF000000);
    c.write_raw(path);
}

// A carousel icon: its colour, with the page it opens named in two large lines across the
// middle third, so that the part of an outer icon its neighbour leaves shows whole characters.
void labelled(const Font& f, const std::string& path, int w, int h, const std::string& text, Argb colour) {
    Canvas c(w, h, colour);
    size_t cut = text.find(' ');
    const bool chinese = std::any_of(text.begin(), text.end(), [](char ch) { return (unsigned char)ch >= 0x80; });
    if (cut == std::string::npos && chinese) {  // UTF-8: three bytes a character, the longer half first
        const size_t chars = text.size() / 3;
        cut = (chars + 1) / 2 * 3;
    } else if (cut == std::string::npos) {  // one Latin word stays whole
        cut = text.size();
    }
    const std::string first = text.substr(0, cut),
                      second = cut < text.size() ? text.substr(cut + (text[cut] == ' ')) : std::string();
    c.caption(f, first, 4, h / 3, w - 8, h / 6, h / 7, 0xFF000000);
    c.caption(f, second, 4, h / 2, w - 8, h / 6, h / 7, 0xFF000000);
    c.write_raw(path);
}
}  // namespace

void gl_pictures(const Font& f, const std::string& root) {
    // The carousel's pictures of the Chinese and English interfaces; the German one has its own
    // names below.
    const struct {
        const char* dir;
        int lang;
    } kCarouselDirs[] = {{"/img3/", 0}, {"/img3/cht/", 1}, {"/img3/english/", 2}};
    for (int i = 1; i <= 7; i++) {
        // The second picture of an icon is the first one darkened.
        for (int pair = 0; pair < 2; pair++) {
            Argb colour = pair == 0 ? flat_colour(i - 1) : (flat_colour(i - 1) & 0xFF7F7F7F);
            std::string name = "main_" + std::to_string(pair) + "_" + std::to_string(i) + ".pcx";
            for (const auto& d : kCarouselDirs)
                labelled(f, root + d.dir + name, 218, 293, kCarouselIcons[i - 1][d.lang], colour);
        }
        labelled(f, root + "/img3_german/main" + std::to_string(i) + ".pcx", 218, 293, kCarouselIcons[i - 1][3],
                 flat_colour(i - 1));
    }
    // The second tab's cards serve every UI language from one directory: the Chinese name of
    // the list each opens, the English one under it.
    for (int i = 1; i <= 3; i++)
        featured_card(f, root + "/img_new/main_hot" + std::to_string(i) + ".pcx", kFeaturedCards[i - 1][0],
                      kFeaturedCards[i - 1][2], flat_colour(i + 3));
}
}  // namespace skin
