/*
 * Exercises song records on their way from list files to memory: number checks, media paths,
 * conversion between the 68-byte and 173-byte forms, the loaders and the number searches. Small
 * helpers build space-filled records and turn them into raw bytes, which tests write under a
 * TestRoot and read back through the loader for that form. Fields have fixed widths and no
 * terminator, so comparisons use explicit lengths and include the padding.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "platform/host/plat_cmdserver.h"
#include "support/test_root.h"

namespace {
// A 68-byte record: number, name and singer as given, every other field filled with spaces.
SONGDATA song(const std::string& no, const std::string& name = "", const std::string& singer = "") {
    SONGDATA s;
    // Spaces go in first because the copies below write only as many bytes as the caller gave; a
    // short name is then already padded.
    memset(&s, ' ', sizeof s);
    memcpy(s.SongNo, no.data(), std::min<size_t>(8, no.size()));
    memcpy(s.SongName, name.data(), std::min<size_t>(20, name.size()));
    memcpy(s.Singer, singer.data(), std::min<size_t>(10, singer.size()));
    s.SongType = '5';
    s.Language = '1';
    // These two values are easy to recognise, so the widening test can follow each of them to its
    // place in the long record and back.
    s.Reserved[0] = 'v';
    s.Reserved[1] = '\x07';
    s.VideoType = 'T';
    s.LF[0] = '\r';
    s.LF[1] = '\n';
    return s;
}

std::string bytes(const void* p, size_t n) { return std::string((const char*)p, n); }

// The 173-byte form with the long name and singer given.
SONGDATA_8 long_song(const std::string& no, const std::string& name, const std::string& singer) {
    SONGDATA_8 s;
    memset(&s, ' ', sizeof s);
    // Eight bytes are copied whatever the length of no, and name and singer are not capped as they
    // are in song(), so callers must pass a full number and texts that fit 60 and 40 bytes.
    memcpy(s.SongNo, no.data(), 8);
    memcpy(s.SongName, name.data(), name.size());
    memcpy(s.Singer, singer.data(), singer.size());
    s.LF[0] = '\r';
    s.LF[1] = '\n';
    return s;
}

// The text must not be longer than width: the subtraction is unsigned and would wrap to a huge
// count.
std::string pad(const std::string& s, size_t width) { return s + std::string(width - s.size(), ' '); }
}  // namespace

TEST(SongRecords, NumberChecks) {
    EXPECT_TRUE(song_no_legal("00012345", 8));
    EXPECT_FALSE(song_no_legal("0001234A", 8));
    EXPECT_FALSE(song_no_legal("1234 678", 8));
    // Only the first two characters count here, so the 'A' behind them does not matter.
    EXPECT_TRUE(song_no_legal("12A", 2));
    EXPECT_EQ(is_song_no_head_0("00012345"), 1);
    EXPECT_EQ(is_song_no_head_0("00112345"), 0);
    EXPECT_EQ(is_characters_ascii((const unsigned char*)"ABC", 3), 1);
    // Three bytes cover the 'A' and both GBK bytes of the Chinese character.
    EXPECT_EQ(is_characters_ascii((const unsigned char*)"A张", 3), 0);
}

TEST(SongRecords, MediaPathsFollowTheNumber) {
    struct Case {
        int drive;
        const char* no;
        const char* path;
    } cases[] = {
        {2, "00012345", "/mnt/net2/song/1/23/12345"},
        {1, "12345678", "/mnt/net1/song/12/34/56/12345678"},
        {3, "00123456", "/mnt/net3/song/00/12/34/00123456"},
    };
    // Three leading zeros select the short layout: 00012345 loses them and becomes 1/23/12345.
    // With only two, 00123456 keeps all eight digits and splits into 00/12/34.
    for (const Case& c : cases) {
        char path[SONG_PATH_MAX] = "x";
        EXPECT_EQ(get_song_path_by_no(c.drive, c.no, path), 0);
        EXPECT_STREQ(path, c.path) << c.no;
    }
    // Numbers from outside never reach a path unless they are eight digits.
    for (const char* bad : {"0001234/", "../../12", "1234567\0"}) {
        // The "x" shows that a rejected number also empties the output, so a caller that misses
        // the -1 is not left with an old path.
        char path[SONG_PATH_MAX] = "x";
        EXPECT_EQ(get_song_path_by_no(1, bad, path), -1);
        EXPECT_STREQ(path, "");
    }
}

TEST(SongRecords, FinderMatchesAnyCaseAndPrefersTheListOrder) {
    TestRoot root;
    root.write("/mnt/net2/song/1/23/12345.MPG", "m");
    root.write("/mnt/net2/song/1/23/12345.Avi", "a");
    root.write("/mnt/net2/song/1/23/12345x.wmv", "other song");
    root.write("/mnt/net2/song/1/23/12345.txt", "not media");
    char path[SONG_PATH_MAX];
    ASSERT_EQ(get_song_path_by_no(2, "00012345", path), 0);
    char found[256] = "";
    // Both .MPG and .Avi belong to this song, and the result keeps the spelling found on disk.
    // 12345x.wmv must not match, since the name before the suffix has to be equal in full.
    EXPECT_EQ(search_file_suffix_case_insensitive(path, SONG_TYPE_COUNT, SongType, found), 2);
    EXPECT_STREQ(found, "/mnt/net2/song/1/23/12345.MPG");

    // Nothing found leaves the output alone.
    strcpy(found, "kept");
    // Three ways to find nothing: no such song in an existing directory, a directory that was
    // never created, and a path without a directory part.
    EXPECT_EQ(search_file_suffix_case_insensitive("/mnt/net2/song/1/23/54321", SONG_TYPE_COUNT, SongType, found), -1);
    EXPECT_EQ(search_file_suffix_case_insensitive("/mnt/net9/song/1/23/12345", SONG_TYPE_COUNT, SongType, found), -1);
    EXPECT_EQ(search_file_suffix_case_insensitive("12345", SONG_TYPE_COUNT, SongType, found), -1);
    EXPECT_STREQ(found, "kept");
}

TEST(SongRecords, NarrowingCutsNamesWithoutSplittingCharacters) {
    struct Case {
        std::string long_name, long_singer, name, singer;
    } cases[] = {
        {"ABC/XYZ", "Anna&Bob", pad("ABC", 20), pad("Anna", 10)},
        // 19 ASCII bytes and a Chinese character: the character does not fit whole.
        {std::string(19, 'N') + "张学友", "张学友", pad(std::string(19, 'N'), 20), pad("张学友", 10)},
        {std::string(18, 'N') + "张学友", "ABCDEFGHI张", std::string(18, 'N') + "张", pad("ABCDEFGHI", 10)},
        {"A/B", "ABCDEFGH张", pad("A", 20), "ABCDEFGH张"},
        {std::string(30, 'L'), std::string(15, 'S'), std::string(20, 'L'), std::string(10, 'S')},
    };
    // Names end at '/' and singers at '&', then the byte limits of 20 and 10 apply. Eighteen
    // letters plus a two-byte character fill 20 exactly and stay; nineteen plus one would need 21,
    // so the character is dropped and a space takes its place.
    for (const Case& c : cases) {
        SONGDATA_8 wide = long_song("12345678", c.long_name, c.long_singer);
        wide.Reserved[0] = '9';
        wide.OrderCount[1] = '3';
        // Left uninitialised, so the fields compared below have to be written by the conversion
        // itself.
        SONGDATA narrow;
        song_txt_8_2_medium(&narrow, &wide);
        EXPECT_EQ(bytes(narrow.SongName, 20), c.name) << c.long_name;
        EXPECT_EQ(bytes(narrow.Singer, 10), c.singer) << c.long_singer;
        EXPECT_EQ(bytes(narrow.MP3Background, 3), "   ");
        EXPECT_EQ(narrow.Reserved[0], '9');
        // The second flag byte comes from OrderCount[1] in the long form, not from Reserved[1].
        EXPECT_EQ(narrow.Reserved[1], '3');
        EXPECT_EQ(bytes(narrow.LF, 2), "\r\n");
    }
}

TEST(SongRecords, WideningKeepsTheFlagByteWhereNarrowingReadsIt) {
    SONGDATA s = song("12345678", "Name/Part", "Ann&Bo");
    for (bool received : {false, true}) {
        SONGDATA_8 wide;
        if (received) {
            // The two widening functions take their arguments in opposite order: destination first
            // here, source first in the other. This one also cuts the name at '/' and the singer
            // at '&', while the other keeps them whole.
            song_txt_r_to_8_medium(&wide, &s);
        } else {
            song_txt_to_8(&s, &wide);
        }
        // From offset 165: 'v' and two spaces in Reserved, then a space and \x07 in OrderCount, so
        // the flag sits at 169; VideoType follows at 170 and CR LF at 171.
        EXPECT_EQ(bytes(&wide, 173).substr(165, 8), "v  " + std::string(" \x07", 2) + "T\r\n");
        EXPECT_EQ(bytes(wide.Singer, 40), pad(received ? "Ann" : "Ann&Bo", 40));
        EXPECT_EQ(bytes(wide.SongName, 60), pad(received ? "Name" : "Name/Part", 60));
        SONGDATA back;
        song_txt_8_2_medium(&back, &wide);
        EXPECT_EQ(back.Reserved[0], 'v');
        EXPECT_EQ(back.Reserved[1], '\x07');
        EXPECT_EQ(back.VideoType, 'T');
    }
}

TEST(SongRecords, LoadersTurnEveryFormIntoCheckedRecords) {
    TestRoot root;
    SONGDATA good5 = song("00012345", "Five", "anna张z");
    SONGDATA bad5 = song("0001234X", "Bad");
    SONGDATA next5 = song("00054321", "Next");
    root.write("/mnt/vod_tolm/song_vexo.txt",
               bytes((char*)&good5 + 3, 65) + bytes((char*)&bad5 + 3, 65) + bytes((char*)&next5 + 3, 65) + "torn");
    SONGDATA out[8];
    // Skipping three bytes of each 68-byte record above gives the 65-byte short form, yet the
    // loader returns eight-digit numbers. The record with an 'X' in its number and the four stray
    // bytes at the end are not counted.
    ASSERT_EQ(read_song_txt_5("/mnt/vod_tolm/song_vexo.txt", out, 8), 2);
    EXPECT_EQ(bytes(out[0].SongNo, 8), "00012345");
    // Upper-casing changes the ASCII letters on both sides of the Chinese character and leaves its
    // two bytes alone.
    EXPECT_EQ(bytes(out[0].Singer, 10), pad("ANNA张Z", 10));
    EXPECT_EQ(bytes(out[1].SongNo, 8), "00054321");
    EXPECT_EQ(read_song_txt_5("/mnt/vod_tolm/song_vexo.txt", out, 1), 1);

    SONGDATA_8 w1 = long_song("12345678", "ABC/XYZ", "Anna&Bob"), w2 = long_song("1234567a", "Bad", "B");
    root.write("/mnt/vod_tolm/song_vexo_8.txt", bytes(&w2, 173) + bytes(&w1, 173) + bytes(&w1, 100));
    // The rejected record comes first in the file, yet the good one lands in out[0]: skipped
    // records leave no gap. The last 100 bytes are short of 173 and are ignored.
    ASSERT_EQ(read_song_txt_8("/mnt/vod_tolm/song_vexo_8.txt", out, 8), 1);
    EXPECT_EQ(bytes(out[0].SongName, 20), pad("ABC", 20));
    EXPECT_EQ(bytes(out[0].Singer, 10), pad("ANNA", 10));

    SONGDATA cloud = song("87654321", "Cloud", "bob");
    cloud.MP3Background[2] = 'S';
    root.write("/mnt/vod_tolm/list.txt", bytes(&cloud, 68) + bytes(&cloud, 67));
    ASSERT_EQ(read_song_txt("/mnt/vod_tolm/list.txt", out, 8), 1);
    // The 'S' set above does not survive loading; the byte comes back as a space.
    EXPECT_EQ(out[0].MP3Background[2], ' ');
    EXPECT_EQ(bytes(out[0].Singer, 3), "BOB");

    // A missing file gives -1 and is not created, unlike with the short and long form loaders.
    EXPECT_EQ(read_song_txt("/mnt/vod_tolm/missing.txt", out, 8), -1);
    EXPECT_FALSE(root.exists("/mnt/vod_tolm/missing.txt"));
}

TEST(SongRecords, ReverseLoadersStartFromTheLastRecord) {
    TestRoot root;
    std::string list;
    for (const char* no : {"00000001", "0000000X", "00000003"}) {
        SONGDATA s = song(no);
        list += bytes(&s, 68);
    }
    // The file is 3 * 68 + 4 = 208 bytes. Reading backwards must start at the last whole record,
    // at offset 136; counting back from the end of the file would shift every record by four
    // bytes.
    root.write("/mnt/vod_tolm/new.txt", list + "half");
    SONGDATA out[4];
    ASSERT_EQ(read_song_txt_reverse("/mnt/vod_tolm/new.txt", out, 4), 2);
    EXPECT_EQ(bytes(out[0].SongNo, 8), "00000003");
    EXPECT_EQ(bytes(out[1].SongNo, 8), "00000001");
}

TEST(SongRecords, AMissingShortFormListIsCreatedEmpty) {
    TestRoot root;
    // The server and the message queue are set up before the loaders run, because creating a
    // missing list depends on them.
    ASSERT_EQ(plat_cmdserver_start(), 0);
    ASSERT_GE(init_command_msg(), 0);
    root.write("/mnt/net1/vod_tolm/singer_vexo.txt", "");
    SONGDATA out[2];
    // The call still reports -1 although it leads to an empty list being created, so the caller
    // has no records this time.
    EXPECT_EQ(read_song_txt_5("/mnt/net1/vod_tolm/song_vexo.txt", out, 2), -1);
    // The apostrophe checks that the file name reaches the creation step unchanged.
    EXPECT_EQ(read_song_txt_8("/mnt/net1/vod_tolm/it's_8.txt", out, 2), -1);
    plat_cmdserver_stop();
    // The id is global state, so it is reset once the server has stopped and later tests do not
    // use a stale one.
    command_msg_id = -1;
    EXPECT_TRUE(root.exists("/mnt/net1/vod_tolm/song_vexo.txt"));
    EXPECT_TRUE(root.exists("/mnt/net1/vod_tolm/it's_8.txt"));
    EXPECT_EQ(root.read("/mnt/net1/vod_tolm/song_vexo.txt"), "");
}

TEST(SongRecords, NumberSearches) {
    std::vector<SONGDATA> table = {song("00000005"), song("00000002"), song("00000002"), song("00000009")};
    // The table is unsorted and holds this number twice; the first match wins.
    EXPECT_EQ(search_song_by_no(table.data(), 4, "00000002"), 1);
    EXPECT_EQ(search_song_by_no(table.data(), 4, "00000003"), -1);
    std::vector<SONGDATA> sorted;
    // Numbers run from 00000100 to 00000300 in steps of two. The equal width makes text order the
    // same as numeric order, which the sorted search relies on.
    for (int i = 0; i < 101; i++) sorted.push_back(song(std::string(5, '0') + std::to_string(100 + 2 * i)));
    for (int i = 0; i < 101; i++) {
        EXPECT_EQ(search_song_by_sorted_no(sorted.data(), 101, sorted[i].SongNo), i);
        // Odd numbers fall in each gap between neighbours, and the last one, 301, lies beyond the
        // end of the table.
        std::string odd = "00000" + std::to_string(101 + 2 * i);
        EXPECT_EQ(search_song_by_sorted_no(sorted.data(), 101, odd.c_str()), -1);
    }
    // With a count of zero the search must not look at the first row, which does hold this number.
    EXPECT_EQ(search_song_by_sorted_no(sorted.data(), 0, "00000100"), -1);
}
