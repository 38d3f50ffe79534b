// A USB recording from start to exit, as the wizard drives it: a stick with three clips, two
// chosen, the run, the files and records it leaves and the catalogue after the exit; with
// pictures of the review page, the status page and the "need" message for a person to look at.
#include "core/catalogue/catalogue.h"
#include "core/catalogue/song_data.h"
#include "library/record/record_rig.h"
#include "library/record/record_run.h"
#include "platform/display/plat_png.h"
#include "platform/host/plat_mount.h"
#include "playback/next_song.h"
#include "support/manual_clock.h"
#include "support/test_pictures.h"
#include "tv_ui/tv_menu.h"

namespace {
constexpr unsigned long long MB = 1ull << 20;
constexpr size_t BLOCK = 131072;

void snapshot(const char* name) {
    EXPECT_EQ(plat_png_write(test_picture_path(name).c_str(), static_cast<uint32_t*>(g_TV_surface_addr), 720, 480), 0);
}

class UsbRecordFlow : public RecordRig {
protected:
    void SetUp() override {
        RecordRig::SetUp();
        song_drives("/dev/sda1 /mnt/net1 ext3 rw 0 0\n/dev/sdb1 /mnt/net2 vfat rw 0 0\n", "2");
        plat_mount_set_space("/mnt/net1", 8000 * MB, 10000 * MB);
        SetupPageFlag = 2;
        g_song_play_status = 4;
        memset(USB_LIST, 0, sizeof USB_LIST);
        usb_list_total_count = 0;
    }
    void TearDown() override {
        plat_mount_clear_space();
        usb_copy_flag = 0;
        COPY_DISC_STATUS = 0;
        SetupPageFlag = 0;
        g_song_play_status = 1;
        RecordRig::TearDown();
    }
    // Chooses list entries (as [Enter] on the review page does) and numbers them.
    static void choose(const std::vector<int>& rows) {
        for (int i : rows) {
            USB_LIST[i].record_select = 1;
            SONGDATA& e = COPYDATA[i];
            memset(&e, ' ', sizeof e);
            memcpy(e.SongName, USB_LIST[i].file_name, strnlen(USB_LIST[i].file_name, 16));
            e.SongType = '1';
            e.Language = 1;
            e.SongCnt = 1;
            e.SongTone = 'O';
            e.LF[0] = 'A';
            e.LF[1] = 0;
        }
        MTCopy_Get_SongNo();
        symbol_count = (int)rows.size() - 1;
        COPY_DISC_STATUS = 1;
    }
    // Runs the copy from a stick whose reads take time, so that speeds can be measured.
    static void run_at_stick_speed() {
        const StickReadTime stick;
        MTCopy_Source_File();
    }
};

TEST_F(UsbRecordFlow, TwoOfThreeClipsAreRecordedAndInTheCatalogueAfterTheExit) {
    fonts_and_pages();
    root.write("/mnt/net2/clips/one.mpg", std::string(150 * BLOCK, 'a'));
    root.write("/mnt/net2/clips/two.MPG", std::string(10, 'b'));
    root.write("/mnt/net2/clips/three.mpg", std::string(150 * BLOCK + 7, 'c'));

    MTUSB_Record_Main(0);
    ASSERT_EQ(usb_copy_flag, 1);
    ASSERT_EQ(usb_list_total_count, 1);
    EXPECT_STREQ(USB_LIST[0].file_name, "USB disk 1");
    snapshot("record_usb_drives_english.png");
    // The same list in the Chinese UI: the stick is a U盘.
    g_SetupData.Language = '0';
    Change_Message();
    usb_list_total_count = 0;
    char top[] = "/mnt";
    MTUSB_Get_List(0, top);
    MTUSB_Record_Main(1);
    EXPECT_STREQ(USB_LIST[0].file_name, "U盘1");
    snapshot("record_usb_drives.png");
    g_SetupData.Language = '2';
    Change_Message();
    // Into the stick and its folder, as [Enter] on a directory does.
    for (const char* dir : {"/mnt/net2", "/mnt/net2/clips"}) {
        usb_list_total_count = 0;
        memset(USB_LIST, 0, sizeof USB_LIST);
        char path[64];
        snprintf(path, sizeof path, "%s", dir);
        MTUSB_Get_List(0, path);
        snprintf(pre_path, sizeof pre_path, "%s", dir);
    }
    ASSERT_EQ(usb_list_total_count, 3);
    copy_icount = usb_list_total_count - 1;
    preview_tpage = 1;
    int one = -1, three = -1;
    for (int i = 0; i < 3; i++) {
        if (strcmp(USB_LIST[i].file_name, "one") == 0) one = i;
        if (strcmp(USB_LIST[i].file_name, "three") == 0) three = i;
    }
    ASSERT_GE(one, 0);
    ASSERT_GE(three, 0);
    choose({one, three});
    OSDSongCursorIndex = one;
    MTUSB_Show_List(0);
    MTUSB_Preview_Song();
    snapshot("record_usb_review.png");
    EXPECT_EQ(osd(440, 130), 0u) << "the preview rectangle shows the video";

    run_at_stick_speed();
    snapshot("record_usb_status.png");
    EXPECT_EQ(songinfo_copysong, 2);
    EXPECT_EQ(osd(170 + 403, 245), RED) << "the bar is full";
    // The status line: its blue strip with the speed text in white over it (where the glyphs fall
    // depends on the measured speed).
    EXPECT_GT(count(0xFF0000FFu, 60, 282, 680, 314), 620 * 32 / 2) << "the status line's strip";
    EXPECT_GT(bright(60, 282, 680, 314), 0) << "the status line's text";
    const std::string first(COPYDATA[one].SongNo, 8), second(COPYDATA[three].SongNo, 8);
    for (const auto& [no, bytes] : {std::pair{first, 150 * BLOCK}, std::pair{second, 150 * BLOCK + 7}}) {
        char base[SONG_PATH_MAX];
        ASSERT_EQ(get_song_path_by_no(1, no.c_str(), base), 0);
        EXPECT_EQ(root.read(std::string(base) + ".mpg").size(), bytes) << no;
    }
    EXPECT_EQ(root.read("/mnt/net1/vod_tolm/song_vexo_8.txt").size(), 2u * 173);
    const std::string head = root.read("/mnt/vod_tolm/NewAddSong_8.txt").substr(0, 8);
    EXPECT_EQ(head, second) << "the newest song at the head";

    MTUSB_Exit_Process();
    EXPECT_EQ(usb_copy_flag, 0);
    EXPECT_EQ(g_song_play_status.load(), 4);
    EXPECT_GE(search_song_by_no(g_SongData, (int)g_local_song_cnt, first.c_str()), 0) << "catalogue reloaded";
    EXPECT_GE(search_song_by_no(g_SongData, (int)g_local_song_cnt, second.c_str()), 0);
}

TEST_F(UsbRecordFlow, TheNeedMessageWhenNoDriveHasRoom) {
    fonts_and_pages();
    plat_mount_set_space("/mnt/net1", 100 * MB, 10000 * MB);
    root.write("/mnt/net2/big.mpg", "x");
    char top[] = "/mnt/net2";
    usb_copy_flag = 1;
    CD_Flag = 0;
    MTUSB_Get_List(0, top);
    ASSERT_EQ(usb_list_total_count, 1);
    cdfsize[0] = 700 * (long long)MB;
    copy_icount = 0;
    choose({0});
    MTCopy_Process_View(reinterpret_cast<unsigned char*>(COPYDATA[0].SongNo));
    static bool taken;
    taken = false;
    plat_clock_set_sleep_hook([](uint64_t us) {
        if (us == 2000000) snapshot("record_usb_too_less.png");
        if (us == 3000000 && !taken) {
            snapshot("record_usb_need.png");
            taken = true;
        }
    });
    MTCopy_Source_File();
    EXPECT_TRUE(taken) << "the need message stayed 3 s";
    EXPECT_EQ(songinfo_copysong, 0);
}
}  // namespace
