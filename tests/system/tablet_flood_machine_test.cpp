// Floods of the tablet service. Another host on the machine's network sends every command byte
// with a payload of random bytes, one after another, then floods it with 30 000 such datagrams,
// while a tablet asks what the machine is as its application does (again every half second until
// it is answered): the tablet is answered within seconds of the flood. A hundred hosts flood it
// at a room network's rate with orders the cloud cannot take, garbage and requests that cost the
// machine time: a tablet asking at a tablet's pace has its every question answered within a
// second and its orders taken, and is never taken for a flood; so it is beside one host flooding
// at a wire's rate. The machine lives on without a sanitizer report and shuts down cleanly.
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <cstdio>
#include <netinet/in.h>
#include <random>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/host/plat_net.h"
#include "platform/peers/peer_common.h"
#include "platform/peers/peer_tablet.h"
#include "support/test_root.h"
#include "support/text_count.h"
#include "system/kvod_process.h"
#include "net/tablet/palm.h"
#include "system/flooded_room.h"
#include "system/touch_peer.h"

namespace fs = std::filesystem;

namespace {
using Bytes = PeerTablet::Bytes;
using Clock = std::chrono::steady_clock;

// A request of the command with up to 40 random bytes behind it.
Bytes random_request(std::mt19937& rng, uint8_t cmd) {
    Bytes payload(rng() % 41);
    for (uint8_t& b : payload) b = (uint8_t)rng();
    return PeerTablet::frame(cmd, payload);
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

namespace {
// What the flooding hosts send, in turn: two download-queue orders (command 14) of songs the
// cloud does not offer, bytes of no frame, and a request that costs the machine time without
// changing what plays (the status, the lists and charts, a microphone step).
Bytes flood_datagram(std::mt19937& rng, int i) {
    static const uint8_t kCostly[] = {17, 19, 21, 241, 243, 244, 245, 246, 247, 248, 106, 107, 110, 111, 112, 113};
    if (i % 4 == 2) {
        Bytes junk(4 + rng() % 40);
        for (uint8_t& b : junk) b = (uint8_t)rng();
        return junk;
    }
    if (i % 4 == 3) return PeerTablet::frame(kCostly[rng() % sizeof kCostly], {(uint8_t)(1 + rng() % 8)});
    const std::string no = "9" + std::to_string(1000000 + rng() % 9000000);
    return PeerTablet::frame(14, Bytes(no.begin(), no.end()));
}
}  // namespace

TEST(TabletFloodMachine, AHundredHostsFloodAndATabletIsAnsweredWithinASecond) {
    FloodedRoom room(100);  // the flooding hosts are not paired
    ASSERT_NO_FATAL_FAILURE(room.start());
    const TestRoot& root = room.root;
    PeerTablet& tablet = room.tablet;
    FloodHosts& hosts = room.hosts;
    KvodProcess& kvod = *room.kvod;
    const std::string queue_file = root.host("/mnt/vod_tolm/vexo_download_list.txt");
    const auto queue_written = [&] {
        std::error_code ec;
        return fs::last_write_time(queue_file, ec);
    };
    const auto queue_before = queue_written();

    // About 5 000 datagrams a second for six seconds, fifty every 10 ms, from host to host.
    constexpr int kFloodMs = 6000, kEvery = 10, kBurst = 50;
    std::atomic<bool> flooding{true};
    std::thread flood([&] {
        std::mt19937 rng(123);
        size_t host = 0;
        auto next = Clock::now();
        for (int round = 0; round < kFloodMs / kEvery; round++) {
            for (int i = 0; i < kBurst; i++, host++) hosts.send(host, flood_datagram(rng, i));
            next += std::chrono::milliseconds(kEvery);
            std::this_thread::sleep_until(next);  // the flood's pace
        }
        flooding = false;
    });
    const TabletAsked asked = ask_at_a_tablets_pace(tablet, flooding);
    flood.join();
    printf("the tablet asked %d times under the flood, %d unanswered within a second, the slowest answer %lld ms; %d of %d "
           "orders taken\n",
           asked.asked, asked.unanswered, asked.slowest_ms, asked.taken, asked.orders);
    EXPECT_GE(asked.seconds, kFloodMs / 1000 - 1) << "the tablet did not ask throughout the flood";
    EXPECT_EQ(asked.silent_seconds(), std::vector<int>{}) << "seconds of the flood in which the tablet had no answer";
    EXPECT_EQ(asked.unanswered, 0) << tail_of(kvod.err());
    EXPECT_EQ(asked.taken, asked.orders) << "the tablet's orders were not answered within a second";
    EXPECT_EQ(occurrences(kvod.err(), blocked_line(address_text(root.dir(), PLAT_NET_TABLET_HOST))), 0u)
        << "the tablet was taken for a flood";
    tablet.drain();
    const Bytes list = tablet.request(243);
    bool listed = false;
    for (size_t at = 4; at + 8 <= list.size(); at += 8) listed = listed || std::string(list.begin() + at, list.begin() + at + 8) == "00012345";
    EXPECT_TRUE(listed) << "the tablet's order is not in the ordered list";
    EXPECT_EQ(queue_written(), queue_before) << "the flood's orders were written to the queue's file";

    EXPECT_TRUE(no_fault_in(kvod.err()));
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    EXPECT_TRUE(in_order(kvod.err(), {"catch signal signo = 15", "Cleanup", "EXIT"}));
}

// One host floods the tablet service at up to a 100 Mbit wire's rate, 150 000 small datagrams a
// second as its sender can (queries that would each be answered, and bytes of no frame), for
// eight seconds: a tablet beside it asking at a tablet's pace is answered every time it asks what
// the machine is, in every second of the flood, and its orders are taken, each within a second.
// The host is blocked; the tablet never is.
TEST(TabletFloodMachine, OneHostAtTheWiresRateAndATabletIsAnswered) {
    FloodedRoom room(1);  // the flooding host is paired too: the worst case
    ASSERT_NO_FATAL_FAILURE(room.start());
    FloodHosts& host = room.hosts;
    KvodProcess& kvod = *room.kvod;

    // 150 datagrams every millisecond, sent in batches.
    constexpr int kFloodMs = 8000, kPerMs = 150;
    std::atomic<bool> flooding{true};
    std::atomic<long long> sent{0};
    std::thread flood([&] {
        std::vector<Bytes> batch;
        for (int i = 0; i < kPerMs; i++) batch.push_back(i % 2 == 0 ? PeerTablet::frame(248) : Bytes{0x11, 0x22, 0x33, 0x44, 0x55, 0x66});
        auto next = Clock::now();
        for (int ms = 0; ms < kFloodMs; ms++) {
            sent += host.send_batch(0, batch);
            next += std::chrono::milliseconds(1);
            std::this_thread::sleep_until(next);  // the flood's pace
        }
        flooding = false;
    });
    const auto started = Clock::now();
    const TabletAsked asked = ask_at_a_tablets_pace(room.tablet, flooding);
    flood.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    printf("one host flooded %lld datagrams in %.1f s (%.0f a second); the tablet asked %d times, %d unanswered within a "
           "second, the slowest answer %lld ms; %d of %d orders taken\n",
           sent.load(), seconds, sent.load() / seconds, asked.asked, asked.unanswered, asked.slowest_ms, asked.taken, asked.orders);
    // The rate the sender reaches is this host's, a figure printed above; what the test needs of
    // it is a flood, many times what the guard takes for one, which a slow two-core host holds.
    EXPECT_GT(sent.load() / seconds, 4.0 * PALM_FLOOD_RATE) << "no flood to judge the machine by";
    EXPECT_GE(asked.seconds, kFloodMs / 1000 - 1) << "the tablet did not ask throughout the flood";
    EXPECT_EQ(asked.silent_seconds(), std::vector<int>{}) << "seconds of the flood in which the tablet had no answer";
    EXPECT_EQ(asked.unanswered, 0) << tail_of(kvod.err());
    EXPECT_EQ(asked.taken, asked.orders);
    const std::string log = kvod.err();
    EXPECT_GE(occurrences(log, blocked_line(address_text(room.root.dir(), 100))), 1u) << "the flooding host was never blocked";
    EXPECT_EQ(occurrences(log, blocked_line(address_text(room.root.dir(), PLAT_NET_TABLET_HOST))), 0u)
        << "the tablet was taken for a flood";

    EXPECT_TRUE(no_fault_in(kvod.err()));
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    EXPECT_TRUE(in_order(kvod.err(), {"catch signal signo = 15", "Cleanup", "EXIT"}));
}
