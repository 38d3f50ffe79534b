// What the whole-machine tests of the touch screen share: a pixel of a touch-screen snapshot,
// where a colour shows in one, snapshots taken until one shows what a test waits for, a tap on
// the serial touch panel that the machine sees as a press on its own pass, then the release,
// and a look for bytes a peer received.
#pragma once
#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "core/setup.h"
#include "platform/display/plat_png.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "platform/peers/peer_common.h"
#include "platform/peers/peer_panel.h"
#include "support/test_pictures.h"
#include "support/test_root.h"
#include "system/kvod_process.h"
#include "system/peer_tool.h"
#include "system/remote_press.h"  // count_of
#include "tools/catalogue_gen.h"
#include "tools/skin_guest_layout.h"
#include "tools/skin_setup_layout.h"
#include "tools/skin_system_layout.h"

// A new folder made from tmpl (mkdtemp's form), removed with everything in it when the test
// process ends: a machine root with its skins is hundreds of megabytes.
inline std::string test_temp_root(std::string tmpl) {
    struct Made {
        std::vector<std::string> dirs;
        ~Made() {
            std::error_code ec;
            for (const std::string& d : dirs) std::filesystem::remove_all(d, ec);
        }
    };
    static Made made;
    made.dirs.push_back(mkdtemp(tmpl.data()));
    return made.dirs.back();
}

// A new root whose "vexo" holds every generated skin: with a third skin directory a new machine
// chooses the 3-D skin.
inline std::string root_with_3d_skin() {
    std::string root = test_temp_root("/tmp/kvod-3d-XXXXXX");
    place_build_tree(KVOD_TEST_SKIN, root + "/mnt/vod_tolm/vexo");
    return root;
}

// The demo's songs with the 3-D skin and the touch screen's fonts (linked from the demo root of
// the test run); false when a copy failed.
inline bool make_3d_demo_root(const TestRoot& root) {
    if (system(demo_songs_command(root.dir()).c_str()) != 0) return false;
    place_build_tree(KVOD_TEST_SKIN, root.dir() + "/mnt/vod_tolm/vexo");
    return system(("cp -al '" + demo_root() + "/mnt/vod_tolm/font' '" + root.dir() + "/mnt/vod_tolm/'").c_str()) == 0;
}

// The touch screen's fonts made by the build's generator into root's font directory (the files
// named, split by spaces): labels and fields draw their text with them. False when that failed.
inline bool make_touch_fonts(const std::string& root, const std::string& files = "fnt32chs.txt") {
    return place_test_fonts(root + "/mnt/vod_tolm/font", files);
}

// The 3-D skin's machine (on a root of its own, or on root made ready by the caller) with
// kvod-peer playing the front panel and the touch screen: ready() once the main page has turned
// in, when the bar takes presses.
struct ThreeDMachine {
    std::string root;
    std::vector<std::string> args;
    // more_args: kvod's options beyond the root and the snapshot folder.
    explicit ThreeDMachine(std::string machine_root = root_with_3d_skin(), std::vector<std::string> more_args = {})
        : root(std::move(machine_root)), args(with_root(root, std::move(more_args))) {}
    PeerPanel panel{root};
    int panel_status = panel.start();
    KvodProcess kvod{args};
    // A root with a boot video (or the cloud's first advertisement) plays it over the touch
    // screen's pages first: a guest meets the pages once it has ended, and a tap before lands on
    // the page beneath the video.
    bool ready() {
        const bool boot_video = std::filesystem::exists(root + "/mnt/vod_tolm/boot.mpg") ||
                                std::filesystem::exists(root + "/mnt/vod_tolm/cloud_ad_krpo/adv_video0.avi");
        return panel_status == 0 && kvod.wait_for_log("enter main loop", 30000) &&
               kvod.wait_for_log("render_mode=10", 30000) &&
               (!boot_video || kvod.wait_for_log("boot video window closed", 30000));
    }
    static std::vector<std::string> with_root(const std::string& root, std::vector<std::string> more) {
        more.insert(more.begin(), {"--root", root, "--snapshot-dir", "snaps"});
        return more;
    }
    // Stops the machine and says what went wrong with its scratch folder and the head of its log:
    // the message of an assertion that ends the test.
    std::string stop(const std::string& what) {
        kvod.signal(SIGTERM);
        kvod.wait();
        return what + "; " + kvod.scratch() + "\n" + kvod.err().substr(0, 20000);
    }
};

// A new root whose "vexo" holds the two generated classic skins and their cursors: a new machine
// starts the first classic skin.
inline std::string root_with_classic_skins() {
    const std::string root = test_temp_root("/tmp/kvod-classic-XXXXXX");
    for (const char* part : {"img1", "img2", "data/mouse", "data/mouse1"})
        place_build_tree(std::string(KVOD_TEST_SKIN) + "/" + part, root + "/mnt/vod_tolm/vexo/" + part);
    return root;
}

// A generated catalogue of 60 songs by 12 singers in the root (the machine root of this
// process), the machine started once there so that its settings exist, and the classic main
// page set to its second layout, whose items follow the path (the tests find them there).
inline void classic_catalogue_and_settings(const std::string& root) {
    plat_set_root(root.c_str());
    CatalogueShape shape;
    shape.data_songs = 60;
    shape.singers = 12;
    make_catalogue(shape);
    {
        KvodProcess first({"--root", root});
        ASSERT_TRUE(first.wait_for_log("enter main loop", 30000)) << first.err();
        first.signal(SIGTERM);
        EXPECT_EQ(first.wait(), 0);
    }
    ASSERT_TRUE(set_basic_setting(root, sizeof(SYSTME_BASICSETTING), offsetof(SYSTME_BASICSETTING, VGA_First_index), 2));
}

// The pixel at (x, y) of a 1280 x 720 snapshot; 0 when the file is not one.
inline uint32_t shown_at(const std::string& png, int x, int y) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    if (plat_png_read(png.c_str(), &w, &h, &px) != 0 || w != 1280 || h != 720) return 0;
    return px[(size_t)y * 1280 + x];
}

// Whether a screen over a 3-D page left the page's scrolling strip rows and its common bar rows
// alone: just above and below the band such screens keep to, at the two ends of the screen's
// panel, the snapshot png shows what the snapshot page (taken before the screen opened) showed.
inline bool page_kept_around_band(const std::string& png, const std::string& page, const setup_layout::Area& panel) {
    const setup_layout::Area& band = guest_layout::kGuestBand;
    const int left = panel.x + 20, right = panel.x + panel.w - 20, above = band.y - 10, below = band.y + band.h + 20;
    return shown_at(png, left, above) == shown_at(page, left, above) &&
           shown_at(png, right, below) == shown_at(page, right, below);
}

// Where a colour shows in a 1280 x 720 snapshot: the middle of the box round its pixels inside
// the rectangle (l, t)-(r, b); not shown when none has it (or the file is not a snapshot).
struct Spot {
    bool shown = false;
    int x = 0, y = 0;
};
inline Spot colour_spot(const std::string& png, uint32_t argb, int l, int t, int r, int b) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    if (plat_png_read(png.c_str(), &w, &h, &px) != 0 || w != 1280 || h != 720) return {};
    int x0 = r, y0 = b, x1 = l - 1, y1 = t - 1;
    for (int y = t; y < b; y++)
        for (int x = l; x < r; x++)
            if (px[(size_t)y * 1280 + x] == argb) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < x0) return {};
    return {true, (x0 + x1) / 2, (y0 + y1) / 2};
}

// Touch-screen snapshots of kvod run with "--snapshot-dir snaps", numbered in turn.
struct Snapshots {
    KvodProcess& kvod;
    int n = 0;
    std::string last{};  // the last one taken (until's: the one it stopped at)
    // The next one; empty when it did not come.
    std::string take() {
        kvod.signal(SIGUSR1);
        char file[32];
        snprintf(file, sizeof file, "/snaps/touch-%04d.png", ++n);
        const std::string png = kvod.scratch() + file;
        last = wait_for_file(png, 10000) ? png : std::string();
        return last;
    }
    // Takes snapshots (acting before each with act) until one satisfies seen; keeps that one as
    // name with the tests' other pictures (in KVOD_PICTURE_DIR when that is set). At least tries
    // snapshots, and on a loaded host at least min_ms of real time, one every 50 ms after tries
    // (software drawing of the 3-D pages under a full test run can take most of a minute to
    // bring a page in, and taps during it are dropped).
    bool until(const std::function<void(int)>& act, const std::function<bool(const std::string&)>& seen,
               const char* name, int tries = 30, int min_ms = 60000) {
        const uint64_t start = plat_real_ms();
        for (int k = 0; k < tries || plat_real_ms() - start < (uint64_t)min_ms; k++) {
            if (k >= tries) usleep(50000);
            act(k);
            const std::string png = take();
            if (png.empty()) return false;
            if (!seen(png)) continue;
            const char* dir = getenv("KVOD_PICTURE_DIR");
            std::error_code ec;
            std::filesystem::copy_file(png, dir != nullptr ? std::string(dir) + "/" + name : test_picture_path(name),
                                       std::filesystem::copy_options::overwrite_existing, ec);
            return true;
        }
        return false;
    }
    // Where a colour shows once two snapshots in a row show it at one place (within 4 px: a
    // turning picture's light sector moves the box a little): what moved it in has stopped.
    Spot at_rest(uint32_t argb, int l, int t, int r, int b, const char* name) {
        Spot last, now;
        until([](int) {},
              [&](const std::string& png) {
                  last = now;
                  now = colour_spot(png, argb, l, t, r, b);
                  return last.shown && now.shown && std::abs(now.x - last.x) <= 4 && std::abs(now.y - last.y) <= 4;
              },
              name);
        return now;
    }
};

// Does act, then waits up to each_ms for done, again and again until done or total_ms of real
// time have passed; true when done. A 3-D page drops the taps that come while it still turns in,
// and software drawing on a loaded host can stretch a turn over most of a minute: the guest taps
// again until the tap does something.
inline bool again_until(const std::function<void()>& act, const std::function<bool()>& done, int each_ms = 4000,
                        int total_ms = 120000) {
    for (const uint64_t start = plat_real_ms(); plat_real_ms() - start < (uint64_t)total_ms;) {
        act();
        if (peer_wait_until(done, each_ms)) return true;
    }
    return false;
}

// A finger on the classic skin's touch screen: send(state) sends one report at the point (0x81
// press, 0x84 release; false when it could not). The press again until the machine has taken it
// (it logs every press it takes; one that comes before the first pass of its main loop, or
// while a page still draws, is dropped), then the release. True once the machine has logged
// the release.
inline bool tap_until_taken(const KvodProcess& kvod, const std::function<bool(uint8_t)>& send) {
    const auto presses = [&] {
        const std::string log = kvod.err();
        return count_of(log, "========== index") + count_of(log, "========== -2");
    };
    const size_t pressed = presses(), released = count_of(kvod.err(), "release mouse");
    bool taken = false;
    for (int k = 0; k < 40 && !taken; k++) {
        if (!send(0x81)) return false;
        taken = peer_wait_until([&] { return presses() > pressed; }, 250);
    }
    if (!taken || !send(0x84)) return false;
    return peer_wait_until([&] { return count_of(kvod.err(), "release mouse") > released; }, 20000);
}

// The finger through the touch panel at (x, y).
inline bool finger_tap(PeerPanel& panel, const KvodProcess& kvod, int x, int y) {
    return tap_until_taken(kvod, [&](uint8_t state) { return panel.send_screen_touch(x, y, state) == 0; });
}

// A finger on the touch screen through kvod-peer's FIFO, as the documented "press X Y" and
// "release X Y".
inline bool fifo_tap(PeerTool& peer, const KvodProcess& kvod, int x, int y) {
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    return tap_until_taken(kvod, [&](uint8_t state) {
        peer.say((state == 0x81 ? "press " : "release ") + at);
        return true;
    });
}

inline void tap(PeerPanel& panel, int x, int y) {
    ASSERT_EQ(panel.send_screen_touch(x, y, 0x81), 0);
    usleep(300000);
    ASSERT_EQ(panel.send_screen_touch(x, y, 0x84), 0);
}

// A finger drawn from (x0, y0) to (x1, y1) over the panel: reports at points along the line a
// finger's pace apart (so that the machine's passes see it move), then the release.
inline void stroke(PeerPanel& panel, int x0, int y0, int x1, int y1, int points = 8) {
    for (int i = 0; i <= points; i++) {
        ASSERT_EQ(panel.send_screen_touch(x0 + (x1 - x0) * i / points, y0 + (y1 - y0) * i / points, 0x81), 0);
        usleep(60000);
    }
    ASSERT_EQ(panel.send_screen_touch(x1, y1, 0x84), 0);
}

// A root with the 3-D skin and the touch font, and a stick (drive 2) whose update file makes a
// folder: the touch setup's program update runs it whole.
inline std::string touch_update_root() {
    const std::string root = root_with_3d_skin();
    if (!make_touch_fonts(root)) return "";
    const std::string stick = "major minor  #blocks  name\n\n   8        0  976762584 sda\n   8        1  976760832 sda1\n"
                              "   8       16   15000000 sdb\n   8       17   14999000 sdb1\n";
    const std::string mtab = "/dev/sda1 /mnt/net1 fuseblk rw,relatime 0 0\n/dev/sdb1 /mnt/net2 vfat rw,relatime 0 0\n";
    const std::vector<std::pair<std::string, std::string>> files = {{"/proc/partitions", stick}, {"/etc/mtab", mtab},
        {"/proc/mounts", mtab}, {"/tmp/mount_count", "2"}, {"/mnt/net2/sD83_inst.txt", "create dir /mnt/prog_tolm/plugins/\r\n"}};
    for (const auto& [path, bytes] : files) {
        std::filesystem::create_directories(std::filesystem::path(root + path).parent_path());
        std::ofstream(root + path, std::ios::binary) << bytes;
    }
    return root;
}

// A light pixel (a label's white text) inside a of a 1280 x 720 snapshot.
inline bool text_in(const std::string& png, const setup_layout::Area& a) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    if (plat_png_read(png.c_str(), &w, &h, &px) != 0 || w != 1280 || h != 720) return false;
    for (int y = a.y; y < a.y + a.h; y++)
        for (int x = a.x; x < a.x + a.w; x++)
            if ((px[(size_t)y * 1280 + x] & 0xE0E0E0u) == 0xE0E0E0u) return true;
    return false;
}

// The columns of a (inset by 4 px) that hold light pixels (white text) in a 1280 x 720 snapshot,
// and the runs they form (characters or marks apart); -1 both when the file is not one.
struct LightColumns {
    int columns = -1, runs = -1;
};
inline LightColumns light_columns(const std::string& png, const setup_layout::Area& a) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    if (plat_png_read(png.c_str(), &w, &h, &px) != 0 || w != 1280 || h != 720) return {};
    LightColumns found{0, 0};
    bool in_run = false;
    for (int x = a.x + 4; x < a.x + a.w - 4; x++) {
        bool lit = false;
        for (int y = a.y + 4; y < a.y + a.h - 4 && !lit; y++) lit = (px[(size_t)y * 1280 + x] & 0xE0E0E0u) == 0xE0E0E0u;
        if (lit) found.columns++;
        if (lit && !in_run) found.runs++;
        in_run = lit;
    }
    return found;
}

inline bool holds(const PeerPanel::Bytes& all, const PeerPanel::Bytes& part) {
    return std::search(all.begin(), all.end(), part.begin(), part.end()) != all.end();
}

// The demo songs with the 3-D skin on a root of their own, its machine with the front panel and
// touch screen played by the peer.
struct ThreeDDemo {
    TestRoot root;
    bool made = make_3d_demo_root(root);
    ThreeDMachine machine{root.dir()};
    PeerPanel& panel = machine.panel;
    KvodProcess& kvod = machine.kvod;
    Snapshots snaps{kvod};

    bool ready() { return made && machine.ready(); }
    // Snapshots until one satisfies seen, kept as name, for two minutes of real time: while the
    // machine draws a page's opening it answers a snapshot late, which ends one round of tries.
    bool shown_within_deadline(const std::function<bool(const std::string&)>& seen, const char* name) {
        for (const uint64_t start = plat_real_ms(); plat_real_ms() - start < 120000;)
            if (snaps.until([](int) {}, seen, name)) return true;
        return false;
    }
    // Taps (x, y) until kvod logs what the tap does: the carousels take taps once they rest.
    bool tap_until(int x, int y, const std::string& logged) {
        return again_until([&] { tap(panel, x, y); }, [&] { return kvod.err().find(logged) != std::string::npos; }, 3000);
    }
    // A demo song (numbers 2000xxxx; the public-play songs are 1200x) starts playing after
    // the log's first `from` bytes.
    bool demo_song_plays(size_t from) {
        return peer_wait_until([&] { return kvod.err().find("g_play_path = /mnt/net1/song/20/", from) != std::string::npos; },
                               30000);
    }
    int stop() {
        kvod.signal(SIGTERM);
        return kvod.wait();
    }
};

// The way into the touch setup on the generated 3-D skin: the bar's service button until the
// service panel shows with its icons, its setup icon, the default password, the system
// information's confirm, the setup home. Empty when every step showed, else the step that did
// not. Snapshots are kept as prefix + "-service-panel.png", "-password.png", "-system-info.png",
// "-home.png".
// The bar's service button of the generated 3-D skin until the service panel shows with all its
// icons in place; its picture kept as name. False when it did not open.
inline bool open_service_panel(PeerPanel& panel, Snapshots& snaps, const std::string& name) {
    constexpr int kServiceX = 736 + 31, kServiceY = 652 + 31;  // the bar's service button
    constexpr int kPanelX = 292 + 30, kPanelY = 160 + 150;     // a spot of the service panel
    constexpr uint32_t kPanelColour = 0xFF182438;
    // The QR-code icon's white frame in its place: the panel's icons have all dropped in.
    const auto icons_in = [](const std::string& png) { return shown_at(png, 701 + 17, 348 + 3) == 0xFFFFFFFF; };
    return snaps.until([&](int k) { if (k % 3 == 0) tap(panel, kServiceX, kServiceY); },
                       [&](const std::string& png) { return shown_at(png, kPanelX, kPanelY) == kPanelColour && icons_in(png); },
                       name.c_str());
}

// The same through a machine whose touches go by kvod-peer's FIFO: m.tap(x, y) and
// m.touch_shows(name, seen, ms), pictures of both screens kept by name.
template <class Machine>
bool service_panel_by_fifo(Machine& m, const std::string& name) {
    const auto open = [](const std::string& png) {
        return shown_at(png, 292 + 30, 160 + 150) == 0xFF182438 && shown_at(png, 701 + 17, 348 + 3) == 0xFFFFFFFF;
    };
    for (int k = 0; k < 6; k++) {
        m.tap(736 + 31, 652 + 31);
        if (m.touch_shows(name, open, 10000)) return true;
    }
    return false;
}

inline std::string open_touch_setup_home(PeerPanel& panel, Snapshots& snaps, const std::string& prefix) {
    using namespace setup_layout;
    constexpr uint32_t kKeyFace = 0xFF37474F, kTabFace = 0xFF263850;
    constexpr Area kSetupIcon = {455, 348, 117, 107};  // icon 6 of the panel: the setup
    // A spot inside a generated button's face, clear of its caption.
    const auto face_at = [](const std::string& png, const Area& a, uint32_t colour) {
        return shown_at(png, a.x + 12, a.y + 8) == colour;
    };
    if (!open_service_panel(panel, snaps, prefix + "-service-panel.png")) return "the service panel did not open";
    tap(panel, kSetupIcon.cx(), kSetupIcon.cy());
    if (!snaps.until([](int) {}, [&](const std::string& png) { return face_at(png, pswd_key(1), kKeyFace); },
                     (prefix + "-password.png").c_str(), 10))
        return "no password screen";
    for (char d : std::string("592018")) tap(panel, pswd_key(d - '0').cx(), pswd_key(d - '0').cy());
    tap(panel, kPswdConfirm.cx(), kPswdConfirm.cy());
    if (!snaps.until([](int) {}, [&](const std::string& png) { return face_at(png, kInfoBack, kKeyFace); },
                     (prefix + "-system-info.png").c_str(), 10))
        return "no system information";
    tap(panel, kInfoConfirm.cx(), kInfoConfirm.cy());
    if (!snaps.until([](int) {}, [&](const std::string& png) { return face_at(png, tab_option(0), kTabFace); },
                     (prefix + "-home.png").c_str(), 10))
        return "no setup home";
    return "";
}

// The touch setup's program update from the stick of touch_update_root: the setup home, the
// system tab's update screen, its start, then the run's end in kvod's log; from receives the
// log's size as the start is tapped. Empty when every step showed, else the step that did not.
inline std::string run_touch_update(PeerPanel& panel, Snapshots& snaps, KvodProcess& kvod, const std::string& prefix,
                                    size_t& from) {
    const std::string missing = open_touch_setup_home(panel, snaps, prefix);
    if (!missing.empty()) return missing;
    tap(panel, system_layout::sub_button(1).cx(), system_layout::sub_button(1).cy());
    const setup_layout::Area start = setup_layout::kUpdateStart;
    if (!snaps.until([](int) {}, [&](const std::string& png) { return shown_at(png, start.x + 12, start.y + 8) == 0xFF37474F; },
                     (prefix + "-screen.png").c_str(), 10))
        return "no update screen";
    from = kvod.err().size();
    tap(panel, start.cx(), start.cy());
    if (!kvod.wait_for_log("update from /mnt/net2/sD83_inst.txt ended", 60000)) return "no update";
    return "";
}
