// The whole machine on the generated 3-D skin: a guest opens the service panel's "My Favorite"
// and logs in as member 123456 on the ten-key dialog; the bar's delete button opens the deletion
// panel and a press outside closes it.
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "platform/peers/peer_panel.h"
#include "support/test_root.h"
#include "system/kvod_process.h"
#include "system/three_d_demo.h"
#include "system/touch_peer.h"

namespace fs = std::filesystem;

namespace {
// The generated bar's service and delete buttons, the service panel's "My Favorite" icon and a
// spot of the panel's background.
constexpr int kServiceX = 736 + 31, kServiceY = 652 + 31;
constexpr int kDeleteX = 802 + 31, kDeleteY = 652 + 31;
constexpr int kFavoriteIconX = 332 + 58, kFavoriteIconY = 224 + 50;
constexpr int kPanelX = 292 + 30, kPanelY = 160 + 150;
constexpr uint32_t kPanelColour = 0xFF182438;
// The favourites page's back key; the main page's log-out badge of a logged-in member.
constexpr int kPageBackX = 1010 + 75, kPageBackY = 565 + 25;
constexpr int kBadgeX = 1152, kBadgeY = 75;
constexpr uint32_t kBadgeFace = 0xFF7E7D32;
// The deletion panel's face, left of its rows.
constexpr int kDelPanelX = 240 + 8, kDelPanelY = 110 + 250;
constexpr uint32_t kDelPanelFace = 0xFF2FA0A0;

TEST(FavouritesMachine, ServicePanelLoginLogsTheMemberInAndTheBarOpensTheDeletionPanel) {
    ThreeDMachine m;
    ASSERT_TRUE(m.ready());
    const std::string& root = m.root;
    PeerPanel& panel = m.panel;
    KvodProcess& kvod = m.kvod;
    Snapshots snaps{kvod};
    const auto panel_shown = [](const std::string& png) { return shown_at(png, kPanelX, kPanelY) == kPanelColour; };
    const bool opened = snaps.until([&](int k) { if (k % 3 == 0) tap(panel, kServiceX, kServiceY); }, panel_shown,
                                    "machine-favourites-service-panel.png");
    if (!opened) {
        kvod.signal(SIGTERM);
        kvod.wait();
        FAIL() << "the service panel did not open; " << kvod.scratch() << "\n" << kvod.err().substr(0, 20000);
    }
    tap(panel, kFavoriteIconX, kFavoriteIconY);
    ASSERT_TRUE(snaps.until([](int) {}, ten_keys::shown, "machine-favourites-login.png", 10));
    ten_keys::type(panel, "123456");
    tap(panel, ten_keys::kOkX, ten_keys::kOkY);
    // The member's favourites page, its back key drawn where the dialog was.
    EXPECT_TRUE(snaps.until([](int) {}, [&](const std::string& png) {
        return !ten_keys::shown(png) && (shown_at(png, kPageBackX, kPageBackY) & 0xFFFFFF) != 0;
    }, "machine-favourites-page.png", 20));
    // The member is logged in: back on the main page (through the favourites page's back key)
    // its log-out badge shows.
    const auto member_badge = [](const std::string& png) { return shown_at(png, kBadgeX, kBadgeY) == kBadgeFace; };
    EXPECT_TRUE(snaps.until([&](int k) { if (k % 6 == 5) tap(panel, kPageBackX, kPageBackY); }, member_badge,
                            "machine-favourites-member-logged-in.png", 40));
    tap(panel, kDeleteX, kDeleteY);
    const auto del_shown = [](const std::string& png) { return shown_at(png, kDelPanelX, kDelPanelY) == kDelPanelFace; };
    EXPECT_TRUE(snaps.until([&](int k) { if (k % 4 == 3) tap(panel, kDeleteX, kDeleteY); }, del_shown,
                            "machine-deletion-panel.png", 12));
    ASSERT_EQ(panel.send_screen_touch(100, 300, 0x81), 0);  // a press outside closes it
    usleep(300000);
    ASSERT_EQ(panel.send_screen_touch(100, 300, 0x84), 0);
    EXPECT_TRUE(snaps.until([](int) {}, [&](const std::string& png) { return !del_shown(png); },
                            "machine-deletion-panel-closed.png", 10));
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    fs::remove_all(root);
}
}  // namespace
