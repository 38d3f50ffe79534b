#include "platform/host/plat_host.h"

#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_hold.h"
#include "platform/host/plat_random.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_cmdserver.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_log.h"
#include "platform/host/plat_mount.h"
#include "platform/host/plat_thread.h"
#include "platform/display/plat_snapshot.h"
#include "platform/egl/shader_cache.h"

namespace {
char g_snapshot_dir[PATH_MAX] = "";
bool g_snapshot_notices = false;  // set once by plat_host_init, before any thread of the machine starts
unsigned g_run_for_s = 0;
char g_log_path[PATH_MAX] = "";
// Set once by plat_host_init, before any thread of the machine starts.
FILE* g_log_stream = nullptr;
FILE* g_console = nullptr;  // the terminal kvod was started on, with --log
bool g_traces = true;       // set once by plat_host_init (--trace), before any thread

const char kUsage[] =
    "usage: kvod [options]\n"
    "Runs the karaoke machine on this host; machine paths live under the machine root.\n"
    "  --root DIR           machine root directory (default ./machine)\n"
    "  --snapshot-dir DIR   write pictures of both screens into DIR\n"
    "  --run-for SECONDS    shut down cleanly after SECONDS, as on SIGTERM\n"
    "  --log FILE           write the debug output and standard output to FILE (appended, plain\n"
    "                       UTF-8, error lines marked \"error: \"); the terminal keeps the host's\n"
    "                       warnings and the ready line\n"
    "  --trace              the debug output also keeps the lines each played item, drawn frame\n"
    "                       and poll writes (left out otherwise, so an idle machine's log stays quiet)\n"
    "  --disk-space POINT:FREE_MB:TOTAL_MB\n"
    "                       the drive mounted at POINT (e.g. /mnt/net1) reports these sizes and\n"
    "                       refuses writes past them, as a disk of that size would; FREE_MB\n"
    "                       ending in k is kibibytes (repeatable)\n"
    "  --read-speed POINT:KB_PER_S\n"
    "                       the drive mounted at POINT (e.g. /mnt/net2) reads KB_PER_S kilobytes\n"
    "                       a second, as a slow stick or disc would (repeatable)\n"
    "  --snapshot-notices   with --snapshot-dir: a picture of both screens as the main thread\n"
    "                       leaves a notice up (sleeps half a second or more), for tests\n"
    "  --help               show this help\n";

void* run_for_timer(void*) {
    plat_thread_name("run-for timer");
    BKNI_Sleep(g_run_for_s * 1000u);
    kill(getpid(), SIGTERM);  // the system's own shutdown path
    return nullptr;
}

[[noreturn]] void bad(const char* what, const char* arg) {
    fprintf(plat_console(), "kvod: %s%s%s\n%s", what, arg ? ": " : "", arg ? arg : "", kUsage);
    exit(2);
}

// mkdir -p for a host path.
int make_dirs(const char* dir) {
    char buf[PATH_MAX];
    if (snprintf(buf, sizeof buf, "%s", dir) >= (int)sizeof buf) return -1;
    for (char* p = buf + 1; *p; ++p) {
        if (*p != '/') continue;
        *p = '\0';
        if (mkdir(buf, 0755) != 0 && errno != EEXIST) return -1;
        *p = '/';
    }
    return (mkdir(buf, 0755) == 0 || errno == EEXIST) ? 0 : -1;
}
// The root folder itself, never its parents: a mistyped --root is said, not quietly built.
int make_root(const char* dir) {
    struct stat st;
    if (stat(dir, &st) == 0) return S_ISDIR(st.st_mode) ? 0 : -1;
    if (mkdir(dir, 0755) != 0) return -1;
    fprintf(stderr, "kvod: machine root %s did not exist; made it empty\n", dir);
    return 0;
}

// Everything the process writes on stdout and stderr goes to the log file; the terminal keeps
// a stream of its own. The debug output goes through stdout, so that the memory report a debug
// line carries (printed on stdout) stays between its header and its message.
int open_log(const char* path) {
    // Readable too: a failure's line looks at the file's last byte to start a line of its own.
    const int fd = open(path, O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    const int terminal = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    FILE* console = terminal >= 0 ? fdopen(terminal, "w") : nullptr;
    fflush(stdout);
    fflush(stderr);
    const bool ok = console != nullptr && dup2(fd, STDOUT_FILENO) >= 0 && dup2(fd, STDERR_FILENO) >= 0;
    close(fd);
    if (!ok) {
        if (console) fclose(console);
        return -1;
    }
    setvbuf(console, nullptr, _IOLBF, 0);
    g_console = console;
    return 0;
}
}  // namespace

const char* plat_snapshot_dir() { return g_snapshot_dir; }

FILE* plat_log_stream() { return g_log_stream; }

bool plat_log_traces() { return g_traces; }

void plat_set_log_stream(FILE* stream) { g_log_stream = stream; }

FILE* plat_console() { return g_console ? g_console : stderr; }

void plat_host_ready() {
    std::string line = "ready: machine root " + std::string(plat_root()) + ", pid " + std::to_string(getpid());
    if (g_log_path[0]) line += std::string(", log ") + g_log_path;
    // The peer's command pipe, when kvod-peer plays the panel and the mouse.
    const std::string fifo = std::string(plat_root()) + "/var/run/peer.fifo";
    if (access(fifo.c_str(), F_OK) == 0) line += "; keys and touches: echo \"keys 1 2 3 4 5 ok\" > " + fifo;
    if (g_snapshot_dir[0])
        line += "; pictures: kill -USR1 " + std::to_string(getpid()) + " (into " + g_snapshot_dir + ")";
    line += "\n";
    fputs(line.c_str(), plat_console());  // one write, whole among the threads' lines
}

int plat_host_init(int argc, char** argv) {
    const char* root = "./machine";
    g_traces = false;
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) bad("missing value for", a);
            return argv[++i];
        };
        if (strcmp(a, "--help") == 0 || strcmp(a, "-h") == 0) {
            fputs(kUsage, stdout);
            exit(0);
        } else if (strcmp(a, "--root") == 0) {
            root = value();
        } else if (strcmp(a, "--snapshot-dir") == 0) {
            const char* d = value();
            if (snprintf(g_snapshot_dir, sizeof g_snapshot_dir, "%s", d) >= (int)sizeof g_snapshot_dir)
                bad("path too long", d);
        } else if (strcmp(a, "--snapshot-notices") == 0) {
            g_snapshot_notices = true;
        } else if (strcmp(a, "--log") == 0) {
            const char* f = value();
            if (snprintf(g_log_path, sizeof g_log_path, "%s", f) >= (int)sizeof g_log_path) bad("path too long", f);
        } else if (strcmp(a, "--trace") == 0) {
            g_traces = true;
        } else if (strcmp(a, "--run-for") == 0) {
            const char* v = value();
            char* end = nullptr;
            long s = strtol(v, &end, 10);
            if (*v == '\0' || *end != '\0' || s <= 0 || s > 86400 * 365) bad("bad seconds", v);
            g_run_for_s = (unsigned)s;
        } else if (strcmp(a, "--disk-space") == 0) {
            const char* v = value();
            char point[64];
            unsigned long long free = 0, total_mb = 0;
            char tail = 0;
            // The free space in kibibytes ("k"), for a disk left as full as a test found it.
            const bool kib = sscanf(v, "%63[^:]:%lluk:%llu%c", point, &free, &total_mb, &tail) == 3;
            if ((!kib && sscanf(v, "%63[^:]:%llu:%llu%c", point, &free, &total_mb, &tail) != 3) || point[0] != '/' ||
                total_mb > (1ull << 40) || (kib ? free > total_mb << 10 : free > total_mb))
                bad("bad disk space", v);
            plat_mount_set_space(point, kib ? free << 10 : free << 20, total_mb << 20);
        } else if (strcmp(a, "--read-speed") == 0) {
            const char* v = value();
            char point[64];
            unsigned kb_per_s = 0;
            char tail = 0;
            if (sscanf(v, "%63[^:]:%u%c", point, &kb_per_s, &tail) != 2 || point[0] != '/' || kb_per_s == 0 ||
                kb_per_s > (1u << 30))
                bad("bad read speed", v);
            plat_mount_set_read_speed(point, kb_per_s);
        } else {
            bad("unknown option", a);
        }
    }
    if (make_root(root) != 0 || plat_set_root(root) != 0 || plat_prepare_root() != 0) bad("cannot use machine root", root);
    plat_cdrom_clear_leftovers();
    // Drive 1's list directory and the data directory are one, as on the board.
    if (plat_mount_share_data_dir() < 0)
        fprintf(stderr, "kvod: warning: /mnt/net1/vod_tolm could not be linked to /mnt/vod_tolm in %s\n", root);
    plat_egl_keep_cache_in_root();  // before the first thread
    // From here on what the process prints goes to the log file, when there is one, and every
    // line of stdout and stderr passes the one writer (before the first thread prints).
    if (g_log_path[0] && open_log(g_log_path) != 0) bad("cannot write the log file", g_log_path);
    if (plat_log_route(STDOUT_FILENO, STDERR_FILENO) != 0) bad("cannot route the standard streams", "");
    if (g_log_path[0]) g_log_stream = stdout;
    if (g_snapshot_dir[0] && make_dirs(g_snapshot_dir) != 0)
        bad("cannot make snapshot directory", g_snapshot_dir);
    // Pictures of both screens on SIGUSR1 and at shutdown; without a directory SIGUSR1 is only told.
    if (g_snapshot_dir[0] && plat_snapshot_start(g_snapshot_dir) != 0) bad("cannot start snapshots", g_snapshot_dir);
    if (!g_snapshot_dir[0] && plat_snapshot_none() != 0) bad("cannot take SIGUSR1", "");
    if (g_snapshot_notices) {
        if (!g_snapshot_dir[0]) bad("--snapshot-notices needs --snapshot-dir", nullptr);
        plat_set_long_sleep_picture([] { plat_snapshot_write(); });  // the main thread, before any other starts
    }
    plat_random_fix_from_root();
    plat_hold_from_root();
    if (plat_cmdserver_start() != 0) fprintf(plat_console(), "kvod: command server not started\n");
    atexit(plat_cmdserver_stop);
    at_quick_exit(plat_cmdserver_stop);  // an exit that leaves a thread inside a library
    if (g_run_for_s) {
        pthread_t t;
        if (pthread_create(&t, nullptr, run_for_timer, nullptr) == 0) pthread_detach(t);
    }
    return 0;
}
