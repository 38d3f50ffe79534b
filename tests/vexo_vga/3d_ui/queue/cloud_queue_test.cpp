// The download-queue panel on the generated skin: its texts and measures, the pages of both
// views, the progress line's speed and per cent, the guest's queue edits with the queue file,
// the count badge, opening and closing, the region notice, and the touch of both views; with
// pictures to look at.
#include <algorithm>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/vexo_uart.h"
#include "net/ftp_server.h"
#include "platform/host/plat_mount.h"
#include "vexo_vga/3d_ui/browse/song_list_rig.h"
#include "vexo_vga/3d_ui/queue/cloud_queue.h"
#include "vexo_vga/3d_ui/queue/server_song.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "core/settings/settings_store.h"
#include "support/manual_clock.h"
#include "vexo_vga/3d_ui/shell/comm_bar.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/3d_ui/vga_3th.h"

namespace {
constexpr const char* kQueueFile = "/mnt/vod_tolm/vexo_download_list.txt";

class CloudQueue : public SongListRig {
protected:
    void SetUp() override {
        SongListRig::SetUp();
        g_SetupData.VGA_BG = 2;
        vga_3th_read_cloud_downlist_order_icon(0);
        order_cloud.state = 0;
        order_cloud.current_page = 0;
        VEXO_CUR_PROC_MOUSE = VGA_3th_Cloud_Order_Proc;  // the panel shows
        Cloud_Server_Link_Flag = CONNECT_SERVER_SUCCESS;
        Ftp_Download_Type_Flag = CLOUD_DOWN_SONG;
        Change_Message();  // the tips' texts in the active language
    }
    void TearDown() override {
        VEXO_CUR_PROC_MOUSE = nullptr;
        vga_3th_read_cloud_downlist_order_icon(1);
        memset(g_Down_List, 0, sizeof g_Down_List);
        FtpDownSongCount = 0;
        FtpDownCompleteCount = 0;
        Ftp_Pause_Start_Flag = 0;
        Ftp_Del_First_Song = 0;
        Ftp_Palm_DownLoad_Flag = 0;
        ftp_downloading_mesg_clear();
        order_cloud.state = order_cloud.current_page = order_cloud.cur_limit = 0;
        SongListRig::TearDown();
    }
    // Songs 1..n queued (song 1 downloading), the queue file as the download thread keeps it.
    void fill(int n) {
        FtpDownSongCount = (uint16_t)n;
        for (int i = 0; i < n; i++) g_Down_List[i] = song_of(i + 1, ("song" + std::to_string(i + 1)).c_str(), "who", '1');
        root.write(kQueueFile, std::string((const char*)g_Down_List, sizeof(SONGDATA) * n));
    }
    // The same, and the panel's view rebuilt.
    void queue(int n) {
        fill(n);
        VGA_Make_CloudList_3th();
        Show_CloudOrder_list_3th(0);
    }
    static std::vector<int> queued() {
        std::vector<int> out;
        for (int i = 0; i < FtpDownSongCount; i++) out.push_back(std::stoi(std::string(g_Down_List[i].SongNo, 8)));
        return out;
    }
    // The queue file's songs, in order.
    std::vector<int> queue_file() const {
        const std::string bytes = root.read(kQueueFile);
        EXPECT_EQ(bytes.size() % sizeof(SONGDATA), 0u);
        std::vector<int> out;
        for (size_t at = 0; at + sizeof(SONGDATA) <= bytes.size(); at += sizeof(SONGDATA))
            out.push_back(std::stoi(bytes.substr(at, 8)));
        return out;
    }
};

TEST(CloudQueueTexts, SpeedPercentDiskBarAndFreeSpace) {
    char text[32];
    const struct {
        uint32_t speed;
        const char* want;
    } speeds[] = {{0, "0 B/s"}, {1023, "1023 B/s"}, {1024, "1.0 KB/s"}, {1536, "1.5 KB/s"}, {2047, "1.9 KB/s"},
                  {5 * 1024 * 1024, "5120.0 KB/s"}};
    for (const auto& c : speeds) {
        cloud_speed_text(text, sizeof text, c.speed);
        EXPECT_STREQ(text, c.want) << c.speed;
    }
    // More than 4 MiB between two samples still gives the true speed.
    EXPECT_EQ(cloud_speed(5u << 20, 1000), 5u << 20);
    EXPECT_EQ(cloud_speed(3000, 1500), 2000u);
    EXPECT_EQ(cloud_speed(3000, 0), 0u);

    const struct {
        uint32_t cur, all, want;
    } percents[] = {{50, 100, 0}, {2000, 1000, 100}, {500, 1000, 50}, {999, 1000, 99}, {0, 0, 0}};
    for (const auto& c : percents) EXPECT_EQ(cloud_percent(c.cur, c.all), c.want) << c.cur << "/" << c.all;

    const int w = 110;
    const struct {
        int free, want;
    } bars[] = {{0, w}, {40, 60 * (w - 10) / 100 + 4}, {99, 1 * (w - 10) / 100 + 4}, {100, 0}, {-1, 0}};
    for (const auto& c : bars) EXPECT_EQ(cloud_bar_width(c.free, w), c.want) << c.free;

    cloud_unused_text(text, sizeof text, 1023);
    EXPECT_STREQ(text, "1023 M");
    cloud_unused_text(text, sizeof text, 5000);
    EXPECT_STREQ(text, "4 G");
}

TEST_F(CloudQueue, PagesOfSixRowsFollowTheQueue) {
    queue(6);
    EXPECT_EQ(order_cloud.total_page, 1);
    EXPECT_EQ(order_cloud.cur_limit, 6);
    queue(7);
    EXPECT_EQ(order_cloud.total_page, 2);
    VGA_3th_Cloud_Downloading_PageDN();
    EXPECT_EQ(order_cloud.current_page, 1);
    EXPECT_EQ(order_cloud.cur_limit, 1);
    // The seventh song goes while page 2 shows: the next rebuild returns to page 1.
    FtpDownSongCount = 6;
    VGA_Make_CloudList_3th();
    Show_CloudOrder_list_3th(0);
    EXPECT_EQ(order_cloud.current_page, 0);
    EXPECT_EQ(order_cloud.cur_limit, 6);
    // Page up from the first page shows the last; with one page both keys stay on it.
    queue(13);
    VGA_3th_Cloud_Downloading_PageUP();
    EXPECT_EQ(order_cloud.current_page, 2);
    EXPECT_EQ(order_cloud.cur_limit, 1);
    VGA_3th_Cloud_Downloading_PageDN();
    EXPECT_EQ(order_cloud.current_page, 0);
    queue(0);
    EXPECT_EQ(order_cloud.total_page, 0);
    EXPECT_EQ(order_cloud.cur_limit, 0);
    // The completed view counts the songs downloaded.
    FtpDownCompleteCount = 8;
    VGA_3th_Cloud_Down_Complete_fun1();
    EXPECT_EQ(order_cloud.state, 1);
    EXPECT_EQ(order_cloud.total_page, 2);
    VGA_3th_Cloud_Down_Complete_PageDN();
    EXPECT_EQ(order_cloud.cur_limit, 2);
    VGA_3th_Cloud_Downloading_fun1();
    EXPECT_EQ(order_cloud.state, 0);
    EXPECT_EQ(order_cloud.current_page, 0);
    EXPECT_TRUE(Cloud_Speed_Flag);
}

TEST_F(CloudQueue, NoRowButtonActsWhileAListFileIsFetched) {
    queue(5);
    EXPECT_EQ(cloud_rows_shown(), 5);
    Ftp_Download_Type_Flag = CLOUD_DOWN_SONGLIST;
    Show_CloudOrder_list_3th(0);
    EXPECT_EQ(cloud_rows_shown(), 0);
}

TEST_F(CloudQueue, FirstUpdateKeepsTheHeldSpeedThenMeasures) {
    queue(2);
    Ftp_Downloading_Mesg.Speed = 777;
    Ftp_Downloading_Mesg.AllSize = 100u << 20;
    Ftp_Downloading_Mesg.CurSize = 1u << 20;
    Cloud_Speed_Flag = true;
    VGA_3th_Cloud_Mesg_Update(1000);
    EXPECT_EQ(Ftp_Downloading_Mesg.Speed.load(), 777u);
    EXPECT_EQ(Ftp_Downloading_Mesg.Present.load(), 1u);
    Ftp_Downloading_Mesg.CurSize = 6u << 20;  // 5 MiB in one second
    VGA_3th_Cloud_Mesg_Update(1000);
    EXPECT_EQ(Ftp_Downloading_Mesg.Speed.load(), 5u << 20);
    EXPECT_EQ(Ftp_Downloading_Mesg.Present.load(), 6u);
    Ftp_Downloading_Mesg.CurSize = 1000;  // a new file began
    VGA_3th_Cloud_Mesg_Update(500);
    EXPECT_EQ(Ftp_Downloading_Mesg.Speed.load(), 2000u);
    // No size reported yet: nothing is computed.
    Ftp_Downloading_Mesg.AllSize = 0;
    Ftp_Downloading_Mesg.CurSize = 90000;
    VGA_3th_Cloud_Mesg_Update(1000);
    EXPECT_EQ(Ftp_Downloading_Mesg.Speed.load(), 2000u);
}

TEST_F(CloudQueue, EditsKeepTheQueueFileInStep) {
    // Queue P, Q, R, S, T are songs 1..5.
    const struct {
        const char* name;
        bool delete_row;
        int page, row;
        bool paused;
        std::vector<int> want;
        bool first_stopped;
        bool still_paused;
    } cases[] = {
        {"delete row 0, paused", true, 0, 0, true, {2, 3, 4, 5}, true, false},
        {"delete row 3, paused", true, 0, 3, true, {1, 2, 3, 5}, false, true},
        {"download position 2 next", false, 0, 2, false, {1, 3, 2, 4, 5}, false, false},
        {"download position 4 next", false, 0, 4, false, {1, 5, 2, 3, 4}, false, false},
        {"position 1 stays", false, 0, 1, false, {1, 2, 3, 4, 5}, false, false},
        {"a row that went deletes nothing", true, 0, 5, false, {1, 2, 3, 4, 5}, false, false},
        {"a row that went moves nothing", false, 1, 0, false, {1, 2, 3, 4, 5}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        queue(5);
        root.write(kQueueFile, "stale");
        order_cloud.current_page = c.page;
        Ftp_Pause_Start_Flag = c.paused;
        Ftp_Del_First_Song = 0;
        Ftp_Palm_DownLoad_Flag = 0;
        Ftp_Downloading_Mesg.AllSize = 5000;
        Ftp_Downloading_Mesg.CurSize = 100;
        if (c.delete_row) VGA_3th_Cloud_Downdel_fun1(c.row);
        else VGA_3th_Cloud_Downpre_fun1(c.row);
        EXPECT_EQ(queued(), c.want);
        const bool changed = c.want != std::vector<int>{1, 2, 3, 4, 5} || !c.delete_row;
        if (changed) {
            EXPECT_EQ(queue_file(), c.want);
            EXPECT_EQ(Ftp_Palm_DownLoad_Flag.load(), 1);
        }
        EXPECT_EQ(Ftp_Del_First_Song.load(), c.first_stopped ? 1 : 0);
        EXPECT_EQ(Ftp_Pause_Start_Flag.load() != 0, c.still_paused);
        EXPECT_EQ(Ftp_Downloading_Mesg.AllSize.load(), c.first_stopped ? 0u : 5000u);
    }
}

// The download thread takes a finished song off the queue's head before the panel draws again:
// a row's delete or download-next acts on the song the row showed, not on the one that moved
// up into its place.
TEST_F(CloudQueue, ARowActsOnTheSongItShowedWhenTheQueueMovedUp) {
    const struct {
        const char* name;
        bool delete_row;
        int row;
        std::vector<int> want;
    } cases[] = {
        {"delete row 3", true, 3, {2, 3, 5}},
        {"download row 4 next", false, 4, {2, 5, 3, 4}},
        {"delete the row whose song finished", true, 0, {2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        queue(5);
        {
            std::lock_guard<std::mutex> lock(f_inquery_mutex);  // as the download thread does
            memmove(&g_Down_List[0], &g_Down_List[1], sizeof(SONGDATA) * 4);
            FtpDownSongCount = 4;
        }
        if (c.delete_row) VGA_3th_Cloud_Downdel_fun1(c.row);
        else VGA_3th_Cloud_Downpre_fun1(c.row);
        EXPECT_EQ(queued(), c.want);
    }
}

TEST_F(CloudQueue, DeletingTheLastRowsStepsBackAndEmptiesTheFile) {
    queue(7);
    VGA_3th_Cloud_Downloading_PageDN();
    VGA_3th_Cloud_Downdel_fun1(0);
    EXPECT_EQ(order_cloud.current_page, 0);
    EXPECT_EQ(order_cloud.cur_limit, 6);
    queue(1);
    VGA_3th_Cloud_Downdel_fun1(0);
    EXPECT_EQ(FtpDownSongCount, 0);
    EXPECT_TRUE(root.exists(kQueueFile));
    EXPECT_EQ(root.read(kQueueFile).size(), 0u);
    EXPECT_EQ(order_cloud.cur_limit, 0);
}

// An edit the queue's file cannot take (no room left on the data disk): the queue and its file
// both stay as they were, the download goes on, and the tip says why.
TEST_F(CloudQueue, AnEditTheFileCannotTakeLeavesQueueAndFileAsTheyWere) {
    for (const bool delete_row : {true, false}) {
        SCOPED_TRACE(delete_row ? "delete" : "download next");
        queue(5);
        Ftp_Del_First_Song = 0;
        Ftp_Palm_DownLoad_Flag = 0;
        g_time_out_3th = -1;
        plat_mount_set_space("/mnt/vod_tolm", 0, 1ull << 30);
        if (delete_row) VGA_3th_Cloud_Downdel_fun1(0);
        else VGA_3th_Cloud_Downpre_fun1(3);
        plat_mount_clear_space();
        EXPECT_EQ(queued(), (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_EQ(queue_file(), (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_EQ(Ftp_Del_First_Song.load(), 0) << "the song being fetched goes on";
        EXPECT_EQ(Ftp_Palm_DownLoad_Flag.load(), 0);
        EXPECT_GE(g_time_out_3th, 0) << "a tip says so";
    }
}

TEST_F(CloudQueue, FramePassRefreshesPagesByWheelAndTicksOnceASecond) {
    queue(13);
    // The download thread shrank the queue: the request is consumed on the next pass.
    FtpDownSongCount = 7;
    cloud_download_list_fresh_flag = 1;
    VGA_3th_Cloud_Order_Proc();
    EXPECT_EQ(cloud_download_list_fresh_flag.load(), 0);
    EXPECT_EQ(order_cloud.total_page, 2);
    const struct {
        uint8_t key;
        int page;
    } keys[] = {{181, 1}, {181, 0}, {178, 1}, {65, 1}};
    for (const auto& k : keys) {
        g_keyflag = k.key;
        Box_Key_Borad = k.key;
        VGA_3th_Cloud_Order_Proc();
        EXPECT_EQ(order_cloud.current_page, k.page) << (int)k.key;
        EXPECT_EQ(Box_Key_Borad, 0);
    }
    g_keyflag = 0;
    Show_CloudOrder_list_3th(1);  // back to page 1, where the progress line is
    Ftp_Downloading_Mesg.AllSize = 10000;
    Ftp_Downloading_Mesg.CurSize = 0;
    Cloud_Speed_Flag = false;
    VGA_3th_Cloud_Order_Proc();  // stamp (or a stale one from an earlier test: one tick more)
    plat_clock_advance_us(1000000);
    VGA_3th_Cloud_Order_Proc();
    VGA_3th_Cloud_Order_Proc();  // a fresh stamp
    Ftp_Downloading_Mesg.CurSize = 3000;
    plat_clock_advance_us(999000);
    VGA_3th_Cloud_Order_Proc();  // not yet a second
    EXPECT_EQ(Ftp_Downloading_Mesg.Present.load(), 0u);
    plat_clock_advance_us(1000);
    VGA_3th_Cloud_Order_Proc();
    EXPECT_EQ(Ftp_Downloading_Mesg.Speed.load(), 3000u);
    EXPECT_EQ(Ftp_Downloading_Mesg.Present.load(), 30u);
}

TEST_F(CloudQueue, TheDownloadThreadOnlyAsksForTheBadge) {
    cloud_badge_redraw_request = 0;
    std::thread([] { VGA_3th_Update_Cloud_Downlist_Count(0); }).join();
    EXPECT_EQ(cloud_badge_redraw_request.load(), 1);
    cloud_badge_redraw_request = 0;
}

// The panel opened as the guest opens it, from the page below, with the touch fonts.
class CloudPanel : public CloudQueue {
protected:
    void SetUp() override {
        CloudQueue::SetUp();
        vga_3th_read_cloud_downlist_order_icon(1);  // the panel loads its own when it opens
        real_fonts();
        vga_3th_read_comm_icon(0);
        VEXO_CUR_PROC_MOUSE = shell_test_page;
        g_msflag = g_keyflag = 0;
        press_flag = false;
        memset(Box_Mouse, 0, sizeof Box_Mouse);
        Change_Message();
    }
    void TearDown() override {
        if (open()) VGA_3th_Cloud_Iint_order(0);
        VEXO_CUR_PROC_MOUSE = shell_test_page;
        vga_3th_read_comm_icon(1);
        g_msflag = 0;
        press_flag = false;
        Cloud_Server_Link_Flag = CONNECT_SERVER_SUCCESS;
        cloud_last_byte_ms = 0;
        cloud_retry_at_ms = 0;
        memset(Box_Mouse, 0, sizeof Box_Mouse);
        g_SetupData.Language = '0';
        g_Language_Index = 0;
        Change_Message();
        CloudQueue::TearDown();
    }
    static bool open() { return VEXO_CUR_PROC_MOUSE == VGA_3th_Cloud_Order_Proc; }
    void open_with(int n) {
        fill(n);
        VGA_3th_Cloud_Iint_order(0);
    }
    static void pass(int ev, int x, int y) {
        g_msflag = ev;
        g_cur_mousex = x;
        g_cur_mousey = y;
        VGA_3th_Cloud_Order_Proc();
        g_msflag = 0;
    }
    static void tap(int x, int y) {
        pass(9, x, y);
        pass(8, x, y);
    }
    static void tap(const Rect& r) { tap(r.x + r.w / 2, r.y + r.h / 2); }
    // Within what the scaled text's blend leaves of a colour.
    static bool near_colour(uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs((int)(a >> shift & 0xFF) - (int)(b >> shift & 0xFF)) > 8) return false;
        return true;
    }
    static int colour_in(const Rect& r, uint32_t colour) {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; y++)
            for (int x = r.x; x < r.x + r.w; x++) n += near_colour(at_back(x, y), colour);
        return n;
    }
    // The row's state word shows in the colour (its full strokes).
    static bool word_in(int row, uint32_t colour) {
        const Rect& r = order_cloud.list_d[row];
        return colour_in({r.x + r.w - 55, r.y, 40, 16}, colour) >= 4;
    }
    static std::vector<uint32_t> back_area(const Rect& r) {
        std::vector<uint32_t> out;
        for (int y = r.y; y < r.y + r.h; y++)
            for (int x = r.x; x < r.x + r.w; x++) out.push_back(at_back(x, y));
        return out;
    }
};

TEST_F(CloudPanel, TheBadgeSqueezesTheCountIntoItsBox) {
    const Rect c = order_cloud.cloudcnt;
    ASSERT_EQ(c.w, 22);
    ASSERT_EQ(c.h, 16);
    const struct {
        int count, mode;
        std::vector<int> widths;  // of the number's blits into the button picture
    } cases[] = {{0, 0, {22}}, {999, 0, {22}}, {999, 1, {4, 7, 10, 13, 16, 19, 22}}};
    ASSERT_NE(vga_3th_song_text_surface(), nullptr);
    NEXUS_SurfaceHandle text = *vga_3th_song_text_surface();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.count);
        FtpDownSongCount = (uint16_t)k.count;
        plat_graphics2d_record(true);
        VGA_3th_Update_Cloud_Downlist_Count(k.mode);
        std::vector<int> widths;
        for (const PlatG2dRecord& r : plat_graphics2d_records())
            if (r.source == text && r.output == comm.icon_d[14].surface) {
                widths.push_back((int)r.output_rect.width);
                EXPECT_EQ(r.output_rect.x, c.x);
                EXPECT_EQ(r.output_rect.y, c.y);
                EXPECT_EQ((int)r.output_rect.height, c.h);
            }
        plat_graphics2d_record(false);
        EXPECT_EQ(widths, k.widths);
        // The pressed picture shows the same number.
        EXPECT_EQ(word(comm.icon_d[14].surface, c.x + 11, c.y + 8), word(comm.icon_s[14].surface, c.x + 11, c.y + 8));
    }
    // The number shows: the badge differs from the patch it is drawn on.
    bool differs = false;
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++)
            differs |= word(comm.icon_d[14].surface, c.x + x, c.y + y) != word(order_cloud.cloudcnt_sur, x, y);
    EXPECT_TRUE(differs);
}

TEST_F(CloudPanel, OpensOverThePageAndClosesByEveryWayOut) {
    const Rect panel = {190, 66, 900, 576};
    const std::vector<uint32_t> below = back_area(panel);
    const Rect& cloud_icon = comm.pos_d[14];
    const struct {
        const char* name;
        int x, y;
        bool closes, claimed;
    } presses[] = {
        {"left of the panel", 100, 300, true, true},
        {"on the bar", 100, 680, true, false},
        {"on the bar's cloud-queue button", cloud_icon.x + 20, cloud_icon.y + 20, false, false},
        {"inside the panel", 700, 150, false, true},
    };
    for (const auto& c : presses) {
        SCOPED_TRACE(c.name);
        open_with(3);
        ASSERT_TRUE(open());
        EXPECT_EQ(VEXO_ESC_PROC, VGA_3th_Cloud_Iint_order);
        EXPECT_EQ(VEXO_CUR_INIT_PROC, VGA_3th_Cloud_Iint_order);
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE_bak, shell_test_page);
        press_flag = false;
        pass(9, c.x, c.y);
        EXPECT_EQ(open(), !c.closes);
        EXPECT_EQ(press_flag, c.claimed);
        press_flag = false;
        pass(8, c.x, c.y);
        if (open()) VGA_3th_Cloud_Iint_order(0);  // a second request closes
        EXPECT_FALSE(open());
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE, shell_test_page);
        EXPECT_EQ(VEXO_ESC_PROC, shell_test_back);
        EXPECT_EQ(order_cloud.buf_icon_d[0], nullptr);  // the pack is freed
        EXPECT_TRUE(back_area(panel) == below) << "the page below is back";
    }
}

// The page's tip while the panel is open, in each UI language, whether it came before the panel
// or while it shows: it never lies over the panel's tabs, it shows in the panel's head right of
// them, and once its time is up the panel is as it was, with nothing of the page's ground over it.
TEST_F(CloudPanel, ThePagesTipShowsInThePanelsHeadAndLeavesItWhole) {
    ManualClock clock;
    const Rect panel = {190, 66, 900, 576};
    for (const char language : {'0', '1', '2'}) {
        for (const bool before : {false, true}) {
            SCOPED_TRACE(std::string(1, language) + (before ? ": the tip came first" : ": the tip came over the panel"));
            g_SetupData.Language = language;
            g_Language_Index = language - '0';
            Change_Message();
            if (before) vga_3th_tip_text(setting_unsaved_text(), 0xFFFFFFFF, 0);
            open_with(0);
            ASSERT_TRUE(open());
            const std::vector<uint32_t> whole = back_area(panel);
            const Rect tabs = {order_cloud.icon_d[1].x, order_cloud.icon_d[1].y,
                               order_cloud.icon_d[2].x + order_cloud.icon_d[2].w - order_cloud.icon_d[1].x,
                               order_cloud.icon_d[2].h};
            const std::vector<uint32_t> tabs_before = back_area(tabs);
            vga_3th_tip_text(setting_unsaved_text(), 0xFFFFFFFF, 0);
            EXPECT_TRUE(back_area(tabs) == tabs_before) << "the tabs stay as they were";
            const Rect& shown = g_tip_rect_3th;
            EXPECT_GE(shown.x, tabs.x + tabs.w) << "the tip right of the tabs";
            EXPECT_LE(shown.x + shown.w, panel.x + panel.w);
            EXPECT_NE(back_area(panel), whole) << "the tip shows";
            if (language == '0' && !before) snapshot("cloud_panel_tip.png");
            plat_clock_advance_us(3100 * 1000);
            vga_3th_timer_main();
            EXPECT_TRUE(back_area(panel) == whole) << "the panel whole again after the tip";
            VGA_3th_Cloud_Iint_order(0);
            EXPECT_FALSE(open());
        }
    }
}

TEST_F(CloudPanel, TheRegionNoticeStaysUntilTimeOrInputAndLeavesThePageClosed) {
    // The English text is longer than the screen's line: it is squeezed to the screen's width.
    EXPECT_EQ(cloud_region_notice_box(62).w, 992);
    EXPECT_EQ(cloud_region_notice_box(62).h, 32);
    const Rect wide = cloud_region_notice_box(87);
    EXPECT_EQ(wide.h, 29);
    EXPECT_EQ(wide.w, 87 * 29 / 2);
    EXPECT_LE(wide.x + wide.w, 1280);
    EXPECT_LE(wide.y + wide.h, 720);

    static int sleeps, input_after;
    static bool taken;
    struct {
        const char* name;
        char language;
        int input_after;
        uint64_t shown_ms;
    } cases[] = {{"no input: 3 s", '0', -1, 3000}, {"a mouse report", '0', 4, 500}, {"english", '2', 0, 100}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_SetupData.Language = c.language;
        g_Language_Index = c.language == '2' ? 1 : 0;
        Change_Message();
        Cloud_Server_Link_Flag = AREA_ABNORMAL;
        const Rect box = cloud_region_notice_box((int)strlen(msg[43]));
        const std::vector<uint32_t> under = back_area(box);
        sleeps = 0;
        input_after = c.input_after;
        taken = false;
        // At the first 100 ms wait the notice shows: look at it; a report arrives as scripted.
        plat_clock_set_sleep_hook([](uint64_t) {
            if (!taken) {
                snapshot(g_SetupData.Language == '2' ? "cloud_region_notice_english.png" : "cloud_region_notice.png");
                taken = true;
            }
            if (sleeps++ == input_after) Box_Mouse[0] = 0x09;
        });
        const uint64_t start = plat_clock_ms();
        VGA_3th_Cloud_Iint_order(0);
        const uint64_t shown = plat_clock_ms() - start;
        plat_clock_set_sleep_hook(PictureWorkerDouble::answer);
        EXPECT_EQ(shown, c.shown_ms);
        EXPECT_FALSE(open());
        EXPECT_TRUE(back_area(box) == under) << "the screen under the notice is back";
        memset(Box_Mouse, 0, sizeof Box_Mouse);
    }
    g_Language_Index = 0;
}

TEST_F(CloudPanel, ButtonsReachPastTheirPicturesAndSwipesTurnPages) {
    open_with(20);  // 4 pages
    const Rect up = order_cloud.icon_d[3], dn = order_cloud.icon_d[4];
    const Rect row = order_cloud.list_d[2];
    const int lx = row.x + 200, ly = row.y + 20;
    const int third = (order_cloud.list_d[5].y + order_cloud.list_d[5].h - order_cloud.list_d[0].y) / 3;
    const struct {
        const char* name;
        int px, py, rx, ry;
        int page;  // after it, from page 1
    } cases[] = {
        {"page up, 79 px left of it", up.x - 79, up.y + 5, up.x - 79, up.y + 5, 0},
        {"page up, 19 px above it", up.x + 5, up.y - 19, up.x + 5, up.y - 19, 0},
        {"page up, 81 px left of it", up.x - 81, up.y + 5, up.x - 81, up.y + 5, 1},
        {"page up, 21 px above it", up.x + 5, up.y - 21, up.x + 5, up.y - 21, 1},
        {"page down, 79 px right of it", dn.x + dn.w + 79, dn.y + 5, dn.x + dn.w + 79, dn.y + 5, 2},
        {"page down, 81 px right of it", dn.x + dn.w + 81, dn.y + 5, dn.x + dn.w + 81, dn.y + 5, 1},
        {"swipe right", lx, ly, lx + 101, ly + third - 1, 0},
        {"swipe left", lx, ly, lx - 101, ly, 2},
        {"100 px is no swipe", lx, ly, lx + 100, ly, 1},
        {"too much drift", lx, ly, lx + 150, ly + third, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Show_CloudOrder_list_3th(2);
        if (order_cloud.current_page != 1) {
            order_cloud.current_page = 1;
            Show_CloudOrder_list_3th(0);
        }
        ASSERT_EQ(order_cloud.current_page, 1);
        pass(9, c.px, c.py);
        pass(8, c.rx, c.ry);
        EXPECT_EQ(order_cloud.current_page, c.page);
        EXPECT_TRUE(open());
    }
}

TEST_F(CloudPanel, RowButtonsActByPageAndNotWhileAListFileIsFetched) {
    const struct {
        const char* name;
        int page;
        bool download_next;  // else delete
        int row;
        bool list_file;
        std::vector<int> want;
    } cases[] = {
        {"next on row 2 of page 1", 0, true, 2, false, {1, 3, 2, 4, 5, 6, 7, 8}},
        {"no next on row 1 of page 1", 0, true, 1, false, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"no next on row 0 of page 1", 0, true, 0, false, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"next on row 0 of page 2", 1, true, 0, false, {1, 7, 2, 3, 4, 5, 6, 8}},
        {"delete row 1 of page 2", 1, false, 1, false, {1, 2, 3, 4, 5, 6, 7}},
        {"delete row 3 of page 1", 0, false, 3, false, {1, 2, 3, 5, 6, 7, 8}},
        {"no delete while a list file is fetched", 0, false, 3, true, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open_with(8);
        Ftp_Download_Type_Flag = c.list_file ? CLOUD_DOWN_SONGLIST : CLOUD_DOWN_SONG;
        if (c.page == 1) Show_CloudOrder_list_3th(2);
        else Show_CloudOrder_list_3th(0);
        const Rect& b = order_cloud.icon_d[c.download_next ? 7 : 6];
        tap(b.x + b.w / 2, order_cloud.list_d[c.row].y + 7 + b.h / 2);
        EXPECT_EQ(queued(), c.want);
        EXPECT_TRUE(open());
        VGA_3th_Cloud_Iint_order(0);
        Ftp_Download_Type_Flag = CLOUD_DOWN_SONG;
    }
}

TEST_F(CloudPanel, PauseButtonTogglesOnlyWithARunningSizedDownload) {
    const struct {
        const char* name;
        int link, queued;
        uint32_t all;
        bool toggles;
    } cases[] = {
        {"running", CONNECT_SERVER_SUCCESS, 3, 5000, true},
        {"disk full", DISK_NO_SPACE, 3, 5000, false},
        {"empty queue", CONNECT_SERVER_SUCCESS, 0, 5000, false},
        {"no size yet", CONNECT_SERVER_SUCCESS, 3, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ftp_Pause_Start_Flag = 0;
        open_with(c.queued);
        Cloud_Server_Link_Flag = c.link;
        Ftp_Downloading_Mesg.AllSize = c.all;
        tap(order_cloud.icon_d[8]);
        EXPECT_EQ(Ftp_Pause_Start_Flag.load(), c.toggles ? 1 : 0);
        EXPECT_TRUE(open());
        if (c.toggles) {
            const Rect& p = order_cloud.icon_c[8];
            EXPECT_EQ(at_screen(p.x + 4, p.y + p.h / 2), word(order_cloud.buf_icon_c[8], 4, p.h / 2));
            tap(order_cloud.icon_d[8]);
            EXPECT_EQ(Ftp_Pause_Start_Flag.load(), 0);
        }
        VGA_3th_Cloud_Iint_order(0);
        Cloud_Server_Link_Flag = CONNECT_SERVER_SUCCESS;
    }
}

TEST_F(CloudPanel, ATapOnADownloadedSongOrdersItUnlessTheFingerMoved) {
    FtpDownCompleteCount = 20;
    for (int i = 0; i < 20; i++) c_DownCom_List[i] = song_of(100 + i, ("done" + std::to_string(i + 1)).c_str(), "who", '1');
    open_with(2);
    tap(order_cloud.icon_d[2]);
    ASSERT_EQ(order_cloud.state, 1);
    tap(order_cloud.icon_d[4]);
    tap(order_cloud.icon_d[4]);
    ASSERT_EQ(order_cloud.current_page, 2);
    const Rect& r = order_cloud.list_d[1];  // row "14"
    const struct {
        const char* name;
        int dx, dy;
        bool orders;
    } cases[] = {{"a tap", 3, -3, true}, {"10 px sideways", 10, 0, false}, {"10 px down", 0, 10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        pass(9, r.x + 100, r.y + 20);
        pass(8, r.x + 100 + c.dx, r.y + 20 + c.dy);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("Select Song : 13") != std::string::npos, c.orders) << log;
        EXPECT_EQ(order_cloud.current_page, 2);
    }
    snapshot("cloud_panel_completed.png");
}

// A row's state word: the first row's song is downloading, paused, or failed at its last try
// (the thread tries it again); another song waits, or failed at its last try. The first row's
// word follows the download as the panel's second tick comes.
TEST_F(CloudPanel, TheFirstRowSaysWhenItsSongIsPausedOrItsLastTryFailed) {
    constexpr uint32_t kDownWord = 0xFFDDA0DD, kWaitWord = 0xFFE0EEEE, kFailedWord = 0xFFFF7070;
    Ftp_Downloading_Mesg.AllSize = 8u << 20;
    Ftp_Downloading_Mesg.CurSize = 0;
    fill(3);
    cloud_song_failed(g_Down_List[0].SongNo, true);
    cloud_song_failed(g_Down_List[2].SongNo, true);
    // A failed song has no pause button and no speed or per cent: only its word.
    const auto pause_shown = [] {
        const Rect& p = order_cloud.icon_d[8];
        return at_back(p.x + 4, p.y + p.h / 2) == word(order_cloud.buf_icon_d[8], 4, p.h / 2);
    };
    const auto progress_written = [] {
        const Rect& r = order_cloud.list_d[0];
        int n = 0;
        for (int y = r.y + 30; y < r.y + 48; y++)
            for (int x = r.x + r.w / 2; x < r.x + r.w; x++) n += (at_back(x, y) & 0xFFFFFF) > 0xE0E0E0;
        return n > 0;
    };
    VGA_3th_Cloud_Iint_order(0);
    EXPECT_TRUE(word_in(0, kFailedWord)) << "the first song's last try failed";
    EXPECT_TRUE(word_in(1, kWaitWord));
    EXPECT_TRUE(word_in(2, kFailedWord)) << "a waiting song whose last try failed";
    EXPECT_FALSE(pause_shown());
    EXPECT_FALSE(progress_written());
    VGA_3th_Cloud_Mesg_Update(1000);
    EXPECT_FALSE(progress_written()) << "the second's tick";
    snapshot("cloud_panel_failed.png");
    // Bytes of the song arrive again: downloading, with its pause button and progress.
    Ftp_Downloading_Mesg.CurSize = 1u << 20;
    VGA_3th_Cloud_Mesg_Update(1000);
    EXPECT_TRUE(word_in(0, kDownWord));
    EXPECT_FALSE(word_in(0, kFailedWord));
    EXPECT_TRUE(pause_shown());
    EXPECT_TRUE(progress_written());
    // Paused: said as paused, whatever the last try did.
    tap(order_cloud.icon_d[8]);
    ASSERT_EQ(Ftp_Pause_Start_Flag.load(), 1);
    EXPECT_TRUE(word_in(0, kWaitWord));
    EXPECT_FALSE(word_in(0, kDownWord));
    tap(order_cloud.icon_d[8]);
    EXPECT_TRUE(word_in(0, kDownWord));
    // The song arrived: its mark goes with it.
    cloud_song_failed(g_Down_List[0].SongNo, false);
    EXPECT_FALSE(cloud_song_failing(g_Down_List[0].SongNo));
    EXPECT_TRUE(cloud_song_failing(g_Down_List[2].SongNo));
    cloud_song_failed(g_Down_List[2].SongNo, false);
}

// The first row of a download that stalls: once no byte came for a while the word says it has
// stalled (its speed and per cent stay); when the transfer gives up, the word says the try failed
// and the second line counts down the wait for the next try. In both UI languages.
TEST_F(CloudPanel, AStalledDownloadSaysSoAndAFailedOneWhenItIsTriedAgain) {
    constexpr uint32_t kDownWord = 0xFFDDA0DD, kStalledWord = 0xFFFFC060, kFailedWord = 0xFFFF7070;
    const Rect& r0 = order_cloud.list_d[0];
    const Rect notice = {r0.x + 120, r0.y + 28, r0.w - 135, 20};
    for (char language : {'0', '2'}) {
        SCOPED_TRACE(language);
        g_SetupData.Language = language;
        g_Language_Index = language == '2' ? 1 : 0;
        Change_Message();
        // 35 % of the song came; the transfer runs.
        Ftp_Downloading_Mesg.AllSize = 8u << 20;
        Ftp_Downloading_Mesg.CurSize = (8u << 20) * 35 / 100;
        cloud_last_byte_ms = plat_clock_ms();
        fill(3);
        VGA_3th_Cloud_Iint_order(0);
        VGA_3th_Cloud_Mesg_Update(1000);
        EXPECT_TRUE(word_in(0, kDownWord));
        // Nothing for the time the page waits: stalled, said in its own colour.
        plat_clock_advance_us(CLOUD_STALL_SHOWN_MS * 1000);
        VGA_3th_Cloud_Mesg_Update(1000);
        EXPECT_TRUE(word_in(0, kStalledWord)) << "a stalled download is shown as downloading";
        EXPECT_FALSE(word_in(0, kDownWord));
        EXPECT_EQ(Ftp_Downloading_Mesg.Speed.load(), 0u);
        snapshot(language == '2' ? "cloud_panel_stalled_english.png" : "cloud_panel_stalled.png");
        // The transfer gave up; the song is tried again in 20 s.
        cloud_last_byte_ms = 0;
        ftp_downloading_mesg_clear();
        cloud_song_failed(g_Down_List[0].SongNo, true);
        cloud_retry_at_ms = plat_clock_ms() + 20000;
        VGA_3th_Cloud_Mesg_Update(1000);
        EXPECT_TRUE(word_in(0, kFailedWord));
        EXPECT_GE(colour_in(notice, kFailedWord), 20) << "the wait for the next try is not said";
        const std::vector<uint32_t> at_20 = back_area(notice);
        snapshot(language == '2' ? "cloud_panel_retry_english.png" : "cloud_panel_retry.png");
        plat_clock_advance_us(3000000);
        VGA_3th_Cloud_Mesg_Update(1000);
        EXPECT_NE(back_area(notice), at_20) << "the wait counts down";
        // The next try begins and receives: downloading again, the notice gone.
        cloud_retry_at_ms = 0;
        cloud_last_byte_ms = plat_clock_ms();
        Ftp_Downloading_Mesg.AllSize = 8u << 20;
        Ftp_Downloading_Mesg.CurSize = 1u << 20;
        VGA_3th_Cloud_Mesg_Update(1000);
        EXPECT_TRUE(word_in(0, kDownWord));
        EXPECT_LT(colour_in(notice, kFailedWord), 4);
        cloud_song_failed(g_Down_List[0].SongNo, false);
        cloud_last_byte_ms = 0;
        VGA_3th_Cloud_Iint_order(0);
    }
}

// No disk has room for a download: the queue lists its songs (not "the song list is updating"),
// the first waits, and its second line says in the page's words that the disk is too full and
// how much a disk needs, legibly; the rows' buttons act. In both UI languages.
TEST_F(CloudPanel, WithNoDiskRoomTheQueueListsItsSongsAndSaysWhatADownloadNeeds) {
    constexpr uint32_t kWaitWord = 0xFFE0EEEE;
    const Rect& r0 = order_cloud.list_d[0];
    const Rect notice = {r0.x + 120, r0.y + 28, r0.w - 135, 20};
    // The thread never got past its first step.
    Ftp_Download_Type_Flag = CLOUD_DOWN_UPDATE_FILE;
    Cloud_Server_Link_Flag = DISK_NO_SPACE;
    hard_msg.all = 931;
    hard_msg.unused = 3000;
    hard_msg.percent = 1;
    for (char language : {'0', '2'}) {
        SCOPED_TRACE(language);
        g_SetupData.Language = language;
        g_Language_Index = language == '2' ? 1 : 0;
        Change_Message();
        open_with(3);
        EXPECT_EQ(cloud_rows_shown(), 3);
        for (int row = 0; row < 3; row++) EXPECT_TRUE(word_in(row, kWaitWord)) << row;
        // Yellow strokes 16 pixels high across the line.
        int top = notice.y + notice.h, bottom = notice.y, left = notice.x + notice.w;
        for (int y = notice.y; y < notice.y + notice.h; y++)
            for (int x = notice.x; x < notice.x + notice.w; x++)
                if (const uint32_t p = at_back(x, y); (p >> 16 & 0xFF) > 0xA0 && (p >> 8 & 0xFF) > 0xA0 && (p & 0xFF) < 0x60) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    left = std::min(left, x);
                }
        EXPECT_GE(bottom - top, 11) << "the notice is too small to read";
        EXPECT_LT(left, notice.x + notice.w - 250) << "the notice is too short to say what is needed";
        VGA_3th_Cloud_Mesg_Update(1000);
        EXPECT_TRUE(word_in(0, kWaitWord));
        snapshot(language == '2' ? "cloud_panel_no_disk_room_english.png" : "cloud_panel_no_disk_room.png");
        VGA_3th_Cloud_Iint_order(0);
    }
}

TEST_F(CloudPanel, BothViewsToLookAt) {
    Ftp_Downloading_Mesg.AllSize = 8u << 20;
    Ftp_Downloading_Mesg.CurSize = 3u << 20;
    Ftp_Downloading_Mesg.Speed = 1536;
    Ftp_Downloading_Mesg.Present = 37;
    hard_msg.all = 931;
    hard_msg.unused = 5000;
    hard_msg.percent = 40;
    hard_msg.SongAll = 12345;
    open_with(9);
    snapshot("cloud_panel_queue.png");
    tap(order_cloud.icon_d[8]);
    ASSERT_EQ(Ftp_Pause_Start_Flag.load(), 1);
    snapshot("cloud_panel_paused.png");
    Cloud_Server_Link_Flag = DISK_NO_SPACE;
    VGA_3th_Cloud_List_Mesg();
    snapshot("cloud_panel_disk_full.png");
    VGA_3th_Cloud_Iint_order(0);
    g_SetupData.Language = '2';
    g_Language_Index = 1;
    Change_Message();
    Cloud_Server_Link_Flag = CONNECT_SERVER_SUCCESS;
    Ftp_Pause_Start_Flag = 0;
    open_with(9);
    tap(order_cloud.icon_d[4]);
    snapshot("cloud_panel_queue_english.png");
    g_Language_Index = 0;
}
}  // namespace
