// Start-up, main loop and shutdown of the machine.
#pragma once
#include <csignal>
#include <cstdint>
#include <sys/time.h>

// Actions the fatal signals had before Signal_Initial replaced them.
extern struct sigaction g_SignalAbort, g_SignalTermination, g_SignalInterrupt,
    g_SignalSegmentationFault, g_SignalIllegalInstruction;
extern struct timeval system_start;
extern uint32_t Cloud_Song_Library_Version;
extern char KernelVersion[25];

void Signal_Initial(void);
void sig_handler(int signo);
// Orderly shutdown; ends the process (status 0, or non-zero after a crash signal).
[[noreturn]] void Cleanup(void);

// Starts a thread of the machine: SCHED_RR policy with inherited scheduling, joinable, no
// argument, handle not kept. On failure prints failure, "[file,line]" and the system error
// text, and returns -1.
int vexo_start_thread(void* (*body)(void*), const char* failure, const char* file, int line);
int vexo_create_thread_player(void);
int vexo_create_thread_player_next_song(void);
int vexo_create_thread_vga_msg(void);
int vexo_create_thread_read_usbmouse(void);
int vexo_create_thread_ftp(void);

// Start-up steps 1 to 44 of the machine, on the main thread.
void vexo_startup(void);
// One pass of the main loop, ending with its 1 ms pause.
void vexo_main_loop_pass(void);

// Start-up pieces, kept apart so that each can be checked on its own.
void vexo_check_restart_marker(void);  // "/tmp/restart0" handling
void vexo_startup_volume(void);        // g_BBEVolume and g_org_volume
void vexo_read_song_version(void);     // Cloud_Song_Library_Version
