// The remote-key dispatcher: codes, modes and the sound keys as the front panel and key box
// hear them.
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "tv_ui/remote/remote_rig.h"
#include "core/log/vexo_debug.h"
#include "support/typed_keys.h"
#include "support/volume_bytes.h"
#include "tv_ui/tv_osd.h"
#include "gl/render_mode.h"
#include "vexo_vga/vexo_vga.h"

namespace {
using Dispatcher = RemoteRig;

TEST_F(Dispatcher, AlternativeDigitCodesArriveAsDigits) {
    const struct {
        uint8_t code;
        const char* typed;
    } cases[] = {{0x10, "2"}, {0x0D, "6"}, {0x4D, "0"}, {'7', "7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        number_entry_clear();
        press(c.code);
        EXPECT_STREQ(Enter_NO, c.typed);
    }
    EXPECT_EQ(vexo_change_to_pc(0x42), 0x42);
}

TEST_F(Dispatcher, VolumeUpAtTheTopWhileMutedOnlyLiftsTheMute) {
    g_BBEVolume = 100;
    MuteFlag = 1;
    F9_Flag = 1;
    press(2);
    EXPECT_EQ(g_BBEVolume, 100u);
    EXPECT_EQ(MuteFlag, 0);
    EXPECT_EQ(g_ir_key_received, 98);
    const Bytes want = cat({fade_bytes(0, 100), volume_pair(100)});
    EXPECT_EQ(got(PeerPanel::FrontPanel, want.size()), want);
}

TEST_F(Dispatcher, VolumeKeysStepByFiveAndPostTheirKey) {
    press(3);
    EXPECT_EQ(g_BBEVolume, 45u);
    EXPECT_EQ(g_org_volume, 45u);
    EXPECT_EQ(g_ir_key_received, 3);
    EXPECT_EQ(got(PeerPanel::FrontPanel, 2), volume_pair(45));
    // Paused or in the setup the volume keys do nothing.
    g_ir_key_received = 0;
    g_paused_flag = true;
    press(2);
    g_paused_flag = false;
    g_SetupFlag = 1;
    press(2);
    EXPECT_EQ(g_BBEVolume, 45u);
    EXPECT_EQ(g_ir_key_received, 0);
}

TEST_F(Dispatcher, PitchKeysWalkTheProcessorsSteps) {
    const struct {
        const char* name;
        uint8_t start, key;
        int presses;
        uint8_t end;
    } cases[] = {
        {"seven ups stop at 6", 0, 67, 7, 6},      {"one down from standard is 31", 0, 69, 1, 31},
        {"six downs give 26", 0, 69, 6, 26},       {"further downs stay at 26", 0, 69, 9, 26},
        {"up from 31 is standard", 31, 67, 1, 0},  {"down from a raised pitch", 3, 69, 1, 2},
        {"up from a lowered pitch", 27, 67, 1, 28}, {"standard key", 29, 112, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_YSS915_Key = c.start;
        for (int i = 0; i < c.presses; i++) press(c.key);
        EXPECT_EQ(g_YSS915_Key, c.end);
    }
    // Every press sends 0xCD and the pitch; the last one here is the standard key.
    const Bytes sent = got(PeerPanel::FrontPanel, 2 * (7 + 1 + 6 + 9 + 1 + 1 + 1 + 1));
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(Bytes(sent.end() - 2, sent.end()), (Bytes{0xCD, 0x00}));
    EXPECT_EQ(JOBFlagEC, 1);
    EXPECT_EQ(Clean_SecEC, 5000u);
}

TEST_F(Dispatcher, LightKeySendsItsModeToTheKeyBox) {
    press(113);
    EXPECT_EQ(got(PeerPanel::KeyBox, 2), (Bytes{0xD8, 0x00}));
    links.peer.clear_received();
    press(117);
    EXPECT_EQ(got(PeerPanel::KeyBox, 2), (Bytes{0xD8, 0x04}));
}

TEST_F(Dispatcher, SetupKeyOpensThePasswordPageOnlyWithNothingQueued) {
    const struct {
        const char* name;
        char coin;
        std::vector<int> songs;
        bool paused;
        bool opens;
    } cases[] = {
        {"a queued song shows the notice only", '0', {1}, false, false},
        {"in coin mode the playing song does not count", '1', {1}, false, true},
        {"in coin mode two songs count", '1', {1, 2}, false, false},
        {"paused it does nothing", '0', {}, true, false},
        {"nothing queued opens the page", '0', {}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_keys_state();
        g_basic_setting.Coin_InputerFlag = c.coin;
        ring(c.songs);
        g_paused_flag = c.paused;
        PlayerStandIn player;
        press(71);
        EXPECT_EQ(g_SetupFlag, c.opens ? 1 : 0);
        // Opening the page pauses the running item.
        if (c.opens) {
            EXPECT_TRUE(passes_until([&] { return !player.taken().empty(); }));
        }
        EXPECT_EQ(player.taken(), c.opens ? std::vector<int>{89} : std::vector<int>{});
    }
}

// A player busy for a while takes no key: the page opens at once and its pause waits in the
// slot until taken, once.
TEST_F(Dispatcher, SetupKeyPausesAPlayerThatTakesTheKeyLate) {
    PlayerStandIn player(1500);
    press(71);
    EXPECT_EQ(g_SetupFlag, 1);
    EXPECT_TRUE(player.taken().empty());
    EXPECT_TRUE(passes_until([&] { return !player.taken().empty() && g_ir_key_received == 0; }));
    EXPECT_EQ(player.taken(), std::vector<int>{89});
    EXPECT_EQ(g_ir_key_received, 0);
}

// The setup key between two songs: the password page is up on the key's own pass, before the
// next song starts, and that song is paused under it as it starts. Back before it starts owes
// it nothing: it plays on.
TEST_F(Dispatcher, BetweenTwoSongsThePasswordPageOpensAtOnceAndTheNextSongStartsPaused) {
    auto tv = [](int x, int y) { return static_cast<uint32_t*>(g_TV_surface_addr)[y * 720 + x]; };
    for (bool back_first : {false, true}) {
        SCOPED_TRACE(back_first ? "back before the song starts" : "the song starts under the page");
        reset_keys_state();
        PlayerStandIn player;
        g_song_play_status = 1;  // the next song wanted
        g_player_running_item = 0;
        const uint64_t pressed = plat_clock_ms();
        press(71);
        EXPECT_LT(plat_clock_ms() - pressed, 1000u);
        ASSERT_EQ(g_SetupFlag, 1);
        EXPECT_EQ(tv(100, 400), 0xFF0080C0u);  // the page's panel
        EXPECT_EQ(g_ir_key_received, 0);       // nothing plays to be paused yet
        if (back_first) press(64);
        // The next song starts.
        g_player_running_item = 8;
        g_song_play_status = 0;
        if (back_first) {
            for (int i = 0; i < 20; i++) passes_until([] { return false; }, 1);
            EXPECT_EQ(g_SetupFlag, 0);
            EXPECT_FALSE(g_paused_flag);
            EXPECT_TRUE(player.taken().empty());
        } else {
            ASSERT_TRUE(passes_until([&] { return !player.taken().empty(); }));
            EXPECT_TRUE(g_paused_flag);
            EXPECT_EQ(g_SetupFlag, 1);
            press(64);
            EXPECT_EQ(g_SetupFlag, 0);
            EXPECT_TRUE(passes_until([&] { return player.taken().size() == 2; }));
            EXPECT_EQ(player.taken(), (std::vector<int>{89, 89}));
            EXPECT_FALSE(g_paused_flag);
        }
    }
    g_player_running_item = 0;
}

// The setup key while nothing plays and nothing comes: its pause is owed for as long as the key
// used to wait for an item to run and pause, not for good, so that a song started much later
// (the setup's test song, once the operator is in the menu) plays on.
TEST_F(Dispatcher, APasswordPageOpenedWithNothingPlayingOwesItsPauseOnlyForAWhile) {
    const unsigned owed_ms = 2 * PROC_IR_PLAYER_WAIT_MS;
    for (const unsigned later_ms : {owed_ms - 100, owed_ms + 100}) {
        SCOPED_TRACE(later_ms);
        reset_keys_state();
        g_song_play_status = 1;  // nothing runs
        g_player_running_item = 0;
        press(71);
        ASSERT_EQ(g_SetupFlag, 1);
        plat_clock_advance_us(later_ms * 1000ull);
        passes_until([] { return false; }, 1);
        g_player_running_item = 9;  // a song starts
        g_song_play_status = 0;
        passes_until([] { return false; }, 1);
        EXPECT_EQ((int)g_ir_key_received, later_ms < owed_ms ? 89 : 0);  // the pause key posted, or none
        g_ir_key_received = 0;
        press(64);
        EXPECT_EQ(g_SetupFlag, 0);
    }
    g_player_running_item = 0;
}

namespace {
// The player at the end of item 7 (public play's short songs): the first pause key meets the
// item as its file ends, in the way of the case; item 8 starts 50 ms later, and from then on
// keys are taken as the player takes them. What was taken is kept with the item it was meant for.
class EndingItem {
public:
    enum class End { ClearsTheSlot, TakesItThenEnds, PlaysOn };
    explicit EndingItem(End how) : how_(how) {
        plat_clock_set_manual(false);
        stop_flag = 0;
        g_player_running_item = 7;
        g_song_play_status = 0;
        thread_ = std::thread([this] { run(); });
    }
    ~EndingItem() {
        stop_ = true;
        thread_.join();
        plat_clock_set_manual(true);
        stop_flag = 0;
        g_player_running_item = 0;
    }
    std::vector<std::pair<int, uint32_t>> taken() {
        std::lock_guard<std::mutex> hold(lock_);
        return taken_;
    }

private:
    void take(uint8_t key) {
        if (key == 89) g_paused_flag = !g_paused_flag;
        {
            std::lock_guard<std::mutex> hold(lock_);
            taken_.emplace_back(key, ir_key_item(key));
        }
        ir_key_taken(key);
    }
    // The end of file, the item's end and the next item's start, as the player and its
    // end-of-file callback go through them.
    void end_item(uint8_t key) {
        stop_flag = 1;
        if (how_ == End::ClearsTheSlot)
            ir_key_clear();
        else
            take(key);
        usleep(20000);
        g_paused_flag = false;
        g_player_running_item = 0;
        ir_key_withdraw_for(7);
        g_song_play_status = 1;
        usleep(50000);
        stop_flag = 0;
        g_player_running_item = 8;
        g_song_play_status = 0;
    }
    void run() {
        bool ended = how_ == End::PlaysOn;
        while (!stop_) {
            const uint8_t key = g_ir_key_received.load();
            if (key != 0 && !ended) {
                ended = true;
                end_item(key);
            } else if (key != 0) {
                take(key);
            }
            usleep(1000);
        }
    }
    const End how_;
    std::atomic<bool> stop_{false};
    std::mutex lock_;
    std::vector<std::pair<int, uint32_t>> taken_;  // guarded by lock_
    std::thread thread_;
};
}  // namespace

// The setup key as public play's song ends: a pause the end of file empties from the key slot,
// or one the item takes as it ends (and its end undoes), pauses the next item instead, so the
// password page never stands over a song that plays on. An item that plays on is paused once.
TEST_F(Dispatcher, TheSetupPausesTheNextItemWhenTheOneItWasMeantForEnds) {
    using End = EndingItem::End;
    const struct {
        const char* name;
        End how;
        std::vector<std::pair<int, uint32_t>> taken;
    } cases[] = {
        {"the end of file empties the slot", End::ClearsTheSlot, {{89, 8}}},
        {"taken as the item ends", End::TakesItThenEnds, {{89, 7}, {89, 8}}},
        {"the item plays on", End::PlaysOn, {{89, 7}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_keys_state();
        EndingItem player(c.how);
        press(71);
        EXPECT_EQ(g_SetupFlag, 1);
        EXPECT_TRUE(passes_until([&] { return player.taken().size() == c.taken.size() && g_paused_flag; }));
        EXPECT_TRUE(g_paused_flag);
        EXPECT_EQ(g_player_running_item, c.how == End::PlaysOn ? 7u : 8u);
        EXPECT_EQ(player.taken(), c.taken);
        EXPECT_EQ(g_ir_key_received, 0);
    }
}

// On the 3-D skin nothing the skin is drawing holds the setup key: a page entering or turning
// (the renderer drawing with a small video window) and the main page's icon switch give way,
// the switch stopped and the video filling the touch screen, which stops the renderer's frames.
// The password page opens on the key's own pass, and the digits typed right behind it go to the
// password, never to the song-number entry.
TEST_F(Dispatcher, TheBusySkinGivesWayToTheSetupKeyWithThePasswordBehindIt) {
    auto pass = [] {
        Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 0);
        vexo_proc_ir();
    };
    const int pip = g_pip_status.load();
    const char rendering = render_3d_on.load();
    const struct {
        const char* name;
        char render;
        int icon;
    } cases[] = {{"a page enters", 1, -1}, {"an icon switches", 0, 2}, {"both", 1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_keys_state();
        vexo_uart_drop_keys();
        PlayerStandIn player;
        g_SetupData.VGA_BG = 2;
        render_3d_on = c.render;
        main_3th.req_icon_switch_index = c.icon;
        g_pip_status = 0;
        for (uint8_t key : {(uint8_t)71, (uint8_t)'5', (uint8_t)'9', (uint8_t)'2'}) {
            proc_key1(0x97);  // as the key box's reader hands them over
            proc_key1(key);
        }
        pass();
        EXPECT_EQ(g_SetupFlag, 1);
        EXPECT_EQ(g_pip_status, 2);
        EXPECT_EQ(main_3th.req_icon_switch_index, -1);
        EXPECT_TRUE(passes_until([&] { return !player.taken().empty(); }));
        EXPECT_EQ(player.taken(), std::vector<int>{89});
        for (int i = 0; i < 3; i++) pass();
        EXPECT_EQ(std::string(IPass_NO, (size_t)IPass_Count), "592");
        EXPECT_EQ(Enter_Count, 0u);
        g_SetupFlag = 0;
        g_SetupData.VGA_BG = 0;
        render_3d_on = 0;
    }
    main_3th.req_icon_switch_index = -1;
    render_3d_on = rendering;
    g_pip_status = pip;
}

// The setup key refused while a song is queued: its notice stays up for its time, drawn again
// over a song start's clear of the OSD; the digits typed under it (the operator's password)
// never reach the song-number entry. It ends at its time, or at once by a key of another
// kind, and gives back what lay under it (nothing, once the OSD was cleared); later digits
// are typed as ever. A line under the notice says why: the songs ordered and waiting.
TEST_F(Dispatcher, RefusedSetupKeysNoticeOutlastsASongStartAndDropsTheDigitsTypedUnderIt) {
    auto tv = [](int x, int y) { return static_cast<uint32_t*>(g_TV_surface_addr)[y * 720 + x]; };
    constexpr uint32_t RED = 0xFFFF0000u, UNDER = 0xFF123456u;
    const struct {
        const char* name;
        bool song_start;   // a song start clears the OSD under the notice
        uint8_t end_key;   // ends it before its time (0: its time ends it)
        uint32_t after;    // what the box shows then
    } cases[] = {
        {"its time ends it", false, 0, UNDER},
        {"over a song start's clear", true, 0, 0},
        {"OK ends it at once", false, 81, UNDER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_keys_state();
        ring({1});
        TV_FillSurface(190, 150, 240, 70, UNDER);
        press(71);
        EXPECT_EQ(g_SetupFlag, 0);
        EXPECT_EQ(tv(210, 160), RED);
        // The line under it says why ("已点歌曲 1 首"; no font here draws its text).
        EXPECT_EQ(tv(250, 190), RED);
        if (c.song_start) {
            banner_clear_osd();
            EXPECT_EQ(tv(100, 100), 0u);
            EXPECT_EQ(tv(210, 160), RED);
        }
        type("592018", 0);
        EXPECT_EQ(Enter_Count, 0u);
        if (c.end_key != 0) {
            press(c.end_key);
        } else {
            plat_clock_advance_us((PLAYING_NOTICE_MS - 1) * 1000ull);
            playing_notice_check();
            EXPECT_EQ(tv(210, 160), RED);
            plat_clock_advance_us(1000);
            playing_notice_check();
        }
        EXPECT_FALSE(playing_notice_up());
        EXPECT_EQ(tv(210, 160), c.after);
        EXPECT_EQ(tv(250, 190), c.after);
        press('7');
        EXPECT_STREQ(Enter_NO, "7");
    }
}

// The disc key on the password page, once a song was ordered meanwhile, shows the notice over
// the page: the password's digits still go to the page, and the notice ends by its time into
// the page's own pixels, never into a setup page opened meanwhile.
TEST_F(Dispatcher, NoticeOverThePasswordPageLeavesItsDigitsAndItsPages) {
    auto tv = [](int x, int y) { return static_cast<uint32_t*>(g_TV_surface_addr)[y * 720 + x]; };
    for (bool menu_opened : {false, true}) {
        SCOPED_TRACE(menu_opened ? "the menu opened meanwhile" : "still on the page");
        reset_keys_state();
        PlayerStandIn player;
        press(71);
        ASSERT_EQ(g_SetupFlag, 1);
        const uint32_t page = tv(210, 160);
        ring({1});
        press(215);
        EXPECT_EQ(tv(210, 160), 0xFFFF0000u);
        type("59", 0);
        EXPECT_STREQ(std::string(IPass_NO, (size_t)IPass_Count).c_str(), "59");
        if (menu_opened) {
            g_SetupFlag = 2;  // the password taken: the setup menu draws its own page
            TV_FillSurface(0, 0, 720, 480, 0xFF000000u);
        }
        plat_clock_advance_us(PLAYING_NOTICE_MS * 1000ull);
        playing_notice_check();
        EXPECT_FALSE(playing_notice_up());
        EXPECT_EQ(tv(210, 160), menu_opened ? 0xFF000000u : page);
        g_SetupFlag = 0;
    }
}

// The password page closes on its back key and on the setup key again: the page leaves the
// TV, the setup ends (the touch screen takes input again) and the song paused for it goes on.
TEST_F(Dispatcher, PasswordPageClosesOnBackOrSetupAndTheSongGoesOn) {
    auto tv = [](int x, int y) { return static_cast<uint32_t*>(g_TV_surface_addr)[y * 720 + x]; };
    for (uint8_t key : {64, 71}) {
        SCOPED_TRACE((int)key);
        reset_keys_state();
        PlayerStandIn player;
        press(71);
        ASSERT_EQ(g_SetupFlag, 1);
        EXPECT_EQ(tv(100, 400), 0xFF0080C0u);  // the page's panel
        ASSERT_TRUE(passes_until([&] { return !player.taken().empty(); }));  // the player took the pause
        press(key);
        EXPECT_EQ(g_SetupFlag, 0);
        EXPECT_EQ(tv(100, 400), 0u);
        EXPECT_TRUE(passes_until([&] { return player.taken().size() == 2; }));
        EXPECT_EQ(player.taken(), (std::vector<int>{89, 89}));
    }
    g_paused_flag = false;
}

TEST_F(Dispatcher, DuringASceneSoundOnlyVolumeAndMuteAct) {
    g_SceneMode = 2;
    for (uint8_t key : {25, 27, 89, 71, 66}) {
        press(key);
        EXPECT_EQ(g_ir_key_received, 0) << (int)key;
        EXPECT_EQ(g_SetupFlag, 0);
        EXPECT_EQ(MainMenu_Flag, 0);
    }
    press(98);
    EXPECT_EQ(g_ir_key_received, 98);
    EXPECT_EQ(MuteFlag, 1);
    g_ir_key_received = 0;
    press(3);
    EXPECT_EQ(g_ir_key_received, 3);
}

TEST_F(Dispatcher, InDiscPlaybackEveryKeyGoesToThePlayerWhenItsSlotIsFree) {
    g_DVD_Mode = 1;
    press(71);
    EXPECT_EQ(g_ir_key_received, 71);
    EXPECT_EQ(g_SetupFlag, 0);
}

// In disc playback a time typed into the time box while the player still handles the key that
// opened it ("2", "0", OK) waits its turn, in order, and each key is posted once the player has
// taken the one before. The keys waiting are dropped when the mode ends (the player holds its
// leave or eject code, or the mode is over by the time the slot is free) or the player keeps the
// slot for the whole wait: only that is a failure the log calls an error (a guest typing as the
// disc is ejected is none).
TEST_F(Dispatcher, InDiscPlaybackKeysTypedWhileThePlayerHandlesOneWaitTheirTurn) {
    auto pass = [] {
        Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 0);
        vexo_proc_ir();
    };
    enum class Then { PlayerTakesEach, PlayerLeaves, PlayerEjects, PlayerKeepsTheSlot, ModeEnded };
    struct Case {
        const char* name;
        Then then;
        std::vector<int> posted;  // the slot after each pass once the player took the key before
        bool error_line;          // the drop is logged as an error
    };
    const Case cases[] = {
        {"the player takes each key", Then::PlayerTakesEach, {'2', '0', 81}, false},
        {"the leave key ends the mode", Then::PlayerLeaves, {0, 0, 0}, false},
        {"the eject key ends the mode", Then::PlayerEjects, {0, 0, 0}, false},
        {"the player keeps the slot", Then::PlayerKeepsTheSlot, {0, 0, 0}, true},
        {"the mode ended while they waited", Then::ModeEnded, {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_keys_state();
        vexo_uart_drop_keys();
        g_DVD_Mode = 1;
        g_ir_key_received = 67;  // the time box key, still being handled
        for (uint8_t key : {(uint8_t)'2', (uint8_t)'0', (uint8_t)81}) type_remote_key(key);
        for (int i = 0; i < 5; i++) pass();
        EXPECT_EQ(g_ir_key_received, 67);
        EXPECT_TRUE(remote_key_waiting()) << "the typed keys are lost";
        switch (c.then) {
        case Then::PlayerTakesEach: break;
        case Then::PlayerLeaves: g_ir_key_received = 127; break;
        case Then::PlayerEjects: g_ir_key_received = 88; break;
        case Then::PlayerKeepsTheSlot: plat_clock_advance_us((uint64_t)PROC_IR_PLAYER_WAIT_MS * 1000); break;
        case Then::ModeEnded: g_DVD_Mode = 0; break;
        }
        CaptureFd err(2);
        if (c.then != Then::PlayerTakesEach) pass();
        std::vector<int> posted;
        for (size_t i = 0; i < c.posted.size(); i++) {
            g_ir_key_received = 0;  // the player took the key before
            pass();
            posted.push_back(g_ir_key_received);
        }
        EXPECT_EQ(posted, c.posted);
        const std::string log = err.finish();
        const size_t drop = log.find("disc mode keys dropped");
        EXPECT_EQ(drop != std::string::npos, c.then != Then::PlayerTakesEach) << log;
        if (drop != std::string::npos) {
            const size_t line = log.rfind('\n', drop) == std::string::npos ? 0 : log.rfind('\n', drop) + 1;
            EXPECT_EQ(log.compare(line, 7, "\33[0;31m") == 0, c.error_line) << log;  // the error level's colour
        }
        EXPECT_FALSE(remote_key_waiting());
        EXPECT_EQ(Enter_Count, 0u) << "a digit reached the song screen";
    }
    g_DVD_Mode = 0;
    g_ir_key_received = 0;
}

TEST_F(Dispatcher, NextReplayAndMenuKeys) {
    press(25);
    EXPECT_EQ(g_ir_key_received, 25);
    press(27);
    EXPECT_EQ(g_ir_key_received, 27);
    g_ir_key_received = 0;
    type("12", 0);
    press(73);  // singers menu: the entry ends, the menu time-out runs
    EXPECT_EQ(MainMenu_Flag, 1);
    EXPECT_EQ(TVMenu, 1);
    EXPECT_EQ(Enter_Count, 0u);
    EXPECT_EQ(JOBFlag1, 3);
    EXPECT_EQ(Clean_Sec, 15000u);
    press(80);  // close
    EXPECT_EQ(MainMenu_Flag, 0);
    EXPECT_EQ(TVMenu, 0);
}

TEST_F(Dispatcher, VocalKeyWaitsForThePlayerOnlySoLong) {
    ring({1});
    CaptureFd err(2);
    const uint64_t before = plat_clock_ms();
    press(24);
    const std::string log = err.finish();
    EXPECT_EQ(g_ir_key_received, 24);  // nobody took it
    EXPECT_GE(plat_clock_ms() - before, (uint64_t)PROC_IR_PLAYER_WAIT_MS);
    EXPECT_NE(log.find("gave up waiting for the player to take the vocal key"), std::string::npos);
    // The vocal-channel command follows all the same.
    EXPECT_EQ(got(PeerPanel::FrontPanel, 1), Bytes{0x9D});
}

TEST_F(Dispatcher, AnUnreadableEjectRegisterNeverEjects) {
    // Idle passes: the register reads as released.
    press(0);
    EXPECT_EQ(Box_IR, 0);
    // Held: bit 25 clear; the next pass handles key 210.
    Write_REG(0x406644, 0);
    press(0);
    EXPECT_EQ(Box_IR, 210);
    Write_REG(0x406644, 1u << 25);
    Box_IR = 0;
    press(0);
    EXPECT_EQ(Box_IR, 0);
}

TEST(CheckStringLength, CutsBeforeATwoByteCharacterThatStraddlesTheEnd) {
    const struct {
        const char* name;
        std::string text;
        unsigned start, length;
        std::string want;
    } cases[] = {
        {"lead byte at byte 18 ends the text after 17", std::string(17, 'a') + "\xB8\xE8", 0, 18,
         std::string(17, 'a')},
        {"a character that ends inside the text becomes a space", "ab\xB8\xE8" "cd", 0, 3, "ab \xE8" "cd"},
        {"a whole character at the end stays", "a\xB8\xE8" "b", 0, 3, "a\xB8\xE8" "b"},
        {"too short a string is left alone", "abc", 2, 5, "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char formatted[32];
        snprintf(formatted, sizeof formatted, "%.18s", c.text.c_str());
        check_string_length(reinterpret_cast<unsigned char*>(formatted), c.start, c.length);
        EXPECT_EQ(std::string(formatted), c.want);
    }
}
}  // namespace
