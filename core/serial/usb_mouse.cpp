// USB mouse reader: waits for the mouse, switches it into the wheel protocol and posts each
// four-byte packet for Vexo_Uart_Read_Datax.
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "core/log/vexo_debug.h"
#include "core/vexo_uart.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_wake.h"

// Written by the mouse thread, taken by Vexo_Uart_Read_Datax: a hand-over through [4].
std::atomic<uint8_t> Usb_Mouse[5];

namespace {
const char kSysMouse[] = "/sys/class/input/mouse0";
const char kMouseNode[] = "/dev/mouse0";
// Sample rate 200, 100, 80: a PS/2-protocol mouse answers by sending four-byte wheel packets.
const unsigned char kWheelMode[6] = {0xF3, 0xC8, 0xF3, 0x64, 0xF3, 0x50};

void post_packet(const unsigned char p[4]) {
    for (int i = 0; i < 3; i++) Usb_Mouse[i].store(p[i], std::memory_order_relaxed);
    Usb_Mouse[3].store(p[3] == 0xFF || p[3] == 0x01 ? p[3] : 0, std::memory_order_relaxed);
    Usb_Mouse[4].store(1, std::memory_order_release);
    plat_main_wake();
}

// One plugging of the mouse: wait for it, open and initialise it, read until it is gone.
void read_mouse() {
    // Nothing tells of a plugged mouse: its device is looked for every 2 s, this thread's only
    // wake-up on a machine at rest without a mouse.
    while (!plat_exists(kSysMouse)) BKNI_Sleep(2000);
    int fd = plat_open(kMouseNode, O_RDWR);
    if (fd < 0) {
        BKNI_Sleep(2000);
        return;
    }
    if (write(fd, kWheelMode, sizeof kWheelMode) < (ssize_t)sizeof kWheelMode) {
        close(fd);
        return;
    }
    Usb_Mouse[4].store(0);
    DPRINTF(1, "now read the usbmouse data \n");
    while (plat_exists(kSysMouse)) {
        unsigned char packet[4];
        ssize_t n = read(fd, packet, sizeof packet);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // End of file or a device error: this mouse is gone, even when another one was
        // plugged in before the next check, so it is opened afresh.
        if (n <= 0) break;
        if (n == 4) post_packet(packet);
        BKNI_Sleep(10);
    }
    close(fd);
}
}  // namespace

void* vexo_usbmouse_data(void*) {
    BKNI_Sleep(5000);
    exec_command("mknod /dev/mouse0 c 13 63;sync");
    for (;;) read_mouse();
}
