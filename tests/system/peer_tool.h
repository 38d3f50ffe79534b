// kvod-peer beside a kvod process under the same root: the remote's keys go by name into its
// FIFO, and its standard output is kept in a file.
#pragma once
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/peers/peer_common.h"
#include "support/test_root.h"

// kvod-peer under a root, its standard output in a file.
class PeerTool {
public:
    // extra: more of the tool's options ("--cloud-list FILE", say).
    explicit PeerTool(const std::string& root, const std::vector<std::string>& extra = {})
        : log_(root + ".peer.log"), fifo_(root + "/var/run/peer.fifo") {
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::string bin = KVOD_PEER_BINARY;
        std::vector<std::string> args = {bin, "--root", root};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, bin.c_str(), &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        ready_ = pid_ > 0 &&
                 peer_wait_until([&] { return std::filesystem::exists(fifo_) && std::filesystem::is_symlink(root + "/dev/ttyS2"); }, 10000);
    }
    ~PeerTool() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        std::filesystem::remove(log_);
    }
    bool ready() const { return ready_; }
    void say(const std::string& line) const { std::ofstream(fifo_) << line << "\n"; }
    std::string log() const { return read_host_file(log_); }

private:
    std::string log_, fifo_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

