// The infrared receiver of the GFX3D native level (no caller here: the machine's remote keys come
// over the front panel's serial link).
#include "gl/lib_3d/gfx3d_native.h"
#include "platform/host/nexus_ir_input.h"

#include <atomic>

static NEXUS_IrInputHandle g_irInputHandle;         // opened and closed by one owner
static std::atomic<uint32_t> g_irInputEvent{0};     // code of the last event: written by the
                                                    // receiver's callback, taken by GetInput

// Takes every waiting event; the last one's code stays.
static void ir_ready(void*, int) {
    NEXUS_IrInputEvent events[16];
    size_t n = 0;
    bool overflow = false;
    do {
        if (NEXUS_IrInput_GetEvents(g_irInputHandle, events, 16, &n, &overflow) != NEXUS_SUCCESS) return;
        if (n > 0) g_irInputEvent = events[n - 1].code;
    } while (n == 16);
}

int GFX3D_NATIVE_IRRemote_Open(void) {
    if (g_irInputHandle != nullptr) return 1;
    NEXUS_IrInputSettings settings;
    NEXUS_IrInput_GetDefaultSettings(&settings);
    settings.mode = NEXUS_IrInputMode_eRemoteA;
    settings.dataReady.callback = ir_ready;
    g_irInputHandle = NEXUS_IrInput_Open(0, &settings);
    return g_irInputHandle != nullptr;
}

void GFX3D_NATIVE_IRRemote_Close(void) {
    NEXUS_IrInput_Close(g_irInputHandle);
    g_irInputHandle = nullptr;
    g_irInputEvent = 0;
}

uint32_t GFX3D_NATIVE_IRRemote_GetInput(void) { return g_irInputEvent.exchange(0); }
