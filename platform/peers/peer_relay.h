// The WeChat relay as a peer of the machine: a TCP server on port 10011 at one of the root's two
// relay addresses (127.A.B.5 for host 0, .6 for host 1), which it names in the machine's hosts
// file under the relay host names, and the script of the two hosts' ICMP echo answers. It keeps
// one connection (a new one replaces the old), collects what the machine sends and sends relay
// frames (04 00 8A cmd payload). No thread of its own: every call first takes what waits
// (pump), so a test drives it between the machine's steps. Used by the tests and kvod-peer.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class PeerRelay {
public:
    using Bytes = std::vector<uint8_t>;

    // The names the machine looks up for hosts 0 and 1.
    static const char* const HOST_NAMES[2];

    PeerRelay(const std::string& root_dir, int host = 0);
    ~PeerRelay();
    PeerRelay(const PeerRelay&) = delete;
    PeerRelay& operator=(const PeerRelay&) = delete;

    bool ok() const { return listen_fd_ >= 0; }
    uint32_t address() const { return self_; }
    // The echo answers of hosts 0 and 1 after delay milliseconds, -1: silent.
    void script_echo(int delay0_ms, int delay1_ms);

    // Accepts a new connection and reads what waits, without waiting. Any thread (one lock).
    void pump();
    bool connected();
    // Connections accepted so far.
    int connections();
    // What the machine sent since the last take, and forgets it.
    Bytes take();
    // Real-time wait until at least n unread bytes came (pumping); false at the time-out.
    bool wait_bytes(size_t n, int timeout_ms);
    size_t pending();
    // A relay frame 04 00 8A cmd + payload, or raw bytes.
    static Bytes frame(uint8_t cmd, const Bytes& payload = {});
    static Bytes frame(uint8_t cmd, const std::string& payload);
    // Sends on the newest connection: a connection the machine opened since the last look is
    // taken first, and one it closed is let go, so nothing goes into a socket the machine left.
    bool send(const Bytes& bytes);
    // Closes the current connection from the relay's side.
    void drop();
    // While on, every heartbeat that comes alone in its read is answered at once and counted
    // instead of collected.
    void set_echo_answer(bool on);
    int heartbeats();

private:
    void pump_locked();
    bool send_locked(const Bytes& bytes);
    std::string root_;
    int listen_fd_ = -1, conn_fd_ = -1, connections_ = 0;
    uint32_t self_ = 0;
    bool echo_answer_ = false;
    int heartbeats_ = 0;
    Bytes got_;
    std::recursive_mutex mutex_;
};
