// The cloud side's version files, the list of songs downloaded in this run and the appending
// file write.
#include <cstring>
#include <gtest/gtest.h>

#include "core/setup.h"
#include "net/ftp_server.h"
#include "strings/vexo_all_strings.h"
#include "support/song_records.h"
#include "support/test_root.h"

namespace {
// Checks the exact bytes of the small files the cloud side keeps in its data directory: records
// are written through the code under test and read back raw from a test root. Short files,
// overlong texts and a missing directory cover the failing paths. The completed songs live both in
// a file and in a global table, so the tests set the table's count before they use it. The last
// test goes through the message table, which depends on the global language setting.
const char kSongVersion[] = "/mnt/vod_tolm/song_txt_version_krpo.txt";
const char kUpdateVersion[] = "/mnt/vod_tolm/update_file_version.txt";
const char kComplete[] = "/mnt/vod_tolm/vexo_cloud_complete_list.txt";

struct StateRoot : TestRoot {
    StateRoot() {
        // Writing this file makes the data directory exist. The test that needs a failing append
        // uses a plain TestRoot instead.
        write("/mnt/vod_tolm/.keep", "");
        FtpDownCompleteCount = 0;
    }
};
}  // namespace

TEST(CloudVersionFiles, SongSheetRecordIsTwelveRawBytesAndAShortFileFailsToRead) {
    StateRoot root;
    song_txt_version_file_stru zero{};
    ASSERT_EQ(create_song_txt_version_file(kSongVersion, &zero), 0);
    EXPECT_EQ(root.read(kSongVersion), std::string(12, '\0'));

    const song_txt_version_file_stru v{7, 0x01020304, 5};
    ASSERT_EQ(create_song_txt_version_file(kSongVersion, &v), 0);
    // Three 32-bit fields, low byte first and without padding: 0x01020304 is stored as 04 03 02
    // 01. The length 12 is given because the literal contains NUL bytes.
    EXPECT_EQ(root.read(kSongVersion), std::string("\x07\0\0\0\x04\x03\x02\x01\x05\0\0\0", 12));
    song_txt_version_file_stru back{};
    ASSERT_EQ(read_song_txt_version_file(kSongVersion, &back), 0);
    EXPECT_EQ(back.version, 7u);
    EXPECT_EQ(back.filesize, 0x01020304u);
    EXPECT_EQ(back.contrast_version, 5u);

    // One byte short of a record must be refused, just like a file that doesn't exist.
    root.write(kSongVersion, std::string(11, '\x01'));
    EXPECT_EQ(read_song_txt_version_file(kSongVersion, &back), -1);
    EXPECT_EQ(read_song_txt_version_file("/mnt/vod_tolm/none.txt", &back), -1);
}

TEST(CloudVersionFiles, UpdateRecordIsFiftySixBytesWithVersionTextsOfAtMostFifteen) {
    StateRoot root;
    update_file_version_stru rec{};
    memcpy(rec.server_version, "ZQ-F47.123456789", 16);  // sixteen characters, no NUL
    strcpy(rec.down_version, "ZQ-F47.122");
    rec.file_count = 1;
    rec.download_index = 2;
    rec.file_size = ~0ull;
    ASSERT_EQ(create_update_version_file(&rec), 0);
    const std::string bytes = root.read(kUpdateVersion);
    ASSERT_EQ(bytes.size(), 56u);
    // The writer ends the text itself: the sixteenth character, '9', gives way to a NUL, so
    // fifteen remain.
    EXPECT_EQ(bytes.substr(0, 16), std::string("ZQ-F47.12345678\0", 16));
    // The size takes the last eight bytes, from offset 48; all ones shows that none of its 64 bits
    // is lost.
    EXPECT_EQ(bytes.substr(48), std::string(8, '\xFF'));

    update_file_version_stru back{};
    ASSERT_EQ(read_update_version_file(&back), 0);
    EXPECT_STREQ(back.server_version, "ZQ-F47.12345678");
    EXPECT_STREQ(back.down_version, "ZQ-F47.122");
    EXPECT_EQ(back.download_index, 2u);

    // A file of another hand with unterminated texts still reads as texts of fifteen.
    root.write(kUpdateVersion, std::string(56, 'v'));
    ASSERT_EQ(read_update_version_file(&back), 0);
    EXPECT_EQ(strlen(back.server_version), 15u);
    EXPECT_EQ(strlen(back.down_version), 15u);

    root.write(kUpdateVersion, bytes.substr(0, 55));
    EXPECT_EQ(read_update_version_file(&back), -1);
}

TEST(CloudCompletedList, FileGrowsBySixtyEightBytesASongAndTheTableKeepsTheNewest999) {
    StateRoot root;
    // A long run: 998 songs in the table already (the file is this test's alone).
    for (int n = 1; n <= 998; n++) c_DownCom_List[n - 1] = test_song_record(n);
    FtpDownCompleteCount = 998;
    // Song 999 fills the table's last slot; 1000 and 1001 each push out the oldest, leaving songs
    // 3 to 1001. The file drops nothing: after song 1001 it has 204 bytes, and that record starts
    // at byte 136.
    for (int n = 999; n <= 1001; n++) {
        const SONGDATA s = test_song_record(n);
        ftp_Download_Complete_Order(&s);
        EXPECT_EQ(root.read(kComplete).size(), (size_t)(n - 998) * 68u);
        EXPECT_EQ(root.read(kComplete).substr((size_t)(n - 999) * 68, 68), std::string((const char*)&s, 68));
    }
    ASSERT_EQ(FtpDownCompleteCount, 999);
    EXPECT_EQ(std::string(c_DownCom_List[0].SongNo, 8), "00000003");
    EXPECT_EQ(std::string(c_DownCom_List[997].SongNo, 8), "00001000");
    EXPECT_EQ(std::string(c_DownCom_List[998].SongNo, 8), "00001001");
}

TEST(CloudCompletedList, UnwritableFileStillListsTheSongAndSaysWhy) {
    TestRoot root;  // no data directory
    FtpDownCompleteCount = 0;
    const SONGDATA s = test_song_record(42);
    CaptureFd err(2);
    ftp_Download_Complete_Order(&s);
    const std::string said = err.finish();
    EXPECT_EQ(said.rfind("\33[0;31m", 0), 0u) << said;
    EXPECT_NE(said.find(std::string(kComplete) + ": 68 bytes not appended"), std::string::npos) << said;
    // The table's entry doesn't depend on the append having worked.
    EXPECT_EQ(FtpDownCompleteCount, 1);
}

TEST(CloudFileAppend, AppendsAndReportsAMissingDirectory) {
    StateRoot root;
    EXPECT_EQ(write_file_add("/mnt/vod_tolm/a.txt", "abc", 3), 3);
    EXPECT_EQ(write_file_add("/mnt/vod_tolm/a.txt", "de", 2), 2);
    EXPECT_EQ(root.read("/mnt/vod_tolm/a.txt"), "abcde");
    CaptureFd err(2);
    EXPECT_EQ(write_file_add("/mnt/none/a.txt", "abc", 3), -1);
    const std::string said = err.finish();
    EXPECT_EQ(said.rfind("\33[0;31m", 0), 0u) << said;
    EXPECT_NE(said.find("/mnt/none/a.txt: 3 bytes not appended"), std::string::npos) << said;
}

TEST(CloudLinkState, EachStateHasItsTextInBothLanguages) {
    const char saved = g_SetupData.Language;
    g_SetupData.Language = '0';
    // The texts in msg follow the language only once this is called, so each change of the setting
    // needs it, the restoring one at the end included.
    Change_Message();
    // The link states' texts start at msg[43], with the state's value as the offset. The Chinese
    // texts are GBK, two bytes a character, hence the escapes.
    EXPECT_STREQ(msg[43 + DISK_ERROR], "\xB4\xC5\xC5\xCC\xD0\xB4\xC8\xEB\xB4\xED\xCE\xF3");  // "磁盘写入错误"
    EXPECT_STREQ(msg[43 + DOMAIN_RESOLVE_ERROR], "\xCD\xF8\xC2\xE7\xD2\xEC\xB3\xA3");     // "网络异常"
    g_SetupData.Language = '2';
    Change_Message();
    EXPECT_STREQ(msg[43 + AREA_ABNORMAL],
                 "The product is not in an authorized region, so the service is not available. Thank you!");
    EXPECT_STREQ(msg[43 + CONNECT_SERVER_FAILED], "Connect server fail");
    g_SetupData.Language = saved;
    Change_Message();
}
