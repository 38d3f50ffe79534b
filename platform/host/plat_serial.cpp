/*
 * Sets up an open terminal in two passes, line settings first and raw mode second, each starting
 * from attributes freshly read from the port.
 */
#include "platform/host/plat_serial.h"

#include <termios.h>

namespace {
speed_t speed_of(int baud) {
    switch (baud) {
    case 9600: return B9600;
    case 57600: return B57600;
    default: return B19200;
    }
}
}  // namespace

int plat_serial_setup(int fd, int baud) {
    termios tio;
    if (tcgetattr(fd, &tio) != 0) return -1;
    if (baud != 0) {
        cfsetispeed(&tio, speed_of(baud));
        cfsetospeed(&tio, speed_of(baud));
    }
    // CSIZE masks all the size bits, so they are cleared before CS8 is set.
    tio.c_cflag &= ~(tcflag_t)(PARENB | CSTOPB | CSIZE);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tcsetattr(fd, TCSAFLUSH, &tio);
    if (tcgetattr(fd, &tio) != 0) return -2;
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
    return 0;
}
