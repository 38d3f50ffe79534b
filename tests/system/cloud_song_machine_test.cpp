// The whole machine on the generated 3-D skin with the demo songs and six songs only the cloud
// has, kvod-peer playing the touch panel and the cloud service (--cloud-list): a guest opens the
// cloud song page from the main page's cloud tab and taps a tile. The first download of the song
// comes cut short and is retried; the retry comes slowly, and the download-queue panel shows its
// progress; then the song is on the download disk, in its catalogue file, and plays. All the
// while the bar's cloud-queue button, with its count of songs, stays in its place.
#include <filesystem>
#include <optional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/peers/peer_common.h"
#include "platform/peers/peer_tablet.h"
#include "support/test_root.h"
#include "system/kvod_process.h"
#include "system/peer_tool.h"
#include "system/remote_press.h"
#include "system/touch_peer.h"
#include "tools/catalogue_gen.h"

namespace fs = std::filesystem;

namespace {
// Where the generated skin puts what the guest touches (centres): the main page's cloud tab,
// the fifth tile of a song page, the bar's cloud-queue button.
constexpr int kCloudTabX = 160 + 200 * 3 - 60 + 90, kCloudTabY = 505 + 24;
constexpr int kTileX = 640, kTileY = 330;
constexpr int kTileBaseX = 600, kTileBaseY = 415;
// The page's tiles: the first one's top left corner and the steps to the next column and row.
constexpr int kFirstTileX = 100, kFirstTileY = 150, kTileStepX = 390, kTileStepY = 145;
constexpr int kBarY = 652 + 31, kQueueX = 10 + 66 * 14 + 48 + 31;
// A spot of the cloud-queue button's face left of its caption and below its count.
constexpr int kQueueFaceX = 10 + 66 * 14 + 48 + 8, kQueueFaceY = 652 + 48;
bool queue_button_shown(const std::string& png) { return (shown_at(png, kQueueFaceX, kQueueFaceY) & 0xFFFFFF) != 0; }
// A point of the queue panel's foot, below the page's tiles and above the bar.
constexpr int kLookX = 700, kLookY = 630;
constexpr size_t kRecord = 68;

// Songs only the cloud has, in the root's two cloud lists: their records.
std::string offer_cloud_songs(const TestRoot& root, int count) {
    CatalogueShape shape;
    shape.cloud_songs = count;
    shape.cloud_lists_only = true;
    make_catalogue(shape);
    return root.read("/mnt/vod_tolm/song_vexo_diff_app.txt");
}

std::string song_file(const std::string& no) {
    return "/song/" + no.substr(0, 2) + "/" + no.substr(2, 2) + "/" + no.substr(4, 2) + "/" + no + ".mpg";
}

// The 3-D demo machine with songs only the cloud has (their records in offered), kvod-peer
// playing the touch panel and the cloud service with one clip for them; start() runs kvod once
// the test has scripted the cloud.
struct CloudMachine {
    TestRoot root;
    const std::string clip = std::string(KVOD_TEST_MEDIA) + "/song_2s.mpg";
    const long long clip_bytes = (long long)fs::file_size(clip);
    const bool made;
    const std::string offered;
    PeerTool peer;
    std::optional<KvodProcess> kvod;
    std::optional<Snapshots> snaps;

    explicit CloudMachine(int songs)
        : made(make_3d_demo_root(root)),
          offered(offer_cloud_songs(root, songs)),
          peer(root.dir(), {"--cloud-list", root.host("/mnt/vod_tolm/song_vexo_diff_app.txt"), "--cloud-clip", clip}) {}
    bool ready(int songs) { return made && offered.size() == (size_t)songs * kRecord && peer.ready(); }
    // Every offered song's transfers meet the fault ("truncated N", "stall N", ...).
    void fault_all(const std::string& fault) {
        for (size_t at = 0; at < offered.size(); at += kRecord) peer.say("cloud fault /songs/" + offered.substr(at, 8) + ".mpg " + fault);
    }
    // kvod (with more options) running, its 3-D pages drawn.
    bool start(const std::vector<std::string>& more = {}) {
        std::vector<std::string> args = {"--root", root.dir(), "--snapshot-dir", "snaps"};
        args.insert(args.end(), more.begin(), more.end());
        kvod.emplace(args);
        snaps.emplace(Snapshots{*kvod});
        return kvod->wait_for_log("render_mode=10", 30000);
    }
    void touch(int x, int y) {
        peer.say("press " + std::to_string(x) + " " + std::to_string(y));
        peer.say("release " + std::to_string(x) + " " + std::to_string(y));
    }
    bool peer_saw(const std::string& what) { return peer.log().find(what) != std::string::npos; }
    // The download-queue panel opened from the bar.
    bool open_queue() {
        return again_until([&] { touch(kQueueX, kBarY); },
                           [&] { return kvod->out().find("[VGA_3th_Cloud_Iint_order]") != std::string::npos; });
    }
};

TEST(CloudSongMachine, ATappedCloudTileIsRetriedShowsItsProgressThenIsLocalAndPlays) {
    CloudMachine m(6);
    ASSERT_TRUE(m.ready(6));
    TestRoot& root = m.root;
    PeerTool& peer = m.peer;
    const long long clip_bytes = m.clip_bytes;
    // Every offered song's first transfer is cut short.
    m.fault_all("truncated " + std::to_string(clip_bytes / 3));
    ASSERT_TRUE(m.start()) << m.kvod->err();
    KvodProcess& kvod = *m.kvod;
    Snapshots& snaps = *m.snaps;
    const auto touch = [&](int x, int y) { m.touch(x, y); };
    const auto peer_saw = [&](const std::string& what) { return m.peer_saw(what); };
    const std::string& offered = m.offered;
    // The download thread has logged in and has done its version steps.
    ASSERT_TRUE(peer_wait_until([&] { return peer_saw("/Information.svc/GetInformations"); }, 60000)) << peer.log();

    // The cloud tab takes a tap once the carousel rests.
    const bool opened = again_until([&] { touch(kCloudTabX, kCloudTabY); },
                                    [&] { return kvod.err().find("main_3th.cur_cate = 3") != std::string::npos; });
    ASSERT_TRUE(opened) << kvod.err().substr(0, 20000);
    // The six songs' tiles: right of the name and singer (which end 210 pixels in) and above the
    // tile's cloud mark nothing but the tile's face shows, no words of the background behind them.
    // The page draws its tiles one by one, so pictures are taken until it shows the last of them
    // with nothing beside the text of any; words that stay there fail the wait.
    const auto beside = [](int t) {
        return setup_layout::Area{kFirstTileX + kTileStepX * (t % 3) + 216, kFirstTileY + kTileStepY * (t / 3) + 12, 74, 68};
    };
    const bool clean = snaps.until([](int) {},
                                   [&](const std::string& png) {
                                       if ((shown_at(png, kTileBaseX, kTileBaseY) & 0xFFFFFF) == 0) return false;
                                       for (int t = 0; t < 6; t++)
                                           if (text_in(png, beside(t))) return false;
                                       return true;
                                   },
                                   "machine-cloud-song-page.png");
    const std::string page = snaps.last;
    ASSERT_FALSE(page.empty()) << kvod.err().substr(0, 20000);
    for (int t = 0; t < 6 && !clean; t++) EXPECT_FALSE(text_in(page, beside(t))) << "tile " << t;
    ASSERT_TRUE(clean) << "the page's tiles never showed";

    // The tile queues its song; the thread asks for its address and fetches it, cut short.
    touch(kTileX, kTileY);
    ASSERT_TRUE(peer_wait_until([&] { return peer_saw("SongFiles?SongCode="); }, 20000)) << peer.log();
    const std::string log = peer.log();
    const std::string no = log.substr(log.find("SongFiles?SongCode=") + 19, 8);
    ASSERT_NE(offered.find(no), std::string::npos) << no;
    ASSERT_TRUE(peer_wait_until([&] { return kvod.out().find(song_file(no) + ".part.") != std::string::npos; }, 30000))
        << kvod.out();
    ASSERT_NE(kvod.out().find("Removed /mnt/net"), std::string::npos) << kvod.out();
    // The retry, five seconds on, comes in about twenty seconds.
    peer.say("cloud fault /songs/" + no + ".mpg slow " + std::to_string(clip_bytes / 20));
    ASSERT_TRUE(peer_wait_until([&] { return count_of(peer.log(), "GET /songs/" + no + ".mpg") >= 2; }, 20000)) << peer.log();

    // The queue panel shows the download going on.
    const std::string before = snaps.take();
    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(queue_button_shown(before));
    ASSERT_TRUE(m.open_queue()) << kvod.out();
    // Its progress line is drawn once a second: the panel a few snapshots after it has slid in.
    int shown = 0;
    EXPECT_TRUE(snaps.until([](int) {},
                            [&](const std::string& png) {
                                if (shown_at(png, kLookX, kLookY) != shown_at(before, kLookX, kLookY)) shown++;
                                return shown >= 4;
                            },
                            "machine-cloud-song-progress.png"));
    EXPECT_TRUE(queue_button_shown(snaps.last));

    // Stored, filed into the download disk's catalogue, and played.
    ASSERT_TRUE(kvod.wait_for_log("g_play_path = /mnt/net", 60000)) << kvod.err().substr(0, 20000);
    ASSERT_TRUE(peer_wait_until([&] { return kvod.err().find(song_file(no)) != std::string::npos; }, 30000))
        << kvod.err().substr(kvod.err().size() > 20000 ? kvod.err().size() - 20000 : 0);
    bool filed = false, stored = false;
    for (int d = 1; d <= 4; d++) {
        const std::string disk = "/mnt/net" + std::to_string(d);
        filed = filed || root.read(disk + "/vod_tolm/song_vexo_8.txt").find(no) != std::string::npos;
        stored = stored || (root.exists(disk + song_file(no)) && fs::file_size(root.host(disk + song_file(no))) == (uintmax_t)clip_bytes);
    }
    EXPECT_TRUE(filed);
    EXPECT_TRUE(stored);
    EXPECT_EQ(root.read("/mnt/vod_tolm/vexo_download_list.txt").size(), 0u);
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
}

// The queue panel's first row (the generated skin): its state word at the right end of the
// first line, the second line right of the singer where a notice goes.
constexpr int kWordL = 874, kWordT = 178, kWordR = 914, kWordB = 194;
constexpr int kNoticeL = 600, kNoticeT = 206, kNoticeR = 914, kNoticeB = 226;
// Pixels of a colour family in a rectangle of a touch picture.
int count_in(const std::string& png, int l, int t, int r, int b, bool (*kind)(uint32_t)) {
    int w = 0, h = 0, n = 0;
    std::vector<uint32_t> px;
    if (plat_png_read(png.c_str(), &w, &h, &px) != 0 || w != 1280 || h != 720) return 0;
    for (int y = t; y < b; y++)
        for (int x = l; x < r; x++) n += kind(px[(size_t)y * 1280 + x]);
    return n;
}
int channel(uint32_t p, int shift) { return (int)(p >> shift & 0xFF); }
// The stalled word's orange, the failed word's and the retry notice's light red (not the plum of
// a running download).
bool orange(uint32_t p) { return channel(p, 16) > 0xE0 && channel(p, 8) > 0x90 && channel(p, 8) < 0xD8 && channel(p, 0) < 0x90; }
bool light_red(uint32_t p) {
    return channel(p, 16) > 0xE0 && channel(p, 8) > 0x48 && channel(p, 8) < 0x98 && channel(p, 0) > 0x48 && channel(p, 0) < 0x98;
}

// A tapped cloud song whose download stalls after a third of the song: within the page's wait the
// queue panel's first row says that it stalled (the transfer is not shown as running for the
// minute it waits before giving up); once the transfer gave up and the next try fails too, the
// row says that the try failed and counts down the wait for the next.
TEST(CloudSongMachine, AStalledDownloadSaysSoAndAFailedOneSaysWhenItIsTriedAgain) {
    CloudMachine m(6);
    ASSERT_TRUE(m.ready(6));
    PeerTool& peer = m.peer;
    m.fault_all("stall " + std::to_string(m.clip_bytes / 3));
    ASSERT_TRUE(m.start()) << m.kvod->err();
    KvodProcess& kvod = *m.kvod;
    Snapshots& snaps = *m.snaps;
    const auto touch = [&](int x, int y) { m.touch(x, y); };
    ASSERT_TRUE(peer_wait_until([&] { return m.peer_saw("/Information.svc/GetInformations"); }, 60000)) << peer.log();
    ASSERT_TRUE(again_until([&] { touch(kCloudTabX, kCloudTabY); },
                            [&] { return kvod.err().find("main_3th.cur_cate = 3") != std::string::npos; }))
        << kvod.err().substr(0, 20000);
    ASSERT_TRUE(snaps.until([](int) {}, [&](const std::string& png) { return (shown_at(png, kTileBaseX, kTileBaseY) & 0xFFFFFF) != 0; },
                            "machine-cloud-stall-page.png"));
    // The tile queues its song; its transfer stalls after a third of it.
    ASSERT_TRUE(again_until([&] { touch(kTileX, kTileY); },
                            [&] { return peer.log().find("SongFiles?SongCode=") != std::string::npos; }, 4000, 30000))
        << peer.log();
    const std::string log = peer.log();
    const std::string no = log.substr(log.find("SongFiles?SongCode=") + 19, 8);
    ASSERT_TRUE(peer_wait_until([&] { return peer.log().find("GET /songs/" + no + ".mpg") != std::string::npos; }, 20000));
    const uint64_t stalled_from = plat_real_ms();
    ASSERT_TRUE(m.open_queue()) << kvod.out();
    // Said within the page's wait of ten seconds and its next refresh (and a few for the pictures),
    // long before the transfer gives up at a minute: pictures are taken until then, however many.
    constexpr uint64_t kStallSaidMs = 40000;
    const uint64_t opened = plat_real_ms() - stalled_from;
    EXPECT_TRUE(snaps.until([](int) {}, [&](const std::string& png) { return count_in(png, kWordL, kWordT, kWordR, kWordB, orange) >= 4; },
                            "machine-cloud-stalled.png", 1, opened < kStallSaidMs ? (int)(kStallSaidMs - opened) : 0))
        << "the row shows a stalled download as running";
    EXPECT_LT(plat_real_ms() - stalled_from, kStallSaidMs);
    // The transfer gives up at its limit; the next tries fail at once, each wait longer.
    peer.say("cloud fault /songs/" + no + ".mpg 500");
    EXPECT_TRUE(kvod.wait_for_log("cloud song " + no + " failed: tried again in 5 s", 90000)) << kvod.err().substr(0, 20000);
    // Said by the panel's next refresh: pictures are taken for half a minute, however many.
    EXPECT_TRUE(snaps.until([](int) {},
                            [&](const std::string& png) {
                                return count_in(png, kWordL, kWordT, kWordR, kWordB, light_red) >= 4 &&
                                       count_in(png, kNoticeL, kNoticeT, kNoticeR, kNoticeB, light_red) >= 20;
                            },
                            "machine-cloud-retry.png", 1, 30000))
        << "the row does not say when the failed song is tried again";
    EXPECT_NE(kvod.err().find("cloud download: no byte for 6"), std::string::npos);
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
}

bool yellow(uint32_t p) { return channel(p, 16) > 0xA0 && channel(p, 8) > 0xA0 && channel(p, 0) < 0x60; }
bool whitish(uint32_t p) { return channel(p, 16) > 0xC0 && channel(p, 8) > 0xC0 && channel(p, 0) > 0xC0; }

// Two songs wait in the download queue of a machine whose only disk has 1000 MB free: the queue
// panel lists them (it does not say for ever that the song list is updating), the first waits,
// and its second line says that the disk is too full and how much a download needs.
TEST(CloudSongMachine, WithNoDiskRoomTheQueueListsItsSongsAndSaysWhatADownloadNeeds) {
    CloudMachine m(2);
    ASSERT_TRUE(m.ready(2));
    m.root.write("/mnt/vod_tolm/vexo_download_list.txt", m.offered);
    ASSERT_TRUE(m.start({"--disk-space", "/mnt/net1:1000:20000"})) << m.kvod->err();
    KvodProcess& kvod = *m.kvod;
    Snapshots& snaps = *m.snaps;
    ASSERT_TRUE(peer_wait_until([&] { return m.peer_saw("/CheckLogin.svc/CheckDriverLogin"); }, 60000)) << m.peer.log();
    ASSERT_TRUE(m.open_queue()) << kvod.out();
    EXPECT_TRUE(snaps.until([](int) {},
                            [&](const std::string& png) {
                                return count_in(png, kNoticeL, kNoticeT, kNoticeR, kNoticeB, yellow) >= 40 &&
                                       count_in(png, kWordL, kWordT, kWordR, kWordB, whitish) >= 4 &&
                                       count_in(png, kWordL, kWordT + 66, kWordR, kWordB + 66, whitish) >= 4;
                            },
                            "machine-cloud-no-disk-room.png", 30, 0))
        << "the queue's songs and why they wait are not shown";
    EXPECT_FALSE(m.peer_saw("SongFiles?SongCode=")) << "a song was fetched without room";
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
}

// The service answers with the address of a file of no song type: the song is tried once, then
// leaves the download queue with its line in the log, and the thread goes on to the next song.
TEST(CloudSongMachine, ASongOfNoSongTypeIsTriedOnceAndLeavesTheQueue) {
    TestRoot root;
    ASSERT_EQ(system(demo_songs_command(root.dir()).c_str()), 0);
    const std::string offered = offer_cloud_songs(root, 2);
    ASSERT_EQ(offered.size(), 2 * kRecord);
    const std::string first = offered.substr(0, 8), second = offered.substr(kRecord, 8);
    PeerTool peer(root.dir(), {"--cloud-list", root.host("/mnt/vod_tolm/song_vexo_diff_app.txt")});
    ASSERT_TRUE(peer.ready());
    const auto peer_saw = [&](const std::string& what) { return peer.log().find(what) != std::string::npos; };
    std::string url;
    ASSERT_TRUE(peer_wait_until([&] {
        const std::string log = peer.log();
        const size_t at = log.find("cloud at ");
        if (at != std::string::npos) url = log.substr(at + 9, log.find(';', at) - at - 9);
        return !url.empty();
    }, 10000));
    peer.say("cloud answer /SongFile.svc/SongFiles 2 Url=" + url + "/songs/song.exe Filesize=10");
    ASSERT_TRUE(peer_wait_until([&] { return peer_saw("done: cloud answer"); }, 10000)) << peer.log();
    KvodProcess kvod({"--root", root.dir()});
    ASSERT_TRUE(peer_wait_until([&] { return peer_saw("/Information.svc/GetInformations"); }, 60000)) << peer.log();

    // A tablet puts the songs into the download queue, one after the other.
    PeerTablet tablet(root.dir());
    ASSERT_TRUE(tablet.ok());
    for (const std::string& no : {first, second}) {
        SCOPED_TRACE(no);
        EXPECT_EQ(tablet.request(14, PeerTablet::Bytes(no.begin(), no.end())), (PeerTablet::Bytes{4, 0, 0x8B, 14}));
        EXPECT_TRUE(kvod.wait_for_log("cloud song " + no + " dropped from the download queue", 60000))
            << kvod.err().substr(kvod.err().size() > 20000 ? kvod.err().size() - 20000 : 0);
    }
    EXPECT_EQ(count_of(peer.log(), "SongFiles?SongCode=" + first), 1u) << peer.log();
    EXPECT_EQ(peer.log().find("GET /songs/song.exe"), std::string::npos);
    EXPECT_EQ(root.read("/mnt/vod_tolm/vexo_download_list.txt").size(), 0u);
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
}
}  // namespace
