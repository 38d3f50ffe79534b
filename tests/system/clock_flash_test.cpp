// The whole machine at start-up: the front panel's serial number becomes the MAC block of the
// board flash, and a clock without a date gets the default one.
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>

#include "platform/peers/peer_common.h"
#include "platform/peers/peer_panel.h"
#include "system/kvod_process.h"

namespace fs = std::filesystem;

TEST(KvodStartUp, TheSerialNumberReachesTheFlashAndAnEmptyClockGetsTheDefault) {
    TestRoot root;
    PeerPanel peer(root.dir());
    peer.set_identity("123456789", "K58", 2, 1);
    const uint8_t no_date[7] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    peer.set_clock(no_date);
    ASSERT_EQ(peer.start(), 0);
    KvodProcess kvod({"--root", root.dir()});
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 30000)) << kvod.err();
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);

    const std::string flash = root.read("/var/flash/brcm0.img");
    ASSERT_GE(flash.size(), 0x80100u);
    const std::string block = flash.substr(0x80000, 256);
    std::string want(256, '\0');
    want[7] = '\x84';
    for (int entry = 0; entry < 8; entry++) want.replace(12 + 8 * entry, 6, "\x4A\x31\x23\x45\x67\x89");
    want[140] = want[141] = '\x1C';
    EXPECT_EQ(block, want);
    EXPECT_NE(kvod.out().find("BCM_Driver_VER is: BRCM-H1.00"), std::string::npos);

    uint8_t clock[7];
    peer.clock(clock);
    EXPECT_EQ(PeerPanel::Bytes(clock, clock + 7), (PeerPanel::Bytes{0x00, 0x00, 0x12, 0x01, 0x04, 0x07, 0x10}));
    peer.stop();
}
