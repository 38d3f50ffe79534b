// Phones order through the WeChat relay on the demo machine, and the song plays; a pad fetches a
// catalogue file whole over the file service, as big as the tablet service reports it. Through
// kvod-peer an operator turns the relay on in the TV setup and binds with one id, and the peer
// says what the machine did with each line.
#include <gtest/gtest.h>
#include <csignal>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/setup.h"
#include "net/tablet/palm.h"
#include "platform/host/plat_random.h"
#include "platform/peers/peer_common.h"
#include "platform/peers/peer_pad.h"
#include "platform/peers/peer_relay.h"
#include "platform/peers/peer_tablet.h"
#include "support/test_pictures.h"
#include "support/test_root.h"
#include "system/kvod_process.h"
#include "system/peer_tool.h"
#include "system/remote_press.h"
#include "system/tv_picture.h"

namespace fs = std::filesystem;

namespace {
const std::string kBuilt = "(player_build_chain): g_play_path = ";

// Whether kvod's output has the text in a line of the error level (its colour on a terminal).
bool error_logged(const std::string& out, const std::string& text) {
    const size_t at = out.find(text);
    if (at == std::string::npos) return false;
    const size_t line = out.rfind('\n', at);
    return out.compare(line == std::string::npos ? 0 : line + 1, 7, "\33[0;31m") == 0;
}

// A demo root with kvod-peer beside it, whose first run wrote the settings, with the WeChat
// client switched on and the files whose digests the client reports in place (the demo keeps no
// charts, a machine with a play history has them).
class KvodRelay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(system(demo_songs_command(root.dir()).c_str()), 0);
        root.write(PLAT_RANDOM_FIXED_FILE, "0x00012340\n");  // pairing code 04321
        tool = std::make_unique<PeerTool>(root.dir());
        ASSERT_TRUE(tool->ready());
        first_run();
    }
    void first_run();
    TestRoot root;
    std::unique_ptr<PeerTool> tool;
};

void KvodRelay::first_run() {
    {
        KvodProcess first({"--root", root.dir()});
        ASSERT_TRUE(first.wait_for_log("enter main loop", 30000)) << first.err();
        first.signal(SIGTERM);
        EXPECT_EQ(first.wait(), 0);
    }
    ASSERT_TRUE(set_basic_setting(root.dir(), sizeof(SYSTME_BASICSETTING), offsetof(SYSTME_BASICSETTING, wechat), 2));
    for (const char* name : {"pad_singer_vexo_w.txt", "pad_song_vexo.txt", "totaltop.txt", "totaltop_8.txt"})
        if (!root.exists(std::string("/mnt/vod_tolm/") + name)) root.write(std::string("/mnt/vod_tolm/") + name, "\r\n");
}
}  // namespace

TEST_F(KvodRelay, APhoneOrdersThroughTheRelayAndAPadFetchesTheSongList) {
    PeerRelay relay(root.dir());
    ASSERT_TRUE(relay.ok());
    relay.set_echo_answer(true);
    KvodProcess kvod({"--root", root.dir()});
    // Waiting, the relay keeps answering heartbeats.
    auto logged = [&](const std::string& text) {
        relay.pump();
        return kvod.err().find(text) != std::string::npos;
    };
    ASSERT_TRUE(peer_wait_until([&] { return logged(kBuilt + "/mnt/net1/song/1/20/1200"); }, 60000)) << kvod.err();

    // Registration: 17 bytes, then the 132-byte report.
    ASSERT_TRUE(relay.wait_bytes(17 + 132, 30000)) << relay.connections() << " connections, " << relay.pending() << " bytes";
    const PeerRelay::Bytes hello = relay.take();
    EXPECT_EQ(PeerRelay::Bytes(hello.begin(), hello.begin() + 4), (PeerRelay::Bytes{0x05, 0x00, 0x8B, 0x01}));
    // The first id is answered with the re-generate command, the second binds.
    ASSERT_TRUE(relay.send(PeerRelay::frame(0xF8, "wx1")));
    ASSERT_TRUE(relay.wait_bytes(4, 10000));
    EXPECT_EQ(relay.take(), (PeerRelay::Bytes{0x05, 0x00, 0x8B, 0x07}));
    ASSERT_TRUE(relay.send(PeerRelay::frame(0xF8, "wx1")));
    // One read is one frame, as the relay sends them apart: the id taken, then the list asked for.
    ASSERT_TRUE(peer_wait_until([&] { return count_of(kvod.out(), "Wechat Bind ID:wx1") >= 2; }, 10000)) << kvod.out();
    ASSERT_TRUE(relay.send(PeerRelay::frame(0xF3)));
    ASSERT_TRUE(relay.wait_bytes(8, 10000));
    relay.take();

    // An order is answered with what became of it: taken, or not and why, the number named in
    // an error line.
    ASSERT_TRUE(relay.send(PeerRelay::frame(0xF2, std::string("\x01") + "00012345")));
    ASSERT_TRUE(relay.wait_bytes(7, 10000));
    EXPECT_EQ(relay.take(), (PeerRelay::Bytes{0x05, 0x00, 0x8B, 0xF7, 0, 1, 1}));
    ASSERT_TRUE(peer_wait_until([&] { return logged(kBuilt + "/mnt/net1/song/1/23/12345.mpg"); }, 30000)) << kvod.err();
    ASSERT_TRUE(relay.send(PeerRelay::frame(0xF2, std::string("\x01") + "00019999")));
    ASSERT_TRUE(relay.wait_bytes(7, 10000));
    EXPECT_EQ(relay.take(), (PeerRelay::Bytes{0x05, 0x00, 0x8B, 0xF7, PALM_ORDER_NO_SONG, 0, 1}));
    EXPECT_TRUE(error_logged(kvod.err(), "WeChat relay order of song 00019999 not taken: no such song in the library"))
        << kvod.err();
    // The relay sees it as the playing song.
    ASSERT_TRUE(relay.send(PeerRelay::frame(0xF3)));
    ASSERT_TRUE(relay.wait_bytes(16, 10000));
    const PeerRelay::Bytes list = relay.take();
    EXPECT_EQ(std::string(list.begin() + 8, list.begin() + 16), "00012345");

    // Where tablets must pair, the pad is the tablet's device and pairs as a tablet does.
    PeerTablet tablet(root.dir());
    ASSERT_TRUE(tablet.ok());
    if (palm_pairing_required()) {
        EXPECT_EQ(tablet.request(11), (PeerTablet::Bytes{0x04, 0x00, 0x8B, 11}));
        EXPECT_EQ(tablet.request(12, {'0', '4', '3', '2', '1'}), (PeerTablet::Bytes{0x05, 0x00, 0x8B, 12, 1}));
    }
    PeerPad pad(root.dir(), PLAT_NET_TABLET_HOST);
    const std::string song_list = root.read("/mnt/vod_tolm/pad_song_vexo.txt");
    ASSERT_FALSE(song_list.empty());
    bool closed = false;
    const PeerPad::Bytes got = pad.read("pad_song_vexo.txt", 0, 0, &closed, 20000);
    EXPECT_TRUE(closed);
    EXPECT_EQ(std::string(got.begin(), got.end()), song_list);

    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    EXPECT_TRUE(logged("wechat client started"));
}

// A phone orders while the operator has the TV setup open: the order is kept and answered
// taken; the song does not start behind the setup, and plays once the setup is left, before
// public play goes on.
TEST_F(KvodRelay, AnOrderMadeWhileTheSetupIsOpenPlaysOnceItIsLeft) {
    PeerRelay relay(root.dir());
    ASSERT_TRUE(relay.ok());
    relay.set_echo_answer(true);
    KvodProcess kvod({"--root", root.dir()});
    auto logged = [&](const std::string& text, size_t from = 0) {
        relay.pump();
        return kvod.err().find(text, from) != std::string::npos;
    };
    ASSERT_TRUE(peer_wait_until([&] { return logged(kBuilt + "/mnt/net1/song/1/20/1200"); }, 60000))
        << kvod.err();
    ASSERT_TRUE(relay.wait_bytes(17 + 132, 30000)) << relay.connections() << " connections, " << relay.pending() << " bytes";
    relay.take();

    ASSERT_TRUE(open_setup(*tool, kvod)) << kvod.err();
    size_t from = kvod.err().size();
    ASSERT_TRUE(relay.send(PeerRelay::frame(0xF2, std::string("\x01") + "00010008")));
    ASSERT_TRUE(peer_wait_until([&] { return logged("the ordered song waits for the mode to end", from); }, 10000))
        << kvod.err().substr(from);
    ASSERT_TRUE(relay.wait_bytes(7, 10000));
    EXPECT_EQ(relay.take(), (PeerRelay::Bytes{0x05, 0x00, 0x8B, 0xF7, 0, 1, 1}));
    const std::string song = kBuilt + "/mnt/net1/song/1/00/10008.";
    EXPECT_FALSE(logged(song, from)) << "it started behind the setup";

    from = kvod.err().size();
    ASSERT_TRUE(press(*tool, kvod, "back", 64));
    ASSERT_TRUE(peer_wait_until([&] { return logged(song, from); }, 30000)) << kvod.err().substr(from);
    const size_t first_song = kvod.err().find(kBuilt + "/mnt/net1/song/", from);
    EXPECT_EQ(kvod.err().find(song, from), first_song) << kvod.err().substr(from);
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
}

// The same through kvod-peer, as an operator drives it: "relay ..." plays the relay, "pad get"
// the pad; what the machine sends the relay comes back in the peer's log.
TEST_F(KvodRelay, ThePeerToolPlaysTheRelayAndThePad) {
    PeerTool& peer = *tool;
    auto logged = [&](const std::string& text, size_t from = 0) { return peer.log().find(text, from) != std::string::npos; };
    peer.say("relay start");
    ASSERT_TRUE(peer_wait_until([&] { return logged("done: relay start"); }, 10000)) << peer.log();
    KvodProcess kvod({"--root", root.dir()});
    ASSERT_TRUE(peer_wait_until([&] { return kvod.err().find(kBuilt + "/mnt/net1/song/1/20/1200") != std::string::npos; }, 60000))
        << kvod.err();
    // Registration; the machine refuses the first id and asks for another, which the relay gives.
    ASSERT_TRUE(peer_wait_until([&] { return logged("relay <- 05 00 8B 01"); }, 30000)) << peer.log();
    size_t from = peer.log().size();
    peer.say("relay bind wx1");
    ASSERT_TRUE(peer_wait_until([&] { return logged("relay: the machine asked for a new id: bind wx2", from); }, 10000))
        << peer.log().substr(from);

    // Song numbers as on the remote: five digits are the song 00012345. On a loaded host the
    // machine may be between two connections when the order comes (a heartbeat answered late
    // makes it connect anew): the peer then says it was not done, or the machine registers again
    // before the song comes. Either way the order goes again once the machine has registered.
    const size_t ordering = peer.log().size();
    const std::string song = kBuilt + "/mnt/net1/song/1/23/12345.mpg";
    auto played = [&] { return kvod.err().find(song) != std::string::npos; };
    for (int tries = 0; tries < 5 && !played(); tries++) {
        from = peer.log().size();
        peer.say("relay order 12345");
        ASSERT_TRUE(peer_wait_until([&] { return logged("done: relay order 12345", from); }, 10000)) << peer.log().substr(from);
        const bool sent = !logged("not done: relay order 12345", from);
        const size_t after = peer.log().size();
        peer_wait_until([&] { return (sent && played()) || logged("relay <- 05 00 8B 01", after); }, 30000);
    }
    ASSERT_TRUE(played()) << peer.log().substr(ordering) << kvod.err();
    from = peer.log().size();
    peer.say("relay list");
    EXPECT_TRUE(peer_wait_until([&] { return logged("relay <- 05 00 8B F2", from); }, 10000)) << peer.log().substr(from);

    const std::string song_list = root.read("/mnt/vod_tolm/pad_song_vexo.txt");
    ASSERT_FALSE(song_list.empty());
    const std::string kept = root.dir() + ".pad_song";
    if (palm_pairing_required()) {
        from = peer.log().size();
        peer.say("tablet 11");
        peer.say("tablet pair 04321");
        ASSERT_TRUE(peer_wait_until([&] { return logged("tablet reply: 05 00 8B 0C 01", from); }, 10000)) << peer.log().substr(from);
    }
    from = peer.log().size();
    peer.say("tablet order 12345");
    ASSERT_TRUE(peer_wait_until([&] { return logged("done: tablet order 12345", from); }, 10000)) << peer.log().substr(from);
    EXPECT_TRUE(logged("tablet reply: 05 00 8B F7 00 (order taken)", from)) << peer.log().substr(from);
    // A number the library does not hold, from the tablet and from the relay: the peer says
    // what the reply's status says, and an error line names the number.
    from = peer.log().size();
    peer.say("tablet order 19999 12345");
    peer.say("relay order 19999");
    EXPECT_TRUE(peer_wait_until([&] { return logged("relay <- 05 00 8B F7 01 00 01 (order: 0 of 1 taken: no such song)", from); }, 10000))
        << peer.log().substr(from);
    EXPECT_TRUE(logged("tablet reply: 07 00 8B F7 01 01 02 (order: 1 of 2 taken: no such song)", from)) << peer.log().substr(from);
    EXPECT_TRUE(error_logged(kvod.err(), "tablet order of song 00019999 not taken: no such song in the library")) << kvod.err();
    EXPECT_TRUE(error_logged(kvod.err(), "WeChat relay order of song 00019999 not taken: no such song in the library"))
        << kvod.err();
    peer.say("pad get pad_song_vexo.txt 0 0 " + kept);
    const std::string got = "pad got " + std::to_string(song_list.size()) + " bytes, closed";
    EXPECT_TRUE(peer_wait_until([&] { return logged(got); }, 30000)) << peer.log();
    EXPECT_EQ(read_host_file(kept), song_list);

    // A store outside the pads' folder is refused, and the peer says so; one inside is kept.
    std::ofstream(kept) << "evil bytes";
    from = peer.log().size();
    peer.say("pad put ../evil.txt " + kept);
    peer.say("pad put hello.txt " + kept);
    peer.say("pad put pad/hello.txt " + kept);
    ASSERT_TRUE(peer_wait_until([&] { return logged("done: pad put pad/hello.txt", from); }, 30000)) << peer.log().substr(from);
    EXPECT_TRUE(logged("not done: pad put ../evil.txt " + kept + ": the machine refused it", from)) << peer.log().substr(from);
    EXPECT_TRUE(logged("not done: pad put hello.txt " + kept + ": the machine refused it", from)) << peer.log().substr(from);
    EXPECT_FALSE(root.exists("/mnt/evil.txt"));
    EXPECT_FALSE(root.exists("/mnt/vod_tolm/hello.txt"));
    EXPECT_EQ(count_of(peer.log(), "pad stored 10 bytes", from), 1u) << peer.log().substr(from);
    EXPECT_EQ(root.read("/mnt/vod_tolm/pad/hello.txt"), "evil bytes");
    fs::remove(kept);

    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
}

namespace {
// The TV's WeChat picture at (50, 65): its green frame, and the id written white into its dark field.
bool wechat_green(uint32_t p) { return tv_channel(p, 16) < 0x30 && tv_channel(p, 8) > 0xA0 && tv_channel(p, 0) < 0x80; }
bool white(uint32_t p) { return tv_channel(p, 16) > 0xC0 && tv_channel(p, 8) > 0xC0 && tv_channel(p, 0) > 0xC0; }
bool wechat_picture(const TvPicture& tv) { return wechat_green(tv.at(52, 67)) && tv.has(69, 173, 119, 193, white); }
}  // namespace

// A new demo machine has WeChat off: the relay waits in vain, and the peer says the machine is not
// connected. The operator turns it on in the TV setup (basic settings, page 4, WeChat); the
// machine connects, one "relay bind" puts the id on the TV, and a phone orders by five digits.
TEST(KvodRelaySetup, TheOperatorTurnsTheRelayOnAndOneBindShowsTheIdOnTheTv) {
    TvDemo m(true, "fnt32chs.txt", use_minute_long_songs);
    ASSERT_TRUE(m.idle());
    auto logged = [&](const std::string& text, size_t from = 0) { return m.peer.log().find(text, from) != std::string::npos; };
    m.peer.say("relay start");
    m.peer.say("relay bind wx1");
    ASSERT_TRUE(peer_wait_until([&] { return logged("relay bind wx1: the machine is not connected"); }, 10000)) << m.peer.log();

    ASSERT_TRUE(open_setup(m.peer, m.kvod)) << m.kvod.err();
    ASSERT_TRUE(press_names(m.peer, m.kvod, "down down down ok page+ page+ page+ down down right")) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return logged("relay <- 05 00 8B 01"); }, 30000)) << m.peer.log();
    ASSERT_TRUE(press_names(m.peer, m.kvod, "back back")) << m.kvod.err();
    EXPECT_TRUE(peer_wait_until([&] {
        return m.root.read("/mnt/vod_tolm/basicsetting123456789.dat").substr(offsetof(SYSTME_BASICSETTING, wechat), 1) == "\x02";
    }, 15000));  // kept for the next start

    const size_t from = m.peer.log().size();
    m.peer.say("relay bind wx1");
    ASSERT_TRUE(peer_wait_until([&] { return logged("relay: the machine asked for a new id: bind wx2", from); }, 10000))
        << m.peer.log().substr(from);
    EXPECT_TRUE(m.tv.shows(wechat_picture)) << m.peer.log().substr(from);
    std::error_code ec;  // for a person to look at
    fs::copy_file(m.tv.take(), test_picture_path("kvod_relay_bind_id.png"), fs::copy_options::overwrite_existing, ec);

    m.peer.say("relay order 12345");
    EXPECT_TRUE(peer_wait_until([&] { return m.logged(kBuilt + "/mnt/net1/song/1/23/12345.mpg"); }, 30000)) << m.kvod.err();
    EXPECT_EQ(m.stop(), 0);
}
