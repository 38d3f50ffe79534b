// The clock screen: the keys a field allows, the fields filled in order and emptied by delete,
// and the clock commands OK sends to the front panel.
#include "platform/host/plat_clock.h"
#include "platform/peers/peer_panel.h"
#include "setup_rig.h"
#include "tools/skin_system_layout.h"
#include "vexo_vga/setup/set_time_screen.h"

namespace {
using namespace system_layout;
using setup_layout::tab_key;

// The enabled keys as text, "0123456789" for all.
std::string enabled(const tri_pic_button_stru* keys) {
    // Reads keys[0] to keys[9], so the caller must pass at least ten buttons, with the index equal
    // to the digit.
    std::string out;
    for (int d = 0; d < 10; d++)
        if (keys[d].enable != 0) out += (char)('0' + d);
    return out;
}

// A digit is allowed if the two-digit value can still end up within max, and 00 only where the
// zero flag is 1. For a month (max 12, no zero) an empty field takes 0 or 1, because 20 is already
// too large; after "0" the key 0 is refused, after "1" only 0 to 2 fit, and a full field takes
// nothing.
TEST(ClockKeys, TheNextDigitKeepsTheFieldValid) {
    struct Case {
        const char* field;
        const char* text;
        int max;
        int zero;
        const char* keys;
    };
    const Case cases[] = {
        {"month", "", 12, 0, "01"},       {"month", "0", 12, 0, "123456789"}, {"month", "1", 12, 0, "012"},
        {"month", "12", 12, 0, ""},       {"day of 31", "", 31, 0, "0123"},   {"day of 31", "3", 31, 0, "01"},
        {"day of 31", "0", 31, 0, "123456789"}, {"day of 29", "2", 29, 0, "0123456789"},
        {"day of 28", "2", 28, 0, "012345678"}, {"minute", "5", 59, 1, "0123456789"},
        {"minute", "", 59, 1, "012345"}, {"hour", "0", 23, 1, "0123456789"}, {"year", "", 99, 1, "0123456789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " \"" + c.text + "\"");
        tri_pic_button_stru keys[10] = {};
        set_key_mask(keys, c.text, c.max, c.zero);
        EXPECT_EQ(enabled(keys), c.keys);
    }
}

// 2000 and 2100 cover the century rule: a year divisible by 100 is a leap year only if 400 divides
// it too.
TEST(ClockKeys, DaysOfAMonth) {
    const struct {
        int year, month, days;
    } cases[] = {{2000, 2, 29}, {2001, 2, 28}, {2004, 2, 29}, {2100, 2, 28}, {2026, 4, 30}, {2026, 12, 31}, {2026, 1, 31}};
    for (const auto& c : cases) EXPECT_EQ(get_days_of_month(c.year, c.month), c.days) << c.year << "-" << c.month;
}

class ClockScreen : public CatalogueSetupRig {
protected:
    void SetUp() override {
        CatalogueSetupRig::SetUp();
        ASSERT_EQ(open_setup(), 0);
        to_setup_home();
        tap(sub_button(4));
        ASSERT_EQ(stack(), (std::vector<int>{1000, 1010}));
    }
    static set_time_stru* screen() { return top<set_time_stru>(); }
    static void type(const std::string& digits) { type_digits(digits, tab_key); }
    static std::vector<std::string> fields() {
        std::vector<std::string> out;
        for (const textinput_stru& f : screen()->input) out.push_back(f.text);
        return out;
    }
    // The selection is a pointer into the input array, so the difference is the field's index,
    // comparable with the VGA_SETUP_SET_TIME_INPUT_ values.
    static int selected() { return (int)(screen()->selected_textinput - screen()->input); }
};

TEST_F(ClockScreen, ItStartsOnTheYearWithOnlyTheDigitsEnabled) {
    snapshot("clock_start.png");
    EXPECT_EQ(selected(), VGA_SETUP_SET_TIME_INPUT_YEAR);
    EXPECT_EQ(screen()->input[0].select_flag, 1);
    EXPECT_EQ(enabled(screen()->digit), "0123456789");
    EXPECT_EQ(screen()->del.enable + screen()->del_all.enable + screen()->confirm.enable, 0);
}

TEST_F(ClockScreen, FebruaryFollowsTheLeapYear) {
    for (const auto& [year, keys] : {std::pair<std::string, std::string>{"00", "0123456789"}, {"01", "012345678"}}) {
        SCOPED_TRACE(year);
        // Key 11 empties the fields and returns to the year. In the first round it is still grey
        // and does nothing; in the second it clears the day begun for 2000, so that "01" lands in
        // the year.
        tap(tab_key(11));
        type(year + "02" + "2");
        EXPECT_EQ(selected(), VGA_SETUP_SET_TIME_INPUT_DAY);
        // With a 2 in the day, 9 is offered only if the 29th exists: year 00 counts as 2000, a
        // leap year, and 01 as 2001.
        EXPECT_EQ(enabled(screen()->digit), keys);
    }
}

TEST_F(ClockScreen, DeleteInAnEmptyMonthTakesTheYearsLastDigit) {
    type("26");
    EXPECT_EQ(selected(), VGA_SETUP_SET_TIME_INPUT_MONTH);
    // The second digit of the year moved the selection on to the month, so this delete has to step
    // back a field before it can remove the 6.
    tap(tab_key(10));
    EXPECT_EQ(fields(), (std::vector<std::string>{"2", "", "", "", ""}));
    EXPECT_EQ(selected(), VGA_SETUP_SET_TIME_INPUT_YEAR);
    tap(tab_key(10));
    EXPECT_EQ(fields()[0], "");
    EXPECT_EQ(screen()->del.enable + screen()->del_all.enable, 0) << "nothing left to delete";
}

TEST_F(ClockScreen, OkSendsTheClockCommandsAndStartsOver) {
    PeerPanel peer(root.dir());
    ASSERT_EQ(peer.start(), 0);
    type("2412312359");
    EXPECT_EQ(fields(), (std::vector<std::string>{"24", "12", "31", "23", "59"}));
    EXPECT_EQ(screen()->confirm.enable, 1);
    snapshot("clock_filled.png");
    tap(tab_key(10));
    EXPECT_EQ(screen()->confirm.enable, 0) << "any delete greys OK";
    type("9");
    // Drops what the panel received before OK, so that the list compared below holds the clock
    // commands alone.
    peer.clear_received();
    tap(kTimeConfirm);
    ASSERT_TRUE(peer.wait_for_commands(6, 5000));
    using Bytes = PeerPanel::Bytes;
    // Each value byte carries the two typed digits as its two hex digits: "24" goes out as 0x24,
    // not as 24 in binary. The order is that of the fields, and a sixth command with 0x00 follows,
    // for which there is no field.
    EXPECT_EQ(peer.commands(), (std::vector<Bytes>{{0xC3, 0x08, 0x24}, {0xC3, 0x07, 0x12}, {0xC3, 0x05, 0x31},
                                                  {0xC3, 0x04, 0x23}, {0xC3, 0x03, 0x59}, {0xC3, 0x02, 0x00}}));
    EXPECT_EQ(popup_text(screen()->pop_label), RTC_MSG[11]);
    snapshot("clock_sent.png");
    EXPECT_EQ(fields(), (std::vector<std::string>{"", "", "", "", ""}));
    EXPECT_EQ(selected(), VGA_SETUP_SET_TIME_INPUT_YEAR);
    EXPECT_EQ(screen()->confirm.enable + screen()->del.enable + screen()->del_all.enable, 0);
    peer.stop();
}

// The moment (platform clock) each clock byte left for the front panel: its pause (the serial
// write's 5 ms and the further 10 ms, one sleep) begins right after the byte, so at each such
// sleep the peer is waited for (real time) until that byte has arrived.
PeerPanel* g_clock_peer = nullptr;
// Grows by one for each byte that arrived, so its size plus one is the number of the byte awaited
// next.
std::vector<uint64_t> g_byte_sent_at;

void note_byte(uint64_t us) {
    // Other sleeps may pass through the hook too; only one of exactly 5 + 10 ms marks a clock
    // byte. A byte that does not arrive in time is not recorded, which leaves the list short of
    // 18.
    if (us != 15000 || g_clock_peer == nullptr) return;
    const size_t n = g_byte_sent_at.size() + 1;
    if (g_clock_peer->wait_for_received(PeerPanel::FrontPanel, n, 2000)) g_byte_sent_at.push_back(plat_clock_us());
}

TEST_F(ClockScreen, EachClockByteIsFollowedByTheSerialPauseAndTenMilliseconds) {
    PeerPanel peer(root.dir());
    ASSERT_EQ(peer.start(), 0);
    type("2412312359");
    peer.clear_received();
    g_clock_peer = &peer;
    g_byte_sent_at.clear();
    // The hook and the peer pointer are global, while the peer lives in this test, so both are
    // cleared right after the tap.
    plat_clock_set_sleep_hook(note_byte);
    tap(kTimeConfirm);
    plat_clock_set_sleep_hook(nullptr);
    g_clock_peer = nullptr;
    // No wait is needed here, since the hook has already waited for the bytes one by one. Six
    // commands of three bytes make the 18 below.
    ASSERT_EQ(peer.commands().size(), 6u);
    ASSERT_EQ(g_byte_sent_at.size(), 18u) << "every byte seen at its pause";
    // 5 ms of the serial write and the further 10 ms: within a command and between two.
    for (size_t i = 1; i < g_byte_sent_at.size(); i++)
        EXPECT_EQ(g_byte_sent_at[i] - g_byte_sent_at[i - 1], 15000u) << "byte " << i;
    peer.stop();
}

TEST_F(ClockScreen, MonthAndDayZeroCannotBeTyped) {
    type("00");  // year 2000
    type("0");
    EXPECT_EQ(enabled(screen()->digit), "123456789");
    // Tapped directly to hit the grey key: the month holds "0", and a second 0 would make it 00.
    tap(tab_key(0));
    EXPECT_EQ(fields()[1], "0") << "the grey key does nothing";
    type("1");
    type("0");
    tap(tab_key(0));
    EXPECT_EQ(fields()[2], "0");
    // The 1 completes the day as 01, then both zeros go into the hour, where 00 is valid. The
    // minute is reached but stays empty.
    type("100");  // day 01, hour 00
    EXPECT_EQ(fields(), (std::vector<std::string>{"00", "01", "01", "00", ""}));
}
}  // namespace
