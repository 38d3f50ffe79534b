// Runs the kvod executable as its own process in a scratch directory, with its output in files.
#pragma once
#include "support/test_root.h"
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <utility>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

class KvodProcess {
public:
    // Starts kvod with the arguments in a fresh scratch directory (its working directory), its log
    // at the trace level (kvod --trace), its data disk 200 GB free of 1 TB and drives 2 to 9 8 GB
    // free of 14 648 MB, each unless the arguments give it a size (kvod --disk-space /mnt/netN:...).
    explicit KvodProcess(const std::vector<std::string>& args);
    // The same with another build of kvod.
    KvodProcess(const std::string& binary, const std::vector<std::string>& args);
    ~KvodProcess();

    // Waits for the end; returns the exit status (or 128 + signal).
    int wait();
    // Waits until stderr contains text, up to timeout_ms; true when seen.
    bool wait_for_log(const std::string& text, int timeout_ms);
    void signal(int signo);
    // The process id while it runs (-1 when it could not start).
    pid_t pid() const { return pid_; }
    // Processor seconds (user + system) the running process has used so far.
    double cpu_seconds() const;
    // The same for each of its threads now running, by thread id.
    std::vector<std::pair<int, double>> thread_cpu_seconds() const;
    // The name of each of its threads now running (/proc/PID/task/TID/comm), by thread id.
    std::vector<std::pair<int, std::string>> thread_names() const;

    // Files and directories the run made in its own HOME and TMPDIR (fresh for each run).
    std::vector<std::string> written_outside() const;

    std::string out() const;
    // What the process wrote on stderr so far. The file only grows: each call reads only what
    // came since the one before, so a wait that looks at the log often stays cheap.
    std::string err() const;
    const std::string& scratch() const { return scratch_; }
    const struct rusage& usage() const { return usage_; }
    // Marks on stderr: how much of it there is now, a wait (up to ms) for text after a mark, and
    // what came after a mark.
    size_t log_size() const { return err().size(); }
    bool wait_log(size_t from, const std::string& text, int ms = 30000) const;
    std::string since(size_t from) const;
    // The demo machine's public play runs and the machine took its own start-up key (within ms).
    bool demo_idle(int ms = 90000) const;
    // The demo machine's public play runs (within ms): a machine that has run before posts no
    // start-up key, so this alone says it is idle.
    bool public_play(int ms = 90000) const;

private:
    std::string scratch_;
    pid_t pid_ = -1;
    int status_ = -1;
    struct rusage usage_ {};
    mutable std::mutex err_lock_;  // guards err_read_: a test may read the log from two threads
    mutable std::string err_read_;
};

std::string kvod_binary();
// The demo machine root of the test run (tools/make-demo-root, made once into the build tree
// by the tests' demo_root fixture; the tests that read it require that fixture).
std::string demo_root();
// The shell command that copies the demo machine's songs into a root: what the demo's song
// script makes (clips, catalogue lists, play log, favourites, public-play list, drive count).
std::string demo_songs_command(const std::string& root);
// A copy of the whole demo root at to (a new folder) for one test's machine: the skins' pictures
// and the fonts, which the machine only reads, linked; the rest, which it writes, copied. A new
// machine on it starts the 3-D skin. False when a copy failed.
bool copy_demo_root(const std::string& to);
// The setup record a new machine writes, with the first classic skin chosen, into a root that
// has none: its machine starts the classic skin although the 3-D skin is there. skin 1 chooses
// the second classic skin; language is the record's language byte ('0' simplified, '1'
// traditional, '2' English).
void choose_classic_skin(const std::string& root, unsigned char skin = 0, char language = '0');
// A copy of the demo root (copy_demo_root) as root in a new folder, removed with the object: it
// is declared before the machine that runs on it. classic: choose_classic_skin too.
struct DemoRootCopy {
    explicit DemoRootCopy(bool classic = false);
    ~DemoRootCopy();
    DemoRootCopy(const DemoRootCopy&) = delete;
    DemoRootCopy& operator=(const DemoRootCopy&) = delete;
    std::string dir, root;
    bool copied;
};
// The lines of kvod's output that report a file the machine reads as missing: a picture, a pack,
// a skin's coordinate file.
std::vector<std::string> missing_file_lines(const std::string& output);
// The lines of a log (kvod --log) that begin with "error: ": the failures it reports.
std::vector<std::string> error_lines(const std::string& log);
// Waits until a file exists, up to timeout_ms; true when it does.
bool wait_for_file(const std::string& path, int timeout_ms);
// A screen picture that is not one colour (a video frame, not an empty screen).
bool shows_a_picture(const std::string& png);
// Success when the log holds no sanitizer report and no crash (with the report's part of the
// log in the failure).
::testing::AssertionResult no_fault_in(const std::string& log);
// Success when each text is in the log after the one before it.
::testing::AssertionResult in_order(const std::string& log, const std::vector<std::string>& texts);
// Sets one byte of the basic settings file a run of the machine wrote into root (replaced, not
// written through); failure when there is none or it is not size bytes long.
::testing::AssertionResult set_basic_setting(const std::string& root, size_t size, size_t offset, char value);
