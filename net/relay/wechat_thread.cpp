// The client's thread: connection states, the send phase, the receive phase and the clocks.
#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_main.h"
#include "net/relay/wechat.h"
#include "net/zav_thread_communication.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_net.h"
#include "platform/host/plat_random.h"
#include "platform/host/plat_wake.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"

WechatContext wechat_ctx;
bool g_wechat_id_first = true;
std::atomic<int> be_wechat_icon_display{0};

namespace {
constexpr unsigned DISABLED_POLL_MS = 10000, RETRY_MS = 100, LOOKUP_RETRY_MS = 2000;

// Asked by wechat_thread_stop, read by the client thread between its steps.
std::atomic<bool> g_quit{false};
// The thread's handle: written by create_thread_wechat before g_started is set.
pthread_t g_thread;
std::atomic<bool> g_started{false};

// The client's loop retries every 100 ms to 2 s while a relay has no address, refuses or drops
// the connection: each such line is said once for as long as it lasts, its retries counted
// (client thread; each guarded by its own lock).
LogHeld g_no_address_line, g_refused_line, g_send_failed_line, g_lost_line, g_reply_failed_line;

// The relay answered a frame: a connection that was dropped works again.
void connection_works() {
    for (LogHeld* line : {&g_send_failed_line, &g_lost_line, &g_reply_failed_line}) log_held_end(*line);
}

// The client's pauses: the stop wakes them (waiter: the client thread), so a switched-off
// client sleeps through its 10-s pauses without looking for the stop in between.
PlatIdleEvent g_nap;

void nap(unsigned ms) {
    plat_pause_unless(g_nap, ms, RETRY_MS, [] { return g_quit.load(); });
}

time_t now_seconds() {
    timeval tv;
    plat_gettimeofday(&tv);
    return tv.tv_sec;
}

void close_socket() {
    if (wechat_ctx.sock != -1) close(wechat_ctx.sock);
    wechat_ctx.sock = -1;
}

// The connection is gone: a held bind id goes with it.
void drop_bind_id() {
    if (!wechat_bind_id_held()) return;
    wechat_bind_id_set("", 0);
    wechat_marquee_refresh();
}

char* catalogue_file(int snd_state) {
    static char names[4][24] = {"pad_singer_vexo_w.txt", "pad_song_vexo.txt", "totaltop.txt", "totaltop_8.txt"};
    return names[snd_state - WECHAT_STATE_SND_SINGER];
}

int send_phase() {
    switch (wechat_ctx.snd_state) {
    case WECHAT_STATE_SND_SN: return wechat_send_all(wechat_ctx.SN, sizeof wechat_ctx.SN);
    case WECHAT_STATE_SND_MD5SUM: return Wechar_send_MD5();
    case WECHAT_STATE_SND_HEARTBEAT: return wechat_send_all("ECHO", 4);
    case WECHAT_STATE_SND_INQUERY: return Wechat_send_inquery();
    case WECHAT_STATE_SND_SINGER:
    case WECHAT_STATE_SND_SONG:
    case WECHAT_STATE_SND_TOP5:
    case WECHAT_STATE_SND_TOP8:
        return Wechar_send_file((char)(wechat_ctx.snd_state - WECHAT_STATE_SND_SINGER + 2),
                                catalogue_file(wechat_ctx.snd_state));
    default: return 0;
    }
}

// Steps a to d of a connected pass.
void connected_pass() {
    for (;;) {
        if (wechat_ctx.snd_state != WECHAT_STATE_SND_IDLE) {
            const int sent = wechat_ctx.snd_state;
            if (send_phase() == -1) {
                DPRINTF_HELD(g_send_failed_line, 2, "wechat send %d failed: reconnect", sent);
                wechat_ctx.state = WECHAT_STATE_INIT;
                return;
            }
            wechat_ctx.snd_state = sent == WECHAT_STATE_SND_SN ? WECHAT_STATE_SND_MD5SUM : WECHAT_STATE_SND_IDLE;
            Wechar_set_timer(sent == WECHAT_STATE_SND_HEARTBEAT ? 1 : 0);
        }
        if (wechat_ctx.snd_state != WECHAT_STATE_SND_IDLE) {
            nap(RETRY_MS);
            return;
        }
        if (SocketConnected(wechat_ctx.sock) == 0) {
            DPRINTF_HELD(g_lost_line, 2, "wechat relay connection lost");
            wechat_ctx.state = WECHAT_STATE_INIT;
            if (wechat_bind_id_held()) {
                drop_bind_id();
                Wechar_set_timer(0);
            }
            return;
        }
        if (wechat_send_replies() != 0) {
            DPRINTF_HELD(g_reply_failed_line, 2, "wechat reply failed: reconnect");
            wechat_ctx.state = WECHAT_STATE_INIT;
            return;
        }
        unsigned char buf[WECHAT_RECV_SIZE + 1];
        // The relay's next frame, or a reply the main loop made meanwhile: it goes out at once.
        pollfd p[2] = {{wechat_ctx.sock, POLLIN, 0}, {wechat_reply_wake(), POLLIN, 0}};
        int n = 0;
        if (plat_net_poll(p, p[1].fd >= 0 ? 2 : 1, 1000) > 0) {
            if ((p[0].revents & POLLIN) == 0) continue;  // a reply waits
            n = (int)recv(wechat_ctx.sock, buf, WECHAT_RECV_SIZE, MSG_DONTWAIT);
            if (n == 0) printf("recv 000\n");
        }
        if (n <= 0) break;
        connection_works();
        const int next = wechat_handle_frame(buf, n);
        if (next == WECHAT_STATE_SND_IDLE) break;
        wechat_ctx.snd_state = next;  // answered in the same pass
    }
    // Timer phase.
    const time_t now = now_seconds();
    if (wechat_ctx.b_echo == 1 && now - wechat_ctx.start_time > WECHAT_ANSWER_SECONDS) {
        printf("OverTime!\n");
        wechat_ctx.state = WECHAT_STATE_INIT;
        drop_bind_id();
        Wechar_set_timer(0);
        return;
    }
    if (now - wechat_ctx.start_time > WECHAT_ECHO_SECONDS) {
        wechat_ctx.snd_state = WECHAT_STATE_SND_HEARTBEAT;
        return;
    }
    nap(RETRY_MS);
}

void connect_relay() {
    const int host = ser_sel();
    char ip[16];
    if ((host != 0 && host != 1) || parse_domain_to_ip((char*)ser_domain[host], ip) != 0) {
        DPRINTF_HELD(g_no_address_line, 2, "wechat relay %d has no address", host);
        nap(LOOKUP_RETRY_MS);
        return;
    }
    log_held_end(g_no_address_line);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(WECHAT_PORT);
    inet_pton(AF_INET, ip, &to.sin_addr);
    if (connect(wechat_ctx.sock, (const sockaddr*)&to, sizeof to) == 0) {
        timeval tv{1, 0};
        setsockopt(wechat_ctx.sock, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        wechat_ctx.state = WECHAT_STATE_SOCKET_CONNECTED;
        wechat_ctx.snd_state = WECHAT_STATE_SND_SN;
        if (log_held_end(g_refused_line)) DPRINTF(3, "wechat relay %d (%s) connected after refused tries", host, ip);
    } else {
        DPRINTF_HELD(g_refused_line, 2, "wechat relay %d (%s) refused the connection; retrying until it answers", host, ip);
    }
    nap(RETRY_MS);
}

// While switched off: the bind id and its picture go, and the relay is told so.
void disabled_cycle() {
    nap(DISABLED_POLL_MS);
    if (setting_load(g_basic_setting.wechat) == 2) {
        wechat_ctx.state = WECHAT_STATE_INIT;
        Wechar_set_timer(0);
    }
    if (!wechat_bind_id_held()) return;
    if (!g_wechat_id_time_out && be_wechat_icon_display == 1) {
        clear_tv_wechat_icon();
        be_wechat_icon_display = 0;
    }
    wechat_bind_id_set("", 0);
    wechat_marquee_refresh();
    Wechar_send_REGENCMD();
}
}  // namespace

void wechat_id_clock(void) {
    if (g_wechat_id_time_out || now_seconds() - wechat_ctx.time_id <= WECHAT_ID_SECONDS) return;
    g_wechat_id_time_out = true;
    printf("ID Timeout\n");
    if (be_wechat_icon_display == 1) {
        clear_tv_wechat_icon();
        be_wechat_icon_display = 0;
    }
    Stop_Marquee();
    UpdateMessageContent();
    const char show = setting_load(g_SetupData.VGA_ShowMsg);
    if (show == '0') g_Marquee_Mode = 2;
    else if (show == '1') g_Marquee_Mode = 3;
    Start_Marquee();
}

void wechat_start(void) {
    close_socket();
    wechat_ctx.state = WECHAT_STATE_INIT;
    wechat_ctx.snd_state = WECHAT_STATE_SND_IDLE;
    wechat_ctx.b_echo = 0;
    const unsigned char head[4] = {0x05, 0x00, 0x8B, 0x01};
    memcpy(wechat_ctx.SN, head, 4);
    memcpy(wechat_ctx.SN + 4, SN, 9);
    char suffix[8];
    snprintf(suffix, sizeof suffix, "%04d", (int)(plat_random_u32() % 9999));
    memcpy(wechat_ctx.SN + 13, suffix, 4);
}

void wechat_cycle(void) {
    // The picture's clock runs out whether or not a connection is up.
    wechat_id_clock();
    if (setting_load(g_basic_setting.wechat) != 2) {
        disabled_cycle();
        return;
    }
    switch (wechat_ctx.state) {
    case WECHAT_STATE_INIT:
        close_socket();
        wechat_drop_replies();  // they answer a relay the connection that is gone led to
        wechat_ctx.sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (wechat_ctx.sock < 0) {
            printf("socket create fail\n");
            wechat_ctx.sock = -1;
        } else {
            wechat_ctx.state = WECHAT_STATE_SOCKET_CREATED;
        }
        nap(RETRY_MS);
        break;
    case WECHAT_STATE_SOCKET_CREATED: connect_relay(); break;
    case WECHAT_STATE_SOCKET_CONNECTED: connected_pass(); break;
    default: nap(RETRY_MS); break;
    }
}

void* Wechar_Thread(void*) {
    wechat_start();
    while (!g_quit) wechat_cycle();
    close_socket();
    return nullptr;
}

int create_thread_wechat(void) {
    if (g_started) return 0;
    g_quit = false;
    const int r =
        vexo_start_thread(Wechar_Thread, "wechat relay", "Can't create wechat thread", __FILE_NAME__, __LINE__, &g_thread);
    if (r == 0) {
        g_started = true;
        DPRINTF(4, "wechat client started (setting %d)", (int)setting_load(g_basic_setting.wechat));
    }
    return r;
}

bool wechat_thread_stop(unsigned timeout_ms) {
    if (!g_started) return true;
    g_quit = true;
    g_nap.wake();
    if (!vexo_join_thread(g_thread, timeout_ms)) {
        DPRINTF(2, "the WeChat client did not stop within %u ms", timeout_ms);
        return false;
    }
    g_started = false;
    return true;
}
