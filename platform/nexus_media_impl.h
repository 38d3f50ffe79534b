// Inside of the stand-in's decoder and playback objects; only platform/ includes this.
#pragma once
#include "platform/nexus_media.h"

struct NEXUS_VideoInputObj {
    bool shut_down = false;
};
struct NEXUS_AudioInputObj {
    bool shut_down = false;
};
struct NEXUS_AudioOutputObj {
    int inputs = 0;
};
struct NEXUS_VideoDecoder {
    bool started = false;
    // Held by value, so its address stays the same for the decoder's whole life and ends with it.
    NEXUS_VideoInputObj connector;
};
struct NEXUS_AudioDecoder {
    bool started = false;
    // One for each NEXUS_AudioDecoderConnectorType value, so the length must follow that enum.
    NEXUS_AudioInputObj connector[3];
};
struct NEXUS_AudioMixer {
    int inputs = 0;
    NEXUS_AudioInputObj connector;
};
struct NEXUS_Playback {
    bool started = false;
};
struct NEXUS_Playpump {};
struct NEXUS_FilePlay {};
struct NEXUS_StcChannel {};
