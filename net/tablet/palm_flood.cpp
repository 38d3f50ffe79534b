// The tablet service's flood guard: a sender that reaches PALM_FLOOD_RATE datagrams within a
// second is dropped by the socket's filter in the kernel, before its datagrams are queued, so it
// costs the machine nothing more while the block lasts. A block lasts PALM_FLOOD_BLOCK_MS
// whatever else happens: it is lifted on time by the reader's clock, not by a datagram that
// passes the filter (a blocked tablet alone sends none that does), and a new block never cuts an
// old one short. A sender still flooding is blocked again within its first PALM_FLOOD_RATE.
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <linux/filter.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "core/log/vexo_debug.h"
#include "net/tablet/palm.h"
#include "platform/host/plat_clock.h"

namespace {
// What the senders sent in this second, and the blocked ones with when each block ends. The
// reader thread only (palm_flood_reset: tests, while no reader runs).
struct FloodGuard {
    struct Count {
        uint32_t address;
        unsigned sent;
    };
    Count counts[PALM_SENDERS];
    int count_n = 0;
    uint64_t second = 0;
    uint32_t blocked[PALM_FLOOD_BLOCKED];
    uint64_t blocked_until_ms[PALM_FLOOD_BLOCKED];
    int blocked_n = 0;
    bool told_full = false;
};
FloodGuard g_flood;

const char* text_of(uint32_t address, char (&text)[INET_ADDRSTRLEN]) {
    in_addr a{address};
    if (inet_ntop(AF_INET, &a, text, sizeof text) == nullptr) snprintf(text, sizeof text, "?");
    return text;
}

// The socket's filter as the blocks stand: the blocked senders' datagrams dropped, the others
// taken; no filter at all once none is blocked. A failure is logged: the backlogs alone bound a
// sender then.
void filter_blocked(int fd, FloodGuard& g) {
    if (g.blocked_n == 0) {
        const int unused = 0;  // the kernel wants an int's length, whatever its value
        if (setsockopt(fd, SOL_SOCKET, SO_DETACH_FILTER, &unused, sizeof unused) != 0 && errno != ENOENT)
            DPRINTF(1, "tablet service: the socket's filter was not taken off (%s); senders once blocked stay dropped",
                    strerror(errno));
        return;
    }
    sock_filter code[PALM_FLOOD_BLOCKED + 3];
    int n = 0;
    code[n++] = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, (uint32_t)SKF_NET_OFF + 12);  // the IPv4 source
    for (int i = 0; i < g.blocked_n; i++)
        code[n++] = BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, ntohl(g.blocked[i]), (uint8_t)(g.blocked_n - i), 0);
    code[n++] = BPF_STMT(BPF_RET | BPF_K, 0xFFFFFFFFu);
    code[n++] = BPF_STMT(BPF_RET | BPF_K, 0);
    const sock_fprog prog{(unsigned short)n, code};
    if (setsockopt(fd, SOL_SOCKET, SO_ATTACH_FILTER, &prog, sizeof prog) != 0)
        DPRINTF(1, "tablet service: the socket's filter was not set (%s); %d flooding senders are bounded by their backlogs only",
                strerror(errno), g.blocked_n);
}

// Blocks the sender until PALM_FLOOD_BLOCK_MS from now; false when every block is taken.
bool block(FloodGuard& g, uint32_t address, uint64_t now) {
    if (g.blocked_n == PALM_FLOOD_BLOCKED) {
        char text[INET_ADDRSTRLEN];
        if (!g.told_full)
            DPRINTF(2, "tablet service: %s floods too, with %d senders blocked already; its backlog bounds it",
                    text_of(address, text), PALM_FLOOD_BLOCKED);
        g.told_full = true;
        return false;
    }
    g.blocked[g.blocked_n] = address;
    g.blocked_until_ms[g.blocked_n++] = now + PALM_FLOOD_BLOCK_MS;
    return true;
}
}  // namespace

void palm_flood_watch(int fd, const sockaddr_in* from, int n) {
    FloodGuard& g = g_flood;
    const uint64_t now = plat_clock_ms();
    if (now / 1000 != g.second) {
        g.second = now / 1000;
        g.count_n = 0;
    }
    const int before = g.blocked_n;
    for (int i = 0; i < n; i++) {
        const uint32_t a = from[i].sin_addr.s_addr;
        FloodGuard::Count* c = nullptr;
        for (int k = 0; k < g.count_n && c == nullptr; k++)
            if (g.counts[k].address == a) c = &g.counts[k];
        if (c == nullptr) {
            if (g.count_n == PALM_SENDERS) continue;  // so many senders: their backlogs bound them
            c = &g.counts[g.count_n++];
            *c = {a, 0};
        }
        if (++c->sent == PALM_FLOOD_RATE) block(g, a, now);
    }
    if (g.blocked_n == before) return;
    filter_blocked(fd, g);
    // Told once the filter drops them, with the clock's reading: the log's lines carry no time,
    // and a block's length is read from its two lines.
    for (int i = before; i < g.blocked_n; i++) {
        char text[INET_ADDRSTRLEN];
        DPRINTF(2, "tablet service: %s sent %u datagrams within a second; what it sends is dropped for %u s (clock %llu ms)",
                text_of(g.blocked[i], text), PALM_FLOOD_RATE, PALM_FLOOD_BLOCK_MS / 1000, (unsigned long long)now);
    }
}

unsigned palm_flood_lift(int fd, unsigned idle_ms) {
    FloodGuard& g = g_flood;
    const uint64_t now = plat_clock_ms();
    bool changed = false;
    for (int i = 0; i < g.blocked_n;) {
        if (now < g.blocked_until_ms[i]) {
            i++;
            continue;
        }
        char text[INET_ADDRSTRLEN];
        DPRINTF(4, "tablet service: %s is heard again (clock %llu ms)", text_of(g.blocked[i], text), (unsigned long long)now);
        g.blocked[i] = g.blocked[g.blocked_n - 1];
        g.blocked_until_ms[i] = g.blocked_until_ms[--g.blocked_n];
        g.told_full = false;
        changed = true;
    }
    if (changed) filter_blocked(fd, g);
    uint64_t wait = idle_ms;
    for (int i = 0; i < g.blocked_n; i++)
        if (g.blocked_until_ms[i] - now < wait) wait = g.blocked_until_ms[i] - now;
    return (unsigned)wait;
}

void palm_flood_reset(void) { g_flood = FloodGuard{}; }
