// The process's standard streams, each through one writer on its file descriptor: stdout and
// stderr become streams whose every complete line passes one filter (the system's fold of a line
// repeated many times a second) before it is written, in one write, to the descriptor. So the
// console prints, the library and tool messages and the debug output that reach the log all pass
// the same fold, and no path fills the data disk with its log. No thread of its own: a line is
// written by the thread that ends it.
//
// A line not yet ended is held by the writer (as a line-buffered stream holds it) and written
// when its newline comes, when it grows past PLAT_LOG_LINE_MAX, at exit, or by plat_log_flush;
// a kill loses at most that part line. Any thread.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string_view>

constexpr size_t PLAT_LOG_LINE_MAX = 4096;

// The filter: gets each complete line (without its newline) and the descriptor it goes to, and
// writes what stays of it with emit (each text a line of its own, newline added by the writer):
// nothing, the line, counts before it. Called with the writer's lock held, one line at a time;
// it must not print.
using PlatLogEmit = void (*)(void* to, std::string_view text);
using PlatLogFilter = void (*)(int fd, std::string_view line, PlatLogEmit emit, void* to);
// Sets the filter (null: every line as it comes). Any time; lines ended later pass it.
void plat_log_set_filter(PlatLogFilter filter);

// stdout and stderr become the writer's streams on out_fd and err_fd (stdout line-buffered,
// stderr unbuffered, as they were). When a descriptor is a file that ends within a line (a run
// killed mid-line), a newline is added first. 0, or -1 (nothing changed). Before any thread
// prints; once routed, again only after plat_log_unroute.
int plat_log_route(int out_fd, int err_fd);
// Tests: the writer's part lines written, stdout and stderr the streams they were before.
void plat_log_unroute(void);
// True when stream is one of the writer's streams.
bool plat_log_routes(FILE* stream);
// True when stream is one of the writer's streams and its current line is not ended (bytes of
// it wait in the stream's buffer or in the writer).
bool plat_log_mid_line(FILE* stream);
// Writes text as one line on the descriptor fd past the filter: a count the filter owes.
void plat_log_write_unfiltered(int fd, std::string_view text);
// Writes the part lines the writer holds (each ended with a newline). Shutdown and exit.
void plat_log_flush(void);

// The crash path. The calling thread handles a fatal signal and may have crashed inside the
// writer, its lock held: from here on what it writes goes to the descriptors with write(2) as it
// comes, past the lock and the filter. The part lines held are written first (not when the
// thread holds the lock) and a file left within a line is ended, so the crash's lines begin lines
// of their own. Signal handler; the other threads write as before.
void plat_log_crash_begin(void);
// True on the thread after plat_log_crash_begin.
bool plat_log_crashing(void);
// Writes line (whole, its newline included) where stream's lines go (the writer's descriptor
// when it routes stream), with write(2) past the lock and the filter, first ending a line a file
// was left in. Async-signal-safe: the crash's own line and the shutdown watchdog's.
void plat_log_write_now(FILE* stream, std::string_view line);
