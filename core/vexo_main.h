// Start-up, main loop and shutdown of the machine.
#pragma once
#include <atomic>
#include <csignal>
#include <pthread.h>
#include <cstdint>
#include <sys/time.h>

// Actions the fatal signals had before Signal_Initial replaced them.
extern struct sigaction g_SignalAbort, g_SignalTermination, g_SignalInterrupt,
    g_SignalSegmentationFault, g_SignalIllegalInstruction;
extern struct timeval system_start;
// Version of the song sheet in use: the start-up and the cloud thread's sheet step write it,
// the pages read it.
extern std::atomic<uint32_t> Cloud_Song_Library_Version;
extern char KernelVersion[25];

void Signal_Initial(void);
// Terminate and interrupt only record a shutdown request; a crash signal runs Cleanup at once.
void sig_handler(int signo);
// Orderly shutdown; ends the process (status 0, or non-zero after a crash signal). Runs on the
// main thread at a safe point, or on a crashing thread.
[[noreturn]] void Cleanup(void);

// ---- The shutdown request ----
// True once a shutdown was asked for (any thread may ask). Every long wait of the machine
// checks it and ends early, so that the main thread reaches its next safe point in time.
bool vexo_shutdown_requested(void);
// Records a request; safe inside a signal handler. The first request's signal counts.
void vexo_request_shutdown(int signo);
// Main thread only, where it holds no lock: runs Cleanup when a shutdown was requested (once: a
// wait inside Cleanup passes here again).
void vexo_shutdown_point(void);
// The same from inside a wait of the main thread (core/boot/main_held.h), for an asked-for stop
// only: a crash's request is left to the crashing thread's Cleanup.
void vexo_shutdown_point_in_wait(void);
// Sleeps ms on the machine's clock in short slices, each after the main thread's turn
// (core/boot/main_held.h), where a stop ends the machine; false when a shutdown request cut it
// short where the turn could not (another thread, an edit under way).
bool vexo_sleep_unless_shutdown(unsigned ms);
// Starts the watchdog that ends the process when a requested shutdown takes too long (once).
void vexo_shutdown_init(void);

// Starts a thread of the machine named `name` (at most 15 bytes): SCHED_RR policy with
// inherited scheduling, joinable, no argument, handle not kept. On failure prints failure,
// "[file,line]" and the system error text, and returns -1.
// `kept`, when given, receives the handle of a thread that Cleanup joins.
int vexo_start_thread(void* (*body)(void*), const char* name, const char* failure, const char* file, int line,
                      pthread_t* kept = nullptr);
// Joins a thread kept by vexo_start_thread within timeout_ms of real time; false when it did not
// end in time (the thread is then left running).
bool vexo_join_thread(pthread_t thread, unsigned timeout_ms);
int vexo_create_thread_player(void);
int vexo_create_thread_player_next_song(void);
// Asks the next-song thread to end after its pass and joins it within timeout_ms (real time);
// true when it ended or never ran.
bool vexo_stop_thread_next_song(unsigned timeout_ms);
// Asks the cloud download thread to stop and joins it within timeout_ms; false when it did not
// end. Cleanup, before the catalogue and the HTTP library go.
bool vexo_stop_thread_ftp(unsigned timeout_ms);
int vexo_create_thread_vga_msg(void);
int vexo_create_thread_read_usbmouse(void);
// Asks the mouse reader to end (its pauses and its wait for the mouse end at once) and joins it
// within timeout_ms of real time; true when none runs any more.
bool vexo_stop_thread_read_usbmouse(unsigned timeout_ms);
int vexo_create_thread_ftp(void);

// Start-up steps 1 to 44 of the machine, on the main thread.
void vexo_startup(void);
// One pass of the main loop, ending with its wait (core/boot/main_loop_wait.h).
void vexo_main_loop_pass(void);

// Start-up pieces, kept apart so that each can be checked on its own.
void vexo_check_restart_marker(void);  // "/tmp/restart0" handling
void vexo_startup_volume(void);        // g_BBEVolume and g_org_volume
void vexo_startup_skin_check(void);    // a skin set that cannot be shown gives the classic skin
void vexo_read_song_version(void);     // Cloud_Song_Library_Version
