/*
 * Checks how get_song_singer extends a singer table with the singers found in the song catalogue.
 * Each test builds space-padded rows, lets a Catalogue object point the global song table at them,
 * and passes a table with its count of filled rows. The function works on those globals, so the
 * Catalogue must exist before the call. The tests then read the returned total, the table rows
 * and, in the first test, the song order left behind.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/catalogue/song_data.h"

namespace {
// Fields are filled with spaces and the texts copied without a terminator, so each text must fit
// its field.
SONGDATA song(const std::string& singer, char country, char tone, char lang, const std::string& word, const char* name) {
    SONGDATA s;
    memset(&s, ' ', sizeof s);
    memcpy(s.SongNo, "00000001", 8);
    memcpy(s.Singer, singer.data(), singer.size());
    memcpy(s.SingerWord, word.data(), word.size());
    memcpy(s.SongName, name, strlen(name));
    s.Country = country;
    s.SongTone = tone;
    s.Language = lang;
    s.SongCnt = '2';
    return s;
}

SINGERDATA singer(const char* sno, const std::string& name) {
    SINGERDATA s;
    memset(&s, ' ', sizeof s);
    memcpy(s.sno, sno, 4);
    memcpy(s.sname, name.data(), name.size());
    return s;
}

std::string name_of(const SINGERDATA& s) { return std::string(s.sname, 10); }
// Takes at most 10 characters, the width name_of reads; a longer text would make the unsigned
// subtraction wrap.
std::string pad(const std::string& s) { return s + std::string(10 - s.size(), ' '); }

// The catalogue globals point at a table of the test for as long as it lives.
struct Catalogue {
    std::vector<SONGDATA> songs;
    explicit Catalogue(std::vector<SONGDATA> s) : songs(std::move(s)) {
        g_SongData = songs.data();
        g_local_song_cnt = (uint32_t)songs.size();
    }
    // The rows die with this object, so the globals are cleared and no later test reads freed
    // memory.
    ~Catalogue() {
        g_SongData = nullptr;
        g_local_song_cnt = 0;
    }
};
}  // namespace

TEST(SongSingers, MergesTheCatalogueSingersIntoTheTable) {
    Catalogue cat({
        song("ZED", ' ', 'M', '4', "Z", "zz"),       // sorts after every singer of the table
        song("ANNA", '2', 'F', '1', "AN", "b"),
        song("CARL", '1', 'M', '2', "CA", "c"),
        song("ANNA", '2', 'F', '1', "AN", "a"),
        song("\xB1\xE8", '8', 'F', '6', "K", "k"),  // Korean song, non-ASCII singer: not created
        song("KIM", ' ', 'F', '6', "KI", "k2"),
        song("DUO", ' ', 'X', '1', "DU", "d"),
    });
    std::vector<SINGERDATA> table(SINGER_TABLE_ROWS);
    table[0] = singer("1001", "NOSONGS");
    table[1] = singer("2001", "ANNA");
    table[2] = singer("1002", "BOB");
    int total = get_song_singer(table.data(), 3);
    // Three given rows plus CARL, DUO, KIM and ZED; ANNA is matched to her existing row despite
    // having two songs.
    ASSERT_EQ(total, 7);
    // The table part is in name order: ANNA, BOB, NOSONGS.
    EXPECT_EQ(name_of(table[0]), pad("ANNA"));
    EXPECT_EQ(std::string(table[0].spare, 5), "AN   ");
    // BOB and NOSONGS have no song, so their names are blanked, yet their rows still count in the
    // total.
    EXPECT_EQ(table[1].sname[0], 0);
    EXPECT_EQ(table[2].sname[0], 0);
    struct Created {
        std::string sno, name;
    } created[] = {{"1@@@", "CARL"}, {">@@@", "DUO"}, {"<@@@", "KIM"}, {":@@@", "ZED"}};
    // Created rows follow the three given ones. The number starts with the song's country, or when
    // that is blank with a character that differs by tone: ':' for M, '<' for F, '>' for X.
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(std::string(table[3 + i].sno, 4), created[i].sno) << i;
        EXPECT_EQ(name_of(table[3 + i]), pad(created[i].name)) << i;
        EXPECT_EQ(std::string(table[3 + i].lf, 2), "\r\n");
    }
    // The catalogue is back in display order.
    std::vector<std::string> names;
    for (const SONGDATA& s : cat.songs) names.push_back(std::string(s.SongName, strcspn(s.SongName, " ")));
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d", "k", "k2", "zz"}));
}

TEST(SongSingers, CreatedSingersCountInBase32PerCategory) {
    std::vector<SONGDATA> songs;
    for (int i = 0; i < 34; i++) {
        char name[16];
        snprintf(name, sizeof name, "M%02d", i);
        songs.push_back(song(name, ' ', 'M', '1', "M", "x"));
    }
    songs.push_back(song("W", '9', 'F', '1', "W", "x"));
    Catalogue cat(songs);
    std::vector<SINGERDATA> table(SINGER_TABLE_ROWS);
    ASSERT_EQ(get_song_singer(table.data(), 0), 35);
    // The digits run from '@' for 0 to '_' for 31, so index 32 carries into "A@".
    EXPECT_EQ(std::string(table[31].sno, 4), ":@@_");
    EXPECT_EQ(std::string(table[32].sno, 4), ":@A@");  // the 33rd of category ':'
    EXPECT_EQ(std::string(table[33].sno, 4), ":@AA");
    // W has country '9', a category of its own, so its count starts again at zero.
    EXPECT_EQ(std::string(table[34].sno, 4), "9@@@");
}

TEST(SongSingers, NoSingerIsAddedToAFullTable) {
    Catalogue cat({song("NEW", '1', 'M', '1', "N", "x")});
    std::vector<SINGERDATA> table(SINGER_TABLE_ROWS, singer("1001", "OLD"));
    // NEW has no row to go to: the vector ends at the last filled one, and the total stays
    // unchanged.
    EXPECT_EQ(get_song_singer(table.data(), (int)SINGER_TABLE_ROWS), (int)SINGER_TABLE_ROWS);
}
