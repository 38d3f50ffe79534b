/*
 * Checks how the settings files are read, repaired, saved and reset: the basic record, the setup
 * record, the volume and the setup password. A test puts a file under a temporary root, calls the
 * reader or saver, and compares three things: the global record, the bytes on disk and the
 * captured output. The settings live in globals that outlast a test, so the fixture puts the ones
 * it relies on back before each one. Later tests cover replacing a file through a temporary,
 * including a writer killed halfway, a full disk and the clearing of leftovers.
 */
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/safe_file.h"
#include "core/setup.h"
#include "platform/host/plat_mount.h"
#include "playback/vexo_player_tv.h"
#include "support/test_root.h"
#include "support/text_count.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/play_list.h"

namespace {
// The digits in these names are the serial number the fixture copies into SN, so the two must
// change together.
const std::string kBasic = "/mnt/vod_tolm/basicsetting123456789.dat";
const std::string kSetup = "/mnt/vod_tolm/setup123456789.dat";
// Carries no serial number. Its contents fill memory when the per-machine setup file has the wrong
// length.
const std::string kOlderSetup = "/mnt/vod_tolm/setup.dat";
const std::string kVolume = "/mnt/vod_tolm/volume123456789.txt";
const std::string kPassword = "/mnt/vod_tolm/password123456789.dat";

// The defaults of a new basic-settings file, byte by byte (TV_format_bak 0).
const unsigned char kBasicDefaults[26] = {'0', '1', '1', '0', '0', '1', '0', 99, '0', '1', '1', 0, 0,
                                          0,   0,   75,  1,   0,   0,   1,   0,  0,   0,   1,   0, 0};

// Takes the length explicitly because the records contain zero bytes, at which a plain C string
// would end.
std::string bytes(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }

// Temporary files left beside a file (named "<file>.tmp..."), as host paths.
std::vector<std::string> temporaries(const TestRoot& root, const std::string& file) {
    std::string host = root.host(file);
    // Splits the host path at its last slash: the directory is searched, and the file name with
    // ".tmp" added is the prefix to look for.
    std::string dir = host.substr(0, host.rfind('/')), prefix = host.substr(host.rfind('/') + 1) + ".tmp";
    std::vector<std::string> found;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            // A match at position 0 means the name starts with the prefix. Look-alikes such as
            // ".tmp12.keep" are therefore listed too, which later counts allow for.
            if (std::string(e->d_name).rfind(prefix, 0) == 0) found.push_back(dir + "/" + e->d_name);
        }
        closedir(d);
    }
    return found;
}
std::string basic_defaults() { return bytes(kBasicDefaults, sizeof kBasicDefaults); }

// A record whose fields pass the read rules, so a test that spoils one byte sees the effect of
// that byte alone.
SETUPDATA valid_setup() {
    SETUPDATA s{};
    s.Language = '0';
    s.Beverage_Flag = '0';
    s.AutoPlay = '0';
    s.VGA_ShowMsg = '1';
    s.VGA_MonitorProtect = '1';
    s.VGA_MP_STime = 3;
    s.VGA_MP_Delay = 5;
    // Accepted in the per-machine file only while the skin directory exists; without it the read
    // gives 1.
    s.VGA_BG = 2;
    s.VolumeControl = '1';
    s.ChangeIR = '0';
    s.Bill_Flag = '0';
    s.max_volume = 'F';
    s.ir_type = 1;
    s.ShowSongcount = 2;
    s.Define_L59 = 0;
    s.Hot_Song_Num = 100;
    return s;
}

class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        strcpy(SN, "123456789");
        // Makes the data directory itself exist, so that the code under test can create its files
        // there.
        root.write("/mnt/vod_tolm/.keep", "");
        // Zeroed memory gives the tests a known start. It matters most for fields a short file
        // does not supply, which keep what memory held.
        memset(&g_basic_setting, 0, sizeof g_basic_setting);
        memset(&g_SetupData, 0, sizeof g_SetupData);
        max_volume = ir_type = ShowSongcount = useL59 = 0;
        strcpy(MP_Start, "03");
        strcpy(MP_Delay, "05");
        HS_Num[0] = '\0';
        g_SystemVolume = 100;
    }
    TestRoot root;
};
}  // namespace

TEST_F(Settings, ShortBasicFileIsCompletedFromMemoryRepairedAndRewritten) {
    // Twenty of the 26 bytes, so the file ends just before VGA_BG_Video_index at offset 20.
    std::string file = basic_defaults().substr(0, 20);
    file[0] = '2';
    file[15] = 60;  // BaseScore
    root.write(kBasic, file);
    // The last six fields come from memory, and are checked too.
    g_basic_setting.VGA_BG_Video_index = 7;
    g_basic_setting.TV_format = 3;
    g_basic_setting.TV_format_bak = 9;
    g_basic_setting.WifiPasswdFlag = 1;
    g_basic_setting.CloudAddLocalFlag = 1;
    g_basic_setting.autoDel = 5;  // invalid
    Read_BasicSetting();
    EXPECT_EQ(g_basic_setting.system_language, '2');
    EXPECT_EQ(g_basic_setting.BaseScore, 60);
    EXPECT_EQ(g_basic_setting.VGA_BG_Video_index, 7);
    EXPECT_EQ(g_basic_setting.TV_format, 3);
    EXPECT_EQ(g_basic_setting.TV_format_bak, 9);
    EXPECT_EQ(g_basic_setting.autoDel, 0);
    std::string rewritten = root.read(kBasic);
    ASSERT_EQ(rewritten.size(), 26u);
    // The bytes that were in the file survive, '2' and 60 included; the completion only adds to
    // the end.
    EXPECT_EQ(rewritten.substr(0, 20), file);
    // The length of 6 is needed because the last byte is zero: autoDel, repaired from 5, would
    // otherwise be missing from the expected text.
    EXPECT_EQ(rewritten.substr(20), std::string("\x07\x03\x09\x01\x01\x00", 6));
    EXPECT_TRUE(temporaries(root, kBasic).empty());
}

TEST_F(Settings, EffectSwitchIsNeverReadAndAlwaysSavedOff) {
    struct Case {
        char in_memory, in_file;
    } cases[] = {{0, '1'}, {'1', '0'}, {'1', '1'}, {'0', '1'}};
    // The cases pair differing values in memory and file, so a read that copied the switch would
    // show up in the check after it.
    for (const Case& c : cases) {
        std::string file = basic_defaults();
        file[3] = c.in_file;
        root.write(kBasic, file);
        g_basic_setting.Audio_EffectFlag = c.in_memory;
        Read_BasicSetting();
        EXPECT_EQ(g_basic_setting.Audio_EffectFlag, c.in_memory);
        EXPECT_EQ(Save_BasicSetting(), 0);
        // The save writes '0' even when memory holds '1', and the check below shows that it does
        // so without touching memory.
        EXPECT_EQ(root.read(kBasic)[3], '0');
        EXPECT_EQ(g_basic_setting.Audio_EffectFlag, c.in_memory);
    }
}

TEST_F(Settings, EachBasicRepairRuleWithItsMessage) {
    struct Case {
        // Serves as an index into the file and into the record in memory alike, which works
        // because the file is a byte image of the structure.
        int offset;
        unsigned char bad, repaired;
        const char* message;  // on the error output; "" for a silent repair
    } cases[] = {
        {1, 'x', '1', "error controler\n"},
        {2, '7', '1', "error SingerPixFlag\n"},
        {4, '3', '0', "error Audio_EffectRecordFlag\n"},
        {4, '2', '2', ""},  // valid
        {9, '4', '1', "error peripheral_device\n"},
        {10, '2', '1', ""},
        {11, 2, 0, ""},
        {12, 1, 0, ""},
        {12, 2, 2, ""},  // valid
        {13, 2, 0, ""},
        {14, 5, 0, ""},
        {15, 76, 75, ""},
        {16, 2, 1, ""},
        {17, 4, 0, ""},
        {18, 2, 0, ""},
        {19, 3, 1, ""},
        {21, 7, 0, ""},
        {25, 2, 0, ""},
    };
    for (const Case& c : cases) {
        std::string file = basic_defaults();
        // One byte is spoilt in an otherwise default file, so a message or a changed value can be
        // traced to a single rule.
        file[c.offset] = (char)c.bad;
        root.write(kBasic, file);
        CaptureFd err(2);
        Read_BasicSetting();
        std::string text = err.finish();
        EXPECT_EQ(reinterpret_cast<unsigned char*>(&g_basic_setting)[c.offset], c.repaired) << "offset " << c.offset;
        if (*c.message) {
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
        } else {
            // A case with an empty message demands silence: no "error" text at all, whether the
            // value was repaired quietly or was valid.
            EXPECT_EQ(text.find("error"), std::string::npos) << text;
        }
        // The repair is made in memory only. A file of full length keeps its bad byte here, unlike
        // a short one, which is written out again.
        EXPECT_EQ(root.read(kBasic), file) << "a whole file is not rewritten";
    }
    EXPECT_FALSE(root.exists("/tmp/format_480i"));  // TV_format 7 became 0: no marker
}

TEST_F(Settings, CompositeFormatLeavesTheMarkerAndAMissingFileGetsTheDefaults) {
    std::string file = basic_defaults();
    // Offset 21 is TV_format; the value 4 makes the reader leave the marker file.
    file[21] = 4;
    root.write(kBasic, file);
    Read_BasicSetting();
    EXPECT_TRUE(root.exists("/tmp/format_480i"));

    root.write(kBasic, "");
    unlink(root.host(kBasic).c_str());
    // Set to a value the defaults do not contain, so the check on offset 22 can tell a kept value
    // from a fresh one.
    g_basic_setting.TV_format_bak = 6;
    CaptureFd err(2);
    Read_BasicSetting();
    EXPECT_NE(err.finish().find("can't find /mnt/vod_tolm/basicsetting123456789.dat file, create default"),
              std::string::npos);
    std::string expected = basic_defaults();
    expected[22] = 6;  // TV_format_bak keeps its value
    EXPECT_EQ(root.read(kBasic), expected);
    expected[3] = 0;  // memory keeps the run-time switch as it was: off since power-up
    EXPECT_EQ(bytes(&g_basic_setting, 26), expected);
}

TEST_F(Settings, DefaultBasicSettingsKeepTheFirstPageAndTheDiscFormat) {
    // Filled with 'x' so that a field the function forgot to set would stand out in the comparison
    // at the end.
    memset(&g_basic_setting, 'x', sizeof g_basic_setting);
    g_basic_setting.VGA_First_index = 2;
    g_basic_setting.TV_format_bak = 5;
    Create_DefaultBasicSetting();
    std::string expected = basic_defaults();
    expected[17] = 2;
    expected[22] = 5;
    EXPECT_EQ(root.read(kBasic), expected);
    // Here memory equals the file even at offset 3, the effect switch: this function sets it to
    // '0', whereas a read that finds no file leaves it as it was.
    EXPECT_EQ(bytes(&g_basic_setting, 26), expected);
}

TEST_F(Settings, SetupFileOfTheWrongLengthIsRecreatedAndTheOlderFileFillsMemory) {
    // One byte more than the 20 a setup record has, which is enough to have the file rejected.
    root.write(kSetup, std::string(21, 'x'));
    SETUPDATA older = valid_setup();
    // Differs from the default 3, so the checks can tell which of the two sources a value came
    // from.
    older.VGA_MP_STime = 42;
    older.Language = '2';
    root.write(kOlderSetup, bytes(&older, sizeof older));
    // The new per-machine file takes its language from here, while the older file says '2'. The
    // file on disk and the record in memory therefore end up different.
    g_basic_setting.system_language = '1';
    CaptureFd out(1);
    Open_Setup();
    std::string printed = out.finish();
    EXPECT_NE(printed.find("aaa=/mnt/vod_tolm/setup123456789.dat format unknown\n"), std::string::npos);
    EXPECT_NE(printed.find("Use /mnt/vod_tolm/setup.dat\n"), std::string::npos);

    std::string made = root.read(kSetup);
    ASSERT_EQ(made.size(), 20u);
    SETUPDATA fresh;
    memcpy(&fresh, made.data(), 20);
    EXPECT_EQ(fresh.Language, '1');
    EXPECT_EQ(fresh.VGA_MP_STime, 3);
    EXPECT_EQ(fresh.VGA_MP_Delay, 5);
    EXPECT_EQ(fresh.VGA_BG, 2);
    EXPECT_EQ(fresh.ShowSongcount, 2);
    EXPECT_EQ(fresh.Hot_Song_Num, 0u);
    // Memory holds the older file until the next save.
    EXPECT_EQ(g_SetupData.VGA_MP_STime, 42);
    EXPECT_EQ(g_SetupData.Language, '2');
    // The text copy follows the record in memory, so it shows the older file's 42 and not the new
    // file's 3.
    EXPECT_EQ(std::string(MP_Start), "42");
    EXPECT_EQ(g_Language_Index, 1);  // from the basic settings, not the setup file
}

TEST_F(Settings, ANewSetupRecordHoldsOnlyValuesTheReadRulesAccept) {
    g_basic_setting.system_language = '0';
    Open_Setup();  // no files at all
    EXPECT_TRUE(root.exists(kOlderSetup));
    SETUPDATA made;
    memcpy(&made, root.read(kSetup).data(), 20);
    EXPECT_EQ(made.max_volume, 'F');
    EXPECT_EQ(made.ir_type, 1);
    EXPECT_EQ(made.Define_L59, 0);
    // Capturing starts once the files exist. What is checked is that reading the fresh record,
    // saving it and reading it again repairs nothing.
    CaptureFd err(2);
    Open_Setup();
    EXPECT_EQ(Save_Setup(0), 0);
    Open_Setup();
    std::string text = err.finish();
    EXPECT_EQ(text.find("Error"), std::string::npos) << text;
}

TEST_F(Settings, AFirstStartKilledBetweenItsTwoSetupFilesEndsLikeACleanOne) {
    g_basic_setting.system_language = '0';
    Open_Setup();
    const std::string clean_older = root.read(kOlderSetup), clean_machine = root.read(kSetup);
    // Leaves the per-machine file in place without the older one, and the next start must make up
    // the missing one to match.
    std::filesystem::remove(root.host(kOlderSetup));  // the kill fell after the first file
    Open_Setup();
    EXPECT_EQ(root.read(kOlderSetup), clean_older);
    EXPECT_EQ(root.read(kSetup), clean_machine);
}

// The delay is tested before it is cut to its byte: a negative copy becomes 5, in the file
// and in the text beside it.
TEST_F(Settings, ANegativeDelayIsSavedAsFive) {
    g_basic_setting.system_language = '0';
    // The values -1 and -9 are below zero and 4 is just under the lower limit. Cut to a byte
    // first, -1 would be 255 and look like a delay that is too long instead of too short.
    for (const char* delay : {"-1", "-9", "4"}) {
        // Loads the record again for each round, so the delay text set next is the only thing that
        // differs from a normal start.
        Open_Setup();
        strcpy(MP_Delay, delay);
        EXPECT_EQ(Save_Setup(0), 0);
        SETUPDATA saved;
        memcpy(&saved, root.read(kSetup).data(), 20);
        EXPECT_EQ(saved.VGA_MP_Delay, 5) << delay;
        // The text is brought into line as well, in two digits; left at "-1" it would disagree
        // with the file just saved.
        EXPECT_STREQ(MP_Delay, "05") << delay;
    }
}

TEST_F(Settings, EachSetupRepairRuleWithItsMessage) {
    // Makes the skin directory exist, without which VGA_BG would be read as 1 and the case
    // expecting 2 would fail.
    root.write("/mnt/vod_tolm/vexo/img3/.keep", "");
    struct Case {
        int offset;
        unsigned char bad, repaired;
        // The messages print the rejected byte in hexadecimal: '4' appears as 34, and 150 as 96.
        // An empty string stands for a value that is accepted or repaired without a word.
        const char* message;
    } cases[] = {
        {0, '3', '3', ""},  // the fourth UI language stays
        {0, '4', '0', "Error g_SetupData.Language(34)\nSet to Simplified Chinese\n"},
        {1, '2', '0', "Error g_SetupData.Beverage_Flag(32)\nSet to OFF\n"},
        {2, 'x', '1', ""},
        {3, 'y', '0', "Error g_SetupData.VGA_ShowMsg(79)\nSet to OFF\n"},
        {4, 7, '0', "Error g_SetupData.VGA_MonitorProtect(7)\nSet to OFF\n"},
        {5, 100, 99, "Error g_SetupData.VGA_MP_STime(64)\nSet to 99\n"},
        {5, 0, 3, ""},
        {6, 150, 99, "Error g_SetupData.VGA_MP_Delay(96)\nSet to 99\n"},
        {6, 4, 5, ""},
        {7, 3, 2, "Error g_SetupData.VGA_BG(3)\nSet to default \n"},
        {8, '5', '0', "Error g_SetupData.VolumeControl(35)\nSet to OFF\n"},
        {9, 'a', '0', "Error g_SetupData.ChangeIR(61)\nSet to OFF\n"},
        {10, 'b', '0', "Error g_SetupData.Bill_Flag(62)\nSet to OFF\n"},
        {11, 'Q', 'F', "Error g_SetupData.max_volume(51)\nSet to default \n"},
        {11, '<', '<', ""},
        {12, 3, 1, "Error g_SetupData.ir_type(3)\nSet to default \n"},
        {13, 0, 1, "Error g_SetupData.ShowSongcount(0)\nSet to default \n"},
        {14, 2, 0, "Error g_SetupData.Define_L59(2)\nSet to default \n"},
    };
    for (const Case& c : cases) {
        SETUPDATA s = valid_setup();
        // Spoils a single byte of a valid record by its offset, the same offset at which the
        // repaired value is read back from memory.
        reinterpret_cast<unsigned char*>(&s)[c.offset] = c.bad;
        root.write(kSetup, bytes(&s, sizeof s));
        CaptureFd err(2);
        Open_Setup();
        std::string text = err.finish();
        EXPECT_EQ(reinterpret_cast<unsigned char*>(&g_SetupData)[c.offset], c.repaired) << "offset " << c.offset;
        if (*c.message) {
            EXPECT_NE(text.find(c.message), std::string::npos) << "offset " << c.offset << ": " << text;
        } else {
            EXPECT_EQ(text.find("Error"), std::string::npos) << text;
        }
    }
    SETUPDATA s = valid_setup();
    // Kept out of the table because 300 does not fit in one byte. It is cut to 200, and the text
    // copy HS_Num must follow.
    s.Hot_Song_Num = 300;
    root.write(kSetup, bytes(&s, sizeof s));
    CaptureFd err(2);
    Open_Setup();
    EXPECT_NE(err.finish().find("Error g_SetupData.Hot_Song_Num 300\nSet to default \n"), std::string::npos);
    EXPECT_EQ(g_SetupData.Hot_Song_Num, 200u);
    EXPECT_EQ(std::string(HS_Num), "200");
}

TEST_F(Settings, OlderSetupFileRulesDiffer) {
    SETUPDATA s = valid_setup();
    // The per-machine file accepts '3' as a language, but the older file's rules turn it into '0'.
    s.Language = '3';
    s.VGA_BG = 9;
    root.write(kSetup, std::string(3, 'x'));  // wrong length: the older file is consulted
    root.write(kOlderSetup, bytes(&s, sizeof s));
    Open_Setup();
    EXPECT_EQ(g_SetupData.Language, '0');
    EXPECT_EQ(g_SetupData.VGA_BG, 2);  // without looking for the 3-D skin

    s.Language = '0';
    // Now the length is right, so this file is used and the older one is not consulted. The same
    // VGA_BG of 9 gives 1 here and gave 2 from the older file.
    root.write(kSetup, bytes(&s, sizeof s));  // per-machine file: no skin directory gives 1
    Open_Setup();
    EXPECT_EQ(g_SetupData.VGA_BG, 1);
}

TEST_F(Settings, LanguageIndexFollowsTheBasicSetting) {
    const struct {
        // The values '2' and '3' share index 2, and an unknown letter falls back to 0.
        char language;
        int index;
    } cases[] = {{'0', 0}, {'1', 1}, {'2', 2}, {'3', 2}, {'x', 0}};
    for (auto c : cases) {
        g_basic_setting.system_language = c.language;
        Open_Setup();
        EXPECT_EQ(g_Language_Index, c.index) << c.language;
    }
}

TEST_F(Settings, VolumeIsClampedAndLoweredToAMultipleOfFive) {
    // Clamping to 0..100 goes with rounding down: "37" becomes 35, "250" becomes 100 and "-4"
    // becomes 0. Leading blanks and a plus sign are accepted, so " \n+60" reads as 60.
    const struct {
        const char* file;
        int volume;
    } cases[] = {{"37", 35}, {"250", 100}, {"-4", 0}, {"100", 100}, {"005", 5}, {"junk", 100},
                 // beyond int: clamped, not undefined
                 {"2147483648", 100}, {"99999999999999999999", 100}, {"-2147483649", 0}, {" \n+60", 60}};
    for (auto c : cases) {
        root.write(kVolume, c.file);
        g_SystemVolume = 100;
        Read_SystemVolume();
        EXPECT_EQ(g_SystemVolume, c.volume) << c.file;
    }
    unlink(root.host(kVolume).c_str());
    // Set to 40 so that the 100 checked next can only come from the missing file's default, not
    // from the value already in memory.
    g_SystemVolume = 40;
    Read_SystemVolume();
    EXPECT_EQ(g_SystemVolume, 100);
    EXPECT_EQ(root.read(kVolume), "100");
}

TEST_F(Settings, MissingPasswordFileIsCreatedWithTheDefault) {
    // Room for six digits and a terminator. The checks compare just the six digits.
    char loaded[7] = "";
    ASSERT_EQ(setup_password_load(loaded), 0);
    EXPECT_EQ(std::string(loaded, 6), std::string(Password, 6));
    EXPECT_EQ(root.read(kPassword), std::string(Password, 6));
    EXPECT_EQ(strlen(Password), 6u);

    // Once the file exists its contents win over the built-in password.
    root.write(kPassword, "123456");
    ASSERT_EQ(setup_password_load(loaded), 0);
    EXPECT_EQ(std::string(loaded, 6), "123456");
}

// A first start on a full data disk: the default files cannot be made, and the defaults are the
// settings and the setup password in force all the same (a zeroed record, or no password at all,
// would lock the operator out of the setup that could free the disk).
TEST_F(Settings, AFullDataDiskAtAFirstStartKeepsTheDefaultsInForce) {
    // No free bytes on a disk of 1 GiB, so creating a file there fails with "No space left on
    // device".
    plat_mount_set_space("/mnt/vod_tolm", 0, 1ull << 30);
    char loaded[7] = "";
    CaptureFd err(2);
    // The failure is reported through the return value, yet the buffer must still hold the default
    // password, as checked further down.
    EXPECT_EQ(setup_password_load(loaded), -1);
    Read_BasicSetting();
    const std::string said = err.finish();
    // Lifted before the checks, so that the simulated full disk does not outlast the calls it was
    // meant for.
    plat_mount_clear_space();
    // Each failure said once, with why.
    for (const char* file : {"/mnt/vod_tolm/password123456789.dat", "/mnt/vod_tolm/basicsetting123456789.dat"}) {
        EXPECT_EQ(occurrences(said, std::string("can't replace ") + file + ": No space left on device"), 1u) << said;
        EXPECT_EQ(occurrences(said, file), 2u) << said;  // the file missing, the file not made
    }
    EXPECT_EQ(std::string(loaded, 6), std::string(Password, 6));
    EXPECT_FALSE(root.exists(kPassword));
    EXPECT_FALSE(root.exists(kBasic));
    std::string expected = basic_defaults();
    expected[3] = 0;  // the run-time switch, off since power-up
    expected[22] = 0;  // TV_format_bak keeps its value
    EXPECT_EQ(bytes(&g_basic_setting, 26), expected);
}

// The password file, made or replaced, is readable by its owner only and holds the six digits;
// other settings files keep the usual bits.
TEST_F(Settings, ThePasswordFileIsItsOwnersOnly) {
    auto mode = [&](const std::string& path) {
        // Gives the nine permission bits, or 0 when the file cannot be examined, so a missing file
        // fails the comparisons below.
        struct stat st {};
        return stat(root.host(path).c_str(), &st) == 0 ? st.st_mode & 0777 : 0u;
    };
    char loaded[7] = "";
    ASSERT_EQ(setup_password_load(loaded), 0);
    EXPECT_EQ(mode(kPassword), 0600u);
    // A file an older program left readable to all is replaced by one that is not.
    ASSERT_EQ(chmod(root.host(kPassword).c_str(), 0644), 0);
    ASSERT_EQ(setup_password_store("135790"), 0);
    EXPECT_EQ(root.read(kPassword), "135790");
    // The old 0644 bits must not carry over: storing a password replaces the file instead of
    // writing into it.
    EXPECT_EQ(mode(kPassword), 0600u);
    Read_SystemVolume();
    // The missing volume file is created by the read above with the usual bits, which shows that
    // the strict mode is not applied to all settings files.
    EXPECT_EQ(mode(kVolume), 0644u);
}

namespace {
// Ends the process on the spot, without destructors or exit handlers, so no clean-up gets to
// remove the temporary file.
void power_cut() { _exit(0); }
}  // namespace

TEST_F(Settings, SaveInterruptedBeforeTheRenameLeavesTheOldFileWhole) {
    std::string old = basic_defaults();
    old[21] = 2;
    root.write(kBasic, old);
    // Memory gets TV_format 3 while the file on disk has 2, so the byte at offset 21 tells the old
    // contents from the new.
    memcpy(&g_basic_setting, basic_defaults().data(), 26);
    g_basic_setting.TV_format = 3;
    // The block runs in a child process. The hook and the exit stay there, but the files it leaves
    // are visible here. Code 0 means the hook was reached; a failed save exits with 1.
    EXPECT_EXIT(
        {
            safe_file_set_before_rename_hook(power_cut);
            if (Save_BasicSetting() != 0) _exit(1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(root.read(kBasic), old);
    // The new bytes are whole in the temporary file; they never replaced the old ones.
    std::vector<std::string> left = temporaries(root, kBasic);
    ASSERT_EQ(left.size(), 1u);
    struct stat st {};
    ASSERT_EQ(stat(left[0].c_str(), &st), 0);
    // The full 26 bytes show that the data was written out before the rename was due.
    EXPECT_EQ(st.st_size, 26);
    // The next save clears what the killed writer left, and only that.
    root.write(std::string(kBasic) + ".tmp4194304", std::string(1 << 20, 'x'));
    // Only digits after ".tmp" mark a leftover. This name has more after its digits and the next
    // has none, so both must stay, while ".tmp4194304" goes.
    root.write(std::string(kBasic) + ".tmp12.keep", "k");
    root.write(std::string(kBasic) + ".tmpx", "k");
    // The hook was set in the child only, so this save runs through to its rename.
    EXPECT_EQ(Save_BasicSetting(), 0);
    EXPECT_EQ(root.read(kBasic)[21], 3);
    EXPECT_EQ(temporaries(root, kBasic).size(), 2u);  // the two below, not temporaries
    EXPECT_TRUE(root.exists(std::string(kBasic) + ".tmp12.keep"));
    EXPECT_TRUE(root.exists(std::string(kBasic) + ".tmpx"));
}

// Temporaries of files that are not written again in this run are cleared at start-up too;
// a writer's own temporary and names that only look alike stay.
TEST_F(Settings, StartUpClearsWhatKilledWritersLeftOfAnySettingsFile) {
    const std::string audio = "/mnt/vod_tolm/audio123456789.dat";
    // Leftovers of three different files, one of which no test here reads or writes, so the
    // clean-up cannot depend on a file being saved.
    const std::vector<std::string> stale = {kVolume + ".tmp77", audio + ".tmp4194304", kPassword + ".tmp1"};
    const std::vector<std::string> kept = {kBasic + ".tmp12.keep", kBasic + ".tmpx", "/mnt/vod_tolm/x.tmp"};
    for (const std::string& f : stale) root.write(f, "half");
    for (const std::string& f : kept) root.write(f, "k");
    // Its temporary belongs to a process that is still running, which is what must protect it from
    // the clean-up below.
    SafeFileWriter writing(kSetup.c_str());  // a writer at work keeps its temporary
    ASSERT_NE(writing.file(), nullptr);
    ASSERT_EQ(temporaries(root, kSetup).size(), 1u);

    settings_clear_stale_temps();
    for (const std::string& f : stale) EXPECT_FALSE(root.exists(f)) << f;
    for (const std::string& f : kept) EXPECT_TRUE(root.exists(f)) << f;
    EXPECT_EQ(temporaries(root, kSetup).size(), 1u);
    writing.discard();
}

TEST_F(Settings, SafeReplaceReportsAFileThatCannotBeMade) {
    // The two results tell the stages apart. Here the directory is missing, so not even the
    // temporary can be made.
    EXPECT_EQ(safe_replace_file("/mnt/vod_tolm/no/such/dir/x", "ab", 2), SAFE_FILE_CREATE_FAILED);
    root.write("/mnt/vod_tolm/dir/inner", "");
    // Here the temporary can be made beside the target, but a file cannot be renamed over a
    // directory. The temporary must then be removed again, as the last check confirms.
    EXPECT_EQ(safe_replace_file("/mnt/vod_tolm/dir", "ab", 2), SAFE_FILE_WRITE_FAILED);  // a directory is in the way
    EXPECT_TRUE(root.exists("/mnt/vod_tolm/dir/inner"));
    EXPECT_TRUE(temporaries(root, "/mnt/vod_tolm/dir").empty());
}

TEST_F(Settings, FactoryResetRewritesEverySettingsFile) {
    std::string basic = basic_defaults();
    basic[6] = '1';   // coin mode survives the reset
    basic[15] = 50;   // BaseScore goes back to 75
    root.write(kBasic, basic);
    // Loads the record so that coin mode is in memory when the reset runs; it is the one basic
    // field here expected to outlive it.
    Read_BasicSetting();
    SETUPDATA s = valid_setup();
    s.VGA_MP_STime = 77;
    root.write(kSetup, bytes(&s, sizeof s));
    root.write(kVolume, "055");
    root.write(kPassword, "111111");
    root.write("/mnt/vod_tolm/BBE.dat", "x");
    const std::string default_password = Password;
    // Changes the first digit in memory, so that the check after the reset fails unless the
    // default is really put back.
    Password[0] = Password[0] == '0' ? '1' : '0';
    F9_Flag = 0;
    // Makes entry 3 the current song. Its own volume of 40 must then prevail in g_BBEVolume, while
    // the system volume returns to 100.
    g_cur_point = 3;
    g_Play_List[3].Reserved[0] = 40;  // the playing song's own volume

    CaptureFd out(1);
    MTReset_System_Setting();
    std::string printed = out.finish();

    std::string expected = basic_defaults();
    // Apart from coin mode at offset 6 the file must equal the defaults, so BaseScore is 75 again.
    expected[6] = '1';
    EXPECT_EQ(root.read(kBasic), expected);
    EXPECT_EQ(SONG_LIMIT, 24);
    SETUPDATA made;
    memcpy(&made, root.read(kSetup).data(), 20);
    EXPECT_EQ(made.VGA_MP_STime, 3);
    EXPECT_EQ(root.read(kVolume), "100");
    // The password file is removed and not written again; the default returns in memory, which a
    // later load would use to make the file.
    EXPECT_FALSE(root.exists(kPassword));
    // Removed and made anew with the factory values.
    EXPECT_EQ(root.read("/mnt/vod_tolm/BBE.dat"),
              std::string("\x01\x30\x00\x00\xFD\xFF\xFF\xFF\xFB\xFF\xFF\xFF", 12));
    EXPECT_EQ(std::string(Password), default_password);
    EXPECT_EQ(g_BBEVolume, 40u);
    EXPECT_EQ(g_org_volume.load(), 100u);
    EXPECT_NE(printed.find("[Use volume 40] BBE-VOL = 172 \n"), std::string::npos) << printed;
    EXPECT_EQ(Multi_PublicPlayFlag, 1);
    EXPECT_EQ(Multi_PublicPlayVolume, 100);
}
