// The singer page left for the main page while the picture worker, on its own thread, is still
// drawing a neighbour page's tiles: the page's surfaces are freed only once the worker has
// finished with them.
#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

#include "platform/host/plat_fs.h"
#include "vexo_vga/3d_ui/browse/singer_list_rig.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/vga_pages.h"

namespace {
using SingerLeave = SingerListRig;

// True while thread tid waits in the kernel on a lock (a futex wait), as a thread waiting for a
// mutex does.
bool waits_on_lock(long tid) {
    const std::string path = "/proc/self/task/" + std::to_string(tid) + "/syscall";
    FILE* f = fopen(path.c_str(), "r");
    if (f == nullptr) return false;
    long number = -1;
    const bool read = fscanf(f, "%ld", &number) == 1;
    fclose(f);
    return read && number == SYS_futex;
}

// Polls done (real time, 1 ms steps) for at most ms milliseconds.
template <typename Done>
bool real_wait(Done done, unsigned ms) {
    for (uint64_t start = plat_real_ms(); plat_real_ms() - start < ms;) {
        if (done()) return true;
        plat_real_sleep_ms(1);
    }
    return done();
}

// The gate: a thread that opens the held path waits there until the gate opens.
char g_held[64];
std::atomic<bool> g_at_gate{false}, g_gate_open{false};
void hold_at_gate(const char* path) {
    if (strcmp(path, g_held) != 0) return;
    g_at_gate = true;
    real_wait([] { return g_gate_open.load(); }, 60000);
}

// The worker is held as it opens a singer's own picture, half-way through a page, with the
// surfaces in use. The guest turns to the next page (whose neighbour the worker composes) and
// leaves for the main page: the exit effect runs and the next pass of the dispatcher frees the
// page's surfaces. The gate opens only once that pass waits for the worker (or has ended, when
// nothing made it wait): a free that did not wait would leave the worker drawing into freed
// surfaces, which the address sanitizer reports.
TEST_F(SingerLeave, ThePageLeftWhileTheWorkerDrawsFreesNothingUnderIt) {
    open_page();
    ASSERT_EQ(VGA_SingerTPage, 3);
    ASSERT_NE(g_SingerBase_Surface, nullptr);
    const char pictures = g_basic_setting.SingerPixFlag;
    g_basic_setting.SingerPixFlag = '1';

    // Key 181 shows page 1 and asks for page 2 as its next page: tile 5 of page 2 holds the worker.
    singer_picture_path(g_held, g_SingerData[search_singer_result[2 * singer.total + 5]], true);
    g_at_gate = g_gate_open = false;
    plat_fs_set_open_hook(hold_at_gate);
    PictureWorkerDouble::remove();
    g_songlist_pic_stop = false;
    std::thread worker(vexo_songlist_proc_pic, nullptr);
    g_keyflag = 181;
    pass(0, 1240, 670);
    g_keyflag = 0;
    EXPECT_EQ(VGA_SingerCurrent_Page, 1);
    EXPECT_TRUE(real_wait([] { return g_at_gate.load(); }, 20000));
    EXPECT_EQ(g_songlist_pic_flag.load(), PIC_SINGER_PAGE_TAKEN);

    // Back to the main page: the exit effect, then the dispatcher's pass on the main page.
    display_exit_singer_action();
    VEXO_CUR_INIT_PROC = vga_3th_init_main;
    VEXO_CUR_PROC_MOUSE = nullptr;
    const long page_thread = syscall(SYS_gettid);
    std::atomic<bool> passed{false};
    std::thread opener([&] {
        real_wait([&] { return passed.load() || waits_on_lock(page_thread); }, 20000);
        g_gate_open = true;
    });
    Proc_VGA_3th(0, 0, 0);
    passed = true;
    opener.join();

    EXPECT_EQ(g_SingerBase_Surface, nullptr);
    for (NEXUS_SurfaceHandle h : g_SingerPicture_Surface) EXPECT_EQ(h, nullptr);
    for (NEXUS_SurfaceHandle h : g_Singer_Surface) EXPECT_EQ(h, nullptr);
    // The worker finished its page and answered.
    EXPECT_TRUE(real_wait([] { return g_songlist_pic_flag.load() == PIC_SINGERS_DONE; }, 20000));
    g_gate_open = true;
    g_songlist_pic_stop = true;
    song_pic_wake();
    worker.join();
    g_songlist_pic_stop = false;
    plat_fs_set_open_hook(nullptr);
    g_basic_setting.SingerPixFlag = pictures;
}
}  // namespace
