#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/peers/peer_tablet.h"
#include "support/test_pictures.h"
#include "support/test_root.h"
#include "system/kvod_process.h"
#include "system/peer_tool.h"
#include "system/remote_press.h"
#include "system/tv_picture.h"

using Bytes = PeerTablet::Bytes;

// At switch-on the next-song thread hands the advertisement video over before anything else,
// and the player takes it as its first item.
TEST(KvodNextSong, StartUpHandsTheAdvertisementVideoOver) {
    TestRoot root;
    root.write("/mnt/vod_tolm/cloud_ad_krpo/adv_video0.avi", "ad");
    root.write("/mnt/vod_tolm/boot.mpg", "boot");

    KvodProcess kvod({"--root", root.dir()});
    ASSERT_TRUE(kvod.wait_for_log(" g_play_path = [/mnt/vod_tolm/cloud_ad_krpo/adv_video0.avi] ", 20000))
        << kvod.err();
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 20000)) << kvod.err();
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    const std::string log = kvod.err();
    size_t first_item = log.find("(player_build_chain): g_play_path = ");
    ASSERT_NE(first_item, std::string::npos);
    EXPECT_EQ(log.find("(player_build_chain): g_play_path = /mnt/vod_tolm/cloud_ad_krpo/adv_video0.avi"), first_item);
}

// ---- Songs without their file ----
namespace {
// The classic demo machine on a copy of the test run's demo root, in a UI language ('0' Chinese,
// '2' English), with a tablet of its own, and with own_log its log written by kvod itself (--log;
// else its standard error is the log); prepare changes the root before the machine starts.
struct SongsMachine {
    SongsMachine(char language, bool own_log, const std::function<void(const std::string&)>& prepare = nullptr)
        : made(demo.copied && (set_language(language), prepare ? (prepare(demo.root), true) : true)),
          own_log_(own_log), peer(demo.root), tablet(demo.root, 3), kvod(args(demo.root, own_log)), tv(kvod) {}
    static std::vector<std::string> args(const std::string& root, bool own_log) {
        std::vector<std::string> a{"--root", root, "--snapshot-dir", "snaps"};
        if (own_log) a.insert(a.end(), {"--log", "kvod.log"});
        return a;
    }
    // The setup record of choose_classic_skin, in the language asked for.
    void set_language(char language) {
        static const char kRecord[20] = {'0', '0', '0', '1', '1', 3, 5, 0, '1', '0', '0', 'F', 1, 2, 0, 0, 0, 0, 0, 0};
        std::string record(kRecord, sizeof kRecord);
        record[0] = language;
        std::ofstream(demo.root + "/mnt/vod_tolm/setup123456789.dat", std::ios::binary) << record;
    }
    std::string log() const { return own_log_ ? read_host_file(kvod.scratch() + "/kvod.log") : kvod.err(); }
    bool wait_log(size_t from, const std::string& text, int ms = 30000) const {
        return peer_wait_until([&] { return log().find(text, from) != std::string::npos; }, ms);
    }
    // Public play runs, the machine took its own start-up key, and the tablet service answers
    // (the late answers of the earlier probes read, so that none is taken for a later request's).
    bool idle() {
        if (!(made && peer.ready() && tablet.ok() && wait_log(0, "IR_KEY = 0x70,", 90000) &&
              wait_log(0, ", F9_Flag = 1, OrderSongCount = ", 90000) &&
              peer_wait_until([&] { return !tablet.request(248, {}, 500).empty(); }, 30000)))
            return false;
        while (!tablet.receive(1000).empty()) {
        }
        return true;
    }
    std::string root() const { return demo.root; }

    DemoRootCopy demo{true};
    bool made;
    bool own_log_;
    PeerTool peer;
    PeerTablet tablet;
    KvodProcess kvod;
    TvShots tv;
};

// The numbers of an ordered-list reply, behind its head.
std::string listed_songs(const Bytes& reply) { return reply.size() > 4 ? std::string(reply.begin() + 4, reply.end()) : ""; }

// TV pictures until one shows what seen looks for; that one is kept as name for a person.
bool tv_kept_when(TvShots& tv, const std::string& name, const std::function<bool(const TvPicture&)>& seen) {
    const TvShots::Shown shown = tv.first(seen);
    if (!shown) return false;
    std::error_code ec;
    std::filesystem::copy_file(shown.png, test_picture_path(name), std::filesystem::copy_options::overwrite_existing, ec);
    return true;
}

void remove_song_files(const std::string& root, const std::string& five_digits) {
    const std::string dir = root + "/mnt/net1/song/1/" + five_digits.substr(1, 2);
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().stem() == five_digits) std::filesystem::remove(e.path());
}
}  // namespace

// A guest orders a song whose file is gone from the drive: the order is refused at once (status
// 1, never "taken" and dropped at its turn), kvod's log has one error line naming it, the list
// does not hold it and public play goes on. In Chinese and in English.
TEST(KvodNextSong, AnOrderedSongWithoutItsFileIsRefusedAndLogged) {
    for (char language : {'0', '2'}) {
        SCOPED_TRACE(language);
        SongsMachine m(language, true, [](const std::string& root) { remove_song_files(root, "10042"); });
        ASSERT_TRUE(m.idle()) << m.log();
        const size_t from = m.log().size();
        Bytes order{1};
        for (char c : std::string("00010042")) order.push_back((uint8_t)c);
        EXPECT_EQ(m.tablet.request(242, order), (Bytes{0x07, 0x00, 0x8B, 0xF7, 0x01, 0x00, 0x01}));
        const auto error_named = [&] {
            for (const std::string& line : error_lines(m.log().substr(from)))
                if (line.find("song 00010042 not taken: no drive holds the song's file") != std::string::npos) return true;
            return false;
        };
        ASSERT_TRUE(peer_wait_until(error_named, 30000)) << m.log().substr(from);
        EXPECT_EQ(m.tablet.request(243).size() % 8, 4u);
        EXPECT_EQ(listed_songs(m.tablet.request(243)).find("00010042"), std::string::npos);
        EXPECT_EQ(error_lines(m.log().substr(from)).size(), 1u) << m.log().substr(from);
        m.kvod.signal(SIGTERM);
        EXPECT_EQ(m.kvod.wait(), 0);
    }
}

// The song lists restored from a backup that holds two songs the lists and the drives no longer
// have (their records come back, their files do not): the TV says how many restored songs have
// no file, and the log names each.
TEST(KvodNextSong, ARestoreSaysHowManyRestoredSongsHaveNoFile) {
    SongsMachine m('0', false, [](const std::string& root) {
        // The backup: the lists as they are and two more songs, numbered as no file is.
        std::string list = read_host_file(root + "/mnt/vod_tolm/song_vexo.txt");
        ASSERT_GE(list.size(), 65u);
        for (const char* no : {"19991", "19992"}) {
            std::string record = list.substr(0, 65);
            record.replace(0, 5, no);
            list += record;
        }
        std::ofstream(root + "/mnt/vod_tolm/song_vexo_backup.txt", std::ios::binary) << list;
        std::filesystem::copy_file(root + "/mnt/vod_tolm/song_vexo_8.txt", root + "/mnt/vod_tolm/song_vexo_8_backup.txt");
    });
    ASSERT_TRUE(m.idle()) << m.log();
    ASSERT_TRUE(open_setup(m.peer, m.kvod));
    const size_t from = m.log().size();
    // Song data maintenance (item 3), its restore (item 5).
    ASSERT_TRUE(press_names(m.peer, m.kvod, "down down ok down down down down ok"));
    ASSERT_TRUE(m.wait_log(from, "restored song 00019992 has no file on any drive")) << m.log().substr(from);
    EXPECT_TRUE(m.log().find("restored song 00019991 has no file on any drive", from) != std::string::npos);
    // The second line under the outcome: white text on red below the banner.
    const auto second_line = [](const TvPicture& p) {
        const auto red = [](uint32_t c) { return tv_channel(c, 16) > 0xC0 && tv_channel(c, 8) < 0x40 && tv_channel(c, 0) < 0x40; };
        return red(p.at(360, 267)) && red(p.at(200, 312));
    };
    EXPECT_TRUE(tv_kept_when(m.tv, "restore_songs_without_file.png", second_line));
    m.kvod.signal(SIGTERM);
    EXPECT_EQ(m.kvod.wait(), 0);
}

// A stick whose lists hold a song of its own, plugged while the machine runs: the song is offered
// (the tablets' song list has it); pulled, the song is no longer offered and its number orders
// nothing; plugged again, it is offered again.
TEST(KvodNextSong, TheSongsOfADriveThatIsGoneAreNotOffered) {
    SongsMachine m('0', false, [](const std::string& root) {
        std::string record = read_host_file(root + "/mnt/vod_tolm/song_vexo.txt").substr(0, 65);
        record.replace(0, 5, "19993");
        std::filesystem::create_directories(root + "/mnt/net2/vod_tolm");
        std::filesystem::create_directories(root + "/mnt/net2/song/1/99");
        std::ofstream(root + "/mnt/net2/vod_tolm/song_vexo.txt", std::ios::binary) << record;
        std::filesystem::copy_file(root + "/mnt/net1/song/1/00/10001.mpg", root + "/mnt/net2/song/1/99/19993.mpg");
    });
    ASSERT_TRUE(m.idle()) << m.log();
    const std::string pad = m.root() + "/mnt/vod_tolm/pad_song_vexo.txt";
    const auto offered = [&] { return read_host_file(pad).find("00019993") != std::string::npos; };
    EXPECT_FALSE(offered());
    m.peer.say("disk plug sdc1 vfat");
    EXPECT_TRUE(peer_wait_until(offered, 20000)) << m.log();
    size_t from = m.log().size();
    m.peer.say("disk unplug sdc1");
    EXPECT_TRUE(peer_wait_until([&] { return !offered(); }, 20000)) << m.log().substr(from);
    EXPECT_TRUE(m.wait_log(from, "the song drives changed (1 counted)")) << m.log().substr(from);
    from = m.log().size();
    ASSERT_TRUE(press_names(m.peer, m.kvod, "1 9 9 9 3 ok"));
    EXPECT_TRUE(m.wait_log(from, "Can't find song 00019993")) << m.log().substr(from);
    m.peer.say("disk plug sdc1 vfat");
    EXPECT_TRUE(peer_wait_until(offered, 20000)) << m.log();
    m.kvod.signal(SIGTERM);
    EXPECT_EQ(m.kvod.wait(), 0);
}
