// The flood guard's block of a tablet's own address, timed by the machine's clock in its lines.
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "net/tablet/palm.h"
#include "platform/host/plat_net.h"
#include "platform/peers/peer_tablet.h"
#include "support/text_count.h"
#include "system/flooded_room.h"
#include "system/kvod_process.h"

namespace {
using Bytes = PeerTablet::Bytes;
using Clock = std::chrono::steady_clock;

// Junk datagrams (no frame: nothing is answered) from a host of the root's network, from a socket
// of its own beside the host's tablet, as fast as they go until blocked() (looked at every hundred)
// or a minute passed; the count sent.
long long burst_until(const std::string& root, int host, const std::function<bool()>& blocked) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in self{}, machine{};
    self.sin_family = machine.sin_family = AF_INET;
    self.sin_addr.s_addr = plat_net_root_address(root.c_str(), host);
    machine.sin_port = htons(PALM_RECV_PORT);
    machine.sin_addr.s_addr = plat_net_root_address(root.c_str(), PLAT_NET_MACHINE_HOST);
    if (fd < 0 || bind(fd, (const sockaddr*)&self, sizeof self) != 0) {
        if (fd >= 0) close(fd);
        return 0;
    }
    uint8_t junk[6] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    iovec iov{junk, sizeof junk};
    std::vector<mmsghdr> msgs(100);
    for (mmsghdr& m : msgs) {
        m.msg_hdr.msg_name = &machine;
        m.msg_hdr.msg_namelen = sizeof machine;
        m.msg_hdr.msg_iov = &iov;
        m.msg_hdr.msg_iovlen = 1;
    }
    long long sent = 0;
    for (const auto until = Clock::now() + std::chrono::minutes(1); !blocked() && Clock::now() < until;) {
        const int n = sendmmsg(fd, msgs.data(), (unsigned)msgs.size(), 0);
        sent += n > 0 ? n : 0;
    }
    close(fd);
    return sent;
}
}  // namespace

// Bursts of junk from a tablet's own address (a host behind the same NAT, or one that spoofs it),
// as many as the machine needs to take it for a flood, then silence: what the tablet asks is
// dropped while its block lasts, which the machine's clock says is five seconds, and answered
// within a second of the block's end, though nothing it sent passed meanwhile. A second tablet
// blocked two seconds later stays blocked when the first is let in, for its own five seconds and
// no longer.
TEST(TabletFloodMachine, ABlockedAddressIsLetBackInWhenItsFiveSecondsAreOver) {
    FloodedRoom room(0);
    ASSERT_NO_FATAL_FAILURE(room.start());
    const std::string root = room.root.dir();
    KvodProcess& kvod = *room.kvod;
    PeerTablet second(root, PLAT_NET_TABLET2_HOST);
    ASSERT_TRUE(second.ok());
    if (palm_pairing_required()) {
        ASSERT_EQ(second.request(11), (Bytes{0x04, 0x00, 0x8B, 11}));
        ASSERT_EQ(second.request(12, {'0', '4', '3', '2', '1'}), (Bytes{0x05, 0x00, 0x8B, 12, 1}));
    }
    struct Blocked {
        Blocked(PeerTablet* t, int h) : tablet(t), host(h) {}
        PeerTablet* tablet;
        int host;
        size_t blocks = 0, lifts = 0;  // its lines in the log before this block
        bool answered = false, lifted_first = false;  // answered at all; its block's end logged by then
        long long blocked_ms = -1, lifted_ms = -1;    // the machine's clock at the block and at its end
        std::optional<Clock::time_point> lift_seen;  // when the test first saw its block's end logged
        long long after_lift_ms = 0;  // from then to the answer, or to the test's end (0: not seen first)
    };
    // Bursts from the tablets' addresses (the second after a pause), each until it is seen blocked;
    // then each tablet asks every quarter second until it is answered.
    auto run = [&](std::vector<Blocked> tablets, int pause_ms) {
        for (size_t i = 0; i < tablets.size(); i++) {
            Blocked& t = tablets[i];
            if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
            const std::string address = address_text(root, t.host);
            t.blocks = occurrences(kvod.err(), blocked_line(address));
            t.lifts = occurrences(kvod.err(), lifted_line(address));
            const long long sent = burst_until(root, t.host, [&] { return occurrences(kvod.err(), blocked_line(address)) > t.blocks; });
            printf("%s: blocked after %lld datagrams\n", address.c_str(), sent);
        }
        const auto start = Clock::now();
        for (bool left = true; left && Clock::now() - start < std::chrono::seconds(20);) {
            left = false;
            for (Blocked& t : tablets) {
                if (t.answered) continue;
                left = true;
                const std::string lifted = lifted_line(address_text(root, t.host));
                if (!t.lift_seen && occurrences(kvod.err(), lifted) > t.lifts) t.lift_seen = Clock::now();
                t.tablet->send(PeerTablet::frame(248));
                if (!answered_248(*t.tablet, 250)) continue;
                t.answered = true;
                // The line is written before the filter lets the address in: it is there by now.
                t.lifted_first = occurrences(kvod.err(), lifted) > t.lifts;
                if (t.lift_seen) t.after_lift_ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - *t.lift_seen).count();
            }
        }
        const std::string log = kvod.err();
        for (Blocked& t : tablets) {
            if (!t.answered && t.lift_seen) t.after_lift_ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - *t.lift_seen).count();
            const std::string address = address_text(root, t.host);
            t.blocked_ms = clock_of(log, blocked_line(address), t.blocks);
            t.lifted_ms = clock_of(log, lifted_line(address), t.lifts);
        }
        return tablets;
    };
    // The checks of each tablet's block.
    auto check = [](const Blocked& t) {
        SCOPED_TRACE("host " + std::to_string(t.host));
        printf("host %d: blocked at %lld ms, heard again at %lld ms of the machine's clock; answered %lld ms after the test saw it\n",
               t.host, t.blocked_ms, t.lifted_ms, t.after_lift_ms);
        EXPECT_TRUE(t.answered) << "never let back in";
        EXPECT_TRUE(t.lifted_first) << "answered before its block ended";
        ASSERT_GE(t.blocked_ms, 0) << "no time in the block's line";
        ASSERT_GE(t.lifted_ms, 0) << "the block's end not logged";
        EXPECT_GE(t.lifted_ms - t.blocked_ms, (long long)PALM_FLOOD_BLOCK_MS) << "the block was cut short";
        EXPECT_LT(t.lifted_ms - t.blocked_ms, (long long)PALM_FLOOD_BLOCK_MS + 1000) << "the block outlasted its time";
        EXPECT_LT(t.after_lift_ms, 1000) << "not answered within a second of its block's end";
    };

    for (const Blocked& t : run({{&room.tablet, PLAT_NET_TABLET_HOST}}, 0)) check(t);
    const std::vector<Blocked> two = run({{&room.tablet, PLAT_NET_TABLET_HOST}, {&second, PLAT_NET_TABLET2_HOST}}, 2000);
    for (const Blocked& t : two) check(t);
    EXPECT_GE(two[1].lifted_ms - two[0].lifted_ms, 1000) << "the second block ended with the first";

    EXPECT_TRUE(no_fault_in(kvod.err()));
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
}
