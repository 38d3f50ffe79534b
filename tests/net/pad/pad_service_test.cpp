// The pad file service against a pad client on the root's loopback addresses: reads, writes and
// appends in the data directory, the names it refuses, its five slots, a stalled upload and
// the stop.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

#include "core/setup.h"
#include "net/pad/pad_service.h"
#include "net/tablet/palm.h"
#include "platform/host/plat_net.h"
#include "platform/peers/peer_pad.h"
#include "support/manual_clock.h"
#include "support/test_root.h"
#include "support/wait_real.h"

extern bool g_palm_pairing;

namespace {
using Bytes = PeerPad::Bytes;
const std::string DIR = "/mnt/vod_tolm/";

Bytes bytes_of(const std::string& s) { return Bytes(s.begin(), s.end()); }
std::string text_of(const Bytes& b) { return std::string(b.begin(), b.end()); }
std::string counting(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; i++) s[i] = (char)(i * 7 + i / 251);
    return s;
}

class PadService : public ::testing::Test {
protected:
    void SetUp() override {
        snprintf(SN, sizeof SN, "%s", "123456789");
        root.write(DIR + "pad_song_vexo.txt", counting(120));
        root.write(DIR + "password123456789.dat", "592018");
        root.write("/etc/passwd", "root:x:0:0\n");
        palm_pairing_reset();
        g_palm_pairing = false;
    }
    void start() {
        in_single_inpad_service(PAD_SERVICE_PORT);
        ASSERT_GE(sockFd, 0);
    }
    void TearDown() override {
        EXPECT_TRUE(out_single_inpad_service(5000));
        g_palm_pairing = false;
        palm_pairing_reset();
    }

    TestRoot root;
};

TEST_F(PadService, ReadsAPieceOrTheWholeFileAndRefusesWhatItMayNotServe) {
    symlink(root.host("/etc/passwd").c_str(), root.host(DIR + "out_link").c_str());
    root.write("/mnt/vod_tolm/sub/top.txt", "top");
    start();
    const std::string file = counting(120);
    struct Case {
        const char* name;
        int32_t offset, size;
        std::string expect;
    } cases[] = {
        {"pad_song_vexo.txt", 100, 50, file.substr(100)},
        {"pad_song_vexo.txt", 0, 0, file},
        {"pad_song_vexo.txt", 10, 5, file.substr(10, 5)},
        {"/mnt/vod_tolm/pad_song_vexo.txt", 0, 0, file},
        {"./sub//top.txt", 0, 0, "top"},
        {"pad_song_vexo.txt", 200, 0, ""},
        {"missing.txt", 0, 0, ""},
        {"pad_song_vexo.txt", -1, 0, ""},
        {"pad_song_vexo.txt", 0, -5, ""},
        {"../../etc/passwd", 0, 0, ""},
        {"sub/../../../etc/passwd", 0, 0, ""},
        {"/etc/passwd", 0, 0, ""},
        {"/mnt/vod_tolmx/passwd", 0, 0, ""},
        {"out_link", 0, 0, ""},
        {"password123456789.dat", 0, 0, ""},
        {"./password123456789.dat", 0, 0, ""},
        {"", 0, 0, ""},
    };
    PeerPad pad(root.dir());
    for (const Case& c : cases) {
        bool closed = false;
        const Bytes got = pad.read(c.name, c.offset, c.size, &closed);
        EXPECT_TRUE(closed) << c.name;
        EXPECT_EQ(text_of(got), c.expect) << c.name << " at " << c.offset;
    }
}

TEST_F(PadService, StoresWritesAndAppendsOnlyInsideTheDataDirectory) {
    start();
    PeerPad pad(root.dir());
    const std::string big = counting(10000);
    struct Case {
        int32_t cmd;
        const char* name;
        std::optional<std::string> before;
        std::string data;
        std::optional<std::string> after;  // nullopt: no such file
        PeerPad::StoreResult told;         // what the pad learns of it
        const char* where = nullptr;       // machine path checked, when not DIR + name
    } cases[] = {
        {PAD_CMD_WRITE, "a.txt", "old", "", "", PeerPad::Stored},
        {PAD_CMD_APPEND, "b.txt", std::nullopt, "", "", PeerPad::Stored},
        {PAD_CMD_APPEND, "c.txt", "kept", "", "kept", PeerPad::Stored},
        {PAD_CMD_WRITE, "d.txt", "longer old text", "xyz", "xyz", PeerPad::Stored},
        {PAD_CMD_APPEND, "e.txt", "ab", "cd", "abcd", PeerPad::Stored},
        {PAD_CMD_WRITE, "f.txt", std::nullopt, big, big, PeerPad::Stored},
        {PAD_CMD_WRITE, "/mnt/vod_tolm/g.txt", std::nullopt, "abs", "abs", PeerPad::Stored, "/mnt/vod_tolm/g.txt"},
        // Refused, whether the header's read took all the data (up to 8 bytes), part of it or none.
        {PAD_CMD_WRITE, "../../etc/passwd", std::nullopt, "evil", "root:x:0:0\n", PeerPad::Refused, "/etc/passwd"},
        {PAD_CMD_WRITE, "/etc/passwd", std::nullopt, "evil data", "root:x:0:0\n", PeerPad::Refused, "/etc/passwd"},
        {PAD_CMD_WRITE, "../evil.txt", std::nullopt, "", std::nullopt, PeerPad::Refused, "/mnt/evil.txt"},
        {PAD_CMD_WRITE, "password123456789.dat", std::nullopt, "000000", "592018", PeerPad::Refused},
        {PAD_CMD_WRITE, "nodir/h.txt", std::nullopt, big, std::nullopt, PeerPad::Refused},
    };
    for (const Case& c : cases) {
        const std::string where = c.where != nullptr ? c.where : DIR + c.name;
        if (c.before) root.write(where, *c.before);
        EXPECT_EQ(pad.store(c.cmd, c.name, bytes_of(c.data)), c.told) << c.name;
        EXPECT_EQ(root.exists(where), c.after.has_value()) << c.name;
        if (c.after) {
            EXPECT_EQ(root.read(where), *c.after) << c.name;
        }
    }
}

TEST_F(PadService, TakesAHeaderThatArrivesInPieces) {
    start();
    PeerPad pad(root.dir());
    const int fd = pad.connect_service();
    ASSERT_GE(fd, 0);
    Bytes request = PeerPad::store_header(PAD_CMD_WRITE, "pieces.txt", 267);
    request.insert(request.end(), {'a', 'b', 'c'});
    ASSERT_TRUE(PeerPad::send_all(fd, Bytes(request.begin(), request.begin() + 6)));
    usleep(50000);
    ASSERT_TRUE(PeerPad::send_all(fd, Bytes(request.begin() + 6, request.end())));
    shutdown(fd, SHUT_WR);
    EXPECT_TRUE(PeerPad::closed_by_machine(fd, 5000));
    close(fd);
    EXPECT_EQ(root.read(DIR + "pieces.txt"), "abc");
}

TEST_F(PadService, ServesOnlyPairedAddressesWhenPairingIsRequired) {
    g_palm_pairing = true;
    start();
    PeerPad paired(root.dir(), PLAT_NET_PAD_HOST), stranger(root.dir(), PLAT_NET_PAD2_HOST);
    bool closed = false;
    EXPECT_TRUE(stranger.read("pad_song_vexo.txt", 0, 0, &closed).empty());
    EXPECT_TRUE(closed);
    // Pairing is the tablet service's: a shown code typed from the pad's address.
    palm_new_code(true);
    ASSERT_EQ(palm_check_code((const unsigned char*)CAPTCHA_str, paired.address()), 1);
    EXPECT_EQ(paired.read("pad_song_vexo.txt", 0, 0).size(), 120u);
    EXPECT_TRUE(stranger.read("pad_song_vexo.txt", 0, 0).empty());
}

TEST_F(PadService, FiveSlotsServeAndASixthConnectionIsClosedAtOnce) {
    start();
    PeerPad pad(root.dir());
    int idle[PAD_CLIENT_SLOTS];
    for (int& fd : idle) ASSERT_GE(fd = pad.connect_service(), 0);
    const int sixth = pad.connect_service();
    ASSERT_GE(sixth, 0);
    EXPECT_TRUE(PeerPad::closed_by_machine(sixth, 5000));
    close(sixth);
    // A client that leaves without asking anything gives its slot back (once the service saw it go).
    close(idle[0]);
    EXPECT_TRUE(wait_real([&] { return pad.read("pad_song_vexo.txt", 0, 0).size() == 120u; }, 5000));
    for (int i = 1; i < PAD_CLIENT_SLOTS; i++) close(idle[i]);
}

TEST_F(PadService, AStalledUploadIsEndedAndTheOthersAreServedAgain) {
    ManualClock clock;
    start();
    PeerPad pad(root.dir());
    const int fd = pad.connect_service();
    ASSERT_GE(fd, 0);
    Bytes request = PeerPad::store_header(PAD_CMD_WRITE, "stall.txt", 1000);
    request.insert(request.end(), {'1', '2', '3', '4', '5'});
    ASSERT_TRUE(PeerPad::send_all(fd, request));
    EXPECT_TRUE(PeerPad::closed_by_machine(fd, 10000));  // ten seconds of the machine's clock
    close(fd);
    EXPECT_EQ(root.read(DIR + "stall.txt"), "12345");
    EXPECT_EQ(pad.read("pad_song_vexo.txt", 0, 0).size(), 120u);
}

TEST_F(PadService, StopsWhetherIdleOrSending) {
    for (bool sending : {false, true}) {
        root.write(DIR + "big.bin", counting(8 << 20));
        start();
        PeerPad pad(root.dir());
        const int fd = pad.connect_service();
        ASSERT_GE(fd, 0);
        if (sending) {
            ASSERT_TRUE(PeerPad::send_all(fd, PeerPad::read_request("big.bin", 0, 0)));
            uint8_t first[16];
            ASSERT_EQ(recv(fd, first, sizeof first, MSG_WAITALL), (ssize_t)sizeof first);  // sending, unread
        }
        EXPECT_TRUE(out_single_inpad_service(5000)) << sending;
        EXPECT_TRUE(PeerPad::closed_by_machine(fd, 5000)) << sending;
        close(fd);
        EXPECT_LT(pad.connect_service(), 0) << "still listening, sending " << sending;
    }
}
}  // namespace
