// The USB recording source and the wizard's exits: the drives and files listed, their shown
// names and suffixes, the entry's checks, the preview windows, the target search and leaving.
#include <algorithm>

#include "core/boot/platform_init.h"
#include "library/record/batch_tv_rig.h"
#include "library/record/record_list.h"
#include "library/record/record_run.h"
#include "platform/display/nexus_display.h"
#include "playback/next_song.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/text_convert.h"
#include "tv_ui/tv_osd.h"

namespace {
// Recording state lives in globals, so SetUp puts it at known values and the tests, which loop
// over tables of cases, set again whatever the call under test has written.
class UsbSource : public BatchTvRig {
protected:
    // Backs Preview_original_OSD for one test. The vector must not be resized once SetUp has taken
    // its data pointer, or the global would point at freed memory.
    std::vector<uint32_t> saved = std::vector<uint32_t>(RECORD_SAVE_PIXELS, 0);

    void SetUp() override {
        BatchTvRig::SetUp();
        InitUCS2Conversion();
        Preview_original_OSD = saved.data();
        memset(USB_LIST, 0, sizeof USB_LIST);
        usb_list_total_count = 0;
        usb_copy_flag = copy_disc_flag = 0;
        now_get_up_hdd_no = 1;
        now_copy_to_up_hdd = 0;
        // 4 is the held player: the preview releases it to 1, and an exit that finds it has
        // nothing to wait for.
        g_song_play_status = 4;
        // The two displays with their song windows: the TV at 1080i, the touch screen at 720p.
        if (g_display_TV == nullptr) {
            // This TearDown leaves the displays open, so a later test in the same process finds
            // the handles set and skips the opening. Window settings carry over too, so a test
            // that checks a window first writes the values it starts from.
            NEXUS_DisplaySettings ds;
            NEXUS_Display_GetDefaultSettings(&ds);
            ds.format = NEXUS_VideoFormat_e1080i;
            g_display_TV = NEXUS_Display_Open(0, &ds);
            g_window_TV = NEXUS_VideoWindow_Open(g_display_TV, 0);
        }
        if (g_display_VGA == nullptr) {
            NEXUS_DisplaySettings ds;
            NEXUS_Display_GetDefaultSettings(&ds);
            ds.format = NEXUS_VideoFormat_e720p;
            g_display_VGA = NEXUS_Display_Open(1, &ds);
            g_window_VGA = NEXUS_VideoWindow_Open(g_display_VGA, 1);
        }
    }
    void TearDown() override {
        Preview_original_OSD = nullptr;
        usb_copy_flag = 0;
        COPY_DISC_STATUS = 0;
        g_song_play_status = 1;
        BatchTvRig::TearDown();
    }
    static void scan(const std::string& dir) {
        // Count and rows are both cleared, so a row left by an earlier scan cannot satisfy a check
        // on this one.
        usb_list_total_count = 0;
        memset(USB_LIST, 0, sizeof USB_LIST);
        char path[256];
        snprintf(path, sizeof path, "%s", dir.c_str());
        MTUSB_Get_List(0, path);
    }
    static const USB_SONG_LIST* listed(const std::string& path) {
        // The lookup is by full path because shown names repeat: a.mkv and a.ts both show as "a".
        // The result points into USB_LIST itself, so subtracting USB_LIST gives the row number,
        // and the next scan wipes what it points at.
        for (int i = 0; i < usb_list_total_count; i++)
            if (path == USB_LIST[i].file_path) return &USB_LIST[i];
        return nullptr;
    }
    void mounts(const std::string& extra) const {
        root().write("/etc/mtab", "/dev/sda1 /mnt/net1 ext3 rw 0 0\n/dev/sdb1 /mnt/net2 vfat rw 0 0\n" + extra);
    }
    static NEXUS_VideoWindowSettings window(NEXUS_VideoWindowHandle w) {
        NEXUS_VideoWindowSettings s;
        NEXUS_VideoWindow_GetSettings(w, &s);
        return s;
    }
};

TEST_F(UsbSource, TheTopLevelListsDrivesThatAreNeitherTargetNorSongDrive) {
    // The marker file and the song directory make drive 2 a song drive. With drive 1 as the
    // target, drive 3 is the one left, and its shown number is not its mount number: /mnt/net3
    // reads "USB disk 1".
    root().write("/mnt/net2/vod_tolm/song_vexo.txt", "");
    std::filesystem::create_directories(root().host("/mnt/net2/song"));
    std::filesystem::create_directories(root().host("/mnt/net3/clips"));
    drives(3);
    scan("/mnt");
    ASSERT_EQ(usb_list_total_count, 1);
    EXPECT_STREQ(USB_LIST[0].file_name, "USB disk 1");
    EXPECT_STREQ(USB_LIST[0].file_path, "/mnt/net3");
    EXPECT_EQ(USB_LIST[0].dir_flag, 1);
    now_get_up_hdd_no = 3;
    scan("/mnt");
    EXPECT_EQ(usb_list_total_count, 0) << "the target drive is never a source";
}

TEST_F(UsbSource, FilesAreListedByTheMediaTable) {
    // A suffix is found inside the name, not just at its end: song.mpg.bak is listed as "song"
    // with "mpg". The suffix reported need not be spelled as in the file's name, so a.mkv gives
    // "MKV". Song.Mpg, in mixed case, is not matched.
    const struct {
        const char* name;
        const char* shown;  // nullptr: not listed
        const char* suffix;
    } cases[] = {
        {"Song.Mpg", nullptr, ""},       {"song.mpg.bak", "song", "mpg"}, {"a.mkv", "a", "MKV"},
        {"x.mp3", "x", "mp3"},           {"a.ts", "a", "TS"},             {"b.M2TS", "b", "M2TS"},
        {"c.wma", "c", "wma"},           {"notes.txt", nullptr, ""},      {"e.TP", "e", "TP"},
    };
    for (const auto& c : cases) file(std::string("/mnt/net3/") + c.name, 10);
    drives(3);
    scan("/mnt/net3");
    for (const auto& c : cases) {
        const USB_SONG_LIST* e = listed(std::string("/mnt/net3/") + c.name);
        if (c.shown == nullptr) {
            EXPECT_EQ(e, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_STREQ(e->file_name, c.shown) << c.name;
        EXPECT_STREQ(e->suffix, c.suffix) << c.name;
        EXPECT_EQ(e->dir_flag, 0) << c.name;
        // cdfsize runs parallel to USB_LIST, so the entry's row number picks its size.
        EXPECT_EQ(cdfsize[e - USB_LIST], 10) << c.name;
    }
    const struct {
        const char* suffix;
        const char* stored;
    } stored[] = {{"mpg", "/s/00500000.mpg"}, {"TS", "/s/00500000.ts"}, {"M2TS", "/s/00500000.m2ts"},
                  {"wma", "/s/00500000.wma"}, {"MKV", "/s/00500000.mkv"}};
    for (const auto& s : stored) {
        char out[64];
        ASSERT_TRUE(usb_record_path("/s/00500000", s.suffix, out, sizeof out)) << s.suffix;
        EXPECT_STREQ(out, s.stored);
    }
    // The base is 11 characters and just fits 12 bytes with its terminator, but .mpg brings it to
    // 16 bytes. The call has to refuse rather than hand back a cut path.
    char small[12];
    EXPECT_FALSE(usb_record_path("/s/00500000", "mpg", small, sizeof small)) << "a path that does not fit";
}

TEST_F(UsbSource, DirectoriesComeFirstAndLongNamesAreShortened) {
    const std::string gbk7 = "\xB8\xE8\xC7\xFA\xB8\xE8\xC7\xFA\xB8\xE8\xC7\xFA\xB8\xE8\xC7\xFA";  // 8 two-byte characters
    // A name of up to 16 bytes stays as it is; the longer ones here come out at 16 without
    // splitting a two-byte character. The 18-byte GBK name keeps 14 bytes and gets two dots. With
    // "a" in front, the character at bytes 13-14 straddles the cut and is kept whole: 15 bytes and
    // a single dot.
    const struct {
        const char* name;
        std::string in, shown;
    } cases[] = {
        {"20 ASCII bytes", "abcdefghijklmnopqrst", "abcdefghijklmn.."},
        {"16 bytes", "abcdefghijklmnop", "abcdefghijklmnop"},
        {"GBK, 7th character at 12-13", gbk7 + "\xB8\xE8", gbk7.substr(0, 14) + ".."},
        {"GBK at 13-14", "a" + gbk7, "a" + gbk7.substr(0, 14) + "."},
    };
    for (const auto& c : cases) {
        char out[18] = {};
        usb_shown_cut(c.in.c_str(), out);
        EXPECT_EQ(std::string(out), c.shown) << c.name;
    }
    file("/mnt/net3/z.mpg", 1);
    std::filesystem::create_directories(root().host("/mnt/net3/abcdefghijklmnopqrst"));
    std::filesystem::create_directories(root().host("/mnt/net3/b"));
    drives(3);
    scan("/mnt/net3");
    ASSERT_EQ(usb_list_total_count, 3);
    EXPECT_EQ(USB_LIST[0].dir_flag + USB_LIST[1].dir_flag, 2) << "directories first";
    EXPECT_STREQ(USB_LIST[2].file_name, "z");
    // Sizes sit in an array of their own, so putting the directories first has to move both.
    EXPECT_EQ(cdfsize[2], 1) << "the size moved with its file";
}

TEST_F(UsbSource, AnNtfsStickShowsNamesInGbkAndTheListHoldsAtMost256) {
    // The fuseblk line marks this drive as NTFS. The six UTF-8 bytes of the file's name become the
    // four GBK bytes expected below, while file_path keeps the UTF-8 ones, as the converted name
    // would not open the file.
    mounts("/dev/sdc1 /mnt/net3 fuseblk rw 0 0\n");
    file("/mnt/net3/\xE6\xAD\x8C\xE6\x9B\xB2.mpg", 5);
    drives(3);
    scan("/mnt/net3");
    ASSERT_EQ(usb_list_total_count, 1);
    EXPECT_EQ(add_song_usb_ntfs_flag, 1);
    EXPECT_STREQ(USB_LIST[0].file_name, "\xB8\xE8\xC7\xFA");
    EXPECT_EQ(std::string(USB_LIST[0].file_path), "/mnt/net3/\xE6\xAD\x8C\xE6\x9B\xB2.mpg") << "the path as on the disk";

    // 300 files against the 256 rows of the list: the scan has to stop at the last row, as a
    // further entry would land past the table.
    for (int i = 0; i < 300; i++) file("/mnt/net2/many/" + std::to_string(i) + ".mpg", 1);
    scan("/mnt/net2/many");
    EXPECT_EQ(usb_list_total_count, USB_LIST_ROWS);
}

TEST_F(UsbSource, TheEntryChecksDrivesSpaceAndSources) {
    // A refused entry gives its reason on stderr and leaves status and copy flag at 0. The
    // accepted case stands last because the two checks after the loop read the page and count it
    // leaves.
    const struct {
        const char* name;
        int drives;
        bool net1_readable, stick;
        const char* log;
        int status;  // COPY_DISC_STATUS after
    } cases[] = {
        {"one drive", 1, true, true, "USB plug in ?", 0},
        {"no stick to list", 2, true, false, "No found USB songlist", 0},
        {"drive 1 unmeasurable, no other room", 2, false, true, "Read HDD space fail", 0},
        {"a stick", 2, true, true, "Search USB Songlist", 5},
    };
    for (const auto& c : cases) {
        COPY_DISC_STATUS = 0;
        // Drive 2 is rebuilt from empty for each case, or the song drive marker of the second case
        // would still hide the stick in the third and fourth.
        std::filesystem::remove_all(root().host("/mnt/net2"));
        std::filesystem::create_directories(root().host("/mnt/net2"));
        if (!c.stick) {
            root().write("/mnt/net2/vod_tolm/song_vexo.txt", "");
            std::filesystem::create_directories(root().host("/mnt/net2/song"));
        } else {
            file("/mnt/net2/a.mpg", 3);
        }
        if (!c.net1_readable) {
            // Moving the mount directory away makes drive 1 impossible to measure while its
            // contents are kept. It goes back right after the call because the next case needs it.
            std::filesystem::rename(root().host("/mnt/net1"), root().host("/mnt/net1-away"));
        }
        drives(c.drives);
        CaptureFd err(2);
        MTUSB_Record_Main(0);
        const std::string log = err.finish();
        if (!c.net1_readable) std::filesystem::rename(root().host("/mnt/net1-away"), root().host("/mnt/net1"));
        EXPECT_NE(log.find(c.log), std::string::npos) << c.name << "\n" << log;
        EXPECT_EQ(COPY_DISC_STATUS, c.status) << c.name;
        EXPECT_EQ(usb_copy_flag, c.status == 5 ? 1 : 0) << c.name;
    }
    EXPECT_EQ(preview_tpage, 1);
    EXPECT_EQ(copy_icount, 0);
}

TEST_F(UsbSource, ThePreviewPlacesTheWindowsAndStartsThePlayer) {
    // At TV format 2 the preview leaves the TV window alone; at 5 it moves it. The touch window is
    // placed in each case, but its depth changes just for the help video, so recording keeps the
    // 99 set below.
    const struct {
        const char* name;
        bool help;
        int tv_format;
        bool tv_moved;
        NEXUS_Rect touch;
        unsigned touch_z;
    } cases[] = {
        {"recording, 1080i", false, 2, false, {773, 184, 384, 243}, 99},
        {"recording, 480i", false, 5, true, {773, 184, 384, 243}, 99},
        {"help video", true, 5, true, {320, 225, 640, 360}, 3},
    };
    for (const auto& c : cases) {
        NEXUS_VideoWindowSettings tv0 = window(g_window_TV);
        tv0.position = {1, 1, 10, 10};
        tv0.zorder = 7;
        NEXUS_VideoWindow_SetSettings(g_window_TV, &tv0);
        NEXUS_VideoWindowSettings touch0 = window(g_window_VGA);
        touch0.zorder = 99;
        NEXUS_VideoWindow_SetSettings(g_window_VGA, &touch0);
        g_basic_setting.TV_format_bak = (unsigned char)c.tv_format;
        SetupPageFlag = 2;
        usb_copy_flag = c.help ? 0 : 1;
        g_song_play_status = 4;
        MTUSB_Preview_Song();
        const NEXUS_VideoWindowSettings tv = window(g_window_TV), touch = window(g_window_VGA);
        EXPECT_EQ(g_song_play_status.load(), 1) << c.name << ": a held player is released";
        if (!c.tv_moved) {
            EXPECT_EQ(tv.position.x, 1) << c.name;
        } else {
            NEXUS_DisplaySettings ds;
            NEXUS_Display_GetSettings(g_display_TV, &ds);
            int w = 0, h = 0;
            plat_video_format_size(ds.format, &w, &h);
            // Positions are given on the 720 x 480 OSD and scaled to the display's format, read
            // back after the call. On a 1920 x 1080 picture an x of 435 would give 435 * 1920 /
            // 720 = 1160, and a y of 123 would give 276, the fraction dropped.
            const int x = c.help ? 180 : 435, y = c.help ? 150 : 123;
            EXPECT_EQ(tv.position.x, x * w / 720) << c.name;
            EXPECT_EQ(tv.position.y, y * h / 480) << c.name;
            EXPECT_EQ(tv.position.width, c.help ? 360 : 216) << c.name;
            EXPECT_EQ(tv.zorder, c.help ? 3u : 0u) << c.name;
        }
        EXPECT_EQ(touch.position.x, c.touch.x) << c.name;
        EXPECT_EQ(touch.position.y, c.touch.y) << c.name;
        EXPECT_EQ(touch.position.width, c.touch.width) << c.name;
        EXPECT_EQ(touch.position.height, c.touch.height) << c.name;
        EXPECT_EQ(touch.zorder, c.touch_z) << c.name;
        EXPECT_TRUE(touch.visible) << c.name;
        // Pixel (440, 130) is just inside the recording preview, which starts at (435, 123). A
        // value of 0 is fully transparent, so the video behind the OSD shows through.
        const uint32_t hole = static_cast<uint32_t*>(g_TV_surface_addr)[130 * 720 + 440];
        if (!c.help) EXPECT_EQ(hole, 0u) << c.name << ": the preview rectangle shows the video";
        else EXPECT_EQ(static_cast<uint32_t*>(g_TV_surface_addr)[460 * 720 + 630], 0xFF0000FFu) << "the blue strip";
    }
}

TEST_F(UsbSource, TheTargetSearchTakesTheFirstDriveWithRoom) {
    root().write("/etc/mtab", "/dev/sda1 /mnt/net1 ext3 rw 0 0\n/dev/sdb1 /mnt/net2 vfat rw 0 0\n"
                              "/dev/sdc1 /mnt/net3 ext3 rw 0 0\n");
    // Drive 2, with 150 MB free, is passed over for drive 3, whose 1024 MB is reported in MB. With
    // two drives nothing has room, so the target stays 1 and the size is 0.
    const struct {
        const char* name;
        int drives, cd_flag, usb;
        int target, size;
    } cases[] = {
        {"USB: drive 2 too small, drive 3", 3, 0, 1, 3, 1024},
        {"USB: drive 2 only", 2, 0, 1, 1, 0},
        {"VCD: drive 3", 3, 1, 0, 3, 1024},
        {"DVD: drive 3", 3, 2, 0, 3, 1024},
    };
    for (const auto& c : cases) {
        plat_mount_set_space("/mnt/net2", 150 * MB, 1000 * MB);
        plat_mount_set_space("/mnt/net3", 1024 * MB, 2000 * MB);
        drives(c.drives);
        CD_Flag = c.cd_flag;
        usb_copy_flag = c.usb;
        // The search writes its answer here. Without the reset, the 3 left by the first case would
        // hide whether the second falls back to drive 1.
        now_get_up_hdd_no = 1;
        MTGet_More_Space_Left_HDD();
        EXPECT_EQ(now_get_up_hdd_no, c.target) << c.name;
        EXPECT_EQ(now_up_hd_size, c.size) << c.name;
    }
}

TEST_F(UsbSource, TheExitsHoldThePlayerAndReload) {
    // An exit that finds status 4 or 0 does not wait. Nothing here moves a 3 on, so that exit uses
    // up its whole EXIT_PLAYER_WAIT_MS, logs that the player did not settle and holds it anyway.
    // Songs added are what brings the reload.
    const struct {
        const char* name;
        bool disc;
        int status_before;
        int songs_added;
        bool reload;
    } cases[] = {
        {"disc exit after the help video held the player", true, 4, 0, false},
        {"disc exit while a preview runs", true, 0, 0, false},
        {"USB exit with songs added", false, 4, 2, true},
        {"USB exit, player never settles", false, 3, 0, false},
    };
    for (const auto& c : cases) {
        g_song_play_status = (char)c.status_before;
        songinfo_copysong = c.songs_added;
        usb_copy_flag = c.disc ? 0 : 1;
        copy_disc_flag = c.disc ? 1 : 0;
        COPY_DISC_STATUS = 3;
        g_Preview_Flag = 1;
        const uint64_t start = plat_clock_ms();
        CaptureFd err(2);
        if (c.disc)
            MTCopy_Exit_Process();
        else
            MTUSB_Exit_Process();
        const std::string log = err.finish();
        EXPECT_EQ(g_song_play_status.load(), 4) << c.name;
        EXPECT_EQ(g_Preview_Flag, 0) << c.name;
        EXPECT_EQ(usb_copy_flag, 0) << c.name;
        EXPECT_EQ(songinfo_copysong, 0) << c.name;
        EXPECT_EQ(log.find("Data saving , wait!") != std::string::npos, c.reload) << c.name;
        if (c.disc) EXPECT_EQ(copy_disc_flag, 0) << c.name;
        else EXPECT_EQ(COPY_DISC_STATUS, 0) << c.name;
        if (c.status_before == 3) {
            EXPECT_GE(plat_clock_ms() - start, EXIT_PLAYER_WAIT_MS) << c.name;
            EXPECT_NE(log.find("did not settle"), std::string::npos) << c.name;
        } else {
            EXPECT_LT(plat_clock_ms() - start, EXIT_PLAYER_WAIT_MS) << c.name;
        }
    }
}
}  // namespace

namespace {
// The OSD as the disc exit's wait for the player finds it (the notice up), and the player let
// settle there.
std::vector<uint32_t> g_osd_at_wait;
void osd_at_wait(uint64_t) {
    // Just the first sleep takes the picture; the test empties the vector to arm it again. The OSD
    // is copied before the status becomes 4, because that value ends the wait and the notice is
    // then taken down.
    if (!g_osd_at_wait.empty()) return;
    const uint32_t* osd = static_cast<const uint32_t*>(g_TV_surface_addr);
    g_osd_at_wait.assign(osd, osd + 720 * 480);
    g_song_play_status = 4;
}

// Leaving a disc recording from its review page: the preview's windows go back (the TV window
// on the whole picture, the touch window hidden), the loading notice shows while the player
// settles, and what lay under it is put back: the add and delete page, nothing of the notice.
TEST_F(UsbSource, TheDiscExitPutsTheWindowsBackAndRestoresUnderItsNotice) {
    const struct {
        char language;
        int box_x;  // the notice's red box starts here; it ends at 24 L + 130
    } cases[] = {{'2', 320}, {'1', 310}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        g_SetupData.Language = c.language;
        Change_Message();
        const int l = (int)strlen(LoadAllSingerMsg[0]);
        // The page as the exit draws it, on black.
        TV_FillSurface(0, 0, 720, 480, SETUP_BLACK);
        Show_AddDelSong_Menu();
        const uint32_t* osd = static_cast<const uint32_t*>(g_TV_surface_addr);
        // osd points at the live surface, which the next fill covers in another colour, so the
        // reference page has to be a copy.
        const std::vector<uint32_t> page(osd, osd + 720 * 480);

        // The review page's state: the OSD elsewhere, the preview windows placed.
        TV_FillSurface(0, 0, 720, 480, 0xFF0080C0);
        copy_disc_flag = 1;
        CD_Flag = 1;
        g_basic_setting.TV_format_bak = 5;
        NEXUS_VideoWindowSettings tv = window(g_window_TV);
        tv.position = {652, 276, 576, 364};
        tv.zorder = 2;
        tv.alpha = 100;
        NEXUS_VideoWindow_SetSettings(g_window_TV, &tv);
        NEXUS_VideoWindowSettings touch = window(g_window_VGA);
        touch.position = {773, 184, 384, 243};
        touch.visible = true;
        NEXUS_VideoWindow_SetSettings(g_window_VGA, &touch);

        g_osd_at_wait.clear();
        // 3 sends the exit into its wait, and the wait's sleep runs osd_at_wait. Without that
        // sleep the vector stays empty, and the size check below stops the test before it reads
        // from it.
        g_song_play_status = 3;
        plat_clock_set_sleep_hook(osd_at_wait);
        CaptureFd err(2);
        MTCopy_Exit_Process();
        err.finish();
        // answer_hook goes back before the first check, so an ASSERT that leaves the test early
        // cannot leave osd_at_wait installed.
        plat_clock_set_sleep_hook(answer_hook);

        tv = window(g_window_TV);
        EXPECT_EQ(tv.position.x, 0);
        EXPECT_EQ(tv.position.y, 0);
        EXPECT_EQ(tv.position.width, 1920) << "the whole 1080i picture";
        EXPECT_EQ(tv.position.height, 1080);
        EXPECT_TRUE(tv.visible);
        EXPECT_EQ(tv.zorder, 0u);
        EXPECT_EQ(tv.alpha, 255);
        EXPECT_FALSE(window(g_window_VGA).visible);

        ASSERT_EQ(g_osd_at_wait.size(), page.size()) << "the exit waited for the player";
        const auto at = [](const std::vector<uint32_t>& px, int x, int y) { return px[(size_t)y * 720 + x]; };
        EXPECT_EQ(at(g_osd_at_wait, c.box_x + 2, 217), SETUP_RED) << "the notice's box, left";
        EXPECT_EQ(at(g_osd_at_wait, 24 * l + 128, 263), SETUP_RED) << "the notice's box, right";
        const std::vector<uint32_t> after(osd, osd + 720 * 480);
        int differ = 0;
        // Differences are counted over the whole page, so a failure tells how much of the notice
        // was left.
        for (size_t i = 0; i < page.size(); i++) differ += after[i] != page[i];
        EXPECT_EQ(differ, 0) << "pixels left of the notice";
        EXPECT_EQ(copy_disc_flag, 0);
        EXPECT_EQ(g_song_play_status.load(), 4);
        if (c.language == '2') tv_snapshot("record_disc_exit.png");
    }
    g_SetupData.Language = '2';
    Change_Message();
}
}  // namespace
