// The pad file service of the demo machine as a host on the room's network meets it: it reads the
// tablet's lists but none of the machine's secrets or settings, stores files only in the pads'
// folder and only up to their bounds, and silent or slow clients, or one host's many, do not
// shut it for a tablet. A write takes the file's place only when it ended in order, never
// through a link.
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "net/pad/pad_service.h"
#include "net/tablet/palm.h"
#include "platform/host/plat_random.h"
#include "platform/peers/peer_common.h"
#include "platform/peers/peer_pad.h"
#include "platform/peers/peer_tablet.h"
#include "support/test_root.h"
#include "support/text_count.h"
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
        ASSERT_NO_FATAL_FAILURE(start_machine());
        // An operator set the setup password (the machine's serial number names the file).
        const std::string basic = settings_file("basicsetting");
        serial = basic.substr(12, basic.size() - 12 - 4);
        root.write(DIR + "password" + serial + ".dat", "314159");
    }
    // Starts kvod on the root and waits until its pad and tablet services listen; the tablet's
    // address is paired where tablets must pair.
    void start_machine() {
        kvod = std::make_unique<KvodProcess>(std::vector<std::string>{"--root", root.dir()});
        ASSERT_TRUE(kvod->wait_for_log("pad file service on port 7779", 60000)) << kvod->err();
        ASSERT_TRUE(peer_wait_until([&] { return kvod->out().find("Bind 7603 Sussess") != std::string::npos; }, 60000));
        pair(PLAT_NET_TABLET_HOST);
    }
    void pair(int host) {
        if (!palm_pairing_required()) return;
        PeerTablet tablet(root.dir(), host);
        ASSERT_EQ(tablet.request(11), (PeerTablet::Bytes{0x04, 0x00, 0x8B, 11}));
        ASSERT_EQ(tablet.request(12, {'0', '4', '3', '2', '1'}), (PeerTablet::Bytes{0x05, 0x00, 0x8B, 12, 1}));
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

    // The names in the pads' folder that are writes' temporaries.
    std::vector<std::string> temporaries() const {
        std::vector<std::string> found;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(root.host(DIR + "pad"), ec)) {
            const std::string name = e.path().filename().string();
            if (name[0] == '.' && name.size() > 5 && name.compare(name.size() - 5, 5, ".part") == 0) found.push_back(name);
        }
        return found;
    }
    // The largest of the file and the temporaries of its name: how far an upload of it has come.
    long long progress(const std::string& name, bool with_file) const {
        long long most = 0;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(root.host(DIR + "pad"), ec)) {
            const std::string n = e.path().filename().string();
            if ((with_file && n == name) || n.rfind("." + name + ".", 0) == 0)
                most = std::max(most, (long long)fs::file_size(e.path(), ec));
        }
        return most;
    }
    // A connection that sent an upload's header (cmd_length as given) and data, or -1.
    static int begin_upload(const PeerPad& from, int32_t cmd, const std::string& name, int32_t cmd_length, const Bytes& data) {
        const int fd = from.connect_service();
        if (fd < 0) return -1;
        Bytes all = PeerPad::store_header(cmd, name, cmd_length);
        all.insert(all.end(), data.begin(), data.end());
        if (!PeerPad::send_all(fd, all)) {
            close(fd);
            return -1;
        }
        return fd;
    }
    // Waits until the machine's side took every byte sent on fd (none waits in the queue).
    static bool taken(int fd) {
        return peer_wait_until([&] {
            int queued = -1;
            return ioctl(fd, TIOCOUTQ, &queued) == 0 && queued == 0;
        }, 20000);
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

// A slot's worth of connections that say nothing and one that sends its header a byte every half
// second, each from another host of the room's network: the tablet's read is answered within a
// second or two all the same, and the silent ones are dropped.
TEST_F(PadServiceMachine, SilentAndSlowClientsDoNotShutTheServiceForATablet) {
    const Bytes request = PeerPad::read_request("pad_song_vexo.txt", 0, 0);
    const int slow = PeerPad(root.dir(), 20).connect_service();
    ASSERT_GE(slow, 0);
    std::thread trickle([&] {
        for (size_t i = 0; i < request.size() && send(slow, &request[i], 1, MSG_NOSIGNAL) == 1; i++) usleep(500000);
    });
    int idle[PAD_CLIENT_SLOTS];
    for (int i = 0; i < PAD_CLIENT_SLOTS; i++) ASSERT_GE(idle[i] = PeerPad(root.dir(), 21 + i).connect_service(), 0);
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

namespace {
Bytes pattern(size_t n, unsigned seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; i++) b[i] = (uint8_t)(i * 31 + i / 4093 + seed);
    return b;
}

void reset(int fd) {
    const linger abort{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    close(fd);
}
}  // namespace

// A write or append replaces or extends the file only when it ended in order: the pad closed
// after all its data. A stall, a reset or a close before all that cmd_length announced (264 plus
// the data's bytes) leaves the file as it was and no temporary behind; a pause of a few seconds,
// as a tablet's Wi-Fi makes, is no stall.
TEST_F(PadServiceMachine, AWriteTakesTheFilesPlaceOnlyWhenItEndedInOrder) {
    const Bytes old = pattern(5000000, 1), part = pattern(1000000, 2);
    ASSERT_EQ(pad.store(PAD_CMD_WRITE, "pad/doc.txt", old, 20000), PeerPad::Stored);
    ASSERT_EQ(root.read(DIR + "pad/doc.txt"), text_of(old));
    enum Cut { stall, reset_after_data, short_of_announced };
    struct Case {
        const char* what;
        int32_t cmd;
        int32_t cmd_length;  // as the pad sends it
        Cut cut;
    } cases[] = {
        {"a write that falls silent", PAD_CMD_WRITE, 0, stall},
        {"a write reset after its data", PAD_CMD_WRITE, 0, reset_after_data},
        {"a write of 2 MB announced closing after 1 MB", PAD_CMD_WRITE, 264 + 2000000, short_of_announced},
        {"an append reset after its data", PAD_CMD_APPEND, 0, reset_after_data},
        {"an append of 2 MB announced closing after 1 MB", PAD_CMD_APPEND, 264 + 2000000, short_of_announced},
    };
    for (const Case& c : cases) {
        root.write(DIR + "pad/doc.txt", text_of(old));  // as stored, whatever an earlier case did
        const auto t0 = Clock::now();
        const int fd = begin_upload(pad, c.cmd, "pad/doc.txt", c.cmd_length, part);
        ASSERT_GE(fd, 0) << c.what;
        const bool append = c.cmd == PAD_CMD_APPEND;
        ASSERT_TRUE(peer_wait_until([&] { return progress("doc.txt", append) >= (append ? 5000000 : 0) + 900000; }, 20000))
            << c.what;  // most of the data on the machine
        bool closed = false;
        switch (c.cut) {
        case stall:
            EXPECT_TRUE(PeerPad::closed_by_machine(fd, PAD_STALL_MS + 5000)) << c.what;
            close(fd);
            break;
        case reset_after_data: reset(fd); break;
        case short_of_announced:
            shutdown(fd, SHUT_WR);
            PeerPad::receive_to_close(fd, 10000, &closed);
            EXPECT_TRUE(closed) << c.what;
            close(fd);
            break;
        }
        EXPECT_TRUE(peer_wait_until([&] { return temporaries().empty(); }, 10000)) << c.what;
        EXPECT_TRUE(root.read(DIR + "pad/doc.txt") == text_of(old))
            << c.what << ": " << root.read(DIR + "pad/doc.txt").size() << " bytes";
        printf("%s: cut after %lld ms\n", c.what,
               (long long)std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
    }

    // A write that pauses 3 s halfway, and an append whose length is not announced, are stored whole.
    const int fd = begin_upload(pad, PAD_CMD_WRITE, "pad/doc.txt", 264 + 2000000, part);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(taken(fd));
    std::this_thread::sleep_for(std::chrono::seconds(3));  // the pad's pause
    ASSERT_TRUE(PeerPad::send_all(fd, part)) << "the machine dropped a write that paused 3 s";
    shutdown(fd, SHUT_WR);
    bool closed = false;
    EXPECT_TRUE(PeerPad::receive_to_close(fd, 10000, &closed).empty());
    EXPECT_TRUE(closed);
    close(fd);
    EXPECT_EQ(root.read(DIR + "pad/doc.txt"), text_of(part) + text_of(part));
    const int more = begin_upload(pad, PAD_CMD_APPEND, "pad/doc.txt", 0, bytes_of("tail"));
    ASSERT_GE(more, 0);
    shutdown(more, SHUT_WR);
    EXPECT_TRUE(PeerPad::closed_by_machine(more, 10000));
    close(more);
    EXPECT_EQ(root.read(DIR + "pad/doc.txt"), text_of(part) + text_of(part) + "tail");
    EXPECT_TRUE(temporaries().empty());
}

// A machine killed during a write leaves the file as it was; its next start clears the
// temporary and says so in its log (no error). A temporary never counts against the bounds: the
// tablet fills its share beside one as large as the rest of the folder.
TEST_F(PadServiceMachine, TemporariesOfAKilledMachineAreClearedAndNeverCount) {
    const Bytes old = pattern(3000000, 3);
    ASSERT_EQ(pad.store(PAD_CMD_WRITE, "pad/doc.txt", old, 20000), PeerPad::Stored);
    root.write(DIR + "pad/.left.bin.3.part", std::string(30u << 20, 'L'));  // left by an earlier kill
    EXPECT_EQ(pad.store(PAD_CMD_WRITE, "pad/five.bin", pattern(5u << 20, 4), 30000), PeerPad::Stored)
        << "a temporary counted against the bounds";

    const int fd = begin_upload(pad, PAD_CMD_WRITE, "pad/doc.txt", 264 + 2000000, pattern(1000000, 5));
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(peer_wait_until([&] { return progress("doc.txt", false) >= 900000; }, 20000));
    kvod->signal(SIGKILL);
    kvod->wait();
    close(fd);
    EXPECT_EQ(root.read(DIR + "pad/doc.txt"), text_of(old));
    ASSERT_EQ(temporaries().size(), 2u);

    ASSERT_NO_FATAL_FAILURE(start_machine());
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
    const std::string log = kvod->err();
    for (const std::string name : {".doc.txt.", ".left.bin.3.part"}) {
        const size_t at = log.find("pad upload left unfinished cleared: /mnt/vod_tolm/pad/" + name);
        ASSERT_NE(at, std::string::npos) << name << "\n" << log;
        const size_t from = log.rfind('\n', at) + 1;
        EXPECT_EQ(log.substr(from, log.find('\n', at) - from).find("\33[0;31m"), std::string::npos) << "logged as an error";
    }
    EXPECT_EQ(root.read(DIR + "pad/doc.txt"), text_of(old));
    EXPECT_EQ(pad.store(PAD_CMD_WRITE, "pad/doc.txt", bytes_of("new"), 10000), PeerPad::Stored);
    EXPECT_EQ(root.read(DIR + "pad/doc.txt"), "new");
}

// Links planted at the temporaries' names of a write (to the setup password, and one that
// climbs past the root) are never followed: the password stays, nothing is made at the top.
TEST_F(PadServiceMachine, ALinkAtAWritesTemporaryIsNeverFollowed) {
    const std::string password = DIR + "password" + serial + ".dat";
    ASSERT_EQ(root.read(password), "314159");
    fs::create_directories(root.host(DIR + "pad"));
    const auto plant = [&] {
        for (int slot = 1; slot <= PAD_CLIENT_SLOTS; slot++) {
            const std::string at = DIR + "pad/.victim.bin." + std::to_string(slot) + ".part";
            const std::string climbs = DIR + "pad/.far.bin." + std::to_string(slot) + ".part";
            fs::remove(root.host(at));
            fs::remove(root.host(climbs));
            fs::create_symlink("../password" + serial + ".dat", root.host(at));
            fs::create_symlink("../../../../../../../../../top.dat", root.host(climbs));
        }
    };
    fs::create_symlink("../password" + serial + ".dat", root.host(DIR + "pad/linked.bin"));
    struct Case {
        int32_t cmd;
        const char* name;
        PeerPad::StoreResult told;
    } cases[] = {
        {PAD_CMD_WRITE, "pad/victim.bin", PeerPad::Stored},
        {PAD_CMD_APPEND, "pad/victim.bin", PeerPad::Stored},
        {PAD_CMD_WRITE, "pad/far.bin", PeerPad::Stored},
        {PAD_CMD_APPEND, "pad/linked.bin", PeerPad::Refused},
        {PAD_CMD_WRITE, "pad/linked.bin", PeerPad::Refused},
    };
    std::string victim;
    for (const Case& c : cases) {
        plant();
        EXPECT_EQ(pad.store(c.cmd, c.name, bytes_of("777777")), c.told) << c.name;
        EXPECT_EQ(root.read(password), "314159") << c.cmd << " " << c.name;
        EXPECT_FALSE(root.exists("/top.dat")) << c.name;
        if (std::string(c.name) == "pad/victim.bin") victim = c.cmd == PAD_CMD_WRITE ? "777777" : victim + "777777";
    }
    EXPECT_EQ(root.read(DIR + "pad/victim.bin"), victim);
    EXPECT_EQ(root.read(DIR + "pad/far.bin"), "777777");
    // The setup password is the operator's still.
    PeerTablet tablet(root.dir());
    EXPECT_EQ(tablet.request(13, {'7', '7', '7', '7', '7', '7'}), (PeerTablet::Bytes{0x05, 0x00, 0x8B, 13, 0}));
    EXPECT_EQ(tablet.request(13, {'3', '1', '4', '1', '5', '9'}), (PeerTablet::Bytes{0x05, 0x00, 0x8B, 13, 1}));
}

// Five 8 MB writes at once, from four addresses, announced or not: what they store stays within
// the folder's 32 MB. Names with control bytes are refused.
TEST_F(PadServiceMachine, ParallelWritesStayWithinTheBoundsAndOddNamesAreRefused) {
    const int hosts[] = {PLAT_NET_TABLET_HOST, PLAT_NET_PAD_HOST, PLAT_NET_PAD2_HOST, PLAT_NET_TABLET2_HOST,
                         PLAT_NET_PAD_HOST};
    for (int host : {PLAT_NET_PAD_HOST, PLAT_NET_PAD2_HOST, PLAT_NET_TABLET2_HOST}) ASSERT_NO_FATAL_FAILURE(pair(host));
    const Bytes data = pattern((size_t)PAD_FILE_MAX, 6);
    for (const bool announced : {true, false}) {
        fs::remove_all(root.host(DIR + "pad"));
        int fd[5];
        for (int i = 0; i < 5; i++) {  // every header first, then the data side by side
            fd[i] = begin_upload(PeerPad(root.dir(), hosts[i]), PAD_CMD_WRITE, "pad/p" + std::to_string(i) + ".bin",
                                 announced ? 264 + (int32_t)data.size() : 0, {});
            ASSERT_GE(fd[i], 0);
        }
        std::vector<std::thread> senders;
        PeerPad::StoreResult told[5];
        for (int i = 0; i < 5; i++)
            senders.emplace_back([&, i] {
                told[i] = PeerPad::Refused;  // reset while its data went out
                if (!PeerPad::send_all(fd[i], data)) return;
                shutdown(fd[i], SHUT_WR);
                uint8_t b;
                const ssize_t n = recv(fd[i], &b, 1, 0);
                told[i] = n == 0 ? PeerPad::Stored : PeerPad::Refused;
            });
        for (auto& t : senders) t.join();
        long long total = 0;
        int stored = 0;
        for (int i = 0; i < 5; i++) {
            close(fd[i]);
            const std::string name = DIR + "pad/p" + std::to_string(i) + ".bin";
            if (told[i] == PeerPad::Stored) {
                stored++;
                EXPECT_EQ(root.read(name).size(), data.size()) << i;
            } else {
                EXPECT_FALSE(root.exists(name)) << i;
            }
            if (root.exists(name)) total += (long long)root.read(name).size();
        }
        printf("five writes at once, %s: %d stored, %lld bytes\n", announced ? "announced" : "not announced", stored, total);
        EXPECT_LE(total, PAD_FOLDER_MAX) << announced;
        EXPECT_GE(stored, 3) << announced;
        EXPECT_TRUE(peer_wait_until([&] { return temporaries().empty(); }, 5000));
    }

    fs::remove_all(root.host(DIR + "pad"));  // room for them
    for (const std::string& name : {std::string("pad/two\nlines.txt"), std::string("pad/tab\there"), std::string("pad/\x01start"),
                                   std::string("pad/del\x7f"), std::string("pad/cr\r")}) {
        EXPECT_EQ(pad.store(PAD_CMD_WRITE, name, bytes_of("odd")), PeerPad::Refused) << name;
        EXPECT_FALSE(root.exists(DIR + name)) << name;
    }
}

namespace {
// Hosts of the room's network each keeping count connections to the pad service: each as soon
// as the machine drops it is opened again and does what start does with it, and tick every 20 ms
// while it lasts. Runs on its own thread until the object goes, which closes them all.
class HostConnections {
public:
    HostConnections(const std::string& root, const std::vector<int>& hosts, int count, std::function<void(int fd)> start,
                    std::function<void(int fd)> tick)
        : start_(std::move(start)), tick_(std::move(tick)) {
        for (int host : hosts) pads_.emplace_back(root, host);
        thread_ = std::thread([this, count] { run(count); });
    }
    ~HostConnections() {
        stop_ = true;
        thread_.join();
    }
    // The longest a connection of the host has been open so far (dropped or not), in ms.
    long long longest_ms() const { return longest_ms_; }
    int opened() const { return opened_; }
    int dropped() const { return dropped_; }

private:
    struct Conn {
        const PeerPad* pad;
        int fd = -1;
        Clock::time_point since;
    };
    void open(Conn& c) {
        c.fd = c.pad->connect_service(1000);
        c.since = Clock::now();
        if (c.fd >= 0) {
            opened_++;
            start_(c.fd);
        }
    }
    void run(int count) {
        std::vector<Conn> conns;
        for (int i = 0; i < count; i++)
            for (const PeerPad& pad : pads_) conns.push_back({&pad, -1, Clock::now()});
        for (Conn& c : conns) open(c);
        while (!stop_) {
            for (Conn& c : conns) {
                if (c.fd < 0) {
                    open(c);
                    continue;
                }
                const long long lived = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - c.since).count();
                longest_ms_ = std::max(longest_ms_.load(), lived);
                pollfd p{c.fd, POLLIN, 0};
                if (poll(&p, 1, 0) == 1) {  // the machine closed it (a request of ours gets no answer)
                    dropped_++;
                    close(c.fd);
                    open(c);
                    continue;
                }
                tick_(c.fd);
            }
            usleep(20000);
        }
        for (Conn& c : conns)
            if (c.fd >= 0) close(c.fd);
    }

    std::vector<PeerPad> pads_;
    std::function<void(int fd)> start_, tick_;
    std::atomic<bool> stop_{false};
    std::atomic<long long> longest_ms_{0};
    std::atomic<int> opened_{0}, dropped_{0};
    std::thread thread_;
};
}  // namespace

// Whatever one host does with its connections, a tablet's read of its song list is served within
// two seconds: thirty connections that say nothing, opened again as each is dropped, or five
// uploads that send a byte every second and a half. The host has two uploads served at most, and
// a trickling upload (or one that waited its turn) is dropped within a few seconds.
TEST_F(PadServiceMachine, WhateverOneHostDoesATabletsReadIsServedWithinTwoSeconds) {
    const size_t expected = root.read(DIR + "pad_song_vexo.txt").size();
    const Bytes header = PeerPad::store_header(PAD_CMD_WRITE, "pad/trickle.bin", 264 + 100);
    // Per connection: when its last byte went out (the trickle's pace).
    std::mutex paced_mutex;
    std::map<int, Clock::time_point> paced;
    struct Case {
        const char* name;
        int connections;
        std::function<void(int)> start, tick;
        long long longest_ms;  // a connection of the host lives no longer
    } cases[] = {
        {"thirty silent connections", 30, [](int) {}, [](int) {}, PAD_REQUEST_DEADLINE_MS + 1000},
        {"five trickling uploads", 5,
         [&](int fd) {
             PeerPad::send_all(fd, header);
             std::lock_guard<std::mutex> lock(paced_mutex);
             paced[fd] = Clock::now();
         },
         [&](int fd) {
             std::lock_guard<std::mutex> lock(paced_mutex);
             if (Clock::now() - paced[fd] < std::chrono::milliseconds(1500)) return;
             paced[fd] = Clock::now();
             send(fd, "x", 1, MSG_NOSIGNAL);
         },
         PAD_UPLOAD_GRACE_MS + 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long long worst_ms = 0, longest_ms = 0;
        int opened = 0;
        {
            HostConnections host(root.dir(), {9}, c.connections, c.start, c.tick);
            for (int i = 0; i < 6; i++) {
                usleep(1000000);  // the tablet's pace: the host's connections churn meanwhile
                const auto t0 = Clock::now();
                bool closed = false;
                EXPECT_EQ(pad.read("pad_song_vexo.txt", 0, 0, &closed, 20000).size(), expected) << i;
                EXPECT_TRUE(closed);
                worst_ms = std::max(worst_ms, (long long)std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
            }
            EXPECT_TRUE(peer_wait_until([&] { return host.dropped() >= c.connections; }, 20000));
            longest_ms = host.longest_ms();
            opened = host.opened();
        }
        printf("%s: %d connections of the host opened, the longest lived %lld ms; the tablet's reads took %lld ms at most\n",
               c.name, opened, longest_ms, worst_ms);
        EXPECT_LT(worst_ms, 2000);
        EXPECT_LT(longest_ms, c.longest_ms);
    }
}

namespace {
long long ms_since(Clock::time_point t0) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
}

// What a host's upload does: its header announcing `announced` data bytes (a name of its own),
// then 30 bytes every 20 ms (1.5 KB/s, above the least rate) for as long as it is let.
struct SlowUploads {
    int32_t announced;
    explicit SlowUploads(long long bytes) : announced((int32_t)(264 + bytes)) {}
    std::function<void(int)> start() const {
        auto made = std::make_shared<std::atomic<int>>(0);
        return [made, length = announced](int fd) {
            PeerPad::send_all(fd, PeerPad::store_header(PAD_CMD_WRITE, "pad/slow-" + std::to_string((*made)++) + ".bin", length));
        };
    }
    static void tick(int fd) {
        static const char bytes[30] = {};
        send(fd, bytes, sizeof bytes, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
};

std::vector<int> hosts_from(int first, int count) {
    std::vector<int> hosts;
    for (int i = 0; i < count; i++) hosts.push_back(first + i);
    return hosts;
}
}  // namespace

// A few hosts of the room's network hold uploads that keep the least rate, or silent connections
// opened again as they are dropped, or uploads that claim the folder's room: a tablet's reads of
// its list are each served within two seconds all the same, and its small write (to a file it
// stored before, its place in the folder) is stored; once the hosts stop, it is served within
// two seconds too.
TEST_F(PadServiceMachine, AFewHostsKeepNeitherATabletsReadsNorItsWritesOut) {
    const size_t expected = root.read(DIR + "pad_song_vexo.txt").size();
    const SlowUploads small(735), large(PAD_FILE_MAX);
    struct Case {
        const char* name;
        std::vector<int> hosts;
        const SlowUploads* uploads;  // two of each host (none: null)
        int silent;                  // silent connections of each host
        size_t running;  // the machine has that many temporaries once the hosts' uploads all run
    } cases[] = {
        {"three addresses, two uploads each announcing 735 bytes at 1.5 KB/s", hosts_from(30, 3), &small, 0, 6},
        {"sixty addresses, two silent connections each", hosts_from(100, 60), nullptr, 2, 0},
        // One upload of each runs: a second would pass its address's share.
        {"two addresses, two uploads each announcing 8 MB at 1.5 KB/s", hosts_from(30, 2), &large, 0, 2},
        // Eight of them run: uploads of addresses with no place in the folder are eight at most.
        {"ten addresses, two uploads announcing 8 MB and two silent connections each", hosts_from(40, 10), &large, 2, 8},
    };
    const auto nothing = [](int) {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(pad.store(PAD_CMD_WRITE, "pad/tablet-note.txt", bytes_of("the tablet's"), 5000), PeerPad::Stored);
        long long worst_ms = 0, after_ms = 0;
        int served = 0, reads = 0;
        PeerPad::StoreResult stored = PeerPad::NoAnswer;
        {
            std::vector<std::unique_ptr<HostConnections>> hosts;
            if (c.uploads != nullptr) hosts.push_back(std::make_unique<HostConnections>(root.dir(), c.hosts, 2, c.uploads->start(), SlowUploads::tick));
            if (c.silent > 0) hosts.push_back(std::make_unique<HostConnections>(root.dir(), c.hosts, c.silent, nothing, nothing));
            const int connections = (int)c.hosts.size() * ((c.uploads != nullptr ? 2 : 0) + c.silent);
            const auto opened = [&] {
                int n = 0;
                for (const auto& h : hosts) n += h->opened();
                return n;
            };
            EXPECT_TRUE(peer_wait_until([&] { return opened() >= connections; }, 30000)) << opened();
            if (c.running > 0) {  // as many as the machine lets run
                peer_wait_until([&] { return temporaries().size() >= c.running; }, 5000);
            }
            printf("%s: %d connections opened, %zu uploads on the machine\n", c.name, opened(), temporaries().size());
            for (; reads < 3; reads++) {
                const auto t0 = Clock::now();
                bool closed = false;
                const size_t got = pad.read("pad_song_vexo.txt", 0, 0, &closed, 2000).size();
                served += got == expected && closed;
                worst_ms = std::max(worst_ms, ms_since(t0));
                usleep(1000000);  // the tablet's pace: the hosts' connections churn meanwhile
            }
            const auto t0 = Clock::now();
            stored = pad.store(PAD_CMD_WRITE, "pad/tablet-note.txt", pattern(2048, 9), 2000);
            worst_ms = std::max(worst_ms, ms_since(t0));
        }
        const auto t0 = Clock::now();
        bool closed = false;
        const bool after = pad.read("pad_song_vexo.txt", 0, 0, &closed, 2000).size() == expected && closed;
        after_ms = ms_since(t0);
        printf("%s: %d of %d reads served within 2 s, the write %s, %lld ms at most; after the hosts stopped a read "
               "took %lld ms\n",
               c.name, served, reads, stored == PeerPad::Stored ? "stored" : "not stored", worst_ms, after_ms);
        EXPECT_EQ(served, reads);
        EXPECT_EQ(stored, PeerPad::Stored);
        EXPECT_EQ(root.read(DIR + "pad/tablet-note.txt"), text_of(pattern(2048, 9)));
        EXPECT_TRUE(after);
        EXPECT_TRUE(peer_wait_until([&] { return temporaries().empty(); }, 15000));
        fs::remove_all(root.host(DIR + "pad"));  // what the hosts' uploads stored as they were closed too
    }
}

// A tablet that opens three reads at once gets all three whole: the third waits its turn
// instead of being reset; so does it beside another client of its address (behind the same
// NAT) that holds two uploads.
TEST_F(PadServiceMachine, ATabletsThreeReadsAtOnceAreAllServed) {
    const std::string list = root.read(DIR + "pad_song_vexo.txt");
    const SlowUploads uploads(100000);
    std::unique_ptr<HostConnections> neighbour;
    for (const bool beside : {false, true}) {
        SCOPED_TRACE(beside ? "beside two uploads of its address" : "alone");
        if (beside) {
            neighbour = std::make_unique<HostConnections>(root.dir(), std::vector<int>{PLAT_NET_TABLET_HOST}, 2, uploads.start(),
                                                          SlowUploads::tick);
            ASSERT_TRUE(peer_wait_until([&] { return temporaries().size() == 2; }, 10000));
        }
        int whole = 0, reads = 0;
        for (int round = 0; round < 6; round++) {
            int fd[3];
            for (int& f : fd) f = pad.connect_service(2000);
            for (int f : fd)
                if (f >= 0) PeerPad::send_all(f, PeerPad::read_request("pad_song_vexo.txt", 0, 0));
            for (int f : fd) {  // one reset at once (or not connected) is not whole
                bool closed = false;
                whole += f >= 0 && text_of(PeerPad::receive_to_close(f, 5000, &closed)) == list && closed;
                reads++;
                if (f >= 0) close(f);
            }
        }
        printf("%s: %d of %d reads whole\n", beside ? "beside two uploads of its address" : "alone", whole, reads);
        EXPECT_EQ(whole, reads);
    }
}

// Two uploads to one name at once, from two connections of a tablet: the second waits until the
// first ended, then it is stored on what the first left (never one of them lost, though both were
// told stored). The second's data all came before the first's ended.
TEST_F(PadServiceMachine, TwoUploadsToOneNameAreStoredOneAfterTheOther) {
    const PeerPad& other = pad;
    const std::string old = "the file as it was\n";
    const auto apply = [](int32_t cmd, const std::string& before, const std::string& data) {
        return cmd == PAD_CMD_APPEND ? before + data : data;
    };
    struct Case {
        int32_t first, second;
    } cases[] = {{PAD_CMD_WRITE, PAD_CMD_APPEND}, {PAD_CMD_APPEND, PAD_CMD_WRITE}, {PAD_CMD_APPEND, PAD_CMD_APPEND}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        root.write(DIR + "pad/shared.txt", old);
        const std::string a = "the first upload's " + std::string(60000, 'a') + "\n", b = "the second upload's bytes\n";
        const size_t half = a.size() / 2;
        const int first = begin_upload(pad, c.first, "pad/shared.txt", 264 + (int32_t)a.size(), bytes_of(a.substr(0, half)));
        ASSERT_GE(first, 0);
        ASSERT_TRUE(peer_wait_until([&] { return progress("shared.txt", false) >= (long long)half; }, 10000));
        const size_t waits = occurrences(kvod->err(), "pad request waits its turn: /mnt/vod_tolm/pad/shared.txt");
        const int second = begin_upload(other, c.second, "pad/shared.txt", 264 + (int32_t)b.size(), bytes_of(b));
        ASSERT_GE(second, 0);
        shutdown(second, SHUT_WR);
        // The machine either has the second wait or ends it (as it did when a second temporary
        // was made beside the first and renamed over the file).
        pollfd p{second, POLLIN, 0};
        EXPECT_TRUE(peer_wait_until([&] {
            return occurrences(kvod->err(), "pad request waits its turn: /mnt/vod_tolm/pad/shared.txt") > waits ||
                   poll(&p, 1, 0) == 1;
        }, 10000));
        ASSERT_TRUE(PeerPad::send_all(first, bytes_of(a.substr(half))));
        shutdown(first, SHUT_WR);
        const PeerPad::StoreResult told_first = PeerPad::told(first, 10000), told_second = PeerPad::told(second, 10000);
        close(first);
        close(second);
        EXPECT_EQ(told_first, PeerPad::Stored);
        EXPECT_EQ(told_second, PeerPad::Stored);
        const std::string now = root.read(DIR + "pad/shared.txt");
        EXPECT_TRUE(now == apply(c.second, apply(c.first, old, a), b))
            << now.size() << " bytes: " << now.substr(0, 40) << " ... " << now.substr(now.size() > 40 ? now.size() - 40 : 0);
        EXPECT_TRUE(peer_wait_until([&] { return temporaries().empty(); }, 5000));
    }
}

// A file of the folder with a second name (a hard link to the setup password made on the
// machine) is not read; an upload whose temporary was taken away and replaced by such a link
// meanwhile is not stored: the rename would give the password file a pad's name.
TEST_F(PadServiceMachine, AFileOfTwoNamesIsNotReadAndATemporaryReplacedIsNotStored) {
    const std::string password = DIR + "password" + serial + ".dat";
    fs::create_directories(root.host(DIR + "pad"));
    for (const std::string name : {"pad/pw.txt", "pad_links.txt"}) {
        fs::create_hard_link(root.host(password), root.host(DIR + name));
        bool closed = false;
        EXPECT_EQ(text_of(pad.read(name, 0, 0, &closed)), "") << name;
        EXPECT_TRUE(closed) << name;
        fs::remove(root.host(DIR + name));
    }

    const std::string data(4000, 's');
    const int fd = begin_upload(pad, PAD_CMD_WRITE, "pad/swap.bin", 264 + (int32_t)data.size(), bytes_of(data.substr(0, 2000)));
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(peer_wait_until([&] { return progress("swap.bin", false) >= 2000; }, 10000));
    const std::vector<std::string> parts = temporaries();
    ASSERT_EQ(parts.size(), 1u);
    fs::remove(root.host(DIR + "pad/" + parts[0]));
    fs::create_hard_link(root.host(password), root.host(DIR + "pad/" + parts[0]));
    ASSERT_TRUE(PeerPad::send_all(fd, bytes_of(data.substr(2000))));
    shutdown(fd, SHUT_WR);
    EXPECT_EQ(PeerPad::told(fd, 10000), PeerPad::Refused);
    close(fd);
    EXPECT_FALSE(root.exists(DIR + "pad/swap.bin")) << "the password file renamed into the pads' folder";
    EXPECT_EQ(root.read(password), "314159");
    EXPECT_EQ(text_of(pad.read("pad/swap.bin", 0, 0)), "");
}

// The operator's tablet (it gave the setup password) arriving after hosts of the room's network
// that came first: four addresses that each stored a file, eight that keep slow uploads going,
// four uploads that claim 8 MB each at 1.5 KB/s, or a folder an older program left full of files
// of no owner. Its writes are all stored, each within two seconds; beside uploads in progress or
// files of no owner, a stranger's write is stored too.
TEST_F(PadServiceMachine, ATabletArrivingAfterTheHostsStoresAllTheSame) {
    PeerTablet operators(root.dir(), PLAT_NET_TABLET_HOST);
    ASSERT_EQ(operators.request(13, {'3', '1', '4', '1', '5', '9'}), (PeerTablet::Bytes{0x05, 0x00, 0x8B, 13, 1}));
    ASSERT_TRUE(peer_wait_until([&] { return root.exists(PALM_TRUSTED_FILE); }, 5000));
    const SlowUploads short_ones(3000), claims(PAD_FILE_MAX);
    struct Case {
        const char* name;
        std::vector<int> stored_first;  // addresses that stored a file of 100 bytes first
        int old_files;                  // files of no owner in the folder
        std::vector<int> hosts;         // addresses that keep uploads going meanwhile
        const SlowUploads* uploads;
        int per_host;
        size_t size;  // of each of the tablet's writes
        int writes;
        int stranger_stores;  // 1 stored, 0 refused, -1 either (who ends first takes the places)
    } cases[] = {
        {"four addresses stored a file each first", hosts_from(30, 4), 0, {}, nullptr, 0, 2048, 3, 0},
        {"eight addresses keep uploads of 3 KB at 1.5 KB/s going", {}, 0, hosts_from(40, 8), &short_ones, 1, 2048, 8, -1},
        {"four addresses claim 8 MB each at 1.5 KB/s", {}, 0, hosts_from(50, 4), &claims, 1, 1 << 20, 3, 1},
        {"an older program's folder of 64 files of no owner", {}, PAD_FOLDER_FILES, {}, nullptr, 0, 2048, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int host : c.stored_first) ASSERT_NO_FATAL_FAILURE(pair(host));
        for (int host : c.hosts) ASSERT_NO_FATAL_FAILURE(pair(host));
        for (int host : c.stored_first)
            ASSERT_EQ(PeerPad(root.dir(), host).store(PAD_CMD_WRITE, "pad/first-" + std::to_string(host), pattern(100, 1)),
                      PeerPad::Stored);
        for (int i = 0; i < c.old_files; i++) root.write(DIR + "pad/old-" + std::to_string(i), "no one's");
        int stored = 0;
        long long worst_ms = 0;
        PeerPad::StoreResult stranger = PeerPad::NoAnswer;
        {
            std::unique_ptr<HostConnections> hosts;
            if (c.uploads != nullptr) {
                hosts = std::make_unique<HostConnections>(root.dir(), c.hosts, c.per_host, c.uploads->start(), SlowUploads::tick);
                ASSERT_TRUE(peer_wait_until([&] { return temporaries().size() >= c.hosts.size(); }, 10000));
            }
            for (int i = 0; i < c.writes; i++) {
                const auto t0 = Clock::now();
                stored += pad.store(PAD_CMD_WRITE, "pad/tablet-" + std::to_string(i), pattern(c.size, i), 2000) == PeerPad::Stored;
                worst_ms = std::max(worst_ms, ms_since(t0));
            }
            stranger = PeerPad(root.dir(), 90).store(PAD_CMD_WRITE, "pad/stranger", pattern(1024, 9), 6000);
        }
        printf("%s: the tablet stored %d of %d writes of %zu bytes, %lld ms at most; a stranger's write %s\n", c.name,
               stored, c.writes, c.size, worst_ms, stranger == PeerPad::Stored ? "stored" : "not stored");
        EXPECT_EQ(stored, c.writes);
        EXPECT_LT(worst_ms, 2000);
        for (int i = 0; i < c.writes; i++)
            EXPECT_EQ(root.read(DIR + "pad/tablet-" + std::to_string(i)), text_of(pattern(c.size, i))) << i;
        if (c.stranger_stores >= 0) {
            EXPECT_EQ(stranger == PeerPad::Stored, c.stranger_stores == 1);
        }
        EXPECT_TRUE(peer_wait_until([&] { return temporaries().empty(); }, 15000));
        fs::remove_all(root.host(DIR + "pad"));
    }
}
