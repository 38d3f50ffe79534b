// Serial ports of the machine. The ports are opened through plat_open (on this host the
// machine's "/dev/ttyS1" and "/dev/ttyS2" are pseudo-terminals placed there by the peers);
// this sets them up with the host's termios so that no termios type reaches the system.
#pragma once

// Sets an open port: speed (9600, 19200 or 57600; 0 keeps the port's speed; other values
// give 19200), 8 data bits, 1 stop bit, no parity, applied after flushing; then reads the
// attributes again and applies raw mode at once. Returns 0, -1 when the attributes cannot be
// read at first, -2 when they cannot be read the second time.
int plat_serial_setup(int fd, int baud);
