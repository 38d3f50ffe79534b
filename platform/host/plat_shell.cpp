// The command server's shell: a small parser for the command lines the system sends
// (words, quotes, globs, ";", "&&", "||", redirections). Allowed file tools run without a
// shell, with their machine paths mapped under the root; anything else is only recorded.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <glob.h>
#include <mutex>
#include <set>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/host/plat_cmdserver.h"
#include "platform/host/plat_devices.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_mount.h"
#include "platform/host/plat_wifi.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {
enum class Tok { Word, Seq, And, Or, Out, Append, In, ErrOut, ErrAppend, ErrToOut, Unsupported };

struct Token {
    Tok kind;
    std::string text;
    bool glob = false;  // an unquoted wildcard stands in the word
};

const char* const kAllowed[] = {"cp",  "mv",  "rm",     "mkdir", "cat",  "echo",  "ls", "tar",
                                "bzip2", "md5sum", "sed", "grep", "sync", "touch", "chmod"};

bool allowed(const std::string& name) {
    std::string base = name.substr(name.rfind('/') + 1);
    for (const char* a : kAllowed)
        if (base == a) return true;
    return false;
}

// Splits a line into tokens; false when it holds constructs this shell does not run
// (pipes, background, substitutions, variables).
bool tokenize(const std::string& s, std::vector<Token>& out) {
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c == ' ' || c == '\t' || c == '\n') { i++; continue; }
        auto op = [&](Tok k, size_t len) { out.push_back({k, s.substr(i, len)}); i += len; };
        if (s.compare(i, 4, "2>&1") == 0) { op(Tok::ErrToOut, 4); continue; }
        if (s.compare(i, 3, "2>>") == 0) { op(Tok::ErrAppend, 3); continue; }
        if (s.compare(i, 2, "2>") == 0 && (i == 0 || s[i - 1] == ' ')) { op(Tok::ErrOut, 2); continue; }
        if (s.compare(i, 2, "&&") == 0) { op(Tok::And, 2); continue; }
        if (s.compare(i, 2, "||") == 0) { op(Tok::Or, 2); continue; }
        if (s.compare(i, 2, ">>") == 0) { op(Tok::Append, 2); continue; }
        if (c == ';') { op(Tok::Seq, 1); continue; }
        if (c == '>') { op(Tok::Out, 1); continue; }
        if (c == '<') { op(Tok::In, 1); continue; }
        if (c == '|' || c == '&' || c == '`' || c == '$' || c == '(' || c == ')') return false;
        Token w{Tok::Word, "", false};
        while (i < s.size()) {
            c = s[i];
            if (c == ' ' || c == '\t' || c == '\n' || c == ';' || c == '>' || c == '<' ||
                c == '|' || c == '&')
                break;
            if (c == '`' || c == '$' || c == '(' || c == ')') return false;
            if (c == '\'') {
                size_t e = s.find('\'', i + 1);
                if (e == std::string::npos) return false;
                w.text += s.substr(i + 1, e - i - 1);
                i = e + 1;
            } else if (c == '"') {
                i++;
                while (i < s.size() && s[i] != '"') {
                    if (s[i] == '$' || s[i] == '`') return false;
                    if (s[i] == '\\' && i + 1 < s.size()) i++;
                    w.text += s[i++];
                }
                if (i >= s.size()) return false;
                i++;
            } else if (c == '\\' && i + 1 < s.size()) {
                w.text += s[i + 1];
                i += 2;
            } else {
                if (c == '*' || c == '?' || c == '[') w.glob = true;
                w.text += c;
                i++;
            }
        }
        out.push_back(w);
    }
    return true;
}

std::mutex g_log_lock;

void log_line(const char* what, const std::string& line) {
    std::lock_guard<std::mutex> lk(g_log_lock);
    FILE* f = plat_fopen(PLAT_COMMAND_LOG, "a");
    if (f == nullptr) return;
    fprintf(f, "%s: %s\n", what, line.c_str());
    fclose(f);
}

// The host directory the line's relative paths start from: the root, or where "cd" went.
// One line at a time per thread.
thread_local std::string g_cwd;
const std::string& cwd() { return g_cwd.empty() ? (g_cwd = plat_root()) : g_cwd; }

bool has_dotdot(const std::string& p) {
    return p == ".." || p.rfind("../", 0) == 0 || p.find("/../") != std::string::npos ||
           (p.size() >= 3 && p.compare(p.size() - 3, 3, "/..") == 0);
}

// The tools follow links on the host: a relative or expanded path must stay inside too.
bool confined(const std::string& arg) {
    if (!arg.empty() && arg[0] == '/') return plat_host_path_confined(arg.c_str());
    return plat_host_path_confined((cwd() + "/" + arg).c_str());
}

// Maps one path argument; false when it would leave the root.
bool map_arg(const std::string& arg, std::string& out) {
    if (arg.empty() || arg[0] != '/') {
        if (has_dotdot(arg)) return false;
        out = arg;
        return confined(arg);
    }
    char host[PATH_MAX];
    if (plat_map_path(arg.c_str(), host, sizeof host) != 0) return false;
    out = host;
    return plat_host_path_confined(host);
}


// Expands a mapped wildcard word like sh: every match, or the word itself when none.
void expand(const std::string& word, bool is_glob, std::vector<std::string>& args) {
    glob_t g{};
    if (is_glob && glob(word.c_str(), 0, nullptr, &g) == 0) {
        for (size_t k = 0; k < g.gl_pathc; k++) args.push_back(g.gl_pathv[k]);
    } else {
        args.push_back(word);
    }
    if (is_glob) globfree(&g);
}

struct Redirect {
    int fd;          // 0, 1 or 2
    std::string path;  // mapped
    int flags;
};

// The file tools come from the system's own folders only, never from the caller's PATH.
std::string tool_path(const std::string& name) {
    static const char* const kToolDirs[] = {"/usr/bin", "/bin"};
    for (const char* d : kToolDirs) {
        std::string p = std::string(d) + "/" + name;
        if (access(p.c_str(), X_OK) == 0) return p;
    }
    return {};
}

// The tool's text with the root's host folder taken out of its paths: the machine's log names
// machine paths only ("touch: cannot touch '/mnt/net2/...'").
std::string machine_paths(std::string text) {
    const std::string root = plat_root();
    if (root.empty() || root == "/") return text;
    for (size_t at = text.find(root); at != std::string::npos; at = text.find(root, at)) {
        const size_t end = at + root.size();
        const bool whole = end == text.size() || text[end] == '/' || text[end] == '\'' || text[end] == '"' ||
                           text[end] == ' ' || text[end] == ':' || text[end] == '\n';
        if (!whole) {
            at = end;
            continue;
        }
        const bool bare = end == text.size() || text[end] != '/';
        text.replace(at, root.size(), bare ? "/" : "");
        at += bare ? 1 : 0;
    }
    return text;
}

// What the tool writes to a stream the line does not redirect: read from the pipe until the tool
// closes it, then passed on with machine paths to the server's own stream.
struct Passed {
    int fd;  // 1 or 2
    int pipe_read = -1;
    std::string text;
};

void pass_on(std::vector<Passed>& streams) {
    std::vector<pollfd> fds;
    for (Passed& p : streams) fds.push_back(pollfd{p.pipe_read, POLLIN, 0});
    size_t open = fds.size();
    while (open > 0) {
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (size_t k = 0; k < fds.size(); k++) {
            if (fds[k].fd < 0 || fds[k].revents == 0) continue;
            char buf[4096];
            const ssize_t n = read(fds[k].fd, buf, sizeof buf);
            if (n > 0) {
                streams[k].text.append(buf, (size_t)n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            fds[k].fd = -1;
            open--;
        }
    }
    for (Passed& p : streams) {
        close(p.pipe_read);
        const std::string out = machine_paths(p.text);
        if (out.empty()) continue;
        // Through the stream, so that the tool's lines pass the log's one writer and its fold.
        FILE* to = p.fd == 1 ? stdout : stderr;
        fwrite(out.data(), 1, out.size(), to);
        fflush(to);
    }
}

// Runs one simple command (argv already checked). Returns its exit status.
int spawn(const std::vector<std::string>& args, const std::vector<Redirect>& redirs,
          bool err_to_out) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addchdir_np(&fa, cwd().c_str());
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    // Output the line leaves where it is goes through a pipe, so that its paths can be mapped back.
    std::vector<Passed> passed;
    std::vector<int> child_ends;
    for (int fd : {1, 2}) {
        bool redirected = fd == 2 && err_to_out;
        for (const Redirect& r : redirs) redirected = redirected || r.fd == fd;
        int ends[2];
        if (redirected || pipe2(ends, O_CLOEXEC) != 0) continue;
        passed.push_back(Passed{fd, ends[0], {}});
        child_ends.push_back(ends[1]);
        posix_spawn_file_actions_adddup2(&fa, ends[1], fd);
    }
    for (const Redirect& r : redirs) posix_spawn_file_actions_addopen(&fa, r.fd, r.path.c_str(), r.flags, 0644);
    if (err_to_out) posix_spawn_file_actions_adddup2(&fa, 1, 2);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    char path_env[] = "PATH=/usr/bin:/bin";
    char lang_env[] = "LC_ALL=C";
    char* envp[] = {path_env, lang_env, nullptr};
    const std::string tool = tool_path(args[0]);
    pid_t pid;
    int rc = tool.empty() ? ENOENT : posix_spawn(&pid, tool.c_str(), &fa, nullptr, argv.data(), envp);
    posix_spawn_file_actions_destroy(&fa);
    for (int end : child_ends) close(end);
    if (rc != 0) {
        for (Passed& p : passed) close(p.pipe_read);
        return 127;
    }
    pass_on(passed);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return 127;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The file tools that may change what a drive holds through the paths they name; the others
// (ls, cat, md5sum, grep, echo, chmod, sync) write only through a redirection, if at all.
bool changes_named_paths(const std::string& base) {
    static const char* const kWriters[] = {"cp", "mv", "rm", "mkdir", "tar", "bzip2", "sed", "touch"};
    for (const char* w : kWriters)
        if (base == w) return true;
    return false;
}

// What a file tool does to the drives given a size (plat_mount_set_space): the files under the
// paths it names, by drive, before and after it ran. A file counts once however many of its names
// are seen, and a file that lost names gives its bytes back only when none is left (a name
// outside the paths seen keeps it). A tool runs on the host, so a drive's limit cannot stop it
// mid-way; one that added more than its drive had free has filled the drive and failed as it
// would on a full disk (what it wrote stays).
class SpaceWatch {
public:
    SpaceWatch(const std::vector<std::string>& host_paths) {
        if (!plat_mount_any_space()) return;
        const std::string root = plat_root();
        for (std::string h : host_paths) {
            if (!h.empty() && h[0] != '/') h = cwd() + "/" + h;
            if (h.compare(0, root.size(), root) != 0 || (h.size() > root.size() && h[root.size()] != '/')) continue;
            const std::string machine = h.size() == root.size() ? "/" : h.substr(root.size());
            const std::string point = plat_mount_sized_point(machine.c_str());
            if (!point.empty()) watched_.push_back({h, point});
        }
        before_ = files();
    }
    // Takes what the tool added from its drives and gives back what it removed; the drive that
    // had not the room, or "" when all had.
    std::string settle() {
        const Files after = files();
        std::map<std::string, long long> grown;
        for (const auto& [id, f] : after) {
            const auto was = before_.find(id);
            if (was != before_.end()) grown[f.point] += f.bytes - was->second.bytes;
            else if (f.links <= f.seen) grown[f.point] += f.bytes;  // new; a link to a file elsewhere costs nothing
        }
        for (const auto& [id, f] : before_)
            if (after.count(id) == 0 && f.links <= f.seen) grown[f.point] -= f.bytes;
        std::string full;
        for (const auto& [point, bytes] : grown) {
            if (bytes < 0) plat_mount_return_space(point.c_str(), (unsigned long long)-bytes);
            else if (bytes > 0 && !plat_mount_take_space(point.c_str(), (unsigned long long)bytes)) full = point;
        }
        return full;
    }

private:
    struct Watched {
        std::string host, point;
    };
    // A regular file seen: its bytes, its names and how many of them were seen, its drive.
    struct File {
        long long bytes = 0;
        unsigned long long links = 0, seen = 0;
        std::string point;
    };
    using Files = std::map<std::pair<dev_t, ino_t>, File>;

    // The regular files at or below the watched paths, links not followed, each name once.
    Files files() const {
        Files out;
        std::set<std::string> names;
        const auto note = [&](const std::string& name, const std::string& point) {
            struct stat st;
            if (!names.insert(name).second || lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
            File& f = out[{st.st_dev, st.st_ino}];
            f.bytes = (long long)st.st_size;
            f.links = (unsigned long long)st.st_nlink;
            f.seen++;
            f.point = point;
        };
        for (const Watched& w : watched_) {
            std::error_code ec;
            const fs::file_status st = fs::symlink_status(w.host, ec);
            if (ec) continue;
            if (!fs::is_directory(st)) {
                note(fs::path(w.host).lexically_normal().string(), w.point);
                continue;
            }
            for (auto it = fs::recursive_directory_iterator(w.host, fs::directory_options::skip_permission_denied, ec);
                 !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
                note(it->path().lexically_normal().string(), w.point);
        }
        return out;
    }
    std::vector<Watched> watched_;
    Files before_;
};

// mknod PATH TYPE MAJOR MINOR: the node file of the device layer; there is no host node.
int run_mknod(const std::vector<Token>& words, const std::string& line) {
    unsigned major = 0, minor = 0;
    char extra = 0;
    if (words.size() != 5 || words[1].text.empty() || words[1].text[0] != '/' ||
        (words[2].text != "c" && words[2].text != "b") ||
        sscanf(words[3].text.c_str(), "%u%c", &major, &extra) != 1 ||
        sscanf(words[4].text.c_str(), "%u%c", &minor, &extra) != 1) {
        log_line("refused", line);
        return 1;
    }
    log_line("run", line);
    return plat_mknod(words[1].text.c_str(), words[2].text[0], major, minor) == 0 ? 0 : 1;
}

// cd DIR: a machine directory (or one below the current) for the rest of the line.
int run_cd(const std::vector<Token>& words, const std::string& line) {
    std::string host;
    struct stat st;
    if (words.size() != 2 || !map_arg(words[1].text, host)) {
        log_line("refused", line);
        return 1;
    }
    if (words[1].text[0] != '/') host = cwd() + "/" + host;
    if (stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return 1;
    g_cwd = host;
    while (g_cwd.size() > 1 && g_cwd.back() == '/') g_cwd.pop_back();
    return 0;
}

// What a simulated tool printed goes where the line sends its standard output.
void write_redirected(const std::vector<Redirect>& redirs, const std::string& text) {
    for (const Redirect& r : redirs) {
        if (r.fd != 1) continue;
        FILE* f = fopen(r.path.c_str(), (r.flags & O_APPEND) ? "a" : "w");
        if (f == nullptr) return;
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
}

// Runs one simple command given as tokens [b, e).
int run_simple(const std::vector<Token>& t, size_t b, size_t e, const std::string& line) {
    std::vector<Token> words;
    std::vector<Redirect> redirs;
    bool err_to_out = false;
    for (size_t k = b; k < e; k++) {
        Tok kind = t[k].kind;
        if (kind == Tok::Word) { words.push_back(t[k]); continue; }
        if (kind == Tok::ErrToOut) { err_to_out = true; continue; }
        if (k + 1 >= e || t[k + 1].kind != Tok::Word) return 2;  // syntax error
        std::string target;
        const std::string& to = t[k + 1].text;
        const bool after_cd = cwd() != plat_root();
        bool mapped = map_arg(to, target);
        // Relative targets would land in the root's top: only machine paths are accepted, or a
        // name relative to the directory a "cd" of the line went to.
        if (mapped && !to.empty() && to[0] != '/') {
            mapped = after_cd;
            target = cwd() + "/" + to;
        }
        if (!mapped) {
            if (to != "/dev/null") {
                log_line("refused", line);
                return 1;
            }
        }
        int fd = (kind == Tok::In) ? 0 : (kind == Tok::ErrOut || kind == Tok::ErrAppend) ? 2 : 1;
        int flags = kind == Tok::In ? O_RDONLY
                    : (kind == Tok::Append || kind == Tok::ErrAppend) ? O_WRONLY | O_CREAT | O_APPEND
                                                                      : O_WRONLY | O_CREAT | O_TRUNC;
        if (t[k + 1].text == "/dev/null") target = "/dev/null";
        redirs.push_back({fd, target, flags});
        k++;
    }
    if (words.empty()) return 0;
    std::string cmd = words[0].text;
    std::string base = cmd.substr(cmd.rfind('/') + 1);
    if (base == "mknod" && redirs.empty()) return run_mknod(words, line);
    if (base == "cd") return run_cd(words, line);
    if (!allowed(cmd)) {
        log_line("recorded", line);
        // Mounting is emulated on the machine's mount table; the rest only succeeds.
        std::vector<const char*> argv;
        for (const Token& w : words) argv.push_back(w.text.c_str());
        std::string printed;
        int wifi = plat_wifi_run((int)argv.size(), argv.data(), printed);
        if (wifi >= 0) return write_redirected(redirs, printed), wifi;
        int status = plat_mount_run((int)argv.size(), argv.data());
        return status < 0 ? 0 : status;
    }
    if (base == "sync" && words.size() == 1 && redirs.empty()) {
        log_line("run", line);
        sync();  // the machine's disks only (see plat_fs.cpp)
        return 0;
    }
    std::vector<std::string> args{base};
    if (base == "sed") args.push_back("--sandbox");  // no w, r or e commands inside scripts
    // Text arguments that are not paths: echo's words, sed's script, grep's pattern and
    // chmod's mode (the first operand, unless given with -e or -f).
    bool first_operand_is_text = base == "sed" || base == "grep" || base == "chmod";
    bool next_is_text = false;
    for (size_t k = 1; k < words.size(); k++) {
        const Token& w = words[k];
        if (base == "echo" || next_is_text) {
            args.push_back(w.text);
            next_is_text = false;
            continue;
        }
        if ((base == "sed" || base == "grep") && (w.text == "-e" || w.text == "-f")) {
            first_operand_is_text = false;
            args.push_back(w.text);
            next_is_text = w.text == "-e";
            continue;
        }
        if (!w.text.empty() && w.text[0] != '-' && first_operand_is_text) {
            first_operand_is_text = false;
            args.push_back(w.text);
            continue;
        }
        std::string mapped;
        size_t eq = w.text.find("=/");
        if (w.text[0] == '-' && eq != std::string::npos) {
            if (!map_arg(w.text.substr(eq + 1), mapped)) { log_line("refused", line); return 1; }
            args.push_back(w.text.substr(0, eq + 1) + mapped);
            continue;
        }
        if (!map_arg(w.text, mapped)) {
            log_line("refused", line);
            return 1;
        }
        size_t first = args.size();
        expand(mapped, w.glob, args);
        for (size_t k = first; k < args.size(); k++) {
            if (!confined(args[k])) {
                log_line("refused", line);
                return 1;
            }
        }
    }
    log_line("run", line);
    std::vector<std::string> named;
    if (changes_named_paths(base)) named.assign(args.begin() + 1, args.end());
    for (const Redirect& r : redirs)
        if (r.fd != 0 && r.path != "/dev/null") named.push_back(r.path);
    SpaceWatch space(named);
    const int status = spawn(args, redirs, err_to_out);
    const std::string full = space.settle();
    if (full.empty()) return status;
    fprintf(stderr, "%s: No space left on device (%s is full)\n", base.c_str(), full.c_str());
    return status != 0 ? status : 1;
}
}  // namespace

int plat_shell_run(const char* line_c) {
    std::string line = line_c ? line_c : "";
    g_cwd.clear();
    std::vector<Token> toks;
    if (!tokenize(line, toks)) {
        log_line("recorded", line);
        return 0;
    }
    int status = 0;
    Tok joiner = Tok::Seq;
    size_t b = 0;
    for (size_t k = 0; k <= toks.size(); k++) {
        bool end = k == toks.size();
        if (!end && toks[k].kind != Tok::Seq && toks[k].kind != Tok::And && toks[k].kind != Tok::Or)
            continue;
        bool run = joiner == Tok::Seq || (joiner == Tok::And && status == 0) ||
                   (joiner == Tok::Or && status != 0);
        if (run && k > b) status = run_simple(toks, b, k, line);
        if (!end) joiner = toks[k].kind;
        b = k + 1;
    }
    return status;
}
