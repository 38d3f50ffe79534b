// The tablet's microphone steps through the front panel and its commands through the key box,
// with their banners on the TV.
#include <arpa/inet.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "core/serial/key_box.h"
#include "net/tablet/palm.h"
#include "net/tablet/palm_parts.h"
#include "platform/peers/peer_tablet.h"
#include "platform/display/plat_png.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_random.h"
#include "support/serial_links.h"
#include "support/sound_rig.h"
#include "support/test_pictures.h"
#include "support/tv_fonts.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/remote/proc_ir_keys.h"
#include "tv_ui/tv_menu.h"

namespace {
constexpr uint32_t RED = 0xFFFF0000u, GREEN = 0xFF00FE00u, YELLOW = 0xFFFFFF00u, UNTOUCHED = 0x12345678u;

// A command of the tablet, handed to the service from an address nobody answers on.
void command(uint8_t cmd) {
    PeerTablet::Bytes d = PeerTablet::frame(cmd);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(0x7F0000FE);
    proc_data_palm(d.data(), (int)d.size(), &from);
}

// The banner's lower right corner, clear of its texts.
uint32_t banner_corner() { return static_cast<uint32_t*>(g_TV_surface_addr)[146 * 720 + 605]; }
void mark_corner() { static_cast<uint32_t*>(g_TV_surface_addr)[146 * 720 + 605] = UNTOUCHED; }

struct PalmSound : SoundRig {};

TEST_F(PalmSound, MicrophoneStepsSendTheControllerBytesAndShowTheLevel) {
    struct Case {
        const char* name;
        uint8_t cmd;
        int* level;
        int before, after;
        Bytes sent;
        uint32_t banner;
    } cases[] = {
        {"mic up at 4", 106, &Mic1_Value, 4, 5, {0xAE, 0xE3}, RED},
        {"bass up at 3", 110, &Bass_Effect_Value, 3, 4, {0xAE, 0x6C}, GREEN},
        {"echo down at 3", 113, &Surroud_Effect_Value, 3, 2, {0xAC, mic_vol_table[2]}, YELLOW},
        {"mic up at 8 stays", 106, &Mic1_Value, 8, 8, {}, RED},
        {"delay down at 0 stays", 115, &Delay_Effect_Value, 0, 0, {}, YELLOW},
        {"a level of 9 draws nothing", 106, &Mic1_Value, 9, 9, {}, UNTOUCHED},
        {"a level of -1 draws nothing", 107, &Mic1_Value, -1, -1, {}, UNTOUCHED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        links.peer.clear_received();
        mark_corner();
        *c.level = c.before;
        plat_clock_advance_us(200000);  // the controller has taken the case before
        command(c.cmd);
        EXPECT_EQ(*c.level, c.after);
        EXPECT_EQ(panel_for(c.sent), c.sent);
        EXPECT_EQ(banner_corner(), c.banner);
    }
}

// Steps faster than the controller takes them: each shows its level at once and costs the pass
// only the gap between a command and its value; the controller gets one pair at a time, 100 ms
// apart, each with the level as it stands when it goes out.
TEST_F(PalmSound, StepsFasterThanTheControllerGoOutPacedWithTheLastLevel) {
    Mic1_Value = 4;
    Treble_Effect_Value = 4;
    plat_clock_advance_us(200000);
    links.peer.clear_received();
    const uint64_t start = plat_clock_ms();
    for (uint8_t cmd : {106, 106, 108, 106}) command(cmd);
    EXPECT_LE(plat_clock_ms() - start, 10u) << "a step waited for the controller";
    EXPECT_EQ(Mic1_Value, 7);
    EXPECT_EQ(Treble_Effect_Value, 5);
    EXPECT_EQ(banner_corner(), RED);
    EXPECT_EQ(panel_for({0xAE, 0xE3}), (Bytes{0xAE, 0xE3})) << "the first step goes out at once";

    plat_clock_advance_us(50000);
    palm_serve_held();
    EXPECT_EQ(panel_for({0xAE, 0xE3}).size(), 2u) << "a pair went out within the controller's 100 ms";
    plat_clock_advance_us(60000);
    palm_serve_held();
    EXPECT_EQ(panel_for({0xAE, 0xE3, 0xAF, 0}).size(), 4u);
    plat_clock_advance_us(110000);
    palm_serve_held();
    const Bytes sent = panel_for({0xAE, 0xE3, 0xAF, 0, 0xAE, 0});
    const Bytes expected = {0xAE, 0xE3, 0xAF, mic_TREBLE_table[5], 0xAE, (uint8_t)(232 - 7)};
    EXPECT_EQ(sent, expected) << "the treble pair, then the microphone's at its last level";
    plat_clock_advance_us(200000);
    palm_serve_held();
    EXPECT_EQ(panel_for(expected).size(), expected.size()) << "nothing is due after the last level";
}

// The banners as a guest sees them on the TV: the pairing code, and a microphone level at its top
// in red (Chinese and English labels).
TEST_F(PalmSound, BannersOnTheTv) {
    std::unique_ptr<TestRoot> fonts = make_tv_fonts();
    plat_set_root(root.dir().c_str());  // a new root takes over the machine: back to the test's
    place_build_tree(fonts->dir(), root.host("/mnt/vod_tolm/font"));
    Open_FNT();
    const uint32_t r = 0x00098765;  // code 56789
    plat_random_fix(&r, 1);
    command(11);
    EXPECT_EQ(plat_png_write(test_picture_path("tablet-code.png").c_str(), static_cast<uint32_t*>(g_TV_surface_addr), 720, 480), 0);
    EXPECT_EQ(banner_corner(), GREEN);
    g_SetupData.Language = '0';
    Treble_Effect_Value = 8;
    command(108);
    EXPECT_EQ(plat_png_write(test_picture_path("tablet-treble-top.png").c_str(), static_cast<uint32_t*>(g_TV_surface_addr), 720, 480), 0);
    EXPECT_EQ(banner_corner(), RED);
    g_SetupData.Language = '2';
    Bass_Effect_Value = 3;
    command(110);
    EXPECT_EQ(plat_png_write(test_picture_path("tablet-bass-en.png").c_str(), static_cast<uint32_t*>(g_TV_surface_addr), 720, 480), 0);
    EXPECT_EQ(banner_corner(), GREEN);
    plat_random_fix(nullptr, 0);
    Close_FNT();
}

// The tablet's microphone steps and its lights off while another thread writes its own commands
// to the same port (the remote's volume, a learned amplifier code), on the real clock: every
// command of both reaches the front panel or the key box whole, none inside another.
TEST(PalmWholeCommands, AnotherWritersCommandNeverLandsInsideATabletsCommand) {
    SerialLinks links(false);
    Create_Surface();
    memset(&g_basic_setting, 0, sizeof g_basic_setting);
    constexpr int ROUNDS = 12;
    const unsigned char code[4] = {0x11, 0xD8, 0x33, 0x44};
    const Bytes volume = {0x81, (uint8_t)BBEVolumeTable[50 / 5]}, lights_off = {0xD8, 0x05};
    const Bytes learned = {0xD6, code[0], code[1], code[2], code[3]};
    // The link's bytes cut into the commands they must be: the tablet's and the other's.
    const auto cut = [](const Bytes& got, const std::function<size_t(uint8_t)>& length) {
        std::vector<Bytes> commands;
        for (size_t at = 0; at < got.size();) {
            const size_t n = std::min(length(got[at]), got.size() - at);
            commands.emplace_back(got.begin() + (long)at, got.begin() + (long)(at + n));
            at += n;
        }
        return commands;
    };
    struct Case {
        const char* name;
        PeerPanel::Link link;
        size_t tablet_bytes, other_bytes;
        std::function<void()> other;      // one whole command of the other writer
        std::function<void(int)> tablet;  // round i of the tablet's
        std::function<bool(const Bytes&)> tablets;  // a command is the tablet's
        std::function<size_t(uint8_t)> length;      // a command's length by its lead
    } cases[] = {
        {"microphone steps beside the volume", PeerPanel::FrontPanel, 2, volume.size(), [] { proc_ir_send_volume(50); },
         [&](int i) {
             // A step leaves its pair due while the controller had one within 100 ms: the service's
             // passes send it once the controller is free.
             Mic1_Value = 4 + i % 2;
             command(i % 2 == 0 ? 106 : 107);
             EXPECT_TRUE(peer_wait_until(
                 [&] {
                     palm_effect_send_due();
                     const Bytes got = links.peer.received(PeerPanel::FrontPanel);
                     return std::count(got.begin(), got.end(), 0xAE) > i;  // no byte of the volume's is 0xAE
                 },
                 5000));
         },
         [](const Bytes& c) { return c.size() == 2 && c[0] == 0xAE && (c[1] == 0xE3 || c[1] == 0xE4); },
         [](uint8_t) { return (size_t)2; }},
        {"lights off beside a learned code", PeerPanel::KeyBox, lights_off.size(), learned.size(),
         [&] { key_box_send_code(code); }, [](int) { command(38); },
         [&](const Bytes& c) { return c == lights_off; },
         [](uint8_t lead) { return lead == 0xD8 ? (size_t)2 : (size_t)5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        links.peer.clear_received();
        std::atomic<bool> done{false};
        std::atomic<int> others{0};
        std::thread other([&] {
            while (!done) {
                c.other();
                others++;
                plat_real_sleep_ms(2);  // a writer between its commands: the tablet's get their turn
            }
        });
        for (int i = 0; i < ROUNDS; i++) c.tablet(i);
        done = true;
        other.join();
        ASSERT_TRUE(links.peer.wait_for_received(c.link, ROUNDS * c.tablet_bytes + (size_t)others * c.other_bytes, 5000));
        int tablets = 0, broken = 0;
        for (const Bytes& command : cut(links.peer.received(c.link), c.length)) {
            if (c.tablets(command)) {
                tablets++;
            } else if (command != (c.link == PeerPanel::FrontPanel ? volume : learned)) {
                broken++;
            }
        }
        EXPECT_EQ(tablets, ROUNDS);
        EXPECT_EQ(broken, 0) << "of " << others << " commands of the other writer";
    }
    NEXUS_Surface_Destroy(TV_original_OSD);
    TV_original_OSD = nullptr;
    close_bringup();
}

TEST(PalmBox, PitchGoesThroughTheBoxWhenItAnswers) {
    SerialLinks links;
    Create_Surface();
    g_SetupData.Language = '0';
    g_Language_Index = 0;
    BoxT26_KeyValue[4][0] = 0x11;
    BoxT26_KeyValue[4][1] = 0x22;
    BoxT26_KeyValue[4][2] = 0x33;
    BoxT26_KeyValue[4][3] = 0x44;
    const unsigned slack = g_key_box_probe_slack_ms;
    g_key_box_probe_slack_ms = 2000;
    struct Case {
        const char* name;
        char device;
        bool answers;
        uint8_t key;
        Bytes box_after_probe;
    } cases[] = {
        {"no box configured: the remote's key", '0', false, 67, {}},
        {"a silent box: the remote's key", '3', false, 67, {}},
        {"an answering box: the learned code", '3', true, 0, {0xD6, 0x11, 0x22, 0x33, 0x44}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_basic_setting.peripheral_device = c.device;
        links.peer.set_box_sn(c.answers ? 0x12 : 0, c.answers ? 0x34 : 0);
        if (!c.answers) g_key_box_probe_slack_ms = 20;
        links.peer.clear_received();
        Box_SN[0] = Box_SN[1] = 0;
        Box_IR = 0;
        mark_corner();
        command(134);
        EXPECT_EQ(Box_IR, c.key);
        if (!c.box_after_probe.empty()) links.peer.wait_for_received(PeerPanel::KeyBox, c.box_after_probe.size() + 1, 5000);
        Bytes box = links.peer.received(PeerPanel::KeyBox);
        if (c.device == '3') {
            ASSERT_FALSE(box.empty());
            EXPECT_EQ(box[0], 0x90);  // the probe
            box.erase(box.begin(), std::find_if(box.begin(), box.end(), [](uint8_t b) { return b != 0x90; }));
        }
        EXPECT_EQ(box, c.box_after_probe);
        EXPECT_EQ(banner_corner(), c.answers ? GREEN : UNTOUCHED);
        g_key_box_probe_slack_ms = 2000;
    }
    g_key_box_probe_slack_ms = slack;
    g_basic_setting.peripheral_device = 0;
    NEXUS_Surface_Destroy(TV_original_OSD);
    TV_original_OSD = nullptr;
    close_bringup();
}
}  // namespace
