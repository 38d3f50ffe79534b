// The demo machine with the build's video CD in its drive: the disc key plays the disc in the
// disc playback mode, the mode's keys step tracks, open the entry boxes and show the clock and
// tips on the TV, the leave key brings back the ordered songs and the eject key opens the tray.
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_devices.h"
#include "system/remote_press.h"
#include "system/tv_picture.h"

namespace {
constexpr int kDiscKey = 215;
// How soon the disc mode takes a key on a loaded host: the key before may still be handled
// (a seek, the TV picture mirrored), but no key waits for a second press.
constexpr int kKeyAnswerMs = 3000;

// Minute-long public-play songs: the mode is entered while a song plays (the demo's two-second
// songs would end and hand the next one over while the disc is being read).
void with_disc(const TestRoot& root, const char* image) {
    use_minute_long_songs(root);
    plat_mknod("/dev/sr0", 'b', PLAT_CDROM_MAJOR, 0);
    PlatCdromState s;
    s.disc = std::string(KVOD_TEST_DISCS) + "/" + image;
    plat_cdrom_set_state(s);
}
void with_vcd(const TestRoot& root) { with_disc(root, "vcd.cue"); }
void with_dvd(const TestRoot& root) { with_disc(root, "dvd.iso"); }
void with_audio_cd(const TestRoot& root) { with_disc(root, "audio.cue"); }

bool is_white(uint32_t p) { return tv_channel(p, 16) > 0xE0 && tv_channel(p, 8) > 0xE0 && tv_channel(p, 0) > 0xE0; }
// The entry boxes' colour (0080C0).
bool is_box(uint32_t p) {
    return tv_channel(p, 16) < 0x30 && tv_channel(p, 8) > 0x60 && tv_channel(p, 8) < 0xA0 && tv_channel(p, 0) > 0xA0;
}

// Keeps a picture for a person to look at when KVOD_PICTURE_DIR names a folder.
void keep(const std::string& png, const std::string& name) {
    const char* dir = getenv("KVOD_PICTURE_DIR");
    if (dir == nullptr) return;
    std::filesystem::copy_file(png, std::string(dir) + "/" + name, std::filesystem::copy_options::overwrite_existing);
}

// The demo machine with the TV fonts of the mode's texts and a disc put in by prepare.
class DiscModeMachine {
public:
    explicit DiscModeMachine(void (*prepare)(const TestRoot&)) : m(false, "fnt32chs.txt fnt48chs.txt", prepare) {}
    TvDemo m;

    // A key of the mode, sent once: the player's handler logs it within kKeyAnswerMs, also when
    // it comes while the player still handles the key before (a guest never presses it again).
    bool mode_key(int code) {
        const std::string seen = "Proc_DVDModeIR: IR_KEY = " + std::to_string(code) + ",";
        const size_t before = count_of(m.kvod.err(), seen);
        char key[16];
        snprintf(key, sizeof key, "keys 0x%02x", code);  // by code: "2" would name the digit
        m.peer.say(key);
        if (peer_wait_until([&] { return count_of(m.kvod.err(), seen) > before; }, kKeyAnswerMs)) return true;
        const std::string err = m.kvod.err();
        ADD_FAILURE() << "key " << code << " not taken by the disc mode within " << kKeyAnswerMs << " ms\n"
                      << err.substr(err.size() > 12000 ? err.size() - 12000 : 0);
        return false;
    }
    // Pictures until one shows what a key drew; kept under name.
    template <class Seen>
    bool shows(const std::string& name, Seen&& seen) {
        const TvShots::Shown shown = m.tv.first(seen);
        keep(shown.png, shown ? name : "not-" + name);  // when not seen, the last one: what showed instead
        return shown.seen;
    }
    bool logged_after(size_t from, const std::string& text) {
        return peer_wait_until([&] { return m.kvod.err().find(text, from) != std::string::npos; }, 30000);
    }
    // Enters the disc mode; true once the disc was read (read) and the player built its chain
    // for it (taken) after the song that played ended.
    // while_reading (when given) runs once the key was taken, while the disc is being read.
    bool enter(const std::string& read, const std::string& taken, const std::function<void()>& while_reading = nullptr) {
        const size_t from = m.kvod.err().size();
        if (!press(m.peer, m.kvod, "disc", kDiscKey)) return false;
        if (while_reading) while_reading();
        const std::string ended = "Proc_DVDModeIR: IR_KEY = 127,";  // the song that played ends
        if (!logged_after(from, read) || !logged_after(from, ended)) return false;
        return logged_after(m.kvod.err().find(ended, from), taken);
    }
    bool enter(const std::function<void()>& while_reading = nullptr) {
        return enter("disc mode on: CD_Flag = 1, chapters = 4", "g_DVD_Mode = 1, CD_Flag = 1, copy_disc_flag", while_reading);
    }
    bool enter_dvd() { return enter("disc mode on: CD_Flag = 2", "g_DVD_Mode = 1, CD_Flag = 2, copy_disc_flag"); }
};

// A subtitle of the authored DVD at (100, 400) of its 576 lines: red, with white (stream "en").
bool subtitle_red(const TvPicture& p) { return p.has(110, 300, 290, 420, is_red); }
bool subtitle_white(const TvPicture& p) { return p.has(110, 300, 290, 420, is_white); }
// The "en" subtitle where the TV's 480 lines put it: the picture's columns 104-295 (its bar
// within the 200-pixel picture at x 100), from line 400 x 5 / 6 = 333 down for its 40 lines, white
// with the red band of its lines 16-23 (349-356).
bool subtitle_en(const TvPicture& p) {
    for (int x : {106, 200, 293}) {
        if (!is_white(p.at(x, 336)) || !is_red(p.at(x, 352)) || !is_white(p.at(x, 368))) return false;
    }
    return true;
}

// The reading banner ("Read Disc..." of 12 bytes: (166, 215) to (418, 265); the Chinese text is
// longer and its banner wider): red at both ends of the shorter one, white text inside.
bool reading_banner(const TvPicture& p) {
    return is_red(p.at(170, 220)) && is_red(p.at(414, 260)) && p.has(186, 220, 410, 260, is_white);
}

TEST(DiscModeMachineTest, VideoCdPlaysStepsTracksAndLeavesForTheOrderedSongs) {
    DiscModeMachine d(with_vcd);
    TvDemo& m = d.m;
    auto mode_key = [&](int code) { return d.mode_key(code); };
    auto logged_after = [&](size_t from, const std::string& text) { return d.logged_after(from, text); };
    auto enter = [&] { return d.enter(); };
    auto shows = [&](const std::string& name, bool (*seen)(const TvPicture&)) { return d.shows(name, seen); };
    ASSERT_TRUE(m.idle());
    bool banner = false;
    ASSERT_TRUE(d.enter([&] { banner = shows("disc-mode-reading.png", reading_banner); })) << m.kvod.err();
    EXPECT_TRUE(banner) << "the reading banner";

    // The clock at the top right: white digits on a darkened box.
    ASSERT_TRUE(mode_key(10));
    EXPECT_TRUE(shows("disc-mode-clock.png", [](const TvPicture& p) {
        return p.has(535, 53, 660, 85, is_white);
    })) << m.kvod.err();

    // The chapter box: track 2 of 4 typed and carried out.
    ASSERT_TRUE(mode_key(69));
    EXPECT_TRUE(shows("disc-mode-chapter-box.png", [](const TvPicture& p) {
        return is_box(p.at(60, 52)) && is_box(p.at(265, 88)) && p.has(59, 55, 270, 87, is_white);
    }));
    size_t from = m.kvod.err().size();
    ASSERT_TRUE(mode_key('2'));
    ASSERT_TRUE(mode_key(81));
    EXPECT_TRUE(logged_after(from, "entry carried out: moved = 1, g_DVD_cur_cell = 1")) << m.kvod.err();

    // Next chapter: track 3.
    from = m.kvod.err().size();
    ASSERT_TRUE(mode_key(150));
    EXPECT_TRUE(logged_after(from, "chapter: g_DVD_cur_cell = 2")) << m.kvod.err();

    // The time box, closed again by back.
    ASSERT_TRUE(mode_key(67));
    EXPECT_TRUE(shows("disc-mode-time-box.png", [](const TvPicture& p) {
        return is_box(p.at(60, 52)) && is_box(p.at(425, 88));
    }));
    ASSERT_TRUE(mode_key(64));

    // The volume and repeat tips.
    ASSERT_TRUE(mode_key(2));
    EXPECT_TRUE(shows("disc-mode-volume-tip.png", [](const TvPicture& p) {
        return is_blue(p.at(290, 240)) && p.has(100, 200, 292, 248, is_white);
    }));
    ASSERT_TRUE(mode_key(27));
    EXPECT_TRUE(shows("disc-mode-single-repeat.png", [](const TvPicture& p) {
        return is_blue(p.at(360, 240)) && p.has(100, 200, 364, 248, is_white);
    }));

    // Leaving: the public-play songs come back.
    from = m.kvod.err().size();
    ASSERT_TRUE(mode_key(76));
    EXPECT_TRUE(logged_after(from, kTvIdle)) << m.kvod.err();

    // Again into the mode, and out by the eject key: the tray opens.
    ASSERT_TRUE(enter()) << m.kvod.err();
    ASSERT_TRUE(mode_key(210));
    EXPECT_TRUE(peer_wait_until([] { return plat_cdrom_state().tray_open; }, 30000)) << m.kvod.err();
    EXPECT_EQ(m.stop(), 0);
}

// The authored DVD: the subtitle key switches from "en" to "zh" (its label as the tip), and a time
// typed in the time box seeks to 0:00:20, where the "zh" subtitle (a red bar) shows.
TEST(DiscModeMachineTest, DvdSwitchesSubtitlesAndSeeksToATypedTime) {
    DiscModeMachine d(with_dvd);
    TvDemo& m = d.m;
    ASSERT_TRUE(m.idle());
    ASSERT_TRUE(d.enter_dvd()) << m.kvod.err();
    // Paused at once: the disc plays from its start, and on a loaded host its first title (22 s)
    // could end before the time is typed; the seek plays on.
    ASSERT_TRUE(d.mode_key(89));

    size_t from = m.kvod.err().size();
    ASSERT_TRUE(d.mode_key(84));
    EXPECT_TRUE(d.logged_after(from, "subtitle stream: subtitle_no = 1 of 2")) << m.kvod.err();
    EXPECT_TRUE(d.shows("disc-mode-dvd-subtitle-tip.png", [](const TvPicture& p) { return p.has(100, 200, 196, 248, is_blue); }));

    ASSERT_TRUE(d.mode_key(67));
    from = m.kvod.err().size();
    for (int key : {(int)'2', (int)'0', 81}) ASSERT_TRUE(d.mode_key(key));
    EXPECT_TRUE(d.logged_after(from, "entry carried out: moved = 1, g_DVD_cur_cell")) << m.kvod.err();
    EXPECT_TRUE(d.shows("disc-mode-dvd-subtitle-zh.png", [](const TvPicture& p) { return subtitle_red(p) && !subtitle_white(p); }))
        << m.kvod.err();
    // Played on from the typed time to its file's end: the title's next file follows, and the mode
    // goes on (the end of a file read from a seek is no failed read).
    EXPECT_TRUE(peer_wait_until([&] { return m.kvod.err().find("next vob file ==>", from) != std::string::npos; }, 30000))
        << m.kvod.err();
    EXPECT_EQ(m.kvod.err().find("the disc can't be read", from), std::string::npos);
    ASSERT_TRUE(d.mode_key(76));
    EXPECT_EQ(m.stop(), 0);
}

// The authored DVD starts on its first subtitle stream ("en"), shown from 0:00:01 where its
// picture puts it; the time box seeks to the start first, as the pictures may come after the
// first seconds have played.
TEST(DiscModeMachineTest, DvdShowsItsFirstSubtitleWhereItsPicturePutsIt) {
    DiscModeMachine d(with_dvd);
    TvDemo& m = d.m;
    ASSERT_TRUE(m.idle());
    ASSERT_TRUE(d.enter_dvd()) << m.kvod.err();
    ASSERT_TRUE(d.mode_key(67));
    const size_t from = m.kvod.err().size();
    for (int key : {(int)'0', (int)'0', 81}) ASSERT_TRUE(d.mode_key(key));
    EXPECT_TRUE(d.logged_after(from, "entry carried out: moved = 1, g_DVD_cur_cell")) << m.kvod.err();
    EXPECT_TRUE(d.shows("disc-mode-dvd-subtitle-en.png", subtitle_en)) << m.kvod.err();
    ASSERT_TRUE(d.mode_key(76));
    EXPECT_EQ(m.stop(), 0);
}

// The flat-colour video CD in the drive, public-play songs of flat blue and the song 12345 of flat
// red: the TV picture tells which item the video window shows.
void with_green_vcd(const TestRoot& root) {
    with_disc(root, "vcd-green.cue");
    const std::string songs = root.host("/mnt/net1/song/1/20");
    for (const auto& e : std::filesystem::directory_iterator(songs)) {
        if (e.path().extension() == ".mpg") {
            ASSERT_TRUE(make_flat_clip(e.path(), "0x0000C0", 60));
        }
    }
    ASSERT_TRUE(make_flat_clip(root.host("/mnt/net1/song/1/23/12345.mpg"), "0xC00000", 30));
}
// The clips' colours as the video shows them (their level C0 lies below the on-screen display's FF).
bool flat(uint32_t p, int shift) {
    for (int s : {0, 8, 16})
        if (s != shift && tv_channel(p, s) > 0x50) return false;
    return tv_channel(p, shift) > 0x90 && tv_channel(p, shift) < 0xE8;
}
bool flat_green(uint32_t p) { return flat(p, 8); }
bool flat_blue(uint32_t p) { return flat(p, 0); }
bool flat_red(uint32_t p) { return flat(p, 16); }
// The share (0 to 1) of the picture's video area, seen through the on-screen display, in a colour.
double video_share(const TvPicture& p, bool (*ink)(uint32_t)) {
    int in = 0, all = 0;
    for (int y = 20; y < 460; y += 8)
        for (int x = 20; x < 700; x += 8, all++) in += ink(p.at(x, y)) ? 1 : 0;
    return (double)in / all;
}
// The video shows this colour and none of the other two.
auto video_is(bool (*ink)(uint32_t)) {
    return [ink](const TvPicture& p) {
        for (bool (*other)(uint32_t) : {flat_green, flat_blue, flat_red})
            if (other != ink && video_share(p, other) > 0.02) return false;
        return video_share(p, ink) > 0.3;
    };
}

// After a video CD the TV picture follows the items again: the public-play songs and an ordered
// song show their own pictures, not the disc's last one.
TEST(DiscModeMachineTest, TvPictureFollowsTheItemsAfterAVideoCd) {
    DiscModeMachine d(with_green_vcd);
    TvDemo& m = d.m;
    ASSERT_TRUE(m.idle());
    EXPECT_TRUE(d.shows("disc-colour-before.png", video_is(flat_blue))) << "the public-play song before the disc";
    ASSERT_TRUE(d.enter("disc mode on: CD_Flag = 1, chapters = 2", "g_DVD_Mode = 1, CD_Flag = 1, copy_disc_flag"))
        << m.kvod.err();
    EXPECT_TRUE(d.shows("disc-colour-vcd.png", video_is(flat_green))) << m.kvod.err();

    size_t from = m.kvod.err().size();
    ASSERT_TRUE(d.mode_key(76));
    ASSERT_TRUE(d.logged_after(from, kTvIdle)) << m.kvod.err();
    EXPECT_TRUE(d.shows("disc-colour-public-play.png", video_is(flat_blue))) << m.kvod.err();

    from = m.kvod.err().size();
    ASSERT_TRUE(press_names(m.peer, m.kvod, "1 2 3 4 5 ok"));
    ASSERT_TRUE(d.logged_after(from, "g_play_path = /mnt/net1/song/1/23/12345.mpg")) << m.kvod.err();
    EXPECT_TRUE(d.shows("disc-colour-ordered.png", video_is(flat_red))) << m.kvod.err();
    EXPECT_EQ(m.stop(), 0);
}

// Chapter jumps land where the keys say and keep the subtitles. The DVD's first title has
// chapters at 0:00:00, 0:00:08 and 0:00:16 and the "en" subtitle from 0:00:01 to 0:00:07; the
// second title two chapters. Each jump is made once the chapter before has shown some pictures,
// so the decoder still tells that chapter's time as the key comes (past the end of the first
// chapter): the player lands on the chapter the key asks for and moves on by itself to no other
// one. Up from the first chapter goes to the second title's last; Down from there to the first
// chapter, where the subtitle shows.
TEST(DiscModeMachineTest, DvdShowsSubtitlesAfterChapterJumps) {
    DiscModeMachine d(with_dvd);
    TvDemo& m = d.m;
    ASSERT_TRUE(m.idle());
    ASSERT_TRUE(d.enter_dvd()) << m.kvod.err();
    const struct {
        int key;
        const char* cell;  // reached: 0-2 the first title's chapters, 3-4 the second's
        bool subtitle;
    } jumps[] = {{29, "1", false}, {68, "0", true}, {68, "4", false}, {29, "0", true}};
    for (const auto& j : jumps) {
        SCOPED_TRACE(j.cell);
        // The chapter before plays on for a few pictures, well within its length (the shortest is
        // 5 s, and a snapshot takes over a second on a loaded host).
        for (int i = 0; i < 2; i++) m.tv.take();
        const size_t from = m.kvod.err().size();
        ASSERT_TRUE(d.mode_key(j.key));
        ASSERT_TRUE(d.logged_after(from, std::string("chapter: g_DVD_cur_cell = ") + j.cell + ",")) << m.kvod.err();
        if (j.subtitle) {
            EXPECT_TRUE(d.shows("disc-mode-dvd-subtitle-after-jump.png", subtitle_en)) << m.kvod.err();
        }
        EXPECT_EQ(m.kvod.err().find("(log_cell_change)", from), std::string::npos) << m.kvod.err().substr(from);
    }
    ASSERT_TRUE(d.mode_key(76));
    EXPECT_EQ(m.stop(), 0);
}

// The point's own contents kept aside while a disc covers it.
std::vector<std::string> stashes(const TestRoot& root) {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(root.host("/var/cdrom"), ec))
        if (e.path().filename().string().rfind("under", 0) == 0) found.push_back(e.path().filename().string());
    return found;
}

// A machine killed with the disc mounted: the next start unmounts it, so the mount point holds
// its own contents again and nothing is left aside.
TEST(DiscModeMachineTest, AStartClearsTheDiscAKilledRunLeftMounted) {
    DiscModeMachine d(with_vcd);
    TvDemo& m = d.m;
    ASSERT_TRUE(m.idle());
    m.root.write("/mnt/cdrom/own.txt", "the point's own file");
    ASSERT_TRUE(d.enter()) << m.kvod.err();
    ASSERT_FALSE(stashes(m.root).empty());
    ASSERT_TRUE(std::filesystem::exists(m.root.host("/mnt/cdrom/mpegav")));
    m.kvod.signal(SIGKILL);
    m.kvod.wait();

    KvodProcess again({"--root", m.root.dir()});
    ASSERT_TRUE(again.wait_for_log("enter main loop", 60000)) << again.err();
    EXPECT_EQ(stashes(m.root), std::vector<std::string>{});
    EXPECT_EQ(m.root.read("/mnt/cdrom/own.txt"), "the point's own file");
    EXPECT_FALSE(std::filesystem::exists(m.root.host("/mnt/cdrom/mpegav")));
    EXPECT_EQ(m.root.read("/etc/mtab").find("iso9660"), std::string::npos) << m.root.read("/etc/mtab");
    again.signal(SIGTERM);
    EXPECT_EQ(again.wait(), 0);
}

// An audio CD plays as PCM with the disc clock shown (its 30-second track is too short to count).
TEST(DiscModeMachineTest, AudioCdPlaysWithTheClock) {
    DiscModeMachine d(with_audio_cd);
    TvDemo& m = d.m;
    ASSERT_TRUE(m.idle());
    ASSERT_TRUE(d.enter("disc mode on: CD_Flag = 1, chapters = 2", "audio_sample_rate = 44100, audio_channel_count = 2"))
        << m.kvod.err();
    EXPECT_TRUE(d.shows("disc-mode-audio-cd.png", [](const TvPicture& p) { return p.has(535, 53, 660, 85, is_white); }))
        << m.kvod.err();
    ASSERT_TRUE(d.mode_key(76));
    EXPECT_EQ(m.stop(), 0);
}
}  // namespace
