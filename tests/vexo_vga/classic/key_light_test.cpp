/*
 * Checks how on-screen keys light, go out and turn grey. A test opens a keypad by its method
 * number, passes a key index to Vexo_Show_Light_Ico and compares a key's block on g_surface_tbuf
 * with the same block of g_tmp_tbuf.surface[0], the keypad as painted. g_old_light_index carries
 * the lit key from call to call, so the order of the calls within a test matters. Where nothing
 * may be drawn, the graphics engine's recorded operations are counted instead.
 */
#include <algorithm>
#include <functional>

#include "vexo_vga/classic/keypad_fixture.h"

namespace {
class KeyLight : public Keypad {
protected:
    // The key square of digit position p, and the keypad area, of a surface.
    static std::vector<uint32_t> digit_key(NEXUS_SurfaceHandle s, int p) {
        return block(s, VGA_Number[p][0], VGA_Number[p][1], 87, 56);
    }
    static std::vector<uint32_t> keypad_area(NEXUS_SurfaceHandle s) { return block(s, 876, 278, 382, 310); }
};

// Range 2 stands for a hit on a key; with range 0 the same call only puts the lit key out.
void light(int method, int index) {
    g_item_range = 2;
    Vexo_Show_Light_Ico(method, index);
}

// Recording is on only during step, so the painting done earlier by open or Show_VGA is not
// counted.
size_t engine_ops(const std::function<void()>& step) {
    plat_graphics2d_record(true);
    step();
    plat_graphics2d_record(false);
    return plat_graphics2d_records().size();
}

TEST_F(KeyLight, LightingMovesFromKeyToKeyInOneCall) {
    open(4);
    // Ten set bits, one for each digit position from 0 to 9.
    g_number_mask_bit = 0x3FF;  // every digit enabled, as painted
    Show_VGA(3);
    light(4, 0);
    EXPECT_NE(digit_key(g_surface_tbuf, 0), digit_key(g_tmp_tbuf.surface[0], 0));
    light(4, 1);
    EXPECT_EQ(g_old_light_index, 1);
    EXPECT_EQ(digit_key(g_surface_tbuf, 0), digit_key(g_tmp_tbuf.surface[0], 0)) << "position 0 put out";
    EXPECT_NE(digit_key(g_surface_tbuf, 1), digit_key(g_tmp_tbuf.surface[0], 1));
    EXPECT_EQ(engine_ops([] { light(4, 1); }), 0u) << "the lit key's own index";
    // Onto a grey key: the hit test leaves no item, so the lit key only goes out.
    g_item_range = 0;
    // Called directly because light() would set the range back to 2 and so report a hit.
    Vexo_Show_Light_Ico(4, 2);
    EXPECT_EQ(g_old_light_index, -1);
    EXPECT_EQ(digit_key(g_surface_tbuf, 1), digit_key(g_tmp_tbuf.surface[0], 1));
    EXPECT_EQ(digit_key(g_surface_tbuf, 2), digit_key(g_tmp_tbuf.surface[0], 2));
}

TEST_F(KeyLight, DigitPosition9LightsTheZero) {
    open(4);
    light(4, 9);
    // A digit picture has 87 * 56 = 4872 pixels, so picture 20 starts at pixel 97440. Comparing
    // its first row of 87 is enough to tell which picture was staged.
    const auto* lit0 = static_cast<const uint32_t*>(g_malloc_point) + 20 * 87 * 56;
    const auto* staged = static_cast<const uint32_t*>(g_surface_tmp[3].mem.buffer);
    EXPECT_TRUE(std::equal(lit0, lit0 + 87, staged)) << "picture 20 went through the digits' staging surface";
}

TEST_F(KeyLight, HandwritingAndMissingPicturesDrawNothing) {
    open(0);
    ASSERT_EQ(g_malloc_point, nullptr);
    EXPECT_EQ(engine_ops([] {
                  light(0, 1);
                  Vexo_Change_To_Gray(1);
                  vga_keypad_repaint(2);
              }),
              0u);
    open(2);
    // The letters keypad does have pictures; taking them away shows that a null buffer alone stops
    // the drawing.
    NEXUS_Memory_Free(g_malloc_point);
    g_malloc_point = nullptr;
    EXPECT_EQ(engine_ops([] {
                  light(2, 1);
                  Vexo_Change_To_Gray(0);
              }),
              0u);
}

TEST_F(KeyLight, TheKoreanKeypadLightsItsOwnKeysAndIsNeverGreyed) {
    korean_list();
    // The list must be Korean before the keypad opens, since method 2 otherwise gives the letters.
    open(2);
    g_korea_mask_bit = 0x3FFF;
    Show_VGA(3);
    EXPECT_EQ(engine_ops([] { Vexo_Change_To_Gray(1); }), 0u);
    const short* k3 = VGA_Korea_word[3];
    light(2, 3);
    EXPECT_EQ(g_old_light_index, 3);
    EXPECT_NE(block(g_surface_tbuf, k3[0], k3[1], 58, 58), block(g_tmp_tbuf.surface[0], k3[0], k3[1], 58, 58));
    // Index -2 puts out the key that was lit under method 2 although method 0 is passed here.
    light(0, -2);
    EXPECT_EQ(block(g_surface_tbuf, k3[0], k3[1], 58, 58), block(g_tmp_tbuf.surface[0], k3[0], k3[1], 58, 58));
}

TEST_F(KeyLight, AnOrderFromAFilteredDigitListGreysAsTheWholeList) {
    open(4);
    const int whole = g_tmp_mask_bit;
    const auto painted = keypad_area(g_tmp_tbuf.surface[0]);
    type("1");
    Vexo_VGA_Song_List_Page_Operation_Switch_Or_Search(39, 2);  // "15": no song
    ASSERT_EQ(g_number_mask_bit, 0);
    EXPECT_NE(keypad_area(g_surface_tbuf), painted);
    type("");
    // The failed search left the mask at 0. With the typed text empty again, this call must bring
    // back the whole list's mask and repaint the keys from it.
    Vexo_Change_To_Gray(1);
    EXPECT_EQ(g_number_mask_bit, whole);
    EXPECT_EQ(keypad_area(g_surface_tbuf), painted);
}

// The favourites number pop-up: twelve keys from a buffer of its own over the pop-up background.
TEST_F(KeyLight, TheFavouritesPopUpLightsItsKeysFromItsBuffer) {
    // The buffer holds ten digit pictures and two wide ones, 10 * 3600 + 2 * 3960 = 43920 pixels,
    // and then the lit ones in the same order. Each kind is filled with its own low byte.
    const size_t digit = 60 * 60, wide = 88 * 45, normals = 10 * digit + 2 * wide;
    std::vector<uint32_t> pictures(2 * normals);
    for (size_t i = 0; i < normals; i++) pictures[i] = 0xFF000000u | (uint32_t)(i < 10 * digit ? 0x11 : 0x22);
    for (size_t i = normals; i < 2 * normals; i++) pictures[i] = 0xFF000000u | (uint32_t)(i < normals + 10 * digit ? 0x33 : 0x44);
    g_malloc_point2 = pictures.data();
    VEXO_CUR_PROC = Vexo_VGA_Proc_Collection;
    // Reads the low byte five pixels in from a key's top left corner, which tells the picture
    // drawn there: 0x11 and 0x22 are unlit, 0x33 and 0x44 lit.
    auto at = [](int k) { return back()[VGA_Collection[k][1] * 1280 + VGA_Collection[k][0] + 5] & 0xFF; };
    g_item_range = 1;
    Vexo_Show_Light_Ico(0, 3);
    EXPECT_EQ(at(3), 0x33u);
    Vexo_Show_Light_Ico(0, 10);
    EXPECT_EQ(at(3), 0x11u);
    EXPECT_EQ(at(10), 0x44u);
    Vexo_Show_Light_Ico(0, -2);
    EXPECT_EQ(at(10), 0x22u);
    EXPECT_EQ(g_old_light_index, -1);
    // The pictures belong to the local vector, so the global pointer is cleared before they go.
    g_malloc_point2 = nullptr;
}
}  // namespace
