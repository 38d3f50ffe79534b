#include "platform/host/plat_host.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host/bkni.h"
#include "platform/host/plat_cmdserver.h"
#include "platform/host/plat_fs.h"
#include "platform/display/plat_snapshot.h"
#include "platform/egl/shader_cache.h"

namespace {
char g_snapshot_dir[PATH_MAX] = "";
unsigned g_run_for_s = 0;

const char kUsage[] =
    "usage: kvod [options]\n"
    "Runs the karaoke machine on this host; machine paths live under the machine root.\n"
    "  --root DIR           machine root directory (default ./machine)\n"
    "  --snapshot-dir DIR   write pictures of both screens into DIR\n"
    "  --run-for SECONDS    shut down cleanly after SECONDS, as on SIGTERM\n"
    "  --help               show this help\n";

void* run_for_timer(void*) {
    BKNI_Sleep(g_run_for_s * 1000u);
    kill(getpid(), SIGTERM);  // the system's own shutdown path
    return nullptr;
}

[[noreturn]] void bad(const char* what, const char* arg) {
    fprintf(stderr, "kvod: %s%s%s\n%s", what, arg ? ": " : "", arg ? arg : "", kUsage);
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
}  // namespace

const char* plat_snapshot_dir() { return g_snapshot_dir; }

int plat_host_init(int argc, char** argv) {
    const char* root = "./machine";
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
        } else if (strcmp(a, "--run-for") == 0) {
            const char* v = value();
            char* end = nullptr;
            long s = strtol(v, &end, 10);
            if (*v == '\0' || *end != '\0' || s <= 0 || s > 86400 * 365) bad("bad seconds", v);
            g_run_for_s = (unsigned)s;
        } else {
            bad("unknown option", a);
        }
    }
    if (make_root(root) != 0 || plat_set_root(root) != 0 || plat_prepare_root() != 0) bad("cannot use machine root", root);
    plat_egl_keep_cache_in_root();  // before the first thread
    if (g_snapshot_dir[0] && make_dirs(g_snapshot_dir) != 0)
        bad("cannot make snapshot directory", g_snapshot_dir);
    // Pictures of both screens on SIGUSR1 and at shutdown.
    if (g_snapshot_dir[0] && plat_snapshot_start(g_snapshot_dir) != 0) bad("cannot start snapshots", g_snapshot_dir);
    if (plat_cmdserver_start() != 0) fprintf(stderr, "kvod: command server not started\n");
    atexit(plat_cmdserver_stop);
    if (g_run_for_s) {
        pthread_t t;
        if (pthread_create(&t, nullptr, run_for_timer, nullptr) == 0) pthread_detach(t);
    }
    return 0;
}
