/*
 * Looks names up in the machine's hosts file and plays ICMP echo over local socket pairs. Sending
 * queues a reply with a due time taken from the script file; plat_icmp_wait sleeps until then and
 * writes the reply into the pair's other end, where the system reads it from its own descriptor.
 * Replies are delivered by that wait alone, so a caller must wait before it reads. The sockets and
 * their queues share one map under a mutex, which is released during sleeps.
 */
#include "platform/host/plat_resolve.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"

namespace {
// The stand-in sockets: the end the system holds, the end answers are written into, and the
// answers not yet delivered (due time in platform microseconds). Any thread, under the mutex.
struct Pending {
    uint64_t due_us;
    std::vector<uint8_t> packet;
};
struct IcmpSocket {
    int peer;
    std::vector<Pending> pending;
};
std::mutex g_icmp_mutex;
// Keyed by the descriptor handed to the system.
std::map<int, IcmpSocket> g_icmp;

// The scripted delay for address: milliseconds, or -1 when it stays silent.
long scripted_delay(uint32_t address) {
    // Read anew for each packet, so a changed script takes effect at once. The last line for an
    // address wins.
    FILE* f = plat_fopen(PLAT_ICMP_ECHO_FILE, "r");
    if (f == nullptr) return -1;
    char line[160];
    long delay = -1;
    while (fgets(line, sizeof line, f) != nullptr) {
        if (char* hash = strchr(line, '#')) *hash = '\0';
        char addr[64], what[32];
        in_addr in;
        if (sscanf(line, "%63s %31s", addr, what) != 2 || inet_pton(AF_INET, addr, &in) != 1) continue;
        if (in.s_addr != address) continue;
        delay = strcmp(what, "silent") == 0 ? -1 : atol(what);
    }
    fclose(f);
    return delay;
}
}  // namespace

// The first matching line wins, names compare without regard to case, and *address is left alone
// on failure.
int plat_resolve_ipv4(const char* name, uint32_t* address) {
    FILE* f = plat_fopen(PLAT_HOSTS_FILE, "r");
    if (f == nullptr || name == nullptr) {
        if (f != nullptr) fclose(f);
        return -1;
    }
    char line[512];
    int found = -1;
    while (found != 0 && fgets(line, sizeof line, f) != nullptr) {
        if (char* hash = strchr(line, '#')) *hash = '\0';
        std::istringstream words(line);
        std::string addr, word;
        in_addr in;
        // Skips blank lines and IPv6 entries such as "::1 localhost".
        if (!(words >> addr) || inet_pton(AF_INET, addr.c_str(), &in) != 1) continue;
        while (words >> word) {
            if (strcasecmp(word.c_str(), name) == 0) {
                *address = in.s_addr;
                found = 0;
                break;
            }
        }
    }
    fclose(f);
    return found;
}

// Replaces the entries of the given names, so repeating a call adds no duplicates. A line holding
// one of the names is dropped whole, and a file not there yet is created.
int plat_hosts_add(const char* host_path, const char* const* names, const uint32_t* addresses, int count) {
    std::vector<std::string> kept;
    {
        std::ifstream in(host_path);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string addr, word;
            bool ours = false;
            words >> addr;
            while (words >> word)
                for (int i = 0; i < count; i++) ours = ours || word == names[i];
            if (!ours) kept.push_back(line);
        }
    }
    // The old lines are all in memory and the reader is closed by now, since "w" empties the file.
    FILE* f = fopen(host_path, "w");
    if (f == nullptr) return -1;
    for (const std::string& line : kept) fprintf(f, "%s\n", line.c_str());
    for (int i = 0; i < count; i++) {
        char text[INET_ADDRSTRLEN];
        in_addr in{addresses[i]};
        inet_ntop(AF_INET, &in, text, sizeof text);
        fprintf(f, "%s %s\n", text, names[i]);
    }
    // Buffered text may reach the disk only here, so a full disk can first show in fclose.
    return fclose(f) == 0 ? 0 : -1;
}

int plat_icmp_socket(void) {
    int pair[2];
    // Datagrams keep packet boundaries: one reply sent is one reply read.
    if (socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, pair) != 0) return -1;
    std::lock_guard<std::mutex> lock(g_icmp_mutex);
    g_icmp[pair[0]] = IcmpSocket{pair[1], {}};
    return pair[0];
}

long plat_icmp_sendto(int fd, const void* packet, size_t len, uint32_t address) {
    // Read before locking, so file access does not hold up other sockets.
    const long delay = scripted_delay(address);
    std::lock_guard<std::mutex> lock(g_icmp_mutex);
    auto it = g_icmp.find(fd);
    if (it == g_icmp.end()) return -1;
    // Only a well-formed echo request gets an answer: type 8, a checksum that verifies.
    const auto* p = static_cast<const uint8_t*>(packet);
    // Summing a packet with its correct checksum in place gives 0.
    if (delay >= 0 && len >= 8 && p[0] == 8 && plat_icmp_checksum(packet, len) == 0) {
        std::vector<uint8_t> reply(p, p + len);
        reply[0] = 0;  // echo reply
        // The checksum field must be zero while the new sum is taken.
        reply[2] = reply[3] = 0;
        const uint16_t sum = plat_icmp_checksum(reply.data(), reply.size());
        memcpy(&reply[2], &sum, 2);
        it->second.pending.push_back({plat_clock_us() + (uint64_t)delay * 1000u, std::move(reply)});
    }
    // Success even when no reply was queued: the sender learns of silence only by its wait running
    // out.
    return (long)len;
}

int plat_icmp_wait(int fd, unsigned timeout_ms) {
    const uint64_t now = plat_clock_us(), end = now + (uint64_t)timeout_ms * 1000u;
    // Stays at the maximum when nothing is queued, so the whole time-out is slept.
    uint64_t due = UINT64_MAX;
    {
        std::lock_guard<std::mutex> lock(g_icmp_mutex);
        auto it = g_icmp.find(fd);
        if (it == g_icmp.end()) return 0;
        for (const Pending& p : it->second.pending) due = p.due_us < due ? p.due_us : due;
    }
    // A reply due later stays queued: with a 30 ms delay, a first 20 ms wait returns 0 and a
    // second delivers after 10 ms.
    if (due > end) {
        plat_sleep_us(end - now);
        return 0;
    }
    if (due > now) plat_sleep_us(due - now);
    std::lock_guard<std::mutex> lock(g_icmp_mutex);
    // Looked up again, since another thread may have closed the socket during the sleep.
    auto it = g_icmp.find(fd);
    if (it == g_icmp.end()) return 0;
    auto& pending = it->second.pending;
    for (size_t i = 0; i < pending.size(); i++) {
        if (pending[i].due_us != due) continue;
        // Must not block while the mutex is held; if the send fails the reply stays queued.
        if (send(it->second.peer, pending[i].packet.data(), pending[i].packet.size(), MSG_DONTWAIT) < 0) return 0;
        pending.erase(pending.begin() + (long)i);
        return 1;
    }
    return 0;
}

void plat_icmp_close(int fd) {
    std::lock_guard<std::mutex> lock(g_icmp_mutex);
    auto it = g_icmp.find(fd);
    if (it == g_icmp.end()) return;
    // Both ends are closed here; an unknown descriptor is left open.
    close(it->second.peer);
    close(fd);
    g_icmp.erase(it);
}

uint16_t plat_icmp_checksum(const void* data, size_t len) {
    const auto* p = static_cast<const uint8_t*>(data);
    // Bytes 08 00 00 00 sum to 0x0008 and give 0xFFF7; with F7 FF stored in the last two, the sum
    // is 0xFFFF and the result 0.
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < len; i += 2) sum += (uint32_t)p[i] | (uint32_t)p[i + 1] << 8;
    // An odd last byte counts as if a zero byte followed it.
    if (len % 2 != 0) sum += p[len - 1];
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return (uint16_t)~sum;
}
