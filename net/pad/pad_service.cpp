// The pad file service's loop. Each pass looks at every slot whose socket is ready and moves it
// one piece: a header is gathered as its bytes come, a read goes out in chunks of PAD_CHUNK
// bytes, one chunk per sending slot per pass (so several files are sent side by side), an upload
// is stored a piece at a time. The loop waits only in its poll, never on one client, and drops a
// slot whose request outlives its deadline or that stops moving.
#include "net/pad/pad_service.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <sys/eventfd.h>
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

namespace {
constexpr int SLOTS = PAD_CLIENT_SLOTS + 1;
constexpr size_t PATH_SIZE = PAD_NAME_SIZE + 32;

// Set by the starter before the thread runs; the wake descriptor lives as long as the process
// (a stop may come at any time) and is written by out_single_inpad_service.
int g_wake_fd = -1;
std::atomic<bool> g_running{false};

// The header buffers: the serving thread only.
Send_Read_File_Cmd send_file_cmd;
Recv_File_Cmd recv_file_cmd;

enum class State { free, header, sending, receiving };

// An upload in progress. A write is stored under a hidden name of its slot beside its file and
// takes the name at its end, so a refused one leaves the old file as it was; an append that is refused is
// cut back to where it started.
struct Upload {
    char path[PATH_SIZE];
    char part[PATH_SIZE + 16];
    bool append;
    bool existed;     // the appended file was there before
    long long start;  // the appended file's size before it
    long long allowed, received;
};

// A client slot: the serving thread only.
struct Slot {
    State state = State::free;
    int fd = -1;
    uint64_t opened_ms = 0, moved_ms = 0;  // accepted; a byte last went in or out
    unsigned char raw[sizeof(Send_Read_File_Cmd)];
    int got = 0;  // header bytes so far
    FILE* file = nullptr;
    long long read_cnt = 0, to_read = 0;
    Upload up;
};
using Slots = Slot[SLOTS];  // slot 0 unused: the listening socket is its own

int32_t le32(const unsigned char* p) { return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24); }

void open_slot(Slot& s, int fd) {
    s = Slot{};
    s.state = State::header;
    s.fd = fd;
    s.opened_ms = s.moved_ms = plat_clock_ms();
}

void free_slot(Slot& s) {
    if (s.file != nullptr) fclose(s.file);
    if (s.fd >= 0) close(s.fd);
    s = Slot{};
}

// An upload that was not stored ends with a reset instead of the orderly close of a stored one,
// so the pad is not told that its file is on the machine.
void reset_on_close(int fd) {
    const linger abort{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

void refuse(Slot& s) {
    reset_on_close(s.fd);
    free_slot(s);
}

// A read request: the file is opened and the slot sends it in the following passes.
void start_read(Slot& s) {
    char path[PATH_SIZE];
    if (!pad_file_path(send_file_cmd.filename, PadUse::read, path, sizeof path)) {
        DPRINTF(2, "pad read refused: %.255s", send_file_cmd.filename);
        free_slot(s);
        return;
    }
    FILE* f = plat_fopen(path, "r");
    if (f == nullptr) {
        perror("fopen");
        free_slot(s);
        return;
    }
    if (send_file_cmd.read_size < 0 || send_file_cmd.offset < 0 || fseek(f, send_file_cmd.offset, SEEK_SET) != 0) {
        fclose(f);
        free_slot(s);
        return;
    }
    s.file = f;
    s.read_cnt = 0;
    s.to_read = send_file_cmd.read_size == 0 ? 0x7FFFFFFF : send_file_cmd.read_size;
    s.state = State::sending;
    DPRINTF(4, "Open file %s, seek %d, read %lld Bytes", path, (int)send_file_cmd.offset, s.to_read);
}

// The upload's end, whole or cut off by its client: the file is kept and synced, the connection
// closed in order.
void finish_upload(Slot& s) {
    fclose(s.file);
    s.file = nullptr;
    if (!s.up.append && plat_rename(s.up.part, s.up.path) != 0) {
        perror("rename");
        plat_remove(s.up.part);
    }
    sync();
    free_slot(s);
}

// An upload over its allowance: nothing of it stays.
void refuse_upload(Slot& s) {
    fclose(s.file);
    s.file = nullptr;
    if (s.up.append && s.up.existed)
        plat_truncate(s.up.path, s.up.start);
    else
        plat_remove(s.up.append ? s.up.path : s.up.part);
    DPRINTF(2, "pad upload refused: %s would be over its bounds", s.up.path);
    refuse(s);
}

// Stores n received bytes; false when they were over the allowance and the upload was refused.
bool store(Slot& s, const void* bytes, size_t n) {
    if (s.up.received + (long long)n > s.up.allowed) {
        refuse_upload(s);
        return false;
    }
    fwrite(bytes, 1, n, s.file);
    s.up.received += (long long)n;
    return true;
}

// A write or append of slot i: refused at once unless a pad may store the name; the bytes the
// header's read brought beyond it are the first of the data.
void start_upload(Slot& s, int i, int n) {
    memcpy(&recv_file_cmd, s.raw, sizeof recv_file_cmd);
    printf("recv_file_cmd.file_name : %.255s ; %d\n", recv_file_cmd.filename, (int)recv_file_cmd.cmd_length);
    Upload& up = s.up;
    up.append = recv_file_cmd.cmd == PAD_CMD_APPEND;
    if (!pad_file_path(recv_file_cmd.filename, PadUse::store, up.path, sizeof up.path) ||
        (up.allowed = pad_store_allowance(up.path, up.append)) < 0) {
        DPRINTF(2, "pad write refused: %.255s", recv_file_cmd.filename);
        refuse(s);
        return;
    }
    const char* base = strrchr(up.path, '/') + 1;
    snprintf(up.part, sizeof up.part, "%s/.%s.%d.part", PAD_FOLDER, base, i);
    struct stat st;
    up.existed = up.append && plat_stat(up.path, &st) == 0;
    up.start = up.existed ? (long long)st.st_size : 0;
    s.file = plat_fopen(up.append ? up.path : up.part, up.append ? "a+" : "w");
    if (s.file == nullptr) {
        perror("fopen");
        refuse(s);
        return;
    }
    s.state = State::receiving;
    if (recv_file_cmd.cmd_length == (int32_t)sizeof(Recv_File_Cmd)) {  // no data follows
        finish_upload(s);
        return;
    }
    if (n > (int)sizeof(Recv_File_Cmd)) store(s, s.raw + sizeof(Recv_File_Cmd), n - sizeof(Recv_File_Cmd));
}

// Bytes of the header as they come: a read needs 272, a write or append 264, another command
// only its first 8. Once it is whole the request is carried out; another command does nothing
// and the client may ask again.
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
    if (s.got >= 8) {
        const int cmd = le32(s.raw + 4);
        need = cmd == PAD_CMD_READ ? (int)sizeof(Send_Read_File_Cmd)
               : cmd == PAD_CMD_WRITE || cmd == PAD_CMD_APPEND ? (int)sizeof(Recv_File_Cmd)
                                                               : 8;
    }
    if (s.got < need) return;
    const int n = s.got;
    s.got = 0;
    memset(&send_file_cmd, 0, sizeof send_file_cmd);
    memcpy(&send_file_cmd, s.raw, (size_t)n);
    printf("recevied data length : %d, data: %.255s\n", n, send_file_cmd.filename);
    if (send_file_cmd.cmd == PAD_CMD_READ)
        start_read(s);
    else if (send_file_cmd.cmd == PAD_CMD_WRITE || send_file_cmd.cmd == PAD_CMD_APPEND)
        start_upload(s, i, n);
    printf("close : is_connected[%d] is %d\n", i, s.fd);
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
    if (got == 0) return;  // at its end: freed on the next pass
    ssize_t sent = send(s.fd, chunk, got, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && (errno == EAGAIN || errno == EINTR)) sent = 0;
    if (sent < 0) {
        free_slot(s);
        return;
    }
    if (sent > 0) s.moved_ms = plat_clock_ms();
    s.read_cnt += sent;
    if ((size_t)sent < got) fseek(s.file, -(long)(got - (size_t)sent), SEEK_CUR);
}

// A piece of an upload; the client's close ends it (a failed receive too: what came is kept).
void receive_piece(Slot& s) {
    char piece[PAD_CHUNK];
    const ssize_t got = recv(s.fd, piece, sizeof piece, MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (got <= 0) {
        finish_upload(s);
        return;
    }
    s.moved_ms = plat_clock_ms();
    store(s, piece, (size_t)got);
}

void move(Slot& s, int i) {
    switch (s.state) {
    case State::header: take_header(s, i); break;
    case State::sending: send_chunk(s); break;
    case State::receiving: receive_piece(s); break;
    case State::free: break;
    }
}

// When the slot's time is up (ms of the platform clock), 0 for a free slot.
uint64_t due(const Slot& s) {
    switch (s.state) {
    case State::header: return s.opened_ms + PAD_REQUEST_DEADLINE_MS;
    case State::sending: return s.moved_ms + PAD_SEND_STALL_MS;
    case State::receiving: {
        const uint64_t stall = s.moved_ms + PAD_STALL_MS, end = s.opened_ms + PAD_UPLOAD_DEADLINE_MS;
        return stall < end ? stall : end;
    }
    case State::free: break;
    }
    return 0;
}

// Drops the slot when its time is up: a request not whole in time, a read its client stopped
// taking, an upload that stalled or ran too long (what came of it is kept).
void expire(Slot& s, uint64_t now) {
    if (s.state == State::free || now < due(s)) return;
    switch (s.state) {
    case State::header:
        DPRINTF(2, "pad connection dropped: no whole request within %u ms (%d bytes)", PAD_REQUEST_DEADLINE_MS, s.got);
        free_slot(s);
        break;
    case State::sending:
        DPRINTF(2, "pad read dropped: the client took nothing for %u ms", PAD_SEND_STALL_MS);
        free_slot(s);
        break;
    case State::receiving:
        DPRINTF(2, "pad upload stalled or too slow: %s closed", s.up.path);
        finish_upload(s);
        break;
    case State::free: break;
    }
}

// The poll's time-out: until the first slot's time is up, PAD_IDLE_WAIT_MS at most.
unsigned wait_ms(const Slot* slots, int n, uint64_t now) {
    uint64_t wait = PAD_IDLE_WAIT_MS;
    for (int i = 0; i < n; i++) {
        const uint64_t d = due(slots[i]);
        if (d != 0) wait = d <= now ? 0 : d - now < wait ? d - now : wait;
    }
    return (unsigned)wait;
}

short events_of(const Slot& s) { return s.state == State::sending ? POLLOUT : POLLIN; }

// A new connection into the first free slot (there is one); closed at once when its address
// may not be served.
void accept_client(int listen_fd, Slots& s) {
    sockaddr_in from{};
    socklen_t len = sizeof from;
    const int fd = accept(listen_fd, (sockaddr*)&from, &len);
    if (fd < 0) {
        perror("accept");
        return;
    }
    if (!palm_pairing_serves(from.sin_addr.s_addr)) {
        DPRINTF(2, "pad connection from an unpaired address closed");
        close(fd);
        return;
    }
    for (int i = 1; i < SLOTS; i++) {
        if (s[i].state == State::free) {
            open_slot(s[i], fd);
            printf("a new sock arrive : %d\n", fd);
            return;
        }
    }
    close(fd);
}
}  // namespace

void in_single_inpad_service(int port) {
    if (g_running) return;
    if (g_wake_fd < 0) g_wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    sockFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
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
    if (listen(sockFd, 5) < 0) {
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
    const int err = plat_thread_create(&threadId, &attr, do_work, &sockFd);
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
    Slots s;
    while (runflag != 0) {
        uint64_t now = plat_clock_ms();
        bool room = false;
        pollfd p[SLOTS + 1];
        int slot_of[SLOTS + 1];
        unsigned n = 0;
        for (int i = 1; i < SLOTS; i++) {
            expire(s[i], now);
            if (s[i].state == State::free) {
                room = true;
                continue;
            }
            p[n] = {s[i].fd, events_of(s[i]), 0};
            slot_of[n++] = i;
        }
        // While every slot is busy a new connection waits in the listening queue.
        if (room) {
            p[n] = {listen_fd, POLLIN, 0};
            slot_of[n++] = 0;
        }
        p[n] = {g_wake_fd, POLLIN, 0};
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
                accept_client(listen_fd, s);
            else
                move(s[slot_of[k]], slot_of[k]);
        }
    }
    for (int i = 1; i < SLOTS; i++) {
        if (s[i].state == State::receiving) {
            finish_upload(s[i]);  // what came is kept, as when its client stops
        } else {
            free_slot(s[i]);
        }
    }
    close(listen_fd);
    return nullptr;
}

void pad_serve_connection(int fd) {
    Slot s[2];
    open_slot(s[1], fd);
    runflag = 1;
    while (s[1].state != State::free) {
        const uint64_t now = plat_clock_ms();
        expire(s[1], now);
        if (s[1].state == State::free) break;
        pollfd p = {fd, events_of(s[1]), 0};
        if (plat_net_poll(&p, 1, wait_ms(s, 2, now)) < 0) {
            free_slot(s[1]);
            break;
        }
        if (p.revents != 0) move(s[1], 1);
    }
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
