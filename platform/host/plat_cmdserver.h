// Stand-in for the board's command server: an outside process that takes shell command lines
// over a SysV message queue (requests type 902, replies type 901 echoing the text with the
// exit status). Here it runs only harmless file tools, with every machine path mapped under
// the machine root; every other command is written to the command log and answered with 0.
#pragma once

// Queue key: 1234 on the board; on the host derived from the machine root so that machines
// under different roots (tests) run side by side.
int plat_command_queue_key();

// Creates the queue (permissions 0600; a stale queue with the same key is removed first) and
// starts the server thread. Returns 0, or -1 when the queue cannot be made.
int plat_cmdserver_start();
// Removes the queue, which ends the server thread; joins it when joinable.
void plat_cmdserver_stop();

// For tests: runs on the server thread with each command line before it is run or recorded,
// while the sender still waits for its reply, so a test can look at what the machine shows
// during that command. Null to remove.
void plat_cmdserver_set_hook(void (*hook)(const char* line));

// Runs or records one command line as the server does; returns its status.
int plat_shell_run(const char* line);

// Machine path of the command log.
#define PLAT_COMMAND_LOG "/var/log/command_server.log"
