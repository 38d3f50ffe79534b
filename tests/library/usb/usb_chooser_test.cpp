// The USB directory chooser: the drives offered, the names shown, walking in and out with the
// remote, the cursor keys, [Start] with and without a list file, and the no-USB message.
#include <algorithm>
#include <functional>

#include "library/record/batch_tv_rig.h"
#include "tv_ui/text_convert.h"
#include "support/typed_keys.h"

namespace {
constexpr uint8_t ENTER = 'Q', BACK_KEY = '@', START_KEY = 'Y', UP = 68, DOWN = 29, PAGE_UP = 23, PAGE_DOWN = 20;

// Steps of a session: each runs when the chooser waits for a key and gives the key to press;
// it can look at the chooser first.
std::deque<std::function<uint8_t()>> g_steps;

// Runs whenever the platform clock sleeps and supplies a key if none is waiting, so keys go in one
// at a time. The step leaves the queue before it is called, since it may push another to the
// front; popping afterwards would drop the new step and leave the spent one.
void step_hook(uint64_t) {
    if (!remote_key_waiting() && !g_steps.empty()) {
        const std::function<uint8_t()> step = std::move(g_steps.front());
        g_steps.pop_front();
        type_remote_key(step());
    }
}

// Compares full paths, because shown names may be cut or converted; -1 means the path is not among
// the entries now listed.
int index_of(const std::string& path) {
    for (int i = 0; i < usb_dirlist_total_count; i++)
        if (path == USB_LIST_DIR[i].file_path) return i;
    return -1;
}

// A step that moves the cursor down to path's entry (one key a step) and then presses key.
std::function<uint8_t()> press_on(const std::string& path, uint8_t key) {
    // Path and key are captured by value because the step runs after this call has returned. With
    // the cursor at 0 and the target at 2 it gives DOWN, DOWN, key, queuing itself again each
    // time. A path that is not listed gets the key at once, which keeps the step from repeating
    // for ever.
    return [path, key]() -> uint8_t {
        if (index_of(path) == usb_dirlist_curIndex || index_of(path) < 0) return key;
        g_steps.push_front(press_on(path, key));
        return DOWN;
    };
}

// A step that notes the cursor and presses key.
std::function<uint8_t()> note_cursor(int* at, uint8_t key) {
    return [at, key] {
        *at = usb_dirlist_curIndex;
        return key;
    };
}

class UsbChooser : public BatchTvRig {
protected:
    void SetUp() override {
        BatchTvRig::SetUp();
        InitUCS2Conversion();  // as start-up does
        plat_clock_set_sleep_hook(step_hook);
    }
    void TearDown() override {
        // Steps may hold references to locals of the test body, which has ended by now, and the
        // queue is global, so leftovers must not reach the next test.
        g_steps.clear();
        BatchTvRig::TearDown();
    }
    void dirs(const std::vector<std::string>& paths) const {
        for (const std::string& p : paths) std::filesystem::create_directories(root().host(p));
    }
    // Sorted, because a directory is read in no fixed order; the expected names must be sorted the
    // same way.
    static std::vector<std::string> shown() {
        std::vector<std::string> v;
        for (int i = 0; i < usb_dirlist_total_count; i++) v.push_back(USB_LIST_DIR[i].file_name);
        std::sort(v.begin(), v.end());
        return v;
    }
    static void list(const char* dir) {
        char path[256];
        snprintf(path, sizeof path, "%s", dir);
        USBSong_Get_DirList(path);
    }
};

TEST_F(UsbChooser, TheTopLevelOffersDrivesThatHoldNoSongs) {
    // Drive 2 a song drive, drive 3 a stick, drive 4 a stick being recorded to.
    root().write("/mnt/net2/vod_tolm/song_vexo.txt", "");
    dirs({"/mnt/net2/song", "/mnt/net3/a", "/mnt/net4"});
    drives(4);
    // The number shown counts the entries offered, not the drives: /mnt/net4 is disk 2, but
    // becomes disk 1 once now_get_up_hdd_no takes drive 3 out. Drive 2 has both the list file and
    // the song directory, so it appears in neither case.
    const struct {
        const char* name;
        int recording;
        std::vector<std::pair<std::string, std::string>> entries;
    } cases[] = {
        {"no recording", 0, {{"*:USB disk 1", "/mnt/net3"}, {"*:USB disk 2", "/mnt/net4"}}},
        {"drive 3 written to", 3, {{"*:USB disk 1", "/mnt/net4"}}},
    };
    for (const auto& c : cases) {
        now_get_up_hdd_no = c.recording;
        list("/mnt");
        ASSERT_EQ(usb_dirlist_total_count, (int)c.entries.size()) << c.name;
        for (size_t i = 0; i < c.entries.size(); i++) {
            EXPECT_STREQ(USB_LIST_DIR[i].file_name, c.entries[i].first.c_str()) << c.name;
            EXPECT_STREQ(USB_LIST_DIR[i].file_path, c.entries[i].second.c_str()) << c.name;
        }
    }
}

// A name of 16 bytes stays whole and gets its slash, while one of 20 becomes 14 letters and two
// dots. Where byte 14 is the first half of a two-byte character, both halves stay and one dot
// follows: 13 + 2 + 1 = 16.
TEST_F(UsbChooser, NamesAreShownWithASlashOrCutWithDots) {
    drives(3);
    dirs({"/mnt/net3/short", "/mnt/net3/abcdefghijklmnop", "/mnt/net3/abcdefghijklmnopqrst",
          "/mnt/net3/abcdefghijklm\xC4\xE3xyz"});
    root().write("/mnt/net3/file.txt", "not a directory");
    list("/mnt/net3");
    std::vector<std::string> expected = {
        "abcdefghijklm\xC4\xE3.",  // a two-byte character is not split
        "abcdefghijklmn..",
        "abcdefghijklmnop/",
        "short/",
    };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown(), expected);
    EXPECT_GE(index_of("/mnt/net3/abcdefghijklmnopqrst"), 0) << "the path keeps the whole name";
    EXPECT_EQ(add_song_usb_ntfs_flag, 0);
}

// Each character here takes three bytes in UTF-8 and two in GBK. The shown name is converted, but
// file_path keeps the bytes used on the stick, and the second listing is made with them.
TEST_F(UsbChooser, AnNtfsStickShowsItsRootNamesInGbk) {
    // The fuseblk row for /mnt/net3 marks the stick as NTFS, so it must be in place before the
    // listing.
    root().write("/etc/mtab", "/dev/sda1 /mnt/net1 ext3 rw 0 0\n/dev/sdc1 /mnt/net3 fuseblk rw 0 0\n");
    drives(3);
    const std::string songs_utf8 = "\xE6\xAD\x8C\xE6\x9B\xB2", new_utf8 = "\xE6\x96\xB0\xE6\xAD\x8C";
    dirs({"/mnt/net3/" + songs_utf8 + "/" + new_utf8});
    list("/mnt/net3");
    ASSERT_EQ(usb_dirlist_total_count, 1);
    EXPECT_STREQ(USB_LIST_DIR[0].file_name, "\xB8\xE8\xC7\xFA/");
    EXPECT_EQ(USB_LIST_DIR[0].file_path, "/mnt/net3/" + songs_utf8);
    EXPECT_EQ(add_song_usb_ntfs_flag, 1);
    list(("/mnt/net3/" + songs_utf8).c_str());
    ASSERT_EQ(usb_dirlist_total_count, 1);
    EXPECT_EQ(std::string(USB_LIST_DIR[0].file_name), new_utf8 + "/") << "one level deeper unconverted";
}

TEST_F(UsbChooser, EnterAndBackWalkTheStickAndLeave) {
    dirs({"/mnt/net3", "/mnt/net4/aaa", "/mnt/net4/songs/inner", "/mnt/net4/zzz"});
    drives(4);
    int songs_at = -1, back_in_root = -1, back_at_top = -1;
    // The walk goes from /mnt to net4 to songs and back the same way; the third BACK_KEY, pressed
    // at the top, leaves the chooser. Drives 2, 3 and 4 stand at 0, 1 and 2, so reaching net4
    // takes two DOWN.
    g_steps = {
        press_on("/mnt/net4", ENTER),
        [&] {
            songs_at = index_of("/mnt/net4/songs");
            return (uint8_t)0;
        },
        press_on("/mnt/net4/songs", ENTER),
        [] { return BACK_KEY; },
        note_cursor(&back_in_root, BACK_KEY),
        note_cursor(&back_at_top, BACK_KEY),
    };
    Proc_USBAddSong();
    // Without this check two values still at -1 would compare equal and pass.
    ASSERT_GE(songs_at, 0);
    EXPECT_EQ(back_in_root, songs_at) << "the cursor on songs";
    EXPECT_EQ(back_at_top, 2) << "the cursor on *:DISC2 (drives 2 to 4 are sticks)";
    EXPECT_TRUE(g_steps.empty());
    EXPECT_EQ(usb_AddDel_flag, -1);
    EXPECT_EQ(usb_dirlist_total_count, 0);
    EXPECT_EQ(SetupPageFlag, 2) << "the add and delete page again";
}

TEST_F(UsbChooser, CursorKeysWrapAndPage) {
    // In a list of eight a page is six entries: 7 goes up to 1, 1 goes down to 7, and 5 + 6 = 11
    // wraps to 3. PAGE_UP from the first entry is the exception, landing on the last one, 7, and
    // not on 2.
    const struct {
        uint8_t key;
        int from, to;
    } cases[] = {
        {PAGE_UP, 0, 7}, {PAGE_DOWN, 5, 3}, {PAGE_UP, 7, 1}, {PAGE_DOWN, 1, 7},
        {UP, 0, 7},      {DOWN, 7, 0},      {UP, 4, 3},      {DOWN, 4, 5},
    };
    for (const auto& c : cases) {
        memset(USB_LIST_DIR, 0, sizeof USB_LIST_DIR);
        for (int i = 0; i < 8; i++) snprintf(USB_LIST_DIR[i].file_name, sizeof USB_LIST_DIR[i].file_name, "d%d/", i);
        usb_dirlist_total_count = 8;
        usb_dirlist_curIndex = c.from;
        int seen = -1;
        // The first step sends the key under test; the second reads where it led and sends
        // BACK_KEY to end the call. If the second never ran, seen would stay -1 and match no case.
        g_steps = {[&] { return c.key; },
                   [&] {
                       seen = usb_dirlist_curIndex;
                       return BACK_KEY;
                   }};
        USBSong_Key_response();
        EXPECT_EQ(seen, c.to) << "key " << (int)c.key << " from " << c.from;
    }
}

TEST_F(UsbChooser, StartWithoutAListStaysAndWithOneRunsTheBatch) {
    dirs({"/mnt/net3/empty"});
    drives(3);
    catalogue_of({"00012345"});
    file(media_path(1, "00012345", "mpg"), 10);
    root().write("/mnt/net3/list/del_song_8.txt", "00012345\r\n");
    std::string started_in;
    // [Start] on empty is refused and the chooser keeps running. The third step ends with 0, none
    // of the keys above, so the cursor rests on list while the fourth reads usb_chooser_dir()
    // before starting.
    g_steps = {
        press_on("/mnt/net3", ENTER),
        press_on("/mnt/net3/empty", START_KEY),
        press_on("/mnt/net3/list", 0),
        [&] {
            started_in = usb_chooser_dir();
            return START_KEY;
        },
        [] { return ENTER; },  // the deletion's question
    };
    CaptureFd err(2);
    Proc_USBDelSong();
    const std::string log = err.finish();
    // The next search begins at this position, so the deletion counts only if it was logged after
    // the refusal.
    const size_t refused = log.find("Open USB Songlist fail,Check...");
    EXPECT_NE(refused, std::string::npos);
    EXPECT_NE(log.find("Del Success:1 EA", refused), std::string::npos) << "the chooser stayed for the next [Start]";
    EXPECT_EQ(started_in, "/mnt/net3/list");
    EXPECT_FALSE(root().exists(media_path(1, "00012345", "mpg"))) << "deleted by the list";
    EXPECT_EQ(usb_AddDel_flag, -1);
    EXPECT_EQ(usb_dirlist_total_count, 0);
}

// [Start] after [Enter] into a folder runs the list where it is: the cursor's folder first, else
// the folder the page shows, whether or not it holds folders of its own; neither: refused.
TEST_F(UsbChooser, StartInsideAFolderRunsTheListThere) {
    const struct {
        const char* name;
        std::vector<std::string> lists;  // folders holding a deletion list
        std::vector<std::string> dirs;
        const char* ran_in;  // "" refused
    } cases[] = {
        {"a folder without folders", {"/mnt/net3/songs"}, {}, "/mnt/net3/songs"},
        {"the cursor on a folder without a list", {"/mnt/net3/songs"}, {"/mnt/net3/songs/old"}, "/mnt/net3/songs"},
        {"the cursor's folder holds one too", {"/mnt/net3/songs", "/mnt/net3/songs/old"}, {}, "/mnt/net3/songs/old"},
        {"no list in either", {}, {"/mnt/net3/songs/old"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(root().host("/mnt/net3"));
        dirs({"/mnt/net3/songs"});
        dirs(c.dirs);
        for (const std::string& d : c.lists) root().write(d + "/del_song_8.txt", "00054321\r\n");
        drives(3);
        // After [Start]: the result page's [Back]; a chooser that stays is left with two more.
        g_steps = {press_on("/mnt/net3", ENTER), press_on("/mnt/net3/songs", ENTER), [] { return START_KEY; },
                   [] { return BACK_KEY; }, [] { return BACK_KEY; }, [] { return BACK_KEY; }};
        CaptureFd err(2);
        Proc_USBDelSong();
        const std::string log = err.finish();
        // When the list ran, steps can remain in the queue and a key may still be waiting; either
        // would steer the next case's chooser.
        g_steps.clear();
        vexo_uart_drop_keys();
        if (c.ran_in[0] == '\0') {
            EXPECT_NE(log.find("Open USB Songlist fail,Check..."), std::string::npos);
            EXPECT_EQ(log.find("source_path:"), std::string::npos);
        } else {
            EXPECT_NE(log.find(std::string("source_path:") + c.ran_in + "/del_song_8.txt,"), std::string::npos) << log;
            EXPECT_EQ(log.find("Open USB Songlist fail,Check..."), std::string::npos);
        }
        EXPECT_EQ(usb_AddDel_flag, -1);
    }
}

TEST_F(UsbChooser, NoUsbDiskIsSaidInTwoSteps) {
    CaptureFd err(2);
    // Time is taken from the platform clock, by which the two messages must together last exactly
    // 1000 ms.
    const uint64_t start = plat_clock_ms();
    Show_NoUSB_Msg();
    const std::string log = err.finish();
    const size_t first = log.find("(115,226) No found USB Device");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(log.find("(125,226) USB plug in ?", first), std::string::npos);
    EXPECT_EQ(plat_clock_ms() - start, 1000u);
}
}  // namespace
