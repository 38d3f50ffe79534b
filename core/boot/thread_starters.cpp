// The five long-lived threads started by the core. Every thread of the machine is made the
// same way: a SCHED_RR policy with inherited scheduling (so it starts without privileges),
// joinable, no argument; the handle is not kept.
#include <cerrno>
#include <cstdio>
#include <pthread.h>

#include "core/vexo_main.h"
#include "core/vexo_uart.h"
#include "net/zav_thread_communication.h"
#include "platform/host/plat_thread.h"
#include "playback/vexo_player_tv.h"
#include "vexo_vga/vexo_vga.h"

int vexo_start_thread(void* (*body)(void*), const char* failure, const char* file, int line) {
    pthread_attr_t attr;
    pthread_t thread;
    pthread_attr_init(&attr);
    pthread_attr_setinheritsched(&attr, PTHREAD_INHERIT_SCHED);
    pthread_attr_setschedpolicy(&attr, SCHED_RR);
    int err = plat_thread_create(&thread, &attr, body, nullptr);
    pthread_attr_destroy(&attr);
    if (err == 0) return 0;
    printf("%s", failure);
    fflush(stdout);
    fprintf(stderr, "[%s,%d]", file, line);
    errno = err;
    perror("");
    return -1;
}

int vexo_create_thread_player(void) {
    return vexo_start_thread(vexo_player_tv, "Can't create thread", __FILE_NAME__, __LINE__);
}

int vexo_create_thread_player_next_song(void) {
    return vexo_start_thread(vexo_proc_next_song, "Can't create thread", __FILE_NAME__, __LINE__);
}

int vexo_create_thread_vga_msg(void) {
    return vexo_start_thread(vexo_vga_scolling, "Can't create thread", __FILE_NAME__, __LINE__);
}

int vexo_create_thread_read_usbmouse(void) {
    return vexo_start_thread(vexo_usbmouse_data, "Can't create thread", __FILE_NAME__, __LINE__);
}

int vexo_create_thread_ftp(void) {
    return vexo_start_thread(Ftp_thread_run, "Can't create encoder thread", __FILE_NAME__, __LINE__);
}
