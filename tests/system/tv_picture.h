// The TV's pictures of a running kvod, read with OSD coordinates, and the pictures taken on
// SIGUSR1 until one shows what a key should have drawn.
#pragma once
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/plat_png.h"
#include "platform/host/plat_clock.h"
#include "system/demo_fonts.h"
#include "system/kvod_process.h"
#include "system/peer_tool.h"

// What kvod logs when the demo machine idles: the public-play songs run.
inline const std::string kTvIdle = "(player_build_chain): g_play_path = /mnt/net1/song/1/20/1200";
// A new machine (no sound settings yet) posts the sound-reset key itself; the main loop takes it
// on its first pass. A remote key read before then finds that key still waiting and is dropped,
// as the board drops a key that comes while one is pending: a guest's keys wait for this line.
inline const std::string kFirstKeyTaken = "IR_KEY = 0x70,";

// The song paused for a setup page plays again once the page is left: the pause key resumed it,
// or, when the pause came as the song ended, the song after it plays already (the ended song's
// pause is none of its). `paused` is where the log says the pause was made.
inline const std::string kPaused = "Key_Pause, g_paused_flag = 1", kResumed = "Key_Pause, g_paused_flag = 0";
inline bool song_goes_on(const KvodProcess& kvod, size_t paused) {
    const std::string log = kvod.err();
    return paused != std::string::npos && (log.find(kResumed, paused) != std::string::npos ||
                                           log.find("(item_end): exit player loop", paused) != std::string::npos);
}

// The demo machine's songs and the TV's fonts (the 32-pixel one unless others are named; linked
// from the demo root of the test run) in a root, and with pictures the main menu's service icon.
// False (with the command in the test's failure) when a copy or a generator failed.
inline bool make_tv_demo_root(const TestRoot& root, bool pictures, const std::string& fonts = "fnt32chs.txt") {
    const std::string dir = "'" + root.dir() + "'";
    std::istringstream names(fonts);
    for (std::string name; names >> name;)
        if (!link_demo_fonts(root.dir(), name)) {
            ADD_FAILURE() << "the font " << name << " was not linked";
            return false;
        }
    std::vector<std::string> commands = {demo_songs_command(root.dir())};
    if (pictures) commands.push_back(std::string(KVOD_SOURCE_DIR) + "/tools/make-demo-pictures " + dir + "/mnt/vod_tolm/vexo");
    for (const std::string& command : commands) {
        if (system(command.c_str()) != 0) {
            ADD_FAILURE() << command;
            return false;
        }
    }
    return true;
}

// Makes the demo's public-play songs (two-second clips) minute-long ones: a song's start clears
// the TV picture and draws its banner, which with the demo's clips comes every two seconds.
inline void use_minute_long_songs(const TestRoot& root) {
    const std::string songs = root.host("/mnt/net1/song/1/20");
    for (const auto& e : std::filesystem::directory_iterator(songs)) {
        if (e.path().extension() != ".mpg") continue;
        std::filesystem::remove(e.path());
        std::filesystem::copy_file(std::string(KVOD_TEST_MEDIA) + "/song_60s.mpg", e.path());
    }
}

// A clip of one flat colour ("0x00C000"), small and cheap to play, with a tone, made with the
// ffmpeg tool: a test tells by its colour on the TV which item the video window shows.
inline bool make_flat_clip(const std::string& path, const std::string& colour, int seconds) {
    const std::string d = std::to_string(seconds);
    const std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i color=c=" + colour +
                                ":s=160x120:r=25:d=" + d + " -f lavfi -i sine=f=523:r=32000:d=" + d +
                                " -ac 1 -c:v mpeg1video -q:v 31 -c:a mp2 -b:a 32k -f mpeg '" + path + "'";
    return system(command.c_str()) == 0;
}

// A TV picture, read with OSD coordinates (720x480 scaled onto the picture).
struct TvPicture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    explicit TvPicture(const std::string& png) {
        // The file may still be being written when it appears.
        peer_wait_until([&] { return plat_png_read(png.c_str(), &w, &h, &px) == 0 && !px.empty(); }, 10000);
    }
    uint32_t at(int x, int y) const {
        return px.empty() ? 0 : px[(size_t)(y * h / 480) * (size_t)w + (size_t)(x * w / 720)];
    }
    // Any pixel of a colour in the rectangle.
    bool has(int x0, int y0, int x1, int y1, bool (*ink)(uint32_t)) const {
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                if (ink(at(x, y))) return true;
        return false;
    }
};
// The share (0 to 1) of the middle of two TV pictures that differs, on a 4-pixel grid: a video
// that runs changes much of it; a label, a banner or a clock over a frozen frame, little.
inline double tv_changed_share(const TvPicture& a, const TvPicture& b) {
    int changed = 0, all = 0;
    for (int y = 120; y < 380; y += 4)
        for (int x = 100; x < 620; x += 4, all++) changed += a.at(x, y) != b.at(x, y) ? 1 : 0;
    return (double)changed / all;
}
// Two pictures taken a second apart show a running video: over a quarter of their middle differs
// (the demo's songs and the test discs change from 0.6 to all of it in a second; a label across
// the middle changes about a tenth).
inline bool tv_moved(const TvPicture& a, const TvPicture& b) { return tv_changed_share(a, b) > 0.25; }
inline int tv_channel(uint32_t argb, int shift) { return (int)((argb >> shift) & 0xFF); }
inline bool is_gold(uint32_t p) { return tv_channel(p, 16) > 0xC0 && tv_channel(p, 8) > 0x80 && tv_channel(p, 0) < 0x70; }
inline bool is_blue(uint32_t p) { return tv_channel(p, 0) > 0xC0 && tv_channel(p, 8) < 0x40 && tv_channel(p, 16) < 0x40; }
inline bool is_green(uint32_t p) { return tv_channel(p, 8) > 0xE0 && tv_channel(p, 16) < 0x30 && tv_channel(p, 0) < 0x30; }
inline bool is_red(uint32_t p) { return tv_channel(p, 16) > 0xC0 && tv_channel(p, 8) < 0x40 && tv_channel(p, 0) < 0x40; }

// Numbered TV pictures of kvod run with "--snapshot-dir snaps".
class TvShots {
public:
    explicit TvShots(KvodProcess& kvod) : kvod_(kvod), dir_(kvod.scratch() + "/snaps/") {}
    std::string take() {
        kvod_.signal(SIGUSR1);
        char name[32];
        snprintf(name, sizeof name, "tv-%04d.png", ++shots_);
        EXPECT_TRUE(wait_for_file(dir_ + name, 10000));
        return dir_ + name;
    }
    // A key is logged before its screen is drawn, and a page may be drawn in steps: pictures are
    // taken until one shows what is looked for, at least 20 of them and for up to timeout_ms (a
    // loaded host draws slowly, so a count alone would judge its speed). The picture that showed
    // it, or the last one taken (what showed instead), with whether it was seen.
    struct Shown {
        bool seen = false;
        std::string png;
        explicit operator bool() const { return seen; }
    };
    template <class Seen>
    Shown first(Seen&& seen, int timeout_ms = 30000) {
        Shown r;
        const uint64_t start = plat_real_ms();
        for (int tries = 0; !r.seen && (tries < 20 || plat_real_ms() - start < (uint64_t)timeout_ms); tries++)
            r.seen = seen(TvPicture(r.png = take()));
        return r;
    }
    template <class Seen>
    bool shows(Seen&& seen) {
        return first(std::forward<Seen>(seen)).seen;
    }

private:
    KvodProcess& kvod_;
    std::string dir_;
    int shots_ = 0;
};

// The demo machine (make_tv_demo_root) run with kvod-peer playing the remote and TV pictures
// on SIGUSR1. idle() waits until the public-play songs run.
struct TvDemo {
    TestRoot root;
    bool made;
    PeerTool peer;
    KvodProcess kvod;
    TvShots tv;
    // prepare (when given) adds to the root before the machine starts; more_args are kvod's
    // options beyond the root and the snapshot folder.
    explicit TvDemo(bool pictures, const std::string& fonts = "fnt32chs.txt", void (*prepare)(const TestRoot&) = nullptr,
                    const std::vector<std::string>& more_args = {})
        : made(make_tv_demo_root(root, pictures, fonts) && (prepare == nullptr || (prepare(root), true))),
          peer(root.dir()),
          kvod(with_args({"--root", root.dir(), "--snapshot-dir", "snaps"}, more_args)),
          tv(kvod) {}
    static std::vector<std::string> with_args(std::vector<std::string> args, const std::vector<std::string>& more) {
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    bool logged(const std::string& text) const { return kvod.err().find(text) != std::string::npos; }
    bool idle() {
        if (!made || !peer.ready()) return false;
        if (peer_wait_until([&] { return logged(kTvIdle) && logged(kFirstKeyTaken); }, 60000)) return true;
        ADD_FAILURE() << kvod.err();
        return false;
    }
    // Ends kvod as the service manager does; its exit status.
    int stop() {
        kvod.signal(SIGTERM);
        return kvod.wait();
    }
};
