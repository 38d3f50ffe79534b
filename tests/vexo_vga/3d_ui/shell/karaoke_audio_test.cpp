// The karaoke sound controls: steps at the limits, the microphone switch, the settings file.
#include <thread>

#include "core/serial/vexo_rtc.h"
#include "support/sound_rig.h"

namespace {
const char* const AUDIO_FILE = "/mnt/vod_tolm/audio000000000.dat";

using KaraokeAudio = SoundRig;

TEST_F(KaraokeAudio, StepsStayInRangeAndSendTheirCodes) {
    struct Case {
        int code, mode, before, after;
        Bytes sent;
    };
    const Case cases[] = {
        {2, 1, 7, 7, {0x83, 14}},            {2, 4, -3, -3, {0x83, 22}},          {2, 4, 0, 0, {0x83, 0}},
        {4, 0, -7, -7, {0x82, 30}},          {9, 1, 0, 1, {0xAE, 16, 0xAE, 0xE0}}, {10, 0, 1, 0, {0xAE, 63, 0xAE, 0xFF}},
        {19, 1, 8, 8, {0xAB, 0x02}},         {17, 3, 4, 4, {}},                   {15, 1, 12, 3, {}},  // not sent; the save repairs it
        {7, 1, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " mode " << c.mode);
        int* value = c.code <= 3 ? &Treble_Value : c.code <= 5 ? &Bass_Value : c.code <= 10 ? &Mic1_Value
                     : c.code <= 16 ? &Surroud_Effect_Value : c.code <= 18 ? &Delay_Effect_Value : &MIC_REPEAT_value;
        if (c.code == 7) value = &Mic2_Value;
        *value = c.before;
        links.peer.clear_received();
        VGA_proc_KARAOKE_Audio((char)c.code, (char)c.mode);
        EXPECT_EQ(*value, c.after);
        UART_to_PIC(0x55);  // nothing else came before it
        Bytes expected = c.sent;
        expected.push_back(0x55);
        EXPECT_EQ(panel_for(expected), expected);
    }
}

TEST_F(KaraokeAudio, AShortLineSetsWhatItHoldsAndASaveRepairsTheRest) {
    root.write(AUDIO_FILE, "5,-2");
    Delay_Effect_Value = 12;
    Load_KARAOKE_Audio_Value();
    EXPECT_EQ(Treble_Value, 5);
    EXPECT_EQ(Bass_Value, -2);
    EXPECT_EQ(Mic1_Value, 1);
    EXPECT_EQ(Delay_Effect_Value, 12);  // out of range: neither changed nor sent
    for (uint8_t b : panel()) EXPECT_NE(b, 0xB0);
    Save_KARAOKE_Audio_Value();
    EXPECT_EQ(root.read(AUDIO_FILE), "5,-2,1,1,1,1,6,0");
}

// No file: every value gets its default, is sent, and the file is made.
TEST_F(KaraokeAudio, AMissingFileGivesTheDefaults) {
    root.write("/mnt/vod_tolm/BBE.dat", "");  // the data directory
    Load_KARAOKE_Audio_Value();
    EXPECT_EQ(root.read(AUDIO_FILE), "0,0,4,4,4,3,5,4");
    EXPECT_EQ(g_BBEVolume, 50u);
    EXPECT_EQ(Box_IR, 112);
    Box_IR = 0;
}

// A volume command and an equaliser transfer from two threads at once reach the front panel
// whole: no byte of one falls between the bytes of the other.
TEST_F(KaraokeAudio, CommandsOfTwoThreadsNeverInterleave) {
    Set_YSS952_EQ();
    ASSERT_TRUE(links.peer.wait_for_received(PeerPanel::FrontPanel, 40, 5000));
    usleep(50000);
    const Bytes eq = panel();
    // The equaliser's commands: 0xB5 0x06 graphic bands of 4 bytes, parametric ones of 5 head
    // bytes and 2 x (count + 1) coefficient bytes.
    std::vector<Bytes> eq_commands;
    for (size_t i = 0; i < eq.size();) {
        size_t n = eq[i + 1] == 0x06 ? 4 : 5 + 2 * (eq[i + 4] + 1u);
        eq_commands.emplace_back(eq.begin() + (long)i, eq.begin() + (long)(i + n));
        i += n;
    }
    links.peer.clear_received();
    constexpr int VOLUME_COMMANDS = 40;
    std::thread volume([] {
        for (int i = 0; i < VOLUME_COMMANDS; i++) VGA_proc_KARAOKE_Audio(0, 4);
    });
    Set_YSS952_EQ();
    volume.join();
    const Bytes pair = {0x81, (uint8_t)BBEVolumeTable[g_BBEVolume / 5]};
    const Bytes all = panel_for(Bytes(eq.size() + 2 * VOLUME_COMMANDS));
    size_t at = 0, next_eq = 0;
    int volumes = 0;
    while (at < all.size()) {
        if (all[at] == 0x81) {
            ASSERT_EQ(Bytes(all.begin() + (long)at, all.begin() + (long)std::min(all.size(), at + 2)), pair) << at;
            at += 2;
            volumes++;
            continue;
        }
        ASSERT_LT(next_eq, eq_commands.size()) << at;
        const Bytes& cmd = eq_commands[next_eq++];
        ASSERT_EQ(Bytes(all.begin() + (long)at, all.begin() + (long)std::min(all.size(), at + cmd.size())), cmd)
            << "equaliser command " << next_eq << " at " << at;
        at += cmd.size();
    }
    EXPECT_EQ(volumes, VOLUME_COMMANDS);
    EXPECT_EQ(next_eq, eq_commands.size());
}
}  // namespace
