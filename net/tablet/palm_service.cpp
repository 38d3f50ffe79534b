// The tablet's request service: the datagrams that arrived by a pass of the main loop kept in
// their senders' backlogs, each sender's share of them checked, carried out and answered.
// Requests and replies are framed as a little-endian length (the whole datagram), a mark byte
// (0x8A in, 0x8B out) and a command or reply code; counts and sizes inside payloads are
// big-endian.
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/boot/main_held.h"
#include "core/boot/main_loop_wait.h"
#include "core/log/vexo_debug.h"
#include "core/serial/key_box.h"
#include "core/vexo_main.h"
#include "core/vexo_uart.h"
#include "net/ftp_server.h"
#include "net/tablet/palm.h"
#include "net/tablet/palm_parts.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_net.h"
#include "platform/host/plat_thread.h"
#include "platform/host/plat_wake.h"
#include "playback/next_song.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/play_list.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/3d_ui/queue/cloud_queue.h"
#include "vexo_vga/classic/favourites_store.h"

int socket_receive_palm = -1;

namespace {
constexpr unsigned char REQUEST_MARK = 0x8A, REPLY_MARK = 0x8B;
constexpr int HEADER = 4;

// The reply under construction. Main thread only.
unsigned char ack_buffer[PALM_ACK_SIZE];

void report(const char* function, int line) {
    printf("__FUNCTION__=[%s],__LINE__=[%d]:%s\n", function, line, strerror(errno));
}

void reply(int code, int payload) {
    const int len = HEADER + payload;
    ack_buffer[0] = (unsigned char)(len & 0xFF);
    ack_buffer[1] = (unsigned char)(len >> 8);
    ack_buffer[2] = REPLY_MARK;
    ack_buffer[3] = (unsigned char)code;
}

void put_be16(unsigned char* p, int v) {
    p[0] = (unsigned char)((v >> 8) & 0xFF);
    p[1] = (unsigned char)(v & 0xFF);
}

void put_be32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; i++) p[i] = (unsigned char)(v >> (24 - 8 * i));
}

// A remote-control key, taken by the key dispatcher on its next pass.
void key(unsigned char k) { Box_IR = k; }

// The commands that press one key: their console line, key, reply code and the status byte
// of the reply (0: none).
struct KeyCommand {
    unsigned char cmd, key, code;
    int status;
    const char* console;
};
constexpr KeyCommand KEY_COMMANDS[] = {
    {2, 2, 2, 5, "Palm_VolumeUp"}, {3, 3, 2, 6, "Palm_VolumeDn"}, {4, 126, 4, 0, nullptr},
    {5, 125, 5, 0, nullptr},       {6, 124, 6, 0, nullptr},       {24, 24, 24, 3, "Palm_Audio"},
    {25, 25, 247, 0, "Palm_Stop"}, {27, 27, 225, 0, "Palm_Repeat"}, {32, 113, 32, 0, nullptr},
    {33, 114, 33, 0, nullptr},     {34, 115, 34, 0, nullptr},     {35, 116, 35, 0, nullptr},
    {36, 117, 36, 0, nullptr},     {76, 98, 76, 2, "Palm_Mute"},   {89, 89, 89, 1, "Palm_Pause"},
    {103, 67, 103, 0, nullptr},    {104, 69, 104, 0, nullptr},    {105, 112, 105, 0, nullptr},
};

const KeyCommand* key_command(int cmd) {
    for (const KeyCommand& k : KEY_COMMANDS)
        if (k.cmd == cmd) return &k;
    return nullptr;
}

// The pairing code on the TV for ten seconds.
void show_code() {
    {
        OsdDrawTurn turn(g_osd_draw_mutex);
        MTClean_tv_screen_job_ec(JOBFlagEC);
        TV_FillSurface(470, 110, 138, 38, 0xFF00FE00u);
        show_str32(507, 113, 0xFFFFFFFFu, 0xFF000000u, CAPTCHA_str);
    }
    Clean_SecEC = 10000;
    JOBStepEC = 0;
    JOBFlagEC = 1;
}

void download_status() {
    unsigned char* p = ack_buffer + HEADER;
    const uint32_t all = Ftp_Downloading_Mesg.AllSize;
    if (all > 100) {
        uint32_t present = Ftp_Downloading_Mesg.CurSize / (all / 100);
        Ftp_Downloading_Mesg.Present = present > 100 ? 100 : present;
    }
    p[0] = (unsigned char)get_status_palm(12);
    p[1] = (unsigned char)(Ftp_Downloading_Mesg.Present & 0xFF);
    put_be16(p + 2, (hard_msg.unused / 1024) & 0xFFFF);
    put_be16(p + 4, hard_msg.all & 0xFFFF);
    p[6] = (unsigned char)Ftp_Pause_Start_Flag;
    reply(17, 7);
}

void machine_status() {
    unsigned char* p = ack_buffer + HEADER;
    p[0] = (unsigned char)get_status_palm(7);
    p[1] = (unsigned char)get_status_palm(8);
    p[2] = (unsigned char)get_status_palm(9);
    p[3] = (unsigned char)get_status_palm(4);
    p[4] = (unsigned char)(OrderSongCount & 0xFF);
    p[5] = (unsigned char)get_status_palm(10);
    p[6] = (unsigned char)get_status_palm(11);
    put_be16(p + 7, FtpDownSongCount);
    reply(241, 9);
}

void file_sizes() {
    palm_queue_save();  // the queue's file as the requests before this one left it
    for (int no = 1; no <= 15; no++) put_be32(ack_buffer + HEADER + 4 * (no - 1), palm_get_file_size((unsigned char)no));
    reply(21, 60);
}

void favourites(const unsigned char* payload, int size) {
    const unsigned char flag = payload[0];
    if (flag != 1) {
        reply(245, 0);
        return;
    }
    ack_buffer[HEADER] = flag;
    char member[kMemberDigitsMax + 1] = {};
    const char* text = (const char*)payload + 1;
    // The id names a file: only a member number may, else the flag alone is the answer.
    if (size < 1 || !favourites_member_accepted(text, (size_t)size - 1)) {
        printf("Palm_Collect: not a member number (%zu to %zu digits)\n", kMemberDigitsMin, kMemberDigitsMax);
        reply(245, 1);
        return;
    }
    memcpy(member, text, strnlen(text, kMemberDigitsMax));
    reply(245, 1 + get_collect_number(ack_buffer + HEADER + 1, member));
}

// Commands 252..254: the list as it stood before the edit, then the edit.
void position_edit(void (*edit)(unsigned char*), unsigned char* payload) {
    const int bytes = get_inquery_number(ack_buffer + HEADER, 0);
    edit(payload);
    reply(242, bytes);
}

// The state a key command's status tells when the key does not act: the state as it is (pause,
// mute, channel, volume) instead of the state the key leads to.
int unchanged_status(int status) {
    switch (status) {
    case 1: return get_status_palm(7);
    case 2: return get_status_palm(8);
    case 3: return get_status_palm(9);
    case 5: case 6: return get_status_palm(4);
    default: return 0;
    }
}

// Commands that press a key, step the microphone, start or leave a scene, show the pairing code,
// pause the downloads (and repaint their button), switch the lights or drive the control box:
// while a mode holds playback (palm_key_refusal) each is answered and not carried out.
bool acts_on_the_machine(int cmd) {
    return key_command(cmd) != nullptr || (cmd >= 106 && cmd <= 115) || (cmd >= 48 && cmd <= 53) || cmd == 11 ||
           cmd == 20 || cmd == 38 || cmd == 128 || cmd == 129 || (cmd >= 134 && cmd <= 136) || cmd == 138 || cmd == 139;
}

// A command answered and not carried out (why: for the log): its reply, with a key command's
// status as the state stays.
void answer_unacted(int cmd, const char* why) {
    DPRINTF(1, "tablet command %d answered and not carried out: %s", cmd, why);
    if (const KeyCommand* k = key_command(cmd)) {
        ack_buffer[HEADER] = (unsigned char)unchanged_status(k->status);
        reply(k->code, k->status != 0 ? 1 : 0);
        return;
    }
    reply(cmd == 108 || cmd == 109 ? 107 : cmd, 0);
}

// Served before the machine is up (palm_serve_at_start). Main thread only.
bool g_at_start = false;

// A request before the machine is up, when only a restart follows: an order is refused, the
// list is empty, a key does nothing; what needs the machine's lists is not answered.
void dispatch_at_start(int cmd, unsigned char* payload) {
    if (acts_on_the_machine(cmd)) return answer_unacted(cmd, "the machine restarts before it is up");
    switch (cmd) {
    case 242: {
        PalmOrderResult refused;
        refused.asked = (int)(strlen((const char*)payload + 1) / 8);
        refused.status = PALM_ORDER_NOT_KEPT;
        DPRINTF(1, "tablet order refused: the machine restarts before it is up");
        reply(247, palm_order_reply(refused, ack_buffer + HEADER));
        return;
    }
    case 243: case 244: case 245: reply(cmd - 1, 0); return;
    case 248: memcpy(ack_buffer + HEADER, "TOLM", 4); reply(248, 4); return;
    default: DPRINTF(2, "tablet command %d not answered: the machine restarts before it is up", cmd); return;
    }
}

// Carries out cmd (payload of size bytes, followed by at least one zero byte) and fills in the
// reply; the reply's length stays 0 when there is none.
void dispatch(int cmd, unsigned char* payload, int size, uint32_t sender) {
    if (g_at_start) return dispatch_at_start(cmd, payload);
    if (acts_on_the_machine(cmd))
        if (const char* why = palm_key_refusal()) return answer_unacted(cmd, why);
    if (const KeyCommand* k = key_command(cmd)) {
        if (k->console != nullptr) puts(k->console);
        const int status = k->status != 0 ? get_status_palm(k->status) : 0;  // before the key acts
        key(k->key);
        ack_buffer[HEADER] = (unsigned char)status;
        reply(k->code, k->status != 0 ? 1 : 0);
        return;
    }
    if (cmd >= 106 && cmd <= 115) {
        palm_effect_step(cmd);
        reply(cmd == 108 || cmd == 109 ? 107 : cmd, 0);
        return;
    }
    if (cmd >= 48 && cmd <= 52) {
        palm_scene(cmd);
        reply(cmd, 0);
        return;
    }
    switch (cmd) {
    case 10:
        palm_new_code(false);
        memcpy(ack_buffer + HEADER, CAPTCHA_str, 5);
        reply(10, 5);
        return;
    case 11:
        palm_new_code(true);
        show_code();
        reply(11, 0);
        return;
    case 12:
        ack_buffer[HEADER] = (unsigned char)palm_check_code(payload, sender);
        reply(12, 1);
        return;
    case 13: {
        const PalmPasswordAnswer a = palm_password_try(payload, size, sender);
        ack_buffer[HEADER] = (unsigned char)a.right;
        if (a.with_token) memcpy(ack_buffer + HEADER + 1, a.token, PALM_TOKEN_SIZE);
        reply(13, a.with_token ? 1 + PALM_TOKEN_SIZE : 1);
        return;
    }
    case 14: palm_cloud_down_order(payload, 0); reply(14, 0); return;
    case 15: palm_cloud_down_priority(payload); reply(15, 0); return;
    case 16: palm_cloud_down_del(payload); reply(16, 0); return;
    case 17: download_status(); return;
    case 18: palm_cloud_down_order(payload, 1); reply(18, 0); return;
    case 19:
        puts("Palm_cloud_download_Send");
        reply(19, get_cloud_download_number(ack_buffer + HEADER, 0));
        return;
    case 20:
        Ftp_Pause_Start_Flag = payload[0];
        VGA_3th_Cloud_Down_Pause_fun((char)payload[0]);
        reply(20, 0);
        return;
    case 21: file_sizes(); return;
    case 38:
        key_box_light(5);  // off
        reply(38, 0);
        return;
    case 53: palm_scene_leave(); reply(53, 0); return;
    case 128: case 129: case 134: case 135: case 136: case 138: case 139:
        palm_box_command(cmd);
        reply(cmd, 0);
        return;
    case 144: case 145: reply(cmd, 0); return;
    case 241: machine_status(); return;
    case 242: {
        puts("Palm_Select");
        PalmOrderResult taken;
        palm_select_song(payload, &taken, "tablet");
        reply(247, palm_order_reply(taken, ack_buffer + HEADER));
        return;
    }
    case 243:
        puts("Palm_Inquery");
        palm_drop_unplayable();
        reply(242, get_inquery_number(ack_buffer + HEADER, 0));
        return;
    case 244: puts("Palm_Played"); reply(243, get_played_number(ack_buffer + HEADER)); return;
    case 245: puts("Palm_Top"); reply(244, get_top_number(ack_buffer + HEADER, payload[0])); return;
    case 246: puts("Palm_Collect"); favourites(payload, size); return;
    case 247: reply(246, 0); return;
    case 248: memcpy(ack_buffer + HEADER, "TOLM", 4); reply(248, 4); return;
    case 252: position_edit(palm_repeat_order_song, payload); return;
    case 253: position_edit(palm_del_order_song, payload); return;
    case 254: position_edit(palm_prior_song, payload); return;
    default: puts("default"); return;
    }
}

// Commands an unpaired tablet may send when pairing is required: ask for the code on the TV,
// type it, and ask what the machine is.
bool open_to_unpaired(int cmd) { return cmd == 11 || cmd == 12 || cmd == 248; }

// Datagrams dropped from full backlogs since the last report, told at most every 10 s while
// it goes on. Main thread only.
constexpr uint64_t DROP_REPORT_MS = 10000;
unsigned g_dropped;
uint64_t g_dropped_told_ms;

void report_dropped(int dropped) {
    g_dropped += (unsigned)dropped;
    const uint64_t now = plat_clock_ms();
    if (g_dropped == 0 || (g_dropped_told_ms != 0 && now - g_dropped_told_ms < DROP_REPORT_MS)) return;
    DPRINTF(1, "tablet service: %u requests dropped from full backlogs", g_dropped);
    g_dropped = 0;
    g_dropped_told_ms = now;
}

// The receive buffer: forced where the process may (the board's), else as large as the system
// allows.
void size_receive_buffer(int fd) {
    const int size = PALM_RECV_BUFFER;
    if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof size) == 0) return;
    if (setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size) != 0) report(__FUNCTION__, __LINE__);
}
}  // namespace

int palm_drain(int fd, PalmBacklog& backlog, std::mutex* guard, void (*watch)(int, const sockaddr_in*, int)) {
    // The batch's buffers: one draining thread at a time (about 70 KB, off the stack).
    static unsigned char buffers[PALM_READ_BATCH][PALM_RECV_SIZE];
    static sockaddr_in from[PALM_READ_BATCH];
    static iovec iov[PALM_READ_BATCH];
    static mmsghdr msgs[PALM_READ_BATCH];
    int read = 0, kept = 0;
    while (read < PALM_PASS_READS) {
        for (int i = 0; i < PALM_READ_BATCH; i++) {
            iov[i] = {buffers[i], PALM_RECV_SIZE};
            msgs[i] = {};
            msgs[i].msg_hdr.msg_name = &from[i];
            msgs[i].msg_hdr.msg_namelen = sizeof from[i];
            msgs[i].msg_hdr.msg_iov = &iov[i];
            msgs[i].msg_hdr.msg_iovlen = 1;
        }
        const int n = recvmmsg(fd, msgs, PALM_READ_BATCH, MSG_DONTWAIT, nullptr);
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) report(__FUNCTION__, __LINE__);
        if (n <= 0) break;  // nothing more has arrived
        if (watch != nullptr) watch(fd, from, n);
        {
            std::unique_lock<std::mutex> lock;
            if (guard != nullptr) lock = std::unique_lock<std::mutex>(*guard);
            for (int i = 0; i < n; i++) kept += backlog.keep(buffers[i], (int)msgs[i].msg_len, from[i]);
        }
        read += n;
        if (n < PALM_READ_BATCH) break;
    }
    return kept;
}

void PalmBacklog::clear() {
    free_count_ = PALM_BACKLOG;
    for (int i = 0; i < PALM_BACKLOG; i++) free_[i] = PALM_BACKLOG - 1 - i;
    sender_count_ = 0;
    dropped_ = 0;
}

int PalmBacklog::senders() const {
    int n = 0;
    for (int i = 0; i < sender_count_; i++) n += sender_[i].count > 0;
    return n;
}

PalmBacklog::Sender* PalmBacklog::sender_of(uint32_t address) {
    for (int i = 0; i < sender_count_; i++)
        if (sender_[i].address == address) return &sender_[i];
    Sender* s = nullptr;
    if (sender_count_ < PALM_SENDERS) {
        s = &sender_[sender_count_++];
    } else {
        // The idle sender served longest ago is forgotten: served never, it would come first
        // anyway.
        for (int i = 0; i < sender_count_; i++)
            if (sender_[i].count == 0 && (s == nullptr || sender_[i].served < s->served)) s = &sender_[i];
        if (s == nullptr) return nullptr;
    }
    s->address = address;
    s->second = 0;
    s->sent = s->sent_before = 0;
    s->served = 0;
    s->first = s->count = 0;
    return s;
}

unsigned PalmBacklog::recent(const Sender& s, uint64_t second) {
    if (s.second == second) return s.sent + s.sent_before;
    return s.second + 1 == second ? s.sent : 0;
}

int PalmBacklog::take(Sender& s, bool oldest) {
    const int at = oldest ? s.first : (s.first + s.count - 1) % PALM_SENDER_BACKLOG;
    if (oldest) s.first = (s.first + 1) % PALM_SENDER_BACKLOG;
    s.count--;
    const int place = s.place[at];
    free_[free_count_++] = place;
    return place;
}

bool PalmBacklog::keep(const unsigned char* buffer, int count, const struct sockaddr_in& from) {
    if (buffer == nullptr || count < 1) return false;
    Sender* s = sender_of(from.sin_addr.s_addr);
    if (s != nullptr) {
        const uint64_t second = plat_clock_ms() / 1000;
        if (s->second != second) {
            s->sent_before = s->second + 1 == second ? s->sent : 0;
            s->sent = 0;
            s->second = second;
        }
        s->sent++;
    }
    if (s == nullptr || s->count == PALM_SENDER_BACKLOG) {
        dropped_++;
        return false;
    }
    if (free_count_ == 0) {
        // Every place taken: the sender holding the most gives up its newest, so that one
        // flooding host among many cannot shut the others out.
        Sender* most = s;
        for (int i = 0; i < sender_count_; i++)
            if (sender_[i].count > most->count) most = &sender_[i];
        dropped_++;
        if (most->count <= s->count + 1) return false;
        take(*most, false);
    }
    const int place = free_[--free_count_];
    Request& r = request_[place];
    r.from = from;
    r.count = count < PALM_RECV_SIZE ? count : PALM_RECV_SIZE;
    r.order = next_order_++;
    memcpy(r.data, buffer, (size_t)r.count);
    s->place[(s->first + s->count) % PALM_SENDER_BACKLOG] = place;
    s->count++;
    return true;
}

int PalmBacklog::serve(std::mutex* guard) {
    std::unique_lock<std::mutex> lock;
    if (guard != nullptr) lock = std::unique_lock<std::mutex>(*guard);
    pass_++;
    int order[PALM_SENDERS];
    int n = 0;
    for (int i = 0; i < sender_count_; i++)
        if (sender_[i].count > 0) order[n++] = i;
    const uint64_t start = plat_clock_ms();
    std::sort(order, order + n, [this, second = start / 1000](int a, int b) {
        const Sender &x = sender_[a], &y = sender_[b];
        const unsigned rx = recent(x, second), ry = recent(y, second);
        if (rx != ry) return rx < ry;
        if (x.served != y.served) return x.served < y.served;
        return request_[x.place[x.first]].order < request_[y.place[y.first]].order;
    });
    int served = 0;
    for (int round = 0; round < PALM_PASS_SHARE; round++) {
        for (int k = 0; k < n; k++) {
            if (served == PALM_PASS_SERVED || (served > 0 && plat_clock_ms() - start >= PALM_PASS_BUDGET_MS)) return served;
            Sender& s = sender_[order[k]];
            if (s.count == 0) continue;
            s.served = pass_;
            // Carried out from a copy, its place given back and the guard let go meanwhile:
            // the reader goes on filling the backlog while a request runs.
            Request r = request_[take(s, true)];
            if (guard != nullptr) lock.unlock();
            proc_data_palm(r.data, r.count, &r.from);
            if (guard != nullptr) lock.lock();
            served++;
        }
    }
    return served;
}

namespace {
// The requests waiting: kept by the reader (or by the main thread itself while no reader runs),
// served by the main thread; under g_backlog_mutex (a leaf: nothing else is taken while it is
// held).
std::mutex g_backlog_mutex;
PalmBacklog g_backlog;

// The reader thread: started by the first call of palm, stopped by palm_reader_stop (Cleanup).
// The wake descriptor lives as long as the process.
std::atomic<bool> g_reader_running{false}, g_reader_stopping{false};
pthread_t g_reader;
int g_reader_wake = -1;

void* palm_reader(void*) {
    while (!g_reader_stopping) {
        pollfd p[2] = {{socket_receive_palm, POLLIN, 0}, {g_reader_wake, POLLIN, 0}};
        if (plat_net_poll(p, 2, palm_flood_lift(socket_receive_palm, 1000)) < 0) {
            report(__FUNCTION__, __LINE__);
            break;
        }
        if (g_reader_stopping) break;
        // The main loop waits long while nothing happens: a request kept wakes it.
        if (palm_drain(socket_receive_palm, g_backlog, &g_backlog_mutex, palm_flood_watch) > 0) plat_main_wake();
    }
    return nullptr;
}

void palm_reader_start() {
    if (g_reader_wake < 0) g_reader_wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (g_reader_wake < 0) {
        report(__FUNCTION__, __LINE__);
        return;
    }
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    const int err = plat_thread_create(&g_reader, &attr, palm_reader, nullptr, "tablet reader");
    pthread_attr_destroy(&attr);
    if (err != 0) {
        DPRINTF(2, "tablet service: no reader thread (%d); the main loop reads the requests", err);
        return;
    }
    g_reader_running = true;
}
}  // namespace

bool palm_reader_stop(unsigned timeout_ms) {
    if (!g_reader_running) return true;
    g_reader_stopping = true;
    const uint64_t one = 1;
    if (write(g_reader_wake, &one, sizeof one) < 0) report(__FUNCTION__, __LINE__);
    if (!vexo_join_thread(g_reader, timeout_ms)) {
        DPRINTF(2, "the tablet service's reader did not stop within %u ms", timeout_ms);
        return false;
    }
    g_reader_running = false;
    return true;
}

namespace {
void palm_open() {
    static bool opened = false;  // tried once, even when it failed
    if (opened) return;
    opened = true;
    init_udp_sock_palm();
    if (socket_receive_palm >= 0) palm_reader_start();
}
}  // namespace

void palm(void) {
    palm_open();
    receive_udp_data_palm();
}

void palm_serve_at_start(void) {
    palm_open();
    if (socket_receive_palm < 0) return;
    g_at_start = true;
    if (!g_reader_running) palm_drain(socket_receive_palm, g_backlog, nullptr, nullptr);
    g_backlog.serve(&g_backlog_mutex);
    g_at_start = false;
}

void init_udp_sock_palm(void) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) {
        report(__FUNCTION__, __LINE__);
        return;
    }
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
        report(__FUNCTION__, __LINE__);
        close(fd);
        return;
    }
    sockaddr_in addr;
    memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_port = htons(PALM_RECV_PORT);
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    if (plat_bind(fd, (const sockaddr*)&addr, sizeof addr) < 0) {
        report(__FUNCTION__, __LINE__);
        close(fd);
        return;
    }
    size_receive_buffer(fd);
    socket_receive_palm = fd;
    printf("Bind %d Sussess\n", PALM_RECV_PORT);
}

void receive_udp_data_palm(void) {
    palm_serve();
    vexo_main_loop_pause_us(100);  // within the main loop's pass: part of its final wait
}

const char* palm_key_refusal(void) {
    // The keys of a mode that holds playback are the operator's (the setups' pages and tools) or
    // the mode's own (the disc's tracks, the USB media mode's files): the remote is their control.
    return mode_holding_playback();
}

void palm_serve(void) {
    if (vexo_main_served()) palm_order_catch_up();
    palm_serve_held();
}

void palm_serve_held(void) {
    RemoteClientsTurn turn;
    palm_effect_send_due();  // a step the relay or an earlier pass left due
    if (socket_receive_palm >= 0) {
        if (!g_reader_running) palm_drain(socket_receive_palm, g_backlog, nullptr, nullptr);
        // Served once the reading is done: what a tablet sends on a reply waits for the next pass.
        g_backlog.serve(&g_backlog_mutex);
        palm_queue_save();
        int dropped;
        {
            std::lock_guard<std::mutex> lock(g_backlog_mutex);
            dropped = g_backlog.take_dropped();
        }
        report_dropped(dropped);
    }
}

void proc_data_palm(unsigned char* buffer, int count, struct sockaddr_in* socket_addr) {
    if (buffer == nullptr || count < 1 || socket_addr == nullptr) return;
    if (count > PALM_RECV_SIZE) count = PALM_RECV_SIZE;
    // A private copy with a zero byte behind the datagram: texts end inside it, and the fields of
    // a short datagram read as zero.
    unsigned char frame[PALM_RECV_SIZE + 16];
    memset(frame, 0, sizeof frame);
    memcpy(frame, buffer, (size_t)count);
    const int length = frame[0] | (frame[1] << 8);
    if (length != count) {
        printf("[%x %x]\n", length, count);
        return;
    }
    if (frame[2] != REQUEST_MARK) return;
    const int cmd = frame[3];
    const uint32_t sender = socket_addr->sin_addr.s_addr;
    if (palm_pairing_required() && !palm_is_paired(sender) && !open_to_unpaired(cmd)) return;
    memset(ack_buffer, 0, sizeof ack_buffer);
    dispatch(cmd, frame + HEADER, count > HEADER ? count - HEADER : 0, sender);
    const int len = ack_buffer[0] | (ack_buffer[1] << 8);
    if (len != 0) send_udp_data_palm(ack_buffer, len, socket_addr);
}

void send_udp_data_palm(unsigned char* buffer, int len, struct sockaddr_in* socket_addr) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) {
        report(__FUNCTION__, __LINE__);
        return;
    }
    sockaddr_in local;
    memset(&local, 0, sizeof local);
    local.sin_family = AF_INET;
    local.sin_port = htons(PALM_SEND_PORT);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (plat_bind(fd, (const sockaddr*)&local, sizeof local) < 0) report(__FUNCTION__, __LINE__);
    sockaddr_in to;
    memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_port = htons(PALM_REPLY_PORT);
    to.sin_addr = socket_addr->sin_addr;
    if (sendto(fd, buffer, (size_t)len, 0, (const sockaddr*)&to, sizeof to) < 0) report(__FUNCTION__, __LINE__);
    close(fd);
}
