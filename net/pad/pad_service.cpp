// The pad file service's loop. Each pass starts the requests whose turn came, then looks at every
// slot whose socket is ready and moves it one piece: a header is gathered as its bytes come, a
// read goes out in chunks of PAD_CHUNK bytes, one chunk per sending slot per pass (so several
// files are sent side by side), an upload is stored a piece at a time. The loop waits only in its
// poll, never on one client, and drops a slot whose request outlives its deadline or that stops
// moving.
#include "net/pad/pad_service.h"
#include "net/pad/pad_slots.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <linux/sockios.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/log/vexo_debug.h"
#include "core/vexo_main.h"
#include "net/tablet/palm.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_net.h"
#include "platform/host/plat_thread.h"

int sockFd = -1;
pthread_t threadId;
std::atomic<int> runflag{1};

namespace pad {
Send_Read_File_Cmd send_file_cmd;
Recv_File_Cmd recv_file_cmd;
Table g_table;

int32_t le32(const unsigned char* p) { return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24); }

// A refused or cut request ends with a reset instead of the orderly close of a whole one, so the
// pad is not told that its file is on the machine, or that what it read is the whole file.
void reset_on_close(int fd) {
    const linger abort{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

void free_slot(Slot& s) {
    if (s.state == State::receiving) {
        reset_on_close(s.fd);
        drop_upload(s);
    }
    if (s.file != nullptr) fclose(s.file);
    if (s.fd >= 0) close(s.fd);
    s = Slot{};
}

void refuse(Slot& s) {
    reset_on_close(s.fd);
    free_slot(s);
}

const char* shown(const char* field) {
    static char out[PAD_NAME_SIZE];  // the serving thread only
    size_t i = 0;
    for (; i + 1 < sizeof out && field[i] != '\0'; i++) out[i] = (unsigned char)field[i] < 0x20 || field[i] == 0x7F ? '?' : field[i];
    out[i] = '\0';
    return out;
}
}  // namespace pad

using namespace pad;

namespace {
constexpr int SLOTS = PAD_CLIENT_SLOTS + 1;

// Set by the starter before the thread runs; the wake descriptor lives as long as the process
// (a stop may come at any time) and is written by out_single_inpad_service.
int g_wake_fd = -1;
std::atomic<bool> g_running{false};

// A read request: the file is opened and the slot sends it in the following passes.
void start_read(Slot& s) {
    char* path = s.path;
    if (!pad_file_path(send_file_cmd.filename, PadUse::read, path, sizeof s.path)) {
        DPRINTF(2, "pad read refused: %.255s", shown(send_file_cmd.filename));
        free_slot(s);
        return;
    }
    FILE* f = plat_fopen(path, "r");
    if (f == nullptr) {
        perror("fopen");
        free_slot(s);
        return;
    }
    // A second name of a file may have been made anywhere on its disc (a hard link in the pads'
    // folder to the password file), so only a file with one name is sent.
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        DPRINTF(2, "pad read refused: %s is not a file of one name", path);
        fclose(f);
        free_slot(s);
        return;
    }
    if (send_file_cmd.read_size < 0 || send_file_cmd.offset < 0 || fseek(f, send_file_cmd.offset, SEEK_SET) != 0) {
        fclose(f);
        free_slot(s);
        return;
    }
    s.file = f;
    s.start = send_file_cmd.offset;
    s.read_cnt = 0;
    s.to_read = send_file_cmd.read_size == 0 ? 0x7FFFFFFF : send_file_cmd.read_size;
    s.state = State::sending;
    DPRINTF(4, "Open file %s, seek %d, read %lld Bytes", path, (int)send_file_cmd.offset, s.to_read);
}

// Whether the whole request of slot s may be served now: a read when its address has fewer than
// its share of reads served, an upload as upload_may_start says.
bool turn_came(const Slot& s) {
    if (le32(s.raw + 4) != PAD_CMD_READ) return upload_may_start(s);
    int served = 0;
    for (int i = 1; i < g_table.n; i++) {
        const Slot& o = g_table.s[i];
        served += &o != &s && o.state == State::sending && o.address == s.address;
    }
    return served < PAD_ADDRESS_SLOTS;
}

// The whole request of slot i carried out.
void serve(Slot& s, int i) {
    const int n = s.got;
    s.got = 0;
    s.moved_ms = s.served_ms = plat_clock_ms();  // a request that waited its turn is judged from its start
    memset(&send_file_cmd, 0, sizeof send_file_cmd);
    memcpy(&send_file_cmd, s.raw, (size_t)n);
    if (send_file_cmd.cmd == PAD_CMD_READ)
        start_read(s);
    else
        start_upload(s, i, n);
    printf("close : is_connected[%d] is %d\n", i, s.fd);
}

// The waiting requests whose turn came, the longest waiting first.
void serve_waiting() {
    for (;;) {
        int next = 0;
        for (int i = 1; i < g_table.n; i++) {
            const Slot& o = g_table.s[i];
            if (o.state == State::waiting && (next == 0 || o.opened_ms < g_table.s[next].opened_ms) && turn_came(o)) next = i;
        }
        if (next == 0) return;
        serve(g_table.s[next], next);
    }
}

// Bytes of the header as they come: a read needs 272, a write or append 264, another command
// only its first 8. Once it is whole the request is carried out, or waits its turn; another
// command does nothing and the client may ask again.
void take_header(Slot& s, int i) {
    const ssize_t got = recv(s.fd, s.raw + s.got, sizeof s.raw - (size_t)s.got, MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (got <= 0) {
        printf("connect closed\n");
        free_slot(s);
        return;
    }
    s.got += (int)got;
    s.moved_ms = plat_clock_ms();
    int need = 8;
    const int cmd = s.got >= 8 ? le32(s.raw + 4) : 0;
    if (s.got >= 8)
        need = cmd == PAD_CMD_READ ? (int)sizeof(Send_Read_File_Cmd)
               : cmd == PAD_CMD_WRITE || cmd == PAD_CMD_APPEND ? (int)sizeof(Recv_File_Cmd)
                                                               : 8;
    if (s.got < need) return;
    memset(&send_file_cmd, 0, sizeof send_file_cmd);
    memcpy(&send_file_cmd, s.raw, (size_t)s.got);
    printf("recevied data length : %d, data: %.255s\n", s.got, shown(send_file_cmd.filename));
    if (cmd != PAD_CMD_READ && cmd != PAD_CMD_WRITE && cmd != PAD_CMD_APPEND) {
        s.got = 0;
        return;
    }
    // An upload's name, for its share and the upload of that name that may be in progress.
    const char* name = (const char*)s.raw + offsetof(Recv_File_Cmd, filename);
    if (cmd != PAD_CMD_READ && !pad_file_path(name, PadUse::store, s.path, sizeof s.path)) {
        DPRINTF(2, "pad write refused: %.255s", shown(name));
        refuse(s);
        return;
    }
    if (cmd != PAD_CMD_READ) owners_count();  // the folder as it stands (only uploads change it while it waits)
    if (turn_came(s)) {
        serve(s, i);
        return;
    }
    s.state = State::waiting;
    DPRINTF(4, "pad request waits its turn: %.255s", cmd == PAD_CMD_READ ? shown(send_file_cmd.filename) : s.path);
}

// Bytes sent on the socket that its client has not taken yet, -1 when it cannot be told.
int unsent(int fd) {
    int n = 0;
    return ioctl(fd, SIOCOUTQ, &n) == 0 ? n : -1;
}

// A read whose file cannot be read on ends with a reset: an orderly close would tell the pad
// that what it got is the whole file.
void read_failed(Slot& s, int err) {
    DPRINTF(2, "pad read failed: %s at byte %lld (%s), the connection reset", s.path, s.start + s.read_cnt, strerror(err));
    refuse(s);
}

// One chunk of a read; the slot is freed when the file is sent or the client is gone.
void send_chunk(Slot& s) {
    if (feof(s.file) || s.read_cnt >= s.to_read) {
        free_slot(s);
        return;
    }
    char chunk[PAD_CHUNK];
    const long long want = s.to_read - s.read_cnt < PAD_CHUNK ? s.to_read - s.read_cnt : PAD_CHUNK;
    const size_t got = fread(chunk, 1, (size_t)want, s.file);
    if (got == 0) {
        if (ferror(s.file))
            read_failed(s, errno);
        else
            free_slot(s);  // at its end
        return;
    }
    ssize_t sent = send(s.fd, chunk, got, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && (errno == EAGAIN || errno == EINTR)) sent = 0;
    if (sent < 0) {
        free_slot(s);
        return;
    }
    if (sent > 0) s.moved_ms = plat_clock_ms();
    s.read_cnt += sent;
    s.queued = unsent(s.fd);
    if ((size_t)sent < got && fseek(s.file, -(long)(got - (size_t)sent), SEEK_CUR) != 0) read_failed(s, errno);
}

void move(Slot& s, int i) {
    switch (s.state) {
    case State::header: take_header(s, i); break;
    case State::sending: send_chunk(s); break;
    case State::receiving: receive_piece(s); break;
    case State::waiting:
    case State::free: break;
    }
}

short events_of(const Slot& s) { return s.state == State::sending ? POLLOUT : POLLIN; }

// When the slot's time is up (ms of the platform clock), 0 for a free slot.
uint64_t due(const Slot& s) {
    switch (s.state) {
    case State::header: return s.opened_ms + PAD_REQUEST_DEADLINE_MS;
    case State::sending: return s.moved_ms + PAD_SEND_STALL_MS;
    case State::waiting: return s.opened_ms + PAD_TURN_WAIT_MS;
    case State::receiving: {
        const uint64_t stall = s.moved_ms + PAD_STALL_MS, end = s.opened_ms + PAD_UPLOAD_DEADLINE_MS;
        const uint64_t slow = s.opened_ms + PAD_UPLOAD_GRACE_MS + (uint64_t)(s.up.received * 1000 / PAD_UPLOAD_LEAST_RATE);
        const uint64_t first = stall < end ? stall : end;
        return slow < first ? slow : first;
    }
    case State::free: break;
    }
    return 0;
}

// Drops the slot when its time is up: a request not whole in time, a read its client stopped
// taking, an upload that stalled or ran too long (cut: it changes nothing).
void expire(Slot& s, uint64_t now) {
    if (s.state == State::free || now < due(s)) return;
    // A client whose bytes (or close) wait on its socket did not stall: the service may have
    // been kept from its passes (a loaded machine). It moves in this pass, and what came counts.
    // A reader stalled when it took nothing of what was sent since the last look; one that took
    // all of it waits on the service, which sends again in this pass. Only an upload's whole
    // deadline, and a turn that did not come, hold whatever the socket says.
    if (s.state == State::sending) {
        const int left = unsent(s.fd);
        if (left == 0 || (left > 0 && left < s.queued)) {
            s.queued = left;
            s.moved_ms = now;
            return;
        }
    } else if (s.state != State::waiting && !(s.state == State::receiving && now >= s.opened_ms + PAD_UPLOAD_DEADLINE_MS)) {
        pollfd p{s.fd, events_of(s), 0};
        if (plat_net_poll(&p, 1, 0) == 1 && (p.revents & p.events) != 0) return;
    }
    switch (s.state) {
    case State::header:
        DPRINTF(2, "pad connection dropped: no whole request within %u ms (%d bytes)", PAD_REQUEST_DEADLINE_MS, s.got);
        free_slot(s);
        break;
    case State::sending:
        DPRINTF(2, "pad read dropped: the client took nothing for %u ms", PAD_SEND_STALL_MS);
        free_slot(s);
        break;
    case State::waiting:
        DPRINTF(2, "pad request reset: its turn did not come within %u ms of its connection", PAD_TURN_WAIT_MS);
        refuse(s);
        break;
    case State::receiving:
        DPRINTF(2, "pad upload stalled or too slow: %s cut, the file is as it was", s.path);
        refuse(s);
        break;
    case State::free: break;
    }
}
}  // namespace

namespace {
// The poll's time-out: until the first slot's (or the door's) time is up, PAD_IDLE_WAIT_MS at most.
unsigned wait_ms(const Slot* slots, int n, uint64_t now) {
    uint64_t wait = PAD_IDLE_WAIT_MS;
    const uint64_t door = door_due(now);
    if (door != 0) wait = door <= now ? 0 : door - now < wait ? door - now : wait;
    for (int i = 0; i < n; i++) {
        const uint64_t d = due(slots[i]);
        if (d != 0) wait = d <= now ? 0 : d - now < wait ? d - now : wait;
    }
    return (unsigned)wait;
}

// The connections that wait in the listening queue, each into a slot as soon as it comes, so
// none waits there behind another host's; one that can have no slot yet waits at the door.
void accept_clients(int listen_fd) {
    for (int taken = 0; taken < PAD_LISTEN_BACKLOG; taken++) {
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const int fd = accept4(listen_fd, (sockaddr*)&from, &len, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED) perror("accept");
            break;
        }
        if (!palm_pairing_serves(from.sin_addr.s_addr)) {
            DPRINTF(2, "pad connection from an unpaired address closed");
            close(fd);
            continue;
        }
        const uint64_t now = plat_clock_ms();
        const int at = slot_for(from.sin_addr.s_addr, now);
        if (at == 0) {
            door_enter(fd, from.sin_addr.s_addr, now);
            continue;
        }
        take_slot(at, fd, from.sin_addr.s_addr, now);
        printf("a new sock arrive : %d\n", fd);
    }
    tell_turned_away();
}
}  // namespace

void in_single_inpad_service(int port) {
    if (g_running) return;
    if (g_wake_fd < 0) g_wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    clear_unfinished();
    uploads_begin();
    sockFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (sockFd < 0) {
        perror("socket");
        return;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons((uint16_t)port);
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    if (plat_bind(sockFd, (const sockaddr*)&addr, sizeof addr) < 0) {
        perror("connect");
        close(sockFd);
        sockFd = -1;
        return;
    }
    if (listen(sockFd, PAD_LISTEN_BACKLOG) < 0) {
        perror("listen");
        close(sockFd);
        sockFd = -1;
        return;
    }
    printf("## sockFd = %d\n", sockFd);
    DPRINTF(4, "pad file service on port %d", port);
    runflag = 1;
    uint64_t stale;
    while (read(g_wake_fd, &stale, sizeof stale) > 0) {
    }
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    const int err = plat_thread_create(&threadId, &attr, do_work, &sockFd, "pad service");
    pthread_attr_destroy(&attr);
    if (err != 0) {
        close(sockFd);
        sockFd = -1;
        return;
    }
    g_running = true;
}

void* do_work(void* arg) {
    const int listen_fd = *(int*)arg;
    Slot s[SLOTS];  // slot 0 unused: the listening socket is its own
    g_table = {s, SLOTS};
    while (runflag != 0) {
        uint64_t now = plat_clock_ms();
        for (int i = 1; i < SLOTS; i++) expire(s[i], now);
        serve_waiting();
        door_admit(now);
        pollfd p[SLOTS + 1];
        int slot_of[SLOTS + 1];
        unsigned n = 0;
        for (int i = 1; i < SLOTS; i++) {
            if (s[i].state == State::free || s[i].state == State::waiting) continue;
            p[n] = {s[i].fd, events_of(s[i]), 0};
            slot_of[n++] = i;
        }
        p[n] = {listen_fd, POLLIN, 0};  // after the slots: a slot moves before a newcomer may take it
        slot_of[n++] = 0;
        p[n] = {g_wake_fd, POLLIN, 0};
        now = plat_clock_ms();
        const int ready = plat_net_poll(p, n + 1, wait_ms(s, SLOTS, now));
        if (ready < 0) {
            perror("select");
            break;
        }
        if (runflag == 0) break;
        if (p[n].revents != 0) {  // a stale wake
            uint64_t count;
            if (read(g_wake_fd, &count, sizeof count) < 0) DPRINTF(4, "pad wake already taken");
        }
        for (unsigned k = 0; k < n; k++) {
            if (p[k].revents == 0) continue;
            if (slot_of[k] == 0)
                accept_clients(listen_fd);
            else
                move(s[slot_of[k]], slot_of[k]);
        }
    }
    for (int i = 1; i < SLOTS; i++) free_slot(s[i]);  // an upload in progress is cut
    owners_save();  // the folder's clock of use goes on from here at the next start
    door_close_all();
    g_table = {};
    close(listen_fd);
    return nullptr;
}

void pad_serve_connection(int fd) {
    Slot s[2];
    g_table = {s, 2};
    uploads_begin();
    open_slot(s[1], fd, 0, plat_clock_ms());
    runflag = 1;
    while (s[1].state != State::free) {
        const uint64_t now = plat_clock_ms();
        expire(s[1], now);
        serve_waiting();
        if (s[1].state == State::free) break;
        pollfd p = {fd, events_of(s[1]), 0};
        if (plat_net_poll(&p, 1, wait_ms(s, 2, now)) < 0) {
            free_slot(s[1]);
            break;
        }
        if (p.revents != 0) move(s[1], 1);
    }
    g_table = {};
    runflag = 0;
}

bool out_single_inpad_service(unsigned timeout_ms) {
    if (!g_running) return true;
    runflag = 0;
    const uint64_t one = 1;
    if (write(g_wake_fd, &one, sizeof one) < 0) DPRINTF(2, "pad service wake failed");
    if (!vexo_join_thread(threadId, timeout_ms)) {
        DPRINTF(2, "the pad file service did not stop within %u ms", timeout_ms);
        return false;
    }
    g_running = false;
    sockFd = -1;
    return true;
}
