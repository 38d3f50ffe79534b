// The tablet's request service and its ordering commands.
//
// A tablet on the local network sends one UDP datagram a request to port 7603; the machine
// answers from port 12345 to port 7013 of the sender. `palm` runs on the main thread, once in
// every pass of the main loop (never while a touch setup stack is open); it has no thread of its
// own. A pass first reads what has arrived, up to PALM_PASS_READS datagrams, keeping at most
// PALM_PASS_SHARE of each sender's (and PALM_PASS_KEPT in all), then serves what it kept:
// the rest are dropped, so a host that floods the port is answered no faster than any other, a
// request behind a flood is read within a pass or two, and a request a tablet sends on a reply
// waits in the socket for the next pass. The ordering functions are also called by the WeChat
// client on its own thread: they take the play-list ring's lock and the download queue's lock
// themselves and draw only through views that guard themselves.
#pragma once
#include <cstddef>
#include <cstdint>
#include <netinet/in.h>

// ---- The request service (main thread) ----
constexpr int PALM_RECV_PORT = 7603;
constexpr int PALM_REPLY_PORT = 7013;
constexpr int PALM_SEND_PORT = 12345;
constexpr int PALM_RECV_SIZE = 1024;
constexpr int PALM_ACK_SIZE = 8192;
constexpr int PALM_PASS_READS = 256;
constexpr int PALM_PASS_SHARE = 2;
constexpr int PALM_PASS_KEPT = 64;

// The receiving socket, opened by the first call of palm (-1 until then, or when that failed).
// Main thread only.
extern int socket_receive_palm;
// The current pairing code: five ASCII digits and a NUL, empty until the first code is made.
// Main thread only.
extern char CAPTCHA_str[6];

void palm(void);
void init_udp_sock_palm(void);
void receive_udp_data_palm(void);
void proc_data_palm(unsigned char* buffer, int count, struct sockaddr_in* socket_addr);
void send_udp_data_palm(unsigned char* buffer, int len, struct sockaddr_in* socket_addr);

// The datagrams one pass read, kept while their sender has not used its share of the pass and
// then served in the order they came. About 66 KB: keep it off the stack.
class PalmPass {
public:
    // Starts a pass with nothing kept.
    void clear() { kept_ = dropped_ = 0; }
    // Keeps a copy of a datagram (at most PALM_RECV_SIZE bytes are taken); false when it was
    // dropped (over its sender's share or the pass's, or empty).
    bool keep(const unsigned char* buffer, int count, const struct sockaddr_in& from);
    // proc_data_palm for each datagram kept, in the order they came.
    void serve();
    int kept() const { return kept_; }
    int dropped() const { return dropped_; }

private:
    struct Request {
        struct sockaddr_in from;
        int count;
        unsigned char data[PALM_RECV_SIZE];
    };
    Request request_[PALM_PASS_KEPT];
    int kept_ = 0, dropped_ = 0;
};

int get_status_palm(int mode);
unsigned int palm_get_file_size(unsigned char fileNo);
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
int set_ip(const char* ip_addr, const char* device);
int SetLocalIp(const char* ip_addr, char* device);

// ---- Ordering and queue commands (main thread or the WeChat thread) ----
void palm_select_song(unsigned char* number);
void presentsong(char* buffer, int mode);
void palm_del_order_song(unsigned char* buffer);
void palm_prior_song(unsigned char* buffer);
void palm_repeat_order_song(unsigned char* buffer);
void palm_cloud_down_order(unsigned char* buffer, char mode);
void palm_cloud_down_priority(unsigned char* buffer);
void palm_cloud_down_del(unsigned char* buffer);

// ---- Pairing and the password guard (main thread) ----
// Whether this build makes tablets pair before they are served (KVOD_TABLET_PAIRING).
bool palm_pairing_required(void);
// Forgets every paired address, every code and every password failure (start-up, tests).
void palm_pairing_reset(void);
// Makes a new five-digit code from the machine's random source; shown: command 11 put it on
// the TV, so it may pair the sender that types it within ten minutes.
void palm_new_code(bool shown);
// Command 12: 1 when the digits equal the code (pairing the sender when that is asked for), 2
// otherwise or when no code exists; ten wrong digits withdraw the code.
int palm_check_code(const unsigned char* digits, uint32_t sender);
bool palm_is_paired(uint32_t sender);
// Whether a sender may be served: pairing not required, or the sender paired. Any thread.
bool palm_pairing_serves(uint32_t sender);
// Command 13: 1 right, 0 wrong; a sender with five failures within a minute gets 0 unchecked.
int palm_check_password(char* password, uint32_t sender);
