#include "platform/host/plat_log.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// One routed stream: the descriptor its lines go to and the line it holds unended.
struct Sink {
    int fd = -1;
    FILE* stream = nullptr;  // the writer's stream (stdout or stderr while routed)
    FILE* before = nullptr;  // the stream it stands in for
    std::string part;        // the current line, not yet ended
};

// Made once and never freed: the streams are flushed at exit, after the destructors of statics.
struct Writer {
    // Guards the sinks' parts and their descriptors' writes, so that a line leaves whole and in
    // the order the filter saw it. Taken inside a routed stream's own lock; the filter's lock is
    // taken inside it.
    std::mutex lock;
    Sink sinks[2];
};
Writer& writer() {
    static Writer* const w = new Writer;
    return *w;
}

std::atomic<PlatLogFilter> g_filter{nullptr};
// The thread that handles a fatal signal (plat_log_crash_begin): its lines go past the lock.
thread_local bool t_crashing = false;
// This thread holds the writer's lock: a crash inside the writer must not wait for it.
thread_local bool t_in_writer = false;

// The writer's lock, marked as this thread's while held.
class Hold {
public:
    Hold() : hold_(writer().lock) { t_in_writer = true; }
    ~Hold() { t_in_writer = false; }

private:
    std::lock_guard<std::mutex> hold_;
};
// Routed: the sinks hold their streams. Written by route/unroute only (no thread prints then).
std::atomic<bool> g_routed{false};

void write_all(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a full disk or a closed terminal: nothing else can take the line
        data += n;
        size -= (size_t)n;
    }
}

void emit_line(void* to, std::string_view text) {
    auto* out = static_cast<std::string*>(to);
    out->append(text);
    out->push_back('\n');
}

// One complete line through the filter into out.
void pass(int fd, std::string_view line, std::string& out) {
    if (PlatLogFilter f = g_filter.load()) f(fd, line, emit_line, &out);
    else emit_line(&out, line);
}

ssize_t sink_write(void* cookie, const char* data, size_t size) {
    Sink& s = *static_cast<Sink*>(cookie);
    if (t_crashing) {
        // The crashed thread may hold the lock, its part line half changed: what it writes goes
        // out as it comes.
        write_all(s.fd, data, size);
        return (ssize_t)size;
    }
    std::string out;
    Hold hold;
    for (size_t at = 0; at < size;) {
        const void* nl = memchr(data + at, '\n', size - at);
        const size_t end = nl != nullptr ? (size_t)(static_cast<const char*>(nl) - data) : size;
        s.part.append(data + at, end - at);
        at = nl != nullptr ? end + 1 : size;
        // A line too long to hold is written in pieces of the largest size.
        while (s.part.size() >= PLAT_LOG_LINE_MAX) {
            pass(s.fd, std::string_view(s.part).substr(0, PLAT_LOG_LINE_MAX), out);
            s.part.erase(0, PLAT_LOG_LINE_MAX);
        }
        if (nl != nullptr) {
            pass(s.fd, s.part, out);
            s.part.clear();
        }
    }
    write_all(s.fd, out.data(), out.size());
    return (ssize_t)size;
}

// The part lines held, each ended; past the filter after a crash (it may be where the thread
// crashed, its lock held).
void flush_parts_locked() {
    for (Sink& s : writer().sinks) {
        if (s.part.empty() || s.fd < 0) continue;
        std::string out;
        if (t_crashing) emit_line(&out, s.part);
        else pass(s.fd, s.part, out);
        s.part.clear();
        write_all(s.fd, out.data(), out.size());
    }
}

// A log file that a killed run left within a line gets that line ended, so the next run's first
// line starts a line of its own.
void end_cut_line(int fd) {
    struct stat st;
    char last = '\n';
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && pread(fd, &last, 1, st.st_size - 1) == 1 &&
        last != '\n')
        write_all(fd, "\n", 1);
}

void at_exit() {
    if (!g_routed.load()) return;
    for (Sink& s : writer().sinks)
        if (s.stream != nullptr) fflush(s.stream);
    plat_log_flush();
}

Sink* sink_of(FILE* stream) {
    if (!g_routed.load() || stream == nullptr) return nullptr;
    for (Sink& s : writer().sinks)
        if (s.stream == stream) return &s;
    return nullptr;
}
}  // namespace

void plat_log_set_filter(PlatLogFilter filter) { g_filter = filter; }

int plat_log_route(int out_fd, int err_fd) {
    if (g_routed.load()) return -1;
    Writer& w = writer();
    const cookie_io_functions_t io{nullptr, sink_write, nullptr, nullptr};
    FILE* out = fopencookie(&w.sinks[0], "w", io);
    FILE* err = fopencookie(&w.sinks[1], "w", io);
    if (out == nullptr || err == nullptr) {
        if (out != nullptr) fclose(out);
        if (err != nullptr) fclose(err);
        return -1;
    }
    setvbuf(out, nullptr, _IOLBF, PLAT_LOG_LINE_MAX);
    setvbuf(err, nullptr, _IONBF, 0);
    fflush(stdout);
    fflush(stderr);
    end_cut_line(out_fd);
    if (err_fd != out_fd) end_cut_line(err_fd);
    w.sinks[0] = Sink{out_fd, out, stdout, {}};
    w.sinks[1] = Sink{err_fd, err, stderr, {}};
    stdout = out;
    stderr = err;
    g_routed = true;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        atexit(at_exit);
        at_quick_exit(at_exit);
    }
    return 0;
}

void plat_log_unroute(void) {
    if (!g_routed.load()) return;
    Writer& w = writer();
    fflush(w.sinks[0].stream);
    fflush(w.sinks[1].stream);
    plat_log_flush();
    g_routed = false;
    stdout = w.sinks[0].before;
    stderr = w.sinks[1].before;
    for (Sink& s : w.sinks) {
        fclose(s.stream);
        s = Sink{};
    }
}

bool plat_log_routes(FILE* stream) { return sink_of(stream) != nullptr; }

bool plat_log_mid_line(FILE* stream) {
    Sink* s = sink_of(stream);
    if (s == nullptr) return false;
    fflush(stream);
    if (t_crashing) return false;  // its writes go out as they come
    Hold hold;
    return !s->part.empty();
}

void plat_log_write_unfiltered(int fd, std::string_view text) {
    std::string out(text);
    out.push_back('\n');
    if (t_crashing) {
        write_all(fd, out.data(), out.size());
        return;
    }
    Hold hold;
    write_all(fd, out.data(), out.size());
}

void plat_log_flush(void) {
    // A crash inside the writer leaves its part lines as a kill would.
    if (!g_routed.load() || t_in_writer) return;
    Hold hold;
    flush_parts_locked();
}

void plat_log_crash_begin(void) {
    if (t_crashing) return;
    t_crashing = true;
    if (!g_routed.load()) return;
    // The lines held unended are written first, each ended: another thread that holds the lock
    // gives it up at the end of its line. A crash inside the writer leaves them.
    plat_log_flush();
    for (const Sink& s : writer().sinks)
        if (s.fd >= 0) end_cut_line(s.fd);
}

bool plat_log_crashing(void) { return t_crashing; }

void plat_log_write_now(FILE* stream, std::string_view line) {
    const Sink* s = sink_of(stream);
    const int fd = s != nullptr ? s->fd : stream != nullptr ? fileno(stream) : -1;
    if (fd < 0) return;
    end_cut_line(fd);
    write_all(fd, line.data(), line.size());
}
