// The whole machine records two clips from a USB stick with the remote: the setup's add and
// delete songs page, item 5; the review page previews the clip under the cursor; both clips are
// chosen, fast recording copies them (a [Delete] typed with the [Start] that begins the copy
// cancels nothing); the summary; [Back] reloads the catalogue, and the first new number typed by
// a guest plays. A stick pulled while a clip is copied from it is said to be taken out, as the
// copy goes and in the summary, never as a read error.
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <gtest/gtest.h>

#include "platform/display/plat_png.h"
#include "support/test_media.h"
#include "support/test_pictures.h"
#include "system/record_summary.h"
#include "system/remote_press.h"
#include "system/tv_picture.h"
#include "system/usb_disks.h"

namespace {
constexpr const char* kLeftover = "/mnt/net1/song/s-0badc0de";

// The song drive known to the kernel and mounted; the stick's clips under the mount point it
// will get. A copy a kill cut short lies in the song drive's folder.
void stick(const TestRoot& root) {
    song_disk_mounted(root);
    put_media(root, "mpeg2_ps.mpg", "/mnt/net2/clips/one.mpg");
    put_media(root, "mpeg2_ps.mpg", "/mnt/net2/clips/two.mpg");
    root.write(kLeftover, std::string(4096, 'x'));
}

// The dark ink of the recording pages' captions.
bool is_caption(uint32_t p) { return tv_channel(p, 16) < 0x30 && tv_channel(p, 8) < 0x40 && tv_channel(p, 0) > 0x40 && tv_channel(p, 0) < 0x80; }

// The copies on the song drive that never took a song's name.
int copies_in_progress(const TestRoot& root) {
    int n = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(root.host("/mnt/net1/song"), ec))
        if (e.path().filename().string().rfind("s-", 0) == 0) n++;
    return n;
}

// A slow stick (400 KB a second) with one clip of some seconds' reading.
void slow_stick(const TestRoot& root) {
    song_disk_mounted(root);
    put_media(root, "mpeg2_ps.mpg", "/mnt/net2/clips/long.mpg");
    const std::string clip = root.read("/mnt/net2/clips/long.mpg");
    std::string whole;
    while (whole.size() < (4u << 20)) whole += clip;
    root.write("/mnt/net2/clips/long.mpg", whole);
}

void keep(TvShots& tv, const std::string& name) {
    TvPicture picture(tv.take());
    EXPECT_EQ(plat_png_write(test_picture_path(name).c_str(), picture.px.data(), picture.w, picture.h), 0);
}

TEST(KvodUsbRecording, TwoClipsRecordedWithTheRemotePlayUnderTheirNewNumbers) {
    TvDemo m(true, "fnt32chs.txt fnt48chs.txt", stick);
    ASSERT_TRUE(m.idle());
    EXPECT_FALSE(m.root.exists(kLeftover)) << "the copy a kill cut short is cleared at start-up";
    ASSERT_TRUE(plug_stick(m)) << m.kvod.err();
    const auto keys = [&](const std::string& names) { return press_names(m.peer, m.kvod, names); };
    const auto logged = [&](const std::string& text) {
        return peer_wait_until([&] { return m.logged(text); }, 30000);
    };

    // The setup, its add and delete songs page (no optical drive: the cursor starts on item 2),
    // item 5.
    ASSERT_TRUE(keys("setup 5 9 2 0 1 8 ok down ok")) << m.kvod.err();
    ASSERT_TRUE(keys("down down down ok")) << m.kvod.err();
    ASSERT_TRUE(logged("usb_list_total_count = 1")) << m.kvod.err();
    // Into the stick and its folder: the first clip previews in the page's hole.
    ASSERT_TRUE(keys("ok ok")) << m.kvod.err();
    ASSERT_TRUE(logged("g_play_path = /mnt/net2/clips/")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return !page.has(440, 130, 640, 280, is_blue); }));
    keep(m.tv, "kvod_record_usb_review.png");
    // The page's title in the Chinese UI's own characters, four of them in the title bar's middle
    // (the English title's block letters would reach further left).
    const auto white = [](uint32_t p) { return tv_channel(p, 16) > 0xE0 && tv_channel(p, 8) > 0xE0 && tv_channel(p, 0) > 0xE0; };
    const TvPicture review(m.tv.take());
    EXPECT_TRUE(review.has(240, 18, 410, 48, white));
    EXPECT_FALSE(review.has(150, 18, 228, 48, white));
    // Both clips chosen, [Start]: the choice of the way names both ways in its panel.
    ASSERT_TRUE(keys("ok down ok pause")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(170, 160, 400, 240, is_caption); }))
        << m.kvod.err();
    keep(m.tv, "kvod_record_usb_choice.png");
    // Fast recording, [Start] with a [Delete] typed right behind it: the copy begins after the
    // Delete came, and what was typed before it cancels nothing.
    ASSERT_TRUE(keys("1")) << m.kvod.err();
    m.peer.say("raw-box 0x97 0x59 0x97 0x55");
    ASSERT_TRUE(logged("add_songcount = ")) << m.kvod.err();
    EXPECT_FALSE(m.logged("USB get delete key"));
    EXPECT_TRUE(m.tv.shows([](const TvPicture& p) { return record_summary_rows_drawn(p, 2); })) << "the summary's two rows";
    keep(m.tv, "kvod_record_usb_summary.png");
    EXPECT_EQ(copies_in_progress(m.root), 0);
    EXPECT_TRUE(m.root.exists("/mnt/net1/song/00/50/00/00500000.mpg"));
    // [Back] leaves the wizard with the catalogue reloaded; the setup is left and a guest types
    // the first new number.
    ASSERT_TRUE(keys("back")) << m.kvod.err();
    ASSERT_TRUE(keys("back back")) << m.kvod.err();
    ASSERT_TRUE(keys("0 0 5 0 0 0 0 0 ok")) << m.kvod.err();
    EXPECT_TRUE(logged("00500000.mpg")) << m.kvod.err().substr(m.kvod.err().size() > 20000 ? m.kvod.err().size() - 20000 : 0);
    EXPECT_EQ(m.stop(), 0);
}
TEST(KvodUsbRecording, AStickPulledDuringTheCopyIsSaidTakenOutNotAReadError) {
    TvDemo m(true, "fnt32chs.txt fnt48chs.txt", slow_stick, {"--read-speed", "/mnt/net2:400"});
    ASSERT_TRUE(m.idle());
    ASSERT_TRUE(plug_stick(m)) << m.kvod.err();
    const auto keys = [&](const std::string& names) { return press_names(m.peer, m.kvod, names); };
    const auto logged = [&](const std::string& text, size_t from) {
        return peer_wait_until([&] { return m.kvod.err().find(text, from) != std::string::npos; }, 30000);
    };
    ASSERT_TRUE(keys("setup 5 9 2 0 1 8 ok down ok")) << m.kvod.err();
    ASSERT_TRUE(keys("down down down ok")) << m.kvod.err();
    ASSERT_TRUE(logged("usb_list_total_count = 1", 0)) << m.kvod.err();
    ASSERT_TRUE(keys("ok ok")) << m.kvod.err();
    ASSERT_TRUE(logged("g_play_path = /mnt/net2/clips/", 0)) << m.kvod.err();
    // The clip chosen, fast recording, [Start]: the copy is under way when the stick goes.
    ASSERT_TRUE(keys("ok pause")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(170, 160, 400, 240, is_caption); })) << m.kvod.err();
    const size_t from = m.kvod.err().size();
    ASSERT_TRUE(keys("1 pause")) << m.kvod.err();
    ASSERT_TRUE(logged("(MTCopy_Source_File): buff_size = ", from)) << m.kvod.err();
    // Once the copy has its first block the stick's file is being read: then the stick goes.
    const auto copied = [&] {
        uintmax_t most = 0;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(m.root.host("/mnt/net1/song"), ec))
            if (e.path().filename().string().rfind("s-", 0) == 0) most = std::max(most, e.file_size(ec));
        return most;
    };
    ASSERT_TRUE(peer_wait_until([&] { return copied() > 0; }, 20000)) << m.kvod.err();
    m.peer.say("disk unplug sdc1");
    ASSERT_TRUE(logged("add_songcount = ", from)) << m.kvod.since(from);
    const std::string run = m.kvod.err().substr(from);
    EXPECT_NE(run.find("song 00500000 not recorded: the USB disk was taken out"), std::string::npos) << run;
    // The notice in its words, "U盘已拔出" and never "读取错误" (the log has the machine's GBK texts).
    EXPECT_NE(run.find(",219) U\xC5\xCC\xD2\xD1\xB0\xCE\xB3\xF6"), std::string::npos) << run;
    EXPECT_EQ(run.find("\xB6\xC1\xC8\xA1\xB4\xED\xCE\xF3"), std::string::npos) << run;
    EXPECT_TRUE(m.tv.shows([](const TvPicture& p) { return record_summary_rows_drawn(p, 1); })) << "the clip's row, not recorded";
    keep(m.tv, "kvod_record_usb_pulled_summary.png");
    EXPECT_EQ(copies_in_progress(m.root), 0);
    EXPECT_FALSE(m.root.exists("/mnt/net1/song/00/50/00/00500000.mpg"));
    EXPECT_EQ(m.stop(), 0);
}
}  // namespace
