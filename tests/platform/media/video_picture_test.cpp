// Decoded pictures in the video windows: kept as decoded, converted once when something reads
// them, shared by every window that shows the input.
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

#include "platform/display/plat_screen.h"
#include "platform/display/plat_video_picture.h"
#include "platform/host/plat_clock.h"
#include "platform/media/nexus_media.h"
#include "support/media_chain.h"

namespace {
bool eventually(const std::function<bool()>& cond, uint64_t ms = 5000) {
    for (uint64_t t0 = plat_real_ms(); plat_real_ms() - t0 < ms;) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return cond();
}

uint32_t at(const PlatPicture& p, int x, int y) { return p.pixels[(size_t)y * p.width + x]; }

bool all_black(const PlatPicture& p) {
    for (uint32_t px : p.pixels)
        if (px != 0xFF000000u) return false;
    return !p.pixels.empty();
}

// The clip playing into both screens' windows (TV and touch screen), one input.
struct Playing : ::testing::Test {
    TestRoot root;
    MediaChain chain;
    TwoScreens screens;

    void SetUp() override {
        ASSERT_TRUE(chain.open(root, "mpeg2_ps.mpg", NEXUS_TransportType_eVob, NEXUS_PlaybackLoopMode_eLoop));
        ASSERT_EQ(chain.start_video(0xE0, NEXUS_VideoCodec_eMpeg2), NEXUS_SUCCESS);
        NEXUS_VideoInput input = NEXUS_VideoDecoder_GetConnector(chain.video);
        ASSERT_EQ(NEXUS_VideoWindow_AddInput(screens.tv, input), NEXUS_SUCCESS);
        ASSERT_EQ(NEXUS_VideoWindow_AddInput(screens.touch, input), NEXUS_SUCCESS);
        ASSERT_EQ(chain.start(), NEXUS_SUCCESS);
    }
    unsigned displayed() { return chain.video_status().numDisplayed; }
    // Pauses once the decoder has shown some pictures, and waits until it shows no new one.
    void pause_after(unsigned pictures) {
        ASSERT_TRUE(eventually([&] { return displayed() >= pictures; }));
        ASSERT_EQ(NEXUS_Playback_Pause(chain.playback), NEXUS_SUCCESS);
        unsigned seen = displayed();
        for (int quiet = 0; quiet < 10; quiet++) {  // ten looks, 20 ms apart, with nothing new
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (displayed() != seen) quiet = -1, seen = displayed();
        }
    }
};
}  // namespace

TEST_F(Playing, OneInputInTwoWindowsIsConvertedOnceAndOnlyWhenRead) {
    const unsigned before = plat_video_conversions();
    ASSERT_TRUE(eventually([&] { return displayed() >= 20; }));
    // Twenty pictures went to both windows and nobody read them.
    EXPECT_EQ(plat_video_conversions(), before);

    ASSERT_NO_FATAL_FAILURE(pause_after(25));
    auto tv = plat_window_picture(screens.tv), touch = plat_window_picture(screens.touch);
    ASSERT_NE(tv, nullptr);
    EXPECT_EQ(tv, touch);  // one picture, shared
    const unsigned read = plat_video_conversions();
    PlatPicture tv_shot, touch_shot;
    ASSERT_TRUE(plat_display_picture(screens.display[0], &tv_shot));
    ASSERT_TRUE(plat_display_picture(screens.display[1], &touch_shot));
    unsigned width = 0;
    NEXUS_StripedSurfaceHandle captured = NEXUS_VideoDecoder_CreateStripedSurface(chain.video);
    ASSERT_NE(captured, nullptr);
    ASSERT_NE(plat_striped_surface_pixels(captured, &width, nullptr), nullptr);
    NEXUS_StripedSurface_Destroy(captured);
    EXPECT_EQ(width, 720u);
    EXPECT_EQ(plat_video_conversions(), read + 1);  // two snapshots and a capture: one conversion
    EXPECT_EQ(tv_shot.pixels, touch_shot.pixels);
    EXPECT_FALSE(all_black(tv_shot));

    // Taken off both windows: black screens; the picture lives on only while the decoder keeps it.
    tv.reset();
    touch.reset();
    NEXUS_VideoInput_Shutdown(NEXUS_VideoDecoder_GetConnector(chain.video));
    ASSERT_TRUE(plat_display_picture(screens.display[0], &tv_shot));
    ASSERT_TRUE(plat_display_picture(screens.display[1], &touch_shot));
    EXPECT_TRUE(all_black(tv_shot));
    EXPECT_TRUE(all_black(touch_shot));
    EXPECT_EQ(plat_window_picture(screens.tv), nullptr);
    NEXUS_VideoDecoder_Close(chain.video);
    chain.video = nullptr;
    EXPECT_EQ(plat_video_pictures_alive(), 0u);
}

// The window grows from a quarter of the screen to all of it while a 720x480 picture is shown;
// the next snapshot scales the same picture into the new rectangle and reads only inside it.
TEST_F(Playing, AResizedWindowShowsThePictureAtItsNewSize) {
    ASSERT_NO_FATAL_FAILURE(pause_after(10));
    NEXUS_VideoWindowSettings ws;
    NEXUS_VideoWindow_GetSettings(screens.tv, &ws);
    ws.position = NEXUS_Rect{0, 0, 360, 240};
    ASSERT_EQ(NEXUS_VideoWindow_SetSettings(screens.tv, &ws), NEXUS_SUCCESS);
    PlatPicture small, large;
    ASSERT_TRUE(plat_display_picture(screens.display[0], &small));
    ws.position = NEXUS_Rect{0, 0, 720, 480};
    ASSERT_EQ(NEXUS_VideoWindow_SetSettings(screens.tv, &ws), NEXUS_SUCCESS);
    ASSERT_TRUE(plat_display_picture(screens.display[0], &large));

    EXPECT_EQ(at(small, 500, 300), 0xFF000000u);  // outside the small window
    EXPECT_NE(at(large, 500, 300), 0xFF000000u);
    // Each pixel of the small window is the one of the large window at the centre of its 2x2 block.
    int differ = 0;
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 360; x++) differ += at(small, x, y) != at(large, 2 * x + 1, 2 * y + 1);
    EXPECT_EQ(differ, 0);
    // The last row and column come from the picture's last ones, no further.
    auto picture = plat_window_picture(screens.tv);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->width(), 720);
    const uint32_t* px = picture->pixels();
    EXPECT_EQ(at(large, 719, 479), px[479 * 720 + 719] | 0xFF000000u);
}
