// The setup menu's frame as the remote drives it: the main menu, the add and delete songs page
// and the song data maintenance page with their cursor, the add-song preview's Back, the Back
// key of each page, and what leaving the menu applies.
#include <cstdlib>
#include <filesystem>

#include "core/boot/platform_init.h"
#include "core/settings/side_settings.h"
#include "net/zav_thread_communication.h"
#include "platform/display/nexus_display.h"
#include "support/player_stand_in.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "core/serial/vexo_rtc.h"
#include "support/test_root.h"
#include "tv_ui/setup/page_keys.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_frame.h"
#include "tv_ui/setup/setup_rig.h"

namespace {
const std::string kVolumeFile = "/mnt/vod_tolm/volume123456789.txt";
constexpr uint32_t kBlue = 0xFF0000FFu, kBlack = 0xFF000000u;
// Pixels are 0xAARRGGBB, so shift 16 takes red, 8 green and 0 blue.
int channel(uint32_t p, int shift) { return (int)(p >> shift & 0xFF); }
// Glyph bodies (their edges blend with the edge colour).
bool bluish(uint32_t p) { return channel(p, 0) > 0xC0 && channel(p, 8) < 0x60 && channel(p, 16) < 0x60; }
// Each channel must lie within 23 of 0x7F, that is from 104 to 150, which leaves out the panel
// colour as well as white and black.
bool greyish(uint32_t p) {
    return std::abs(channel(p, 0) - 0x7F) < 0x18 && std::abs(channel(p, 8) - 0x7F) < 0x18 && std::abs(channel(p, 16) - 0x7F) < 0x18;
}
bool yellowish(uint32_t p) { return channel(p, 16) > 0xC0 && channel(p, 8) > 0xC0 && channel(p, 0) < 0x60; }

class SetupMenu : public SetupRig {
protected:
    void SetUp() override {
        SetupRig::SetUp();
        // English, because the title's place is worked out below from the twelve letters of
        // "System Setup".
        ui_language('2');
        // With 0 here the first drawing of the add page just takes over the catalogue size; a
        // later drawing that finds another size sets ReadSongTxtFlag.
        TmpSongCount = 0;
        ReadSongTxtFlag = 0;
        g_Preview_Flag = 0;
        copy_del_keyflag = 0;
        // Equal to no language character, so leaving the menu does not take it for a language
        // switched and switched back.
        g_SetupData_Language_bak = -1;
    }
    // The menu as an accepted password opens it.
    static void open_menu() {
        // Page and flag are set directly, which skips the password page; drawing the main menu
        // then puts the cursor on item 1.
        SetupPageFlag = 0;
        g_SetupFlag = 2;
        Show_TVSetupMainMenu();
    }
    // Copies the whole 720 x 480 picture, so that a later comparison sees a change of even one
    // pixel anywhere on the TV.
    static std::vector<uint32_t> tv() {
        const uint32_t* p = static_cast<const uint32_t*>(g_TV_surface_addr);
        return {p, p + 720 * 480};
    }
    // Counts exact matches of a colour in [x0, x1) x [y0, y1); it suits flat areas, while glyphs
    // need the overload with a predicate because their edges are blended.
    static int pixels(int x0, int y0, int x1, int y1, uint32_t colour) {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) n += px(x, y) == colour;
        return n;
    }
    static int pixels(int x0, int y0, int x1, int y1, bool (*take)(uint32_t)) {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) n += take(px(x, y));
        return n;
    }
    // Item n of a list page in the chosen blue.
    static bool chosen(int n, int x) { return pixels(x, 140 + 55 * (n - 1), 640, 188 + 55 * (n - 1), bluish) > 0; }
};

TEST_F(SetupMenu, TheMainMenuShowsItsTitleAndFourItemsAndTheCursorStopsAtTheEnds) {
    open_menu();
    EXPECT_EQ(px(80, 75), kPanel);
    EXPECT_EQ(px(639, 414), kPanel);
    EXPECT_EQ(px(40, 40), kBlack);
    // "System Setup", twelve bytes, from x 330 - 12 x 12 = 186, red with a white edge.
    EXPECT_EQ(pixels(80, 85, 186, 133, reddish), 0);
    // The title's right end: twelve bytes of 24 pixels each from 186 make 474.
    EXPECT_GT(pixels(186, 85, 474, 133, reddish), 0);
    EXPECT_GT(inked(140, 305, 640, 353), 0);  // item 4
    EXPECT_TRUE(chosen(1, 140));
    snapshot("setup_main_menu.png");

    // The cursor does not wrap: Up on item 1 and Down on item 4 leave both the item and the
    // picture as they were.
    const struct {
        uint8_t key;
        int item;
        bool redrawn;
    } steps[] = {{68, 1, false}, {29, 2, true}, {29, 3, true}, {29, 4, true}, {29, 4, false}, {68, 3, true}};
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "key " << (int)s.key << " to item " << s.item);
        const auto before = tv();
        press(s.key);
        EXPECT_EQ(SetupIChoiceCount, s.item);
        // At the ends nothing may be redrawn, so the picture has to be identical; a real move has
        // to change it.
        EXPECT_EQ(tv() != before, s.redrawn);
        EXPECT_TRUE(chosen(s.item, 140));
    }
}

TEST_F(SetupMenu, BackFromAChildPagePutsTheCursorOnItsItem) {
    const struct {
        int item;       // main menu item opened with OK (0: page 35 set directly)
        int page;       // the page it opens
        int back_page;  // Back lands on
        int back_item;
    } cases[] = {{1, 1, 0, 1}, {2, 2, 0, 2}, {3, 3, 0, 3}, {0, 35, 2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        open_menu();
        if (c.item != 0) {
            // The cursor opens on item 1, so item 3 takes two Downs before OK.
            for (int i = 1; i < c.item; i++) press(29);
            press(81);
        } else {
            // Page 35 is reached here without its own way in: page 2 is drawn, then the page
            // number is set. The cursor is put on 1, so the item 3 expected afterwards can only
            // come from Back.
            Show_AddDelSong_Menu();
            SetupPageFlag = 35;
            SetupIChoiceCount = 1;
        }
        EXPECT_EQ(SetupPageFlag, c.page);
        press(64);
        EXPECT_EQ(SetupPageFlag, c.back_page);
        EXPECT_EQ(SetupIChoiceCount, c.back_item);
        // The main menu's items start at x 140 and those of page 2 at x 150.
        EXPECT_TRUE(chosen(c.back_item, c.back_page == 0 ? 140 : 150));
    }
    // The maintenance page as it opens.
    open_menu();
    Show_SongDataMaintain_Menu();
    EXPECT_EQ(SetupPageFlag, 3);
    EXPECT_TRUE(chosen(1, 140));
    snapshot("setup_data_maintain.png");
}

TEST_F(SetupMenu, WithoutAnOpticalDriveTheAddPageStartsOnItemTwoWithItemOneGrey) {
    // Here 1 stands for a machine without an optical drive, which makes item 1 of the add page
    // unavailable.
    g_N_Cdrom = 1;
    open_menu();
    press(29);
    press(81);
    ASSERT_EQ(SetupPageFlag, 2);
    EXPECT_EQ(SetupIChoiceCount, 2);
    // Item 1's strip, y 140 to 188, must hold grey text and no blue, so the item is shown but not
    // chosen.
    EXPECT_GT(pixels(150, 140, 640, 188, greyish), 0);
    EXPECT_EQ(pixels(150, 140, 640, 188, bluish), 0);
    EXPECT_EQ(px(82, 417), kBlue);  // the hint bar
    EXPECT_GT(pixels(80, 415, 640, 463, yellowish), 0);
    snapshot("setup_add_del_songs.png");
    const auto before = tv();
    // Item 2 is the top of the walk now: Up may neither reach the grey item nor redraw anything.
    press(68);
    EXPECT_EQ(SetupIChoiceCount, 2);
    EXPECT_TRUE(tv() == before);
    press(81);  // OK on item 2 without a USB disk: the page again, same item
    EXPECT_EQ(SetupPageFlag, 2);
    EXPECT_EQ(SetupIChoiceCount, 2);
    // A page key erases the hint bar.
    press(20);
    // The whole bar is black again: 640 - 80 = 560 by 463 - 415 = 48 pixels, with no rest of the
    // yellow text.
    EXPECT_EQ(pixels(80, 415, 640, 463, kBlack), 560 * 48);
}

TEST_F(SetupMenu, DrawingTheAddPageMarksTheListsForReloadOnlyWhenTheCatalogueSizeChanged) {
    open_menu();
    Show_AddDelSong_Menu();
    EXPECT_EQ(ReadSongTxtFlag, 0u);
    Show_AddDelSong_Menu();
    EXPECT_EQ(ReadSongTxtFlag, 0u);
    // One song fewer than the size remembered by the last drawing is enough to ask for a reload,
    // and the new size is then the remembered one.
    g_local_song_cnt--;
    Show_AddDelSong_Menu();
    EXPECT_EQ(ReadSongTxtFlag, 1u);
    EXPECT_EQ(TmpSongCount, g_local_song_cnt);
}

TEST_F(SetupMenu, WhileThePreviewPlaysOnlyBackActsAndItStopsThePreview) {
    // The two displays' video windows, as the machine opens them.
    NEXUS_DisplaySettings ds;
    NEXUS_Display_GetDefaultSettings(&ds);
    // Displays and windows are kept in globals, so they are opened only where none is there yet.
    if (g_display_TV == nullptr) g_display_TV = NEXUS_Display_Open(0, &ds);
    // The same settings are reused for the second display with the format changed to 720p, which
    // is why its full window is 1280 x 720 below.
    ds.format = NEXUS_VideoFormat_e720p;
    if (g_display_VGA == nullptr) g_display_VGA = NEXUS_Display_Open(1, &ds);
    if (g_window_TV == nullptr) g_window_TV = NEXUS_VideoWindow_Open(g_display_TV, 0);
    if (g_window_VGA == nullptr) g_window_VGA = NEXUS_VideoWindow_Open(g_display_VGA, 1);
    ASSERT_NE(g_window_TV, nullptr);
    ASSERT_NE(g_window_VGA, nullptr);
    NEXUS_VideoWindowSettings shrunk;
    NEXUS_VideoWindow_GetSettings(g_window_VGA, &shrunk);
    // A small window with z-order 3 differs from every value checked after Back in position, size
    // and order, so a Back that does not restore the window is noticed.
    shrunk.position = {320, 225, 640, 360};
    shrunk.zorder = 3;
    NEXUS_VideoWindow_SetSettings(g_window_VGA, &shrunk);
    open_menu();
    Show_AddDelSong_Menu();
    press(29);
    press(29);
    ASSERT_EQ(SetupIChoiceCount, 3);
    // The flag alone stands for a running preview; no song is started.
    g_Preview_Flag = 1;
    const auto before = tv();
    // Down, Up, OK, a digit and a page key must change neither the cursor, the page, the flag nor
    // a pixel.
    for (int key : {29, 68, 81, (int)'5', 20}) press((uint8_t)key);
    EXPECT_EQ(SetupIChoiceCount, 3);
    EXPECT_EQ(SetupPageFlag, 2);
    EXPECT_EQ(g_Preview_Flag, 1);
    EXPECT_TRUE(tv() == before);

    // Created just before Back, so the keys it has taken are those that stopping the preview
    // posts: a single 25.
    PlayerStandIn player;
    press(64);
    EXPECT_EQ(g_Preview_Flag, 0);
    EXPECT_EQ((int)g_song_play_status, 4);
    EXPECT_EQ(player.taken(), std::vector<int>{25});
    EXPECT_EQ(SetupPageFlag, 2);
    EXPECT_EQ(SetupIChoiceCount, 3);
    NEXUS_VideoWindowSettings w;
    NEXUS_VideoWindow_GetSettings(g_window_TV, &w);
    EXPECT_EQ(w.zorder, 0u);
    NEXUS_VideoWindow_GetSettings(g_window_VGA, &w);
    EXPECT_EQ(w.position.x, 0);
    EXPECT_EQ(w.position.y, 0);
    EXPECT_EQ(w.position.width, 1280);
    EXPECT_EQ(w.position.height, 720);
    EXPECT_TRUE(w.visible);
    EXPECT_EQ(w.zorder, 1u);
    EXPECT_EQ(w.alpha, 255);
    // The hint bar is there again, with its yellow text, and the cursor is still on item 3.
    EXPECT_EQ(px(82, 417), kBlue);
    EXPECT_GT(pixels(80, 415, 640, 463, yellowish), 0);
}

TEST_F(SetupMenu, KeysReachTheClockPageAndKeyZeroNoOtherPage) {
    // Key 0 (the boot clock mode's poll) on the main menu changes nothing.
    open_menu();
    const auto before = tv();
    // Called directly, as a poll without a key does, and not through the remote's press.
    Proc_SetupMenu(0);
    EXPECT_TRUE(tv() == before);
    EXPECT_EQ(SetupIChoiceCount, 1);
    // On the clock page the cursor keys edit the time: Right moves the field, not an item.
    TVSetup_ShowRTCTime();
    // Key 85 starts the edit. From then on SetupIChoiceCount is the index of the time field: 72
    // takes it from 0 to 1 and 28 back to 0.
    Proc_SetupMenu(85);
    ASSERT_EQ(RTCModify, 1);
    Proc_SetupMenu(72);
    EXPECT_EQ(SetupIChoiceCount, 1);
    Proc_SetupMenu(28);
    EXPECT_EQ(SetupIChoiceCount, 0);
    // The first Back ends just the edit, so the clock page, 84, stays open.
    Proc_SetupMenu(64);  // the edit ends unwritten
    EXPECT_EQ(RTCModify, 0);
    EXPECT_EQ(SetupPageFlag, 84);
}

TEST_F(SetupMenu, BackOnPageTwoWaitsForABatchJob) {
    open_menu();
    Show_AddDelSong_Menu();
    // While this flag is set, Back must not leave page 2; once it is 0 the same key goes to the
    // main menu.
    copy_del_keyflag = 1;
    press(64);
    EXPECT_EQ(SetupPageFlag, 2);
    copy_del_keyflag = 0;
    press(64);
    EXPECT_EQ(SetupPageFlag, 0);
}

// Leaving the menu, with the stand-in player taking the keys it posts.
class LeavingSetup : public SetupMenu {
protected:
    // Sets quiet values for what leaving the menu looks at, so that each test changes just the
    // settings it is about.
    void SetUp() override {
        SetupMenu::SetUp();
        g_basic_setting.MessageOnTV = 0;
        g_wechat_bind_id[0] = 0;
        g_SetupData.VGA_ShowMsg = '1';
        g_basic_setting.Coin_InputerFlag = '0';
        // The public-play switch as it stood before the menu; 0 here with Multi_PublicPlayFlag at
        // 1 means it was switched on inside.
        tmp_Multi_PublicPlayFlag = 0;
        g_SystemVolume = 50;
    }
    // Back on the main menu leaves the setup. The ASSERT ends just this helper when it fails, and
    // the calling test runs on.
    void leave() {
        open_menu();
        press(64);
        ASSERT_EQ(g_SetupFlag, 0);
    }
};

TEST_F(LeavingSetup, PlaybackResumesAsThePlayerWasLeft) {
    // The last: the paused song ended while the menu was open (its pause came as it ended), and
    // the song after it plays on, not paused by the resume.
    const struct {
        char status;
        signed char preview;
        bool paused;
        std::vector<int> keys;
        char status_after;
    } cases[] = {{4, 0, true, {25}, 1}, {0, 1, true, {25, 25}, 0}, {0, 0, true, {89}, 0}, {0, 0, false, {}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "status " << (int)c.status << " preview " << (int)c.preview << " paused "
                                        << c.paused);
        PlayerStandIn player;
        g_song_play_status = c.status;
        g_paused_flag = c.paused;
        open_menu();
        // Set once the menu is open, as a preview starts inside it. With status 0 and a pause,
        // this flag makes the keys 25, 25; without it the pause alone gives one 89.
        g_Preview_Flag = c.preview;
        press(64);
        EXPECT_EQ(player.taken(), c.keys);
        EXPECT_EQ((int)g_song_play_status, (int)c.status_after);
        EXPECT_EQ(g_Preview_Flag, 0);
        EXPECT_FALSE(g_paused_flag);
        EXPECT_EQ(g_SetupFlag, 0);
        EXPECT_EQ(px(360, 200), 0u);  // the TV cleared to transparent
    }
}

TEST_F(LeavingSetup, TheSettingsOfTheMenuAreApplied) {
    PlayerStandIn player;
    // Nothing changed in the lists: the catalogue stays as it is.
    const uint32_t songs = g_local_song_cnt;
    const SONGDATA* table = g_SongData;
    g_SystemVolume = 5;
    leave();
    EXPECT_EQ(g_local_song_cnt, songs);
    EXPECT_EQ(g_SongData, table);
    // The volume is stored as three digits padded with zeros, so 5 becomes "005" and 100 fills the
    // field.
    EXPECT_EQ(links.root.read(kVolumeFile), "005");
    g_SystemVolume = 100;
    leave();
    EXPECT_EQ(links.root.read(kVolumeFile), "100");

    // '1' gives a limit of 24 songs and '0' one of 200; '0' comes last, which puts the fixture's
    // value back.
    for (char coin : {'1', '0'}) {
        g_basic_setting.Coin_InputerFlag = coin;
        leave();
        EXPECT_EQ((int)SONG_LIMIT, coin == '1' ? 24 : 200);
    }

    // In these rows the mode is the VGA_ShowMsg digit plus 2 when there is a text to show: '0'
    // with a message gives 2, '1' with a bound id gives 3, and without a text the digit stands
    // alone.
    const struct {
        char show_msg;
        bool message, wechat;
        char mode;
    } marquee[] = {{'0', true, false, 2}, {'0', false, false, 0}, {'1', false, true, 3}, {'1', false, false, 1}};
    for (const auto& m : marquee) {
        SCOPED_TRACE(testing::Message() << m.show_msg << m.message << m.wechat);
        g_SetupData.VGA_ShowMsg = m.show_msg;
        g_basic_setting.MessageOnTV = m.message;
        snprintf(g_wechat_bind_id, sizeof g_wechat_bind_id, "%s", m.wechat ? "wx1" : "");
        g_wechat_id_time_out = m.wechat;
        leave();
        EXPECT_EQ((int)g_Marquee_Mode, (int)m.mode);
    }
    g_wechat_bind_id[0] = 0;

    // The language switched and back inside the menu: nothing to rebuild.
    g_SetupData_Language_bak = g_SetupData.Language;
    leave();
    EXPECT_EQ(g_SetupData_Language_bak, g_SetupData.Language);
    g_SetupData_Language_bak = -1;
}

TEST_F(LeavingSetup, PublicPlaySwitchedOnInsideStartsSoonAtAnOrderUnderAHundred) {
    PlayerStandIn player;
    // Twenty rounds, because one order under 100 would prove little about the bound.
    for (int round = 0; round < 20; round++) {
        tmp_Multi_PublicPlayFlag = 0;
        Multi_PublicPlayFlag = 1;
        first_play = 1;
        // Outside the allowed range, so a round in which leaving sets no new order fails.
        PublicPlay_Order = 200;
        Multi_PublicPlayFlag_timeout = 0;
        const uint64_t before = tv_clock_ms();
        leave();
        EXPECT_LT(PublicPlay_Order, 100);
        // The start is due 100 ms after the moment of leaving. That moment lies between the two
        // clock readings, so the due time must lie between before + 100 and the present + 100.
        EXPECT_GE(Multi_PublicPlayFlag_timeout, (int64_t)before + 100);
        EXPECT_LE(Multi_PublicPlayFlag_timeout, (int64_t)tv_clock_ms() + 100);
        EXPECT_EQ(first_play, 0);
    }
    // Both are globals; left set, they would have public play due in the tests that follow.
    Multi_PublicPlayFlag = 0;
    Multi_PublicPlayFlag_timeout = 0;
}

TEST_F(SetupMenu, BackAfterSingerEditingPutsTheBackupInPlace) {
    const std::string live = "/mnt/vod_tolm/singer_vexo.txt", backup = "/mnt/vod_tolm/singer_vexo_backup.txt",
                      org = "/mnt/vod_tolm/singer_vexo_org.txt";
    enum Backup { File, Unreadable, None };
    const struct {
        Backup backup;
        std::string live_after;
    } cases[] = {{File, "backup"}, {Unreadable, "edited"}, {None, "edited"}};
    for (const auto& c : cases) {
        SCOPED_TRACE((int)c.backup);
        // remove_all, because the backup may be a directory from the round before, and each round
        // must start without a backup and without an org file.
        std::filesystem::remove_all(links.root.host(backup));
        std::filesystem::remove_all(links.root.host(org));
        links.root.write(live, "edited");
        if (c.backup == File) links.root.write(backup, "backup");
        // A directory in its place: it exists but cannot be copied.
        if (c.backup == Unreadable) std::filesystem::create_directories(links.root.host(backup));
        // The state after singer editing is set by hand, page 241 with Save_File at 1, and the
        // return routine is called without a key.
        SetupPageFlag = 241;
        Save_File = 1;
        CaptureFd out(1);
        Proc_TVSetup_Return();
        // The message may still sit in stdio's buffer; without the flush the capture could end
        // before it reaches the descriptor.
        fflush(stdout);
        const bool missing = out.finish().find("Can't find /mnt/vod_tolm/singer_vexo_backup.txt") != std::string::npos;
        // The message is for a backup that does not exist. The directory does exist, so it gives
        // no message, yet the live file stays as edited.
        EXPECT_EQ(missing, c.backup == None);
        EXPECT_EQ(links.root.read(live), c.live_after);
        // The edited list is not lost when the backup takes its place: it is kept in the org file.
        if (c.backup == File) { EXPECT_EQ(links.root.read(org), "edited"); }
        EXPECT_EQ(Save_File, 0);
    }
    std::filesystem::remove_all(links.root.host(backup));
}
}  // namespace
