// The 3-D skin generator's search panels: for each of the four list panels the panel picture
// with every key drawn enabled, then a greyed picture of each key (drawn over a key that can
// lead to no song); and the number panel's layout pack with its pressed keys.
#include <string>
#include <vector>

#include "tools/skin3d_gen.h"
#include "vexo_vga/3d_ui/search/search_layouts.h"

namespace skin {
namespace {
// Hands emit one drawing function per pack; the function gets a Gen that carries the font, the
// language and the output. list_panel takes its geometry from search_layout and writes only
// pictures, while number_panel keeps its own rectangles and writes them as lines ahead of its
// pictures. In both, the order of writing tells which key a picture belongs to, so the loops over
// the keys must keep the same order.
constexpr Argb kPanel = 0xF0202838, kEdge = 0xFF8090B0, kLine = 0xFF101418, kPad = 0xFF0C1018;
constexpr Argb kKey = 0xFF2F6FB0, kKeyEdge = 0xFF181818, kGreyFace = 0xE0505050, kGreyText = 0xFF909090;

Words kDeleteKey = {"删除", "刪除", "Delete", "Löschen"};
Words kClearKey = {"清除", "清除", "Clear", "Leeren"};
Words kCloseKey = {"关闭", "關閉", "Close", "Schließen"};
Words kSpaceKey = {"空格", "空格", "Space", "Leer"};
const char* const kStrokes[5] = {"一", "丨", "丿", "丶", "乛"};
Words kCounts[10] = {{"一字", "一字", "1 word", "1 Wort"},   {"二字", "二字", "2 words", "2 Wörter"},
                     {"三字", "三字", "3 words", "3 Wörter"}, {"四字", "四字", "4 words", "4 Wörter"},
                     {"五字", "五字", "5 words", "5 Wörter"}, {"六字", "六字", "6 words", "6 Wörter"},
                     {"七字", "七字", "7 words", "7 Wörter"}, {"八字", "八字", "8 words", "8 Wörter"},
                     {"九字", "九字", "9 words", "9 Wörter"}, {"多字", "多字", "More", "Mehr"}};

// Key k's label in the language of g.
std::string label(const Gen& g, int method, int k) {
    // The meaning of k changes with the method and must follow the key order of search_layout.
    // With method 0, k = 4 gives "A" and k = 29 gives "Z"; with method 1, k = 1 to 10 index
    // kCounts from zero and k = 11 closes.
    switch (method) {
    case 0:
        if (k >= 4) return std::string(1, (char)('A' + k - 4));
        return g.t(k == 1 ? kDeleteKey : k == 2 ? kClearKey : kCloseKey);
    case 1: return k == 11 ? g.t(kCloseKey) : g.t(kCounts[k - 1]);
    case 2: return g.t(k == 1 ? kCloseKey : k == 2 ? kSpaceKey : k == 3 ? kDeleteKey : kClearKey);
    default:
        if (k <= 5) return kStrokes[k - 1];
        return g.t(k == 6 ? kDeleteKey : k == 7 ? kClearKey : kCloseKey);
    }
}

void key_face(Canvas& c, const Font& f, int x, int y, int w, int h, const std::string& text, Argb face, Argb ink) {
    // The edge is a full-size shape under a face inset by 2 pixels. The text starts at half the
    // key's height, held between 8 and 26: a key 58 high gives 29, so 26.
    c.rounded(x, y, w, h, std::min(w, h) / 6, kKeyEdge);
    c.rounded(x + 2, y + 2, w - 4, h - 4, std::min(w, h) / 6, face);
    c.caption(f, text, x + 2, y + 1, w - 4, h - 2, std::max(8, std::min(h / 2, 26)), ink);
}

void raw(Gen& g, const Canvas& c) {
    std::string bytes;
    c.append_raw(&bytes);
    g.w.raw(bytes);
}

void list_panel(Gen& g, int method) {
    const SearchLayout& l = search_layout(method);
    const LayoutRect& p = l.rect[0];
    Canvas panel(p.w, p.h);
    panel.rounded(0, 0, p.w, p.h, 16, kEdge);
    panel.rounded(2, 2, p.w - 4, p.h - 4, 16, kPanel);
    // line_x and line_y are screen positions, so the panel's corner is taken off; the key
    // rectangles further down are already relative to the panel and are used as they are.
    if (method != 1) panel.fill(l.line_x - p.x, l.line_y - p.y, 300, 32, kLine);  // the input line
    if (method == 2) {
        const LayoutRect& pad = l.rect[13];
        panel.fill(pad.x - p.x, pad.y - p.y, pad.w, pad.h, kPad);
        for (int k = 5; k <= 12; k++) panel.frame(l.rect[k].x, l.rect[k].y, l.rect[k].w, l.rect[k].h, 1, kEdge);
    }
    for (int k = 1; k < l.rows; k++) {
        const LayoutRect& r = l.rect[k];
        key_face(panel, g.font, r.x, r.y, r.w, r.h, label(g, method, k), kKey, 0xFFFFFFFF);
    }
    raw(g, panel);
    // Same order and sizes as the keys on the panel, each on a canvas of its own, so the picture
    // of key k is number k after the panel at 0.
    for (int k = 1; k < l.rows; k++) {
        const LayoutRect& r = l.rect[k];
        Canvas key(r.w, r.h);
        key_face(key, g.font, 0, 0, r.w, r.h, label(g, method, k), kGreyFace, kGreyText);
        raw(g, key);
    }
}

// The number panel: digits 0 to 9, delete, clear and close; each key also pressed.
void number_panel(Gen& g) {
    const int px = 290, py = 470, pw = 700, ph = 184;
    struct Key {
        int x, y, w, h;
        std::string text;
    };
    std::vector<Key> keys;
    // Two rows of five: digit 7 lands at x = 15 + 110 * 2 = 235, y = 50 + 65 = 115.
    for (int d = 0; d < 10; d++) keys.push_back({15 + 110 * (d % 5), 50 + 65 * (d / 5), 100, 58, std::to_string(d)});
    keys.push_back({565, 50, 120, 58, g.t(kDeleteKey)});
    keys.push_back({565, 115, 55, 58, g.t(kClearKey)});
    keys.push_back({630, 115, 55, 58, g.t(kCloseKey)});
    // The count includes the panel itself, so 13 keys give 14, and as many rectangle lines must
    // follow.
    g.w.line({(int)keys.size() + 1});
    g.w.line({px, py, pw, ph, px, py, pw, ph});
    for (const Key& k : keys) g.w.line({k.x, k.y, k.w, k.h, k.x, k.y, k.w, k.h});
    Canvas panel(pw, ph);
    panel.rounded(0, 0, pw, ph, 16, kEdge);
    panel.rounded(2, 2, pw - 4, ph - 4, 16, kPanel);
    panel.fill(15, 10, 300, 32, kLine);
    raw(g, panel);
    // All normal keys come before all pressed ones: with the panel as picture 0, key i is 1 + i
    // and its pressed look 14 + i.
    for (const Key& k : keys) g.pic(k.w, k.h, k.text, 0);
    for (const Key& k : keys) g.pic(k.w, k.h, k.text, 0, true);
}
}  // namespace

void search_panels(const Font& f, const std::string& root) {
    for (int method = 0; method < 4; method++) {
        const std::string name = search_layout(method).pack;
        // The number beside each folder is the language its words are drawn in: 0 simplified, 1
        // traditional, 2 English, 3 German.
        const std::vector<Target> where = {{"img3/cht/" + name + "/", 1}, {"img3/english/" + name + "/", 2},
                                           {"img_new/" + name + "/", 0}};
        emit(f, root, where, name + ".pcx", [method](Gen& g) { list_panel(g, method); });
    }
    emit(f, root, {{"img3/", 0}, {"img3_english/", 2}, {"img3_german/", 3}}, "bianhao_icon.pcx", number_panel);
}

}  // namespace skin
