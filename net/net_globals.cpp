// Globals of the network services read by the core.
#include <cstring>

#include "net/zav_thread_communication.h"

std::atomic<bool> wlan_boot_flag{false};
std::mutex cloud_diff_mutex;
// The WeChat client writes the id, the TV banners, the marquee and the service page read it;
// every access is under g_wechat_bind_mutex (a leaf lock: nothing else is taken while it is
// held). The id clock's word is a hand-over flag, true until an id is accepted.
char g_wechat_bind_id[16];
std::mutex g_wechat_bind_mutex;
std::atomic<bool> g_wechat_id_time_out{true};

void wechat_bind_id_copy(char* out) {
    std::lock_guard<std::mutex> lock(g_wechat_bind_mutex);
    memcpy(out, g_wechat_bind_id, sizeof g_wechat_bind_id);
    out[sizeof g_wechat_bind_id - 1] = '\0';
}

void wechat_bind_id_set(const char* text, size_t len) {
    std::lock_guard<std::mutex> lock(g_wechat_bind_mutex);
    memset(g_wechat_bind_id, 0, sizeof g_wechat_bind_id);
    memcpy(g_wechat_bind_id, text, len < sizeof g_wechat_bind_id - 1 ? len : sizeof g_wechat_bind_id - 1);
}

bool wechat_bind_id_held(void) {
    std::lock_guard<std::mutex> lock(g_wechat_bind_mutex);
    return g_wechat_bind_id[0] != '\0';
}
// The automatic song deletion's state: running, finished (tip still to remove). The download
// thread sets both and clears the first; the 3-D frame dispatcher reads both and clears the second.
std::atomic<bool> Del_Start_Flag{false}, Del_End_Tip_Flag{false};
// Writers and readers: net/ftp_server.h.
std::atomic<int> Ftp_Pause_Start_Flag{0};
