// Closing the password-change page: the new password is stored only when the old one is right
// and both entries are the same six digits; Cancel stores nothing. And the touch setup's
// clearing of the cloud version records.
#include "core/log/vexo_debug.h"
#include "core/settings/settings_store.h"
#include "strings/setting_unsaved_strings.h"
#include "support/full_data_disk.h"
#include "platform/host/plat_cmdserver.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_rig.h"

namespace {
using PasswordChange = SetupRig;

// The result's red bar in the hint bar's place (80,415)-(640,463), with its text, hiding none of
// the page's rows: the second entry's label ("第一遍") shows beside it, and no row of the hint
// shows above or below it; after its second the bar is gone.
void expect_result_bar(const TvShot& shot) {
    EXPECT_EQ(shot.ms, 1000u);
    EXPECT_EQ(shot.at(82, 415), kRed);
    EXPECT_EQ(shot.at(637, 462), kRed);
    EXPECT_GT(shot.count(90, 416, 630, 462, whitish), 100);
    EXPECT_EQ(shot.count(80, 413, 640, 466, [](uint32_t p) { return p == SETUP_BLUE || yellow(p); }), 0)
        << "a sliver of the hint bar shows beside the result";
    EXPECT_EQ(shot.count(80, 463, 640, 480, red), 0) << "the bar reaches below the hint's place";
    EXPECT_NE(shot.at(82, 247), kRed);
    EXPECT_GT(shot.count(195, 255, 300, 287, whitish), 50) << "the first entry's row shows";
    EXPECT_NE(static_cast<const uint32_t*>(g_TV_surface_addr)[419 * 720 + 82], kRed) << "the bar stays no longer";
}

// The page as the operator left it: the old password and the two new entries.
void fill_page(const char* old, const char* first, const char* second) {
    setup_hint(Add_Song_Viedo_Message[0]);  // as the setup menu leaves it under the page
    Show_PasswordSetting_Menu();
    snprintf(IPass_NO, sizeof IPass_NO, "%s", old);
    IPass_Count = (int)strlen(IPass_NO);
    snprintf(New_PassWord1, sizeof New_PassWord1, "%s", first);
    New_PassWordLength1 = (int)strlen(New_PassWord1);
    snprintf(New_PassWord2, sizeof New_PassWord2, "%s", second);
    New_PassWordLength2 = (int)strlen(New_PassWord2);
}

TEST_F(PasswordChange, OkStoresOnlyARightOldPasswordAndTwoEqualSixDigitEntries) {
    enum Shown { Stored, Refused, TooShort };
    const struct {
        const char *old, *first, *second;
        Shown shown;
    } cases[] = {
        {"111111", "135790", "135790", Refused},
        {"246810", "13579", "13579", TooShort},
        {"246810", "135790", "135791", Refused},
        {"246810", "135790", "135790", Stored},  // last: the new password is tried below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.old) + " " + c.first + " " + c.second);
        links.root.write(kPasswordFile, "246810");
        memcpy(Private_Password, "246810", 7);
        shots_clear();
        fill_page(c.old, c.first, c.second);
        CaptureFd out(1);
        Save_Password();
        fflush(stdout);
        const bool refused = out.finish().find("change password fail !!!") != std::string::npos;
        EXPECT_EQ(refused, c.shown == Refused);
        EXPECT_EQ(links.root.read(kPasswordFile), c.shown == Stored ? "135790" : "246810");
        EXPECT_EQ(std::string(Private_Password), c.shown == Stored ? "135790" : "246810");
        ASSERT_EQ(shots().size(), 1u);
        const TvShot& message = shots()[0];
        EXPECT_EQ(message.ms, 1000u);
        // Stored and refused: the red bar below the page with the text; too short: red text at
        // y 175 and no bar.
        const bool bar = c.shown != TooShort;
        if (bar) expect_result_bar(message);
        EXPECT_EQ(message.at(82, 415) == kRed, bar);
        EXPECT_EQ(message.count(80, 175, 640, 223, reddish) > 0, !bar);
        if (c.shown == Stored) snapshot("password_change_stored.png", message.px.data());
        if (c.shown == TooShort) snapshot("password_change_too_short.png", message.px.data());
        // Then the main menu, or the page again with its fields empty.
        EXPECT_EQ(SetupPageFlag, c.shown == Stored ? 0 : 1);
        EXPECT_EQ(New_PassWordLength1 + New_PassWordLength2, 0);
        EXPECT_EQ(std::string(New_PassWord1) + New_PassWord2, "");
    }
    // The new password opens the setup next time, the old one no longer.
    const struct {
        const char* entry;
        int flag;
    } next_time[] = {{"246810", 1}, {"135790", 2}};
    for (const auto& n : next_time) {
        reset_keys_state();
        press(71);
        type(n.entry);
        EXPECT_EQ(g_SetupFlag, n.flag) << n.entry;
    }
}

TEST_F(PasswordChange, CancelClearsTheFieldsAndStoresNothing) {
    fill_page("246810", "135790", "135790");
    Cancel_Password();
    EXPECT_EQ(SetupPageFlag, 0);
    EXPECT_EQ(std::string(IPass_NO) + New_PassWord1 + New_PassWord2, "");
    EXPECT_EQ(IPass_Count + New_PassWordLength1 + New_PassWordLength2, 0);
    EXPECT_EQ(links.root.read(kPasswordFile), "246810");
    EXPECT_TRUE(shots().empty());
}

// A change that cannot be written keeps the old password in force and says why on the red bar:
// the data disk is full, or the write failed; then the page again, its fields empty.
TEST_F(PasswordChange, AChangeThatCannotBeStoredSaysSoAndKeepsTheOldPassword) {
    ASSERT_NO_FATAL_FAILURE(traditional_fonts());
    const struct {
        const char* name;
        bool disk_full;
        int row;  // of setting_unsaved_msg
        char language;
        const char* picture;
    } cases[] = {{"disk full", true, 0, '0', "password_change_disk_full.png"},
                 {"write failed", false, 1, '0', nullptr},
                 {"disk full, traditional", true, 0, '1', "password_change_disk_full_traditional.png"},
                 {"disk full, English", true, 0, '2', "password_change_disk_full_english.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui_language(c.language);
        memcpy(Private_Password, "246810", 7);
        links.root.write(kPasswordFile, "246810");
        fill_page("246810", "135790", "135790");
        shots_clear();
        {
            FullDataDisk disk(c.disk_full);
            EXPECT_STREQ(setting_unsaved_text(), setting_unsaved_msg[c.row]);
            CaptureFd err(2);
            Save_Password();
            EXPECT_NE(err.finish().find("creat new password file fail !!!\n"), std::string::npos);
        }
        EXPECT_EQ(std::string(Private_Password), "246810");
        EXPECT_EQ(links.root.read(kPasswordFile), "246810");
        ASSERT_EQ(shots().size(), 1u);
        const TvShot& message = shots()[0];
        expect_result_bar(message);
        if (c.picture != nullptr) snapshot(c.picture, message.px.data());
        EXPECT_EQ(SetupPageFlag, 1);
        EXPECT_EQ(New_PassWordLength1 + New_PassWordLength2, 0);
    }
}

TEST_F(PasswordChange, RestoreRemovesTheCloudVersionRecordsInOrderThenSyncs) {
    const char* records[] = {"song_txt_version_krpo.txt", "cloud_ad_ver_krpo.txt", "update_file_version.txt",
                             "newsong_txt_version_krpo.txt"};
    for (const char* name : {records[0], records[2]}) links.root.write(std::string("/mnt/vod_tolm/") + name, "v");
    ASSERT_EQ(plat_cmdserver_start(), 0);
    ASSERT_GE(init_command_msg(), 0);
    restore_sys_setting();
    plat_cmdserver_stop();
    command_msg_id = -1;
    const std::string log = links.root.read(PLAT_COMMAND_LOG);
    size_t at = 0;
    for (const char* name : records) {
        at = log.find(std::string("rm /mnt/vod_tolm/") + name, at);
        EXPECT_NE(at, std::string::npos) << name << "\n" << log;
        EXPECT_FALSE(links.root.exists(std::string("/mnt/vod_tolm/") + name));
    }
    EXPECT_NE(log.find("sync", at), std::string::npos) << log;
}
}  // namespace
