/*
 * Plays the server end of a TCP link without a thread of its own. The calls that send, read or
 * report on the link take the one lock and run pump_locked first, which accepts waiting
 * connections and then reads the newest until it would block. What it reads gathers in one buffer
 * that take() empties, apart from heartbeats it answers itself. The hosts entries and echo script
 * are written before the socket is made, so they do not depend on ok().
 */
#include "platform/peers/peer_relay.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "platform/host/plat_net.h"
#include "platform/host/plat_resolve.h"

namespace {
constexpr uint16_t RELAY_PORT = 10011;
// Indexed by host number, in step with HOST_NAMES: plat_hosts_add gets names and addresses as
// parallel arrays.
constexpr int HOST_OF[2] = {PLAT_NET_RELAY_HOST0, PLAT_NET_RELAY_HOST1};
}  // namespace

const char* const PeerRelay::HOST_NAMES[2] = {"wx1.relay.kvod.lan", "wx2.relay.kvod.lan"};

PeerRelay::PeerRelay(const std::string& root_dir, int host) : root_(root_dir) {
    uint32_t addresses[2];
    for (int i = 0; i < 2; i++) addresses[i] = plat_net_root_address(root_dir.c_str(), HOST_OF[i]);
    self_ = addresses[host == 1 ? 1 : 0];
    plat_hosts_add((root_dir + PLAT_HOSTS_FILE).c_str(), HOST_NAMES, addresses, 2);
    // The chosen host answers after 5 ms and the other stays silent: host 0 gives script_echo(5,
    // -1), host 1 gives script_echo(-1, 5).
    script_echo(host == 1 ? -1 : 5, host == 1 ? 5 : -1);
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return;
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(RELAY_PORT);
    addr.sin_addr.s_addr = self_;
    if (bind(fd, (const sockaddr*)&addr, sizeof addr) != 0 || listen(fd, 4) != 0) {
        close(fd);
        return;
    }
    // Set only once bind and listen have both succeeded, so ok() never reports a half-made server.
    listen_fd_ = fd;
}

PeerRelay::~PeerRelay() {
    if (conn_fd_ >= 0) close(conn_fd_);
    if (listen_fd_ >= 0) close(listen_fd_);
}

// Rewrites the whole script, one line per host. Any negative delay counts as silent, and when the
// file cannot be opened the call does nothing.
void PeerRelay::script_echo(int delay0_ms, int delay1_ms) {
    FILE* f = fopen((root_ + PLAT_ICMP_ECHO_FILE).c_str(), "w");
    if (f == nullptr) return;
    const int delays[2] = {delay0_ms, delay1_ms};
    for (int i = 0; i < 2; i++) {
        char text[INET_ADDRSTRLEN];
        in_addr in{plat_net_root_address(root_.c_str(), HOST_OF[i])};
        inet_ntop(AF_INET, &in, text, sizeof text);
        if (delays[i] < 0) fprintf(f, "%s silent\n", text);
        else fprintf(f, "%s %d\n", text, delays[i]);
    }
    fclose(f);
}

void PeerRelay::pump() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    pump_locked();
}

// The caller holds mutex_. If three connections wait, each closes the one before it: connections_
// rises by 3 and only the last stays open.
void PeerRelay::pump_locked() {
    if (listen_fd_ < 0) return;
    for (;;) {
        const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) break;
        if (conn_fd_ >= 0) close(conn_fd_);
        // Every frame goes out at once: one read on the machine's side is one frame.
        const int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        conn_fd_ = fd;
        connections_++;
    }
    if (conn_fd_ < 0) return;
    uint8_t buf[8192];
    for (;;) {
        const ssize_t n = recv(conn_fd_, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) {
            // TCP keeps no message borders, so only a read of exactly these 4 bytes is a
            // heartbeat. Two that arrive together make one read of 8 bytes, which is collected as
            // data.
            if (echo_answer_ && n == 4 && memcmp(buf, "ECHO", 4) == 0) {
                heartbeats_++;
                send_locked(Bytes{'E', 'C', 'H', 'O'});
            } else {
                got_.insert(got_.end(), buf, buf + n);
            }
            continue;
        }
        // 0 means the machine closed its end. EAGAIN just means nothing more waits, and EINTR
        // leaves the rest to the next pump. Bytes already in got_ survive the close, so take()
        // still returns them.
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            close(conn_fd_);
            conn_fd_ = -1;
        }
        break;
    }
}

bool PeerRelay::connected() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    pump_locked();
    return conn_fd_ >= 0;
}

int PeerRelay::connections() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    pump_locked();
    return connections_;
}

PeerRelay::Bytes PeerRelay::take() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    pump_locked();
    Bytes out;
    out.swap(got_);
    return out;
}

size_t PeerRelay::pending() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    pump_locked();
    return got_.size();
}

// The lock is held only inside pending(), not during the sleep, so other threads can send
// meanwhile. Even a time-out of 0 pumps once, and the bytes stay for take().
bool PeerRelay::wait_bytes(size_t n, int timeout_ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (pending() < n) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

PeerRelay::Bytes PeerRelay::frame(uint8_t cmd, const Bytes& payload) {
    Bytes b{0x04, 0x00, 0x8A, cmd};
    b.reserve(b.size() + payload.size());  // else GCC 12 takes the insert for a write past the head
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

PeerRelay::Bytes PeerRelay::frame(uint8_t cmd, const std::string& payload) {
    return frame(cmd, Bytes(payload.begin(), payload.end()));
}

bool PeerRelay::send(const Bytes& bytes) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    pump_locked();
    return send_locked(bytes);
}

bool PeerRelay::send_locked(const Bytes& bytes) {
    if (conn_fd_ < 0) return false;
    // Without MSG_NOSIGNAL, a connection the machine has closed would raise SIGPIPE and could end
    // the process. A partial write also counts as failure.
    return ::send(conn_fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == (ssize_t)bytes.size();
}

void PeerRelay::drop() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Saves what the machine had already sent into got_ before the socket goes. A connection still
    // waiting is accepted here and is then the one closed.
    pump_locked();
    if (conn_fd_ >= 0) close(conn_fd_);
    conn_fd_ = -1;
}

int PeerRelay::heartbeats() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    pump_locked();
    return heartbeats_;
}

void PeerRelay::set_echo_answer(bool on) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    echo_answer_ = on;
}
