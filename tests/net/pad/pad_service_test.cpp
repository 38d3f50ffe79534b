// The pad file service against a pad client on the root's loopback addresses: reads of the
// tablet's files, writes and appends in the pads' folder with their bounds, the names it
// refuses, its slots with silent and slow clients, a stalled upload and the stop.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <thread>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "core/setup.h"
#include "net/pad/pad_service.h"
#include "net/tablet/palm.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_net.h"
#include "platform/peers/peer_pad.h"
#include "support/manual_clock.h"
#include "support/test_root.h"
#include "support/wait_real.h"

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

TEST_F(PadService, ReadsThePadsFilesAndNothingElse) {
    symlink(root.host("/etc/passwd").c_str(), root.host(DIR + "out_link").c_str());
    root.write(DIR + "top.txt", "top");
    root.write(DIR + "top_new_8.txt", "new");
    root.write(DIR + "vexo/singer/1234.pcx", "pic");
    root.write(DIR + "pad/mine.txt", "mine");
    symlink(root.host(DIR + "password123456789.dat").c_str(), root.host(DIR + "pad_link.txt").c_str());
    symlink(root.host("/etc/passwd").c_str(), root.host(DIR + "pad/out_link").c_str());
    for (const char* secret : {"wpa_supplicant.conf", "netpasswd", "basicsetting123456789.dat", "setup.dat",
                               "font/fnt48chs.txt", "vexo/img1/coordinate.txt", "pad/.hidden"})
        root.write(DIR + secret, "not for pads");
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
        {"./top.txt", 0, 0, "top"},
        {"top_new_8.txt", 0, 0, "new"},
        {"vexo//singer/1234.pcx", 0, 0, "pic"},
        {"pad/mine.txt", 0, 0, "mine"},
        {"pad_song_vexo.txt", 200, 0, ""},
        {"missing.txt", 0, 0, ""},
        {"pad_song_vexo.txt", -1, 0, ""},
        {"pad_song_vexo.txt", 0, -5, ""},
        // Secrets, settings, fonts, skins: refused.
        {"wpa_supplicant.conf", 0, 0, ""},
        {"netpasswd", 0, 0, ""},
        {"basicsetting123456789.dat", 0, 0, ""},
        {"setup.dat", 0, 0, ""},
        {"font/fnt48chs.txt", 0, 0, ""},
        {"vexo/img1/coordinate.txt", 0, 0, ""},
        {"pad/.hidden", 0, 0, ""},
        {"password123456789.dat", 0, 0, ""},
        {"./password123456789.dat", 0, 0, ""},
        // Names that lead out or elsewhere.
        {"pad_link.txt", 0, 0, ""},
        {"pad/out_link", 0, 0, ""},
        {"vexo/singer/../../setup.dat", 0, 0, ""},
        {"../../etc/passwd", 0, 0, ""},
        {"/etc/passwd", 0, 0, ""},
        {"/mnt/vod_tolmx/passwd", 0, 0, ""},
        {"out_link", 0, 0, ""},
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

TEST_F(PadService, StoresWritesAndAppendsOnlyInThePadsFolder) {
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
        {PAD_CMD_WRITE, "pad/a.txt", "old", "", "", PeerPad::Stored},
        {PAD_CMD_APPEND, "pad/b.txt", std::nullopt, "", "", PeerPad::Stored},
        {PAD_CMD_APPEND, "pad/c.txt", "kept", "", "kept", PeerPad::Stored},
        {PAD_CMD_WRITE, "pad/d.txt", "longer old text", "xyz", "xyz", PeerPad::Stored},
        {PAD_CMD_APPEND, "pad/e.txt", "ab", "cd", "abcd", PeerPad::Stored},
        {PAD_CMD_WRITE, "pad/f.txt", std::nullopt, big, big, PeerPad::Stored},
        {PAD_CMD_WRITE, "/mnt/vod_tolm/pad/g.txt", std::nullopt, "abs", "abs", PeerPad::Stored, "/mnt/vod_tolm/pad/g.txt"},
        // Refused, whether the header's read took all the data (up to 8 bytes), part of it or none.
        {PAD_CMD_WRITE, "../../etc/passwd", std::nullopt, "evil", "root:x:0:0\n", PeerPad::Refused, "/etc/passwd"},
        {PAD_CMD_WRITE, "/etc/passwd", std::nullopt, "evil data", "root:x:0:0\n", PeerPad::Refused, "/etc/passwd"},
        {PAD_CMD_WRITE, "../evil.txt", std::nullopt, "", std::nullopt, PeerPad::Refused, "/mnt/evil.txt"},
        {PAD_CMD_WRITE, "password123456789.dat", std::nullopt, "000000", "592018", PeerPad::Refused},
        {PAD_CMD_WRITE, "pad/sub/h.txt", std::nullopt, big, std::nullopt, PeerPad::Refused},
        {PAD_CMD_WRITE, "pad/.hidden", std::nullopt, "x", std::nullopt, PeerPad::Refused},
        // Settings, catalogues and fonts stay as they were, and no new name outside the folder.
        {PAD_CMD_WRITE, "setup.dat", "settings", big, "settings", PeerPad::Refused},
        {PAD_CMD_APPEND, "basicsetting123456789.dat", "basic", "x", "basic", PeerPad::Refused},
        {PAD_CMD_WRITE, "pad_song_vexo.txt", "list", "x", "list", PeerPad::Refused},
        {PAD_CMD_WRITE, "song_vexo_8.txt", "catalogue", big, "catalogue", PeerPad::Refused},
        {PAD_CMD_WRITE, "font/fnt48chs.txt", "font", "x", "font", PeerPad::Refused},
        {PAD_CMD_WRITE, "wpa_supplicant.conf", std::nullopt, "network={}", std::nullopt, PeerPad::Refused},
        {PAD_CMD_WRITE, "hello.txt", std::nullopt, "x", std::nullopt, PeerPad::Refused},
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

// An upload over the file's bound, or over the folder's, is refused whole: a write leaves the old
// file, an append is cut back; a file more than the folder holds takes the place of the oldest
// file of no owner.
TEST_F(PadService, UploadsAreBounded) {
    start();
    PeerPad pad(root.dir());
    const std::string over = counting((size_t)PAD_FILE_MAX + 1);
    root.write(DIR + "pad/old.txt", "old");
    EXPECT_EQ(pad.store(PAD_CMD_WRITE, "pad/old.txt", bytes_of(over), 30000), PeerPad::Refused);
    EXPECT_EQ(root.read(DIR + "pad/old.txt"), "old");
    root.write(DIR + "pad/log.txt", std::string((size_t)PAD_FILE_MAX - 2, 'x'));
    EXPECT_EQ(pad.store(PAD_CMD_APPEND, "pad/log.txt", bytes_of("abc")), PeerPad::Refused);
    EXPECT_EQ(root.read(DIR + "pad/log.txt").size(), (size_t)PAD_FILE_MAX - 2);
    EXPECT_EQ(pad.store(PAD_CMD_APPEND, "pad/log.txt", bytes_of("ab")), PeerPad::Stored);
    EXPECT_EQ(pad.store(PAD_CMD_APPEND, "pad/new.txt", bytes_of(over), 30000), PeerPad::Refused);
    EXPECT_FALSE(root.exists(DIR + "pad/new.txt")) << "a refused append leaves no file it made";
    // The folder: three more files of the bound fill it, a fourth byte does not go in.
    for (const char* name : {"pad/1", "pad/2", "pad/3"}) root.write(DIR + name, std::string((size_t)PAD_FILE_MAX, 'y'));
    EXPECT_EQ(pad.store(PAD_CMD_WRITE, "pad/4", bytes_of("z")), PeerPad::Refused);
    EXPECT_FALSE(root.exists(DIR + "pad/4"));
    for (const char* name : {"pad/1", "pad/2", "pad/3", "pad/log.txt"}) unlink(root.host(DIR + name).c_str());
    // Files of no owner filling the folder: the oldest goes for a new one.
    for (int i = 0; i < PAD_FOLDER_FILES - 1; i++) root.write(DIR + "pad/n" + std::to_string(i), "");
    const timeval oldest[2] = {{1000000, 0}, {1000000, 0}};
    ASSERT_EQ(utimes(root.host(DIR + "pad/n5").c_str(), oldest), 0);
    EXPECT_EQ(pad.store(PAD_CMD_WRITE, "pad/new", bytes_of("z")), PeerPad::Stored) << "a file too many";
    EXPECT_FALSE(root.exists(DIR + "pad/n5"));
    EXPECT_TRUE(root.exists(DIR + "pad/n4"));
    EXPECT_EQ(pad.store(PAD_CMD_WRITE, "pad/old.txt", bytes_of("new")), PeerPad::Stored) << "a file replaced";
    EXPECT_EQ(root.read(DIR + "pad/old.txt"), "new");
}

TEST_F(PadService, TakesAHeaderThatArrivesInPieces) {
    start();
    PeerPad pad(root.dir());
    const int fd = pad.connect_service();
    ASSERT_GE(fd, 0);
    Bytes request = PeerPad::store_header(PAD_CMD_WRITE, "pad/pieces.txt", 267);
    request.insert(request.end(), {'a', 'b', 'c'});
    ASSERT_TRUE(PeerPad::send_all(fd, Bytes(request.begin(), request.begin() + 6)));
    usleep(50000);
    ASSERT_TRUE(PeerPad::send_all(fd, Bytes(request.begin() + 6, request.end())));
    shutdown(fd, SHUT_WR);
    EXPECT_TRUE(PeerPad::closed_by_machine(fd, 5000));
    close(fd);
    EXPECT_EQ(root.read(DIR + "pad/pieces.txt"), "abc");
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

// A client that sends its header a byte at a time holds only its slot: a pad is served beside it
// at once. Silent connections then fill every slot: each is dropped once its request is not
// whole in time, and a pad that connects meanwhile takes the place of one of them, or waits to be
// accepted, and is served within a second or two. Each of them is another host of the room's
// network.
TEST_F(PadService, SilentAndSlowClientsAreDroppedAndAPadIsServedInTime) {
    auto ms_since = [](uint64_t t0) { return (long long)(plat_clock_ms() - t0); };
    start();
    PeerPad pad(root.dir());
    const Bytes slow = PeerPad::read_request("pad_song_vexo.txt", 0, 0);
    const int slow_fd = PeerPad(root.dir(), 20).connect_service();
    ASSERT_GE(slow_fd, 0);
    size_t sent = 0;
    std::thread trickle([&] {  // a byte every 100 ms until the machine drops it
        while (sent < slow.size() && send(slow_fd, &slow[sent], 1, MSG_NOSIGNAL) == 1) {
            sent++;
            usleep(100000);
        }
    });
    uint64_t t0 = plat_clock_ms();
    EXPECT_EQ(pad.read("pad_song_vexo.txt", 0, 0).size(), 120u);
    EXPECT_LT(ms_since(t0), 1000) << "beside the slow client";

    int idle[PAD_CLIENT_SLOTS];
    for (int i = 0; i < PAD_CLIENT_SLOTS; i++) ASSERT_GE(idle[i] = PeerPad(root.dir(), 21 + i).connect_service(), 0);
    t0 = plat_clock_ms();
    bool closed = false;
    EXPECT_EQ(pad.read("pad_song_vexo.txt", 0, 0, &closed, 10000).size(), 120u);
    EXPECT_TRUE(closed);
    EXPECT_LT(ms_since(t0), PAD_REQUEST_DEADLINE_MS + 1000) << "behind a slot's worth of silent connections";
    for (int fd : idle) EXPECT_TRUE(PeerPad::closed_by_machine(fd, 5000));
    EXPECT_TRUE(PeerPad::closed_by_machine(slow_fd, 5000));
    trickle.join();
    EXPECT_LT(sent, slow.size()) << "the slow header was never taken whole";
    for (int fd : idle) close(fd);
    close(slow_fd);
}

// A client that uploads a byte at a time and one that does not take what it asked for each hold
// only their own slot: the others are served beside them at once, and the slow upload is stored
// whole when it ends. The two are another host than the pad.
TEST_F(PadService, ASlowUploadAndAReaderThatTakesNothingHoldOnlyTheirSlots) {
    root.write(DIR + "song_vexo.txt", counting(16 << 20));  // more than the sockets hold between them
    start();
    PeerPad pad(root.dir()), other(root.dir(), 20);
    const int stuck = other.connect_service();
    ASSERT_GE(stuck, 0);
    const int small = 4096;
    setsockopt(stuck, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    ASSERT_TRUE(PeerPad::send_all(stuck, PeerPad::read_request("song_vexo.txt", 0, 0)));
    const int slow = other.connect_service();
    ASSERT_GE(slow, 0);
    ASSERT_TRUE(PeerPad::send_all(slow, PeerPad::store_header(PAD_CMD_WRITE, "pad/slow.txt")));
    const std::string data = "slowly";
    std::thread trickle([&] {  // a byte every 200 ms, within the stall limit
        for (char c : data) {
            usleep(200000);
            send(slow, &c, 1, MSG_NOSIGNAL);
        }
        shutdown(slow, SHUT_WR);
    });
    for (int i = 0; i < 3; i++) {
        const uint64_t t0 = plat_clock_ms();
        EXPECT_EQ(pad.read("pad_song_vexo.txt", 0, 0).size(), 120u) << i;
        EXPECT_LT(plat_clock_ms() - t0, 1000u) << i;
    }
    trickle.join();
    EXPECT_TRUE(PeerPad::closed_by_machine(slow, 5000));
    EXPECT_EQ(root.read(DIR + "pad/slow.txt"), data);
    close(slow);
    close(stuck);
}

// While set, the manual clock runs at the pace of the real one: a client's request then comes
// within the machine's 2 s as it does on a real clock, however long the test's thread waits for
// its turn between its connection and its request.
std::atomic<bool> g_real_pace{false};
void keep_real_pace(uint64_t us) {
    if (g_real_pace) plat_real_sleep_ms((unsigned)(us / 1000));
}

TEST_F(PadService, AStalledUploadIsEndedAndTheOthersAreServedAgain) {
    ManualClock clock;
    plat_clock_set_sleep_hook(keep_real_pace);
    g_real_pace = true;
    start();
    PeerPad pad(root.dir());
    const int fd = pad.connect_service();
    ASSERT_GE(fd, 0);
    Bytes request = PeerPad::store_header(PAD_CMD_WRITE, "pad/stall.txt", 1000);
    request.insert(request.end(), {'1', '2', '3', '4', '5'});
    ASSERT_TRUE(PeerPad::send_all(fd, request));
    ASSERT_TRUE(wait_real([&] { return root.exists(DIR + "pad/.stall.txt.1.part"); }, 5000)) << "the upload began";
    g_real_pace = false;
    EXPECT_TRUE(PeerPad::closed_by_machine(fd, 10000));  // its stall of the machine's clock
    close(fd);
    EXPECT_FALSE(root.exists(DIR + "pad/stall.txt")) << "a stalled write stores nothing";
    EXPECT_FALSE(root.exists(DIR + "pad/.stall.txt.1.part"));
    g_real_pace = true;
    EXPECT_EQ(pad.read("pad_song_vexo.txt", 0, 0).size(), 120u);
    g_real_pace = false;
    EXPECT_TRUE(out_single_inpad_service(5000));
    plat_clock_set_sleep_hook(nullptr);
}

TEST_F(PadService, StopsWhetherIdleOrSending) {
    for (bool sending : {false, true}) {
        root.write(DIR + "pad/big.bin", counting(8 << 20));
        start();
        PeerPad pad(root.dir());
        const int fd = pad.connect_service();
        ASSERT_GE(fd, 0);
        if (sending) {
            ASSERT_TRUE(PeerPad::send_all(fd, PeerPad::read_request("pad/big.bin", 0, 0)));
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
