// The TV setup pages as the remote reaches them: the remote rig with the Chinese 32- and
// 48-pixel fonts (generated once for the suite), the stored setup password "246810", and the TV
// as it stood at every timed message (a sleep of half a second or more under the manual clock).
#pragma once
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/boot/platform_init.h"
#include "platform/display/plat_png.h"
#include "platform/host/plat_clock.h"
#include "platform/nexus_platform.h"
#include "strings/vexo_all_strings.h"
#include "support/test_pictures.h"
#include "support/tv_fonts.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/remote/remote_rig.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/setup/setup_password.h"
#include "tv_ui/text_convert.h"

inline const std::string kPasswordFile = "/mnt/vod_tolm/password123456789.dat";
constexpr uint32_t kPanel = 0xFF0080C0u, kRed = 0xFFFF0000u;

// The TV at a timed message, and how long the message stayed.
struct TvShot {
    uint64_t ms;
    std::vector<uint32_t> px;
    uint32_t at(int x, int y) const { return px[(size_t)y * 720 + (size_t)x]; }
    // Pixels of [x0, x1) x [y0, y1) that the test takes.
    int count(int x0, int y0, int x1, int y1, bool (*take)(uint32_t)) const {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) n += take(at(x, y));
        return n;
    }
};
// Red text: the body of its glyphs (their edges blend with the edge colour).
inline bool reddish(uint32_t p) { return (p >> 16 & 0xFF) > 0xC0 && (p >> 8 & 0xFF) < 0x60 && (p & 0xFF) < 0x60; }
inline bool red(uint32_t p) { return p == kRed; }
// White text: the body of its glyphs.
inline bool whitish(uint32_t p) { return (p >> 16 & 0xFF) > 0xC0 && (p >> 8 & 0xFF) > 0xC0 && (p & 0xFF) > 0xC0; }
// The setup pages' red notice box, shown for a second, with a line of white text from its left
// edge to text_right.
inline void expect_red_notice(const TvShot& shot, int text_right) {
    EXPECT_EQ(shot.ms, 1000u);
    EXPECT_EQ(shot.at(82, 247), kRed);
    EXPECT_EQ(shot.at(637, 292), kRed);
    EXPECT_GT(shot.count(90, 250, text_right, 290, whitish), 100);
}
// Blue text of a chosen item and yellow of hints and marks: the body of their glyphs.
inline bool blue(uint32_t p) { return (p & 0xFF) > 0xC0 && (p >> 8 & 0xFF) < 0x60 && (p >> 16 & 0xFF) < 0x60; }
inline bool yellow(uint32_t p) { return (p >> 16 & 0xFF) > 0xC0 && (p >> 8 & 0xFF) > 0xC0 && (p & 0xFF) < 0x60; }

class SetupRig : public RemoteRig {
protected:
    static void SetUpTestSuite() {
        fonts_ = make_tv_fonts();
    }
    static void TearDownTestSuite() { fonts_.reset(); }

    void SetUp() override {
        RemoteRig::SetUp();
        place_build_tree(fonts_->dir(), links.root.host("/mnt/vod_tolm/font"));
        Open_FNT();
        links.root.write(kPasswordFile, "246810");
        shots_.clear();
        test_thread_ = std::this_thread::get_id();
        plat_clock_set_sleep_hook(&SetupRig::on_sleep);
    }
    void TearDown() override {
        plat_clock_set_sleep_hook(nullptr);
        Close_FNT();
        if (index_opened_) NEXUS_Memory_Free(g_GBKToBIG5Index);
        if (index_opened_) g_GBKToBIG5Index = nullptr;
        ui_language('1');
        RemoteRig::TearDown();
    }

    // The setup key opens the password page; its reset code is then the one of key number 37.
    void open_password_page() {
        press(71);
        ASSERT_EQ(g_SetupFlag, 1);
        Cal_RKey(37);
    }
    static std::string reset_code() { return std::string(Rpwd, 6); }
    static uint32_t px(int x, int y) { return static_cast<uint32_t*>(g_TV_surface_addr)[y * 720 + x]; }
    // Pixels of [x0, x1) x [y0, y1) on the TV that the test takes.
    static int count(int x0, int y0, int x1, int y1, bool (*take)(uint32_t)) {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) n += take(px(x, y));
        return n;
    }
    // Pixels of [x0, x1) x [y0, y1) that text left (neither clear nor the panel).
    static int inked(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) n += px(x, y) != 0 && px(x, y) != kPanel;
        return n;
    }
    // A picture of the TV (or of a timed message) in KVOD_SNAPSHOT_DIR, else the build's
    // picture folder.
    static void snapshot(const char* name, const uint32_t* tv = nullptr) {
        const std::string png = test_picture_path(name);
        if (tv == nullptr) tv = static_cast<const uint32_t*>(g_TV_surface_addr);
        EXPECT_EQ(plat_png_write(png.c_str(), tv, 720, 480), 0);
    }
    // The UI language '0' Chinese, '2' English, with its tables.
    static void ui_language(char language) {
        g_SetupData.Language = language;
        Change_Message();
    }
    // The traditional UI ('1') draws the same GBK texts with the BIG5 fonts, through the code
    // index: both placed in the test's root and opened; the index is freed at the test's end.
    void traditional_fonts() {
        ASSERT_TRUE(place_test_fonts(links.root.host("/mnt/vod_tolm/font"), "fnt32cht.txt fnt48cht.txt gbkbig5.ind"));
        Close_FNT();
        Open_FNT();
        OpenGBKToBIG5Index();
        index_opened_ = true;
    }
    static const std::vector<TvShot>& shots() { return shots_; }
    static void shots_clear() { shots_.clear(); }

private:
    static void on_sleep(uint64_t us) {
        if (us < 500000 || g_TV_surface_addr == nullptr || std::this_thread::get_id() != test_thread_) return;
        const uint32_t* tv = static_cast<const uint32_t*>(g_TV_surface_addr);
        shots_.push_back({us / 1000, std::vector<uint32_t>(tv, tv + 720 * 480)});
    }
    static inline std::unique_ptr<TestRoot> fonts_;
    static inline std::thread::id test_thread_;
    static inline std::vector<TvShot> shots_;  // the test's thread only (its own sleeps)
    bool index_opened_ = false;
};
