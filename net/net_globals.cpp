// Globals of the network services read by the core.
#include "net/zav_thread_communication.h"

std::atomic<bool> wlan_boot_flag{false};
std::mutex cloud_diff_mutex;
// WeChat client writes them, the TV banners and the marquee read them.
char g_wechat_bind_id[16];
std::atomic<bool> g_wechat_id_time_out{false};
