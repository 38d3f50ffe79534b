#include "system/kvod_process.h"

#include "platform/display/plat_png.h"
#include "platform/peers/peer_common.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

std::string kvod_binary() { return KVOD_BINARY; }

namespace {
// The room of drives a test gives no size: drive 1, the data disk, 200 GB free of 1 TB; the
// others (sticks and second disks) 8 GB free of a 16 GB stick's 14 648 MB.
constexpr const char* kRoomyDataDisk = ":204800:1048576";
constexpr const char* kOtherDrive = ":8192:14648";
constexpr int kDrivePoints = 9;  // /mnt/net1 ... /mnt/net9
}  // namespace

::testing::AssertionResult in_order(const std::string& log, const std::vector<std::string>& texts) {
    size_t at = 0;
    for (const std::string& t : texts) {
        size_t found = log.find(t, at);
        if (found == std::string::npos) return ::testing::AssertionFailure() << "missing or out of order: " << t;
        at = found + t.size();
    }
    return ::testing::AssertionSuccess();
}

bool wait_for_file(const std::string& path, int timeout_ms) {
    return peer_wait_until([&] { return std::filesystem::exists(path); }, timeout_ms);
}

KvodProcess::KvodProcess(const std::vector<std::string>& args) : KvodProcess(kvod_binary(), args) {}

KvodProcess::KvodProcess(const std::string& binary, const std::vector<std::string>& args) {
    char tmpl[] = "/tmp/kvod-run-XXXXXX";
    scratch_ = mkdtemp(tmpl);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addchdir_np(&fa, scratch_.c_str());
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    std::string out = scratch_ + "/../" + fs::path(scratch_).filename().string() + ".out";
    std::string err = scratch_ + "/../" + fs::path(scratch_).filename().string() + ".err";
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string bin = binary;
    std::vector<char*> argv{bin.data()};
    // The machine keeps its traces: the tests follow its items by them.
    std::vector<std::string> copy = {"--trace"};
    // Every drive has a size of its own, never the host's free space: a machine whose test gives
    // a drive none has room on it for downloads, recordings and copies however full the host's
    // disk is.
    for (int n = 1; n <= kDrivePoints; n++) {
        const std::string point = "/mnt/net" + std::to_string(n);
        bool sized = false;
        for (size_t i = 0; i + 1 < args.size(); i++)
            sized = sized || (args[i] == "--disk-space" && args[i + 1].rfind(point + ":", 0) == 0);
        if (!sized) copy.insert(copy.end(), {"--disk-space", point + (n == 1 ? kRoomyDataDisk : kOtherDrive)});
    }
    copy.insert(copy.end(), args.begin(), args.end());
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Threads still running at exit make leak reports noise, not findings, for this process.
    // A fresh home (its cache folder not made yet) and temporary directory of its own: what
    // appears there was written outside the machine root. The caller's own settings of where
    // caches go are not passed on.
    fs::create_directories(scratch_ + ".home");
    fs::create_directories(scratch_ + ".tmp");
    std::vector<std::string> env_store;
    for (char** e = environ; *e; ++e) {
        std::string v(*e);
        bool own = false;
        for (const char* name : {"ASAN_OPTIONS=", "HOME=", "TMPDIR=", "XDG_CACHE_HOME=", "MESA_"})
            own = own || v.rfind(name, 0) == 0;
        if (!own) env_store.push_back(v);
    }
    env_store.push_back("ASAN_OPTIONS=detect_leaks=0");
    env_store.push_back("HOME=" + scratch_ + ".home");
    env_store.push_back("XDG_CACHE_HOME=" + scratch_ + ".home/.cache");
    env_store.push_back("TMPDIR=" + scratch_ + ".tmp");
    std::vector<char*> envp;
    for (std::string& e : env_store) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, bin.c_str(), &fa, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
}

// With KVOD_KEEP_FAILED=DIR, a failed test's kvod log and snapshots are kept in a new folder of
// DIR named for the test (the run's scratch files go with it otherwise).
static void keep_if_failed(const std::string& scratch) {
    const char* dir = getenv("KVOD_KEEP_FAILED");
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (dir == nullptr || info == nullptr || (!info->result()->Failed() && getenv("KVOD_KEEP_ALL") == nullptr)) return;
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    const std::string to = std::string(dir) + "/" + name + "-" + fs::path(scratch).filename().string();
    std::error_code ec;
    fs::create_directories(to, ec);
    fs::copy(scratch + ".err", to + "/kvod.err", ec);
    fs::copy(scratch + ".out", to + "/kvod.out", ec);
    fs::copy(scratch + "/snaps", to + "/snaps", fs::copy_options::recursive, ec);
}

KvodProcess::~KvodProcess() {
    if (pid_ > 0 && status_ < 0) {
        kill(pid_, SIGKILL);
        wait();
    }
    keep_if_failed(scratch_);
    std::error_code ec;
    fs::remove_all(scratch_, ec);
    fs::remove(scratch_ + ".out", ec);
    fs::remove(scratch_ + ".err", ec);
    fs::remove_all(scratch_ + ".home", ec);
    fs::remove_all(scratch_ + ".tmp", ec);
}

std::vector<std::string> KvodProcess::written_outside() const {
    std::vector<std::string> found;
    for (const std::string& dir : {scratch_ + ".home", scratch_ + ".tmp"}) {
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(dir, ec)) found.push_back(e.path().string());
    }
    return found;
}

int KvodProcess::wait() {
    if (status_ >= 0 || pid_ <= 0) return status_;
    int st = 0;
    while (wait4(pid_, &st, 0, &usage_) < 0) {
    }
    status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return status_;
}

bool KvodProcess::wait_for_log(const std::string& text, int timeout_ms) { return wait_log(0, text, timeout_ms); }

bool KvodProcess::wait_log(size_t from, const std::string& text, int ms) const {
    return peer_wait_until([&] { return err().find(text, from) != std::string::npos; }, ms);
}

std::string KvodProcess::since(size_t from) const {
    const std::string all = err();
    return from < all.size() ? all.substr(from) : "";
}

bool KvodProcess::demo_idle(int ms) const {
    return wait_log(0, "IR_KEY = 0x70,", ms) && public_play(ms);
}

bool KvodProcess::public_play(int ms) const { return wait_log(0, ", F9_Flag = 1, OrderSongCount = ", ms); }

// Only a process not yet reaped: once waited for, its number may already be another's (pids are
// reused quickly on a busy host), and a stray SIGUSR1 ends a process that has no handler for it.
void KvodProcess::signal(int signo) {
    if (pid_ > 0 && status_ < 0) kill(pid_, signo);
}

namespace {
// utime + stime of a /proc stat file, in seconds.
double stat_cpu_seconds(const std::string& stat) {
    if (stat.empty()) return 0;
    // Fields after the command name in parentheses; utime and stime are the 12th and 13th.
    std::istringstream in(stat.substr(stat.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 1; i <= 13 && in >> field; i++) {
        if (i == 12) utime = std::stoull(field);
        if (i == 13) stime = std::stoull(field);
    }
    return (double)(utime + stime) / (double)sysconf(_SC_CLK_TCK);
}
}  // namespace

double KvodProcess::cpu_seconds() const {
    return stat_cpu_seconds(read_host_file("/proc/" + std::to_string(pid_) + "/stat"));
}

std::vector<std::pair<int, double>> KvodProcess::thread_cpu_seconds() const {
    std::vector<std::pair<int, double>> threads;
    const std::string tasks = "/proc/" + std::to_string(pid_) + "/task";
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(tasks, ec)) {
        const std::string tid = e.path().filename();
        threads.push_back({std::stoi(tid), stat_cpu_seconds(read_host_file(tasks + "/" + tid + "/stat"))});
    }
    return threads;
}

std::vector<std::pair<int, std::string>> KvodProcess::thread_names() const {
    std::vector<std::pair<int, std::string>> threads;
    const std::string tasks = "/proc/" + std::to_string(pid_) + "/task";
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(tasks, ec)) {
        const std::string tid = e.path().filename();
        std::string name = read_host_file(tasks + "/" + tid + "/comm");
        if (name.empty()) continue;  // ended meanwhile
        if (name.back() == '\n') name.pop_back();
        threads.push_back({std::stoi(tid), name});
    }
    return threads;
}

std::string KvodProcess::out() const { return read_host_file(scratch_ + ".out"); }
std::string KvodProcess::err() const {
    std::lock_guard<std::mutex> hold(err_lock_);
    const int fd = open((scratch_ + ".err").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return err_read_;
    struct stat st {};
    if (fstat(fd, &st) == 0 && (size_t)st.st_size < err_read_.size()) err_read_.clear();  // not the same file
    char buf[1 << 16];
    for (ssize_t n; (n = pread(fd, buf, sizeof buf, (off_t)err_read_.size())) > 0;) err_read_.append(buf, (size_t)n);
    close(fd);
    return err_read_;
}

bool shows_a_picture(const std::string& png) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    if (plat_png_read(png.c_str(), &w, &h, &px) != 0 || px.empty()) return false;
    for (uint32_t p : px)
        if (p != px[0]) return true;
    return false;
}

::testing::AssertionResult no_fault_in(const std::string& log) {
    for (const char* mark : {"runtime error", "AddressSanitizer", "LeakSanitizer", "SEGV"}) {
        const size_t at = log.find(mark);
        if (at != std::string::npos)
            return ::testing::AssertionFailure() << mark << " in\n" << log.substr(at > 4000 ? at - 4000 : 0, 8000);
    }
    return ::testing::AssertionSuccess();
}

std::string demo_root() { return KVOD_DEMO_ROOT; }

std::string demo_songs_command(const std::string& root) {
    const std::string to = "'" + root + "'";
    return "cd '" + demo_root() + "' && mkdir -p " + to + "/mnt/vod_tolm " + to + "/tmp && cp -a mnt/net1 " + to +
           "/mnt/ && cp -a mnt/vod_tolm/collection mnt/vod_tolm/effect mnt/vod_tolm/scene_audio " + to +
           "/mnt/vod_tolm/ && find mnt/vod_tolm -maxdepth 1 -type f -exec cp -a {} " + to +
           "/mnt/vod_tolm/ ';' && cp -a tmp/mount_count " + to + "/tmp/";
}

std::vector<std::string> missing_file_lines(const std::string& output) {
    static const char* const kMissing[] = {"open error", "] fail !!", "failue", "No such file or directory"};
    std::vector<std::string> out;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        for (const char* m : kMissing)
            if (line.find(m) != std::string::npos) {
                out.push_back(line);
                break;
            }
    return out;
}

std::vector<std::string> error_lines(const std::string& log) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("error: ", 0) == 0) out.push_back(line);
    return out;
}

bool copy_demo_root(const std::string& to) {
    const std::string from = "'" + demo_root() + "'", at = "'" + to + "'";
    // Everything but mnt/vod_tolm/vexo and mnt/vod_tolm/font copied, those two linked.
    const std::string copy = "mkdir -p " + at + "/mnt/vod_tolm && cd " + from + " && cp -a $(ls -A | grep -vx mnt) " + at +
                             "/ && cd mnt && cp -a $(ls -A | grep -vx vod_tolm) " + at +
                             "/mnt/ && cd vod_tolm && cp -a --sparse=always $(ls -A | grep -vx 'vexo\\|font') " + at +
                             "/mnt/vod_tolm/ && cp -al vexo font " + at + "/mnt/vod_tolm/";
    return system(copy.c_str()) == 0;
}

void choose_classic_skin(const std::string& root, unsigned char skin, char language) {
    // Language, three switches, the screen saver's 3 minutes and 5 seconds, the skin, the volume
    // switch, ChangeIR, Bill, max volume 'F', IR type 1, two song counts, L59 0, no hot songs.
    const char record[20] = {language, '0', '0', '1', '1', 3, 5, (char)skin, '1', '0', '0', 'F', 1, 2, 0, 0, 0, 0, 0, 0};
    std::ofstream(root + "/mnt/vod_tolm/setup123456789.dat", std::ios::binary).write(record, sizeof record);
}

DemoRootCopy::DemoRootCopy(bool classic) {
    char tmpl[] = "/tmp/kvod-demo-XXXXXX";
    dir = mkdtemp(tmpl);
    root = dir + "/machine";
    copied = copy_demo_root(root);
    if (copied && classic) choose_classic_skin(root);
}

DemoRootCopy::~DemoRootCopy() { std::filesystem::remove_all(dir); }

::testing::AssertionResult set_basic_setting(const std::string& root, size_t size, size_t offset, char value) {
    namespace fs = std::filesystem;
    for (const auto& e : fs::directory_iterator(root + "/mnt/vod_tolm")) {
        if (e.path().filename().string().rfind("basicsetting", 0) != 0) continue;
        std::string bytes = read_host_file(e.path().string());
        if (bytes.size() != size || offset >= size)
            return ::testing::AssertionFailure() << e.path() << " holds " << bytes.size() << " bytes";
        bytes[offset] = value;
        fs::remove(e.path());
        std::ofstream(e.path(), std::ios::binary) << bytes;
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no basic settings written";
}
