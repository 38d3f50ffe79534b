// The pad file service of the demo machine as a host on the room's network meets it: it reads the
// tablet's lists but none of the machine's secrets or settings, stores files only in the pads'
// folder and only up to their bounds, and silent or slow clients do not shut it for a tablet.
#include <gtest/gtest.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "net/pad/pad_service.h"
#include "net/tablet/palm.h"
#include "platform/host/plat_random.h"
#include "platform/peers/peer_common.h"
#include "platform/peers/peer_pad.h"
#include "platform/peers/peer_tablet.h"
#include "support/test_root.h"
#include "system/kvod_process.h"

namespace fs = std::filesystem;

namespace {
using Bytes = PeerPad::Bytes;
using Clock = std::chrono::steady_clock;
const std::string DIR = "/mnt/vod_tolm/";

Bytes bytes_of(const std::string& s) { return Bytes(s.begin(), s.end()); }
std::string text_of(const Bytes& b) { return std::string(b.begin(), b.end()); }

// The demo machine with the Wi-Fi files of a machine that joined a network, running until the
// pad service listens; the pad is the tablet's device (paired first where tablets must pair).
class PadServiceMachine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(system(demo_songs_command(root.dir()).c_str()), 0);
        root.write(PLAT_RANDOM_FIXED_FILE, "0x00012340\n");  // pairing code 04321
        root.write(DIR + "wpa_supplicant.conf", "network={\n ssid=\"room\"\n psk=\"wifi-secret-1\"\n}\n");
        root.write(DIR + "netpasswd", "room wifi-secret-2\n");
        kvod = std::make_unique<KvodProcess>(std::vector<std::string>{"--root", root.dir()});
        ASSERT_TRUE(kvod->wait_for_log("pad file service on port 7779", 60000)) << kvod->err();
        // An operator set the setup password (the machine's serial number names the file).
        const std::string basic = settings_file("basicsetting");
        serial = basic.substr(12, basic.size() - 12 - 4);
        root.write(DIR + "password" + serial + ".dat", "314159");
        ASSERT_TRUE(peer_wait_until([&] { return kvod->out().find("Bind 7603 Sussess") != std::string::npos; }, 60000));
        if (palm_pairing_required()) {
            PeerTablet tablet(root.dir());
            ASSERT_EQ(tablet.request(11), (PeerTablet::Bytes{0x04, 0x00, 0x8B, 11}));
            ASSERT_EQ(tablet.request(12, {'0', '4', '3', '2', '1'}), (PeerTablet::Bytes{0x05, 0x00, 0x8B, 12, 1}));
        }
    }
    void TearDown() override {
        kvod->signal(SIGTERM);
        EXPECT_EQ(kvod->wait(), 0);
        EXPECT_TRUE(no_fault_in(kvod->err()));
    }
    // The machine's files of a kind (name prefix) in the data directory, by name.
    std::string settings_file(const std::string& prefix) const {
        for (const auto& e : fs::directory_iterator(root.host(DIR)))
            if (e.path().filename().string().rfind(prefix, 0) == 0) return e.path().filename().string();
        return prefix;
    }

    TestRoot root;
    std::unique_ptr<KvodProcess> kvod;
    std::string serial;  // the machine's, in its settings files' names
    PeerPad pad{root.dir(), PLAT_NET_TABLET_HOST};
};
}  // namespace

TEST_F(PadServiceMachine, AHostReadsOnlyThePadsFilesAndStoresOnlyInTheirFolder) {
    const std::string basic = "basicsetting" + serial + ".dat", password = "password" + serial + ".dat",
                      setup = "setup.dat", serial_setup = "setup" + serial + ".dat";
    ASSERT_TRUE(root.exists(DIR + basic) && root.exists(DIR + password) && root.exists(DIR + setup) &&
                root.exists(DIR + serial_setup));
    const std::string song_list = root.read(DIR + "pad_song_vexo.txt");
    ASSERT_FALSE(song_list.empty());
    bool closed = false;
    EXPECT_EQ(text_of(pad.read("pad_song_vexo.txt", 0, 0, &closed, 20000)), song_list);
    EXPECT_TRUE(closed);
    for (const std::string& secret : {std::string("wpa_supplicant.conf"), std::string("netpasswd"), password, basic, setup,
                                      serial_setup, std::string("font/fnt48chs.txt")}) {
        closed = false;
        EXPECT_EQ(pad.read(secret, 0, 0, &closed).size(), 0u) << secret;
        EXPECT_TRUE(closed) << secret;
    }

    // Settings, catalogues and fonts are not written; a pad's file goes into its folder, within
    // its bound.
    const std::string noise(3000, '\x5A');
    for (const std::string& name : {setup, serial_setup, std::string("song_vexo_8.txt"), basic,
                                    std::string("font/fnt48chs.txt")}) {
        const bool existed = root.exists(DIR + name);
        const std::string before = existed ? root.read(DIR + name) : "";
        EXPECT_EQ(pad.store(PAD_CMD_WRITE, name, bytes_of(noise)), PeerPad::Refused) << name;
        EXPECT_EQ(root.exists(DIR + name), existed) << name;
        if (existed) {
            EXPECT_EQ(root.read(DIR + name), before) << name;
        }
    }
    const auto t0 = Clock::now();
    EXPECT_EQ(pad.store(PAD_CMD_WRITE, "pad/big.bin", Bytes((size_t)PAD_FILE_MAX + 4096, 7), 60000), PeerPad::Refused);
    printf("an upload over the bound refused after %lld ms\n",
           (long long)std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
    EXPECT_FALSE(root.exists(DIR + "pad/big.bin"));
    EXPECT_EQ(pad.store(PAD_CMD_WRITE, "pad/notes.txt", bytes_of("a pad's notes")), PeerPad::Stored);
    EXPECT_EQ(text_of(pad.read("pad/notes.txt", 0, 0)), "a pad's notes");
}

// Five connections that say nothing and one that sends its header a byte every half second:
// the tablet's read is answered within a second or two all the same, and the silent ones are
// dropped.
TEST_F(PadServiceMachine, SilentAndSlowClientsDoNotShutTheServiceForATablet) {
    const Bytes request = PeerPad::read_request("pad_song_vexo.txt", 0, 0);
    const int slow = pad.connect_service();
    ASSERT_GE(slow, 0);
    std::thread trickle([&] {
        for (size_t i = 0; i < request.size() && send(slow, &request[i], 1, MSG_NOSIGNAL) == 1; i++) usleep(500000);
    });
    int idle[PAD_CLIENT_SLOTS];
    for (int& fd : idle) ASSERT_GE(fd = pad.connect_service(), 0);
    const size_t expected = root.read(DIR + "pad_song_vexo.txt").size();
    long long worst_ms = 0;
    for (int i = 0; i < 3; i++) {
        const auto t0 = Clock::now();
        bool closed = false;
        EXPECT_EQ(pad.read("pad_song_vexo.txt", 0, 0, &closed, 20000).size(), expected) << i;
        EXPECT_TRUE(closed);
        worst_ms = std::max(worst_ms, (long long)std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
    }
    printf("the tablet's reads were answered within %lld ms\n", worst_ms);
    EXPECT_LT(worst_ms, PAD_REQUEST_DEADLINE_MS + 1500);
    for (int fd : idle) {
        EXPECT_TRUE(PeerPad::closed_by_machine(fd, 5000));
        close(fd);
    }
    EXPECT_TRUE(PeerPad::closed_by_machine(slow, 5000));
    trickle.join();
    close(slow);
}
