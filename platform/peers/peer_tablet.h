// A tablet on the machine's network: it sends the machine's requests (UDP to port 7603 of the
// machine's address) from the root's tablet address 127.A.B.2 (or another host of the root's
// network) and takes the replies on port 7013 there (plat_net.h). Used by the tests and
// tools/kvod-peer. One thread at a time.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class PeerTablet {
public:
    using Bytes = std::vector<uint8_t>;

    // Binds the tablet's address (host of the root's network, plat_net.h) of the machine under
    // root_dir; ok() tells whether it could. A borrowing one is another host that sends with
    // that address from another port: what the machine answers goes to the tablet, not to it.
    explicit PeerTablet(const std::string& root_dir, int host = 2, bool borrowing = false);
    ~PeerTablet();
    PeerTablet(const PeerTablet&) = delete;
    PeerTablet& operator=(const PeerTablet&) = delete;

    bool ok() const { return fd_ >= 0; }
    // The tablet's address, network byte order.
    uint32_t address() const { return self_; }

    // A request datagram: length (little-endian, the whole datagram), 0x8A, cmd, payload.
    static Bytes frame(uint8_t cmd, const Bytes& payload = {});
    // Sends any bytes to the machine's request port.
    bool send(const Bytes& datagram);
    // The next reply, or empty when none arrives within timeout_ms of real time. Replies that
    // come from another port than 12345 are skipped.
    Bytes receive(int timeout_ms);
    // Drops replies already waiting.
    void drain();
    // frame + send + receive.
    Bytes request(uint8_t cmd, const Bytes& payload = {}, int timeout_ms = 3000);
    // The setup password's check (command 13) as a tablet that gives back the token an unchecked
    // answer brings: the last reply.
    Bytes check_password(const std::string& password, int timeout_ms = 3000);

private:
    int fd_ = -1;
    uint32_t self_ = 0, machine_ = 0;
};
