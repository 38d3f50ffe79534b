// The touch setup's program update on the running 3-D machine, its stick's update file run from
// the system tab's 程序升级: once the run has ended, its page waits for the restart and takes no
// tap, so it offers none: the head tabs, 退出, 返回 and 开始更新 leave the page, and the result
// with the restart message stays.
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/display/plat_png.h"
#include "system/touch_peer.h"
#include "tools/skin_setup_layout.h"
#include "tools/skin_system_layout.h"

namespace {
using setup_layout::Area;

// Pixels of a (inset by 4) that differ from the page's background just left of it: the picture
// of a control still there. The pointer, drawn from the point last tapped (tx, ty) down and
// right, is left out.
int control_pixels(const std::string& png, const Area& a, int tx = -100, int ty = -100) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    if (plat_png_read(png.c_str(), &w, &h, &px) != 0 || w != 1280 || h != 720) return -1;
    int differ = 0;
    for (int y = a.y + 4; y < a.y + a.h - 4; y++) {
        const uint32_t ground = px[(size_t)y * 1280 + a.x - 3];
        for (int x = a.x + 4; x < a.x + a.w - 4; x++) {
            const bool pointer = x >= tx - 8 && x < tx + 32 && y >= ty - 8 && y < ty + 40;
            differ += !pointer && px[(size_t)y * 1280 + x] != ground;
        }
    }
    return differ;
}

TEST(TouchUpdateMachine, TheResultPageWaitingForTheRestartOffersNoTabOrButton) {
    const std::string root = touch_update_root();
    ASSERT_FALSE(root.empty());
    ThreeDMachine m(root);
    ASSERT_TRUE(m.ready()) << m.stop("not ready");
    Snapshots snaps{m.kvod};
    const std::string missing = open_touch_setup_home(m.panel, snaps, "touch-update");
    ASSERT_EQ(missing, "") << m.stop(missing);
    tap(m.panel, system_layout::sub_button(1).cx(), system_layout::sub_button(1).cy());
    const Area start = setup_layout::kUpdateStart;
    std::vector<Area> controls = {setup_layout::kTabExit, setup_layout::kBatchBack, start};
    for (int i = 0; i < 4; i++) controls.push_back(setup_layout::tab_option(i));
    ASSERT_TRUE(snaps.until([](int) {}, [&](const std::string& png) { return shown_at(png, start.x + 12, start.y + 8) == 0xFF37474F; },
                            "touch-update-screen.png", 10))
        << m.stop("no update screen");
    for (const Area& a : controls) ASSERT_GT(control_pixels(snaps.last, a), 100) << a.x << "," << a.y << ": a control on show";
    tap(m.panel, start.cx(), start.cy());
    ASSERT_TRUE(m.kvod.wait_for_log("update from /mnt/net2/sD83_inst.txt ended", 60000)) << m.stop("no update");
    ASSERT_TRUE(snaps.until([](int) {}, [&](const std::string& png) { return text_in(png, setup_layout::kUpdateTip); },
                            "touch-update-result.png", 10))
        << m.stop("no result");
    for (const Area& a : controls)
        EXPECT_EQ(control_pixels(snaps.last, a, start.cx(), start.cy()), 0) << a.x << "," << a.y << ": a control left on the page";
    m.kvod.signal(SIGTERM);
    EXPECT_EQ(m.kvod.wait(), 0);
    std::filesystem::remove_all(root);
}
}  // namespace
