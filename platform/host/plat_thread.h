// The one place where the system's threads are created, so that tests can make it fail, and
// where they get their names.
#pragma once
#include <pthread.h>

// Every thread is named (top -H, perf, gdb and /proc/PID/task/*/comm show the name); Linux
// keeps 15 bytes of it.
constexpr unsigned PLAT_THREAD_NAME_MAX = 15;

// Creates a thread named `name`.
int plat_thread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*body)(void*), void* arg,
                       const char* name);
// Names the calling thread (threads made by std::thread or a library name themselves first).
void plat_thread_name(const char* name);
// Names another thread of the process.
void plat_thread_name_of(pthread_t thread, const char* name);

// While on, every creation fails with EAGAIN.
void plat_thread_set_fail(bool fail);
// Tests: gate (null: none) is asked before each creation with the thread's body, and the
// creation fails with EAGAIN when it answers false. Set before the threads it looks at start.
void plat_thread_set_gate(bool (*gate)(void* (*body)(void*)));
