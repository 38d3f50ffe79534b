// A fresh machine root in a temporary directory for each test, and small file helpers that
// speak machine paths.
#pragma once
#include <string>

// A host file's bytes, whole; empty when it cannot be read.
std::string read_host_file(const std::string& path);

class TestRoot {
public:
    TestRoot();
    ~TestRoot();
    TestRoot(const TestRoot&) = delete;
    TestRoot& operator=(const TestRoot&) = delete;

    const std::string& dir() const { return dir_; }
    // Host path of a machine path.
    std::string host(const std::string& machine_path) const;
    // Writes a file at a machine path, making its directories; an existing file is replaced at once,
    // not written through (it may be a hard link to the build's files).
    void write(const std::string& machine_path, const std::string& bytes) const;
    // Reads a machine file whole; empty when missing.
    std::string read(const std::string& machine_path) const;
    bool exists(const std::string& machine_path) const;

private:
    std::string dir_;
};

// Places a read-only tree of the build (the generated skins) at a host path inside a machine root
// as real files: the machine's file access stays inside its root and refuses a symbolic link
// leading out of it. Hard links keep this fast; a copy serves across file systems. The files are
// the build's own, so tests replace them (TestRoot::write does) and never write into them.
void place_build_tree(const std::string& from, const std::string& to);
// The named font files of the build's generator (files: names split by spaces), which the build
// makes once, placed in dir the same way; a file already there is replaced, never written into.
// False when one is missing.
bool place_test_fonts(const std::string& dir, const std::string& files);

// Everything a file descriptor receives while the object lives (stdout or stderr).
class CaptureFd {
public:
    explicit CaptureFd(int fd);
    ~CaptureFd();
    std::string finish();

private:
    int fd_, saved_;
    std::string path_;
    bool done_ = false;
};
