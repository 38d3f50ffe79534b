/*
 * Gives each test a private directory that stands in for the machine's file system, and removes it
 * with the object. Machine paths are appended to that directory, so they start with a slash. Build
 * files are brought in as hard links, or as copies where linking fails. Output capture is
 * separate: it points a descriptor at a temporary file and reads that back at the end.
 */
#include "support/test_root.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/egl/shader_cache.h"
#include "platform/host/plat_fs.h"

namespace fs = std::filesystem;

TestRoot::TestRoot() {
    char tmpl[] = "/tmp/kvod-root-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) abort();
    dir_ = tmpl;
    // The root is set first because the two calls after it take no path and work on the current
    // root.
    plat_set_root(dir_.c_str());
    plat_prepare_root();
    plat_egl_keep_cache_in_root();
}

TestRoot::~TestRoot() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

std::string TestRoot::host(const std::string& machine_path) const { return dir_ + machine_path; }

void TestRoot::write(const std::string& machine_path, const std::string& bytes) const {
    fs::path p = host(machine_path);
    fs::create_directories(p.parent_path());
    // Written beside and renamed over: a machine thread reading the file meanwhile sees the old
    // bytes or the new ones, never a missing or half-written file.
    // A short name of its own: the file's name may already be as long as names can be.
    static std::atomic<unsigned> written{0};
    // The counter gives simultaneous writers different names; staying in the target's directory
    // keeps the rename within one file system.
    const fs::path part = p.parent_path() / (".kvod-write-" + std::to_string(written++));
    std::ofstream(part, std::ios::binary | std::ios::trunc) << bytes;
    fs::rename(part, p);
}

void place_build_tree(const std::string& from, const std::string& to) {
    fs::create_directories(fs::path(to).parent_path());
    std::error_code ec;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::create_hard_links, ec);
    if (!ec) return;
    // A failed link run may leave part of the tree, and the plain copy would stop at files that
    // already exist.
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

bool place_test_fonts(const std::string& dir, const std::string& files) {
    fs::create_directories(dir);
    std::istringstream names(files);
    for (std::string name; names >> name;) {
        const fs::path from = fs::path(KVOD_TEST_FONTS) / name, to = fs::path(dir) / name;
        std::error_code ec;
        // Neither linking nor copying here overwrites an existing name.
        fs::remove(to, ec);
        fs::create_hard_link(from, to, ec);
        if (ec && !fs::copy_file(from, to, ec)) return false;
    }
    return true;
}

std::string read_host_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string TestRoot::read(const std::string& machine_path) const { return read_host_file(host(machine_path)); }

bool TestRoot::exists(const std::string& machine_path) const { return fs::exists(host(machine_path)); }

CaptureFd::CaptureFd(int fd) : fd_(fd) {
    char tmpl[] = "/tmp/kvod-capture-XXXXXX";
    int tmp = mkstemp(tmpl);
    path_ = tmpl;
    // Flushes text buffered earlier, so that it goes to the old destination and not into the
    // capture.
    fflush(nullptr);
    saved_ = dup(fd_);
    dup2(tmp, fd_);
    close(tmp);
}

CaptureFd::~CaptureFd() { finish(); }

std::string CaptureFd::finish() {
    // Only the first call returns the bytes; the destructor's call then does nothing.
    if (done_) return "";
    done_ = true;
    // Buffered output must reach the file before the descriptor is switched back.
    fflush(nullptr);
    dup2(saved_, fd_);
    close(saved_);
    std::string bytes = read_host_file(path_);
    unlink(path_.c_str());
    return bytes;
}
