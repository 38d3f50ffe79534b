// The four list panels' keys. Pinyin: delete, clear, close, then the letters a to z. Word count:
// one to nine words and more words, then close. Handwriting: close, space, delete, clear, eight
// candidate cells and the pad. Strokes: the five strokes, delete, clear, close.
#include "vexo_vga/3d_ui/search/search_layouts.h"

namespace {
constexpr LayoutRect L(int x, int y) { return LayoutRect{x, y, 72, 53}; }
constexpr LayoutRect W(int x, int y) { return LayoutRect{x, y, 125, 58}; }
constexpr LayoutRect C(int x, int y) { return LayoutRect{x, y, 87, 61}; }

const SearchLayout kLayouts[4] = {
    {"newpinyin", 30, 440, 438, 30,
     {{180, 428, 919, 226}, {827, 52, 72, 53}, {767, 110, 114, 53}, {817, 165, 94, 53},
      L(36, 110),  L(411, 165), L(250, 165), L(198, 110), L(177, 52),  L(279, 110), L(359, 110),
      L(439, 110), L(581, 52),  L(521, 110), L(602, 110), L(684, 110), L(573, 165), L(491, 165),
      L(664, 52),  L(745, 52),  L(15, 52),   L(258, 52),  L(116, 110), L(339, 52),  L(499, 52),
      L(330, 165), L(96, 52),   L(169, 165), L(419, 52),  L(87, 165)}},
    {"newwordcount", 12, 878, 551, 12,
     {{240, 503, 800, 151}, W(13, 10), W(152, 10), W(291, 10), W(430, 10), W(568, 10), W(13, 80), W(152, 80),
      W(291, 80), W(430, 80), W(568, 80), {704, 80, 81, 58}}},
    {"newhandwrite", 5, 378, 367, 14,
     {{205, 346, 870, 308}, {1, 244, 175, 60}, {1, 184, 175, 60}, {1, 64, 175, 60}, {1, 124, 175, 60},
      C(696, 64), C(782, 64), C(696, 124), C(782, 124), C(696, 184), C(782, 184), C(696, 244), C(782, 244),
      {381, 410, 520, 242}}},
    {"newstroke", 9, 417, 466, 9,
     {{300, 451, 679, 203}, W(13, 63), W(152, 63), W(290, 63), W(78, 132), W(222, 132), W(429, 64), W(429, 132),
      {579, 132, 82, 58}}},
};
}  // namespace

const SearchLayout& search_layout(int method) { return kLayouts[method < 0 || method > 3 ? 0 : method]; }
