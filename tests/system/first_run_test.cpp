// scripts/run as a new user runs it on the demo machine (the root tools/make-demo-root made for
// the test run, copied to a folder of the test's): the terminal shows the ready line and how kvod
// ended with the number of error lines in its log (the debug output goes to the root's log; a clean
// start has none), its pictures land under that root, and a stop for the script stops kvod and its
// peer together.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/peers/peer_common.h"
#include "support/test_root.h"
#include "system/kvod_process.h"

namespace fs = std::filesystem;

namespace {
pid_t start_run(const std::vector<std::string>& args, const std::string& out) {
    std::vector<std::string> all = {std::string(KVOD_SOURCE_DIR) + "/scripts/run"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_text = {"KVOD_BUILD_DIR=" + fs::path(KVOD_BINARY).parent_path().string()};
    for (char** e = environ; *e; ++e)
        if (strncmp(*e, "KVOD_BUILD_DIR=", 15) != 0) env_text.push_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

int finish(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// What a command line prints on its standard output.
std::string command_output(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// Processes whose command line names the root: kvod or its peer left behind.
int processes_naming(const std::string& root) {
    int n = 0;
    if (DIR* d = opendir("/proc")) {
        while (dirent* e = readdir(d)) {
            if (!isdigit((unsigned char)e->d_name[0])) continue;
            std::string cmd = read_host_file(std::string("/proc/") + e->d_name + "/cmdline");
            if (cmd.find(root) != std::string::npos && cmd.find("scripts/run") == std::string::npos) n++;
        }
        closedir(d);
    }
    return n;
}
}  // namespace

TEST(FirstRun, TheDemoRootRunsCleanAndAStopReachesKvodAndItsPeer) {
    char tmpl[] = "/tmp/kvod-first-run-XXXXXX";
    const std::string root = std::string(mkdtemp(tmpl)) + "/machine", out = root + ".out";
    ASSERT_TRUE(copy_demo_root(root));
    pid_t run = start_run({"--root", root, "--run-for", "20"}, out);
    ASSERT_GT(run, 0);
    EXPECT_EQ(finish(run), 0) << read_host_file(out);
    // Two plain lines: ready, and how kvod ended with the count of the log's error lines.
    const std::string said = read_host_file(out), log = read_host_file(root + "/var/log/kvod.log");
    std::istringstream lines(said);
    std::string ready, ended, more;
    std::getline(lines, ready);
    std::getline(lines, ended);
    EXPECT_FALSE(std::getline(lines, more)) << said;
    EXPECT_EQ(ready.rfind("ready: machine root " + root + ", pid ", 0), 0u) << said;
    // A clean first start reports no failure: its traces, its own defaults and the stop are no errors.
    EXPECT_EQ(error_lines(log), std::vector<std::string>{});
    EXPECT_EQ(ended, "kvod: ended normally (status 0); 0 error lines in its log " + root + "/var/log/kvod.log")
        << said;
    EXPECT_NE(log.find("enter main loop"), std::string::npos);
    // The demo root holds every file the machine reads as it starts the 3-D skin.
    EXPECT_NE(log.find("switch to 3th vga"), std::string::npos);
    EXPECT_EQ(missing_file_lines(log), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(root + "/snapshots/tv-0001.png"));
    EXPECT_TRUE(fs::exists(root + "/snapshots/touch-0001.png"));
    EXPECT_NE(read_host_file(root + "/var/log/peers.log").find("front panel <- A0"), std::string::npos);
    // A quiet room's log stays quiet: the public play's items (one each 2 s) and the idle page's
    // icon switches write no lines of their own, so from the main loop's entry to the stop the
    // log holds only the few lines of the services that start, fewer than the run's seconds.
    const size_t loop = log.find("enter main loop"), stop = log.find("catch signal signo = 15");
    ASSERT_NE(loop, std::string::npos);
    ASSERT_NE(stop, std::string::npos);
    EXPECT_LT(std::count(log.begin() + (long)loop, log.begin() + (long)stop, '\n'), 20)
        << log.substr(loop, stop - loop);
    // The README's reset code after scripts/run: tools/reset-code answers with the machine's own
    // build (its service key), the one scripts/run was given.
    const std::string code = command_output(std::string("'") + KVOD_RESET_CODE_BINARY + "' 123456789 42");
    EXPECT_EQ(code.size(), 7u) << code;  // six digits and a newline
    EXPECT_EQ(command_output("env -u BUILD KVOD_BUILD_DIR='" + fs::path(KVOD_BINARY).parent_path().string() + "' '" +
                             KVOD_SOURCE_DIR + "/tools/reset-code' 123456789 42"),
              code);

    // Again on the same root, stopped from outside: kvod shuts down and the peer goes with it; the
    // count is of this run's lines, appended to the log. A settings file's temporary that a kill
    // left is cleared as the machine starts, which is no failure.
    const size_t logged_before = log.size();
    const std::string stale = root + "/mnt/vod_tolm/basicsetting123456789.dat.tmp4242";
    std::ofstream(stale) << "left by a kill";
    run = start_run({"--root", root}, out);
    ASSERT_GT(run, 0);
    ASSERT_TRUE(peer_wait_until([&] { return read_host_file(out).find("ready: ") != std::string::npos; },
                                60000))
        << read_host_file(out);
    kill(run, SIGTERM);
    EXPECT_EQ(finish(run), 0) << read_host_file(out);
    const std::string again = read_host_file(root + "/var/log/kvod.log").substr(logged_before);
    EXPECT_EQ(error_lines(again), std::vector<std::string>{});
    EXPECT_NE(again.find("removed stale /mnt/vod_tolm/basicsetting123456789.dat.tmp4242"), std::string::npos) << again;
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_NE(read_host_file(out).find("kvod: ended normally (status 0); 0 error lines in its log "), std::string::npos)
        << read_host_file(out);
    EXPECT_TRUE(fs::exists(root + "/snapshots/tv-0002.png"));  // kvod's own shutdown picture
    EXPECT_EQ(processes_naming(root), 0);
    EXPECT_FALSE(fs::exists(root + "/dev/ttyS2"));
    fs::remove_all(fs::path(root).parent_path());
}

// A mistyped root is refused before anything is built or made, as kvod refuses it.
TEST(FirstRun, ARootWhoseParentIsMissingIsRefused) {
    char tmpl[] = "/tmp/kvod-first-run-XXXXXX";
    const std::string dir = mkdtemp(tmpl), out = dir + "/run.out";
    const pid_t run = start_run({"--root", dir + "/no/such/machine"}, out);
    ASSERT_GT(run, 0);
    EXPECT_EQ(finish(run), 2);
    EXPECT_NE(read_host_file(out).find("parent folder " + dir + "/no/such does not exist"), std::string::npos)
        << read_host_file(out);
    EXPECT_FALSE(fs::exists(dir + "/no"));
    fs::remove_all(dir);
}

// A new user's first command: scripts/run --help prints the script's own options, kvod's and
// the README's pointers at once. Nothing is installed, built or made: the tools the set-up would
// call are stand-ins here that leave a mark and fail.
TEST(FirstRun, HelpAnswersAtOnceAndSetsNothingUp) {
    char tmpl[] = "/tmp/kvod-first-run-XXXXXX";
    const std::string dir = mkdtemp(tmpl), tools = dir + "/bin", marks = dir + "/called";
    fs::create_directories(tools);
    for (const char* tool : {"cmake", "ninja", "apt-get", "sudo", "npm", "ccache"}) {
        const std::string path = tools + "/" + tool;
        std::ofstream(path) << "#!/bin/sh\necho " << tool << " >> '" << marks << "'\nexit 1\n";
        fs::permissions(path, fs::perms::owner_all);
    }
    const auto start = std::chrono::steady_clock::now();
    const std::string said = command_output("cd '" + dir + "' && env -u KVOD_BUILD_DIR PATH='" + tools +
                                            ":/usr/bin:/bin' timeout 60 '" + KVOD_SOURCE_DIR +
                                            "/scripts/run' --root '" + dir + "/machine' --help 2>&1; echo \"status $?\"");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const char* text : {"usage: scripts/run [--verbose]", "--verbose", "kvod [--root DIR]", "--disk-space",
                             "docs/running.md", "docs/testing.md", "README.md", "status 0"})
        EXPECT_NE(said.find(text), std::string::npos) << text << "\n" << said;
    EXPECT_FALSE(fs::exists(marks)) << read_host_file(marks);
    EXPECT_FALSE(fs::exists(dir + "/machine"));
    EXPECT_LT(seconds, 5.0);
    fs::remove_all(dir);
}

// The count of error lines scripts/run ends with (tools/error-count): every line marked as a
// failure, and a marked count of a repeated failure as the copies it stands for, so that a storm
// the log folded is counted whole; lines not marked are no failures.
TEST(FirstRun, TheErrorCountCountsEveryFailureTheLogReports) {
    struct Case {
        const char* name;
        std::string log;
        const char* count;
    } cases[] = {
        {"none", "[f.cpp] 1 (fn): ready\n", "0"},
        {"two failures", "error: [f.cpp] 2 (fn): no disc\nerror: [f.cpp] 3 (fn): no room\n", "2"},
        {"a storm folded", "error: [f.cpp] 2 (fn): no disc\nerror: repeated 14 times in 1.2 s: [f.cpp] 2 (fn): no disc\n", "15"},
        {"one copy counted", "error: [f.cpp] 2 (fn): no disc\nerror: repeated 1 time in 0.0 s: [f.cpp] 2 (fn): no disc\n", "2"},
        {"a count of lines that are no failures", "[f.cpp] 4 (fn): song\nrepeated 40 times in 3.0 s: [f.cpp] 4 (fn): song\n", "0"},
        {"a marked line that says repeated", "error: [f.cpp] 5 (fn): repeated 3 times in a row\n", "1"},
    };
    char tmpl[] = "/tmp/kvod-error-count-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    for (const Case& c : cases) {
        std::ofstream(dir + "/kvod.log") << c.log;
        EXPECT_EQ(command_output("'" + std::string(KVOD_SOURCE_DIR) + "/tools/error-count' < '" + dir + "/kvod.log'"),
                  std::string(c.count) + "\n")
            << c.name;
    }
    fs::remove_all(dir);
}
