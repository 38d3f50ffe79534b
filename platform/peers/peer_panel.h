// The machine's serial peers on this host: the front-panel controller on "/dev/ttyS2" and the
// key box on "/dev/ttyS1". Each link is a pseudo-terminal whose slave side is placed (as a
// symlink) at the machine path under a machine root; the machine opens it with real termios
// and this object plays the peer on the master side. It records every byte the machine sends,
// answers the front panel's identity request and clock commands and the key box's query, and
// sends the frames of both links (docs/front_panel_link.md).
//
// Used by the tests and by tools/kvod-peer (started by scripts/run). All members may be called
// from any thread; the answers are sent from the peer's own thread.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class PeerPanel {
public:
    enum Link { FrontPanel = 0, KeyBox = 1 };
    using Bytes = std::vector<uint8_t>;

    // root_dir: the machine root (host directory) whose "/dev" receives the two links.
    explicit PeerPanel(std::string root_dir);
    ~PeerPanel();
    PeerPanel(const PeerPanel&) = delete;
    PeerPanel& operator=(const PeerPanel&) = delete;

    // Makes both pseudo-terminals (raw), places them at "/dev/ttyS2" and "/dev/ttyS1" (replacing
    // what was there) and starts answering. 0, or -1 when a terminal cannot be made.
    int start();
    // Stops answering, removes the two links and closes the terminals: a machine reading them
    // sees the line hang up.
    void stop();
    // Host path of a link's terminal (the symlink's target), empty before start.
    std::string tty_path(Link link) const;

    // Identity answer: serial number (nine digits), name (up to three ASCII characters) and
    // firmware version (0..15 each).
    void set_identity(const std::string& sn, const std::string& name, int major, int minor);
    // Answers used in turn for the next requests, each the 13 bytes after the lead byte (an empty
    // one: that request goes unanswered); the last one repeats. Empty: the identity above.
    void set_identity_replies(std::vector<Bytes> payloads);
    // While silent, identity requests get no answer.
    void set_identity_silent(bool silent);
    int identity_requests() const { return identity_requests_.load(); }
    static Bytes identity_payload(const std::string& sn, const std::string& name, int major, int minor);

    // The clock of the front panel (BCD: second, minute, hour, date, weekday, month, year - 2000).
    // It starts at the host's local time; the machine's clock register writes change it.
    void set_clock(const uint8_t bcd[7]);
    void clock(uint8_t bcd[7]) const;
    // Two-byte answer of the key box to its query byte 0x90.
    void set_box_sn(uint8_t first, uint8_t second);

    // What the machine sent: all bytes of a link in order, and the front-panel commands split by
    // their framing (one command per entry; unknown bytes stand alone).
    Bytes received(Link link) const;
    std::vector<Bytes> commands() const;
    bool wait_for_received(Link link, size_t count, int timeout_ms) const;
    bool wait_for_commands(size_t count, int timeout_ms) const;
    void clear_received();
    // Called on the peer's thread with every command the machine sent (key-box bytes one by one).
    void on_command(std::function<void(Link, const Bytes&)> callback);

    // Raw bytes to the machine; 0 or -1.
    int send(Link link, const Bytes& bytes);
    // The frames of the front panel.
    int send_remote_key(uint8_t code) { return send(FrontPanel, {0x8A, code}); }
    int send_panel_key(uint8_t key) { return send(FrontPanel, {0x8B, key}); }
    int send_panel_mouse(uint8_t buttons, uint8_t dx, uint8_t dy) { return send(FrontPanel, {0x8C, buttons, dx, dy}); }
    int send_clock();
    int send_learned_code(Link link, const uint8_t code[4]);
    // The frames of the key box.
    int send_box_remote_key(uint8_t code) { return send(KeyBox, {0x97, code}); }
    int send_box_key(uint8_t key) { return send(KeyBox, {0x91, key}); }
    int send_box_mouse(uint8_t buttons, uint8_t dx, uint8_t dy) { return send(KeyBox, {0x92, buttons, dx, dy}); }
    int send_wall_key(uint8_t key) { return send(KeyBox, {0xD0, key}); }
    int send_fire(uint8_t value) { return send(KeyBox, {0x94, value}); }
    int send_reset(uint8_t value) { return send(KeyBox, {0x9B, value}); }
    // A touch sample in the key box's short form (0x93); state 0x81, 0x82 or 0x84.
    int send_touch(unsigned x, unsigned y, uint8_t state);
    // A touch at a screen point of the 1280x720 monitor as an uncalibrated panel reports it:
    // press (0x81), move while pressed (0x82) or release (0x84).
    int send_screen_touch(int x, int y, uint8_t state);

private:
    struct Tty {
        int master = -1;
        int slave = -1;  // held open so that the line never hangs up between the machine's opens
        std::string slave_path, link_path;
        Bytes received;
    };
    void run();
    void take(Link link, uint8_t byte);
    void front_panel_command(const Bytes& cmd);
    void answer_identity();

    std::string root_;
    Tty tty_[2];
    int wake_[2] = {-1, -1};
    std::thread thread_;
    mutable std::mutex lock_;  // guards everything below and the received bytes
    std::mutex write_lock_;    // one frame at a time on each link
    Bytes pending_;            // front-panel command being received
    std::vector<Bytes> commands_;
    std::function<void(Link, const Bytes&)> callback_;
    Bytes identity_;
    std::vector<Bytes> replies_;
    size_t next_reply_ = 0;
    bool silent_ = false;
    std::atomic<int> identity_requests_{0};
    uint8_t clock_[7] = {};
    uint8_t box_sn_[2] = {0x01, 0x02};
};

// The raw sample (0..4095 per axis) that an uncalibrated panel reports for a screen point: the
// smallest value the machine's raw x 1280 / 4096 and raw x 720 / 4096 scale maps onto it.
void peer_touch_raw(int x, int y, unsigned* raw_x, unsigned* raw_y);
