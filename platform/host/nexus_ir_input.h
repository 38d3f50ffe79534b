// The infrared receiver of the platform library. The machine's own remote keys come over the
// front panel's serial link; this receiver exists for code that reads the remote directly. On
// this host no light arrives: tests inject codes, which queue as events and call the receiver's
// data-ready callback on the injecting thread.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/nexus_platform.h"

typedef struct NEXUS_IrInput* NEXUS_IrInputHandle;

enum NEXUS_IrInputMode {
    NEXUS_IrInputMode_eTwirpKbd = 0,
    NEXUS_IrInputMode_eSejin38KhzKbd,
    NEXUS_IrInputMode_eRemoteA,
    NEXUS_IrInputMode_eRemoteB,
};

struct NEXUS_IrInputSettings {
    NEXUS_IrInputMode mode;
    NEXUS_CallbackDesc dataReady;
};

struct NEXUS_IrInputEvent {
    uint32_t code;
    bool repeat;
};

void NEXUS_IrInput_GetDefaultSettings(NEXUS_IrInputSettings* settings);
// Receiver 0 only (null for another index or when it is open already).
NEXUS_IrInputHandle NEXUS_IrInput_Open(unsigned index, const NEXUS_IrInputSettings* settings);
void NEXUS_IrInput_Close(NEXUS_IrInputHandle input);
// Takes up to num waiting events, oldest first; overflow tells that events were lost (the queue
// holds 16).
NEXUS_Error NEXUS_IrInput_GetEvents(NEXUS_IrInputHandle input, NEXUS_IrInputEvent* events, size_t num,
                                    size_t* numEventsRead, bool* overflow);

// --- host stand-in controls, for tests ---
// A code as the receiver would decode it in the open mode; false when no receiver is open.
bool plat_ir_input_inject(uint32_t code, bool repeat = false);
