// A recorded song entered into the store: its 173-byte record on the target drive (drive 3),
// its catalogue and new-song records, its directory, the initials of its name and singer, the
// status page of the copy, and a singer added to the singer list.
#include <sys/stat.h>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/song_data.h"
#include "library/record/record_rig.h"
#include "library/record/song_entry.h"
#include "library/record/song_temp.h"
#include "platform/host/plat_fs.h"
#include "support/power_cuts.h"
#include "vexo_vga/vga_pages.h"

namespace {
// Each test works on COPYDATA[0] as the recorded song, and MTCopy_Add_Songtxt(0) turns it into
// records. SetUp aims the copy at drive 3, gives the catalogue spare rows and writes a small table
// of initials, so a test only has to fill the entry and compare files and globals.
class SongEntry : public RecordRig {
protected:
    std::vector<SINGERDATA> singers = std::vector<SINGERDATA>(10);

    void SetUp() override {
        RecordRig::SetUp();
        now_copy_to_up_hdd = 1;
        now_get_up_hdd_no = 3;
        install({12345, 500000});
        catalogue.resize(8);  // room behind the songs
        // Taken after the resize, which may move the vector's storage; a pointer fetched earlier
        // could dangle.
        g_SongData = catalogue.data();
        g_song_change = 0;
        copy_icount = 0;
        // The initial letters of 张, 三 and 中 only.
        std::string table(9000, '\0');
        // A two-byte character's place is high byte * 94 + low byte - 16703. For D5 C5 that is 213
        // * 94 + 197 - 16703 = 3516. The other two land on 2350 and 3621, all within the 9000
        // bytes.
        table[0xD5 * 94 + 0xC5 - 16703] = 'Z';
        table[0xC8 * 94 + 0xFD - 16703] = 'S';
        table[0xD6 * 94 + 0xD0 - 16703] = 'Z';
        root.write("/mnt/vod_tolm/font/new_tab.txt", table);
        root.write("/mnt/net3/x", "");  // drive 3 is mounted
    }
    void TearDown() override {
        // The singer table may point into this fixture's own vector, which goes away with the
        // test, so the global lets go of it here.
        g_SingerData = nullptr;
        g_TotalSinger = 0;
        RecordRig::TearDown();
    }
    // Entry 0, chosen, with the fields given.
    static SONGDATA& entry(const char* no, int language, const std::string& name, const std::string& singer) {
        SONGDATA& e = COPYDATA[0];
        memset(&e, 0, sizeof e);
        // Copies exactly eight bytes with no regard to a terminator, so a shorter number has to be
        // padded by the caller, as "005000\0\0" is. The name and singer are cut at 20 and 10
        // bytes, and what they don't fill stays zero from the memset.
        memcpy(e.SongNo, no, 8);
        e.SongType = '1';
        e.Language = (char)language;
        memcpy(e.SongName, name.data(), std::min<size_t>(20, name.size()));
        memcpy(e.Singer, singer.data(), std::min<size_t>(10, singer.size()));
        e.SongCnt = 2;
        e.SongTone = 'F';
        e.LF[0] = 'A';
        return e;
    }
    std::string list() const { return root.read("/mnt/net3/vod_tolm/song_vexo_8.txt"); }
    // The last record of the drive's list.
    std::string last() const {
        const std::string l = list();
        // A list too short for one record gives an empty string, so the caller's size check fails
        // instead of substr throwing.
        return l.size() < 173 ? "" : l.substr(l.size() - 173);
    }
};

// Each case fills the entry, adds it and compares the bytes at one offset. The expected values
// give the layout: language at 9, name at 10 (60 wide), singer at 70 (40), singer initials at 111
// (20), count at 131, tone, dance and mode at 132 to 134, name initials at 135 (30).
TEST_F(SongEntry, RecordFields) {
    struct Case {
        int language;
        std::string name, singer;
        int cnt;
        char tone, dance, mode;
        size_t at;  // offset in the record
        std::string bytes;
    };
    const std::string pad20(20, ' ');
    // Some values change on the way: language 7 is written as E and 10 to 12 as A to C, count 10
    // as the character after '9', tone X as O, and a zero dance or mode as a blank. Initials skip
    // leading digits in "9lives", and the same Chinese name that gives ZSZ under language 1 gives
    // blanks under language 5.
    const Case cases[] = {
        {7, "x", "", 1, 'M', 0, 0, 9, "E"},
        {10, "x", "", 1, 'M', 0, 0, 9, "A"},
        {11, "x", "", 1, 'M', 0, 0, 9, "B"},
        {12, "x", "", 1, 'M', 0, 0, 9, "C"},
        {4, "x", "", 10, 'M', 0, 0, 131, ":"},
        {4, "x", "", 3, 'X', 2, 0, 131, "3O2 "},
        {4, "hello my world", "bob", 1, 'G', 0, 5, 132, "G 5hmw" + std::string(27, ' ')},
        {4, "hello my world", "bob", 1, 'M', 0, 0, 111, "b" + std::string(19, ' ')},
        {11, "  9lives 2 Go", "7up", 1, 'M', 0, 0, 111, pad20 + "1"},
        {4, "  9lives 2 Go", "", 1, 'M', 0, 0, 135, "lg" + std::string(28, ' ')},
        {1, "\xD5\xC5\xC8\xFD\xD6\xD0", "\xD5\xC5\xC8\xFD", 3, 'M', 0, 0, 111, "ZS" + std::string(18, ' ')},
        {1, "\xD5\xC5\xC8\xFD\xD6\xD0", "", 3, 'M', 0, 0, 135, "ZSZ" + std::string(27, ' ')},
        {5, "\xD5\xC5\xC8\xFD\xD6\xD0", "\xD5\xC5", 3, 'M', 0, 0, 111, std::string(20, ' ')},
        {5, "\xD5\xC5\xC8\xFD\xD6\xD0", "", 3, 'M', 0, 0, 135, std::string(30, ' ')},
        {4, "name", "singer", 1, 'M', 0, 0, 10, "name" + std::string(56, ' ') + "singer" + std::string(34, ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " / " + std::to_string(c.language));
        SONGDATA& e = entry("00500001", c.language, c.name, c.singer);
        e.SongCnt = (char)c.cnt;
        e.SongTone = c.tone;
        e.Dance = c.dance;
        e.SongMode = c.mode;
        // Every add raises the count by one. Without going back to 2, the fifteen cases would run
        // past the eight rows SetUp made.
        g_local_song_cnt = 2;
        ASSERT_EQ(MTCopy_Add_Songtxt(0), 1);
        const std::string r = last();
        ASSERT_EQ(r.size(), 173u);
        EXPECT_EQ(r.substr(c.at, c.bytes.size()), c.bytes);
        // The tail is six blanks and the line end: 165 + 8 = 173.
        EXPECT_EQ(r.substr(165), "      \r\n");
    }
}

TEST_F(SongEntry, OneSongIntoTheListsAndTheCatalogue) {
    entry("00512345", 4, "hello my world", "bob");
    root.write("/mnt/vod_tolm/NewAddSong_8.txt", std::string(68, 'n'));
    // One whole record and four stray bytes. The new record has to start at 173, over the stray
    // bytes, or all later records would be out of step.
    root.write("/mnt/net3/vod_tolm/song_vexo_8.txt", std::string(173, 's') + "part");
    const uint32_t before = g_local_song_cnt;
    EXPECT_EQ(MTCopy_Add_Songtxt(0), 1);
    const std::string l = list();
    ASSERT_EQ(l.size(), 2u * 173);  // over the partial record
    const std::string r = l.substr(173);
    EXPECT_EQ(r.substr(0, 10), "0051234514");
    EXPECT_EQ(r.substr(171), "\r\n");
    SONGDATA medium;
    // Converts the 173-byte record just written to the 68-byte form, so the new-song file and the
    // catalogue row are both checked against the drive's list.
    song_txt_8_2_medium(&medium, reinterpret_cast<const SONGDATA_8*>(r.data()));
    const std::string news = root.read("/mnt/vod_tolm/NewAddSong_8.txt");
    ASSERT_EQ(news.size(), 2u * 68);
    // The new-song file grows at its head, unlike the drive's list, which grows at its end.
    EXPECT_EQ(news.substr(0, 68), std::string(reinterpret_cast<const char*>(&medium), 68));
    EXPECT_EQ(g_local_song_cnt, before + 1);
    // The song takes the first free row, whose index is the count before the add.
    EXPECT_EQ(memcmp(&g_SongData[before], &medium, 68), 0);
    EXPECT_EQ(std::string(g_SongData[before].SongWord, 10), "hmw       ");
    EXPECT_EQ(g_song_change, 1);
    EXPECT_EQ(songinfo_copysong, 1);
    // A full table takes no more; the lists still do.
    g_local_song_cnt = SONG_TABLE_ROWS;
    EXPECT_EQ(MTCopy_Add_Songtxt(0), 1);
    EXPECT_EQ(g_local_song_cnt, SONG_TABLE_ROWS);
    EXPECT_EQ(list().size(), 3u * 173);
    // Back to the count of rows really filled, since SONG_TABLE_ROWS is far from what the vector
    // holds.
    g_local_song_cnt = before + 1;
}

TEST_F(SongEntry, NoRecordsWithoutADataDirectoryOrANumber) {
    const struct {
        const char* what;
        const char* no;
        bool data_dir_is_file;
    } cases[] = {{"the data directory is a file", "00500001", true}, {"a number of 6 digits", "005000\0\0", false},
                 {"a number leaving its directory", "00/../..", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A plain file under the directory's name keeps the directory from being made, so there is
        // nowhere to write the list.
        if (c.data_dir_is_file) root.write("/mnt/net3/vod_tolm", "");
        entry(c.no, 4, "x", "");
        const uint32_t before = g_local_song_cnt;
        EXPECT_EQ(MTCopy_Add_Songtxt(0), 0);
        EXPECT_EQ(g_local_song_cnt, before);
        EXPECT_FALSE(root.exists("/mnt/vod_tolm/NewAddSong_8.txt"));
        EXPECT_EQ(g_song_change, 0);
        // Takes the blocking file away again, so that the next cases fail for their own reason and
        // the last add can make the directory.
        plat_remove("/mnt/net3/vod_tolm");
    }
    // A missing data directory and list are made.
    entry("00500001", 4, "x", "");
    EXPECT_EQ(MTCopy_Add_Songtxt(0), 1);
    EXPECT_EQ(list().size(), 173u);
}

// A recording's end under a power cut that loses what was not flushed, at every change it makes
// to the disks: the song's copy taking its name, then its records entering the drive's list and
// the new songs. Each file is old or new, never in part; a song listed has its whole file; once
// the entry said so, all of it stays.
TEST_F(SongEntry, APowerCutLeavesTheRecordingOutOrWholeIn) {
    const std::string old_list(173, 's'), old_news(68, 'n'), copy(70000, 'v');
    const std::string list_path = "/mnt/net3/vod_tolm/song_vexo_8.txt", news_path = "/mnt/vod_tolm/NewAddSong_8.txt";
    char base[SONG_PATH_MAX];
    ASSERT_EQ(get_song_path_by_no(3, "00512345", base), 0);
    const std::string song = std::string(base) + ".dat";
    const uint32_t before = g_local_song_cnt;
    int entered = 0;
    // A missing file reads as "missing", which keeps it apart from one that exists but is empty.
    const auto held = [&](const std::string& path) { return root.exists(path) ? root.read(path) : std::string("missing"); };
    const bool ran = each_power_cut(
        "/mnt",
        [&] {
            // The first function restores the starting state for each run: no song file, one old
            // record in each list, the old count and a fresh entry.
            std::filesystem::remove_all(root.host("/mnt/net3/song"));
            root.write(list_path, old_list);
            root.write(news_path, old_news);
            g_local_song_cnt = before;
            entry("00512345", 4, "hello my world", "");
        },
        [&] {
            // The directory comes first because the finished copy is moved into it.
            ASSERT_EQ(MTCopy_Check_Dir(reinterpret_cast<unsigned char*>(COPYDATA[0].SongNo)), 1);
            char tmp[256];
            ASSERT_EQ(batch_temp_file(3, tmp), 0);
            FILE* f = plat_fopen(tmp, "wb");
            ASSERT_NE(f, nullptr);
            fwrite(copy.data(), 1, copy.size(), f);
            fclose(f);
            // The records are written only once the copy has its final name. The other order could
            // leave a listed song without its file.
            entered = batch_put_in_place(tmp, song.c_str()) == 0 ? MTCopy_Add_Songtxt(0) : 0;
        },
        [&](const PowerCut& cut) {
            SCOPED_TRACE(testing::Message() << names_said(cut.names) << ", cut before change " << cut.before_change);
            const std::string media = held(song), list = held(list_path), news = held(news_path);
            if (cut.after_the_work) {
                EXPECT_EQ(entered, 1);
                EXPECT_EQ(list.size(), old_list.size() + 173) << "entered, then lost";
                EXPECT_EQ(media, copy) << "entered, then lost";
                EXPECT_EQ(news.size(), old_news.size() + 68) << "entered, then lost";
            }
            EXPECT_TRUE(media == "missing" || media == copy) << media.size() << " bytes";
            EXPECT_TRUE(list == old_list || (list.size() == 2 * 173 && list.substr(0, 173) == old_list)) << list.size();
            // The old record must follow the new one here, as new songs go in front.
            EXPECT_TRUE(news == old_news || (news.size() == 2 * 68 && news.substr(68) == old_news)) << news.size();
            // The rule runs one way: a whole song file that no list mentions yet is a permitted
            // result of a cut, but a record without its file is not.
            if (list != old_list || news != old_news) {
                EXPECT_EQ(media, copy) << "listed without its whole file";
            }
        });
    EXPECT_TRUE(ran);
    g_local_song_cnt = before;
}

TEST_F(SongEntry, SongDirectories) {
    const struct {
        const char* no;
        int result;
        const char* dir;
    } cases[] = {{"00512345", 1, "/mnt/net3/song/00/51/23"},
                 {"00012345", 1, "/mnt/net3/song/1/23"},
                 {"12/../..", -2, ""},
                 {"0051234", -2, ""}};
    for (const auto& c : cases) {
        // Zero-filled, so the seven-digit number has a zero as its eighth byte and is refused with
        // -2.
        unsigned char no[9] = {};
        memcpy(no, c.no, strlen(c.no));
        EXPECT_EQ(MTCopy_Check_Dir(no), c.result) << c.no;
        if (*c.dir) {
            struct stat st;
            EXPECT_EQ(plat_stat(c.dir, &st), 0) << c.dir;
            EXPECT_TRUE(S_ISDIR(st.st_mode)) << c.dir;
        }
    }
    // A refused number must leave no trace, not even the first directory its leading digits would
    // name.
    EXPECT_FALSE(root.exists("/mnt/net3/song/12"));
    // With the flag at 0 the directory goes to drive 1, although now_get_up_hdd_no still says 3.
    now_copy_to_up_hdd = 0;
    unsigned char no[] = "00533333";
    EXPECT_EQ(MTCopy_Check_Dir(no), 1);
    EXPECT_TRUE(root.exists("/mnt/net1/song/00/53/33"));
}

TEST_F(SongEntry, StatusPage) {
    fonts_and_pages();
    root.write("/mnt/net1/vod_tolm/record/detail_status_e.pd", "");  // the texts alone
    const struct {
        unsigned now;
        int symbols;
        const char *song, *total;
    } cases[] = {{3, 4, "03", "05"}, {10, 11, "10", "12"}};
    // The total shown is symbol_count + 1, so 4 gives "05" and 11 gives "12". The two cases cover
    // a padded single digit and a full two digits.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.song);
        mt_copy_now_song = c.now;
        symbol_count = c.symbols;
        COPY_DISC_STATUS = 2;
        copy_disc_now_hd_size = 5000;
        unsigned char no[] = "00512345";
        // Wipes the previous case's digits, so a match can only come from this call's drawing.
        clear_osd(0);
        MTCopy_Process_View(no);
        const auto song = area(426, 122, 32, 32), total = area(536, 122, 32, 32), number = area(204, 184, 128, 32),
                   source = area(188, 55, 48, 32), space = area(287, 363, 128, 32);
        EXPECT_EQ(song, drawn_alone(426, 122, c.song, 32, 32, RED, WHITE));
        EXPECT_EQ(total, drawn_alone(536, 122, c.total, 32, 32, RED, WHITE));
        EXPECT_EQ(number, drawn_alone(204, 184, "00512345", 128, 32));
        EXPECT_EQ(source, drawn_alone(188, 55, "VCD", 48, 32));
        EXPECT_EQ(space, drawn_alone(287, 363, "    5000", 128, 32));
    }
    symbol_count = 16;
}

TEST_F(SongEntry, ASingerJoinsItsCategory) {
    memset(singers.data(), ' ', singers.size() * sizeof(SINGERDATA));
    // The row in memory has two blanks before its line end and takes 19 bytes, while a line of the
    // file has none and takes 17.
    memcpy(&singers[0], "2000Ann       A  \r\n", 19);
    g_SingerData = singers.data();
    g_TotalSinger = 1;
    root.write("/tmp/mount_count", "1");
    Get_MountCount(0);
    const std::string listed = "2000Ann       A\r\n2001Bob       B\r\n1000Cy        C\r\n";
    root.write("/mnt/vod_tolm/singer_vexo.txt", listed);
    unsigned char faye[] = "Faye", f[] = "f";
    // The file already holds 2000 and 2001, but the table only 2000. Getting 2002 shows that the
    // number comes from the file.
    Insert_Singer(faye, 2, f);
    EXPECT_EQ(root.read("/mnt/vod_tolm/singer_vexo.txt"), listed + "2002Faye      F\r\n");
    ASSERT_EQ(g_TotalSinger, 2);
    // Reads 15 bytes from sno on, across the fields behind it: 4 for the number, 10 for the name,
    // 1 for the initial, here raised from f to F.
    EXPECT_EQ(std::string(g_SingerData[1].sno, 15), "2002Faye      F");
    // Known, listed, empty or blank names are left alone.
    const struct {
        const char* name;
        const char* why;
    } ignored[] = {{"Ann", "in the table"}, {"Bob", "in the list"}, {"", "empty"}, {"   ", "blank"}};
    for (const auto& c : ignored) {
        unsigned char name[11] = {};
        memcpy(name, c.name, strlen(c.name));
        // Bob is missing from the table, so only a look into the file can turn him away.
        Insert_Singer(name, 2, f);
        EXPECT_EQ(g_TotalSinger, 2) << c.why;
    }
    EXPECT_EQ(root.read("/mnt/vod_tolm/singer_vexo.txt"), listed + "2002Faye      F\r\n");
    // A category above 9 is category 0.
    unsigned char zed[] = "Zed";
    Insert_Singer(zed, 12, zed);
    // Skips the old lines and Faye's 17 bytes. Category 12 becomes 0, which has no singers yet, so
    // numbering starts at 0000.
    EXPECT_EQ(root.read("/mnt/vod_tolm/singer_vexo.txt").substr(listed.size() + 17), "0000Zed       Z\r\n");
}
}  // namespace
