// USB mouse reader: waits for the mouse, switches it into the wheel protocol and posts each
// four-byte packet for Vexo_Uart_Read_Datax.
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include "core/log/vexo_debug.h"
#include "core/vexo_main.h"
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

// Set by vexo_stop_thread_read_usbmouse, read by the mouse thread.
std::atomic<bool> g_mouse_quit{false};
// The mouse thread's pauses; the stopper wakes it.
PlatIdleEvent g_mouse_pause;
// The handle of the running mouse thread: written by its starter before the thread runs and by
// its stopper after the join, both on the thread that owns the machine's start and end.
bool g_mouse_started = false;
pthread_t g_mouse_thread;

// A pause of the mouse thread; false when a stop request ended it.
bool mouse_pause(unsigned ms) {
    return plat_pause_unless(g_mouse_pause, ms, 100, [] { return g_mouse_quit.load(); });
}

// Waits for the mouse's next bytes: true when they can be read (or the device ended), false on a
// stop request. A look at the request every 100 ms of real time: a mouse may send nothing for
// hours, and a plugged mouse is a device, not the machine's clock.
bool mouse_readable(int fd) {
    for (;;) {
        if (g_mouse_quit.load()) return false;
        pollfd p{fd, POLLIN, 0};
        const int n = poll(&p, 1, 100);
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return true;  // the read says what went wrong
    }
}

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
    while (!plat_exists(kSysMouse))
        if (!mouse_pause(2000)) return;
    int fd = plat_open(kMouseNode, O_RDWR);
    if (fd < 0) {
        mouse_pause(2000);
        return;
    }
    if (write(fd, kWheelMode, sizeof kWheelMode) < (ssize_t)sizeof kWheelMode) {
        close(fd);
        return;
    }
    Usb_Mouse[4].store(0);
    DPRINTF(1, "now read the usbmouse data \n");
    while (plat_exists(kSysMouse) && mouse_readable(fd)) {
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
    if (!mouse_pause(5000)) return nullptr;
    exec_command("mknod /dev/mouse0 c 13 63;sync");
    while (!g_mouse_quit.load()) read_mouse();
    return nullptr;
}

int vexo_create_thread_read_usbmouse(void) {
    if (g_mouse_started) return 0;
    g_mouse_quit = false;
    const int r = vexo_start_thread(vexo_usbmouse_data, "mouse reader", "Can't create thread", __FILE_NAME__,
                                    __LINE__, &g_mouse_thread);
    g_mouse_started = r == 0;
    return r;
}

bool vexo_stop_thread_read_usbmouse(unsigned timeout_ms) {
    if (!g_mouse_started) return true;
    g_mouse_quit = true;
    g_mouse_pause.wake();
    if (!vexo_join_thread(g_mouse_thread, timeout_ms)) return false;
    g_mouse_started = false;
    return true;
}
