#include <algorithm>
// The add and delete songs tab, the file chooser and the batch add and delete screens, driven by
// taps on the generated skins over generated disks.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/catalogue_lock.h"
#include "core/catalogue/song_data.h"
#include "library/record/batch_song.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_devices.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_mount.h"
#include "platform/host/plat_thread.h"
#include "platform/nexus_platform.h"
#include "setup_rig.h"
#include "support/disc_images.h"
#include "support/song_records.h"
#include "vexo_vga/classic/list_page_fixture.h"
#include "vexo_vga/setup/add_del_song_tab.h"
#include "vexo_vga/setup/batch_add_song_screen.h"
#include "vexo_vga/setup/batch_del_song_screen.h"

namespace {
using namespace setup_layout;
constexpr unsigned long long MB = 1ull << 20;

std::string record(const std::string& head, int size) {
    std::string r = head;
    r.resize((size_t)size - 2, ' ');
    return r + "\r\n";
}

// Pushes the batch add screen over the setup home with the list at path.
batch_add_song_stru* push_batch_add(const char* path) {
    select_file_output_stru* picks = nullptr;
    file_list_insert(&picks, path);
    screen_stru scr{};
    init_batch_add_song_screen_para(&scr);
    screen_push(&scr, picks);
    return static_cast<batch_add_song_stru*>(cur_screen_ptr->para);
}

// A table's format filled as the screens fill it.
template <class... Args>
std::string format(const char* f, Args... args) {
    char text[256];
    snprintf(text, sizeof text, f, args...);
    return text;
}

// The end of a batch reloads the table whole.
class AddDelSong : public CatalogueSetupRig {
protected:
    void SetUp() override {
        CatalogueSetupRig::SetUp();
        g_N_Cdrom = 1;  // no optical drive unless a test has one
        g_basic_setting.autoDel = 0;
    }
    void TearDown() override {
        CatalogueSetupRig::TearDown();
        plat_mount_clear_space();
    }
    // Drive 1 the machine's, drives 2.. USB disks (no song list), with the free space given.
    void drives(int count, unsigned long long free_mb = 5000) {
        root.write("/tmp/mount_count", std::to_string(count));
        root.write("/mnt/net1/vod_tolm/song_vexo.txt", "");
        for (int n = 1; n <= count; n++) {
            std::filesystem::create_directories(root.host("/mnt/net" + std::to_string(n)));
            plat_mount_set_space(("/mnt/net" + std::to_string(n)).c_str(), free_mb * MB, 20000 * MB);
        }
        Get_MountCount(0);  // as the tab does before a batch screen opens
    }
    void local_songs(std::initializer_list<int> numbers) {
        for (int no : numbers) table[g_local_song_cnt++] = test_song_record(no);
    }
    void to_tab() {
        open_setup();
        to_setup_home();
        tap(tab_option(2));
    }
    static int top_id() { return cur_screen_ptr != nullptr ? (int)cur_screen_ptr->id : -1; }
    static select_file_stru* chooser() { return top<select_file_stru>(); }
    static add_del_song_home_stru* tab() {
        auto* home = top<setup_home_stru>();
        return &home->add_del_song;
    }
    // Main-loop passes without a touch, a millisecond of machine time each, while busy() holds or
    // until the real-time limit: a loaded host gives the copier its turns late, never fewer.
    template <class Busy>
    static void run_while(Busy busy, int real_ms = 60000) {
        const uint64_t end = plat_real_ms() + (uint64_t)real_ms;
        while (busy() && plat_real_ms() < end) {
            pass(0, 0, 0);
            plat_sleep_us(1000);
        }
    }
    // ... until the screen on top is no longer id.
    static void run_until_left(int id) {
        run_while([&] { return top_id() == id; });
    }
};

TEST(BatchJudge, ListNamesOnly) {
    const struct {
        const char* path;
        int add, del;
    } cases[] = {
        {"/a/add_song.txt", 1, 0},      {"/a/ADD_SONG.TXT", 0, 0}, {"add_song.txt", 0, 0},
        {"/a/add_song.txt.bak", 0, 0},  {"/a/add_song_8.txt", 1, 0}, {"/a/del_song_8.txt", 0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(judge_batch_add_file(c.path), c.add) << c.path;
        EXPECT_EQ(judge_batch_del_file(c.path), c.del) << c.path;
    }
}

TEST(PathList, InsertFindDelete) {
    select_file_output_stru* list = nullptr;
    EXPECT_EQ(file_list_insert(&list, "/mnt/net2"), 0);
    EXPECT_EQ(file_list_insert(&list, "/mnt/net3"), 0);
    EXPECT_EQ(file_list_insert(&list, "/mnt/net2"), 1);
    EXPECT_EQ(file_list_get_size(list), 2);
    char path[256];
    EXPECT_EQ(file_list_get_n(list, -1, path), 0);
    EXPECT_STREQ(path, "/mnt/net2");
    EXPECT_EQ(file_list_get_n(list, 2, path), -1);
    EXPECT_EQ(file_list_element_exist(list, "/mnt/net3"), 1);
    EXPECT_EQ(file_list_element_delete(&list, "/mnt/net2"), 0);
    EXPECT_EQ(file_list_element_exist(list, "/mnt/net3"), 0);
    EXPECT_EQ(file_list_element_delete(&list, "/mnt/net2"), -1);
    file_list_destory(&list);
    EXPECT_EQ(list, nullptr);
}

TEST(ChooserNames, CutWithoutSplittingACharacter) {
    const struct {
        std::string name, shown;
    } cases[] = {
        {std::string(20, 'a'), std::string(20, 'a')},
        {std::string(25, 'b'), std::string(17, 'b') + "..."},
        {std::string(16, 'c') + "\xB8\xE8" + "xxxxxx", std::string(16, 'c') + "..."},
        {std::string(15, 'd') + "\xB8\xE8" + "xxxxxx", std::string(15, 'd') + "\xB8\xE8" + "..."},
    };
    for (const auto& c : cases) {
        char out[256];
        select_file_display_name(c.name.c_str(), false, out);
        EXPECT_EQ(std::string(out), c.shown) << c.name;
    }
}

TEST_F(AddDelSong, NoUsbDiskShowsTheNotice) {
    drives(1);
    to_tab();
    tap(kBatchAdd);
    EXPECT_EQ(top_id(), SCREEN_ID_SETUP_HOME);
    EXPECT_EQ(popup_text(tab()->pop_label), Add_Song[73]);
    snapshot("add_del_song_no_usb.png");
    plat_clock_advance_us(2001000);
    pass(0, 0, 0);
    EXPECT_EQ(popup_text(tab()->pop_label), "");
}

TEST_F(AddDelSong, SwitchFollowsEachToggleAndIsSavedAtDeinit) {
    drives(1);
    to_tab();
    const Area on{kAutoDelSwitch.x + kAutoDelSwitch.w / 2, kAutoDelSwitch.y, kAutoDelSwitch.w / 2, kAutoDelSwitch.h};
    const Area off{kAutoDelSwitch.x, kAutoDelSwitch.y, kAutoDelSwitch.w / 2, kAutoDelSwitch.h};
    const uint32_t bare = screen()[(kAutoDelTip.y + 24) * 1280 + kAutoDelTip.cx()];
    tap(on);
    EXPECT_EQ(g_basic_setting.autoDel, 1);
    EXPECT_NE(screen()[(kAutoDelTip.y + 24) * 1280 + kAutoDelTip.cx()], bare);
    snapshot("add_del_song_tab.png");
    tap(off);
    EXPECT_EQ(g_basic_setting.autoDel, 0);
    EXPECT_EQ(screen()[(kAutoDelTip.y + 24) * 1280 + kAutoDelTip.cx()], bare);
    tap(on);
    tap(tab_option(1));  // the switch of tabs writes the settings
    g_basic_setting.autoDel = 0;
    Read_BasicSetting();
    EXPECT_EQ(g_basic_setting.autoDel, 1);
}

TEST_F(AddDelSong, ReadyDiscListGoesStraightToTheBatch) {
    drives(1);
    g_N_Cdrom = 0;
    // A data disc with the list files in the drive.
    DiscImages disc;
    for (const char* list : {"ADD_SONG.TXT", "ADD_SONG_8.TXT", "DEL_SONG_8.TXT"}) disc.put("lists", list, "");
    plat_mknod("/dev/sr0", 'b', 11, 0);
    PlatCdromState drive;
    drive.disc = disc.path("lists");
    ASSERT_EQ(plat_cdrom_set_state(drive), 0);
    to_tab();
    tap(kBatchAdd);
    ASSERT_EQ(top_id(), SCREEN_ID_SETUP_BATCH_ADD_SONG);
    EXPECT_STREQ((top<batch_add_song_stru>())->sheet_path, "/mnt/cdrom/add_song.txt");
    tap(kBatchBack);
    ASSERT_EQ(top_id(), SCREEN_ID_SETUP_HOME);
    tap(kBatchDel);
    ASSERT_EQ(top_id(), SCREEN_ID_SETUP_BATCH_ADD_SONG);
    EXPECT_STREQ((top<batch_del_song_stru>())->sheet_path, "/mnt/cdrom/del_song_8.txt");
    tap(kBatchBack);
    EXPECT_NE(root.read("/proc/mounts").find("/dev/sr0 /mnt/cdrom iso9660 ro,"), std::string::npos);
    plat_umount2("/mnt/cdrom", 0);
}

TEST_F(AddDelSong, ChooserPagesHiddenLinksAndPicks) {
    drives(3);
    root.write("/mnt/net3/vod_tolm/song_vexo.txt", "");  // a second song drive: not offered
    for (int i = 0; i < 29; i++) std::filesystem::create_directories(root.host("/mnt/net2/d" + std::to_string(i)));
    root.write("/mnt/net2/add_song.txt", "");
    root.write("/mnt/net2/.hidden_add/add_song.txt", "");
    root.write("/mnt/net2/other.txt", "");
    std::filesystem::create_symlink(root.host("/mnt/net2/d0"), root.host("/mnt/net2/link"));
    to_tab();
    tap(kBatchAdd);
    ASSERT_EQ(top_id(), SCREEN_ID_SETUP_FILE_SELECT);
    select_file_stru* s = chooser();
    ASSERT_EQ(s->all_count, 1);  // drive 2 only
    EXPECT_EQ(text_of(s->page_label), "1/1");
    EXPECT_STREQ(s->item[0].text, "*:U盘1");
    snapshot("select_file_roots.png");
    tap(chooser_row(0));
    EXPECT_EQ(s->all_count, 30);
    // The stick's folders and files in name order, byte by byte, whatever order they were made in.
    std::vector<std::string> names;
    for (int r = 0; r < s->cur_count; r++) names.push_back(s->file_name[r]);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << ::testing::PrintToString(names);
    EXPECT_EQ(names.front(), "add_song.txt");
    const int rows[3] = {14, 14, 2};
    for (int p = 0; p < 3; p++) {
        EXPECT_EQ(s->cur_count, rows[p]) << p;
        EXPECT_EQ(text_of(s->page_label), std::to_string(p + 1) + "/3");
        tap(kChooserPageDown);
    }
    EXPECT_EQ(s->cur_page, 2);  // stops at the end
    for (int p = 0; p < 3; p++) tap(kChooserPageUp);
    EXPECT_EQ(s->cur_page, 0);
    // The list file is the one file row; pick it, pick it again (cleared), confirm is inert.
    int file_row = -1;
    for (int page = 0; page < 3 && file_row < 0; page++) {
        for (int r = 0; r < s->cur_count; r++)
            if (s->type[r] == 0) file_row = r;
        if (file_row < 0) tap(kChooserPageDown);
    }
    ASSERT_GE(file_row, 0);
    EXPECT_STREQ(s->file_name[file_row], "add_song.txt");
    tap(chooser_row(file_row));
    EXPECT_EQ(s->select_state[file_row], 1);
    snapshot("select_file_picked.png");
    tap(chooser_row(file_row));
    EXPECT_EQ(s->output, nullptr);
    // The row's check box picks as its name does.
    tap(chooser_icon(file_row));
    EXPECT_EQ(s->select_state[file_row], 1);
    tap(chooser_icon(file_row));
    EXPECT_EQ(s->output, nullptr);
    tap(kChooserConfirm);
    EXPECT_EQ(top_id(), SCREEN_ID_SETUP_FILE_SELECT);
    tap(kChooserPrev);
    EXPECT_EQ(s->dir_depth, 0);
    EXPECT_STREQ(s->item[0].text, "*:U盘1");
    tap(kChooserBack);
    EXPECT_EQ(top_id(), SCREEN_ID_SETUP_HOME);
}

TEST_F(AddDelSong, BatchDeleteWalk) {
    drives(2);
    local_songs({12345, 200, 87654321});
    g_CloudCount = 2;
    table[3] = test_song_record(90000001);
    table[4] = test_song_record(90000002);
    root.write("/mnt/net2/del_song.txt", "12345\r\n12345\r\n99999\r\n../..\r\n");
    select_file_output_stru* list = nullptr;
    file_list_insert(&list, "/mnt/net2/del_song.txt");
    open_setup();
    to_setup_home();
    screen_stru scr{};
    init_batch_del_song_screen_para(&scr);
    screen_push(&scr, list);
    batch_del_song_stru* s = top<batch_del_song_stru>();
    ASSERT_EQ(s->sheet_length, 7);
    // It asks first, with what the list names and what of it the library holds; nothing goes
    // until the answer.
    ASSERT_EQ(s->state, 3);
    EXPECT_EQ(s->listed, 4);
    EXPECT_EQ(s->held, 1);
    EXPECT_EQ(text_of(s->tip), format(DELSONG_MSG[2], 4, 1));
    snapshot("batch_del_question.png");
    pass(0, 0, 0);
    EXPECT_EQ(g_local_song_cnt, 3u);
    tap(kBatchDelete);
    ASSERT_EQ(s->state, 1);
    pass(0, 0, 0);
    snapshot("batch_del_walk.png");
    // The end says what was deleted and what was not there, until the operator leaves.
    run_while([&] { return s->state != 2; });
    ASSERT_EQ(s->state, 2);
    EXPECT_EQ(text_of(s->tip), format(DELSONG_MSG[3], 1, 3));
    snapshot("batch_del_result.png");
    EXPECT_EQ(top_id(), SCREEN_ID_SETUP_BATCH_ADD_SONG);
    tap(kBatchBack);
    EXPECT_EQ(top_id(), SCREEN_ID_SETUP_HOME);
    EXPECT_EQ(g_local_song_cnt, 2u);
    EXPECT_EQ(std::string(table[0].SongNo, 8), "00000200");
    EXPECT_EQ(std::string(table[2].SongNo, 8), "90000001");  // cloud rows moved up
    EXPECT_EQ(std::string(table[3].SongNo, 8), "90000002");
}

// A file of another form under a delete list's name (here the add list's records): the screen
// says it is not a delete list and what its lines should hold, offers no deletion and deletes
// nothing.
TEST_F(AddDelSong, AFileOfAnotherFormIsNoDeleteList) {
    drives(2);
    local_songs({12345, 23456, 34567});
    std::string add_list;
    for (int no : {12345, 23456, 34567}) {
        SONGDATA r = test_song_record(no);
        add_list.append(reinterpret_cast<const char*>(&r) + 3, 63);
        add_list += "\r\n";
    }
    root.write("/mnt/net2/del_song.txt", add_list);
    open_setup();
    to_setup_home();
    for (const auto& [language, picture] :
         {std::pair{'0', "batch_del_other_form.png"}, std::pair{'2', "batch_del_other_form_english.png"}}) {
        g_SetupData.Language = language;
        Change_Message();
        select_file_output_stru* list = nullptr;
        file_list_insert(&list, "/mnt/net2/del_song.txt");
        screen_stru scr{};
        init_batch_del_song_screen_para(&scr);
        screen_push(&scr, list);
        batch_del_song_stru* s = top<batch_del_song_stru>();
        ASSERT_EQ(s->state, 4);
        EXPECT_EQ(text_of(s->tip), std::string(DELSONG_MSG[6]) + "  " + format(DELSONG_MSG[7], 5));
        snapshot(picture);
        tap(kBatchDelete);  // no button there to answer
        for (int i = 0; i < 5; i++) pass(0, 0, 0);
        EXPECT_EQ(s->state, 4);
        EXPECT_EQ(g_local_song_cnt, 3u);
        tap(kBatchBack);
        EXPECT_EQ(top_id(), SCREEN_ID_SETUP_HOME);
        EXPECT_EQ(g_local_song_cnt, 3u);
    }
    g_SetupData.Language = '0';
    Change_Message();
}

TEST_F(AddDelSong, ExitDuringADeletionFinishesThatNumberOnly) {
    drives(2);
    local_songs({200, 12345});
    root.write("/mnt/net2/del_song.txt", "12345\r\n00200\r\n");
    select_file_output_stru* list = nullptr;
    file_list_insert(&list, "/mnt/net2/del_song.txt");
    open_setup();
    to_setup_home();
    ASSERT_FALSE(root.exists("/mnt/vod_tolm/pad_NewAddSong.txt"));
    screen_stru scr{};
    init_batch_del_song_screen_para(&scr);
    screen_push(&scr, list);
    batch_del_song_stru* s = top<batch_del_song_stru>();
    ASSERT_EQ(s->state, 3);
    tap(kBatchDelete);
    ASSERT_EQ(s->state, 1);
    // Real time from here: the exit grants the worker its full limit.
    plat_clock_set_manual(false);
    // The table held elsewhere: the worker stops inside the first number's deletion (its
    // look-up) until the exit has asked it to end.
    std::atomic<bool> held{false};
    std::thread holder([&] {
        CatalogueEdit edit(g_catalogue_lock);
        held = true;
        for (int i = 0; i < 10000 && s->worker.exit_flag.load() != 1; i++) plat_real_sleep_ms(1);
    });
    while (!held) std::this_thread::yield();
    pass(0, 0, 0);  // hands 00012345 over
    {
        std::lock_guard<std::mutex> hold(*s->mutex);
        ASSERT_STREQ(s->song_no, "00012345");
    }
    tap(kBatchBack);
    holder.join();
    EXPECT_EQ(top_id(), SCREEN_ID_SETUP_HOME);
    // That number finished, in the table as well (settled only once the worker was joined); the
    // one not handed over stays; no reload.
    ASSERT_EQ(g_local_song_cnt, 1u);
    EXPECT_EQ(std::string(table[0].SongNo, 8), "00000200");
    EXPECT_FALSE(root.exists("/mnt/vod_tolm/pad_NewAddSong.txt"));
}

TEST_F(AddDelSong, NoDriveWithRoomSaysHddSpace) {
    const char saved_language = g_SetupData.Language;
    g_SetupData.Language = '2';
    Change_Message();
    const struct {
        const char* what;
        unsigned long long drive1_mb;
        size_t song_bytes;
        bool at_start;
    } cases[] = {
        {"every drive at 2048 MB", 2048, 1, true},
        {"no drive with the song's size and 2 GB more", 2049, 2 * MB, false},
    };
    for (const auto& c : cases) {
        drives(2);
        plat_mount_set_space("/mnt/net1", c.drive1_mb * MB, 20000 * MB);
        plat_mount_set_space("/mnt/net2", 100 * MB, 200 * MB);
        root.write("/mnt/net2/12345.mpg", std::string(c.song_bytes, 'm'));
        root.write("/mnt/net2/add_song.txt", record("12345", 65));
        if (cur_screen_ptr == nullptr) {
            open_setup();
            to_setup_home();
        }
        batch_add_song_stru* s = push_batch_add("/mnt/net2/add_song.txt");
        EXPECT_EQ(s->sub == BATCH_ADD_SONG_SUB_NO_SPACE, c.at_start) << c.what;
        if (c.at_start) {
            EXPECT_EQ(text_of(s->tip), "HDD Space<2048 MB") << c.what;
            // No walk: no list open, no copier.
            EXPECT_EQ(s->song_sheet_fp, nullptr) << c.what;
            EXPECT_EQ(s->copy_mutex, nullptr) << c.what;
        } else {
            // A walk that stops gives its counts and why, as its end does.
            run_while([&] { return s->finished == 0; });
            EXPECT_EQ(s->finished, 1) << c.what;
            EXPECT_EQ(text_of(s->tip), format(ADDSONG_MSG[23], 0, 1)) << c.what;
            EXPECT_EQ(text_of(s->speed_tip), "HDD Space<2048 MB") << c.what;
        }
        // Nothing copied or recorded.
        EXPECT_FALSE(root.exists("/mnt/net1/song/1/23/12345.mpg")) << c.what;
        EXPECT_FALSE(root.exists("/mnt/net1/vod_tolm/NewAddSong.txt")) << c.what;
        if (root.exists("/mnt/net1/song")) {
            EXPECT_TRUE(std::filesystem::is_empty(root.host("/mnt/net1/song"))) << c.what;
        }
        if (!c.at_start) snapshot("batch_add_no_room.png");
        tap(kBatchBack);
        EXPECT_EQ(top_id(), SCREEN_ID_SETUP_HOME) << c.what;
    }
    g_SetupData.Language = saved_language;
    Change_Message();
}

TEST_F(AddDelSong, BatchAddCopiesRecordsAndSkipsBadNumbers) {
    drives(2);
    plat_mount_set_space("/mnt/net2", 100 * MB, 200 * MB);
    const std::string media(100000, 'm');
    root.write("/mnt/net2/usb/12345.MPG", media);
    root.write("/mnt/net2/usb/54321.avi", media + "x");
    const std::string list = record("12345", 65) + record("1/../", 65) + record("54321", 65);
    root.write("/mnt/net2/usb/add_song.txt", list);
    open_setup();
    to_setup_home();
    batch_add_song_stru* s = push_batch_add("/mnt/net2/usb/add_song.txt");
    EXPECT_EQ(s->sub, BATCH_ADD_SONG_SUB_COPY);
    EXPECT_EQ(s->dst_hdd, 1);
    EXPECT_EQ(s->all_song_count, 3);
    pass(0, 0, 0);
    snapshot("batch_add_copy.png");
    // The end says what was added, skipped (and why) and failed, until the operator leaves.
    run_while([&] { return s->finished == 0; });
    ASSERT_EQ(s->finished, 1);
    EXPECT_EQ(s->added, 2);
    EXPECT_EQ(s->failed, 1) << "the record that is no number";
    EXPECT_EQ(s->skipped_present + s->skipped_missing, 0);
    EXPECT_EQ(text_of(s->tip), format(ADDSONG_MSG[23], 2, 1));
    EXPECT_EQ(text_of(s->index_tip), format(ADDSONG_MSG[24], 0, 0, 0));
    snapshot("batch_add_result.png");
    pass(0, 0, 0);
    EXPECT_EQ(top_id(), SCREEN_ID_SETUP_BATCH_ADD_SONG);
    tap(kBatchBack);
    EXPECT_EQ(top_id(), SCREEN_ID_SETUP_HOME);
    EXPECT_EQ(root.read("/mnt/net1/song/1/23/12345.mpg"), media);
    EXPECT_EQ(root.read("/mnt/net1/song/5/43/54321.avi"), media + "x");
    EXPECT_EQ(root.read("/mnt/net1/vod_tolm/NewAddSong.txt"), record("12345", 65) + record("54321", 65));
    for (const auto& e : std::filesystem::directory_iterator(root.host("/mnt/net1/song")))
        EXPECT_EQ(e.path().filename().string().rfind("s-", 0), std::string::npos) << e.path();
}

// The stick pulled after the first song, as the copy opens the second's file: the file is gone
// with it, and the screen says the stick was taken out (said in the log too); it counts as
// failed, not as a song without a file.
TEST_F(AddDelSong, ABatchAddWhoseStickIsPulledSaysSo) {
    drives(2);
    const std::string media(1000, 'm');
    root.write("/mnt/net2/usb/12345.mpg", media);
    root.write("/mnt/net2/usb/54321.mpg", media);
    root.write("/mnt/net2/usb/add_song.txt", record("12345", 65) + record("54321", 65));
    open_setup();
    to_setup_home();
    batch_add_song_stru* s = push_batch_add("/mnt/net2/usb/add_song.txt");
    ASSERT_EQ(s->sub, BATCH_ADD_SONG_SUB_COPY);
    // The copy thread opens the second song's file right after the first is settled: the stick
    // goes at that open, before a byte of it is read.
    static const TestRoot* pulled;
    pulled = &root;
    plat_fs_set_open_hook([](const char* path) {
        if (strcmp(path, "/mnt/net2/usb/54321.mpg") != 0) return;
        std::filesystem::remove(pulled->host("/mnt/net2/usb/54321.mpg"));
        pulled->write("/tmp/mount_count", "1");
    });
    CaptureFd err(2);
    run_while([&] { return s->finished == 0; });
    plat_fs_set_open_hook(nullptr);
    const std::string log = err.finish();
    ASSERT_EQ(s->finished, 1);
    EXPECT_EQ(s->added, 1);
    EXPECT_EQ(s->failed, 1);
    EXPECT_EQ(s->skipped_missing, 0);
    EXPECT_NE(log.find("batch add: 00054321 not copied: the USB disk was taken out"), std::string::npos) << log;
    tap(kBatchBack);
}

TEST_F(AddDelSong, BatchAddWithoutRoomOrWithABadRecord) {
    drives(2, 1000);
    root.write("/mnt/net2/add_song.txt", record("12345", 65));
    open_setup();
    to_setup_home();
    batch_add_song_stru* s = push_batch_add("/mnt/net2/add_song.txt");
    EXPECT_EQ(s->sub, BATCH_ADD_SONG_SUB_NO_SPACE);
    EXPECT_EQ(text_of(s->tip), std::string(ADDSONG_MSG[5]) + "<2048 MB");
    snapshot("batch_add_no_space.png");
    tap(kBatchBack);

    // A list of another form is looked at whole before anything is copied: nothing is filed, and
    // the screen says what the file is not and what its records should be.
    plat_mount_set_space("/mnt/net1", 5000 * MB, 20000 * MB);
    root.write("/mnt/net2/12345.mpg", "m");
    root.write("/mnt/net2/23456.mpg", "m");
    const struct {
        const char* what;
        std::string list;
    } others[] = {
        {"a later record without CR LF", record("12345", 65) + std::string(63, ' ') + "\n\n"},
        {"records of 67 bytes", record("12345", 65) + "\r\n" + record("23456", 65) + "\r\n"},
    };
    for (const auto& c : others) {
        root.write("/mnt/net2/add_song.txt", c.list);
        s = push_batch_add("/mnt/net2/add_song.txt");
        EXPECT_EQ(s->sub, BATCH_ADD_SONG_SUB_OTHER_FORM) << c.what;
        EXPECT_EQ(text_of(s->tip), std::string(ADDSONG_MSG[29]) + "  " + format(ADDSONG_MSG[30], 65)) << c.what;
        EXPECT_EQ(root.read("/mnt/net1/vod_tolm/song_vexo.txt"), "") << c.what;
        EXPECT_FALSE(root.exists("/mnt/net1/song/1/23/12345.mpg")) << c.what;
        snapshot("batch_add_other_form_touch.png");
        tap(kBatchBack);
    }
}

TEST_F(AddDelSong, EightDigitListsAndTheSkippedSongsCount) {
    drives(2);
    plat_mount_set_space("/mnt/net2", 100 * MB, 200 * MB);
    local_songs({11111111, 22222222, 33333333});
    std::string list;
    for (const char* no : {"11111111", "00012345", "22222222", "33333333", "87654321"}) {
        list += record(no, 173);
        root.write(std::string("/mnt/net2/") + no + ".DAT", no);
    }
    root.write("/mnt/net2/add_song_8.txt", list);
    open_setup();
    to_setup_home();
    batch_add_song_stru* s = push_batch_add("/mnt/net2/add_song_8.txt");
    ASSERT_EQ(s->sub, BATCH_ADD_SONG_SUB_COVER_SONG);
    EXPECT_EQ(s->exist_song_count, 3);
    snapshot("batch_add_cover.png");
    tap(kBatchSkip);
    ASSERT_EQ(s->sub, BATCH_ADD_SONG_SUB_COPY);
    std::string index_line;
    run_while([&] {
        if (s->finished != 0) return false;
        if (s->index_tip.text != nullptr) index_line = s->index_tip.text;
        return true;
    });
    EXPECT_EQ(index_line, std::string(ADDSONG_MSG[9]) + " 5 " + ADDSONG_MSG[8] + " " + ADDSONG_MSG[7] + " 5 " +
                              ADDSONG_MSG[8]);
    // The three songs already in the library were skipped, and the end says so.
    EXPECT_EQ(s->added, 2);
    EXPECT_EQ(s->skipped_present, 3);
    EXPECT_EQ(text_of(s->index_tip), format(ADDSONG_MSG[24], 3, 3, 0));
    tap(kBatchBack);
    EXPECT_EQ(top_id(), SCREEN_ID_SETUP_HOME);
    // The number beginning "000" goes where the player looks for it.
    EXPECT_EQ(root.read("/mnt/net1/song/1/23/12345.dat"), "00012345");
    EXPECT_EQ(root.read("/mnt/net1/song/87/65/43/87654321.dat"), "87654321");
    EXPECT_FALSE(root.exists("/mnt/net1/song/11/11/11/11111111.dat"));
    const std::string heads = root.read("/mnt/net1/vod_tolm/NewAddSong_8.txt");
    ASSERT_EQ(heads.size(), 2u * 68);
    EXPECT_EQ(heads.substr(0, 8), "87654321");  // the newest first
    EXPECT_EQ(root.read("/mnt/net1/vod_tolm/song_vexo_8.txt"), record("00012345", 173) + record("87654321", 173));
}

TEST_F(AddDelSong, ACancelledReplaceKeepsTheOldSong) {
    drives(2);
    plat_mount_set_space("/mnt/net2", 100 * MB, 200 * MB);
    local_songs({12345});
    root.write("/mnt/net1/song/1/23/12345.mpg", "old");
    root.write("/mnt/net1/vod_tolm/NewAddSong.txt", "");
    root.write("/mnt/net2/12345.mpg", "new");
    root.write("/mnt/net2/add_song.txt", record("12345", 65));
    open_setup();
    to_setup_home();
    batch_add_song_stru* s = push_batch_add("/mnt/net2/add_song.txt");
    ASSERT_EQ(s->sub, BATCH_ADD_SONG_SUB_COVER_SONG);
    plat_thread_set_fail(true);  // no copier: the job is still pending when the operator leaves
    tap(kBatchCover);
    plat_thread_set_fail(false);
    pass(0, 0, 0);
    ASSERT_NE(s->tmp_file[0], '\0');
    const std::string tmp = s->tmp_file;
    EXPECT_TRUE(root.exists(tmp));
    tap(kBatchBack);
    EXPECT_EQ(top_id(), SCREEN_ID_SETUP_HOME);
    EXPECT_FALSE(root.exists(tmp));
    EXPECT_EQ(root.read("/mnt/net1/song/1/23/12345.mpg"), "old");
    EXPECT_EQ(root.read("/mnt/net1/vod_tolm/NewAddSong.txt"), "");
}

TEST(BatchSpeed, Lines) {
    const struct {
        int64_t bytes, ms, left;
        const char* text;
    } cases[] = {
        {10 << 20, 1000, 100ll << 20, "9.99 MB/s,Left100 MB,or10S finish"},
        {10 << 20, 1000, 2000ll << 20, "9.99 MB/s,Left1.95 GB,or3M finish"},
    };
    const char* saved[80];
    memcpy(saved, Add_Song, sizeof saved);
    memcpy(Add_Song, eAdd_Song, sizeof saved);
    for (const auto& c : cases) {
        char out[128];
        batch_add_speed_text(c.bytes, c.ms, c.left, out);
        EXPECT_STREQ(out, c.text);
    }
    memcpy(Add_Song, saved, sizeof saved);
}
}  // namespace
