// A deletion a power cut stopped, finished by the next start: the TV says so once, in the UI's
// language, for the notice's time, over what it showed; with pictures to look at.
#include <gtest/gtest.h>

#include "library/delete/whole_delete.h"
#include "tests/tv_ui/setup/setup_rig.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/tv_osd.h"

namespace {

class DeletionNotice : public SetupRig {};

TEST_F(DeletionNotice, AStartThatFinishedADeletionSaysItOnceInEachLanguage) {
    const struct {
        char language;
        const char* picture;
    } cases[] = {{'0', "deletion_finished_notice_chs.png"},
                 {'1', "deletion_finished_notice_cht.png"},
                 {'2', "deletion_finished_notice_en.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        if (c.language == '1') traditional_fonts();
        ui_language(c.language);
        constexpr uint32_t UNDER = 0xFF123456u;
        TV_FillSurface(0, 140, 720, 90, UNDER);
        links.root.write("/mnt/vod_tolm/song_delete_journal.txt", "20000001\r\n20000002\r\n");
        songs_delete_recover();
        EXPECT_FALSE(links.root.exists("/mnt/vod_tolm/song_delete_journal.txt"));
        playing_notice_check();
        ASSERT_TRUE(playing_notice_up());
        EXPECT_EQ(px(360, 152), kRed);
        EXPECT_GT(count(150, 150, 570, 185, whitish), 100);  // the title
        EXPECT_GT(count(250, 185, 470, 220, whitish), 50);   // the count under it
        snapshot(c.picture);
        // Once: its time over, what was under it is back, and nothing says it again.
        plat_clock_advance_us(PLAYING_NOTICE_MS * 1000ull);
        playing_notice_check();
        EXPECT_FALSE(playing_notice_up());
        EXPECT_EQ(px(360, 152), UNDER);
        playing_notice_check();
        EXPECT_FALSE(playing_notice_up());
    }
}

}  // namespace
