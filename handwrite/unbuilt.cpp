// Recogniser functions that are not built yet: each logs once and recognises nothing.
#include "core/unbuilt.h"
#include "handwrite/HSEngine.h"
#include "handwrite/handwrite_data.h"

const uint8_t* const g_hand_lib_buffer = nullptr;

int HSStartCharRecogEngine(const void*, int type) {
    UNBUILT();
    return type == 1 ? 1 : 0;
}
int HSCharRecognize(int16_t*, uint16_t* codes, int32_t*, int) {
    UNBUILT();
    codes[0] = 0;
    return 0;
}
int HSEndCharRecogEngine(void) {
    UNBUILT();
    return 1;
}
