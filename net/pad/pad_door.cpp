// Which connection holds a slot. Every connection is taken from the listening queue as it comes;
// while every slot is held, one of an address that holds more slots than the newcomer's gives
// way (one not served yet, else a read served long enough, the slowest first), and a newcomer
// that finds none waits at the door, unread, until a slot can be had or its turn's time is over.
// So a tablet gets a slot whatever other addresses hold, and its next connections wait their
// turn instead of being closed.
#include <arpa/inet.h>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

#include "core/log/vexo_debug.h"
#include "net/pad/pad_slots.h"
#include "platform/host/plat_clock.h"

namespace pad {
namespace {
// Connections accepted that wait for a slot, in the order they came: the serving thread only.
struct Waiting {
    int fd;
    uint32_t address;
    uint64_t since_ms;  // connected
};
Waiting g_door[PAD_LISTEN_BACKLOG];
int g_door_n;

// Connections closed unserved, and served ones that gave way, while every slot was held; told
// at most every 10 s while it goes on. The serving thread only.
unsigned g_turned_away, g_gave_way, g_reads_cut;
uint64_t g_turned_away_told_ms;

bool unserved(const Slot& s) { return s.state == State::header || s.state == State::waiting; }

int slots_of(uint32_t address) {
    int n = 0;
    for (int i = 1; i < g_table.n; i++) n += g_table.s[i].state != State::free && g_table.s[i].address == address;
    return n;
}

int door_count_of(uint32_t address) {
    int n = 0;
    for (int k = 0; k < g_door_n; k++) n += g_door[k].address == address;
    return n;
}

// A read's bytes a second since it was served.
long long rate_of(const Slot& s, uint64_t now) { return s.read_cnt * 1000 / (long long)(now - s.served_ms + 1); }

void leave_door(int k) {  // the others stay in the order they came
    memmove(&g_door[k], &g_door[k + 1], sizeof g_door[0] * (size_t)(g_door_n - k - 1));
    g_door_n--;
}

void turn_away(int fd) {
    g_turned_away++;
    reset_on_close(fd);
    close(fd);
}
}  // namespace

void open_slot(Slot& s, int fd, uint32_t address, uint64_t connected_ms) {
    s = Slot{};
    s.state = State::header;
    s.fd = fd;
    s.address = address;
    s.opened_ms = s.moved_ms = connected_ms;
}

int slot_for(uint32_t address, uint64_t now) {
    for (int i = 1; i < g_table.n; i++)
        if (g_table.s[i].state == State::free) return i;
    const int mine = slots_of(address);
    int at = 0, at_held = 0;
    for (int i = 1; i < g_table.n; i++) {
        const Slot& o = g_table.s[i];
        const bool read = o.state == State::sending && now - o.served_ms >= PAD_READ_GRACE_MS;
        if (!unserved(o) && !read) continue;
        const int held = slots_of(o.address);
        if (held <= mine) continue;
        if (at == 0) {
            at = i;
            at_held = held;
            continue;
        }
        const Slot& a = g_table.s[at];
        // Not served yet before a read; then the address holding the most; then the oldest
        // waiting, or the read that takes the least.
        const bool better = unserved(o) != unserved(a) ? unserved(o)
                            : held != at_held          ? held > at_held
                            : unserved(o)              ? o.opened_ms < a.opened_ms
                                                       : rate_of(o, now) < rate_of(a, now);
        if (better) {
            at = i;
            at_held = held;
        }
    }
    return at;
}

void take_slot(int at, int fd, uint32_t address, uint64_t connected_ms) {
    Slot& s = g_table.s[at];
    if (s.state != State::free) {
        g_gave_way++;
        if (s.state == State::sending) {
            g_reads_cut++;
            DPRINTF(4, "pad read of %s cut at byte %lld for another address", s.path, s.start + s.read_cnt);
        }
        refuse(s);
    }
    open_slot(s, fd, address, connected_ms);
}

void door_enter(int fd, uint32_t address, uint64_t now) {
    if (g_door_n == PAD_LISTEN_BACKLOG) {
        // The newest waiting one of the address with the most at the door, when it has more.
        int at = -1, most = door_count_of(address);
        for (int k = 0; k < g_door_n; k++) {
            const int n = door_count_of(g_door[k].address);
            if (n > most || (at >= 0 && n == most && g_door[k].since_ms >= g_door[at].since_ms)) {
                at = k;
                most = n;
            }
        }
        if (at < 0) {
            turn_away(fd);
            return;
        }
        turn_away(g_door[at].fd);
        leave_door(at);
    }
    g_door[g_door_n++] = {fd, address, now};
}

void door_admit(uint64_t now) {
    for (int k = 0; k < g_door_n;) {
        if (now - g_door[k].since_ms < PAD_TURN_WAIT_MS) {
            k++;
            continue;
        }
        turn_away(g_door[k].fd);
        leave_door(k);
    }
    // The address holding the fewest slots first, the longest waiting among them; once one
    // gets none, no later one would.
    while (g_door_n > 0) {
        int next = 0, fewest = slots_of(g_door[0].address);
        for (int k = 1; k < g_door_n; k++) {
            const int held = slots_of(g_door[k].address);
            if (held < fewest) {
                next = k;
                fewest = held;
            }
        }
        const int at = slot_for(g_door[next].address, now);
        if (at == 0) return;
        take_slot(at, g_door[next].fd, g_door[next].address, g_door[next].since_ms);
        leave_door(next);
    }
}

uint64_t door_due(uint64_t now) {
    if (g_door_n == 0) return 0;
    uint64_t due = g_door[0].since_ms + PAD_TURN_WAIT_MS;
    for (int i = 1; i < g_table.n; i++) {  // a read that may give way once served long enough
        const Slot& o = g_table.s[i];
        if (o.state == State::sending && o.served_ms + PAD_READ_GRACE_MS > now && o.served_ms + PAD_READ_GRACE_MS < due)
            due = o.served_ms + PAD_READ_GRACE_MS;
    }
    return due;
}

void door_close_all() {
    while (g_door_n > 0) {
        close(g_door[g_door_n - 1].fd);
        g_door_n--;
    }
}

void tell_turned_away() {
    const uint64_t now = plat_clock_ms();
    if (g_turned_away + g_gave_way == 0 || (g_turned_away_told_ms != 0 && now - g_turned_away_told_ms < 10000)) return;
    DPRINTF(2, "pad service: every slot held; %u new connections closed unserved, %u gave way to them (%u reads cut)",
            g_turned_away, g_gave_way, g_reads_cut);
    g_turned_away = g_gave_way = g_reads_cut = 0;
    g_turned_away_told_ms = now;
}
}  // namespace pad
