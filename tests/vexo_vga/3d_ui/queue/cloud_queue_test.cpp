// The download-queue panel on the generated skin: its texts and measures, the pages of both
// views, the progress line's speed and per cent, and the guest's queue edits with the queue file.
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "core/vexo_uart.h"
#include "net/ftp_server.h"
#include "vexo_vga/3d_ui/browse/song_list_rig.h"
#include "vexo_vga/3d_ui/queue/cloud_queue.h"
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
    void queue(int n) {
        FtpDownSongCount = (uint16_t)n;
        for (int i = 0; i < n; i++) g_Down_List[i] = song_of(i + 1, ("song" + std::to_string(i + 1)).c_str(), "who", '1');
        root.write(kQueueFile, std::string((const char*)g_Down_List, sizeof(SONGDATA) * n));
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
    } speeds[] = {{0, "0 b/s"}, {1023, "1023 b/s"}, {1024, "1.0 Kb/s"}, {1536, "1.5 Kb/s"}, {2047, "1.9 Kb/s"},
                  {5 * 1024 * 1024, "5120.0 Kb/s"}};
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
        g_keyflag = 1;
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
}  // namespace
