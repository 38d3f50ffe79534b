// A mode interrupted on the demo machine, through kvod-peer: the disc ejected while it plays, the
// stick pulled while its videos play, and the next key pressed as a stick's video ends by
// itself. The mode ends by itself with both screens whole again (songs move on the TV, a page of
// the skin on the touch screen), a few log lines telling why, and a key acts on the video it
// was meant for only. A tablet's order made while the disc plays plays after it; the setup key
// on the idle 3-D page does not wait for the carousel's icon switch.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/host/plat_clock.h"
#include "support/test_pictures.h"
#include "system/both_screens.h"
#include "system/kvod_process.h"
#include "system/main_page_seen.h"
#include "system/peer_tool.h"
#include "system/remote_press.h"
#include "system/tv_picture.h"

namespace fs = std::filesystem;

namespace {
constexpr int kDiscKey = 215;
const std::string kReadError = "read_disc: error ioctl";
constexpr size_t kReadErrorsAtMost = 1;

// The error lines of a log on the terminal (they begin in the error level's red) that name one of
// the texts: a read of a medium taken out is no error.
std::vector<std::string> error_lines_naming(const std::string& log, const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t end; at < log.size(); at = end + 1) {
        end = log.find('\n', at);
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(at, end - at);
        if (line.find("\33[0;31m[") == std::string::npos) continue;
        for (const std::string& t : texts)
            if (line.find(t) != std::string::npos) {
                out.push_back(line);
                break;
            }
    }
    return out;
}

// The demo machine (3-D skin) on a copy of the test run's demo root, with its optical drive.
class Machine {
public:
    Machine() : peer(demo_.root, {"--drive"}), kvod({"--root", demo_.root, "--snapshot-dir", "snaps"}) {}
    const std::string& root() const { return demo_.root; }
    bool idle() {
        return demo_.copied && peer.ready() && kvod.demo_idle();
    }
    bool tv_moves(const std::string& name) { return screens.tv_moves(name); }
    // The skin's page on the touch screen (its common bar) within ms, without a tap.
    bool page_shown(const std::string& name, int ms) { return screens.touch_shows(name, bar_drawn, ms); }

private:
    DemoRootCopy demo_;  // made first, removed last

public:
    PeerTool peer;
    KvodProcess kvod;
    BothScreens screens{kvod, "interrupted-"};
};

// The disc taken out of the drive while it plays: the mode ends by itself, as at the disc's
// end, with one line saying why and a bounded number of failed reads, said as the disc taken
// out (once), not as read errors; the songs come back on the TV and the page on the touch screen.
// A video CD (raw reads) and a DVD (files of the mounted disc) on one machine.
TEST(ModeInterruptedMachine, TheDiscEjectedWhileItPlaysEndsTheDiscMode) {
    Machine m;
    ASSERT_TRUE(m.idle()) << m.kvod.err();
    // The video CD's raw reads fail (said once); the DVD's files end short as the disc goes, which
    // its reader takes as the disc's end.
    const struct {
        const char* image;
        int cd_flag;
        size_t taken_out_lines;
    } discs[] = {{"vcd.cue", 1, 1}, {"dvd.iso", 2, 0}};
    for (const auto& d : discs) {
        SCOPED_TRACE(d.image);
        m.peer.say("disc insert " + std::string(KVOD_TEST_DISCS) + "/" + d.image);
        size_t from = m.kvod.log_size();
        ASSERT_TRUE(press(m.peer, m.kvod, "disc", kDiscKey));
        ASSERT_TRUE(m.kvod.wait_log(from, "g_DVD_Mode = 1, CD_Flag = " + std::to_string(d.cd_flag) + ", copy_disc_flag"))
            << m.kvod.since(from);
        ASSERT_TRUE(m.tv_moves(std::string(d.image) + "-playing")) << m.kvod.since(from);

        from = m.kvod.log_size();
        const size_t out_from = m.kvod.out().size();
        m.peer.say("disc eject");
        // The songs again: the next item is built with the disc mode off; one line said why. A
        // few reads failed, then none: the reader does not go on trying (it reports a failed read
        // on standard output).
        const bool ended = m.kvod.wait_log(from, "g_DVD_Mode = 0, CD_Flag", 15000);
        const size_t read_errors = count_of(m.kvod.out(), kReadError, out_from);
        EXPECT_LE(read_errors, kReadErrorsAtMost) << m.kvod.out().substr(out_from, 4000);
        ASSERT_TRUE(ended) << m.kvod.since(from);
        EXPECT_TRUE(m.kvod.wait_log(from, "the disc is gone from the drive (status 1): the disc mode ends", 0)) << m.kvod.since(from);
        EXPECT_TRUE(m.page_shown(std::string(d.image) + "-left", 5000));
        EXPECT_TRUE(m.tv_moves(std::string(d.image) + "-left"));
        const std::string after = m.kvod.since(from);
        EXPECT_EQ(count_of(after, "the disc mode ends"), 1u) << after;
        usleep(2000000);
        EXPECT_EQ(count_of(m.kvod.out(), kReadError, out_from), read_errors);
        const std::string said = m.kvod.since(from);
        EXPECT_EQ(error_lines_naming(said, {"CDROMREADRAW", "/mnt/cdrom"}), std::vector<std::string>{}) << said;
        EXPECT_EQ(count_of(said, ": the disc was taken out"), d.taken_out_lines) << said;
    }
    m.kvod.signal(SIGTERM);
    EXPECT_EQ(m.kvod.wait(), 0);
}

// Clips on the stick for the pull: name and source, the 60-second one standing for a video a
// guest watches.
struct Clip {
    const char* name;
    std::string source;
};
std::string demo_clip(const std::string& root) { return root + "/mnt/net1/song/1/23/12345.mpg"; }
std::string long_clip() { return std::string(KVOD_TEST_MEDIA) + "/song_60s.mpg"; }

// The stick plugged with its clips, the USB key and its videos (1): the first one plays.
void play_stick(Machine& m, const std::vector<Clip>& clips) {
    fs::create_directories(m.root() + "/mnt/net2");
    for (const Clip& c : clips) fs::copy_file(c.source, m.root() + "/mnt/net2/" + c.name);
    m.peer.say("disk plug sdc1 vfat");
    ASSERT_TRUE(peer_wait_until([&] { return read_host_file(m.root() + "/tmp/mount_count") == "2"; }, 15000));
    const size_t from = m.kvod.log_size();
    ASSERT_TRUE(press_read(m.peer, m.kvod, "usb 1")) << m.kvod.since(from);
    ASSERT_TRUE(m.kvod.wait_log(from, "g_USB_file_list[0] = /mnt/net2/a.mpg, tmp = .mpg, g_USB_Mode = 1")) << m.kvod.since(from);
}

// The stick pulled while its videos play (kvod-peer takes its files away with the partition):
// the mode notices at the end of the video or at the next key, and ends; the songs and the page
// come back. One short clip; three short ones; three long ones, where the next key ends it; three
// pulled as the first one is handed to the player, so that it never starts.
struct Pull {
    const char* name;
    int clips;
    bool long_clips, next_key;
    bool as_it_starts = false;
};
class StickPulled : public testing::TestWithParam<Pull> {};

TEST_P(StickPulled, EndsTheUsbMediaModeWithBothScreensBack) {
    const Pull& c = GetParam();
    Machine m;
    ASSERT_TRUE(m.idle()) << m.kvod.err();
    std::vector<Clip> clips;
    for (int i = 0; i < c.clips; i++)
        clips.push_back({i == 0 ? "a.mpg" : i == 1 ? "b.mpg" : "c.mpg", c.long_clips ? long_clip() : demo_clip(m.root())});
    play_stick(m, clips);
    if (testing::Test::HasFatalFailure()) return;
    if (!c.as_it_starts) {
        ASSERT_TRUE(m.tv_moves(std::string(c.name) + "-stick"));
    }

    const size_t from = m.kvod.log_size();
    m.peer.say("disk unplug sdc1");
    ASSERT_TRUE(peer_wait_until([&] { return !fs::exists(m.root() + "/mnt/net2/a.mpg"); }, 10000));
    EXPECT_TRUE(fs::exists(m.root() + "/var/usb/sdc1/a.mpg")) << "the stick's files wait unseen";
    if (c.next_key) {
        // Once the machine counts one drive again: the key finds the stick gone.
        ASSERT_TRUE(peer_wait_until([&] { return read_host_file(m.root() + "/tmp/mount_count") == "1"; }, 15000))
            << m.kvod.since(from);
        ASSERT_TRUE(press_read(m.peer, m.kvod, "next")) << m.kvod.since(from);
    }
    // The songs again (the stick's files are gone, so nothing else is built), and one line said why.
    ASSERT_TRUE(m.kvod.wait_log(from, "(player_build_chain): g_play_path = /mnt/net1/song/", 20000)) << m.kvod.since(from);
    EXPECT_TRUE(m.kvod.wait_log(from, "the USB disk is gone: the USB media mode ends", 0)) << m.kvod.since(from);
    // A file that cannot start is asked for again only while the count follows the pull (two
    // drive checks), at the player's pace for an item it skips.
    EXPECT_LE(count_of(m.kvod.since(from), "can't open file:/mnt/net2/"), 10u) << m.kvod.since(from);
    EXPECT_TRUE(m.page_shown(std::string(c.name) + "-left", 5000));
    EXPECT_TRUE(m.tv_moves(std::string(c.name) + "-left"));
    // The missing files were tried a few times, until the count followed the pull, and then no more.
    const size_t tried = count_of(m.kvod.since(from), "can't open media file");
    EXPECT_LE(tried, 30u) << m.kvod.since(from);
    usleep(2000000);
    EXPECT_EQ(count_of(m.kvod.since(from), "can't open media file"), tried);
    // Each read that failed is said as the stick taken out, once, and none as a read error.
    const std::string said = m.kvod.since(from);
    EXPECT_EQ(error_lines_naming(said, {"/mnt/net2"}), std::vector<std::string>{}) << said;
    EXPECT_LE(count_of(said, ": the USB disk was taken out"), 1u) << said;

    // Plugged again, the stick has its files back where they were.
    m.peer.say("disk plug sdc1 vfat");
    EXPECT_TRUE(peer_wait_until([&] { return !fs::exists(m.root() + "/var/usb/sdc1"); }, 10000));
    EXPECT_TRUE(fs::exists(m.root() + "/mnt/net2/a.mpg"));
    m.kvod.signal(SIGTERM);
    EXPECT_EQ(m.kvod.wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(ModeInterruptedMachine, StickPulled,
                         testing::Values(Pull{"one-clip", 1, false, false}, Pull{"three-clips", 3, false, false},
                                         Pull{"next-key", 3, true, true}, Pull{"as-it-starts", 3, false, false, true}),
                         [](const testing::TestParamInfo<Pull>& p) {
                             std::string n = p.param.name;
                             std::erase(n, '-');
                             return n;
                         });

// The next key pressed as the stick's first video ends by itself, while the second is handed
// over: the key was meant for the first, which has ended; the second plays on, and the third
// is not reached while the second lasts.
TEST(ModeInterruptedMachine, NextPressedAsAVideoEndsDoesNotSkipTheFollowingOne) {
    Machine m;
    ASSERT_TRUE(m.idle()) << m.kvod.err();
    play_stick(m, {{"a.mpg", demo_clip(m.root())}, {"b.mpg", long_clip()}, {"c.mpg", demo_clip(m.root())}});
    if (testing::Test::HasFatalFailure()) return;
    const size_t from = m.kvod.log_size();
    ASSERT_TRUE(m.kvod.wait_log(from, "g_USB_file_list[1] = /mnt/net2/b.mpg, tmp = .mpg, g_USB_Mode = 1")) << m.kvod.since(from);
    m.peer.say("keys next");
    ASSERT_TRUE(m.kvod.wait_log(from, "Box_IR = 0x19")) << m.kvod.since(from);
    ASSERT_TRUE(m.kvod.wait_log(from, "(player_build_chain): g_play_path = /mnt/net2/b.mpg")) << m.kvod.since(from);
    EXPECT_FALSE(m.kvod.wait_log(from, "g_USB_file_list[2] = /mnt/net2/c.mpg", 8000)) << m.kvod.since(from);
    EXPECT_TRUE(m.tv_moves("next-at-the-end"));
    // The second video still plays: a guest's next key now goes on to the third.
    const size_t later = m.kvod.log_size();
    ASSERT_TRUE(press_read(m.peer, m.kvod, "next")) << m.kvod.since(later);
    EXPECT_TRUE(m.kvod.wait_log(later, "g_USB_file_list[2] = /mnt/net2/c.mpg", 15000)) << m.kvod.since(later);
    m.kvod.signal(SIGTERM);
    EXPECT_EQ(m.kvod.wait(), 0);
}
}  // namespace

namespace {
constexpr const char* kOrdered = "/mnt/net1/song/1/00/10008.";
const std::string kBuilt = "(player_build_chain): g_play_path = ";

// An order made from the tablet while the disc plays: answered as taken, the disc plays on (the
// order's stop key is no key of the disc mode), and once the guest leaves the disc the ordered
// song plays, once. (The stick's mode holds the main loop, so a tablet's order waits for its
// end and is made then.)
TEST(ModeInterruptedMachine, AnOrderMadeWhileTheDiscPlaysPlaysOnceTheDiscIsLeft) {
    Machine m;
    ASSERT_TRUE(m.idle()) << m.kvod.err();
    size_t from = m.kvod.log_size();
    m.peer.say("disc insert " + std::string(KVOD_TEST_DISCS) + "/vcd.cue");
    ASSERT_TRUE(press(m.peer, m.kvod, "disc", kDiscKey));
    ASSERT_TRUE(m.kvod.wait_log(from, "g_DVD_Mode = 1, CD_Flag = 1, copy_disc_flag")) << m.kvod.since(from);
    ASSERT_TRUE(m.tv_moves("order-disc"));

    from = m.kvod.log_size();
    const size_t peer_from = m.peer.log().size();
    m.peer.say("tablet order 10008");
    ASSERT_TRUE(peer_wait_until([&] { return m.peer.log().find("done: tablet order", peer_from) != std::string::npos; }, 20000));
    ASSERT_NE(m.peer.log().find("tablet reply: 05 00 8B F7 00", peer_from), std::string::npos) << m.peer.log().substr(peer_from);
    EXPECT_TRUE(m.tv_moves("order-disc-after-the-order"));
    EXPECT_EQ(m.kvod.since(from).find(kBuilt + kOrdered), std::string::npos) << m.kvod.since(from);

    from = m.kvod.log_size();
    ASSERT_TRUE(press(m.peer, m.kvod, "disc", kDiscKey));
    ASSERT_TRUE(m.kvod.wait_log(from, kBuilt + kOrdered, 30000)) << m.kvod.since(from);
    EXPECT_EQ(count_of(m.kvod.since(from), kBuilt + kOrdered), 1u) << m.kvod.since(from);
    m.kvod.signal(SIGTERM);
    EXPECT_EQ(m.kvod.wait(), 0);
}
}  // namespace

namespace {
constexpr int kSetupKey = 71;
const std::string kPasswordShown = kPaused;

// The setup key on the idle 3-D main page, at moments around the carousel's own icon switch:
// right after the password page was left, two seconds later, as a switch begins and in the
// middle of one. Each time the password page opens within a second and a half (the switch gives
// way), the digit typed right behind the key goes to the password and not to the song-number
// entry, and the key is logged once however long it waited.
TEST(ModeInterruptedMachine, TheSetupKeyOnTheIdle3dPageOpensThePasswordAtOnce) {
    Machine m;
    ASSERT_TRUE(m.idle()) << m.kvod.err();
    // The page is up and at rest: its icons begin to switch.
    ASSERT_TRUE(m.kvod.wait_log(0, "icon switch: icon ", 60000)) << m.kvod.err();
    const struct {
        const char* name;
        bool at_switch;  // counted from the start of an icon switch, else from leaving the page
        int after_ms;
    } moments[] = {{"after-leaving", false, 0}, {"two-seconds-later", false, 2000}, {"as-an-icon-switches", true, 0},
                   {"mid-switch", true, 3000},  {"after-leaving-again", false, 0}, {"four-seconds-later", false, 4000}};
    for (const auto& t : moments) {
        SCOPED_TRACE(t.name);
        size_t from = m.kvod.log_size();
        if (t.at_switch) {
            ASSERT_TRUE(m.kvod.wait_log(from, "icon switch: icon ", 30000)) << m.kvod.since(from);
        }
        usleep((useconds_t)t.after_ms * 1000);
        from = m.kvod.log_size();
        const long long shown_ms = keys_answered_ms(m.peer, m.kvod, "setup 5", kPasswordShown, from);
        ASSERT_GE(shown_ms, 0) << m.kvod.since(from);
        EXPECT_LE(shown_ms, 1500) << m.kvod.since(from);
        // The digit behind it is the password's.
        ASSERT_TRUE(m.kvod.wait_log(from, "IR_KEY = 0x35,")) << m.kvod.since(from);
        const std::string since = m.kvod.since(from);
        const size_t digit = since.find("IR_KEY = 0x35,");
        const size_t line = since.rfind('\n', digit);
        EXPECT_NE(since.find("g_SetupFlag = 0x1,", line == std::string::npos ? 0 : line), std::string::npos) << since;
        EXPECT_LT(since.find("g_SetupFlag = 0x1,", line == std::string::npos ? 0 : line), digit) << since;
        EXPECT_EQ(count_of(since, "IR_KEY = 0x47,"), 1u) << since;
        EXPECT_EQ(count_of(since, "Box_IR = 0x47"), 1u) << since;
        // Back to the page; the next moment counts from here, once the song plays again.
        const size_t paused = m.kvod.err().find(kPasswordShown, from);
        from = m.kvod.log_size();
        ASSERT_TRUE(press(m.peer, m.kvod, "back", 64));
        ASSERT_TRUE(peer_wait_until([&] { return song_goes_on(m.kvod, paused); }, 30000)) << m.kvod.since(from);
        ASSERT_TRUE(m.page_shown(std::string("setup-") + t.name, 15000));
    }
    m.kvod.signal(SIGTERM);
    EXPECT_EQ(m.kvod.wait(), 0);
}
}  // namespace
