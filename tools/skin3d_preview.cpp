// The main page's six icons of its two-dimensional form ("img_new/main0.pcx".."main5.pcx"), the
// 3-D skin's song preview bar ("preview_button.pcx": the bar, then its four buttons
// highlighted) and the singer pages' pinyin letter bar ("img3/search_letter.bmp", a 24-bit BMP
// with the letters A to Z from top to bottom).
#include <cstdint>
#include <string>

#include "tools/pcx_encode.h"
#include "tools/skin3d_gen.h"

namespace skin {
namespace {
constexpr int BAR_X = 0, BAR_Y = 232, BAR_W = 400, BAR_H = 80;
constexpr int BUTTON_W = 92, BUTTON_H = 60, BUTTON_Y = BAR_Y + 10;
int button_x(int i) { return BAR_X + 8 + 98 * i; }

Words kButtons[4] = {{"点歌", "點歌", "Order", "Bestellen"},
                     {"优先", "優先", "Priority", "Als Nächstes"},
                     {"收藏", "收藏", "Favourite", "Favorit"},
                     {"删除", "刪除", "Delete", "Löschen"}};

void preview_buttons(Gen& g) {
    g.w.line({BAR_X, BAR_Y, BAR_W, BAR_H});
    for (int i = 0; i < 4; i++) g.w.line({button_x(i), BUTTON_Y, BUTTON_W, BUTTON_H});
    Canvas bar(BAR_W, BAR_H);
    bar.rounded(0, 0, BAR_W, BAR_H, 12, 0xE0101828);
    for (int i = 0; i < 4; i++) {
        const int x = button_x(i) - BAR_X, y = BUTTON_Y - BAR_Y;
        bar.rounded(x, y, BUTTON_W, BUTTON_H, 10, 0xFF181818);
        bar.rounded(x + 2, y + 2, BUTTON_W - 4, BUTTON_H - 4, 10, kTints[i]);
        bar.caption(g.font, g.t(kButtons[i]), x + 2, y + 1, BUTTON_W - 4, BUTTON_H - 2, 22, 0xFFFFFFFF);
    }
    std::string bytes;
    bar.append_raw(&bytes);
    g.w.raw(bytes);
    for (int i = 0; i < 4; i++) g.pic(BUTTON_W, BUTTON_H, g.t(kButtons[i]), i, true);
}

void put16(std::string* b, unsigned v) { *b += {(char)v, (char)(v >> 8)}; }
void put32(std::string* b, uint32_t v) { put16(b, v & 0xFFFF), put16(b, v >> 16); }

// A bottom-up 24-bit BMP of the canvas.
std::string bmp24(Canvas& c) {
    const int w = c.width(), h = c.height(), row = (w * 3 + 3) / 4 * 4;
    std::string b = "BM";
    put32(&b, 54 + (uint32_t)(row * h));
    put32(&b, 0);
    put32(&b, 54);
    put32(&b, 40);
    put32(&b, (uint32_t)w);
    put32(&b, (uint32_t)h);
    put16(&b, 1);
    put16(&b, 24);
    for (int i = 0; i < 6; i++) put32(&b, i == 1 ? (uint32_t)(row * h) : 0);
    for (int y = h - 1; y >= 0; y--) {
        for (int x = 0; x < w; x++) {
            const Argb p = c.at(x, y);
            b += {(char)p, (char)(p >> 8), (char)(p >> 16)};
        }
        b.append((size_t)(row - w * 3), '\0');
    }
    return b;
}

void letter_bar(const Font& f, const std::string& root) {
    // Two columns of thirteen keys, A to M on the left and N to Z on the right, as the singer
    // page's keys lie. The page places the bar at (1140, 165): 398 rows end above the page
    // bar's "page/pages" label (y 578), whose background the page redraws over a 200-pixel box.
    constexpr int W = 56, STEP = 30;
    Canvas c(W, 13 * STEP + 8, 0xFF1C2C48);
    c.frame(0, 0, W, c.height(), 2, 0xFFE0B040);
    for (int i = 0; i < 26; i++)
        c.caption(f, std::string(1, (char)('A' + i)), 2 + (i / 13) * (W / 2 - 2), 4 + (i % 13) * STEP, W / 2 - 2, STEP,
                  16, 0xFFFFFFFF);
    write_file(root + "/img3/search_letter.bmp", bmp24(c));
}

// PCX pictures at the sizes of the two-dimensional main page's icon places.
void main_2d_icons(const Font& f, const std::string& root) {
    constexpr int SIZES[6][2] = {{313, 197}, {214, 242}, {230, 185}, {258, 152}, {181, 146}, {274, 162}};
    for (int i = 0; i < 6; i++) {
        Canvas c(SIZES[i][0], SIZES[i][1], 0xFF000000);
        c.rounded(0, 0, c.width(), c.height(), 16, kTints[i]);
        c.caption(f, "2D " + std::to_string(i + 1), 0, 0, c.width(), c.height(), 40, 0xFFFFFFFF);
        write_file(root + "/img_new/main" + std::to_string(i) + ".pcx", pcx_encode(c));
    }
}
}  // namespace

void preview_and_letters(const Font& f, const std::string& root) {
    emit(f, root, kPlain, "preview_button.pcx", preview_buttons);
    letter_bar(f, root);
    main_2d_icons(f, root);
}
}  // namespace skin
