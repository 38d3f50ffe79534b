// The whole machine on the generated 3-D skin: an operator opens the touch setup from the
// service panel, types the default password, passes the system information to the setup home
// and leaves with the exit button; the page under setup comes back as it was, and remote keys
// typed meanwhile are dropped. On the demo root a new user finds the same way.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/display/plat_png.h"
#include "platform/peers/peer_panel.h"
#include "system/kvod_process.h"
#include "system/main_page_seen.h"
#include "system/touch_peer.h"
#include "tools/skin_setup_layout.h"

namespace fs = std::filesystem;
using namespace setup_layout;

namespace {
// The pixels of a grid over the area the setup screens covered.
std::vector<uint32_t> covered(const std::string& png) {
    int w = 0, h = 0;
    std::vector<uint32_t> px, out;
    if (plat_png_read(png.c_str(), &w, &h, &px) != 0 || w != 1280 || h != 720) return out;
    for (int y = kTabPanel.y; y < kTabPanel.y + kTabPanel.h; y += 16)
        for (int x = kTabPanel.x; x < kTabPanel.x + kTabPanel.w; x += 16) out.push_back(px[(size_t)y * 1280 + x]);
    return out;
}
double alike(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.empty() || a.size() != b.size()) return 0;
    size_t same = 0;
    for (size_t i = 0; i < a.size(); i++) same += a[i] == b[i];
    return (double)same / (double)a.size();
}

// A new user's demo machine starts the 3-D skin, whose service panel leads to the touch setup.
TEST(TouchSetupMachine, TheDemoRootsServicePanelLeadsToTheTouchSetup) {
    DemoRootCopy demo;
    ASSERT_TRUE(demo.copied);
    ThreeDMachine m(demo.root);
    Snapshots snaps{m.kvod, 0, {}};
    ASSERT_TRUE(m.ready()) << m.kvod.err().substr(0, 20000);
    const std::string missing = open_touch_setup_home(m.panel, snaps, "demo-setup");
    EXPECT_EQ(missing, "") << m.kvod.err().substr(0, 20000);
    m.kvod.signal(SIGTERM);
    EXPECT_EQ(m.kvod.wait(), 0);
}

TEST(TouchSetupMachine, ThePasswordLeadsThroughTheSystemInformationToTheSetupHomeAndExitPutsThePageBack) {
    const std::string root = root_with_3d_skin();
    // The touch font, so that the screens' labels and messages show.
    ASSERT_TRUE(make_touch_fonts(root));
    ThreeDMachine m(root);
    ASSERT_TRUE(m.ready()) << m.stop("not ready");
    PeerPanel& panel = m.panel;
    KvodProcess& kvod = m.kvod;
    Snapshots snaps{kvod};
    const auto stop = [&](const std::string& what) { return m.stop(what); };
    // The page at rest before setup, where the setup screens will lie: the carousel drawn (its
    // middle card over the black of the start) and still.
    std::vector<uint32_t> page, last;
    ASSERT_TRUE(snaps.until([](int) {},
                            [&](const std::string& png) {
                                std::vector<uint32_t> now = covered(png);
                                const bool rest = alike(now, last) > 0.99 && (shown_at(png, 640, 250) & 0xFFFFFF) != 0;
                                last = now;
                                page = now;
                                return rest;
                            },
                            "machine-setup-page-before.png"))
        << stop("the page did not settle");
    const std::string page_png = snaps.last;
    const std::string missing = open_touch_setup_home(panel, snaps, "machine-setup");
    ASSERT_EQ(missing, "") << stop(missing);
    const std::string home = snaps.take();
    EXPECT_LT(alike(covered(home), page), 0.5) << "setup covers the page";
    // The setup keeps above the common bar (and below the strip).
    EXPECT_TRUE(page_kept_around_band(home, page_png, kTabPanel));
    // Remote keys typed while the setup is open (the machine reads the first one): the setup
    // ignores the remote, and they do not act once it has closed.
    const size_t typed = kvod.err().size();
    ASSERT_EQ(panel.send(PeerPanel::FrontPanel, {0x8A, 0x02, 0x8A, 0x02, 0x8A, 0x02}), 0);
    ASSERT_TRUE(peer_wait_until([&] { return kvod.err().find("Box_IR = 0x02", typed) != std::string::npos; }, 10000))
        << stop("the keys were not read");
    tap(panel, kTabExit.cx(), kTabExit.cy());
    // The page as before, or its carousel whole: the idle page beneath the setup goes on
    // exchanging its icons' pictures every few seconds.
    double back = 0;
    EXPECT_TRUE(snaps.until([](int) {},
                            [&](const std::string& png) {
                                back = alike(covered(png), page);
                                return back > 0.95 || carousel_drawn(png);
                            },
                            "machine-setup-left.png", 20))
        << "the page under setup is back: " << back << " of the spots as before";
    EXPECT_NE(kvod.err().find("Memory size "), std::string::npos);
    // A key typed now acts; those typed during the setup never did.
    panel.send_remote_key(0x03);
    EXPECT_TRUE(peer_wait_until([&] { return kvod.err().find("IR_KEY = 0x03,", typed) != std::string::npos; }, 10000));
    EXPECT_EQ(count_of(kvod.err(), "IR_KEY = 0x02,", typed), 0u);
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    fs::remove_all(root);
}
}  // namespace
