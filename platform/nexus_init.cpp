/*
 * Keeps the platform's state in one atomic flag that init sets and uninit clears; uninit calls
 * plat_teardown_begins while the flag still reads true.
 */
#include <atomic>

#include "platform/nexus_platform.h"
#include "platform/display/plat_snapshot.h"

namespace {
std::atomic<bool> g_initialised{false};
}

void NEXUS_Platform_GetDefaultSettings(NEXUS_PlatformSettings* settings) {
    settings->openFrontend = true;
}

NEXUS_Error NEXUS_Platform_Init_tagged(const NEXUS_PlatformSettings*) {
    g_initialised.store(true);
    return NEXUS_SUCCESS;
}

void NEXUS_Platform_Uninit(void) {
    plat_teardown_begins();
    g_initialised.store(false);
}
