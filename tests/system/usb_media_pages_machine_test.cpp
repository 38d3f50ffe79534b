// The whole machine on the generated 3-D skin with kvod-peer playing the touch panel and a USB
// stick with a clip, a WAV song and a photo: the stick plugged on the main page opens the browser;
// the clip plays in the video page's window, then full screen; the WAV plays on the audio page
// with its picture on the TV; the photo shows in the picture page, then full screen and on the TV.
// Over the clip and the photo the TV shows no song banner and no public-play label.
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "platform/peers/peer_common.h"
#include "support/test_media.h"
#include "support/test_pictures.h"
#include "support/test_root.h"
#include "system/demo_fonts.h"
#include "system/kvod_process.h"
#include "system/peer_tool.h"
#include "system/touch_peer.h"
#include "system/tv_picture.h"
#include "tools/jpeg_encode.h"
#include "tools/skin3d_usb_layout.h"
#include "tools/skin3d_usb_media_layout.h"

namespace fs = std::filesystem;

namespace {
constexpr uint32_t kPageColour = 0xFF142030;
constexpr int kVideoIcon = 3, kAudioIcon = 4, kPictureIcon = 5;

struct Point {
    int x, y;
};
// The middle of a rectangle of a page.
Point middle(const int page[4], const int r[4]) { return {page[0] + r[0] + r[2] / 2, page[1] + r[1] + r[3] / 2}; }

bool is_music_ground(uint32_t p) {  // the top of the audio page's TV picture
    return tv_channel(p, 16) < 0x30 && tv_channel(p, 8) > 0x10 && tv_channel(p, 8) < 0x40 && tv_channel(p, 0) > 0x30 &&
           tv_channel(p, 0) < 0x60;
}
bool reddish(uint32_t p) { return tv_channel(p, 16) > 0xB0 && tv_channel(p, 8) < 0x50 && tv_channel(p, 0) < 0x50; }
bool bluish(uint32_t p) { return tv_channel(p, 0) > 0xB0 && tv_channel(p, 8) < 0x50 && tv_channel(p, 16) < 0x50; }

// Neither the song banner's strip nor the public-play label's box (their exact OSD colours).
bool no_labels(const TvPicture& p) {
    const auto count = [&](int x0, int y0, int x1, int y1, uint32_t argb) {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) n += p.at(x, y) == argb;
        return n;
    };
    return count(60, 30, 620, 65, 0xFF0000FF) < 50 && count(470, 72, 608, 110, 0xFF0080C0) < 50;
}

class UsbMediaPagesMachine : public ::testing::Test {
protected:
    TestRoot root;
    void SetUp() override {
        ASSERT_EQ(system(demo_songs_command(root.dir()).c_str()), 0);
        ASSERT_TRUE(link_demo_fonts(root.dir(), "fnt*.txt"));
        place_build_tree(KVOD_TEST_SKIN, root.dir() + "/mnt/vod_tolm/vexo");
        root.write("/proc/partitions",
                   "major minor  #blocks  name\n\n   8        0  976762584 sda\n   8        1  976760832 sda1\n");
        const std::string mtab = "/dev/sda1 /mnt/net1 fuseblk rw,relatime 0 0\n";
        root.write("/etc/mtab", mtab);
        root.write("/proc/mounts", mtab);
        fs::create_directories(root.host("/mnt/vod_tolm/vexo/tv"));
        put_media(root, "mpeg4.avi", "/mnt/net2/clip.avi");
        put_media(root, "song.wav", "/mnt/net2/song.wav");
        // A 400 x 300 photo, red on the left half and blue on the right.
        root.write("/mnt/net2/photo.jpg", jpeg_encode(400, 300, 3, 90, [](int, unsigned char* row) {
                       for (int x = 0; x < 400; x++) {
                           row[3 * x] = x < 200 ? 220 : 0;
                           row[3 * x + 2] = x < 200 ? 0 : 220;
                           row[3 * x + 1] = 0;
                       }
                   }));
    }
};

// The machine of the fixture's root with kvod-peer: taps on the touch panel, log lines waited for.
struct PagesMachine {
    PeerTool peer;
    KvodProcess kvod;
    explicit PagesMachine(const TestRoot& root) : peer(root.dir()), kvod({"--root", root.dir(), "--snapshot-dir", "snaps"}) {}
    size_t logged(const std::string& text) const { return count_of(kvod.err(), text); }
    bool wait_for(const std::string& text, size_t count = 1) {
        return peer_wait_until([&] { return logged(text) >= count; }, 20000);
    }
    void tap(Point p) {
        peer.say("press " + std::to_string(p.x) + " " + std::to_string(p.y));
        peer.say("release " + std::to_string(p.x) + " " + std::to_string(p.y));
    }
    std::string tail() const { return kvod.err().substr(kvod.err().size() > 6000 ? kvod.err().size() - 6000 : 0); }
    // The main page up, then the stick plugged: the browser lists the disk; into it.
    bool open_stick() {
        if (!peer.ready() || !kvod.wait_for_log("switch to 3th vga", 30000) || !kvod.wait_for_log("render_mode=10", 30000))
            return false;
        peer.say("disk plug sdc1 vfat");
        if (!wait_for("(vga_usb_init): total = 1")) return false;
        tap(row0());
        return wait_for("PATH[/mnt/net2]");
    }
    static Point row0() {
        namespace browser = skin::usb;
        return {browser::PAGE[0] + browser::ROW_X + browser::ROW_W / 2, browser::PAGE[1] + browser::ROW_Y + browser::ROW_H / 2};
    }
    static Point browser_icon(int i) { return middle(skin::usb::PAGE, skin::usb::ICONS[i]); }
};

TEST_F(UsbMediaPagesMachine, AClipAWavAndAPhotoFromTheBrowser) {
    using namespace skin::usb_media;
    PagesMachine m(root);
    KvodProcess& kvod = m.kvod;
    Snapshots snaps{kvod};
    TvShots tv(kvod);
    const auto logged = [&](const std::string& text) { return m.logged(text); };
    const auto wait_for = [&](const std::string& text, size_t count = 1) { return m.wait_for(text, count); };
    const auto tap = [&](Point p) { m.tap(p); };
    const auto tail = [&] { return m.tail(); };
    // On failure the last picture is kept under the name, to be looked at.
    const auto keep_when = [&](const char* name, const std::function<bool(const std::string&)>& seen) {
        std::string last;
        const bool shown = snaps.until([](int) {}, [&](const std::string& png) { return seen(last = png); }, name, 60);
        EXPECT_TRUE(shown) << name << "\n" << tail();
        if (!shown && !last.empty()) fs::copy_file(last, test_picture_path(name), fs::copy_options::overwrite_existing);
    };
    const auto keep_tv_when = [&](const char* name, const std::function<bool(const TvPicture&)>& seen) {
        const TvShots::Shown shown = tv.first(seen, 20000);
        EXPECT_TRUE(shown.seen) << name << "\n" << tail();
        if (!shown.png.empty()) fs::copy_file(shown.png, test_picture_path(name), fs::copy_options::overwrite_existing);
    };
    const Point row0 = PagesMachine::row0();
    const auto browser_icon = &PagesMachine::browser_icon;

    // Plugged on the main page: the browser; into the disk, where only the clip is listed.
    ASSERT_TRUE(m.open_stick()) << kvod.err();

    // The clip plays in the page's window, then full screen on a release in it, back on a touch.
    tap(row0);
    ASSERT_TRUE(wait_for("g_play_path = /mnt/net2/clip.avi")) << tail();
    const Point window = middle(VIDEO_PAGE, VIDEO_WINDOW);
    const Point plain{VIDEO_PAGE[0] + 840, VIDEO_PAGE[1] + 420};  // plain page right of the bar
    keep_when("machine-usb-video-window.png", [&](const std::string& png) {
        return shown_at(png, plain.x, plain.y) == kPageColour && shown_at(png, window.x, window.y) != kPageColour &&
               (shown_at(png, window.x, window.y) >> 24) == 0xFF;
    });
    tap(window);
    keep_when("machine-usb-video-full.png",
              [&](const std::string& png) { return shown_at(png, plain.x, plain.y) != kPageColour; });
    tap({600, 300});
    keep_when("machine-usb-video-back.png",
              [&](const std::string& png) { return shown_at(png, plain.x, plain.y) == kPageColour; });

    // Back to the browser; videos off, music on: the WAV plays and the TV shows the pack's picture.
    tap(middle(VIDEO_PAGE, VIDEO_ICONS[5]));
    ASSERT_TRUE(wait_for("PATH[/mnt/net2]", 2)) << tail();
    tap(browser_icon(kVideoIcon));
    tap(browser_icon(kAudioIcon));
    ASSERT_TRUE(wait_for("PATH[/mnt/net2]", 4)) << tail();
    tap(row0);
    ASSERT_TRUE(wait_for("g_play_path = /mnt/net2/song.wav")) << tail();
    keep_tv_when("machine-usb-audio-tv.png",
                 [](const TvPicture& p) { return is_music_ground(p.at(10, 10)) && is_music_ground(p.at(710, 10)); });

    // Back again; music off, pictures on: the photo in the page, full screen, and on the TV. The
    // player leaves the WAV for its own list first (the photo holds it once that plays).
    const std::string started = "(player_build_chain): g_play_path = ";
    const size_t plays = logged(started);
    tap(middle(AUDIO_PAGE, AUDIO_ICONS[5]));
    ASSERT_TRUE(wait_for("PATH[/mnt/net2]", 5)) << tail();
    ASSERT_TRUE(wait_for(started, plays + 1)) << tail();
    tap(browser_icon(kAudioIcon));
    tap(browser_icon(kPictureIcon));
    ASSERT_TRUE(wait_for("PATH[/mnt/net2]", 7)) << tail();
    tap(row0);
    ASSERT_TRUE(wait_for("path[/mnt/net2/photo.jpg]")) << tail();
    const Point photo = middle(PIC_PAGE, PIC_VIEW);
    keep_when("machine-usb-picture-page.png", [&](const std::string& png) {
        return reddish(shown_at(png, photo.x - 100, photo.y)) && bluish(shown_at(png, photo.x + 100, photo.y));
    });
    keep_tv_when("machine-usb-picture-tv.png",
                 [](const TvPicture& p) { return reddish(p.at(100, 240)) && bluish(p.at(620, 240)); });
    tap(photo);
    keep_when("machine-usb-picture-full.png", [&](const std::string& png) {
        // The page's title band is black too: the photo alone, centred on the screen.
        return shown_at(png, PIC_PAGE[0] + 800, PIC_PAGE[1] + 30) == 0xFF000000 && reddish(shown_at(png, 540, 360)) &&
               bluish(shown_at(png, 740, 360));
    });

    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
}

// Public play runs on this machine. Neither the clip played from the video page nor the photo
// shown full screen from the picture page is a song or public play: the TV shows neither the
// song-start banner nor the public-play label over them, also once a banner armed before (it is
// taken off after 5 s) times out.
TEST_F(UsbMediaPagesMachine, NoSongBannerOrPublicPlayLabelOverAClipOrAPhoto) {
    using namespace skin::usb_media;
    PagesMachine m(root);
    TvShots tv(m.kvod);
    ASSERT_TRUE(peer_wait_until([&] { return m.logged(kTvIdle) > 0; }, 60000)) << m.tail();
    ASSERT_TRUE(m.open_stick()) << m.tail();
    // Pictures until ms after the mark, three at least; false (the picture kept as name) at the
    // first one that fails clean.
    const auto clean_until = [&](uint64_t mark, uint64_t ms, const char* name, bool (*clean)(const TvPicture&)) {
        for (int n = 0; n < 3 || plat_real_ms() - mark < ms; n++) {
            const std::string png = tv.take();
            if (clean(TvPicture(png))) continue;
            fs::copy_file(png, test_picture_path(name), fs::copy_options::overwrite_existing);
            return false;
        }
        return true;
    };
    m.tap(m.row0());
    // Pictures from the clip's start on (logged once the start has drawn).
    ASSERT_TRUE(peer_wait_until([&] {
        const std::string err = m.kvod.err();
        const size_t clip = err.find("g_play_path = /mnt/net2/clip.avi");
        return clip != std::string::npos && count_of(err, "enter player loop", clip) > 0;
    }, 20000)) << m.tail();
    const uint64_t clip_start = plat_real_ms();
    EXPECT_TRUE(clean_until(clip_start, 3000, "machine-usb-clip-labels.png", no_labels))
        << m.tail();

    // To the photo, full screen, within the clip's first seconds: what its start would have
    // armed times out while the photo is on the TV.
    m.tap(middle(VIDEO_PAGE, VIDEO_ICONS[5]));
    ASSERT_TRUE(m.wait_for("PATH[/mnt/net2]", 2)) << m.tail();
    m.tap(m.browser_icon(kVideoIcon));
    m.tap(m.browser_icon(kPictureIcon));
    ASSERT_TRUE(m.wait_for("PATH[/mnt/net2]", 4)) << m.tail();
    m.tap(m.row0());
    ASSERT_TRUE(m.wait_for("path[/mnt/net2/photo.jpg]")) << m.tail();
    m.tap(middle(PIC_PAGE, PIC_VIEW));
    ASSERT_TRUE(m.wait_for("path[/mnt/net2/photo.jpg]", 2)) << m.tail();
    // The photo whole: red on the left and blue on the right, also where the strips go.
    const auto photo_clean = [](const TvPicture& p) {
        return reddish(p.at(100, 47)) && bluish(p.at(600, 47)) && bluish(p.at(540, 90)) && no_labels(p);
    };
    // The TV takes the photo a moment after the page logs it (longer on a loaded host); from the
    // first picture with it on, every picture stays clean until the armed banner has timed out.
    std::string png;
    const bool photo_up = peer_wait_until([&] { return photo_clean(TvPicture(png = tv.take())); }, 20000);
    if (!photo_up && !png.empty())
        fs::copy_file(png, test_picture_path("machine-usb-photo-labels.png"), fs::copy_options::overwrite_existing);
    ASSERT_TRUE(photo_up) << m.tail();
    EXPECT_TRUE(clean_until(clip_start, 8000, "machine-usb-photo-labels.png", photo_clean)) << m.tail();

    m.kvod.signal(SIGTERM);
    EXPECT_EQ(m.kvod.wait(), 0);
}
}  // namespace
