// A USB mouse for the machine on this host. Plugging it makes "/sys/class/input/mouse0" under
// the machine root and serves the device behind the node "/dev/mouse0" (character 13:63) of
// the device layer (plat_devices.h); unplugging removes the entry first and then drops the
// device. It records what the machine writes (the wheel-mode bytes) and sends packets: each
// send is what one read of the machine returns.
//
// Used by the tests and by tools/kvod-peer. All members may be called from any thread.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class PeerMouse {
public:
    using Bytes = std::vector<uint8_t>;

    explicit PeerMouse(std::string root_dir);
    ~PeerMouse();
    PeerMouse(const PeerMouse&) = delete;
    PeerMouse& operator=(const PeerMouse&) = delete;

    int plug();  // 0, or -1 when the device cannot be served
    void unplug();
    bool plugged() const { return listen_fd_ >= 0; }

    // Times the machine opened the device since the object was made.
    int opens() const { return opens_.load(); }
    bool wait_for_opens(int count, int timeout_ms) const;
    // Bytes the machine wrote since it last opened the device.
    Bytes received() const;
    bool wait_for_received(size_t count, int timeout_ms) const;

    // One packet as the machine's next read returns it; 0, or -1 when the machine has not opened
    // the device.
    int send(const Bytes& packet);
    // The four-byte packet of the wheel protocol.
    int move(uint8_t buttons, int8_t dx, int8_t dy, int8_t wheel) {
        return send({buttons, (uint8_t)dx, (uint8_t)dy, (uint8_t)wheel});
    }

private:
    void run();
    void drop_connection();

    std::string root_;
    int listen_fd_ = -1;
    int wake_[2] = {-1, -1};
    std::thread thread_;
    mutable std::mutex lock_;  // guards conn_fd_ and received_
    int conn_fd_ = -1;
    Bytes received_;
    std::atomic<int> opens_{0};
};
