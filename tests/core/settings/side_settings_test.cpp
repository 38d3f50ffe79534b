/*
 * Checks the settings code that loads small side files, mostly from /mnt/vod_tolm, into global
 * variables. A test writes its input files under a temporary TestRoot, calls a reader, then
 * compares the globals and, where the reader writes back, the file's bytes. Since the globals
 * outlive a test, the fixture resets those that would carry over or dangle. The public-play tests
 * need the song catalogue in place before the read, because numbers it lacks are cleared.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/settings/side_settings.h"
#include "core/catalogue/song_data.h"
#include "support/test_root.h"

namespace {
// A machine root with a serial number and a catalogue of the given song numbers.
struct SideFiles : ::testing::Test {
    TestRoot root;
    std::vector<SONGDATA> songs;
    void SetUp() override {
        // The serial number is part of the per-machine file names used below, such as
        // public123456789_8.dat and personalized123456789.txt.
        strcpy(SN, "123456789");
        g_SetupData = SETUPDATA{};
    }
    void TearDown() override {
        // The catalogue pointer refers to memory owned by songs, which dies with the fixture, so
        // it must not outlive the test.
        g_SongData = nullptr;
        g_local_song_cnt = 0;
        if (g_ROMAN_FILE) fclose(g_ROMAN_FILE);
        g_ROMAN_FILE = nullptr;
    }
    // Each number must have at least 8 characters, since exactly 8 bytes are copied. The global
    // pointer borrows the vector's storage, so it is set only after the last push_back, which may
    // move the elements.
    void catalogue(const std::vector<std::string>& nos) {
        songs.clear();
        for (const std::string& no : nos) {
            SONGDATA s;
            memset(&s, ' ', sizeof s);
            memcpy(s.SongNo, no.data(), 8);
            songs.push_back(s);
        }
        g_SongData = songs.data();
        g_local_song_cnt = (uint32_t)songs.size();
    }
    // The public-play file image: switch, volume, then (number, channel) per entry.
    static std::string public_file(unsigned char on, unsigned char volume,
                                   const std::vector<std::pair<std::string, char>>& entries) {
        // Unused entries stay zero, so comparing a whole file also proves that nothing was written
        // past the expected entries.
        std::string f(PUBLIC_FILE_BYTES, '\0');
        f[0] = (char)on;
        f[1] = (char)volume;
        for (size_t i = 0; i < entries.size(); i++) {
            // An entry takes 10 bytes with the channel in the last one: entry 1 starts at byte 12
            // and has its channel at byte 21.
            memcpy(&f[2 + i * 10], entries[i].first.data(), entries[i].first.size());
            f[2 + i * 10 + 9] = entries[i].second;
        }
        return f;
    }
};

const char* const PUBLIC = "/mnt/vod_tolm/public123456789_8.dat";
}  // namespace

TEST_F(SideFiles, SkinDirectoriesAreCountedInOrder) {
    for (const char* d : {"img1", "img2", "img7", "img3x", "im4", "img"}) root.write(std::string("/mnt/vod_tolm/vexo/") + d + "/x", "");
    // A plain file with a fitting name must not count, which leaves img1, img2 and img7.
    root.write("/mnt/vod_tolm/vexo/img3", "a file");
    g_SetupData.VGA_BG = 2;
    Read_DIR("/mnt/vod_tolm/vexo");
    EXPECT_EQ(g_VGA_BG_Count, 3);
    // The list holds running positions, not directory numbers: img7 appears as 3.
    EXPECT_EQ(std::vector<int>(VGA_BG, VGA_BG + 3), (std::vector<int>{1, 2, 3}));
    // Selection 2 survives with three skins but falls back to 0 below, where only two exist.
    EXPECT_EQ(g_SetupData.VGA_BG, 2);

    TestRoot two;
    for (const char* d : {"img1", "img2"}) two.write(std::string("/mnt/vod_tolm/vexo/") + d + "/x", "");
    Read_DIR("/mnt/vod_tolm/vexo");
    EXPECT_EQ(g_VGA_BG_Count, 2);
    EXPECT_EQ(g_SetupData.VGA_BG, 0);

    // Without the directory there is no skin either: the 3-D skin is not kept.
    TestRoot none;
    // The previous read left 0 here, so the selection is set again to make the reset visible.
    g_SetupData.VGA_BG = 2;
    testing::internal::CaptureStdout();
    Read_DIR("/mnt/vod_tolm/vexo");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Can't read /mnt/vod_tolm/vexo directory information\n");
    EXPECT_EQ(g_VGA_BG_Count, 0);
    EXPECT_EQ(g_SetupData.VGA_BG, 0);
}

TEST_F(SideFiles, Mp3BackgroundsThatExist) {
    // Only abc and ghi qualify: def has no video file, "../.m2v" is refused although the file it
    // leads to exists, and the last line lacks the full extension.
    root.write("/mnt/vod_tolm/vexo/data/mp3bgfile.txt", "abc.m2v\r\ndef.m2v\r\n../.m2v\r\nghi.m2v\r\nxyz.m2");
    for (const char* f : {"/mnt/vod_tolm/mp3bg/abc.m2v", "/mnt/vod_tolm/mp3bg/ghi.m2v", "/mnt/vod_tolm/.m2v",
                          "/mnt/vod_tolm/mp3bg/xyz.m2v"})
        root.write(f, "v");
    Read_MP3Background();
    EXPECT_STREQ(g_mp3bg_path, "/mnt/vod_tolm/mp3bg");
    ASSERT_EQ(g_mp3bg_count, 2);
    EXPECT_STREQ(g_mp3_save_name[0], "abc");
    EXPECT_STREQ(g_mp3_save_name[1], "ghi");

    // The directory file's whole content is the directory.
    root.write("/mnt/vod_tolm/vexo/data/mp3bgdir.txt", "/mnt/net1/bg");
    root.write("/mnt/net1/bg/def.m2v", "v");
    Read_MP3Background();
    EXPECT_STREQ(g_mp3bg_path, "/mnt/net1/bg");
    ASSERT_EQ(g_mp3bg_count, 1);
    EXPECT_STREQ(g_mp3_save_name[0], "def");
}

TEST_F(SideFiles, VersionAndDictionary) {
    EXPECT_EQ(Read_HDD_Ver(), -1);
    EXPECT_STREQ(HDD_VER, "");
    root.write("/mnt/vod_tolm/Version.txt", "KV2024.06.01-EXTRA\r\n");
    EXPECT_EQ(Read_HDD_Ver(), 1);
    // The first 15 of the line's 18 characters are kept.
    EXPECT_STREQ(HDD_VER, "KV2024.06.01-EX");

    roman_flag = 0;
    Roman_ReadDic();
    EXPECT_EQ(g_ROMAN_FILE, nullptr);
    EXPECT_EQ(roman_flag, 1);
    root.write("/mnt/vod_tolm/font/dic.txt", "dictionary");
    // The flag is already 1 from the failed attempt, yet a second call still opens the file.
    Roman_ReadDic();
    ASSERT_NE(g_ROMAN_FILE, nullptr);
    EXPECT_EQ(fgetc(g_ROMAN_FILE), 'd');
}

TEST_F(SideFiles, PersonalMessageLines) {
    // The built-in welcome line stays while no file exists.
    EXPECT_STREQ(Message[0], "欢迎使用");
    EXPECT_EQ(Read_Message(), -1);
    EXPECT_STREQ(Message[0], "欢迎使用");

    // Seven lines go in and five are kept; the 30-character line is cut to 20, and a bare line
    // feed ends a line too.
    root.write("/mnt/vod_tolm/message.txt", "one\r\n" + std::string(30, 'x') + "\r\nthree\nfour\r\nfive\r\nsix\r\nseven");
    EXPECT_EQ(Read_Message(), 1);
    std::vector<std::string> lines(Message, Message + 5);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", std::string(20, 'x'), "three", "four", "five"}));

    // The machine's own file wins; lines it lacks are empty.
    root.write("/mnt/vod_tolm/personalized123456789.txt", "欢迎光临\r\nline");
    EXPECT_EQ(Read_Message(), 1);
    lines.assign(Message, Message + 5);
    EXPECT_EQ(lines, (std::vector<std::string>{"欢迎光临", "line", "", "", ""}));
}

TEST_F(SideFiles, F9List) {
    EXPECT_EQ(Open_99999(), -1);
    EXPECT_EQ(F9_Count, 0u);

    // With no 999999.txt present, the list comes from 99999.txt. Its numbers are padded to eight
    // digits, "54321xx" giving 00054321, and stored under the longer file name.
    root.write("/mnt/vod_tolm/99999.txt", "12345\r\n54321xx\r\n");
    EXPECT_EQ(Open_99999(), 1);
    ASSERT_EQ(F9_Count, 2u);
    EXPECT_STREQ(F9_TXT[1], "00054321");
    EXPECT_EQ(root.read("/mnt/vod_tolm/999999.txt"), "00012345\r\n00054321\r\n");

    std::string many;
    for (int i = 0; i < 120; i++) many += std::to_string(10000000 + i) + (i == 1 ? std::string(2000, 'y') : "") + "\r\n";
    root.write("/mnt/vod_tolm/999999.txt", many);
    EXPECT_EQ(Open_99999(), 1);
    // Reading stops at 100 of the 120 lines, so the last entry is 10000099.
    ASSERT_EQ(F9_Count, 100u);
    EXPECT_STREQ(F9_TXT[2], "10000002");  // a long line is still one entry
    EXPECT_STREQ(F9_TXT[99], "10000099");
}

TEST_F(SideFiles, PublicFileOfTheWrongLengthIsRebuiltFromTheF9List) {
    catalogue({"00012345", "87654321"});
    root.write("/mnt/vod_tolm/999999.txt", "00012345\r\n11111111\r\n87654321\r\n");
    ASSERT_EQ(Open_99999(), 1);
    root.write(PUBLIC, std::string(1001, '\x01'));
    Read_PublicSetting();
    EXPECT_EQ(Multi_PublicPlayFlag, 1);
    EXPECT_EQ(Multi_PublicPlayVolume, 100);
    EXPECT_LT(PublicPlay_Order, 100);
    // 11111111 is not in the catalogue, so its place is left blank and 87654321 stays in the third
    // entry instead of moving up.
    EXPECT_EQ(root.read(PUBLIC), public_file(1, 100, {{"00012345", 0}, {"", 0}, {"87654321", 0}}));
    EXPECT_EQ(std::vector<int>(Multi_PublicPlay_FindSong_Flag, Multi_PublicPlay_FindSong_Flag + 4),
              (std::vector<int>{1, 0, 1, 0}));
}

TEST_F(SideFiles, PublicFileIsCheckedAndUnknownSongsCleared) {
    catalogue({"00012345"});
    // Switch 5 is read as 0 and volume 150 as 100. The second number is missing from the catalogue
    // and the third contains a letter.
    std::string file = public_file(5, 150, {{"00012345", 1}, {"99999999", 1}, {"1234567x", 1}});
    root.write(PUBLIC, file);
    Read_PublicSetting();
    EXPECT_EQ(Multi_PublicPlayFlag, 0);
    EXPECT_EQ(Multi_PublicPlayVolume, 100);
    EXPECT_STREQ(MultiPlayList[0].Multi_SongNo, "00012345");
    EXPECT_EQ(MultiPlayList[0].Song_Chanel, 1);
    for (int i : {1, 2}) {
        EXPECT_EQ(std::string(MultiPlayList[i].Multi_SongNo, 9), std::string(9, '\0'));
        EXPECT_EQ(MultiPlayList[i].Song_Chanel, 1);
    }
    EXPECT_EQ(root.read(PUBLIC), file);  // a file of the right length is not rewritten

    testing::internal::CaptureStdout();
    EXPECT_EQ(Save_PublicSetting(1), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("save ") + PUBLIC + " , count = 1\n");
    // Saving writes the corrected values from memory, and only the one entry asked for.
    EXPECT_EQ(root.read(PUBLIC), public_file(0, 100, {{"00012345", 1}}));
}

TEST_F(SideFiles, OlderPublicFileMovesToTheEightDigitForm) {
    catalogue({"00012345", "00054321"});
    // Here an entry is 7 bytes: five digits, a zero and the channel. The explicit lengths keep the
    // embedded zeros, and \x32 is volume 50.
    std::string old = std::string("\x01\x32", 2) + std::string("12345\0\x01", 7) + std::string("54321\0\0", 7);
    root.write("/mnt/vod_tolm/public123456789.dat", old);
    Read_PublicSetting();
    EXPECT_EQ(Multi_PublicPlayVolume, 50);
    EXPECT_EQ(root.read(PUBLIC), public_file(1, 50, {{"00012345", 1}, {"00054321", 0}}));
}
