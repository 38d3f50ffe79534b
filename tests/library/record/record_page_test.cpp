// The recording and deletion pages' helpers on the TV OSD: the page pictures, the save buffer
// with its read-back layouts, and the detail page's text cursor.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "library/add_song.h"
#include "library/delete_tool.h"
#include "library/record_page.h"
#include "platform/display/plat_png.h"
#include "support/bringup.h"
#include "support/test_pictures.h"
#include "support/test_root.h"
#include "tv_ui/remote/number_entry.h"

namespace {
// The OSD's size in pixels. W is also the row stride, so the pixel at (x, y) lies at offset y * W
// + x of the surface.
constexpr int W = 720, H = 480;

// Fixture that points the global save buffer at a vector it owns and paints the OSD with pixels
// that encode their own position. A test saves a region, clears or overdraws the OSD, restores,
// and can then tell from a pixel's value which place it was read from.
class RecordPage : public ::testing::Test {
protected:
    TestRoot root;
    // The element past RECORD_SAVE_PIXELS lets a test look one place behind the largest accepted
    // region without leaving the vector. The fill value's top byte is 0xDE, while saved pattern
    // pixels have 0xFF there, so an untouched element can't be mistaken for a saved one.
    std::vector<uint32_t> saved = std::vector<uint32_t>(RECORD_SAVE_PIXELS + 1, 0xDEADBEEF);

    void SetUp() override {
        // The surface has to exist before pattern() below, which writes through g_TV_surface_addr.
        Create_Surface();
        Preview_original_OSD = saved.data();
        usb_copy_flag = 0;
        new_delete_flag = 0;
        g_SetupData.Language = '0';
        roman_sec = 0;
        eng_input_count = 0;
        INPUTMODE_SELECT_STATUS = 0;
        USER_INPUT_STATUS = 0;
        Enter_Count = 0;
        pattern();
    }
    // The vector dies with the fixture, so the global pointer is dropped here rather than left
    // dangling for the next test.
    void TearDown() override {
        Preview_original_OSD = nullptr;
        usb_copy_flag = 0;
        new_delete_flag = 0;
        close_bringup();
    }
    static uint32_t* osd() { return static_cast<uint32_t*>(g_TV_surface_addr); }
    // The largest offset, 479 * 720 + 719 = 345599 (0x545FF), fits in the low 24 bits. Values are
    // therefore unique, opaque, and distinct from both the cleared 0 and the cursor's red
    // 0xFFFF0000. Example: page(1, 1) is 0xFF0002D1, offset 721.
    static uint32_t page(int x, int y) { return 0xFF000000u | (uint32_t)(y * W + x); }
    // Every OSD pixel tells where it stands.
    static void pattern() {
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) osd()[y * W + x] = page(x, y);
    }
    static void clear() { memset(osd(), 0, (size_t)W * H * 4); }
    static std::vector<uint32_t> tv() { return {osd(), osd() + W * H}; }
};

// The cases sit on the limits. 700 + 21 = 721 passes the right edge while 699 + 21 = 720 just
// fits, and 470 + 11 = 481 passes the bottom. 315 x 470 is 148050 pixels and is accepted either
// way round; 720 x 206 is 148320, inside the OSD but too much for the buffer.
TEST_F(RecordPage, SavesOutsideTheOsdOrTheBufferAreRefused) {
    const struct {
        short x, y, w, h;
        bool saved;
    } cases[] = {
        {700, 0, 21, 10, false}, {699, 0, 21, 10, true},  {-1, 0, 10, 10, false},  {0, 470, 10, 11, false},
        {0, 0, 0, 10, false},    {0, 0, 315, 470, true},  {0, 0, 470, 315, true},  {0, 0, 720, 206, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
        // Refilled for each case, so pixels saved by the case before can't pass for this one's.
        std::fill(saved.begin(), saved.end(), 0xDEADBEEF);
        CaptureFd err(2);
        Record_Review_Org_Save_OSD(c.x, c.y, c.w, c.h);
        fflush(stderr);
        const std::string log = err.finish();
        if (c.saved) {
            EXPECT_EQ(saved[0], page(c.x, c.y));
            // Rows are packed without padding: for 21 x 10 at (699, 0) the last pixel is element
            // 209 and holds page(719, 9). The element after it must keep the fill value.
            EXPECT_EQ(saved[(size_t)c.w * c.h - 1], page(c.x + c.w - 1, c.y + c.h - 1));
            EXPECT_EQ(saved[(size_t)c.w * c.h], 0xDEADBEEF);
        } else {
            EXPECT_EQ(saved[0], 0xDEADBEEF);
            char line[64];
            snprintf(line, sizeof line, "FILL ERROR!!! %d, %d => %d X %d", c.x, c.y, c.w, c.h);
            EXPECT_NE(log.find(line), std::string::npos) << log;
        }
    }
}

// A restore gets only screen coordinates; the origin and row width used to index the buffer come
// from the two tool flags, not from the preceding save. The last case sets both flags and expects
// the USB layout, so usb_copy_flag takes precedence over new_delete_flag.
TEST_F(RecordPage, RestoresReadTheBufferInTheLayoutOfTheOpenTool) {
    struct Case {
        int usb, del;
        short save[4], restore[4];
        int ox, oy, row;  // where the restore reads the buffer
    };
    const Case cases[] = {
        {1, 0, {60, 81, 315, 300}, {60, 126, 315, 35}, 60, 81, 315},
        // The disc list's layout, read for a region saved at x 60: pixels ten places on.
        {0, 0, {60, 81, 315, 300}, {60, 126, 315, 35}, 70, 81, 315},
        {0, 1, {80, 175, 560, 220}, {80, 175, 560, 220}, 80, 175, 560},
        {1, 1, {60, 81, 315, 300}, {100, 200, 80, 35}, 60, 81, 315},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.usb) + std::to_string(c.del) + " " + std::to_string(c.restore[0]));
        pattern();
        usb_copy_flag = c.usb;
        new_delete_flag = (uint8_t)c.del;
        Record_Review_Org_Save_OSD(c.save[0], c.save[1], c.save[2], c.save[3]);
        // With the OSD at zero, the comparison of the whole surface below also catches pixels
        // written outside the restored rectangle.
        clear();
        Record_Review_Org_Restore_OSD(c.restore[0], c.restore[1], c.restore[2], c.restore[3]);
        std::vector<uint32_t> want(W * H, 0);
        for (int y = c.restore[1]; y < c.restore[1] + c.restore[3]; y++)
            for (int x = c.restore[0]; x < c.restore[0] + c.restore[2]; x++) {
                // k is the buffer element the restore reads; dividing by the saved width gives the
                // place it was saved from. In the second case, pixel (60, 126) gives k = 45 * 315
                // - 10 = 14165, which is column 305 of row 44, so page(365, 125): the first ten
                // pixels of a row come from the end of the row above.
                const long k = (long)(y - c.oy) * c.row + (x - c.ox);
                want[(size_t)y * W + x] = page(c.save[0] + (int)(k % c.save[2]), c.save[1] + (int)(k / c.save[2]));
            }
        EXPECT_TRUE(tv() == want);
    }
}

// The detail layout starts at (115, 110) with rows of 470, matching the save made here, so an
// accepted restore puts pixels back where they were. Rectangles that would read before or behind
// the buffer must be refused whole.
TEST_F(RecordPage, DetailRestoresAndRestoresLeavingTheBufferAreRefused) {
    Record_Review_Org_Save_OSD(115, 110, 470, 315);
    clear();
    Record_Detail_Restore_OSD(300, 200, 16, 4);
    EXPECT_EQ(osd()[200 * W + 300], page(300, 200));
    EXPECT_EQ(osd()[203 * W + 315], page(315, 203));
    EXPECT_EQ(osd()[204 * W + 300], 0u);
    // Rows of 470 from y 110 run out of the buffer before the OSD ends.
    CaptureFd err(2);
    // This ends at y 430, well inside the OSD, but its last line is row 319 of the layout and only
    // 315 rows were saved.
    Record_Detail_Restore_OSD(115, 400, 470, 30);
    // With both flags zero the origin is (70, 81), so the first element would be -2 * 315 - 10 =
    // -640.
    Record_Review_Org_Restore_OSD(60, 79, 315, 10);  // before the disc layout's origin
    fflush(stderr);
    const std::string log = err.finish();
    EXPECT_NE(log.find("FILL ERROR!!! 115, 400 => 470 X 30"), std::string::npos) << log;
    EXPECT_NE(log.find("FILL ERROR!!! 60, 79 => 315 X 10"), std::string::npos) << log;
    // This pixel is row 310 of the layout, which the buffer does hold. It stays clear because the
    // refused restore draws nothing, not even the rows that would fit.
    EXPECT_EQ(osd()[420 * W + 300], 0u);
}

// The language suffix goes in before ".pd": '2' gives _e, '1' gives _cht, and '0' and '3' leave
// the name as asked.
TEST_F(RecordPage, ThePageFileFollowsTheLanguage) {
    const struct {
        char lang;
        const char* asked;
        const char* opened;
    } cases[] = {
        {'2', "/mnt/net1/vod_tolm/record/review.pd", "/mnt/net1/vod_tolm/record/review_e.pd"},
        {'1', "/mnt/net1/vod_tolm/record/review.pd", "/mnt/net1/vod_tolm/record/review_cht.pd"},
        {'0', "/mnt/net1/vod_tolm/record/review.pd", "/mnt/net1/vod_tolm/record/review.pd"},
        {'3', "/mnt/net1/vod_tolm/record/review.pd", "/mnt/net1/vod_tolm/record/review.pd"},
        {'2', "/mnt/net1/vod_tolm/record/record_list.pd", "/mnt/net1/vod_tolm/record/record_list_e.pd"},
        {'1', "/mnt/net1/vod_tolm/record/detail_status.pd", "/mnt/net1/vod_tolm/record/detail_status_cht.pd"},
        // Only the seven pages have language files.
        {'2', "/mnt/net1/vod_tolm/record/other.pd", "/mnt/net1/vod_tolm/record/other.pd"},
    };
    for (const auto& c : cases) {
        g_SetupData.Language = c.lang;
        char path[64];
        record_page_file(c.asked, path, sizeof path);
        EXPECT_STREQ(path, c.opened) << c.lang << " " << c.asked;
    }
}

TEST_F(RecordPage, APictureIsDrawnOnlyWhenWhole) {
    // Left half blue, right half green: bytes B G R A.
    std::string picture;
    // The explicit length of 4 is needed because the pixels contain zero bytes, at which a plain C
    // string would end.
    for (int y = 0; y < RECORD_PICTURE_H; y++)
        for (int x = 0; x < RECORD_PICTURE_W; x++) picture += x < 320 ? std::string("\xFF\x00\x00\xFF", 4) : std::string("\x00\xFF\x00\xFF", 4);
    const char* name = "/mnt/net1/vod_tolm/record/review.pd";
    const struct {
        size_t bytes;
        int result;
    } cases[] = {{RECORD_PICTURE_BYTES - 1, -1}, {RECORD_PICTURE_BYTES, 1}, {RECORD_PICTURE_BYTES + 100, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        pattern();
        // The 100 bytes of 0x7F follow the whole picture, so one string cut at c.bytes serves all
        // three cases: one byte short, exact, and with a tail that must be ignored.
        root.write(name, (picture + std::string(100, '\x7F')).substr(0, c.bytes));
        CaptureFd err(2);
        EXPECT_EQ(MTShowPictureInTv(name), c.result);
        fflush(stderr);
        const std::string log = err.finish();
        if (c.result < 0) {
            EXPECT_NE(log.find("read pix error"), std::string::npos);
            // A short file must leave the old page standing, so the length has to be known before
            // anything is drawn.
            EXPECT_EQ(osd()[240 * W + 100], page(100, 240));
        } else {
            // Scaled 9/8 across the OSD: the halves meet at x 360.
            EXPECT_EQ(osd()[0], 0xFF0000FFu);
            // The seam is at 320 * 9 / 8 = 360; sampling ten pixels to either side keeps clear of
            // any blending there.
            EXPECT_EQ(osd()[240 * W + 350], 0xFF0000FFu);
            EXPECT_EQ(osd()[240 * W + 370], 0xFF00FF00u);
            EXPECT_EQ(osd()[479 * W + 719], 0xFF00FF00u);
        }
    }
    CaptureFd err(2);
    // This page was not written to the test root, so the open itself fails, with a different
    // message from the short read.
    EXPECT_EQ(MTShowPictureInTv("/mnt/net1/vod_tolm/record/fast_record.pd"), -1);
    fflush(stderr);
    EXPECT_NE(err.finish().find("Can not open /mnt/net1/vod_tolm/record/fast_record.pd"), std::string::npos);
}

// The demo's page pictures, as the generator makes them, in each UI language: the title bar
// with the language's tag, the tools' panels framed in gold.
TEST_F(RecordPage, TheDemoPagePicturesShowEachLanguage) {
    const std::string make = std::string(KVOD_SOURCE_DIR) + "/tools/make-demo-pictures '" + root.host("/mnt/vod_tolm/vexo") + "'";
    // Without the generated pictures none of the checks below means anything, so the test stops
    // here.
    ASSERT_EQ(system(make.c_str()), 0) << make;
    const struct {
        char lang;
        const char* png;
        uint32_t tag;  // the tag's colour, beside its letters
    } cases[] = {{'0', "record_review_chs.png", 0xFFC82828u}, {'2', "record_review_e.png", 0xFF285AC8u},
                 {'1', "record_review_cht.png", 0xFF289646u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        g_SetupData.Language = c.lang;
        // Pixels expected to be 0 below must not be left from the previous language's page.
        clear();
        ASSERT_EQ(MTShowPictureInTv("/mnt/net1/vod_tolm/record/review.pd"), 1);
        EXPECT_EQ(plat_png_write(test_picture_path(c.png).c_str(), osd(), W, H), 0);
        // The same path is asked for each time, so the tag's colour shows which language's file
        // was opened.
        EXPECT_EQ(osd()[16 * W + 630], c.tag);
        // The source list's panel, where the tool writes its rows, is light; its frame gold, open
        // at its top only under the source's name (x 182 to 244).
        EXPECT_EQ(osd()[200 * W + 200], 0xFFECF0FAu);
        EXPECT_EQ(osd()[79 * W + 300], 0xFFFFC828u);
        EXPECT_EQ(osd()[79 * W + 200], 0u);
        // Beside the panels the picture is clear: the video shows.
        EXPECT_EQ(osd()[420 * W + 30], 0u);
    }
}

// Name and field 3 cursors stand at x = 195 + 16 * typed, held at the last place: 19 and 20 typed
// both give 195 + 16 * 19 = 499, and 9 and 10 in field 3 both give 339. With method 0 and pinyin
// letters present the cursor moves to the letter line at x = 221 + 16 * letters, held at 5
// letters, so 5 and 6 both give 301.
TEST_F(RecordPage, TheCursorStandsUnderTheNextCharacter) {
    const struct {
        int roman, letters, method, field, typed;
        int x, y;  // -1: no cursor
    } cases[] = {
        {0, 0, 0, 2, 20, 499, 145}, {0, 0, 0, 2, 19, 499, 145}, {0, 0, 0, 2, 0, 195, 145},
        {0, 0, 0, 3, 10, 339, 180}, {0, 0, 0, 3, 9, 339, 180},   {0, 0, 0, 4, 3, -1, -1},
        {1, 6, 0, 2, 3, 301, 385},  {1, 5, 0, 2, 3, 301, 385},   {0, 2, 0, 2, 3, 253, 385},
        {1, 2, 1, 2, 3, -1, -1},
    };
    // Removing the cursor copies from this buffer, so the clean page is saved before the first one
    // is drawn. The region reaches x 584 and y 424 and so covers all the cursor positions tested.
    Record_Review_Org_Save_OSD(115, 110, 470, 315);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " " + std::to_string(c.typed) + " " + std::to_string(c.letters));
        roman_sec = c.roman;
        eng_input_count = (uint8_t)c.letters;
        INPUTMODE_SELECT_STATUS = c.method;
        USER_INPUT_STATUS = c.field;
        Enter_Count = (uint32_t)c.typed;
        MTCopy_Show_Cursor(1, 0);
        std::vector<uint32_t> shown = tv();
        int reds = 0, first = -1;
        for (int i = 0; i < W * H; i++)
            if (shown[(size_t)i] == 0xFFFF0000u) {
                reds++;
                // The scan runs row by row, so the first red pixel is the bar's top left corner.
                if (first < 0) first = i;
            }
        if (c.x < 0) {
            EXPECT_EQ(reds, 0);
            continue;
        }
        // The bar is 16 wide and 4 high, 31 lines below the top of its text line.
        EXPECT_EQ(reds, 16 * 4);
        EXPECT_EQ(first % W, c.x);
        EXPECT_EQ(first / W, c.y + 31);
        // Removing it puts the page back as saved.
        MTCopy_Show_Cursor(0, 0);
        EXPECT_EQ(osd()[first], page(c.x, c.y + 31));
        // The opposite corner of the bar. Removal also readies the OSD for the next case, whose
        // count would otherwise include this bar.
        EXPECT_EQ(osd()[first + 3 * W + 15], page(c.x + 15, c.y + 34));
    }
}
}  // namespace
