// The touch-screen USB browser: opening on the disk list, pages, the icons' filters and modes,
// entering directories, the play-list selection, leaving; the USB disk found panel; and the main
// page's watch that opens the browser when a stick is plugged.
#include "library/usb/usb_page_rig.h"

#include <algorithm>
#include <cstring>

#include <set>

namespace {
using namespace skin::usb;

// The helpers read usb_data and stu_vga_usb directly, so they work only while the browser is open:
// both pointers are null again once it has left for the main page. Tests put their drives and
// files in place first and then open the browser through the rig.
class UsbBrowser : public UsbPages {
protected:
    // Drive 2 a stick with n videos in its root (and the settings of a fresh machine).
    void stick_with_videos(int n) {
        // Drive 2 is the first one the disk list shows. With drives(1) there is no disk to list,
        // and the browser leaves.
        drives(2);
        // Numbering from 100 keeps the names equally long, so order by name is also order by
        // number: 13 files are v100.avi to v112.avi.
        for (int i = 0; i < n; i++) file("/mnt/net2/v" + std::to_string(100 + i) + ".avi");
    }
    // Level 1 is the disk list and level 2 the root of a disk. A failed ASSERT here returns from
    // this helper only; the calling test goes on.
    void open_disk() {
        open_browser();
        enter("+USB0");
        ASSERT_EQ(usb_data->level, 2);
    }
    // Collects the paths as a set, so that a comparison checks what is listed and not the order.
    // Paths are relative to the directory being listed, such as "x/y/z.avi" in a whole-tree
    // listing.
    std::set<std::string> shown() const {
        std::set<std::string> out;
        for (int i = 0; i < usb_data->total; i++) out.insert(usb_data->list[i].path);
        return out;
    }
};

// Of drives 2 to 4 the song drive 3 is left out. The label counts the listed disks while the path
// keeps the drive's own number, so "+USB1" stands for net4.
TEST_F(UsbBrowser, OpensOnTheDiskListNumberedFromZero) {
    drives(4);
    song_drive(3);
    open_browser();
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, vga_usb_proc);
    EXPECT_EQ(VEXO_ESC_PROC, vga_usb_esc);
    EXPECT_EQ(VEXO_CUR_PROC, shell_test_idle);  // the action handler stays the skin's
    EXPECT_EQ(usb_data->level, 1);
    ASSERT_EQ(usb_data->total, 2);
    EXPECT_EQ(row(0), "+USB0");
    EXPECT_EQ(row(1), "+USB1");
    EXPECT_STREQ(usb_data->list[1].path, "net4");
    // The defaults were written with the icons to match: videos, this folder, in order.
    EXPECT_EQ(root.read("/mnt/vod_tolm/vexo/tv/usbplay_setting.txt"), std::string("\x01\x00\x00\x00\x00", 5));
    // Goes over every icon, so one that is lit by mistake fails as well as one that stays dark.
    for (int i = 0; i < VGA_USB_ICON_MAX; i++)
        EXPECT_EQ(stu_vga_usb->state[i], i == VGA_USB_ICON_VIDEO || i == VGA_USB_ICON_DIR_CUR || i == VGA_USB_ICON_PLAY_SEQ)
            << i;
    write_png("usb_browser_disks.png");
}

// The page count is the number of files divided by six, rounded up: 13 files give pages of 6, 6
// and 1. An empty disk has no pages, yet page_cur stays 0 and neither icon may move it.
TEST_F(UsbBrowser, PagesOfSixRowsWrapBothWays) {
    struct Case {
        int files;
        int pages, last_rows;
    } cases[] = {{13, 3, 1}, {6, 1, 6}, {1, 1, 1}, {0, 0, 0}};
    for (const Case& c : cases) {
        // Files of the previous case would otherwise stay on the stick: after the case of 13, the
        // case of 6 would still list 13.
        std::filesystem::remove_all(root.host("/mnt/net2"));
        stick_with_videos(c.files);
        open_disk();
        EXPECT_EQ(stu_vga_usb->page_total, c.pages) << c.files;
        EXPECT_EQ(stu_vga_usb->page_cur, 0);
        // Page up on page 0 wraps to the last page, for 13 files page 2 with its single row. Page
        // down from there wraps to page 0 with six rows.
        tap_icon(VGA_USB_ICON_PAGE_UP);
        EXPECT_EQ(stu_vga_usb->page_cur, c.pages > 1 ? c.pages - 1 : 0) << c.files;
        EXPECT_EQ(stu_vga_usb->cur_cnt, c.last_rows) << c.files;
        tap_icon(VGA_USB_ICON_PAGE_DN);
        EXPECT_EQ(stu_vga_usb->page_cur, 0) << c.files;
        EXPECT_EQ(stu_vga_usb->cur_cnt, c.files < 6 ? c.files : 6) << c.files;
        // Closes the browser through its own escape handler, so that the next case opens it afresh
        // on the disk list.
        VEXO_ESC_PROC(1);
    }
}

// By name alone "zz" would come after the v files. Finding directories in both of the first two
// entries shows that the kind is compared before the name.
TEST_F(UsbBrowser, WheelTurnsPagesAndDirectoriesComeFirst) {
    stick_with_videos(13);
    dir("/mnt/net2/zz");
    dir("/mnt/net2/aa");
    open_disk();
    EXPECT_EQ(usb_data->list[0].flag, USB_DIR_TYPE_DOC);
    EXPECT_EQ(usb_data->list[1].flag, USB_DIR_TYPE_DOC);
    EXPECT_EQ(row(0)[0], '+');
    // The key is set for one pass and cleared at once, so a later pass cannot turn another page.
    // The 15 entries fill three pages, which leaves room to go from page 0 to page 1.
    g_keyflag = 181;
    pass(0, 5, 5);
    g_keyflag = 0;
    EXPECT_EQ(stu_vga_usb->page_cur, 1);
}

// Level 1 is the floor: level up there keeps both the level and the listing. From level 2 the same
// icon goes back to 1 and the disk list is built again.
TEST_F(UsbBrowser, LevelUpAtTheDiskListStaysThere) {
    stick_with_videos(1);
    open_browser();
    tap_icon(VGA_USB_ICON_LEVEL_UP);
    EXPECT_EQ(usb_data->level, 1);
    EXPECT_EQ(usb_data->total, 1);
    enter("+USB0");
    tap_icon(VGA_USB_ICON_LEVEL_UP);
    EXPECT_EQ(usb_data->level, 1);
    EXPECT_EQ(row(0), "+USB0");
}

// Each kind icon is a toggle, and the steps build on each other from the default of videos only.
// The first two taps add music and pictures, the last three take the kinds away one by one. The
// directory "sub" passes every filter.
TEST_F(UsbBrowser, KindIconsFilterTheList) {
    drives(2);
    file("/mnt/net2/a.avi");
    file("/mnt/net2/b.mp3");
    file("/mnt/net2/c.jpg");
    dir("/mnt/net2/sub");
    open_disk();
    struct Step {
        int icon;
        std::set<std::string> listed;
    } steps[] = {
        {VGA_USB_ICON_AUDIO, {"sub", "a.avi", "b.mp3"}},
        {VGA_USB_ICON_PIC, {"sub", "a.avi", "b.mp3", "c.jpg"}},
        {VGA_USB_ICON_VIDEO, {"sub", "b.mp3", "c.jpg"}},
        {VGA_USB_ICON_AUDIO, {"sub", "c.jpg"}},
        {VGA_USB_ICON_PIC, {"sub"}},  // all kinds off: only the sub-directories
    };
    for (const Step& s : steps) {
        tap_icon(s.icon);
        EXPECT_EQ(shown(), s.listed) << s.icon;
    }
    EXPECT_FALSE(stu_vga_usb->state[VGA_USB_ICON_VIDEO]);
    VEXO_ESC_PROC(1);
    // The length is given explicitly because a literal of zero bytes would end at its first one
    // and compare as an empty string.
    EXPECT_EQ(root.read("/mnt/vod_tolm/vexo/tv/usbplay_setting.txt"), std::string(5, '\0'));
}

// At the disk list no disk has been chosen to search, so the mode is only remembered. It takes
// effect on entering "+USB0", where the files of the whole tree appear in one flat list without
// directories.
TEST_F(UsbBrowser, WholeTreeAtTheDiskListChangesOnlyTheIcon) {
    drives(2);
    file("/mnt/net2/x/y/z.avi");
    file("/mnt/net2/top.avi");
    open_browser();
    tap_icon(VGA_USB_ICON_DIR_ALL);
    EXPECT_TRUE(stu_vga_usb->state[VGA_USB_ICON_DIR_ALL]);
    EXPECT_FALSE(stu_vga_usb->state[VGA_USB_ICON_DIR_CUR]);
    EXPECT_EQ(usb_data->level, 1);
    EXPECT_EQ(row(0), "+USB0");
    enter("+USB0");
    // The extra parentheses keep the macro from taking the comma inside the braces as a separator
    // between its arguments.
    EXPECT_EQ(shown(), (std::set<std::string>{"top.avi", "x/y/z.avi"}));
    EXPECT_EQ(usb_data->mode, USB_DIR_SEARCH_MODE_ALL);
    // Back to one directory: the directories come back.
    tap_icon(VGA_USB_ICON_DIR_CUR);
    EXPECT_EQ(shown(), (std::set<std::string>{"top.avi", "x"}));
}

// The search restarts at the root of the disk and not at the current directory: from x the level
// drops from 3 to 2, and top.avi, which lies outside x, is listed too.
TEST_F(UsbBrowser, WholeTreeFromADirectoryGoesBackToTheDiskRoot) {
    drives(2);
    file("/mnt/net2/x/y/z.avi");
    file("/mnt/net2/top.avi");
    open_disk();
    enter("+x");
    ASSERT_EQ(usb_data->level, 3);
    tap_icon(VGA_USB_ICON_DIR_ALL);
    EXPECT_EQ(usb_data->level, 2);
    EXPECT_EQ(shown(), (std::set<std::string>{"top.avi", "x/y/z.avi"}));
}

TEST_F(UsbBrowser, DirectoriesAreEnteredDownToDepthNineteenAndLongNamesNotAtAll) {
    drives(2);
    std::string path = "/mnt/net2";
    // 22 nested directories are more than can be entered, so the stop at level 19 comes from the
    // browser's limit and not from the end of the tree.
    for (int i = 0; i < 22; i++) path += "/d";
    file(path + "/deep.avi");
    // With its terminator this name needs 51 bytes, one more than the 50 that the play-list tests
    // below allow for a directory name.
    dir("/mnt/net2/" + std::string(50, 'n'));
    open_disk();
    while (usb_data->level < 19) {
        const int before = usb_data->level;
        enter("+d");
        // Besides checking the step, this ends the test when an entry fails; without it the loop
        // would never reach level 19 and would run forever.
        ASSERT_EQ(usb_data->level, before + 1);
    }
    // One more "d" exists at this point, but entering it must leave the level where it is.
    enter("+d");
    EXPECT_EQ(usb_data->level, 19);
    char shown_dir[1000];
    vga_usb_dir_path(usb_data, shown_dir, sizeof shown_dir);
    EXPECT_EQ(std::count(shown_dir, shown_dir + strlen(shown_dir), '/'), 19);  // "/mnt", "/net2" and 17 names
    // A name of 50 bytes is listed but not entered.
    while (usb_data->level > 2) tap_icon(VGA_USB_ICON_LEVEL_UP);
    enter("+" + std::string(50, 'n'));
    EXPECT_EQ(usb_data->level, 2);
}

TEST_F(UsbBrowser, PlayModeIconsAreExclusive) {
    stick_with_videos(1);
    open_browser();
    struct Step {
        // In-order play is tapped last because it is lit by default; tapped first, its check would
        // pass even if the icon did nothing.
        int icon, mode;
    } steps[] = {{VGA_USB_ICON_PLAY_ONE, 2}, {VGA_USB_ICON_PLAY_RAMDOM, 1}, {VGA_USB_ICON_PLAY_SEQ, 0}};
    for (const Step& s : steps) {
        tap_icon(s.icon);
        EXPECT_EQ(stu_vga_usb->setting.playmode, s.mode);
        for (int i = VGA_USB_ICON_PLAY_SEQ; i <= VGA_USB_ICON_PLAY_ONE; i++)
            EXPECT_EQ(stu_vga_usb->state[i], i == s.icon) << s.icon << " " << i;
    }
}

TEST_F(UsbBrowser, HeldIconAndRowShowWhileThePointerIsOnThem) {
    stick_with_videos(3);
    open_disk();
    // These references point into stu_vga_usb and hold only while the browser stays open. That is
    // why the release at the end has to stay inside the page.
    const Rect& up = stu_vga_usb->icon_pos[VGA_USB_ICON_PAGE_UP];
    const Rect& r1 = stu_vga_usb->list_pos[1];
    // In these tests 9 is a press, 0 a pass without a new event and 8 a release. The press is made
    // away from the icon, so the held look must follow the pointer and not the place of the press.
    pass(9, 5, 5);
    pass(0, up.x + 5, up.y + 5);
    EXPECT_TRUE(stu_vga_usb->state[VGA_USB_ICON_PAGE_UP]);
    pass(0, r1.x + 5, r1.y + 5);
    EXPECT_FALSE(stu_vga_usb->state[VGA_USB_ICON_PAGE_UP]);
    EXPECT_TRUE(stu_vga_usb->list_state[1]);
    write_png("usb_browser_row_held.png");
    // Released beside the rows inside the page: nothing held stays.
    pass(8, r1.x + r1.w + 5, r1.y - 20);
    EXPECT_FALSE(stu_vga_usb->list_state[1]);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, vga_usb_init);
}

// Both ways out must free the page and the listing and set the pointers to null. The second case
// also shows that the browser can be opened again afterwards.
TEST_F(UsbBrowser, ReleasesOutsideOrOnCloseEndAtTheMainPage) {
    stick_with_videos(1);
    struct Case {
        const char* name;
        int x, y;
    } cases[] = {{"outside", PAGE[0] - 20, PAGE[1] + 20},
                 {"close icon", PAGE[0] + ICONS[11][0] + 10, PAGE[1] + ICONS[11][1] + 10}};
    for (const Case& c : cases) {
        open_browser();
        pass(9, c.x, c.y);
        pass(8, c.x, c.y);
        EXPECT_EQ(VEXO_CUR_INIT_PROC, vga_3th_init_main) << c.name;
        EXPECT_EQ(stu_vga_usb, nullptr) << c.name;
        EXPECT_EQ(usb_data, nullptr) << c.name;
    }
}

TEST_F(UsbBrowser, ATouchedVideoGoesToItsPageWithTheListingKept) {
    stick_with_videos(8);
    open_disk();
    tap_icon(VGA_USB_ICON_PLAY_ONE);
    tap_icon(VGA_USB_ICON_PAGE_DN);
    // Six rows to a page, so row 1 of page 1 is 6 + 1 = 7. On the way back entry 7 gives page 7 /
    // 6 = 1.
    tap_row(1);  // entry 7
    EXPECT_EQ(VEXO_CUR_INIT_PROC, vga_usb_video_init);
    // Unlike closing, going to a media page must keep the listing, since that page picks its files
    // from it. The ASSERT also guards the reads below against a null pointer.
    ASSERT_NE(usb_data, nullptr);
    EXPECT_EQ(usb_data->current, 7);
    EXPECT_EQ(usb_data->playmode, USB_DIR_PLAYMODE_ONE);
    // Back from the video page: the browser comes back on the page of the file.
    tap(stu_usb_video->icon_pos[VGA_USB_VIDEO_ICON_RETURN]);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, vga_usb_init);
    EXPECT_EQ(stu_vga_usb->page_cur, 1);
}

TEST_F(UsbBrowser, NoDiskLeavesForTheFoundPanel) {
    stick_with_videos(1);
    open_browser();
    drives(1);
    later();
    // An idle pass is enough: the browser notices the missing disk without a touch and frees its
    // data before the panel takes over.
    pass(0, 5, 5);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, vga_usb_found_init);
    EXPECT_EQ(usb_data, nullptr);
    EXPECT_EQ(stu_vga_usb, nullptr);
}

// Builds the listing by hand instead of opening the browser, so that the selection can be tested
// from any position and mode. The selection is steered by globals, which each case therefore sets
// before calling it.
class PlayList : public UsbBrowser {
protected:
    // A listing of kinds at positions, as the browser leaves it for a media page.
    void listing(const std::string& kinds, int current, int playmode) {
        // Overwrites the pointer without freeing the old listing, so a caller that builds a second
        // one has to free the first.
        usb_data = static_cast<STU_USB_DATA*>(calloc(1, sizeof(STU_USB_DATA)));
        usb_data->level = 2;
        snprintf(usb_data->dir[0], 50, "/mnt");
        snprintf(usb_data->dir[1], 50, "net2");
        for (size_t i = 0; i < kinds.size(); i++) {
            // 'v' is a video, 'a' is music, and any other letter becomes a directory.
            usb_data->list[i].flag = kinds[i] == 'v' ? USB_DIR_TYPE_VIDEO : kinds[i] == 'a' ? USB_DIR_TYPE_AUDIO
                                                                            : USB_DIR_TYPE_DOC;
            // The name carries the index, so the returned path tells which entry was chosen:
            // "/mnt/net2/f2" is entry 2.
            snprintf(usb_data->list[i].path, 1000, "f%zu", i);
            // The play order equals the list order, which makes the expected neighbours readable
            // straight from the kinds string.
            usb_data->seq[i] = (int)i;
        }
        usb_data->total = (int)kinds.size();
        usb_data->current = current;
        usb_data->playmode = playmode;
        // Tells the selection that the video page is asking. With another page current and no play
        // kind set it returns 0 and selects nothing.
        VEXO_CUR_INIT_PROC = vga_usb_video_init;
        vga_usb_play_kind = USB_DIR_TYPE_VIDEO;
    }
    std::string next() {
        char path[1000];
        EXPECT_EQ(vga_usb_video_play_get(path), 1);
        return path;
    }
};

// In "dvvav" the videos are entries 1, 2 and 4. An ask of 1 means previous, 2 next and 0 no
// request. Next from 4 wraps to 0, skips the directory and gives 1; previous from 4 skips the
// music at 3 and gives 2. Repeat one ignores a request for next as long as the current entry is a
// video.
TEST_F(PlayList, SelectionByPlayMode) {
    struct Case {
        const char* name;
        const char* kinds;
        int current, playmode, ask;  // ask: vga_usb_play_mode before the call
        bool first;                  // the first selection after the page opened
        const char* path;
    } cases[] = {
        {"repeat one, same file", "dvvav", 2, 2, 2, false, "/mnt/net2/f2"},
        {"repeat one, not a video: the next", "dvvav", 3, 2, 0, false, "/mnt/net2/f4"},
        {"first in order keeps it", "dvvav", 1, 0, 0, true, "/mnt/net2/f1"},
        {"in order, later: next", "dvvav", 1, 0, 0, false, "/mnt/net2/f2"},
        {"previous from the first video: the last", "dvvav", 1, 0, 1, false, "/mnt/net2/f4"},
        {"next from the last video: the first", "dvvav", 4, 0, 2, false, "/mnt/net2/f1"},
        {"previous skips music", "dvvav", 4, 0, 1, false, "/mnt/net2/f2"},
    };
    for (const Case& c : cases) {
        free(usb_data);
        listing(c.kinds, c.current, c.playmode);
        vga_usb_play_mode = c.ask;
        vga_usb_play_init_flag = c.first;
        // Cleared first, so that finding it true afterwards shows that the selection set it. The
        // request in vga_usb_play_mode must likewise be back at 0, or one key would move on again
        // with the next selection.
        vga_usb_title_flag = false;
        EXPECT_EQ(next(), c.path) << c.name;
        EXPECT_EQ(vga_usb_play_mode, 0) << c.name;
        EXPECT_TRUE(vga_usb_title_flag) << c.name;
    }
    // Repeat one: the same file each time.
    free(usb_data);
    listing("dvvav", 2, USB_DIR_PLAYMODE_ONE);
    for (int i = 0; i < 3; i++) EXPECT_EQ(next(), "/mnt/net2/f2");
    // Neither media page current: no selection.
    VEXO_CUR_INIT_PROC = vga_usb_init;
    vga_usb_play_kind = 0;
    char path[1000] = "";
    EXPECT_EQ(vga_usb_video_play_get(path), 0);
}

// The entries are video, music, video, directory, video, and later 1 and 4 are turned into
// pictures. Starting at 2 the search meets 4 first, then wraps round to 1, hence f4 before f1.
TEST_F(PlayList, HandsTheDirectoryToTheMediaModeFileList) {
    listing("vavdv", 2, 0);
    stu_vga_usb = static_cast<STRUCT_VGA_USB*>(calloc(1, sizeof(STRUCT_VGA_USB)));
    vga_usb_show_pic(0);
    EXPECT_EQ(g_USB_file_count, 0);
    // Pictures: from the chosen one on, then those before.
    usb_data->list[1].flag = USB_DIR_TYPE_PIC;
    usb_data->list[4].flag = USB_DIR_TYPE_PIC;
    vga_usb_show_pic(2);
    ASSERT_EQ(g_USB_file_count, 2);
    EXPECT_STREQ(g_USB_file_list[0], "/mnt/net2/f4");
    EXPECT_STREQ(g_USB_file_list[1], "/mnt/net2/f1");
    // A path that does not fit an entry of the list is left out.
    snprintf(usb_data->list[4].path, 1000, "%s", std::string(300, 'p').c_str());
    vga_usb_show_pic(0);
    ASSERT_EQ(g_USB_file_count, 1);
    EXPECT_STREQ(g_USB_file_list[0], "/mnt/net2/f1");
    // Videos: the player never gives a total time, and the wait ends after ten seconds.
    g_SongTotalSec = 0;
    const uint64_t start = plat_clock_ms();
    vga_usb_video_play(0);
    // Only entries 0 and 2 are left, since entry 4 was turned into a picture above.
    EXPECT_EQ(g_USB_file_count, 2);
    EXPECT_STREQ(g_USB_file_list[0], "/mnt/net2/f0");
    EXPECT_GE(plat_clock_ms() - start, USB_PLAY_WAIT_MS);
    EXPECT_LT(plat_clock_ms() - start, USB_PLAY_WAIT_MS + 2000);  // with SendIR's own wait for the player
    // The test made this block itself, so it frees it and clears the pointer to leave nothing
    // dangling for later code.
    free(stu_vga_usb);
    stu_vga_usb = nullptr;
}

// panel() and icon() return copies taken from stu_usb_found, so they must be called while the
// panel is open; the copies stay usable after it has gone.
class FoundPanel : public UsbPages {
protected:
    void open_panel() {
        // Cleared first, so the check below proves that the opening installed the panel and did
        // not just find it left from before.
        VEXO_CUR_INIT_PROC = nullptr;
        vga_usb_found_init(0);
        ASSERT_EQ(VEXO_CUR_INIT_PROC, vga_usb_found_init);
    }
    Rect panel() const { return stu_usb_found->bg_pos; }
    Rect icon() const { return stu_usb_found->icon_pos[0]; }
};

TEST_F(FoundPanel, OpeningTwiceChangesNothing) {
    open_panel();
    STRUCT_USB_FOUND* first = stu_usb_found;
    NEXUS_SurfaceHandle saved = first->recover_buf;
    write_png("usb_found_panel.png");
    // Recording starts after the first opening, whose drawing is thus not counted; the second one
    // must draw nothing at all.
    plat_graphics2d_record(true);
    vga_usb_found_init(0);
    EXPECT_EQ(stu_usb_found, first);
    EXPECT_EQ(stu_usb_found->recover_buf, saved);
    EXPECT_TRUE(plat_graphics2d_records().empty());
    plat_graphics2d_record(false);
}

TEST_F(FoundPanel, PressOnTheIconMovedOffAndReleasedInside) {
    open_panel();
    const Rect i = icon(), p = panel();
    pass(9, i.x + 5, i.y + 5);
    pass(0, i.x + 5, i.y + 5);
    EXPECT_TRUE(stu_usb_found->state[0]);
    // Still on the panel but off the icon: the icon lets go, and the release here neither acts on
    // it nor closes the panel.
    pass(0, p.x + 10, p.y + 10);
    EXPECT_FALSE(stu_usb_found->state[0]);
    pass(8, p.x + 10, p.y + 10);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, vga_usb_found_init);
    EXPECT_FALSE(stu_usb_found->state[0]);
}

// A release outside closes the panel only after a press was seen, so the tail of a touch that
// began before the panel opened does not close it.
TEST_F(FoundPanel, ReleasesOutside) {
    struct Case {
        const char* name;
        bool press;
        bool leaves;
    } cases[] = {{"release without a press", false, false}, {"press and release outside", true, true}};
    for (const Case& c : cases) {
        open_panel();
        if (c.press) pass(9, 5, 5);
        pass(8, 5, 5);
        EXPECT_EQ(VEXO_CUR_INIT_PROC == vga_3th_init_main, c.leaves) << c.name;
        EXPECT_EQ(stu_usb_found == nullptr, c.leaves) << c.name;
        // The case that leaves the panel open has to close it here, or the next case would start
        // with it still up.
        if (!c.leaves) VEXO_ESC_PROC(1);
    }
}

TEST_F(FoundPanel, ReleaseOnTheIconEndsAtTheMainPage) {
    open_panel();
    tap(icon());
    EXPECT_EQ(VEXO_CUR_INIT_PROC, vga_3th_init_main);
    EXPECT_EQ(stu_usb_found, nullptr);
}

TEST_F(FoundPanel, AStickOpensTheBrowserWithinASecondButASongDriveDoesNot) {
    struct Case {
        const char* name;
        bool song;
        bool opens;
    } cases[] = {{"song drive", true, false}, {"stick", false, true}};
    for (const Case& c : cases) {
        // The panel opens with no stick present, so the drive added below is a change it has to
        // notice by itself.
        drives(1);
        open_panel();
        // Empties the drive's directory, so that files of the song drive case cannot reach the
        // stick case.
        std::filesystem::remove_all(root.host("/mnt/net2"));
        drives(2);
        if (c.song) song_drive(2);
        // Passes of the main loop for just over a second.
        for (int i = 0; i < 12 && VEXO_CUR_INIT_PROC == vga_usb_found_init; i++) {
            plat_clock_advance_us(100 * 1000);
            pass(0, 5, 5);
        }
        EXPECT_EQ(VEXO_CUR_INIT_PROC == vga_usb_init, c.opens) << c.name;
        EXPECT_EQ(stu_usb_found == nullptr, c.opens) << c.name;
        VEXO_ESC_PROC(1);
    }
}

TEST_F(FoundPanel, BadPacksAreRefusedLikeMissingOnes) {
    const char* path = "/mnt/vod_tolm/vexo/karpo/lang_0/vga_usb_found.pcx";
    const std::string good = root.read(path);
    // A pack is two text lines, the panel's and the icon's x, y, width and height, followed by the
    // pictures. The inner find gives the first line end, the outer one the second, and the
    // pictures start one byte later. The bad cases can so change the numbers and keep the picture
    // data whole.
    const std::string pictures = good.substr(good.find('\n', good.find('\n') + 1) + 1);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"panel off the screen", "1000,250,500,220\n170,150,160,52\n" + pictures},
        {"icon off the panel's screen", "390,250,500,220\n900,150,160,52\n" + pictures},
        {"zero width", "390,250,0,220\n170,150,160,52\n" + pictures},
        {"pictures cut short", good.substr(0, good.size() - 4)},
        {"no lines", ""},
    };
    for (const Case& c : cases) {
        root.write(path, c.bytes);
        // A refused pack must leave this null, which shows that the opening gave up before it
        // installed itself or kept any memory.
        VEXO_CUR_INIT_PROC = nullptr;
        vga_usb_found_init(0);
        EXPECT_EQ(VEXO_CUR_INIT_PROC, nullptr) << c.name;
        EXPECT_EQ(stu_usb_found, nullptr) << c.name;
    }
}

class MainPageWatch : public UsbPages {
protected:
    void SetUp() override {
        UsbPages::SetUp();
        g_SetupFlag = 0;
        vga_setup_flag = 0;
        VEXO_CUR_INIT_PROC = nullptr;
        vga_3th_init_main(0);
        // Each opening of the main page in this class is followed by this reset, so that the
        // passes run with the flag off.
        render_3d_on = 0;
    }
    // Puts the globals back before the base class cleans up, so a test that ended early cannot
    // pass them on to the next one.
    void TearDown() override {
        render_3d_on = 0;
        vga_setup_flag = 0;
        UsbPages::TearDown();
    }
    // The main page's passes for just over a second.
    static void passes() {
        // Stops once the main page is no longer current, which leaves a newly opened browser
        // untouched for the checks.
        for (int i = 0; i < 12 && VEXO_CUR_INIT_PROC == vga_3th_init_main; i++) {
            plat_clock_advance_us(100 * 1000);
            pass(0, 5, 700);
        }
    }
};

// Only a change from no stick to a stick, seen while no setup page is up, opens the browser. In
// the second case the stick is there from the start, so the later drives(2) changes nothing.
TEST_F(MainPageWatch, OpensTheBrowserWhenAStickAppears) {
    struct Case {
        const char* name;
        bool in_before, setup;
        bool opens;
    } cases[] = {
        {"plugged on the main page", false, false, true},
        {"already in when the page opened", true, false, false},
        {"plugged during a setup page", false, true, false},
    };
    for (const Case& c : cases) {
        drives(c.in_before ? 2 : 1);
        VEXO_CUR_INIT_PROC = nullptr;
        vga_3th_init_main(0);
        render_3d_on = 0;
        vga_setup_flag = c.setup ? 1 : 0;
        // Gives the watch over a second with the drives as they were at the opening, before the
        // stick is added.
        passes();
        drives(2);
        passes();
        EXPECT_EQ(VEXO_CUR_INIT_PROC == vga_usb_init, c.opens) << c.name;
        if (VEXO_CUR_INIT_PROC == vga_usb_init) {
            write_png("usb_browser_from_main.png");
            VEXO_ESC_PROC(1);
        }
        vga_setup_flag = 0;
        // Leaving with the stick in does not open the browser again.
        if (c.opens) {
            VEXO_CUR_INIT_PROC = nullptr;
            vga_3th_init_main(0);
            render_3d_on = 0;
            // Two rounds make 2.4 seconds, well past the time in which a newly plugged stick is
            // noticed.
            passes();
            passes();
            EXPECT_EQ(VEXO_CUR_INIT_PROC, vga_3th_init_main) << c.name;
        }
    }
}
}  // namespace
