// Remote keys typed into the machine as the key box's reader hands them over, for rigs that run
// no reader thread (the test's thread plays it), and whether one still waits for Box_IR.
#pragma once
#include <cstdint>

#include "core/serial/uart_link.h"
#include "core/vexo_uart.h"

// code 0: no key.
inline void type_remote_key(uint8_t code) {
    if (code == 0) return;
    proc_key1(0x97);
    proc_key1(code);
}
inline bool remote_key_waiting() { return vexo_uart_keys_waiting() != 0; }
