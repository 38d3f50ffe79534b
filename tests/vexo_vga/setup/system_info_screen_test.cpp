// The system information screen: the service key and its reset code, the identity labels, the
// update button's four answers, the update dialog, and the way on to the setup home.
#include "core/boot/vexo_flash.h"
#include "core/settings/side_settings.h"
#include "core/vexo_main.h"
#include "core/vexo_uart.h"
#include "library/disc.h"
#include "net/cloud/version_ask.h"
#include "net/ftp_server.h"
#include "platform/host/plat_clock.h"
#include "tv_ui/setup/reset_code.h"
#include "tv_ui/setup/setup_password.h"
#include "setup_rig.h"

namespace {
using namespace setup_layout;

// Fixture that pins the machine's identity globals so each label has a known text, and starts with
// the cloud link up. The helpers only work in order: open_info first, then ask_update or info().
class SystemInfo : public SetupRig {
protected:
    void SetUp() override {
        SetupRig::SetUp();
        // Both versions are globals that outlive a test, so they start out empty here, and a test
        // that wants them filled copies its own in.
        HDD_VER[0] = BCM_Driver_VER[0] = '\0';
        memcpy(PIC_NAME, "ABCD", 4);
        g_PICMajorVersion = 1;
        g_PICMinorVersion = 2;
        strcpy(KernelVersion, "2.6.37");
        // With the link up a tap on the update button puts a question to the cloud; in the other
        // link states tested below the button answers at once with a message.
        Cloud_Server_Link_Flag = CONNECT_SERVER_SUCCESS;
    }
    // Confirming an update changes the download type, and several cases change the link, so both
    // globals are put back before the rig pops whatever screens are left.
    void TearDown() override {
        Ftp_Download_Type_Flag = CLOUD_DOWN_SONG;
        Cloud_Server_Link_Flag = DOMAIN_RESOLVE_ERROR;
        SetupRig::TearDown();
    }
    // Casts the top screen's record without checking its id, so it holds only while 1002 is on
    // top; with dialog 1017 over it the record would be read as the wrong type.
    static setup_system_info_stru* info() { return top<setup_system_info_stru>(); }
    // The update button, and the cloud thread's answer to its question (when given) at the next pass.
    static void ask_update(std::optional<CloudVersionAnswer> answer = CLOUD_VERSION_HEARD) {
        tap(kInfoUpdate);
        if (!answer) return;
        // The answer names the question now open. It only reaches the page on the next pass, here
        // one without a press.
        cloud_version_answered(cloud_version_question(), *answer);
        pass(0, 0, 0);
    }
    // A failed ASSERT in here leaves only this helper, not the calling test, which then goes on
    // with whatever is on the stack.
    void open_info() {
        ASSERT_EQ(open_setup(), 0);
        to_system_info();
        ASSERT_EQ(stack(), (std::vector<int>{1002}));
    }
    // The code follows from the service key, the serial number and the key shown, so the expected
    // value is worked out by the same function. The buffer holds at most six characters and the
    // terminator.
    static std::string code_for(int key) {
        char out[7];
        reset_code_compute(reset_code_service_key(), SN, key, out);
        return out;
    }
    void write_version(const char* server, uint32_t download_index, int update_flag) {
        update_file_version_stru v{};
        strcpy(v.server_version, server);
        strcpy(v.down_version, server);
        v.file_count = 1;
        v.update_flag = update_flag;
        v.download_index = download_index;
        ASSERT_EQ(create_update_version_file(&v), 0);
    }
};

TEST_F(SystemInfo, TheServiceKeyShowsTwoCharactersAndSetsItsResetCode) {
    for (int key : {7, 42}) {
        SCOPED_TRACE(key);
        // The key is drawn while the screen opens, so the random value has to be fixed before
        // that: 7 is padded to "Key: 7", 42 fills both places.
        fix_random((uint32_t)key);
        open_info();
        EXPECT_EQ(text_of(info()->key_label), key == 7 ? "Key: 7" : "Key:42");
        EXPECT_EQ(std::string(Rpwd), code_for(key));
        // open_info expects 1002 alone on the stack, so the screen goes before the next round.
        screen_pop1(nullptr);
    }
}

TEST_F(SystemInfo, TheLabelsShowTheMachine) {
    struct Case {
        const char* name;
        signed char no_drive;
        const char* hdd;
        const char* driver;
        bool lx58;
        std::vector<std::string> labels;  // version, disk, driver, serial, panel, kernel
    };
    const Case cases[] = {
        {"no optical drive, nothing read", 1, "", "", false,
         {"ZQ-F47.122", "HD:???", "Driver:???", "S/N:123456789", "PIC:ABCD-1.2", "Kernel:2.6.37"}},
        {"with a drive, the LX58 marker", 0, "H2024.01", "BCM7231.12", true,
         {"KARVEN.129", "HD:H2024.01", "BCM7231.12", "S/N:123456789", "PIC:ABCD-1.2 LX58", "Kernel:2.6.37"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_N_Cdrom = c.no_drive;
        strcpy(HDD_VER, c.hdd);
        strcpy(BCM_Driver_VER, c.driver);
        // Nothing in the loop removes the marker file again, so the case that needs it has to stay
        // last.
        if (c.lx58) root.write("/tmp/lx58", "");
        open_info();
        setup_system_info_stru* s = info();
        // The order must match the labels column of the table. Comparing all six at once prints
        // the whole set when one differs.
        EXPECT_EQ((std::vector<std::string>{text_of(s->ver_label), text_of(s->hdd_ver_label),
                                            text_of(s->bcm_ver_label), text_of(s->SN_label),
                                            text_of(s->pic_ver_label), text_of(s->kernel_ver_label)}),
                  c.labels);
        screen_pop1(nullptr);
    }
}

TEST_F(SystemInfo, TheUpdateButtonAnswersByTheUpdateRecord) {
    struct Case {
        const char* name;
        const char* server;  // null: no record
        uint32_t download_index;
        int update_flag;
        const char* message;  // null: a screen is pushed
        std::vector<int> stack;
    };
    // The own version ends the matter whatever the index. For a newer one, index 2 with the flag
    // set means downloaded, while index 1 leads to dialog 1017 with flag 0 and to screen 1018 with
    // flag 1.
    const Case cases[] = {
        {"no record", nullptr, 0, 0, msg[40], {1002}},
        {"the own version", "ZQ-F47.122", 1, 0, msg[40], {1002}},
        {"downloaded", "ZQ-F47.130", 2, 1, msg[41], {1002}},
        {"not yet wanted: asked first", "ZQ-F47.130", 1, 0, nullptr, {1002, 1017}},
        {"wanted: the online screen", "ZQ-F47.130", 1, 1, nullptr, {1002, 1018}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record outlives a round, so each starts without one; removing a file that is not
        // there is no error.
        std::filesystem::remove(root.host("/mnt/vod_tolm/update_file_version.txt"));
        if (c.server != nullptr) write_version(c.server, c.download_index, c.update_flag);
        open_info();
        tap(kInfoUpdate);
        EXPECT_EQ(popup_text(info()->pop_label), setup_umsg[47]) << "the cloud is asked first";
        cloud_version_answered(cloud_version_question(), CLOUD_VERSION_HEARD);
        pass(0, 0, 0);
        EXPECT_EQ(stack(), c.stack);
        if (c.message != nullptr) {
            EXPECT_EQ(popup_text(info()->pop_label), c.message);
        }
        while (cur_screen_ptr != nullptr) screen_pop1(nullptr);
    }
}

// The record says what the cloud announced at start; the button asks the cloud again, and the
// page serves taps meanwhile.
TEST_F(SystemInfo, TheUpdateButtonAsksTheCloudAgain) {
    write_version("ZQ-F47.122", 1, 0);  // heard at start: nothing newer
    open_info();
    const unsigned before = cloud_version_question();
    tap(kInfoUpdate);
    EXPECT_NE(cloud_version_question(), before) << "a question for the cloud thread";
    EXPECT_TRUE(cloud_version_pending());
    tap(kInfoUpdate);  // asked once
    // The number goes up by one for each question put; the second tap came while the first was
    // pending and added none.
    EXPECT_EQ(cloud_version_question(), before + 1);
    pass(0, 0, 0);
    EXPECT_EQ(popup_text(info()->pop_label), setup_umsg[47]);
    EXPECT_EQ(stack(), (std::vector<int>{1002}));
    // The cloud thread hears a newer release and stores it.
    write_version("ZQ-F47.130", 1, 0);
    // The record is stored before the answer is given, because the page decides from the record on
    // the pass that takes the answer.
    cloud_version_answered(cloud_version_question(), CLOUD_VERSION_HEARD);
    pass(0, 0, 0);
    EXPECT_EQ(stack(), (std::vector<int>{1002, 1017}));
}

// Without the cloud's answer the page says the cloud could not be reached, never "newest".
TEST_F(SystemInfo, TheUpdateButtonSaysWhenTheCloudCannotBeAsked) {
    struct Case {
        const char* name;
        char link;
        std::optional<CloudVersionAnswer> answer;  // none: no answer comes
        const char* message;
    };
    // The first three link states give their message on the tap itself; the last three have the
    // link up and put a question first.
    const Case cases[] = {
        {"not logged in", CONNECT_SERVER_FAILED, std::nullopt, msg[48]},
        {"the login refused", MACHINE_NOT_REGISTERED, std::nullopt, msg[48]},
        {"no disk room for the update", DISK_NO_SPACE, std::nullopt, msg[49]},
        {"the request failed", CONNECT_SERVER_SUCCESS, CLOUD_VERSION_UNREACHABLE, msg[48]},
        {"no answer in time", CONNECT_SERVER_SUCCESS, std::nullopt, msg[48]},
        {"heard but not stored", CONNECT_SERVER_SUCCESS, CLOUD_VERSION_NOT_STORED, msg[50]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A heard answer with this record would give msg[40], so a failure message shows that the
        // page did not fall back on the record.
        write_version("ZQ-F47.122", 1, 0);
        Cloud_Server_Link_Flag = c.link;
        open_info();
        ask_update(c.answer);
        if (!c.answer && c.link == CONNECT_SERVER_SUCCESS) {
            pass(0, 0, 0);
            EXPECT_EQ(popup_text(info()->pop_label), setup_umsg[47]) << "still asking";
            // 10001 ms is 10,001,000 microseconds, and the next pass finds the wait over; the pass
            // before it, with no time gone, still shows the question.
            plat_clock_advance_us(10001ull * 1000);
            pass(0, 0, 0);
        }
        EXPECT_EQ(popup_text(info()->pop_label), c.message);
        EXPECT_EQ(stack(), (std::vector<int>{1002}));
        // A late answer changes nothing.
        cloud_version_answered(cloud_version_question(), CLOUD_VERSION_HEARD);
        pass(0, 0, 0);
        EXPECT_EQ(popup_text(info()->pop_label), c.message);
        while (cur_screen_ptr != nullptr) screen_pop1(nullptr);
    }
}

TEST_F(SystemInfo, TheUpdateDialogStartsTheUpdateOrGoesBackWithANewKey) {
    const uint32_t keys[] = {7, 42};
    // Confirm: the update is wanted and the cloud thread takes it next.
    write_version("ZQ-F47.130", 1, 0);
    open_info();
    ask_update();
    ASSERT_EQ(stack(), (std::vector<int>{1002, 1017}));
    // Confirming sets the flag in the stored record, keeps its server version, and puts 1018 in
    // the dialog's place.
    tap(kUpdateConfirm);
    EXPECT_EQ(stack(), (std::vector<int>{1002, 1018}));
    update_file_version_stru v{};
    ASSERT_EQ(read_update_version_file(&v), 0);
    EXPECT_EQ(v.update_flag, 1);
    EXPECT_STREQ(v.server_version, "ZQ-F47.130");
    EXPECT_EQ(Ftp_Download_Type_Flag.load(), 3);
    while (cur_screen_ptr != nullptr) screen_pop1(nullptr);
    // Cancel: back to the information with a new key.
    write_version("ZQ-F47.130", 1, 0);
    // Two values are queued: opening the screen draws 7, and coming back from the dialog draws 42,
    // which also changes the reset code.
    plat_random_fix(keys, 2);
    open_info();
    EXPECT_EQ(text_of(info()->key_label), "Key: 7");
    ask_update();
    tap(kUpdateCancel);
    EXPECT_EQ(stack(), (std::vector<int>{1002}));
    EXPECT_EQ(text_of(info()->key_label), "Key:42");
    EXPECT_EQ(std::string(Rpwd), code_for(42));
    ASSERT_EQ(read_update_version_file(&v), 0);
    EXPECT_EQ(v.update_flag, 0);
}

TEST_F(SystemInfo, ConfirmOpensTheSetupHomeOnTheSystemSettings) {
    open_info();
    tap(kInfoConfirm);
    // The home takes the information screen's place instead of lying over it, so 1002 is no longer
    // on the stack.
    EXPECT_EQ(stack(), (std::vector<int>{1000}));
    EXPECT_EQ(top<setup_home_stru>()->cur_sub_page, VGA_SETUP_SUB_SYS_SETUP);
}

TEST_F(SystemInfo, WithoutARecordConfirmingTheUpdateMakesOne) {
    // Called directly, with no screen open: the new record names the own version, starts at index
    // 1 and has every bit of file_size set.
    ASSERT_TRUE(set_update_flag(1));
    update_file_version_stru v{};
    ASSERT_EQ(read_update_version_file(&v), 0);
    EXPECT_EQ(v.update_flag, 1);
    EXPECT_STREQ(v.server_version, "ZQ-F47.122");
    EXPECT_EQ(v.download_index, 1u);
    EXPECT_EQ(v.file_size, ~0ull);
}
}  // namespace
