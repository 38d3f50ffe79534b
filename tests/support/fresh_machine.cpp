// Every test starts from the machine as a fresh process holds it, whatever the test before it
// left: the tests of one binary share one process, and ran whole, shuffled or repeated a state one
// test leaves must not decide the next. Each fixture still sets what it looks at; this clears what
// one test left where the next does not look for it.
#include <cstring>
#include <gtest/gtest.h>

#include "core/log/log_repeats.h"
#include "core/vexo_main.h"
#include "net/pad/pad_service.h"
#include "net/relay/wechat.h"
#include "net/tablet/palm.h"
#include "net/tablet/palm_parts.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/setup/wifi_link.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/frame/vga_strip.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/classic/list_keypad.h"
#include "core/drives/drives.h"
#include "tv_ui/restart_ahead.h"
#include "vexo_vga/3d_ui/shell/main_page.h"

// ---- What a page of one test leaves for the next: the marks of an open deletion tool, a notice
// up or posted, the USB pages' last looks at the disks, the audio outputs' settings, the marks of
// a catalogue changed that no page took ----
#include "library/delete_tool.h"
#include "library/usb/vga_usb.h"
#include "platform/media/nexus_audio_output.h"
#include "vexo_vga/vga_pages.h"

namespace {
void forget_pages_state() {
    g_delete_marks_live = false;
    playing_notice_forget();
    vga_usb_disk_tests_reset();
    vga_usb_main_watch_reset();
    plat_audio_outputs_settings_reset();
    // A deletion's or an addition's mark would cost the next list page its first pass.
    g_song_change = 0;
    g_singer_change = 0;
}
}  // namespace
// ---- end of what a page leaves ----

// ---- What the 3-D pages leave beyond one test: the download paused by a setup screen (its
// opening pauses it and keeps the state to put back at its exit), so a later queue page shows the
// first song as paused; a panel's closing, whose moment on the next test's clock holds back that
// test's first touches; the 3-D effects a skin's start left running ----
#include "gl/render/gl_window.h"
#include "gl/render_requests.h"
#include "net/ftp_server.h"
#include "vexo_vga/3d_ui/shell/popup_page.h"
#include "vexo_vga/frame/screen_stack.h"

namespace {
void forget_three_d_pages_state() {
    Ftp_Pause_Start_Flag = 0;
    Ftp_Pause_Start_Flag_bak = 0;
    popup_closed_forget();
    // The 3-D effects idle in the mode a start has: a skin's start leaves its carousel running,
    // and while an effect runs the common bar takes no command.
    Change_Render_Mode(1);
    slide_direction = -1;
}
}  // namespace
// ---- end of what the 3-D pages leave beyond one test ----

// ---- The modes, texts and marks a test sets and the next does not look at: each is put back as
// the process held it before its first test ----
#include <atomic>
#include <functional>
#include <type_traits>
#include <vector>

#include "core/settings/side_settings.h"
#include "library/disc.h"
#include "library/disc/disc_reader.h"
#include "core/setup.h"
#include "net/ftp_server.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/osd_font.h"
#include "vexo_vga/frame/vga_font.h"

namespace {
class PowerOnValues {
public:
    template <typename T>
    PowerOnValues& keep(std::atomic<T>& g) {
        const T v = g.load();
        restores_.push_back([&g, v] { g.store(v); });
        return *this;
    }
    template <typename T>
    PowerOnValues& keep(T& g) {
        static_assert(std::is_trivially_copyable_v<T>);
        T v;
        memcpy(&v, &g, sizeof v);
        restores_.push_back([&g, v] { memcpy(&g, &v, sizeof v); });
        return *this;
    }
    void restore() const {
        for (const auto& r : restores_) r();
    }

private:
    std::vector<std::function<void()>> restores_;
};

void power_on_values() {
    // Taken as the first test starts, before any test changed one.
    static const PowerOnValues kept = PowerOnValues()
                                          .keep(F8_Flag)  // random play
                                          .keep(F9_Flag)
                                          .keep(g_next_song_quit)  // a next-song thread a test starts runs
                                          .keep(Multi_PublicPlayFlag)
                                          .keep(Message)  // the welcome lines
                                          .keep(userfont)  // the last BIG5 cell drawn was the user's
                                          .keep(g_userfont)
                                          .keep(g_msg_userfont)
                                          .keep(g_bak_userfont)
                                          .keep(g_basic_setting)  // a setup page read or saved its file
                                          .keep(g_palm_pairing);  // a pairing test asked for it
    kept.restore();
    // No tablet is paired and no code or password failure is remembered.
    palm_pairing_reset();
    next_song_reset();
    cloud_song_failed_forget();
    // The disc mode a test entered and left to itself, with its failed reads: the keys of the next
    // test would go to the disc.
    g_DVD_Mode = 0;
    disc_mode_read_ok();
}
}  // namespace
// ---- end of the modes, texts and marks ----

namespace {
// The VGA pages' state, and the drive check and the restart under them, that one test's touches
// and pages leave for the next.
void fresh_vga_pages() {
    // A press no release ended: the next page would take its first release for the end of a drag.
    g_save_mousex = g_save_mousey = g_slide_area_flag_bak = -1;
    g_item_index_bak = g_item_range_bak = g_slide_flag = -1;
    g_mouse_release_flag = g_mouse_move_dist = g_begin_slide_flag = 0;
    g_page_bar_flag = 0;
    // The letter bar's picture is kept once read: read again from this test's skin.
    vga_3th_pinyin_bar_forget();
    // A 3-D search panel moves the handwriting pad onto itself.
    handwrite_pad_classic_place();
    // The drive check's last partition list is an earlier test's: its first pass would rescan.
    mount_check_reset();
    // An applied update's restart ends a process: the next test takes orders again.
    restart_ahead_lift();
}

// The machine's threads that a test may start through the code it drives (a pass of the main
// loop starts the tablet's reader, a page its pictures worker) and leave running: left, they read
// the next test's globals and its root, and their sleeps move its manual clock. Each stop is
// nothing when its thread does not run.
void stop_machine_threads() {
    constexpr unsigned kLimitMs = 5000;
    const struct {
        const char* name;
        bool (*stop)(unsigned);
    } threads[] = {
        {"tablet reader", palm_reader_stop},        {"mouse reader", vexo_stop_thread_read_usbmouse},
        {"marquee", marquee_thread_stop},           {"now-playing strip", vga_strip_stop},
        {"song pictures", vexo_songlist_pic_stop},  {"WeChat client", wechat_thread_stop},
        {"pad service", out_single_inpad_service},  {"Wi-Fi link job", wifi_link_job_stop},
        {"next song", vexo_stop_thread_next_song},  {"cloud download", vexo_stop_thread_ftp},
    };
    for (const auto& t : threads)
        if (!t.stop(kLimitMs)) ADD_FAILURE() << "the " << t.name << " thread an earlier test left did not stop";
}

void fresh_machine() {
    // Before the stops: their time limits are real ones.
    plat_clock_set_manual(false);
    stop_machine_threads();
    // No count of lines an earlier test repeated is written into the output of the next one.
    log_repeat_take_all();
    // Hooks a test set for its own sleeps and reads (a machine's start sets the long sleeps' turn).
    plat_clock_set_sleep_hook(nullptr);
    plat_set_long_sleep_turn(nullptr);
    plat_fs_set_read_hook(nullptr);
    // A key posted for a player that no test ran would be the next player's first key.
    ir_key_clear();
    // An empty play list of the full ring.
    OrderSongCount = 0;
    g_cur_point = g_save_point = 0;
    SONG_LIMIT = PLAY_LIST_ROWS;
    for (SONGDATA& s : g_Play_List) memset(&s, ' ', sizeof s);
    palm_effect_reset();
    // A word an earlier test drew on the TV's strip would keep the strip for its time.
    for (int place = 0; place < TV_WORD_PLACES; place++) tv_word_end((TvWordPlace)place);
    fresh_vga_pages();
    forget_pages_state();
    forget_three_d_pages_state();
    power_on_values();
}

class FreshMachine : public testing::EmptyTestEventListener {
    // Before the fixture is made: its members and SetUp build on the fresh state.
    void OnTestStart(const testing::TestInfo&) override { fresh_machine(); }
};

[[maybe_unused]] const bool registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new FreshMachine);
    return true;
}();
}  // namespace
