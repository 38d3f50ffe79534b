// What the client does with one read from the relay: keys, orders, the ordered list, the file
// requests and the bind id. Edits of the play list and keys go to the main loop, which carries
// them out with the tablet's ordering functions.
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

#include "core/boot/main_held.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "net/relay/wechat.h"
#include "net/tablet/palm.h"
#include "net/zav_thread_communication.h"
#include "platform/host/plat_wake.h"
#include "playback/effects/sound_effects.h"
#include "playback/next_song.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/play_list.h"
#include "tv_ui/tv_menu.h"

namespace {
constexpr unsigned char RELAY_HEAD[3] = {0x04, 0x00, 0x8A};
constexpr size_t MAIN_QUEUE_LIMIT = 32;  // a flooding relay cannot grow it without end

struct RemoteKey {
    unsigned char cmd, key;
    const char* console;
};
constexpr RemoteKey KEYS[] = {
    {0x02, 2, "Wechat Vol+"},    {0x03, 3, "Wechat Vol-"},    {0x18, 24, "Wechat Audio"},
    {0x19, 25, "Wechat Stop"},   {0x1B, 27, "Wechat Repeat"}, {0x4C, 98, "Wechat Mute"},
    {0x59, 89, "Wechat Pause"},
};

struct FileRequest {
    unsigned char cmd;
    int snd_state;
    const char* console;
};
constexpr FileRequest FILE_REQUESTS[] = {
    {0xF3, WECHAT_STATE_SND_INQUERY, "Wechat Inquery"},
    {0xF4, WECHAT_STATE_SND_SINGER, "Wechat Req. Singer List"},
    {0xF5, WECHAT_STATE_SND_SONG, "Wechat Req. Song List"},
    {0xF6, WECHAT_STATE_SND_TOP5, "Wechat Req. Top 5"},
    {0xF7, WECHAT_STATE_SND_TOP8, "Wechat Req. Top 8"},
};

// Requests for the main loop: the relay's command byte and its payload with a NUL after it.
// Filled by the client thread, drained by the main loop, under g_main_mutex (a leaf lock).
std::mutex g_main_mutex;
std::deque<std::vector<unsigned char>> g_main_queue;

void post_main(unsigned char cmd, const unsigned char* payload, size_t len) {
    std::vector<unsigned char> item(1 + len + 1, 0);
    item[0] = cmd;
    if (len > 0) memcpy(item.data() + 1, payload, len);
    {
        std::lock_guard<std::mutex> lock(g_main_mutex);
        if (g_main_queue.size() >= MAIN_QUEUE_LIMIT) {
            DPRINTF(2, "wechat request dropped: %zu wait for the main loop", g_main_queue.size());
            return;
        }
        g_main_queue.push_back(std::move(item));
    }
    plat_main_wake();
}

// Distance from the playing entry of the first entry numbered like no (8 bytes); 0 when none
// or when that first match is the playing entry.
int ordered_distance(const unsigned char* no) {
    if (OrderSongCount == 0) return 0;
    PlayListLock lock(__LINE__);
    const int limit = SONG_LIMIT;
    const int count = OrderSongCount < limit ? (int)OrderSongCount : limit;
    for (int d = 0, i = (int)g_cur_point; d < count; d++, i = (i + 1) % limit)
        if (memcmp(g_Play_List[i].SongNo, no, 8) == 0) return d;
    return 0;
}

bool menu_showing() {
    return MainMenu_Flag != 0 || Show_BBE_SetupMenu_Flag != 0 || MT_Info_Flag != 0 || g_SetupFlag != 0;
}

// Replies the main loop made for the relay (an order's result), sent by the client thread, under
// g_reply_mutex (a leaf lock); the wake descriptor lives as long as the process and tells the
// client, waiting on the relay's socket, that one waits.
std::mutex g_reply_mutex;
std::deque<std::vector<unsigned char>> g_replies;
int reply_wake() {
    static const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return fd;
}

void post_reply(const unsigned char* bytes, size_t len) {
    {
        std::lock_guard<std::mutex> lock(g_reply_mutex);
        if (g_replies.size() >= MAIN_QUEUE_LIMIT) {
            DPRINTF(2, "wechat reply dropped: %zu wait to be sent", g_replies.size());
            return;
        }
        g_replies.emplace_back(bytes, bytes + len);
    }
    const uint64_t one = 1;
    if (reply_wake() >= 0 && write(reply_wake(), &one, sizeof one) < 0) DPRINTF(2, "wechat reply wake failed");
}

// An order of the relay's F2 and its reply: 05 00 8B F7, then the status, the count taken and the
// count the order named.
void relay_order(unsigned char* payload) {
    PalmOrderResult taken;
    palm_select_song(payload, &taken, "WeChat relay");
    unsigned char frame[7] = {0x05, 0x00, 0x8B, 0xF7, taken.status};
    frame[5] = (unsigned char)(taken.taken > 255 ? 255 : taken.taken);
    frame[6] = (unsigned char)(taken.asked > 255 ? 255 : taken.asked);
    post_reply(frame, sizeof frame);
}
}  // namespace

int wechat_reply_wake(void) { return reply_wake(); }

int wechat_send_replies(void) {
    if (reply_wake() >= 0) {
        uint64_t n = 0;
        const ssize_t got = read(reply_wake(), &n, sizeof n);  // a reply posted after it is sent below too
        (void)got;
    }
    for (;;) {
        std::vector<unsigned char> frame;
        {
            std::lock_guard<std::mutex> lock(g_reply_mutex);
            if (g_replies.empty()) return 0;
            frame = std::move(g_replies.front());
            g_replies.pop_front();
        }
        if (wechat_send_all(frame.data(), frame.size()) != 0) return -1;
    }
}

void wechat_drop_replies(void) {
    std::lock_guard<std::mutex> lock(g_reply_mutex);
    g_replies.clear();
}

void Wechat_prior_order(unsigned char* buffer) {
    const int d = ordered_distance(buffer + 1);
    if (d == 0) return;
    buffer[0] = (unsigned char)d;
    palm_prior_song(buffer);
}

void Wechat_del_order(unsigned char* buffer) {
    const int d = ordered_distance(buffer);
    if (d == 0) return;
    unsigned char request[10];
    request[0] = (unsigned char)d;
    memcpy(request + 1, buffer, 8);
    request[9] = 0;
    palm_del_order_song(request);
}

void wechat_main_drain(void) {
    RemoteClientsTurn turn;
    for (;;) {
        std::vector<unsigned char> item;
        {
            std::lock_guard<std::mutex> lock(g_main_mutex);
            if (g_main_queue.empty()) return;
            item = std::move(g_main_queue.front());
            g_main_queue.pop_front();
        }
        unsigned char* payload = item.data() + 1;
        const size_t len = item.size() - 2;
        switch (item[0]) {
        case 0xF2:
            if (len >= 1 && payload[0] == 2) {
                if (len >= 9) Wechat_prior_order(payload);
            } else if (len >= 1) {
                relay_order(payload);
            }
            break;
        case 0xFD:
            if (len >= 8) Wechat_del_order(payload);
            break;
        default:
            // The tablets' gate: no key of a phone's where the guest's playback is not what the keys
            // drive (palm_key_refusal).
            if (const char* why = palm_key_refusal()) {
                DPRINTF(1, "WeChat key 0x%02x not pressed: %s", item[0], why);
                break;
            }
            for (const RemoteKey& k : KEYS)
                if (k.cmd == item[0]) Box_IR = k.key;  // a newer key replaces one not yet taken
            break;
        }
    }
}

size_t wechat_main_pending(void) {
    std::lock_guard<std::mutex> lock(g_main_mutex);
    return g_main_queue.size();
}

void wechat_marquee_refresh(void) {
    Stop_Marquee();
    UpdateMessageContent();
    const char show = setting_load(g_SetupData.VGA_ShowMsg);
    const int message = setting_load(g_basic_setting.MessageOnTV);
    if ((show == '0' || show == '1') && (message == 0 || message == 1))
        g_Marquee_Mode = (char)((show - '0') + 2 * message);
    Start_Marquee();
}

void wechat_bind(const char* text, size_t len) {
    wechat_bind_id_set(text, len);
    if (g_wechat_id_first) {
        g_wechat_id_first = false;
        Wechar_send_REGENCMD();
        wechat_bind_id_set("", 0);
        return;
    }
    g_wechat_id_time_out = false;
    Wechar_set_time_id();
    wechat_marquee_refresh();
    // The id's picture is the guest's, as a tablet's pairing code is: not over the operator's pages
    // or a mode's picture.
    if (!menu_showing() && !mode_holds_playback()) {
        MTShow_Wechat();
        be_wechat_icon_display = 1;
    }
}

int wechat_handle_frame(unsigned char* buf, int n) {
    if (n == 4 && memcmp(buf, "ECHO", 4) == 0) {
        Wechar_set_timer(0);
        return WECHAT_STATE_SND_IDLE;
    }
    if (n < 4 || memcmp(buf, RELAY_HEAD, 3) != 0) return WECHAT_STATE_SND_IDLE;
    buf[n] = '\0';
    unsigned char* payload = buf + 4;
    const size_t len = (size_t)n - 4;
    const unsigned char cmd = buf[3];
    for (const RemoteKey& k : KEYS) {
        if (k.cmd != cmd) continue;
        printf("%s\n", k.console);
        post_main(cmd, nullptr, 0);
        return WECHAT_STATE_SND_IDLE;
    }
    for (const FileRequest& f : FILE_REQUESTS) {
        if (f.cmd != cmd) continue;
        printf("%s\n", f.console);
        return f.snd_state;
    }
    switch (cmd) {
    case 0xF2:
        printf("Wechat select: '%d'%s\n", len > 0 ? payload[0] : 0, len > 0 ? (const char*)payload + 1 : "");
        post_main(cmd, payload, len);
        break;
    case 0xF8:
        printf("Wechat Bind ID:%s\n", (const char*)payload);
        wechat_bind((const char*)payload, strnlen((const char*)payload, len));
        break;
    case 0xFD:
        printf("Wechat Delete Order:%s\n", (const char*)payload);
        post_main(cmd, payload, len);
        break;
    default: break;
    }
    return WECHAT_STATE_SND_IDLE;
}
