/*
 * Speaks the client side of a file service over TCP, one connection per request. read() and
 * store() connect from the pad's own address, send a fixed-size header with little-endian numbers
 * and a zero-padded name, then wait for the machine to close; for an upload, the way it closes is
 * the whole answer. Both turn their timeout into one deadline at the start, so time spent
 * connecting and sending shortens the wait that follows.
 */
#include "platform/peers/peer_pad.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <algorithm>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/host/plat_net.h"

namespace {
constexpr uint16_t SERVICE_PORT = 7779;

// Little-endian on every host: 10000 is 0x2710 and goes out as 10 27 00 00.
void put32(PeerPad::Bytes& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; i++) b[at + i] = (uint8_t)((uint32_t)v >> (8 * i));
}

// The caller's buffer is zeroed, so a short name ends in zeros; one of 256 bytes or more fills the
// field and has no terminating zero.
void put_name(PeerPad::Bytes& b, size_t at, const std::string& name) {
    memcpy(&b[at], name.data(), name.size() < 256 ? name.size() : 256);
}

long long left_ms(std::chrono::steady_clock::time_point until) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
}
}  // namespace

PeerPad::PeerPad(const std::string& root_dir, int host)
    : self_(plat_net_root_address(root_dir.c_str(), host)),
      machine_(plat_net_root_address(root_dir.c_str(), PLAT_NET_MACHINE_HOST)) {}

PeerPad::Bytes PeerPad::read_request(const std::string& name, int32_t offset, int32_t size) {
    Bytes b(272, 0);
    put32(b, 0, 272);
    put32(b, 4, 10000);
    put32(b, 8, offset);
    put32(b, 12, size);
    put_name(b, 16, name);
    return b;
}

PeerPad::Bytes PeerPad::store_header(int32_t cmd, const std::string& name, int32_t cmd_length) {
    Bytes b(264, 0);
    put32(b, 0, cmd_length);
    put32(b, 4, cmd);
    put_name(b, 8, name);
    return b;
}

int PeerPad::connect_service(int timeout_ms) const {
    // Non-blocking just for a limited connect, so that poll() can time it.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (timeout_ms >= 0 ? SOCK_NONBLOCK : 0), 0);
    if (fd < 0) return -1;
    sockaddr_in me{};
    me.sin_family = AF_INET;
    me.sin_addr.s_addr = self_;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(SERVICE_PORT);
    to.sin_addr.s_addr = machine_;
    // Port 0 in me lets the kernel choose the local port; just the address is fixed.
    bool connected = bind(fd, (const sockaddr*)&me, sizeof me) == 0;
    if (connected && connect(fd, (const sockaddr*)&to, sizeof to) != 0) {
        pollfd p{fd, POLLOUT, 0};
        int error = 0;
        socklen_t len = sizeof error;
        // Writable alone does not mean connected: a refused connect also wakes poll(), and
        // SO_ERROR tells the two apart.
        connected = errno == EINPROGRESS && poll(&p, 1, timeout_ms) == 1 &&
                    getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
    }
    // Back to blocking mode, which send_all() relies on: it would take the EAGAIN of a full socket
    // buffer for a failure.
    if (!connected || (timeout_ms >= 0 && fcntl(fd, F_SETFL, 0) != 0)) {
        close(fd);
        return -1;
    }
    return fd;
}

PeerPad::Bytes PeerPad::receive_to_close(int fd, int timeout_ms, bool* closed) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    Bytes got;
    if (closed != nullptr) *closed = false;
    uint8_t buf[65536];
    for (;;) {
        const long long left = left_ms(until);
        pollfd p{fd, POLLIN, 0};
        // With 0 ms left poll() still looks once, so data already waiting is taken.
        if (left < 0 || poll(&p, 1, (int)left) <= 0) return got;
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        // A reset counts as closed too, not just an orderly end.
        if (n <= 0) {
            if (closed != nullptr) *closed = true;
            return got;
        }
        got.insert(got.end(), buf, buf + n);
    }
}

bool PeerPad::send_all(int fd, const Bytes& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += (size_t)n;
    }
    return true;
}

bool PeerPad::closed_by_machine(int fd, int timeout_ms) {
    bool closed = false;
    receive_to_close(fd, timeout_ms, &closed);
    return closed;
}

PeerPad::Bytes PeerPad::read(const std::string& name, int32_t offset, int32_t size, bool* closed, int timeout_ms) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    const int fd = connect_service(timeout_ms);
    if (closed != nullptr) *closed = false;
    if (fd < 0) return {};
    Bytes got;
    if (send_all(fd, read_request(name, offset, size))) got = receive_to_close(fd, (int)std::max(0LL, left_ms(until)), closed);
    close(fd);
    return got;
}

PeerPad::StoreResult PeerPad::told(int fd, int timeout_ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (long long left; (left = left_ms(until)) >= 0;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, (int)left) <= 0) break;
        uint8_t buf[512];
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n > 0) continue;  // an upload gets no answer: nothing to keep
        // The upload's outcome is read from the close itself: 0 is an orderly end, a reset is a
        // refusal, and other errors tell nothing about it.
        return n == 0 ? Stored : errno == ECONNRESET ? Refused : NoAnswer;
    }
    return NoAnswer;
}

PeerPad::StoreResult PeerPad::store(int32_t cmd, const std::string& name, const Bytes& data, int timeout_ms) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    const int fd = connect_service(timeout_ms);
    if (fd < 0) return NoAnswer;
    // The announced length counts the header: 10 bytes of data give 274, none gives 264.
    Bytes all = store_header(cmd, name, data.empty() ? 264 : (int32_t)(264 + data.size()));
    all.insert(all.end(), data.begin(), data.end());
    StoreResult result = NoAnswer;
    if (!send_all(fd, all)) {
        if (errno == ECONNRESET || errno == EPIPE) result = Refused;  // reset while the data went out
    } else {
        shutdown(fd, SHUT_WR);  // fails when the machine has reset the connection: the read says so
        result = told(fd, (int)std::max(0LL, left_ms(until)));
    }
    close(fd);
    return result;
}
