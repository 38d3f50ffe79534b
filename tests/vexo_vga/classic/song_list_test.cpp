// The song list builder: search types, input methods and the closing steps.
#include <gtest/gtest.h>

#include <functional>

#include "core/catalogue/song_data.h"
#include "playback/next_song.h"
#include "tests/vexo_vga/classic/list_fixture.h"

namespace {
// Each row is there to be the answer, or the near miss, of some case below, and results are
// expected in this order. Word counts are characters that run on past '9': ':' stands for ten and
// ';' for eleven, so a search for ':' finds both 00012345 and 12300000. Changing a field can alter
// cases that do not name the song.
const std::vector<SongSpec> kLocal = {
    {.no = "00000001", .name = "ABC", .word = "ABC", .cnt = '3', .type = '1'},
    {.no = "00000002", .name = "CAB", .word = "CAB", .cnt = '4', .mode = '3'},
    {.no = "00012345", .name = "XYZ", .word = "XYZ", .cnt = ':', .dance = '8'},
    {.no = "12300000", .name = "QQ", .word = "QQ", .cnt = ';', .dance = '2'},
    {.no = "00000003", .name = "大人物", .word = "DRW", .cnt = '3', .mode = (char)0x80},
    {.no = "00000004", .name = "\xB0\xA1\xB3\xAA", .word = "ZZ", .language = '6', .cnt = '2'},
    {.no = "00000005", .name = "A大人", .word = "ADR", .cnt = '3'},
};
// For the search of new cloud songs with "ab", ABD is marked new and matches, ABE matches but is
// not marked, and XXX is marked but does not match, so only 50000001 is left.
const std::vector<SongSpec> kCloud = {
    {.no = "50000001", .name = "CLOUD1", .word = "ABD", .marked_new = true},
    {.no = "50000002", .name = "CLOUD2", .word = "ABE"},
    {.no = "50000003", .name = "CLOUD3", .word = "XXX", .marked_new = true},
};

struct Case {
    const char* what;
    // Held as a function because the input lives in globals: it has to be applied after the
    // catalogue is loaded, not when the table is built.
    std::function<void()> setup;
    // These are passed to VGA_Make_SongList as they are; words is a character code such as '3',
    // with 0 for no word count.
    int type, words;
    Names expected;
};

TEST(SongList, SearchTypesAndInputMethods) {
    // Letters compare from the start of the word field unless SearchSong is 1: "ab" finds ABC, and
    // then CAB too. Digits compare from the start of the whole number, leading zeros included:
    // 0001 finds 00012345 but not 00000001, and 123 finds 12300000 but not 00012345. Handwriting
    // and strokes also start at the first character of the name, so A大人 is never found by 大人 or by
    // 13.
    const Case cases[] = {
        {"letters ab, prefix", [] { ListMachine::type("ab"); }, 2, 0, {"00000001"}},
        {"letters ab, anywhere", [] { ListMachine::type("ab"); g_basic_setting.SearchSong = 1; }, 2, 0,
         {"00000001", "00000002"}},
        {"eleven letters", [] { ListMachine::type("abcdefghijk"); g_basic_setting.SearchSong = 1; }, 2, 0, {}},
        {"Korean list ignores the text", [] { ListMachine::type("zz"); g_VGA_Current_Language = '6'; }, 3, 0,
         {"00000004"}},
        {"song type code 0x80", [] { ListMachine::type(""); g_VGA_Current_Songtype = (char)0x80; }, 7, 0, {}},
        {"films", [] { ListMachine::type(""); }, 8, 0, {"00000002"}},
        {"song type 0xCF", [] { ListMachine::type(""); g_VGA_Current_Songtype = (char)0xCF; }, 15, 0, {"00000001"}},
        {"any dance", [] { ListMachine::type(""); }, 9, 0, {"12300000"}},
        {"dance 8", [] { ListMachine::type(""); g_VGA_Current_Dance = '8'; }, 9, 0, {"00012345"}},
        {"three words", [] { g_vga_navigation_flag = 3; }, 2, '3', {"00000001", "00000003", "00000005"}},
        {"ten words and more", [] { g_vga_navigation_flag = 3; }, 2, ':', {"00012345", "12300000"}},
        {"digits 0001", [] { g_vga_navigation_flag = 4; ListMachine::type("0001"); }, 2, 0, {"00012345"}},
        {"digits 123", [] { g_vga_navigation_flag = 4; ListMachine::type("123"); }, 2, 0, {"12300000"}},
        {"handwriting", [] { g_vga_navigation_flag = 0; ListMachine::type("大人"); }, 2, 0, {"00000003"}},
        {"strokes 13 from the names", [] { g_vga_navigation_flag = 1; ListMachine::type_strokes("13"); }, 2, 0,
         {"00000003"}},
        {"strokes 13 from the rows", [] { g_vga_navigation_flag = 1; ListMachine::type_strokes("13");
                                          // Search type 3 lists one language, so the language must
                                          // be chosen as well. The same strokes go through a
                                          // different search type here and must find the same
                                          // song.
                                          g_VGA_Current_Language = '1'; }, 3, 0, {"00000003"}},
        {"strokes 31", [] { g_vga_navigation_flag = 1; ListMachine::type_strokes("31"); }, 2, 0, {}},
        {"new cloud songs that match", [] { ListMachine::type("ab"); }, 21, 0, {"50000001"}},
        {"all cloud songs", [] { ListMachine::type(""); }, 17, 0, {"50000001", "50000002", "50000003"}},
        // Searching by singer, the cloud language list applies a word count like every type.
        {"cloud songs of two words in singer mode",
         [] { g_vga_navigation_flag = 3; Ftp_Search_Type = 1; g_VGA_Current_Language = '1'; }, 19, '2',
         {"50000001", "50000002", "50000003"}},
        {"cloud songs of three words in singer mode",
         [] { g_vga_navigation_flag = 3; Ftp_Search_Type = 1; g_VGA_Current_Language = '1'; }, 19, '3', {}},
        {"method out of range", [] { g_vga_navigation_flag = 7; ListMachine::type("a"); }, 2, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListMachine m;
        m.load(kLocal, kCloud);
        // The order matters: the setup writes the globals that the build reads, so it comes after
        // the load and before VGA_Make_SongList.
        c.setup();
        // The global search type is kept equal to the argument, so that code reading either one
        // sees the same search.
        g_current_search_type = c.type;
        VGA_Make_SongList(c.type, c.words);
        EXPECT_EQ(ListMachine::listed(), c.expected);
        EXPECT_EQ(VGA_Current_Page, 0);
        // Adding 8 before dividing by 9 rounds up: 7 songs give 1 page, and an empty list gives 0.
        EXPECT_EQ(VGA_SongTPage, (int)(c.expected.size() + 8) / 9);
    }
}

// The cloud part counts with the catalogue searches on the 3-D skin when the setting says so.
TEST(SongList, CloudSongsJoinTheCatalogueOnTheThreeDSkin) {
    ListMachine m;
    m.load(kLocal, kCloud);
    ListMachine::type("ab");
    // This first build is the control: the cloud table is loaded and holds ABD and ABE, yet only
    // the local song is listed until the setting and the skin are both set. Cloud rows then follow
    // the local ones.
    VGA_Make_SongList(2, 0);
    EXPECT_EQ(ListMachine::listed(), Names({"00000001"}));
    g_basic_setting.CloudAddLocalFlag = 1;
    g_SetupData.VGA_BG = 2;
    VGA_Make_SongList(2, 0);
    EXPECT_EQ(ListMachine::listed(), Names({"00000001", "50000001", "50000002"}));
}

TEST(SongList, KoreanListClearsTheWordCountMask) {
    ListMachine m;
    m.load(kLocal);
    // The mask starts with ten bits set, so a 0 afterwards shows that the build cleared it rather
    // than that it was never filled.
    g_words_mask_bit = 0x3FF;
    g_VGA_Current_Language = '6';
    g_current_search_type = 3;
    ListMachine::type("zz");
    VGA_Make_SongList(3, 0);
    EXPECT_EQ(g_words_mask_bit, 0);
    EXPECT_EQ(g_spare_mask_bit, 0);
}

// Ten typed strokes, the most the input holds, compare whole names and whole rows.
TEST(SongList, TenStrokesCompareWholeRows) {
    ListMachine m;
    // The names differ only in the tenth character, 一 of class 1 against 人 of class 3. A
    // comparison that stopped after nine strokes would list both songs.
    m.load({{.no = "00000009", .name = "一一一一一一一一一一"}, {.no = "00000010", .name = "一一一一一一一一一人"}});
    g_vga_navigation_flag = 1;
    g_VGA_Current_Language = '1';
    ListMachine::type_strokes("1111111111");
    for (int type : {2, 3}) {
        g_current_search_type = type;
        VGA_Make_SongList(type, 0);
        EXPECT_EQ(ListMachine::listed(), Names({"00000009"})) << type;
    }
}

TEST(SongList, FavouritesMakePagesOfNine) {
    ListMachine m;
    m.load(kLocal);
    // The sizes sit on the page boundary: 9 songs just fill one page and 10 need a second. Every
    // entry is the same song, so the count also shows that repeated favourites are not merged.
    for (int n : {0, 9, 10}) {
        g_collection_song_count = n;
        for (int i = 0; i < n; i++) VGA_Collection_Song_List[i] = list_song({.no = "00000001"});
        VGA_Make_SongList(12, 0);
        EXPECT_EQ(VGA_SongListCount, n);
        EXPECT_EQ(VGA_SongTPage, n == 0 ? 0 : n == 9 ? 1 : 2);
        EXPECT_EQ(g_SongBuffer, VGA_Collection_Song_List);
    }
}

// The favourites list offers only the songs the catalogue holds, local or in the cloud: a song
// deleted from the library is not listed, and every row leads to its own entry of the store.
TEST(SongList, FavouritesListOnlySongsTheCatalogueHolds) {
    ListMachine m;
    m.load({{.no = "00000001"}, {.no = "00000003"}}, {{.no = "00000005"}});
    // 00000001 and 00000003 are in the local table and 00000005 in the cloud table; 00000002 and
    // 00000004 are in neither and drop out.
    const char* favourites[] = {"00000001", "00000002", "00000003", "00000005", "00000004"};
    g_collection_song_count = 5;
    for (int i = 0; i < 5; i++) VGA_Collection_Song_List[i] = list_song({.no = favourites[i]});
    VGA_Make_SongList(12, 0);
    EXPECT_EQ(ListMachine::listed(), Names({"00000001", "00000003", "00000005"}));
    // Results are indices into the store, which is not closed up over dropped songs: the listed
    // rows 0, 1 and 2 lead to entries 0, 2 and 3. Code that used the row number as the index would
    // reach the wrong song.
    EXPECT_EQ(search_song_result[1], 2u);
    EXPECT_EQ(search_song_result[2], 3u);
    EXPECT_EQ(VGA_SongTPage, 1);
    EXPECT_EQ(g_collection_song_count, 5) << "the store keeps every entry";
}

// A type without a rule keeps the list and its table; only the page is reset.
TEST(SongList, UnknownTypeKeepsTheList) {
    ListMachine m;
    m.load(kLocal);
    ListMachine::type("ab");
    VGA_Make_SongList(2, 0);
    // Page 3 is set by hand so that the reset to 0 can be seen. The text "zz" would find 00000004
    // if the list were rebuilt, so a list still holding 00000001 proves that it was left alone.
    VGA_Current_Page = 3;
    ListMachine::type("zz");
    VGA_Make_SongList(5, 0);
    EXPECT_EQ(ListMachine::listed(), Names({"00000001"}));
    EXPECT_EQ(g_SongBuffer, g_SongData);
    EXPECT_EQ(VGA_Current_Page, 0);
}

TEST(SongList, PlayedSongsAreTheRecordsCounted) {
    ListMachine m;
    m.load(kLocal);
    // Neither number is in kLocal, so the rows can only come from PlayedList.
    PlayedList[0] = list_song({.no = "00000007"});
    PlayedList[1] = list_song({.no = "00000008"});
    PlayedSong_Count = 2;
    ListMachine::type("");
    VGA_Make_SongList(11, 0);
    EXPECT_EQ(ListMachine::listed(), Names({"00000007", "00000008"}));
    // The count is a global, so it is put back for the tests that run after this one.
    PlayedSong_Count = 0;
}

// The new songs of every drive with a catalogue, the first record of each number kept.
TEST(SongList, NewSongsOfTheDrivesOnceEach) {
    ListMachine m;
    m.load(kLocal);
    // Builds the contents of an _8 file: whole SONGDATA records one after another, with nothing
    // between them.
    auto records = [](std::initializer_list<const char*> numbers) {
        std::string bytes;
        for (const char* no : numbers) {
            SONGDATA r = list_song({.no = no, .name = "NEW"});
            bytes.append((const char*)&r, sizeof r);
        }
        return bytes;
    };
    // The other file holds records with five-digit numbers, padded with spaces and closed by CR
    // LF. The number 12345 is listed with zeros in front, as 00012345.
    SONGDATA_5 five;
    memset(&five, ' ', sizeof five);
    memcpy(five.SongNo, "12345", 5);
    memcpy(five.LF, "\r\n", 2);
    m.root.write("/tmp/mount_count", "3");
    // An empty song_vexo.txt is enough to make a drive count as having a catalogue. The mount
    // count is 3, so drive 3 is left out for want of this file and not because of its number.
    for (int drive : {1, 2}) m.root.write("/mnt/net" + std::to_string(drive) + "/vod_tolm/song_vexo.txt", "");
    m.root.write("/mnt/net1/vod_tolm/NewAddSong_8.txt", records({"10000001", "10000002"}));
    m.root.write("/mnt/net1/vod_tolm/NewAddSong.txt", std::string((const char*)&five, sizeof five));
    m.root.write("/mnt/net2/vod_tolm/NewAddSong_8.txt", records({"10000003", "10000002"}));
    m.root.write("/mnt/net2/vod_tolm/NewAddSong.txt", "");
    // Drive 3 has no catalogue: its new songs are not read.
    m.root.write("/mnt/net3/vod_tolm/NewAddSong_8.txt", records({"10000009"}));
    g_VGA_Current_Top = ';';
    ListMachine::type("");
    VGA_Make_SongList(10, 0);
    // The order is drive by drive, and within drive 1 the _8 file before the five-digit one.
    // 10000002 appears on both drives and keeps its place from the first.
    EXPECT_EQ(ListMachine::listed(), Names({"10000001", "10000002", "00012345", "10000003"}));
    EXPECT_EQ(g_SongBuffer, g_SongData_For_Top_Or_Other);

    g_VGA_Current_Top = 'x';  // no chart: nothing listed
    VGA_Make_SongList(10, 0);
    EXPECT_EQ(VGA_SongListCount, 0);
}

TEST(SongList, ChartFromTheDataDirectory) {
    ListMachine m;
    m.load(kLocal);
    // This number is not in kLocal, so finding it shows that the rows come from the chart file,
    // and "ab" shows that the typed letters narrow a chart too.
    SONGDATA r = list_song({.no = "20000001", .word = "AB"});
    m.root.write("/mnt/vod_tolm/top3_8.txt", std::string((const char*)&r, sizeof r));
    g_VGA_Current_Top = '3';
    ListMachine::type("ab");
    VGA_Make_SongList(10, 0);
    EXPECT_EQ(ListMachine::listed(), Names({"20000001"}));
    g_VGA_Current_Top = '4';  // a missing chart lists nothing
    VGA_Make_SongList(10, 0);
    EXPECT_EQ(VGA_SongListCount, 0);
}

TEST(SongList, DanceCodes) {
    // With no dance chosen (0) the types '1' and '7' count as dances, but '8' counts only when it
    // is itself the choice. Type '0' is no dance even when '0' is chosen. This is why the search
    // for any dance above lists 12300000 and not 00012345.
    const struct {
        char current, type;
        bool dance;
    } cases[] = {{0, '1', true}, {0, '7', true}, {0, '8', false}, {0, '0', false},
                 {'8', '8', true}, {'8', '1', false}, {'3', '3', true}, {'0', '0', false}};
    for (const auto& c : cases) {
        g_VGA_Current_Dance = c.current;
        EXPECT_EQ(Is_dance(c.type), c.dance) << (int)c.current << " " << c.type;
    }
    g_VGA_Current_Dance = 0;
}

TEST(StrokeTable, FirstStrokeClasses) {
    const struct {
        const char* characters;
        unsigned char cls;
    } rows[] = {{"一大歌", '1'}, {"是点", '2'}, {"人我的", '3'}, {"主心", '4'}, {"乙好", '5'}};
    for (const auto& row : rows) {
        // The step is two bytes because each of these characters is a two-byte GBK code.
        for (const char* c = row.characters; *c; c += 2) {
            // The first byte is the low half of the index, as in a 16-bit little-endian read of
            // the text. With the bytes swapped the lookup would land on another character's entry.
            const unsigned index = (unsigned char)c[0] | (unsigned char)c[1] << 8;
            EXPECT_EQ(g_stroke[index], row.cls) << row.characters;
        }
    }
    EXPECT_EQ(g_stroke[0xF3B4], '1');  // 大 is B4 F3
    // A single-byte character is looked up by its own code and has class 0, which no stroke from 1
    // to 5 equals; a name that opens with a letter therefore never matches typed strokes.
    EXPECT_EQ(g_stroke['A'], '0');
}
}  // namespace
