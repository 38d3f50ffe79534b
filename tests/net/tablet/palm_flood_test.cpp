// The tablet service's flood guard on a real socket of the root's network: a flooding sender is
// dropped by the filter in the kernel for its five seconds and let in again when they are over,
// though nothing of it arrived meanwhile; a later block neither cuts an earlier one short nor
// outlasts its own five seconds.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "net/tablet/palm.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_net.h"
#include "support/manual_clock.h"
#include "support/test_root.h"

namespace {
// A UDP socket bound to a host of the root's network (port 0: any).
int udp_at(const TestRoot& root, int host, uint16_t port = 0) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = plat_net_root_address(root.dir().c_str(), host);
    if (fd >= 0 && bind(fd, (const sockaddr*)&a, sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

struct PalmFlood : ::testing::Test {
    TestRoot root;
    ManualClock clock{1000};
    int service = -1;
    sockaddr_in to{};

    void SetUp() override {
        palm_flood_reset();
        service = udp_at(root, PLAT_NET_MACHINE_HOST);
        ASSERT_GE(service, 0);
        socklen_t len = sizeof to;
        ASSERT_EQ(getsockname(service, (sockaddr*)&to, &len), 0);
    }
    void TearDown() override {
        close(service);
        palm_flood_reset();
    }
    // The sender's address seen sending PALM_FLOOD_RATE datagrams within this second.
    void flood_from(uint32_t address) {
        std::vector<sockaddr_in> from(PALM_FLOOD_RATE);
        for (sockaddr_in& f : from) f.sin_addr.s_addr = address;
        palm_flood_watch(service, from.data(), (int)from.size());
    }
    // Whether a datagram of the sender's socket reaches the service's socket (real time: the
    // kernel queues it at once or drops it).
    bool heard(int sender) {
        const char byte = 'x';
        if (sendto(sender, &byte, 1, 0, (const sockaddr*)&to, sizeof to) != 1) return false;
        pollfd p{service, POLLIN, 0};
        if (poll(&p, 1, 300) != 1) return false;
        char got;
        return recv(service, &got, 1, 0) == 1;
    }
    static void pass_ms(uint64_t ms) { plat_sleep_us(ms * 1000); }
};
}  // namespace

TEST_F(PalmFlood, ABlockLastsItsFiveSecondsWhateverArrivesMeanwhile) {
    const int a = udp_at(root, 50), b = udp_at(root, 51);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    const uint32_t a_at = plat_net_root_address(root.dir().c_str(), 50), b_at = plat_net_root_address(root.dir().c_str(), 51);

    ASSERT_TRUE(heard(a));
    flood_from(a_at);
    EXPECT_FALSE(heard(a)) << "the flooding sender is not dropped";
    EXPECT_TRUE(heard(b));
    EXPECT_EQ(palm_flood_lift(service, 60000), PALM_FLOOD_BLOCK_MS) << "the reader must wake when the block runs out";
    pass_ms(2000);
    flood_from(b_at);  // a second block, two seconds later
    EXPECT_EQ(palm_flood_lift(service, 60000), PALM_FLOOD_BLOCK_MS - 2000);
    pass_ms(PALM_FLOOD_BLOCK_MS - 2000 - 1);
    EXPECT_EQ(palm_flood_lift(service, 60000), 1u);
    EXPECT_FALSE(heard(a)) << "the block cut short";
    pass_ms(1);
    EXPECT_EQ(palm_flood_lift(service, 60000), 2000u);
    EXPECT_TRUE(heard(a)) << "the first block outlasts its five seconds";
    EXPECT_FALSE(heard(b)) << "the second block cut short by the first one's end";
    pass_ms(2000);
    EXPECT_EQ(palm_flood_lift(service, 60000), 60000u) << "nothing blocked";
    EXPECT_TRUE(heard(b)) << "the last block outlasts its five seconds";
    EXPECT_TRUE(heard(a));
    close(a);
    close(b);
}
