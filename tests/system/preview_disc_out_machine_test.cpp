// The demo machine with its optical drive and its log (--log kvod.log): the recording wizard's
// source list plays its preview, and the disc is taken out. The preview stops, the page says the
// disc was taken out in the preview's place, one line says why, and the log stops growing: a read
// that fails is never taken for the track's end, which would read again at once, thousands of
// times a second; [Start] then does not lead on toward a copy of a disc that is not there. A
// video CD (raw reads) and a DVD (files of the mounted disc) on one machine.
#include <csignal>
#include <gtest/gtest.h>
#include <string>

#include "platform/display/plat_png.h"
#include "support/test_pictures.h"
#include "system/kvod_log.h"
#include "system/kvod_process.h"
#include "system/peer_tool.h"
#include "system/tv_picture.h"

namespace {
size_t lines_in(const std::string& text) { return (size_t)std::count(text.begin(), text.end(), '\n'); }

// The preview hole of the source list (435,123) 216 x 162 shows a picture: none of the page's
// panel colour and not only black.
bool preview_playing(const TvPicture& page) {
    const uint32_t panel = page.at(250, 300) & 0xFFFFFF;
    bool lit = false;
    for (int y = 127; y < 281; y += 3)
        for (int x = 439; x < 647; x += 3) {
            const uint32_t p = page.at(x, y) & 0xFFFFFF;
            if (p == panel) return false;
            lit = lit || tv_channel(p, 16) + tv_channel(p, 8) + tv_channel(p, 0) > 0x60;
        }
    return lit;
}

// The reason's box in the hole: red, with white writing on it.
bool says_why(const TvPicture& page) {
    const auto red = [](uint32_t c) { return tv_channel(c, 16) > 0xC0 && tv_channel(c, 8) < 0x40 && tv_channel(c, 0) < 0x40; };
    const auto white = [](uint32_t c) { return tv_channel(c, 16) > 0xE0 && tv_channel(c, 8) > 0xE0 && tv_channel(c, 0) > 0xE0; };
    return page.has(440, 185, 460, 195, red) && page.has(450, 190, 640, 222, white);
}
}  // namespace

TEST(PreviewDiscOutMachine, TheDiscTakenOutDuringThePreviewStopsItAndSaysSo) {
    DemoRootCopy demo;
    ASSERT_TRUE(demo.copied);
    PeerTool peer(demo.root, {"--drive"});
    ASSERT_TRUE(peer.ready());
    KvodProcess kvod({"--root", demo.root, "--snapshot-dir", "snaps", "--log", "kvod.log"});
    TvShots tv(kvod);
    const KvodLog log{kvod.scratch() + "/kvod.log"};
    ASSERT_TRUE(log.wait("IR_KEY = 0x70,", 0, 90000)) << log.text();
    ASSERT_TRUE(log.wait(", F9_Flag = 1, OrderSongCount = ", 0, 90000)) << log.text();
    // The setup (its password once the song pauses for it), its add and delete songs page.
    const size_t idle = log.size();
    ASSERT_TRUE(log_keys(peer, log, "setup")) << log.text();
    ASSERT_TRUE(log.wait(kPaused, idle)) << log.text().substr(idle);
    ASSERT_TRUE(log_keys(peer, log, "5 9 2 0 1 8 ok down ok")) << log.text();
    const struct {
        const char* image;
        const char* name;
    } discs[] = {{"vcd.cue", "vcd"}, {"dvd.iso", "dvd"}};
    for (const auto& d : discs) {
        SCOPED_TRACE(d.image);
        peer.say("disc insert " + std::string(KVOD_TEST_DISCS) + "/" + d.image);
        // Item 1 reads the disc: the source list previews its first entry.
        size_t from = log.size();
        ASSERT_TRUE(log_keys(peer, log, "ok")) << log.text().substr(from);
        ASSERT_TRUE(log.wait("g_DVD_cur_cell = 0 ************", from, 60000)) << log.text().substr(from);
        EXPECT_TRUE(tv.shows(preview_playing)) << "the preview plays before the disc goes";

        from = log.size();
        peer.say("disc eject");
        ASSERT_TRUE(log.wait("the preview of entry 0 ends", from, 15000)) << log.text().substr(from, 20000);
        const bool shown = tv.shows(says_why);
        const std::string picture = tv.take();
        EXPECT_TRUE(shown) << picture;
        EXPECT_EQ(plat_png_write(test_picture_path(std::string("kvod_preview_disc_out_") + d.name + ".png").c_str(),
                                 TvPicture(picture).px.data(), TvPicture(picture).w, TvPicture(picture).h),
                  0);
        // The log stays still: no failed read is retried at once (a few seconds allowed for it).
        const size_t after = log.size();
        EXPECT_FALSE(peer_wait_until([&] { return lines_in(log.text().substr(after)) > 20; }, 3000))
            << log.text().substr(after, 4000);
        const std::string since = log.text().substr(from);
        if (getenv("KVOD_SHOW_LOG")) fprintf(stderr, "---- since the eject:\n%s----\n", since.c_str());
        EXPECT_LE(lines_in(since), 40u) << since.substr(0, 8000);
        EXPECT_EQ(count_of(since, "the preview of entry 0 ends"), 1u) << since.substr(0, 8000);
        EXPECT_LE(count_of(since, "read_disc: error ioctl"), 1u);
        // A file read short as the disc went may pass for the cell's end once: one repeat at most.
        EXPECT_LE(count_of(since, "SONG REPEAT"), 2u) << since.substr(0, 8000);

        // The entry chosen and [Start]: the wizard does not go on to the way of recording (whose
        // copy would only fail to read): it says the disc is out and the source list stays.
        from = log.size();
        ASSERT_TRUE(log_keys(peer, log, "ok pause")) << log.text().substr(from);
        EXPECT_TRUE(log.wait("the recording does not go on: the disc was taken out", from, 10000)) << log.text().substr(from);
        EXPECT_TRUE(tv.shows(says_why)) << "the source list with its reason";
        EXPECT_TRUE(log_keys(peer, log, "1"));
        EXPECT_EQ(count_of(log.text().substr(from), "COPY_DISC_STATUS = 0"), 0u) << log.text().substr(from);

        // [Back]: the add and delete songs page again, for the next disc.
        from = log.size();
        ASSERT_TRUE(log_keys(peer, log, "back")) << log.text().substr(from);
    }
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    EXPECT_TRUE(no_fault_in(log.text()));
}
