// Video windows: where the decoders' pictures appear on a display.
#include <vector>
#include <algorithm>

#include "platform/media/media_trace.h"
#include "platform/display/nexus_display_impl.h"

namespace {
// The caller holds plat_display_mutex(). A null picture blanks the window; the window's share in
// the previous picture is dropped either way.
void show_locked(NEXUS_VideoWindow* window, std::shared_ptr<PlatVideoPicture> picture) {
    window->picture = std::move(picture);
}
// "window<display>.<index>", for the call record.
std::string window_name(const NEXUS_VideoWindow* window) {
    unsigned display = window->display ? window->display->index : 0;
    return "window" + std::to_string(display) + "." + std::to_string(window->index);
}
}  // namespace

NEXUS_VideoWindowHandle NEXUS_VideoWindow_Open(NEXUS_DisplayHandle display, unsigned index) {
    if (display == nullptr || index >= NEXUS_NUM_VIDEO_WINDOWS) return nullptr;
    std::lock_guard<std::mutex> lk(plat_display_mutex());
    // Each slot holds one window. Opening a taken slot returns null, not the existing handle, so
    // the window must be closed before its index can be used again.
    if (display->windows[index] != nullptr) return nullptr;
    auto* w = new NEXUS_VideoWindow;
    w->display = display;
    w->index = index;
    w->settings.visible = true;
    // Windows of one display start with different z-orders: index 0 gets 0, index 1 gets 1.
    w->settings.zorder = index;
    w->settings.alpha = 255;
    w->settings.autoMaster = true;
    display->windows[index] = w;
    media_trace("VideoWindow_Open", window_name(w));
    return w;
}

void NEXUS_VideoWindow_Close(NEXUS_VideoWindowHandle window) {
    if (window == nullptr) return;
    std::lock_guard<std::mutex> lk(plat_display_mutex());
    // Recorded before the delete, while the window's display and index can still be read for its
    // name.
    media_trace("VideoWindow_Close", window_name(window));
    // Empties the slot so that the loops over a display's windows do not reach the deleted object,
    // and so that the index can be opened again. A window with no display has no slot to empty.
    if (window->display != nullptr && window->display->windows[window->index] == window)
        window->display->windows[window->index] = nullptr;
    delete window;
}

void NEXUS_VideoWindow_GetSettings(NEXUS_VideoWindowHandle window, NEXUS_VideoWindowSettings* settings) {
    plat_get_settings(plat_display_mutex(), window, &NEXUS_VideoWindow::settings, settings);
}

namespace {
// The window whose settings are logged, and the log; both under plat_display_mutex().
NEXUS_VideoWindowHandle g_logged_window;
// Grows by one entry for each successful change to the logged window, until
// plat_window_log_settings clears it.
std::vector<NEXUS_VideoWindowSettings> g_settings_log;
}  // namespace

NEXUS_Error NEXUS_VideoWindow_SetSettings(NEXUS_VideoWindowHandle window, const NEXUS_VideoWindowSettings* settings) {
    // The helper is given the same mutex that is locked again below, so this call must stay
    // outside that lock.
    const NEXUS_Error rc = plat_set_settings(plat_display_mutex(), window, &NEXUS_VideoWindow::settings, settings);
    if (rc == NEXUS_SUCCESS && settings != nullptr) {
        std::lock_guard<std::mutex> hold(plat_display_mutex());
        // With no window chosen g_logged_window is null; the null test keeps a null handle from
        // matching it.
        if (window != nullptr && window == g_logged_window) g_settings_log.push_back(*settings);
    }
    return rc;
}

// Choosing a window starts an empty log, even if it is the one already logged. Null stops the
// logging.
void plat_window_log_settings(NEXUS_VideoWindowHandle window) {
    std::lock_guard<std::mutex> hold(plat_display_mutex());
    g_logged_window = window;
    g_settings_log.clear();
}

// Returns a copy made under the lock, so the caller can walk it while further settings are being
// logged.
std::vector<NEXUS_VideoWindowSettings> plat_window_settings_log(void) {
    std::lock_guard<std::mutex> hold(plat_display_mutex());
    return g_settings_log;
}

void NEXUS_VideoWindow_GetMadSettings(NEXUS_VideoWindowHandle window, NEXUS_VideoWindowMadSettings* settings) {
    plat_get_settings(plat_display_mutex(), window, &NEXUS_VideoWindow::mad, settings);
}

NEXUS_Error NEXUS_VideoWindow_SetMadSettings(NEXUS_VideoWindowHandle window,
                                             const NEXUS_VideoWindowMadSettings* settings) {
    return plat_set_settings(plat_display_mutex(), window, &NEXUS_VideoWindow::mad, settings);
}

NEXUS_Error NEXUS_VideoWindow_AddInput(NEXUS_VideoWindowHandle window, NEXUS_VideoInput input) {
    if (window == nullptr || input == nullptr) return NEXUS_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lk(plat_display_mutex());
    // An input is listed once at most. NEXUS_VideoWindow_RemoveInput erases a single entry, so a
    // duplicate would leave the input attached after its removal.
    if (std::find(window->inputs.begin(), window->inputs.end(), input) != window->inputs.end())
        return NEXUS_INVALID_PARAMETER;
    window->inputs.push_back(input);
    return NEXUS_SUCCESS;
}

NEXUS_Error NEXUS_VideoWindow_RemoveInput(NEXUS_VideoWindowHandle window, NEXUS_VideoInput input) {
    if (window == nullptr) return NEXUS_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lk(plat_display_mutex());
    auto it = std::find(window->inputs.begin(), window->inputs.end(), input);
    if (it == window->inputs.end()) return NEXUS_INVALID_PARAMETER;
    window->inputs.erase(it);
    // The picture goes only with the last input. While others remain, it stays up until it is
    // replaced or cleared.
    if (window->inputs.empty()) show_locked(window, nullptr);
    return NEXUS_SUCCESS;
}

void NEXUS_VideoWindow_RemoveAllInputs(NEXUS_VideoWindowHandle window) {
    if (window == nullptr) return;
    std::lock_guard<std::mutex> lk(plat_display_mutex());
    media_trace("VideoWindow_RemoveAllInputs", window_name(window));
    window->inputs.clear();
    show_locked(window, nullptr);
}

void plat_window_show_frame(NEXUS_VideoWindowHandle window, const uint32_t* argb, int width, int height) {
    if (window == nullptr) return;
    // Built before the lock is taken, so the displays are not held up meanwhile. If no picture
    // results, the window keeps the one it has.
    auto picture = PlatVideoPicture::from_argb(argb, width, height);
    if (picture == nullptr) return;
    std::lock_guard<std::mutex> lk(plat_display_mutex());
    show_locked(window, std::move(picture));
}

// Gives the picture to every window that lists the input, on all displays, and returns how many
// there were. An input on two windows returns 2, and both share one picture object. 0 means that
// nothing shows the input, or that an argument was null.
int plat_input_show_picture(NEXUS_VideoInput input, const std::shared_ptr<PlatVideoPicture>& picture) {
    if (input == nullptr || picture == nullptr) return 0;
    std::lock_guard<std::mutex> lk(plat_display_mutex());
    int shown = 0;
    for (unsigned i = 0; i < NEXUS_NUM_DISPLAYS; i++) {
        NEXUS_Display* d = plat_display_at_locked(i);
        if (d == nullptr) continue;
        for (NEXUS_VideoWindow* w : d->windows) {
            if (w == nullptr || std::find(w->inputs.begin(), w->inputs.end(), input) == w->inputs.end()) continue;
            show_locked(w, picture);
            shown++;
        }
    }
    return shown;
}

// Blanks the windows but leaves the input attached, so its next picture appears without another
// NEXUS_VideoWindow_AddInput.
void plat_input_clear_picture(NEXUS_VideoInput input) {
    if (input == nullptr) return;
    std::lock_guard<std::mutex> lk(plat_display_mutex());
    for (unsigned i = 0; i < NEXUS_NUM_DISPLAYS; i++) {
        NEXUS_Display* d = plat_display_at_locked(i);
        if (d == nullptr) continue;
        for (NEXUS_VideoWindow* w : d->windows)
            if (w != nullptr && std::find(w->inputs.begin(), w->inputs.end(), input) != w->inputs.end())
                show_locked(w, nullptr);
    }
}

// Detaches the input from every window on every display, so that no window keeps a handle to it.
void NEXUS_VideoInput_Shutdown(NEXUS_VideoInput input) {
    if (input == nullptr) return;
    std::lock_guard<std::mutex> lk(plat_display_mutex());
    media_trace("VideoInput_Shutdown", "video");
    for (unsigned i = 0; i < NEXUS_NUM_DISPLAYS; i++) {
        NEXUS_Display* d = plat_display_at_locked(i);
        if (d == nullptr) continue;
        for (NEXUS_VideoWindow* w : d->windows) {
            // Windows that did not list the input are skipped. Without this, a window with no
            // inputs would be blanked below, losing a picture put there by plat_window_show_frame.
            if (w == nullptr || std::erase(w->inputs, input) == 0) continue;
            if (w->inputs.empty()) show_locked(w, nullptr);
        }
    }
}

// The caller gets its own share, so the picture stays valid after the window shows another one or
// is closed.
std::shared_ptr<PlatVideoPicture> plat_window_picture(NEXUS_VideoWindowHandle window) {
    if (window == nullptr) return nullptr;
    std::lock_guard<std::mutex> lk(plat_display_mutex());
    return window->picture;
}

int plat_window_input_count(NEXUS_VideoWindowHandle window) {
    if (window == nullptr) return 0;
    std::lock_guard<std::mutex> lk(plat_display_mutex());
    return (int)window->inputs.size();
}
