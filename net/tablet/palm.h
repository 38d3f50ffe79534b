// The tablet's request service and its ordering commands.
//
// A tablet on the local network sends one UDP datagram a request to port 7603; the machine
// answers from port 12345 to port 7013 of the sender. `palm` runs on the main thread, once in
// every pass of the main loop (the touch setup open or not), and from the loop of a TV USB media
// mode, which holds the main loop meanwhile (a key command is answered there and not carried
// out: the mode takes the remote's keys only); work that holds the main loop otherwise (a copy, a
// page of the setup's tools, an update's restart page) serves the requests from its waits, held
// (core/boot/main_held.h). It has no thread of its own for the requests themselves. A thread of
// the service, its reader, keeps the socket drained into the senders' backlogs whatever the main
// loop's pace, a batch of datagrams a call, so a
// host that floods the port at a wire's rate is dropped as it comes instead of overflowing the
// socket over a tablet's request (a sender over PALM_FLOOD_RATE is then dropped by the socket's
// filter in the kernel for a while), and it wakes the main loop when a request was kept. A pass
// then serves up to PALM_PASS_SHARE of every sender's waiting requests, the senders that
// sent least in the last second or two first (a tablet that asks now and then before a host that
// floods), until PALM_PASS_SERVED are served or the pass has spent PALM_PASS_BUDGET_MS on them
// (at least one); what is left waits for the next pass. Only a flood is cut off: a sender's
// backlog holds PALM_SENDER_BACKLOG requests, and when all senders together hold PALM_BACKLOG,
// the one holding the most gives way. So a host that floods the port is answered no faster than
// any other, a tablet's request behind a flood is answered in the next pass, and a request a
// tablet sends on a reply waits for the next pass.
// The ordering functions serve the WeChat relay too, on the main thread (its client hands its
// requests over, wechat_main_drain): they take the play-list ring's lock and the download
// queue's lock themselves and draw only through views that guard themselves.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <netinet/in.h>
#include <vector>

// ---- The request service (main thread) ----
constexpr int PALM_RECV_PORT = 7603;
constexpr int PALM_REPLY_PORT = 7013;
constexpr int PALM_SEND_PORT = 12345;
constexpr int PALM_RECV_SIZE = 1024;
constexpr int PALM_ACK_SIZE = 8192;
constexpr int PALM_PASS_READS = 16384;
constexpr int PALM_READ_BATCH = 64;  // datagrams a receive call takes
// A sender that sends PALM_FLOOD_RATE datagrams within a second (a tablet sends a few) floods:
// the socket drops what it sends for PALM_FLOOD_BLOCK_MS, no more and no less; PALM_FLOOD_BLOCKED
// such senders at once (one more while all are blocked is bounded by its backlog only).
constexpr unsigned PALM_FLOOD_RATE = 5000;
constexpr unsigned PALM_FLOOD_BLOCK_MS = 5000;
constexpr int PALM_FLOOD_BLOCKED = 32;
constexpr int PALM_PASS_SHARE = 2;
constexpr int PALM_PASS_SERVED = 64;
constexpr unsigned PALM_PASS_BUDGET_MS = 50;
constexpr int PALM_SENDER_BACKLOG = 16;
constexpr int PALM_BACKLOG = 256;
constexpr int PALM_SENDERS = 256;  // senders remembered, with what they sent lately
// The receive buffer asked of the socket: a pass of the main loop that takes a few hundred
// milliseconds under a room's burst of datagrams must not overflow it.
constexpr int PALM_RECV_BUFFER = 4 << 20;

// The receiving socket, opened by the first call of palm (-1 until then, or when that failed).
// Main thread only.
extern int socket_receive_palm;
// The current pairing code: five ASCII digits and a NUL, empty until the first code is made.
// Main thread only.
extern char CAPTCHA_str[6];

void palm(void);
// Before the machine is up, while only a restart follows (a program package applied at start):
// the socket opened, and the requests waiting answered without the machine's lists (an order
// refused PALM_ORDER_NOT_KEPT, an inquiry's list empty, a key not carried out). Main thread.
void palm_serve_at_start(void);
// How often the wait for that restart serves them.
constexpr unsigned PALM_AT_START_MS = 50;
void init_udp_sock_palm(void);
void receive_udp_data_palm(void);
// The pass's serving without its pause, for a loop that holds the main loop meanwhile (a TV USB
// media mode): the requests that arrived are answered. Nothing before palm opened the socket.
// It ends a hold of the main loop (vexo_main_served): what the held turns left for the views
// follows, and an order kept during work outside a mode starts.
void palm_serve(void);
// The serving of a held turn (vexo_main_held_turn): the requests are answered without a drawing
// or a key. A key command (volume, pause, stop, ...), a microphone step, a scene, the pairing
// code's banner, the lights and the control box are answered and not carried out: the reply of a
// key command tells the state as it stays. Orders are kept; their start, and the views, follow
// once the main loop comes round.
void palm_serve_held(void);
// The one gate of a remote client's keys (the tablet's key commands and the other commands that
// act on the machine as a key does, the relay's keys): why they are answered and not carried out
// now, or null when they are carried out. They drive the guest's playback only: while a mode
// holds playback (mode_holds_playback, playback/next_song.h: work that holds the main loop, the
// TV setup or the touch setup with every page and tool of theirs, the disc, the TV USB media
// mode), the remote and the touch screen are its control. Orders are not refused here. Main
// thread.
const char* palm_key_refusal(void);
void proc_data_palm(unsigned char* buffer, int count, struct sockaddr_in* socket_addr);
void send_udp_data_palm(unsigned char* buffer, int len, struct sockaddr_in* socket_addr);

// The requests that arrived and wait to be served, each sender's in the order they came, and
// what the senders sent lately. About 300 KB: keep it off the stack.
class PalmBacklog {
public:
    PalmBacklog() { clear(); }
    // Forgets every waiting request, every sender and the count of dropped ones.
    void clear();
    // Keeps a copy of a datagram behind its sender's earlier ones (at most PALM_RECV_SIZE bytes
    // are taken); false when it was dropped: empty, its sender's backlog full, or every place
    // taken and its sender already holding as many as any other.
    bool keep(const unsigned char* buffer, int count, const struct sockaddr_in& from);
    // One pass: proc_data_palm for up to PALM_PASS_SHARE of each sender's waiting requests in
    // the order they came, the senders that sent fewest datagrams in this second and the last
    // first (then the one served longest ago, then the one whose oldest request waited
    // longest), PALM_PASS_SERVED in all and no more once PALM_PASS_BUDGET_MS passed. The count
    // served.
    // With a guard, it is held but while a request is carried out (another thread keeps).
    int serve(std::mutex* guard = nullptr);
    int waiting() const { return PALM_BACKLOG - free_count_; }
    // Senders with requests waiting.
    int senders() const;
    // Datagrams dropped since the last call.
    int take_dropped() {
        const int n = dropped_;
        dropped_ = 0;
        return n;
    }

private:
    struct Request {
        struct sockaddr_in from;
        int count;
        uint64_t order;  // when it came, counted
        unsigned char data[PALM_RECV_SIZE];
    };
    // A sender: the datagrams it sent in the second counted and the one before, the pass it was
    // last served in (0: never), the places of its waiting requests, oldest at first.
    struct Sender {
        uint32_t address;
        uint64_t second;
        unsigned sent, sent_before;
        uint64_t served;
        int first, count;
        int place[PALM_SENDER_BACKLOG];
    };
    // What the sender sent in this second and the last.
    static unsigned recent(const Sender& s, uint64_t second);
    // The sender's entry; a new one when it has none (null when every entry holds requests).
    Sender* sender_of(uint32_t address);
    // Takes the sender's oldest (newest: false) request out; its place is free again.
    int take(Sender& s, bool oldest);

    Request request_[PALM_BACKLOG];
    int free_[PALM_BACKLOG];
    int free_count_ = 0;
    Sender sender_[PALM_SENDERS];
    int sender_count_ = 0;
    uint64_t next_order_ = 0, pass_ = 0;
    int dropped_ = 0;
};

// Reads what has arrived on fd, PALM_READ_BATCH datagrams a call, into the backlog (under guard
// when there is one), until nothing more is there or PALM_PASS_READS were read; the count kept.
// A flooding sender's datagrams cost little more than their reading: keep drops them once its
// backlog is full. One thread at a time: the reader, or the main thread while none runs.
// watch (may be null) sees each batch's senders first.
int palm_drain(int fd, PalmBacklog& backlog, std::mutex* guard, void (*watch)(int fd, const sockaddr_in* from, int n));
// Stops the reader thread (Cleanup) within timeout_ms; true when it ended or never ran.
bool palm_reader_stop(unsigned timeout_ms);
// The flood guard of the socket fd (palm_flood.cpp), the reader's only. palm_flood_watch counts
// a batch's senders within the second (palm_drain's watch) and blocks one that reaches
// PALM_FLOOD_RATE: the socket's filter drops what it sends in the kernel. palm_flood_lift lifts
// the blocks that ran out, whether or not anything arrived, and tells the ms until the next one
// runs out (idle_ms when none is blocked): the reader waits no longer.
void palm_flood_watch(int fd, const sockaddr_in* from, int n);
unsigned palm_flood_lift(int fd, unsigned idle_ms);
// Forgets every block and count (the filter is left to the socket's next user): tests.
void palm_flood_reset(void);

int get_status_palm(int mode);
unsigned int palm_get_file_size(unsigned char fileNo);
// The name in the data directory of catalogue file fileNo (1..15) of the sizes reply; false for
// another number. Any thread.
bool palm_file_name(unsigned char fileNo, char* out, size_t size);
// Each fills buffer with consecutive 8-character song numbers; returns the bytes written.
int get_cloud_download_number(unsigned char* buffer, int flag);
int get_inquery_number(unsigned char* buffer, int flag);
int get_played_number(unsigned char* buffer);
int get_top_number(unsigned char* buffer, int mode);
int get_collect_number(unsigned char* buffer, char* file);
// 1 when the first six bytes of password are the stored setup password, else 0.
int get_soundctl_password(char* password);

// Gives interface device (eth0, wlan0, br0) the dotted IPv4 address, the default route and the
// name server at a.b.c.1. 0, or -1 (an address that is no dotted IPv4 text changes nothing).
[[nodiscard]] int set_ip(const char* ip_addr, const char* device);
int SetLocalIp(const char* ip_addr, char* device);

// ---- Ordering and queue commands (main thread: the tablet's and the WeChat relay's) ----
// What became of the numbers of one order: how many it named, how many were taken, and why the
// first one not taken was not. The status is the order reply's status byte.
enum : uint8_t {
    PALM_ORDER_TAKEN = 0,      // every number taken
    PALM_ORDER_NO_SONG = 1,    // no such song in the library (cloud-only songs included)
    PALM_ORDER_LIST_FULL = 2,  // the list of ordered songs is full
    PALM_ORDER_NOT_KEPT = 3,   // no order is kept now: a restart without the list follows (restart_ahead)
    PALM_ORDER_TOO_MANY = 4,   // more numbers than one request takes (PALM_ORDER_MOST)
};
constexpr int PALM_ORDER_MOST = 11;
struct PalmOrderResult {
    int asked = 0, taken = 0;
    uint8_t status = PALM_ORDER_TAKEN;
};
// Orders the numbers of an order request (byte 0 the mode, then the text). A number not taken is
// logged as an error naming it (who: "tablet", "WeChat relay"), and the TV says so as it does to
// the remote when its songs' screen shows. result (may be null) gets what became of the numbers.
void palm_select_song(unsigned char* number, PalmOrderResult* result = nullptr, const char* who = "tablet");
void presentsong(char* buffer, int mode, PalmOrderResult* result = nullptr, const char* who = "tablet");
// The inquiry's list holds songs that can play: the waiting entries that cannot leave the list
// first (play_list_drop_unplayable), the views following once the main loop comes round.
void palm_drop_unplayable(void);
// The reply's bytes after its status byte's place (from the status on): the status alone when
// every number was taken, else the status, the count taken and the count asked (at most 255).
// The byte count written (1 or 3) into out.
int palm_order_reply(const PalmOrderResult& r, unsigned char* out);
void palm_del_order_song(unsigned char* buffer);
void palm_prior_song(unsigned char* buffer);
void palm_repeat_order_song(unsigned char* buffer);
void palm_cloud_down_order(unsigned char* buffer, char mode);
void palm_cloud_down_priority(unsigned char* buffer);
void palm_cloud_down_del(unsigned char* buffer);
// While a mode holds playback (the TV setup or its password page, the touch setup, the disc, a
// TV USB media mode or the TV USB browser, or work that holds the main loop) an order that would
// end the filler or public play leaves what plays alone: the song waits at the head of the list
// for the mode's end.
// palm_order_waiting tells whether one waits for its start still (the item that played when it
// came has not changed); palm_order_start, called as such a mode ends, ends that item so that
// the song starts (nothing when none waits). When the item ended during the mode, the pick held
// the song (mode_holds_playback, next_song.h): nothing is ended then, and the pick is woken to
// hand it over. Main thread.
bool palm_order_waiting(void);
void palm_order_start(void);
// After a hold of the main loop (palm_serve): the views an edit made then left (the next song's
// text, the TV's list), and the start of an order kept then when no mode holds playback. Main
// thread.
void palm_order_catch_up(void);
// The queue's edits above change the table at once and leave its file, its page and its badge
// to this, which the tablet service calls once a pass (and before it reports the files' sizes):
// a burst of requests costs one write. Main thread only.
void palm_queue_save(void);

// ---- Pairing and the password guard (main thread) ----
// Whether tablets must pair: the build setting (KVOD_TABLET_PAIRING); tests switch it before a
// service thread starts (the pad file service reads it).
extern bool g_palm_pairing;
// Whether this build makes tablets pair before they are served (KVOD_TABLET_PAIRING).
bool palm_pairing_required(void);
// Forgets every paired address, every code and every password failure (start-up, tests); the
// trusted tablets are read from PALM_TRUSTED_FILE again when next needed, as after a restart.
void palm_pairing_reset(void);
// The addresses of the tablets that gave the right setup password, kept across restarts.
constexpr const char* PALM_TRUSTED_FILE = "/mnt/vod_tolm/palm_trusted.txt";
// The addresses PALM_TRUSTED_FILE lists (one dotted address a line, the most recent last; a line
// that is no address passed over), in its order; none when it cannot be read.
std::vector<uint32_t> palm_trusted_file_read(void);
// Makes a new five-digit code from the machine's random source; shown: command 11 put it on
// the TV, so it may pair the sender that types it within ten minutes.
void palm_new_code(bool shown);
// Command 12: 1 when the digits equal the code (pairing the sender when that is asked for), 2
// otherwise or when no code exists; ten wrong digits withdraw the code.
int palm_check_code(const unsigned char* digits, uint32_t sender);
bool palm_is_paired(uint32_t sender);
// Whether a sender may be served: pairing not required, or the sender paired. Any thread.
bool palm_pairing_serves(uint32_t sender);
// Command 13: 1 right, 0 wrong. Unchecked 0 for a sender with five failures within a minute,
// and for every sender for a while once all of them together failed ten times within a minute
// (a minute, doubled with each such burst up to an hour; one log line a burst), thirty times
// within an hour or a hundred times within a day (until the failure that filled the window
// leaves it; one log line each time). A trusted tablet's address counts its own failures only,
// and of them at most PALM_UNTOKENED_TRIES a day of tries that bring the password alone: past
// those such a try is answered 0 unchecked with the address's token (PALM_TOKEN_SIZE bytes
// behind the answer), and a try that brings the token back behind the password (payload of
// 6 + PALM_TOKEN_SIZE bytes) within two minutes is checked within the tablet's own bounds.
constexpr int PALM_TOKEN_SIZE = 8;
constexpr int PALM_UNTOKENED_TRIES = 10;
struct PalmPasswordAnswer {
    int right = 0;
    bool with_token = false;
    unsigned char token[PALM_TOKEN_SIZE] = {};
};
PalmPasswordAnswer palm_password_try(const unsigned char* payload, int size, uint32_t sender);
// A try of the password alone (six characters).
int palm_check_password(char* password, uint32_t sender);
