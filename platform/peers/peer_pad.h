// A pad client of the machine's file service (TCP 7779 at the machine's address), connecting
// from one of the root's loopback addresses (plat_net.h). Used by the tests and kvod-peer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/plat_net.h"

class PeerPad {
public:
    using Bytes = std::vector<uint8_t>;
    enum StoreResult { Stored, Refused, NoAnswer };

    explicit PeerPad(const std::string& root_dir, int host = PLAT_NET_PAD_HOST);

    // The pad's address, network byte order.
    uint32_t address() const { return self_; }

    // The 272-byte read request and the 264-byte write/append header (cmd_length -1: 264 plus
    // the data that follows is not announced, any value other than 264 means data follows).
    static Bytes read_request(const std::string& name, int32_t offset, int32_t size);
    static Bytes store_header(int32_t cmd, const std::string& name, int32_t cmd_length = 0);

    // A connection to the service from the pad's address: its socket, or -1 (also when it was
    // not accepted within timeout_ms, -1: no limit).
    int connect_service(int timeout_ms = -1) const;
    // Everything the machine sends on fd until it closes the connection or timeout_ms of real
    // time pass; closed tells which (may be null).
    static Bytes receive_to_close(int fd, int timeout_ms, bool* closed);
    // Sends all of bytes; false when the connection failed.
    static bool send_all(int fd, const Bytes& bytes);
    // True when the machine closed fd (a read gives the end or a reset) within timeout_ms.
    static bool closed_by_machine(int fd, int timeout_ms);
    // How the machine ended an upload on fd whose sending side the pad closed: Stored (an orderly
    // close), Refused (a reset) or NoAnswer within timeout_ms.
    static StoreResult told(int fd, int timeout_ms);

    // A whole read: request, then the bytes until the close; closed false when it never came
    // within timeout_ms from the connection on.
    Bytes read(const std::string& name, int32_t offset, int32_t size, bool* closed = nullptr, int timeout_ms = 5000) const;
    // A whole write (cmd 10004) or append (10007): header, data, then the pad closes its sending
    // side and waits for the machine's close (timeout_ms from the connection on). The machine
    // closes an upload it stored; one it refused it resets.
    StoreResult store(int32_t cmd, const std::string& name, const Bytes& data, int timeout_ms = 5000) const;

private:
    uint32_t self_ = 0, machine_ = 0;
};
