// Deleting songs picked in the TV song lists and the deletion history: the menu's reset of the
// marks, the space count, the deletion of the media, the export of the deletion lists to a USB
// disk, the strike-out and no-list notices, and the history pages. Drives 1 and 2 are song
// drives, drive 3 a USB disk; the clock is manual and modal waits are answered from a queue.
#include <deque>
#include <filesystem>
#include <functional>

#include "core/catalogue/song_data.h"
#include "core/vexo_uart.h"
#include "library/delete/delete_pages.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_mount.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/list_keys_rig.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/tv_osd.h"
#include "support/typed_keys.h"

namespace fs = std::filesystem;

namespace {
// The tests send it wherever a page asks for confirmation: to start the deletion, to replace a
// list already on the stick, to export the shown history and to clear it. Appending to a list is
// answered with OK instead.
constexpr uint8_t START = 'Y';
constexpr uint32_t RED_PIXEL = 0xFFFF0000u;

// Keys the modal waits will read, one a poll; and a look at the OSD whenever a one-second
// notice starts.
std::deque<uint8_t> g_answers;
// Empty unless a test watches notices; answer_hook tests it before the call, since calling an
// empty std::function throws.
std::function<void()> g_on_notice;

// Installed as the clock's sleep hook, so it runs inside the waits of the code under test. A test
// therefore queues its answers before it calls a page and never has to interleave with it. The
// watcher runs before a key is handed over, so it sees the screen of the notice and not the effect
// of the next key.
void answer_hook(uint64_t us) {
    // The argument is in microseconds: 1000000 is one second. The shorter sleeps between key polls
    // stay below it and are not taken for notices.
    if (us >= 1000000 && g_on_notice) g_on_notice();
    // A key is handed over only when the previous one has been taken. That keeps the answers in
    // order, and it leaves at most one of them outside the queue, which unread() relies on.
    if (!remote_key_waiting() && !g_answers.empty()) {
        type_remote_key(g_answers.front());
        g_answers.pop_front();
    }
}

// Adds to the key rig a scripted remote, three mounted drives and helpers for media files and
// pixels. The pages keep their state in globals, so tests that loop over cases clear the songs and
// set the flags again for each case.
class ListDelete : public ListKeysRig {
protected:
    // The base comes first because the file root is used right after it. Drives 1 and 2 get a song
    // list and a song folder, while drive 3 gets a bare folder, which is what lets the export
    // choose it. The drive count is set last, when all the folders exist.
    void SetUp() override {
        ListKeysRig::SetUp();
        g_SetupFlag = 2;
        plat_clock_set_sleep_hook(answer_hook);
        // Drive 2 holds songs (its list and song tree); drive 3 is the stick.
        root().write("/mnt/net1/vod_tolm/song_vexo.txt", "");
        root().write("/mnt/net2/vod_tolm/song_vexo.txt", "");
        fs::create_directories(root().host("/mnt/net1/song"));
        fs::create_directories(root().host("/mnt/net2/song"));
        fs::create_directories(root().host("/mnt/net3"));
        drives(3);
    }
    // The hook, the queue and the watcher are globals that outlive the fixture. A key left over
    // here would answer the first wait of the next test, so the serial input is emptied as well.
    void TearDown() override {
        plat_clock_set_sleep_hook(nullptr);
        g_answers.clear();
        g_on_notice = nullptr;
        vexo_uart_drop_keys();
        ListKeysRig::TearDown();
    }
    const TestRoot& root() const { return links.root; }
    // The number goes into the file before Get_MountCount is called, so a test can take the stick
    // away with drives(2) while the folder of drive 3 still exists.
    void drives(int n) {
        root().write("/tmp/mount_count", std::to_string(n));
        Get_MountCount(0);
    }
    // The pixels lie row by row, 720 to a row: (81, 336) is element 336 * 720 + 81 = 242001.
    static uint32_t osd(int x, int y) { return osd_tv_pixels().pixels[y * 720 + x]; }
    // Songs with the given marks; numbers of eight digits replace the rig's where given.
    void catalogue(const std::vector<std::pair<std::string, unsigned char>>& rows) {
        // Rows are appended to what the rig already holds, so a loop over cases has to clear songs
        // and song_strokes first. An empty number keeps the one the rig gave; any other must have
        // at least eight characters, because eight bytes are copied without a terminator.
        for (const auto& [no, m] : rows) {
            add_song(SongSpec{.delete_state = m});
            if (!no.empty()) memcpy(songs.back().SongNo, no.data(), 8);
        }
        // Called once after the last row, since the numbers are still being patched in the loop
        // above.
        install();
    }
    // The high nibble holds the deletion tool's state: 0x10 is picked, 0x30 deleted, 0x50 taken
    // out of the pick again. The low nibble belongs to the catalogue. The cast keeps values such
    // as 0xC0 from comparing as negative, whatever the signedness of the stored byte.
    static unsigned char mark(int i) { return (unsigned char)g_SongData[i].Reserved[1]; }
    // A count line's text as the UI's table formats it.
    static std::string shown(const char* format, unsigned value) {
        char text[100];
        snprintf(text, sizeof text, format, value);
        return text;
    }
    // Answers not read: those still queued and one handed to the serial input but not taken.
    static size_t unread() { return g_answers.size() + (remote_key_waiting() ? 1 : 0); }
    // The path comes back without a suffix. media() and has() both build on it, so a test creates
    // and looks up files at the place the program itself derives from the number.
    static std::string path_of(int drive, const char* no) {
        char p[SONG_PATH_MAX];
        EXPECT_EQ(get_song_path_by_no(drive, no, p), 0);
        return p;
    }
    // A media file of the size given (sparse) at the song's path plus suffix.
    void media(int drive, const char* no, const std::string& suffix, uintmax_t bytes = 10) {
        const std::string host = root().host(path_of(drive, no) + suffix);
        fs::create_directories(fs::path(host).parent_path());
        FILE* f = fopen(host.c_str(), "wb");
        // A failed ASSERT leaves only this helper, not the calling test, which goes on and reports
        // its own failures too.
        ASSERT_NE(f, nullptr);
        fclose(f);
        // Sets the length without writing data, so cases of several megabytes stay cheap.
        fs::resize_file(host, bytes);
    }
    // The suffix is matched as written, case included: ".MKV" and ".mkv" are different files on a
    // case-sensitive disk.
    bool has(int drive, const char* no, const std::string& suffix) const {
        return root().exists(path_of(drive, no) + suffix);
    }
    // The colours at (x, y) of every one-second notice that runs while f does.
    std::vector<uint32_t> notices_at(int x, int y, const std::function<void()>& f) {
        // The result has one colour per sleep of a second or longer, so its size also tells how
        // many notices ran. The watcher refers to this local vector and must be taken off before
        // the function returns.
        std::vector<uint32_t> seen;
        g_on_notice = [&] { seen.push_back(osd(x, y)); };
        f();
        g_on_notice = nullptr;
        return seen;
    }
};

// The state left by an earlier visit is set to values that differ from the expected ones, so a
// reset that does nothing would show.
TEST_F(ListDelete, TheMenuClearsTheMarksAndTheLeftoverExport) {
    catalogue({{"", 0x35}, {"", 0x3F}, {"", 0x10}, {"", 0x0A}, {"", 0xC0}});
    root().write("/mnt/net1/vod_tolm/del_song_8.txt", "12345678\r\n");
    root().write("/mnt/net1/vod_tolm/del_song.txt", "12345\r\n");
    delete_list_select = 7;
    new_delete_flag = 4;
    new_delete_process = 1;
    MTDelete_Show_Menu();
    // The high nibble is cleared and the low one kept: 0x35 becomes 0x05, 0xC0 becomes 0x00, and
    // 0x0A has nothing to lose.
    const unsigned char after[] = {0x05, 0x0F, 0x00, 0x0A, 0x00};
    for (int i = 0; i < 5; i++) EXPECT_EQ(mark(i), after[i]) << i;
    EXPECT_EQ(SetupPageFlag, 35);
    EXPECT_EQ(new_delete_method, 1);
    EXPECT_EQ(delete_list_select, 0);
    EXPECT_EQ(new_delete_flag, 0);
    EXPECT_EQ(new_delete_process, 0);
    EXPECT_FALSE(root().exists("/mnt/net1/vod_tolm/del_song_8.txt"));
    EXPECT_FALSE(root().exists("/mnt/net1/vod_tolm/del_song.txt"));
}

// Each case is one song with a few files. The sum is in whole megabytes rounded down: 2 MB + 5
// bytes gives 2, one and a half gives 1, one byte under a megabyte gives 0. With both .avi (5 MB)
// and .dat (3 MB) present the result is 3, so the order of suffixes decides and the sizes are not
// added.
TEST_F(ListDelete, TheSpaceCountsTheFirstSuffixFoundOfEachPickedSong) {
    constexpr uintmax_t MB = 1u << 20;
    const struct {
        const char* name;
        unsigned char mark;
        std::vector<std::tuple<int, const char*, uintmax_t>> files;  // drive, suffix, bytes
        uint32_t megabytes;
    } cases[] = {
        {"first suffix of the order wins, not the larger", 0x10, {{1, ".avi", 5 * MB}, {1, ".dat", 3 * MB}}, 3},
        {"upper-case suffix of its own", 0x10, {{1, ".MKV", 2 * MB + 5}}, 2},
        {"found on drive 2 only", 0x10, {{2, ".mp4", MB + MB / 2}}, 1},
        {"a drive before another wins", 0x10, {{2, ".mpg", 9 * MB}, {1, ".avc", 4 * MB}}, 4},
        {"a suffix outside the count adds nothing", 0x10, {{1, ".flac", 8 * MB}}, 0},
        {"under a megabyte adds nothing", 0x10, {{1, ".mpg", MB - 1}}, 0},
        {"deleted already: not counted", 0x30, {{1, ".mpg", 6 * MB}}, 0},
        {"never picked", 0x00, {{1, ".mpg", 6 * MB}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        songs.clear();
        song_strokes.clear();
        // The song has the same number in each case, so a file left from the case before would be
        // found first or counted in its place.
        fs::remove_all(root().host("/mnt/net1/song"));
        fs::remove_all(root().host("/mnt/net2/song"));
        catalogue({{"", c.mark}});
        for (const auto& [drive, suffix, bytes] : c.files) media(drive, "00010000", suffix, bytes);
        // Zero means the deletion has not run yet, which is what makes the call count the files
        // anew.
        new_delete_process = 0;
        MTDelete_Calculate_Total_Space();
        EXPECT_EQ(delete_total_space, c.megabytes);
        EXPECT_EQ(std::string(CMD), shown(SMARTDELETESONG_MSG[10], c.megabytes));
    }
    // After the deletion the last sum is only shown.
    new_delete_process = 1;
    // No file on the drives adds up to 77, so the text can show it only if the stored sum was used
    // without a new count.
    delete_total_space = 77;
    MTDelete_Calculate_Total_Space();
    EXPECT_EQ(std::string(CMD), shown(SMARTDELETESONG_MSG[8], 77));
}

// Unlike the space count, which stops at the first suffix found, the deletion has to take all
// files of a song. The same files lie on both drives, and the cancelled case runs on the same set
// to show that nothing is touched without Start.
TEST_F(ListDelete, StartDeletesEveryFileOfThePickedSongsOnEveryDrive) {
    const struct {
        const char* name;
        std::deque<uint8_t> answers;
        bool deleted;
    } cases[] = {{"started", {START, BACK}, true}, {"cancelled", {BACK}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        songs.clear();
        song_strokes.clear();
        // The rig numbers songs by position from 00010000. The second row gets its own number, so
        // the rows after it are 00010002 and 00010003.
        catalogue({{"", 0x10}, {"12345678", 0x11}, {"", 0x00}, {"", 0x50}});
        for (int d : {1, 2}) {
            media(d, "00010000", ".mpg");
            // A second file whose name continues after the song number, beside the .mpg: both have
            // to go.
            media(d, "00010000", "_karaoke.flac");
            media(d, "12345678", ".MKV");
            media(d, "00010002", ".mpg");
            media(d, "00010003", ".mpg");
        }
        const std::string list = root().read("/mnt/net1/vod_tolm/song_vexo.txt");
        delete_list_select = 2;
        new_delete_process = 0;
        g_answers = c.answers;
        MTDelete_Execute_List();
        EXPECT_EQ(new_delete_flag, 3);
        EXPECT_EQ(new_delete_process, c.deleted ? 1 : 0);
        for (int d : {1, 2}) {
            EXPECT_EQ(has(d, "00010000", ".mpg"), !c.deleted) << d;
            EXPECT_EQ(has(d, "00010000", "_karaoke.flac"), !c.deleted) << d;
            EXPECT_EQ(has(d, "12345678", ".MKV"), !c.deleted) << d;
            EXPECT_TRUE(has(d, "00010002", ".mpg"));
            EXPECT_TRUE(has(d, "00010003", ".mpg"));  // taken out of the pick again
        }
        // Deletion turns the high nibble from 1 to 3 and leaves the low one alone, so the song
        // marked 0x11 ends as 0x31. After a cancel both picks stand as they were.
        const unsigned char picked = c.deleted ? 0x30 : 0x10;
        EXPECT_EQ(mark(0), picked);
        EXPECT_EQ(mark(1), picked | 0x01);
        EXPECT_EQ(mark(2), 0x00);
        EXPECT_EQ(mark(3), 0x50);
        // The table keeps the rows until the tool is left (the review and export show them).
        EXPECT_EQ(root().read("/mnt/net1/vod_tolm/song_vexo.txt"), list);
        EXPECT_EQ(g_local_song_cnt, 4u);
    }
}

// Start takes the picked songs out of every drive's lists with their files, and writes their
// history (a five-digit song once, an eight-digit one for each drive's list that held it); a
// drive without room for a list's new copy keeps every picked song whole and the page says so.
TEST_F(ListDelete, StartDeletesThePickedSongsWholeOrNotAtAll) {
    // A list record is the number, filler and a line end, in a fixed size: for "10009" and 65 that
    // is 5 + 58 + 2 bytes, for an eight-digit number and 173 it is 8 + 163 + 2. The size must be
    // at least the length of the number plus two, or the number is cut.
    const auto rec = [](const std::string& no, size_t size) {
        std::string r = no;
        r.resize(size - 2, 'r');
        return r + "\r\n";
    };
    const struct {
        const char* name;
        bool full;
    } cases[] = {{"room on every drive", false}, {"drive 2 full", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        songs.clear();
        song_strokes.clear();
        catalogue({{"", 0x10}, {"40000002", 0x10}, {"40000001", 0x00}});
        // The catalogue holds a five-digit number padded with zeros to eight, while the short list
        // has it bare: "00010000" gives "10000".
        const std::string five(g_SongData[0].SongNo + 3, 5);
        for (int d : {1, 2}) {
            const std::string dir = "/mnt/net" + std::to_string(d) + "/vod_tolm/";
            // Each list holds one picked song and one that must survive, so a rewrite that drops
            // too much is noticed as well as one that drops too little.
            root().write(dir + "song_vexo.txt", rec(five, 65) + rec("10009", 65));
            root().write(dir + "song_vexo_8.txt", rec("40000001", 173) + rec("40000002", 173));
            media(d, "40000002", ".mpg");
            media(d, g_SongData[0].SongNo, ".mpg");
        }
        // Both histories start out missing, so the sizes checked below come from this case alone.
        fs::remove(root().host("/mnt/net1/vod_tolm/del_historylist.txt"));
        fs::remove(root().host("/mnt/net1/vod_tolm/del_historylist_8.txt"));
        // Both drives were given the same lists, so drive 2's text serves as the expected one for
        // drive 1 too.
        const std::string before = root().read("/mnt/net2/vod_tolm/song_vexo_8.txt");
        if (c.full) {
            // Without the room a deletion keeps aside (the first case's made it).
            fs::remove(root().host("/mnt/net2/vod_tolm/song_delete_room.dat"));
            // A hundred bytes cannot take the new copy of the long list, which still has one
            // record of 173 bytes. Drive 1 has room, yet its lists and media must stay as well.
            plat_mount_set_space("/mnt/net2", 100, 1ull << 30);
        }
        delete_list_select = 2;
        new_delete_process = 0;
        g_answers = {START, BACK};
        // Descriptor 2 is standard error, where the outcome is logged. The capture is ended before
        // the checks, so their own messages are not swallowed.
        CaptureFd err(2);
        MTDelete_Execute_List();
        const std::string log = err.finish();
        plat_mount_clear_space();
        EXPECT_EQ(new_delete_process, c.full ? 0 : 1);
        for (int d : {1, 2}) {
            const std::string dir = "/mnt/net" + std::to_string(d) + "/vod_tolm/";
            EXPECT_EQ(root().read(dir + "song_vexo_8.txt"), c.full ? before : rec("40000001", 173)) << d;
            EXPECT_EQ(root().read(dir + "song_vexo.txt"), (c.full ? rec(five, 65) : "") + rec("10009", 65)) << d;
            EXPECT_EQ(has(d, "40000002", ".mpg"), c.full) << d;
            EXPECT_EQ(has(d, g_SongData[0].SongNo, ".mpg"), c.full) << d;
        }
        EXPECT_EQ(mark(0), c.full ? 0x10 : 0x30);
        EXPECT_EQ(root().read("/mnt/net1/vod_tolm/del_historylist.txt").size(), c.full ? 0u : 65u);
        // Two equal records are expected, one for each drive whose list held the song. A history
        // that was not written reads as an empty string.
        EXPECT_EQ(root().read("/mnt/net1/vod_tolm/del_historylist_8.txt"),
                  c.full ? "" : rec("40000002", 173) + rec("40000002", 173));
        // The log counts songs, not files: two picked songs with media on two drives are four
        // files but are reported as 2.
        EXPECT_NE(log.find(c.full ? "media of 2 picked songs kept" : "media of 2 picked songs deleted"), std::string::npos)
            << log;
    }
}

// Songs marked 0x10 and 0x30 are exported, those marked 0x00 and 0x50 are not. Eight-digit numbers
// go to one list and five-digit ones, without their padding, to the other. Key answers matter in
// two places: at the question about a list already on the stick, and at the finish text, which
// [Back] closes.
TEST_F(ListDelete, TheExportWritesBothListsToTheFirstDiskWithoutSongs) {
    const struct {
        const char* name;
        std::vector<std::pair<std::string, unsigned char>> rows;
        const char* on_stick_8;  // nullptr: none there before
        const char* on_stick_5;
        std::deque<uint8_t> answers;
        std::string after_8, after_5;
    } cases[] = {
        {"both kinds, a fresh stick", {{"", 0x10}, {"12345678", 0x30}, {"", 0x00}, {"", 0x50}}, nullptr, nullptr,
         {BACK}, "12345678\r\n", "10000\r\n"},
        {"no five-digit song, replaced: the list is emptied", {{"12345678", 0x30}}, nullptr, "99999\r\n",
         {START, BACK}, "12345678\r\n", ""},
        {"no five-digit song, appended: the list is kept", {{"12345678", 0x30}}, "87654321\r\n", "99999\r\n",
         {OK, BACK}, "87654321\r\n12345678\r\n", "99999\r\n"},
        {"a list there, cancelled: nothing sent", {{"12345678", 0x30}}, nullptr, "99999\r\n", {BACK},
         "", "99999\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        songs.clear();
        song_strokes.clear();
        // Emptied and made again, because a list left by the case before would bring up the
        // question in a case meant for a fresh stick.
        fs::remove_all(root().host("/mnt/net3"));
        fs::create_directories(root().host("/mnt/net3"));
        if (c.on_stick_8 != nullptr) root().write("/mnt/net3/del_song_8.txt", c.on_stick_8);
        if (c.on_stick_5 != nullptr) root().write("/mnt/net3/del_song.txt", c.on_stick_5);
        catalogue(c.rows);
        list_output_process = 0;
        new_delete_process = 1;
        g_answers = c.answers;
        MTDelete_Output_List(0);
        EXPECT_EQ(root().read("/mnt/net3/del_song_8.txt"), c.after_8);
        EXPECT_EQ(root().read("/mnt/net3/del_song.txt"), c.after_5);
        EXPECT_FALSE(root().exists("/mnt/net2/del_song_8.txt"));  // drive 2 holds songs
        // The lists must not stay behind on drive 1 either, whether the export went through or was
        // cancelled.
        EXPECT_FALSE(root().exists("/mnt/net1/vod_tolm/del_song_8.txt"));
        EXPECT_FALSE(root().exists("/mnt/net1/vod_tolm/del_song.txt"));
        // [Back] as the first answer has two meanings. With a list on the stick it answers the
        // question and cancels; on a fresh stick no question comes, so it only closes the finish
        // text and the export counts as done.
        const bool sent = c.answers.front() != BACK || c.on_stick_5 == nullptr;
        EXPECT_EQ(list_output_process, sent ? 1 : 0);
        EXPECT_EQ(new_delete_flag, 3);  // back on the process menu
        EXPECT_TRUE(g_answers.empty());
    }
}

// In both cases the export must remain marked as not done and the process menu must return. The
// two notices stand at different places, so each case names a point that is red only while its own
// notice is up.
TEST_F(ListDelete, AnExportThatCannotReachTheStickSaysSo) {
    const struct {
        const char* name;
        int drives;
        bool blocked;  // the stick's list name is taken by a folder: the copy fails
        int notice_x, notice_y;
    } cases[] = {
        {"no stick", 2, false, 81, 336},
        {"the copy fails", 3, true, 153, 201},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        songs.clear();
        song_strokes.clear();
        catalogue({{"12345678", 0x30}});
        drives(c.drives);
        // A folder with something in it cannot be replaced by a file of the same name, so the copy
        // to the stick fails although the stick is there.
        if (c.blocked) fs::create_directories(root().host("/mnt/net3/del_song_8.txt/x"));
        list_output_process = 0;
        new_delete_process = 1;
        new_delete_flag = 3;
        g_answers = {START, BACK};
        vexo_uart_drop_keys();
        const auto seen = notices_at(c.notice_x, c.notice_y, [] { MTDelete_Output_List(0); });
        // One notice exactly; the assertion also guards the access to seen[0] below.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], RED_PIXEL);
        EXPECT_EQ(list_output_process, 0);
        EXPECT_EQ(new_delete_flag, 3);
        EXPECT_FALSE(root().exists("/mnt/net1/vod_tolm/del_song_8.txt"));
        // No question without a stick; the finish text's [Back] was never awaited.
        EXPECT_EQ(unread(), c.blocked ? 1u : 2u);
        // An unread [Back] would otherwise answer the first wait of the next case.
        g_answers.clear();
        vexo_uart_drop_keys();
    }
}

// The three flags put the key handler on the process menu with the deletion already done. There
// '3' must have no effect, while '2' still exports.
TEST_F(ListDelete, AfterTheDeletionTheProcessMenuOnlyExports) {
    catalogue({{"12345678", 0x30}});
    SetupPageFlag = 35;
    new_delete_flag = 3;
    new_delete_process = 1;
    delete_list_select = 1;
    press('3');
    EXPECT_FALSE(root().exists("/mnt/net3/del_song_8.txt"));
    EXPECT_EQ(list_output_process, 0);
    // Closes the finish text of the export; the stick has no list yet, so no question comes before
    // it.
    g_answers = {BACK};
    press('2');
    EXPECT_EQ(root().read("/mnt/net3/del_song_8.txt"), "12345678\r\n");
    EXPECT_EQ(list_output_process, 1);
}

// The bars are 280 columns wide in each layout (197 to 476, 132 to 411); only the start moves. Two
// bars of two rows each are expected, at 209-210 and 216-217.
TEST_F(ListDelete, StrikeOutBarsFollowTheListLayout) {
    const struct {
        uint16_t menu;
        int x1, x2;  // first and last column of the bars
    } cases[] = {{120, 197, 476}, {0, 132, 411}, {300, 132, 411}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        // Painting the panel first removes the bars of the case before, which would otherwise be
        // found beside the new ones.
        MTBox(80, 75, 640, 415, tv_menu::DELETE_PANEL);
        TVMenu = c.menu;
        MTDelete_Show_Double_Line(2);
        for (int y : {209, 210, 216, 217}) {
            // Both end columns are red and the columns just outside them are not, which pins the
            // width exactly.
            EXPECT_EQ(osd(c.x1, y), RED_PIXEL) << y;
            EXPECT_EQ(osd(c.x2, y), RED_PIXEL) << y;
            EXPECT_NE(osd(c.x1 - 1, y), RED_PIXEL) << y;
            EXPECT_NE(osd(c.x2 + 1, y), RED_PIXEL) << y;
        }
        // Rows just above, between and just below the two bars, to fix their height and the gap.
        for (int y : {208, 211, 215, 218}) EXPECT_NE(osd(c.x1 + 10, y), RED_PIXEL) << y;
    }
}

// First the plain case, where the screen under the notice is put back, then two pages with a text
// field, where the typed text is dropped and the field is painted empty.
TEST_F(ListDelete, TheNoListNoticeStandsASecondAndEmptiesTheTextInput) {
    MTBox(80, 75, 640, 415, tv_menu::DELETE_PANEL);
    TVMenu = 0;
    const auto seen = notices_at(443, 239, [] { MTDelete_Show_NoListMsg(1); });
    EXPECT_EQ(seen, std::vector<uint32_t>{RED_PIXEL});
    EXPECT_EQ(osd(443, 239), tv_menu::DELETE_PANEL);  // the screen under it is back
    const struct {
        uint16_t menu;
        int field_x, field_end;
    } pages[] = {{23, 205, 524}, {21, 260, 419}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.menu);
        // Black differs from the panel colour, so a panel-coloured pixel afterwards was painted by
        // the call itself. That shows where the field ends: column 524 is painted and 525 is not.
        MTBox(80, 75, 640, 415, tv_menu::BLACK);
        TVMenu = p.menu;
        // Three typed characters with matching cursor and step, so that each of the three resets
        // below can be seen.
        memcpy(WInput, "abc", 3);
        NInput_Point = 3;
        NStep = 2;
        MTDelete_Show_NoListMsg(0);
        EXPECT_EQ(WInput[0], 0);
        EXPECT_EQ(NInput_Point, 0);
        EXPECT_EQ(NStep, 0);
        EXPECT_EQ(osd(p.field_end, 297), tv_menu::DELETE_PANEL);
        EXPECT_NE(osd(p.field_end + 1, 297), tv_menu::DELETE_PANEL);
    }
}

// Method 1 lists all five songs. Method 2 keeps those with a low nibble of zero: 0x10 and 0x30
// stay in although the tool has marked them, 0x01 and 0x0F drop out.
TEST_F(ListDelete, ListingTwoShowsOnlySongsNeverOrdered) {
    const struct {
        uint8_t method;
        std::vector<int> listed;
    } cases[] = {{1, {10000, 10001, 10002, 10003, 10004}}, {2, {10000, 10002, 10004}}};
    for (const auto& c : cases) {
        SCOPED_TRACE((int)c.method);
        songs.clear();
        song_strokes.clear();
        // The low nibble is the catalogue's order mark; the high one the tool's.
        catalogue({{"", 0x00}, {"", 0x01}, {"", 0x10}, {"", 0x0F}, {"", 0x30}});
        SetupPageFlag = 35;
        new_delete_method = c.method;
        // Ten characters, the name padded with spaces, and the terminator make eleven bytes.
        memcpy(NSinger, "S1        ", 11);
        EXPECT_EQ(build(1, '0', 11), (int)c.listed.size());
        EXPECT_EQ(window((int)c.listed.size()), c.listed);
    }
}

// ---- The history ----
std::string history_record(const std::string& no, size_t size) {
    std::string r = no;
    // Two bytes are left for the line end, so the record has exactly the size given: "11111" gets
    // 58 fillers for 65 bytes.
    r.resize(size - 2, 'n');
    return r + "\r\n";
}

class DeleteHistory : public ListDelete {
protected:
    // An empty text writes nothing and leaves an older file in place, so tests that loop remove
    // both files beforehand.
    void history(const std::string& five, const std::string& eight) {
        if (!five.empty()) root().write("/mnt/net1/vod_tolm/del_historylist.txt", five);
        if (!eight.empty()) root().write("/mnt/net1/vod_tolm/del_historylist_8.txt", eight);
    }
    void four_entries() {
        history(history_record("11111", 65) + history_record("22222", 65),
                history_record("30000001", 173) + history_record("30000002", 173));
    }
};

// Four entries fit on one page. The export from here returns to the menu with new_delete_flag 0,
// whereas the export from the process menu goes back to 3.
TEST_F(DeleteHistory, TheViewListsFiveDigitEntriesFirst) {
    four_entries();
    SetupPageFlag = 35;
    new_delete_flag = 1;
    MTShow_DeleteHistory_List();
    EXPECT_EQ(delete_historylist_count, 4u);
    EXPECT_EQ(new_delete_flag, 5);
    EXPECT_EQ(SongTPage, 1);
    EXPECT_EQ(window(4), (std::vector<int>{11111, 22222, 30000001, 30000002}));
    // [Start] exports the history.
    g_answers = {BACK};
    press(START);
    EXPECT_EQ(root().read("/mnt/net3/del_song_8.txt"), "30000001\r\n30000002\r\n");
    EXPECT_EQ(root().read("/mnt/net3/del_song.txt"), "11111\r\n22222\r\n");
    EXPECT_EQ(new_delete_flag, 0);  // the export returns to the menu
    EXPECT_EQ(SetupPageFlag, 35);
}

// A long history pages through windows of 96 entries: page 17 shows the entries from the 97th
// on, taken from either file or both; paging wraps at both ends.
TEST_F(DeleteHistory, PagesPastTheNinetySixthEntryReadTheNextWindow) {
    constexpr uint8_t NEXT_PAGE = 20, PREVIOUS_PAGE = 23;
    const struct {
        int five, eight;
        std::vector<int> page17;
    } cases[] = {
        {100, 10, {10096, 10097, 10098, 10099, 30000001, 30000002}},
        {50, 60, {30000047, 30000048, 30000049, 30000050, 30000051, 30000052}},
        {0, 110, {30000097, 30000098, 30000099, 30000100, 30000101, 30000102}},
        {110, 0, {10096, 10097, 10098, 10099, 10100, 10101}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.five << " + " << c.eight);
        // The numbers page p should show: five-digit entries first.
        const auto expected = [&](int p) {
            // Entry k, counted from zero, is in the five-digit file while k < c.five and after
            // that in the long one. With 50 + 60 entries page 16 starts at k = 96, which is
            // 30000001 + 96 - 50 = 30000047.
            std::vector<int> v;
            for (int k = p * 6; k < p * 6 + 6 && k < c.five + c.eight; k++)
                v.push_back(k < c.five ? 10000 + k : 30000001 + k - c.five);
            return v;
        };
        // The numbers of the rows on the page shown.
        const auto shown_page = [] {
            std::vector<int> v;
            // Only the current window is loaded, so the page's first row is counted from the
            // window's start: page 18 in window 1 is 18 * 6 - 96 = row 12. If page and window ever
            // disagree, the bounds in the loop yield a short or empty page, which fails the
            // comparison, and not a read outside the list.
            const int first = SongNPage * TV_LIST_PAGE - SongAPage * TV_LIST_WINDOW;
            for (int r = first; r >= 0 && r < first + TV_LIST_PAGE && r < SongListCount; r++)
                v.push_back(std::stoi(std::string(g_SongList[r].SongNo, 8)));
            return v;
        };
        fs::remove(root().host("/mnt/net1/vod_tolm/del_historylist.txt"));
        fs::remove(root().host("/mnt/net1/vod_tolm/del_historylist_8.txt"));
        std::string five, eight;
        // Numbers run on without gaps, so a number read from the screen gives the entry's position
        // in its file.
        for (int i = 0; i < c.five; i++) five += history_record(std::to_string(10000 + i), 65);
        for (int i = 0; i < c.eight; i++) eight += history_record(std::to_string(30000001 + i), 173);
        history(five, eight);
        SetupPageFlag = 35;
        new_delete_flag = 1;
        MTShow_DeleteHistory_List();
        ASSERT_EQ(delete_historylist_count, 110u);
        // 110 entries at six a page are 18 full pages and one with two entries.
        EXPECT_EQ(SongTPage, 19);
        // Sixteen steps of six entries pass the first 96 and cross into the second window.
        for (int i = 0; i < 16; i++) press(NEXT_PAGE);
        EXPECT_EQ(SongNPage, 16);
        EXPECT_EQ(SongAPage, 1);
        EXPECT_EQ(shown_page(), c.page17);
        // The same page against the formula; with the written-out list above, this also checks the
        // formula that the other pages depend on.
        EXPECT_EQ(shown_page(), expected(16));
        press(NEXT_PAGE);
        press(NEXT_PAGE);
        EXPECT_EQ(SongNPage, 18);
        EXPECT_EQ(shown_page(), expected(18));  // two entries
        press(NEXT_PAGE);  // wraps to the first page and window
        EXPECT_EQ(SongNPage, 0);
        EXPECT_EQ(SongAPage, 0);
        EXPECT_EQ(shown_page(), expected(0));
        press(PREVIOUS_PAGE);  // and back to the last
        EXPECT_EQ(SongNPage, 18);
        EXPECT_EQ(shown_page(), expected(18));
        for (int i = 0; i < 3; i++) press(PREVIOUS_PAGE);  // back into the first window
        // Three pages back from 18 is 15, the last page of the first window, with entries 90 to
        // 95: that window has to be read again.
        EXPECT_EQ(SongNPage, 15);
        EXPECT_EQ(SongAPage, 0);
        EXPECT_EQ(shown_page(), expected(15));
    }
}

// A record counts only when it is complete: 64 of 65 bytes, or 172 of 173, is still an empty
// history. The view and the clearing page must both behave this way.
TEST_F(DeleteHistory, AnEmptyHistoryShowsNullListUntilBack) {
    const struct {
        const char* name;
        std::string five, eight;
    } cases[] = {
        {"both missing", "", ""},
        {"a partial record only", std::string(64, '1'), ""},
        {"a partial long record only", "", std::string(172, '1')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(root().host("/mnt/net1/vod_tolm/del_historylist.txt"));
        fs::remove(root().host("/mnt/net1/vod_tolm/del_historylist_8.txt"));
        history(c.five, c.eight);
        for (auto page : {MTShow_DeleteHistory_List, MTClean_DeleteHistory_List}) {
            // Set again for each page, because the page before it left new_delete_flag at 0.
            SetupPageFlag = 35;
            new_delete_flag = 1;
            g_answers = {'1', BACK};  // only [Back] ends the wait
            page();
            EXPECT_TRUE(g_answers.empty());
            EXPECT_EQ(new_delete_flag, 0);
            EXPECT_EQ(SetupPageFlag, 35);
        }
        // The clearing page has run on it too, and the incomplete record must still be there.
        EXPECT_EQ(root().read("/mnt/net1/vod_tolm/del_historylist.txt"), c.five);
    }
}

// The notice of success is due only when both files are gone. If one cannot be removed the other
// is still deleted, but no notice may appear.
TEST_F(DeleteHistory, ClearingRemovesBothFilesOnlyOnStart) {
    const struct {
        const char* name;
        uint8_t answer;
        bool blocked;  // the long history is a folder that cannot be removed
        bool five_left, eight_left;
        size_t notices;
    } cases[] = {
        {"start", START, false, false, false, 1},
        {"back", BACK, false, true, true, 0},
        {"start, one file stays", START, true, false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all, since the name may be a folder with content from a blocked case, which a
        // plain remove would refuse.
        fs::remove_all(root().host("/mnt/net1/vod_tolm/del_historylist_8.txt"));
        four_entries();
        if (c.blocked) {
            fs::remove(root().host("/mnt/net1/vod_tolm/del_historylist_8.txt"));
            // The folder inside makes the removal fail, as a directory that is not empty cannot be
            // deleted by a simple remove.
            fs::create_directories(root().host("/mnt/net1/vod_tolm/del_historylist_8.txt/x"));
        }
        g_answers = {c.answer};
        const auto seen = notices_at(300, 238, [] { MTClean_DeleteHistory_List(); });
        EXPECT_EQ(seen.size(), c.notices);
        for (uint32_t s : seen) EXPECT_EQ(s, RED_PIXEL);
        EXPECT_EQ(root().exists("/mnt/net1/vod_tolm/del_historylist.txt"), c.five_left);
        EXPECT_EQ(root().exists("/mnt/net1/vod_tolm/del_historylist_8.txt"), c.eight_left);
        EXPECT_EQ(SetupPageFlag, 35);
    }
}
}  // namespace
