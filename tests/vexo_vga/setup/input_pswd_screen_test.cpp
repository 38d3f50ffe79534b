// The setup password screen: the password file it reads or makes, the typed entry, the wrong
// entry and the restore code, and the two ways out.
#include <sys/stat.h>

#include "core/log/vexo_debug.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_cmdserver.h"
#include "playback/vexo_player_tv.h"
#include "support/player_stand_in.h"
#include "tv_ui/restart_ahead.h"
#include "setup_rig.h"

namespace {
using namespace setup_layout;

class PasswordScreen : public SetupRig {
protected:
    static input_setup_pswd_stru* screen_record() { return top<input_setup_pswd_stru>(); }
    // What the label shows, as opposed to the digits held in input_pswd.
    static std::string stars() { return text_of(screen_record()->pswd_label); }
};

TEST_F(PasswordScreen, ThePasswordFileDecidesThePasswordInForce) {
    struct Case {
        const char* name;
        const char* file;  // null: none
        const char* in_force;
    };
    // The file's digits are laid over the default from the left: "12" over "592018" leaves
    // "122018".
    for (const Case& c : {Case{"no file: made with the default", nullptr, "592018"},
                          Case{"a short file replaces the leading digits", "12", "122018"},
                          Case{"six digits", "246810", "246810"}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(root.host(PASSWORD_FILE));
        if (c.file != nullptr) root.write(PASSWORD_FILE, c.file);
        ASSERT_EQ(open_setup(), 0);
        EXPECT_STREQ(screen_record()->pswd, c.in_force);
        // A file that exists is not rewritten, even a short one: "12" stays "12" while "122018" is
        // in force.
        EXPECT_EQ(root.read(PASSWORD_FILE), c.file != nullptr ? c.file : "592018");
        screen_pop1(nullptr);
    }
    struct stat st{};
    // The last case left a file behind, so it is removed again to have the screen create it and
    // give it its mode.
    std::filesystem::remove(root.host(PASSWORD_FILE));
    ASSERT_EQ(open_setup(), 0);
    ASSERT_EQ(stat(root.host(PASSWORD_FILE).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "only its owner reads the password";
    // Six digits and nothing after them, neither a newline nor a terminator.
    EXPECT_EQ(st.st_size, 6);
}

TEST_F(PasswordScreen, TheDefaultPasswordOpensTheSystemInformation) {
    ASSERT_EQ(open_setup(), 0);
    EXPECT_EQ(stack(), (std::vector<int>{1001}));
    to_system_info();
    // The system information takes the password screen's place on the stack; it is not laid on top
    // of it.
    EXPECT_EQ(stack(), (std::vector<int>{1002}));
}

TEST_F(PasswordScreen, TheEntryHoldsSixDigitsAtMost) {
    struct Case {
        const char* name;
        std::vector<int> keys;  // digits, 10 delete, 11 delete-all
        const char* entry;
    };
    // The seventh digit is dropped and does not push out the first. Delete on an empty entry must
    // leave it empty.
    for (const Case& c : {Case{"seven digits", {1, 2, 3, 4, 5, 6, 7}, "123456"},
                          Case{"delete on an empty entry", {10}, ""},
                          Case{"delete takes the last", {4, 5, 10}, "4"},
                          Case{"delete-all", {4, 5, 11}, ""}}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(open_setup(), 0);
        for (int k : c.keys) tap(pswd_key(k));
        EXPECT_STREQ(screen_record()->input_pswd, c.entry);
        EXPECT_EQ(stars(), std::string(strlen(c.entry), '*'));
        // Closes the screen so that the next case opens with a fresh entry.
        screen_pop1(nullptr);
    }
}

TEST_F(PasswordScreen, AWrongEntryIsRefusedForTwoSecondsAndCleared) {
    ASSERT_EQ(open_setup(), 0);
    enter_password("111111");
    EXPECT_EQ(stack(), (std::vector<int>{1001}));
    // The reference stays good through the test because a refused entry leaves the same screen
    // record on the stack.
    const popup_label_stru& pop = screen_record()->pop_label;
    EXPECT_EQ(popup_text(pop), "\xC3\xDC\xC2\xEB\xB4\xED\xCE\xF3");  // 密码错误
    EXPECT_EQ(pop.label.scr_area.x, 520);
    EXPECT_EQ(pop.label.scr_area.y, 533);
    EXPECT_EQ(pop.label.scr_area.w, 320);
    EXPECT_EQ(pop.label.scr_area.h, 32);
    EXPECT_EQ(pop.label.text_color, 0xFFFF0000u);
    EXPECT_STREQ(screen_record()->input_pswd, "");
    // Checks both sides of the limit: still shown at 1999 ms, gone at 2001 ms. The pass after each
    // step lets the screen notice the new time, as moving the clock alone redraws nothing.
    plat_clock_advance_us(1999 * 1000);
    pass(0, 0, 0);
    EXPECT_TRUE(pop.label.enabled);
    plat_clock_advance_us(2 * 1000);
    pass(0, 0, 0);
    EXPECT_FALSE(pop.label.enabled);
}

// What the pop-up says while the restore message's two seconds pass.
std::string g_during_sleep;
// Runs from the clock's sleep hook and keeps the first text it finds, so later sleeps cannot
// overwrite it. The test must empty the string before installing the hook.
void note_popup(uint64_t) {
    if (cur_screen_ptr == nullptr || g_during_sleep.size() > 0) return;
    const auto* s = static_cast<input_setup_pswd_stru*>(cur_screen_ptr->para);
    g_during_sleep = s->pop_label.label.text != nullptr ? s->pop_label.label.text : "";
}

TEST_F(PasswordScreen, TheRestoreCodeClearsTheCloudRecordsAndIsStillRefusedWhenNotThePassword) {
    ASSERT_EQ(open_setup(), 0);
    // The command server has to be up before the message queue is opened, for the commands to
    // reach the log read below.
    ASSERT_EQ(plat_cmdserver_start(), 0);
    ASSERT_GE(init_command_msg(), 0);
    g_during_sleep.clear();
    plat_clock_set_sleep_hook(note_popup);
    const uint64_t before = plat_clock_ms();
    enter_password(input_pswd_restore_code());
    // The hook is global, so it is removed before the checks and does not outlive the test.
    plat_clock_set_sleep_hook(nullptr);
    plat_cmdserver_stop();
    command_msg_id = -1;
    EXPECT_GE(plat_clock_ms() - before, 2000u);
    EXPECT_EQ(g_during_sleep, "\xBB\xD6\xB8\xB4\xB3\xC9\xB9\xA6,\xC7\xEB\xD6\xD8\xC6\xF4\xBB\xFA\xC6\xF7");  // 恢复成功,请重启机器
    const std::string log = root.read(PLAT_COMMAND_LOG);
    // Each search starts where the last one matched, so the log must hold the commands in this
    // order. The empty name stands for the closing sync, which has to follow the removals.
    size_t at = 0;
    for (const char* name : {"song_txt_version_krpo.txt", "cloud_ad_ver_krpo.txt", "update_file_version.txt",
                             "newsong_txt_version_krpo.txt", ""}) {
        at = log.find(*name ? std::string("rm /mnt/vod_tolm/") + name : std::string("sync"), at);
        EXPECT_NE(at, std::string::npos) << name << "\n" << log;
    }
    // Once the restore message has had its time, the code is still judged as a password and
    // refused like another wrong entry.
    EXPECT_EQ(popup_text(screen_record()->pop_label), "\xC3\xDC\xC2\xEB\xB4\xED\xCE\xF3");  // 密码错误
    EXPECT_EQ(stack(), (std::vector<int>{1001}));
    // The restart it asks for keeps no list: no order is taken until then.
    EXPECT_TRUE(restart_ahead());
    // The flag is global; left set, it would carry into the tests that follow.
    restart_ahead_lift();
}

TEST_F(PasswordScreen, TheExitButtonLeavesSetupAndPutsThePageBack) {
    ASSERT_EQ(open_setup(), 0);
    EXPECT_NE(back()[300 * 1280 + 640], PAGE) << "the screen covers the page";
    g_paused_flag = true;  // the service panel paused the song as it opened the setup
    std::vector<int> keys;
    {
        PlayerStandIn player;
        tap(kPswdExit);
        keys = player.taken();
    }
    EXPECT_TRUE(stack().empty());
    // One key, 89, reaches the player and the paused flag drops, so the song does not stay paused
    // after setup.
    EXPECT_EQ(keys, (std::vector<int>{89}));
    EXPECT_FALSE(g_paused_flag);
    EXPECT_EQ(back()[300 * 1280 + 640], PAGE);
    EXPECT_EQ(vga_setup_flag, 0);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, page_mouse);
}

TEST_F(PasswordScreen, WithoutItsSkinTheNextReleaseLeavesSetup) {
    std::filesystem::remove(root.host("/mnt/vod_tolm/vexo/setup/chs/input_pswd.pcx"));
    // Opening reports failure, but the screen stays on the stack and takes the mouse, which is why
    // a way out is still needed.
    EXPECT_EQ(open_setup(), -1);
    EXPECT_EQ(stack(), (std::vector<int>{1001}));
    pass(640, 360, 9);
    EXPECT_EQ(stack(), (std::vector<int>{1001})) << "a press alone does nothing";
    PlayerStandIn player;
    pass(640, 360, 8);
    EXPECT_TRUE(stack().empty());
}

TEST_F(PasswordScreen, AShortSkinKeepsNoControls) {
    // The background and the exit button only: the keys are missing.
    const std::string whole = root.read("/mnt/vod_tolm/vexo/setup/chs/input_pswd.pcx");
    // The background takes four bytes a pixel plus two blocks of 16. The 300 bytes kept after it
    // end the file before the digit keys.
    const size_t background = 16 + (size_t)kPswdPanel.w * kPswdPanel.h * 4 + 16;
    root.write("/mnt/vod_tolm/vexo/setup/chs/input_pswd.pcx", whole.substr(0, background + 300));
    EXPECT_EQ(open_setup(), -1);
    // All or nothing: the background is given up too, although its bytes were complete in the
    // file.
    EXPECT_EQ(screen_record()->bg_pic.sur, nullptr);
    EXPECT_EQ(screen_record()->digit[0].hili_sur, nullptr);
}
}  // namespace
