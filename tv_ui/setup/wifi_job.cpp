// The link job: one thread at a time doing the job thread_flag names when it starts.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_main.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/setup/wifi_link.h"
#include "tv_ui/tv_menu.h"

namespace {
// The job's thread. Started and joined by wifi_link_job_start (main thread, strip thread) and
// wifi_link_job_stop (Cleanup), under g_job_lock; a leaf lock.
std::mutex g_job_lock;
pthread_t g_job;
bool g_job_kept;
// The job sets done as its last step; stop asks it to end between networks.
std::atomic<bool> g_job_done{true}, g_job_stop{false};

// Waits ms in short steps; false when a stop was asked for.
bool wait_unless_stopped(unsigned ms) {
    for (unsigned waited = 0; waited < ms; waited += 100) {
        if (g_job_stop) return false;
        BKNI_Sleep(100);
    }
    return !g_job_stop;
}

// Reads one line of the list into out without its line feed; false at the end.
bool list_line(FILE* f, char* out, int n) {
    char buf[80];
    if (fgets(buf, sizeof buf, f) == nullptr) return false;
    snprintf(out, (size_t)n, "%.*s", n - 1, buf);  // a longer line keeps what fits of it
    out[strcspn(out, "\n")] = '\0';
    return true;
}

// Tries the networks of a fresh scan in order: the last linked one and encrypted ones with a
// stored password; an unknown open network is never joined.
void find_network() {
    if (!wifi_scan()) return;
    FILE* f = plat_fopen("/mnt/wifi/essidlist.txt", "r");
    if (f == nullptr) {
        DPRINTF(1, "open /mnt/wifi/essidlist.txt fail");
        return;
    }
    char name[33], encryption[8], signal[32], last[33];
    while (list_line(f, name, sizeof name) && list_line(f, encryption, sizeof encryption)) {
        if (!wait_unless_stopped(3000)) break;
        list_line(f, signal, sizeof signal);
        if (name[0] == '\0') continue;  // hidden
        std::lock_guard<std::recursive_mutex> lk(wifi_link_mutex);
        memcpy(essid_buf, name, sizeof essid_buf);
        char mode = Check_Passwd_Mode();
        wifi_linked_name(last);
        bool known = strcmp(name, last) == 0;
        char cmd[160] = {};
        bool stored = mode != '0' && Check_Islinked(essid_buf);
        if (mode == '0' && !known) continue;
        if (mode != '0' && !stored) continue;
        if (!wifi_connect_command(mode, cmd, sizeof cmd)) continue;
        if (Link_Get_IP(1, cmd)) {
            DPRINTF(1, "Link succeed!");
            break;
        }
    }
    fclose(f);
}

void wired_again() {
    std::lock_guard<std::recursive_mutex> lk(wifi_link_mutex);
    exec_command("killall -9 hostapd");
    exec_command("killall -9 udhcpd");
    exec_command("killall wpa_supplicant");
    exec_command("ifconfig eth0 up");
    exec_command("brctl delif br0 eth0");
    exec_command("ifconfig br0 down");
    Get_Set_Ip("eth0");
}
}  // namespace

void* Check_Link_Status(void*) {
    switch (thread_flag.load()) {
    case 0: find_network(); break;
    case 2: Auto_Link(); break;
    case 3: wired_again(); break;
    default: break;
    }
    printf("Check_Link_Status PID: %ld \n", (long)syscall(SYS_gettid));
    fflush(stdout);
    g_job_done = true;
    return (void*)"Check Link thread done";
}

bool wifi_link_job_busy(void) { return !g_job_done; }

int wifi_link_job_start(void) {
    std::lock_guard<std::mutex> lk(g_job_lock);
    if (!g_job_done) return -1;
    if (g_job_kept) pthread_join(g_job, nullptr);  // ended already: done is its last step
    g_job_kept = false;
    g_job_stop = false;
    g_job_done = false;
    const int started = vexo_start_thread(Check_Link_Status, "wifi check", "Can't create thread", __FILE_NAME__,
                                          __LINE__, &g_job);
    if (started != 0) {
        g_job_done = true;
        return -1;
    }
    g_job_kept = true;
    return 0;
}

void wifi_link_job_cancel(void) { g_job_stop = true; }

bool wifi_link_job_stop(unsigned timeout_ms) {
    std::lock_guard<std::mutex> lk(g_job_lock);
    if (!g_job_kept) return true;
    g_job_stop = true;
    if (!vexo_join_thread(g_job, timeout_ms)) {
        DPRINTF(2, "the Wi-Fi link job did not stop within %u ms", timeout_ms);
        return false;
    }
    g_job_kept = false;
    return true;
}
