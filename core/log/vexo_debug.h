// Debug log, command runner and system probes.
#pragma once
#include <cstddef>
#include <cstdint>

// One coloured line on stderr: "[file] line (function): " in the level's colour, the
// message, a colour reset and a newline. Level 0 writes nothing; level 4 also prints the
// free platform memory (stdout) between header and message. Lines of threads may interleave.
void dprintf_impl(const char* filename, size_t linenum, const char* funcname, int enable,
                  const char* fmt, ...) __attribute__((format(printf, 5, 6)));

#define DPRINTF(level, ...) dprintf_impl(__FILE_NAME__, __LINE__, __func__, level, __VA_ARGS__)

// The same line for a message that reports no failure although its level is the error level
// (the trace lines of start-up, playback and the marquee): the terminal gets exactly what
// dprintf_impl writes, the log file (kvod --log) keeps it without the error mark, so that the
// errors counted there are failures only.
void dprintf_trace_impl(const char* filename, size_t linenum, const char* funcname, int enable,
                        const char* fmt, ...) __attribute__((format(printf, 5, 6)));
#define DPRINTF_TRACE(level, ...) dprintf_trace_impl(__FILE_NAME__, __LINE__, __func__, level, __VA_ARGS__)

// Every line of the standard streams (the debug output, console prints, library and tool
// messages, with --log all that reaches the log file) passes one fold: a line repeated many times
// a second (more than ten) is written once with its count (core/log/log_repeats.h,
// platform/host/plat_log.h). debug_log_start sets the fold; main calls it first.
void debug_log_start(void);
// Writes the part lines held and the counts not written yet; Cleanup calls it last.
void debug_log_flush_repeats(void);

// The message exchanged with the command server.
struct comand_msg_st {
    long msg_type;   // 902 request, 901 reply
    int ret_system;  // reply: the command's status
    char content[4096];
};

// Queue of the command server, -1 when it cannot be opened. Set once at start-up.
extern int command_msg_id;
// How long exec_command waits for a reply before it gives up with -1 (ms).
extern unsigned g_exec_command_timeout_ms;

int init_command_msg(void);
// Runs one command line (at most 4095 bytes) through the command server and returns its
// status; -1 without the queue, when the request cannot be sent or no reply comes in time.
// Callers on different threads are served one at a time.
int exec_command(const char* comm);

int GetKernelVersion(char* pVersion, int Length);
uint32_t Read_REG(unsigned int offset);
void Write_REG(unsigned int offset, uint32_t value);
int Get_MemoryStatus(void);
