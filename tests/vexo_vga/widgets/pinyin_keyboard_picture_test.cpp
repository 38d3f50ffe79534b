// The pinyin keyboard as a person sees it: a panel with captioned keys over a page, a character
// already chosen, a syllable typed and its first candidate page, with the generated touch fonts.
// With KVOD_PICTURE_DIR set the screen is written there as pinyin-keyboard.png.
#include <string>
#include <vector>

#include "core/setup.h"
#include "pinyin_keyboard_fixture.h"
#include "platform/display/plat_png.h"
#include "vexo_vga/widgets/vexo_pinyin_input.h"

using namespace pinyin_fixture;

namespace {
constexpr uint32_t FACE = 0xFF34405Au, FRAME = 0xFF8090B0u;

bool inside(Box b, int x, int y) { return x >= b.x && y >= b.y && x < b.x + b.w && y < b.y + b.h; }

// The panel's pixels: framed faces for every widget, the keys' captions rendered with the
// machine's own 32-pixel font.
class PanelPicture {
public:
    PanelPicture() : px_((size_t)PANEL.w * PANEL.h) {
        for (int y = 0; y < PANEL.h; ++y)
            for (int x = 0; x < PANEL.w; ++x)
                px_[(size_t)y * PANEL.w + x] = 0xF0000000u | (uint32_t)(0x10 + y / 12) << 8 | (uint32_t)(0x30 + y / 8);
        std::vector<Box> faces{SYLLABLE, TEXT, PAGE_UP, PAGE_DOWN, CLOSE};
        for (int i = 0; i < PER_PAGE; ++i) faces.push_back(choice_box(i));
        for (Box b : faces) face(b, "");
        const char* controls[] = {"删除", "清空", "关闭", "ABC"};
        for (int k = 0; k < PINYIN_INPUT_KEY_COUNT; ++k) {
            std::string caption = k <= PINYIN_INPUT_KEY_Z   ? std::string(1, (char)('a' + k))
                                  : k <= PINYIN_INPUT_KEY_9 ? std::string(1, (char)('0' + k - PINYIN_INPUT_KEY_0))
                                                            : controls[k - PINYIN_INPUT_KEY_DELETE];
            face(key_box(k), caption);
        }
        caption(PAGE_UP, "←");
        caption(PAGE_DOWN, "→");
        caption(CLOSE, "×");
    }
    ws::Painter painter() const {
        return [this](int x, int y) { return px_[(size_t)y * PANEL.w + x]; };
    }
    // A grey widget: its face dimmed.
    Look grey() const {
        return [this](Box b) -> ws::Painter {
            return [this, b](int x, int y) {
                const uint32_t p = px_[(size_t)(b.y - PANEL.y + y) * PANEL.w + (b.x - PANEL.x + x)];
                return 0xFF000000u | (p >> 2 & 0x3F3F3Fu);
            };
        };
    }

private:
    std::vector<uint32_t> px_;

    uint32_t& at(int x, int y) { return px_[(size_t)(y - PANEL.y) * PANEL.w + (x - PANEL.x)]; }
    void face(Box b, const std::string& text) {
        for (int y = b.y; y < b.y + b.h; ++y)
            for (int x = b.x; x < b.x + b.w; ++x)
                at(x, y) = (x - b.x < 2 || y - b.y < 2 || b.x + b.w - x <= 2 || b.y + b.h - y <= 2) ? FRAME : FACE;
        if (!text.empty()) caption(b, text);
    }
    // The caption centred on the face: the font's opaque pixels over it.
    void caption(Box b, std::string text) {
        NEXUS_SurfaceHandle s = create_text_surface_32(text.data(), WHITE, BLACK);
        if (s == nullptr) return;
        NEXUS_SurfaceMemory mem;
        NEXUS_Surface_GetMemory(s, &mem);
        const int w = 16 * (int)text.size(), h = 32, x0 = b.x + (b.w - w) / 2, y0 = b.y + (b.h - h) / 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t p = static_cast<const uint32_t*>(mem.buffer)[(size_t)y * (mem.pitch / 4) + x];
                if (p >> 24 >= 0x80 && inside(b, x0 + x, y0 + y)) at(x0 + x, y0 + y) = p | 0xFF000000u;
            }
        NEXUS_Surface_Destroy(s);
    }
};

uint32_t page(int x, int y) {
    return 0xFF000000u | (uint32_t)(0x30 + y / 12) << 16 | (uint32_t)(0x28 + x / 40) << 8 | 0x50u;
}
}  // namespace

class PinyinKeyboardPicture : public Widgets {
protected:
    pinyin_input_stru kb{};
    pic_stru screen_bg{};

    void SetUp() override {
        Widgets::SetUp();
        use_generated_fonts();
        root.write("/mnt/vod_tolm/font/dic.txt", fixture_dictionary());
        Roman_ReadDic();
        ws::Writer w;
        w.picture(1280, 720, page, {0, 0, 1280, 720});
        open(w);
        ASSERT_EQ(create_pic_surface_fs(&screen_bg, fp), 0);
        draw_pic(&screen_bg);
    }
    void TearDown() override {
        deinit_pinyin_input(&kb);
        destroy_pic_surface(&screen_bg);
        if (g_ROMAN_FILE) fclose(g_ROMAN_FILE);
        g_ROMAN_FILE = nullptr;
        Widgets::TearDown();
    }
    void click(Box b) {
        point(b.x + 5, b.y + 5);
        pinyin_input_action(&kb, 1);
        pinyin_input_action(&kb, 2);
    }
};

TEST_F(PinyinKeyboardPicture, CandidatesWithCaptions) {
    const PanelPicture panel;
    const Look glow = [](Box b) { return ws::framed(b.w, b.h, 0x6060A0FFu, 0xFFFFD040u, 3); };
    open_bytes(keyboard(panel.painter(), panel.grey(), glow));
    ASSERT_EQ(init_pinyin_input_no_src(&kb, fp, 20, nullptr), 0);
    draw_pinyin_input(&kb);
    for (char c : std::string("zhong")) click(key_box(c - 'a'));
    click(choice_box(0));
    for (char c : std::string("ni")) click(key_box(c - 'a'));
    ASSERT_STREQ(kb.input_text, "中");
    point(choice_box(2).x + 20, choice_box(2).y + 20);  // the pointer rests on a candidate
    pinyin_input_action(&kb, 2);

    // Captions are drawn in white on the candidates, the syllable line (yellow) and the text line.
    for (int i = 0; i < PER_PAGE; ++i) EXPECT_GT(pixels_near(choice_box(i), WHITE), 20) << i;
    EXPECT_GT(pixels_near(SYLLABLE, 0xFFFFE060u), 20);
    EXPECT_GT(pixels_near(TEXT, WHITE), 20);
    update_disp(0, 0, 1280, 720);
    if (const char* dir = getenv("KVOD_PICTURE_DIR"))
        plat_png_write((std::string(dir) + "/pinyin-keyboard.png").c_str(), screen(), 1280, 720);
}
