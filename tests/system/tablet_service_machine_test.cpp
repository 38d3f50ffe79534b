// The tablet service of the demo machine under what a room's network brings: a tablet's requests
// that pile up while the main loop is held are all answered, and guesses of the setup password
// from many hosts are bounded together.
#include <gtest/gtest.h>
#include <csignal>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "net/tablet/palm.h"
#include "platform/host/plat_net.h"
#include "platform/host/plat_random.h"
#include "platform/peers/peer_common.h"
#include "platform/peers/peer_tablet.h"
#include "support/test_root.h"
#include "support/text_count.h"
#include "system/kvod_process.h"

namespace {
using Bytes = PeerTablet::Bytes;

// The demo machine, running until the tablet service has answered its first request.
class TabletServiceMachine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(system(demo_songs_command(root.dir()).c_str()), 0);
        root.write(PLAT_RANDOM_FIXED_FILE, "0x00012340\n");  // pairing code 04321
        ASSERT_TRUE(tablet.ok());
        kvod = std::make_unique<KvodProcess>(std::vector<std::string>{"--root", root.dir()});
        ASSERT_TRUE(peer_wait_until([&] { return kvod->out().find("Bind 7603 Sussess") != std::string::npos; }, 60000))
            << kvod->err();
        // An operator set the setup password (the machine's serial number names the file).
        for (const auto& e : std::filesystem::directory_iterator(root.host("/mnt/vod_tolm"))) {
            const std::string name = e.path().filename().string();
            if (name.rfind("basicsetting", 0) == 0)
                root.write("/mnt/vod_tolm/password" + name.substr(12, name.size() - 12 - 4) + ".dat", "314159");
        }
        pair(tablet);
        ASSERT_EQ(tablet.request(248), (Bytes{0x08, 0x00, 0x8B, 0xF8, 'T', 'O', 'L', 'M'}));
    }
    void TearDown() override {
        kvod->signal(SIGTERM);
        EXPECT_EQ(kvod->wait(), 0);
        EXPECT_TRUE(no_fault_in(kvod->err()));
    }
    // Where tablets must pair, the host types the code the TV shows.
    static void pair(PeerTablet& host) {
        if (!palm_pairing_required()) return;
        ASSERT_EQ(host.request(11), (Bytes{0x04, 0x00, 0x8B, 11}));
        ASSERT_EQ(host.request(12, {'0', '4', '3', '2', '1'}), (Bytes{0x05, 0x00, 0x8B, 12, 1}));
    }

    TestRoot root;
    PeerTablet tablet{root.dir()};
    std::unique_ptr<KvodProcess> kvod;
};
}  // namespace

// The main loop is held (the process stopped, as by a long pass) while the tablet sends three
// requests: the next pass reads all three, and each is answered.
TEST_F(TabletServiceMachine, ThreeRequestsThatArriveInOnePassAreAllAnswered) {
    kvod->signal(SIGSTOP);
    for (uint8_t cmd : {248, 241, 243}) ASSERT_TRUE(tablet.send(PeerTablet::frame(cmd)));
    kvod->signal(SIGCONT);
    std::multiset<uint8_t> codes;
    for (int i = 0; i < 3; i++) {
        const Bytes reply = tablet.receive(5000);
        if (reply.size() < 4) break;
        codes.insert(reply[3]);
    }
    EXPECT_EQ(codes, (std::multiset<uint8_t>{0xF8, 0xF1, 0xF2}));
}

// Twelve hosts of the room's network each guess the setup password once: the machine then checks
// no stranger's password for a minute, not even the right one from a host that never guessed,
// and says so once in its log while the guessing goes on. The operator's tablet, which gave the
// right password before, keeps its way in; only failures with its address close its check.
TEST_F(TabletServiceMachine, GuessesOfTheSetupPasswordFromManyHostsAreBoundedTogether) {
    const std::string password = "314159";
    const Bytes right(password.begin(), password.end()), wrong = {'0', '0', '0', '0', '0', '0'};
    ASSERT_NE(right, wrong);
    EXPECT_EQ(tablet.request(13, right), (Bytes{0x05, 0x00, 0x8B, 13, 1}));
    std::vector<std::unique_ptr<PeerTablet>> guessers;
    for (int host = 20; host < 32 + 8; host++) {
        guessers.push_back(std::make_unique<PeerTablet>(root.dir(), host));
        ASSERT_TRUE(guessers.back()->ok());
        pair(*guessers.back());
    }
    for (size_t i = 0; i < 12; i++) EXPECT_EQ(guessers[i]->request(13, wrong), (Bytes{0x05, 0x00, 0x8B, 13, 0})) << i;
    for (size_t i = 12; i < 19; i++) EXPECT_EQ(guessers[i]->request(13, wrong), (Bytes{0x05, 0x00, 0x8B, 13, 0})) << i;
    EXPECT_EQ(guessers[19]->request(13, right), (Bytes{0x05, 0x00, 0x8B, 13, 0})) << "checked during the pause";
    EXPECT_EQ(tablet.request(13, right), (Bytes{0x05, 0x00, 0x8B, 13, 1})) << "the operator's tablet shut out by strangers";
    EXPECT_EQ(occurrences(kvod->err(), "wrong tries from the network within a minute"), 1u) << kvod->err();
    for (int i = 0; i < PALM_UNTOKENED_TRIES; i++) EXPECT_EQ(tablet.request(13, wrong), (Bytes{0x05, 0x00, 0x8B, 13, 0})) << i;
    const Bytes unchecked = tablet.request(13, right);
    ASSERT_EQ(unchecked.size(), 5u + PALM_TOKEN_SIZE) << "not checked after its own failures, and a token for its address";
    EXPECT_EQ(unchecked[4], 0);
    EXPECT_EQ(kvod->err().find(password), std::string::npos) << "the password went to the log";
}

// A host sends wrong passwords with the operator's tablet's address, far more than any of the
// machine's bounds lets through, before and after the machine starts again: the operator's
// tablet, which gives back the token the machine's unchecked answer brings, is let in at once.
TEST_F(TabletServiceMachine, AHostSendingWithTheOperatorsAddressDoesNotKeepItOut) {
    const std::string password = "314159";
    ASSERT_EQ(tablet.check_password(password), (Bytes{0x05, 0x00, 0x8B, 13, 1}));
    PeerTablet spoofer(root.dir(), PLAT_NET_TABLET_HOST, true);
    ASSERT_TRUE(spoofer.ok());
    for (int start = 0; start < 2; start++) {
        SCOPED_TRACE(start == 0 ? "first start" : "after a restart");
        if (start == 1) {
            kvod->signal(SIGTERM);
            ASSERT_EQ(kvod->wait(), 0);
            kvod = std::make_unique<KvodProcess>(std::vector<std::string>{"--root", root.dir()});
            ASSERT_TRUE(peer_wait_until([&] { return kvod->out().find("Bind 7603 Sussess") != std::string::npos; }, 60000))
                << kvod->err();
            pair(tablet);
        }
        // 120 wrong passwords, each answered to the tablet.
        for (int i = 0; i < 120; i++) {
            ASSERT_TRUE(spoofer.send(PeerTablet::frame(13, {'0', '0', '0', '0', '0', '0'})));
            const Bytes reply = tablet.receive(3000);
            ASSERT_GE(reply.size(), 5u) << i;
            ASSERT_EQ(Bytes(reply.begin() + 2, reply.begin() + 5), (Bytes{0x8B, 13, 0})) << i;
        }
        EXPECT_EQ(tablet.check_password(password), (Bytes{0x05, 0x00, 0x8B, 13, 1}));
    }
    EXPECT_EQ(kvod->err().find(password), std::string::npos) << "the password went to the log";
}