// Song-number entry through the dispatcher: orders, special numbers, the service code, and
// the setup-password page it leads to.
#include "core/log/vexo_debug.h"
#include "platform/host/plat_clock.h"
#include "tv_ui/remote/remote_rig.h"

namespace {
using NumberEntry = RemoteRig;

TEST_F(NumberEntry, FiveDigitsAndOkOrderThePaddedNumberAndEndTheFiller) {
    F9_Flag = 1;  // the filler plays
    // With 0 as the closing key nothing ends the entry, so the digits can be checked in Enter_NO
    // before key 81 turns them into an order.
    type("12345", 0);
    EXPECT_STREQ(Enter_NO, "12345");
    EXPECT_EQ(Clean_Sec, 15000u);
    PlayerStandIn player;
    press(81);
    EXPECT_EQ(queue(), std::vector<int>{12345});
    EXPECT_EQ(F9_Flag, 0);
    EXPECT_EQ(player.taken(), std::vector<int>{25});  // the player ends the filler
    EXPECT_EQ(Enter_Count, 0u);
    expect_valid_ring();
}

// 99998 is a command as five digits, while the padded 00099998 orders a song. 99999 starts public
// play only with AutoPlay '0' and coin mode off; otherwise it is an ordinary order. Random play
// sets F8_Flag and F9_Flag, public play F9_Flag and AutoPlay.
TEST_F(NumberEntry, SpecialNumbersAndShortEntries) {
    const struct {
        const char* name;
        const char* typed;
        char autoplay, coin;
        std::vector<int> queue_after;
        uint8_t f8, f9;
        char autoplay_after;
    } cases[] = {
        {"99998 as five digits starts random play", "99998", '0', '0', {}, 1, 1, '0'},
        {"99998 as eight digits is a song", "00099998", '0', '0', {99998}, 0, 0, '0'},
        {"99999 starts public play", "99999", '0', '0', {}, 0, 1, '1'},
        {"99999 with public play on is a song", "99999", '1', '0', {99999}, 0, 0, '1'},
        {"99999 in coin mode is a song", "99999", '0', '1', {99999}, 0, 0, '0'},
        {"four digits order nothing", "1234", '0', '0', {}, 0, 0, '0'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_keys_state();
        g_SetupData.AutoPlay = c.autoplay;
        g_basic_setting.Coin_InputerFlag = c.coin;
        F9_Count = 3;
        type(c.typed);
        EXPECT_EQ(queue(), c.queue_after);
        EXPECT_EQ(F8_Flag, c.f8);
        EXPECT_EQ(F9_Flag, c.f9);
        EXPECT_EQ(g_SetupData.AutoPlay, c.autoplay_after);
        EXPECT_EQ(Enter_Count, 0u);
    }
}

TEST_F(NumberEntry, ServiceCodeThen975WithinFourSecondsRestoresTheSoundAndKeepsThePlayingSong) {
    ring({1, 2, 3});
    // These start away from the restored values, so the change shows: 5 to -3, 6 to -5 and 1 to 0.
    Bass_Value = 5;
    Treble_Value = 6;
    Surround_Sound = 1;
    CaptureFd err(2);
    type("73164");
    const std::string log = err.finish();
    // The code is also tried as a song number.
    EXPECT_NE(log.find("Can't find song 00073164"), std::string::npos);
    EXPECT_EQ(set_service_flag, 1);
    plat_clock_advance_us(3000000);
    type("975");
    EXPECT_EQ(Bass_Value, -3);
    EXPECT_EQ(Treble_Value, -5);
    EXPECT_EQ(Surround_Sound, 0);
    EXPECT_EQ(queue(), std::vector<int>{1});
    expect_valid_ring();
}

TEST_F(NumberEntry, AfterFourSecondsTheSubCodeDoesNothing) {
    ring({1, 2, 3});
    Bass_Value = 5;
    type("73164");
    // Four seconds are enough to end the window: 975 then leaves bass and queue alone, and the
    // flag is back at 0.
    plat_clock_advance_us(4000000);
    type("975");
    EXPECT_EQ(Bass_Value, 5);
    EXPECT_EQ(queue(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(set_service_flag, 0);
}

TEST_F(NumberEntry, ServiceCodeThen897ResetsToFactoryAndTheRingStaysValid) {
    g_basic_setting.Coin_InputerFlag = '1';
    std::vector<int> songs;
    for (int i = 0; i < 30; i++) songs.push_back(1 + i % 5);
    ring(songs);
    g_cur_point = 190;  // the queue wraps past the end of the ring
    // ring() has already set the count to 30; only the position changes here. With 200 rows the
    // first ten songs take 190 to 199, the other twenty 0 to 19, and g_save_point is 20. The reset
    // must therefore shorten and relocate the queue, not just lower the limit.
    for (int k = 0; k < 30; k++) g_Play_List[(190 + k) % PLAY_LIST_ROWS] = record(songs[(size_t)k]);
    g_save_point = (190 + 30) % PLAY_LIST_ROWS;
    type("73164");
    type("897");
    EXPECT_EQ(SONG_LIMIT, PLAY_LIST_COIN_LIMIT);
    EXPECT_EQ(OrderSongCount, PLAY_LIST_COIN_LIMIT);
    EXPECT_EQ(queue(), std::vector<int>(songs.begin(), songs.begin() + PLAY_LIST_COIN_LIMIT));
    expect_valid_ring();
    EXPECT_EQ(g_BBEVolume, 100u);  // the factory volume
}

TEST_F(NumberEntry, DeleteKeyRemovesTheLastDigit) {
    type("123", 85);
    EXPECT_STREQ(Enter_NO, "12");
    press(85);
    press(85);
    EXPECT_EQ(Enter_Count, 0u);
    // An empty entry is still an open one: after the third deletion the count is 0 but
    // SongNOInputted stays 1, and one more 85 closes it.
    EXPECT_EQ(SongNOInputted, 1);
    press(85);  // on an empty entry: the entry ends
    EXPECT_EQ(SongNOInputted, 0);
}

TEST_F(NumberEntry, FirstSetupCreatesThePasswordFileWithTheDefaultAndNeverPrintsIt) {
    const std::string path = "/mnt/vod_tolm/password123456789.dat";
    links.root.write("/mnt/vod_tolm/song_vexo_8.txt", "");  // the data directory
    ASSERT_FALSE(links.root.exists(path));
    // Cleared so that the match with Password below comes from the setup key's work and not from
    // an earlier test.
    memset(Private_Password, 0, sizeof Private_Password);
    CaptureFd out(1), err(2);
    press(71);
    const std::string printed = out.finish() + err.finish();
    EXPECT_EQ(g_SetupFlag, 1);
    // Six bytes are taken by length, without counting on a terminator; the file has to hold
    // exactly these and nothing more.
    EXPECT_EQ(links.root.read(path), std::string(Password, 6));
    EXPECT_EQ(std::string(Private_Password, 6), std::string(Password, 6));
    EXPECT_EQ(printed.find(std::string(Password, 6)), std::string::npos);
}

// One-digit numbers are padded with a space to a width of two, so the lines for 7 and 42 are both
// seven characters long.
TEST(SetupPasswordPage, KeyNumberAlwaysEndsInTwoCharacters) {
    const struct {
        int n;
        const char* line;
    } cases[] = {{7, " Key: 7"}, {0, " Key: 0"}, {42, " Key:42"}};
    for (const auto& c : cases) {
        char line[16];
        setup_password_key_line(line, sizeof line, c.n);
        EXPECT_STREQ(line, c.line);
    }
}
}  // namespace
