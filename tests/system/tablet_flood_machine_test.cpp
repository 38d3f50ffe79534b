// Another host on the machine's network sends the tablet service every command byte with a
// payload of random bytes, one after another, then floods it with 30 000 such datagrams, while a
// tablet asks what the machine is as its application does (again every half second until it is
// answered). The tablet is answered within seconds of the flood; the machine lives on without a
// sanitizer report and shuts down cleanly.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <cstdio>
#include <random>
#include <string>

#include "platform/host/plat_net.h"
#include "platform/peers/peer_common.h"
#include "platform/peers/peer_panel.h"
#include "platform/peers/peer_tablet.h"
#include "support/test_root.h"
#include "system/kvod_process.h"
#include "system/touch_peer.h"

namespace fs = std::filesystem;

namespace {
using Bytes = PeerTablet::Bytes;
using Clock = std::chrono::steady_clock;
const Bytes kTolm = {0x08, 0x00, 0x8B, 0xF8, 'T', 'O', 'L', 'M'};

// A request of the command with up to 40 random bytes behind it.
Bytes random_request(std::mt19937& rng, uint8_t cmd) {
    Bytes payload(rng() % 41);
    for (uint8_t& b : payload) b = (uint8_t)rng();
    return PeerTablet::frame(cmd, payload);
}

// The machine's answer to command 248 for this host, other replies passed over; false when none
// came within timeout_ms.
bool answered_248(PeerTablet& host, int timeout_ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (auto now = Clock::now(); now < until; now = Clock::now()) {
        const int left = (int)std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
        const Bytes reply = host.receive(left);
        if (reply == kTolm) return true;
        if (reply.empty()) return false;
    }
    return false;
}

std::string tail_of(const std::string& log) { return log.substr(log.size() > 20000 ? log.size() - 20000 : 0); }
}  // namespace

TEST(TabletFloodMachine, EveryCommandByteThenAFloodAndATabletIsStillAnswered) {
    const std::string root = root_with_classic_skins();
    ASSERT_EQ(system(demo_songs_command(root).c_str()), 0);
    PeerPanel panel(root);
    ASSERT_EQ(panel.start(), 0);
    PeerTablet tablet(root), flood(root, PLAT_NET_TABLET2_HOST);
    ASSERT_TRUE(tablet.ok() && flood.ok());
    KvodProcess kvod({"--root", root});
    ASSERT_TRUE(peer_wait_until([&] { return kvod.out().find("Bind 7603 Sussess") != std::string::npos; }, 60000));
    ASSERT_TRUE(kvod.wait_for_log("(player_build_chain): g_play_path = /mnt/net1/song/1/20/1200", 60000));
    std::mt19937 rng(114);

    // Every command byte, each followed by command 248, whose answer tells that the command
    // before it was carried out.
    for (int cmd = 0; cmd < 256; cmd++) {
        ASSERT_TRUE(flood.send(random_request(rng, (uint8_t)cmd)));
        if (cmd != 248) {
            ASSERT_TRUE(flood.send(PeerTablet::frame(248)));
        }
        ASSERT_TRUE(answered_248(flood, 20000)) << "command " << cmd << "\n" << tail_of(kvod.err()) << "\n---- out\n" << tail_of(kvod.out());
    }

    for (int i = 0; i < 30000; i++) flood.send(random_request(rng, (uint8_t)i));
    const auto flooded = Clock::now();
    bool answered = false;
    while (!answered && Clock::now() - flooded < std::chrono::seconds(60)) {
        tablet.send(PeerTablet::frame(248));
        answered = answered_248(tablet, 500);
    }
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - flooded).count();
    EXPECT_TRUE(answered);
    EXPECT_LT(waited, 3000) << "the tablet waited " << waited << " ms";
    printf("the tablet was answered %lld ms after the flood\n", (long long)waited);

    EXPECT_TRUE(no_fault_in(kvod.err()));
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    EXPECT_TRUE(no_fault_in(kvod.err()));
    EXPECT_TRUE(in_order(kvod.err(), {"catch signal signo = 15", "Cleanup", "EXIT"}));
    fs::remove_all(root);
}
