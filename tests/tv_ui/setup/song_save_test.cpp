// Saving the song editor's record into the catalogue and every list file that holds it, and
// the TV's backup and restore of the two song lists.
#include <filesystem>
#include <map>

#include "core/catalogue/song_data.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_mount.h"
#include "tv_ui/setup/entry_keys.h"
#include "tv_ui/setup/page_keys.h"
#include "tv_ui/setup/setup_rig.h"
#include "tv_ui/setup/song_fields.h"
#include "tv_ui/setup/song_list_backup.h"
#include "tv_ui/setup/song_number.h"
#include "tv_ui/setup/song_volume.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/vga_pages.h"

namespace {
// Key code the tests press on the song page (816) to write the edited record out.
constexpr uint8_t SAVE = 25;

// Fills the field the way the records keep text: padded with spaces and without a terminating
// zero. "NEW" in a field of 40 bytes becomes "NEW" and 37 spaces, and text longer than the field
// is cut at N. The tests compare whole records byte by byte, so the padding counts.
template <size_t N>
void put(char (&field)[N], const std::string& text) {
    memset(field, ' ', N);
    memcpy(field, text.data(), std::min(text.size(), N));
}

SONGDATA song(int no, char language) {
    SONGDATA s = test_song_record(no);
    put(s.Singer, "OLD");
    put(s.SongName, "NAME");
    s.Language = language;
    s.SongMode = '2';
    s.SongCnt = '2';
    return s;
}

std::string bytes(const void* p, size_t n) { return std::string((const char*)p, n); }
// The song in the long list's form. long_singer is put in after the conversion, so only the wide
// record carries it and the SONGDATA passed in keeps its own singer.
std::string wide(const SONGDATA& s, const std::string& long_singer = "") {
    SONGDATA_8 w;
    song_txt_to_8(&s, &w);
    if (!long_singer.empty()) put(w.Singer, long_singer);
    return bytes(&w, sizeof w);
}

// Runs the editor over a catalogue of two songs. g_SongData points straight into table, so a test
// may change rows but must not resize the vector while the global still points there.
class SongSave : public SetupRig {
protected:
    void SetUp() override {
        SetupRig::SetUp();
        ui_language('0');
        // The two numbers differ in the last digit alone, so a search or rewrite that matched on
        // fewer digits would hit the wrong row and show up in the second song's bytes.
        table = {song(12345678, '2'), song(12345679, '2')};
        g_SongData = table.data();
        g_local_song_cnt = 2;
        g_MountCount = 3;
        g_SetupFlag = 2;
        // Cleared here so that the 1 found in both flags after a save can only come from that
        // save.
        ReadSongTxtFlag = 0;
        g_song_change = 0;
    }
    // These are globals that outlive the fixture: with the mount count left at 3, a later test
    // would still work on three drives.
    void TearDown() override {
        g_MountCount = 0;
        FindSong_Flag = 0;
        SetupRig::TearDown();
    }
    // Types the number key by key from the search menu. No confirming key is sent: the song page
    // must be open once the last digit is in.
    void open_song(const char* no) {
        Show_SongInfo_Menu();
        for (const char* k = no; *k != '\0'; k++) press((uint8_t)*k);
        ASSERT_EQ(SetupPageFlag, 816);
    }
    std::vector<SONGDATA> table;
};

TEST_F(SongSave, TheRecordGoesToEveryListThatHoldsIt) {
    // Copies taken before the save, because it rewrites table[0] in place and the expected files
    // are built from the old bytes.
    const SONGDATA first = table[0], second = table[1];
    // The long list holds the song with a singer of 40 bytes, on three drives.
    const std::string long_list = wide(first, std::string(40, 'S')) + wide(second);
    for (const char* dir : {"/mnt/vod_tolm/", "/mnt/net2/vod_tolm/", "/mnt/net3/vod_tolm/"}) {
        links.root.write(std::string(dir) + "song_vexo_8.txt", long_list);
        // The edited song comes second here, at byte 68, and first in the long list, so the
        // rewrite has to find the record by its number and not by its position.
        links.root.write(std::string(dir) + "NewAddSong_8.txt", bytes(&second, 68) + bytes(&first, 68));
    }
    links.root.write("/mnt/vod_tolm/top2_8.txt", bytes(&first, 68) + bytes(&second, 68));
    links.root.write("/mnt/vod_tolm/top6_8.txt", bytes(&first, 68));
    links.root.write("/mnt/vod_tolm/top7_8.txt", bytes(&second, 68) + bytes(&first, 68));

    open_song("12345678");
    // The singer is edited through the page's text buffer and the language straight in the record
    // being edited; the save has to gather both.
    snprintf(Song_Info_Singer, sizeof Song_Info_Singer, "NEW");
    g_Setup_SongData.Language = '7';  // a language without a chart of its own
    // Drops what opening the page showed, so the single shot expected below belongs to the save.
    shots_clear();
    press(SAVE);

    SONGDATA want = first;
    put(want.Singer, "NEW");
    want.Language = '7';
    want.Country = 'A';  // an area outside the list is shown, and saved, as none
    EXPECT_EQ(bytes(&table[0], 68), bytes(&want, 68));
    EXPECT_EQ(bytes(&table[1], 68), bytes(&second, 68));
    for (const char* dir : {"/mnt/vod_tolm/", "/mnt/net2/vod_tolm/", "/mnt/net3/vod_tolm/"}) {
        SCOPED_TRACE(dir);
        const std::string list = links.root.read(std::string(dir) + "song_vexo_8.txt");
        // The wide record is made anew from the edited song: the 40 letters of the old long singer
        // go completely, not just the first three under "NEW".
        EXPECT_EQ(list, wide(want) + wide(second));
        EXPECT_EQ(list.substr(offsetof(SONGDATA_8, Singer), 40), "NEW" + std::string(37, ' '));
        EXPECT_EQ(links.root.read(std::string(dir) + "NewAddSong_8.txt"), bytes(&second, 68) + bytes(&want, 68));
    }
    // The song's language went from '2' to '7', so it leaves this chart while its neighbour stays.
    // The other two charts do not follow the language and keep the song, rewritten at its old
    // place.
    EXPECT_EQ(links.root.read("/mnt/vod_tolm/top2_8.txt"), bytes(&second, 68));
    EXPECT_EQ(links.root.read("/mnt/vod_tolm/top6_8.txt"), bytes(&want, 68));
    EXPECT_EQ(links.root.read("/mnt/vod_tolm/top7_8.txt"), bytes(&second, 68) + bytes(&want, 68));
    // A chart file that was not there before the save is not created by it.
    EXPECT_FALSE(std::filesystem::exists(links.root.host("/mnt/vod_tolm/top1_8.txt")));

    ASSERT_EQ(shots().size(), 1u);
    EXPECT_EQ(shots()[0].ms, 1000u);
    EXPECT_GT(shots()[0].count(80, 175, 640, 225, red), 1000);  // the banner with "保存成功"
    EXPECT_EQ(SetupPageFlag, 51);
    EXPECT_EQ(ReadSongTxtFlag, 1u);
    EXPECT_EQ(g_song_change, 1);
}

// The counterpart of a language without a chart: going from '2' to '3' takes the record out of one
// file and puts it, already edited, into the other.
TEST_F(SongSave, ALanguageChartGetsTheSongItMovesTo) {
    const SONGDATA first = table[0];
    links.root.write("/mnt/vod_tolm/top2_8.txt", bytes(&first, 68));
    // The target chart exists but is empty, so the record found in it afterwards was added and not
    // rewritten.
    links.root.write("/mnt/vod_tolm/top3_8.txt", "");
    open_song("12345678");
    g_Setup_SongData.Language = '3';
    press(SAVE);
    SONGDATA want = first;
    want.Language = '3';
    want.Country = 'A';
    EXPECT_EQ(links.root.read("/mnt/vod_tolm/top2_8.txt"), "");
    EXPECT_EQ(links.root.read("/mnt/vod_tolm/top3_8.txt"), bytes(&want, 68));
}

// Works on the two song lists of the first drive. The backups lie beside them, and a restore keeps
// the list it replaces under a name ending in "_org".
class SongLists : public SongSave {
protected:
    static constexpr const char* LIST5 = "/mnt/vod_tolm/song_vexo.txt";
    static constexpr const char* LIST8 = "/mnt/vod_tolm/song_vexo_8.txt";
    static constexpr const char* BACKUP5 = "/mnt/vod_tolm/song_vexo_backup.txt";
    static constexpr const char* BACKUP8 = "/mnt/vod_tolm/song_vexo_8_backup.txt";
    // Takes a path as the machine knows it; root.host turns it into the place under the test's own
    // directory.
    bool exists(const char* path) { return std::filesystem::exists(links.root.host(path)); }
    // The text the TV showed for a second, in red on the banner row.
    int banner_ink() const { return shots().empty() ? 0 : shots().back().count(80, 215, 640, 265, reddish); }
};

TEST_F(SongLists, BackupCopiesBothListsOrReportsTheMissingOne) {
    links.root.write(LIST5, "five");
    links.root.write(LIST8, "eight");
    Backup_SongTxt();
    EXPECT_EQ(links.root.read(BACKUP5), "five");
    EXPECT_EQ(links.root.read(BACKUP8), "eight");
    EXPECT_EQ(SetupPageFlag, 3);

    // The long list gone: no backup is made of it, the failure is shown.
    std::filesystem::remove(links.root.host(BACKUP8));
    // With the earlier backup removed as well, a file found at BACKUP8 afterwards could only have
    // come from this failed run.
    std::filesystem::remove(links.root.host(LIST8));
    EXPECT_EQ(song_lists_backup(), ListCopy::Failed);
    EXPECT_FALSE(exists(BACKUP8));
    EXPECT_EQ(links.root.read(BACKUP5), "five");
}

TEST_F(SongLists, RestoreKeepsTheLiveListsUntilTheCopyIsWhole) {
    // A restore that succeeds reads the catalogue into g_SongData, which then needs space for a
    // full table; the fixture's table has two rows.
    std::vector<SONGDATA> room(SONG_TABLE_ROWS);
    // No backup: nothing changes.
    links.root.write(LIST5, "five");
    EXPECT_EQ(song_lists_restore(), ListCopy::NoBackup);
    EXPECT_EQ(links.root.read(LIST5), "five");

    // The long backup cannot be read: that list stays, the other is restored.
    links.root.write(BACKUP5, "");
    links.root.write(LIST8, "eight");
    // A directory at the backup's path is there but cannot be read as a file, which sets this case
    // apart from a missing backup.
    std::filesystem::create_directories(links.root.host(BACKUP8));
    // The result covers both lists: it is Failed although the five-digit list was restored, as the
    // checks below show.
    EXPECT_EQ(song_lists_restore(), ListCopy::Failed);
    EXPECT_EQ(links.root.read(LIST8), "eight");
    // The live list is moved aside only when its replacement is ready, so a list that stayed has
    // no "_org" copy.
    EXPECT_FALSE(exists("/mnt/vod_tolm/song_vexo_8_org.txt"));
    EXPECT_EQ(links.root.read(LIST5), "");
    EXPECT_EQ(links.root.read("/mnt/vod_tolm/song_vexo_org.txt"), "five");

    // Both backups whole: the lists take them and the catalogue is read from them at once.
    std::filesystem::remove(links.root.host(BACKUP8));
    // This number is not in the fixture's table, so finding it in row 0 proves the row was read
    // from the restored list. The five-digit backup is empty, hence a count of exactly one.
    const SONGDATA s = song(22223333, '1');
    links.root.write(BACKUP8, wide(s));
    g_SongData = room.data();
    g_local_song_cnt = 0;
    shots_clear();
    Resume_SongTxt();
    EXPECT_EQ(links.root.read(LIST8), wide(s));
    EXPECT_EQ(links.root.read("/mnt/vod_tolm/song_vexo_8_org.txt"), "eight");
    EXPECT_EQ(g_local_song_cnt, 1u);
    EXPECT_EQ(std::string(room[0].SongNo, 8), "22223333");
    EXPECT_EQ(ReadSongTxtFlag, 1u);
    EXPECT_GT(banner_ink(), 0);
    EXPECT_EQ(SetupPageFlag, 3);
    // room ends with this test, so the global must point back at the fixture's table before that.
    g_SongData = table.data();
    g_local_song_cnt = 2;
}

TEST_F(SongLists, TheTvShowsWhatTheCopiesGave) {
    const struct {
        bool backup;         // else restore
        bool five_backup;    // the five-digit backup is there
        bool long_readable;  // the long list's source can be read
        const char* text;    // shown on page 52 / 53
    } cases[] = {
        {true, true, true, "\xB1\xB8\xB7\xDD\xB3\xC9\xB9\xA6!!!"},   // 备份成功!!!
        {true, true, false, "\xB1\xB8\xB7\xDD\xCA\xA7\xB0\xDC"},     // 备份失败
        {false, false, true, "\xCE\xDE\xB1\xB8\xB7\xDD\xC1\xD0\xB1\xED"},  // 无备份列表
        {false, true, false, "\xB8\xB4\xD4\xAD\xCA\xA7\xB0\xDC"},    // 复原失败
    };
    std::vector<SONGDATA> room(SONG_TABLE_ROWS);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // remove_all and not remove, since a case may have left a directory with one of these
        // names.
        for (const char* p : {LIST5, LIST8, BACKUP5, BACKUP8}) std::filesystem::remove_all(links.root.host(p));
        links.root.write(LIST5, "");
        links.root.write(LIST8, "");
        // Without this file a restore reports that there is no backup even when the long backup is
        // present, as in the third case.
        if (c.five_backup) links.root.write(BACKUP5, "");
        // The long list's source depends on the direction: the live list for a backup, the backup
        // file for a restore.
        const char* source = c.backup ? LIST8 : BACKUP8;
        std::filesystem::remove_all(links.root.host(source));
        if (c.long_readable) links.root.write(source, "");
        else std::filesystem::create_directories(links.root.host(source));
        g_SongData = room.data();
        shots_clear();
        c.backup ? Backup_SongTxt() : Resume_SongTxt();
        ASSERT_FALSE(shots().empty());
        // The text's body pixels on the banner row are those of the expected text drawn alone:
        // white on the red banner, or red on the panel for the missing backup.
        const bool banner = c.backup || c.five_backup;
        const uint32_t word = banner ? 0xFFFFFFFFu : kRed;
        // All three channels must be above 0xE0, so pure white counts while edge pixels blended
        // towards the red do not.
        const auto take = banner ? [](uint32_t p) { return (p >> 16 & 0xFF) > 0xE0 && (p >> 8 & 0xFF) > 0xE0 && (p & 0xFF) > 0xE0; }
                                 : [](uint32_t p) { return reddish(p); };
        // Takes the pixel reader as an argument, so the same area is counted in the captured shot
        // and on the live screen.
        const auto body = [&](auto at) {
            int n = 0;
            for (int y = 215; y < 265; y++)
                for (int x = 130; x < 530; x++) n += take(at(x, y));
            return n;
        };
        const TvShot& shown = shots().back();
        const int got = body([&](int x, int y) { return shown.at(x, y); });
        // Wipes the row to the panel colour first; otherwise the page's own text would be counted
        // along with the reference drawn next.
        MTBox(80, 200, 640, 280, kPanel);
        show_str48(140, 215, word, banner ? 0xFF000000u : 0xFFFFFFFFu, c.text);
        // Guards the comparison that follows, which two blank pictures would also pass.
        EXPECT_GT(got, 100);
        EXPECT_EQ(got, body([](int x, int y) { return px(x, y); }));
        EXPECT_EQ(SetupPageFlag, 3);
        if (!c.backup) snapshot(c.five_backup ? "song_lists_restore_failed.png" : "song_lists_no_backup.png", shown.px.data());
    }
    g_SongData = table.data();
    g_local_song_cnt = 2;
}
}  // namespace

namespace {
// A failed backup or restore says why under its word, on the TV (in each UI language: pictures)
// and to the caller.
TEST_F(SongLists, AFailedCopySaysWhy) {
    // The one thing that is broken in a case; everything else is set up to work.
    enum Setup { kListMissing, kBackupMissing, kUnreadable, kDiskFull, kNoDataDir };
    const struct {
        const char* name;
        bool backup;  // else restore
        Setup setup;
        ListCopyWhy why;
        const char* line;  // under 备份失败 / 复原失败
    } cases[] = {
        {"a list missing", true, kListMissing, ListCopyWhy::NoList, "\xB8\xE8\xB5\xA5\xCE\xC4\xBC\xFE\xB2\xBB\xB4\xE6\xD4\xDA"},  // 歌单文件不存在
        {"a backup missing", false, kBackupMissing, ListCopyWhy::NoBackup, "\xB1\xB8\xB7\xDD\xCE\xC4\xBC\xFE\xB2\xBB\xB4\xE6\xD4\xDA"},  // 备份文件不存在
        {"a backup unreadable", false, kUnreadable, ListCopyWhy::ReadFailed, "\xB6\xC1\xC8\xA1\xCE\xC4\xBC\xFE\xCA\xA7\xB0\xDC"},  // 读取文件失败
        {"backup on a full disk", true, kDiskFull, ListCopyWhy::NoRoom, "\xD3\xB2\xC5\xCC\xBF\xD5\xBC\xE4\xB2\xBB\xD7\xE3"},  // 硬盘空间不足
        {"restore on a full disk", false, kDiskFull, ListCopyWhy::NoRoom, "\xD3\xB2\xC5\xCC\xBF\xD5\xBC\xE4\xB2\xBB\xD7\xE3"},
        {"no data disk", true, kNoDataDir, ListCopyWhy::NoDrive, "\xD5\xD2\xB2\xBB\xB5\xBD\xCA\xFD\xBE\xDD\xD3\xB2\xC5\xCC"},  // 找不到数据硬盘
    };
    std::vector<SONGDATA> room(SONG_TABLE_ROWS);
    const std::string data = links.root.host("/mnt/vod_tolm");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(data + "_away");
        for (const char* p : {LIST5, LIST8, BACKUP5, BACKUP8}) std::filesystem::remove_all(links.root.host(p));
        // 5000 bytes is more than both limits used below: the read fault at 100 falls inside the
        // file, and the space figure of 1000 is too little for a copy.
        for (const char* p : {LIST5, LIST8, BACKUP5, BACKUP8}) links.root.write(p, std::string(5000, 'x'));
        if (c.setup == kListMissing) std::filesystem::remove(links.root.host(LIST8));
        // Only the long backup is missing. That makes the restore Failed with NoBackup as its
        // reason, whereas a missing five-digit backup gives the result NoBackup itself.
        if (c.setup == kBackupMissing) std::filesystem::remove(links.root.host(BACKUP8));
        if (c.setup == kUnreadable) plat_fs_fail_reads_at(BACKUP8, 100);
        if (c.setup == kDiskFull) plat_mount_set_space("/mnt/vod_tolm", 1000, 100000000);
        if (c.setup == kNoDataDir) std::filesystem::rename(data, data + "_away");
        ListCopyWhy why = ListCopyWhy::None;
        EXPECT_EQ(c.backup ? song_lists_backup(&why) : song_lists_restore(&why), ListCopy::Failed);
        EXPECT_EQ(why, c.why);
        // The page: the word, and the reason under it, white on red.
        g_SongData = room.data();
        shots_clear();
        // Second run under the same fault: the direct call gave the reason to the caller, this one
        // puts it on the screen.
        c.backup ? Backup_SongTxt() : Resume_SongTxt();
        ASSERT_FALSE(shots().empty());
        const TvShot& shown = shots().back();
        // The text takes 24 pixels a byte, centred on x = 330, and the counted area is 12 pixels
        // wider on either side. For 14 bytes it is drawn from 162 to 498 and counted from 150 to
        // 510.
        const int n = (int)strlen(c.line), x0 = 318 - 12 * n, x1 = 342 + 12 * n;
        const int got = shown.count(x0, 265, x1, 315, whitish);
        MTBox(80, 265, 640, 315, kPanel);
        show_str48(330 - 12 * n, 265, 0xFFFFFFFFu, 0xFF000000u, c.line);
        EXPECT_GT(got, 100);
        EXPECT_EQ(got, count(x0, 265, x1, 315, whitish));
        // One reason is enough to picture the page in the other UI languages; the disk is still
        // full, so Resume_SongTxt fails the same way each time.
        if (c.setup == kDiskFull && !c.backup) {
            snapshot("song_lists_restore_disk_full.png", shown.px.data());
            for (const char language : {'1', '2'}) {
                if (language == '1') traditional_fonts();
                ui_language(language);
                shots_clear();
                Resume_SongTxt();
                ASSERT_FALSE(shots().empty());
                snapshot(language == '1' ? "song_lists_restore_disk_full_cht.png" : "song_lists_restore_disk_full_en.png",
                         shots().back().px.data());
            }
            // The cases that follow compare against the texts of language '0'.
            ui_language('0');
        }
        // The space figure and the read fault are held outside the test, so they would spoil the
        // next case's files if they stayed.
        plat_mount_clear_space();
        plat_fs_clear_read_faults();
        // Renaming onto a directory that holds files throws, so this step also fails if the copies
        // had made the data directory anew and written into it.
        if (c.setup == kNoDataDir) std::filesystem::rename(data + "_away", data);
    }
    g_SongData = table.data();
    g_local_song_cnt = 2;
}
}  // namespace
