// The sound panel's two screens and the scene panel as a person sees them, with the build's
// fonts: values centred in their boxes, the amplifier screen's notes and key steps. With KVOD_PICTURE_DIR set
// the touch screen is written there after each step (sound-karaoke.png, sound-amplifier.png,
// scene-panel.png) to be looked at.
#include <cstdlib>

#include "panel_rig.h"
#include "platform/display/plat_png.h"

namespace {
struct PanelPictures : PanelRig {
    void SetUp() override {
        PanelRig::SetUp();
        real_fonts();
    }
    static void keep(const char* name) {
        const char* dir = getenv("KVOD_PICTURE_DIR");
        if (dir == nullptr) return;
        plat_png_write((std::string(dir) + "/" + name).c_str(), static_cast<const uint32_t*>(g_VGA_surface_addr), 1280,
                       720);
    }
    static std::vector<uint32_t> message_line() {
        std::vector<uint32_t> px;
        for (int y = 180; y < 204; y++)
            for (int x = 648; x < 948; x++) px.push_back(back_at(x, y));
        return px;
    }
    // The message line as the panel writes text (and a number over it at offset 380).
    static std::vector<uint32_t> expected_message(const char* text, const char* number) {
        sound_panel_message(text);
        if (number != nullptr) sound_panel_overlay(number, 380, 60, 12, 24);
        std::vector<uint32_t> expected = message_line();
        EXPECT_TRUE(expected != message_line_blank()) << text;
        return expected;
    }
    static std::vector<uint32_t> message_line_blank() {
        std::vector<uint32_t> px;
        for (int y = 180; y < 204; y++)
            for (int x = 648; x < 948; x++) px.push_back(panel_at(g_sound_base, x - 298, y - 120));
        return px;
    }
    // Columns of r in the back buffer that differ from the panel picture.
    static std::pair<int, int> drawn_columns(const Rect& r) {
        int first = -1, last = -1;
        for (int x = r.x; x < r.x + r.w; x++)
            for (int y = r.y; y < r.y + r.h; y++)
                if (back_at(x, y) != panel_at(g_sound_base, x - 298, y - 120)) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
        return {first, last};
    }
};

TEST_F(PanelPictures, SoundScreensAndScenePanel) {
    Treble_Value = 1;
    VGA_3th_SoundCTL_init(0);
    ASSERT_NE(g_sound_base.surface, nullptr);
    // "1dB" (three 12-pixel cells) centred in the treble's value box.
    const Rect& t = g_sound_d[34];
    const auto [first, last] = drawn_columns(t);
    ASSERT_GE(first, 0);
    const int mid = t.x + t.w / 2;
    EXPECT_LE(std::abs((first + last) / 2 - mid), 4) << first << ".." << last;
    EXPECT_LE(last - first + 1, 36);
    keep("sound-karaoke.png");

    VGA_3th_vol_cntl_switch();
    // Without a key box (English UI): the amplifier volume only shows its note; the key goes to
    // the sound processor, predicted in the message line.
    VGA_3th_Sound_proc(0);
    std::vector<uint32_t> shown = message_line();
    EXPECT_TRUE(shown == expected_message("Set Device T26", nullptr)) << "Set Device T26";
    g_YSS915_Key = 6;
    VGA_3th_Sound_proc(6);
    EXPECT_EQ(Box_IR, 67);
    shown = message_line();
    EXPECT_TRUE(shown == expected_message("Key Up", "6")) << "Key Up";
    keep("sound-amplifier.png");
    g_YSS915_Key = 0;
    VGA_3th_Sound_proc(4);  // down from 0: one step down
    shown = message_line();
    EXPECT_TRUE(shown == expected_message("Key Dn", "1")) << "Key Dn";
    VGA_3th_SoundCTL_esc(0);

    VGA_3th_CHANGJING_init(0);
    ASSERT_EQ(VEXO_CUR_INIT_PROC, VGA_3th_CHANGJING_init);
    const Rect& r = g_changjing_d_5[5];
    event(8, r.x + r.w / 2, r.y + r.h / 2);  // the pointer over "Soft"
    keep("scene-panel.png");
    VGA_3th_CHANGJING_esc(0);
}
}  // namespace
