// The machine information screen with its drive worker, and the TV output screen.
#include <cstddef>

#include "net/ftp_server.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_mount.h"
#include "setup_rig.h"
#include "support/wait_real.h"
#include "tools/skin_system_layout.h"
#include "vexo_vga/setup/machine_info_screen.h"

namespace {
using namespace system_layout;

// The mount table is given bytes, so 1500 goes in as 1,572,864,000 and must come back on the
// screen as "1500 MB".
constexpr unsigned long long MB = 1ull << 20;

// A test first builds the drives, then taps its way from the setup home to a screen. The free
// space comes from a worker thread, so its labels are waited for, while the song total is expected
// after one pass.
class MachineInfo : public CatalogueSetupRig {
protected:
    void SetUp() override {
        CatalogueSetupRig::SetUp();
        hard_msg.SongAll = 1234;
        g_MountCount = 1;
        ASSERT_EQ(open_setup(), 0);
        to_setup_home();
    }
    // The space figures and the song total outlive the fixture, so they are put back after the rig
    // is torn down, or the next test would start with them.
    void TearDown() override {
        CatalogueSetupRig::TearDown();
        plat_mount_clear_space();
        hard_msg.SongAll = 0;
    }
    // Drives 1..count in the count file and the mount table, each with its free space.
    void drives(const std::vector<unsigned long long>& free_mb) {
        for (size_t i = 0; i < free_mb.size(); i++) {
            char dir[24];
            snprintf(dir, sizeof dir, "/mnt/net%d", (int)i + 1);
            plat_mkdir(dir);
            // A second call with a longer list must not add a row twice: after {1500, 0}, the list
            // {1500, 0, 300} adds just /dev/sdc1 and sets the space of all three again.
            if (!mounted_[i]) plat_mount_table_add(("/dev/sd" + std::string(1, (char)('a' + i)) + "1").c_str(), dir, "vfat", "rw");
            mounted_[i] = true;
            plat_mount_set_space(dir, free_mb[i] * MB, 4000 * MB);
        }
        // Written last, so the count names a drive only once its mount row and its space exist;
        // the worker may be measuring meanwhile.
        root.write("/tmp/mount_count", std::to_string(free_mb.size()));
    }
    static setup_machine_stru* screen() { return top<setup_machine_stru>(); }
    // Passes of the main loop until drive i shows text (the worker measures every 2 s).
    static bool shows(int i, const std::string& text) {
        // The worker runs in real time, so the condition is polled, and each poll runs a pass
        // without a press to bring a finished measurement to the label. The limit leaves room for
        // several measurements.
        return wait_real(
            [&] {
                pass(5, 5, 0);
                return text_of(screen()->disk_free[i]) == text;
            },
            10000);
    }
    // One flag for each of the four drive labels. drives() indexes this without a check, so its
    // list may hold four entries at most.
    bool mounted_[4] = {};
};

TEST_F(MachineInfo, TheDrivesShowTheirFreeSpaceOrNoDevice) {
    // Drive 2 is present but full, which must read differently from drives 3 and 4, which are
    // absent.
    drives({1500, 0});
    tap(sub_button(2));
    ASSERT_EQ(stack(), (std::vector<int>{1000, 1003}));
    EXPECT_EQ(text_of(screen()->total_song), std::string("1234 ") + msg[36]);
    for (int i = 0; i < 4; i++) EXPECT_EQ(text_of(screen()->disk_free[i]), setup_umsg[47]) << "before a measurement";
    EXPECT_TRUE(shows(0, "1500 MB"));
    EXPECT_TRUE(shows(1, "0 MB")) << "0 MB free is a measurement like any other";
    EXPECT_TRUE(shows(2, setup_umsg[41]));
    EXPECT_TRUE(shows(3, setup_umsg[41]));
    snapshot("machine_info.png");
    // A third drive comes: its free space after the next measurement.
    drives({1500, 0, 300});
    EXPECT_TRUE(shows(2, "300 MB"));
    // The total does not come from the worker, so a single pass is enough to show the change.
    hard_msg.SongAll = 1300;
    pass(5, 5, 0);
    EXPECT_EQ(text_of(screen()->total_song), std::string("1300 ") + msg[36]);
}

TEST_F(MachineInfo, EveryWayOutStopsTheWorkerBeforeTheRecordGoes) {
    drives({1500});
    struct Case {
        const char* name;
        Area button;
        std::vector<int> stack;
    };
    // Back and the tab leave the home on the stack, while exit empties it. The reopening at the
    // top of the loop lets a case follow one that emptied the stack, whatever the order of the
    // table.
    const Case cases[] = {{"back", kBack, {1000}},
                          {"tab", setup_layout::tab_option(2), {1000}},
                          {"exit", setup_layout::kTabExit, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (stack().empty()) {
            ASSERT_EQ(open_setup(), 0);
            to_setup_home();
        }
        // The tab case leaves the home on another tab, where the system tab's buttons are not
        // shown; after back the right tab is still there.
        if (top<setup_home_stru>()->cur_sub_page != VGA_SETUP_SUB_SYS_SETUP) tap(setup_layout::tab_option(1));
        tap(sub_button(2));
        ASSERT_EQ(stack(), (std::vector<int>{1000, 1003}));
        // A shown measurement proves that the worker has started. Without it the check after the
        // tap could pass on a worker that never ran.
        ASSERT_TRUE(shows(0, "1500 MB"));
        tap(c.button);
        EXPECT_EQ(stack(), c.stack);
        // Asked directly after the tap, with no pass or wait between: leaving the screen must
        // itself have ended the worker.
        EXPECT_TRUE(setup_worker_stop_running(0)) << "no worker left running";
    }
}

TEST_F(MachineInfo, TheTvOutputRowFollowsTheFormatAndItsChoiceIsWritten) {
    struct Case {
        int format;
        int current;
        int choose;
        int want;
    };
    // Option positions are not format numbers: format 3 stands at option 1, and tapping option 2
    // gives format 4. Format 5 has no option, so none is current (-1) until option 0 sets format
    // 0.
    const Case cases[] = {{3, 1, 2, 4}, {5, -1, 0, 0}, {0, 0, 4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        g_basic_setting.TV_format = (unsigned char)c.format;
        tap(sub_button(3));
        ASSERT_EQ(stack(), (std::vector<int>{1000, 1005}));
        EXPECT_EQ(top<setup_tv_output_stru>()->tv_mode.current_opt, c.current);
        if (c.format == 3) snapshot("tv_output.png");
        tap(tv_option(c.choose));
        EXPECT_EQ(g_basic_setting.TV_format, c.want);
        tap(kBack);
        ASSERT_EQ(stack(), (std::vector<int>{1000}));
        // Read after the way back, so the test holds that the choice is on disk by then, not which
        // step wrote it.
        const std::string basic = root.read("/mnt/vod_tolm/basicsetting123456789.dat");
        // The file must be exactly the structure, or the offset below would pick a wrong byte.
        ASSERT_EQ(basic.size(), sizeof(SYSTME_BASICSETTING));
        EXPECT_EQ(basic[offsetof(SYSTME_BASICSETTING, TV_format)], c.want);
        EXPECT_EQ(text_of(top<setup_home_stru>()->sys_sub.output_label), sys_setup_tv_format_text(c.want));
    }
}

TEST_F(MachineInfo, TheTabNamesTheFormatWithoutAnOption) {
    g_basic_setting.TV_format = 5;
    // Leaving the tab and coming back makes the label follow the format set directly above, which
    // no tap announced.
    tap(setup_layout::tab_option(0));
    tap(setup_layout::tab_option(1));
    EXPECT_EQ(text_of(top<setup_home_stru>()->sys_sub.output_label), "720p+480i");
}
}  // namespace
