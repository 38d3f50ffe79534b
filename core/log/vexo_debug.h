// Debug log, command runner and system probes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <type_traits>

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

// The traces each played item, drawn frame or poll writes (the player's steps, the probe's tracks,
// the marquee's lengths, the idle page's icon switch): at a quiet room's pace they would be most of
// the log, so they are kept only at the trace level (kvod --trace; the tests that run the system
// in their own process keep them). Their level only colours them: they report no failure.
bool debug_log_traces(void);
#define DPRINTF_EACH(level, ...)                                   \
    do {                                                           \
        if (debug_log_traces()) DPRINTF_TRACE(level, __VA_ARGS__); \
    } while (0)
// The same for a console print of the kind.
#define PRINTF_EACH(...)                             \
    do {                                             \
        if (debug_log_traces()) printf(__VA_ARGS__); \
    } while (0)

// A line of a signal's handler (a crash, a stop): text is the whole message, formatted by the
// caller without the C library's streams; it is written at once with write(2), past the streams
// and the writer's lock (a crash may be inside either), beginning a line of its own, as
// dprintf_impl would write it. Async-signal-safe.
void dprintf_signal_safe(const char* filename, size_t linenum, const char* funcname, int enable, const char* text);
#define DPRINTF_SIGNAL_SAFE(level, text) dprintf_signal_safe(__FILE_NAME__, __LINE__, __func__, level, text)

// A line that a loop writes on each turn while one state lasts (a relay without an address, a
// host that does not answer, a peer that keeps refusing): too slow for the fold, it would still
// fill the log for as long as the state lasts. The place's LogHeld writes the first line, holds
// the same text coming again from there however slowly it comes, and writes one count of the
// held copies ("repeated N times in S s: <line>", a failure's "error: " mark before it) when
// another text comes from there, when the state ends (log_held_end) and at shutdown. So a state
// that lasts for days leaves two lines, and every copy is counted. Any thread.
struct LogHeld {
    std::mutex lock;      // guards the fields below; a leaf (nothing is written while held)
    char line[1024] = {};  // the held line as written, "[file] line (function): message"; empty: none
    int level = 0;
    unsigned count = 0;        // copies held since it was written
    uint64_t first_ms = 0, last_ms = 0;  // the first and the latest of them
    LogHeld* next = nullptr;   // the places seen, for the shutdown's counts (log_held_list)
    bool listed = false;
};
static_assert(std::is_trivially_destructible_v<LogHeld>, "a place's LogHeld outlives the exit's last line");

void dprintf_held_impl(LogHeld& held, const char* filename, size_t linenum, const char* funcname, int enable,
                       const char* fmt, ...) __attribute__((format(printf, 6, 7)));
#define DPRINTF_HELD(held, level, ...) dprintf_held_impl(held, __FILE_NAME__, __LINE__, __func__, level, __VA_ARGS__)
// The state the place's line reports ended: the count of its held copies is written (nothing when
// none were held), and the next line from there is written again. True when the place had a line
// (the state had been said).
bool log_held_end(LogHeld& held);

// Every line of the standard streams (the debug output, console prints, library and tool
// messages, with --log all that reaches the log file) passes one fold: a line repeated many times
// a second (more than ten) is written once with its count (core/log/log_repeats.h,
// platform/host/plat_log.h). debug_log_start sets the fold; main calls it first.
void debug_log_start(void);
// Writes the part lines held and the counts not written yet (the fold's and the held lines');
// Cleanup calls it last.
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
