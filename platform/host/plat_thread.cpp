#include "platform/host/plat_thread.h"

#include <atomic>
#include <cerrno>

namespace {
std::atomic<bool> g_fail{false};
}

void plat_thread_set_fail(bool fail) { g_fail.store(fail); }

int plat_thread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*body)(void*),
                       void* arg) {
    if (g_fail.load()) return EAGAIN;
    return pthread_create(thread, attr, body, arg);
}
