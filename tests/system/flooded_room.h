// What the whole-machine tests of the tablet service's flood guard share: hosts of the machine's
// network that flood its request port, a room whose machine they flood, a tablet that asks at a
// tablet's pace, and the guard's lines in the log with the machine's clock they carry.
#pragma once
#include <atomic>
#include <cstddef>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <vector>

#include "platform/peers/peer_panel.h"
#include "platform/peers/peer_tablet.h"
#include "support/test_root.h"
#include "system/kvod_process.h"

// Hosts 100.. of the root's network, each a UDP socket that sends to the machine's request port.
class FloodHosts {
public:
    FloodHosts(const std::string& root, int count);
    ~FloodHosts();
    FloodHosts(const FloodHosts&) = delete;
    FloodHosts& operator=(const FloodHosts&) = delete;
    size_t count() const { return fds_.size(); }
    void send(size_t host, const PeerTablet::Bytes& d);
    // The datagrams one after another in one call, as a wire's rate comes (a call each would cost
    // the two cores this host shares with the machine more than the machine spends on them); the
    // count sent.
    int send_batch(size_t host, const std::vector<PeerTablet::Bytes>& datagrams);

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
    void start();

private:
    int count_;
};

// The machine's answer to command 248 for this host, other replies passed over; false when none
// came within timeout_ms.
bool answered_248(PeerTablet& host, int timeout_ms);

// The dotted address of a host of the root's network.
std::string address_text(const std::string& root, int host);
// The flood guard's lines of an address: its block, and its block's end.
std::string blocked_line(const std::string& address);
std::string lifted_line(const std::string& address);
// The machine's clock (ms) that the nth line (from 0) beginning with start gives, -1 without one.
long long clock_of(const std::string& log, const std::string& start, size_t nth);

// A tablet's pace: a request every 50 ms, twenty a second, the most a busy tablet asks and a
// 250th of what the flood guard takes for a flood. A tablet that asked again the moment it was
// answered would ask as fast as the machine answers, past PALM_FLOOD_RATE within a second on a
// fast host, and be blocked as a flood is.
constexpr int kTabletPaceMs = 50;

// What a tablet saw while it asked at a tablet's pace.
struct TabletAsked {
    int asked = 0, unanswered = 0, orders = 0, taken = 0;
    long long slowest_ms = 0;
    // The questions answered within a second, by the second of the asking they were asked in.
    std::vector<int> answered_in_second;
    int seconds = 0;  // the whole seconds the asking lasted
    // The whole seconds of the asking in which no question was answered (the last second, cut
    // short when the asking ended, is not judged).
    std::vector<int> silent_seconds(void) const;
};
// The tablet asks what the machine is at a tablet's pace while going holds, and every fourth time
// orders song 00012345 as well; each answer is awaited for a second.
TabletAsked ask_at_a_tablets_pace(PeerTablet& tablet, const std::atomic<bool>& going);
