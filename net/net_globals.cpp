// Globals of the network services read by the core.
#include "net/zav_thread_communication.h"

std::atomic<bool> wlan_boot_flag{false};
std::mutex cloud_diff_mutex;
