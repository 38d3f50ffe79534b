// TV setup page 74: the program update from a USB disk, driven by the remote. The update reads
// the remote itself while it waits, so the keys are handed over at its 1 ms polls; the TV is
// kept at the prompt and at every timed message.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/setup.h"
#include "core/vexo_uart.h"
#include "tv_ui/setup/page_keys.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_frame.h"
#include "tv_ui/setup/setup_rig.h"
#include "tv_ui/setup/update_inst.h"
#include "tv_ui/tv_osd.h"

namespace {
namespace fs = std::filesystem;

class DriveUpdate : public SetupRig {
protected:
    void SetUp() override {
        SetupRig::SetUp();
        ui_language('2');
        g_N_Cdrom = 1;  // no optical drive
        g_SetupFlag = 2;
        SetupPageFlag = 4;
        sub_menu_nowpage = 1;
        SetupIChoiceCount = 5;
        drives(2);
        keys_.clear();
        pauses_.clear();
        prompt_.clear();
        left_.clear();
        on_pause_ = nullptr;
        thread_ = std::this_thread::get_id();
        plat_clock_set_sleep_hook(&DriveUpdate::on_sleep);
    }
    void TearDown() override {
        on_pause_ = nullptr;
        SetupRig::TearDown();
    }
    void drives(int count) {
        links.root.write("/tmp/mount_count", std::to_string(count));
        for (int n = 1; n <= count; n++) fs::create_directories(links.root.host("/mnt/net" + std::to_string(n)));
    }
    // OK on item 5 of the basic settings, then OK on page 74: the update runs with these keys.
    void run_from_basic_settings(std::vector<uint8_t> keys) {
        keys_ = std::move(keys);
        Proc_SetupMenu(81);
        ASSERT_EQ(SetupPageFlag, 74);
        snapshot_page_ = tv_now();
        Proc_SetupMenu(81);
    }
    static std::vector<uint32_t> tv_now() {
        const uint32_t* p = static_cast<const uint32_t*>(g_TV_surface_addr);
        return std::vector<uint32_t>(p, p + 720 * 480);
    }
    // Red text in the row of the prompt or of an alert, from x0 to x1.
    static int red_in(const std::vector<uint32_t>& tv, int x0, int x1, int y) {
        int n = 0;
        for (int yy = y; yy < y + 32; yy++)
            for (int x = x0; x < x1; x++) n += reddish(tv[(size_t)yy * 720 + x]);
        return n;
    }

    static inline std::vector<uint8_t> keys_;  // the test's thread only
    static inline std::vector<uint32_t> prompt_, left_;
    static inline std::vector<TvShot> pauses_;
    static inline std::function<void()> on_pause_;
    std::vector<uint32_t> snapshot_page_;

private:
    static void on_sleep(uint64_t us) {
        if (std::this_thread::get_id() != thread_) return;
        if (us == 1000) {  // the update's key poll
            if (prompt_.empty()) prompt_ = tv_now();
            if (!keys_.empty()) {
                // The page Back or OK leaves, as the operator saw it.
                if (keys_.front() == 64 || keys_.front() == 81) left_ = tv_now();
                Box_IR = keys_.front();
                keys_.erase(keys_.begin());
            }
            return;
        }
        if (us < 500000) return;
        pauses_.push_back({us / 1000, tv_now()});
        if (on_pause_) on_pause_();
    }
    static inline std::thread::id thread_;
};

TEST_F(DriveUpdate, ThePageWarnsAndBackOrAMissingFileLeavesToTheBasicSettings) {
    const struct {
        const char* what;
        std::string inst_at;  // where the instruction file lies ("" none)
        std::vector<uint8_t> keys;
        bool found;
    } cases[] = {
        {"file on the disk, Back", "/mnt/net2/sD83_inst.txt", {64}, true},
        {"file only on the disc with a USB disk in: Start is ignored", "/mnt/cdrom/sD83_inst.txt", {89, 64}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(links.root.host("/mnt/net2"));
        fs::remove_all(links.root.host("/mnt/cdrom"));
        links.root.write(c.inst_at, "create dir /mnt/prog_tolm/ran\n");
        prompt_.clear();
        SetupPageFlag = 4;
        sub_menu_nowpage = 1;
        SetupIChoiceCount = 5;
        run_from_basic_settings(c.keys);
        EXPECT_TRUE(keys_.empty()) << "keys left unread";
        EXPECT_FALSE(fs::exists(links.root.host("/mnt/prog_tolm/ran")));
        // Back to sub-page 1 of the basic settings.
        EXPECT_EQ(SetupPageFlag, 4);
        EXPECT_EQ(sub_menu_nowpage, 1);
        ASSERT_FALSE(prompt_.empty());
        // "Refesh press [Start]" from x 216, "No file" from x 248.
        EXPECT_EQ(red_in(prompt_, 216, 246, 343) > 0, c.found);
        EXPECT_GT(red_in(prompt_, 250, 300, 343), 0);
        snapshot(c.found ? "drive_update_prompt_en.png" : "drive_update_no_file_en.png", prompt_.data());
    }
    // The page itself: its red title and warning lines on the panel.
    snapshot("drive_update_page_en.png", snapshot_page_.data());
    EXPECT_GT(red_in(snapshot_page_, 100, 620, 185), 100);
    EXPECT_EQ(snapshot_page_[(size_t)100 * 720 + 90], kPanel);
}

TEST_F(DriveUpdate, WithoutADriveTheMessageStaysASecondAndNothingWaitsForAKey) {
    drives(1);
    run_from_basic_settings({});
    EXPECT_TRUE(prompt_.empty());  // no key was asked for
    // "Check Disk & USB..." half a second, then "No avalidable Disc & USB" a second.
    ASSERT_EQ(pauses_.size(), 2u);
    EXPECT_EQ(pauses_[0].ms, 500u);
    EXPECT_EQ(pauses_[1].ms, 1000u);
    EXPECT_GT(red_in(pauses_[1].px, 160, 560, 343), 0);
    snapshot("drive_update_no_drive_en.png", pauses_[1].px.data());
    EXPECT_EQ(SetupPageFlag, 4);
}

TEST_F(DriveUpdate, StartRunsTheLinesAndADiskPulledOutStopsTheRun) {
    links.root.write("/mnt/prog_tolm/kvod", "old program");
    fs::permissions(links.root.host("/mnt/prog_tolm/kvod"), fs::perms(0755));
    links.root.write("/mnt/net2/kvod", "new program");
    fs::permissions(links.root.host("/mnt/net2/kvod"), fs::perms(0755));
    links.root.write("/mnt/prog_tolm/conf.txt", "kept");
    links.root.write("/mnt/net2/conf.txt", "other");
    links.root.write("/mnt/net2/sD83_inst.txt",
                     "update file /mnt/prog_tolm/kvod Program\r\n"
                     "create file /mnt/prog_tolm/conf.txt\r\n"
                     "create dir /mnt/prog_tolm/after\r\n");
    // The disk goes while "Found conf.txt fail!" stays its half second.
    on_pause_ = [this] {
        if (pauses_.size() == 2) links.root.write("/tmp/mount_count", "1");
    };
    run_from_basic_settings({89, 64});
    EXPECT_EQ(links.root.read("/mnt/prog_tolm/kvod"), "new program");
    EXPECT_EQ(links.root.read("/mnt/prog_tolm/kvod.ori"), "old program");
    EXPECT_EQ(fs::status(links.root.host("/mnt/prog_tolm/kvod")).permissions() & fs::perms::all, fs::perms(0755));
    EXPECT_EQ(links.root.read("/mnt/prog_tolm/conf.txt"), "kept");  // create file never overwrites
    EXPECT_FALSE(fs::exists(links.root.host("/mnt/prog_tolm/after")));
    // The check, the failure of create file in red, the disk gone.
    ASSERT_EQ(pauses_.size(), 3u);
    EXPECT_EQ(pauses_[1].ms, 500u);
    EXPECT_GT(red_in(pauses_[1].px, 200, 520, 179), 0);
    snapshot("drive_update_create_fail_en.png", pauses_[1].px.data());
    EXPECT_EQ(pauses_[2].ms, 1000u);
    EXPECT_GT(red_in(pauses_[2].px, 160, 560, 343), 0);
    // The result stays until Back: one line done, one failed (red), the disk gone, the way out.
    ASSERT_FALSE(left_.empty()) << "the run's result never waited for Back";
    EXPECT_GT(red_in(left_, 200, 520, 143), 0);
    EXPECT_GT(red_in(left_, 160, 560, 179), 0);
    EXPECT_GT(red_in(left_, 248, 500, 379), 0);
    snapshot("drive_update_stopped_en.png", left_.data());
    EXPECT_EQ(SetupPageFlag, 4);
    EXPECT_EQ(sub_menu_nowpage, 1);
}

// A kernel image whose length nothing can check (no header of its own carries it, no signed
// list) is written as it came, and the result says that it was not checked; an image whose header
// carries its length is not counted. In both UI languages.
TEST_F(DriveUpdate, AnImageWhoseLengthCannotBeCheckedIsSaidToBeUnchecked) {
    std::string sized(8192, 'r');
    sized.replace(0, 12, std::string("-rom1fs-\x00\x00\x20\x00", 12));
    for (char language : {'2', '0'}) {
        SCOPED_TRACE(language);
        ui_language(language);
        drives(2);
        pauses_.clear();
        left_.clear();
        SetupPageFlag = 4;
        sub_menu_nowpage = 1;
        SetupIChoiceCount = 5;
        links.root.write("/mnt/net2/raw.img", std::string(40000, 'k'));
        links.root.write("/mnt/net2/sized.img", sized);
        links.root.write("/mnt/prog_tolm/conf.txt", "kept");
        links.root.write("/mnt/net2/conf.txt", "other");
        links.root.write("/mnt/net2/sD83_inst.txt",
                         "update romfs raw.img Kernel\r\n"
                         "update logo sized.img Logo\r\n"
                         "create file /mnt/prog_tolm/conf.txt\r\n"
                         "create dir /mnt/prog_tolm/after\r\n");
        // The disk goes while "Found conf.txt fail!" stays its half second.
        on_pause_ = [this] {
            if (pauses_.size() == 2) links.root.write("/tmp/mount_count", "1");
        };
        run_from_basic_settings({89, 64});
        ASSERT_FALSE(left_.empty()) << "the run's result never waited for Back";
        // Two lines done, one failed; the disk gone; one image not checked; the way out.
        EXPECT_GT(red_in(left_, 200, 520, 143), 0);
        EXPECT_GT(red_in(left_, 160, 560, 179), 0);
        EXPECT_GT(red_in(left_, 260, 460, 215), 0) << "no word of the unchecked image";
        EXPECT_GT(red_in(left_, 248, 500, 379), 0);
        snapshot(language == '2' ? "drive_update_unchecked_en.png" : "drive_update_unchecked_zh.png", left_.data());
    }
    update_inst_account a;
    update_inst_account_start(&a);
    update_inst_image_written(&a, "/mnt/net2/sized.img");
    EXPECT_EQ(a.unchecked, 0);
    update_inst_image_written(&a, "/mnt/net2/raw.img");
    EXPECT_EQ(a.unchecked, 1);
    char text[64];
    ASSERT_TRUE(update_inst_unchecked_text(&a, text, sizeof text));
    EXPECT_STREQ(text, "1 \xB8\xF6\xD3\xB3\xCF\xF1\xCE\xB4\xBE\xAD\xBA\xCB\xB6\xD4");  // "1 个映像未经核对"
}

// A flash image the writer refuses stops the run there; the result page says what was done, what
// failed and that nothing after it ran, until Back.
TEST_F(DriveUpdate, AFailedFlashWriteStopsTheRunOnItsResult) {
    links.root.write("/mnt/net2/small.img", std::string(1000, 'k'));
    links.root.write("/mnt/net2/sD83_inst.txt",
                     "create dir /mnt/prog_tolm/before\r\n"
                     "update romfs small.img Kernel\r\n"
                     "create dir /mnt/prog_tolm/after\r\n");
    run_from_basic_settings({89, 64});
    EXPECT_TRUE(fs::is_directory(links.root.host("/mnt/prog_tolm/before")));
    EXPECT_FALSE(fs::exists(links.root.host("/mnt/prog_tolm/after")));
    ASSERT_FALSE(left_.empty()) << "the run's result never waited for Back";
    EXPECT_GT(red_in(left_, 200, 520, 143), 0) << "one line done, one failed";
    EXPECT_GT(red_in(left_, 160, 560, 179), 0) << "the flash line";
    EXPECT_EQ(red_in(left_, 192, 528, 343), 0) << "no restart message";
    snapshot("drive_update_flash_failed_en.png", left_.data());
    EXPECT_EQ(SetupPageFlag, 4);
}

// A stick whose every line fails changed nothing: the result names the failed lines as far as the
// rows above the way out hold ("+N" for the rest), and the operator leaves with OK, no restart
// asked. The restart stays for a run whose lines were carried out.
TEST_F(DriveUpdate, ARunWhoseLinesAllFailNamesThemAndIsLeftWithoutARestart) {
    links.root.write("/mnt/net2/absent_app", "new program");
    links.root.write("/mnt/net2/lib.so", "library");
    links.root.write("/mnt/prog_tolm/full/kept.txt", "kept");
    std::string inst = "create file /mnt/prog_tolm/gone-a.txt\r\n"
                       "update file /mnt/prog_tolm/absent_app\r\n"
                       "create file ../evil.txt\r\n"
                       "copy file /mnt/prog_tolm/no/dir/lib.so\r\n"
                       "delete dir /mnt/prog_tolm/full/\r\n";
    for (const char* more : {"b", "c", "d", "e", "f"}) inst += std::string("create file /mnt/prog_tolm/gone-") + more + ".txt\r\n";
    links.root.write("/mnt/net2/sD83_inst.txt", inst);
    for (char language : {'2', '0'}) {
        SCOPED_TRACE(language);
        ui_language(language);
        left_.clear();
        SetupPageFlag = 4;
        sub_menu_nowpage = 1;
        SetupIChoiceCount = 5;
        std::string log;
        {
            CaptureFd err(2);
            run_from_basic_settings({89, 81});
            log = err.finish();
        }
        EXPECT_TRUE(keys_.empty()) << "keys left unread";
        ASSERT_FALSE(left_.empty()) << "the result never waited for a key";
        // Every failed line in the log at the error level, once: its target named by no other
        // error line.
        for (const char* name : {"gone-a.txt", "absent_app", "evil.txt", "lib.so", "/full/", "gone-b.txt", "gone-c.txt",
                                 "gone-d.txt", "gone-e.txt", "gone-f.txt"}) {
            int errors = 0;
            for (size_t at = 0, end; at < log.size(); at = end + 1) {
                end = std::min(log.find('\n', at), log.size());
                const std::string line = log.substr(at, end - at);
                errors += line.rfind("\33[0;31m", 0) == 0 && line.find(name) != std::string::npos;
            }
            EXPECT_EQ(errors, 1) << name << "\n" << log;
        }
        snapshot(language == '2' ? "drive_update_all_failed_en.png" : "drive_update_all_failed_zh.png", left_.data());
        EXPECT_EQ(SetupPageFlag, 4) << "back to the basic settings";
        EXPECT_EQ(red_in(left_, 192, 528, 343), 0) << "no restart asked";
        EXPECT_GT(red_in(left_, 248, 500, 379), 0) << "the way out";
        EXPECT_TRUE(fs::exists(links.root.host("/mnt/prog_tolm/full/kept.txt")));
        // The rows of names, each as the page draws it in red at its place.
        const struct {
            int y;
            std::string text;
        } rows[] = {{179, std::string(Program_update[5]) + ": gone-a.txt absent_app"},
                    {215, "evil.txt lib.so"},
                    {251, "/mnt/prog_tolm/full/ gone-b.txt"},
                    {287, "gone-c.txt gone-d.txt +2"}};
        for (const auto& r : rows) {
            SCOPED_TRACE(r.text);
            MTBox(80, r.y, 640, r.y + 32, SETUP_PANEL);
            setup_text32(360 - 8 * (int)r.text.size(), r.y, SETUP_RED, SETUP_WHITE, r.text.c_str());
            const std::vector<uint32_t> want = tv_now();
            int differ = 0;
            for (int y = r.y; y < r.y + 32; y++)
                for (int x = 80; x < 640; x++) differ += want[(size_t)y * 720 + x] != left_[(size_t)y * 720 + x];
            EXPECT_EQ(differ, 0);
        }
    }
}
}  // namespace
