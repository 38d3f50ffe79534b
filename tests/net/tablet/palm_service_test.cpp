// The tablet's datagrams and the machine's replies, as the tablet sees them.
#include <arpa/inet.h>
#include <cstring>
#include <unistd.h>

#include "core/vexo_uart.h"
#include "net/relay/wechat.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "platform/host/plat_net.h"
#include "platform/host/plat_random.h"
#include "platform/peers/peer_tablet.h"
#include "playback/effects/sound_effects.h"
#include "net/tablet/tablet_rig.h"
#include "support/manual_clock.h"
#include "support/test_root.h"
#include "support/text_count.h"

namespace {
using Bytes = PeerTablet::Bytes;

struct PalmService : TabletRig {
    std::unique_ptr<PeerTablet> tablet;

    void SetUp() override {
        TabletRig::SetUp();
        tablet = std::make_unique<PeerTablet>(root.dir());
        ASSERT_TRUE(tablet->ok());
        Box_IR = 0;
        g_org_volume = 50;
        Mic1_Value = Treble_Effect_Value = 4;
    }
    void TearDown() override {
        tablet.reset();
        plat_random_fix(nullptr, 0);
        Box_IR = 0;
        TabletRig::TearDown();
    }
    sockaddr_in from(uint32_t address) const {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(7013);
        a.sin_addr.s_addr = address;
        return a;
    }
    // Hands a datagram to the service as if it came from the tablet (or another sender); the
    // reply, or empty when none came. A reply goes out before proc_data_palm returns; the model
    // query behind it proves there was none before it.
    Bytes exchange(Bytes datagram, uint32_t sender = 0) {
        sockaddr_in a = from(sender != 0 ? sender : tablet->address());
        proc_data_palm(datagram.data(), (int)datagram.size(), &a);
        if (sender != 0 && sender != tablet->address()) return {};
        Bytes probe = PeerTablet::frame(248);
        sockaddr_in me = from(tablet->address());
        proc_data_palm(probe.data(), (int)probe.size(), &me);
        Bytes first = tablet->receive(3000);
        if (first == tolm()) return {};
        Bytes second = tablet->receive(3000);
        EXPECT_EQ(second, tolm());
        return first;
    }
    Bytes ask(uint8_t cmd, const Bytes& payload = {}) { return exchange(PeerTablet::frame(cmd, payload)); }
    static Bytes tolm() { return {0x08, 0x00, 0x8B, 0xF8, 'T', 'O', 'L', 'M'}; }
    static Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }
    static Bytes numbers(const std::vector<int>& songs) {
        Bytes b;
        for (int n : songs) {
            const std::string s = number(n);
            b.insert(b.end(), s.begin(), s.end());
        }
        return b;
    }
    static Bytes header(int length, uint8_t code) { return {(uint8_t)(length & 0xFF), (uint8_t)(length >> 8), 0x8B, code}; }
    static Bytes cat(Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

TEST_F(PalmService, BadFramesGetNoReplyAndChangeNothing) {
    struct Case {
        const char* name;
        Bytes datagram;
        std::string printed;
    } cases[] = {
        {"length one more", {0x05, 0x00, 0x8A, 0x02}, "[5 4]\n"},
        {"length one less", {0x03, 0x00, 0x8A, 0x02}, "[3 4]\n"},
        {"not a request", {0x04, 0x00, 0x8B, 0x02}, ""},
        {"one byte", {0x01}, ""},
        {"unknown command", {0x04, 0x00, 0x8A, 0xFF}, "default\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box_IR = 0;
        CaptureFd out(1);
        sockaddr_in a = from(tablet->address());
        Bytes d = c.datagram;
        proc_data_palm(d.data(), (int)d.size(), &a);
        fflush(stdout);
        EXPECT_EQ(out.finish(), c.printed);
        EXPECT_EQ(Box_IR, 0);
        EXPECT_EQ(g_org_volume, 50u);
        EXPECT_EQ(ask(248), Bytes{}) << "a reply came before the probe's";
    }
}

TEST_F(PalmService, KeysAndTheirReplies) {
    struct Case {
        const char* name;
        uint8_t cmd;
        uint32_t volume;
        Bytes reply;
        uint8_t key;
    } cases[] = {
        {"volume up at 98", 2, 98, {0x05, 0x00, 0x8B, 0x02, 100}, 2},
        {"volume up at 100", 2, 100, {0x05, 0x00, 0x8B, 0x02, 100}, 2},
        {"volume down at 40", 3, 40, {0x05, 0x00, 0x8B, 0x02, 35}, 3},
        {"volume down at 4", 3, 4, {0x05, 0x00, 0x8B, 0x02, 4}, 3},
        {"next song", 25, 50, {0x04, 0x00, 0x8B, 0xF7}, 25},
        {"replay", 27, 50, {0x04, 0x00, 0x8B, 0xE1}, 27},
        {"mute presses key 98", 76, 50, {0x05, 0x00, 0x8B, 76, 2}, 98},
        {"pause", 89, 50, {0x05, 0x00, 0x8B, 89, 2}, 89},
        {"atmosphere 1", 4, 50, {0x04, 0x00, 0x8B, 4}, 126},
        {"light mode 1", 32, 50, {0x04, 0x00, 0x8B, 32}, 113},
        {"pitch reset", 105, 50, {0x04, 0x00, 0x8B, 105}, 112},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_org_volume = c.volume;
        Box_IR = 0;
        EXPECT_EQ(ask(c.cmd), c.reply);
        EXPECT_EQ(Box_IR, c.key);
    }
}

// The commands that press a key, and the key (without a control box).
struct KeyCase {
    uint8_t cmd, key;
};
std::vector<KeyCase> key_cases() {
    return {{2, 2},     {3, 3},     {4, 126},   {5, 125},   {6, 124},   {24, 24},   {25, 25},
            {27, 27},   {32, 113},  {33, 114},  {34, 115},  {35, 116},  {36, 117},  {76, 98},
            {89, 89},   {103, 67},  {104, 69},  {105, 112}, {134, 67},  {135, 69},  {136, 112}};
}

// The reply of a command answered and not carried out, on a machine paused, not muted, on the
// second vocal channel, at volume 50: a key command's status tells the state as it stays.
Bytes unacted_reply(uint8_t cmd) {
    switch (cmd) {
    case 2: case 3: return {0x05, 0x00, 0x8B, 0x02, 50};
    case 24: return {0x05, 0x00, 0x8B, 24, 2};
    case 76: return {0x05, 0x00, 0x8B, 76, 1};
    case 89: return {0x05, 0x00, 0x8B, 89, 2};
    case 25: return {0x04, 0x00, 0x8B, 0xF7};
    case 27: return {0x04, 0x00, 0x8B, 0xE1};
    case 108: case 109: return {0x04, 0x00, 0x8B, 107};
    default: return {0x04, 0x00, 0x8B, cmd};
    }
}

// A phone's key through the relay, as its client hands it to the main loop; the key it left for
// the dispatcher (0: none).
uint8_t relay_key(uint8_t cmd) {
    Box_IR = 0;
    unsigned char frame[8] = {0x04, 0x00, 0x8A, cmd};
    wechat_handle_frame(frame, 4);
    wechat_main_drain();
    return Box_IR;
}

// Every state of the machine for a remote client's keys, tablet and relay alike. Where the
// guest's playback is what the keys drive (a guest's song, public play, the filler) a key command
// presses its key and a microphone step takes its level. Wherever a mode holds playback (the TV
// setup and its password page, the touch setup, the TV USB media mode and browser, the disc, work
// that holds the main loop) every command that acts on the machine as a key does is answered, a
// key command with the state as it stays, and carries out nothing: no key, no level, no banner,
// no download pause; a phone's key presses nothing. Orders and the other requests are served as
// ever.
TEST_F(PalmService, ARemoteClientsKeysActOnlyWhereTheGuestsPlaybackIsWhatTheKeysDrive) {
    ManualClock clock(1000);
    struct State {
        const char* name;
        signed char setup;
        int touch_setup;
        unsigned char usb;
        char disc;
        bool held;
        int public_play, filler;
        bool acts;
    } states[] = {
        {"a guest's song", 0, 0, 0, 0, false, 0, 0, true},
        {"public play", 0, 0, 0, 0, false, 1, 1, true},
        {"the filler", 0, 0, 0, 0, false, 0, 1, true},
        {"the TV setup's password page", 1, 0, 0, 0, false, 1, 1, false},
        {"the TV setup", 2, 0, 0, 0, false, 0, 0, false},
        {"the touch setup", 0, 1, 0, 0, false, 1, 1, false},
        {"the TV USB media mode", 0, 0, 1, 0, false, 0, 0, false},
        {"the TV USB media mode's pictures", 0, 0, 2, 0, false, 0, 0, false},
        {"the TV USB browser", 0, 0, 255, 0, false, 0, 0, false},
        {"the disc", 0, 0, 0, 1, false, 0, 0, false},
        {"work that holds the main loop", 0, 0, 0, 0, true, 0, 0, false},
    };
    // Every command that acts on the machine as a key does.
    std::vector<uint8_t> acting = {2, 3, 4, 5, 6, 11, 20, 24, 25, 27, 32, 33, 34, 35, 36, 38, 76, 89, 103, 104, 105, 128, 129, 134, 135, 136, 138, 139};
    for (uint8_t cmd = 106; cmd <= 115; cmd++) acting.push_back(cmd);
    for (uint8_t cmd = 48; cmd <= 53; cmd++) acting.push_back(cmd);
    const struct {
        uint8_t cmd, key;
    } relay_keys[] = {{0x02, 2}, {0x03, 3}, {0x18, 24}, {0x19, 25}, {0x1B, 27}, {0x4C, 98}, {0x59, 89}};
    g_paused_flag = true;
    MuteFlag = 0;
    g_audio_flag = 2;
    g_basic_setting.peripheral_device = '1';  // no control box: its pitch commands press keys
    for (const State& st : states) {
        SCOPED_TRACE(st.name);
        ring(st.filler ? std::vector<int>{} : std::vector<int>{5});
        F9_Flag = (char)st.filler;
        Multi_PublicPlayFlag = (char)st.public_play;
        g_SetupFlag = st.setup;
        vga_setup_flag = st.touch_setup;
        g_USB_Mode = st.usb;
        g_DVD_Mode = st.disc;
        std::unique_ptr<HeldMainLoop> work;
        if (st.held) work = std::make_unique<HeldMainLoop>();
        if (st.acts) {
            for (const KeyCase& k : key_cases()) {
                Box_IR = 0;
                ask(k.cmd);
                EXPECT_EQ(Box_IR, k.key) << "command " << (int)k.cmd;
            }
            Mic1_Value = 4;
            ask(106);
            EXPECT_EQ(Mic1_Value, 5);
            for (const auto& k : relay_keys) EXPECT_EQ(relay_key(k.cmd), k.key) << "relay key " << (int)k.cmd;
        } else {
            CaptureFd log(2);
            for (uint8_t cmd : acting) {
                Box_IR = 0;
                Mic1_Value = Treble_Effect_Value = Bass_Effect_Value = Surroud_Effect_Value = Delay_Effect_Value = 4;
                Ftp_Pause_Start_Flag = 0;
                memcpy(CAPTCHA_str, "13579", 6);
                g_org_volume = 50;
                fills();
                const Bytes reply = exchange(PeerTablet::frame(cmd, {1}));
                EXPECT_EQ(reply, unacted_reply(cmd)) << "command " << (int)cmd;
                EXPECT_EQ(Box_IR, 0) << "command " << (int)cmd;
                for (int level : {Mic1_Value, Treble_Effect_Value, Bass_Effect_Value, Surroud_Effect_Value, Delay_Effect_Value})
                    EXPECT_EQ(level, 4) << "command " << (int)cmd;
                EXPECT_EQ(Ftp_Pause_Start_Flag, 0) << "command " << (int)cmd;
                EXPECT_EQ(std::string(CAPTCHA_str), "13579") << "command " << (int)cmd;
                EXPECT_TRUE(fills().empty()) << "command " << (int)cmd << " drew on the TV";
            }
            for (const auto& k : relay_keys) EXPECT_EQ(relay_key(k.cmd), 0) << "relay key " << (int)k.cmd;
            const std::string said = log.finish();
            EXPECT_EQ(occurrences(said, "answered and not carried out"), acting.size()) << said;
            EXPECT_EQ(occurrences(said, "WeChat key"), std::size(relay_keys)) << said;
        }
        // Orders and the other requests are not the gate's.
        EXPECT_EQ(ask(242, cat({1}, text(number(7)))), (Bytes{0x05, 0x00, 0x8B, 0xF7, 0x00}));
        EXPECT_EQ(ask(241).size(), 13u);
        work.reset();
        g_SetupFlag = 0;
        vga_setup_flag = 0;
        g_USB_Mode = 0;
        g_DVD_Mode = 0;
        F9_Flag = 0;
        Multi_PublicPlayFlag = 0;
        palm_order_start();
    }
    g_paused_flag = false;
    g_audio_flag = 1;
    g_basic_setting.peripheral_device = 0;
}

TEST_F(PalmService, ReplyCodesOfTheOddCommands) {
    EXPECT_EQ(ask(108), header(4, 0x6B));
    EXPECT_EQ(ask(109), header(4, 0x6B));
    EXPECT_EQ(ask(247), header(4, 246));
    EXPECT_EQ(ask(144), header(4, 144));
}

TEST_F(PalmService, FileSizesAreBigEndianAndZeroForAMissingFile) {
    root.write(CLOUD_DATA_DIR "/song_vexo.txt", std::string(0x1234, 'x'));
    root.write(CLOUD_DATA_DIR "/top6_8.txt", std::string(3, 'x'));
    const Bytes r = ask(21);
    ASSERT_EQ(r.size(), 64u);
    EXPECT_EQ(Bytes(r.begin(), r.begin() + 4), header(64, 21));
    EXPECT_EQ(Bytes(r.begin() + 8, r.begin() + 12), (Bytes{0x00, 0x00, 0x12, 0x34}));  // file 2
    EXPECT_EQ(Bytes(r.begin() + 36, r.begin() + 40), (Bytes{0, 0, 0, 0}));            // top.txt missing
    EXPECT_EQ(Bytes(r.begin() + 60, r.begin() + 64), (Bytes{0, 0, 0, 3}));            // file 15
}

TEST_F(PalmService, ChartsFromOneOrTwoDrives) {
    auto records = [](int from, int n) {
        std::string s;
        for (int i = 0; i < n; i++) {
            const SONGDATA rec = test_song_record(from + i);
            s += std::string(reinterpret_cast<const char*>(&rec), 68);
        }
        return s;
    };
    root.write("/tmp/mount_count", "2");
    root.write(CLOUD_DATA_DIR "/top1_8.txt", records(1, 1000));
    root.write("/mnt/net2/vod_tolm/top1_8.txt", records(2000, 5));
    root.write(CLOUD_DATA_DIR "/top2_8.txt", records(1, 2) + "short line\r\n");
    root.write("/mnt/net2/vod_tolm/top2_8.txt", records(2, 2));
    EXPECT_EQ(ask(245, {0}), header(4, 244));
    EXPECT_EQ(ask(245, {9}), header(4, 244));
    const Bytes full = ask(245, {1});
    ASSERT_EQ(full.size(), 8004u);  // the second drive adds none
    EXPECT_EQ(Bytes(full.begin() + 4, full.begin() + 12), numbers({1}));
    EXPECT_EQ(ask(245, {2}), cat(header(28, 244), numbers({1, 2, 3})));
}

TEST_F(PalmService, FavouritesOnlyForAMemberNumber) {
    root.write(CLOUD_DATA_DIR "/collection/love1234567.txt", "12345rest\r\nxx\r\n");
    root.write(CLOUD_DATA_DIR "/collection/love1234567_8.txt", "00000011rest\r\n");
    root.write(CLOUD_DATA_DIR "/collection/love12.txt", "12345\r\n");
    root.write(CLOUD_DATA_DIR "/collection/love88888.txt", "54321rest\r\n");
    root.write(CLOUD_DATA_DIR "/collection/love1234.txt", "12345\r\n");
    struct Case {
        const char* name;
        Bytes payload;
        Bytes reply;
    } cases[] = {
        {"flag 0", {0}, header(4, 0xF5)},
        {"flag 1, no files", cat({1}, text("7654321")), {0x05, 0x00, 0x8B, 0xF5, 0x01}},
        {"flag 1, a path in the id", cat({1}, text("12/../x")), {0x05, 0x00, 0x8B, 0xF5, 0x01}},
        {"flag 1, too short an id", cat({1}, text("12")), {0x05, 0x00, 0x8B, 0xF5, 0x01}},
        {"flag 1, four digits", cat({1}, text("1234")), {0x05, 0x00, 0x8B, 0xF5, 0x01}},
        {"flag 1, a five-digit member", cat({1}, text("88888")), cat({0x0D, 0x00, 0x8B, 0xF5, 0x01}, text("00054321"))},
        {"flag 1, twelve digits", cat({1}, text("123456789012")), {0x05, 0x00, 0x8B, 0xF5, 0x01}},
        {"flag 1, a member's favourites", cat({1}, text("1234567")),
         cat({0x15, 0x00, 0x8B, 0xF5, 0x01}, cat(text("00012345"), text("00000011")))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ask(246, c.payload), c.reply);
    }
}

TEST_F(PalmService, ListEditsReplyWithTheListBeforeTheEdit) {
    ring({1, 2, 3, 4, 5}, 197);
    EXPECT_EQ(ask(243), cat(header(44, 242), numbers({1, 2, 3, 4, 5})));
    EXPECT_EQ(ask(253, cat({2}, numbers({3}))), cat(header(44, 242), numbers({1, 2, 3, 4, 5})));
    EXPECT_EQ(list(), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(ask(253, cat({0}, numbers({1}))), cat(header(36, 242), numbers({1, 2, 4, 5})));
    EXPECT_EQ(list(), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(ask(242, cat({1}, text("00000011#00000012"))), (Bytes{0x05, 0x00, 0x8B, 0xF7, 0x00}));
    EXPECT_EQ(list(), (std::vector<int>{1, 2, 4, 5, 11, 12}));
    ring({});
    EXPECT_EQ(ask(243), header(4, 242));
}

TEST_F(PalmService, AnOrderTextEndsWithItsDatagram) {
    // A full datagram leaves no room for a terminator: the text must not run on.
    ring({1});
    Bytes payload{1};
    while (payload.size() + 4 < 1024) {
        const Bytes n = numbers({11});
        payload.insert(payload.end(), n.begin(), n.end());
    }
    payload.resize(1020);
    // Eleven added; the reply says so of the 127 numbers named.
    EXPECT_EQ(ask(242, payload), (Bytes{0x07, 0x00, 0x8B, 0xF7, PALM_ORDER_TOO_MANY, 11, 127}));
    EXPECT_EQ(list().size(), 12u);
}

TEST_F(PalmService, StatusReplies) {
    g_paused_flag = true;
    MuteFlag = 0;
    g_audio_flag = 2;
    g_org_volume = 77;
    ring({1, 2, 3});
    Mic1_Value = 9;
    down_queue({1001, 1002});
    EXPECT_EQ(ask(241), (Bytes{0x0D, 0x00, 0x8B, 0xF1, 2, 1, 2, 77, 3, 8, 0, 0, 2}));
    Ftp_Palm_DownLoad_Flag = 2;
    Ftp_Downloading_Mesg.AllSize = 1000;
    Ftp_Downloading_Mesg.CurSize = 500;
    hard_msg.unused = 5 * 1024;
    hard_msg.all = 300;
    Ftp_Pause_Start_Flag = 1;
    EXPECT_EQ(ask(17), (Bytes{0x0B, 0x00, 0x8B, 17, 2, 50, 0, 5, 0x01, 0x2C, 1}));
    EXPECT_EQ(Ftp_Palm_DownLoad_Flag, 0);  // read once
    EXPECT_EQ(ask(19), cat(header(20, 19), numbers({1001, 1002})));
    g_paused_flag = false;
    ftp_downloading_mesg_clear();
    hard_msg.unused = 0;
    hard_msg.all = 0;
}

TEST_F(PalmService, PairingCodeOnTheTv) {
    const uint32_t r = 0x00098765;  // digits (r >> 4i & 15) % 10: 5 6 7 8 9
    plat_random_fix(&r, 1);
    EXPECT_EQ(ask(12, text("00000")), (Bytes{0x05, 0x00, 0x8B, 12, 2})) << "no code yet";
    fills();
    EXPECT_EQ(ask(11), header(4, 11));
    EXPECT_TRUE(has_fill(fills(), {470, 110, 138, 38, (long)0xFF00FE00}));
    EXPECT_EQ(Clean_SecEC, 10000u);
    EXPECT_EQ(JOBFlagEC, 1);
    EXPECT_EQ(std::string(CAPTCHA_str), "56789");
    EXPECT_EQ(ask(12, text("56789")), (Bytes{0x05, 0x00, 0x8B, 12, 1}));
    EXPECT_EQ(ask(12, text("56788")), (Bytes{0x05, 0x00, 0x8B, 12, 2}));
    EXPECT_EQ(ask(10), cat(header(9, 10), text("56789")));
    // Ten misses withdraw the code: the right digits then fail too.
    for (int i = 0; i < 10; i++) ask(12, text("00000"));
    EXPECT_EQ(ask(12, text("56789")), (Bytes{0x05, 0x00, 0x8B, 12, 2}));
}

TEST_F(PalmService, PasswordCheckLogsNothingAndStopsGuessing) {
    char path[64];
    snprintf(path, sizeof path, "/mnt/vod_tolm/password%s.dat", SN);
    root.write(path, "314159");
    CaptureFd log(2);
    EXPECT_EQ(ask(13, text("314159")), (Bytes{0x05, 0x00, 0x8B, 13, 1}));
    for (int i = 0; i < PALM_UNTOKENED_TRIES; i++) EXPECT_EQ(ask(13, text("000000")), (Bytes{0x05, 0x00, 0x8B, 13, 0}));
    const Bytes unchecked = ask(13, text("314159"));
    ASSERT_EQ(unchecked.size(), 5u + PALM_TOKEN_SIZE);
    EXPECT_EQ(Bytes(unchecked.begin(), unchecked.begin() + 5), (Bytes{0x0D, 0x00, 0x8B, 13, 0})) << "not checked";
    const std::string logged = log.finish();
    EXPECT_EQ(logged.find("314159"), std::string::npos);
    EXPECT_EQ(logged.find("000000"), std::string::npos);
    palm_pairing_reset();
    root.write(path, "");
    unlink(root.host(path).c_str());
    EXPECT_EQ(ask(13, text("314159")), (Bytes{0x05, 0x00, 0x8B, 13, 0}));
}

TEST_F(PalmService, WithPairingOnlyPairedTabletsAreServed) {
    g_palm_pairing = true;
    const uint32_t r = 0x00012340;
    plat_random_fix(&r, 1);
    ring({1});
    struct Step {
        const char* name;
        uint8_t cmd;
        Bytes payload, reply;
        std::vector<int> list_after;
    } steps[] = {
        {"an order before pairing", 242, cat({1}, text("00000011")), {}, {1}},
        {"the code by command 10", 10, {}, {}, {1}},
        {"the code on the TV", 11, {}, header(4, 11), {1}},
        {"typing it pairs", 12, text("04321"), {0x05, 0x00, 0x8B, 12, 1}, {1}},
        {"now an order is served", 242, cat({1}, text("00000011")), {0x05, 0x00, 0x8B, 0xF7, 0}, {1, 11}},
    };
    ASSERT_EQ((std::string(CAPTCHA_str)), "");
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(ask(s.cmd, s.payload), s.reply);
        EXPECT_EQ(list(), s.list_after);
    }
    // Another address is not paired by the tablet's pairing.
    Bytes d = PeerTablet::frame(242, cat({1}, text("00000012")));
    exchange(d, htonl(0x7F000063));
    EXPECT_EQ(list(), (std::vector<int>{1, 11}));
}

// Guesses from many addresses are bounded together: ten wrong passwords within a minute, from
// whatever senders, pause every check for a minute (told once), the next burst for two, and
// after a quiet hour the pause is a minute again. Each sender here fails once only.
TEST_F(PalmService, PasswordGuessesOfAllSendersAreBoundedTogether) {
    ManualClock clock(1000);
    char path[64];
    snprintf(path, sizeof path, "/mnt/vod_tolm/password%s.dat", SN);
    root.write(path, "314159");
    uint32_t next_sender = 0x7F000100;
    auto check = [&](const char* password) {
        char typed[7];
        memcpy(typed, password, 7);
        return palm_check_password(typed, htonl(next_sender++));
    };
    auto wrong = [&](int n) {
        for (int i = 0; i < n; i++) EXPECT_EQ(check("000000"), 0);
    };
    auto wait_s = [](uint64_t s) { plat_sleep_us(s * 1000 * 1000); };
    CaptureFd log(2);
    wrong(9);
    EXPECT_EQ(check("314159"), 1) << "nine wrong tries leave the budget open";
    wrong(1);
    EXPECT_EQ(check("314159"), 0) << "the tenth within the minute pauses every check";
    wrong(30);
    wait_s(59);
    EXPECT_EQ(check("314159"), 0);
    wait_s(1);
    EXPECT_EQ(check("314159"), 1) << "after a minute";
    wrong(10);
    wait_s(61);
    EXPECT_EQ(check("314159"), 0) << "the second burst pauses for two minutes";
    wait_s(59);
    EXPECT_EQ(check("314159"), 1);
    wait_s(3600);
    wrong(10);
    wait_s(60);
    EXPECT_EQ(check("314159"), 1) << "after a quiet hour the pause is a minute again";
    const std::string logged = log.finish();
    EXPECT_EQ(occurrences(logged, "wrong tries from the network within a minute"), 3u) << logged;
    EXPECT_EQ(occurrences(logged, "no password is checked for 60 s"), 2u) << logged;
    EXPECT_EQ(occurrences(logged, "no password is checked for 120 s"), 1u) << logged;
}

// Guessing at the pace the minute allows, nine wrong passwords a minute from host after host:
// the thirtieth failure within an hour closes every stranger's check until the first of them is
// an hour old, the hundredth within a day until the first of those is a day old, and so on day
// after day. The right password from a host that never gave it tells whether checks are open;
// the operator's tablet, which gave it before, keeps its way in all along (asked over the
// network), until its own failures close its check.
TEST_F(PalmService, GuessesAtTheMinutesPaceAreBoundedByTheHourAndTheDay) {
    constexpr uint64_t kMinute = 60, kHour = 3600, kDay = 24 * kHour;
    const uint64_t start_ms = 1000;
    ManualClock clock(start_ms);
    char path[64];
    snprintf(path, sizeof path, "/mnt/vod_tolm/password%s.dat", SN);
    root.write(path, "314159");
    uint32_t next_sender = 0x7F000100;
    auto wrong = [&](int n) {
        for (int i = 0; i < n; i++) {
            char typed[7] = "000000";
            EXPECT_EQ(palm_check_password(typed, htonl(next_sender++)), 0);
        }
    };
    uint32_t stranger = 0x7F00F000;
    auto strangers_open = [&] {
        char typed[7] = "314159";
        return palm_check_password(typed, htonl(stranger++)) == 1;
    };
    auto operators_open = [&] { return ask(13, text("314159")) == Bytes{0x05, 0x00, 0x8B, 13, 1}; };
    // Checks open for a stranger; the operator's tablet is let in whatever strangers did.
    auto open = [&] {
        EXPECT_TRUE(operators_open());
        return strangers_open();
    };
    ASSERT_TRUE(operators_open());
    auto at_s = [&](uint64_t s) {  // seconds since the first guess
        const uint64_t now_ms = plat_clock_ms(), want_ms = start_ms + s * 1000;
        ASSERT_LE(now_ms, want_ms);
        plat_sleep_us((want_ms - now_ms) * 1000);
    };
    CaptureFd log(2);
    // The first hour: three minutes of nine, then the thirtieth closes the checks.
    for (uint64_t m = 0; m < 3; m++) {
        at_s(m * kMinute);
        wrong(9);
        EXPECT_TRUE(open()) << "minute " << m;
    }
    at_s(3 * kMinute);
    wrong(3);
    EXPECT_FALSE(open()) << "thirty failures within the hour";
    at_s(kHour - 1);
    wrong(9);
    EXPECT_FALSE(open()) << "still within the hour";
    at_s(kHour);
    EXPECT_TRUE(open()) << "the first failure left the hour";
    // Hours two to four at the same pace: thirty more each, until a hundred close the day.
    int opened_hours = 0;
    for (uint64_t m = kHour / kMinute; m < kDay / kMinute; m++) {
        at_s(m * kMinute);
        const bool was_open = open();
        if (was_open && m % 60 == 0) opened_hours++;
        wrong(9);
        if (m == 4 * 60) {
            EXPECT_FALSE(open()) << "a hundred failures within the day";
        }
    }
    EXPECT_EQ(opened_hours, 3) << "the hours after the first two, three and four";
    at_s(kDay - 1);
    EXPECT_FALSE(open()) << "the day holds to its end, whatever the pace";
    at_s(kDay);
    EXPECT_TRUE(open()) << "the first failure left the day";
    const std::string first_day = log.finish();
    EXPECT_EQ(occurrences(first_day, "30 wrong tries from the network within an hour"), 3u) << first_day.substr(0, 4000);
    EXPECT_EQ(occurrences(first_day, "100 wrong tries from the network within a day"), 1u) << first_day.substr(0, 4000);
    // The next days alike: at most a hundred failures are checked in any day.
    for (uint64_t day = 1; day < 4; day++) {
        for (uint64_t m = 0; m < kDay / kMinute; m++) {
            at_s(day * kDay + m * kMinute);
            wrong(9);
        }
    }
    at_s(4 * kDay - 1);
    EXPECT_FALSE(open());
    // Failures with the operator's address still count: past ten tries without its token
    // such tries are not checked.
    for (int i = 0; i < PALM_UNTOKENED_TRIES; i++) EXPECT_EQ(ask(13, text("000000")), (Bytes{0x05, 0x00, 0x8B, 13, 0}));
    EXPECT_FALSE(operators_open());
}

// A pass reads what has arrived and answers the tablet's requests behind another host's flood:
// each sender gets its share of the pass, the one that waited longest first; what a sender sent
// beyond its share is answered in the next passes, and only what overflows a sender's backlog
// is dropped (and told).
TEST_F(PalmService, APassServesEverySenderItsShareAndTheRestWaitsForTheNext) {
    PeerTablet flood(root.dir(), PLAT_NET_TABLET2_HOST);
    ASSERT_TRUE(flood.ok());
    init_udp_sock_palm();
    ASSERT_GE(socket_receive_palm, 0);
    for (int i = 0; i < 100; i++) ASSERT_TRUE(flood.send(PeerTablet::frame(248)));
    for (uint8_t cmd : {248, 247, 144}) ASSERT_TRUE(tablet->send(PeerTablet::frame(cmd)));
    CaptureFd err(2);
    receive_udp_data_palm();  // every reply has gone out when it returns
    EXPECT_EQ(tablet->receive(0), tolm());
    EXPECT_EQ(tablet->receive(0), header(4, 246));
    EXPECT_EQ(tablet->receive(0), Bytes{}) << "the third waits for the next pass";
    for (int i = 0; i < PALM_PASS_SHARE; i++) EXPECT_EQ(flood.receive(0), tolm()) << i;
    EXPECT_EQ(flood.receive(0), Bytes{});
    receive_udp_data_palm();
    EXPECT_EQ(tablet->receive(0), header(4, 144));
    int answered = PALM_PASS_SHARE;
    for (int pass = 0; pass < 20; pass++) {
        while (flood.receive(0) == tolm()) answered++;
        receive_udp_data_palm();
    }
    EXPECT_EQ(answered, PALM_SENDER_BACKLOG);
    EXPECT_EQ(tablet->receive(0), Bytes{});
    const int dropped = 100 - PALM_SENDER_BACKLOG;
    EXPECT_NE(err.finish().find("tablet service: " + std::to_string(dropped) + " requests dropped from full backlogs"),
              std::string::npos);
    close(socket_receive_palm);
    socket_receive_palm = -1;
}

// Who comes first in a pass, and when a pass stops: the sender that sent least is served before
// a busier one, and a pass of costly requests (lights-off commands made to cost 60 ms each) stops
// once its time is spent.
TEST_F(PalmService, APassServesTheLightestSenderFirstAndStopsWhenItsTimeIsSpent) {
    static PalmBacklog backlog;
    auto keep = [](uint8_t cmd, uint32_t sender) {
        const Bytes d = PeerTablet::frame(cmd);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(sender);
        return backlog.keep(d.data(), (int)d.size(), a);
    };
    backlog.clear();
    for (int i = 0; i < 5; i++) ASSERT_TRUE(keep(255, 0x7F000301));  // "default" each
    ASSERT_TRUE(keep(243, 0x7F000302));                              // "Palm_Inquery"
    CaptureFd out(1);
    EXPECT_EQ(backlog.serve(), 3);
    EXPECT_EQ(out.finish(), "Palm_Inquery\ndefault\ndefault\n");
    backlog.clear();
    ManualClock clock;
    plat_clock_set_sleep_hook([](uint64_t) { plat_clock_advance_us(30000); });
    for (uint32_t sender = 0x7F000310; sender < 0x7F000313; sender++) ASSERT_TRUE(keep(38, sender));
    std::vector<int> passes;
    while (backlog.waiting() > 0 && passes.size() < 5) passes.push_back(backlog.serve());
    plat_clock_set_sleep_hook(nullptr);
    EXPECT_EQ(passes, (std::vector<int>{1, 1, 1}));
}

// The backlog's bounds without a socket: requests of unknown commands (served without a reply),
// from many senders.
TEST(PalmBacklogBounds, AFloodIsCutOffAndEverySenderKeepsItsPlace) {
    static PalmBacklog backlog;  // about 270 KB
    const PeerTablet::Bytes request = PeerTablet::frame(255);
    auto from = [](int sender) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(0x7F000200 + (uint32_t)sender);
        return a;
    };
    auto send = [&](int sender, int n) {
        int kept = 0;
        for (int i = 0; i < n; i++) kept += backlog.keep(request.data(), (int)request.size(), from(sender));
        return kept;
    };
    CaptureFd out(1);  // "default" for each one served
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> sent;  // sender, requests
        int kept, dropped;
        std::vector<int> passes;  // served in each pass until none waits
    } cases[] = {
        {"one sender's three", {{1, 3}}, 3, 0, {2, 1}},
        {"a sender's backlog is bounded", {{1, 40}}, PALM_SENDER_BACKLOG, 40 - PALM_SENDER_BACKLOG, {2, 2, 2, 2, 2, 2, 2, 2}},
        {"a pass serves at most its bound", {}, 40 * 2, 0, {PALM_PASS_SERVED, 80 - PALM_PASS_SERVED}},
        // Sixteen flooding senders fill every place; each newcomer takes a place of the one
        // holding the most, the flooders cannot take one back from each other.
        {"the store full", {}, PALM_BACKLOG + 4, 4 + 16, {}},
    };
    for (int s = 0; s < 40; s++) cases[2].sent.push_back({100 + s, 2});
    for (int s = 0; s < 16; s++) cases[3].sent.push_back({200 + s, PALM_SENDER_BACKLOG});
    for (int s = 0; s < 4; s++) cases[3].sent.push_back({300 + s, 1});
    for (int s = 0; s < 16; s++) cases[3].sent.push_back({200 + s, 1});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        backlog.clear();
        int kept = 0;
        for (auto [sender, n] : c.sent) kept += send(sender, n);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(backlog.take_dropped(), c.dropped);
        if (c.passes.empty()) {
            EXPECT_EQ(backlog.waiting(), PALM_BACKLOG);
            EXPECT_EQ(backlog.senders(), 20);
            continue;
        }
        std::vector<int> served;
        while (backlog.waiting() > 0 && served.size() < 20) served.push_back(backlog.serve());
        EXPECT_EQ(served, c.passes);
        EXPECT_EQ(backlog.senders(), 0);
    }
    out.finish();
}
}  // namespace
