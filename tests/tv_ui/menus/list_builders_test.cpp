// The TV list builders: which songs and singers each menu choice finds, the windows of 96 and
// the deletion page's counting.
#include "tv_ui/menus/menu_rig.h"

#include "strings/vexo_all_strings.h"

namespace {
using ListBuilders = MenuRig;

// A window holds 96 matches, which is sixteen pages of six rows, so the 97th match needs a page of
// its own and a second scan of the catalogue.
TEST_F(ListBuilders, NinetySevenMatchesGiveSeventeenPagesAndTheLastIsFoundByARescan) {
    add_songs(3, {.mode = '2'});
    add_songs(97, {.mode = '5'});
    install();
    NSongTypeMenu = '5';
    EXPECT_EQ(build(4, '0', 4), 97);
    EXPECT_EQ(SongTPage, 17);
    EXPECT_EQ(SongNPage, 0);
    EXPECT_EQ(window(1), std::vector<int>{10003});
    // del_song_index holds catalogue positions, not list positions: the three songs of type '2'
    // come first, so match 95 sits at 3 + 95 = 98.
    EXPECT_EQ(del_song_index[95], 98u);
    // From the open list (code 450) page 17 loads window 1 without touching the paging.
    TVMenu = 450;
    // Pages count from 0, so 16 is the seventeenth page, and its first row is match 16 * 6 = 96,
    // the first one outside window 0.
    SongNPage = 16;
    SongAPage = 1;
    Make_SongList(4, '0');
    EXPECT_EQ(SongListCount, 97);
    EXPECT_EQ(SongTPage, 17);
    EXPECT_EQ(SongNPage, 16);
    EXPECT_EQ(window(1), std::vector<int>{10099});
    EXPECT_EQ(del_song_index[0], 99u);
    // The last page holds only what is left, 97 - 16 * 6 = 1 row, while the page before it is
    // full.
    EXPECT_EQ(tv_list_page_rows(SongListCount, 16, SongTPage), 1);
    EXPECT_EQ(tv_list_page_rows(SongListCount, 15, SongTPage), 6);
}

// Songs are numbered from 10000 in the order they are added, and the wanted lists below rely on
// it: a song inserted in the middle shifts every number after it.
TEST_F(ListBuilders, SongFiltersByMode) {
    add_song({.word = "ABC"});                              // 10000
    add_song({.word = "A B"});                              // 10001
    add_song({.word = "ab", .cnt = '3'});                   // 10002
    // Its strokes begin with the same key as those of 10004 and 10005, so in the case with the
    // single stroke only its language keeps it out.
    add_song({.language = '6', .strokes = "12"});           // 10003 Korean
    add_song({.strokes = "1"});                             // 10004 key shorter than "13"
    add_song({.strokes = "134"});                           // 10005
    add_song({.language = '4', .name = "apple"});           // 10006
    add_song({.language = '4', .name = "Banana"});          // 10007
    add_song({.language = '2', .cnt = '9'});                // 10008
    add_song({.language = '2', .cnt = 'B'});                // 10009 eleven words
    add_song({.language = '2', .cnt = '8'});                // 10010
    add_song({.word = "Dx", .dance = '3'});                 // 10011
    install();
    const struct {
        const char* name;
        char xmode;
        unsigned char type;
        uint16_t menu;
        char language;
        const char* input;
        std::vector<int> want;
    } cases[] = {
        {"initials AB, not A B", 2, '0', 21, 0, "ab", {10000, 10002}},
        {"initials with a word count", 2, '3', 21, 0, "AB", {10002}},
        {"strokes: no Korean, no shorter key", 2, '0', 23, 0, "一丿", {10005}},
        {"strokes from the open list", 2, '0', 230, 0, "一", {10004, 10005}},
        {"letter grid '['", 3, '[', 34, '4', "", {10006, 10007}},
        {"letter grid '0'", 3, '0', 34, '4', "", {10006, 10007}},
        {"letter grid B", 3, 'B', 34, '4', "", {10007}},
        {"word count 9 is nine and more", 3, '9', 32, '2', "", {10008, 10009}},
        {"word count 8", 3, '8', 32, '2', "", {10010}},
        {"a language without lists", 3, '0', 3, 'Z', "", {}},
        {"dance", 5, '0', 5, 0, "", {10011}},
        {"unknown mode", 7, '0', 3, 0, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NLanguage = c.language;
        // Set for every case, but only the dance case finds its song by it; 10011 is the one song
        // with that dance.
        NDanceMenu = '3';
        strcpy(TV_SpellInput, c.input);
        // The count is checked as well as the window because an empty wanted list compares no
        // songs, so there only the count can fail.
        EXPECT_EQ(build(c.xmode, c.type, c.menu), (int)c.want.size());
        EXPECT_EQ(window((int)c.want.size()), c.want);
    }
}

TEST_F(ListBuilders, QuickSpellTakesTheLettersOfItsGroup) {
    add_song({.word = "yes"});
    add_song({.word = "Zoo"});
    add_song({.word = "X"});
    // A song without any initials must not fall into a letter group.
    add_song({.word = "\0\0"});
    install();
    QSpare = 8;  // "9.YZ"
    EXPECT_EQ(build(2, '0', 22), 2);
    EXPECT_EQ(window(2), (std::vector<int>{10000, 10001}));
}

// Method 1 counts every song of the singer. Method 2 keeps those whose low nibble of the deletion
// byte is zero: 0x00 and 0x20 stay, 0x12 and 0x03 drop out. Method 3 finds none of these four.
TEST_F(ListBuilders, DeletionPageCountsByItsMethod) {
    add_song({.singer = "S1", .delete_state = 0x00});
    add_song({.singer = "S1", .delete_state = 0x12});
    add_song({.singer = "S1", .delete_state = 0x20});
    add_song({.singer = "S1", .delete_state = 0x03});
    install();
    // Singer names are ten characters padded with spaces; the eleventh byte copied is the
    // terminator.
    memcpy(NSinger, "S1        ", 11);
    SetupPageFlag = 35;
    const struct {
        uint8_t method;
        std::vector<int> want;
    } cases[] = {{1, {10000, 10001, 10002, 10003}}, {2, {10000, 10002}}, {3, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        new_delete_method = c.method;
        EXPECT_EQ(build(1, '0', 11), (int)c.want.size());
        EXPECT_EQ(window((int)c.want.size()), c.want);
    }
    // Marked songs (bits 4 and 5) are always counted and leave the paging alone.
    SongTPage = 5;
    // The loop leaves the method at 3, which found nothing, yet mode 8 still finds 0x12 (bit 4)
    // and 0x20 (bit 5). Two songs would make one page, so the 5 shows that the page count was not
    // recomputed.
    EXPECT_EQ(build(8, '0', 11), 2);
    EXPECT_EQ(SongTPage, 5);
    EXPECT_EQ(window(2), (std::vector<int>{10001, 10002}));
}

// For letters, a singer is found when the initials begin with the input, and one of category 0
// whatever its initials. Strokes have no such exception: "ALL" is missing there, and G1's key "1"
// is shorter than the two strokes typed.
TEST_F(ListBuilders, SingersByCategoryLettersAndStrokes) {
    add_singer('1', "A1", "ab");
    add_singer('r', "A2", "abc");
    add_singer('3', "B1", "abcde", "13");
    add_singer('2', "C1", "ABD");  // initials stored in capitals
    add_singer('0', "ALL", "zz");
    add_singer('z', "G1", "b", "1");
    install();
    const struct {
        const char* name;
        uint16_t menu;
        int category;  // 0: spell input
        const char* input;
        std::vector<std::string> want;
    } cases[] = {
        {"category 1 takes 1 and r", 1, 1, "", {"A1", "A2"}},
        {"category 7 takes z", 1, 7, "", {"G1"}},
        {"category 8 takes all", 1, 8, "", {"A1", "A2", "B1", "C1", "ALL", "G1"}},
        {"letters and category 0", 21, 0, "AB", {"A1", "A2", "B1", "C1", "ALL"}},
        {"letters meet initials in either case", 21, 0, "abd", {"C1", "ALL"}},
        {"six letters only category 0", 21, 0, "ABCDEF", {"ALL"}},
        {"strokes", 23, 0, "一丿", {"B1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TVMenu = c.menu;
        SingerAPage = 0;
        strcpy(TV_SpellInput, c.input);
        // A category is passed as an argument, whereas the other builder reads TV_SpellInput and
        // takes it as letters or strokes by TVMenu, 21 or 23.
        if (c.category)
            Make_SingerList(c.category);
        else
            Make_SingerListSpare();
        // This must stop the test on a mismatch, since the loop below reads as many rows as are
        // wanted.
        ASSERT_EQ(SingerListCount, (int)c.want.size());
        for (size_t i = 0; i < c.want.size(); i++) {
            std::string got = SingerList[i];
            // The stored name is padded, so it is cut at its first space before comparing.
            EXPECT_EQ(got.substr(0, got.find(' ')), c.want[i]);
            EXPECT_EQ(SingerList[i][10], 0);
        }
        EXPECT_EQ(SingerTPage, 1);
    }
    // Letters are given back in capitals.
    EXPECT_STREQ(TV_SpellInput, "一丿");
    // The last case left the stroke screen set, and the input is read as letters only on this one.
    TVMenu = 21;
    strcpy(TV_SpellInput, "ab");
    Make_SingerListSpare();
    EXPECT_STREQ(TV_SpellInput, "AB");
}

// Repeated presses of a key step through its letters and wrap: the fourth press of '2' is A again,
// while '7' and '9' carry four letters and wrap on the fifth.
TEST_F(ListBuilders, MultiTapLetters) {
    const struct {
        const char* keys;
        const char* letters;
    } cases[] = {{"2222", "ABCA"}, {"77777", "PQRSP"}, {"99999", "WXYZW"}, {"888", "TUV"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        // Each case starts with no key remembered, so its first press has to give the key's first
        // letter.
        NStep = 0;
        OrgInput = 0;
        std::string got;
        for (const char* k = c.keys; *k; k++) got += (char)MTABC_Input(*k);
        EXPECT_EQ(got, c.letters);
        EXPECT_EQ(OrgInput, c.keys[0]);
    }
}
}  // namespace
