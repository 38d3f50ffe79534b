// Start of the serial links and the identity exchange with the front-panel controller: the
// machine's serial number SN, the controller's name and firmware version
// (docs/front_panel_link.md).
#include <cstdio>
#include <cstring>

#include "core/setup.h"
#include "core/serial/uart_link.h"
#include "core/log/vexo_debug.h"
#include "core/boot/vexo_flash.h"
#include "core/vexo_main.h"
#include "core/vexo_uart.h"
#include "platform/host/plat_clock.h"

// Written once by Vexo_Uart_Init on the main thread before anything reads them.
char PIC_NAME[4];
uint8_t g_PICMajorVersion, g_PICMinorVersion;

namespace {
constexpr int kIdentityRequest = 0xA0;
constexpr int kAttempts = 4;
constexpr unsigned kAnswerMs = 300;    // the answer takes about 8 ms at 19200 baud
constexpr unsigned kReaderMs = 1000;   // the reader sets its port up right after it starts
const char kUnknownSN[] = "000000000";
// The longest command (a parametric equaliser band) and a byte that is no command's lead.
constexpr int kLongestCommand = 25;
constexpr int kNoLead = 0x00;

// The controller is outside the machine: these waits run on real time, whatever the clock.
template <typename Done>
bool wait_real(Done done, unsigned timeout_ms) {
    uint64_t end = plat_real_ms() + timeout_ms;
    while (!done()) {
        if (plat_real_ms() >= end) return false;
        plat_real_sleep_ms(2);
    }
    return true;
}

// Nine ASCII digits, nothing else: SN names files and goes into commands.
bool valid_sn(const uint8_t* p) {
    for (int i = 0; i < 9; i++)
        if (p[i] < '0' || p[i] > '9') return false;
    return true;
}

void take_identity(const uint8_t answer[13]) {
    memcpy(SN, answer, 9);
    SN[9] = '\0';
    size_t n = 0;
    while (n < 3 && answer[9 + n] > 0x20 && answer[9 + n] < 0x7F) {
        PIC_NAME[n] = (char)answer[9 + n];
        n++;
    }
    PIC_NAME[n] = '\0';
    g_PICMajorVersion = answer[12] >> 4;
    g_PICMinorVersion = answer[12] & 0x0F;
    DPRINTF(1, "front panel %s-%d.%d, SN %s", PIC_NAME, g_PICMajorVersion, g_PICMinorVersion, SN);
}

// A start killed inside an equaliser command leaves the panel waiting for the rest of it, and
// it frames by position: it would take the identity request as a coefficient. Enough bytes
// that lead no command to finish the longest one close it; an idle panel ignores them.
void close_open_command() {
    for (int i = 1; i < kLongestCommand; i++) {
        if (!vexo_pic_send(kNoLead)) return;
    }
}

// Asks the front panel for its identity until it gives a valid serial number, a few times.
void read_identity(bool reader_started) {
    if (reader_started)
        wait_real([] { return g_uart_link_state[UART_FRONT_PANEL] != UART_STARTING; }, kReaderMs);
    close_open_command();
    for (int attempt = 1; attempt <= kAttempts; attempt++) {
        uint32_t seen = vexo_pic_identity_count();
        if (!vexo_pic_send(kIdentityRequest)) {
            DPRINTF(2, "front panel not reachable");
            break;
        }
        if (!wait_real([seen] { return vexo_pic_identity_count() != seen; }, kAnswerMs)) {
            // A busy host can hold the panel's answer past the window; the next request is
            // answered, so only the last miss is a failure.
            if (attempt < kAttempts)
                DPRINTF_TRACE(2, "no identity answer from the front panel (%d of %d)", attempt, kAttempts);
            else
                DPRINTF(2, "no identity answer from the front panel (%d of %d)", attempt, kAttempts);
            continue;
        }
        uint8_t answer[13];
        vexo_pic_identity_take(answer);
        if (valid_sn(answer)) {
            take_identity(answer);
            return;
        }
        char hex[9 * 3 + 1];
        for (int i = 0; i < 9; i++) snprintf(hex + 3 * i, 4, "%02X ", answer[i]);
        DPRINTF(2, "front panel serial number is not nine digits: %s(%d of %d)", hex, attempt, kAttempts);
    }
    memcpy(SN, kUnknownSN, sizeof kUnknownSN);
    DPRINTF(2, "no serial number from the front panel, using %s", SN);
}
}  // namespace

namespace {
bool start_reader(int link, void* (*body)(void*), const char* name, int line) {
    g_uart_link_state[link] = UART_STARTING;
    if (vexo_start_thread(body, name, "Can't create thread", __FILE_NAME__, line) == 0) return true;
    g_uart_link_state[link] = UART_IDLE;
    return false;
}
}  // namespace

int Vexo_Uart_Init(void) {
    start_reader(UART_KEY_BOX, get_ttyS1, "key box reader", __LINE__);
    read_identity(start_reader(UART_FRONT_PANEL, get_ttyS2, "panel reader", __LINE__));
    Flash_MAC_set();
    Get_BCM_Driver_VER();
    return 0;
}
