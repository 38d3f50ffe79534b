// The ten-key login dialog: member numbers in the full-page and the pop-up form, the logged-in
// member, the log-off key, the operator password before a deletion, closing from outside and
// through the common bar, and the pad's press handling; with pictures to look at.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "strings/vexo_all_strings.h"
#include "tv_ui/setup/setup_password.h"
#include "tests/vexo_vga/3d_ui/queue/favourites_rig.h"

namespace {

class LoginDialog : public FavouritesRig {
protected:
    void SetUp() override {
        FavouritesRig::SetUp();
        root.write("/mnt/vod_tolm/password" + std::string(SN) + ".dat", "654321");
    }
    static void open(bool popup) {
        g_registration_flag_prev = popup ? 1 : 0;
        VGA_3th_Init_FavorLogin(popup ? 0 : 1);
    }
    static std::string field() { return g_VGA_Input1; }
};

TEST_F(LoginDialog, MemberNumbersFullPageAndPopup) {
    const struct {
        const char* typed;
        bool popup;
        bool logged_in;
        const char* member;
    } cases[] = {
        {"", false, false, ""},               // nothing typed, nobody logged in
        {"1234", false, false, ""},           // too short: the field says so
        {"1234", true, false, ""},
        {"12345", false, true, "12345"},      // five digits, as on the TV and the classic skin
        {"123456", false, true, "123456"},    // the favourites page opens
        {"123456", true, true, "123456"},     // logged in, the page below back
        {"123456789012", false, true, "12345678902"},  // the twelfth digit replaces the eleventh
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.popup ? " pop-up" : " full page"));
        reset_state();
        stored_favourites("123456", 1, 3);
        open(c.popup);
        ASSERT_TRUE(dialog_open());
        type(c.typed);
        EXPECT_LE(field().size(), 11u);
        key(12);
        EXPECT_EQ(g_registration_flag != 0, c.logged_in);
        EXPECT_STREQ(g_Register_Number, c.member);
        if (!c.logged_in) {
            EXPECT_TRUE(dialog_open());
            EXPECT_EQ(g_registration_flag_prev, c.popup ? 1 : 0);
            EXPECT_EQ(field(), MyLove_Msg[0]);
            // The next digit starts a new number.
            type("7");
            EXPECT_EQ(field(), "7");
        } else if (c.popup) {
            EXPECT_EQ(VEXO_CUR_PROC_MOUSE, shell_test_page);
            EXPECT_EQ(g_registration_flag_prev, 0);
            EXPECT_EQ(g_collection_song_count, 3);  // the member's list is loaded for the next addition
        } else {
            EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_Favor_Proc);
            EXPECT_EQ(VEXO_CUR_INIT_PROC, VGA_3th_Init_Favor);
            EXPECT_EQ(g_collection_song_count, std::string(c.member) == "123456" ? 3 : 0);
            if (std::string(c.member) == "123456") snapshot("favourites_page_member_123456.png");
        }
        favor_login_free();
        VGA_3th_Favor_buf_read(1);
    }
}

// A song's favourite button opens the pop-up login; the song is added once the member is in,
// and not when the login is cancelled. The touch that closed the dialog orders no tile below.
TEST_F(LoginDialog, APopUpLoginForASongAddsItOnceTheMemberIsIn) {
    use_songs({song_of(20000001, "A", "X", '1'), song_of(20000002, "B", "Y", '1'), song_of(2000003, "C", "Z", '1')});
    stored_favourites("88888", 1, 2);
    for (bool cancelled : {true, false}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "logged in");
        reset_state();
        song.list_click = 1;  // the release on the favourite button that opened the dialog
        favor_login_for_song(1);
        ASSERT_TRUE(dialog_open());
        type("88888");
        key(cancelled ? 13 : 12);
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE, shell_test_page);
        EXPECT_EQ(song.list_click, LIST_CLICK_TAKEN);
        EXPECT_EQ(favor_login_take_song(), -1);
        Vexo_VGA_Make_Collection_List("88888");
        EXPECT_EQ(g_collection_song_count, cancelled ? 2 : 3);
    }
    EXPECT_EQ(std::string(VGA_Collection_Song_List[2].SongNo, 8), "20000002");
}

TEST_F(LoginDialog, LoggedInMemberShowsGreyReopensAndLogsOff) {
    strcpy(g_Register_Number, "123456");
    g_registration_flag = 1;
    stored_favourites("123456", 1, 2);
    open(false);
    snapshot("login_member_123456.png");
    // The number in grey at (560, 236), three quarters in size.
    int grey = 0;
    for (int y = 236; y < 260; y++)
        for (int x = 560; x < 560 + 6 * 12; x++) {
            const uint32_t p = at_back(x, y);
            const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
            grey += r == g && g == b && r >= 0x60 && r <= 0xA0;
        }
    EXPECT_GT(grey, 20);
    key(12);  // OK without typing reopens the member's list
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_Favor_Proc);
    EXPECT_EQ(g_collection_song_count, 2);
    VGA_3th_Favor_buf_read(1);

    reset_state();
    strcpy(g_Register_Number, "123456");
    g_registration_flag = 1;
    open(false);
    key(11);  // log off with the field empty
    EXPECT_EQ(g_registration_flag, 0);
    key(12);
    EXPECT_TRUE(dialog_open());
    EXPECT_EQ(g_registration_flag, 0);
}

TEST_F(LoginDialog, PressOutsideAndTheBarCloseAsCancelDoes) {
    // Pop-up: the page below comes back pixel for pixel and takes the next press.
    const Rect band = {0, 60, 1280, 580};
    const std::vector<uint32_t> before = back_area(band);
    open(true);
    type("12");
    tap(20, 300);  // outside the dialog
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, shell_test_page);
    EXPECT_EQ(g_registration_flag_prev, 0);
    EXPECT_TRUE(back_area(band) == before);
    const int calls = g_page_handler_calls;
    pass(9, 20, 300);
    EXPECT_EQ(g_page_handler_calls, calls + 1);
    press_flag = false;  // the dispatcher forgets the press some passes after the release

    // The bar closes a pop-up with 0 or 1 as its cancel key: the favourites return handler
    // (never set by this flow) does not run, and the next login opens full page.
    for (int entry : {0, 1}) {
        SCOPED_TRACE(entry);
        const int backs = g_page_back_calls;
        open(true);
        VGA_3th_FavorLogin_esc(entry);
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE, shell_test_page);
        EXPECT_EQ(g_registration_flag_prev, 0);
        EXPECT_EQ(g_page_back_calls, backs);
        EXPECT_EQ(collection.login_buf[10].surface, nullptr);
    }
    VGA_3th_Init_FavorLogin(1);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, VGA_3th_Init_FavorLogin);
    EXPECT_EQ(VEXO_ESC_PROC, VGA_3th_FavorLogin_esc);
    // Full page: cancel returns through the saved handler.
    const int backs = g_page_back_calls;
    key(13);
    EXPECT_EQ(g_page_back_calls, backs + 1);
    EXPECT_EQ(collection.login_buf[10].surface, nullptr);
}

TEST_F(LoginDialog, DigitsPressedOnceSlidOffOrHeld) {
    open(false);
    const Rect k1 = collection.login_d[1];
    pass(9, k1.x + 5, k1.y + 5);
    pass(9, k1.x + 6, k1.y + 6);  // held: no more digits
    pass(8, 20, 300);             // released off the key
    EXPECT_EQ(field(), "1");
    EXPECT_TRUE(dialog_open());
    type("2");
    EXPECT_EQ(field(), "12");
    key(11);
    EXPECT_EQ(field(), "1");
}

// The password dialog over the deletion panel.
class PasswordDialog : public LoginDialog {
protected:
    void SetUp() override {
        LoginDialog::SetUp();
        use_catalogue(20, 0);  // the deletion reloads it
        VEXO_CUR_PROC_MOUSE = shell_test_page;
        VEXO_CUR_INIT_PROC = nullptr;
        VGA_3th_Del_Init_order(0);
    }
    void TearDown() override {
        if (VEXO_CUR_INIT_PROC == VGA_3th_Del_Init_order) VGA_3th_Del_Init_order(0);
        LoginDialog::TearDown();
    }
    static void open_password() {
        VGA_3th_Init_BbeLogin(1);
        ASSERT_TRUE(dialog_open());
        ASSERT_EQ(VEXO_CUR_PROC_MOUSE_bak, VGA_3th_Del_Order_Proc);
    }
};

TEST_F(PasswordDialog, WrongThenRightPasswordInBothLanguages) {
    for (char language : {'0', '2'}) {
        SCOPED_TRACE(language);
        g_SetupData.Language = language;
        g_Language_Index = language == '2' ? 2 : 0;
        Change_Message();
        open_password();
        type("6543219");  // seven digits, the first six right
        EXPECT_EQ(field(), "*******");
        key(12);
        EXPECT_TRUE(dialog_open());
        EXPECT_EQ(field(), language == '2' ? "Error" : "\xC3\xDC\xC2\xEB\xB4\xED\xCE\xF3");  // 密码错误
        EXPECT_FALSE(vol_passwd_flag);
        if (language == '2') snapshot("password_error_english.png");
        type("6");
        EXPECT_EQ(field(), "*");
        EXPECT_STREQ(g_VGA_Input_Passwd, "6");
        key(11);
        EXPECT_EQ(field(), "");
        type("654321");
        key(12);  // nothing listed: nothing to delete, the dialog closes
        EXPECT_FALSE(dialog_open());
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_Del_Order_Proc);
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE_bak, shell_test_page);
        EXPECT_TRUE(vol_passwd_flag);
        vol_passwd_flag = false;
    }
}

// A new machine: no password file, and the setup's password page never ran. The default
// password opens the deletion; a password already in memory holds over it.
TEST_F(PasswordDialog, WithoutAPasswordFileTheDefaultOrThePasswordInMemoryHolds) {
    std::filesystem::remove(root.host("/mnt/vod_tolm/password" + std::string(SN) + ".dat"));
    for (const char* in_memory : {"", "246810"}) {
        SCOPED_TRACE(in_memory);
        snprintf(Private_Password, sizeof Private_Password, "%s", in_memory);
        open_password();
        type("592018");
        key(12);
        EXPECT_EQ(vol_passwd_flag, in_memory[0] == '\0');
        if (!vol_passwd_flag) {
            type("246810");
            key(12);
            EXPECT_TRUE(vol_passwd_flag);
        }
        EXPECT_FALSE(dialog_open());
        vol_passwd_flag = false;
    }
    memset(Private_Password, 0, sizeof Private_Password);
}

TEST_F(PasswordDialog, BarAndOutsidePressCloseOnlyTheDialog) {
    open_password();
    type("65");
    VGA_3th_FavorLogin_esc(1);  // the common bar
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_Del_Order_Proc);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE_bak, shell_test_page);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, VGA_3th_Del_Init_order);
    EXPECT_EQ(collection.login_buf[10].surface, nullptr);
    open_password();
    tap(20, 300);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_Del_Order_Proc);
    EXPECT_FALSE(vol_passwd_flag);
}

}  // namespace
