// The pad file service's loop. Reads go out in chunks of PAD_CHUNK bytes, one chunk per sending
// slot per pass, so several files are sent side by side; while anything is being sent the loop
// does not wait. An upload is received to its end within one pass.
#include "net/pad/pad_service.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/log/vexo_debug.h"
#include "core/vexo_main.h"
#include "net/tablet/palm.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_net.h"
#include "platform/host/plat_thread.h"

int sockFd = -1;
pthread_t threadId;
std::atomic<int> runflag{1};

namespace {
constexpr int SLOTS = PAD_CLIENT_SLOTS + 1;

// Set by the starter before the thread runs; the wake descriptor lives as long as the process
// (a stop may come at any time) and is written by out_single_inpad_service.
int g_wake_fd = -1;
std::atomic<bool> g_running{false};

// The header buffers and the slots: the service thread only.
Send_Read_File_Cmd send_file_cmd;
Recv_File_Cmd recv_file_cmd;
struct Slots {
    int is_connected[SLOTS];
    FILE* file[SLOTS];
    long long read_cnt[SLOTS];
    long long to_read[SLOTS];
};

Slots no_clients() {
    Slots s;
    for (int i = 0; i < SLOTS; i++) {
        s.is_connected[i] = -1;
        s.file[i] = nullptr;
        s.read_cnt[i] = s.to_read[i] = 0;
    }
    return s;
}

void free_slot(Slots& s, int i) {
    if (s.file[i] != nullptr) fclose(s.file[i]);
    s.file[i] = nullptr;
    if (s.is_connected[i] >= 0) close(s.is_connected[i]);
    s.is_connected[i] = -1;
}

int32_t le32(const unsigned char* p) { return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24); }

// Waits for fd to be readable within timeout_ms: 1 readable, 0 time-out, -1 stop asked or error.
int wait_readable(int fd, unsigned timeout_ms) {
    pollfd p[2] = {{fd, POLLIN, 0}, {g_wake_fd, POLLIN, 0}};
    const int n = plat_net_poll(p, g_wake_fd >= 0 ? 2 : 1, timeout_ms);
    if (n < 0 || runflag == 0) return -1;
    if (n == 0) return 0;
    return (p[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0 ? 1 : 0;
}

// Gathers the request header into raw (room for 272): a read needs 272 bytes, a write or
// append 264, another command only its first 8; bytes are read until that many came, the
// client closed, or PAD_HEADER_WAIT_MS passed. The count read, 0 when the client closed or
// the header stayed short, -1 on an error.
int read_header(int fd, unsigned char* raw) {
    int n = 0;
    for (;;) {
        const ssize_t got = recv(fd, raw + n, sizeof(Send_Read_File_Cmd) - n, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) return 0;
        n += (int)got;
        int need = 8;
        if (n >= 8) {
            const int cmd = le32(raw + 4);
            need = cmd == PAD_CMD_READ ? (int)sizeof(Send_Read_File_Cmd)
                   : cmd == PAD_CMD_WRITE || cmd == PAD_CMD_APPEND ? (int)sizeof(Recv_File_Cmd)
                                                                   : 8;
        }
        if (n >= need) return n;
        if (wait_readable(fd, PAD_HEADER_WAIT_MS) != 1) {
            DPRINTF(2, "pad request header incomplete (%d bytes)", n);
            return 0;
        }
    }
}

// A read request: the file is opened and the slot starts sending in the next passes.
void start_read(Slots& s, int i) {
    char path[PAD_NAME_SIZE + 32];
    if (!pad_file_path(send_file_cmd.filename, true, path, sizeof path)) {
        DPRINTF(2, "pad read refused: %.255s", send_file_cmd.filename);
        free_slot(s, i);
        return;
    }
    FILE* f = plat_fopen(path, "r");
    if (f == nullptr) {
        perror("fopen");
        free_slot(s, i);
        return;
    }
    if (send_file_cmd.read_size < 0 || send_file_cmd.offset < 0 || fseek(f, send_file_cmd.offset, SEEK_SET) != 0) {
        fclose(f);
        free_slot(s, i);
        return;
    }
    s.file[i] = f;
    s.read_cnt[i] = 0;
    s.to_read[i] = send_file_cmd.read_size == 0 ? 0x7FFFFFFF : send_file_cmd.read_size;
    timeval tv{3, 0};
    setsockopt(s.is_connected[i], SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    DPRINTF(4, "Open file %s, seek %d, read %lld Bytes", path, (int)send_file_cmd.offset, s.to_read[i]);
}

// A write or append: the data after the header is stored until the client closes its side or
// stalls PAD_UPLOAD_STALL_MS; the file is then closed and synced. false when it was refused.
bool receive_upload(int fd, const unsigned char* raw, int n) {
    memcpy(&recv_file_cmd, raw, sizeof recv_file_cmd);
    printf("recv_file_cmd.file_name : %.255s ; %d\n", recv_file_cmd.filename, (int)recv_file_cmd.cmd_length);
    char path[PAD_NAME_SIZE + 32];
    if (!pad_file_path(recv_file_cmd.filename, false, path, sizeof path)) {
        DPRINTF(2, "pad write refused: %.255s", recv_file_cmd.filename);
        return false;
    }
    FILE* f = plat_fopen(path, recv_file_cmd.cmd == PAD_CMD_WRITE ? "w" : "a+");
    if (f == nullptr) {
        perror("fopen");
        return false;
    }
    if (recv_file_cmd.cmd_length != (int32_t)sizeof(Recv_File_Cmd)) {
        if (n > (int)sizeof(Recv_File_Cmd)) fwrite(raw + sizeof(Recv_File_Cmd), 1, n - sizeof(Recv_File_Cmd), f);
        char piece[PAD_CHUNK];
        for (;;) {
            const int ready = wait_readable(fd, PAD_UPLOAD_STALL_MS);
            if (ready != 1) {
                if (ready == 0) DPRINTF(2, "pad upload stalled: %s closed", path);
                break;
            }
            const ssize_t got = recv(fd, piece, sizeof piece, MSG_DONTWAIT);
            if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (got <= 0) break;
            fwrite(piece, 1, (size_t)got, f);
        }
    }
    fclose(f);
    sync();
    return true;
}

// An upload that was not stored ends with a reset instead of the orderly close of a stored one,
// so the pad is not told that its file is on the machine.
void reset_on_close(int fd) {
    const linger abort{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

void handle_request(Slots& s, int i) {
    const int fd = s.is_connected[i];
    unsigned char raw[sizeof(Send_Read_File_Cmd)] = {};
    const int n = read_header(fd, raw);
    if (n <= 0) {
        printf("connect closed\n");
        free_slot(s, i);
        return;
    }
    memcpy(&send_file_cmd, raw, sizeof send_file_cmd);
    printf("recevied data length : %d, data: %.255s\n", n, send_file_cmd.filename);
    if (send_file_cmd.cmd == PAD_CMD_READ) {
        start_read(s, i);
    } else if (send_file_cmd.cmd == PAD_CMD_WRITE || send_file_cmd.cmd == PAD_CMD_APPEND) {
        if (!receive_upload(fd, raw, n)) reset_on_close(fd);
        free_slot(s, i);
    }
    printf("close : is_connected[%d] is %d\n", i, s.is_connected[i]);
}

// One chunk of every sending slot; true when any slot is still sending.
bool send_chunks(Slots& s) {
    bool sending = false;
    char chunk[PAD_CHUNK];
    for (int i = 1; i < SLOTS; i++) {
        FILE* f = s.file[i];
        if (f == nullptr) continue;
        if (feof(f) || s.read_cnt[i] >= s.to_read[i]) {
            free_slot(s, i);
            continue;
        }
        const long long want = s.to_read[i] - s.read_cnt[i] < PAD_CHUNK ? s.to_read[i] - s.read_cnt[i] : PAD_CHUNK;
        const size_t got = fread(chunk, 1, (size_t)want, f);
        if (got > 0) {
            const ssize_t sent = send(s.is_connected[i], chunk, got, MSG_NOSIGNAL);
            if (sent < 0) {
                free_slot(s, i);
                continue;
            }
            s.read_cnt[i] += sent;
            if ((size_t)sent < got) fseek(f, -(long)(got - (size_t)sent), SEEK_CUR);
        }
        sending = true;
    }
    return sending;
}

// A new connection into the first free slot; closed at once when every slot is taken or its
// address may not be served.
void accept_client(Slots& s) {
    sockaddr_in from{};
    socklen_t len = sizeof from;
    const int fd = accept(s.is_connected[0], (sockaddr*)&from, &len);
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
        if (s.is_connected[i] < 0) {
            s.is_connected[i] = fd;
            printf("a new sock arrive : %d\n", fd);
            return;
        }
    }
    DPRINTF(2, "pad connection closed: all %d slots busy", PAD_CLIENT_SLOTS);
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
    Slots s = no_clients();
    s.is_connected[0] = *(int*)arg;
    while (runflag != 0) {
        const bool sending = send_chunks(s);
        pollfd p[SLOTS + 1];
        int slot_of[SLOTS + 1];
        unsigned n = 0;
        for (int i = 0; i < SLOTS; i++) {
            if (s.is_connected[i] < 0 || s.file[i] != nullptr) continue;  // a sending slot is not read
            p[n] = {s.is_connected[i], POLLIN, 0};
            slot_of[n++] = i;
        }
        p[n] = {g_wake_fd, POLLIN, 0};
        const int ready = plat_net_poll(p, n + 1, sending ? 0 : PAD_IDLE_WAIT_MS);
        if (ready < 0) {
            perror("select");
            break;
        }
        if (runflag == 0) break;
        if (p[n].revents != 0) {  // a stale wake
            uint64_t count;
            if (read(g_wake_fd, &count, sizeof count) < 0) DPRINTF(4, "pad wake already taken");
        }
        if (ready == 0) continue;
        if (p[0].revents != 0 && slot_of[0] == 0) {
            accept_client(s);
            continue;
        }
        for (unsigned k = 0; k < n; k++) {
            if (slot_of[k] != 0 && p[k].revents != 0) {
                handle_request(s, slot_of[k]);
                break;
            }
        }
    }
    for (int i = 1; i < SLOTS; i++) free_slot(s, i);
    close(s.is_connected[0]);
    return nullptr;
}

void pad_serve_connection(int fd) {
    Slots s = no_clients();
    s.is_connected[1] = fd;
    runflag = 1;
    handle_request(s, 1);
    while (s.file[1] != nullptr && send_chunks(s)) {
    }
    free_slot(s, 1);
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
