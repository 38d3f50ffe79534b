// The whole machine on the generated 3-D skin, kvod-peer playing the touch panel: a guest opens
// the download-queue panel from the common bar's cloud-queue button, looks at both views
// through their tabs, and closes the panel by a press beside it; the page below comes back.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "platform/peers/peer_common.h"
#include "support/test_pictures.h"
#include "support/test_root.h"
#include "system/demo_fonts.h"
#include "system/kvod_process.h"
#include "system/peer_tool.h"
#include "system/touch_peer.h"

namespace fs = std::filesystem;

namespace {
// Where the generated skin puts what the guest touches (centres): the bar's cloud-queue button
// (14, right of the wider ordered-songs button) and the panel's two tabs.
constexpr int kBarY = 652 + 31;
constexpr int kCloudX = 10 + 66 * 14 + 48 + 31;
constexpr int kTabY = 80 + 22, kQueueTabX = 210 + 95, kDoneTabX = 410 + 95;
// A point of the panel's foot, below the main page's turning pictures and above the bar.
constexpr int kLookX = 700, kLookY = 630;
constexpr const char* kToggled = "[VGA_3th_Cloud_Iint_order]";

TEST(CloudPanelMachine, TheGuestOpensBothViewsAndClosesThePanel) {
    TestRoot root;
    ASSERT_TRUE(link_demo_fonts(root.dir(), "fnt*.txt"));
    place_build_tree(KVOD_TEST_SKIN, root.dir() + "/mnt/vod_tolm/vexo");
    PeerTool peer(root.dir());
    ASSERT_TRUE(peer.ready());
    KvodProcess kvod({"--root", root.dir(), "--snapshot-dir", "snaps"});
    Snapshots snaps{kvod};
    const auto touch = [&](int x, int y) {
        peer.say("press " + std::to_string(x) + " " + std::to_string(y));
        peer.say("release " + std::to_string(x) + " " + std::to_string(y));
    };
    const auto toggled = [&] { return count_of(kvod.out() + kvod.err(), kToggled); };
    const auto looks_like = [&](const std::string& than) {
        return [&, than](const std::string& png) { return shown_at(png, kLookX, kLookY) == shown_at(than, kLookX, kLookY); };
    };
    const auto still = [](int) {};
    const auto keep = [&](const char* name) {
        const std::string png = snaps.take();
        if (!png.empty()) fs::copy_file(png, test_picture_path(name), fs::copy_options::overwrite_existing);
        return png;
    };
    ASSERT_TRUE(kvod.wait_for_log("switch to 3th vga", 30000)) << kvod.err();
    ASSERT_TRUE(kvod.wait_for_log("render_mode=10", 30000));
    const std::string before = keep("machine-cloud-panel-before.png");
    ASSERT_FALSE(before.empty());

    // The bar takes a press only after it has seen a release since it started, and none while
    // the main page's pictures are still turning in (longer on a busy host): the guest taps
    // again when a tap did nothing.
    const bool opened = again_until([&] { touch(kCloudX, kBarY); }, [&] { return toggled() >= 1; });
    ASSERT_TRUE(opened) << kvod.err();
    // Once it has slid in, the panel's foot covers the page.
    std::string queue_view;
    for (int k = 0; k < 30 && queue_view.empty(); k++) {
        const std::string png = snaps.take();
        ASSERT_FALSE(png.empty());
        if (shown_at(png, kLookX, kLookY) != shown_at(before, kLookX, kLookY)) queue_view = png;
    }
    ASSERT_FALSE(queue_view.empty());
    fs::copy_file(queue_view, test_picture_path("machine-cloud-panel-queue.png"), fs::copy_options::overwrite_existing);

    touch(kDoneTabX, kTabY);
    touch(kQueueTabX + 1, kTabY + 1);  // a report after the tab's, to know it was taken
    ASSERT_TRUE(peer_wait_until([&] { return kvod.err().find("i = 1") != std::string::npos; }, 20000))
        << kvod.err();
    touch(kDoneTabX, kTabY);
    ASSERT_TRUE(snaps.until(still, [&](const std::string& png) { return !looks_like(queue_view)(png); },
                            "machine-cloud-panel-completed.png"));

    // A press beside the panel closes it.
    touch(100, 300);
    ASSERT_TRUE(peer_wait_until([&] { return toggled() >= 2; }, 20000)) << kvod.out();
    ASSERT_TRUE(snaps.until(still, looks_like(before), "machine-cloud-panel-closed.png"));
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
}
}  // namespace
