// The one place that knows a restart without the list is certain, and what the guests are told.
#include "tv_ui/restart_ahead.h"

#include <atomic>

#include "core/boot/main_held.h"
#include "core/log/vexo_debug.h"
#include "strings/restart_ahead_strings.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/play_list.h"

namespace {
// Set by whoever makes the restart certain (the main thread, the cloud thread once the package
// is whole); lifted by the main thread. Read by every order's entry on any thread.
std::atomic<bool> g_restart_ahead{false};

void say_on_tv() {
    tv_notice_post(restart_ahead_msg[0], restart_ahead_msg[1]);
    // A page that holds the main loop until the restart would keep it from the screen.
    if (vexo_on_main_thread()) playing_notice_check();
}
}  // namespace

void restart_ahead_begin(const char* why) {
    if (g_restart_ahead.exchange(true)) return;
    DPRINTF(1, "orders are refused: the machine restarts without its list (%s)", why);
    if (play_list_ordered_count() > 0) say_on_tv();
}

void restart_ahead_lift(void) {
    if (g_restart_ahead.exchange(false)) DPRINTF(1, "orders are taken again: no restart follows");
}

bool restart_ahead(void) { return g_restart_ahead.load(); }

void restart_ahead_refuse(const char* who) {
    DPRINTF(1, "%s order refused: the machine restarts without its list", who);
    say_on_tv();
}
