// The disc playback mode: its entry against the drive stand-in, and its keys and entry boxes on
// a small track table or cell table, called as the player thread calls them, with the front
// panel on a pseudo-terminal and the manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "library/disc/disc_mode.h"
#include "library/disc/disc_reader.h"
#include "library/disc/dvd_navigation.h"
#include "library/disc/dvd_subtitles.h"
#include "library/disc/dvd_titles.h"
#include "platform/display/nexus_graphics2d.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_devices.h"
#include "platform/host/plat_fs.h"
#include "platform/nexus_platform.h"
#include "playback/next_song.h"
#include "playback/player.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "support/bringup.h"
#include "support/disc_images.h"
#include "support/manual_clock.h"
#include "support/serial_links.h"
#include "support/volume_bytes.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"

namespace {
using Fill = std::vector<long>;  // x, y, w, h, colour
// The colours are long like the rectangle numbers, so that a whole fill can be compared as one
// vector. A 64-bit long holds 0xFFFF0000 without turning negative.
constexpr long RED = 0xFFFF0000, BLUE = 0xFF0000FF, BOX = 0xFF0080C0, YELLOW = 0xFFFFFF00;
// Several codes stand for one action: UP and DIGIT_UP both raise a digit, RIGHT and CURSOR_RIGHT
// both move the cursor. Digits also arrive as the characters '0' to '9'. With no box open, UP and
// DOWN change the chapter.
constexpr unsigned char TIME_BOX = 67, CHAPTER_BOX = 69, OK = 81, LEFT = 28, RIGHT = 72, UP = 68, DOWN = 29,
                        DIGIT_UP = 128, DIGIT_DOWN = 207, CURSOR_LEFT = 205, CURSOR_RIGHT = 140;

// What the player thread took while the main thread waited (a stand-in for the player's key
// handling: every posted key is taken at the next wait).
std::vector<int> g_taken;
std::vector<unsigned> g_waits_ms;
// Installed as the sleep hook, so it runs inside each wait of the code under test. The exchange
// takes the key and clears the slot in one step; 0 means that nothing was posted. A key that no
// wait follows stays in the slot.
void take_key(uint64_t us) {
    g_waits_ms.push_back((unsigned)(us / 1000));
    const int key = g_ir_key_received.exchange(0);
    if (key != 0) g_taken.push_back(key);
}

// Brings up the platform and the surfaces, and records the drawing calls as evidence of what was
// shown. The mode works on globals, so a case is made by putting them in place, filling a table
// with vcd() or dvd(), and then pressing keys.
class DiscMode : public ::testing::Test {
protected:
    SerialLinks links{false};
    ManualClock clock;
    DiscImages images;

    void SetUp() override {
        Platform_Initial();
        NEXUS_Platform_GetConfiguration(&platformConfig);
        Create_Surface();
        g_SetupData.Language = '2';
        Change_Message();
        reset();
        plat_graphics2d_record(true);
    }
    void TearDown() override {
        plat_graphics2d_record(false);
        plat_clock_set_sleep_hook(nullptr);
        dvd_subtitle_ring_reset();
        reset();
        close_bringup();
    }
    // Also called between the cases of a loop, so it has to leave nothing of the case before: mode
    // off, box closed, no key posted. The two volumes start equal at 50, since muting keeps the
    // old level in g_org_volume.
    static void reset() {
        g_DVD_Mode = 0;
        g_USB_Mode = 0;
        g_DVD_Trick_Mode = g_DVD_RepeatMode = g_DVD_Show_Time = 0;
        g_DVD_cur_cell = g_DVD_TotalSec = g_DVD_cell_end_time = 0;
        g_DVD_cur_sec = 0;
        g_DVD_prev_sec = 0;
        input_time = 0;
        g_paused_flag = false;
        MuteFlag = 0;
        MainMenu_Flag = 0;
        Show_BBE_SetupMenu_Flag = 0;
        g_BBEVolume = 50;
        g_org_volume = 50;
        JOBFlag1 = JOBStep1 = 0;
        Clean_Sec = 0;
        g_ir_key_received = 0;
        g_song_play_status = 0;
        subtitle_count = subtitle_no = 0;
        tmaps_index = 0;
        CellCount = 0;
        CurrentCell = CurrentSector = 0;
        CD_Flag = 0;
        g_video_type = 0;
        WAV_total_read_size = 0;
        copy_disc_flag = 0;
        g_Preview_Flag = 0;
        g_taken.clear();
        g_waits_ms.clear();
    }
    // A VCD's track table: tracks of these lengths in sectors, the first from sector 1000.
    static void vcd(const std::vector<uint32_t>& lengths) {
        // Both sectors of a track are inclusive and the tracks follow without a gap: lengths 750
        // and 1500 give 1000 to 1749 and 1750 to 3249.
        CD_Flag = 1;
        g_video_type = 0;
        uint32_t at = 1000;
        CellCount = (unsigned)lengths.size();
        for (size_t i = 0; i < lengths.size(); i++) {
            CellSector[i][0] = at;
            CellSector[i][1] = at + lengths[i] - 1;
            at += lengths[i];
        }
        g_DVD_cur_cell = 0;
        // Works out the current sector and the total time from the table, so it comes after the
        // table and the cell number are set. A track of 750 sectors gives (749 + 150) / 75 = 11
        // whole seconds.
        dvd_refresh_cell_state();
    }
    // A DVD's cell table: `cells` cells, each its own chain of `seconds` seconds.
    static void dvd(int cells, int seconds) {
        CD_Flag = 2;
        vob_num = 0;
        // The index doubles as the number of cells. As each cell is a chain of its own, every cell
        // is one chapter, and its total is the given seconds.
        tmaps_index = cells;
        for (int i = 0; i < cells; i++)
            tmaps[i] = TMAP{0, 99, 100, (uint32_t)i, (uint32_t)seconds, 0, 0, 0, seconds};
        g_DVD_cur_cell = 0;
        dvd_refresh_cell_state();
    }
    static void press(unsigned char key) { Proc_DVDModeIR(key); }
    static void keys(const std::vector<unsigned char>& ks) {
        for (unsigned char k : ks) press(k);
    }
    // Fills of the TV surface since the last call.
    static std::vector<Fill> fills() {
        // The record also holds other surfaces and kinds of drawing, so it is filtered. Starting
        // it again empties it, which is why tests call this once before a key press just to drop
        // the older fills.
        std::vector<Fill> out;
        for (const PlatG2dRecord& r : plat_graphics2d_records())
            if (r.kind == PlatG2dRecord::fill && r.output == g_surface_TV)
                out.push_back({r.output_rect.x, r.output_rect.y, r.output_rect.width, r.output_rect.height, (long)r.color});
        plat_graphics2d_record(true);
        return out;
    }
    // Uses up the record: a second call after the same key press finds nothing. Tests that look
    // for two fills take fills() once and search the copy.
    static bool filled(const Fill& f) {
        for (const Fill& g : fills())
            if (g == f) return true;
        return false;
    }
    // Counts the bytes from the start of the test, not from the last call, so a test that reads
    // twice has to expect its earlier bytes as well. The wait has a limit, and too few bytes show
    // as a shorter result.
    PanelBytes panel(size_t count) {
        links.peer.wait_for_received(PeerPanel::FrontPanel, count, 5000);
        const Bytes got = links.peer.received(PeerPanel::FrontPanel);
        return PanelBytes(got.begin(), got.end());
    }
    static NEXUS_AudioOutputSettings output(NEXUS_AudioOutput o) {
        NEXUS_AudioOutputSettings s;
        NEXUS_AudioOutput_GetSettings(o, &s);
        return s;
    }
    // Position p counts the characters of the time text, colons included, at 16 pixels each from
    // 155: the tens of minutes at p = 3 are underlined from x = 203.
    static Fill underline(int p) { return {155 + 16 * p, 87, 16, 3, YELLOW}; }
};

// ---- Entry ----

class DiscModeEntry : public DiscMode {
protected:
    void SetUp() override {
        DiscMode::SetUp();
        plat_mknod("/dev/sr0", 'b', 11, 0);
        snprintf(cdrom_device_path, sizeof cdrom_device_path, "/dev/sr0");
        g_N_Cdrom = 0;
        cdrom_tray_open = 0;
        SetupPageFlag = 0;
        plat_clock_set_sleep_hook(take_key);
    }
    void TearDown() override {
        plat_clock_set_sleep_hook(nullptr);
        CDROM_Stop();
        DiscMode::TearDown();
    }
    static void insert(const std::string& disc) {
        PlatCdromState s;
        s.disc = disc;
        ASSERT_EQ(plat_cdrom_set_state(s), 0);
    }
};

TEST_F(DiscModeEntry, ReadsTheDiscAndHandsItToThePlayer) {
    images.put("data", "SONGS/LIST.TXT", "list");
    // Two tracks of the shortest length a track must have, named by two "mpegav" files.
    const std::string vcd_image = images.video_cd({4513 * 2324, 4513 * 2324}, {4513, 4513}, "v");
    // Status 4 is a player that is held, 0 one that plays. A successful entry turns 4 into 1, the
    // request for the next item, and ends the hold's pause; for 0 it posts the pause key 89 and
    // then 127 to end the item.
    struct Case {
        const char* what;
        std::string disc;
        char status;  // g_song_play_status before
        bool paused;
        int result;
        char status_after;
        std::vector<int> keys;  // posted to the player, in order
        Fill drawn;             // a fill the entry made
    } cases[] = {
        {"no disc", "", 0, false, 0, 0, {}, {162, 184, 16 * 19, 32, RED}},
        {"data disc", images.path("data"), 0, false, -1, 0, {}, {152, 174, 356, 90, RED}},
        {"VCD, player held", vcd_image, 4, true, 1, 1, {}, {0, 0, 720, 480, 0}},
        {"VCD, playing", vcd_image, 0, false, 1, 0, {89, 127}, {0, 0, 720, 480, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        insert(c.disc);
        g_song_play_status = c.status;
        g_player_running_item = c.status == 0 ? 7 : 0;  // a song plays
        g_paused_flag = c.paused;
        fills();
        EXPECT_EQ(DVD_Mode_Entry(), c.result);
        EXPECT_EQ(g_song_play_status, c.status_after);
        EXPECT_EQ(g_taken, c.keys);
        const std::vector<Fill> all = fills();
        EXPECT_NE(std::find(all.begin(), all.end(), c.drawn), all.end());
        EXPECT_EQ(g_DVD_Mode, c.result == 1 ? 1 : 0);
        if (c.result == 1) {
            EXPECT_EQ(CD_Flag, 1);
            EXPECT_EQ(CurrentCell, 0u);
            EXPECT_EQ(CurrentSector, CellSector[0][0]);
            // The track has 4513 sectors, which gives (4512 + 150) / 75 = 62 whole seconds.
            EXPECT_EQ(g_DVD_TotalSec, 62u);
            EXPECT_NE(DiscDevice, -1);
            EXPECT_EQ(g_Preview_Flag, 1);
        }
        if (c.result == 0) {
            EXPECT_NE(std::find(g_waits_ms.begin(), g_waits_ms.end(), 1000u), g_waits_ms.end());
        }
        CDROM_Stop();
    }
    g_player_running_item = 0;
}

// The other two threads of a hand-over, as the sleep hook sees them: the item that runs may end
// during the disc read (at the reader's first 1 s wait), and the player then asks for the next
// one once no hold keeps it; the next-song thread answers a request at once, with the disc when
// the mode is on; the player starts an item handed over at its next wait (here, the same one).
// What the next-song thread picked and how the player built it are kept.
struct HandOver {
    bool item_ends_in_read = false;
    int reader_waits = 0;
    std::vector<int> picked;  // g_DVD_Mode at each pick
    std::vector<int> built;   // g_DVD_Mode when the player built each item
    std::vector<std::pair<int, int>> read_status;  // g_song_play_status at the reader's waits
};
HandOver g_hand_over;
void hand_over_peers(uint64_t us) {
    take_key(us);
    HandOver& h = g_hand_over;
    // Takes the one-second waits for the reader's and looks at the first two. The item is ended at
    // the first, so that the second can show whether the hold stands while the player wants the
    // next one.
    if (us == 1000000 && h.reader_waits < 2) {
        h.read_status.push_back({h.reader_waits, (int)g_song_play_status.load()});
        if (h.reader_waits++ == 0 && h.item_ends_in_read) {
            stop_flag = 1;
            g_player_running_item = 0;
        }
    }
    // The player asks by turning 0 into 1 in one atomic step. Under the hold the state is 4, so
    // the exchange fails and is tried again at the next wait.
    if (stop_flag == 1) {
        char seen = 0;
        g_song_play_status.compare_exchange_strong(seen, 1);
    }
    // Picking and building follow in the same call: 1 becomes 3 and then 0, so one wait completes
    // a hand-over. The mode is noted at both points, since a change between them would build a
    // song as a disc item.
    if (g_song_play_status == 1) {
        h.picked.push_back(g_DVD_Mode);
        g_song_play_status = 3;
    }
    if (g_song_play_status == 3) {
        h.built.push_back(g_DVD_Mode);
        stop_flag = 0;
        g_player_running_item = 8;
        g_song_play_status = 0;
    }
}

// Nothing is handed over while the disc is read: a song that the next-song thread handed over
// then would be started once the mode is on and built as a disc item.
TEST_F(DiscModeEntry, HoldsTheHandOverWhileTheDiscIsRead) {
    const std::string vcd_image = images.video_cd({4513 * 2324}, {4513}, "v");
    struct Case {
        const char* what;
        char status;  // g_song_play_status at the disc key
        bool ends_in_read;
        std::vector<int> picked, built;  // g_DVD_Mode at each pick, at each build
        std::vector<int> keys;
        char status_after;
    } cases[] = {
        // The hold waits for the hand-over under way; that item is built as a song.
        {"song handed over, not started", 3, false, {}, {0}, {89, 127}, 0},
        {"player asking", 1, false, {0}, {0}, {89, 127}, 0},
        // The song ends during the read: the player waits and then asks for the disc, and no
        // pause meant for the song is left for the disc.
        {"song ends during the read", 0, true, {1}, {1}, {}, 0},
        {"song plays on", 0, false, {}, {}, {89, 127}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        insert(vcd_image);
        g_hand_over = HandOver{};
        g_hand_over.item_ends_in_read = c.ends_in_read;
        stop_flag = 0;
        g_song_play_status = c.status;
        g_player_running_item = c.status == 0 ? 7 : 0;
        plat_clock_set_sleep_hook(hand_over_peers);
        EXPECT_EQ(DVD_Mode_Entry(), 1);
        plat_clock_set_sleep_hook(take_key);
        EXPECT_EQ(g_hand_over.picked, c.picked);
        EXPECT_EQ(g_hand_over.built, c.built);
        EXPECT_EQ(g_taken, c.keys);
        EXPECT_EQ(g_song_play_status, c.status_after);
        // The state has to be 4 at both waits in every case, also in the one where stop_flag is
        // raised at the first.
        const std::vector<std::pair<int, int>> held{{0, 4}, {1, 4}};
        EXPECT_EQ(g_hand_over.read_status, held);
        stop_flag = 0;
        CDROM_Stop();
    }
    g_player_running_item = 0;
}

// The pause key on a paused disc spins the drive up first; without a drive answer the player
// stays paused and the label stays.
TEST_F(DiscModeEntry, PauseKeyOnAPausedDiscSpinsTheDriveUp) {
    struct Case {
        const char* what;
        bool drive;
        size_t starts;  // "start" lines in the drive's log
        bool label_cleared;
    } cases[] = {{"drive answers", true, 1, true}, {"no drive", false, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.drive) plat_unlink("/dev/sr0");
        vcd({750});
        g_paused_flag = true;
        fills();
        // The log may already hold commands from before, so only the lines added after this point
        // are counted. Without the node the log is not read.
        const size_t before = c.drive ? plat_cdrom_log().size() : 0;
        press(89);
        size_t starts = 0;
        if (c.drive) {
            const std::vector<std::string> log = plat_cdrom_log();
            for (size_t i = before; i < log.size(); i++) starts += log[i] == "start";
        }
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(filled({100, 250, 144, 48, 0}), c.label_cleared);
    }
}

// ---- Keys ----

TEST_F(DiscMode, VolumeKeysStepByFiveWithinZeroToHundred) {
    vcd({750});
    // The level is held within 0 to 100 after the step: 3 - 5 gives 0, and 250 goes to 100, not
    // 255. JOBFlag1 at 1 says that the volume tip is up, so it stays 0 for the key that is
    // ignored.
    struct Case {
        uint32_t volume;
        unsigned char key;
        bool paused;
        uint32_t after;
    } cases[] = {
        {100, 2, false, 100}, {5, 3, false, 0}, {3, 3, false, 0}, {55, 130, false, 50},
        {50, 133, true, 50},  // paused: ignored
        {250, 2, false, 100}, // out of range from elsewhere: still a level of the tables
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " key " << (int)c.key);
        g_BBEVolume = c.volume;
        g_paused_flag = c.paused;
        JOBFlag1 = 0;
        press(c.key);
        EXPECT_EQ(g_BBEVolume, c.after);
        EXPECT_EQ(JOBFlag1, c.paused ? 0 : 1);
        if (!c.paused) {
            EXPECT_EQ(g_org_volume, c.after);
        }
    }
}

TEST_F(DiscMode, VolumeFiftyGoesToThePanelTheOutputsAndTheTip) {
    vcd({750});
    g_BBEVolume = 55;
    fills();
    press(3);
    EXPECT_EQ(panel(2), volume_pair(50));
    for (NEXUS_AudioOutput o : {player_hdmi_output(), player_spdif_output()}) {
        EXPECT_EQ(output(o).leftVolume, -2000);
        EXPECT_EQ(output(o).rightVolume, -2000);
        EXPECT_FALSE(output(o).muted);
    }
    EXPECT_TRUE(filled({100, 200, 192, 48, BLUE}));
    EXPECT_EQ(Clean_Sec, 3000u);
    EXPECT_EQ(JOBFlag1, 1);
    EXPECT_STREQ(msg[11], "Vol.");
}

TEST_F(DiscMode, MuteFadesOutAndBackToTheKeptVolume) {
    vcd({750});
    g_BBEVolume = 20;
    press(98);
    // The fade runs down to 0 and a volume pair for 0 closes it. g_org_volume keeps 20 meanwhile,
    // and the second key fades back up to that value.
    const PanelBytes down = cat({fade_bytes(20, 0), volume_pair(0)});
    EXPECT_EQ(panel(down.size()), down);
    EXPECT_EQ(g_BBEVolume, 0u);
    EXPECT_EQ(g_org_volume, 20u);
    EXPECT_EQ(MuteFlag, 1);
    EXPECT_TRUE(output(player_hdmi_output()).muted);
    press(139);
    // The received bytes add up over the test, so the fade down is expected again in front of the
    // fade up.
    const PanelBytes both = cat({down, fade_bytes(0, 20), volume_pair(20)});
    EXPECT_EQ(panel(both.size()), both);
    EXPECT_EQ(g_BBEVolume, 20u);
    EXPECT_EQ(MuteFlag, 0);
    EXPECT_FALSE(output(player_hdmi_output()).muted);
    // The table has one entry for each step of five, so volume 20 is entry 4.
    EXPECT_EQ(output(player_hdmi_output()).leftVolume, g_digital_volume_table[4]);
}

TEST_F(DiscMode, SubtitleKeySwitchesOnlyBetweenSeveralDvdStreams) {
    struct Case {
        const char* what;
        int cd_flag, streams;
        uint8_t no_after;
        char tip;
    } cases[] = {
        {"VCD", 1, 2, 0, 0},
        {"DVD, one stream", 2, 1, 0, 0},
        {"DVD, two streams", 2, 2, 1, 2},
    };
    snprintf(subtitle_Language[1], sizeof subtitle_Language[1], "中文");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CD_Flag = c.cd_flag;
        subtitle_count = (uint8_t)c.streams;
        subtitle_no = 0;
        JOBFlag1 = 0;
        // Slot 3 on show (lines 400-420), 4 and 5 waiting for it, 6 and 7 decoded after.
        dvd_subtitle_ring_reset();
        // Each slot gets a bitmap of its own, because a null pointer afterwards is the sign that
        // the key emptied the slot.
        for (int i = 3; i < 8; i++) {
            void* bitmap = nullptr;
            ASSERT_EQ(NEXUS_Memory_Allocate(16, nullptr, &bitmap), NEXUS_SUCCESS);
            spu_data[i].subtitle_data = static_cast<uint8_t*>(bitmap);
            spu_data[i].first_line = 400;
            spu_data[i].last_line = 420;
        }
        // The indices divide the ring: the key empties the slots from clear at 3 up to display at
        // 6, and keeps those from there up to save at 8. The clear index then catches up with the
        // display index.
        spu_clear_index = 3;
        spu_diaplay_index = 6;
        spu_save_index = 8;
        fills();
        press(84);
        EXPECT_EQ(subtitle_no, c.no_after);
        EXPECT_EQ(JOBFlag1, c.tip);
        const std::vector<Fill> all = fills();
        // The first and last line both belong to the bitmap, so the height is 420 - 400 + 1 = 21.
        const bool wiped = std::find(all.begin(), all.end(), Fill{0, 400, 720, 21, 0}) != all.end();
        EXPECT_EQ(wiped, c.tip != 0);
        if (c.tip == 0) {
            EXPECT_EQ(spu_clear_index, 3);
            EXPECT_NE(spu_data[4].subtitle_data, nullptr);
            continue;
        }
        EXPECT_NE(std::find(all.begin(), all.end(), Fill{100, 200, 96, 48, BLUE}), all.end());
        EXPECT_EQ(spu_clear_index, 6);
        for (int i = 3; i < 6; i++) EXPECT_EQ(spu_data[i].subtitle_data, nullptr) << i;
        for (int i = 6; i < 8; i++) EXPECT_NE(spu_data[i].subtitle_data, nullptr) << i;
    }
    // The name went in as UTF-8 and is GB2312 after the key that showed it: four bytes, which at
    // 24 pixels each make the tip 96 wide.
    EXPECT_STREQ(subtitle_Language[1], "\xD6\xD0\xCE\xC4");
}

TEST_F(DiscMode, ChapterKeysWrapAtBothEnds) {
    struct Case {
        const char* what;
        bool on_dvd;
        uint32_t from;
        unsigned char key;
        uint32_t to;
    } cases[] = {
        {"VCD next on the last", false, 2, 150, 0},  {"VCD previous on the first", false, 0, 204, 2},
        {"VCD down, no box", false, 0, DOWN, 1},     {"DVD next on the last", true, 2, 29, 0},
        {"DVD previous on the first", true, 0, 68, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.on_dvd)
            dvd(3, 30);
        else
            vcd({750, 1500, 2250});
        g_DVD_cur_cell = c.from;
        dvd_refresh_cell_state();
        // Set so that the step can be seen to end trick play: the new chapter starts at normal
        // speed from second 0.
        g_DVD_Trick_Mode = 2;
        press(c.key);
        EXPECT_EQ(g_DVD_cur_cell, c.to);
        EXPECT_EQ(g_DVD_Trick_Mode, 0);
        EXPECT_EQ(g_DVD_prev_sec, 0u);
        if (!c.on_dvd) {
            EXPECT_EQ(CurrentCell, c.to);
            EXPECT_EQ(CurrentSector, CellSector[c.to][0]);
            EXPECT_EQ(g_DVD_TotalSec, (CellSector[c.to][1] - CellSector[c.to][0] + 150) / 75);
        }
    }
}

TEST_F(DiscMode, RepeatPauseFastAndTimeDisplay) {
    vcd({750});
    // A tip is 24 pixels wide for each character: 11 for "Single Rep." and 8 for "All Rep.". Trick
    // mode 2 is forward and 1 backward; on an audio CD, type 5, the fast keys change nothing.
    struct Case {
        const char* what;
        int video_type;
        char trick_before;
        std::vector<unsigned char> keys;
        char trick, repeat, tip, show_time;
        Fill drawn;  // {} nothing in particular
    } cases[] = {
        {"repeat once", 0, 0, {27}, 0, 1, 3, 0, {100, 200, 24 * 11, 48, BLUE}},
        {"repeat twice", 0, 0, {27, 146}, 0, 0, 3, 0, {100, 200, 24 * 8, 48, BLUE}},
        {"pause in fast forward", 0, 2, {89}, 0, 0, 0, 0, {100, 250, 144, 48, 0}},
        {"fast forward", 0, 0, {132}, 2, 0, 0, 0, {100, 250, 96, 48, BLUE}},
        {"fast backward", 0, 0, {LEFT}, 1, 0, 0, 0, {100, 250, 96, 48, BLUE}},
        {"fast keys on an audio CD", 5, 0, {28, 200, 72, 132}, 0, 0, 0, 0, {}},
        {"time display", 0, 0, {10}, 0, 0, 0, 1, {530, 50, 138, 38, 0x50000000}},
        {"time display off", 0, 0, {10, 138}, 0, 0, 0, 0, {530, 50, 138, 38, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_video_type = (char)c.video_type;
        g_DVD_Trick_Mode = c.trick_before;
        g_DVD_RepeatMode = 0;
        g_DVD_Show_Time = 0;
        g_DVD_cur_sec = 3725;
        JOBFlag1 = 0;
        fills();
        keys(c.keys);
        EXPECT_EQ(g_DVD_Trick_Mode, c.trick);
        EXPECT_EQ(g_DVD_RepeatMode, c.repeat);
        EXPECT_EQ(JOBFlag1, c.tip);
        EXPECT_EQ(g_DVD_Show_Time, c.show_time);
        // Holds for the pause key too: in trick play it goes back to normal play and does not
        // pause.
        EXPECT_FALSE(g_paused_flag);
        if (!c.drawn.empty()) {
            EXPECT_TRUE(filled(c.drawn));
        }
    }
    EXPECT_STREQ(DVDMode_Msg[7], "Single Rep.");
    EXPECT_STREQ(DVDMode_Msg[6], "All Rep.");
}

TEST_F(DiscMode, LeavingClosesTheBoxAndPostsTheEndOfTheItem) {
    // Keys 76 and 215 post 127, the end of the item, while 88 and 210 both post 88. The rest of
    // the clean-up is the same for all four.
    struct Case {
        unsigned char key, posted;
    } cases[] = {{76, 127}, {215, 127}, {88, 88}, {210, 88}};
    for (const Case& c : cases) {
        SCOPED_TRACE((int)c.key);
        vcd({750});
        g_DVD_Mode = 1;
        g_Preview_Flag = 1;
        copy_disc_flag = 1;
        g_Marquee_Mode = 1;
        g_Marquee_Flag = MARQUEE_IDLE;
        g_DVD_TotalSec = 600;
        press(TIME_BOX);
        ASSERT_EQ(input_time, 1);
        press(c.key);
        EXPECT_EQ(input_time, 0);
        EXPECT_EQ(g_ir_key_received, c.posted);
        EXPECT_EQ(g_DVD_Mode, 0);
        EXPECT_EQ(g_Preview_Flag, 0);
        EXPECT_EQ(copy_disc_flag, 0);
        EXPECT_EQ(g_Marquee_Flag, MARQUEE_RUNNING);
        EXPECT_EQ(g_BBEVolume, 50u);  // kept for the next item's fade-in
        g_ir_key_received = 0;
        g_Marquee_Flag = MARQUEE_IDLE;
    }
}

// ---- Entry boxes ----

TEST_F(DiscMode, TimeBoxCursorStartsOnTheFirstDigitTheTotalNeeds) {
    vcd({750});
    // Steps are places in the text hh:mm:ss, where 2 and 5 are the colons. 3900 seconds are
    // 01:05:00, so the first digit needed is at 1; 599 are 00:09:59, which gives 4; 45 gives 6.
    struct Case {
        uint32_t total;
        int step;
    } cases[] = {{3900, 1}, {599, 4}, {45, 6}, {7, 7}, {36000, 0}, {600, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        g_DVD_TotalSec = c.total;
        fills();
        press(TIME_BOX);
        EXPECT_EQ(input_time, 1);
        EXPECT_EQ(input_step, c.step);
        const std::vector<Fill> all = fills();
        EXPECT_NE(std::find(all.begin(), all.end(), Fill{54, 50, 378, 42, BOX}), all.end());
        EXPECT_NE(std::find(all.begin(), all.end(), underline(c.step)), all.end());
        press(64);
        EXPECT_EQ(input_time, 0);
    }
    // With no total there is no time to jump to, and the key opens no box.
    g_DVD_TotalSec = 0;
    press(TIME_BOX);
    EXPECT_EQ(input_time, 0);
}

TEST_F(DiscMode, TimeBoxEditing) {
    vcd({750});
    // The total of 3900 puts the cursor on step 1. Typing 1, 0, 5 moves it over 3 and 4 to 6 and
    // makes 1:05:00. A raised or lowered digit wraps in its own place without a carry: 59 with its
    // tens raised becomes 09. A typed 7 is refused for the tens of minutes, and the cursor stays.
    struct Case {
        const char* what;
        uint32_t now;  // g_DVD_cur_sec when the box opens (total 3900)
        std::vector<unsigned char> keys;
        int hour, minute, second, step;
    } cases[] = {
        {"typed from the hour", 0, {'1', '0', '5'}, 1, 5, 0, 6},
        {"7 on the tens of minutes", 0, {CURSOR_RIGHT, '7'}, 0, 0, 0, 3},
        {"cursor skips the colons", 0, {RIGHT, RIGHT, CURSOR_LEFT}, 0, 0, 0, 3},
        {"cursor stops at the ends", 0, {LEFT, CURSOR_LEFT, CURSOR_LEFT}, 0, 0, 0, 0},
        {"tens of seconds up wraps", 59, {RIGHT, RIGHT, RIGHT, UP}, 0, 0, 9, 6},
        {"tens of minutes down wraps", 0, {RIGHT, DIGIT_DOWN}, 0, 50, 0, 3},
        {"units of hours down wraps", 0, {DOWN}, 9, 0, 0, 1},
        {"units of seconds up wraps", 9, {RIGHT, RIGHT, RIGHT, RIGHT, DIGIT_UP}, 0, 0, 0, 7},
        {"last digit typed keeps the cursor", 0, {RIGHT, RIGHT, RIGHT, RIGHT, '4', '4'}, 0, 0, 4, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_DVD_TotalSec = 3900;
        g_DVD_cur_sec = c.now;
        // The case before ends with its box open. It is marked closed here, so that the key opens
        // a new box that starts from this case's time.
        input_time = 0;
        press(TIME_BOX);
        keys(c.keys);
        EXPECT_EQ(input_hour, c.hour);
        EXPECT_EQ(input_minute, c.minute);
        EXPECT_EQ(input_second, c.second);
        EXPECT_EQ(input_step, c.step);
        EXPECT_EQ(input_time, 1);
    }
}

TEST_F(DiscMode, ChapterBoxDigits) {
    // The box edits a number that starts from 1, one above the cell index, and its digits wrap
    // without a carry. 42 with its hundreds lowered becomes 942, even on 150 cells, as the count
    // is checked only at OK. 900 with its hundreds raised would be 000, which is no chapter, so it
    // becomes 1.
    struct Case {
        const char* what;
        int cells;
        uint32_t current;
        std::vector<unsigned char> keys;
        int number;  // input_cell + 1
    } cases[] = {
        {"typed 1 2 3 on 150 cells", 150, 0, {'1', '2', '3'}, 123},
        {"alternative digit codes", 150, 0, {157, 147, 208}, 23},
        {"hundreds up on 900", 150, 899, {DIGIT_UP}, 1},
        {"hundreds down under 100", 150, 41, {DOWN}, 942},
        {"tens down on 105", 150, 104, {RIGHT, DIGIT_DOWN}, 195},
        {"tens up on 195", 150, 194, {CURSOR_RIGHT, UP}, 105},
        {"units up on 9", 5, 8, {UP}, 1},
        {"units down on 1", 5, 0, {DOWN}, 9},
        {"units up on 19", 50, 18, {RIGHT, UP}, 10},
        {"typed 0 on 001", 5, 0, {'0'}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dvd(c.cells, 30);
        g_DVD_cur_cell = c.current;
        input_time = 0;
        press(CHAPTER_BOX);
        ASSERT_EQ(input_time, 2);
        keys(c.keys);
        EXPECT_EQ(input_cell + 1, c.number);
    }
}

TEST_F(DiscMode, OkCarriesTheEntryOut) {
    // At 75 sectors a second, 10 seconds are 750 sectors from the start of the track. An audio CD
    // has 2352 bytes in a sector, so its read size becomes 750 * 2352 = 1764000; the other discs
    // leave it at 0.
    struct Case {
        const char* what;
        char disc;  // 'v' VCD, 'a' audio CD, 'd' DVD (cells of 20 s)
        int cells;
        std::vector<unsigned char> keys;
        uint32_t cell;
        int64_t sector_offset;  // from the track's first sector, -1 not checked
        uint32_t wav_bytes;
    } cases[] = {
        {"150-cell DVD, chapter 123", 'd', 150, {CHAPTER_BOX, '1', '2', '3', OK}, 122, -1, 0},
        {"DVD time at the chain's total", 'd', 3, {TIME_BOX, '2', '0', OK}, 1, -1, 0},
        {"DVD chapter beyond the count", 'd', 3, {CHAPTER_BOX, '4', OK}, 0, -1, 0},
        {"DVD time beyond the total", 'd', 3, {TIME_BOX, '2', '1', OK}, 0, -1, 0},
        {"VCD time 0:00:10", 'v', 3, {TIME_BOX, '1', '0', OK}, 0, 750, 0},
        {"audio CD time 0:00:10", 'a', 3, {TIME_BOX, '1', '0', OK}, 0, 750, 1764000},
        {"VCD chapter 002", 'v', 3, {CHAPTER_BOX, '2', OK}, 1, 0, 0},
        {"VCD chapter beyond the count", 'v', 3, {CHAPTER_BOX, '4', OK}, 0, 0, 0},
        {"VCD time beyond the total", 'v', 3, {TIME_BOX, '5', '9', OK}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.disc == 'd') {
            dvd(c.cells, 20);
        } else {
            vcd({3000, 1500, 2250});  // 41, 21 and 31 seconds
            g_video_type = c.disc == 'a' ? 5 : 0;
        }
        WAV_total_read_size = 0;
        g_DVD_cur_sec = 0;
        input_time = 0;
        keys(c.keys);
        // OK closes the box even when the entry is dropped. On a DVD a time equal to the 20-second
        // total goes on to the next chapter, while 21 is past it and changes nothing.
        EXPECT_EQ(input_time, 0);
        EXPECT_EQ(g_DVD_cur_cell, c.cell);
        if (c.sector_offset >= 0) {
            EXPECT_EQ(CurrentSector, CellSector[c.cell][0] + c.sector_offset);
        }
        EXPECT_EQ(WAV_total_read_size, c.wav_bytes);
    }
}

TEST_F(DiscMode, BoxKeysReplaceAndCloseEachOther) {
    vcd({3000, 1500});
    g_DVD_TotalSec = 41;
    press(TIME_BOX);
    EXPECT_EQ(input_time, 1);
    fills();
    press(CHAPTER_BOX);
    EXPECT_EQ(input_time, 2);
    EXPECT_EQ(input_step, 2);  // fewer than 10 chapters
    const std::vector<Fill> all = fills();
    // The time box is 378 pixels wide and the chapter box 218 from the same corner, so the old one
    // has to be wiped or its right part would stay on show.
    EXPECT_NE(std::find(all.begin(), all.end(), Fill{54, 50, 378, 42, 0}), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), Fill{54, 50, 218, 42, BOX}), all.end());
    press(TIME_BOX);
    EXPECT_EQ(input_time, 1);
    press(158);
    EXPECT_EQ(input_time, 0);
    // 134 opens the chapter box as well: CHAPTER_BOX after it closes the box, where over a time
    // box it would have put up its own.
    press(134);
    press(CHAPTER_BOX);
    EXPECT_EQ(input_time, 0);
}

// The player sends 68 and 29 at the ends of trick play: with a box open they still step.
TEST_F(DiscMode, TrickPlayEndsStepTheChapterPastAnOpenBox) {
    // The position decides. Going backward, a VCD steps at 2 seconds and still edits the box at 3,
    // while a DVD steps at 10. Going forward, a DVD steps once its 30-second total is reached, not
    // at 29. Backward from chapter 0 wraps to the last, 2.
    struct Case {
        const char* what;
        bool on_dvd;
        char trick;
        uint32_t sec;
        unsigned char key;
        char box_after;
        uint32_t cell;
    } cases[] = {
        {"VCD fast backward at 2 s", false, 1, 2, UP, 0, 2},
        {"VCD fast backward at 3 s: a digit", false, 1, 3, UP, 1, 0},
        {"DVD fast backward at 10 s", true, 1, 10, UP, 0, 2},
        {"DVD fast forward at the total", true, 2, 30, DOWN, 0, 1},
        {"DVD fast forward before it: a digit", true, 2, 29, DOWN, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.on_dvd)
            dvd(3, 30);
        else
            vcd({750, 1500, 2250});
        input_time = 0;
        press(TIME_BOX);
        ASSERT_EQ(input_time, 1);
        g_DVD_Trick_Mode = c.trick;
        g_DVD_cur_sec = c.sec;
        press(c.key);
        // A step closes the box; an edited digit leaves it open and the chapter unchanged.
        EXPECT_EQ(input_time, c.box_after);
        EXPECT_EQ(g_DVD_cur_cell, c.cell);
    }
}
}  // namespace
