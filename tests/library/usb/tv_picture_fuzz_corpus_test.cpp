// The picture fuzz target's seed and saved inputs run through its own entry point: each is shown
// or refused as its header allows, and the viewers give back all picture memory either way.
#include <gtest/gtest.h>

#include "core/setup.h"
#include "library/disc.h"
#include "support/bringup.h"
#include "support/manual_clock.h"
#include "support/test_root.h"
#include "tools/tv_picture_fuzz.h"

TEST(TvPictureFuzzCorpus, SeedAndSavedInputsAreShownOrRefusedAndGiveTheirMemoryBack) {
    TestRoot root;
    ManualClock clock;
    ASSERT_EQ(tv_picture_fuzz_prepare(), 0);
    std::string seed = tv_picture_fuzz_seed();
    EXPECT_EQ(tv_picture_fuzz_one((const uint8_t*)seed.data(), seed.size()), 1);
    seed[0] = 2;  // the same JPEG in the 3-D skin's frame
    EXPECT_EQ(tv_picture_fuzz_one((const uint8_t*)seed.data(), seed.size()), 1);
    struct Case {
        std::string input;
        int shown;
    } cases[] = {
        {seed.substr(0, seed.size() / 2), 0},  // a JPEG cut in half
        {read_host_file(std::string(KVOD_SOURCE_DIR) + "/tests/library/usb/tv_picture_corpus/bmp_2x2"), 1},
        {read_host_file(std::string(KVOD_SOURCE_DIR) + "/tests/library/usb/tv_picture_corpus/bmp_32bit_3x1"), 1},
        {read_host_file(std::string(KVOD_SOURCE_DIR) + "/tests/library/usb/tv_picture_corpus/bmp_rows_past_end"), 0},
        {read_host_file(std::string(KVOD_SOURCE_DIR) + "/tests/library/usb/tv_picture_corpus/bmp_offset_past_end"), 0},
        {read_host_file(std::string(KVOD_SOURCE_DIR) + "/tests/library/usb/tv_picture_corpus/bmp_top_down"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input.substr(0, 8)));
        EXPECT_EQ(tv_picture_fuzz_one((const uint8_t*)c.input.data(), c.input.size()), c.shown);
    }
    g_SetupData.VGA_BG = 1;
    g_USB_Mode = 0;
    close_bringup();
}
