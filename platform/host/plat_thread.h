// The one place where the system's threads are created, so that tests can make it fail.
#pragma once
#include <pthread.h>

int plat_thread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*body)(void*),
                       void* arg);

// While on, every creation fails with EAGAIN.
void plat_thread_set_fail(bool fail);
// Tests: gate (null: none) is asked before each creation with the thread's body, and the
// creation fails with EAGAIN when it answers false. Set before the threads it looks at start.
void plat_thread_set_gate(bool (*gate)(void* (*body)(void*)));
