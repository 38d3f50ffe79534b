// Floods of the tablet service. Another host on the machine's network sends every command byte
// with a payload of random bytes, one after another, then floods it with 30 000 such datagrams,
// while a tablet asks what the machine is as its application does (again every half second until
// it is answered): the tablet is answered within seconds of the flood. A hundred hosts flood it
// at a room network's rate with orders the cloud cannot take, garbage and requests that cost the
// machine time: a tablet's every question is answered within a second and its order taken; so it
// is beside one host flooding at a wire's rate. The machine lives on without a sanitizer report
// and shuts down cleanly.
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <cstdio>
#include <netinet/in.h>
#include <optional>
#include <random>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/host/plat_net.h"
#include "platform/host/plat_random.h"
#include "platform/peers/peer_common.h"
#include "platform/peers/peer_panel.h"
#include "platform/peers/peer_tablet.h"
#include "support/test_root.h"
#include "support/text_count.h"
#include "system/kvod_process.h"
#include "net/tablet/palm.h"
#include "system/touch_peer.h"

namespace fs = std::filesystem;

namespace {
using Bytes = PeerTablet::Bytes;
using Clock = std::chrono::steady_clock;
const Bytes kTolm = {0x08, 0x00, 0x8B, 0xF8, 'T', 'O', 'L', 'M'};

// A request of the command with up to 40 random bytes behind it.
Bytes random_request(std::mt19937& rng, uint8_t cmd) {
    Bytes payload(rng() % 41);
    for (uint8_t& b : payload) b = (uint8_t)rng();
    return PeerTablet::frame(cmd, payload);
}

// The machine's answer to command 248 for this host, other replies passed over; false when none
// came within timeout_ms.
bool answered_248(PeerTablet& host, int timeout_ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (auto now = Clock::now(); now < until; now = Clock::now()) {
        const int left = (int)std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
        const Bytes reply = host.receive(left);
        if (reply == kTolm) return true;
        if (reply.empty()) return false;
    }
    return false;
}

std::string tail_of(const std::string& log) { return log.substr(log.size() > 20000 ? log.size() - 20000 : 0); }
}  // namespace

TEST(TabletFloodMachine, EveryCommandByteThenAFloodAndATabletIsStillAnswered) {
    const std::string root = root_with_classic_skins();
    ASSERT_EQ(system(demo_songs_command(root).c_str()), 0);
    PeerPanel panel(root);
    ASSERT_EQ(panel.start(), 0);
    PeerTablet tablet(root), flood(root, PLAT_NET_TABLET2_HOST);
    ASSERT_TRUE(tablet.ok() && flood.ok());
    KvodProcess kvod({"--root", root});
    ASSERT_TRUE(peer_wait_until([&] { return kvod.out().find("Bind 7603 Sussess") != std::string::npos; }, 60000));
    ASSERT_TRUE(kvod.wait_for_log("(player_build_chain): g_play_path = /mnt/net1/song/1/20/1200", 60000));
    std::mt19937 rng(114);

    // Every command byte, each followed by command 248, whose answer tells that the command
    // before it was carried out.
    for (int cmd = 0; cmd < 256; cmd++) {
        ASSERT_TRUE(flood.send(random_request(rng, (uint8_t)cmd)));
        if (cmd != 248) {
            ASSERT_TRUE(flood.send(PeerTablet::frame(248)));
        }
        ASSERT_TRUE(answered_248(flood, 20000)) << "command " << cmd << "\n" << tail_of(kvod.err()) << "\n---- out\n" << tail_of(kvod.out());
    }

    for (int i = 0; i < 30000; i++) flood.send(random_request(rng, (uint8_t)i));
    const auto flooded = Clock::now();
    bool answered = false;
    while (!answered && Clock::now() - flooded < std::chrono::seconds(60)) {
        tablet.send(PeerTablet::frame(248));
        answered = answered_248(tablet, 500);
    }
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - flooded).count();
    EXPECT_TRUE(answered);
    EXPECT_LT(waited, 3000) << "the tablet waited " << waited << " ms";
    printf("the tablet was answered %lld ms after the flood\n", (long long)waited);

    EXPECT_TRUE(no_fault_in(kvod.err()));
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    EXPECT_TRUE(no_fault_in(kvod.err()));
    EXPECT_TRUE(in_order(kvod.err(), {"catch signal signo = 15", "Cleanup", "EXIT"}));
    fs::remove_all(root);
}

namespace {
// Hosts 100.. of the root's network, each a UDP socket that sends to the machine's request port.
class FloodHosts {
public:
    FloodHosts(const std::string& root, int count) {
        machine_.sin_family = AF_INET;
        machine_.sin_port = htons(PALM_RECV_PORT);
        machine_.sin_addr.s_addr = plat_net_root_address(root.c_str(), PLAT_NET_MACHINE_HOST);
        for (int i = 0; i < count; i++) {
            sockaddr_in self{};
            self.sin_family = AF_INET;
            self.sin_addr.s_addr = plat_net_root_address(root.c_str(), 100 + i);
            const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            if (fd >= 0 && bind(fd, (const sockaddr*)&self, sizeof self) == 0) fds_.push_back(fd);
        }
    }
    ~FloodHosts() {
        for (int fd : fds_) close(fd);
    }
    size_t count() const { return fds_.size(); }
    void send(size_t host, const Bytes& d) {
        sendto(fds_[host % fds_.size()], d.data(), d.size(), MSG_DONTWAIT, (const sockaddr*)&machine_, sizeof machine_);
    }

private:
    sockaddr_in machine_{};
    std::vector<int> fds_;
};

// A room of the demo's songs (pairing code 04321) with the panel, a paired tablet and `count`
// flooding hosts of its network, where the machine is started: start() returns once its tablet
// service is bound and the first song plays.
struct FloodedRoom {
    TestRoot root;
    PeerPanel panel{root.dir()};
    PeerTablet tablet{root.dir()};
    FloodHosts hosts;
    std::optional<KvodProcess> kvod;
    explicit FloodedRoom(int count) : hosts(root.dir(), count), count_(count) {}
    void start() {
        ASSERT_EQ(system(demo_songs_command(root.dir()).c_str()), 0);
        root.write(PLAT_RANDOM_FIXED_FILE, "0x00012340\n");
        ASSERT_EQ(panel.start(), 0);
        ASSERT_TRUE(tablet.ok());
        ASSERT_EQ(hosts.count(), (size_t)count_);
        kvod.emplace(std::vector<std::string>{"--root", root.dir()});
        ASSERT_TRUE(peer_wait_until([&] { return kvod->out().find("Bind 7603 Sussess") != std::string::npos; }, 60000));
        ASSERT_TRUE(kvod->wait_for_log("(player_build_chain): g_play_path = /mnt/net1/song/1/20/1200", 60000));
        if (palm_pairing_required()) {
            ASSERT_EQ(tablet.request(11), (Bytes{0x04, 0x00, 0x8B, 11}));
            ASSERT_EQ(tablet.request(12, {'0', '4', '3', '2', '1'}), (Bytes{0x05, 0x00, 0x8B, 12, 1}));
        }
    }

private:
    int count_;
};

// What the flooding hosts send, in turn: two download-queue orders (command 14) of songs the
// cloud does not offer, bytes of no frame, and a request that costs the machine time without
// changing what plays (the status, the lists and charts, a microphone step).
Bytes flood_datagram(std::mt19937& rng, int i) {
    static const uint8_t kCostly[] = {17, 19, 21, 241, 243, 244, 245, 246, 247, 248, 106, 107, 110, 111, 112, 113};
    if (i % 4 == 2) {
        Bytes junk(4 + rng() % 40);
        for (uint8_t& b : junk) b = (uint8_t)rng();
        return junk;
    }
    if (i % 4 == 3) return PeerTablet::frame(kCostly[rng() % sizeof kCostly], {(uint8_t)(1 + rng() % 8)});
    const std::string no = "9" + std::to_string(1000000 + rng() % 9000000);
    return PeerTablet::frame(14, Bytes(no.begin(), no.end()));
}
}  // namespace

TEST(TabletFloodMachine, AHundredHostsFloodAndATabletIsAnsweredWithinASecond) {
    FloodedRoom room(100);  // the flooding hosts are not paired
    ASSERT_NO_FATAL_FAILURE(room.start());
    const TestRoot& root = room.root;
    PeerTablet& tablet = room.tablet;
    FloodHosts& hosts = room.hosts;
    KvodProcess& kvod = *room.kvod;
    const std::string queue_file = root.host("/mnt/vod_tolm/vexo_download_list.txt");
    const auto queue_written = [&] {
        std::error_code ec;
        return fs::last_write_time(queue_file, ec);
    };
    const auto queue_before = queue_written();

    // About 5 000 datagrams a second for six seconds, fifty every 10 ms, from host to host.
    constexpr int kFloodMs = 6000, kEvery = 10, kBurst = 50;
    std::atomic<bool> flooding{true};
    std::thread flood([&] {
        std::mt19937 rng(123);
        size_t host = 0;
        auto next = Clock::now();
        for (int round = 0; round < kFloodMs / kEvery; round++) {
            for (int i = 0; i < kBurst; i++, host++) hosts.send(host, flood_datagram(rng, i));
            next += std::chrono::milliseconds(kEvery);
            std::this_thread::sleep_until(next);  // the flood's pace
        }
        flooding = false;
    });
    // The tablet asks what the machine is, again and again, and orders a song once.
    long long worst = 0;
    int asked = 0, unanswered = 0;
    bool ordered = false;
    while (flooding) {
        const auto t0 = Clock::now();
        tablet.send(PeerTablet::frame(248));
        if (answered_248(tablet, 1000)) {
            worst = std::max(worst, (long long)std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
        } else {
            unanswered++;
        }
        asked++;
        if (asked == 5) ordered = tablet.request(242, {1, '0', '0', '0', '1', '2', '3', '4', '5'}, 1000) == Bytes{0x05, 0x00, 0x8B, 0xF7, 0x00};
    }
    flood.join();
    printf("the tablet asked %d times under the flood, %d unanswered within a second, the slowest answer %lld ms\n",
           asked, unanswered, worst);
    EXPECT_GE(asked, 5);
    EXPECT_EQ(unanswered, 0) << tail_of(kvod.err());
    EXPECT_TRUE(ordered) << "the tablet's order was not answered within a second";
    tablet.drain();
    const Bytes list = tablet.request(243);
    bool listed = false;
    for (size_t at = 4; at + 8 <= list.size(); at += 8) listed = listed || std::string(list.begin() + at, list.begin() + at + 8) == "00012345";
    EXPECT_TRUE(listed) << "the tablet's order is not in the ordered list";
    EXPECT_EQ(queue_written(), queue_before) << "the flood's orders were written to the queue's file";

    EXPECT_TRUE(no_fault_in(kvod.err()));
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    EXPECT_TRUE(in_order(kvod.err(), {"catch signal signo = 15", "Cleanup", "EXIT"}));
}

// One host floods the tablet service at a 100 Mbit wire's rate, about 150 000 small datagrams a
// second (queries that would each be answered, and bytes of no frame), for eight seconds: a tablet
// beside it is answered every time it asks what the machine is, and its orders are taken, each
// within a second.
TEST(TabletFloodMachine, OneHostAtTheWiresRateAndATabletIsAnswered) {
    FloodedRoom room(1);  // the flooding host is paired too: the worst case
    ASSERT_NO_FATAL_FAILURE(room.start());
    PeerTablet& tablet = room.tablet;
    FloodHosts& host = room.hosts;
    KvodProcess& kvod = *room.kvod;

    // 150 datagrams every millisecond, sent in batches.
    constexpr int kFloodMs = 8000, kPerMs = 150;
    std::atomic<bool> flooding{true};
    std::atomic<long long> sent{0};
    std::thread flood([&] {
        const Bytes query = PeerTablet::frame(248), junk = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
        const auto t0 = Clock::now();
        auto next = t0;
        for (int ms = 0; ms < kFloodMs; ms++) {
            for (int i = 0; i < kPerMs; i++, sent++) host.send(0, i % 2 == 0 ? query : junk);
            next += std::chrono::milliseconds(1);
            std::this_thread::sleep_until(next);  // the flood's pace
        }
        flooding = false;
    });
    const auto started = Clock::now();
    long long worst = 0;
    int asked = 0, unanswered = 0, orders = 0, taken = 0;
    while (flooding) {
        const auto t0 = Clock::now();
        tablet.send(PeerTablet::frame(248));
        if (answered_248(tablet, 1000)) {
            worst = std::max(worst, (long long)std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
        } else {
            unanswered++;
        }
        asked++;
        if (asked % 4 == 2) {
            orders++;
            tablet.drain();
            taken += tablet.request(242, {1, '0', '0', '0', '1', '2', '3', '4', '5'}, 1000) == Bytes{0x05, 0x00, 0x8B, 0xF7, 0x00};
        }
    }
    flood.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    printf("one host flooded %lld datagrams in %.1f s (%.0f a second); the tablet asked %d times, %d unanswered within a "
           "second, the slowest answer %lld ms; %d of %d orders taken\n",
           sent.load(), seconds, sent.load() / seconds, asked, unanswered, worst, taken, orders);
    EXPECT_GT(sent.load() / seconds, 100000.0) << "the flood did not reach the wire's rate on this host";
    EXPECT_GE(asked, 6);
    EXPECT_EQ(unanswered, 0) << tail_of(kvod.err());
    EXPECT_EQ(taken, orders);

    EXPECT_TRUE(no_fault_in(kvod.err()));
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    EXPECT_TRUE(in_order(kvod.err(), {"catch signal signo = 15", "Cleanup", "EXIT"}));
}

namespace {
// A burst of junk datagrams (no frame: nothing is answered) from a host of the root's network,
// count of them within ms milliseconds, from a socket of its own beside the host's tablet.
void burst(const std::string& root, int host, int count, int ms) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in self{}, machine{};
    self.sin_family = machine.sin_family = AF_INET;
    self.sin_addr.s_addr = plat_net_root_address(root.c_str(), host);
    machine.sin_port = htons(PALM_RECV_PORT);
    machine.sin_addr.s_addr = plat_net_root_address(root.c_str(), PLAT_NET_MACHINE_HOST);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(bind(fd, (const sockaddr*)&self, sizeof self), 0);
    const uint8_t junk[6] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    const auto t0 = Clock::now();
    for (int i = 0; i < count; i++) {
        sendto(fd, junk, sizeof junk, 0, (const sockaddr*)&machine, sizeof machine);
        if (i % 100 == 99) std::this_thread::sleep_until(t0 + std::chrono::microseconds((long long)ms * 1000 * (i + 1) / count));
    }
    close(fd);
}

std::string address_text(const std::string& root, int host) {
    in_addr a{plat_net_root_address(root.c_str(), host)};
    char text[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}
}  // namespace

// A burst of 12 000 datagrams within half a second from a tablet's own address (a host behind
// the same NAT, or one that spoofs it), then silence: what the tablet asks is dropped for the
// block's five seconds and answered again as soon as they are over, though nothing it sent
// passed meanwhile. A second tablet blocked two seconds later stays blocked when the first is
// let in, for its own five seconds and no longer.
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
        PeerTablet* tablet;
        int host;
        Clock::time_point seen;  // its block's line in the log
        long long answered_ms = -1;  // from then to its first answer
    };
    // Bursts from the tablets' addresses (the second after a pause), each seen blocked in the
    // log; then each tablet asks every quarter second until it is answered.
    auto run = [&](std::vector<Blocked> tablets, int pause_ms) {
        for (size_t i = 0; i < tablets.size(); i++) {
            if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
            const std::string line = address_text(root, tablets[i].host) + " sent 5000 datagrams within a second";
            const size_t before = occurrences(kvod.err(), line);
            burst(root, tablets[i].host, 12000, 500);
            EXPECT_TRUE(peer_wait_until([&] { return occurrences(kvod.err(), line) > before; }, 10000)) << line;
            tablets[i].seen = Clock::now();
        }
        for (size_t left = tablets.size(); left > 0 && Clock::now() - tablets[0].seen < std::chrono::seconds(20);) {
            for (Blocked& t : tablets) {
                if (t.answered_ms >= 0) continue;
                t.tablet->send(PeerTablet::frame(248));
                if (!answered_248(*t.tablet, 250)) continue;
                t.answered_ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t.seen).count();
                left--;
            }
        }
        return tablets;
    };

    const std::vector<Blocked> alone = run({{&room.tablet, PLAT_NET_TABLET_HOST, {}}}, 0);
    printf("a tablet's address blocked alone: answered %lld ms after its block was logged\n", alone[0].answered_ms);
    EXPECT_GE(alone[0].answered_ms, 3000) << "the block was cut short";
    EXPECT_LT(alone[0].answered_ms, (long long)PALM_FLOOD_BLOCK_MS + 2000) << "never let back in (-1)";

    const std::vector<Blocked> two = run({{&room.tablet, PLAT_NET_TABLET_HOST, {}}, {&second, PLAT_NET_TABLET2_HOST, {}}}, 2000);
    const long long apart = std::chrono::duration_cast<std::chrono::milliseconds>(two[1].seen - two[0].seen).count();
    printf("two addresses blocked %lld ms apart: answered %lld and %lld ms after their blocks were logged\n", apart,
           two[0].answered_ms, two[1].answered_ms);
    for (const Blocked& t : two) {
        EXPECT_GE(t.answered_ms, 3000) << t.host << ": the block was cut short";
        EXPECT_LT(t.answered_ms, (long long)PALM_FLOOD_BLOCK_MS + 2000) << t.host << ": never let back in (-1)";
    }
    EXPECT_GE(apart + two[1].answered_ms, two[0].answered_ms + 1000) << "the second block ended with the first";

    EXPECT_TRUE(no_fault_in(kvod.err()));
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
}
