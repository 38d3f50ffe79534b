/*
 * Floods the machine's tablet service with UDP datagrams from several source addresses while a
 * paired tablet goes on asking, and reads the outcome from replies and from the log. A FloodedRoom
 * has to be started before its hosts or tablet are used: start() prepares the root and the panel,
 * launches kvod, then pairs the tablet if pairing is required. From there the flood and the asking
 * loop run independently, the loop ending when its atomic flag clears. The log helpers turn an
 * address into the guard's expected text and find the clock value on such a line.
 */
#include "system/flooded_room.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <regex>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "net/tablet/palm.h"
#include "platform/host/plat_net.h"
#include "platform/host/plat_random.h"
#include "platform/peers/peer_common.h"

namespace {
using Bytes = PeerTablet::Bytes;
using Clock = std::chrono::steady_clock;

long long ms_since(Clock::time_point t) {
    return (long long)std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}
}  // namespace

FloodHosts::FloodHosts(const std::string& root, int count) {
    machine_.sin_family = AF_INET;
    machine_.sin_port = htons(PALM_RECV_PORT);
    machine_.sin_addr.s_addr = plat_net_root_address(root.c_str(), PLAT_NET_MACHINE_HOST);
    for (int i = 0; i < count; i++) {
        sockaddr_in self{};
        self.sin_family = AF_INET;
        // The port stays 0, so the kernel picks a free one; only the source address tells the
        // hosts apart.
        self.sin_addr.s_addr = plat_net_root_address(root.c_str(), 100 + i);
        const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && bind(fd, (const sockaddr*)&self, sizeof self) == 0) {
            fds_.push_back(fd);
        } else if (fd >= 0) {
            // A host whose address can't be bound is left out, so count() falls short and the
            // check in start() stops the test.
            close(fd);
        }
    }
}

FloodHosts::~FloodHosts() {
    for (int fd : fds_) close(fd);
}

// The host number wraps round the open sockets, so at least one must exist. A full send buffer
// drops the datagram instead of stalling the flood.
void FloodHosts::send(size_t host, const Bytes& d) {
    sendto(fds_[host % fds_.size()], d.data(), d.size(), MSG_DONTWAIT, (const sockaddr*)&machine_, sizeof machine_);
}

int FloodHosts::send_batch(size_t host, const std::vector<Bytes>& datagrams) {
    // Both arrays get their full size first because each message header keeps a pointer into iov,
    // which growth would invalidate.
    std::vector<iovec> iov(datagrams.size());
    std::vector<mmsghdr> msgs(datagrams.size());
    for (size_t i = 0; i < datagrams.size(); i++) {
        iov[i] = {const_cast<uint8_t*>(datagrams[i].data()), datagrams[i].size()};
        msgs[i].msg_hdr.msg_name = &machine_;
        msgs[i].msg_hdr.msg_namelen = sizeof machine_;
        msgs[i].msg_hdr.msg_iov = &iov[i];
        msgs[i].msg_hdr.msg_iovlen = 1;
    }
    const int n = sendmmsg(fds_[host % fds_.size()], msgs.data(), (unsigned)msgs.size(), MSG_DONTWAIT);
    return n < 0 ? 0 : n;
}

// A failed ASSERT only returns from start(), so the caller must check for a fatal failure before
// going on.
void FloodedRoom::start() {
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

bool answered_248(PeerTablet& host, int timeout_ms) {
    static const Bytes kTolm = {0x08, 0x00, 0x8B, 0xF8, 'T', 'O', 'L', 'M'};
    // The deadline is fixed once, so other replies use up the wait: with 1000 ms allowed and one
    // arriving after 300, 700 remain.
    const auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (auto now = Clock::now(); now < until; now = Clock::now()) {
        const int left = (int)std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
        const Bytes reply = host.receive(left);
        if (reply == kTolm) return true;
        if (reply.empty()) return false;
    }
    return false;
}

std::string address_text(const std::string& root, int host) {
    in_addr a{plat_net_root_address(root.c_str(), host)};
    char text[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

std::string blocked_line(const std::string& address) {
    return "tablet service: " + address + " sent " + std::to_string(PALM_FLOOD_RATE) + " datagrams within a second";
}

std::string lifted_line(const std::string& address) { return "tablet service: " + address + " is heard again"; }

long long clock_of(const std::string& log, const std::string& start, size_t nth) {
    size_t at = 0;
    for (size_t k = 0;; k++, at++) {
        at = log.find(start, at);
        if (at == std::string::npos) return -1;
        if (k == nth) break;
    }
    // On a last line without a newline the huge length is clamped by substr to the end of the log.
    const std::string line = log.substr(at, log.find('\n', at) - at);
    std::smatch m;
    return std::regex_search(line, m, std::regex(R"(\(clock (\d+) ms\))")) ? std::stoll(m[1]) : -1;
}

TabletAsked ask_at_a_tablets_pace(PeerTablet& tablet, const std::atomic<bool>& going) {
    const Bytes taken = {0x05, 0x00, 0x8B, 0xF7, 0x00};
    TabletAsked r;
    const auto began = Clock::now();
    for (auto next = Clock::now(); going;) {
        auto t0 = Clock::now();
        tablet.send(PeerTablet::frame(248));
        if (answered_248(tablet, 1000)) {
            r.slowest_ms = std::max(r.slowest_ms, ms_since(t0));
            const size_t second = (size_t)std::chrono::duration_cast<std::chrono::seconds>(t0 - began).count();
            if (r.answered_in_second.size() <= second) r.answered_in_second.resize(second + 1, 0);
            r.answered_in_second[second]++;
        } else {
            r.unanswered++;
        }
        // Orders follow questions 2, 6, 10 and so on; draining first keeps a late reply from being
        // taken for the order's answer.
        if (++r.asked % 4 == 2) {
            r.orders++;
            tablet.drain();
            t0 = Clock::now();
            if (tablet.request(242, {1, '0', '0', '0', '1', '2', '3', '4', '5'}, 1000) == taken) {
                r.taken++;
                r.slowest_ms = std::max(r.slowest_ms, ms_since(t0));
            }
        }
        // Lost time isn't made up with a burst: after a 120 ms round the next starts at once, and
        // the one after it 50 ms later.
        next = std::max(next + std::chrono::milliseconds(kTabletPaceMs), Clock::now());
        std::this_thread::sleep_until(next);  // the tablet's pace
    }
    r.seconds = (int)std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - began).count();
    return r;
}

std::vector<int> TabletAsked::silent_seconds(void) const {
    std::vector<int> silent;
    // Counts {20, 0, 19} over 4 seconds give 1 and 3, since seconds past the vector's end had no
    // answer either.
    for (int s = 0; s < seconds; s++)
        if (s >= (int)answered_in_second.size() || answered_in_second[s] == 0) silent.push_back(s);
    return silent;
}
