// The whole machine against its serial peers: the front panel gives it its serial number and
// receives the start-up commands; the peer tool of scripts/run carries keys to it.
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/host/plat_fs.h"
#include "platform/peers/peer_common.h"
#include "platform/peers/peer_panel.h"
#include "system/kvod_process.h"
#include "tools/catalogue_gen.h"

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

// Lets the machine start up (its last start-up command is 0xA7), then shuts it down.
void run_until_start_up_ends(KvodProcess& kvod, const PeerPanel& peer) {
    auto has_a7 = [&] {
        for (const Bytes& c : peer.commands())
            if (c == Bytes{0xA7}) return true;
        return false;
    };
    ASSERT_TRUE(peer_wait_until(has_a7, 30000)) << kvod.err();
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
}
}  // namespace

TEST(KvodWithPeers, SerialNumberArrivesNamesTheMachineFilesAndStartUpCommandsReachTheFrontPanelInOrder) {
    Root root;
    PeerPanel peer(root.dir);
    peer.set_identity("123456789", "K58", 2, 1);
    ASSERT_EQ(peer.start(), 0);
    fs::create_directories(root.dir + "/mnt/vod_tolm");  // the data directory of a machine
    KvodProcess kvod({"--root", root.dir});
    run_until_start_up_ends(kvod, peer);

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
    // The machine sends its last start-up command after the main loop begins; the peer's reader
    // may print it a little later than the machine ends, so the log is awaited before the peer stops.
    const char* lines[] = {"front panel <- A0\n", "front panel <- B5 06 71 E5\n", "front panel <- A7\n",
                           "done: ir 0x0E\n"};
    auto all_said = [&] {
        const std::string now = read_host_file(log);
        return std::all_of(std::begin(lines), std::end(lines),
                           [&](const char* l) { return now.find(l) != std::string::npos; });
    };
    peer_wait_until(all_said, 10000);
    kill(peer, SIGTERM);
    int status = 0;
    waitpid(peer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_NE(kvod.out().find("SN:555000111"), std::string::npos);
    std::string said = read_host_file(log);
    fs::remove(log);
    for (const char* l : lines) EXPECT_NE(said.find(l), std::string::npos) << l << said;
    EXPECT_FALSE(fs::exists(root.dir + "/dev/ttyS2"));  // the peer took its lines away
}

// A new machine makes its sound settings files and sends the factory BBE setting, then the six
// microphone pairs, then the stored sound values, each command whole.
TEST(KvodWithPeers, StartUpSendsTheSoundSettingsAndMakesTheirFiles) {
    Root root;
    fs::create_directories(root.dir + "/mnt/vod_tolm");  // the machine's data directory
    PeerPanel peer(root.dir);
    peer.set_identity("987654321", "K58", 2, 1);
    ASSERT_EQ(peer.start(), 0);
    KvodProcess kvod({"--root", root.dir});
    run_until_start_up_ends(kvod, peer);

    const std::string data = root.dir + "/mnt/vod_tolm/";
    EXPECT_EQ(read_host_file(data + "BBE.dat"), std::string("\x01\x30\x00\x00\xFD\xFF\xFF\xFF\xFB\xFF\xFF\xFF", 12));
    EXPECT_EQ(read_host_file(data + "audio987654321.dat"), "0,0,4,4,4,3,5,4");
    const Bytes sent = peer.received(PeerPanel::FrontPanel);
    auto find = [&](const Bytes& seq) {
        auto it = std::search(sent.begin(), sent.end(), seq.begin(), seq.end());
        return it == sent.end() ? -1L : (long)(it - sent.begin());
    };
    const long bbe = find({0x82, 22, 0x83, 26, 0x84, 7, 0x85, 9, 0x86});
    const long mic = find({0xAE, 0xC4, 0xAB, 0x06, 0xAC, 0x09, 0xAE, 0xE0, 0xAE, 0x06, 0xAE, 0x5D});
    // Without a file the defaults: treble 0, bass 0, then the microphone defaults.
    const long values = find({0x83, 0, 0x82, 0, 0xAE, 0x04, 0xAF, 0x7C, 0xAE, 0x6C, 0xAE, 0xC6, 0xB0, 0x0C, 0xAB, 0x06});
    EXPECT_GE(bbe, 0);
    EXPECT_GT(mic, bbe);
    EXPECT_GT(values, mic);
}

TEST(KvodWithPeers, AStartKilledInsideAnEqualiserCommandDoesNotCostTheNextOneItsSerialNumber) {
    Root root;
    PeerPanel peer(root.dir);
    ASSERT_EQ(peer.start(), 0);
    // What a start killed in its first equaliser band left: the head and two coefficient bytes.
    const Bytes half{0xB5, 0x01, 0x41, 0x04, 0x09, 0x12, 0x34};
    {
        int fd = open((root.dir + "/dev/ttyS2").c_str(), O_WRONLY | O_NOCTTY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, half.data(), half.size()), (ssize_t)half.size());
        close(fd);
    }
    ASSERT_TRUE(peer.wait_for_received(PeerPanel::FrontPanel, half.size(), 5000));
    KvodProcess kvod({"--root", root.dir});
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 30000)) << kvod.err();
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);

    EXPECT_NE(kvod.out().find("SN:123456789"), std::string::npos) << kvod.out();
    for (const auto& e : fs::recursive_directory_iterator(root.dir))
        EXPECT_EQ(e.path().filename().string().find("000000000"), std::string::npos) << e.path();
    // The panel saw the old command closed, then the request on its own.
    const std::vector<Bytes> cmds = peer.commands();
    ASSERT_GE(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].size(), 25u);
    EXPECT_TRUE(std::equal(half.begin(), half.end(), cmds[0].begin()));
    EXPECT_EQ(cmds[1], Bytes{0xA0});
}

// A start killed after its first setup file and before the second, or before a rename: the
// next start makes the missing file as the clean start did and clears the temporaries.
TEST(KvodWithPeers, ARestartAfterAKilledFirstStartEndsLikeACleanOne) {
    Root root;
    PeerPanel peer(root.dir);
    ASSERT_EQ(peer.start(), 0);
    plat_set_root(root.dir.c_str());
    CatalogueShape shape;
    shape.data_songs = 50;
    make_catalogue(shape);
    const std::string data = root.dir + "/mnt/vod_tolm/";
    auto run = [&] {
        KvodProcess kvod({"--root", root.dir});
        ASSERT_TRUE(kvod.wait_for_log("enter main loop", 30000)) << kvod.err();
        kvod.signal(SIGTERM);
        EXPECT_EQ(kvod.wait(), 0);
    };
    run();
    const std::string older = read_host_file(data + "setup.dat");
    ASSERT_EQ(older.size(), read_host_file(data + "setup123456789.dat").size());
    ASSERT_TRUE(fs::exists(data + "pad_song_vexo.txt"));

    fs::remove(data + "setup.dat");
    std::ofstream(data + "pad_song_vexo.txt.tmp4194304") << std::string(1 << 20, 'x');
    // The sound file is whole and is not written again this start: its temporary goes anyway.
    ASSERT_TRUE(fs::exists(data + "audio123456789.dat"));
    std::ofstream(data + "audio123456789.dat.tmp4194305") << "0,0,1";
    run();
    EXPECT_EQ(read_host_file(data + "setup.dat"), older);
    EXPECT_FALSE(fs::exists(data + "pad_song_vexo.txt.tmp4194304"));
    EXPECT_FALSE(fs::exists(data + "audio123456789.dat.tmp4194305"));
}
