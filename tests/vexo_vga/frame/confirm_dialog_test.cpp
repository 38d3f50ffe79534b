// The confirm dialog on the screen stack: its answer, and the page behind it before, while
// covered and after.
#include <filesystem>
#include <vector>

#include "support/manual_clock.h"
#include "vexo_vga/frame/confirm_dialog.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/widgets/widget_fixture.h"

namespace {
// Button boxes are in screen coordinates like the dialog, not relative to it. The offset (50, 20)
// probed below is screen (150, 120), inside the transparent middle and above both buttons.
const ws::Box DIALOG{100, 100, 200, 100};
const ws::Box CONFIRM{110, 150, 60, 30}, CANCEL{230, 150, 60, 30};
constexpr uint32_t CLEAR = 0x00000000u, NEW_PAGE = 0xFF405060u;
char g_path[] = "/mnt/vod_tolm/vexo/confirm.dat";

// A grey frame with a transparent middle, so the page shows through it.
uint32_t dialog_pixel(int x, int y) { return (x < 4 || y < 4 || x >= 196 || y >= 96) ? GREY : CLEAR; }

int dialog_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void* data) {
    return vga_confirm_cancel_entry(g_path, flag, para, data);
}
int g_answer;
// Stores the handler's answer on its way back to the stack, so that event() can read it once
// proc_mouse has run. SetUp puts -1 there, so a 0 in a test's first event shows that the action
// ran.
int dialog_action(void* para, int event) { return g_answer = vga_confirm_cancel_action(para, event); }
screen_stru g_dialog{dialog_entry, vga_confirm_cancel_exit, dialog_action, nullptr, SCREEN_ID_SETUP_CONFIRM_CANCEL,
                     nullptr};

// Draws and answers nothing, so while it covers the dialog, changes in the back buffer come from
// the dialog's own exit and entry.
int plain_entry(SCR_ENTRY_FLAG_ENUM, void*, void*) { return 0; }
int plain_exit(SCR_EXIT_FLAG_ENUM, void*) { return 0; }
int plain_action(void*, int) { return 0; }
screen_stru g_plain{plain_entry, plain_exit, plain_action, nullptr, SCREEN_ID_SETUP_HOME, nullptr};

class ConfirmDialog : public Widgets {
protected:
    ManualClock clock;
    void SetUp() override {
        Widgets::SetUp();
        ws::Writer w;
        w.picture(DIALOG.w, DIALOG.h, dialog_pixel, DIALOG);
        w.hili_button(ws::solid(HILI), CONFIRM, CONFIRM);
        w.hili_button(ws::solid(HILI), CANCEL, CANCEL);
        root.write(g_path, w.bytes());
        g_answer = -1;
    }
    // A test that stops at a failed ASSERT can leave screens pushed; they are popped before the
    // base fixture goes, so that the next test starts with an empty stack.
    void TearDown() override {
        while (cur_screen_ptr != nullptr) screen_pop1(nullptr);
        VEXO_ESC_PROC = nullptr;
        Widgets::TearDown();
    }
    // The back buffer over the dialog's area.
    static std::vector<uint32_t> area() {
        std::vector<uint32_t> out;
        for (int y = DIALOG.y; y < DIALOG.y + DIALOG.h; y++)
            for (int x = DIALOG.x; x < DIALOG.x + DIALOG.w; x++) out.push_back(back_at(x, y));
        return out;
    }
    static void paint_page(uint32_t argb) {
        for (int y = 0; y < 300; y++)
            for (int x = 0; x < 400; x++) back()[y * 1280 + x] = argb;
    }
    // Sends one pointer sample: flag 1 is held, 2 released, others idle. The result is the last
    // stored answer, so it would be stale if no action had run.
    static int event(int x, int y, int flag) {
        point(x, y);
        g_msflag = flag == 1 ? 9 : flag == 2 ? 8 : 0;
        proc_mouse();
        return g_answer;
    }
};

TEST_F(ConfirmDialog, AClickAnswersOnTheEventThatCompletesIt) {
    struct Case {
        ws::Box button;
        int answer;
    };
    for (const Case& c : {Case{CONFIRM, 1}, Case{CANCEL, 2}}) {
        SCOPED_TRACE(c.answer);
        ASSERT_EQ(screen_push(&g_dialog, nullptr), 0);
        const int x = c.button.x + 10, y = c.button.y + 10;
        EXPECT_EQ(back_at(DIALOG.x + 50, DIALOG.y + 20), BG) << "the page shows through the middle";
        EXPECT_EQ(back_at(DIALOG.x, DIALOG.y), GREY);
        EXPECT_EQ(event(x, y, 0), 0);
        EXPECT_EQ(event(x, y, 1), 0);
        EXPECT_EQ(back_at(x, y), HILI);
        // A move of one pixel while held must not answer. Only the release does, and the idle
        // sample after it reads 0 again, so one click gives one answer.
        EXPECT_EQ(event(x + 1, y, 1), 0);
        EXPECT_EQ(event(x, y, 2), c.answer);
        EXPECT_EQ(event(x, y, 0), 0);
        screen_pop1(nullptr);
    }
}

TEST_F(ConfirmDialog, LeavingPutsBackExactlyWhatWasThere) {
    const std::vector<uint32_t> before = area();
    ASSERT_EQ(screen_push(&g_dialog, nullptr), 0);
    // Without this check the comparison below would also pass if the dialog had drawn nothing.
    EXPECT_NE(area(), before);
    screen_pop1(nullptr);
    EXPECT_EQ(area(), before);
}

TEST_F(ConfirmDialog, UncoveredItIsDrawnAfreshOverThePageOfThatMoment) {
    ASSERT_EQ(screen_push(&g_dialog, nullptr), 0);
    const std::vector<uint32_t> under = area();
    screen_push(&g_plain, nullptr);
    EXPECT_EQ(back_at(DIALOG.x, DIALOG.y), BG) << "covering put the page back";
    paint_page(NEW_PAGE);
    // Popping the plain screen runs the dialog's entry again, which must take the page as it is
    // now. With the copy from the first push, the last pop would bring back BG instead of
    // NEW_PAGE.
    screen_pop1(nullptr);
    EXPECT_EQ(back_at(DIALOG.x + 50, DIALOG.y + 20), NEW_PAGE);
    EXPECT_EQ(back_at(DIALOG.x, DIALOG.y), GREY);
    screen_pop1(nullptr);
    EXPECT_EQ(area(), std::vector<uint32_t>(under.size(), NEW_PAGE));
}

TEST_F(ConfirmDialog, AMissingPictureDrawsNothingAndTheBackKeyStillRemovesIt) {
    std::filesystem::remove(root.host(g_path));
    const std::vector<uint32_t> before = area();
    record();
    EXPECT_EQ(screen_push(&g_dialog, nullptr), -1);
    EXPECT_TRUE(blits().empty());
    // The failed entry still leaves the dialog on the stack: its action runs and turns -1 into 0,
    // yet a full click on the confirm box never gives 1.
    EXPECT_EQ(event(CONFIRM.x + 10, CONFIRM.y + 10, 1), 0);
    EXPECT_EQ(event(CONFIRM.x + 10, CONFIRM.y + 10, 2), 0);
    esc_func1(1);
    EXPECT_EQ(cur_screen_ptr, nullptr);
    EXPECT_EQ(area(), before);
}
}  // namespace
