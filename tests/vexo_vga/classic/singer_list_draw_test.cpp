// The singer tiles of the classic singer page: pages and bare frames, paging, the pictures read
// (or not) and what a bad name or a short file gives, the name colours of the skins, and a
// picture of a singer page.
#include <algorithm>

#include "list_page_fixture.h"

namespace {
class SingerListDraw : public ListPage {
protected:
    std::vector<SINGERDATA> singers;

    void SetUp() override {
        ListPage::SetUp();
        VEXO_CUR_PROC = Vexo_VGA_Proc_Singer1;
        g_basic_setting.SingerPixFlag = '1';
        make_tile_base();
    }
    void TearDown() override {
        g_SingerData = nullptr;
        VGA_SingerListCount = VGA_SingerTPage = VGA_SingerCurrent_Page = 0;
        g_Singer_VGA_Page_Current = g_Singer_VGA_Page_Dn = g_Singer_VGA_Page_Up = nullptr;
        ListPage::TearDown();
    }
    // As the singer page's entry leaves it: the page under the tiles with a frame on each.
    static void make_tile_base() {
        list_draw::copy(&g_surface_tbuf, 70, 130, 744, 388, &g_singer_slide_area[3].surface, 0, 0);
        for (int i = 0; i < 8; i++)
            list_draw::copy(&g_singer_picture_base.surface, 0, 0, 132, 178, &g_singer_slide_area[3].surface,
                            VGA_SingerListP[i][0] - 70, VGA_SingerListP[i][1] - 130);
    }
    // Singers numbered from first: the generated skin has pictures of 1000..1019 (every third
    // missing), the tests place their own pictures for numbers from 2000.
    void list_of(int count, int first = 2000) {
        singers.clear();
        for (int k = 0; k < count; k++) {
            SINGERDATA s;
            memset(&s, ' ', sizeof s);
            char no[16];
            snprintf(no, sizeof no, "%04d", first + k);
            memcpy(s.sno, no, 4);
            const std::string name = "Singer " + std::to_string(k);
            memcpy(s.sname, name.data(), std::min<size_t>(name.size(), 10));
            singers.push_back(s);
        }
        use_singers();
    }
    void use_singers() {
        g_SingerData = singers.data();
        for (size_t k = 0; k < singers.size(); k++) search_singer_result[k] = (uint32_t)k;
        VGA_SingerListCount = (int)singers.size();
        VGA_SingerTPage = (VGA_SingerListCount + 7) / 8;
        VGA_SingerCurrent_Page = 0;
    }
    void picture_of(const char* sno, uint32_t argb, int pixels = 132 * 154) {
        root.write(std::string("/mnt/vod_tolm/vexo/singer/") + sno + ".pcx", solid_picture(pixels, 1, argb));
    }
    // The picture part of tile i of the shown page picture.
    static std::vector<uint32_t> tile_picture(int i) {
        return block(g_Singer_VGA_Page_Current->surface, VGA_SingerListP[i][0] - 70, VGA_SingerListP[i][1] - 130, 132, 154);
    }
    static std::vector<uint32_t> tile_name(int i) {
        return block(g_Singer_VGA_Page_Current->surface, VGA_SingerListP[i][0] - 70, VGA_SingerListP[i][1] + 24, 132, 24);
    }
    static bool all(const std::vector<uint32_t>& v, uint32_t value) {
        for (uint32_t p : v)
            if (p != value) return false;
        return true;
    }
};

TEST_F(SingerListDraw, PagesTilesAndBareFrames) {
    list_of(17);
    picture_of("2016", 0xFF3366CC);
    Show_SingerList(1);
    EXPECT_EQ(VGA_SingerCurrent_Page, 2) << "back from page 0 is the last page";
    Show_SingerList(0);
    EXPECT_EQ(VGA_SingerCLimit, 1);
    EXPECT_EQ(label_shown(), label_of("3/3"));
    EXPECT_EQ(g_show_bar_page_all, 3);
    EXPECT_EQ(g_show_bar_page_each, 2);
    EXPECT_TRUE(all(tile_picture(0), 0xFF3366CC));
    EXPECT_FALSE(all(tile_name(0), 0));
    for (int i = 1; i < 8; i++) {
        EXPECT_TRUE(all(tile_picture(i), 0)) << "tile " << i;
        EXPECT_TRUE(all(tile_name(i), 0)) << "tile " << i;
        EXPECT_EQ(block(g_surface_tbuf, VGA_SingerListP[i][0], VGA_SingerListP[i][1], 132, 178),
                  block(g_singer_slide_area[3].surface, VGA_SingerListP[i][0] - 70, VGA_SingerListP[i][1] - 130, 132, 178))
            << "a bare frame at tile " << i;
    }
    EXPECT_EQ(block(g_surface_VGA, 70, 130, 744, 388), block(g_surface_tbuf, 70, 130, 744, 388));
    Show_SingerList(2);
    EXPECT_EQ(VGA_SingerCurrent_Page, 0);
    EXPECT_EQ(VGA_SingerCLimit, 8);

    list_of(0);
    Show_SingerList(0);
    EXPECT_EQ(VGA_SingerCLimit, 0);
    EXPECT_EQ(g_show_bar_page_all, 0);
    EXPECT_EQ(label_shown(), label_of(""));
    EXPECT_EQ(block(g_surface_tbuf, 70, 130, 744, 388), block(g_singer_slide_area[3].surface, 0, 0, 744, 388));
}

TEST_F(SingerListDraw, PicturesReadOnlyWhenWantedAndOnlyByASafeName) {
    list_of(4);
    picture_of("2000", 0xFF112233);
    picture_of("2002", 0xFF445566, 132 * 77);  // half a picture
    memcpy(singers[3].sno, "../x", 4);
    root.write("/mnt/vod_tolm/vexo/x.pcx", solid_picture(132 * 154, 1, 0xFF778899));
    CaptureFd err(2);
    Show_SingerList(0);
    const std::string log = err.finish();
    EXPECT_TRUE(all(tile_picture(0), 0xFF112233));
    EXPECT_TRUE(all(tile_picture(1), 0)) << "no file: the bare frame";
    const auto half = tile_picture(2);
    EXPECT_TRUE(all(std::vector<uint32_t>(half.begin(), half.begin() + 132 * 77), 0xFF445566));
    EXPECT_TRUE(all(std::vector<uint32_t>(half.begin() + 132 * 77, half.end()), 0)) << "the rest stays clear";
    EXPECT_TRUE(all(tile_picture(3), 0)) << "\"../x\" names no picture";
    // Singers 1 and 3, each in the shown page and both neighbours (one page), nothing else: the
    // missing picture as the incomplete pictures a machine has (not a failure), the name that
    // names no picture as an error.
    const auto lines = [&](const std::string& text) {
        size_t n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) n++;
        return n;
    };
    EXPECT_EQ(lines("singer 2001 has no picture"), 3u) << log;
    EXPECT_EQ(lines("[singer_list_draw.cpp,"), 3u) << log;
    EXPECT_EQ(lines("No such file or directory"), 3u) << log;

    g_basic_setting.SingerPixFlag = '0';
    CaptureFd quiet(2);
    Show_SingerList(0);
    EXPECT_EQ(quiet.finish(), "");
    EXPECT_TRUE(all(tile_picture(0), 0)) << "pictures off: none read";
    EXPECT_FALSE(all(tile_name(0), 0)) << "the name still shows";
}

TEST_F(SingerListDraw, NameColoursOfTheSkins) {
    list_of(1);
    struct Case {
        unsigned char setting;
        bool red_edge;
    } const cases[] = {{0, false}, {1, true}};
    for (const Case& c : cases) {
        g_SetupData.VGA_BG = c.setting;
        Show_SingerList(0);
        int red = 0, grey = 0;
        for (uint32_t p : tile_name(0)) {
            if (p == 0) continue;
            const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
            if (r > 0 && g == 0 && b == 0) red++;
            if (r == g && g == b) grey++;
        }
        if (c.red_edge) {
            EXPECT_GT(red, 0);
            EXPECT_EQ(grey, 0);
        } else {
            EXPECT_GT(grey, 0);
            EXPECT_EQ(red, 0);
        }
    }
    g_SetupData.VGA_BG = 0;
}

TEST_F(SingerListDraw, PictureOfASingerPage) {
    list_of(0);
    const char* names[] = {"邓丽君", "周杰伦", "Demo Band", "王菲", "张学友", "\xB1\xE8\xB0\xC7\xB8\xF0", "刘德华", "陈奕迅", "林俊杰", "孙燕姿"};
    for (int k = 0; k < 10; k++) {
        SINGERDATA s;
        memset(&s, ' ', sizeof s);
        char no[16];
        snprintf(no, sizeof no, "%04d", 1000 + k);
        memcpy(s.sno, no, 4);
        memcpy(s.sname, names[k], std::min<size_t>(strlen(names[k]), 10));
        singers.push_back(s);  // the generated pictures: 1002, 1005 and 1008 have none
    }
    use_singers();
    Show_SingerList(0);
    picture("touch-singer-page.png");
}
}  // namespace
