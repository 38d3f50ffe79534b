/*
 * Exchanges UDP datagrams with the machine through one socket bound to an address of the root's
 * network. request() chains frame, send and receive, and check_password() builds on up to two
 * requests. Replies are not matched to requests: a late one is taken as the answer to the next
 * request unless drain() removes it first. If the socket could not be bound, sends return false
 * and receives return empty.
 */
#include "platform/peers/peer_tablet.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/host/plat_net.h"

namespace {
constexpr uint16_t REQUEST_PORT = 7603, REPLY_PORT = 7013, MACHINE_REPLY_PORT = 12345;
}

PeerTablet::PeerTablet(const std::string& root_dir, int host, bool borrowing)
    : self_(plat_net_root_address(root_dir.c_str(), host)),
      machine_(plat_net_root_address(root_dir.c_str(), PLAT_NET_MACHINE_HOST)) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // Port 0 lets the kernel pick a free port, so a borrowing peer does not occupy the reply port.
    addr.sin_port = borrowing ? 0 : htons(REPLY_PORT);
    addr.sin_addr.s_addr = self_;
    if (bind(fd, (const sockaddr*)&addr, sizeof addr) != 0) {
        close(fd);
        return;
    }
    fd_ = fd;
}

PeerTablet::~PeerTablet() {
    if (fd_ >= 0) close(fd_);
}

PeerTablet::Bytes PeerTablet::frame(uint8_t cmd, const Bytes& payload) {
    // The length includes the 4 header bytes: a payload of 300 gives 304 = 0x0130, sent as 30 01.
    const size_t n = 4 + payload.size();
    Bytes d{(uint8_t)(n & 0xFF), (uint8_t)(n >> 8), 0x8A, cmd};
    d.reserve(n);  // else GCC 12 takes the insert for a write past the head
    d.insert(d.end(), payload.begin(), payload.end());
    return d;
}

bool PeerTablet::send(const Bytes& datagram) {
    if (fd_ < 0) return false;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(REQUEST_PORT);
    to.sin_addr.s_addr = machine_;
    return sendto(fd_, datagram.data(), datagram.size(), 0, (const sockaddr*)&to, sizeof to) == (ssize_t)datagram.size();
}

PeerTablet::Bytes PeerTablet::receive(int timeout_ms) {
    if (fd_ < 0) return {};
    using clock = std::chrono::steady_clock;
    // The deadline is fixed once, so skipped datagrams do not lengthen the wait.
    const auto until = clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - clock::now()).count();
        pollfd p{fd_, POLLIN, 0};
        // A negative time must not reach poll, which would take it as wait for ever.
        if (left < 0 || poll(&p, 1, (int)left) <= 0) return {};
        Bytes buf(9000);
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = recvfrom(fd_, buf.data(), buf.size(), 0, (sockaddr*)&from, &len);
        if (n < 0) return {};
        if (ntohs(from.sin_port) != MACHINE_REPLY_PORT) continue;
        buf.resize((size_t)n);
        return buf;
    }
}

void PeerTablet::drain() {
    while (!receive(0).empty()) {
    }
}

PeerTablet::Bytes PeerTablet::request(uint8_t cmd, const Bytes& payload, int timeout_ms) {
    if (!send(frame(cmd, payload))) return {};
    return receive(timeout_ms);
}

PeerTablet::Bytes PeerTablet::check_password(const std::string& password, int timeout_ms) {
    Bytes typed(password.begin(), password.end());
    Bytes reply = request(13, typed, timeout_ms);
    constexpr size_t ANSWER = 5;  // header and the answer's byte; a token behind them
    // The size test comes first, so a short or empty reply is returned before its bytes are looked
    // at. Otherwise everything from byte 5 on is the token: a 6-character password and a 13-byte
    // reply make a second payload of 6 + 8 = 14 bytes.
    if (reply.size() <= ANSWER || reply[3] != 13 || reply[4] != 0) return reply;
    typed.insert(typed.end(), reply.begin() + ANSWER, reply.end());
    return request(13, typed, timeout_ms);
}
