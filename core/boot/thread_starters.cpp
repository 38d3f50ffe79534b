// The five long-lived threads started by the core. Every thread of the machine is made the
// same way, with a name: a SCHED_RR policy with inherited scheduling (so it starts without privileges),
// joinable, no argument; the handle is not kept.
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <pthread.h>

#include "core/vexo_main.h"
#include "core/vexo_uart.h"
#include "net/cloud/ftp_thread.h"
#include "net/zav_thread_communication.h"
#include "platform/host/plat_thread.h"
#include "playback/next_song.h"
#include "playback/player_pace.h"
#include "playback/vexo_player_tv.h"
#include "vexo_vga/vexo_vga.h"

namespace {
// The next-song thread reads the catalogue, so Cleanup stops and joins it before freeing the
// tables: its handle is kept. Written once by the main thread at start-up.
pthread_t g_next_song_thread;
std::atomic<bool> g_next_song_started{false};
// The cloud download thread reads the catalogue and the HTTP library: kept the same way.
pthread_t g_ftp_thread;
std::atomic<bool> g_ftp_started{false};
}  // namespace

int vexo_start_thread(void* (*body)(void*), const char* name, const char* failure, const char* file, int line,
                      pthread_t* kept) {
    pthread_attr_t attr;
    pthread_t thread;
    pthread_attr_init(&attr);
    pthread_attr_setinheritsched(&attr, PTHREAD_INHERIT_SCHED);
    pthread_attr_setschedpolicy(&attr, SCHED_RR);
    int err = plat_thread_create(&thread, &attr, body, nullptr, name);
    pthread_attr_destroy(&attr);
    if (err == 0 && kept != nullptr) *kept = thread;
    if (err == 0) return 0;
    printf("%s", failure);
    fflush(stdout);
    fprintf(stderr, "[%s,%d]", file, line);
    errno = err;
    perror("");
    return -1;
}

int vexo_create_thread_player(void) {
    return vexo_start_thread(vexo_player_tv, "player", "Can't create thread", __FILE_NAME__, __LINE__);
}

int vexo_create_thread_player_next_song(void) {
    g_next_song_quit = false;  // an earlier stop's request is not this thread's
    int r = vexo_start_thread(vexo_proc_next_song, "next song", "Can't create thread", __FILE_NAME__, __LINE__,
                              &g_next_song_thread);
    if (r == 0) g_next_song_started = true;
    return r;
}

bool vexo_stop_thread_next_song(unsigned timeout_ms) {
    if (!g_next_song_started.exchange(false)) return true;
    g_next_song_quit = true;
    next_song_wake();
    return vexo_join_thread(g_next_song_thread, timeout_ms);
}

bool vexo_join_thread(pthread_t thread, unsigned timeout_ms) {
    struct timespec deadline;
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += timeout_ms / 1000;
    deadline.tv_nsec += (long)(timeout_ms % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec++;
        deadline.tv_nsec -= 1000000000L;
    }
    return pthread_timedjoin_np(thread, nullptr, &deadline) == 0;
}

int vexo_create_thread_vga_msg(void) {
    return vexo_start_thread(vexo_vga_scolling, "touch strip", "Can't create thread", __FILE_NAME__, __LINE__);
}

int vexo_create_thread_ftp(void) {
    ftp_thread_reset_quit();
    int r = vexo_start_thread(Ftp_thread_run, "cloud download", "Can't create encoder thread", __FILE_NAME__, __LINE__,
                              &g_ftp_thread);
    if (r == 0) g_ftp_started = true;
    return r;
}

bool vexo_stop_thread_ftp(unsigned timeout_ms) {
    if (!g_ftp_started.exchange(false)) return true;
    // Its sleeps end at once and a transfer in progress ends by the abort path.
    ftp_thread_request_stop();
    return vexo_join_thread(g_ftp_thread, timeout_ms);
}
