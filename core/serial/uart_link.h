// Between the serial reader threads, the frame decoders and the identity exchange of the
// serial links (core/uart_*.cpp, core/serial/pic_identity.cpp); the counters also let tests know when
// a reader has taken the bytes sent to it.
#pragma once
#include <atomic>
#include <cstdint>

// Index of a link in the arrays below.
constexpr int UART_KEY_BOX = 0;      // "/dev/ttyS1"
constexpr int UART_FRONT_PANEL = 1;  // "/dev/ttyS2"

// Bytes each reader has handed to its state machine, and the readers alive.
extern std::atomic<uint32_t> g_uart_bytes_taken[2];
extern std::atomic<int> g_uart_readers;

// State of a link's reader: set to STARTING by its starter, READING by the reader once the port
// is set up, IDLE when it ends (or could not open its port).
enum { UART_IDLE = 0, UART_STARTING = 1, UART_READING = 2 };
extern std::atomic<int> g_uart_link_state[2];

// Sends one byte to the front panel as UART_to_PIC does; false when the port could not be
// opened or the byte not written.
bool vexo_pic_send(int wdata);

// Returns a reader's state machine to idle (a new reader starts there).
void vexo_uart_reset_frames(int link);
// Keys waiting for Box_IR.
unsigned vexo_uart_keys_waiting(void);

// Identity answers of the front panel: how many have arrived, and the newest one's 13 bytes.
uint32_t vexo_pic_identity_count(void);
void vexo_pic_identity_take(uint8_t out[13]);
