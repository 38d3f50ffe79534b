// The pad file service's loop. Each pass starts the requests whose turn came, then looks at every
// slot whose socket is ready and moves it one piece: a header is gathered as its bytes come, a
// read goes out in chunks of PAD_CHUNK bytes, one chunk per sending slot per pass (so several
// files are sent side by side), an upload is stored a piece at a time. The loop waits only in its
// poll, never on one client, and drops a slot whose request outlives its deadline or that stops
// moving.
#include "net/pad/pad_service.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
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

// A slot gathers its request's header, then either waits its turn (its address's share of reads
// or uploads is served, or another upload stores its name) or is served: sending or receiving.
enum class State { free, header, waiting, sending, receiving };

// An upload in progress, made whole in a temporary of its slot in the pads' folder (an append's
// begins as a copy of the file) that takes the file's name only when the upload ended in order.
// Every name is opened from the folder's own descriptor without following a link, so the file
// written is the one checked.
struct Upload {
    const char* name = nullptr;     // the file's name in the folder (inside its slot's path)
    char part[PAD_NAME_SIZE + 16];  // the temporary's name there
    int dir = -1, fd = -1;          // the folder; the temporary
    bool append = false;
    bool new_file = false;     // no such file when it began
    long long announced = -1;  // the data's bytes as cmd_length says them, -1 not said
    long long kept = 0;        // the appended file's bytes, which stay
    long long received = 0;
    long long claim() const { return received > announced ? received : announced; }
};

// The uploads in progress against the folder's bounds (the serving thread only): the stored
// files as last counted (at each upload's start and end; only uploads change the folder) and
// what the uploads claim on top: their bytes each, and the new names among them.
struct InFlight {
    PadFolderUse stored;
    long long claimed = 0;
    int new_files = 0;
};
InFlight g_in_flight;

// A client slot: the serving thread only.
struct Slot {
    State state = State::free;
    int fd = -1;
    uint32_t address = 0;  // the client's, network byte order
    uint64_t opened_ms = 0, moved_ms = 0;  // accepted; a byte last went in or out
    unsigned char raw[sizeof(Send_Read_File_Cmd)];
    int got = 0;  // header bytes so far; a waiting request's all
    char path[PATH_SIZE];  // the file read or stored, its machine path (for the log)
    FILE* file = nullptr;
    long long start = 0, read_cnt = 0, to_read = 0;  // a read's first byte, bytes sent, bytes to send
    int queued = 0;  // a read's bytes its client had not taken at the last send or look
    Upload up;
};
using Slots = Slot[SLOTS];  // slot 0 unused: the listening socket is its own

// The slots being served (the service's, or pad_serve_connection's): slots 1..n-1. The serving
// thread only.
struct Table {
    Slot* s = nullptr;
    int n = 0;
};
Table g_table;

int32_t le32(const unsigned char* p) { return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24); }

void open_slot(Slot& s, int fd, uint32_t address) {
    s = Slot{};
    s.state = State::header;
    s.fd = fd;
    s.address = address;
    s.opened_ms = s.moved_ms = plat_clock_ms();
}

// An upload that was not stored ends with a reset instead of the orderly close of a stored one,
// so the pad is not told that its file is on the machine.
void reset_on_close(int fd) {
    const linger abort{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

void drop_upload(Slot& s);

// A slot freed in the middle of an upload cuts it: the upload changes nothing.
void free_slot(Slot& s) {
    if (s.state == State::receiving) {
        reset_on_close(s.fd);
        drop_upload(s);
    }
    if (s.file != nullptr) fclose(s.file);
    if (s.fd >= 0) close(s.fd);
    s = Slot{};
}

// The request's name for the log: a control byte (refused anyway) would split its line.
const char* shown(const char* field) {
    static char out[PAD_NAME_SIZE];  // the serving thread only
    size_t i = 0;
    for (; i + 1 < sizeof out && field[i] != '\0'; i++) out[i] = (unsigned char)field[i] < 0x20 || field[i] == 0x7F ? '?' : field[i];
    out[i] = '\0';
    return out;
}

void refuse(Slot& s) {
    reset_on_close(s.fd);
    free_slot(s);
}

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

// Releases what the upload held: its claim on the bounds, its temporary when it is not kept,
// and the folder's descriptor; the stored files are counted again.
void release_upload(Upload& up, bool keep_part) {
    g_in_flight.claimed -= up.claim();
    if (up.new_file) g_in_flight.new_files--;
    if (up.fd >= 0) close(up.fd);
    if (up.dir >= 0) {
        if (!keep_part && up.part[0] != '\0') plat_unlinkat(up.dir, up.part, 0);
        close(up.dir);
    }
    up = Upload{};
    g_in_flight.stored = pad_folder_use();
}

// An upload cut short or refused: the file stays as it was and the temporary goes.
void drop_upload(Slot& s) {
    s.state = State::header;  // free_slot must not come back here
    release_upload(s.up, false);
}

// The upload ended in order: its temporary, synced, takes the file's name; the connection is
// closed in order. Cut short of what its header announced, it changes nothing.
void finish_upload(Slot& s) {
    Upload& up = s.up;
    if (up.announced >= 0 && up.received < up.announced) {
        DPRINTF(2, "pad upload cut short: %s (%lld of %lld bytes), the file is as it was", s.path, up.received,
                up.announced);
        refuse(s);
        return;
    }
    if (fsync(up.fd) != 0) {
        perror("fsync");
        refuse(s);
        return;
    }
    // The rename goes by name: whatever took the temporary's name meanwhile is not the file written.
    struct stat written, named;
    if (fstat(up.fd, &written) != 0 || fstatat(up.dir, up.part, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        written.st_dev != named.st_dev || written.st_ino != named.st_ino) {
        DPRINTF(2, "pad upload not stored: the temporary of %s was replaced, the file is as it was", s.path);
        up.part[0] = '\0';  // what is there now is not the upload's to remove
        refuse(s);
        return;
    }
    if (plat_renameat(up.dir, up.part, up.dir, up.name) != 0) {
        perror("rename");
        refuse(s);
        return;
    }
    up.part[0] = '\0';
    release_upload(up, true);
    s.state = State::header;
    sync();
    free_slot(s);
}

// The pads' folder itself, not a link in its place (no mode: nothing is created).
int open_folder() { return plat_open(PAD_FOLDER, O_RDONLY | O_DIRECTORY | O_NOFOLLOW, 0); }

// What the uploads of an address claim together.
long long claims_of(uint32_t address) {
    long long n = 0;
    for (int i = 1; i < g_table.n; i++)
        if (g_table.s[i].state == State::receiving && g_table.s[i].address == address) n += g_table.s[i].up.claim();
    return n;
}

// Room for an address whose uploads would claim asking bytes: the newest upload of the address
// that claims the most is cut, when that address claims more. False when none gives way.
bool cut_for(uint32_t address, long long asking) {
    const Slot* most = nullptr;
    long long most_claims = asking;
    for (int i = 1; i < g_table.n; i++) {
        const Slot& o = g_table.s[i];
        if (o.state != State::receiving || o.address == address) continue;
        const long long c = claims_of(o.address);
        if (c > most_claims) {
            most = &o;
            most_claims = c;
        }
    }
    if (most == nullptr) return false;
    Slot* newest = nullptr;
    for (int i = 1; i < g_table.n; i++) {
        Slot& o = g_table.s[i];
        if (o.state == State::receiving && o.address == most->address && (newest == nullptr || o.opened_ms >= newest->opened_ms))
            newest = &o;
    }
    DPRINTF(2, "pad upload cut: %s gives way to another address's, the file is as it was", newest->path);
    refuse(*newest);
    return true;
}

// True when the upload of slot s may hold total data bytes: its file within PAD_FILE_MAX, the
// folder with every upload in progress within PAD_FOLDER_MAX, the uploads of an address that
// claims more than this one's giving way where the room is short.
bool fits(const Slot& s, long long total) {
    const Upload& up = s.up;
    const long long claim = total > up.announced ? total : up.announced;
    if (up.kept + claim > PAD_FILE_MAX) return false;
    for (;;) {
        struct stat st;
        const long long now_own = fstatat(up.dir, up.name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) ? st.st_size : 0;
        const long long others = g_in_flight.claimed - up.claim();
        if (g_in_flight.stored.bytes - now_own + up.kept + claim + others <= PAD_FOLDER_MAX) return true;
        if (!cut_for(s.address, claims_of(s.address) - up.claim() + claim)) return false;
    }
}

bool write_all(int fd, const void* bytes, size_t n) {
    for (size_t done = 0; done < n;) {
        const ssize_t w = plat_write(fd, (const char*)bytes + done, n - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        done += (size_t)w;
    }
    return true;
}

// Stores n received bytes; false when the upload was refused (over its bounds) or cut.
bool store(Slot& s, const void* bytes, size_t n) {
    Upload& up = s.up;
    if (!fits(s, up.received + (long long)n)) {
        DPRINTF(2, "pad upload refused: %s would be over its bounds", s.path);
        refuse(s);
        return false;
    }
    if (!write_all(up.fd, bytes, n)) {
        perror("write");
        refuse(s);
        return false;
    }
    const long long before = up.claim();
    up.received += (long long)n;
    g_in_flight.claimed += up.claim() - before;
    return true;
}

// The temporary of the upload, made new (a name left there, or a link planted there, is taken
// away, never followed), an append's holding the file's bytes first; false (logged) when it
// cannot be.
bool make_part(Upload& up, const char* path) {
    for (int tries = 0; tries < 2; tries++) {
        up.fd = openat(up.dir, up.part, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (up.fd >= 0 || errno != EEXIST) break;
        plat_unlinkat(up.dir, up.part, 0);
    }
    if (up.fd < 0) {
        perror("open");
        return false;
    }
    if (!up.append) return true;
    const int old = openat(up.dir, up.name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (old < 0 && errno == ENOENT) return true;
    // As for a read: a second name may lead to any file of the disc (the password file), whose
    // bytes the append would copy under the pad's name.
    struct stat st;
    if (old < 0 || fstat(old, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        DPRINTF(2, "pad append refused: %s is not a file of one name", path);
        if (old >= 0) close(old);
        return false;
    }
    char chunk[64 * 1024];
    bool ok = true;
    for (ssize_t got; ok && (got = read(old, chunk, sizeof chunk)) != 0;) ok = got > 0 && write_all(up.fd, chunk, (size_t)got);
    if (!ok) DPRINTF(2, "pad append refused: %s could not be copied (%s)", path, strerror(errno));
    close(old);
    return ok;
}

// Temporaries in the pads' folder that a killed machine left: never finished, so they go.
void clear_unfinished() {
    const int dir = open_folder();
    if (dir < 0) return;
    DIR* d = fdopendir(dir);
    if (d == nullptr) {
        close(dir);
        return;
    }
    while (const dirent* e = readdir(d)) {
        if (!pad_unfinished_name(e->d_name)) continue;
        struct stat st;
        const long long size = fstatat(dir, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 ? (long long)st.st_size : 0;
        if (plat_unlinkat(dir, e->d_name, 0) == 0)
            DPRINTF(4, "pad upload left unfinished cleared: %s/%s (%lld bytes)", PAD_FOLDER, shown(e->d_name), size);
    }
    closedir(d);
}

// A write or append of slot i: refused at once unless a pad may store the name and what its
// header announces fits; the bytes the header's read brought beyond it are the first of the data.
void start_upload(Slot& s, int i, int n) {
    memcpy(&recv_file_cmd, s.raw, sizeof recv_file_cmd);
    printf("recv_file_cmd.file_name : %.255s ; %d\n", shown(recv_file_cmd.filename), (int)recv_file_cmd.cmd_length);
    Upload& up = s.up;
    up.append = recv_file_cmd.cmd == PAD_CMD_APPEND;
    const int32_t length = recv_file_cmd.cmd_length;
    up.announced = length > (int32_t)sizeof(Recv_File_Cmd) ? (long long)length - (long long)sizeof(Recv_File_Cmd) : -1;
    if (!pad_file_path(recv_file_cmd.filename, PadUse::store, s.path, sizeof s.path) ||
        (up.dir = open_folder()) < 0) {
        DPRINTF(2, "pad write refused: %.255s", shown(recv_file_cmd.filename));
        refuse(s);
        return;
    }
    up.name = strrchr(s.path, '/') + 1;
    snprintf(up.part, sizeof up.part, ".%s.%d.part", up.name, i);
    struct stat st;
    const bool exists = fstatat(up.dir, up.name, &st, AT_SYMLINK_NOFOLLOW) == 0;
    up.kept = up.append && exists && S_ISREG(st.st_mode) ? (long long)st.st_size : 0;
    up.new_file = !exists;
    g_in_flight.stored = pad_folder_use();
    g_in_flight.claimed += up.claim();
    if (up.new_file) g_in_flight.new_files++;
    s.state = State::receiving;  // from here every end goes through free_slot or finish_upload
    const bool room = !up.new_file || g_in_flight.stored.files + g_in_flight.new_files <= PAD_FOLDER_FILES;
    if (!room || !fits(s, up.announced > 0 ? up.announced : 0)) {
        DPRINTF(2, "pad upload refused: %s would be over its bounds", s.path);
        refuse(s);
        return;
    }
    if (!make_part(up, s.path)) {
        refuse(s);
        return;
    }
    if (length == (int32_t)sizeof(Recv_File_Cmd)) {  // no data follows
        finish_upload(s);
        return;
    }
    if (n > (int)sizeof(Recv_File_Cmd)) store(s, s.raw + sizeof(Recv_File_Cmd), n - sizeof(Recv_File_Cmd));
}

// Whether the whole request of slot s may be served now: its address has fewer than its share
// of reads (or uploads) served, and no other upload stores an upload's name.
bool turn_came(const Slot& s) {
    const bool upload = le32(s.raw + 4) != PAD_CMD_READ;
    const State kind = upload ? State::receiving : State::sending;
    int served = 0;
    for (int i = 1; i < g_table.n; i++) {
        const Slot& o = g_table.s[i];
        if (&o == &s || o.state != kind) continue;
        if (upload && strcmp(o.path, s.path) == 0) return false;
        served += o.address == s.address;
    }
    return served < PAD_ADDRESS_SLOTS;
}

// The whole request of slot i carried out.
void serve(Slot& s, int i) {
    const int n = s.got;
    s.got = 0;
    s.moved_ms = plat_clock_ms();  // a request that waited its turn is judged from its start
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
    // An upload's name, for the upload of that name that may be in progress.
    const char* name = (const char*)s.raw + offsetof(Recv_File_Cmd, filename);
    if (cmd != PAD_CMD_READ && !pad_file_path(name, PadUse::store, s.path, sizeof s.path)) {
        DPRINTF(2, "pad write refused: %.255s", shown(name));
        refuse(s);
        return;
    }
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

// A piece of an upload; the client's close ends it in order, a failed receive (a reset) cuts it.
void receive_piece(Slot& s) {
    char piece[PAD_CHUNK];
    const ssize_t got = recv(s.fd, piece, sizeof piece, MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (got < 0) {
        DPRINTF(2, "pad upload cut (%s): %s is as it was", strerror(errno), s.path);
        refuse(s);
        return;
    }
    if (got == 0) {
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

// The poll's time-out: until the first slot's time is up, PAD_IDLE_WAIT_MS at most.
unsigned wait_ms(const Slot* slots, int n, uint64_t now) {
    uint64_t wait = PAD_IDLE_WAIT_MS;
    for (int i = 0; i < n; i++) {
        const uint64_t d = due(slots[i]);
        if (d != 0) wait = d <= now ? 0 : d - now < wait ? d - now : wait;
    }
    return (unsigned)wait;
}

// New connections closed, and unserved ones that gave way to them, while every slot was held;
// told at most every 10 s while it goes on. The serving thread only.
unsigned g_turned_away, g_gave_way;
uint64_t g_turned_away_told_ms;

void tell_turned_away() {
    const uint64_t now = plat_clock_ms();
    if (g_turned_away + g_gave_way == 0 || (g_turned_away_told_ms != 0 && now - g_turned_away_told_ms < 10000)) return;
    DPRINTF(2, "pad service: every slot held; %u new connections closed, %u waiting ones gave way to them", g_turned_away,
            g_gave_way);
    g_turned_away = g_gave_way = 0;
    g_turned_away_told_ms = now;
}

bool unserved(const Slot& s) { return s.state == State::header || s.state == State::waiting; }

int slots_of(uint32_t address) {
    int n = 0;
    for (int i = 1; i < g_table.n; i++) n += g_table.s[i].state != State::free && g_table.s[i].address == address;
    return n;
}

// A slot for a new connection of address: a free one, else the oldest unserved one of the
// address that holds the most slots, when that is more than address holds; 0 when none.
int slot_for(uint32_t address) {
    for (int i = 1; i < g_table.n; i++)
        if (g_table.s[i].state == State::free) return i;
    int at = 0, most = slots_of(address);
    for (int i = 1; i < g_table.n; i++) {
        const Slot& o = g_table.s[i];
        if (!unserved(o)) continue;
        const int held = slots_of(o.address);
        if (held > most || (at != 0 && held == most && o.opened_ms < g_table.s[at].opened_ms)) {
            at = i;
            most = held;
        }
    }
    return at;
}

// True while a new connection may get a slot: one is free or not served yet.
bool room_for_one() {
    for (int i = 1; i < g_table.n; i++)
        if (g_table.s[i].state == State::free || unserved(g_table.s[i])) return true;
    return false;
}

// The connections that wait in the listening queue, each into a slot as soon as it comes, so
// none waits there behind another host's; when every slot is held, one that is not served yet
// of the address holding the most gives way, else the new one is closed at once.
void accept_clients(int listen_fd) {
    for (int taken = 0; taken < PAD_LISTEN_BACKLOG && room_for_one(); taken++) {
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
        const int at = slot_for(from.sin_addr.s_addr);
        if (at == 0) {
            g_turned_away++;
            reset_on_close(fd);
            close(fd);
            continue;
        }
        if (g_table.s[at].state != State::free) {
            g_gave_way++;
            refuse(g_table.s[at]);
        }
        open_slot(g_table.s[at], fd, from.sin_addr.s_addr);
        printf("a new sock arrive : %d\n", fd);
    }
    tell_turned_away();
}
}  // namespace

void in_single_inpad_service(int port) {
    if (g_running) return;
    if (g_wake_fd < 0) g_wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    clear_unfinished();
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
    Slots s;
    g_table = {s, SLOTS};
    while (runflag != 0) {
        uint64_t now = plat_clock_ms();
        for (int i = 1; i < SLOTS; i++) expire(s[i], now);
        serve_waiting();
        pollfd p[SLOTS + 1];
        int slot_of[SLOTS + 1];
        unsigned n = 0;
        for (int i = 1; i < SLOTS; i++) {
            if (s[i].state == State::free || s[i].state == State::waiting) continue;
            p[n] = {s[i].fd, events_of(s[i]), 0};
            slot_of[n++] = i;
        }
        // While every slot is served a new connection waits in the listening queue.
        if (room_for_one()) {
            p[n] = {listen_fd, POLLIN, 0};
            slot_of[n++] = 0;
        }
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
    g_table = {};
    close(listen_fd);
    return nullptr;
}

void pad_serve_connection(int fd) {
    Slot s[2];
    g_table = {s, 2};
    open_slot(s[1], fd, 0);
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
