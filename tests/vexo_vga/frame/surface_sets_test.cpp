/*
 * Checks the functions that make and destroy the sets of off-screen surfaces. Called with 0 they
 * make a set and fill it from picture files of the skin; called with 1 they destroy it. The
 * results are read through the global handles: pixel values show which file was loaded, white
 * shows a picture that could not be, and null handles show what was destroyed. Other tests compare
 * surface sizes and the free platform heap, which must return to its old level.
 */
#include "vexo_vga/frame/touch_fixture.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Made by the tests that use it: every process of this binary would build it at its start, and
// scan it for pointers at its exit.
std::string background() { return solid_picture(1280, 720, 0xFF204080u); }

class SurfaceSets : public TouchScreen {};

// Skin setting and language together choose the directory: setting 2 gives img4 for language '0'
// but img3/english for '2'. Language '7' has no directory of its own here and uses img1 itself.
TEST_F(SurfaceSets, BackgroundsComeFromTheSkinAndLanguageDirectory) {
    struct Case {
        int setting;
        char language;
        const char* dir;
    };
    const Case cases[] = {{2, '0', "img4"}, {1, '0', "img2"}, {2, '2', "img3/english"},
                          {0, '1', "img1/cht"}, {0, '7', "img1"}};
    const std::string picture = background();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        // A new root for each case holds the picture in one directory only, so finding its colour
        // proves that this directory was read.
        TestRoot fresh;
        fresh.write(std::string("/mnt/vod_tolm/vexo/") + c.dir + "/two.pcx", picture);
        g_SetupData.VGA_BG = (unsigned char)c.setting;
        g_SetupData.Language = c.language;
        Vexo_Create_Tmp_Vga_Surface(0);
        EXPECT_EQ(word(g_tmp_tbuf.surface[3], 640, 360), 0xFF204080u);
        EXPECT_EQ(word(g_tmp_tbuf.surface[2], 640, 360), kWhite) << "one.pcx is missing";
        EXPECT_EQ(word(g_tmp_tbuf.surface[0], 0, 0), 0u);
        EXPECT_EQ(g_tmp_tbuf.surface[1], nullptr);
        Vexo_Create_Tmp_Vga_Surface(1);
        EXPECT_EQ(g_tmp_tbuf.surface[3], nullptr);
    }
}

// A background is taken whole or not at all: one byte too few leaves both the first and the last
// pixel white. The packs of small pictures differ, as they keep the part that was there.
TEST_F(SurfaceSets, ABackgroundOneByteShortIsWhite) {
    root.write("/mnt/vod_tolm/vexo/img1/one.pcx", background().substr(1));
    Vexo_Create_Tmp_Vga_Surface(0);
    EXPECT_EQ(word(g_tmp_tbuf.surface[2], 0, 0), kWhite);
    EXPECT_EQ(word(g_tmp_tbuf.surface[2], 1279, 719), kWhite);
}

TEST_F(SurfaceSets, TheSecondTipComesFromItsOwnFileWhenThereIsOne) {
    std::string tips;
    // The colour carries the index, so tip 1 must read 0xFF000001 until tip91.dat replaces it.
    for (uint32_t i = 0; i < 10; i++) tips += solid_picture(53, 32, 0xFF000000u + i);
    root.write("/mnt/vod_tolm/vexo/img1/data/tip9.dat", tips);
    Vexo_1st_ui_furface(0);
    EXPECT_EQ(word(g_common_ico_tip[1].surface, 52, 31), 0xFF000001u);
    // The set is destroyed so that the next making reads the files again, now with tip91.dat
    // present.
    Vexo_1st_ui_furface(1);

    root.write("/mnt/vod_tolm/vexo/img1/data/tip91.dat", solid_picture(53, 32, 0xFFABCDEFu));
    Vexo_1st_ui_furface(0);
    for (int i = 0; i < 10; i++) EXPECT_EQ(word(g_common_ico_tip[i].surface, 10, 10), i == 1 ? 0xFFABCDEFu : 0xFF000000u + i);
}

TEST_F(SurfaceSets, AMissingRowButtonStaysWhiteAndAShortPackFillsWhatItHolds) {
    root.write("/mnt/vod_tolm/vexo/img1/insert.pcx", solid_picture(70, 70, 0xFF00FF00u));
    // The tab pack holds the first picture and half of the second.
    root.write("/mnt/vod_tolm/vexo/img1/data/nav.dat",
               solid_picture(80, 51, 0xFF111111u) + solid_picture(76, 20, 0xFF222222u));
    Vexo_1st_ui_furface(0);
    Vexo_Create_Vga_Common_Ico_Surface(0);
    EXPECT_EQ(word(g_surface_song_list_ico[0].surface, 69, 69), 0xFF00FF00u);
    EXPECT_EQ(word(g_surface_song_list_ico[1].surface, 5, 5), kWhite);
    EXPECT_EQ(word(g_others_nav_light[1].surface, 0, 19), 0xFF222222u);
    EXPECT_EQ(word(g_others_nav_light[1].surface, 0, 20), kWhite);
    EXPECT_EQ(word(g_others_nav_light[2].surface, 0, 0), kWhite);
}

TEST_F(SurfaceSets, WithoutAKnownSkinTheCursorIsAWhiteSquare) {
    const uint8_t red[4] = {0, 0xFF, 0, 0};
    // The cursor file is present, so the white square comes from the skin number and not from a
    // missing file.
    root.write("/mnt/vod_tolm/vexo/data/mouse", cursor_file(32, red, red));
    VGA_BG[0] = 4;
    Vexo_Create_Mouse_Surface(0);
    EXPECT_EQ(word(g_mouse_mem, 3, 3), kWhite);
    EXPECT_EQ(word(g_mouse_mem1, 3, 3), kWhite);
    EXPECT_EQ(word(g_mouse_mem_bak, 3, 3), kWhite);
}

TEST_F(SurfaceSets, SetsHaveTheirSizesAndDestroyingTwiceIsHarmless) {
    use_generated_skin();
    Vexo_Create_Singer_List_Surface(0);
    Vexo_Create_Vga_Handwrite_Surface(0);
    Vexo_Create_Vga_Rotation_Surface(0);
    struct Case {
        NEXUS_SurfaceHandle s;
        int w, h;
    };
    // The handles are copied into the table here, so the sets must already stand, and the table
    // must not be used once they are destroyed.
    const Case cases[] = {{g_page_range.surface, 58, 442},       {g_singer_slide_area[3].surface, 744, 388},
                          {g_handwrite_words_area.surface, 280, 53}, {g_rotation_tbuf.surface[1], 535, 300},
                          {g_singer_picture_base.surface, 132, 178}, {g_slide_area[2].surface, 760, 438}};
    for (const Case& c : cases) {
        NEXUS_SurfaceCreateSettings cs;
        NEXUS_Surface_GetCreateSettings(c.s, &cs);
        EXPECT_EQ(cs.width, c.w);
        EXPECT_EQ(cs.height, c.h);
    }
    EXPECT_EQ(g_singer_slide_area_width, 744);
    EXPECT_EQ(word(g_singer_slide_area[0].surface, 0, 0), 0u);
    Vexo_Create_Singer_List_Surface(1);
    // The second destroy meets handles that the first one has already dealt with and must leave
    // them alone.
    Vexo_Create_Singer_List_Surface(1);
    EXPECT_EQ(g_page_bar.surface, nullptr);
    EXPECT_NE(g_page_range.surface, nullptr) << "the saved area under the page bar stays";
}

// A set made again while it stands (the 3-D skin's change to the classic one makes the classic
// sets) replaces its surfaces: once destroyed, the platform heap is as before the first making.
TEST_F(SurfaceSets, ASetMadeAgainLeavesNoSurfaceBehind) {
    use_generated_skin();
    NEXUS_PlatformConfiguration config;
    NEXUS_Platform_GetConfiguration(&config);
    // Asks the heap anew on each call, so calls before and after a step can be compared.
    const auto heap_free = [&] {
        NEXUS_MemoryStatus status;
        NEXUS_Heap_GetStatus(config.heap[0], &status);
        return status.free;
    };
    const struct {
        const char* name;
        void (*set)(int);
    } sets[] = {{"rotation", Vexo_Create_Vga_Rotation_Surface},
                {"song list", Vexo_Create_Song_List_Surface},
                {"handwriting", Vexo_Create_Vga_Handwrite_Surface}};
    for (const auto& c : sets) {
        SCOPED_TRACE(c.name);
        const auto before = heap_free();
        c.set(0);
        // Making the set must take memory; otherwise the equality at the end would hold without
        // proving anything.
        ASSERT_LT(heap_free(), before);
        // Made twice but destroyed once: surfaces of the first making that were not released here
        // would leave less free memory than before.
        c.set(0);
        c.set(1);
        EXPECT_EQ(heap_free(), before);
    }
}

TEST_F(SurfaceSets, TheStripSetFreesThePagesPictureBuffers) {
    Vexo_Create_Vga_Common_Ico_Surface(0);
    // The test allocates the buffer itself, but the destroy call below takes over freeing it. It
    // must also null the pointer, so that nothing later uses or frees the same block.
    ASSERT_EQ(NEXUS_Memory_Allocate(64, nullptr, &g_malloc_point1), NEXUS_SUCCESS);
    Vexo_Create_Vga_Common_Ico_Surface(1);
    EXPECT_EQ(g_malloc_point1, nullptr);
    EXPECT_EQ(g_vga_msg_scoll[1].surface, nullptr);
}
}  // namespace
