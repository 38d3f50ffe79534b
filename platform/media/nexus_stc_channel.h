// STC channels: the system time clocks (45 kHz) that decoders present against. A playback
// bound to a channel sets it from its position; a playpump's data sets it from the first
// presentation time it carries (automatic mode). Paused, the clock holds.
#pragma once
#include "platform/media/nexus_media_types.h"

enum NEXUS_StcChannelMode {
    NEXUS_StcChannelMode_eAuto = 0,
    NEXUS_StcChannelMode_eHost,
};

struct NEXUS_StcChannelSettings {
    NEXUS_Timebase timebase;
    NEXUS_StcChannelMode mode;
};

#define PLAT_STC_CHANNELS 4

void NEXUS_StcChannel_GetDefaultSettings(unsigned index, NEXUS_StcChannelSettings* settings);
// Null when the index is out of range or already open.
NEXUS_StcChannelHandle NEXUS_StcChannel_Open(unsigned index, const NEXUS_StcChannelSettings* settings);
void NEXUS_StcChannel_Close(NEXUS_StcChannelHandle channel);
// The clock now, 45 kHz units (0 until something has set it).
void NEXUS_StcChannel_GetStc(NEXUS_StcChannelHandle channel, uint32_t* stc);
