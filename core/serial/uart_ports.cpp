// The two serial ports: command bytes out with their busy counters, port speeds, and the
// reader threads that hand every byte in to the frame decoders.
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "core/setup.h"
#include "core/serial/uart_link.h"
#include "core/log/vexo_debug.h"
#include "core/vexo_uart.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_serial.h"
#include "platform/host/plat_wake.h"

// Raised by the writer of a port (any thread), see vexo_uart_command.
std::atomic<int> com2_use_flag{0}, com3_use_flag{0};

// Reader threads raise and lower these; tests and the identity exchange read them.
std::atomic<uint32_t> g_uart_bytes_taken[2];
std::atomic<int> g_uart_readers{0};
std::atomic<int> g_uart_link_state[2];

namespace {
const char kFrontPanelPort[] = "/dev/ttyS2";
const char kKeyBoxPort[] = "/dev/ttyS1";

struct PortBusy {
    std::atomic<int>& count;
    const char* name;
    const char* path;
};
PortBusy g_com2{com2_use_flag, "com2", kFrontPanelPort};
PortBusy g_com3{com3_use_flag, "com3", kKeyBoxPort};

PortBusy& busy_of(int port) { return port == UART_PORT_FRONT_PANEL ? g_com2 : g_com3; }

// The port for one byte or one whole command: a writer holds it alone, the others wait.
void busy_raise(PortBusy& b, const char* file, int line) {
    for (;;) {
        int idle = 0;
        if (b.count.compare_exchange_strong(idle, 1, std::memory_order_acq_rel)) return;
        BKNI_Sleep(1);
        // One line a millisecond of the wait: a busy host makes many of them, so they are traces.
        PRINTF_EACH("%s:%d wait %s\n", file, line, b.name);
    }
}

void busy_lower(PortBusy& b) { b.count.store(0, std::memory_order_release); }

// One byte: open, write, close, as every command byte of the machine goes out.
bool send_byte(const char* port, int wdata) {
    int fd = plat_open(port, O_WRONLY | O_NOCTTY);
    if (fd < 0) return false;
    unsigned char b = (unsigned char)wdata;
    ssize_t n;
    do {
        n = write(fd, &b, 1);
    } while (n < 0 && errno == EINTR);
    close(fd);
    return n == 1;
}

// Opens and sets up a port for reading, then hands each byte to the link's state machine
// until the line goes away (a hang-up or a read error ends the reader).
void read_port(int link) {
    const char* port = link == UART_FRONT_PANEL ? kFrontPanelPort : kKeyBoxPort;
    int fd = plat_open(port, O_RDONLY | O_NOCTTY);
    if (fd < 0) {
        DPRINTF(2, "cannot open %s", port);
        return;
    }
    int set = plat_serial_setup(fd, link == UART_FRONT_PANEL ? 19200 : 0);
    if (set == -2) printf("err\n");
    if (set != 0) {
        close(fd);
        return;
    }
    vexo_uart_reset_frames(link);
    g_uart_link_state[link] = UART_READING;
    for (;;) {
        unsigned char ch;
        ssize_t n = read(fd, &ch, 1);
        if (n == 1) {
            if (link == UART_FRONT_PANEL) proc_key2(ch); else proc_key1(ch);
            g_uart_bytes_taken[link].fetch_add(1, std::memory_order_release);
            plat_main_wake();  // the main loop publishes what the byte completed
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    DPRINTF(2, "%s closed", port);
    close(fd);
}

void* reader_thread(int link) {
    g_uart_readers++;
    read_port(link);
    g_uart_link_state[link] = UART_IDLE;
    g_uart_readers--;
    return nullptr;
}
}  // namespace

bool vexo_pic_send(int wdata) {
    busy_raise(g_com2, __FILE_NAME__, __LINE__);
    bool sent = send_byte(kFrontPanelPort, wdata);
    busy_lower(g_com2);
    return sent;
}

void UART_to_PIC(int wdata) { vexo_pic_send(wdata); }

void Write_COM2(unsigned int wdata) {
    UART_to_PIC((int)wdata);
    BKNI_Sleep(5);
}

void Write_COM3(unsigned int wdata) {
    busy_raise(g_com3, __FILE_NAME__, __LINE__);
    DPRINTF_TRACE(2, "0x%02x\n", wdata & 0xFF);
    send_byte(kKeyBoxPort, (int)wdata);
    busy_lower(g_com3);
}

void vexo_uart_command(int port, std::span<const UartByte> bytes) {
    PortBusy& b = busy_of(port);
    busy_raise(b, __FILE_NAME__, __LINE__);
    for (const UartByte& c : bytes) {
        if (port == UART_PORT_KEY_BOX) DPRINTF_TRACE(2, "0x%02x\n", c.byte);
        send_byte(b.path, c.byte);
        // The platform's sleep without the long sleeps' turn: a turn could write to this port.
        if (c.pause_us != 0) plat_sleep_us(c.pause_us);
    }
    busy_lower(b);
}

void vexo_pic_pair(unsigned lead, unsigned value, unsigned gap_ms) {
    vexo_uart_command(UART_PORT_FRONT_PANEL, {{(unsigned char)lead, (5 + gap_ms) * 1000u}, {(unsigned char)value, 5000u}});
}

void Vexo_SetBoud(int mode) {
    int fd, baud;
    if (mode == 2) {
        fd = plat_open(kFrontPanelPort, O_RDONLY | O_NOCTTY);
        baud = 19200;
    } else if (mode == 1) {
        fd = plat_open(kKeyBoxPort, O_WRONLY | O_NOCTTY);
        switch (g_basic_setting.peripheral_device) {
        case '2': baud = 9600; DPRINTF(1, "Set baudRate = 9600"); break;
        case '3': baud = 57600; DPRINTF(1, "Set baudRate = 57600"); break;
        default: baud = 19200; DPRINTF(1, "Set baudRate = B19200"); break;
        }
    } else {
        return;
    }
    if (fd < 0) return;
    if (plat_serial_setup(fd, baud) == -2) printf("err\n");
    close(fd);  // also after a failed set-up: the port is opened again for every use
}

void* get_ttyS1(void*) { return reader_thread(UART_KEY_BOX); }

void* get_ttyS2(void*) { return reader_thread(UART_FRONT_PANEL); }

void Vexo_Uart_Cleanup(void) {}
