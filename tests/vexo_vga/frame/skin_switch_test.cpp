/*
 * Changes the skin or the language of a running machine and looks at which pictures, flags and
 * settings come out of it. The fixture builds the surfaces from generated skins; a test then
 * removes or replaces picture files, calls Vexo_Proc_Vga_Skin or Vexo_Change_Read_Font_Ico, and
 * compares surface pixels with earlier copies, with the files' bytes or with known colours. The
 * last test needs no surfaces: it builds folder trees and asks vga_next_skin which skin follows.
 */
#include <filesystem>

#include "support/skin_tree.h"
#include "vexo_vga/frame/touch_fixture.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// A classic machine built from the generated skins; then the pictures are taken away, or
// replaced by hand-made ones, in a root of its own.
class SkinSwitch : public TouchScreen {
protected:
    void SetUp() override {
        TouchScreen::SetUp();
        strcpy(SN, "123456789");
        use_generated_skin();
        Vexo_Create_Mouse_Surface(0);
        Vexo_Create_Tmp_Vga_Surface(0);
        Vexo_Create_Vga_Common_Ico_Surface(0);
        Vexo_1st_ui_furface(0);
        Vexo_Create_Singer_List_Surface(0);
    }
    // The pictures of the sets, pixel by pixel, to compare before and after.
    static std::vector<uint32_t> pixels(NEXUS_SurfaceHandle s) {
        NEXUS_SurfaceMemory m;
        NEXUS_Surface_GetMemory(s, &m);
        auto* p = static_cast<const uint32_t*>(m.buffer);
        return std::vector<uint32_t>(p, p + m.bufferSize / 4);
    }
    // An empty img1 is put back, so the skin's folder is there and just its pictures are missing.
    void lose_every_picture() {
        std::filesystem::remove_all(root.host("/mnt/vod_tolm/vexo"));
        std::filesystem::create_directories(root.host("/mnt/vod_tolm/vexo/img1"));
    }
};

TEST_F(SkinSwitch, WithEveryPictureMissingTheOldPicturesStayAndTheSettingsAreWritten) {
    std::vector<NEXUS_SurfaceHandle> kept = {g_mouse_surface, g_mouse_surface1, g_singer_picture_base.surface,
                                             g_page_bar.surface, g_common_ico[4].surface, g_common_ico_tip[2].surface};
    std::vector<std::vector<uint32_t>> before;
    for (NEXUS_SurfaceHandle s : kept) before.push_back(pixels(s));
    // Shows that the background is not white to begin with; otherwise the white expected after the
    // switch would prove nothing.
    ASSERT_NE(word(g_tmp_tbuf.surface[2], 640, 300), kWhite);
    lose_every_picture();
    g_first_show_vga_flag = g_First_mode_index = save_bar_rang_flag = g_rotation_main_flag = 1;
    strcpy(g_VGA_Spare_Input, "ABC");
    g_SetupData.VGA_BG = 0;

    Vexo_Proc_Vga_Skin(0);
    for (size_t i = 0; i < kept.size(); i++) EXPECT_EQ(pixels(kept[i]), before[i]) << "picture " << i;
    for (int i = 2; i <= 4; i++) EXPECT_EQ(word(g_tmp_tbuf.surface[i], 640, 300), kWhite);
    EXPECT_EQ(g_first_show_vga_flag + g_First_mode_index + save_bar_rang_flag + g_rotation_main_flag, 0);
    EXPECT_EQ(g_VGA_Spare_Input[0], '\0');
    // The serial number set in SetUp is part of the file name, and the file is the raw bytes of
    // the settings structure.
    std::string saved = root.read("/mnt/vod_tolm/setup123456789.dat");
    ASSERT_EQ(saved.size(), sizeof g_SetupData);
    EXPECT_EQ(memcmp(saved.data(), &g_SetupData, sizeof g_SetupData), 0);
}

TEST_F(SkinSwitch, TheLanguageReloadLeavesTheSettingsAndTheSkinOnlyPictures) {
    auto bar = pixels(g_page_bar.surface);
    auto button = pixels(g_common_ico[0].surface);
    g_SetupData.Language = '2';
    Vexo_Change_Read_Font_Ico();
    EXPECT_FALSE(root.exists("/mnt/vod_tolm/setup123456789.dat"));
    EXPECT_EQ(pixels(g_page_bar.surface), bar);
    EXPECT_EQ(pixels(g_common_ico[0].surface), button);
    // The English pictures replace the simplified ones.
    std::string english = read_host_file(std::string(KVOD_TEST_SKIN) + "/img1/english/insert.pcx");
    // The file is bare pixels with no header, 70 x 70 x 4 = 19600 bytes, which is why it can be
    // compared directly with the surface's memory.
    ASSERT_EQ(english.size(), 70u * 70u * 4u);
    EXPECT_EQ(memcmp(english.data(), pixels(g_surface_song_list_ico[0].surface).data(), english.size()), 0);
}

TEST_F(SkinSwitch, TheSecondAndFourthButtonsComeFromTheirOwnFiles) {
    lose_every_picture();
    for (int i = 1; i <= 10; i++) {
        char name[64];
        snprintf(name, sizeof name, "/mnt/vod_tolm/vexo/img1/common/common%02d.png", i);
        root.write(name, solid_picture(80, 80, 0xFF000000u + (uint32_t)i));
    }
    root.write("/mnt/vod_tolm/vexo/img1/common/common021.png", solid_picture(80, 80, 0xFF0000AAu));
    root.write("/mnt/vod_tolm/vexo/img1/common/common041.png", solid_picture(80, 80, 0xFF0000BBu));
    Vexo_Proc_Vga_Skin(0);
    // common02 and common04 exist too, with colours 2 and 4, so loading by plain number would give
    // those. The second button must show 0xAA from common021 and the fourth 0xBB from common041;
    // the other eight take the file with their own number.
    const uint32_t want[10] = {1, 0xAA, 3, 0xBB, 5, 6, 7, 8, 9, 10};
    for (int i = 0; i < 10; i++) EXPECT_EQ(word(g_common_ico[i].surface, 40, 40), 0xFF000000u + want[i]) << i;
}

TEST_F(SkinSwitch, TheBaseLosesFaintAlphaInItsLowerHalf) {
    lose_every_picture();
    root.write("/mnt/vod_tolm/vexo/img1/common/base.png", solid_picture(606, 225, 0x9F112233u));
    Vexo_Proc_Vga_Skin(0);
    // The picture has 606 x 225 x 4 = 545400 bytes; half of that is byte 272700, or pixel 68175,
    // which is column 303 of row 112. The boundary thus lies inside a row: column 302 keeps alpha
    // 0x9F, and from column 303 on alpha becomes 0 while the colour stays.
    int middle = 545400 / 8;  // byte 545400 / 8 x 4: the first pixel cleaned, the middle of row 112
    EXPECT_EQ(word(g_base[0].surface, (middle - 1) % 606, (middle - 1) / 606), 0x9F112233u);
    EXPECT_EQ(word(g_base[0].surface, middle % 606, middle / 606), 0x00112233u);
    EXPECT_EQ(word(g_base[0].surface, 605, 224), 0x00112233u);
}

TEST_F(SkinSwitch, TheThreeDSkinReadsItsBackgroundsByLanguage) {
    g_SetupData.VGA_BG = 2;
    Vexo_Proc_Vga_Skin(0);
    std::string img4 = read_host_file(std::string(KVOD_TEST_SKIN) + "/img4/one.pcx");
    EXPECT_EQ(memcmp(img4.data(), pixels(g_tmp_tbuf.surface[2]).data(), img4.size()), 0);
    g_SetupData.Language = '2';
    // The language reload has to read the backgrounds again as well, here from img3/english
    // instead of img4.
    Vexo_Change_Read_Font_Ico();
    std::string english = read_host_file(std::string(KVOD_TEST_SKIN) + "/img3/english/one.pcx");
    EXPECT_EQ(memcmp(english.data(), pixels(g_tmp_tbuf.surface[2]).data(), english.size()), 0);
}
}  // namespace

namespace {
// The switch's round (0, 1, 2, 0 in simplified Chinese; 0, 2, 0 otherwise) passes over a skin
// whose folder start-up did not find or lacks, and the 3-D skin without its tab packs for the
// language; with nothing else to show the skin stays.
TEST(SkinRound, ASkinThatCannotBeShownIsPassedOver) {
    const std::vector<std::string>& three = kSkinFolders;
    // `from` is the skin now shown and `to` the one expected next. Without img1, the step from 2
    // would reach 0, finds it missing and goes on to 1. In English, skin 0 is followed by 2;
    // without the English tab packs that is passed over and the round ends where it began, at 0.
    struct Case {
        const char* what;
        std::vector<std::string> names;
        char language;
        unsigned char from, to;
    } const cases[] = {
        {"every skin, first classic", with(three, kTabPacks), '0', 0, 1},
        {"every skin, second classic", with(three, kTabPacks), '0', 1, 2},
        {"every skin, 3-D", with(three, kTabPacks), '0', 2, 0},
        {"two classic skins only", {"img1/", "img2/"}, '0', 1, 0},
        {"the 3-D folder without its tab packs", three, '0', 1, 0},
        {"one tab pack missing", with(three, {kTabPacks[0]}), '0', 1, 0},
        {"three folders but no img3", with({"img1/", "img2/", "img4/"}, kTabPacks), '0', 1, 0},
        {"English without its own tab packs", with(three, kTabPacks), '2', 0, 0},
        {"English with them", with(three, {"img3/english/main_cate.pcx", "img3/english/main_cate_cloud.pcx"}), '2', 0,
         2},
        {"from the 3-D skin without img1", with({"img2/", "img3/", "img4/"}, kTabPacks), '0', 2, 1},
        {"the first classic skin alone", {"img1/"}, '0', 0, 0},
    };
    TestRoot root;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: the tree is rebuilt for the case, Read_DIR then takes note of the
        // folders as start-up does, and only then can vga_next_skin answer for this tree.
        make_skin_tree(root, c.names);
        g_SetupData.Language = c.language;
        Read_DIR("/mnt/vod_tolm/vexo");
        EXPECT_EQ(vga_next_skin(c.from), c.to);
    }
    // This test has no fixture to clean up after it, so the globals it changed are put back by
    // hand.
    g_SetupData.Language = '0';
    g_VGA_BG_Count = 0;
}
}  // namespace
