#include "platform/display/plat_snapshot.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <dirent.h>
#include <cstdio>
#include <mutex>
#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

#include "platform/display/plat_png.h"
#include "platform/display/plat_screen.h"
#include "platform/host/plat_log.h"
#include "platform/host/plat_thread.h"

namespace {
// Set once by plat_snapshot_start before the machine runs; read-only afterwards.
char g_dir[PATH_MAX] = "";
std::atomic<bool> g_teardown_done{false};
// Serialises writers so that each pair gets its own number; guards g_number.
std::mutex g_write_mutex;
int g_number = 0;
// Posted by the SIGUSR1 handler (sem_post is safe there), taken by the writer thread.
sem_t g_request;

void on_sigusr1(int) { sem_post(&g_request); }

void on_sigusr1_without_dir(int) {
    static const char kText[] = "kvod: SIGUSR1 taken: no pictures are written without --snapshot-dir\n";
    const int saved = errno;
    // Past the log's writer, whose lock the interrupted thread may hold; a line of its own.
    plat_log_write_now(stderr, std::string_view(kText, sizeof kText - 1));
    errno = saved;
}

void* writer(void*) {
    plat_thread_name("snapshots");
    for (;;) {
        while (sem_wait(&g_request) != 0 && errno == EINTR) {
        }
        // Once the teardown's picture is asked for, requests still waiting are dropped: a backlog
        // of pictures asked for while the machine ran would hold the shutdown past its limit.
        if (g_teardown_done.load()) continue;
        plat_snapshot_write();
    }
    return nullptr;
}

// Numbering goes on from pictures already in the directory, so a new run keeps the old ones.
int highest_number(const char* dir) {
    int highest = 0;
    DIR* d = opendir(dir);
    if (d == nullptr) return 0;
    while (struct dirent* e = readdir(d)) {
        int n = 0;
        char end = 0;
        if ((sscanf(e->d_name, "tv-%d.pn%c", &n, &end) == 2 || sscanf(e->d_name, "touch-%d.pn%c", &n, &end) == 2) &&
            n > highest)
            highest = n;
    }
    closedir(d);
    return highest;
}

void write_screen(PlatScreen screen, const char* name, int number) {
    PlatPicture picture;
    if (!plat_screen_picture(screen, &picture)) return;
    char path[PATH_MAX + 32], part[PATH_MAX + 48];
    snprintf(path, sizeof path, "%s/%s-%04d.png", g_dir, name, number);
    // Written under a hidden name and renamed: whoever waits for the picture never reads half of it.
    snprintf(part, sizeof part, "%s/.%s-%04d.png.part", g_dir, name, number);
    if (plat_png_write(part, picture.pixels.data(), picture.width, picture.height) != 0 || rename(part, path) != 0)
        fprintf(stderr, "kvod: cannot write %s\n", path);
}
}  // namespace

int plat_snapshot_start(const char* host_dir) {
    if (host_dir == nullptr || snprintf(g_dir, sizeof g_dir, "%s", host_dir) >= (int)sizeof g_dir) return -1;
    g_number = highest_number(g_dir);
    if (sem_init(&g_request, 0, 0) != 0) return -1;
    struct sigaction act {};
    act.sa_handler = on_sigusr1;
    act.sa_flags = SA_RESTART;
    sigemptyset(&act.sa_mask);
    if (sigaction(SIGUSR1, &act, nullptr) != 0) return -1;
    pthread_t t;
    if (pthread_create(&t, nullptr, writer, nullptr) != 0) return -1;
    pthread_detach(t);
    return 0;
}

int plat_snapshot_none() {
    struct sigaction act {};
    act.sa_handler = on_sigusr1_without_dir;
    act.sa_flags = SA_RESTART;
    sigemptyset(&act.sa_mask);
    return sigaction(SIGUSR1, &act, nullptr) == 0 ? 0 : -1;
}

int plat_snapshot_write() {
    if (g_dir[0] == '\0') return -1;
    std::lock_guard<std::mutex> lk(g_write_mutex);
    int number = ++g_number;
    write_screen(PlatScreen::tv, "tv", number);
    write_screen(PlatScreen::touch, "touch", number);
    return number;
}

void plat_teardown_begins() {
    if (g_dir[0] == '\0' || g_teardown_done.exchange(true)) return;
    plat_snapshot_write();
}
