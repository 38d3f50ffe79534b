// The cloud download thread: its start, the public address, the login over the three hosts,
// the machine report and the 100 ms loop.
#include "net/cloud/ftp_thread.h"

#include <cctype>
#include <cstdio>
#include <json-c/json.h>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "core/vexo_main.h"
#include "core/vexo_uart.h"
#include "net/cloud/version_ask.h"
#include "net/cloud/vexo_http_cloud_socket.h"
#include "net/zav_thread_communication.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_cloud_hosts.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_wake.h"
#include "tv_ui/setup/wifi_link.h"
#include "tv_ui/text_convert.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/queue/cloud_queue.h"
#include "vexo_vga/3d_ui/queue/song_delete.h"
#include "vexo_vga/frame/vga_pointer.h"

char wlanip[16];
std::atomic<int> cloud_server_login_index{0};
char cloud_server_domain[PLAT_CLOUD_HOSTS][PLAT_CLOUD_URL_SIZE];
std::atomic<bool> cloud_badge_request{false};
std::atomic<int> cloud_delete_banner_request{-1};
std::atomic<bool> cloud_queue_page_current{false};

namespace {
// Set by Cleanup, read by the thread's sleeps and by the transfers' callbacks.
std::atomic<bool> g_quit{false};
// The thread's pauses; the stop wakes them (waiter: the cloud thread).
PlatIdleEvent g_pause;
// The address-echo URLs, one per cloud host, filled by cloud_hosts_load; cloud_Parse_IP skips an
// empty entry.
char g_echo[PLAT_CLOUD_HOSTS][PLAT_CLOUD_URL_SIZE];
// Passes of the loop without a download disk; the thread's own.
int g_no_disk_passes;
// Each such pass with automatic deletion on says so: once until the disk has room again (cloud
// thread; guarded by its own lock).
LogHeld g_deleting_line;

// Tries per host in a login round, each failed one followed by a 1 s pause: a silent host costs at
// least 10 s before the next is asked.
constexpr unsigned kLoginTries = 10;
constexpr unsigned kHostsPauseMs = 600000;
constexpr unsigned kEchoPauseMs = 10000;
constexpr int kWriteErrorLimit = 20;
// With nothing queued, or the downloads paused, the thread looks again this much later: a song
// queued meanwhile starts within a second, and a machine that downloads nothing wakes the thread
// once a second.
constexpr unsigned kIdleLookMs = 1000;

}  // namespace

// Must run before cloud_Parse_IP and cloud_server_login, which read the two tables filled here. An
// incomplete read is logged and whatever hosts holds is still copied; snprintf cuts a URL that is
// too long and terminates it.
void cloud_hosts_load(void) {
    plat_cloud_hosts_t hosts{};
    if (plat_cloud_hosts_read(&hosts) != 0) DPRINTF(2, "cloud hosts incomplete");
    for (int i = 0; i < PLAT_CLOUD_HOSTS; i++) {
        snprintf(cloud_server_domain[i], sizeof cloud_server_domain[i], "%s", hosts.base[i]);
        snprintf(g_echo[i], sizeof g_echo[i], "%s", hosts.echo[i]);
    }
}

namespace {
// The group of digits ending at text[end) holds a value 0..255.
bool group_ok(const char* start, const char* end) {
    // An empty group, as between two dots in a row, is no number. The value cannot overflow, since
    // cloud_echo_scan lets at most three digits into a group: 999 is the largest, and 256 is the
    // first refused.
    if (start == end) return false;
    int v = 0;
    for (const char* p = start; p < end; p++) v = v * 10 + (*p - '0');
    return v <= 255;
}
}  // namespace

bool ftp_thread_quitting(void) { return g_quit.load(); }
void ftp_thread_request_stop(void) {
    // The flag is set before the wake, so that the woken thread finds it set and does not go back
    // to sleep.
    g_quit = true;
    g_pause.wake();
}
void ftp_thread_reset_quit(void) { g_quit = false; }

bool ftp_sleep_ms(unsigned ms) {
    // One wait that a stop request ends (under the manual clock: 100-ms slices).
    return plat_pause_unless(g_pause, ms, 100, [] { return g_quit.load(); });
}

// Copies the first run of digits and dots into text, then checks its shape and the four values.
// Only the first line is read, and ip stays untouched when the result is -1.
int cloud_echo_scan(const char* reply, char* ip) {
    const char* p = reply;
    while (*p != '\0' && *p != '\n' && !isdigit((unsigned char)*p)) p++;
    // Four groups of three digits and three dots make 15 characters, which with the terminator
    // fill the 16 bytes; hence the limit on n below.
    char text[16];
    size_t n = 0;
    int dots = 0, group = 0;
    for (; *p != '\0' && *p != '\n' && n < 15; p++) {
        if (*p == '.') {
            // A fourth dot ends the scan without being copied, so a full stop after the address
            // does no harm.
            if (dots == 3) break;
            dots++;
            group = 0;
        } else if (isdigit((unsigned char)*p)) {
            if (++group > 3) break;
        } else {
            break;
        }
        text[n++] = *p;
    }
    text[n] = '\0';
    if (dots != 3) return -1;
    const char* start = text;
    for (int g = 0; g < 4; g++) {
        const char* end = strchr(start, '.');
        // The last group has no dot after it and ends at the terminator.
        if (end == nullptr) end = text + n;
        if (!group_ok(start, end)) return -1;
        start = end + 1;
    }
    memcpy(ip, text, n + 1);
    return 0;
}

// Asks the echo services in turn, pausing 10 s after a round without an address, until one reply
// yields one. It also returns on a stop request, with wlanip unchanged, so the caller must check
// for the stop itself.
void cloud_Parse_IP(void) {
    char reply[CLOUD_REPLY_SIZE];
    // Static to keep the conversion buffer off the thread's stack, which means this function must
    // not run on two threads at once.
    static char gbk[ZAV_CONVERT_BUFFER];
    for (;;) {
        for (int i = 0; i < PLAT_CLOUD_HOSTS; i++) {
            if (g_quit.load()) return;
            if (g_echo[i][0] == '\0' || HTTP_Get_IP(g_echo[i], reply) != 0) continue;
            // The conversion needs a terminated text, however much of the buffer the reply filled.
            reply[CLOUD_REPLY_SIZE - 1] = '\0';
            zav_utf8_to_gbk(reply, gbk);
            char ip[16];
            if (cloud_echo_scan(gbk, ip) == 0) {
                memcpy(wlanip, ip, sizeof ip);
                return;
            }
        }
        if (!ftp_sleep_ms(kEchoPauseMs)) return;
    }
}

// Needs the index of the accepting host, so it runs after cloud_server_login has stored it. The
// result is 0 only for the service's state 1; the login ignores it, so a failed report does not
// hold up the downloads.
int cloud_upload_machineinfo(void) {
    // Read once, so the unit chosen and the number printed come from the same value even if a disk
    // scan changes it. Whole division rounds down: 900 gives "900 M", 2047 gives "1 G".
    const int unused = hard_msg.unused.load();
    char space[24];
    if (unused < 1024) snprintf(space, sizeof space, "%d M", unused);
    else snprintf(space, sizeof space, "%d G", unused / 1024);
    char pic[40];
    snprintf(pic, sizeof pic, plat_exists("/tmp/lx58") ? "PIC:%.4s-%d.%d LX58" : "PIC:%.4s-%d.%d", PIC_NAME,
             g_PICMajorVersion, g_PICMinorVersion);
    char url[CLOUD_URL_SIZE];
    snprintf(url, sizeof url,
             "%s/MachineFeedback.svc/GetMachineFeedbacks?Devicecod=%s&SFVersion=%s&Diskspace=%s&Telephone=&Payment=%s"
             "&Kernel=%s&PICVersion=%s&MAC=&CustomerInfor=%s&Remarks=",
             cloud_server_domain[cloud_server_login_index.load()], SN, CLOUD_SW_VERSION, space, "免费", KernelVersion,
             pic, "");
    // Takes the blanks out in place, since a URL may not hold them: "900 M" becomes "900M". The
    // write pointer never overtakes the read pointer, so one buffer is enough.
    char* w = url;
    for (const char* r = url; *r != '\0'; r++)
        if (*r != ' ') *w++ = *r;
    *w = '\0';
    static char utf8[ZAV_CONVERT_BUFFER];
    zav_gbk_to_utf8(url, utf8);
    CLOUDRET_MACHINEINFO ret{};
    Upload_Cloud_Machineinfo(utf8, nullptr, &ret);
    const int state = ret.MessageState;
    // Releases the parsed reply; json-c accepts a null object here.
    json_object_put(ret.jobj);
    return state == 1 ? 0 : -1;
}

// A host that cannot be reached, or that does not know the machine, passes the question to the
// next one. State 4 ends the login with success, and any other answer ends it at once with false,
// without asking the remaining hosts.
bool cloud_server_login(void) {
    for (;;) {
        for (int j = 0; j < PLAT_CLOUD_HOSTS; j++) {
            char url[CLOUD_URL_SIZE];
            snprintf(url, sizeof url, "%s/CheckLogin.svc/CheckDriverLogin?Devicecod=%s&IP=%s", cloud_server_domain[j],
                     SN, wlanip);
            // Stays -2 while requests fail, which keeps the tries going; the first completed
            // request replaces it with the service's state.
            int answer = -2;  // no request completed
            for (unsigned t = 0; t < kLoginTries && answer == -2; t++) {
                CLOUDRET_LOGIN ret{};
                const int rc = Cloud_Login(url, nullptr, &ret);
                if (rc == 0) answer = ret.MessageState;
                json_object_put(ret.jobj);
                if (rc != 0 && !ftp_sleep_ms(1000)) return false;
            }
            switch (answer) {
            case -2:
                continue;
            case 4:
                // Stored before the link state and the report: the report builds its URL from this
                // index, and a reader that sees the success state must find the right host.
                cloud_server_login_index = j;
                Cloud_Server_Link_Flag = CONNECT_SERVER_SUCCESS;
                cloud_upload_machineinfo();
                return true;
            case 1:
                Cloud_Server_Link_Flag = MACHINE_NOT_REGISTERED;
                continue;
            case 3:
                Cloud_Server_Link_Flag = AREA_ABNORMAL;
                return false;
            case 2:
                Cloud_Server_Link_Flag = MACHINE_NO_ERROR;
                return false;
            default:
                Cloud_Server_Link_Flag = SEND_DATA_ERROR;
                return false;
            }
        }
        // Reached when each host was silent or answered 1. After ten minutes the whole round
        // starts again, so a machine registered meanwhile gets in without a restart.
        if (!ftp_sleep_ms(kHostsPauseMs)) return false;
    }
}

// Rebuilds the queue under its lock, so other threads that take the lock do not see it half
// loaded. A missing or unreadable file gives an empty queue.
int ftp_down_list_load(void) {
    const char path[] = CLOUD_DATA_DIR "/vexo_download_list.txt";
    std::lock_guard<std::mutex> lock(f_inquery_mutex);
    FtpDownSongCount = 0;
    if (!plat_exists(path)) return 0;
    FILE* fp = plat_fopen(path, "rb");
    if (fp == nullptr) {
        fprintf(stderr, "Unable to open file '%s' for reading\n", path);
        return 0;
    }
    // The count is tested before the read, so a file that is too long cannot write past the table.
    // A cut-off last record ends the loop uncounted. With records good, bad, good, the third lands
    // in slot 1 and the count is 2.
    while (FtpDownSongCount < FTP_DOWN_LIST_MAX &&
           fread(&g_Down_List[FtpDownSongCount], sizeof(SONGDATA), 1, fp) == 1) {
        // A record with a bad number is overwritten by the next one.
        if (song_no_legal(g_Down_List[FtpDownSongCount].SongNo, 8)) FtpDownSongCount++;
    }
    fclose(fp);
    return FtpDownSongCount;
}

// Picks one step, lets the pause, the write errors and the disk state hold it back in that order,
// then runs it and scans the disks. The early returns each sleep first, so the loop does not spin.
void ftp_thread_pass(void) {
    // The setup's question for the newest release is asked before any other step.
    const char step = cloud_version_pending() ? (char)CLOUD_DOWN_UPDATE_FILE : Ftp_Download_Type_Flag.load();
    bool queued;
    {
        // The lock covers just this look at the count, not the step that follows.
        std::lock_guard<std::mutex> lock(f_inquery_mutex);
        queued = FtpDownSongCount > 0;
    }
    // The update step passes this gate even while downloads are paused; the other steps wait.
    if (step != CLOUD_DOWN_UPDATE_FILE && (Ftp_Pause_Start_Flag.load() != 0 || (!queued && step == CLOUD_DOWN_SONG))) {
        ftp_sleep_ms(kIdleLookMs);
        return;
    }
    if (cloud_write_error_times.load() >= kWriteErrorLimit) {
        // Lasts until restart: only a working disk resets the count.
        Cloud_Server_Link_Flag = DISK_ERROR;
        ftp_sleep_ms(10000);
        return;
    }
    if (hard_msg.HardDisk.load() < 1) {
        Cloud_Server_Link_Flag = DISK_NO_SPACE;
        if (g_basic_setting.autoDel == 1) {
            DPRINTF_HELD(g_deleting_line, 4, "DEL");
            Auto_Del_Song_Proc();
        }
        // At 100 ms or more a pass, the disks are scanned again after 1001 passes, some 100 s,
        // rather than on every pass.
        if (++g_no_disk_passes > 1000) {
            g_no_disk_passes = 0;
            Ftp_Get_Hard_Disk_Msg();
        }
        ftp_sleep_ms(100);
        return;
    }
    cloud_write_error_times = 0;
    log_held_end(g_deleting_line);
    const bool linked = Cloud_Server_Link_Flag.load() == CONNECT_SERVER_SUCCESS;
    switch (step) {
    case CLOUD_DOWN_SONG:
        if (linked) {
            if (!queued) {
                ftp_sleep_ms(100);
                return;
            }
            ftp_song_step();
        }
        break;
    case CLOUD_DOWN_UPDATE_FILE:
        // This step and the advertisement step run without a login link and report a failure as
        // -1; the two song sheet steps need the link, and their result that calls for the longer
        // pause is 1.
        if (cloud_download_update_file() == -1) ftp_sleep_ms(5000);
        break;
    case CLOUD_DOWN_AD_FILE:
        if (cloud_download_ad_file() == -1) ftp_sleep_ms(5000);
        break;
    case CLOUD_DOWN_SONGLIST:
        if (linked && cloud_download_song_sheet() == 1) ftp_sleep_ms(5000);
        break;
    case CLOUD_DOWN_NEW_SONGLIST:
        if (linked && cloud_download_new_song_sheet() == 1) ftp_sleep_ms(5000);
        break;
    default:
        break;
    }
    Ftp_Get_Hard_Disk_Msg();
    if (Ftp_Del_First_Song.load() != 0) {
        cloud_badge_request = true;
        Ftp_Del_First_Song = 0;
    } else if (cloud_queue_page_current.load()) {
        // Only DISK_NO_SPACE is replaced; another state set meanwhile stays. Success is the right
        // state to return to, because the loop starts only after a completed login.
        char expected = DISK_NO_SPACE;
        Cloud_Server_Link_Flag.compare_exchange_strong(expected, CONNECT_SERVER_SUCCESS);
        cloud_download_list_fresh_flag = 1;
    }
    ftp_sleep_ms(100);
}

// The order matters: the queue and host tables are loaded first, then the public address is found,
// which the login sends, and the loop runs only once the login has succeeded.
void* Ftp_thread_run(void*) {
    Get_Set_Ip("eth0");
    wlan_boot_flag = true;
    const char complete[] = CLOUD_DATA_DIR "/vexo_cloud_complete_list.txt";
    // The list of completed songs is appended to as songs arrive, so the one from the previous run
    // is removed to keep it to this run.
    if (plat_exists(complete)) {
        DPRINTF(4, "[%s] %d: remove file: %s", __func__, __LINE__, complete);
        plat_remove(complete);
    }
    if (ftp_down_list_load() > 0) Ftp_Palm_DownLoad_Flag = 1;
    Ftp_Download_Type_Flag = CLOUD_DOWN_UPDATE_FILE;
    cloud_hosts_load();
    Ftp_Get_Hard_Disk_Msg();
    cloud_Parse_IP();
    // cloud_Parse_IP may have returned for a stop without an address; the link state must then not
    // move on as if there were one.
    if (g_quit.load()) return nullptr;
    Cloud_Server_Link_Flag = CONNECT_SERVER_FAILED;
    if (!cloud_server_login()) {
        // A refused machine stays parked until the machine stops.
        while (ftp_sleep_ms(1000)) {
        }
        return nullptr;
    }
    while (!g_quit.load()) ftp_thread_pass();
    return nullptr;
}

// The exchanges take a request and clear it in one step, so one posted during the drawing is kept
// for the next pass. Several badge requests between two passes merge into one, and of several
// banner requests the last counts.
void ftp_thread_main_pass(void) {
    cloud_queue_page_current = VEXO_CUR_PROC_MOUSE == VGA_3th_Cloud_Order_Proc;
    if (cloud_badge_request.exchange(false)) VGA_3th_Update_Cloud_Downlist_Count(0);
    const int banner = cloud_delete_banner_request.exchange(-1);
    if (banner >= 0) Delete_String_Show((char)banner);
}
