// The karaoke sound controls: steps at the limits, the microphone switch, the settings file.
#include <filesystem>
#include <thread>

#include "core/safe_file.h"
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

// A whole line is taken as it stands; the file stays as it was.
TEST_F(KaraokeAudio, AWholeLineIsTakenAsItStands) {
    root.write(AUDIO_FILE, "5,-2,1,0,8,3,5,4");
    Load_KARAOKE_Audio_Value();
    EXPECT_EQ(Treble_Value, 5);
    EXPECT_EQ(Bass_Value, -2);
    EXPECT_EQ(Mic1_Value, 1);
    EXPECT_EQ(Treble_Effect_Value, 0);
    EXPECT_EQ(Bass_Effect_Value, 8);
    EXPECT_EQ(MIC_REPEAT_value, 4);
    EXPECT_EQ(Box_IR, 0);
    EXPECT_EQ(root.read(AUDIO_FILE), "5,-2,1,0,8,3,5,4");
}

int g_renames;
void count_rename() { g_renames++; }

// No file, or one a kill or a fault left without eight numbers in their ranges: every value
// gets its default and the file is written once (a kill between writes could leave it mixed).
TEST_F(KaraokeAudio, AMissingOrDamagedFileGivesTheDefaultsWrittenOnce) {
    const struct {
        const char* name;
        const char* content;  // null: no file
    } cases[] = {
        {"no file", nullptr},
        {"cut after two numbers", "5,-2"},
        {"cut mid-line", "0,0,1,1,1,1,1"},
        {"empty", ""},
        {"delay out of range", "0,0,4,4,4,3,12,4"},
        {"bass out of range", "0,8,4,4,4,3,5,4"},
        {"not numbers", "treble,bass"},
    };
    root.write("/mnt/vod_tolm/BBE.dat", "");  // the data directory
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(root.host(AUDIO_FILE));
        if (c.content != nullptr) root.write(AUDIO_FILE, c.content);
        Treble_Value = 3;
        Mic1_Value = Delay_Effect_Value = 1;
        g_renames = 0;
        safe_file_set_before_rename_hook(count_rename);
        Load_KARAOKE_Audio_Value();
        safe_file_set_before_rename_hook(nullptr);
        EXPECT_EQ(g_renames, 1);
        EXPECT_EQ(root.read(AUDIO_FILE), "0,0,4,4,4,3,5,4");
        EXPECT_EQ(Treble_Value, 0);
        EXPECT_EQ(Delay_Effect_Value, 5);
        EXPECT_EQ(g_BBEVolume, 50u);
        EXPECT_EQ(Box_IR, 112);
        Box_IR = 0;
    }
}

// A value out of range met later (not from the file) is neither changed nor sent, and the next
// save repairs it.
TEST_F(KaraokeAudio, ASaveRepairsAValueOutOfRange) {
    root.write("/mnt/vod_tolm/BBE.dat", "");  // the data directory
    Delay_Effect_Value = 12;
    VGA_proc_KARAOKE_Audio(17, 1);
    EXPECT_EQ(Delay_Effect_Value, 6);
    EXPECT_EQ(root.read(AUDIO_FILE), "-5,5,1,1,1,1,6,0");
    for (uint8_t b : panel()) EXPECT_NE(b, 0xB0);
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
