/*
 * Plays two serial devices over a pair of pseudo-terminals linked under the root. run() reads both
 * masters on one thread and hands each byte to take(), which logs it, cuts the front-panel stream
 * into commands and answers those it knows through send(). lock_ guards the logs, the scripted
 * answers and the clock, and is released before send() is called; write_lock_ keeps an outgoing
 * frame whole.
 */
#include "platform/peers/peer_panel.h"

#include "platform/peers/peer_common.h"
#include "platform/host/plat_thread.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {
const char* const kLinkPath[2] = {"/dev/ttyS2", "/dev/ttyS1"};

// Two decimal digits in one byte, for 0 to 99: 47 gives 4 * 16 + 7 = 71, which is 0x47.
uint8_t bcd(int v) { return (uint8_t)((v / 10) * 16 + v % 10); }

// Length of a front-panel command by its first byte; 0 for the equaliser command, whose
// length follows from its second and fifth bytes.
size_t command_length(uint8_t lead) {
    if (lead == 0xB5) return 0;
    if (lead == 0xC3) return 3;  // register, value
    if (lead == 0x81 || lead == 0x92 || lead == 0xCD || (lead >= 0x82 && lead <= 0x85) || (lead >= 0xAB && lead <= 0xB0))
        return 2;  // one value
    return 1;
}

// Whole length of an equaliser command once enough of it is known (0 while it is not).
size_t equaliser_length(const PeerPanel::Bytes& cmd) {
    if (cmd.size() < 2) return 0;
    uint8_t sel = cmd[1];
    if (sel == 0x06) return 4;  // graphic band: 0x06, 0x71, value
    // Other selectors end the command here, so the parser does not wait for bytes whose number it
    // cannot tell.
    if (sel < 1 || sel > 3) return 2;
    if (cmd.size() < 5) return 0;
    // A fifth byte of 2 means three words: 5 + 3 * 2 = 11 bytes.
    return 5 + ((size_t)cmd[4] + 1) * 2;  // band head, then (count + 1) 16-bit words
}

void make_raw(int fd) {
    termios tio;
    if (tcgetattr(fd, &tio) != 0) return;
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
}
}  // namespace

PeerPanel::PeerPanel(std::string root_dir) : root_(std::move(root_dir)) {
    identity_ = identity_payload("123456789", "D83", 1, 0);
    time_t now = time(nullptr);
    struct tm t;
    localtime_r(&now, &t);
    // The order is that of the clock registers: seconds, minutes, hours, day, weekday, month,
    // year. tm_mon counts from 0, hence the + 1. The bytes are a snapshot and do not tick.
    const uint8_t c[7] = {bcd(t.tm_sec), bcd(t.tm_min), bcd(t.tm_hour), bcd(t.tm_mday),
                          bcd(t.tm_wday), bcd(t.tm_mon + 1), bcd((t.tm_year + 1900) % 100)};
    memcpy(clock_, c, sizeof clock_);
}

PeerPanel::~PeerPanel() { stop(); }

int PeerPanel::start() {
    std::error_code ec;
    std::filesystem::create_directories(root_ + "/dev", ec);
    for (int i = 0; i < 2; i++) {
        Tty& t = tty_[i];
        t.master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[PATH_MAX];
        if (t.master < 0 || grantpt(t.master) != 0 || unlockpt(t.master) != 0 ||
            ptsname_r(t.master, name, sizeof name) != 0) {
            stop();
            return -1;
        }
        t.slave_path = name;
        // The peer keeps the slave open itself: on Linux a master whose slave side is closed
        // everywhere reports a hang-up, and poll() in run() would return at once over and over.
        t.slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (t.slave < 0) {
            stop();
            return -1;
        }
        make_raw(t.slave);  // no echo or line editing before the machine sets the port up
        // send() counts on this: a full terminal gives it EAGAIN instead of blocking the write.
        fcntl(t.master, F_SETFL, O_NONBLOCK);
        t.link_path = root_ + kLinkPath[i];
        unlink(t.link_path.c_str());
        if (symlink(name, t.link_path.c_str()) != 0) {
            stop();
            return -1;
        }
    }
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        stop();
        return -1;
    }
    thread_ = std::thread([this] {
        plat_thread_name("peer panel");
        run();
    });
    return 0;
}

void PeerPanel::stop() {
    // Because of this join, stop() must not be called from the on_command() callback, which runs
    // on the thread being joined.
    if (thread_.joinable()) {
        (void)!write(wake_[1], "x", 1);
        thread_.join();
    }
    for (int fd : wake_)
        if (fd >= 0) close(fd);
    wake_[0] = wake_[1] = -1;
    for (Tty& t : tty_) {
        char target[PATH_MAX];
        ssize_t n = t.link_path.empty() ? -1 : readlink(t.link_path.c_str(), target, sizeof target - 1);
        // The link goes just when it still leads to this peer's terminal; another peer may have
        // put its own there since.
        if (n > 0 && std::string(target, (size_t)n) == t.slave_path) unlink(t.link_path.c_str());
        if (t.slave >= 0) close(t.slave);
        if (t.master >= 0) close(t.master);
        t.slave = t.master = -1;
        t.link_path.clear();
    }
}

std::string PeerPanel::tty_path(Link link) const { return tty_[link].slave_path; }

void PeerPanel::run() {
    for (;;) {
        pollfd fds[3] = {{wake_[0], POLLIN, 0}, {tty_[0].master, POLLIN, 0}, {tty_[1].master, POLLIN, 0}};
        if (poll(fds, 3, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[0].revents) return;
        for (int i = 0; i < 2; i++) {
            if (!(fds[i + 1].revents & POLLIN)) continue;
            uint8_t buf[256];
            ssize_t n = read(tty_[i].master, buf, sizeof buf);
            for (ssize_t k = 0; k < n; k++) take((Link)i, buf[k]);
        }
    }
}

void PeerPanel::take(Link link, uint8_t byte) {
    Bytes done;
    std::function<void(Link, const Bytes&)> callback;
    uint8_t box_sn[2];
    {
        // lock_ is held just while the byte is filed. Answers and the callback wait for its
        // release, because the answers take lock_ again, the callback may, and std::mutex is not
        // recursive.
        std::lock_guard<std::mutex> lk(lock_);
        tty_[link].received.push_back(byte);
        callback = callback_;
        if (link == KeyBox) {
            done = {byte};
            memcpy(box_sn, box_sn_, sizeof box_sn);
        } else if (pending_.empty() && byte == 0x00) {
            return;  // leads no command: the machine closes a command a killed start left open with these
        } else {
            pending_.push_back(byte);
            // For B5 06 the need is unknown at the first byte and 4 at the second, so the command
            // is complete two bytes later.
            size_t need = command_length(pending_[0]);
            if (need == 0) need = equaliser_length(pending_);
            if (need == 0 || pending_.size() < need) return;
            done.swap(pending_);
            commands_.push_back(done);
        }
    }
    if (link == KeyBox) {
        if (byte == 0x90) send(KeyBox, {0x90, box_sn[0], box_sn[1]});
    } else {
        front_panel_command(done);
    }
    // Any built-in answer has been sent by now; no further byte is read until the callback
    // returns.
    if (callback) callback(link, done);
}

void PeerPanel::front_panel_command(const Bytes& cmd) {
    if (cmd.size() == 1 && cmd[0] == 0xA0) {
        answer_identity();
    } else if (cmd.size() == 3 && cmd[0] == 0xC3 && cmd[1] == 0x01 && cmd[2] == 0x22) {
        send_clock();
    } else if (cmd.size() == 3 && cmd[0] == 0xC3 && cmd[1] >= 0x02 && cmd[1] <= 0x08) {
        std::lock_guard<std::mutex> lk(lock_);
        // Registers 0x02 to 0x08 map to clock_[0] to clock_[6]: C3 04 23 sets the hours to 23.
        clock_[cmd[1] - 0x02] = cmd[2];
    }
}

void PeerPanel::answer_identity() {
    identity_requests_++;
    Bytes frame{0xA0};
    {
        std::lock_guard<std::mutex> lk(lock_);
        if (silent_) return;
        if (replies_.empty()) {
            frame.insert(frame.end(), identity_.begin(), identity_.end());
        } else {
            // The last payload repeats: two of them are used in the order 0, 1, 1 and so on. An
            // empty one leaves its request unanswered but still uses up its turn.
            const Bytes& r = replies_[std::min(next_reply_, replies_.size() - 1)];
            next_reply_++;
            if (r.empty()) return;
            frame.insert(frame.end(), r.begin(), r.end());
        }
    }
    send(FrontPanel, frame);
}

PeerPanel::Bytes PeerPanel::identity_payload(const std::string& sn, const std::string& name, int major,
                                             int minor) {
    // Nine bytes of sn, three of name, then both version numbers in one byte: 1 and 0 give 0x10.
    // Longer text is cut, shorter is padded with zeros.
    Bytes p(13, 0);
    for (size_t i = 0; i < 9 && i < sn.size(); i++) p[i] = (uint8_t)sn[i];
    for (size_t i = 0; i < 3 && i < name.size(); i++) p[9 + i] = (uint8_t)name[i];
    p[12] = (uint8_t)(((major & 0x0F) << 4) | (minor & 0x0F));
    return p;
}

void PeerPanel::set_identity(const std::string& sn, const std::string& name, int major, int minor) {
    std::lock_guard<std::mutex> lk(lock_);
    identity_ = identity_payload(sn, name, major, minor);
}

void PeerPanel::set_identity_replies(std::vector<Bytes> payloads) {
    std::lock_guard<std::mutex> lk(lock_);
    replies_ = std::move(payloads);
    next_reply_ = 0;
}

void PeerPanel::set_identity_silent(bool silent) {
    std::lock_guard<std::mutex> lk(lock_);
    silent_ = silent;
}

void PeerPanel::set_clock(const uint8_t bcd_clock[7]) {
    std::lock_guard<std::mutex> lk(lock_);
    memcpy(clock_, bcd_clock, sizeof clock_);
}

void PeerPanel::clock(uint8_t bcd_clock[7]) const {
    std::lock_guard<std::mutex> lk(lock_);
    memcpy(bcd_clock, clock_, sizeof clock_);
}

void PeerPanel::set_box_sn(uint8_t first, uint8_t second) {
    std::lock_guard<std::mutex> lk(lock_);
    box_sn_[0] = first;
    box_sn_[1] = second;
}

PeerPanel::Bytes PeerPanel::received(Link link) const {
    std::lock_guard<std::mutex> lk(lock_);
    return tty_[link].received;
}

std::vector<PeerPanel::Bytes> PeerPanel::commands() const {
    std::lock_guard<std::mutex> lk(lock_);
    return commands_;
}

bool PeerPanel::wait_for_received(Link link, size_t count, int timeout_ms) const {
    return peer_wait_until([&] { return received(link).size() >= count; }, timeout_ms);
}

bool PeerPanel::wait_for_commands(size_t count, int timeout_ms) const {
    return peer_wait_until([&] { return commands().size() >= count; }, timeout_ms);
}

void PeerPanel::clear_received() {
    std::lock_guard<std::mutex> lk(lock_);
    for (Tty& t : tty_) t.received.clear();
    commands_.clear();
    // A half-received command is dropped too, so bytes of it that come later are parsed as a new
    // one.
    pending_.clear();
}

void PeerPanel::on_command(std::function<void(Link, const Bytes&)> callback) {
    std::lock_guard<std::mutex> lk(lock_);
    callback_ = std::move(callback);
}

int PeerPanel::send(Link link, const Bytes& bytes) {
    // Held for the whole frame, since the panel's thread and callers may send at the same time and
    // their bytes must not mix. The wait for room below has no time limit.
    std::lock_guard<std::mutex> lk(write_lock_);
    int fd = tty_[link].master;
    size_t done = 0;
    while (fd >= 0 && done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += (size_t)n;
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else {
            return -1;
        }
    }
    return fd >= 0 ? 0 : -1;
}

int PeerPanel::send_clock() {
    Bytes frame{0xC3};
    uint8_t c[7];
    clock(c);
    frame.insert(frame.end(), c, c + 7);
    return send(FrontPanel, frame);
}

int PeerPanel::send_learned_code(Link link, const uint8_t code[4]) {
    return send(link, {0xDA, code[0], code[1], code[2], code[3]});
}

int PeerPanel::send_screen_touch(int x, int y, uint8_t state) {
    unsigned rx, ry;
    peer_touch_raw(x, y, &rx, &ry);
    return send_touch(rx, ry, state);
}

// Clamps to 1280 by 720 pixels and maps them onto a 4096-step range. The scales are 3.2 and about
// 5.69, rounded up so that dividing back and dropping the fraction gives the same pixel: x = 1
// gives 3.2, so 4, and 4 / 3.2 = 1.25 is 1 again.
void peer_touch_raw(int x, int y, unsigned* raw_x, unsigned* raw_y) {
    x = x < 0 ? 0 : (x > 1279 ? 1279 : x);
    y = y < 0 ? 0 : (y > 719 ? 719 : y);
    *raw_x = (unsigned)(((long long)x * 409600 + 127999) / 128000);
    *raw_y = (unsigned)(((long long)y * 409600 + 71999) / 72000);
}

int PeerPanel::send_touch(unsigned x, unsigned y, uint8_t state) {
    // Low byte first: 4093, the raw x of the right edge, goes out as FD 0F.
    return send(KeyBox, {0x93, (uint8_t)(x & 0xFF), (uint8_t)(x >> 8), (uint8_t)(y & 0xFF), (uint8_t)(y >> 8), state});
}
