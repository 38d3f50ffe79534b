// Serial links to the front-panel controller ("/dev/ttyS2", 19200 baud) and the key box
// ("/dev/ttyS1"), the input snapshot their reader threads fill, and the USB mouse reader.
// The frames of both links are written down in docs/front_panel_link.md.
#pragma once
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <span>

// Snapshot of all serial input (56 bytes), filled by the reader threads, taken and cleared
// by Vexo_Uart_Read_Datax.
struct Kernel_To_User {
    uint16_t DataX;  // 0xFFFF = no touch sample
    uint16_t DataY;
    uint8_t DataFlag;
    uint8_t DataFlag1;
    uint8_t DataFlag2;
    uint8_t Box_SN[2];
    uint8_t Box_Key_Borad;
    uint8_t Box_Mouse[3];
    uint8_t Box_Wall_Borad;
    uint8_t Box_IR;  // left 0, as PIC_IR: remote and wall-board keys wait in a queue of their own
    uint8_t Box_Fire;
    uint8_t Box_Study_Data[4];
    uint8_t Box_Reset_Flag;
    uint8_t PIC_IR;
    uint8_t PIC_Key_Borad[11];
    uint8_t PIC_Mouse[3];
    uint8_t PIC_Magic[13];  // identity answer of the front panel: serial number, name, version
    uint8_t PIC_Rtc[7];
};
static_assert(sizeof(Kernel_To_User) == 56);

// The record the readers fill and the copy Vexo_Uart_Read_Datax takes. Readers write whole
// frames into g_Kernel_To_User under the snapshot lock, and Copy takes and clears it under
// the same lock (so a frame completed at that moment lands wholly in this copy or the next).
extern Kernel_To_User g_Kernel_To_User;
extern Kernel_To_User g_Tmp;  // main thread only

// Touch ring written by the key-box reader and read by Copy, both under the snapshot lock. It
// holds 15 unread samples; when full, a new move is dropped and a new press or release takes the
// place of the newest move.
extern uint16_t DataX_Buf[16], DataY_Buf[16];
extern uint8_t DataFlag_Buf[16], DataFlag1_Buf[16], DataFlag2_Buf[16];
extern uint32_t g_current_save_index, g_current_read_index;

// Published input: written by Vexo_Uart_Read_Datax, read and cleared by the key and pointer
// dispatchers; main thread only.
extern uint16_t DataX, DataY;
extern uint8_t DataFlag, DataFlag1, DataFlag2;
extern uint8_t Box_SN[2], Box_Key_Borad, Box_Mouse[3], Box_Wall_Borad, Box_IR, Box_Fire,
    Box_Study_Data[4], Box_Reset_Flag;

// Wall-board key to remote key code; the first row with the key wins.
extern const uint8_t WallBoardToNormallKey[23][2];

// Busy counters of the front-panel and key-box ports: raised (test and set) while a byte, or a
// whole command (vexo_uart_command), is being written; other writers wait in 1 ms steps.
extern std::atomic<int> com2_use_flag, com3_use_flag;

// Identity of the front-panel controller, from the serial-number exchange of Vexo_Uart_Init
// (main thread, before any reader of them runs). SN (core/setup.h) only ever holds nine digits.
extern char PIC_NAME[4];
extern uint8_t g_PICMajorVersion, g_PICMinorVersion;

// USB mouse packet: [0] buttons, [1] dx, [2] dy, [3] wheel (0xFF, 0x01 or 0), [4] 1 = a packet
// waits. The mouse thread writes [0..3] and then sets [4]; Vexo_Uart_Read_Datax clears [4] and
// takes the packet, again while [4] was set meanwhile, so the newest whole packet wins.
extern std::atomic<uint8_t> Usb_Mouse[5];

// One command byte to the front-panel controller: open, write, close. Dropped when the port
// cannot be opened. Any thread. For a command of one byte only: a longer one goes whole through
// vexo_uart_command.
void UART_to_PIC(int wdata);
// UART_to_PIC, then 5 ms.
void Write_COM2(unsigned int wdata);
// One byte to the key box (logged at level 2); a longer command goes through vexo_uart_command.
void Write_COM3(unsigned int wdata);

// The ports of vexo_uart_command.
constexpr int UART_PORT_KEY_BOX = 1, UART_PORT_FRONT_PANEL = 2;
// A byte of a command and the pause after it (µs) that the receiver needs before the next one.
struct UartByte {
    unsigned char byte;
    unsigned pause_us;
};
// The one writer of every command of more than one byte to a port: its bytes in order, each
// followed by its pause, with the port held for the whole command, so that no other writer's
// byte falls between two of its bytes (the receivers know a command by its lead and length).
// Other writers wait meanwhile. Any thread.
void vexo_uart_command(int port, std::span<const UartByte> bytes);
inline void vexo_uart_command(int port, std::initializer_list<UartByte> bytes) {
    vexo_uart_command(port, std::span<const UartByte>(bytes.begin(), bytes.size()));
}
// The front panel's commands of a lead and one value byte as Write_COM2 sends bytes (5 ms after
// each) with gap_ms more between the two: the volume (0x81 and a BBEVolumeTable entry), the
// pitch, the sound enhancer's levels.
void vexo_pic_pair(unsigned lead, unsigned value, unsigned gap_ms = 2);

// mode 2: front-panel port at 19200; mode 1: key-box port at the speed of peripheral_device.
void Vexo_SetBoud(int mode);
// Starts both readers, reads SN and the controller's identity, then the flash MAC block and
// the driver version. Returns 0.
int Vexo_Uart_Init(void);
void Vexo_Uart_Cleanup(void);

// Reader threads and their byte state machines (key box: 1, front panel: 2).
void* get_ttyS1(void* arg);
void* get_ttyS2(void* arg);
void proc_key1(unsigned char ch);
void proc_key2(unsigned char ch);

// Takes and clears the snapshot into *g_Tmp; len > 0 also takes one touch sample. Remote keys
// and wall-board keys (as the remote keys they stand for) wait in a queue of their own (arrival
// order, 16 keys) and are published one at a time.
void Copy(struct Kernel_To_User* g_Tmp, int len);
// Publishes the newest input; mode 1 takes one touch sample. Box_IR, when free, takes the next
// key in arrival order. Main thread only.
void Vexo_Uart_Read_Datax(const char* filename, int line, int mode);
// Puts a remote key taken from Box_IR back at the head of the queue: a key that must wait its
// turn is taken again before the keys that came after it. Main thread.
void vexo_uart_key_again(uint8_t code);
// Whether the key now in Box_IR is one put back: it was logged when it came, and a key that
// waits its turn is not logged again at every pass. Main thread.
bool vexo_uart_key_taken_again(void);
// Throws away every key typed so far: the one in Box_IR and those waiting for it. For a page or
// a job that must not act on what was typed before it began. Main thread only.
void vexo_uart_drop_keys(void);
void vexo_proc_kb(void);

// USB mouse reader thread body; it ends on vexo_stop_thread_read_usbmouse.
void* vexo_usbmouse_data(void* arg);
