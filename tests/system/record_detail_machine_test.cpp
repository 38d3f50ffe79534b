// The whole machine records a clip from a USB stick through the detail input page, with the
// remote: a short number typed over the automatic one, the tone, a name by pinyin "zhong" from
// the candidate list, a singer in ABC, the selectors stepped through to the end; the run, the
// summary, and the typed number plays.
#include <gtest/gtest.h>

#include <string>

#include "platform/display/plat_png.h"
#include "support/test_media.h"
#include "support/test_pictures.h"
#include "system/record_summary.h"
#include "system/remote_press.h"
#include "system/tv_picture.h"
#include "system/usb_disks.h"

namespace {
void stick(const TestRoot& root) {
    song_disk_mounted(root);
    put_media(root, "mpeg2_ps.mpg", "/mnt/net2/clips/one.mpg");
}

// The TV picture and the touch screen's of the same moment, kept under name.
void keep_both(TvShots& tv, const std::string& name) {
    const std::string png = tv.take();
    TvPicture picture(png);
    EXPECT_EQ(plat_png_write(test_picture_path("kvod_" + name + ".png").c_str(), picture.px.data(), picture.w, picture.h), 0);
    std::string touch = png;
    touch.replace(touch.rfind("/tv-") + 1, 2, "touch");
    if (wait_for_file(touch, 10000)) {
        std::error_code ec;
        std::filesystem::copy_file(touch, test_picture_path("kvod_" + name + "_touch.png"),
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
}

TEST(KvodRecordDetail, AClipRecordedWithTypedFieldsPlaysUnderItsNumber) {
    TvDemo m(true, "fnt32chs.txt fnt48chs.txt dic.txt", stick);
    ASSERT_TRUE(m.idle());
    ASSERT_TRUE(plug_stick(m)) << m.kvod.err();
    const auto keys = [&](const std::string& names) { return press_names(m.peer, m.kvod, names); };
    const auto logged = [&](const std::string& text) { return peer_wait_until([&] { return m.logged(text); }, 30000); };
    const std::string commit = "multi-tap commit:";
    // One multi-tap letter: its taps, each seen taken, then the page's 1.5 s commit; typed again
    // (the wrong one deleted) when the loaded machine lost a tap or committed between taps.
    const auto letter = [&](char digit, int taps) {
        for (int attempt = 0; attempt < 3; attempt++) {
            const size_t commits = count_of(m.kvod.err(), commit);
            const size_t before = key_taken_count(m.kvod, digit);
            for (int i = 0; i < taps; i++) {
                m.peer.say(std::string("keys ") + digit);
                if (!peer_wait_until([&] { return key_taken_count(m.kvod, digit) > before + (size_t)i; }, 1000)) break;
            }
            const size_t taken = key_taken_count(m.kvod, digit) - before;
            if (taken > 0) peer_wait_until([&] { return count_of(m.kvod.err(), commit) > commits; }, 10000);
            if (taken == (size_t)taps && count_of(m.kvod.err(), commit) == commits + 1) return true;
            if (taken > 0 && !keys("delete")) return false;
        }
        ADD_FAILURE() << "letter " << digit << " x" << taps << " never typed";
        return false;
    };

    // Setup, add and delete songs, item 5; into the stick's folder; the clip chosen, [Start].
    ASSERT_TRUE(keys("setup 5 9 2 0 1 8 ok down ok")) << m.kvod.err();
    ASSERT_TRUE(keys("down down down ok")) << m.kvod.err();
    ASSERT_TRUE(logged("usb_list_total_count = 1")) << m.kvod.err();
    ASSERT_TRUE(keys("ok ok")) << m.kvod.err();
    ASSERT_TRUE(logged("g_play_path = /mnt/net2/clips/")) << m.kvod.err();
    ASSERT_TRUE(keys("ok pause")) << m.kvod.err();
    keep_both(m.tv, "record_detail_choice");
    // '2': the detail page; the number typed over the automatic one in the six digits of the
    // prompt's range (a slip put right with Delete), taken as 00512345; the tone.
    ASSERT_TRUE(keys("2")) << m.kvod.err();
    ASSERT_TRUE(keys("5 1 2 3 4 9 delete 5 down 1 down")) << m.kvod.err();
    // The name (the demo's Chinese menus start it in pinyin): emptied, "zhong", the candidates.
    ASSERT_TRUE(keys("delete delete delete delete")) << m.kvod.err();
    ASSERT_TRUE(letter('9', 4) && letter('4', 2) && letter('6', 3) && letter('6', 2) && letter('4', 1)) << m.kvod.err();
    ASSERT_TRUE(keys("ok")) << m.kvod.err();
    keep_both(m.tv, "record_detail_candidates");
    ASSERT_TRUE(keys("1 down")) << m.kvod.err();
    // The singer in ABC: "BE".
    ASSERT_TRUE(keys("delete delete delete delete mic")) << m.kvod.err();
    ASSERT_TRUE(letter('2', 2) && letter('3', 2)) << m.kvod.err();
    keep_both(m.tv, "record_detail_singer");
    // Language, area, dance and category as they are; the input is finished. [Start] records.
    ASSERT_TRUE(keys("down down down down down pause")) << m.kvod.err();
    ASSERT_TRUE(logged("add_songcount = ")) << m.kvod.err();
    EXPECT_TRUE(m.tv.shows([](const TvPicture& p) { return record_summary_rows_drawn(p, 1); })) << "the song's row";
    keep_both(m.tv, "record_detail_summary");
    const std::string added = m.root.read("/mnt/vod_tolm/NewAddSong_8.txt");
    const size_t at = added.find("00512345");
    ASSERT_NE(at, std::string::npos) << added;
    // [Back]: the catalogue is reloaded; out of the setup, the typed number plays.
    ASSERT_TRUE(keys("back")) << m.kvod.err();
    ASSERT_TRUE(keys("back back")) << m.kvod.err();
    ASSERT_TRUE(keys("0 0 5 1 2 3 4 5 ok")) << m.kvod.err();
    EXPECT_TRUE(logged("00512345.mpg")) << m.kvod.err().substr(m.kvod.err().size() > 20000 ? m.kvod.err().size() - 20000 : 0);
    EXPECT_EQ(m.stop(), 0);
}
}  // namespace
