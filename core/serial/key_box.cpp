// The key box's identity probe and the replay of learned amplifier codes.
#include "core/serial/key_box.h"

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"

// The reader thread takes the answer a little after its last byte arrives.
unsigned g_key_box_probe_slack_ms = 20;

namespace {
constexpr int BITS_PER_BYTE = 10;  // 8N1
constexpr int PROBE_BYTES = 4;     // the query out, the answer's lead byte and two identity bytes
}  // namespace

int key_box_baud(void) {
    switch (g_basic_setting.peripheral_device) {
    case '2': return 9600;
    case '3': return 57600;
    default: return 19200;
    }
}

bool key_box_probe(void) {
    const unsigned wire_ms = (unsigned)(PROBE_BYTES * BITS_PER_BYTE * 1000 / key_box_baud()) + 1;
    const unsigned limit_ms = wire_ms + g_key_box_probe_slack_ms;
    Write_COM3(0x90);
    const uint64_t until = plat_clock_ms() + limit_ms;
    do {
        BKNI_Sleep(1);
        Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 0);
        if (Box_SN[0] != 0 || Box_SN[1] != 0) return true;
    } while (plat_clock_ms() < until);
    DPRINTF(2, "the key box did not answer its query within %u ms", limit_ms);
    return false;
}

void key_box_send_code(const unsigned char code[4]) {
    BKNI_Delay(1);
    vexo_uart_command(UART_PORT_KEY_BOX, {{0xD6, 100}, {code[0], 100}, {code[1], 100}, {code[2], 100}, {code[3], 1}});
}

void key_box_light(unsigned mode) { vexo_uart_command(UART_PORT_KEY_BOX, {{0xD8, 100}, {(unsigned char)mode, 100}}); }
