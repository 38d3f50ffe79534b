// Pictures of the TV batch tools for a person to look at: the overwrite question with its
// countdown, the copy page with its bar and speed line, and the batch delete's progress.
#include <atomic>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <thread>

#include "library/add_song.h"
#include "library/record/batch_tv_rig.h"
#include "platform/host/plat_clock.h"
#include "support/tv_fonts.h"
#include "platform/nexus_platform.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/text_convert.h"

namespace {
const char* g_shot;  // the picture the next long enough sleep takes
uint64_t g_shot_after_us;
// Pictures taken in turn at sleeps of exactly 5 ms: the result and question pages' key waits.
std::deque<const char*> g_page_shots;

void shot_hook(uint64_t us) {
    if (g_shot != nullptr && us >= g_shot_after_us) {
        tv_snapshot(g_shot);
        g_shot = nullptr;
    }
    if (!g_page_shots.empty() && us == 5000) {
        tv_snapshot(g_page_shots.front());
        g_page_shots.pop_front();
    }
}

class BatchPictures : public BatchTvRig {
protected:
    static inline std::unique_ptr<TestRoot> fonts_;
    static void SetUpTestSuite() { fonts_ = make_tv_fonts(); }
    static void TearDownTestSuite() { fonts_.reset(); }
    void SetUp() override {
        BatchTvRig::SetUp();
        place_build_tree(fonts_->dir(), root().host("/mnt/vod_tolm/font"));
        Open_FNT();
        plat_clock_set_sleep_hook(hook);
    }
    void TearDown() override {
        g_shot = nullptr;
        g_page_shots.clear();
        Close_FNT();
        BatchTvRig::TearDown();
    }
    // The pictures first, then the rig's answers.
    static void hook(uint64_t us) {
        shot_hook(us);
        answer_hook(us);
    }
    static void shot_at_sleep(const char* name, uint64_t at_least_us) {
        g_shot = name;
        g_shot_after_us = at_least_us;
    }
};

TEST_F(BatchPictures, TheOverwriteQuestion) {
    catalogue_of({"00012345"});
    root().write("/mnt/net2/same/add_song.txt", list_record("12345", 65));
    file("/mnt/net2/same/12345.mpg", 10);
    chosen_dir("/mnt/net2/same");
    shot_at_sleep("batch_add_overwrite_question.png", 1);  // the countdown's first wait
    BatchAddSong_Analysis(2);
    EXPECT_EQ(g_shot, nullptr);
}

TEST_F(BatchPictures, TheCopyPageWithItsBarAndSpeedLine) {
    root().write("/mnt/net2/pack/add_song.txt", list_record("12345", 65) + list_record("23456", 65));
    file("/mnt/net2/pack/12345.mpg", 300 * BATCH_TV_CHUNK);
    // One second of the clock passes early in the copy, so the speed line has a speed.
    CopyWatch clock(*this, 10u * BATCH_TV_CHUNK, [] { plat_clock_advance_us(1000000); });
    chosen_dir("/mnt/net2/pack");
    shot_at_sleep("batch_add_copy_page.png", 500000);  // 23456 has no file: its notice
    CaptureFd err(2);
    BatchAddSong_Analysis(2);
    const std::string log = err.finish();
    clock.join();
    EXPECT_EQ(g_shot, nullptr);
    EXPECT_NE(log.find("MB/s,Left"), std::string::npos);
}

TEST_F(BatchPictures, TheBatchDeleteProgress) {
    catalogue_of({"00012345", "00023456"});
    root().write("/mnt/net2/list/del_song_8.txt", "00012345\r\n00023456\r\n");
    chosen_dir("/mnt/net2/list");
    shot_at_sleep("batch_delete_progress.png", 1000000);  // the count of songs deleted
    // The question, answered [Enter]; the count of what went, left standing.
    g_page_shots = {"batch_delete_question.png", "batch_delete_result.png"};
    answers = {'Q'};
    BatchDeleteSong_Analysis(2);
    EXPECT_EQ(g_shot, nullptr);
    EXPECT_TRUE(g_page_shots.empty());
}

// A file of another form under a delete list's name, in each UI language.
TEST_F(BatchPictures, TheBatchDeleteOfAFileOfAnotherForm) {
    ASSERT_TRUE(place_test_fonts(root().host("/mnt/vod_tolm/font"), "fnt32cht.txt fnt48cht.txt gbkbig5.ind"));
    Close_FNT();
    Open_FNT();
    OpenGBKToBIG5Index();
    catalogue_of({"00012345"});
    root().write("/mnt/net2/list/del_song.txt", list_record("12345", 65) + list_record("23456", 65));
    chosen_dir("/mnt/net2/list");
    for (const auto& [language, picture] : {std::pair{'0', "batch_delete_other_form.png"},
                                            std::pair{'1', "batch_delete_other_form_traditional.png"},
                                            std::pair{'2', "batch_delete_other_form_english.png"}}) {
        g_SetupData.Language = language;
        Change_Message();
        g_page_shots = {picture};
        answers = {'Q'};
        BatchDeleteSong_Analysis(2);
        EXPECT_TRUE(g_page_shots.empty());
    }
    g_SetupData.Language = '2';
    Change_Message();
    NEXUS_Memory_Free(g_GBKToBIG5Index);
    g_GBKToBIG5Index = nullptr;
}

// A batch delete that a full data disk keeps whole, in each UI language: the line under the
// number that says so stays inside the panel, so the last page, drawn over the panel, leaves
// nothing of it beside the panel.
TEST_F(BatchPictures, TheBatchDeleteKeptByAFullDiskLeavesNothingBesideThePanel) {
    ASSERT_TRUE(place_test_fonts(root().host("/mnt/vod_tolm/font"), "fnt32cht.txt fnt48cht.txt gbkbig5.ind"));
    Close_FNT();
    Open_FNT();
    OpenGBKToBIG5Index();
    catalogue_of({"20000001", "20000002"});
    root().write("/mnt/net1/vod_tolm/song_vexo_8.txt", list_record("20000001", 173) + list_record("20000002", 173));
    file(media_path(1, "20000001", "mpg"), 10);
    root().write("/mnt/net2/list/del_song_8.txt", "20000001\r\n");
    chosen_dir("/mnt/net2/list");
    plat_mount_set_space("/mnt/net1", 0, 1ull << 30);
    for (const auto& [language, picture] : {std::pair{'0', "batch_delete_kept.png"},
                                            std::pair{'1', "batch_delete_kept_traditional.png"},
                                            std::pair{'2', "batch_delete_kept_english.png"}}) {
        SCOPED_TRACE(language);
        g_SetupData.Language = language;
        Change_Message();
        TV_FillSurface(0, 0, 720, 480, SETUP_BLACK);
        g_page_shots = {"batch_delete_kept_question.png", picture};  // the question, then the last page
        answers = {'Q'};
        BatchDeleteSong_Analysis(2);
        EXPECT_TRUE(g_page_shots.empty());
        const uint32_t* tv = static_cast<const uint32_t*>(g_TV_surface_addr);
        int beside = 0;
        for (int y = 75; y < 463; y++)
            for (int x = 0; x < 720; x++)
                if ((x < 80 || x >= 640) && tv[(size_t)y * 720 + x] != SETUP_BLACK) beside++;
        EXPECT_EQ(beside, 0) << "pixels drawn beside the panel";
        EXPECT_TRUE(root().exists(media_path(1, "20000001", "mpg"))) << "kept whole";
    }
    plat_mount_clear_space();
    g_SetupData.Language = '2';
    Change_Message();
    NEXUS_Memory_Free(g_GBKToBIG5Index);
    g_GBKToBIG5Index = nullptr;
}

// A list of another form under an add list's name (records of 67 bytes), in each UI language:
// nothing copied, and the page says what the file is not and what its records should be.
TEST_F(BatchPictures, TheBatchAddOfAFileOfAnotherForm) {
    ASSERT_TRUE(place_test_fonts(root().host("/mnt/vod_tolm/font"), "fnt32cht.txt fnt48cht.txt gbkbig5.ind"));
    Close_FNT();
    Open_FNT();
    OpenGBKToBIG5Index();
    catalogue_of({"00099999"});
    root().write("/mnt/net2/list/add_song.txt",
                 list_record("12345", 65) + "\r\n" + list_record("23456", 65) + "\r\n");
    file("/mnt/net2/list/12345.mpg", 10);
    file("/mnt/net2/list/23456.mpg", 10);
    chosen_dir("/mnt/net2/list");
    for (const auto& [language, picture] : {std::pair{'0', "batch_add_other_form.png"},
                                            std::pair{'1', "batch_add_other_form_traditional.png"},
                                            std::pair{'2', "batch_add_other_form_english.png"}}) {
        g_SetupData.Language = language;
        Change_Message();
        g_page_shots = {picture};
        BatchAddSong_Analysis(2);
        EXPECT_TRUE(g_page_shots.empty()) << picture;
        EXPECT_FALSE(root().exists("/mnt/net1/song/1/23/12345.mpg")) << picture;
    }
    g_SetupData.Language = '2';
    Change_Message();
    NEXUS_Memory_Free(g_GBKToBIG5Index);
    g_GBKToBIG5Index = nullptr;
}

TEST_F(BatchPictures, TheAddResultAndTheDiscWithoutAList) {
    catalogue_of({"00012345"});
    root().write("/mnt/net2/pack/add_song.txt",
                 list_record("12345", 65) + list_record("23456", 65) + list_record("34567", 65));
    file("/mnt/net2/pack/23456.mpg", 10);
    chosen_dir("/mnt/net2/pack");
    g_page_shots = {"batch_add_result.png"};
    answers = {'U'};  // [Delete]: the song already there is kept
    BatchAddSong_Analysis(2);
    EXPECT_TRUE(g_page_shots.empty());
    std::filesystem::create_directories(root().host("/mnt/cdrom"));
    shot_at_sleep("batch_disc_without_list.png", 1000000);
    Proc_DVDAddSong();
    EXPECT_EQ(g_shot, nullptr);
    tv_snapshot("batch_disc_without_list_after.png");
}
TEST_F(BatchPictures, TheUsbDirectoryChooser) {
    for (const char* d : {"karaoke_songs_2024_new", "pop", "rock", "classics"})
        std::filesystem::create_directories(root().host(std::string("/mnt/net2/") + d));
    usb_AddDel_flag = 0;
    char dir[] = "/mnt/net2";
    USBSong_Get_DirList(dir);
    ASSERT_EQ(usb_dirlist_total_count, 4);
    usb_dirlist_curIndex = 1;
    USBSong_DirShow_Menu(0);
    tv_snapshot("usb_chooser_add.png");
    usb_AddDel_flag = -1;
}
}  // namespace
