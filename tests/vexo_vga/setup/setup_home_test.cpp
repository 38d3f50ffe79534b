// The setup home and its password change tab: the tab it opens on, the switches between tabs
// with their memory report, pop data from a screen above, the checks of a new password and
// the password file it writes.
#include <string>
#include <sys/stat.h>

#include "core/log/vexo_debug.h"
#include "support/player_stand_in.h"
#include "support/full_data_disk.h"
#include "support/test_root.h"
#include "setup_rig.h"

namespace {
using namespace setup_layout;

// Whether the log has "Memory size N Bytes", N a number without a leading 0. (Read by hand:
// std::regex draws a false -Wmaybe-uninitialized from GCC 12 in the sanitizer build.)
bool reports_memory_size(const std::string& log) {
    // The 12 is the length of "Memory size ". The search goes on after a line that does not fit,
    // so a malformed report cannot hide a good one: "Memory size 0 Bytes" is passed over, "Memory
    // size 52 Bytes" accepted. A log that ends within the digits does not count.
    for (size_t at = log.find("Memory size "); at != std::string::npos; at = log.find("Memory size ", at + 1)) {
        const size_t digits = at + 12, end = log.find_first_not_of("0123456789", digits);
        if (end != std::string::npos && end > digits && log[digits] != '0' && log.compare(end, 6, " Bytes") == 0)
            return true;
    }
    return false;
}

class SetupHome : public SetupRig {
protected:
    static setup_home_stru* home() { return top<setup_home_stru>(); }
    static sys_pswd_stru* tab() { return &home()->pswd_sub; }
    void open_home() {
        ASSERT_EQ(open_setup(), 0);
        to_setup_home();
        ASSERT_EQ(stack(), (std::vector<int>{1000}));
    }
    // Tab numbers are the same here, in cur_sub_page, in current_opt and in bar_of(): 0 password,
    // 1 system settings, 2 add and delete songs, 3 adjust.
    static void to_tab(int i) { tap(tab_option(i)); }
    // Types digits into field i (0 old, 1 new, 2 repeated) of the password tab.
    static void type_into(int i, const std::string& digits) {
        // The tap selects the field first; without it the digits would go to whichever field was
        // tapped last.
        tap(Area{kFieldX, kFieldY[i], kFieldW, kFieldH});
        type_digits(digits, tab_key);
    }
    static std::vector<std::string> fields() {
        sys_pswd_stru* t = tab();
        return {t->old_pswd.text, t->new_pswd1.text, t->new_pswd2.text};
    }
    // The head tab bar of tab i.
    static const tabbar_stru& bar_of(int i) {
        setup_home_stru* h = home();
        const tabbar_stru* bars[4] = {&h->pswd_sub.head_tabbar, &h->sys_sub.head_tabbar, &h->add_del_song.head_tabbar,
                                      &h->adjust_sub.head_tabbar};
        return *bars[i];
    }
    static std::string message() { return popup_text(tab()->pop_label); }
    static size_t count(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
        return n;
    }
};

TEST_F(SetupHome, ItOpensOnTheSystemSettingsAndReportsTheFreeMemory) {
    ASSERT_EQ(open_setup(), 0);
    to_system_info();
    // Capturing starts just before the tap that opens the home, so the report found must come from
    // the opening itself. The log is read from descriptor 2, standard error.
    CaptureFd err(2);
    tap(kInfoConfirm);
    const std::string log = err.finish();
    EXPECT_EQ(stack(), (std::vector<int>{1000}));
    EXPECT_EQ(home()->cur_sub_page, VGA_SETUP_SUB_SYS_SETUP);
    EXPECT_EQ(home()->sys_sub.head_tabbar.current_opt, 1);
    EXPECT_TRUE(reports_memory_size(log)) << log;
}

TEST_F(SetupHome, ASwitchOfTabsEmptiesThePasswordFieldsAndReportsOnlyAChangedAmount) {
    open_home();
    to_tab(0);
    ASSERT_EQ(home()->cur_sub_page, 0);
    type_into(0, "1234");
    type_into(1, "56");
    CaptureFd err(2);
    to_tab(2);
    EXPECT_EQ(home()->cur_sub_page, 2);
    EXPECT_EQ(home()->add_del_song.head_tabbar.current_opt, 2);
    to_tab(0);
    std::string log = err.finish();
    EXPECT_EQ(fields(), (std::vector<std::string>{"", "", ""}));
    // One report for each of the two switches. The "Memory before" line belongs only to a switch
    // that finds a different amount from the last report.
    EXPECT_EQ(count(log, "Memory size "), 2u);
    EXPECT_EQ(count(log, "Memory before "), 0u) << "the same amount at both switches\n" << log;
    // Memory taken meanwhile: the next switch reports the change.
    void* taken = nullptr;
    // The block is taken before the capture and held across the switch, so the free amount differs
    // from the one last reported. Freed earlier, it would leave nothing to report.
    ASSERT_EQ(NEXUS_Memory_Allocate(4096, nullptr, &taken), NEXUS_SUCCESS);
    CaptureFd again(2);
    to_tab(3);
    log = again.finish();
    NEXUS_Memory_Free(taken);
    EXPECT_EQ(count(log, "Memory before "), 1u) << log;
}

TEST_F(SetupHome, TheNewPasswordIsCheckedBeforeItIsStored) {
    struct Case {
        const char* name;
        const char* file;  // null: no password file
        bool read_only;
        const char *old_typed, *new1, *new2;
        const char* message;
        bool stored;
    };
    // Each refused row breaks one rule and keeps the others, so its message shows which check
    // stopped it. The last row types the default against a file that holds another password: a
    // file without write permission must still be read, not replaced by the default.
    const Case cases[] = {
        {"five digits", "246810", false, "246810", "12345", "12345", "请输入6位密码", false},
        {"two different entries", "246810", false, "246810", "123456", "123457", "两次密码不一致", false},
        {"a wrong old password", "246810", false, "592018", "123456", "123456", ErrorPwd[0], false},
        {"no file: the default", nullptr, false, "592018", "123456", "123456", save_sucessmsg[0], true},
        {"a read-only file still holds the password", "246810", true, "246810", "135790", "135790",
         save_sucessmsg[0], true},
        {"a read-only file: the default is wrong", "246810", true, "592018", "135790", "135790", ErrorPwd[0], false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the row before left, including a file with mode 0444.
        std::filesystem::remove(root.host(PASSWORD_FILE));
        open_home();  // makes the file with the default when there is none
        // Opening the home has just created the file again. Without this second removal the row
        // with no file would run against an existing one and never reach the fallback to the
        // default.
        std::filesystem::remove(root.host(PASSWORD_FILE));
        if (c.file != nullptr) {
            root.write(PASSWORD_FILE, c.file);
            if (c.read_only) chmod(root.host(PASSWORD_FILE).c_str(), 0444);
        }
        to_tab(0);
        type_into(0, c.old_typed);
        type_into(1, c.new1);
        type_into(2, c.new2);
        tap(kTabConfirm);
        EXPECT_EQ(message(), c.message);
        if (c.stored) {
            EXPECT_EQ(root.read(PASSWORD_FILE), c.new1);
            struct stat st{};
            ASSERT_EQ(stat(root.host(PASSWORD_FILE).c_str(), &st), 0);
            // The mask drops the file type bits. The read-only row began at 0444, so 0600 shows
            // that the save sets the mode and does not inherit it from the old file.
            EXPECT_EQ(st.st_mode & 0777, 0600u);
            EXPECT_EQ(fields(), (std::vector<std::string>{"", "", ""}));
        } else {
            EXPECT_EQ(root.exists(PASSWORD_FILE), c.file != nullptr);
            if (c.file != nullptr) {
                EXPECT_EQ(root.read(PASSWORD_FILE), c.file);
            }
            // A refused entry can be corrected in place; the fields are emptied only once the
            // checks have passed, even if the write then fails.
            EXPECT_EQ(fields(), (std::vector<std::string>{c.old_typed, c.new1, c.new2})) << "the fields keep their text";
        }
        while (cur_screen_ptr != nullptr) screen_pop1(nullptr);
    }
}

// A new password that cannot be written: the old one stays in force, and the tab says why (the
// data disk full, or the write failed) and that nothing was kept.
TEST_F(SetupHome, AFailedWriteKeepsTheOldPasswordAndSaysWhy) {
    const struct {
        const char* name;
        bool disk_full;
        const char* message;
    } cases[] = {{"disk full", true, "硬盘空间不足，未保存"}, {"write failed", false, "写入失败，未保存"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open_home();
        root.write(PASSWORD_FILE, "592018");
        to_tab(0);
        // The old password is right and the new one valid and repeated, so the write is the only
        // step left that can fail.
        type_into(0, "592018");
        type_into(1, "123456");
        type_into(2, "123456");
        {
            // The flag selects which of the two failures the save meets. The braces end the fault
            // straight after the tap, before the file is read back and the screens are closed.
            FullDataDisk disk(c.disk_full);
            tap(kTabConfirm);
        }
        EXPECT_EQ(message(), c.message);
        EXPECT_EQ(fields(), (std::vector<std::string>{"", "", ""}));
        EXPECT_EQ(root.read(PASSWORD_FILE), "592018");
        while (cur_screen_ptr != nullptr) screen_pop1(nullptr);
    }
}

TEST_F(SetupHome, TheKeysEditTheFieldLastTapped) {
    open_home();
    to_tab(0);
    EXPECT_EQ(tab()->selected_textinput, &tab()->old_pswd);
    EXPECT_EQ(tab()->old_pswd.select_flag, 1);
    // The seventh digit is dropped, which leaves "123456"; delete then takes the 6. Key 11
    // afterwards empties only the repeated entry, the field tapped last, so "12345" stays in the
    // new one.
    type_into(1, "1234567");  // the field holds six
    tap(tab_key(10));
    type_into(2, "99");
    tap(tab_key(11));
    EXPECT_EQ(fields(), (std::vector<std::string>{"", "12345", ""}));
    EXPECT_EQ(tab()->selected_textinput, &tab()->new_pswd2);
    EXPECT_EQ(tab()->old_pswd.select_flag + tab()->new_pswd1.select_flag, 0);
}

TEST_F(SetupHome, PopDataFromAScreenAboveChoosesTheTabAndIsFreed) {
    open_home();
    small_tab_skins();
    // The tab has to be rebuilt before the free memory is read: one still built from the larger
    // skin would make the amounts differ at the end.
    to_tab(0);  // built from the small skin from here on
    const int free_before = Get_MemoryStatus();
    // The update screen serves only as something to pop. 100 rounds build each tab 25 times and,
    // as 100 % 4 is 0, end on the tab that was open at the first measurement; only then can the
    // two amounts be equal.
    for (int round = 1; round <= 100; round++) {
        screen_stru above{};
        init_update_online_screen_para(&above);
        ASSERT_EQ(screen_push(&above, nullptr), 0);
        // The pop data is handed over here and the test does not free it. A copy left behind in
        // each round would lower the free memory compared below.
        screen_pop(setup_new_pop_data(SETUP_HOME_POP_DATA_SWITCH_PAGE, setup_tab_para(round % 4)));
        ASSERT_EQ(home()->cur_sub_page, round % 4);
        ASSERT_EQ(bar_of(round % 4).current_opt, round % 4);
    }
    EXPECT_EQ(home()->cur_sub_page, 0);
    EXPECT_EQ(Get_MemoryStatus(), free_before) << "every tab and every pop data freed";
}

TEST_F(SetupHome, TheExitButtonOfATabLeavesSetup) {
    for (int t : {0, 1}) {
        SCOPED_TRACE(t);
        // Filled before setup opens, so that the pixel checked after leaving can only have this
        // colour if the saved page was put back.
        fill(g_tmp_tbuf.surface[2], PAGE);  // the page saved as setup opens
        open_home();
        // The home opens on tab 1, so only tab 0 needs a switch.
        if (t != 1) to_tab(t);
        PlayerStandIn player;
        tap(kTabExit);
        EXPECT_TRUE(stack().empty());
        EXPECT_EQ(back()[700 * 1280 + 20], PAGE);
    }
}

TEST_F(SetupHome, ATabWithoutItsSkinLeavesSetupAtTheNextRelease) {
    // This is the skin of the tab the home opens on. Removed beforehand, it makes that tab fail
    // while the home itself still comes up.
    std::filesystem::remove(root.host("/mnt/vod_tolm/vexo/setup/chs/sys_setup.pcx"));
    open_home();
    // The press alone must not close anything; setup is left on the release that follows.
    pass(640, 360, 9);
    EXPECT_EQ(stack(), (std::vector<int>{1000}));
    PlayerStandIn player;
    pass(640, 360, 8);
    EXPECT_TRUE(stack().empty());
}
}  // namespace
