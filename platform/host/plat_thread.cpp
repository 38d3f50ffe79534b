#include "platform/host/plat_thread.h"

#include <atomic>
#include <cerrno>

namespace {
std::atomic<bool> g_fail{false};
std::atomic<bool (*)(void* (*)(void*))> g_gate{nullptr};
}  // namespace

void plat_thread_set_fail(bool fail) { g_fail.store(fail); }

void plat_thread_set_gate(bool (*gate)(void* (*body)(void*))) { g_gate.store(gate); }

int plat_thread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*body)(void*),
                       void* arg) {
    if (g_fail.load()) return EAGAIN;
    if (bool (*gate)(void* (*)(void*)) = g_gate.load(); gate != nullptr && !gate(body)) return EAGAIN;
    return pthread_create(thread, attr, body, arg);
}
