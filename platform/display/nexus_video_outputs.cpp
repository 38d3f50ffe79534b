// The board's video outputs: HDMI with its monitor, composite and component.
#include <thread>

#include "platform/display/nexus_display_impl.h"
#include "platform/host/plat_thread.h"

struct NEXUS_HdmiOutput {
    NEXUS_VideoOutputObj video{NEXUS_VideoOutputObj::hdmi};
    NEXUS_HdmiOutputSettings settings{};  // guarded by the display lock
    // What NEXUS_HdmiOutput_GetStatus reports; replaced as a whole under the display lock.
    PlatHdmiMonitor monitor = plat_hdmi_default_monitor();
};
struct NEXUS_CompositeOutput {
    NEXUS_VideoOutputObj video{NEXUS_VideoOutputObj::composite};
};
struct NEXUS_ComponentOutput {
    NEXUS_VideoOutputObj video{NEXUS_VideoOutputObj::component};
    NEXUS_ComponentOutputSettings settings{};
};

namespace {
// The board has one of each; they live for the whole process.
NEXUS_HdmiOutput g_hdmi;
NEXUS_CompositeOutput g_composite;
NEXUS_ComponentOutput g_component;
// Detaching and the search by kind both walk this table, so an output left out of it would keep
// its display pointer after the display lets go of its outputs.
NEXUS_VideoOutputObj* const kOutputs[] = {&g_hdmi.video, &g_composite.video, &g_component.video};
}  // namespace

PlatHdmiMonitor plat_hdmi_default_monitor() {
    PlatHdmiMonitor m{};
    m.readable = true;
    m.connected = true;
    m.hdmiDevice = true;
    m.preferred = NEXUS_VideoFormat_e1080p;
    // Turns on every entry first, then takes the unknown format back out, so a format added to the
    // enum is supported by default.
    for (bool& s : m.supported) s = true;
    m.supported[NEXUS_VideoFormat_eUnknown] = false;
    return m;
}

// Runs after NEXUS_Platform_GetConfiguration has cleared the structure; in the other order the
// handles would be lost.
void plat_video_outputs_configure(NEXUS_PlatformConfiguration* config) {
    config->outputs.hdmi[0] = &g_hdmi;
    config->outputs.composite[0] = &g_composite;
    config->outputs.component[0] = &g_component;
}

// The caller holds plat_display_mutex(), as NEXUS_Display_RemoveAllOutputs does; locking again
// here would deadlock. The loop goes on after a match because one display may drive several
// outputs.
void plat_outputs_detach_locked(NEXUS_DisplayHandle display) {
    for (NEXUS_VideoOutputObj* o : kOutputs) {
        if (o->display == display) o->display = nullptr;
    }
}

// The caller holds plat_display_mutex(), so the answer stays true until the caller lets go of it.
bool plat_display_has_output_locked(NEXUS_DisplayHandle display, NEXUS_VideoOutputObj::Kind kind) {
    for (NEXUS_VideoOutputObj* o : kOutputs) {
        if (o->kind == kind && o->display == display) return true;
    }
    return false;
}

// The answer is a snapshot: once the lock is released, another thread may move the output to a
// different display.
NEXUS_DisplayHandle plat_output_display(NEXUS_VideoOutput output) {
    if (output == nullptr) return nullptr;
    std::lock_guard<std::mutex> lk(plat_display_mutex());
    return output->display;
}

NEXUS_Error NEXUS_Display_AddOutput(NEXUS_DisplayHandle display, NEXUS_VideoOutput output) {
    if (display == nullptr || output == nullptr) return NEXUS_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lk(plat_display_mutex());
    // An output belongs to at most one display. Adding it a second time fails even for the display
    // it is already on; it has to be removed first.
    if (output->display != nullptr) return NEXUS_INVALID_PARAMETER;
    output->display = display;
    return NEXUS_SUCCESS;
}

NEXUS_Error NEXUS_Display_RemoveOutput(NEXUS_DisplayHandle display, NEXUS_VideoOutput output) {
    if (display == nullptr || output == nullptr) return NEXUS_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lk(plat_display_mutex());
    // Only the display that holds the output can remove it. An output on no display fails here
    // too, since display is not null.
    if (output->display != display) return NEXUS_INVALID_PARAMETER;
    output->display = nullptr;
    return NEXUS_SUCCESS;
}

void NEXUS_Display_RemoveAllOutputs(NEXUS_DisplayHandle display) {
    if (display == nullptr) return;
    std::lock_guard<std::mutex> lk(plat_display_mutex());
    plat_outputs_detach_locked(display);
}

NEXUS_VideoOutput NEXUS_HdmiOutput_GetVideoConnector(NEXUS_HdmiOutputHandle output) {
    // A null handle gives a null connector, which NEXUS_Display_AddOutput then rejects.
    return output ? &output->video : nullptr;
}
NEXUS_VideoOutput NEXUS_CompositeOutput_GetConnector(NEXUS_CompositeOutputHandle output) {
    return output ? &output->video : nullptr;
}
NEXUS_VideoOutput NEXUS_ComponentOutput_GetConnector(NEXUS_ComponentOutputHandle output) {
    return output ? &output->video : nullptr;
}

NEXUS_Error NEXUS_HdmiOutput_GetStatus(NEXUS_HdmiOutputHandle output, NEXUS_HdmiOutputStatus* status) {
    if (output == nullptr || status == nullptr) return NEXUS_INVALID_PARAMETER;
    *status = NEXUS_HdmiOutputStatus{};
    std::lock_guard<std::mutex> lk(plat_display_mutex());
    const PlatHdmiMonitor& m = output->monitor;
    // The status was cleared above, so after this failure the caller finds a disconnected monitor
    // with no supported formats.
    if (!m.readable) return NEXUS_UNKNOWN;
    status->connected = m.connected;
    // An unplugged monitor is a valid answer, not an error; the device, preferred format and
    // support fields keep their cleared values.
    if (!m.connected) return NEXUS_SUCCESS;
    status->hdmiDevice = m.hdmiDevice;
    status->preferredVideoFormat = m.preferred;
    for (int f = 0; f < NEXUS_VideoFormat_eMax; f++) status->videoFormatSupported[f] = m.supported[f];
    return NEXUS_SUCCESS;
}

void NEXUS_HdmiOutput_GetSettings(NEXUS_HdmiOutputHandle output, NEXUS_HdmiOutputSettings* settings) {
    plat_get_settings(plat_display_mutex(), output, &NEXUS_HdmiOutput::settings, settings);
}

NEXUS_Error NEXUS_HdmiOutput_SetSettings(NEXUS_HdmiOutputHandle output, const NEXUS_HdmiOutputSettings* settings) {
    return plat_set_settings(plat_display_mutex(), output, &NEXUS_HdmiOutput::settings, settings);
}

void NEXUS_ComponentOutput_GetSettings(NEXUS_ComponentOutputHandle output, NEXUS_ComponentOutputSettings* settings) {
    plat_get_settings(plat_display_mutex(), output, &NEXUS_ComponentOutput::settings, settings);
}

NEXUS_Error NEXUS_ComponentOutput_SetSettings(NEXUS_ComponentOutputHandle output,
                                              const NEXUS_ComponentOutputSettings* settings) {
    return plat_set_settings(plat_display_mutex(), output, &NEXUS_ComponentOutput::settings, settings);
}

void plat_hdmi_set_monitor(const PlatHdmiMonitor& monitor, bool notify) {
    NEXUS_CallbackDesc cb;
    {
        // The inner block ends the lock before the callback starts. A callback that asks for the
        // HDMI status takes the same mutex, and since this function waits for it, holding the lock
        // would deadlock.
        std::lock_guard<std::mutex> lk(plat_display_mutex());
        g_hdmi.monitor = monitor;
        // A copy taken under the lock keeps the function and its arguments together, even if the
        // settings change before the call.
        cb = g_hdmi.settings.hotplugCallback;
    }
    if (!notify || cb.callback == nullptr) return;
    // The platform's callbacks run on a thread of their own, never under the caller's locks.
    std::thread t([&cb] {
        plat_thread_name("hdmi callback");
        cb.callback(cb.context, cb.param);
    });
    // The thread refers to cb on this stack frame, so the frame must outlive it. The caller must
    // not hold a lock the callback needs, or this wait never ends.
    t.join();
}
