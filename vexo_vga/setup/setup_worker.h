// The worker thread of a setup screen (the batch add's copier, the batch delete's deleter):
// started by the screen's entry and stopped by its exit, which asks it to end and joins it
// within a time limit; at shut-down Cleanup stops the one still running. The worker polls exit_flag between jobs and answers 0 as it ends.
#pragma once
#include <atomic>
#include <pthread.h>

struct setup_worker_stru {
    pthread_t thread;
    int started;                  // 1 while a thread is to be joined, 2 once left running (main thread)
    std::atomic<int> exit_flag;   // 1 asks the worker to end; it answers 0
};

// Starts body(arg) on a thread named `name`: 0, or -1 (logged) when no thread could be made.
int setup_worker_start(setup_worker_stru* w, void* (*body)(void*), void* arg, const char* name);
// Asks the worker to end and waits for its answer in 1 ms platform sleeps, at most limit_ms of
// real time; joins it when it answered (true), else logs and leaves it detached (false, and so
// every later call: its record must never be freed). Nothing to do when none was started.
bool setup_worker_stop(setup_worker_stru* w, unsigned limit_ms);
// What the worker calls between jobs: true when it must end (it then answers).
bool setup_worker_should_end(setup_worker_stru* w);

// Shut-down (Cleanup): stops the worker of the batch screen still open, if any, within limit_ms,
// before the tables it reads are freed. False when it did not end.
bool setup_worker_stop_running(unsigned limit_ms);

// The time a screen's exit grants its worker to finish its job.
constexpr unsigned SETUP_WORKER_STOP_MS = 10000;
