// The advertisement gallery: its categories and counter, the 5 s advance and the touches that
// step it, the goods category's videos in the preview window, the empty category, the touch
// areas of the gallery's buttons, the captions of the category view, and the JPEG viewer.
#include <filesystem>

#include "adv_rig.h"
#include "library/disc.h"
#include "library/usb/tv_jpeg.h"

namespace {
namespace fs = std::filesystem;

// The generated pictures: category 1's are blue at the top, category 2's orange.
const std::string BLUE = "1/1.jpg", ORANGE = "2/1.jpg", LARGE = "3/1.jpg";

struct Gallery : AdvRig {
    static constexpr int X = 1100;
    const std::string dir = root.host("/mnt/vod_tolm/vexo/img3_english/adv");

    void SetUp() override {
        AdvRig::SetUp();
        for (int c = 1; c <= 4; c++) fs::remove_all(dir + "/" + std::to_string(c));
        // The gallery takes a time of 0 as none: its times here are a second in at least, however
        // soon the test process reached this test.
        advance_ms(1000);
    }
    // Item files of category c: name -> a generated picture, or "" for a few bytes that are no JPEG.
    void items(int c, const std::vector<std::pair<std::string, std::string>>& files) {
        const std::string category = dir + "/" + std::to_string(c);
        fs::remove_all(category);
        fs::create_directories(category);
        for (const auto& [name, from] : files) {
            if (from.empty())
                root.write("/mnt/vod_tolm/vexo/img3_english/adv/" + std::to_string(c) + "/" + name, "no jpeg");
            else
                fs::copy_file(std::string(KVOD_TEST_SKIN) + "/img3/adv/" + from, category + "/" + name);
        }
    }
    static void open() {
        VGA_3th_Init_Advertisement(0);
        ASSERT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_Advertisement_Proc);
    }
    static void choose(int c) { tap(adv_icon_x_start[c - 1] + 60, 300); }
    // The goods category with a picture, then a video, shown paused on the picture: only the
    // touches move it once the clock runs in real time.
    void goods_with_a_video_paused() {
        items(4, {{"1.jpg", BLUE}});
        fs::copy_file(std::string(KVOD_TEST_SKIN) + "/img3/adv/4/2.mpg", dir + "/4/2.mpg");
        g_adv_video_wait_ms = 3000;
        open();
        choose(4);
        tap(X + 40, 320);
    }
    static void previous() { tap(X + 40, 170); }
    static void next() { tap(X + 40, 230); }
    static std::pair<int, int> counter() { return {adv_page_index + 1, adv_page_num}; }
    // Which generated picture the frame shows: 'b' blue, 'o' orange (the top of an 800 x 450
    // picture at (210, 120)), '-' neither.
    static char shown() {
        const uint32_t p = at_back(610, 145);
        const int r = (p >> 16) & 0xFF, b = p & 0xFF;
        return b > r + 40 ? 'b' : r > b + 40 ? 'o' : '-';
    }
};

TEST_F(Gallery, PicturesTwoAndSevenCountAsOneAndTwoAndWrapAroundTheGaps) {
    items(1, {{"2.jpg", BLUE}, {"7.jpg", ORANGE}});
    open();
    choose(1);
    EXPECT_EQ(VEXO_ESC_PROC, VGA_3th_Init_Advertisement);
    EXPECT_EQ(shown(), 'b');
    EXPECT_EQ(counter(), std::make_pair(1, 2));

    advance_ms(4990);
    pass();
    EXPECT_EQ(counter(), std::make_pair(1, 2));  // not yet 5 s
    advance_ms(10);
    pass();
    EXPECT_EQ(shown(), 'o');
    EXPECT_EQ(counter(), std::make_pair(2, 2));

    advance_ms(5000);  // on from 7: 8, 9, 10 and 1 are missing, 2 comes again
    pass();
    EXPECT_EQ(shown(), 'b');
    EXPECT_EQ(counter(), std::make_pair(1, 2));

    previous();  // back from the first shown: the last number present
    EXPECT_EQ(shown(), 'o');
    EXPECT_EQ(counter(), std::make_pair(2, 2));
}

TEST_F(Gallery, OnePictureStaysAndOnlyTheCounterIsRedrawnEveryFiveSeconds) {
    items(1, {{"4.jpg", BLUE}});
    open();
    choose(1);
    for (int round = 0; round < 2; round++) {
        plat_graphics2d_record(true);
        advance_ms(5000);
        pass();
        EXPECT_EQ(counter(), std::make_pair(1, 1));
        EXPECT_TRUE(blit_at(g_surface_tbuf, X + 25, 40 + 150, 60, 24)) << round;
        EXPECT_FALSE(blit_at(g_surface_tbuf, 210, 120, 800, 450)) << round;
        EXPECT_FALSE(blit_at(g_surface_tbuf, 98, 57, 1024, 576)) << round;  // nor the frame
    }
}

TEST_F(Gallery, PausedItWaitsAndNextMovesOneItemAtOnce) {
    items(1, {{"2.jpg", BLUE}, {"7.jpg", ORANGE}});
    open();
    choose(1);
    tap(X + 40, 320);  // pause
    advance_ms(30000);
    pass();
    EXPECT_EQ(shown(), 'b');
    next();
    EXPECT_EQ(shown(), 'o');
    EXPECT_EQ(counter(), std::make_pair(2, 2));
    advance_ms(30000);
    pass();
    EXPECT_EQ(shown(), 'o');
    tap(X + 40, 380);  // automatic again
    pass();
    EXPECT_EQ(shown(), 'b');
}

TEST_F(Gallery, APictureThatDoesNotDecodeIsAFailedProbe) {
    items(1, {{"2.jpg", ""}, {"5.jpg", BLUE}});
    open();
    choose(1);
    EXPECT_EQ(shown(), 'b');
    EXPECT_EQ(counter(), std::make_pair(1, 2));
    advance_ms(5000);
    pass();  // 6..10, 1, 2 (fails), 3, 4 and 5 again: the search ends
    EXPECT_EQ(shown(), 'b');
    EXPECT_EQ(counter(), std::make_pair(2, 2));
}

TEST_F(Gallery, AnEmptyCategoryShowsNoFileForHalfASecondAndKeepsTheCategories) {
    items(1, {{"2.jpg", BLUE}});
    open();
    plat_graphics2d_record(true);
    const uint64_t t0 = plat_clock_ms();
    choose(3);
    EXPECT_GE(plat_clock_ms() - t0, 500u);
    const int w = 16 * (int)strlen("No file");
    EXPECT_TRUE(blit_at(g_surface_VGA, 640 - w / 2, 344, w, 32));
    EXPECT_EQ(at_screen(640, 350), at_back(640, 350));  // erased again
    EXPECT_EQ(VEXO_ESC_PROC, vga_3th_init_main);
    EXPECT_EQ(adv_page_num, 0);
    choose(1);  // the categories still answer
    EXPECT_EQ(VEXO_ESC_PROC, VGA_3th_Init_Advertisement);
}

TEST_F(Gallery, TheButtonsAnswerInsideTheirTouchAreasEdgesIncluded) {
    items(1, {{"2.jpg", BLUE}});
    open();
    choose(1);
    struct Case {
        int x, y, control;  // 1 previous, 2 next, 3 pause, 4 auto, 0 none
    } const cases[] = {
        {1125, 150, 1}, {1171, 190, 1}, {1124, 170, 0}, {1172, 170, 0}, {1150, 191, 0}, {1150, 149, 0},
        {1125, 214, 2}, {1171, 254, 2}, {1150, 213, 0}, {1150, 255, 0}, {1100, 300, 3}, {1188, 353, 3},
        {1100, 354, 4}, {1188, 406, 4}, {1099, 320, 0}, {1189, 380, 0}, {1150, 407, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        event(8, 10, 600);  // away: no control highlighted
        plat_graphics2d_record(true);
        event(8, c.x, c.y);  // the pointer over the point, no press
        for (int k = 1; k <= 4; k++) {
            bool lit = false;
            for (const PlatG2dRecord& r : blits_to(g_surface_tbuf)) lit = lit || r.source == ADV_Surface[2 * k - 1];
            EXPECT_EQ(lit, k == c.control) << "control " << k;
        }
    }
}

TEST_F(Gallery, TheGoodsCategoryPlaysItsVideoUnlessAnMp3SongPlays) {
    struct Case {
        int mp3;
        bool plays;
    } const cases[] = {{0, true}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "g_play_mp3_flag " << c.mp3);
        items(4, {{"1.jpg", BLUE}});
        fs::copy_file(std::string(KVOD_TEST_SKIN) + "/img3/adv/4/6.mkv", dir + "/4/3.mkv");
        g_play_mp3_flag = c.mp3;
        g_play_preview_path[0] = '\0';
        g_vga_preview_flag = 0;
        g_proc_preview_flag = 0;
        VEXO_ESC_PROC = shell_test_back;
        VEXO_CUR_INIT_PROC = nullptr;
        open();
        choose(4);
        EXPECT_EQ(counter(), std::make_pair(1, 2));  // the video counts either way
        CaptureFd err(2);
        next();  // nobody answers the start: the wait ends at its limit and says so
        EXPECT_EQ(err.finish().find("did not answer the advert video's start") != std::string::npos, c.plays);
        EXPECT_EQ(g_vga_preview_flag == 1, c.plays);
        EXPECT_EQ(g_proc_preview_flag == -1, c.plays);
        EXPECT_EQ(std::string(g_play_preview_path).ends_with("/4/3.mkv"), c.plays);
        if (c.plays) {
            EXPECT_EQ(std::make_pair(g_preview_x, g_preview_y), std::make_pair(250, 105));
        }
        EXPECT_EQ(counter(), std::make_pair(2, 2));
        if (!c.plays) {
            EXPECT_EQ(shown(), 'b');
        }
    }
}

TEST_F(Gallery, PreviousWhileAVideoPlaysStopsItAndShowsTheItemBefore) {
    goods_with_a_video_paused();
    PreviewStandIn player;
    next();
    EXPECT_EQ(player.starts.load(), 1);
    EXPECT_EQ(g_vga_preview_flag, 3);
    EXPECT_EQ(counter(), std::make_pair(2, 2));
    pass();  // it plays on
    EXPECT_EQ(g_vga_preview_flag, 3);
    previous();
    EXPECT_EQ(player.stops.load(), 1);
    EXPECT_EQ(g_proc_preview_flag, 0);
    EXPECT_EQ(shown(), 'b');
    EXPECT_EQ(counter(), std::make_pair(1, 2));
}

TEST_F(Gallery, TheBackButtonStopsAVideoAndReturnsToTheCategories) {
    goods_with_a_video_paused();
    PreviewStandIn player;
    next();
    ASSERT_EQ(g_vga_preview_flag, 3);
    plat_graphics2d_record(true);
    VEXO_ESC_PROC(1);  // what the back button's release calls
    EXPECT_EQ(player.stops.load(), 1);
    EXPECT_EQ(g_proc_preview_flag, 0);
    EXPECT_EQ(VEXO_ESC_PROC, vga_3th_init_main);
    EXPECT_TRUE(blit_at(g_surface_tbuf, 261, 250, 122, 125));
    VEXO_ESC_PROC(1);  // and from the categories to the main page
    EXPECT_EQ(VEXO_CUR_INIT_PROC, vga_3th_init_main);
}

TEST_F(Gallery, TheCategoryViewCaptionsItsIconsInEveryLanguageButSimplifiedChinese) {
    struct Case {
        char language;
        int icon_h;
        const char* caption;
    } const cases[] = {{'0', 185, nullptr}, {'2', 125, "Promotion"}, {'3', 125, "Promotion"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.language);
        g_SetupData.Language = c.language;
        VEXO_CUR_INIT_PROC = nullptr;
        VEXO_ESC_PROC = shell_test_back;
        plat_graphics2d_record(true);
        open();
        EXPECT_TRUE(blit_at(g_surface_tbuf, 261, 250, 122, c.icon_h));
        const int w = c.caption != nullptr ? 16 * (int)strlen(c.caption) : 0;
        EXPECT_EQ(blit_at(g_surface_tbuf, 261, 375, w, 32), c.caption != nullptr);
        if (c.language == '2') snapshot("adv-categories.png");
    }
}

TEST_F(Gallery, APictureInTheFrameWithItsCounter) {
    items(3, {{"1.jpg", LARGE}, {"4.jpg", BLUE}});
    open();
    choose(3);
    EXPECT_EQ(counter(), std::make_pair(1, 2));
    update_disp(0, 0, 1280, 720);
    snapshot("adv-picture.png");
    EXPECT_EQ(at_screen(130 + 480, 75 + 270) & 0xFF00FF00u, at_back(610, 345) & 0xFF00FF00u);
    int text = 0;  // the counter's pixels
    for (int y = 190; y < 214; y++)
        for (int x = X + 25; x < X + 85; x++) text += at_screen(x, y) != PAGE;
    EXPECT_GT(text, 20);
}

TEST_F(Gallery, TheViewerFitsPicturesIntoTheFrameAndRefusesWhatItCannotDecode) {
    items(1, {{"2.jpg", BLUE}});
    open();
    choose(1);  // the gallery view: the viewer draws the frame
    const std::string gray = root.host("/gray.jpg");
    ASSERT_EQ(system(("ffmpeg -hide_banner -loglevel error -nostdin -y -i " + std::string(KVOD_TEST_SKIN) +
                      "/img3/adv/1/1.jpg -pix_fmt gray " + gray).c_str()),
              0);
    root.write("/bad.jpg", "no jpeg at all");
    struct Case {
        std::string file;
        int result;
        NEXUS_Rect at;
    } const cases[] = {
        {"/mnt/vod_tolm/vexo/img3/adv/1/1.jpg", 1, {210, 120, 800, 450}},
        // 1280 x 720 is decoded at half size (above 960 x 540) and that size is kept.
        {"/mnt/vod_tolm/vexo/img3/adv/3/1.jpg", 1, {290, 165, 640, 360}},
        {"/gray.jpg", 1, {210, 120, 800, 450}},
        {"/bad.jpg", 0, {}},
        {"/missing.jpg", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        plat_graphics2d_record(true);
        std::string path = c.file;
        EXPECT_EQ(TVShow_JPEG(path.data()), c.result);
        EXPECT_EQ(blit_at(g_surface_tbuf, c.at.x, c.at.y, c.at.width, c.at.height), c.result == 1);
        EXPECT_EQ(blit_at(g_surface_tbuf, 98, 57, 1024, 576), c.result == 1);  // the frame first
    }
    g_USB_Mode = 2;  // the USB picture mode: fitted on the TV
    plat_graphics2d_record(true);
    std::string path = "/mnt/vod_tolm/vexo/img3/adv/1/1.jpg";
    EXPECT_EQ(TVShow_JPEG(path.data()), 1);
    EXPECT_TRUE(blit_at(g_surface_TV, 0, 38, 719, 404));
    EXPECT_FALSE(blit_at(g_surface_tbuf, 98, 57, 1024, 576));
    g_USB_Mode = 0;
}
}  // namespace
