// Globals of the network services read by the core.
#include "net/zav_thread_communication.h"

std::atomic<bool> wlan_boot_flag{false};
std::mutex cloud_diff_mutex;
// WeChat client writes them, the TV banners and the marquee read them.
char g_wechat_bind_id[16];
std::atomic<bool> g_wechat_id_time_out{false};
// The automatic song deletion's state: running, finished (tip still to remove). The download
// thread sets both and clears the first; the 3-D frame dispatcher reads both and clears the second.
std::atomic<bool> Del_Start_Flag{false}, Del_End_Tip_Flag{false};
// Writers and readers: net/ftp_server.h.
std::atomic<int> Ftp_Pause_Start_Flag{0};
