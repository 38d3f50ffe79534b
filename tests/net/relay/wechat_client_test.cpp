// The WeChat relay client against the relay peer, driven cycle by cycle on the manual clock:
// registration and MD5 report, the relay's commands, the bind id and its clock, the heartbeat,
// switching off, and the choice of relay host.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <openssl/evp.h>

#include "core/setup.h"
#include "core/log/vexo_debug.h"
#include "core/vexo_uart.h"
#include "net/relay/wechat.h"
#include "platform/host/plat_cmdserver.h"
#include "platform/host/plat_resolve.h"
#include "platform/host/plat_fs.h"
#include "platform/peers/peer_relay.h"
#include "support/manual_clock.h"
#include "support/test_root.h"
#include "support/text_count.h"
#include "../tablet/tablet_rig.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/osd/marquee_stand_in.h"
#include "vexo_vga/3d_ui/vga_3th.h"

namespace {
using Bytes = PeerRelay::Bytes;
const std::string DIR = "/mnt/vod_tolm/";
const char* const CATALOGUE[4] = {"pad_singer_vexo_w.txt", "pad_song_vexo.txt", "totaltop.txt", "totaltop_8.txt"};

Bytes machine(uint8_t cmd, const Bytes& rest = {}) {
    Bytes b{0x05, 0x00, 0x8B, cmd};
    b.insert(b.end(), rest.begin(), rest.end());
    return b;
}
Bytes le32(uint32_t v) { return {(uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)}; }
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }
std::string md5_hex(const std::string& data) {
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned n = 0;
    EVP_Digest(data.data(), data.size(), d, &n, EVP_md5(), nullptr);
    std::string hex;
    char two[3];
    for (unsigned i = 0; i < n; i++) hex += (snprintf(two, sizeof two, "%02x", d[i]), two);
    return hex;
}

class WechatClient : public TabletRig {
protected:
    void SetUp() override {
        TabletRig::SetUp();
        setvbuf(stdout, nullptr, _IOLBF, 0);
        marquee = std::make_unique<MarqueeStandIn>();
        ASSERT_EQ(plat_cmdserver_start(), 0);
        ASSERT_GE(init_command_msg(), 0);
        snprintf(SN, sizeof SN, "%s", "123456789");
        for (int i = 0; i < 4; i++) root.write(DIR + CATALOGUE[i], std::string("catalogue ") + CATALOGUE[i] + "\n");
        g_basic_setting.wechat = 2;
        g_SetupData.VGA_ShowMsg = '0';
        g_wechat_id_first = true;
        g_wechat_id_time_out = true;
        wechat_bind_id_set("", 0);
        be_wechat_icon_display = 0;
        Box_IR = 0;
        new_relay();
        wechat_start();
    }
    // A relay that answers heartbeats (a test of them switches that off).
    void new_relay() {
        relay.reset();  // its port first
        relay = std::make_unique<PeerRelay>(root.dir());
        ASSERT_TRUE(relay->ok());
        relay->set_echo_answer(true);
    }
    void TearDown() override {
        wechat_main_drain();
        relay.reset();
        wechat_start();  // closes the client's socket
        wechat_bind_id_set("", 0);
        g_wechat_id_time_out = true;
        plat_cmdserver_stop();
        marquee.reset();
        TabletRig::TearDown();
    }

    bool cycles_until(const std::function<bool()>& done, int limit = 3000) {
        for (int i = 0; i < limit; i++) {
            if (done()) return true;
            wechat_cycle();
        }
        return done();
    }
    void cycles(int n) {
        for (int i = 0; i < n; i++) wechat_cycle();
    }
    // Connected, the registration frame and the MD5 report taken; what they were.
    Bytes connect_relay() {
        EXPECT_TRUE(cycles_until([&] { return relay->pending() >= 17; }));
        cycles(3);
        return relay->take();
    }
    // Sends a relay frame and runs a few cycles; what the client answered.
    Bytes ask(const Bytes& frame) {
        EXPECT_TRUE(relay->send(frame));
        cycles(3);
        return relay->take();
    }
    void bind(const std::string& id) {
        ask(PeerRelay::frame(0xF8, id));
        if (bind_id().empty()) ask(PeerRelay::frame(0xF8, id));  // the first after start is refused
    }
    static std::string bind_id() {
        char id[16];
        wechat_bind_id_copy(id);
        return id;
    }

    ManualClock clock;
    std::unique_ptr<MarqueeStandIn> marquee;
    std::unique_ptr<PeerRelay> relay;
};

TEST_F(WechatClient, RegistersAndReportsTheCatalogueDigests) {
    const Bytes sent = connect_relay();
    ASSERT_EQ(sent.size(), 17u + 132u);
    const Bytes head(sent.begin(), sent.begin() + 13);
    EXPECT_EQ(head, machine(0x01, text("123456789")));
    for (int i = 13; i < 17; i++) EXPECT_TRUE(isdigit(sent[i])) << i;
    std::string digests;
    for (const char* name : CATALOGUE) digests += md5_hex(root.read(DIR + name));
    EXPECT_EQ(Bytes(sent.begin() + 17, sent.end()), machine(0x06, text(digests)));
}

TEST_F(WechatClient, WithoutAllFourCatalogueFilesNoReportGoesOutButCommandsWork) {
    std::remove(root.host(DIR + "totaltop.txt").c_str());
    const Bytes sent = connect_relay();
    EXPECT_EQ(sent.size(), 17u);
    EXPECT_EQ(ask(PeerRelay::frame(0xF3)), machine(0xF2, le32(0)));
}

TEST_F(WechatClient, CarriesOutTheRelaysCommands) {
    connect_relay();
    struct Case {
        const char* what;
        std::vector<int> before;
        Bytes frame;
        Bytes answer;
        std::vector<int> after;
        uint8_t key;
        Bytes replied = {};  // what the client sends once the main loop carried the frame out
    } cases[] = {
        {"list, empty", {}, PeerRelay::frame(0xF3), machine(0xF2, le32(0)), {}, 0},
        {"list, three", {5, 6, 7}, PeerRelay::frame(0xF3),
         machine(0xF2, [] { Bytes b = le32(24); for (auto s : {"00000005", "00000006", "00000007"}) b.insert(b.end(), s, s + 8); return b; }()),
         {5, 6, 7}, 0},
        {"order three", {5}, PeerRelay::frame(0xF2, "\x01" "000000100000001100000012"), {}, {5, 10, 11, 12}, 0,
         machine(0xF7, {0, 3, 3})},
        {"order one known of three", {5}, PeerRelay::frame(0xF2, "\x01" "000099990000001000001001"), {}, {5, 10}, 0,
         machine(0xF7, {1, 1, 3})},
        {"first the third", {5, 6, 7}, PeerRelay::frame(0xF2, "\x02" "00000007"), {}, {5, 7, 6}, 0},
        {"first the playing", {5, 6, 7}, PeerRelay::frame(0xF2, "\x02" "00000005"), {}, {5, 6, 7}, 0},
        {"first one not ordered", {5, 6, 7}, PeerRelay::frame(0xF2, "\x02" "00000009"), {}, {5, 6, 7}, 0},
        {"delete the playing", {5, 6, 7}, PeerRelay::frame(0xFD, "00000005"), {}, {5, 6, 7}, 0},
        {"delete the third", {5, 6, 7}, PeerRelay::frame(0xFD, "00000007"), {}, {5, 6}, 0},
        {"volume up", {}, PeerRelay::frame(0x02), {}, {}, 2},
        {"mute", {}, PeerRelay::frame(0x4C), {}, {}, 98},
        {"pause", {}, PeerRelay::frame(0x59), {}, {}, 89},
        {"unknown command", {5}, PeerRelay::frame(0x77), {}, {5}, 0},
        {"foreign head", {5}, {0x04, 0x01, 0x8A, 0xF3}, {}, {5}, 0},
        {"short read", {5}, {0x04, 0x00, 0x8A}, {}, {5}, 0},
    };
    for (const Case& c : cases) {
        ring(c.before, 190, 200);  // across the ring's wrap
        Box_IR = 0;
        EXPECT_EQ(ask(c.frame), c.answer) << c.what;
        wechat_main_drain();
        EXPECT_EQ(list(), c.after) << c.what;
        EXPECT_EQ(Box_IR, c.key) << c.what;
        cycles(2);
        EXPECT_EQ(relay->take(), c.replied) << c.what;
    }
}

// A loop that reads the remote's keys itself (work that holds the main loop, the TV USB media
// mode) gets none of a phone's; an order is still taken and answered.
TEST_F(WechatClient, APhonesKeysAreNotPressedIntoALoopThatReadsTheRemote) {
    connect_relay();
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "work holds the main loop" : "the TV USB media mode");
        std::unique_ptr<HeldMainLoop> work;
        if (held) work = std::make_unique<HeldMainLoop>();
        g_USB_Mode = held ? 0 : 1;
        ring({5});
        Box_IR = 0;
        for (const Bytes& key : {PeerRelay::frame(0x02), PeerRelay::frame(0x19), PeerRelay::frame(0x59)}) ask(key);
        ask(PeerRelay::frame(0xF2, "\x01" "00000010"));
        wechat_main_drain();
        EXPECT_EQ(Box_IR, 0);
        EXPECT_EQ(list(), (std::vector<int>{5, 10}));
        cycles(2);
        EXPECT_EQ(relay->take(), machine(0xF7, {0, 1, 1}));
        g_USB_Mode = 0;
    }
}

TEST_F(WechatClient, SendsACompressedCatalogueFile) {
    connect_relay();
    const Bytes got = ask(PeerRelay::frame(0xF4));
    const std::string bz2 = root.read(DIR + "pad_singer_vexo_w.txt.bz2");
    ASSERT_FALSE(bz2.empty());
    EXPECT_EQ(bz2.compare(0, 3, "BZh"), 0);
    EXPECT_EQ(got, machine(0x02, [&] { Bytes b = le32((uint32_t)bz2.size()); b.insert(b.end(), bz2.begin(), bz2.end()); return b; }()));
}

// A catalogue file that cannot be read to its end is not passed off as sent: the relay gets less
// than the length announced, and the connection is made anew (the relay would take what follows
// for the rest of the file).
TEST_F(WechatClient, AFileThatCannotBeReadToItsEndEndsTheConnection) {
    connect_relay();
    plat_fs_fail_reads_at((DIR + "pad_singer_vexo_w.txt.bz2").c_str(), 20);
    CaptureFd log(2);
    const Bytes got = ask(PeerRelay::frame(0xF4));
    const std::string said = log.finish();
    plat_fs_clear_read_faults();
    EXPECT_LE(got.size(), 8u + 20u);
    EXPECT_EQ(occurrences(said, "wechat file /mnt/vod_tolm/pad_singer_vexo_w.txt.bz2 could not be read to its end"), 1u) << said;
    EXPECT_EQ(occurrences(said, "failed: reconnect"), 1u) << said;
}

TEST_F(WechatClient, TheFirstBindIdIsRefusedTheNextBinds) {
    connect_relay();
    EXPECT_EQ(ask(PeerRelay::frame(0xF8, "abc")), machine(0x07));
    EXPECT_EQ(bind_id(), "");
    EXPECT_EQ(be_wechat_icon_display, 0);
    EXPECT_TRUE(ask(PeerRelay::frame(0xF8, "abc")).empty());
    EXPECT_EQ(bind_id(), "abc");
    EXPECT_FALSE(g_wechat_id_time_out);
    EXPECT_EQ(be_wechat_icon_display, 1);
    // A long id keeps its first 15 characters; with a TV menu open nothing is drawn.
    be_wechat_icon_display = 0;
    MainMenu_Flag = 1;
    ask(PeerRelay::frame(0xF8, std::string(40, 'x')));
    EXPECT_EQ(bind_id(), std::string(15, 'x'));
    EXPECT_EQ(be_wechat_icon_display, 0);
    MainMenu_Flag = 0;
    // Nor where a mode holds playback: the id is taken, its picture not drawn.
    for (int mode = 0; mode < 3; mode++) {
        SCOPED_TRACE(mode);
        vga_setup_flag = mode == 0 ? 1 : 0;
        g_USB_Mode = mode == 1 ? 1 : 0;
        g_DVD_Mode = mode == 2 ? 1 : 0;
        ask(PeerRelay::frame(0xF8, "wx" + std::to_string(mode)));
        EXPECT_EQ(bind_id(), "wx" + std::to_string(mode));
        EXPECT_EQ(be_wechat_icon_display, 0);
    }
    vga_setup_flag = 0;
    g_USB_Mode = 0;
    g_DVD_Mode = 0;
}

TEST_F(WechatClient, TheIdClockEndsThePictureAfter121SecondsEvenWithoutAConnection) {
    struct Case {
        char show_msg;
        bool relay_gone;
        char mode;
    } cases[] = {{'0', false, 2}, {'1', false, 3}, {'0', true, 2}};
    for (const Case& c : cases) {
        g_SetupData.VGA_ShowMsg = c.show_msg;
        new_relay();
        wechat_start();
        connect_relay();
        bind("wx42");
        ASSERT_EQ(be_wechat_icon_display, 1);
        if (c.relay_gone) relay.reset();
        const time_t bound = wechat_ctx.time_id;
        EXPECT_TRUE(cycles_until([&] {
            if (relay) relay->pump();  // heartbeats answered
            return g_wechat_id_time_out.load();
        }));
        timeval end;
        plat_gettimeofday(&end);
        EXPECT_GE(end.tv_sec - bound, 121) << c.show_msg;
        EXPECT_LE(end.tv_sec - bound, 123) << c.show_msg;
        EXPECT_EQ(be_wechat_icon_display, 0) << c.show_msg;
        EXPECT_EQ(g_Marquee_Mode, c.mode) << c.show_msg;
        EXPECT_EQ(bind_id(), c.relay_gone ? "" : "wx42") << c.show_msg;
    }
}

TEST_F(WechatClient, KeepsTheConnectionOnlyWhileHeartbeatsAreAnswered) {
    struct Case {
        const char* what;
        bool answer;
        Bytes reply;  // sent by hand when the relay does not answer itself
        bool kept;
    } cases[] = {
        {"answered", true, {}, true},
        {"unanswered", false, {}, false},
        {"answer with other bytes", false, text("ECHOECHO"), false},
    };
    for (const Case& c : cases) {
        new_relay();
        wechat_start();
        timeval from, now;
        connect_relay();
        const time_t reported = wechat_ctx.start_time;  // the last send: the report
        bind("wx7");
        relay->set_echo_answer(c.answer);
        EXPECT_TRUE(cycles_until([&] { return relay->heartbeats() > 0 || relay->pending() >= 4; }, 200)) << c.what;
        plat_gettimeofday(&now);
        EXPECT_GE(now.tv_sec - reported, 37) << c.what;
        EXPECT_LE(now.tv_sec - reported, 39) << c.what;
        if (!c.answer) {
            EXPECT_EQ(relay->take(), text("ECHO")) << c.what;
        }
        if (!c.reply.empty()) relay->send(c.reply);
        // Forty seconds more: another heartbeat answered, or the answer missed and a new connection.
        plat_gettimeofday(&from);
        cycles_until([&] {
            relay->pump();
            plat_gettimeofday(&now);
            return now.tv_sec - from.tv_sec >= 40;
        });
        EXPECT_EQ(relay->connections(), c.kept ? 1 : 2) << c.what;
        EXPECT_EQ(bind_id(), c.kept ? "wx7" : "") << c.what;
        if (c.kept) {
            EXPECT_GE(relay->heartbeats(), 2) << c.what;
        }
    }
}

TEST_F(WechatClient, SwitchedOffWhileBoundItDropsTheIdWithin10Seconds) {
    connect_relay();
    bind("wx9");
    ASSERT_EQ(be_wechat_icon_display, 1);
    g_basic_setting.wechat = 0;
    timeval from, now;
    plat_gettimeofday(&from);
    EXPECT_TRUE(cycles_until([] { return bind_id().empty(); }, 5));
    plat_gettimeofday(&now);
    EXPECT_LE(now.tv_sec - from.tv_sec, 11);
    EXPECT_EQ(be_wechat_icon_display, 0);
    EXPECT_EQ(relay->take(), machine(0x07));
}

// Without a relay the client retries every 100 ms; the log says so once for each outage and once
// when the relay answers again (the retries counted then), not at every retry.
TEST_F(WechatClient, AnUnreachableRelayIsLoggedOnceAndItsReturnOnce) {
    const auto count = [](const std::string& log, const std::string& what) {
        int n = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) n++;
        return n;
    };
    for (int outage = 0; outage < 2; outage++) {
        SCOPED_TRACE(outage);
        relay.reset();  // nobody listens: every connect is refused
        wechat_ctx.state = WECHAT_STATE_INIT;
        CaptureFd err(2);
        cycles(60);  // six seconds of retries
        new_relay();
        connect_relay();
        const std::string log = err.finish();
        EXPECT_EQ(count(log, "refused the connection"), 2) << log;  // said, and its retries' count
        EXPECT_EQ(count(log, "repeated "), 1) << log;
        EXPECT_EQ(count(log, "connected after"), 1) << log;
        EXPECT_EQ(relay->connections(), 1);
    }
}

TEST_F(WechatClient, ChoosesTheRelayHostThatAnswersTheEchoFirst) {
    struct Case {
        int delay0, delay1;  // ms, -1 silent
        int host;
    } cases[] = {{-1, -1, 0}, {-1, 50, 1}, {30, 30, 1}, {20, 50, 0}, {-1, 150, 0}, {180, 190, 0}, {50, -1, 0}};
    for (const Case& c : cases) {
        relay->script_echo(c.delay0, c.delay1);
        EXPECT_EQ(ser_sel(), c.host) << c.delay0 << " / " << c.delay1;
    }
}

TEST_F(WechatClient, TheProbeIsAnEchoRequestWhoseChecksumCoversAll64Bytes) {
    unsigned char probe[WECHAT_PROBE_SIZE];
    wechat_probe_packet(probe);
    EXPECT_EQ(probe[0], 8);
    EXPECT_EQ(probe[1], 0);
    EXPECT_EQ(plat_icmp_checksum(probe, sizeof probe), 0);
    for (int at : {16, 40}) {
        sockaddr_in a;
        memcpy(&a, probe + at, sizeof a);
        EXPECT_EQ(a.sin_family, AF_INET) << at;
    }
    // A change anywhere, the last byte too, breaks the sum.
    probe[63] ^= 1;
    EXPECT_NE(plat_icmp_checksum(probe, sizeof probe), 0);
}
}  // namespace
