#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/display/plat_png.h"
#include "platform/peers/peer_cloud.h"
#include "platform/peers/peer_common.h"
#include "support/test_pictures.h"
#include "support/test_root.h"
#include "system/kvod_process.h"
#include "system/touch_peer.h"

namespace fs = std::filesystem;

namespace {
// The notice shown while a package is unpacked (the skins have none of their own).
std::string tip_picture() {
    const int32_t tip_rect[4] = {440, 300, 400, 120};
    std::string tip((const char*)tip_rect, sizeof tip_rect);
    const uint32_t tip_colour = 0xFF2E7D32u;
    for (int i = 0; i < 400 * 120; i++) tip.append((const char*)&tip_colour, 4);
    return tip;
}

// A raw 1280 x 720 picture of one colour.
std::string picture(uint32_t argb) {
    std::string raw;
    raw.reserve(1280 * 720 * 4);
    for (int i = 0; i < 1280 * 720; i++) raw.append((const char*)&argb, 4);
    return raw;
}
}  // namespace

// A package the cloud thread downloaded is unpacked at the next start: its pictures and videos
// replace the old ones, the videos get their suffix, and the package goes.
TEST(KvodAdvertisements, StartUpUnpacksTheDownloadedPackage) {
    TestRoot root;
    root.write("/mnt/vod_tolm/vexo/img_new/update_tip.pcx", tip_picture());
    root.write("/mnt/vod_tolm/cloud_ad_krpo/adv_pic1", "old");
    root.write("/pkg/adv_pic0", picture(0xFF1565C0u));
    root.write("/pkg/adv_video0", "video");
    const std::string command = "tar -cjf " + root.host("/mnt/vod_tolm/cloud_ad_krpo.tar.bz2") + " -C " +
                                root.host("/pkg") + " adv_pic0 adv_video0";
    ASSERT_EQ(std::system(command.c_str()), 0);

    KvodProcess kvod({"--root", root.dir()});
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 60000)) << kvod.err();
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    EXPECT_EQ(root.read("/mnt/vod_tolm/cloud_ad_krpo/adv_pic0").size(), 1280u * 720 * 4);
    EXPECT_TRUE(root.exists("/mnt/vod_tolm/cloud_ad_krpo/adv_video0.avi"));
    EXPECT_FALSE(root.exists("/mnt/vod_tolm/cloud_ad_krpo/adv_pic1"));
    EXPECT_FALSE(root.exists("/mnt/vod_tolm/cloud_ad_krpo.tar.bz2"));
    EXPECT_EQ(kvod.err().find("refused; the old advertisements stay"), std::string::npos);
}

namespace {
// The generated package: three captioned pictures (blue, green, red tints) and five clips.
const std::string kPackageDir = std::string(KVOD_TEST_SKIN) + "/cloud_ad";

// The colour channel that leads a tenth of the way in from the upper left corner of a picture
// (or of the area x, y, w, h of it): 'r', 'g', 'b', or 0 when none leads clearly.
char leading_channel(const std::string& png, int x = 0, int y = 0, int w = 0, int h = 0) {
    int pw = 0, ph = 0;
    std::vector<uint32_t> px;
    if (plat_png_read(png.c_str(), &pw, &ph, &px) != 0 || pw <= 0 || ph <= 0) return 0;
    if (w == 0) w = pw, h = ph;
    const uint32_t p = px[(size_t)(y + h / 10) * pw + x + w / 10];
    const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
    if (r > g + 40 && r > b + 40) return 'r';
    if (g > r + 40 && g > b + 40) return 'g';
    if (b > r + 40 && b > g + 40) return 'b';
    return 0;
}

std::string tv_of(const std::string& touch_png) {
    std::string tv = touch_png;
    tv.replace(tv.rfind("touch-"), 6, "tv-");
    return tv;
}

void keep_picture(const std::string& png, const std::string& name) {
    std::error_code ec;
    fs::copy_file(png, test_picture_path(name), fs::copy_options::overwrite_existing, ec);
}
}  // namespace

// The cloud announces advertisement version 2: the cloud thread fetches the package; at the next
// start it is unpacked and its first picture is the boot picture on both screens. A guest then
// opens the service panel's advertisement screen, which shows the package's pictures.
TEST(KvodAdvertisements, VersionTwoFromTheCloudIsFetchedUnpackedAndShown) {
    const std::string root = root_with_3d_skin();
    std::ofstream(root + "/mnt/vod_tolm/vexo/img_new/update_tip.pcx", std::ios::binary) << tip_picture();
    const std::string package = root + ".ad_v2.tar.bz2";
    // Packed from a copy of its own: tests beside it hard-link the build's files into their roots,
    // which tar would see as the files changing while it reads them.
    const std::string pack = "cp -r '" + kPackageDir + "' '" + root + ".ad' && tar -cjf '" + package + "' -C '" + root +
                             ".ad' adv_pic0 adv_pic1 adv_pic2 adv_video0 adv_video1 adv_video2 adv_video3 adv_video4";
    ASSERT_EQ(std::system(pack.c_str()), 0) << pack;
    // A drive with room, so that the cloud thread works.
    // (Drive 1's list directory is the data directory.)
    fs::create_directories(root + "/tmp");
    std::ofstream(root + "/tmp/mount_count") << "1";
    std::ofstream(root + "/mnt/vod_tolm/song_vexo.txt");
    PeerCloud cloud(root);
    ASSERT_EQ(cloud.start(), 0);
    cloud.serve_file("/ads/ad_v2.tar.bz2", package);
    cloud.answer("/Information.svc/GetInformations", 3,
                 {{"fVersion", "2"}, {"Url", cloud.url("/ads/ad_v2.tar.bz2")},
                  {"fRarLength", std::to_string(fs::file_size(package))}});
    const std::string installed = root + "/mnt/vod_tolm/cloud_ad_krpo.tar.bz2";
    {
        ThreeDMachine m(root);
        ASSERT_TRUE(m.ready()) << m.kvod.err();
        ASSERT_TRUE(peer_wait_until([&] { return fs::exists(installed); }, 60000)) << m.kvod.err().substr(0, 20000);
        EXPECT_EQ(fs::file_size(installed), fs::file_size(package));
        bool asked = false;
        for (const std::string& r : cloud.requests()) asked |= r.find("/Information.svc/GetInformations") != std::string::npos;
        EXPECT_TRUE(asked);
        m.kvod.signal(SIGTERM);
        EXPECT_EQ(m.kvod.wait(), 0);
    }

    // The restart unpacks it; the boot picture is the package's first (blue) on both screens.
    ThreeDMachine m(root);
    Snapshots snaps{m.kvod};
    // The touch screen shows the picture as it is, the TV scaled.
    const std::string first = read_host_file(kPackageDir + "/adv_pic0");
    ASSERT_EQ(first.size(), 1280u * 720 * 4);
    const auto word_at = [&](int x, int y) {
        uint32_t w;
        memcpy(&w, first.data() + ((size_t)y * 1280 + x) * 4, 4);
        return w;
    };
    // The boot picture stands from the start-up's first screens until the main page comes, all
    // before kvod says it is ready: the snapshots begin once its surfaces exist (its snapshot
    // handler is in place before its start-up logs anything).
    ASSERT_TRUE(m.kvod.wait_for_log("g_surface_TV = ", 30000)) << m.kvod.err();
    std::string boot;
    for (int k = 0; k < 200 && boot.empty(); k++) {
        const bool looping = m.kvod.err().find("enter main loop") != std::string::npos;
        const std::string png = snaps.take();
        if (!png.empty() && shown_at(png, 128, 72) == word_at(128, 72) && shown_at(png, 640, 600) == word_at(640, 600) &&
            leading_channel(tv_of(png)) == 'b')
            boot = png;
        if (looping) break;
    }
    ASSERT_FALSE(boot.empty()) << "the boot picture was not seen; " << m.kvod.err().substr(0, 20000);
    keep_picture(boot, "machine-adv-boot-touch.png");
    keep_picture(tv_of(boot), "machine-adv-boot-tv.png");
    ASSERT_TRUE(m.ready()) << m.kvod.err();
    EXPECT_TRUE(fs::exists(root + "/mnt/vod_tolm/cloud_ad_krpo/adv_video4.avi"));
    EXPECT_FALSE(fs::exists(installed));

    // Service panel, advertisement icon (slot 9): the window shows one of the package's pictures.
    ASSERT_TRUE(open_service_panel(m.panel, snaps, "machine-adv-service-panel.png")) << m.kvod.err().substr(0, 20000);
    const std::string below = snaps.take();
    tap(m.panel, 824 + 58, 348 + 50);
    // Inside the window's frame, above the caption.
    const setup_layout::Area& w = guest_layout::kAdvWindow;
    EXPECT_TRUE(snaps.until([](int) {}, [&](const std::string& png) { return leading_channel(png, w.x, w.y, w.w, w.h) != 0; },
                            "machine-adv-screen.png", 20));
    // The page's strip and common bar go on running: the screen stays between them.
    EXPECT_TRUE(page_kept_around_band(snaps.last, below, guest_layout::kAdvPanel));
    m.kvod.signal(SIGTERM);
    EXPECT_EQ(m.kvod.wait(), 0);
    fs::remove_all(root);
    fs::remove_all(root + ".ad");
    fs::remove(package);
}

// A new user's demo machine: the service panel's advertisement screen shows the pictures of the
// package the demo root holds where start-up leaves a downloaded one, not the notice that there
// is none.
TEST(KvodAdvertisements, TheDemoRootsAdvertisementScreenShowsItsPictures) {
    DemoRootCopy demo;
    ASSERT_TRUE(demo.copied);
    ThreeDMachine m(demo.root);
    Snapshots snaps{m.kvod, 0, {}};
    ASSERT_TRUE(m.ready()) << m.kvod.err().substr(0, 20000);
    ASSERT_TRUE(open_service_panel(m.panel, snaps, "demo-adv-service-panel.png")) << m.kvod.err().substr(0, 20000);
    tap(m.panel, 824 + 58, 348 + 50);
    const setup_layout::Area& w = guest_layout::kAdvWindow;
    EXPECT_TRUE(snaps.until([](int) {}, [&](const std::string& png) { return leading_channel(png, w.x, w.y, w.w, w.h) != 0; },
                            "demo-adv-screen.png", 20));
    m.kvod.signal(SIGTERM);
    EXPECT_EQ(m.kvod.wait(), 0);
}
