// The password-change page as the remote drives it (stored password "246810"): six digits a
// field, OK moves on only with valid entries, wrong entries are refused with a message, and
// only Ok after two equal new entries stores the new password.
#include "tv_ui/setup/setup_frame.h"
#include "tv_ui/setup/setup_rig.h"

namespace {
class PasswordChangePage : public SetupRig {
protected:
    void SetUp() override {
        SetupRig::SetUp();
        ui_language('2');
        memcpy(Private_Password, "246810", 7);
        SetupPageFlag = 0;
        g_SetupFlag = 2;
        Show_TVSetupMainMenu();
        press(81);  // item 1: the password page
    }
    // Stars drawn in a field's cells (row y), counted from the first.
    static int stars(int y) {
        int n = 0;
        while (n < 7 && inked(315 + 18 * n, y, 315 + 18 * n + 16, y + 32) > 0) n++;
        return n;
    }
    // The message stood a second in its red box between the fields, the stars of the field on
    // row y (typed before OK) untouched beside it.
    static void expect_error_beside(int y) {
        ASSERT_EQ(shots().size(), 1u);
        const TvShot& shot = shots()[0];
        EXPECT_EQ(shot.ms, 1000u);
        EXPECT_GT(shot.count(254, 211, 466, 251, reddish), 0);
        EXPECT_EQ(shot.count(315, y, 640, y + 32, reddish), 0);
        int stars = 0;
        while (stars < 7 && shot.count(315 + 18 * stars, y, 315 + 18 * stars + 16, y + 32, [](uint32_t p) {
                   return p != 0 && p != kPanel;
               }) > 0)
            stars++;
        EXPECT_EQ(stars, 6);
    }
};

TEST_F(PasswordChangePage, AFieldTakesSixDigitsAndOkNeedsAllSix) {
    ASSERT_EQ(SetupPageFlag, 1);
    EXPECT_EQ(SetupIChoiceCount, 1);
    snapshot("setup_password_change.png");
    type("2468101", 0);
    EXPECT_EQ(IPass_Count, 6);
    EXPECT_EQ(std::string(IPass_NO), "246810");
    EXPECT_EQ(stars(155), 6);
    press(85);
    EXPECT_EQ(stars(155), 5);
    press(81);  // five digits: nothing
    EXPECT_EQ(SetupIChoiceCount, 1);
    EXPECT_TRUE(shots().empty());
    press(29);  // Down never moves the highlight
    EXPECT_EQ(SetupIChoiceCount, 1);
}

TEST_F(PasswordChangePage, AWrongOldPasswordEmptiesEveryField) {
    type("111111");
    expect_error_beside(155);
    EXPECT_EQ(SetupIChoiceCount, 1);
    EXPECT_EQ(IPass_Count + New_PassWordLength1 + New_PassWordLength2, 0);
    EXPECT_EQ(stars(155), 0);
    EXPECT_EQ(inked(315, 155, 640, 187), 0);
}

// The wrong-password box covers no writing of the page: every pixel the page had inked before
// OK (labels, the heading of the new entries, stars, marks) shows unchanged beside the message,
// in each UI language; the box stays inside the panel. A picture of each is kept.
TEST_F(PasswordChangePage, TheWrongPasswordMessageCoversNoOtherText) {
    ASSERT_NO_FATAL_FAILURE(traditional_fonts());
    const struct {
        char language;
        const char* picture;
    } cases[] = {{'0', "setup_password_wrong_simplified.png"},
                 {'1', "setup_password_wrong_traditional.png"},
                 {'2', "setup_password_wrong_english.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ui_language(c.language);
        Show_PasswordSetting_Menu();
        type("111111", 0);
        const uint32_t* tv = static_cast<const uint32_t*>(g_TV_surface_addr);
        const std::vector<uint32_t> page(tv, tv + 720 * 480);
        shots_clear();
        press(81);
        ASSERT_EQ(shots().size(), 1u);
        const TvShot& shot = shots()[0];
        snapshot(c.picture, shot.px.data());
        int covered = 0, boxed = 0;
        for (int y = 75; y < 415; y++)
            for (int x = 80; x < 640; x++) {
                const uint32_t was = page[(size_t)y * 720 + x];
                if (was != kPanel && was != 0 && shot.at(x, y) != was) covered++;
                boxed += shot.at(x, y) == kRed;
            }
        EXPECT_EQ(covered, 0) << "pixels of the page's writing under the message";
        EXPECT_GT(boxed, 2000) << "the red box shows";
        EXPECT_EQ(shot.count(0, 0, 80, 480, red) + shot.count(640, 0, 720, 480, red), 0) << "the box leaves the panel";
        EXPECT_GT(shot.count(80, 211, 640, 251, whitish), 0) << "the message's writing";
    }
}

TEST_F(PasswordChangePage, DifferentNewEntriesAreRefusedAndUpKeepsTheEntries) {
    type("246810");
    type("135790");
    EXPECT_EQ(SetupIChoiceCount, 3);
    press(68);  // Up to item 2: the entries stay
    EXPECT_EQ(SetupIChoiceCount, 2);
    EXPECT_EQ(New_PassWordLength1, 6);
    press(29);
    EXPECT_EQ(SetupIChoiceCount, 2);
    press(81);  // again item 3 without retyping
    EXPECT_EQ(SetupIChoiceCount, 3);
    type("135791");
    expect_error_beside(305);
    EXPECT_EQ(SetupIChoiceCount, 2);
    EXPECT_EQ(New_PassWordLength1 + New_PassWordLength2, 0);
    EXPECT_EQ(IPass_Count, 6);
    EXPECT_EQ(stars(255) + stars(305), 0);
    EXPECT_EQ(stars(155), 6);
}

TEST_F(PasswordChangePage, OkStoresTheNewPasswordAndCancelStoresNothing) {
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "Ok" : "Cancel");
        if (SetupPageFlag != 1) press(81);
        type("246810");
        type("135790");
        type("135790");
        ASSERT_EQ(SetupIChoiceCount, 4);  // on Cancel
        if (save) press(72);
        EXPECT_EQ(SetupIChoiceCount, save ? 5 : 4);
        shots_clear();
        press(81);
        EXPECT_EQ(SetupPageFlag, 0);
        EXPECT_EQ(links.root.read(kPasswordFile), save ? "135790" : "246810");
        EXPECT_EQ(New_PassWordLength1 + New_PassWordLength2, 0);
    }
    // The next entry takes only the new password.
    g_SetupFlag = 0;
    open_password_page();
    type("246810");
    EXPECT_EQ(g_SetupFlag, 1);
    type("135790");
    EXPECT_EQ(g_SetupFlag, 2);
}
}  // namespace
