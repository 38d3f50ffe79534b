// The sound processor's fixed equaliser preset, sent once at start-up: three parametric bands
// and the five-band graphic equaliser.
#include "core/log/vexo_debug.h"
#include "core/serial/vexo_rtc.h"
#include "core/vexo_uart.h"
#include "platform/host/bkni.h"
#include "playback/yss951_peq.h"

namespace {
struct ParametricBand {
    double freq, q, gain;
};
constexpr ParametricBand kParametric[3] = {{63.0, 1.0, 4.0}, {2500.0, 2.5, -2.0}, {12000.0, 2.5, 5.0}};

// Each graphic band owns the codes from its base to base + 20 (-10 dB to +10 dB in 1 dB steps).
constexpr int kGraphicBase[5] = {119, 144, 169, 194, 219};
constexpr double kGraphicGain[5] = {0.0, -1.0, -2.0, 0.0, 0.0};
}  // namespace

void Set_YSS952_EQ(void) {
    for (int band = 0; band < 3; band++) {
        const ParametricBand& b = kParametric[band];
        PEQ_set((char)band, b.gain, b.q, b.freq);
        BKNI_Sleep(50);
        DPRINTF(1, " %d : %.1f, %.1f, %.1f (%.1f, %.1f, %.1f) ================================ ", band, b.freq,
                b.q, b.gain, b.freq, b.q, b.gain);
    }
    for (int band = 0; band < 5; band++) {
        int value = (int)(kGraphicBase[band] + kGraphicGain[band] + 10);
        vexo_uart_command(UART_PORT_FRONT_PANEL, {{0xB5, 7000}, {0x06, 7000}, {0x71, 7000}, {(unsigned char)value, 7000}});
        DPRINTF(1, " GEQ%d %.1f dB => 0x%02X ================================ ", band, kGraphicGain[band], value);
        BKNI_Sleep(50);
    }
}
