/*
 * Runs the touch calibration against a scripted panel and checks the mapping, the saved file and
 * the screen it leaves. The fixture puts scripted_read in place of the calibration's input hook;
 * each call looks at the screen, finds which dot is drawn and answers through DataX and DataY with
 * that dot's raw sample from g_panel. A test therefore fills g_panel first, then calls run(), then
 * inspects the globals, the file or the picture. The remaining tests read calibration files
 * directly or check that no touch means no calibration.
 */
#include <array>
#include <filesystem>
#include <sys/stat.h>

#include "platform/display/plat_png.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/frame/pointer_fixture.h"
#include "vexo_vga/frame/touch_calibration.h"

namespace {
// Screen x, y of the dots in the order they are answered. Dots 0 and 1 differ only in x, dots 0
// and 2 only in y, so each axis gets two distinct positions.
constexpr int kCentres[4][2] = {{320, 240}, {960, 240}, {320, 480}, {960, 480}};

// The panel of the test: it answers the calibration's reads with the raw sample of the dot on
// the screen once the touches queued before the dot were drained; a dot without a sample times
// out.
struct Panel {
    std::vector<uint32_t> seen;  // the screen when the second dot was answered
    std::array<int, 4> raw_x{}, raw_y{};
    std::array<bool, 4> touches{true, true, true, true};
    int touched = -1;  // the last dot answered
    bool drained = false;
};
Panel g_panel;

// Recognises the dot by its centre pixel: opaque, no green or blue, and red of at least 45, so
// 0xFF2D0000 already counts as well as full red. Returns the index into kCentres, or -1 when no
// centre matches.
int dot_on_screen() {
    auto* s = static_cast<uint32_t*>(g_VGA_surface_addr);
    for (int k = 0; k < 4; k++) {
        uint32_t p = s[kCentres[k][1] * 1280 + kCentres[k][0]];
        if ((p & 0xFF00FFFFu) == 0xFF000000u && (p >> 16 & 0xFF) >= 45) return k;
    }
    return -1;
}

// Each new dot takes two reads: the first reports no touch and marks the queue drained, the second
// delivers the sample. 0xFFFF in both words means no touch, so it is set up front and stays on
// every early return.
void scripted_read(void) {
    DataX = DataY = 0xFFFF;
    const int k = dot_on_screen();
    // With no dot, or one already answered, the drain is armed again, so the next dot also gets
    // its empty read first.
    if (k < 0 || k == g_panel.touched) {
        g_panel.drained = false;
        return;
    }
    if (!g_panel.drained) {
        g_panel.drained = true;  // the drain after the dot appeared
        return;
    }
    // Leaving 0xFFFF on this and every later read is what drives the calibration into its
    // time-out.
    if (!g_panel.touches[k]) return;
    // The copy has to be made here, during the read, because the page is back on the screen once
    // the calibration returns.
    if (k == 1) g_panel.seen.assign(static_cast<uint32_t*>(g_VGA_surface_addr), static_cast<uint32_t*>(g_VGA_surface_addr) + 1280 * 720);
    DataX = (uint16_t)g_panel.raw_x[k];
    DataY = (uint16_t)g_panel.raw_y[k];
    g_panel.touched = k;
    g_panel.drained = false;
}

class Calibration : public Pointer {
protected:
    std::string file;
    void SetUp() override {
        Pointer::SetUp();
        strcpy(SN, "123456789");
        file = root.host("/mnt/vod_tolm/ts/ts123456789.txt");
        // The ts directory itself is not created, so a test can see the calibration make it.
        std::filesystem::create_directories(root.host("/mnt/vod_tolm"));
        g_panel = Panel{};
        touch_calibration_input = scripted_read;
        g_WaitForTouchScreenData_flag = 0;
        Change_Message();
    }
    void TearDown() override {
        touch_calibration_input = default_input;
        Pointer::TearDown();
    }
    // Initialised at program start, before a SetUp replaces the hook, so TearDown can put the real
    // input back.
    static inline void (*default_input)(void) = touch_calibration_input;

    // A panel whose raw values run linearly with the screen: raw = a + b * screen per axis.
    void linear_panel(double ax, double bx, double ay, double by) {
        // With a = 200 and b = 2.9, x centres 320 and 960 give raw values of about 1128 and 2984;
        // fractions are cut off by the cast.
        for (int k = 0; k < 4; k++) {
            g_panel.raw_x[k] = (int)(ax + bx * kCentres[k][0]);
            g_panel.raw_y[k] = (int)(ay + by * kCentres[k][1]);
        }
    }
    // The start touch only has to differ from 0xFFFF; the dots' samples come from the hook
    // afterwards.
    static void run() {
        DataX = DataY = 100;  // the touch that starts the calibration
        Vexo_Modifytouchsreen();
    }
};

// Rs232_touch_type1 holds the direction of x and Rs232_touch_type that of y: 0 when raw values
// grow with the screen, 1 when they fall. In the third case y centres 240 and 480 give about 2648
// and 1496, hence type 1.
TEST_F(Calibration, DotCentresMapOntoThemselvesInEitherDirection) {
    struct Case {
        const char* what;
        double ax, bx, ay, by;
        int type1, type;
    } const cases[] = {
        {"raw grows right and down", 200, 2.9, 300, 4.8, 0, 0},
        {"raw x decreases to the right", 3900, -2.9, 300, 4.8, 1, 0},
        {"raw y decreases downward", 200, 2.9, 3800, -4.8, 0, 1},
    };
    for (const Case& c : cases) {
        g_panel = Panel{};
        linear_panel(c.ax, c.bx, c.ay, c.by);
        run();
        EXPECT_EQ(g_WaitForTouchScreenData_flag, 2);
        EXPECT_EQ(Rs232_touch_type1, c.type1) << c.what;
        EXPECT_EQ(Rs232_touch_type, c.type) << c.what;
        for (int k = 0; k < 4; k++) {
            int x = -1, y = -1;
            vga_map_touch(g_panel.raw_x[k], g_panel.raw_y[k], &x, &y);
            // Raw samples are whole numbers, so the mapping may land slightly off the centre; two
            // pixels are allowed.
            EXPECT_NEAR(x, kCentres[k][0], 2) << c.what << " dot " << k;
            EXPECT_NEAR(y, kCentres[k][1], 2) << c.what << " dot " << k;
        }
    }
}

// Type 2 on both axes marks an uncalibrated machine. The file holds six numbers separated by
// blanks, with no newline, in the order x, x_x, y, y_y, type1, type.
TEST_F(Calibration, WithoutAFileTheMachineStartsUncalibratedAndTheCalibrationWritesIt) {
    Rs232_touch_type1 = Rs232_touch_type = 0;
    Vexo_Read_Touch_Data();
    EXPECT_EQ(Rs232_touch_type1, 2);
    EXPECT_EQ(Rs232_touch_type, 2);
    linear_panel(200, 2.9, 300, 4.8);
    run();
    struct stat st{};
    ASSERT_EQ(stat(root.host("/mnt/vod_tolm/ts").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    char want[128];
    snprintf(want, sizeof want, "%d %d %d %d %d %d", Rs232_touch_x, Rs232_touch_x_x, Rs232_touch_y, Rs232_touch_y_y,
             Rs232_touch_type1, Rs232_touch_type);
    EXPECT_EQ(root.read("/mnt/vod_tolm/ts/ts123456789.txt"), want);
    const int saved[6] = {Rs232_touch_x, Rs232_touch_x_x, Rs232_touch_y, Rs232_touch_y_y, 0, 0};
    // The globals are spoiled first, so matching values afterwards can only have come from the
    // file.
    Rs232_touch_x = Rs232_touch_x_x = 0;
    Rs232_touch_type1 = Rs232_touch_type = 2;
    Vexo_Read_Touch_Data();
    EXPECT_EQ(Rs232_touch_x, saved[0]);
    EXPECT_EQ(Rs232_touch_x_x, saved[1]);
    EXPECT_EQ(Rs232_touch_type1, 0);
}

// A failed calibration also ends with flag 2, so the flag alone does not tell success. The values
// come from the file when there is one, otherwise both types return to 2 and no file is written.
TEST_F(Calibration, ATimeOutOrAFlatAxisBringsThePreviousValuesBack) {
    struct Case {
        const char* what;
        bool file;
        int missing_dot;
        bool flat_x;
    } const cases[] = {
        {"time-out at the fourth dot, file kept", true, 3, false},
        {"time-out at the first dot without a file", false, 0, false},
        {"both x taps gave one raw value", true, -1, true},
    };
    for (const Case& c : cases) {
        // Each case starts without the file of the case before it.
        std::filesystem::remove_all(root.host("/mnt/vod_tolm/ts"));
        if (c.file) root.write("/mnt/vod_tolm/ts/ts123456789.txt", "1000 20000 2000 30000 0 1");
        Vexo_Read_Touch_Data();
        g_panel = Panel{};
        linear_panel(200, 2.9, 300, 4.8);
        if (c.missing_dot >= 0) g_panel.touches[c.missing_dot] = false;
        // Equal raw x at both columns leaves a difference of 0, from which no scale can be
        // derived, although all four dots were answered.
        if (c.flat_x)
            for (int k = 0; k < 4; k++) g_panel.raw_x[k] = 1500;
        // Keeps what the failing calibration prints out of the test's output.
        testing::internal::CaptureStderr();
        run();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(g_WaitForTouchScreenData_flag, 2) << c.what;
        if (c.file) {
            EXPECT_EQ(Rs232_touch_x, 1000) << c.what;
            EXPECT_EQ(Rs232_touch_x_x, 20000) << c.what;
            EXPECT_EQ(Rs232_touch_y_y, 30000) << c.what;
            EXPECT_EQ(Rs232_touch_type, 1) << c.what;
            EXPECT_EQ(root.read("/mnt/vod_tolm/ts/ts123456789.txt"), "1000 20000 2000 30000 0 1") << c.what;
        } else {
            EXPECT_EQ(Rs232_touch_type1, 2) << c.what;
            EXPECT_EQ(Rs232_touch_type, 2) << c.what;
            EXPECT_FALSE(std::filesystem::exists(file)) << c.what;
        }
    }
}

// Language '2' selects the picture from the english directory, which is raw 32-bit pixels of
// 1280x720 despite its name. The back buffer is filled with one colour beforehand, so finding that
// colour on the screen afterwards shows the page was restored from it.
TEST_F(Calibration, TheDotsStandOnTheSkinsPictureAndThePageComesBack) {
    std::filesystem::remove_all(root.host("/mnt/vod_tolm"));
    use_generated_skin();
    g_SetupData.Language = '2';
    for (int i = 0; i < 1280 * 720; i++) back()[i] = 0xFF336699u;
    linear_panel(200, 2.9, 300, 4.8);
    run();
    ASSERT_EQ(g_panel.seen.size(), 1280u * 720u);
    const std::string picture = read_host_file(std::string(KVOD_TEST_SKIN) + "/data/english/jiaoping.pcx");
    ASSERT_EQ(picture.size(), 1280u * 720u * 4u);
    auto drawn = reinterpret_cast<const uint32_t*>(picture.data());
    // These three pixels, the first, (100, 100) and the last, lie away from the dots and must be
    // untouched picture.
    for (int at : {0, 100 * 1280 + 100, 719 * 1280 + 1279}) EXPECT_EQ(g_panel.seen[at], drawn[at]);
    EXPECT_EQ(g_panel.seen[240 * 1280 + 960], 0xFFFF0000u) << "the second dot, full red";
    EXPECT_EQ(g_panel.seen[240 * 1280 + 320], drawn[240 * 1280 + 320]) << "the first dot is gone";
    EXPECT_EQ(screen()[100 * 1280 + 100], 0xFF336699u) << "the page is back";
    const char* keep = getenv("KVOD_KEEP_PICTURES");
    if (keep != nullptr) plat_png_write((std::string(keep) + "/calibration.png").c_str(), g_panel.seen.data(), 1280, 720);
}

// A zero in the second field makes the whole file count as uncalibrated, on both axes. The mapping
// then still works over the full raw range: 4095 lands on the last pixel, 1279 by 719.
TEST_F(Calibration, AFileWithAScaleOfZeroIsUncalibrated) {
    root.write("/mnt/vod_tolm/ts/ts123456789.txt", "1000 0 2000 30000 0 0\n");
    Vexo_Read_Touch_Data();
    EXPECT_EQ(Rs232_touch_type1, 2);
    EXPECT_EQ(Rs232_touch_type, 2);
    int x = -1, y = -1;
    vga_map_touch(4095, 4095, &x, &y);
    EXPECT_EQ(x, 1279);
    EXPECT_EQ(y, 719);
}

TEST_F(Calibration, NothingHappensUntilTheFirstTouch) {
    DataX = DataY = 0xFFFF;
    Vexo_Modifytouchsreen();
    EXPECT_EQ(g_WaitForTouchScreenData_flag, 0);
}
}  // namespace
