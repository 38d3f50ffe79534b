/*
 * Keeps each clock as a base value and the platform time at which it was set, and computes the
 * present value only when read. stc_set() writes that pair, stc_read() adds the time elapsed while
 * running, and stc_hold() combines the two so that pausing and resuming cause no jump. The open
 * channels are held one per index.
 */
#include "platform/media/media_trace.h"
#include "platform/media/nexus_media_impl.h"
#include "platform/host/plat_clock.h"

namespace {
NEXUS_StcChannel* g_open[PLAT_STC_CHANNELS];  // guarded by media_mutex()
}

uint32_t stc_read(const NEXUS_StcChannel* stc) {
    if (stc == nullptr || !stc->valid) return 0;
    if (!stc->running) return stc->base;
    uint64_t now = plat_clock_us();
    uint64_t elapsed = now > stc->base_us ? now - stc->base_us : 0;  // the clock may be switched back
    // 45 ticks a millisecond: 2000000 us after a base of 1000 the clock reads 91000. The sum wraps
    // at 32 bits.
    return stc->base + (uint32_t)(elapsed * 45u / 1000u);
}

void stc_set(NEXUS_StcChannel* stc, uint32_t value, bool running) {
    if (stc == nullptr) return;
    stc->valid = true;
    stc->running = running;
    stc->base = value;
    stc->base_us = plat_clock_us();
}

void stc_hold(NEXUS_StcChannel* stc, bool hold) {
    // A clock already in the wanted state is left alone, as is one not yet set, which must stay
    // invalid until a time stamp or position sets it.
    if (stc == nullptr || !stc->valid || stc->running == !hold) return;
    stc_set(stc, stc_read(stc), !hold);
}

void NEXUS_StcChannel_GetDefaultSettings(unsigned index, NEXUS_StcChannelSettings* settings) {
    settings->timebase = (NEXUS_Timebase)(index < 4 ? index : 0);
    settings->mode = NEXUS_StcChannelMode_eAuto;
}

NEXUS_StcChannelHandle NEXUS_StcChannel_Open(unsigned index, const NEXUS_StcChannelSettings* settings) {
    MediaLock lk(media_mutex());
    if (index >= PLAT_STC_CHANNELS || g_open[index]) return nullptr;
    NEXUS_StcChannel* stc = new NEXUS_StcChannel;
    stc->index = index;
    if (settings)
        stc->settings = *settings;
    else
        NEXUS_StcChannel_GetDefaultSettings(index, &stc->settings);
    g_open[index] = stc;
    media_trace("StcChannel_Open", "stc" + std::to_string(index));
    return stc;
}

void NEXUS_StcChannel_Close(NEXUS_StcChannelHandle channel) {
    if (channel == nullptr) return;
    media_trace("StcChannel_Close", "stc" + std::to_string(channel->index));
    MediaLock lk(media_mutex());
    if (g_open[channel->index] == channel) g_open[channel->index] = nullptr;
    media_forget_stc(channel);
    delete channel;
}

void NEXUS_StcChannel_GetStc(NEXUS_StcChannelHandle channel, uint32_t* stc) {
    MediaLock lk(media_mutex());
    *stc = stc_read(channel);
}
