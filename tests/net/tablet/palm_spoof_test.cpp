// A host of the room's network sends wrong setup passwords with the operator's tablet's address,
// once a second for days, through the tablet service's own socket, while the machine starts
// again each day: the operator's tablet is let in each time it asks, and a host that guesses from
// its own address, where it sees the answers, has at most a hundred guesses checked a day.
#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "net/tablet/tablet_rig.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_net.h"
#include "platform/peers/peer_tablet.h"
#include "support/manual_clock.h"
#include "support/test_root.h"

namespace {
using Bytes = PeerTablet::Bytes;

// Checks of the setup password: each reads the password file once.
int g_checks;  // the test's thread only
void count_check(const char* path) {
    if (strncmp(path, "/mnt/vod_tolm/password", 22) == 0) g_checks++;
}

struct PalmSpoof : TabletRig {
    void SetUp() override {
        TabletRig::SetUp();
        char path[64];
        snprintf(path, sizeof path, "/mnt/vod_tolm/password%s.dat", SN);
        root.write(path, "314159");
        init_udp_sock_palm();
        ASSERT_GE(socket_receive_palm, 0);
        plat_fs_set_open_hook(count_check);
    }
    void TearDown() override {
        plat_clock_set_manual_yield(true);
        plat_fs_set_open_hook(nullptr);
        close(socket_receive_palm);
        socket_receive_palm = -1;
        TabletRig::TearDown();
    }
    static Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }
    // A wrong password of the n-th guess.
    static Bytes guess(int n) {
        char digits[8];
        snprintf(digits, sizeof digits, "%06d", 500000 + n % 400000);
        return text(digits);
    }
    // The operator types the password on a tablet that gives back what an unchecked answer
    // brings behind it: whether it was let in.
    static bool operator_asks(PeerTablet& tablet) {
        tablet.drain();
        Bytes typed = text("314159");
        for (int round = 0; round < 2; round++) {
            if (!tablet.send(PeerTablet::frame(13, typed))) return false;
            if (!arrives()) return false;
            receive_udp_data_palm();
            const Bytes reply = tablet.receive(1000);
            if (reply.size() < 5 || reply[3] != 13) return false;
            if (reply[4] == 1) return true;
            typed.insert(typed.end(), reply.begin() + 5, reply.end());  // nothing behind: nothing to give back
        }
        return false;
    }
};

TEST_F(PalmSpoof, ABorrowedAddressKeepsNeitherTheOperatorOutNorAGuesserIn) {
    constexpr uint64_t kDay = 24 * 3600;
    constexpr int kDays = 2, kOperatorEvery = 3600, kGuessEvery = 10;
    ManualClock clock(1000);
    plat_clock_set_manual_yield(false);  // one thread: a sleep need not give the processor away
    PeerTablet tablet(root.dir());
    PeerTablet guesser(root.dir(), PLAT_NET_TABLET2_HOST);
    PeerTablet spoofer(root.dir(), PLAT_NET_TABLET_HOST, true);
    ASSERT_TRUE(tablet.ok() && guesser.ok() && spoofer.ok());
    ASSERT_TRUE(operator_asks(tablet)) << "the operator's tablet gives the password once";
    int spoofed = 0, guessed = 0, asked = 0, let_in = 0;
    std::vector<int> guesses_checked(kDays), spoofs_checked(kDays);
    for (int day = 0; day < kDays; day++) {
        if (day > 0) palm_pairing_reset();  // the machine starts again each day
        for (uint64_t s = 0; s < kDay; s++) {
            const uint64_t at_ms = 1000 + (day * kDay + s) * 1000;
            plat_sleep_us((at_ms - plat_clock_ms()) * 1000);
            int before = g_checks;
            ASSERT_TRUE(spoofer.send(PeerTablet::frame(13, guess(spoofed++))));
            ASSERT_TRUE(arrives());
            receive_udp_data_palm();
            spoofs_checked[day] += g_checks - before;
            if (s % kGuessEvery == 5) {
                before = g_checks;
                ASSERT_TRUE(guesser.send(PeerTablet::frame(13, guess(guessed++))));
                ASSERT_TRUE(arrives());
                receive_udp_data_palm();
                guesses_checked[day] += g_checks - before;
                ASSERT_EQ(guesser.receive(1000), (Bytes{0x05, 0x00, 0x8B, 13, 0}));
            }
            if (s % kOperatorEvery == 1800) {
                plat_sleep_us(500 * 1000);
                asked++;
                const uint64_t asked_ms = plat_clock_ms();
                const bool in = operator_asks(tablet);
                EXPECT_TRUE(in) << "day " << day << ", second " << s;
                let_in += in;
                EXPECT_LT(plat_clock_ms() - asked_ms, 60u * 1000) << "answered within a minute";
            }
        }
    }
    EXPECT_EQ(let_in, asked);
    EXPECT_EQ(asked, kDays * 24);
    for (int day = 0; day < kDays; day++) {
        EXPECT_LE(guesses_checked[day], 100) << "day " << day;
        EXPECT_GT(guesses_checked[day], 0) << "day " << day;
        // The borrowed address's own guesses are checked, but their answers go to the tablet.
        EXPECT_LE(spoofs_checked[day], 10) << "day " << day;
    }
    std::printf("operator let in %d of %d; guesses checked a day %d, %d; borrowed-address tries checked %d, %d\n", let_in,
                asked, guesses_checked[0], guesses_checked[1], spoofs_checked[0], spoofs_checked[1]);
}

// What a token proves: that its sender sees what is answered to the address, lately. A token
// given back from another address, more than two minutes on or after a restart is no token: the
// try counts as one with the password alone, which the address's failures keep unchecked.
TEST_F(PalmSpoof, ATokenServesItsOwnAddressForTwoMinutesOfOneStart) {
    const uint32_t tablet = htonl(0x7F000002), other = htonl(0x7F000003);
    root.write(PALM_TRUSTED_FILE, "127.0.0.2\n127.0.0.3\n");
    ManualClock clock(1000);
    auto try_with = [](uint32_t sender, Bytes typed, const Bytes& token = {}) {
        typed.insert(typed.end(), token.begin(), token.end());
        return palm_password_try(typed.data(), (int)typed.size(), sender);
    };
    // Wrong tries with the address alone until such tries go unchecked.
    auto borrow = [&](uint32_t sender) {
        for (int i = 0; i < PALM_UNTOKENED_TRIES; i++) ASSERT_EQ(try_with(sender, guess(i)).right, 0);
    };
    const Bytes right = text("314159");
    struct Case {
        const char* name;
        uint32_t from;
        uint64_t later_s;
        bool restart;
        int right;
    } cases[] = {
        {"given back at once", tablet, 0, false, 1},
        {"given back in the next minute", tablet, 119, false, 1},
        {"given back two minutes on", tablet, 120, false, 0},
        {"given back from another trusted address", other, 0, false, 0},
        {"given back after a restart", tablet, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        palm_pairing_reset();
        plat_sleep_us((60000 - plat_clock_ms() % 60000) * 1000);  // a minute begins
        borrow(tablet);
        borrow(other);
        const PalmPasswordAnswer unchecked = try_with(tablet, right);
        ASSERT_EQ(unchecked.right, 0);
        ASSERT_TRUE(unchecked.with_token);
        plat_sleep_us(c.later_s * 1000 * 1000);
        if (c.restart) {
            palm_pairing_reset();
            borrow(tablet);
        }
        const PalmPasswordAnswer a = try_with(c.from, right, Bytes(unchecked.token, unchecked.token + PALM_TOKEN_SIZE));
        EXPECT_EQ(a.right, c.right);
        EXPECT_EQ(a.with_token, c.right == 0) << "an unchecked try brings the address's token";
    }
}

// A host that took the tablet's address (the tablet gone, its address handed on) sees every
// answer and gives every token back: it still has no more than the address's hundred guesses
// checked a day.
TEST_F(PalmSpoof, AHostHoldingTheAddressHasTheTabletsHundredADay) {
    ManualClock clock(1000);
    PeerTablet holder(root.dir());
    ASSERT_TRUE(holder.ok());
    char address[INET_ADDRSTRLEN];
    const in_addr a{holder.address()};
    ASSERT_NE(inet_ntop(AF_INET, &a, address, sizeof address), nullptr);
    root.write(PALM_TRUSTED_FILE, std::string(address) + "\n");
    auto ask = [&](const Bytes& typed) {
        EXPECT_TRUE(holder.send(PeerTablet::frame(13, typed)));
        EXPECT_TRUE(arrives());
        receive_udp_data_palm();
        return holder.receive(1000);
    };
    const int before = g_checks;
    for (int n = 0; n < 24 * 60 * 12; n++) {  // every five seconds for a day
        Bytes typed = guess(n);
        const Bytes reply = ask(typed);
        ASSERT_GE(reply.size(), 5u);
        if (reply.size() > 5) {
            typed.insert(typed.end(), reply.begin() + 5, reply.end());
            ask(typed);
        }
        plat_sleep_us(5 * 1000 * 1000);
    }
    EXPECT_EQ(g_checks - before, 100);
}
}  // namespace
