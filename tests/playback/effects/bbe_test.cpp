// BBE settings: the file, the start-up commands, the page's keys and its level bars.
#include "support/sound_rig.h"

namespace {
const char* const BBE_FILE = "/mnt/vod_tolm/BBE.dat";
constexpr unsigned char KEY_UP = 68, KEY_DOWN = 29, KEY_LEFT = 28, KEY_RIGHT = 72, KEY_BACK = 64;
constexpr uint32_t BLUE = 0xFF0000FFu, WHITE = 0xFFFFFFFFu, RED = 0xFFFF0000u;

std::string record(uint8_t flag, char def, uint8_t surround, int32_t bass, int32_t treble) {
    BBE_Infomation r{flag, (uint8_t)def, surround, 0, bass, treble};
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}
// The whole BBE setting as the sound processor receives it.
Bytes setup_bytes(int surround, uint8_t bass, uint8_t treble, uint8_t contour, uint8_t process) {
    Bytes b = {0x82, bass, 0x83, treble, 0x84, contour, 0x85, process};
    if (surround == 0) b.push_back(0x86);
    if (surround == 1) b.push_back(0x89);
    return b;
}
const Bytes kOff = setup_bytes(0, 0, 0, 0, 0);

using Bbe = SoundRig;

TEST_F(Bbe, AShortFileIsReplacedByTheFactoryFile) {
    root.write(BBE_FILE, std::string(11, '\x07'));
    Read_BBESetting();
    EXPECT_EQ(root.read(BBE_FILE), std::string("\x01\x30\x00\x00\xFD\xFF\xFF\xFF\xFB\xFF\xFF\xFF", 12));
    EXPECT_EQ(BBE_Default_Value, '0');
    EXPECT_EQ(Bass_Value, -3);
    EXPECT_EQ(Treble_Value, -5);
    const Bytes factory = setup_bytes(0, 22, 26, 7, 9);
    EXPECT_EQ(panel_for(factory), factory);
}

TEST_F(Bbe, TheRecordFlagChoosesWhatStartUpLoadsAndSends) {
    struct Case {
        char flag;
        uint8_t on;
        char def;
        int bass, treble, surround;
        Bytes sent;
    };
    const Case cases[] = {
        {'1', 1, '1', 4, 6, 1, setup_bytes(1, 8, 12, 7, 9)},
        {'0', 1, '0', -3, -5, 0, setup_bytes(0, 22, 26, 7, 9)},
        {'2', 0, '1', 4, 6, 1, kOff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        root.write(BBE_FILE, record(0, '1', 1, 4, 6));
        g_basic_setting.Audio_EffectRecordFlag = c.flag;
        links.peer.clear_received();
        Read_BBESetting();
        EXPECT_EQ(BBE_Switch_Flag, c.on);
        EXPECT_EQ(BBE_Default_Value, (uint8_t)c.def);
        EXPECT_EQ(Bass_Value, c.bass);
        EXPECT_EQ(Treble_Value, c.treble);
        EXPECT_EQ(Surround_Sound, c.surround);
        EXPECT_EQ(panel_for(c.sent), c.sent);
    }
    // Started with BBE off ('2'): turning it on sends the customer values loaded.
    Show_BBE_SetupMenu();
    links.peer.clear_received();
    Proc_BBE_Setup(KEY_LEFT);
    EXPECT_EQ(BBE_Switch_Flag, 1);
    const Bytes on = setup_bytes(1, 8, 12, 7, 9);
    EXPECT_EQ(panel_for(on), on);
}

TEST_F(Bbe, WithBBEOffOnlyRowOneTakesKeys) {
    Show_BBE_SetupMenu();
    Proc_BBE_Setup(KEY_RIGHT);  // off
    EXPECT_EQ(BBE_Switch_Flag, 0);
    EXPECT_EQ(panel_for(kOff), kOff);
    links.peer.clear_received();
    for (unsigned char key : {KEY_UP, KEY_DOWN}) Proc_BBE_Setup(key);
    EXPECT_EQ(SetupCount, 1);
    Proc_BBE_Setup(KEY_LEFT);
    EXPECT_EQ(BBE_Switch_Flag, 1);
    const Bytes on = setup_bytes(0, bbe_level_code(5), bbe_level_code(-5), 7, 9);
    EXPECT_EQ(panel_for(on), on);  // nothing from up and down before it
}

TEST_F(Bbe, BassAndTrebleStepsSendTheCommandAndTheNewLevel) {
    struct Case {
        int row, level;
        unsigned char key;
        int after;
        Bytes sent;
    };
    const Case cases[] = {
        {4, 7, KEY_RIGHT, 7, {0x82, 14}},  {4, -7, KEY_LEFT, -7, {0x82, 30}}, {4, 0, KEY_LEFT, -1, {0x82, 18}},
        {5, 6, KEY_RIGHT, 7, {0x83, 14}},  {5, 1, KEY_LEFT, 0, {0x83, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " level " << c.level);
        Show_BBE_SetupMenu();
        (c.row == 4 ? Bass_Value : Treble_Value) = c.level;
        for (int i = 1; i < c.row; i++) Proc_BBE_Setup(KEY_DOWN);
        ASSERT_EQ(SetupCount, c.row);
        links.peer.clear_received();
        Proc_BBE_Setup(c.key);
        EXPECT_EQ(c.row == 4 ? Bass_Value : Treble_Value, c.after);
        EXPECT_EQ(panel_for(c.sent), c.sent);
    }
}

TEST_F(Bbe, LeavingSavesCustomerValuesAndNeverFactoryValues) {
    g_basic_setting.Audio_EffectFlag = '1';
    // Factory values: nothing is written.
    Show_BBE_SetupMenu();
    Proc_BBE_Setup(KEY_BACK);
    EXPECT_FALSE(root.exists(BBE_FILE));
    EXPECT_EQ(Show_BBE_SetupMenu_Flag, 0);
    // Customer values with a treble of 7 chosen on the page are saved and read back as chosen.
    root.write(BBE_FILE, record(1, '1', 0, 2, 6));
    g_basic_setting.Audio_EffectRecordFlag = '1';
    Read_BBESetting();
    Show_BBE_SetupMenu();
    for (int i = 0; i < 4; i++) Proc_BBE_Setup(KEY_DOWN);
    Proc_BBE_Setup(KEY_RIGHT);
    Proc_BBE_Setup(KEY_BACK);
    EXPECT_EQ(root.read(BBE_FILE), record(1, '1', 0, 2, 7));
    Treble_Value = 0;
    Read_BBESetting();
    EXPECT_EQ(Treble_Value, 7);
}

TEST_F(Bbe, LevelZeroShowsATwentyPixelTrebleBlockAndATenPixelBassBlock) {
    Bass_Value = 0;
    Treble_Value = 0;
    Show_BBE_SetupMenu();
    // Bass bar at y 280, treble bar at y 340; the marker one pixel below the track's top.
    EXPECT_EQ(tv(370, 281), BLUE);
    EXPECT_EQ(tv(379, 281), BLUE);
    EXPECT_EQ(tv(380, 281), WHITE);
    EXPECT_EQ(tv(389, 341), BLUE);
    EXPECT_EQ(tv(390, 341), WHITE);
    EXPECT_EQ(tv(300, 280), WHITE);  // the track
    // A negative level: red from 370 + 10 v to 370 and the red block at 370.
    Bass_Value = -3;
    Show_BBE_SetupMenu();
    EXPECT_EQ(tv(340, 281), RED);
    EXPECT_EQ(tv(379, 281), RED);
    EXPECT_EQ(tv(380, 281), WHITE);
    EXPECT_EQ(tv(339, 281), WHITE);
}

TEST_F(Bbe, StartUpSendsTheSixMicrophonePairsBeforeTheStoredValues) {
    root.write("/mnt/vod_tolm/audio000000000.dat", "1,2,3,4,5,6,7,8");
    Read_AudioEffect_Setting();
    const Bytes expected = {0xAE, 0xC4, 0xAB, 0x06, 0xAC, 0x09, 0xAE, 0xE0, 0xAE, 0x06, 0xAE, 0x5D,
                            // volume 50, treble 1, bass 2, then the six microphone values
                            0x81, 177, 0x83, 2, 0x82, 4, 0xAE, 0x06, 0xAF, 0x7C, 0xAE, 0x6B, 0xAE, 0xC2,
                            0xB0, 0x0E, 0xAB, 0x02};
    EXPECT_EQ(panel_for(expected), expected);
    EXPECT_EQ(Delay_Effect_Value, 7);
}
}  // namespace

namespace {
using MicBanner = SoundRig;

// Right on the volume item raises the level through the sound controls (switching the
// microphone on from 0), redraws the banner and saves; back saves and closes it.
TEST_F(MicBanner, ArrowsChangeTheItemAndBackSavesAndCloses) {
    root.write("/mnt/vod_tolm/BBE.dat", "");  // the data directory
    SetupCount = 1;
    Mic1_Value = 0;
    Show_AudioEffect_SetupMenu();
    EXPECT_EQ(Show_AudioEffect_SetupMenu_Flag, 1);
    EXPECT_EQ(tv(300, 61), 0xFFFFFFFFu);  // level 0: the white track only
    Proc_AudioEffect_Setup(72);
    EXPECT_EQ(Mic1_Value, 1);
    EXPECT_EQ(AudioEffect_Timer_Flag, 1u);
    const Bytes on = {0xAE, 0x10, 0xAE, 0xE0};
    EXPECT_EQ(panel_for(on), on);
    EXPECT_EQ(tv(314, 61), 0xFFFF0000u);  // a 15-pixel red bar
    EXPECT_EQ(tv(315, 61), 0xFFFFFFFFu);
    EXPECT_EQ(root.read("/mnt/vod_tolm/audio000000000.dat"), "-5,5,1,1,1,1,1,0");
    Proc_AudioEffect_Setup(64);
    EXPECT_EQ(Show_AudioEffect_SetupMenu_Flag, 0);
    EXPECT_EQ(AudioEffect_Timer_Flag, 0u);
    EXPECT_EQ(tv(314, 61), 0u);  // the TV cleared
}
}  // namespace
