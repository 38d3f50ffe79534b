// The whole machine against its serial peers: the front panel gives it its serial number and
// receives the start-up commands; the peer tool of scripts/run carries keys to it.
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/peers/peer_common.h"
#include "platform/peers/peer_panel.h"
#include "system/kvod_process.h"

namespace fs = std::filesystem;
using Bytes = PeerPanel::Bytes;

namespace {
// A machine root of its own (the peers need it before kvod starts).
struct Root {
    Root() {
        char tmpl[] = "/tmp/kvod-peers-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    ~Root() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string dir;
};
}  // namespace

TEST(KvodWithPeers, SerialNumberArrivesNamesTheMachineFilesAndStartUpCommandsReachTheFrontPanelInOrder) {
    Root root;
    PeerPanel peer(root.dir);
    peer.set_identity("123456789", "K58", 2, 1);
    ASSERT_EQ(peer.start(), 0);
    fs::create_directories(root.dir + "/mnt/vod_tolm");  // the data directory of a machine
    KvodProcess kvod({"--root", root.dir});
    auto has_a7 = [&] {
        for (const Bytes& c : peer.commands())
            if (c == Bytes{0xA7}) return true;
        return false;
    };
    ASSERT_TRUE(peer_wait_until(has_a7, 30000)) << kvod.err();
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);

    EXPECT_NE(kvod.out().find("SN:123456789 ==================="), std::string::npos);
    EXPECT_NE(kvod.err().find("front panel K58-2.1, SN 123456789"), std::string::npos);
    // The per-machine settings files carry the serial number the front panel gave.
    for (const char* name : {"basicsetting123456789.dat", "setup123456789.dat"})
        EXPECT_TRUE(fs::exists(root.dir + "/mnt/vod_tolm/" + name)) << name;
    EXPECT_FALSE(fs::exists(root.dir + "/mnt/vod_tolm/basicsetting000000000.dat"));
    // The identity request, the equaliser preset and 0xA7, in this order (the clock's
    // commands may come between them).
    std::vector<Bytes> seen;
    for (const Bytes& c : peer.commands()) {
        if (c[0] == 0xA0 || c[0] == 0xA7) seen.push_back(c);
        if (c[0] == 0xB5) seen.push_back(Bytes(c.begin(), c.begin() + std::min<size_t>(c.size(), 5)));
    }
    EXPECT_EQ(seen, (std::vector<Bytes>{{0xA0},
                                        {0xB5, 0x01, 0x41, 0x04, 0x09},
                                        {0xB5, 0x02, 0x41, 0x0E, 0x04},
                                        {0xB5, 0x03, 0x41, 0x13, 0x04},
                                        {0xB5, 0x06, 0x71, 0x81},
                                        {0xB5, 0x06, 0x71, 0x99},
                                        {0xB5, 0x06, 0x71, 0xB1},
                                        {0xB5, 0x06, 0x71, 0xCC},
                                        {0xB5, 0x06, 0x71, 0xE5},
                                        {0xA7}}));
}

TEST(KvodWithPeers, ThePeerToolOfScriptsRunAnswersAndCarriesKeys) {
    Root root;
    std::string log = root.dir + ".peer.log", fifo = root.dir + "/var/run/peer.fifo";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string bin = KVOD_PEER_BINARY;
    std::vector<std::string> args = {bin, "--root", root.dir, "--sn", "555000111"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t peer = -1;
    ASSERT_EQ(posix_spawn(&peer, bin.c_str(), &fa, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    ASSERT_TRUE(peer_wait_until([&] { return fs::exists(fifo) && fs::is_symlink(root.dir + "/dev/ttyS2"); }, 10000));

    KvodProcess kvod({"--root", root.dir});
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 30000)) << kvod.err();
    std::ofstream(fifo) << "ir 0x0E\n";
    EXPECT_TRUE(kvod.wait_for_log("Box_IR = 0x0e", 10000));
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    kill(peer, SIGTERM);
    int status = 0;
    waitpid(peer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_NE(kvod.out().find("SN:555000111"), std::string::npos);
    std::string said = read_host_file(log);
    fs::remove(log);
    EXPECT_NE(said.find("front panel <- A0\n"), std::string::npos) << said;
    EXPECT_NE(said.find("front panel <- B5 06 71 E5\n"), std::string::npos);
    EXPECT_NE(said.find("front panel <- A7\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(root.dir + "/dev/ttyS2"));  // the peer took its lines away
}
