// The key box's identity probe over a real line at real time: the answer takes its bytes' time
// and the reader's, and the probe waits for it within a limit; the replay of a learned code.
#include <gtest/gtest.h>

#include "core/serial/key_box.h"
#include "core/setup.h"
#include "support/serial_links.h"

namespace {
TEST(KeyBox, TheProbeSeesAnAnsweringBoxAndGivesUpOnASilentOneWithinItsLimit) {
    SerialLinks links;
    g_basic_setting.peripheral_device = '3';
    links.peer.set_box_sn(0x12, 0x34);
    // The peer answers from a thread of this process, which a loaded machine can hold back for
    // longer than the board's box ever takes: the answering tries get a wide slack.
    const unsigned slack = g_key_box_probe_slack_ms;
    g_key_box_probe_slack_ms = 2000;
    for (int i = 0; i < 5; i++) {  // every time, not by luck of the scheduler
        Box_SN[0] = Box_SN[1] = 0;
        ASSERT_TRUE(key_box_probe()) << "try " << i;
        EXPECT_EQ(Box_SN[0], 0x12);
        EXPECT_EQ(Box_SN[1], 0x34);
    }
    g_key_box_probe_slack_ms = slack;
    links.peer.set_box_sn(0, 0);  // answers, but without an identity
    const uint64_t t0 = plat_clock_ms();
    EXPECT_FALSE(key_box_probe());
    const uint64_t took = plat_clock_ms() - t0;
    EXPECT_GE(took, (uint64_t)g_key_box_probe_slack_ms);
    EXPECT_LT(took, 500u);
    EXPECT_EQ(links.peer.received(PeerPanel::KeyBox), Bytes(6, 0x90));
    g_basic_setting.peripheral_device = 0;
}

TEST(KeyBox, ALearnedCodeGoesOutBehindItsCommand) {
    SerialLinks links(false);
    const unsigned char code[4] = {0xA1, 0x00, 0xFF, 0x7E};
    key_box_send_code(code);
    ASSERT_TRUE(links.peer.wait_for_received(PeerPanel::KeyBox, 5, 5000));
    EXPECT_EQ(links.peer.received(PeerPanel::KeyBox), (Bytes{0xD6, 0xA1, 0x00, 0xFF, 0x7E}));
}

TEST(KeyBox, TheLinkSpeedFollowsThePeripheralSetting) {
    for (const auto& [setting, baud] : {std::pair<char, int>{'2', 9600}, {'3', 57600}, {'1', 19200}, {'0', 19200}}) {
        g_basic_setting.peripheral_device = setting;
        EXPECT_EQ(key_box_baud(), baud) << setting;
    }
    g_basic_setting.peripheral_device = 0;
}
}  // namespace
