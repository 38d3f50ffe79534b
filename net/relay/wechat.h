// The WeChat relay client. A thread of its own keeps the machine connected to one of two relay
// hosts (TCP 10011, chosen by which answers an ICMP echo faster). Through the relay, phones
// order, move and delete songs, read the ordered list and press remote keys; the relay fetches
// four catalogue files and hands the machine a bind id, shown on the TV for 120 s and then in
// the marquee. Frames from the machine start 05 00 8B cmd, frames from the relay 04 00 8A cmd;
// one read of at most 1024 bytes is one frame; "ECHO" is the heartbeat both ways.
//
// Threads: wechat_ctx, g_wechat_id_first and the send buffers belong to the client thread. The
// play-list edits and the remote keys a frame asks for go to the main loop (a small locked
// queue, wechat_main_drain, also drained by the turns of work that holds the main loop); the
// reply to an order comes back the same way and the client sends it. The ordered-list report
// reads the ring under g_inquery_mutex. Cleanup stops the thread with wechat_thread_stop.
#pragma once
#include <atomic>
#include <cstddef>
#include <ctime>

enum {
    WECHAT_STATE_INIT = 0,
    WECHAT_STATE_SOCKET_CREATED = 1,
    WECHAT_STATE_SOCKET_CONNECTED = 2,
};
enum {
    WECHAT_STATE_SND_IDLE = 0,
    WECHAT_STATE_SND_SN = 1,
    WECHAT_STATE_SND_MD5SUM = 2,
    WECHAT_STATE_SND_HEARTBEAT = 3,
    WECHAT_STATE_SND_INQUERY = 4,
    WECHAT_STATE_SND_SINGER = 5,
    WECHAT_STATE_SND_SONG = 6,
    WECHAT_STATE_SND_TOP5 = 7,
    WECHAT_STATE_SND_TOP8 = 8,
    WECHAT_STATE_SND_REGEN = 9,
};

constexpr int WECHAT_PORT = 10011;
constexpr int WECHAT_RECV_SIZE = 1024;
constexpr int WECHAT_PROBE_SIZE = 64;
constexpr int WECHAT_ID_SECONDS = 120;    // the picture's time; the clock runs out at 121
constexpr int WECHAT_ECHO_SECONDS = 36;   // quiet this long: the heartbeat goes out at 37
constexpr int WECHAT_ANSWER_SECONDS = 5;  // the answer is missed at 6

struct WechatContext {
    int state;
    int snd_state;
    int sock = -1;  // -1 when none
    int b_echo;    // 1 while a heartbeat answer is awaited
    unsigned char SN[17];  // the registration frame
    time_t start_time;     // whole seconds: the last send or heartbeat answer
    time_t time_id;        // whole seconds: the last accepted bind id
};
// Client thread only.
extern WechatContext wechat_ctx;
// True until the first bind id after start-up was refused. Client thread only.
extern bool g_wechat_id_first;
// 1 while the client's WeChat picture is on the TV. Written by the client, read by tests.
extern std::atomic<int> be_wechat_icon_display;
// Host names of relay hosts 0 and 1.
extern const char* ser_domain[2];

int create_thread_wechat(void);
void* Wechar_Thread(void* arg);
// Asks the client thread to end and joins it within timeout_ms; true when it ended (or never
// ran). The socket is closed. Cleanup calls it.
bool wechat_thread_stop(unsigned timeout_ms);
// The thread's start (context reset, registration frame) and one cycle of its loop; the thread
// runs the first once and the second until stopped. Tests drive them directly.
void wechat_start(void);
void wechat_cycle(void);

int ser_sel(void);
// The echo request used for both hosts (type 8, addresses of hosts 0 and 1 at offsets 16 and
// 40, checksum over all 64 bytes).
void wechat_probe_packet(unsigned char* out);
int parse_domain_to_ip(char* domain, char* ip);
int SocketConnected(int sock);

void Wechar_set_timer(int b_echo);
void Wechar_set_time_id(void);
int Wechat_send_inquery(void);
int Wechar_send_REGENCMD(void);
int Wechar_send_MD5(void);
int Wechar_send_file(char cmdNO, char* filename);
// Sends all len bytes on the client's socket, repeating partial sends: 0, or -1 when a send
// moved nothing or failed.
int wechat_send_all(const void* bytes, size_t len);

// One read from the relay (buf holds n bytes and room for one more): the send state its
// command asks for (4..8), else WECHAT_STATE_SND_IDLE.
int wechat_handle_frame(unsigned char* buf, int n);
// The bind id of an F8 payload (text of len bytes).
void wechat_bind(const char* text, size_t len);
// The id clock, tested every cycle: the id's picture ends 121 s after it was accepted.
void wechat_id_clock(void);
// Stop_Marquee, the message rebuilt, the mode from the settings, Start_Marquee.
void wechat_marquee_refresh(void);

void Wechat_prior_order(unsigned char* buffer);
void Wechat_del_order(unsigned char* buffer);
// Carries out, on the main loop, the edits and keys the relay asked for. Main thread. A key is not
// pressed where a tablet's is not (palm_key_refusal: a mode holds playback; logged); an order is
// kept as the tablet's are. An order (F2 without flag 2) is answered 05 00 8B F7, its status
// (PALM_ORDER_*, net/tablet/palm.h), the count of songs taken and the count it named.
void wechat_main_drain(void);
// The replies the main loop made, waiting for the client thread: the descriptor that becomes
// readable when one is posted (-1 none), their sending (0, or -1 when a send failed; the wake is
// cleared), and their dropping (a connection ended). Client thread, but the descriptor any.
int wechat_reply_wake(void);
int wechat_send_replies(void);
void wechat_drop_replies(void);
// Requests still waiting for the main loop (tests).
size_t wechat_main_pending(void);
