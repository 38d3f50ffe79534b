// The infrared receiver stand-in: a small event queue filled by tests.
#include "platform/host/nexus_ir_input.h"

#include <deque>
#include <mutex>

// Lives from Open to Close; the handle given to callers is its address.
struct NEXUS_IrInput {
    NEXUS_IrInputSettings settings;
    std::deque<NEXUS_IrInputEvent> events;
    // Set when inject discards an event, and cleared by the next GetEvents that accepts the
    // handle.
    bool overflow = false;
};

namespace {
constexpr size_t kQueue = 16;
std::mutex g_lock;               // guards g_input and its queue (tests' threads and the reader)
// Null while closed. Close and GetEvents compare the caller's handle with it before they
// dereference anything.
NEXUS_IrInput* g_input = nullptr;
}  // namespace

void NEXUS_IrInput_GetDefaultSettings(NEXUS_IrInputSettings* settings) {
    *settings = NEXUS_IrInputSettings{};
    settings->mode = NEXUS_IrInputMode_eRemoteA;
}

NEXUS_IrInputHandle NEXUS_IrInput_Open(unsigned index, const NEXUS_IrInputSettings* settings) {
    std::lock_guard<std::mutex> hold(g_lock);
    if (index != 0 || g_input != nullptr) return nullptr;
    g_input = new NEXUS_IrInput;
    if (settings != nullptr) {
        g_input->settings = *settings;
    } else {
        // Runs with g_lock held, which works because GetDefaultSettings takes no lock itself.
        NEXUS_IrInput_GetDefaultSettings(&g_input->settings);
    }
    return g_input;
}

void NEXUS_IrInput_Close(NEXUS_IrInputHandle input) {
    std::lock_guard<std::mutex> hold(g_lock);
    if (input == nullptr || input != g_input) return;
    delete g_input;
    g_input = nullptr;
}

NEXUS_Error NEXUS_IrInput_GetEvents(NEXUS_IrInputHandle input, NEXUS_IrInputEvent* events, size_t num,
                                    size_t* numEventsRead, bool* overflow) {
    std::lock_guard<std::mutex> hold(g_lock);
    *numEventsRead = 0;
    if (input == nullptr || input != g_input) return NEXUS_INVALID_PARAMETER;
    // Stops at num or an empty queue: with 5 queued and num 3, three are copied out and two stay
    // for the next call.
    while (*numEventsRead < num && !input->events.empty()) {
        events[(*numEventsRead)++] = input->events.front();
        input->events.pop_front();
    }
    if (overflow != nullptr) *overflow = input->overflow;
    // Cleared even when the caller passed no overflow pointer or a num of 0, so a loss is reported
    // at most once.
    input->overflow = false;
    return NEXUS_SUCCESS;
}

bool plat_ir_input_inject(uint32_t code, bool repeat) {
    NEXUS_CallbackDesc ready{};
    {
        std::lock_guard<std::mutex> hold(g_lock);
        if (g_input == nullptr) return false;
        // A full queue gives up its oldest event: the 17th unread code pushes out the first, and
        // the size stays 16.
        if (g_input->events.size() == kQueue) {
            g_input->events.pop_front();
            g_input->overflow = true;
        }
        g_input->events.push_back(NEXUS_IrInputEvent{code, repeat});
        // Copied under the lock, as g_input may be closed and deleted once it is released.
        ready = g_input->settings.dataReady;
    }
    // Outside the lock: the callback reads the events.
    if (ready.callback != nullptr) ready.callback(ready.context, ready.param);
    return true;
}
