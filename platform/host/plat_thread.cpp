/*
 * Creates and names pthreads: a creation first passes a failure switch and an optional gate, both
 * atomics, then hands body, argument and name in a heap block to a start routine that runs on the
 * new thread.
 */
#include "platform/host/plat_thread.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <new>

namespace {
std::atomic<bool> g_fail{false};
std::atomic<bool (*)(void* (*)(void*))> g_gate{nullptr};
}  // namespace

void plat_thread_set_fail(bool fail) { g_fail.store(fail); }

void plat_thread_set_gate(bool (*gate)(void* (*body)(void*))) { g_gate.store(gate); }

void plat_thread_name_of(pthread_t thread, const char* name) {
    char kept[PLAT_THREAD_NAME_MAX + 1];
    snprintf(kept, sizeof kept, "%s", name);  // a longer name would be refused whole
    pthread_setname_np(thread, kept);
}

void plat_thread_name(const char* name) { plat_thread_name_of(pthread_self(), name); }

namespace {
struct Start {
    void* (*body)(void*);
    void* arg;
    char name[PLAT_THREAD_NAME_MAX + 1];
};

// The thread names itself before its body runs: a detached thread may be gone before its
// creator could name it.
void* named_start(void* p) {
    // Copied and freed first, because the body may end the thread without returning here.
    const Start start = *static_cast<Start*>(p);
    delete static_cast<Start*>(p);
    pthread_setname_np(pthread_self(), start.name);
    return start.body(start.arg);
}
}  // namespace

int plat_thread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*body)(void*), void* arg,
                       const char* name) {
    if (g_fail.load()) return EAGAIN;
    // Loaded once, so the pointer tested for null is the one called.
    if (bool (*gate)(void* (*)(void*)) = g_gate.load(); gate != nullptr && !gate(body)) return EAGAIN;
    auto* start = new (std::nothrow) Start{body, arg, {}};
    if (start == nullptr) return EAGAIN;
    snprintf(start->name, sizeof start->name, "%s", name);
    const int err = pthread_create(thread, attr, named_start, start);
    // Once creation succeeds the new thread owns the block; only on failure is it still ours to
    // free.
    if (err != 0) delete start;
    return err;
}
