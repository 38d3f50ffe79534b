// Where the generated classic skin puts its keys, buttons and elements: drawn on the pictures
// and written to "coordinate.txt", so the two always agree. Sizes are those the touch screen
// reads the pictures with.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>

namespace skin {

struct Rect {
    int x, y, w, h;
};
struct Box {
    int l, t, r, b;
};
struct Point {
    int x, y;
};

constexpr int kCommonTop = 603;
// Common-bar buttons 0 to 9, 80x80 along the bottom, where the touch screen draws the buttons'
// state pictures and press frames.
constexpr int kCommonLeft[10] = {70, 186, 308, 433, 544, 655, 768, 883, 1007, 1132};
inline Box common_button(int i) { return {kCommonLeft[i], kCommonTop, kCommonLeft[i] + 80, kCommonTop + 80}; }
// The main page's video window of skin n.
inline Rect main_video_window(int n) { return n == 2 ? Rect{438, 7, 405, 232} : Rect{425, 7, 400, 225}; }
constexpr Rect kCarousel{396, 212, 535, 300};
// Item k (0..4) of carousel frame f (0..249), relative to the carousel's top-left: five discs on
// a flat ellipse, the nearer ones lower and larger, turning a step every second frame (frames
// 2i and 2i + 1 are one picture). The rows above and below the ring stay clear.
struct CarouselItem {
    int x, y, r;
};
inline CarouselItem carousel_item(int f, int k) {
    const double a = 2 * M_PI * (k / 5.0 + (f - f % 2) / 250.0), s = std::sin(a);
    return {(int)std::lround(267 + 200 * std::cos(a)), (int)std::lround(150 + 36 * s), (int)std::lround(24 + 6 * s)};
}
// The faces of what moves: the main page's item k (on the carousel and along the path) shows
// colour k, and element group g of every category page colour g: the seven pages read the same
// element frames, so the page (1..7) does not change it.
constexpr uint32_t kMotionColours[8] = {0xFFE53935, 0xFF8E24AA, 0xFF1E88E5, 0xFF00897B,
                                        0xFF7CB342, 0xFFFDD835, 0xFFFB8C00, 0xFF6D4C41};
inline uint32_t item_colour(int k) { return kMotionColours[k % 8]; }
inline uint32_t element_colour(int /*page*/, int group) { return kMotionColours[group % 8]; }
// The orbit the category pages' elements circle around the return button ("data/data1.dat"):
// a flat ellipse whose points lie closer on its long sides and further apart round its ends.
// The pages spread their three to nine elements evenly over the points, so at the ends, where
// the ellipse turns, two elements never stand one above the other: no element or caption
// covers another's, wherever the elements have got to on their round.
constexpr int kOrbitPoints = 400;
inline Point orbit_point(int k) {
    const double a = 2 * M_PI * k / kOrbitPoints, t = a + 0.325 * std::sin(2 * a);
    return {(int)std::lround(595 + 365 * std::cos(t)), (int)std::lround(420 + 105 * std::sin(t))};
}
// The main page's path in its path modes ("rotation/firstpath.bin"): a racetrack of kPathPoints
// points round (660, 370), straights 340 long and ends of radius 80, run clockwise from the top
// straight's left end. Its five items, a fifth of the path apart (item pictures 100x120 at
// (x - 50, y - 60), captions 130x40 at (x - 75, y + 50)), stand clear of one another and of one
// another's captions at every place along it, so every start shows the still path whole.
constexpr int kPathPoints = 500;
inline Point path_point(int k) {
    constexpr double cx = 660, cy = 370, half = 170, r = 80;
    constexpr double straight = 2 * half, bend = M_PI * r, length = 2 * straight + 2 * bend;
    double s = length * k / kPathPoints, x, y;
    if (s < straight) {
        x = cx - half + s, y = cy - r;
    } else if ((s -= straight) < bend) {
        x = cx + half + r * std::sin(s / r), y = cy - r * std::cos(s / r);
    } else if ((s -= bend) < straight) {
        x = cx + half - s, y = cy + r;
    } else {
        s -= straight;
        x = cx - half - r * std::sin(s / r), y = cy + r * std::cos(s / r);
    }
    return {(int)std::lround(x), (int)std::lround(y)};
}
// Where element i of a page of count elements starts on the orbit, as the page's hit test reads
// it: the animation spreads them evenly and keeps each centre 30 above its orbit point.
inline Point element_place(int i, int count) {
    Point p = orbit_point(kOrbitPoints / count * i);
    return {p.x, p.y - 30};
}
// The nine rows of a song list (512x32 from x 120) and the page buttons above and below the bar.
constexpr int kListLeft = 120;
constexpr int kListRowTop[9] = {125, 172, 218, 265, 311, 358, 403, 451, 496};
constexpr Box kPageUp{786, 60, 854, 96}, kPageDown{786, 550, 854, 588};
constexpr Box kPageBar{804, 110, 862, 552};
// Letter keys A..Z of the search keypad, rows of seven.
inline Box spare_key(int k) {
    int l = 882 + (k % 7) * 54, t = 286 + (k / 7) * 56;
    return {l, t, l + 48, t + 48};
}
// Digit keys: rows 0..8 the digits 1..9, row 9 the digit 0 under the 8.
inline Box number_key(int k) {
    int col = k == 9 ? 1 : k % 3, row = k == 9 ? 3 : k / 3;
    int l = 900 + col * 110, t = 290 + row * 72;
    return {l, t, l + 90, t + 60};
}

// Captions: simplified, traditional, English.
struct RowButton {
    const char* file;
    int w, h;
    const char* caption[3];
};
inline const RowButton kRowButtons[9] = {
    {"insert.pcx", 70, 70, {"插播", "插播", "Insert"}},    {"shoucang.pcx", 70, 70, {"收藏", "收藏", "Fav"}},
    {"geci.pcx", 70, 70, {"歌词", "歌詞", "Lyrics"}},      {"yulan.pcx", 70, 70, {"预览", "預覽", "Preview"}},
    {"chongfu.pcx", 70, 70, {"重复", "重複", "Again"}},    {"shanchu.pcx", 70, 70, {"删除", "刪除", "Delete"}},
    {"yibo.pcx", 85, 32, {"已播", "已播", "Played"}},      {"fancha.pcx", 70, 70, {"反查", "反查", "Singer"}},
    {"zhuxiao.pcx", 85, 32, {"注销", "註銷", "Logout"}},
};
struct NavTab {
    int w, h;
    const char* caption[3];
};
// The input-method tabs of the list pages in method order (0 handwriting, 1 strokes, 2 letters,
// 3 word count, 4 digits), at their places on the screen.
inline const NavTab kNavTabs[5] = {{80, 51, {"手写", "手寫", "Write"}},
                                   {76, 51, {"笔画", "筆畫", "Stroke"}},
                                   {76, 51, {"拼音", "拼音", "Pinyin"}},
                                   {76, 51, {"字数", "字數", "Words"}},
                                   {79, 51, {"数字", "數字", "Digits"}}};
inline const Point kNavTabAt[5] = {{874, 227}, {951, 227}, {1021, 227}, {1102, 227}, {1182, 227}};

// The edit keys of the typed text beside it, where the list pages' hit test has them: space (the
// handwriting tab's), delete (every tab's but the word count's) and clear (every tab's).
struct EditKey {
    Box at;
    const char* caption[3];
};
inline const EditKey kEditKeys[3] = {{{565, 15, 639, 64}, {"空格", "空格", "Space"}},
                                     {{639, 15, 706, 64}, {"删除", "刪除", "Delete"}},
                                     {{706, 15, 772, 64}, {"清除", "清除", "Clear"}}};

namespace detail {
inline void row(std::string* out, int a, int b, int c, int d) {
    *out += std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," + std::to_string(d) + "\n";
}
inline void boxes(std::string* out, const char* name, int count, Box (*at)(int)) {
    *out += std::string("[") + name + "]\n";
    for (int i = 0; i < count; i++) {
        Box b = at(i);
        row(out, b.l, b.t, b.r, b.b);
    }
}
inline void elements(std::string* out, const char* name, int count) {
    *out += std::string("[") + name + "]\n";
    for (int i = 0; i < count; i++) row(out, element_place(i, count).x, element_place(i, count).y, 98, 98);
}
}  // namespace detail

// The text of "coordinate.txt": every section with its full row count.
inline std::string coordinate_text() {
    std::string out;
    detail::boxes(&out, "common", 10, common_button);
    detail::boxes(&out, "common1", 10, common_button);
    // The squares round the five items of each of the 250 carousel frames, relative to the
    // carousel's top-left.
    out += "[main]\n";
    for (int f = 0; f < 250; f++)
        for (int k = 0; k < 5; k++) {
            const CarouselItem c = carousel_item(f, k);
            detail::row(&out, c.x - c.r, c.y - c.r, c.x + c.r, c.y + c.r);
        }
    detail::elements(&out, "singer", 8);
    detail::boxes(&out, "spare", 26, spare_key);
    detail::elements(&out, "language", 9);
    detail::elements(&out, "lang1", 3);
    detail::elements(&out, "advance", 4);
    detail::boxes(&out, "number", 10, number_key);
    detail::elements(&out, "songtype", 8);
    detail::elements(&out, "dance", 8);
    detail::elements(&out, "top", 7);
    return out;
}

}  // namespace skin
