// The service panel over a page: its status lines, the reveal and drop-in at opening, icons that
// act on the release over the pressed icon, the press outside, the background video, the change
// to the classic skin, and the screens it pushes on the screen stack.
#include <sys/stat.h>

#include "core/drives/drives.h"
#include "net/zav_thread_communication.h"
#include "playback/preview_player.h"
#include "service_rig.h"
#include "support/player_stand_in.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/frame/screen_stack.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/vga_pages.h"

namespace {
struct ServicePanel : ServiceRig {
    void SetUp() override {
        ServiceRig::SetUp();
        g_bg_start_wait_ms = 50;
    }
    void TearDown() override {
        g_bg_start_wait_ms = 10000;
        while (cur_screen_ptr != nullptr) screen_pop1(nullptr);
        vga_setup_flag = 0;
        // A skin change started the picture worker: stopped before the surfaces it draws into go.
        EXPECT_TRUE(vexo_songlist_pic_stop(2000));
        ServiceRig::TearDown();
    }
    static const Rect& icon(int row) { return g_fuwu_d_5[row]; }
    // Where the text surface went in the panel's picture during f.
    template <typename F>
    static std::vector<NEXUS_Rect> text_lines(F f) {
        g_fuwu_base = pack_surface(695, 324);
        plat_graphics2d_record(true);
        f();
        std::vector<NEXUS_Rect> out;
        for (const PlatG2dRecord& r : blits_from(song.sl_base[0].surface))
            if (r.output == g_fuwu_base.surface) out.push_back(r.output_rect);
        plat_graphics2d_record(false);
        pack_free(&g_fuwu_base);
        return out;
    }
};

TEST_F(ServicePanel, TheWifiLineFollowsTheAccessPointModeAndTheDongle) {
    struct Case {
        unsigned char ap, mode;
        bool dongle;
        char language;
        const char* text;
    } const cases[] = {
        {1, 1, true, '2', "WIFI turning on:ZQ-F47_6789"},
        {1, 1, true, '0', "已启动WIFI:ZQ-F47_6789"},
        {0, 2, true, '2', "Client Connected:home"},
        {0, 2, false, '2', "Not Connected"},
        {0, 1, true, '0', "未连接"},
        {1, 1, false, '2', "WIFI Not Started"},
        {1, 2, true, '0', "未启动WIFI"},
    };
    snprintf(essid_buf_bak, sizeof essid_buf_bak, "home");
    for (const Case& c : cases) {
        g_basic_setting.RT62_onoff_flag = c.ap;
        wlan0_mode = c.mode;
        wlan_exist_flag = c.dongle;
        g_SetupData.Language = c.language;
        Change_Message();
        char text[96];
        fuwu_wifi_line(text, sizeof text);
        remove_str_space(text);  // as the line is drawn
        EXPECT_STREQ(text, c.text) << (int)c.ap << (int)c.mode << c.dongle << c.language;
    }
    wlan_exist_flag = false;
    wlan0_mode = 0;
}

// The lines stand on the panel's face (panel coordinates, the 24-pixel font, 12 pixels a byte):
// address and Wi-Fi right of the title, the binding under the lower icon row.
TEST_F(ServicePanel, StatusLinesStandOnThePanelAndTheWechatLineNeedsABinding) {
    root.write("/mnt/prog_tolm/palmip.txt", "192.168.1.99");
    struct Case {
        unsigned char wechat;
        const char* bind;
        char language;
        int wechat_width;  // 0: no line
    } const cases[] = {
        {2, "abc", '2', 12 * 10},  // "Wechat:abc"
        {2, "abc", '0', 12 * 8},   // "微信:abc", GBK
        {2, "", '2', 0},
        {1, "abc", '2', 0},
    };
    for (const Case& c : cases) {
        g_basic_setting.wechat = c.wechat;
        snprintf(g_wechat_bind_id, sizeof g_wechat_bind_id, "%s", c.bind);
        g_SetupData.Language = c.language;
        Change_Message();
        const std::vector<NEXUS_Rect> lines = text_lines(fuwu_status_lines);
        ASSERT_EQ(lines.size(), c.wechat_width ? 3u : 2u) << c.bind << c.language;
        EXPECT_TRUE(same(lines[0], {285, 10, 192, 24}));  // "IP: 192.168.1.99"
        EXPECT_EQ(lines[1].x, 285);
        EXPECT_EQ(lines[1].y, 36);
        if (c.wechat_width) {
            EXPECT_TRUE(same(lines[2], {40, 297, c.wechat_width, 24}));
        }
    }
    g_wechat_bind_id[0] = '\0';
    g_basic_setting.wechat = 0;
}

TEST_F(ServicePanel, TheAddressLineTakesTheFirstLineOfTheFileOrTheAddressInUse) {
    struct Case {
        const char* file;  // null: no file
        int chars;         // of the address shown
    } const cases[] = {{"10.0.0.7\n", 8}, {"1234567890123456789", 15}, {"", 12}, {nullptr, 12}};
    for (const Case& c : cases) {
        if (c.file)
            root.write("/mnt/prog_tolm/palmip.txt", c.file);
        else
            remove(root.host("/mnt/prog_tolm/palmip.txt").c_str());
        const std::vector<NEXUS_Rect> lines = text_lines(fuwu_status_lines);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].width, 12 * (4 + c.chars)) << (c.file ? c.file : "(none)");
    }
}

TEST_F(ServicePanel, OpensFromItsCentreAndDropsItsIconsIn) {
    plat_graphics2d_record(true);
    const uint64_t t0 = clock_ms();
    open();
    const std::vector<NEXUS_Rect> shown = published();
    ASSERT_GT(shown.size(), 30u);
    EXPECT_TRUE(same(shown[0], {0, 60, 1280, 580}));
    // 28 reveal steps: each side a 1/(28 - i) of the way from (629, 312, 20, 20).
    EXPECT_TRUE(same(shown[1], {629 - 337 / 28, 312 - 152 / 28, 20 + 675 / 28, 20 + 304 / 28}));
    EXPECT_FALSE(same(shown[27], PANEL));
    EXPECT_TRUE(same(shown[28], PANEL));
    // Each icon falls 10 pixels a pass from y 170 and settles on its row: 7 moves for the upper
    // row, 19 for the lower.
    for (int row : {0, 4, 5, 9}) {
        std::vector<int> ys;
        for (const PlatG2dRecord& r : blits_from(g_fuwu_buf[row].surface))
            if (r.output == g_surface_tbuf) ys.push_back(r.output_rect.y);
        const int moves = row < 5 ? 7 : 19;
        ASSERT_GE(ys.size(), (size_t)moves) << row;
        for (int k = 0; k < moves - 1; k++) EXPECT_EQ(ys[k], 180 + 10 * k) << row << " pass " << k;
        for (size_t k = moves - 1; k < ys.size(); k++) EXPECT_EQ(ys[k], icon(row).y) << row;
        if (row == 0) {
            EXPECT_EQ(clock_ms() - t0, 8u * (ys.size() - 1));  // 8 ms a pass, none after the last
        }
        if (row == 9) {
            EXPECT_EQ(ys.size(), (size_t)moves);  // the last icon ends the drop-in
        }
    }
    plat_graphics2d_record(false);
    EXPECT_EQ(VEXO_ESC_PROC, VGA_3th_FUWU_esc);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_FUWU_proc);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE_bak, shell_test_page);
    EXPECT_EQ(VEXO_ESC_PROC_bak_favor, page_entry);
    EXPECT_EQ(comm.click_state, -1);
}

TEST_F(ServicePanel, AnIconActsOnlyOnTheReleaseOverThePressedIcon) {
    open();
    const unsigned char index = g_basic_setting.VGA_BG_Video_index;
    press(icon(3));
    release(icon(4));  // another icon: nothing
    EXPECT_EQ(g_basic_setting.VGA_BG_Video_index, index);
    EXPECT_EQ(cur_screen_ptr, nullptr);
    EXPECT_EQ(back_at(icon(4).x + icon(4).w / 2, icon(4).y + 5), panel_at(g_fuwu_buf[18], icon(4).w / 2, 5));
    g_play_preview_path[0] = '\0';
    root.write("/mnt/net_bs/img4/BG1.mpg", "video");
    press(icon(3));
    release(icon(3));
    EXPECT_EQ(g_basic_setting.VGA_BG_Video_index, index + 1);
    EXPECT_STREQ(g_play_preview_path, "/mnt/net_bs/img4/BG1.mpg");  // the background video started again
    struct stat st;
    EXPECT_EQ(stat(root.host("/mnt/vod_tolm/basicsetting123456789.dat").c_str(), &st), 0);
    EXPECT_TRUE(panel_open());
}

TEST_F(ServicePanel, APressOutsideClosesThePanelAndIsSpent) {
    open();
    press(SERVICE_BUTTON);  // the bar's own service icon leaves it to the bar
    event(8, 800, 680);
    EXPECT_TRUE(panel_open());
    main_3th.click_state = 3;
    event(9, 100, 300);
    EXPECT_FALSE(panel_open());
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, shell_test_page);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, page_entry);
    EXPECT_TRUE(press_flag);
    EXPECT_EQ(main_3th.click_state, -1);
    EXPECT_EQ(g_fuwu_base.surface, nullptr);
    EXPECT_EQ(g_songlist_pic_flag, 3);
    EXPECT_EQ(back_at(640, 300), PAGE);
}

TEST_F(ServicePanel, TheSkinChangeWaitsForAnAutomaticDeletion) {
    open();
    Del_Start_Flag = true;
    press(icon(5));
    release(icon(5));
    EXPECT_EQ(g_SetupData.VGA_BG, 2);
    EXPECT_TRUE(panel_open());
    Del_Start_Flag = false;
}

// The change itself saves nothing; the classic skin's reload stores the record as it stands.
// The main page comes back in the mode the guest saved (here the still path), not the carousel.
TEST_F(ServicePanel, TheSkinChangeOpensTheClassicMainPage) {
    const std::string setup = "/mnt/vod_tolm/setup123456789.dat";
    const unsigned char saved_mode = g_basic_setting.VGA_First_index;
    g_basic_setting.VGA_First_index = 2;
    open();
    hand_x1 = hand_y1 = hand_x2 = hand_y2 = 0;
    g_save_back = 1;
    press(icon(5));
    release(icon(5));
    g_basic_setting.VGA_First_index = saved_mode;
    EXPECT_EQ(g_SetupData.VGA_BG, 0);
    EXPECT_EQ(g_First_mode_index, 2);
    EXPECT_EQ(root.read(setup), std::string(reinterpret_cast<const char*>(&g_SetupData), sizeof g_SetupData));
    EXPECT_EQ(VEXO_CUR_INIT_PROC, Vexo_VGA_Init_Main);
    EXPECT_EQ((std::vector<int>{hand_x1, hand_y1, hand_x2, hand_y2}), (std::vector<int>{879, 358, 1264, 585}));
    EXPECT_EQ(g_save_back, 0);
    EXPECT_EQ(g_fuwu_base.surface, nullptr);
    Vexo_Create_First(1);
    Vexo_Create_Second(1);
    g_First_mode_index = 0;
}

// Without a classic skin's folder to go to the tap changes nothing: the 3-D skin and its panel
// stay, nothing is stored.
TEST_F(ServicePanel, WithoutAClassicSkinTheSkinChangeKeepsTheThreeDSkin) {
    for (const char* dir : {"img1", "img2"}) std::filesystem::remove_all(root.host("/mnt/vod_tolm/vexo/") + dir);
    open();
    CaptureFd err(2);
    press(icon(5));
    release(icon(5));
    EXPECT_NE(err.finish().find("no classic skin can be shown"), std::string::npos);
    EXPECT_EQ(g_SetupData.VGA_BG, 2);
    EXPECT_TRUE(panel_open());
    EXPECT_FALSE(root.exists("/mnt/vod_tolm/setup123456789.dat"));
}

TEST_F(ServicePanel, TouchSetupPausesPlaybackAndDownloadsBehindThePasswordScreen) {
    open();
    g_paused_flag = false;
    Ftp_Pause_Start_Flag = 0;
    {
        PlayerStandIn player;
        press(icon(6));
        release(icon(6));
        EXPECT_EQ(player.taken(), (std::vector<int>{89}));
    }
    EXPECT_TRUE(g_paused_flag);
    EXPECT_EQ(Ftp_Pause_Start_Flag.load(), 1);
    EXPECT_EQ(Ftp_Pause_Start_Flag_bak, 0);
    ASSERT_NE(cur_screen_ptr, nullptr);
    EXPECT_EQ(cur_screen_ptr->id, SCREEN_ID_SETUP_INPUT_PSWD);
    EXPECT_EQ(vga_setup_flag, 1);
    EXPECT_EQ(VEXO_ESC_PROC, esc_func);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, proc_mouse);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE_bak, shell_test_page);
    Ftp_Pause_Start_Flag = 0;
    g_paused_flag = false;
}

TEST_F(ServicePanel, AdvertisementAndFeedbackScreensLeavePlaybackAlone) {
    struct Case {
        int row;
        SCREEN_ID_ENUM id;
    } const cases[] = {{9, SCREEN_ID_ADVERTISEMENT}, {4, SCREEN_ID_INFO_FEEDBACK}};
    for (const Case& c : cases) {
        open();
        g_paused_flag = false;
        PlayerStandIn player;
        press(icon(c.row));
        release(icon(c.row));
        ASSERT_NE(cur_screen_ptr, nullptr) << c.row;
        EXPECT_EQ(cur_screen_ptr->id, c.id);
        EXPECT_EQ(VEXO_ESC_PROC, esc_func1);
        EXPECT_EQ(VEXO_CUR_INIT_PROC, init_func);
        EXPECT_EQ(VEXO_ESC_PROC_bak, shell_test_back);
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE_bak, shell_test_page);
        EXPECT_EQ(vga_setup_flag, 0);
        EXPECT_FALSE(g_paused_flag);
        EXPECT_TRUE(player.taken().empty());
        screen_pop1(nullptr);
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE, shell_test_page);
    }
}

TEST_F(ServicePanel, TheEnglishUiTakesTheSkinsEnglishPanelElseTheSharedOne) {
    const std::string english = "/mnt/vod_tolm/vexo/img3/english/newfuwu_icon_1.pcx";
    const std::string shared = "/mnt/vod_tolm/vexo/img_new/newfuwu_icon_1.pcx";
    const char was = g_SetupData.Language;
    g_SetupData.Language = '2';
    for (bool with_english : {true, false}) {
        SCOPED_TRACE(with_english);
        if (!with_english) remove(root.host(english).c_str());
        open();
        // The base picture opens the pack: the panel shows the file's first picture.
        const std::string pack = root.read(with_english ? english : shared);
        ASSERT_GE(pack.size(), 695u * 324u * 4u);
        EXPECT_EQ(memcmp(g_fuwu_base.mem.buffer, pack.data(), 695u * 324u * 4u), 0);
        VGA_3th_FUWU_esc(0);
    }
    g_SetupData.Language = was;
}

TEST_F(ServicePanel, AMissingPackLeavesThePageBelowInCharge) {
    // The rig's UI is English: neither its English panel nor the shared one is there.
    remove(root.host("/mnt/vod_tolm/vexo/img3/english/newfuwu_icon_1.pcx").c_str());
    remove(root.host("/mnt/vod_tolm/vexo/img_new/newfuwu_icon_1.pcx").c_str());
    VGA_3th_FUWU_init(0);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, page_entry);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, shell_test_page);
}
}  // namespace
