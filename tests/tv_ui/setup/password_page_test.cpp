// The setup-password page: six digits echoed as stars, the stored password or the reset code of
// the key number on show opens the setup menu, a wrong entry is refused for a second, and Back
// leaves the page with the paused song going on.
#include <sys/stat.h>

#include "core/setup.h"
#include "playback/next_song.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/setup/setup_rig.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr uint8_t OK = 81, DEL = 85, BACK = 64;

class PasswordPage : public SetupRig {
protected:
    // Stars are 24 pixels apart from x 262, the six of them inside the red frame of the field.
    static int stars_shown() {
        int n = 0;
        while (n < 6 && inked(262 + 24 * n, 218, 262 + 24 * (n + 1), 261) > 0) n++;
        return n;
    }
};

TEST_F(PasswordPage, DigitsAndDeleteEditTheEntryAndItsStars) {
    const struct {
        const char* name;
        std::vector<uint8_t> keys;
        const char* entry;
    } cases[] = {
        {"OK with five digits does nothing", {'1', '2', '3', '4', '5', OK}, "12345"},
        {"a seventh digit is ignored", {'1', '2', '3', '4', '5', '6', '7'}, "123456"},
        {"delete with none typed does nothing", {DEL}, ""},
        {"delete after three leaves two", {'1', '2', '3', DEL}, "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_keys_state();
        open_password_page();
        for (uint8_t key : c.keys) press(key);
        EXPECT_EQ(g_SetupFlag, 1);
        EXPECT_STREQ(IPass_NO, c.entry);
        EXPECT_EQ(IPass_Count, (int)strlen(c.entry));
        EXPECT_EQ(stars_shown(), (int)strlen(c.entry));
        EXPECT_TRUE(shots().empty());
    }
    snapshot("setup_password_two_stars.png");
}

TEST_F(PasswordPage, AWrongEntryIsRefusedForASecondAndTheFieldEmptied) {
    const struct {
        char language;
        int width;  // of the message: 16 pixels a byte
    } cases[] = {{'0', 16 * 8}, {'2', 16 * 5}};  // "密码错误", "Error"
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        reset_keys_state();
        ui_language(c.language);
        open_password_page();
        const std::string code = reset_code();
        type("111111");
        ASSERT_EQ(shots().size(), 1u);
        const TvShot& message = shots()[0];
        EXPECT_EQ(message.ms, 1000u);
        EXPECT_GT(message.count(312, 270, 312 + c.width, 302, reddish), 0);
        EXPECT_EQ(message.count(312 + c.width, 270, 312 + c.width + 40, 302, reddish), 0);
        if (c.language == '0') snapshot("setup_password_wrong.png", message.px.data());
        EXPECT_EQ(stars_shown(), 0);
        EXPECT_EQ(inked(312, 270, 312 + c.width, 302), 0);
        EXPECT_EQ(std::string(IPass_NO, sizeof IPass_NO), std::string(sizeof IPass_NO, '\0'));
        EXPECT_EQ(IPass_Count, 0);
        EXPECT_EQ(g_SetupFlag, 1);
        EXPECT_EQ(reset_code(), code);  // the key number stays
        EXPECT_EQ(links.root.read(kPasswordFile), "246810");
        shots_clear();
    }
}

TEST_F(PasswordPage, TheStoredPasswordOpensTheSetupMenu) {
    links.root.write("/mnt/vod_tolm/volume123456789.txt", "055");
    open_password_page();
    type("246810");
    EXPECT_EQ(g_SetupFlag, 2);
    EXPECT_EQ(SetupPageFlag, 0);
    EXPECT_EQ(g_SystemVolume, 55);
    EXPECT_EQ(links.root.read(kPasswordFile), "246810");
    // The main menu: black around the panel, the title and four items drawn.
    EXPECT_EQ(px(40, 40), 0xFF000000u);
    EXPECT_EQ(px(85, 400), kPanel);
    EXPECT_GT(inked(80, 85, 640, 133), 0);
    EXPECT_GT(inked(140, 140 + 3 * 55, 400, 140 + 3 * 55 + 48), 0);
    snapshot("setup_main_menu.png");
}

// The reset code puts the default password back, also when it equals the stored password; the
// old password no longer opens the setup.
TEST_F(PasswordPage, TheResetCodePutsTheDefaultPasswordBack) {
    for (bool stored_is_code : {false, true}) {
        SCOPED_TRACE(stored_is_code);
        reset_keys_state();
        Cal_RKey(37);
        const std::string old = stored_is_code ? reset_code() : "246810";
        links.root.write(kPasswordFile, old);
        open_password_page();
        type(reset_code());
        EXPECT_EQ(g_SetupFlag, 2);
        EXPECT_EQ(links.root.read(kPasswordFile), std::string(Password));
        // The page says for a second that the default password is back, under the field.
        ASSERT_GE(shots().size(), 1u);
        EXPECT_EQ(shots()[0].ms, 1000u);
        EXPECT_GT(shots()[0].count(312, 270, 312 + 16 * 14, 302, reddish), 0);
        if (!stored_is_code) snapshot("setup_password_reset.png", shots()[0].px.data());
        shots_clear();
        struct stat st {};
        ASSERT_EQ(stat(links.root.host(kPasswordFile).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);

        reset_keys_state();
        // The page drawn again shows another key number (the drawn one is random: fixed here).
        press(71);
        Cal_RKey(38);
        type(old);
        EXPECT_EQ(g_SetupFlag, old == Password ? 2 : 1);
    }
}

// The notice that the default password is back, in each UI language: whole inside the page's
// panel, over none of the page's writing (the key number, its prompt, the stars typed).
TEST_F(PasswordPage, TheResetNoticeCoversNoOtherTextInEachLanguage) {
    ASSERT_NO_FATAL_FAILURE(traditional_fonts());
    for (const char language : {'0', '1', '2'}) {
        SCOPED_TRACE(language);
        ui_language(language);
        reset_keys_state();
        links.root.write(kPasswordFile, "246810");
        open_password_page();
        type(reset_code(), 0);
        const uint32_t* tv = static_cast<const uint32_t*>(g_TV_surface_addr);
        const std::vector<uint32_t> page(tv, tv + 720 * 480);
        shots_clear();
        press(OK);
        ASSERT_GE(shots().size(), 1u);
        const TvShot& shot = shots()[0];
        snapshot((std::string("setup_password_reset_") + language + ".png").c_str(), shot.px.data());
        int covered = 0, notice = 0, outside = 0;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 720; x++) {
                const uint32_t was = page[(size_t)y * 720 + x], now = shot.at(x, y);
                if (was != kPanel && was != 0 && now != was) covered++;
                if (now == was || !reddish(now)) continue;
                notice++;
                outside += x < 80 || x >= 640 || y < 75 || y >= 415;
            }
        EXPECT_EQ(covered, 0) << "pixels of the page's writing under the notice";
        EXPECT_GT(notice, 100) << "the notice shows";
        EXPECT_EQ(outside, 0) << "the notice leaves the panel";
    }
}

// A password file that cannot be written keeps the setup shut on a reset and the entry as typed.
TEST_F(PasswordPage, AResetThatCannotBeStoredKeepsTheMenuShut) {
    open_password_page();
    // A directory in the file's place: the new file cannot take its name.
    std::filesystem::remove(links.root.host(kPasswordFile));
    links.root.write(kPasswordFile + "/in_the_way", "");
    CaptureFd err(2);
    type(reset_code());
    EXPECT_NE(err.finish().find("creat new password file fail !!!\n"), std::string::npos);
    EXPECT_EQ(g_SetupFlag, 1);
    EXPECT_EQ(std::string(IPass_NO), reset_code());
    EXPECT_EQ(std::string(Private_Password, 6), std::string(Password));
}

TEST_F(PasswordPage, BackResumesThePausedSongUnlessThePlayerHandsOver) {
    for (char status : {1, 0}) {
        SCOPED_TRACE((int)status);
        reset_keys_state();
        open_password_page();
        // The player took the setup key's pause: nothing is left posted for the stand-in.
        g_ir_key_received = 0;
        g_paused_flag = true;
        g_song_play_status = status;
        g_WaitForTouchScreenData = 1;
        g_Marquee_Mode = 1;
        PlayerStandIn player;
        press(BACK);
        EXPECT_EQ(g_SetupFlag, 0);
        EXPECT_EQ(px(100, 400), 0u);
        EXPECT_EQ(player.taken(), status == 1 ? std::vector<int>{} : std::vector<int>{89});
        EXPECT_EQ(g_WaitForTouchScreenData, 0u);
        EXPECT_EQ(g_Marquee_Flag.load(), MARQUEE_RUNNING);
        Stop_Marquee();
    }
    g_paused_flag = false;
    g_Marquee_Mode = 0;
}
}  // namespace
