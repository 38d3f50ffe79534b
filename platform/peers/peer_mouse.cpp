/*
 * Serves a mouse device on a listening socket and keeps at most one connection to it, the latest.
 * plug() makes the descriptors, then the entry, then the thread; run() waits in poll() for a new
 * open, for bytes from the machine or for the wake pipe. conn_fd_ and received_ pass between that
 * thread and the callers under lock_, while send() writes straight from the caller's thread.
 */
#include "platform/peers/peer_mouse.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/peers/peer_common.h"
#include "platform/host/plat_devices.h"
#include "platform/host/plat_thread.h"

namespace {
const char kSysEntry[] = "/sys/class/input/mouse0";
}

PeerMouse::PeerMouse(std::string root_dir) : root_(std::move(root_dir)) {}

PeerMouse::~PeerMouse() { unplug(); }

int PeerMouse::plug() {
    if (plugged()) return 0;
    listen_fd_ = plat_device_listen(root_.c_str(), 'c', 13, 63);
    // unplug() also clears up a half-made device: no thread is joinable yet, and descriptors still
    // at -1 are skipped.
    if (listen_fd_ < 0 || pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        unplug();
        return -1;
    }
    std::error_code ec;
    std::filesystem::create_directories(root_ + kSysEntry, ec);
    thread_ = std::thread([this] {
        plat_thread_name("peer mouse");
        run();
    });
    return 0;
}

void PeerMouse::unplug() {
    std::error_code ec;
    if (plugged()) std::filesystem::remove(root_ + kSysEntry, ec);
    // The thread is joined before the descriptors close, since run() polls them without a lock.
    if (thread_.joinable()) {
        (void)!write(wake_[1], "x", 1);
        thread_.join();
    }
    drop_connection();
    for (int* fd : {&listen_fd_, &wake_[0], &wake_[1]}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

void PeerMouse::drop_connection() {
    std::lock_guard<std::mutex> lk(lock_);
    if (conn_fd_ >= 0) close(conn_fd_);
    conn_fd_ = -1;
}

void PeerMouse::run() {
    for (;;) {
        int conn;
        {
            std::lock_guard<std::mutex> lk(lock_);
            conn = conn_fd_;
        }
        pollfd fds[3] = {{wake_[0], POLLIN, 0}, {listen_fd_, POLLIN, 0}, {conn, POLLIN, 0}};
        if (poll(fds, conn >= 0 ? 3 : 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // The wake byte is not read back; it just makes the pipe readable.
        if (fds[0].revents) return;
        if (fds[1].revents & POLLIN) {
            int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                drop_connection();  // one reader at a time, as the device allows
                std::lock_guard<std::mutex> lk(lock_);
                conn_fd_ = fd;
                received_.clear();
                // Counted after conn_fd_ is set, so a caller that has seen the new count can send
                // at once.
                opens_++;
            }
        }
        if (conn >= 0 && fds[2].revents) {
            uint8_t buf[64];
            ssize_t n = recv(conn, buf, sizeof buf, MSG_DONTWAIT);
            if (n > 0) {
                std::lock_guard<std::mutex> lk(lock_);
                // conn was copied before an accept in this same pass may have replaced it; bytes
                // of the old connection must not land in the new one's record.
                if (conn_fd_ == conn) received_.insert(received_.end(), buf, buf + n);
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                std::lock_guard<std::mutex> lk(lock_);
                if (conn_fd_ == conn) {
                    close(conn_fd_);
                    conn_fd_ = -1;
                }
            }
        }
    }
}

bool PeerMouse::wait_for_opens(int count, int timeout_ms) const {
    return peer_wait_until([&] { return opens() >= count; }, timeout_ms);
}

PeerMouse::Bytes PeerMouse::received() const {
    std::lock_guard<std::mutex> lk(lock_);
    return received_;
}

bool PeerMouse::wait_for_received(size_t count, int timeout_ms) const {
    return peer_wait_until([&] { return received().size() >= count; }, timeout_ms);
}

int PeerMouse::send(const Bytes& packet) {
    std::lock_guard<std::mutex> lk(lock_);
    if (conn_fd_ < 0) return -1;
    // A partly sent packet counts as a failure.
    return ::send(conn_fd_, packet.data(), packet.size(), MSG_NOSIGNAL) == (ssize_t)packet.size() ? 0 : -1;
}
