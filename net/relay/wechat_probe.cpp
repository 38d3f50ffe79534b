// Choosing the relay host, looking up its name, and the connection test.
#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>

#include "net/relay/wechat.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_net.h"
#include "platform/host/plat_resolve.h"

const char* ser_domain[2] = {"wx1.relay.kvod.lan", "wx2.relay.kvod.lan"};

namespace {
constexpr unsigned PROBE_WAIT_MS = 200;
// The values differ so that two failures still give an order: 100000 < 200000 picks host 0.
constexpr long FAILED_US[2] = {100000, 200000};
constexpr int ADDRESS_AT[2] = {16, 40};
constexpr uint16_t PROBE_ID = 0x5757, PROBE_SEQ = 1;

// The probe's fixed destinations: on this host the root's two relay addresses.
uint32_t relay_address(int host) {
    return plat_net_root_address(plat_root(), host == 0 ? PLAT_NET_RELAY_HOST0 : PLAT_NET_RELAY_HOST1);
}

// Microseconds from the probe's send to its answer, or the host's failure value.
long probe(int fd, const unsigned char* packet, int host) {
    timeval before, after;
    plat_gettimeofday(&before);
    sockaddr_in to;
    // The destination is read back out of the packet, so the address probed is the one the packet
    // carries.
    memcpy(&to, packet + ADDRESS_AT[host], sizeof to);
    if (plat_icmp_sendto(fd, packet, WECHAT_PROBE_SIZE, to.sin_addr.s_addr) != WECHAT_PROBE_SIZE) return FAILED_US[host];
    // Each probe gets its own wait.
    if (plat_icmp_wait(fd, PROBE_WAIT_MS) != 1) return FAILED_US[host];
    unsigned char answer[200];
    if (recv(fd, answer, sizeof answer, MSG_DONTWAIT) < 0) return FAILED_US[host];
    plat_gettimeofday(&after);
    // The microsecond part may be negative and the seconds make up for it: from 10.950000 to
    // 11.010000 gives 1000000 - 940000 = 60000.
    return (after.tv_sec - before.tv_sec) * 1000000L + (after.tv_usec - before.tv_usec);
}
}  // namespace

void wechat_probe_packet(unsigned char* out) {
    memset(out, 0, WECHAT_PROBE_SIZE);
    out[0] = 8;  // echo request, code 0
    out[4] = PROBE_ID >> 8;
    out[5] = PROBE_ID & 0xFF;
    out[6] = PROBE_SEQ >> 8;
    out[7] = PROBE_SEQ & 0xFF;
    for (int i = 8; i < WECHAT_PROBE_SIZE; i++) out[i] = (unsigned char)(0x20 + i);  // filler
    for (int host = 0; host < 2; host++) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = 0;
        a.sin_addr.s_addr = relay_address(host);
        memcpy(out + ADDRESS_AT[host], &a, sizeof a);
    }
    // Must come last: the sum covers the finished packet while its own field, bytes 2 and 3, is
    // still zero from the memset.
    const uint16_t sum = plat_icmp_checksum(out, WECHAT_PROBE_SIZE);
    memcpy(out + 2, &sum, 2);
}

int ser_sel(void) {
    unsigned char packet[WECHAT_PROBE_SIZE];
    wechat_probe_packet(packet);
    // Without a socket these failure values stand and host 0 is chosen.
    long took[2] = {FAILED_US[0], FAILED_US[1]};
    const int fd = plat_icmp_socket();
    if (fd >= 0) {
        for (int host = 0; host < 2; host++) took[host] = probe(fd, packet, host);
        plat_icmp_close(fd);
    }
    return took[0] < took[1] ? 0 : 1;
}

// ip needs room for 16 bytes: the longest dotted address has 15 characters, plus the NUL.
int parse_domain_to_ip(char* domain, char* ip) {
    uint32_t address;
    if (plat_resolve_ipv4(domain, &address) != 0) return -1;
    in_addr in{address};
    return inet_ntop(AF_INET, &in, ip, 16) != nullptr ? 0 : -1;
}

// Asks the kernel for the TCP state and sends nothing, so a peer that vanished silently can still
// count as connected. Once the peer's close has arrived the state is no longer ESTABLISHED and the
// result is 0.
int SocketConnected(int sock) {
    if (sock <= 0) return 0;
    tcp_info info{};
    socklen_t len = sizeof info;
    if (getsockopt(sock, IPPROTO_TCP, TCP_INFO, &info, &len) != 0) return 0;
    return info.tcpi_state == TCP_ESTABLISHED ? 1 : 0;
}
